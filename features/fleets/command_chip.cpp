/*
 * Draws a compact button whose single text string holds both a key and its words, split at a
 * middle dot. The same split feeds the size hint and the painting, so the two must measure alike.
 * Mouse presses are announced through pressed_with, with button and modifiers, ahead of the normal
 * button handling; touch presses take a deferred path to the same signal. Scale and opacity affect
 * only the painting, while the size hint stays at scale 1.
 */
#include "fleets/command_chip.h"

#include "map/touch_input.h"

#include "kit/kit.h"
#include "kit/painted_text.h"
#include "kit/palette.h"
#include "kit/surface_box.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {
const QString DOT = QString(QChar(0x00b7));
}

CommandChip::CommandChip(const QString& text, bool toggle, QWidget* parent) : KitButton(parent)
{
    setText(text);
    setCheckable(toggle);
    setFocusPolicy(Qt::NoFocus);
    set_px(Pal::LABEL_PX);
    auto look = [](const QColor& fill, const QColor& edge) {
        auto b = Kit::cut_box(fill, edge, 0);
        b->margins(4, 0);
        return b;
    };
    set_box(QStringLiteral("normal"), look(Pal::alpha(Pal::NEW_900, 0.86), Pal::NEW_LINE));
    set_box(QStringLiteral("hover"), look(Pal::NEW_800, Pal::NEW_LINE_2));
    set_box(QStringLiteral("pressed"), look(Pal::SEA, Pal::SEA));
    set_box(QStringLiteral("hover_pressed"), look(Pal::SEA, Pal::SEA));
    set_box(QStringLiteral("disabled"), look(Pal::alpha(Pal::NEW_900, 0.6), Pal::alpha(Pal::NEW_LINE, 0.6)));
    Kit::phone_row({this});
}

// The key is what stands before the dot: "2·Alpha" gives words "Alpha" and key "2". After the
// prefix "Viewing " the key sits between prefix and dot, so "Viewing 2·Alpha" gives "Viewing
// Alpha" and "2". Text without a dot is all words.
CommandChip::Parts CommandChip::parts(const QString& text)
{
    const int dot = text.indexOf(DOT);
    if (dot < 0) return {text, QString()};
    if (text.startsWith(QLatin1String("Viewing ")) && dot > 8)
        return {QStringLiteral("Viewing ") + text.mid(dot + 1), text.mid(8, dot - 8).trimmed()};
    return {text.mid(dot + 1), text.left(dot).trimmed()};
}

// Signals are blocked so that showing a state from code does not look like a user's toggle. The
// earlier blocking state is put back, not simply switched off. A chip built without toggle ignores
// setChecked().
void CommandChip::set_pressed(bool on)
{
    if (isChecked() == on) return;
    const bool blocked = blockSignals(true);
    setChecked(on);
    blockSignals(blocked);
}

void CommandChip::set_tint(const QColor& tint)
{
    if (tint == tint_) return;
    tint_ = tint;
    update();
}

void CommandChip::set_look(double scale, double opacity)
{
    if (scale == scale_ && opacity == opacity_) return;
    scale_ = scale;
    opacity_ = opacity;
    update();
}

QSize CommandChip::sizeHint() const
{
    const Parts p = parts(text());
    const QFontMetrics m(draw_font());
    int w = m.horizontalAdvance(p.words) + 8 + 2;
    if (!p.key.isEmpty()) w += m.horizontalAdvance(DOT) + m.horizontalAdvance(p.key);
    // A font 14 high would give 20 and is raised to 21; one 18 high gives 24.
    return QSize(w, std::max(21, m.height() + 6));
}

void CommandChip::mousePressEvent(QMouseEvent* event)
{
    // With touch input a finger's press waits: the lift is the press (and the click), a hold
    // the right button's (a wing chip assigns).
    if (TouchInput::defer(event, [this](QMouseEvent* e) { _replay(e); }, this)) return;
    // Sent before the base class acts, so listeners hear of the press before the chip's own down
    // or checked state changes. Right presses are reported too.
    Q_EMIT pressed_with(event->button(), event->modifiers(), false);
    KitButton::mousePressEvent(event);
}

void CommandChip::_replay(QMouseEvent* event)
{
    Q_EMIT pressed_with(event->button(), event->modifiers(), false);
    // The finger has lifted already: a left press is a whole click.
    if (event->button() == Qt::LeftButton && isEnabled()) click();
}

// QWidget's default handler would pass this on to mousePressEvent, which would report the second
// press as a single one.
void CommandChip::mouseDoubleClickEvent(QMouseEvent* event)
{
    Q_EMIT pressed_with(event->button(), event->modifiers(), true);
    event->accept();
}

void CommandChip::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter p(this);
    // An empty wing's chip shows at 55 % opacity.
    p.setOpacity(opacity_ * (property("empty_wing").toBool() ? 0.55 : 1.0));
    p.scale(scale_, scale_);
    // The painter is already scaled, so the face is measured back to scale 1: a chip 120 wide at
    // scale 2 has a face of 60.
    const QRectF face(0, 0, width() / scale_, height() / scale_);
    if (BoxRef b = box(state())) b->draw(p, face);
    QColor tone = Pal::NEW_MID;
    // Disabled comes first, so a checked chip that is disabled still gets the dim tone.
    if (!isEnabled()) tone = Pal::NEW_DIM;
    else if (isChecked() || isDown()) tone = Pal::NEW_VOID;
    else if (underMouse()) tone = Pal::NEW_TEXT;
    if (tint_ != QColor(255, 255, 255))
        tone = QColor::fromRgbF(tone.redF() * tint_.redF(), tone.greenF() * tint_.greenF(), tone.blueF() * tint_.blueF());
    const Parts parts_ = parts(text());
    const QFont f = draw_font();
    const QFontMetricsF m(f);
    // The dot is never drawn; its width is the space between the words and the fainter key on
    // their right.
    const double gap = m.horizontalAdvance(DOT);
    const double w = m.horizontalAdvance(parts_.words) + (parts_.key.isEmpty() ? 0 : gap + m.horizontalAdvance(parts_.key));
    const double x = std::floor((face.width() - w) / 2);
    const double base = std::floor(face.height() / 2.0 + (m.ascent() - m.descent()) / 2);
    p.setFont(f);
    p.setPen(tone);
    p.drawText(QPointF(x, base), parts_.words);
    if (!parts_.key.isEmpty()) {
        QColor k = tone;
        k.setAlphaF(tone.alphaF() * 0.7);
        p.setPen(k);
        p.drawText(QPointF(x + m.horizontalAdvance(parts_.words) + gap, base), parts_.key);
    }
    // The note takes widget pixels, so the face and text width are multiplied by the scale again.
    PaintedText::note(this, QStringLiteral("text"), text(), QRectF(0, 0, face.width() * scale_, face.height() * scale_),
                      w * scale_);
}
