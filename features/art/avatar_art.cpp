/*
 * Paints a player's avatar with QPainter from a look of three ids: a glyph, a tone and a frame.
 * draw is the path through it: a look that fails valid becomes a plain badge with initials,
 * otherwise the frame is laid down first and the glyph goes on top in the same colour. Shapes are
 * written as fractions of a radius and scaled when drawn, so one set of points serves many sizes.
 * The id lists, the lookup tables and the branches that draw each id have to be kept in step.
 */
#include "art/avatar_art.h"

#include "kit/palette.h"
#include "kit/kit.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

using engine::Var;

// valid refuses a glyph id that is not listed here. A new id also needs its own branch in
// draw_glyph, or it is drawn as a plain dot.
const QStringList AvatarArt::GLYPHS{"chevron", "star", "comet", "crescent", "sun", "bolt", "anchor", "trident",
                                    "crown", "eye", "wing", "flame", "crosshair", "diamond", "orbit", "arrow",
                                    "wave", "claw", "key", "tower", "gear", "leaf", "hourglass", "corvan"};
// A new tone needs an entry in TONE_NAME and a branch in tone(). Without them describe leaves the
// name blank and the colour falls back to INK_200.
const QStringList AvatarArt::TONES{"pearl", "sea", "moss", "azure", "lilac", "frost", "violet", "steel"};
const QHash<QString, QString> AvatarArt::TONE_NAME{
    {"pearl", "Pearl"}, {"sea", "Sea-glass"}, {"moss", "Moss"}, {"azure", "Azure"},
    {"lilac", "Lilac"}, {"frost", "Frost"}, {"violet", "Violet"}, {"steel", "Steel"}};
// Each id has entries in FRAME_NAME, ROOM and LIFT. "square" has no test of its own in
// frame_points: it is the shape of the last else.
const QStringList AvatarArt::FRAMES{"hex", "circle", "shield", "diamond", "square"};
const QHash<QString, QString> AvatarArt::FRAME_NAME{
    {"hex", "Hex"}, {"circle", "Ring"}, {"shield", "Shield"}, {"diamond", "Diamond"}, {"square", "Plate"}};
// The glyph's unit length as a share of the frame radius. The diamond gets the least because its
// sides cut in towards the centre.
const QHash<QString, double> AvatarArt::ROOM{
    {"hex", 0.58}, {"circle", 0.6}, {"shield", 0.52}, {"diamond", 0.46}, {"square", 0.62}};
// Vertical shift of the glyph as a share of the frame radius; negative is up. The shield narrows
// to a point at the bottom, so its glyph sits a little higher: 1.6 pixels for a radius of 20.
const QHash<QString, double> AvatarArt::LIFT{
    {"hex", 0.0}, {"circle", 0.0}, {"shield", -0.08}, {"diamond", 0.0}, {"square", 0.0}};
// Fills the frames and also paints the "holes" inside glyphs. The two must stay the same colour,
// or the holes show up as patches.
const QColor AvatarArt::BACK = Pal::INK_900;

namespace {

constexpr double PI = std::numbers::pi;

using Pts = std::vector<QPointF>;

// Multiplies the alpha the colour already has instead of replacing it: a colour at 0.5 passed with
// 0.85 ends at 0.425.
QColor at_alpha(QColor c, double a)
{
    c.setAlphaF(std::clamp(c.alphaF() * a, 0.0, 1.0));
    return c;
}

// Draws one glyph: points are multiples of g from the centre.
struct GlyphPen {
    // Borrowed from the caller, so a pen must not outlive the draw call. The const methods below
    // still change this painter's pen and brush.
    QPainter& p;
    QPointF c;
    double g;
    QColor colour;
    // Default stroke width in pixels, unlike the coordinates, which are multiples of g.
    double w;

    // The y axis grows downwards, so negative y values lie above the centre.
    QPointF at(double x, double y) const { return c + QPointF(x * g, y * g); }
    QPolygonF poly(const Pts& pts) const
    {
        QPolygonF out;
        for (const QPointF& q : pts)
            out << at(q.x(), q.y());
        return out;
    }
    // Drawn without a pen, so no outline widens the shape beyond its points.
    void fill(const Pts& pts, const QColor& col) const
    {
        p.setPen(Qt::NoPen);
        p.setBrush(col);
        p.drawPolygon(poly(pts));
    }
    void fill(const Pts& pts) const { fill(pts, colour); }
    void disc(double x, double y, double r, const QColor& col) const
    {
        p.setPen(Qt::NoPen);
        p.setBrush(col);
        p.drawEllipse(at(x, y), r * g, r * g);
    }
    void disc(double x, double y, double r) const { disc(x, y, r, colour); }
    void stroke(const Pts& pts, double width, const QColor& col, bool closed = false) const
    {
        p.setPen(QPen(col, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The brush left by an earlier fill must be cleared, or a closed outline would be filled
        // in.
        p.setBrush(Qt::NoBrush);
        if (closed)
            p.drawPolygon(poly(pts));
        else
            p.drawPolyline(poly(pts));
    }
    void stroke(const Pts& pts) const { stroke(pts, w, colour); }
    void line(double x0, double y0, double x1, double y1, double width, const QColor& col) const
    {
        stroke({{x0, y0}, {x1, y1}}, width, col);
    }
    void line(double x0, double y0, double x1, double y1) const { line(x0, y0, x1, y1, w, colour); }
    // A ring or arc polyline of `segments` steps from a0 to a1 (radians, +x toward +y).
    Pts arc(double cx, double cy, double r, double a0, double a1, int segments) const
    {
        Pts pts;
        // Runs to segments inclusive, giving segments + 1 points. A full turn therefore ends on
        // its starting point and closes even as an open polyline.
        for (int i = 0; i <= segments; ++i) {
            const double a = a0 + (a1 - a0) * i / segments;
            pts.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
        }
        return pts;
    }
};

// Rotates about the origin, so it must be applied to unit points before GlyphPen moves them to the
// centre. A positive angle turns clockwise on screen: (1, 0) turned by PI / 2 becomes (0, 1).
Pts turned(const Pts& pts, double angle)
{
    Pts out;
    const double cs = std::cos(angle), sn = std::sin(angle);
    for (const QPointF& q : pts)
        out.emplace_back(q.x() * cs - q.y() * sn, q.x() * sn + q.y() * cs);
    return out;
}

}  // namespace

bool AvatarArt::valid(const Var& look)
{
    if (!look.is_dict())
        return false;
    const Var& glyph = look.get("glyph");
    const Var& tone = look.get("tone");
    const Var& frame = look.get("frame");
    // The type checks come first, so text() is reached only on text values. draw and describe rely
    // on this result and look the ids up without checking them again.
    return glyph.is_text() && tone.is_text() && frame.is_text() && GLYPHS.contains(glyph.text()) &&
           TONES.contains(tone.text()) && FRAMES.contains(frame.text());
}

QString AvatarArt::glyph_name(const QString& id)
{
    return id.left(1).toUpper() + id.mid(1);
}

QString AvatarArt::describe(const Var& look)
{
    if (!valid(look))
        return QStringLiteral("initials");
    // Gives for example "Star in a Hex, Sea-glass". All three values go into one arg call, so they
    // are filled in together and not rescanned for place marks.
    return QStringLiteral("%1 in a %2, %3")
        .arg(glyph_name(look.get_text("glyph")), FRAME_NAME.value(look.get_text("frame")),
             TONE_NAME.value(look.get_text("tone")));
}

// Takes the first two characters of the name, not the first letter of each word: "john smith"
// gives "JO".
QString AvatarArt::initials(const QString& who)
{
    const QString name = who.trimmed();
    if (name.isEmpty())
        return QString();
    // Counts graphemes, so an accent made of a combining mark or an emoji built from several code
    // units is not cut in half.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name);
    int end = 0;
    for (int count = 0; count < 2; ++count) {
        const qsizetype next = finder.toNextBoundary();
        // A name of one grapheme has no second boundary; end then keeps the first one and the
        // whole name is used.
        if (next < 0)
            break;
        end = int(next);
    }
    // Upper-casing comes after the cut and can lengthen the text: "ß" becomes "SS".
    return name.left(end).toUpper();
}

QColor AvatarArt::tone(const QString& id)
{
    if (id == "pearl")
        return Pal::PEARL;
    if (id == "sea")
        return Pal::SEA;
    if (id == "moss")
        return Pal::MOSS;
    if (id == "azure")
        return Pal::AZURE;
    if (id == "lilac")
        return Pal::LILAC;
    // Frost, violet and steel borrow faction colours, so a change to those in the palette also
    // changes avatars.
    if (id == "frost")
        return Pal::faction("sentries");
    if (id == "violet")
        return Pal::faction("breakers");
    if (id == "steel")
        return Pal::faction("humans");
    return Pal::INK_200;
}

void AvatarArt::draw(QPainter& surface, const QRectF& rect, const Var& look, const QString& who, bool dim)
{
    if (!valid(look)) {
        draw_today_badge(surface, rect, who, dim);
        return;
    }
    // Half the shorter side keeps the avatar round and centred in an oblong area: 100 by 40 gives
    // a radius of 20.
    const double r = std::min(rect.width(), rect.height()) / 2.0;
    if (r <= 0.0)
        return;
    const QPointF c = rect.center();
    // Dimming drops the chosen tone altogether and uses one grey for both frame and glyph.
    const QColor colour = dim ? at_alpha(Pal::INK_300, 0.9) : tone(look.get_text("tone"));
    const QString frame = look.get_text("frame");
    // The frame has to come first, since its solid fill would cover the glyph.
    draw_frame(surface, c, r, frame, colour);
    // For a shield of radius 20 the glyph unit is 20 * 0.52 = 10.4 pixels.
    const double g = r * ROOM.value(frame, 0.58);
    draw_glyph(surface, c + QPointF(0.0, r * LIFT.value(frame, 0.0)), g, look.get_text("glyph"), colour);
}

// Returns the corners in order around the centre, without repeating the first. Any frame not named
// here, "circle" included, gets the square with cut corners, so draw_frame handles the circle
// before calling this.
QPolygonF AvatarArt::frame_points(const QPointF& centre, double r, const QString& frame)
{
    QPolygonF out;
    auto add = [&](double x, double y) { out << centre + QPointF(x * r, y * r); };
    if (frame == "hex") {
        for (int i = 0; i < 6; ++i) {
            // Starting at -90 degrees puts a corner at the top: the first is (0, -0.97) and the
            // next about (0.84, -0.49), in units of r.
            const double a = (-90.0 + 60.0 * i) * PI / 180.0;
            add(0.97 * std::cos(a), 0.97 * std::sin(a));
        }
    } else if (frame == "shield") {
        add(-0.84, -0.86);
        add(0.84, -0.86);
        add(0.84, 0.12);
        add(0, 0.97);
        add(-0.84, 0.12);
    } else if (frame == "diamond") {
        add(0, -0.98);
        add(0.98, 0);
        add(0, 0.98);
        add(-0.98, 0);
    } else {
        // Each corner is cut between 0.62 and 0.9, for instance from (0.62, -0.9) to (0.9, -0.62).
        const double k = 0.62;
        add(-k, -0.9);
        add(k, -0.9);
        add(0.9, -k);
        add(0.9, k);
        add(k, 0.9);
        add(-k, 0.9);
        add(-0.9, k);
        add(-0.9, -k);
    }
    return out;
}

void AvatarArt::draw_frame(QPainter& surface, const QPointF& centre, double r, const QString& frame,
                           const QColor& colour)
{
    // The outline is 9% of the radius within limits: 1.8 pixels at radius 20, 1 below about 11 and
    // 2.5 above about 28.
    const double w = std::clamp(r * 0.09, 1.0, 2.5);
    surface.save();
    surface.setRenderHint(QPainter::Antialiasing, true);
    auto ring = [&](double radius, int segments, double width, const QColor& col) {
        QPolygonF pts;
        for (int i = 0; i <= segments; ++i) {
            const double a = 2.0 * PI * i / segments;
            pts << centre + QPointF(radius * std::cos(a), radius * std::sin(a));
        }
        surface.setPen(QPen(col, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        surface.setBrush(Qt::NoBrush);
        surface.drawPolyline(pts);
    };
    if (frame == "circle") {
        surface.setPen(Qt::NoPen);
        surface.setBrush(BACK);
        surface.drawEllipse(centre, 0.94 * r, 0.94 * r);
        // Pulled in by half the width so that the stroke's outer edge meets the edge of the filled
        // disc. At radius 20 the stroke covers 17.0 to 18.8, and 18.8 is 0.94 * 20.
        ring(0.94 * r - w / 2.0, 40, w, at_alpha(colour, 0.85));
        ring(0.72 * r, 32, 1.0, at_alpha(colour, 0.22));
    } else {
        const QPolygonF pts = frame_points(centre, r, frame);
        surface.setPen(Qt::NoPen);
        surface.setBrush(BACK);
        surface.drawPolygon(pts);
        surface.setBrush(Qt::NoBrush);
        surface.setPen(QPen(at_alpha(colour, 0.85), w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        surface.drawPolygon(pts);
        // A faint copy of the outline, shrunk to 80% towards the centre. The brush is still off
        // from the outline above, so the copy does not fill over it.
        QPolygonF inner;
        for (const QPointF& q : pts)
            inner << centre + (q - centre) * 0.8;
        surface.setPen(QPen(at_alpha(colour, 0.22), 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        surface.drawPolygon(inner);
    }
    surface.restore();
}

// Expects ground of colour BACK beneath it, as several glyphs cut their holes by painting in that
// colour. An unknown id draws a dot.
void AvatarArt::draw_glyph(QPainter& surface, const QPointF& centre, double g, const QString& glyph,
                           const QColor& colour)
{
    surface.save();
    surface.setRenderHint(QPainter::Antialiasing, true);
    // A fifth of the glyph unit, but at least 1.25 pixels, a floor that takes over below g = 6.25
    // to keep small glyphs readable.
    const double w = std::max(1.25, g * 0.2);
    const GlyphPen d{surface, centre, g, colour, w};
    const QColor back = BACK;

    if (glyph == "chevron") {
        d.fill({{-0.9, -0.05}, {0, -0.85}, {0.9, -0.05}, {0.9, 0.38}, {0, -0.4}, {-0.9, 0.38}});
        d.fill({{-0.9, 0.5}, {0, -0.25}, {0.9, 0.5}, {0.9, 0.9}, {0, 0.2}, {-0.9, 0.9}}, at_alpha(colour, 0.7));
    } else if (glyph == "star") {
        Pts pts;
        for (int i = 0; i < 10; ++i) {
            const double a = (-90.0 + 36.0 * i) * PI / 180.0;
            // Ten points 36 degrees apart alternate between the outer and inner radius, which
            // makes five spikes with the first pointing up.
            const double r = i % 2 == 0 ? 1.0 : 0.42;
            pts.emplace_back(r * std::cos(a), r * std::sin(a));
        }
        d.fill(pts);
    } else if (glyph == "comet") {
        d.fill({{0.12, -0.72}, {0.72, -0.12}, {-0.92, 0.92}}, at_alpha(colour, 0.55));
        // Drawn after the translucent tail so that the solid head covers its wide end.
        d.disc(0.42, -0.42, 0.4);
    } else if (glyph == "crescent") {
        d.disc(0, 0, 0.9);
        // The cutting disc reaches about 1.18 from the centre, past the body's 0.9, so the
        // crescent is open at the upper right.
        d.disc(0.4, -0.22, 0.72, back);
    } else if (glyph == "sun") {
        d.disc(0, 0, 0.44);
        for (int i = 0; i < 8; ++i) {
            const double a = 45.0 * i * PI / 180.0;
            d.line(0.62 * std::cos(a), 0.62 * std::sin(a), 0.98 * std::cos(a), 0.98 * std::sin(a));
        }
    } else if (glyph == "bolt") {
        d.fill({{0.42, -1.0}, {-0.72, 0.18}, {-0.04, 0.18}, {-0.4, 1.0}, {0.74, -0.26}, {0.08, -0.26}});
    } else if (glyph == "anchor") {
        d.stroke(d.arc(0, -0.74, 0.2, 0, 2 * PI, 16), 0.8 * w, colour);
        d.line(0, -0.54, 0, 0.88);
        d.line(-0.46, -0.28, 0.46, -0.28);
        // With y downwards, 20 to 160 degrees passes through the bottom. The lowest point is 0.12
        // + 0.76 = 0.88, exactly where the vertical line ends.
        d.stroke(d.arc(0, 0.12, 0.76, 20.0 * PI / 180.0, 160.0 * PI / 180.0, 20));
        d.fill({{-0.92, 0}, {-0.56, 0.3}, {-0.86, 0.46}});
        d.fill({{0.92, 0}, {0.86, 0.46}, {0.56, 0.3}});
    } else if (glyph == "trident") {
        d.line(0, -0.98, 0, 1.0);
        d.stroke({{-0.62, -0.86}, {-0.62, -0.28}, {0.62, -0.28}, {0.62, -0.86}});
        for (double x : {-0.62, 0.0, 0.62})
            d.fill({{x - 0.2, -0.78}, {x, -1.0}, {x + 0.2, -0.78}});
    } else if (glyph == "crown") {
        d.fill({{-0.9, 0.45}, {-0.9, -0.55}, {-0.45, -0.05}, {0, -0.8}, {0.45, -0.05}, {0.9, -0.55}, {0.9, 0.45}});
        d.fill({{-0.9, 0.6}, {0.9, 0.6}, {0.9, 0.86}, {-0.9, 0.86}});
    } else if (glyph == "eye") {
        Pts pts;
        for (int i = 0; i <= 16; ++i) {
            const double x = -1.0 + 2.0 * i / 16.0;
            pts.emplace_back(x, -0.58 * std::sin(PI * (x + 1.0) / 2.0));
        }
        // The lower lid runs back from right to left and skips both end points, which the upper
        // lid already holds, so the closed outline has no doubled corners.
        for (int i = 15; i >= 1; --i) {
            const double x = -1.0 + 2.0 * i / 16.0;
            pts.emplace_back(x, 0.58 * std::sin(PI * (x + 1.0) / 2.0));
        }
        d.stroke(pts, w, colour, true);
        d.disc(0, 0, 0.3);
    } else if (glyph == "wing") {
        d.fill({{-0.95, 0.75}, {-0.62, -0.3}, {0.05, -0.85}, {0.98, -0.92}, {0.46, -0.58}, {0.9, -0.42},
                {0.24, -0.08}, {0.66, 0.06}, {0, 0.48}});
    } else if (glyph == "flame") {
        d.fill({{0.05, -1.0}, {0.4, -0.5}, {0.72, 0.1}, {0.62, 0.62}, {0.26, 0.95}, {-0.26, 0.95}, {-0.62, 0.62},
                {-0.7, 0.12}, {-0.4, -0.18}, {-0.3, 0.12}, {-0.12, -0.5}});
        d.fill({{0.02, -0.15}, {0.3, 0.32}, {0.26, 0.7}, {-0.26, 0.7}, {-0.3, 0.36}}, back);
    } else if (glyph == "crosshair") {
        d.stroke(d.arc(0, 0, 0.66, 0, 2 * PI, 28), 0.8 * w, colour);
        d.line(0, -0.32, 0, -1.0);
        d.line(0, 0.32, 0, 1.0);
        d.line(-0.32, 0, -1.0, 0);
        d.line(0.32, 0, 1.0, 0);
        d.disc(0, 0, 0.12);
    } else if (glyph == "diamond") {
        d.fill({{0, -0.98}, {0.68, -0.2}, {0, 0.98}, {-0.68, -0.2}});
        // The inner lines are at least 1 pixel wide and would crowd a small diamond, so they
        // appear only from g = 8.
        if (g >= 8.0) {
            d.line(-0.68, -0.2, 0.68, -0.2, std::max(1.0, 0.5 * w), back);
            d.line(0, -0.2, 0, 0.98, std::max(1.0, 0.4 * w), at_alpha(back, 0.6));
        }
    } else if (glyph == "orbit") {
        d.disc(0, 0, 0.44);
        Pts pts;
        for (int i = 0; i <= 32; ++i) {
            const double a = 2.0 * PI * i / 32.0;
            pts.emplace_back(0.98 * std::cos(a), 0.32 * std::sin(a));
        }
        // The flat ellipse is tilted by -0.42 radians, about 24 degrees, which raises its right
        // side.
        d.stroke(turned(pts, -0.42), 0.8 * w, colour);
    } else if (glyph == "arrow") {
        d.line(-0.8, 0.8, 0.42, -0.42, 1.2 * w, colour);
        d.fill({{0.9, -0.9}, {0.9, -0.05}, {0.05, -0.9}});
    } else if (glyph == "wave") {
        for (double y0 : {-0.36, 0.36}) {
            Pts pts;
            for (int i = 0; i <= 16; ++i) {
                const double x = -0.95 + 1.9 * i / 16.0;
                // Both waves share the same curve, so they stay 0.72 apart along their whole
                // length and cannot cross.
                pts.emplace_back(x, y0 + 0.22 * std::sin(1.5 * PI * x));
            }
            d.stroke(pts);
        }
    } else if (glyph == "claw") {
        for (double x : {-0.55, 0.0, 0.55})
            d.fill({{x + 0.5, -0.95}, {x + 0.12, -0.95}, {x - 0.46, 0.95}, {x - 0.26, 0.95}});
    } else if (glyph == "key") {
        // The ring's right edge is at -0.5 + 0.36 = -0.14, where the shaft begins.
        d.stroke(d.arc(-0.5, 0, 0.36, 0, 2 * PI, 20));
        d.line(-0.14, 0, 0.98, 0);
        d.line(0.56, 0, 0.56, 0.38);
        d.line(0.84, 0, 0.84, 0.3);
    } else if (glyph == "tower") {
        d.fill({{-0.56, 0.96}, {-0.46, -0.44}, {-0.68, -0.44}, {-0.68, -0.96}, {-0.36, -0.96}, {-0.36, -0.72},
                {-0.12, -0.72}, {-0.12, -0.96}, {0.12, -0.96}, {0.12, -0.72}, {0.36, -0.72}, {0.36, -0.96},
                {0.68, -0.96}, {0.68, -0.44}, {0.46, -0.44}, {0.56, 0.96}});
        d.fill({{-0.18, 0.96}, {-0.18, 0.5}, {0, 0.34}, {0.18, 0.5}, {0.18, 0.96}}, back);
    } else if (glyph == "gear") {
        Pts pts;
        for (int i = 0; i < 32; ++i) {
            const double a = 2.0 * PI * (i - 0.5) / 32.0;
            // Points go in pairs, two at the outer radius and two at the inner, so 32 points make
            // eight teeth. The half step in the angle centres the first tooth on the +x axis.
            const double r = (i / 2) % 2 == 0 ? 1.0 : 0.74;
            pts.emplace_back(r * std::cos(a), r * std::sin(a));
        }
        d.fill(pts);
        d.disc(0, 0, 0.3, back);
    } else if (glyph == "leaf") {
        Pts pts;
        for (int i = 0; i <= 16; ++i) {
            const double t = i / 16.0;
            pts.emplace_back(-0.95 + 1.9 * t, -0.5 * std::sin(PI * t));
        }
        // The lower edge goes back without the two tips, which the upper edge already added.
        for (int i = 15; i >= 1; --i) {
            const double t = i / 16.0;
            pts.emplace_back(-0.95 + 1.9 * t, 0.5 * std::sin(PI * t));
        }
        const double turn = -45.0 * PI / 180.0;
        d.fill(turned(pts, turn));
        // The vein takes the same turn as the leaf to stay on its axis. It stops at 0.7, short of
        // the tip at 0.95, and is left out on small glyphs.
        if (g >= 8.0)
            d.stroke(turned({{-0.95, 0}, {0.7, 0}}, turn), std::max(1.0, 0.45 * w), back);
    } else if (glyph == "hourglass") {
        d.fill({{-0.62, -0.84}, {0.62, -0.84}, {0.1, 0}, {0.62, 0.84}, {-0.62, 0.84}, {-0.1, 0}});
        d.line(-0.82, -0.94, 0.82, -0.94);
        d.line(-0.82, 0.94, 0.82, 0.94);
    } else if (glyph == "corvan") {
        d.fill({{-0.98, 0.14}, {0.98, 0.14}, {0.62, 0.72}, {-0.62, 0.72}});
        d.line(-0.05, 0.14, -0.05, -0.98, 0.8 * w, colour);
        d.fill({{0.06, -0.92}, {0.72, -0.04}, {0.06, -0.04}});
    } else {
        d.disc(0, 0, 0.4);
    }
    surface.restore();
}

void AvatarArt::draw_today_badge(QPainter& surface, const QRectF& rect, const QString& who, bool dim)
{
    const double s = std::min(rect.width(), rect.height());
    if (s <= 0.0)
        return;
    // The largest square that fits, centred in the given area.
    const QRectF sq(rect.center() - QPointF(s / 2, s / 2), QSizeF(s, s));
    surface.save();
    surface.setRenderHint(QPainter::Antialiasing, true);
    surface.setBrush(Pal::INK_800);
    surface.setPen(QPen(Pal::PEARL.alpha(0.18), 1.0));
    // Half a pixel of inset keeps the 1 pixel outline inside the square.
    surface.drawRoundedRect(sq.adjusted(0.5, 0.5, -0.5, -0.5), s * 0.22, s * 0.22);
    const QString text = initials(who);
    // A blank name leaves just the empty plate.
    if (!text.isEmpty()) {
        const QFont font = Kit::sized(Kit::numeral_font(), s >= 30 ? Pal::HEAD_PX : Pal::LABEL_PX);
        const QFontMetricsF fm(font);
        surface.setFont(font);
        surface.setPen(dim ? QColor(Pal::INK_300) : QColor(Pal::PEARL));
        const double x = sq.left() + (s - fm.horizontalAdvance(text)) / 2.0;
        // drawText takes the baseline, not the top of the text. With s = 40, ascent 12 and descent
        // 4 the baseline is 24 below the top, so the text spans 12 to 28 and is centred on 20.
        const double y = sq.top() + (s + fm.ascent() - fm.descent()) / 2.0;
        surface.drawText(QPointF(x, y), text);
    }
    surface.restore();
}
