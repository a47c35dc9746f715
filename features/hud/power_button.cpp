/*
 * Draws a power's button entirely by itself and sizes it to its text, in one of several looks. The
 * setters store a value, return early when nothing changes, and otherwise ask for a repaint; those
 * that affect the width call fit_size() first. In the boxed looks the seconds and the key cap
 * claim the top corners, and the icon takes the space left between them. fit_size() and the
 * painting share the same font and width helpers, so a change to one of these affects both
 * measuring and drawing.
 */
#include "hud/power_button.h"

#include "map/touch_input.h"

#include "art/gear_icons.h"
#include "engine/frame_loop.h"
#include "kit/kit.h"
#include "kit/painted_text.h"
#include "kit/kit_motion.h"
#include "kit/palette.h"
#include "kit/platform.h"

#include <QEnterEvent>
#include <QPointingDevice>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// The glyphs draw_glyph() strokes itself; other names are looked up as images. A new stroked glyph
// needs its name here as well as a branch there, or it is never reached.
const QStringList DRAWN{"shield", "dots", "swap", "plus_box", "caret"};

QFont font_px(QFont f, int px) { return Kit::sized(std::move(f), px); }

double text_w(const QFont& f, const QString& text) { return QFontMetricsF(f).horizontalAdvance(text); }

// Compares the packed colour values, so two colours that look the same match even if they were
// built in different colour models.
bool same_colour(const QColor& a, const QColor& b) { return a.rgba() == b.rgba(); }

// Maps fractions of the rectangle to a point: 0.5, 0.5 is its centre. Glyph shapes written this
// way scale with the icon.
QPointF at(const QRectF& r, double x, double y) { return QPointF(r.x() + x * r.width(), r.y() + y * r.height()); }

void stroke_line(QPainter& p, const QRectF& r, std::initializer_list<std::pair<double, double>> pts, bool closed = false)
{
    QPainterPath path;
    bool first = true;
    for (const auto& [x, y] : pts) {
        if (first) path.moveTo(at(r, x, y));
        else path.lineTo(at(r, x, y));
        first = false;
    }
    if (closed) path.closeSubpath();
    p.drawPath(path);
}

}  // namespace

PowerButton::PowerButton(QWidget* parent) : TipButton(parent), accent_(Pal::INK_400) {}

void PowerButton::setup(const QString& label, const QString& key, const QColor& color, const QString& icon_name)
{
    setText(label);
    hotkey_ = key;
    accent_ = color;
    glyph_ = icon_name;
    // Clicking the button leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover, true);
    // It draws everything itself: no box of its own and no text colour of its own.
    for (const char* state : {"normal", "hover", "pressed", "hover_pressed", "disabled", "focus"}) {
        auto blank = std::make_shared<FlatBox>();
        blank->set_fill(QColor(0, 0, 0, 0));
        blank->set_draw_center(false);
        blank->set_border(0);
        set_box(QString::fromLatin1(state), blank);
        set_text_colour(QString::fromLatin1(state), QColor(0, 0, 0, 0));
    }
    fit_size();
    redraw();
}

// Counts requested repaints, not paints. An enabled change calls update() directly and is not
// counted.
void PowerButton::redraw()
{
    ++redraws_;
    update();
}

void PowerButton::set_look(Look next)
{
    if (look_ == next) return;
    look_ = next;
    fit_size();
    redraw();
}

void PowerButton::set_hotkey(const QString& key)
{
    if (hotkey_ == key) return;
    hotkey_ = key;
    fit_size();
    redraw();
}

// The button's own text holds the name, so there is no second copy to keep in step except
// fitted_name_, which fit_size() updates.
void PowerButton::set_name(const QString& name)
{
    if (text() == name) return;
    setText(name);
    fit_size();
    redraw();
}

void PowerButton::set_lit(bool on)
{
    if (lit_ == on) return;
    lit_ = on;
    redraw();
}

void PowerButton::set_in_effect(bool on)
{
    if (in_effect_ == on) return;
    in_effect_ = on;
    redraw();
}

void PowerButton::set_cool(double ratio, const QString& label)
{
    // NaN and infinity become 0 before the clamp, so the stored ratio is always between 0 and 1.
    const double r = std::clamp(std::isfinite(ratio) ? ratio : 0.0, 0.0, 1.0);
    // The comparison is with the last stored ratio, which a skipped call leaves alone. Many tiny
    // steps therefore add up and still lead to a repaint.
    if (std::abs(r - cool_ratio_) < 1e-6 && label == cool_text_) return;
    cool_ratio_ = r;
    cool_text_ = label;
    redraw();
}

void PowerButton::set_accent(const QColor& colour)
{
    if (same_colour(colour, accent_)) return;
    accent_ = colour;
    redraw();
}

void PowerButton::set_glyph(const QString& name)
{
    if (glyph_ == name) return;
    glyph_ = name;
    redraw();
}

bool PowerButton::phone_layout() { return Kit::phone_sizes() || Kit::phone(); }

bool PowerButton::keys_hidden() { return Platform::fingers_first() || phone_layout(); }

QString PowerButton::shown_key() const { return keys_hidden() ? QString() : hotkey_; }

// Rounds up, so "3.2s" becomes "4" and a running cooldown does not read 0 before it ends. Text
// that is no number comes back without its trailing "s".
QString PowerButton::seconds_left(const QString& label)
{
    QString rest = label.trimmed();
    if (rest.endsWith(QLatin1Char('s'))) rest.chop(1);
    bool ok = false;
    const double n = rest.toDouble(&ok);
    if (ok && std::isfinite(n)) return QString::number(qint64(std::ceil(n)));
    return rest;
}

double PowerButton::cool_fill(double ratio, bool still)
{
    // The negated test also sends NaN to an empty bar.
    if (!(ratio > 0.0)) return 0.0;
    // With reduced motion the bar stays full for the whole cooldown instead of shrinking.
    if (still) return 1.0;
    return std::clamp(ratio, 0.0, 1.0);
}

// One letter gives 6 + 7 = 13, raised to 16; "F10" gives 6 + 21 = 27. An empty key takes no width,
// which callers read as no cap.
int PowerButton::cap_width(const QString& key) { return key.isEmpty() ? 0 : std::max(16, 6 + 7 * int(key.size())); }

int PowerButton::small_px() const { return phone_layout() ? Kit::PHONE_LABEL_PX : Pal::LABEL_PX; }

// Adds up what lies side by side along the top: the seconds, the icon at its wanted side and the
// key cap. box_secs(), box_icon() and box_cap() lay out the same parts, so a change to their gaps
// has to be matched here.
int PowerButton::box_least_width() const
{
    const QFont num = font_px(Kit::numeral_font(), small_px());
    const int want = look_ == Look::Lifted ? ICON_DISC : ICON_ITEM;
    const QString key = shown_key();
    double w = 2 * BOX_INSET + BOX_PAD + BOX_GAP + text_w(num, QString::fromLatin1(BOX_SECS_ROOM)) + 1 + want;
    w += key.isEmpty() ? 2.0 : 1.0 + cap_width(key) + 2.0;
    return int(std::ceil(w));
}

// Measures the base size for the current look, raises it to the tap size and resizes the button.
// It must run after a change to the text, the key or the look, because the size hints return only
// the minimum size.
void PowerButton::fit_size()
{
    const QString key = shown_key();
    QSize base;
    switch (look_) {
    case Look::Primary: {
        const double name = text_w(font_px(Kit::body_font(), Pal::HEAD_PX), text());
        base = QSize(int(std::ceil(name + 14 + 8 + 36)), PRIMARY_H);
        break;
    }
    case Look::Lifted: {
        double row = text_w(font_px(Kit::body_font(), Pal::BODY_PX), text());
        if (!key.isEmpty()) row += 5 + cap_width(key);
        base = QSize(std::max(DISC + 6, int(std::ceil(row + 4))), phone_layout() ? PHONE_LIFT_H : NEW_LIFT_H);
        break;
    }
    case Look::More: base = QSize(MORE_SIDE, MORE_SIDE); break;
    case Look::Item: {
        // The name is measured at the size it is drawn at (larger in the phone layout).
        const QFont label = font_px(Kit::body_font(), Pal::LABEL_PX);
        const QFont name = font_px(Kit::body_font(), small_px());
        const double key_w = key.isEmpty() ? 0.0 : 4 + text_w(label, key);
        base = QSize(std::max(ITEM.width(), int(std::ceil(text_w(name, text()) + key_w + 16))), ITEM.height());
        break;
    }
    }
    if (look_ == Look::Item || look_ == Look::Lifted) base.setWidth(std::max(base.width(), box_least_width()));
    // Remembers which name was measured, so that paintEvent() can notice a text set without
    // set_name().
    fitted_name_ = text();
    const QSize was = minimumSize();
    QSize want = Kit::tap_min(this, base);
    if (phone_layout() && !Kit::phone_sizes()) {
        // The phone layout before the kit's phone sizes are applied: the tap size all the same.
        want = want.expandedTo(QSize(int(Kit::TAP_PX), int(Kit::TAP_PX)));
        setMinimumSize(want);
    }
    // The size is compared as well as the minimum, so a button that was resized from outside
    // returns to its fitted size.
    if (want != was || size() != want) resize(want);
    updateGeometry();
}

// Both hints follow the minimum size, so a layout sees the fitted size once updateGeometry() has
// made it ask again.
QSize PowerButton::sizeHint() const { return minimumSize(); }
QSize PowerButton::minimumSizeHint() const { return minimumSize(); }

QRect PowerButton::box_cap() const
{
    const QString key = shown_key();
    const int w = cap_width(key);
    // Without a key the rectangle has no width but still a position, because box_icon() reads its
    // left edge as the end of the free space.
    if (w == 0) return QRect(width() - 3, 3, 0, 0);
    return QRect(width() - 3 - w, 3, w, look_ == Look::Lifted ? CAP_H : BOX_CAP_H);
}

QRect PowerButton::box_secs() const
{
    const QFont num = font_px(Kit::numeral_font(), small_px());
    const QFontMetricsF m(num);
    const QString secs = cooling() ? seconds_left(cool_text_) : QString();
    // The usual room is kept even when nothing is cooling, so the icon does not shift as a
    // cooldown starts. Only a longer text widens it.
    double w = m.horizontalAdvance(QString::fromLatin1(BOX_SECS_ROOM));
    if (!secs.isEmpty()) w = std::max(w, m.horizontalAdvance(secs + QLatin1Char('s')));
    return QRect(4, 3, int(std::ceil(w)), int(std::ceil(m.ascent() + m.descent())));
}

int PowerButton::box_name_px() const
{
    if (look_ == Look::Lifted) return Pal::BODY_PX;
    if (!phone_layout()) return Pal::LABEL_PX;
    // In the phone layout an item's name uses the larger row size if it fits the width less 6 px,
    // else the small size. Without any width yet, the larger size is assumed.
    const double room = width() - 6;
    if (room <= 0 || text_w(font_px(Kit::body_font(), Kit::PHONE_ROW_PX), text()) <= room) return Kit::PHONE_ROW_PX;
    return small_px();
}

int PowerButton::box_name_baseline() const
{
    const QFontMetricsF m(font_px(Kit::body_font(), box_name_px()));
    // Leaves 1 px for the edge, then 5 or 4 px. cool_bar() is 3 or 2 px thick there, so 2 px stay
    // clear between the bar and the letters.
    return int(std::floor(height() - 1 - (look_ == Look::Lifted ? 5 : 4) - m.descent()));
}

int PowerButton::box_name_top() const
{
    const QFontMetricsF m(font_px(Kit::body_font(), box_name_px()));
    return int(std::floor(box_name_baseline() - m.ascent()));
}

// Centres the icon in the button, then pushes it into the gap between seconds and key cap. At
// width 60, with the seconds ending at pixel 23 and a 16 px cap, the gap runs from 25 to 40: an
// icon wanting more gets a side of 15 and moves from 22 to 25.
QRect PowerButton::box_icon() const
{
    const int want = look_ == Look::Lifted ? ICON_DISC : ICON_ITEM;
    // QRect::right() is the last pixel inside, so the first 1 steps past it and the second is the
    // gap.
    const int x0 = box_secs().right() + 1 + 1;
    const int x1 = box_cap().left() - 1;
    const int span = x1 - x0;
    // Parts that overlap give a negative span and so a side of 0, which draw_glyph() skips.
    const int side = std::clamp(span, 0, want);
    int x = int(std::floor(width() / 2.0 - side / 2.0));
    // std::clamp needs its upper bound at or above the lower one; the inner max ensures that when
    // there is no room.
    x = std::clamp(x, x0, std::max(x0, x1 - side));
    const int mid = int(std::floor((3 + box_name_top()) / 2.0));
    return QRect(x, mid - side / 2, side, side);
}

QRect PowerButton::cool_bar() const
{
    const int thick = look_ == Look::Lifted ? 3 : 2;
    // One pixel stays free at each end. A button 62 px wide at ratio 0.5 gets a bar of 30 px.
    const int w = int(std::floor((width() - 2) * cool_fill(cool_ratio_, Kit::reduce_motion)));
    return QRect(1, height() - 1 - thick, w, thick);
}

// The two ink tones and pearl count as neutral, so a button left at its initial accent is not
// accented.
bool PowerButton::accented() const
{
    return !same_colour(accent_, Pal::INK_400) && !same_colour(accent_, Pal::INK_300) &&
           !same_colour(accent_, Pal::PEARL);
}

// Lantern is an accent but not a hue, so key_hue() gives pearl for it, as for the neutral tones.
bool PowerButton::hued() const { return accented() && !same_colour(accent_, Pal::LANTERN); }

QColor PowerButton::key_hue() const { return hued() ? accent_ : QColor(Pal::PEARL); }

// A disabled button loses its lit outline unless its power is in effect.
bool PowerButton::lit_outline() const { return lit_ && (isEnabled() || in_effect_); }

QColor PowerButton::outline_tone() const { return lit_outline() ? Pal::alpha(key_hue(), 0.9) : QColor(0, 0, 0, 0); }


void PowerButton::mousePressEvent(QMouseEvent* event)
{
    if (acts_on_press) {
        // With touch input a finger's press waits for the lift (the left action) or a hold (the
        // right one); a drag away drops it.
        if (TouchInput::defer(event, [guard = QPointer<PowerButton>(this)](QMouseEvent* e) {
                // The callback may run after the button has been deleted; the guarded pointer is
                // null by then and the press is dropped.
                if (guard) guard->mousePressEvent(e);
            }, this))
            return;
        // A deferred press comes in by a direct call, and the button may have been disabled since
        // the finger went down, so the state is tested here.
        if (isEnabled() && (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)) {
            KitMotion::note_press(this);
            Q_EMIT power_pressed(event->button() == Qt::RightButton);
        }
        // Other buttons are accepted too, without a signal. The base class does not see the press,
        // so the button does not go into its down state.
        event->accept();
        return;
    }
    TipButton::mousePressEvent(event);
}

void PowerButton::enterEvent(QEnterEvent* event)
{
    hovered_ = true;
    redraw();
    TipButton::enterEvent(event);
}

void PowerButton::leaveEvent(QEvent* event)
{
    hovered_ = false;
    redraw();
    TipButton::leaveEvent(event);
}

void PowerButton::changeEvent(QEvent* event)
{
    TipButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) update();
    // The phone switch restyles the tree: the sizes follow.
    if (event->type() == QEvent::StyleChange && !refitting_) {
        // The flag keeps fit_size() from being entered again if the refit itself causes another
        // style change.
        refitting_ = true;
        fit_size();
        refitting_ = false;
    }
}

void PowerButton::paintEvent(QPaintEvent*)
{
    // Catches a name changed through setText(), which does not refit by itself.
    if (fitted_name_ != text()) fit_size();
    QPainter p(this);
    switch (look_) {
    case Look::Primary: paint_primary(p); break;
    case Look::More: paint_more(p); break;
    default: paint_box(p); break;
    }
}

void PowerButton::paint_box(QPainter& p)
{
    const bool disabled = !isEnabled();
    const bool pressed = isDown();
    const bool outline = lit_outline();
    const QColor tone = outline_tone();
    QColor fill;
    // The outline outranks the disabled state here and in the edge and glyph tones below. A
    // disabled button that is lit and in effect thus takes the cooling or lit fill, not the faded
    // one.
    if (disabled && !outline) fill = Pal::alpha(Pal::NEW_800, 0.55);
    else if (cooling()) fill = Pal::NEW_900;
    else if (pressed || lit_) fill = Pal::NEW_800;
    else if (hovered_) fill = Pal::NEW_LINE;
    else fill = Pal::NEW_700;
    QColor edge;
    if (outline) edge = tone;
    else if (disabled) edge = Pal::alpha(Pal::NEW_LINE, 0.6);
    else if (cooling()) edge = Pal::NEW_LINE;
    else if (hovered_ || pressed) edge = Pal::NEW_DIM;
    else edge = Pal::NEW_LINE_2;
    const QRect box = rect();
    p.fillRect(box, fill);
    if (outline) {
        // The glow, inside the box, fading over 6 px.
        for (int i = 0; i < 6; ++i) {
            QColor g = tone;
            // The strength falls by a sixth per ring: full at the edge, half at the fourth ring
            // and one sixth at the last.
            g.setAlphaF(float(2 * Kit::HOVER_GLOW * (1.0 - i / 6.0) / 3.0));
            p.setPen(QPen(g, 1));
            p.drawRect(QRectF(box).adjusted(0.5 + i, 0.5 + i, -0.5 - i, -0.5 - i));
        }
    }
    p.setPen(QPen(edge, 1));
    // The half-pixel inset puts the 1 px line on the outermost pixels of the box, where nothing is
    // cut off.
    p.drawRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5));
    if (outline) {
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(Pal::alpha(tone, 0.35), 1));
        p.drawRect(QRectF(box).adjusted(1.5, 1.5, -1.5, -1.5));
        // Smoothing was wanted for the inner ring alone; the bar and key cap below are drawn
        // without it.
        p.setRenderHint(QPainter::Antialiasing, false);
    }
    // Cooldown bar and its track.
    if (cooling()) {
        const QRect bar = cool_bar();
        p.fillRect(QRect(BOX_INSET, bar.y(), width() - 2 * BOX_INSET, bar.height()), QColor(Pal::NEW_LINE));
        if (bar.width() > 0) p.fillRect(bar, key_hue());
    }
    // Key cap.
    const QString key = shown_key();
    if (!key.isEmpty()) {
        const QRectF cap = QRectF(box_cap()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(disabled ? QColor(Pal::NEW_LINE) : QColor(Pal::NEW_LINE_2), 1));
        p.drawRect(cap);
        p.setFont(font_px(Kit::face(), Pal::LABEL_PX));
        p.setPen(disabled ? QColor(Pal::NEW_DIM) : QColor(Pal::NEW_MID));
        p.drawText(QRectF(box_cap()), Qt::AlignCenter, key);
    }
    // Seconds left.
    const QString secs = cooling() ? seconds_left(cool_text_) : QString();
    if (!secs.isEmpty()) {
        const QFont num = font_px(Kit::numeral_font(), small_px());
        p.setFont(num);
        p.setPen(QColor(Pal::NEW_TEXT));
        const QRect s = box_secs();
        // seconds_left() removed the unit, so it is added back here, as box_secs() does when it
        // measures. drawText() takes a baseline, hence the ascent.
        p.drawText(QPointF(s.x(), s.y() + QFontMetricsF(num).ascent()), secs + QLatin1Char('s'));
    }
    // Name.
    const QFont nf = font_px(Kit::body_font(), box_name_px());
    p.setFont(nf);
    p.setPen((disabled || cooling()) ? QColor(Pal::NEW_DIM) : QColor(Pal::NEW_TEXT));
    const double room = width() - 2 * BOX_INSET;
    const QString name = QFontMetricsF(nf).elidedText(text(), Qt::ElideRight, room);
    const double nw = QFontMetricsF(nf).horizontalAdvance(name);
    // The shortened name is centred in the room; rounding down keeps its start on a whole pixel.
    p.drawText(QPointF(BOX_INSET + std::floor((room - nw) / 2.0), box_name_baseline()), name);
    const QFontMetricsF nm(nf);
    // Reports the full name and its full width beside the room it had, not the shortened text that
    // was drawn.
    PaintedText::note(this, QStringLiteral("name"), text(),
                      QRectF(BOX_INSET, box_name_baseline() - nm.ascent(), room, nm.height()), nm.horizontalAdvance(text()));
    // Glyph.
    QColor g;
    if (outline) g = tone;
    else if (disabled) g = hued() ? Pal::alpha(accent_, 0.45) : QColor(Pal::NEW_LINE_2);
    else if (cooling()) g = Pal::alpha(key_hue(), 0.4);
    else g = hued() ? key_hue() : QColor(Pal::NEW_MID);
    draw_glyph(p, glyph_, QRectF(box_icon()), g);
}

void PowerButton::paint_primary(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF r = QRectF(rect());
    const double cut = Kit::CONTROL_CUT;
    // A rectangle with its top right corner cut off at 45 degrees.
    auto shape = [cut](const QRectF& b) {
        QPainterPath path;
        path.moveTo(b.topLeft());
        path.lineTo(b.right() - cut, b.top());
        path.lineTo(b.right(), b.top() + cut);
        path.lineTo(b.bottomRight());
        path.lineTo(b.bottomLeft());
        path.closeSubpath();
        return path;
    };
    if (hovered_) {
        const double k[] = {1.0, 0.75, 0.5, 0.25};
        for (int i = 0; i < 4; ++i) {
            const double grow = 1 + 2 * i;
            p.setPen(QPen(Pal::alpha(Pal::PEARL, Kit::HOVER_GLOW * k[i]), 2));
            p.setBrush(Qt::NoBrush);
            p.drawPath(shape(r.adjusted(-grow + 8, -grow + 8, grow - 8, grow - 8)));
        }
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Pal::alpha(Pal::PEARL, isDown() ? 0.78 : (hovered_ ? 1.0 : 0.92)));
    p.drawPath(shape(r));
    const QFont nf = font_px(Kit::body_font(), Pal::HEAD_PX);
    const QFontMetricsF m(nf);
    const double nw = m.horizontalAdvance(text());
    // Icon, gap and name are centred as one group; without a glyph the gap goes too.
    const double total = (glyph_.isEmpty() ? 0 : ICON_PRIMARY + 8) + nw;
    double x = std::floor((width() - total) / 2.0);
    if (!glyph_.isEmpty()) {
        draw_glyph(p, glyph_, QRectF(x, std::floor((height() - ICON_PRIMARY) / 2.0), ICON_PRIMARY, ICON_PRIMARY),
                   Pal::NEW_ON_PEARL);
        x += ICON_PRIMARY + 8;
    }
    p.setFont(nf);
    p.setPen(Pal::NEW_ON_PEARL);
    // Centres the letters on the middle line. At height 40 with ascent 14 and descent 4 the
    // baseline is 20 + 5 = 25, so the text spans 11 to 29.
    p.drawText(QPointF(x, std::floor(height() / 2.0 + (m.ascent() - m.descent()) / 2.0)), text());
}

// Always draws the dots, whatever glyph and name were set. Lit outranks hovered in all three
// tones.
void PowerButton::paint_more(QPainter& p)
{
    const QRect r = rect();
    p.fillRect(r, lit_ ? QColor(Pal::NEW_800) : (hovered_ ? QColor(Pal::NEW_LINE) : QColor(Pal::NEW_700)));
    p.setPen(QPen(lit_ ? Pal::alpha(Pal::PEARL, 0.6) : (hovered_ ? QColor(Pal::NEW_DIM) : QColor(Pal::NEW_LINE_2)), 1));
    p.drawRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5));
    const QRectF g((width() - 18) / 2.0, (height() - 18) / 2.0, 18, 18);
    draw_glyph(p, QStringLiteral("dots"), g,
               lit_ ? QColor(Pal::PEARL) : (hovered_ ? QColor(Pal::NEW_TEXT) : QColor(Pal::NEW_MID)));
}

// Takes one of three ways: a gear icon, a tinted image or strokes. The painter is saved first, so
// each way out has to restore it, as the early returns do.
void PowerButton::draw_glyph(QPainter& canvas, const QString& icon_name, const QRectF& rect, const QColor& tone,
                             bool filled)
{
    if (icon_name.isEmpty() || rect.width() <= 0 || rect.height() <= 0) return;
    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing, true);
    if (filled) {
        canvas.setPen(Qt::NoPen);
        canvas.setBrush(Pal::alpha(tone, 0.16));
        // The radius is 0.72 of the width, so the disc reaches past the rectangle on each side by
        // 0.22 of it.
        const double r = 0.72 * rect.width();
        canvas.drawEllipse(rect.center(), r, r);
    }
    if (icon_name.startsWith(QLatin1String("gear:"))) {
        // What follows the five characters of "gear:" is the icon's own name.
        GearIcons::draw(canvas, icon_name.mid(5), rect, tone);
        canvas.restore();
        return;
    }
    if (!DRAWN.contains(icon_name)) {
        const QImage icon = Kit::icon(icon_name);
        if (!icon.isNull()) {
            QImage tinted(icon.size(), QImage::Format_ARGB32_Premultiplied);
            tinted.fill(Qt::transparent);
            QPainter t(&tinted);
            t.drawImage(0, 0, icon);
            // SourceIn keeps the icon's opacity and replaces its colour, so the shape comes out in
            // the given tone. This happens on a copy, since on the canvas itself the fill would
            // also colour what is already painted there.
            t.setCompositionMode(QPainter::CompositionMode_SourceIn);
            t.fillRect(tinted.rect(), tone);
            t.end();
            canvas.setRenderHint(QPainter::SmoothPixmapTransform, true);
            canvas.drawImage(rect, tinted);
        }
        canvas.restore();
        return;
    }
    // Strokes grow with the icon but stay at 1.25 px up to a width of 15; a 24 px icon gets 2 px.
    const double w = std::max(1.25, rect.width() / 12.0);
    QPen pen(tone, w);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    canvas.setPen(pen);
    canvas.setBrush(Qt::NoBrush);
    const QRectF& r = rect;
    if (icon_name == QLatin1String("shield")) {
        stroke_line(canvas, r, {{0.5, 0.08}, {0.86, 0.22}, {0.82, 0.56}, {0.5, 0.92}, {0.18, 0.56}, {0.14, 0.22}}, true);
    } else if (icon_name == QLatin1String("dots")) {
        // The 18 px dots of the More look get a radius of about 1.29; below 16.8 px the minimum of
        // 1.2 applies.
        const double rad = std::max(1.2, r.width() / 14.0);
        canvas.setPen(Qt::NoPen);
        canvas.setBrush(tone);
        for (double x : {0.2, 0.5, 0.8}) canvas.drawEllipse(at(r, x, 0.5), rad, rad);
    } else if (icon_name == QLatin1String("swap")) {
        stroke_line(canvas, r, {{0.15, 0.34}, {0.85, 0.34}});
        stroke_line(canvas, r, {{0.68, 0.18}, {0.85, 0.34}, {0.68, 0.5}});
        stroke_line(canvas, r, {{0.85, 0.68}, {0.15, 0.68}});
        stroke_line(canvas, r, {{0.32, 0.52}, {0.15, 0.68}, {0.32, 0.84}});
    } else if (icon_name == QLatin1String("plus_box")) {
        // At 18 px the box is inset by 2.16 px, and its corner radius of 3.24 is rounded to 3.
        const double in = 0.12 * r.width();
        const QRectF b = r.adjusted(in, in, -in, -in);
        const double rad = std::round(0.18 * r.width());
        canvas.drawRoundedRect(b, rad, rad);
        stroke_line(canvas, r, {{0.5, 0.32}, {0.5, 0.68}});
        stroke_line(canvas, r, {{0.32, 0.5}, {0.68, 0.5}});
    } else if (icon_name == QLatin1String("caret")) {
        stroke_line(canvas, r, {{0.38, 0.2}, {0.66, 0.5}, {0.38, 0.8}});
    }
    canvas.restore();
}
