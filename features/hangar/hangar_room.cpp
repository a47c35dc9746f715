/*
 * Paints the hangar's backdrop and the ship's name from three rectangles and a caption that the
 * setters store. Each setter compares before it stores and asks for a repaint only on a real
 * change; paintEvent then draws from back to front, and every part checks its own rectangle, so an
 * empty one just leaves that part out. The palette choice in room_tone and window_box is made at
 * call time, so a new look appears with the next repaint.
 */
#include "hangar/hangar_room.h"

#include "kit/kit.h"
#include "kit/palette.h"
#include "kit/surface_box.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

using engine::Dict;

namespace {

QFont name_font() { return Kit::sized(Kit::caps_title_font(), Kit::HERO_PX); }

// Remaps first and fades second: room_tone compares whole colours, alpha included, so a colour
// that was already faded would miss its palette match.
QColor tone(const QColor& c, double a) { return Pal::alpha(HangarRoom::room_tone(c), a); }

void line(QPainter& p, const QPointF& a, const QPointF& b, const QColor& c)
{
    p.setPen(QPen(c, 1.0));
    p.drawLine(a, b);
}

}  // namespace

HangarRoom::HangarRoom(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HangarRoom"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    // An empty row gives "NO SHIP", so a first set_ship without a ship compares equal and costs no
    // repaint.
    caption_ = caption(Dict());
}

void HangarRoom::set_frame(const QRectF& wall, const QRectF& window, const QRectF& name)
{
    if (wall == wall_ && window == window_ && name == name_) return;
    wall_ = wall;
    window_ = window;
    name_ = name;
    update();
}

void HangarRoom::set_ship(const Dict& ship)
{
    // Compares the finished caption and not the row, so changes to other fields of the ship do not
    // repaint the room.
    const QString text = caption(ship);
    if (text == caption_) return;
    caption_ = text;
    update();
}

QString HangarRoom::caption(const Dict& ship)
{
    QString text = ship.get_text(QStringLiteral("label"));
    if (text.isEmpty()) text = ship.get_text(QStringLiteral("name"));
    if (text.isEmpty()) text = QStringLiteral("No ship");
    // The cut comes before the capitals, and capitals can be longer ("ß" becomes "SS"), so the
    // result may slightly exceed 80.
    return text.left(80).toUpper();
}

QRectF HangarRoom::caption_rect() const
{
    const QFontMetricsF fm(name_font());
    // The same height test as in paintEvent, so no box is reported for a name that is not drawn.
    // Keep the two in step.
    if (name_.height() < fm.height()) return {};
    const double w = std::min(fm.horizontalAdvance(caption_), name_.width());
    return QRectF(name_.center().x() - w / 2.0, name_.top(), w, fm.height());
}

BoxRef HangarRoom::window_box(bool frame)
{
    if (Pal::new_look()) {
        if (frame) return Kit::cut_box(Pal::NEW_700.alpha(0.55), Pal::NEW_LINE, Kit::FRAME_CUT);
        return Kit::cut_box(Pal::NEW_VOID, Pal::NEW_LINE_2, Kit::CARD_CUT);
    }
    if (frame) return Kit::surface(Pal::alpha(Pal::INK_800, 0.55), Pal::INK_600, Kit::FRAME_RADIUS);
    return Kit::surface(Pal::VOID, Pal::INK_500, Kit::CARD_RADIUS);
}

QColor HangarRoom::room_tone(const QColor& colour)
{
    if (!Pal::new_look()) return colour;
    if (colour == Pal::VOID) return Pal::NEW_VOID;
    if (colour == Pal::INK_900) return Pal::NEW_900;
    return Kit::ink(colour);
}

void HangarRoom::paintEvent(QPaintEvent*)
{
    ++redraws_;
    QPainter p(this);
    const double w = width(), h = height();
    // 1. The void.
    p.fillRect(rect(), room_tone(Pal::VOID));
    const QRectF wall = wall_;
    if (wall.width() > 0 && wall.height() > 0) {
        // 2. The wall.
        p.fillRect(wall, tone(Pal::INK_900, 0.9));
        p.fillRect(QRectF(wall.left(), wall.top(), wall.width(), 1.0), tone(Pal::INK_200, 0.18));
        // Smoothing is on for the slanted lines and off again for the one-pixel foot, which would
        // blur over two rows at a fractional position.
        p.setRenderHint(QPainter::Antialiasing, true);
        // 3. The corners to the hangar's corners, and the wall's foot.
        const QColor hair = Kit::hairline();
        line(p, wall.topLeft(), QPointF(0, 0), hair);
        line(p, wall.topRight(), QPointF(w, 0), hair);
        line(p, wall.bottomLeft(), QPointF(0, h), hair);
        line(p, wall.bottomRight(), QPointF(w, h), hair);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillRect(QRectF(wall.left(), wall.bottom() - 1.0, wall.width(), 1.0), tone(Pal::INK_200, 0.16));
        // 4. The floor grid towards a vanishing point 35 % down the wall.
        p.setRenderHint(QPainter::Antialiasing, true);
        const QColor grid = tone(Pal::INK_300, 0.07);
        const QPointF vp(w / 2.0, wall.top() + 0.35 * wall.height());
        for (int i = -8; i <= 8; ++i) {
            const QPointF floor_at(w / 2.0 + i * 0.16 * w, h);
            // The share of the way from the vanishing point to the bottom edge at which the line
            // meets the wall's foot; drawing starts there, so the grid stays off the wall. With
            // the point at 240, the foot at 500 and the bottom at 760, t is 260 / 520 = 0.5. A
            // bottom edge not below the point gives 0 instead of a division by zero.
            const double t = (floor_at.y() - vp.y()) > 0 ? (wall.bottom() - vp.y()) / (floor_at.y() - vp.y()) : 0.0;
            const QPointF from = vp + (floor_at - vp) * t;
            line(p, from, floor_at, grid);
        }
        const double depth = h - wall.bottom();
        for (int k = 1; k <= 7; ++k) {
            // The exponent crowds the rows near the wall and spreads them towards the viewer: with
            // a depth of 260 the first row lies about 10 pixels below the foot, and the last gap
            // is about 60. Row 7 lands on the bottom edge.
            const double y = wall.bottom() + depth * std::pow(k / 7.0, 1.7);
            line(p, QPointF(0, y), QPointF(w, y), grid);
        }
        // 5. The side panels.
        for (int k = 1; k <= 3; ++k) {
            const double x = wall.left() * k / 4.0;
            const double y0 = wall.top() * k / 4.0;
            const double y1 = h - (h - wall.bottom()) * (4 - k) / 4.0;
            line(p, QPointF(x, y0), QPointF(x, y1), grid);
            line(p, QPointF(w - x, y0), QPointF(w - x, y1), grid);
        }
    }
    // 6. The window: its frame, its glass, and the pylons beside it.
    if (window_.height() > 0 && window_.width() > 0) {
        p.setRenderHint(QPainter::Antialiasing, true);
        window_box(true)->draw(p, window_.adjusted(-8, -8, 8, 8));
        window_box(false)->draw(p, window_);
        for (int side : {-1, 1}) {
            const double x = w / 2.0 + side * (window_.width() / 2.0 + 34.0);
            // Drops a pylon that would touch or leave the wall's sides. With an empty wall both
            // are dropped.
            if (x <= wall.left() + 4.0 || x >= wall.right() - 4.0) continue;
            const double y1 = wall.bottom() - 24.0;
            if (y1 <= window_.top()) continue;
            p.fillRect(QRectF(x - 5.0, window_.top(), 10.0, y1 - window_.top()), Pal::PEARL.alpha(0.06));
            p.fillRect(QRectF(x - 1.5, window_.top(), 3.0, y1 - window_.top()), Pal::PEARL.alpha(0.55));
        }
    }
    // 7. The ship's name.
    const QFont f = name_font();
    const QFontMetricsF fm(f);
    if (name_.height() >= fm.height() && name_.width() > 0) {
        p.setFont(f);
        p.setPen(QColor(Pal::PEARL));
        // Elide first, then measure the shortened text, or a long name would sit off centre.
        const QString shown = fm.elidedText(caption_, Qt::ElideRight, name_.width());
        const double tw = fm.horizontalAdvance(shown);
        p.drawText(QPointF(name_.center().x() - tw / 2.0, name_.top() + fm.ascent()), shown);
    }
}
