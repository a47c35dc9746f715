/*
 * Paints a card from stored text, tone and layout flags. The constructor gives each button state
 * its frame, and the setters store values and ask for a repaint. paintEvent then takes the frame
 * for the present state and asks text_layout for sizes and edges, so measuring and drawing share
 * the same rules. Nothing measured is kept between paints, which is why a setter needs only
 * update().
 */
#include "hangar/service_card.h"

#include "hud/power_button.h"
#include "kit/kit.h"
#include "kit/palette.h"
#include "kit/surface_box.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

QFont card_font(int px) { return Kit::sized(Kit::body_font(), px); }

}  // namespace

ServiceCard::ServiceCard(const QString& key, bool primary, QWidget* parent)
    : TipButton(parent), key_(key), primary_(primary), tone_(Pal::INK_300)
{
    setObjectName(QStringLiteral("Service_") + key);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    // "hover_pressed" borrows the pressed frame. "disabled" gets the resting one, because
    // service_box tells only hover and pressed apart.
    for (const char* state : {"normal", "hover", "pressed", "hover_pressed", "disabled"}) {
        const QString s = QString::fromLatin1(state);
        set_box(s, service_box(primary, s == QLatin1String("hover_pressed") ? QStringLiteral("pressed") : s));
    }
    set_box(QStringLiteral("focus"), nullptr);
    Kit::press_motion(this);
}

// Any state other than "hover" or "pressed" gives the resting frame. In the older look primary
// changes only the border; in the new look it chooses between a cut, outlined box and a plain fill
// with no visible border.
BoxRef ServiceCard::service_box(bool primary, const QString& state)
{
    const bool hover = state == QLatin1String("hover");
    const bool pressed = state == QLatin1String("pressed");
    if (!Pal::new_look()) {
        const QColor fill = pressed ? Pal::INK_600 : hover ? Pal::INK_700 : Pal::INK_800;
        return Kit::surface(Pal::alpha(fill, Kit::HUD_FILL), primary ? Pal::INK_500 : Pal::INK_700, Kit::CARD_RADIUS);
    }
    if (primary) {
        // Hover and pressed share fill and edge here; the glow is what sets hover apart.
        if (hover) return Kit::glow(Kit::cut_box(Pal::NEW_700, Pal::PEARL, Kit::CARD_CUT));
        if (pressed) return Kit::cut_box(Pal::NEW_700, Pal::PEARL, Kit::CARD_CUT);
        return Kit::cut_box(Pal::NEW_800, Pal::PEARL.alpha(0.45), Kit::CARD_CUT);
    }
    const QColor fill = pressed ? QColor(Pal::NEW_700) : hover ? QColor(Pal::NEW_800) : Pal::NEW_900.alpha(Kit::NEW_HUD_FILL);
    return Pal::box(fill, QColor(0, 0, 0, 0), 0, 0);
}

void ServiceCard::set_title(const QString& title, const QString& glyph)
{
    if (title == title_ && glyph == glyph_) return;
    title_ = title;
    glyph_ = glyph;
    update();
}

void ServiceCard::set_status(const QString& line, const QColor& tone, const QString& short_text)
{
    if (line == line_ && tone == tone_ && short_text == short_) return;
    line_ = line;
    tone_ = tone;
    short_ = short_text;
    update();
}

void ServiceCard::set_flags(bool narrow, bool phone)
{
    if (narrow == narrow_ && phone == phone_) return;
    narrow_ = narrow;
    phone_ = phone;
    update();
}

// The left edge follows the icon: 12 + 18 + 10 = 40 on a wide primary card, 8 + 16 + 8 = 32 on a
// narrow one, and 8 where there is no icon. paintEvent draws the icon with the same numbers, so
// change both together.
ServiceCard::Text ServiceCard::text_layout() const
{
    Text t;
    const double w = width();
    if (primary_) {
        const double icon_x = narrow_ ? 8.0 : 12.0, icon_w = narrow_ ? 16.0 : 18.0;
        t.x = icon_x + icon_w + (narrow_ ? 8.0 : 10.0);
    } else {
        t.x = 8.0;
    }
    // The 24 keeps text off the caret, which paintEvent starts 18 from the right edge on wide
    // primary cards.
    t.limit = w - ((primary_ && !narrow_) ? 24.0 : 8.0);
    t.title_px = (primary_ && !narrow_) ? Pal::HEAD_PX : Pal::BODY_PX;
    t.status_px = (primary_ && narrow_) ? Pal::LABEL_PX : Pal::BODY_PX;
    // Scaled before measuring, so the one-line test uses the sizes that are drawn.
    if (phone_) {
        t.title_px = Kit::phone_px(t.title_px);
        t.status_px = Kit::phone_px(t.status_px);
    }
    const QString status = short_.isEmpty() ? line_ : short_;
    if (!status.isEmpty()) {
        const double tw = QFontMetricsF(card_font(t.title_px)).horizontalAdvance(title_);
        const double sw = QFontMetricsF(card_font(t.status_px)).horizontalAdvance(status);
        // The 10 is the least gap between the texts. On a wide primary card of width 200 the space
        // is 176 - 40 = 136: a title of 80 and a status of 40 need 130 and share the line, while a
        // status of 50 needs 140 and goes below. With no status this stays false.
        t.one_line = tw + 10.0 + sw <= t.limit - t.x;
    }
    return t;
}

void ServiceCard::paintEvent(QPaintEvent*)
{
    ++redraws_;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    const double s = press_scale();
    if (std::abs(s - 1.0) > 1e-4) {
        // Shifting to the centre and back makes the card shrink or grow around its middle and not
        // its top left corner.
        const QPointF c = QRectF(rect()).center();
        p.translate(c);
        p.scale(s, s);
        p.translate(-c);
    }
    const QRectF r = rect();
    if (BoxRef b = box(state())) b->draw(p, r);
    const double w = r.width(), h = r.height();
    if (primary_) {
        const double icon_x = narrow_ ? 8.0 : 12.0, icon_w = narrow_ ? 16.0 : 18.0;
        PowerButton::draw_glyph(p, glyph_, QRectF(icon_x, (h - icon_w) / 2.0, icon_w, icon_w), Pal::PEARL);
    } else if (Pal::new_look()) {
        p.fillRect(QRectF(0.0, h - 1.0, w, 1.0), QColor(Pal::NEW_LINE));
    }
    const Text t = text_layout();
    const QFont tf = card_font(t.title_px), sf = card_font(t.status_px);
    const QFontMetricsF tm(tf), sm(sf);
    const QString status = short_.isEmpty() ? line_ : short_;
    // A card narrower than its own margins gives zero here, never a negative width for eliding.
    const double room = std::max(0.0, t.limit - t.x);
    p.setPen(Kit::ink(Pal::INK_100));
    p.setFont(tf);
    if (status.isEmpty()) {
        const QString shown = tm.elidedText(title_, Qt::ElideRight, room);
        // Centres the text box on the middle: with h 40, ascent 12 and descent 4 the baseline is
        // 20 + 4 = 24, and the text spans 12 to 28.
        p.drawText(QPointF(t.x, h / 2.0 + (tm.ascent() - tm.descent()) / 2.0), shown);
    } else if (t.one_line) {
        const double base = h / 2.0 + (tm.ascent() - tm.descent()) / 2.0;
        p.drawText(QPointF(t.x, base), title_);
        p.setFont(sf);
        p.setPen(Kit::ink(tone_));
        // Right-aligned to the limit. Neither text is elided, since one_line already means both
        // fit.
        p.drawText(QPointF(t.limit - sm.horizontalAdvance(status), base), status);
    } else {
        // The title's baseline sits just above the middle and the status hangs below it. With h 48
        // off the phone the title is at 21, and a status size of 13 puts the second baseline at
        // 38.
        const double base = h / 2.0 - (phone_ ? 6.0 : 3.0);
        p.drawText(QPointF(t.x, base), tm.elidedText(title_, Qt::ElideRight, room));
        p.setFont(sf);
        p.setPen(Kit::ink(tone_));
        p.drawText(QPointF(t.x, base + t.status_px + 4.0), sm.elidedText(status, Qt::ElideRight, room));
    }
    if (primary_ && !narrow_)
        PowerButton::draw_glyph(p, QStringLiteral("caret"), QRectF(w - 18.0, (h - 12.0) / 2.0, 12.0, 12.0),
                                Kit::ink(Pal::INK_400));
}
