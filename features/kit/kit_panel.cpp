/*
 * Paints a box behind the panel's children and copies the box's content margins to the widget, so
 * that layouts stay inside it. Changes of box, variation, style or parent lead to sync_margins,
 * which picks the current box, follows its changed signal and applies its margins.
 */
#include "kit/kit_panel.h"

#include "kit/kit_theme.h"

#include <QEvent>
#include <QPainter>

KitPanel::KitPanel(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground, false);
    sync_margins();
}

void KitPanel::set_variation(const QString& type)
{
    variation_ = type;
    variation_set_ = true;
    sync_margins();
    update();
}

void KitPanel::set_box(BoxRef box)
{
    own_ = std::move(box);
    sync_margins();
    update();
}

KitTheme* KitPanel::theme() const { return KitTheme::of(this); }

BoxRef KitPanel::box() const
{
    // The panel's own box wins over the theme's. The result may be null, which means zero margins
    // and no box drawn.
    if (own_) return own_;
    KitTheme* t = theme();
    return t ? t->box(variation_, QStringLiteral("panel")) : BoxRef();
}

void KitPanel::watch(const BoxRef& box)
{
    // sync_margins also runs from the changed signal itself, so the same box must return here and
    // not cut the connection that is being delivered.
    if (box.get() == watched_box_) return;
    QObject::disconnect(watched_);
    watched_box_ = box.get();
    if (box) {
        watched_ = connect(box.get(), &BoxStyle::changed, this, [this] {
            sync_margins();
            update();
        });
    }
}

void KitPanel::sync_margins()
{
    const BoxRef b = box();
    watch(b);
    const QMarginsF m = b ? b->content_margins() : QMarginsF();
    const QMargins want(qRound(m.left()), qRound(m.top()), qRound(m.right()), qRound(m.bottom()));
    if (contentsMargins() != want) setContentsMargins(want);
}

void KitPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    if (under) under(p);
    if (const BoxRef b = box()) b->draw(p, QRectF(rect()));
    if (over) over(p);
}

void KitPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    sync_margins();
    if (parentWidget()) Q_EMIT visibility_changed(true);
}

void KitPanel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (parentWidget()) Q_EMIT visibility_changed(false);
}

void KitPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Q_EMIT resized();
}

void KitPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Either event can change which theme box applies to the panel.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::ParentChange) sync_margins();
}
