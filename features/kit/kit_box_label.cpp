/*
 * Folds one alpha into a box and the text drawn over it. The box's content margins are copied to
 * the label's contents margins, and the box's changed signal refreshes both margins and picture.
 * Tone and alpha meet in the palette's text colour, while painting applies the same alpha to the
 * box.
 */
#include "kit/kit_box_label.h"

#include <QPainter>

#include <algorithm>

KitBoxLabel::KitBoxLabel(const QString& text, QWidget* parent) : TipLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
}

void KitBoxLabel::set_box(BoxRef box)
{
    // Unhooks the earlier box first, so a box no longer worn can't go on changing this label's
    // margins.
    QObject::disconnect(watched_);
    box_ = std::move(box);
    if (box_) {
        watched_ = connect(box_.get(), &BoxStyle::changed, this, [this] {
            sync_margins();
            update();
        });
    }
    sync_margins();
    update();
}

void KitBoxLabel::sync_margins()
{
    const QMarginsF m = box_ ? box_->content_margins() : QMarginsF();
    const QMargins want(qRound(m.left()), qRound(m.top()), qRound(m.right()), qRound(m.bottom()));
    if (contentsMargins() != want) setContentsMargins(want);
}

void KitBoxLabel::set_tone(const QColor& tone)
{
    tone_ = tone;
    sync_palette();
}

void KitBoxLabel::set_alpha(double a)
{
    a = std::clamp(a, 0.0, 1.0);
    if (a == alpha_) return;
    alpha_ = a;
    sync_palette();
    update();
}

void KitBoxLabel::sync_palette()
{
    QColor c = tone_.isValid() ? tone_ : palette().color(QPalette::WindowText);
    // With no tone set, the palette's colour is taken once and kept. Reading it again after a fade
    // would fade an already faded colour.
    if (!tone_.isValid()) tone_ = c;
    // A tone of alpha 0.8 at label alpha 0.5 gives 0.4.
    c.setAlphaF(tone_.alphaF() * alpha_);
    QPalette pal = palette();
    if (pal.color(QPalette::WindowText) != c) {
        pal.setColor(QPalette::WindowText, c);
        setPalette(pal);
    }
}

void KitBoxLabel::paintEvent(QPaintEvent* event)
{
    if (alpha_ <= 0.0) return;
    if (box_) {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setOpacity(alpha_);
        box_->draw(p, QRectF(rect()));
    }
    TipLabel::paintEvent(event);
}
