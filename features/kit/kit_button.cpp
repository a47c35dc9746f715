/*
 * Paints a button by hand from boxes, colours and an icon chosen by state name. Box and text
 * colour lookups try the button's own entry for the state and then the theme's under the
 * variation. Size hints, elision and painting use the same font, icon width and gap, so a change
 * to one of these measures must hold for all three. Events repaint on hover, open the tooltip and
 * let go of a press when scrolling begins.
 */
#include "kit/kit_button.h"

#include "engine/scroll_notice.h"

#include <QMouseEvent>

#include "kit/kit_theme.h"
#include "kit/painted_text.h"
#include "kit/palette.h"
#include "kit/tip_card_host.h"
#include "kit/kit.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>

#include <cmath>

KitButton::KitButton(QWidget* parent) : QAbstractButton(parent)
{
    // Makes Qt send the hover events on which event() repaints; without them the hover look would
    // not follow the pointer.
    setAttribute(Qt::WA_Hover, true);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

KitTheme* KitButton::theme() const { return KitTheme::of(this); }

QString KitButton::state() const
{
    // Disabled wins over the rest, then down or checked, then hover, so a checked button looks
    // pressed even when nobody holds it. Focus is not a state here: paintEvent draws its ring as
    // an extra layer.
    if (!isEnabled()) return "disabled";
    const bool hovered = underMouse();
    if (isDown() || isChecked()) return hovered ? "hover_pressed" : "pressed";
    return hovered ? "hover" : "normal";
}

void KitButton::set_box(const QString& state, BoxRef box)
{
    if (BoxRef old = boxes_.value(state)) disconnect(old.get(), nullptr, this, nullptr);
    boxes_.insert(state, box);
    if (box) connect(box.get(), &BoxStyle::changed, this, [this] { updateGeometry(); update(); });
    updateGeometry();
    update();
}

BoxRef KitButton::box(const QString& state) const
{
    // A null box stored for a state counts as no look of its own, and the theme's is used.
    if (BoxRef own = boxes_.value(state)) return own;
    return theme()->box(variation, state);
}

void KitButton::set_text_colour(const QString& state, const QColor& colour)
{
    text_colours_.insert(state, colour);
    update();
}

QColor KitButton::text_colour(const QString& state) const
{
    if (text_colours_.contains(state)) return text_colours_.value(state);
    // "hover" reads "font_hover_color", while "normal" has no state part in its name and reads
    // "font_color".
    const QString name = state == "normal" ? QStringLiteral("font_color") : QStringLiteral("font_%1_color").arg(state);
    return theme()->colour(variation, name, Pal::NEW_TEXT);
}

void KitButton::set_icon_tints(const QColor& rest, const QColor& lit)
{
    tint_rest_ = rest;
    tint_lit_ = lit;
    update();
}

QColor KitButton::icon_tint(const QString& state) const
{
    if (state == "disabled") return theme()->colour(variation, "icon_disabled_color", Pal::NEW_LINE_2);
    // Hover and the pressed states count as lit. Disabled has already returned above, so the
    // button's own tints don't affect it.
    const bool lit = state != "normal" && state != "focus";
    if (lit && tint_lit_.isValid()) return tint_lit_;
    if (!lit && tint_rest_.isValid()) return tint_rest_;
    const QString name = QStringLiteral("icon_%1_color").arg(state);
    return theme()->colour(variation, name, Pal::NEW_MID);
}

void KitButton::set_icon_image(const QImage& icon)
{
    icon_ = icon;
    updateGeometry();
    update();
}

void KitButton::set_px(int px)
{
    px_ = px;
    updateGeometry();
    update();
}

QFont KitButton::draw_font() const
{
    KitTheme* t = theme();
    QFont f = t->font(variation);
    f.setPixelSize(px_ > 0 ? px_ : t->default_font_size);
    return f;
}

double KitButton::press_scale() const
{
    // The scale is a dynamic property, set from outside by name; a button without it draws at full
    // size.
    const QVariant v = property("kit_press_scale");
    return v.isValid() ? v.toDouble() : 1.0;
}

int KitButton::icon_width() const
{
    if (icon_.isNull()) return 0;
    const int limit = theme()->constant(variation, "icon_max_width", Kit::ICON_PX);
    // A limit of 0 or less means no cap, and a small icon is not enlarged: with a limit of 20, an
    // icon 16 wide stays 16 and one 64 wide becomes 20.
    return limit > 0 ? std::min(limit, icon_.width()) : icon_.width();
}

QSize KitButton::sizeHint() const
{
    const QFontMetricsF fm(draw_font());
    double pad_h = 0, pad_v = 0;
    // Takes the largest padding over these states, so the button asks for the same size whichever
    // of them it is in. The focus ring adds nothing to the size.
    for (const char* s : {"normal", "hover", "pressed", "hover_pressed", "disabled"}) {
        if (BoxRef b = box(s)) {
            const QMarginsF m = b->content_margins();
            pad_h = std::max(pad_h, m.left() + m.right());
            pad_v = std::max(pad_v, m.top() + m.bottom());
        }
    }
    const int iw = icon_width();
    const double gap = (iw > 0 && !text().isEmpty()) ? theme()->constant(variation, "h_separation", 6) : 0;
    const double w = fm.horizontalAdvance(text()) + iw + gap + pad_h;
    const double h = std::max(fm.height(), double(iw)) + pad_v;
    return {int(std::ceil(w)), int(std::ceil(h))};
}

QSize KitButton::minimumSizeHint() const
{
    const QSize full = sizeHint();
    if (!elide || text().isEmpty()) return full;
    // sizeHint() rounds the whole width up, so the text's share is rounded down to leave enough
    // for the rest. With text 40.6 wide and 20 of icon, gap and padding, the full width is 61 and
    // the minimum 61 - 40 = 21.
    const int text_w = int(std::floor(QFontMetricsF(draw_font()).horizontalAdvance(text())));
    return QSize(std::max(0, full.width() - text_w), full.height());
}

QRectF KitButton::text_room() const
{
    const QRectF r = rect();
    const BoxRef b = box(state());
    return b ? r.marginsRemoved(b->content_margins()) : r;
}

QString KitButton::shown_text() const
{
    if (!elide || text().isEmpty()) return text();
    const int iw = icon_width();
    const double gap = iw > 0 ? theme()->constant(variation, "h_separation", 6) : 0;
    // The cut is measured against the present state's margins, less icon and gap; a button too
    // narrow for those leaves the text a room of 0, not a negative one.
    const double room = std::max(0.0, text_room().width() - iw - gap);
    return QFontMetricsF(draw_font()).elidedText(text(), Qt::ElideRight, room);
}

void KitButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const double s = press_scale();
    if (std::abs(s - 1.0) > 1e-4) {
        // Scales about the button's centre: the centre is moved to the origin, scaled there and
        // moved back. Only the painting shrinks; the widget's geometry and hit area stay.
        const QPointF c = QRectF(rect()).center();
        p.translate(c);
        p.scale(s, s);
        p.translate(-c);
    }
    const QString st = state();
    const QRectF r = rect();
    BoxRef b = box(st);
    if (b) b->draw(p, r);
    if (hasFocus()) {
        // A ring drawn outside the button would be cut away with everything beyond its edge:
        // it is drawn so that its outer edge is the button's own.
        if (BoxRef f = box("focus")) {
            // The rectangle is shrunk by as much as the ring reaches out. For a ring reaching 3
            // beyond a 100 by 40 button, draw() gets 94 by 34 and the ring ends exactly at the
            // edge.
            const QRectF out = f->draw_rect(r);
            f->draw(p, r.marginsRemoved(QMarginsF(r.left() - out.left(), r.top() - out.top(), out.right() - r.right(),
                                                  out.bottom() - r.bottom())));
        }
    }
    const QRectF content = text_room();

    const int iw = icon_width();
    const QFont f = draw_font();
    const QFontMetricsF fm(f);
    const QString shown = shown_text();
    const double tw = shown.isEmpty() ? 0.0 : fm.horizontalAdvance(shown);
    const double gap = (iw > 0 && tw > 0) ? theme()->constant(variation, "h_separation", 6) : 0;
    double x = content.left();
    // Centres icon, gap and text as one group: 60 of them in a content width of 100 start 20 in.
    // Contents wider than the room start at the left edge instead of before it.
    if (!text_left) x += std::max(0.0, (content.width() - (iw + gap + tw)) * 0.5);
    if (iw > 0) {
        // The height follows the icon's proportions: a 40 by 20 icon shown 24 wide is 12 high.
        const double ih = icon_.height() * double(iw) / icon_.width();
        QImage tinted = icon_.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter tp(&tinted);
        // SourceIn keeps the icon's alpha and replaces its colour, so the icon serves as a stencil
        // for the tint. The work is done on a copy, and icon_ can be tinted afresh for another
        // state.
        tp.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tp.fillRect(tinted.rect(), icon_tint(st));
        tp.end();
        p.drawImage(QRectF(x, content.center().y() - ih * 0.5, iw, ih), tinted);
        x += iw + gap;
    }
    // The line the text takes; an eliding button shows its own cut, any other must hold its
    // whole text.
    const double room_left = content.left() + iw + gap;
    PaintedText::note(this, QStringLiteral("caption"), elide ? shown : text(),
                      QRectF(room_left, content.center().y() - fm.height() * 0.5, std::max(0.0, content.right() - room_left), fm.height()),
                      elide ? tw : fm.horizontalAdvance(text()));
    if (tw > 0) {
        p.setFont(f);
        p.setPen(text_colour(st));
        const QRectF text_rect(x, content.top(), std::max(0.0, content.right() - x), content.height());
        // drawText never reads markup: outside text shows exactly as given.
        p.drawText(text_rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    }
}

bool KitButton::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ToolTip:
        show_tooltip(static_cast<QHelpEvent*>(event));
        // Stops here so that the base class does not show Qt's own tooltip as well.
        return true;
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
        update();
        break;
    // This has to come before the base class, whose event() drops mouse presses on a disabled
    // widget.
    case QEvent::MouseButtonPress:
        // A press on a disabled button answers with the tooltip, which says why.
        if (!isEnabled() && !toolTip().isEmpty()) {
            auto* me = static_cast<QMouseEvent*>(event);
            QHelpEvent help(QEvent::ToolTip, me->position().toPoint(), me->globalPosition().toPoint());
            show_tooltip(&help);
            event->accept();
            return true;
        }
        break;
    default:
        // A finger began to scroll what holds the button: the press lets go, no click follows.
        if (event->type() == engine::scroll_begin_notice() && isDown()) setDown(false);
        break;
    }
    return QAbstractButton::event(event);
}

void KitButton::show_tooltip(QHelpEvent* event) { TipCardHost::show_plain(this, toolTip(), event->globalPos()); }
