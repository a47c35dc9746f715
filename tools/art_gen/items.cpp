// Painters of module tiles, variant marks, uniques, materials, modifiers and emblems.

#include "items.h"

#include "paint.h"

#include "art/gear_icons.h"
#include "kit/palette.h"

#include <QHash>
#include <QPainterPath>

namespace artgen {

namespace {

using GlyphStrokes::arc;
using GlyphStrokes::dot;
using GlyphStrokes::line;
using GlyphStrokes::ring;
using GlyphStrokes::shield_outline;

// Paints square icons from shapes written mostly as fractions of a unit square and scaled by the
// image width, so one table serves different sizes. Glyphs are lists of strokes, looked up by id
// in static tables and passed to GearIcons with a target rectangle. Colours come from the Pal
// tables or the local ones, with a fallback that lets an unknown id still paint. The painters
// clear nothing: they draw back to front onto the image they are given, from ground or body to
// symbol and highlights. Angles follow the screen, where y grows downward, so -90 degrees points
// up.
GlyphStroke ellipse(QPointF c, double a, double b, double turn)
{
    GlyphStroke s;
    // 33 points for 32 steps: the last falls on the first again and closes the stroke.
    for (int i = 0; i <= 32; ++i) {
        const double t = 2 * PI * i / 32.0;
        const double x = a * std::cos(t), y = b * std::sin(t);
        s.points.emplace_back(c.x() + x * std::cos(turn) - y * std::sin(turn),
                              c.y() + x * std::sin(turn) + y * std::cos(turn));
    }
    return s;
}

// Starts at -90 degrees, so a corner points up; the seventh point repeats the first to close the
// outline.
GlyphStroke hex_outline(QPointF c, double r)
{
    GlyphStroke s;
    for (int i = 0; i <= 6; ++i) {
        const double a = (60.0 * i - 90.0) * PI / 180.0;
        s.points.emplace_back(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
    }
    return s;
}

// Symbols of the slot kinds that have no gear glyph of their own.
const QHash<QString, Glyph>& slot_glyphs()
{
    // Built on the first call and shared afterwards. Points lie between 0 and 1, and a line that
    // should close names its first point again. The grapple hook is an arc in three pieces that
    // leaves 1.25 PI to 1.75 PI open. paint_module asks here before it turns to GearIcons, so
    // adding a key also takes over a gear kind of the same name.
    static const QHash<QString, Glyph> table{
        {"weapon", {ring({0.4, 0.62}, 0.2), line({{0.52, 0.5}, {0.88, 0.14}}), line({{0.12, 0.9}, {0.68, 0.9}})}},
        {"drive", {line({{0.3, 0.16}, {0.7, 0.16}, {0.62, 0.48}, {0.38, 0.48}, {0.3, 0.16}}),
                   line({{0.4, 0.6}, {0.5, 0.92}, {0.6, 0.6}})}},
        {"shield", {shield_outline(), line({{0.24, 0.4}, {0.76, 0.4}})}},
        {"armor", {hex_outline({0.5, 0.5}, 0.4), hex_outline({0.5, 0.5}, 0.22)}},
        {"grapple", {line({{0.5, 0.08}, {0.5, 0.5}}), arc({0.5, 0.62}, 0.24, 0, PI), arc({0.5, 0.62}, 0.24, PI, 1.25 * PI),
                     arc({0.5, 0.62}, 0.24, -0.25 * PI, 0)}},
        {"jam", {line({{0.08, 0.5}, {0.24, 0.3}, {0.4, 0.7}, {0.56, 0.3}, {0.72, 0.7}, {0.92, 0.5}}),
                 line({{0.2, 0.16}, {0.8, 0.84}})}},
        {"sensor", {arc({0.5, 0.72}, 0.2, -0.8 * PI, -0.2 * PI), arc({0.5, 0.72}, 0.4, -0.8 * PI, -0.2 * PI),
                    line({{0.5, 0.72}, {0.5, 0.94}}), dot({0.5, 0.72}, 0.06)}},
        {"scanner", {ring({0.42, 0.42}, 0.26), line({{0.61, 0.61}, {0.9, 0.9}}), arc({0.42, 0.42}, 0.14, PI, 1.5 * PI)}},
        {"hull_brace", {line({{0.14, 0.14}, {0.86, 0.14}, {0.86, 0.86}, {0.14, 0.86}, {0.14, 0.14}}),
                        line({{0.14, 0.14}, {0.86, 0.86}}), line({{0.86, 0.14}, {0.14, 0.86}})}},
        {"hold", {line({{0.14, 0.3}, {0.86, 0.3}, {0.86, 0.86}, {0.14, 0.86}, {0.14, 0.3}}),
                  line({{0.14, 0.46}, {0.86, 0.46}}), line({{0.5, 0.3}, {0.5, 0.46}}), line({{0.26, 0.14}, {0.74, 0.14}})}},
        {"reactor", {ellipse({0.5, 0.5}, 0.42, 0.16, 0.5), ellipse({0.5, 0.5}, 0.42, 0.16, -0.5),
                     ellipse({0.5, 0.5}, 0.42, 0.16, PI / 2), dot({0.5, 0.5}, 0.09)}},
        {"mobility", {line({{0.18, 0.24}, {0.44, 0.5}, {0.18, 0.76}}), line({{0.5, 0.24}, {0.76, 0.5}, {0.5, 0.76}})}},
        {"suppression", {line({{0.24, 0.16}, {0.5, 0.4}, {0.76, 0.16}}), line({{0.24, 0.42}, {0.5, 0.66}, {0.76, 0.42}}),
                         line({{0.18, 0.86}, {0.82, 0.86}})}},
        {"interception", {ring({0.62, 0.38}, 0.22), line({{0.1, 0.9}, {0.48, 0.52}}), line({{0.3, 0.52}, {0.48, 0.52}, {0.48, 0.7}}),
                          dot({0.62, 0.38}, 0.05)}},
        {"miner", {line({{0.16, 0.88}, {0.62, 0.42}}), line({{0.3, 0.16}, {0.62, 0.42}, {0.86, 0.74}}),
                   line({{0.3, 0.16}, {0.5, 0.2}}), line({{0.86, 0.74}, {0.82, 0.54}})}},
        {"harvester", {line({{0.14, 0.26}, {0.86, 0.26}, {0.58, 0.58}, {0.58, 0.88}, {0.42, 0.88}, {0.42, 0.58}, {0.14, 0.26}}),
                       dot({0.3, 0.12}, 0.05), dot({0.5, 0.08}, 0.05), dot({0.7, 0.12}, 0.05)}},
        {"salvager", {arc({0.32, 0.32}, 0.18, 0.3 * PI, 1.7 * PI), line({{0.44, 0.44}, {0.86, 0.86}}),
                      line({{0.66, 0.86}, {0.86, 0.66}})}},
        {"mender", {ring({0.5, 0.5}, 0.4), line({{0.5, 0.24}, {0.5, 0.76}}), line({{0.24, 0.5}, {0.76, 0.5}})}},
        {"shield_mender", {shield_outline(), line({{0.5, 0.3}, {0.5, 0.66}}), line({{0.32, 0.48}, {0.68, 0.48}})}},
        {"spine", {line({{0.5, 0.06}, {0.5, 0.94}}), line({{0.26, 0.2}, {0.74, 0.2}}), line({{0.3, 0.36}, {0.7, 0.36}}),
                   line({{0.32, 0.52}, {0.68, 0.52}}), line({{0.36, 0.68}, {0.64, 0.68}}), line({{0.4, 0.84}, {0.6, 0.84}})}},
        {"rib", {line({{0.5, 0.12}, {0.5, 0.92}}), arc({0.5, 0.92}, 0.3, -0.85 * PI, -0.15 * PI),
                 arc({0.5, 0.92}, 0.52, -0.85 * PI, -0.15 * PI), arc({0.5, 0.92}, 0.74, -0.8 * PI, -0.2 * PI)}}};
    return table;
}

// The faction alone decides the outline, and paint_module uses the same path for ground, frame and
// variant frame. An empty or unknown faction gets the rounded square.
QPainterPath tile_shape(const QString& faction, double s)
{
    QPainterPath path;
    // The margin leaves room for the frame, which is stroked half outside the path: at s = 100 the
    // shape runs from 6 to 94 and a frame of width 4 reaches from 4 to 96.
    const double m = s * 0.06;
    const QRectF r(m, m, s - 2 * m, s - 2 * m);
    if (faction == "sentries") {
        path.addEllipse(r);
    } else if (faction == "breakers") {
        QPolygonF hex;
        for (int i = 0; i < 6; ++i) {
            // No offset here, so corners point left and right. The height is pressed to 0.92: at s
            // = 100 the side corners lie 44 from the middle and the flat edges about 35 above and
            // below.
            const double a = (60.0 * i) * PI / 180.0;
            hex << QPointF(s / 2 + (s / 2 - m) * std::cos(a), s / 2 + (s / 2 - m) * 0.92 * std::sin(a));
        }
        path.addPolygon(hex);
        // addPolygon leaves the outline open; without this the frame would miss its last edge.
        path.closeSubpath();
    } else if (faction == "raiders") {
        const double c = s * 0.22;
        QPolygonF cut{{r.left() + c, r.top()}, {r.right(), r.top()}, {r.right(), r.bottom() - c},
                      {r.right() - c, r.bottom()}, {r.left(), r.bottom()}, {r.left(), r.top() + c}};
        path.addPolygon(cut);
        path.closeSubpath();
    } else {
        path.addRoundedRect(r, s * 0.16, s * 0.16);
    }
    return path;
}

// The key is read with an explicit length because it carries its own size, so no closing zero is
// relied on. The first match wins.
QColor faction_tone(const QString& faction)
{
    for (const auto& row : Pal::FACTION)
        if (QString::fromUtf8(row.key.data(), row.key.size()) == faction)
            return row.colour;
    return QColor::fromRgb(0xC3C8D4);
}

}  // namespace

// Joins the kinds drawn from the local table with those of GearIcons. The keys of a QHash come in
// no fixed order, so the sort is what makes the list repeatable. Nothing removes duplicates, so
// the sources must not share a name.
QStringList module_kinds()
{
    QStringList kinds = slot_glyphs().keys();
    for (const QString& k : GearIcons::KIND_ORDER)
        kinds << k;
    // Not keys of the local table, so paint_module passes them to GearIcons::draw.
    kinds << "lance" << "driver";
    kinds.sort();
    return kinds;
}

// Only the width of img is read, so the image should be square. The outline is filled and framed
// first, the symbol goes on top, and a variant adds a second frame; its name does not matter, only
// that it is not empty.
void paint_module(QImage& img, const QString& kind, const QString& faction, const QString& variant)
{
    QPainter p(&img);
    smooth(p);
    const double s = img.width();
    const QColor tone = faction_tone(faction);
    const QPainterPath shape = tile_shape(faction, s);
    QLinearGradient g(0, 0, 0, s);
    g.setColorAt(0, mix(QColor::fromRgb(0x19212B), tone, 0.28));
    g.setColorAt(1, QColor::fromRgb(0x090D13));
    p.setBrush(g);
    // Keeps the frame visible on small tiles: at 32 pixels 0.04 would be 1.28, so 1.5 is used; the
    // share takes over above 37.5.
    p.setPen(QPen(tone, std::max(1.5, s * 0.04)));
    p.drawPath(shape);
    const QRectF inner(s * 0.2, s * 0.2, s * 0.6, s * 0.6);
    const QColor ink = tone.lighter(125);
    if (slot_glyphs().contains(kind))
        GearIcons::paint_strokes(p, slot_glyphs().value(kind), inner, ink);
    else
        GearIcons::draw(p, kind, inner, ink);
    if (!variant.isEmpty()) {
        // A variant with its own art wears a banded frame.
        p.setBrush(Qt::NoBrush);
        // Slightly wider than the solid frame and on the same path, so the faction tone shows
        // through between the dashes.
        p.setPen(QPen(QColor::fromRgb(0xF2CC6B), s * 0.05, Qt::DashLine));
        p.drawPath(shape);
    }
}

// Draws a dark disc with a coloured rim and the mark inside. A variant without an entry gets a
// grey rim and an empty Glyph.
void paint_variant_mark(QImage& img, const QString& variant)
{
    // Both tables are keyed by variant; add a new one to both, or it falls back in one of them.
    static const QHash<QString, QColor> colours{
        {"heavy", QColor::fromRgb(0xFF5A4E)}, {"light", QColor::fromRgb(0x6BD6B5)}, {"splitter", QColor::fromRgb(0xF0A030)},
        {"reactive", QColor::fromRgb(0x36C5F0)}, {"bulwark", QColor::fromRgb(0x5E9BFF)}, {"auto", QColor::fromRgb(0x7FD48F)},
        {"chain", QColor::fromRgb(0xB7A4FF)}, {"echo", QColor::fromRgb(0xF24FA0)}};
    static const QHash<QString, Glyph> marks{
        {"heavy", {line({{0.3, 0.3}, {0.7, 0.3}}), line({{0.22, 0.5}, {0.78, 0.5}}), line({{0.3, 0.7}, {0.7, 0.7}})}},
        {"light", {line({{0.28, 0.62}, {0.5, 0.34}, {0.72, 0.62}})}},
        {"splitter", {line({{0.5, 0.78}, {0.5, 0.5}, {0.28, 0.26}}), line({{0.5, 0.5}, {0.72, 0.26}})}},
        {"reactive", {arc({0.5, 0.5}, 0.22, 0, 1.6 * PI), dot({0.5, 0.5}, 0.06)}},
        {"bulwark", {line({{0.26, 0.3}, {0.74, 0.3}, {0.74, 0.72}, {0.26, 0.72}, {0.26, 0.3}}), line({{0.5, 0.3}, {0.5, 0.72}})}},
        {"auto", {arc({0.5, 0.52}, 0.22, -0.3 * PI, 1.3 * PI), line({{0.62, 0.22}, {0.68, 0.34}, {0.56, 0.36}})}},
        {"chain", {ring({0.38, 0.5}, 0.14), ring({0.62, 0.5}, 0.14)}},
        {"echo", {arc({0.3, 0.5}, 0.14, -0.4 * PI, 0.4 * PI), arc({0.3, 0.5}, 0.28, -0.4 * PI, 0.4 * PI),
                  arc({0.3, 0.5}, 0.42, -0.3 * PI, 0.3 * PI)}}};
    QPainter p(&img);
    smooth(p);
    const double s = img.width();
    const QColor c = colours.value(variant, QColor::fromRgb(0xC7C7DD));
    p.setBrush(QColor::fromRgb(0x090D13));
    p.setPen(QPen(c, s * 0.08));
    p.drawEllipse(QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88));
    // The mark gets the whole image as its square, so its own points must stay clear of the rim;
    // the widest bar runs from 0.22 to 0.78.
    GearIcons::paint_strokes(p, marks.value(variant), QRectF(0, 0, s, s), c.lighter(115));
}

// Makes a picture from index alone. Twelve numbers give twelve pictures and then the series
// repeats: index 12 has the colour and the three points of index 0, and its turn of 2 PI / 3 is
// one full step between tips. index must not be negative, since it selects an array element.
void paint_unique(QImage& img, int index)
{
    static const QColor colours[] = {QColor::fromRgb(0xFF5A4E), QColor::fromRgb(0xF2CC6B), QColor::fromRgb(0x5E9BFF), QColor::fromRgb(0xC7C7DD),
                                     QColor::fromRgb(0x8FBFA3), QColor::fromRgb(0xD9774A), QColor::fromRgb(0xB7A4FF), QColor::fromRgb(0x7FD48F),
                                     QColor::fromRgb(0xF24FA0), QColor::fromRgb(0xF0A07A), QColor::fromRgb(0x6E6E94), QColor::fromRgb(0xFFE9A6)};
    QPainter p(&img);
    smooth(p);
    const double s = img.width();
    const QColor c = colours[index % 12];
    QPolygonF diamond{{s / 2, s * 0.04}, {s * 0.96, s / 2}, {s / 2, s * 0.96}, {s * 0.04, s / 2}};
    QLinearGradient g(0, 0, 0, s);
    g.setColorAt(0, mix(QColor::fromRgb(0x25253A), c, 0.35));
    g.setColorAt(1, QColor::fromRgb(0x0A0A12));
    p.setBrush(g);
    p.setPen(QPen(QColor::fromRgb(0xFFE9A6), s * 0.045));
    p.drawPolygon(diamond);
    const int points = 3 + index % 6;
    QPolygonF star;
    for (int i = 0; i < points * 2; ++i) {
        // The first tip points up. The last term turns the second six by half a step between tips,
        // so 6 is the three-pointed star of 0 upside down.
        const double a = -PI / 2 + PI * i / points + (index / 6) * PI / points;
        const double r = (i % 2 == 0 ? 0.26 : 0.11) * s;
        star << QPointF(s / 2 + r * std::cos(a), s / 2 + r * std::sin(a));
    }
    p.setPen(QPen(c.lighter(140), 1.2));
    p.setBrush(c);
    p.drawPolygon(star);
    glow(p, QPointF(s / 2, s / 2), s * 0.1, c.lighter(150));
}

// The palette is asked first, so an entry there wins over one of the same id below. An id in
// neither gets the fallback tint.
QColor material_colour(const QString& id)
{
    for (const auto& row : Pal::MATERIAL)
        if (QString::fromUtf8(row.id.data(), row.id.size()) == id)
            return row.colour;
    static const QHash<QString, QColor> more{
        {"bauxite", QColor::fromRgb(0xC0704A)}, {"cassiterite", QColor::fromRgb(0x5A4A42)}, {"ilmenite", QColor::fromRgb(0x3E3E48)},
        {"pentlandite", QColor::fromRgb(0xC8B060)}, {"wolframite", QColor::fromRgb(0x4A4440)}, {"cobaltite", QColor::fromRgb(0xB8B8D0)},
        {"chromite", QColor::fromRgb(0x2E2A30)}, {"sperrylite", QColor::fromRgb(0xD8D8E0)}, {"uraninite", QColor::fromRgb(0x6A7A3A)},
        {"columbite", QColor::fromRgb(0x3A3040)}, {"aluminum", QColor::fromRgb(0xD8DCE4)}, {"tin", QColor::fromRgb(0xB8B8B0)},
        {"titanium", QColor::fromRgb(0x9AA4B4)}, {"nickel", QColor::fromRgb(0xC8C0A8)}, {"tungsten", QColor::fromRgb(0x7A7A84)},
        {"cobalt", QColor::fromRgb(0x3C64C8)}, {"chromium", QColor::fromRgb(0xE0E4EC)}, {"platinum", QColor::fromRgb(0xE8E8F4)},
        {"uranium", QColor::fromRgb(0x8FD44A)}, {"niobium", QColor::fromRgb(0x8A7AB8)}, {"steel", QColor::fromRgb(0x8A94A4)},
        {"bronze", QColor::fromRgb(0xC8884A)}, {"titanium_alloy", QColor::fromRgb(0xA4B4C8)}, {"stainless_steel", QColor::fromRgb(0xD0D4DC)},
        {"superalloy", QColor::fromRgb(0xC8B4E0)}, {"tungsten_alloy", QColor::fromRgb(0x6A6A7A)}, {"deuterium", QColor::fromRgb(0x6FA8FF)},
        {"neon", QColor::fromRgb(0xFF6E62)}, {"argon", QColor::fromRgb(0xB7A4FF)}, {"xenon", QColor::fromRgb(0x7FB4FF)},
        {"bearing", QColor::fromRgb(0xB7BCC8)}, {"actuator", QColor::fromRgb(0x9AA4B4)}, {"heat_sink", QColor::fromRgb(0xD9774A)},
        {"gyroscope", QColor::fromRgb(0xF2CC6B)}, {"waveguide", QColor::fromRgb(0x6BD6B5)}, {"magnet", QColor::fromRgb(0xFF5A4E)},
        {"circuit_board", QColor::fromRgb(0x4CCB8A)}, {"fuel_cell", QColor::fromRgb(0xF0A030)}, {"corvan_plate", QColor::fromRgb(0xF4EEDF)},
        {"beacon_raiders", QColor::fromRgb(0xD9774A)}, {"beacon_sentries", QColor::fromRgb(0x8FD0EA)},
        {"beacon_breakers", QColor::fromRgb(0xC98AE0)}};
    return more.value(id, QColor::fromRgb(0x9C9CBC));
}

// id sets the colour, group the shape, and index varies rocks and components. A group that matches
// no branch is drawn as a gem.
void paint_material(QImage& img, const QString& id, const QString& group, int index)
{
    QPainter p(&img);
    smooth(p);
    const double s = img.width();
    const QColor c = material_colour(id);
    if (group == "ore" || group == "salvage") {
        QPolygonF rock;
        const int n = group == "ore" ? 9 : 6;
        for (int i = 0; i < n; ++i) {
            const double a = 2 * PI * i / n;
            // index * 17 + i keeps the inputs of different rocks apart: rock 0 uses 0 to 8 at most
            // and rock 1 starts at 17. The base of 0.3 makes ore bulkier than salvage at 0.22.
            const double r = (group == "ore" ? 0.3 : 0.22) + 0.13 * h(index * 17 + i);
            rock << QPointF(0.5 + r * std::cos(a), 0.52 + r * std::sin(a) * 0.85) * s;
        }
        plate(p, rock, c, 1.2);
        p.setPen(QPen(with_alpha(c.lighter(170), 0.8), 1.0));
        p.drawLine(QPointF(0.36, 0.4) * s, QPointF(0.5, 0.34) * s);
    } else if (group == "refined" || group == "alloy") {
        // y is the top edge. The bar is 0.52 wide above, 0.76 below and 0.24 high, with a
        // highlight just under the top.
        auto ingot = [&](double y, const QColor& col) {
            plate(p, unit({{0.24, y}, {0.76, y}, {0.88, y + 0.24}, {0.12, y + 0.24}}, s), col, 1.0);
            p.setPen(QPen(with_alpha(col.lighter(180), 0.7), 1.2));
            p.drawLine(QPointF(0.28, y + 0.06) * s, QPointF(0.6, y + 0.06) * s);
        };
        if (group == "alloy") {
            // Two bars, from 0.22 to 0.46 and from 0.5 to 0.74, the upper one darker; a refined
            // material has one, centred on 0.5.
            ingot(0.22, c.darker(115));
            ingot(0.5, c);
        } else {
            ingot(0.38, c);
        }
    } else if (group == "gas") {
        QPainterPath can;
        can.addRoundedRect(QRectF(0.3 * s, 0.14 * s, 0.4 * s, 0.74 * s), 0.12 * s, 0.12 * s);
        p.setBrush(with_alpha(c, 0.35));
        p.setPen(QPen(c.lighter(130), 1.5));
        p.drawPath(can);
        // Painted over the translucent can so the gas seems to shine within; the cap comes last
        // and overlaps the top of the can by 0.01.
        glow(p, QPointF(0.5, 0.55) * s, 0.2 * s, c);
        p.setBrush(QColor::fromRgb(0xC7C7DD));
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(0.42 * s, 0.08 * s, 0.16 * s, 0.07 * s));
    } else if (group == "component") {
        QPainterPath body;
        // Consecutive components differ in outline and repeat after four; the hub and the three
        // pins below are common to all.
        switch (index % 4) {
        case 0: body.addEllipse(QPointF(0.5, 0.5) * s, 0.32 * s, 0.32 * s); break;
        case 1: body.addRoundedRect(QRectF(0.2 * s, 0.2 * s, 0.6 * s, 0.6 * s), 0.08 * s, 0.08 * s); break;
        case 2: body.addRect(QRectF(0.3 * s, 0.14 * s, 0.4 * s, 0.72 * s)); break;
        default: {
            QPolygonF hex;
            for (int i = 0; i < 6; ++i) {
                const double a = (60.0 * i) * PI / 180.0;
                hex << QPointF(0.5 + 0.34 * std::cos(a), 0.5 + 0.34 * std::sin(a)) * s;
            }
            body.addPolygon(hex);
            body.closeSubpath();
        }
        }
        plate(p, body, c, 1.2);
        p.setPen(QPen(QColor::fromRgb(0x12121D), 1.4));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(0.5, 0.5) * s, 0.12 * s, 0.12 * s);
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(0.3 + 0.2 * i, 0.78) * s, QPointF(0.3 + 0.2 * i, 0.9) * s);
    } else {
        QPolygonF gem{{0.5 * s, 0.1 * s}, {0.84 * s, 0.5 * s}, {0.5 * s, 0.9 * s}, {0.16 * s, 0.5 * s}};
        plate(p, gem, c, 1.2);
        glow(p, QPointF(0.5, 0.5) * s, 0.16 * s, c.lighter(140));
    }
}

// Draws a case with a handle and puts the mark for id on it. An id without a mark passes an empty
// Glyph.
void paint_modifier(QImage& img, const QString& id, int index)
{
    // The three converters share the same pair of opposed arrows and are told apart only by their
    // tone.
    static const QHash<QString, Glyph> marks{
        {"retrofit_kit", {arc({0.34, 0.34}, 0.16, 0.3 * PI, 1.7 * PI), line({{0.45, 0.45}, {0.82, 0.82}})}},
        {"recalibration_kit", {ring({0.5, 0.5}, 0.3), line({{0.5, 0.5}, {0.68, 0.32}}), dot({0.5, 0.5}, 0.06)}},
        {"rewire_kit", {line({{0.14, 0.7}, {0.3, 0.3}, {0.5, 0.7}, {0.7, 0.3}, {0.86, 0.7}})}},
        {"lockwire", {line({{0.3, 0.46}, {0.3, 0.3}}), arc({0.5, 0.3}, 0.2, PI, 2 * PI), line({{0.7, 0.3}, {0.7, 0.46}}),
                      line({{0.24, 0.46}, {0.76, 0.46}, {0.76, 0.84}, {0.24, 0.84}, {0.24, 0.46}})}},
        {"teardown_kit", {line({{0.22, 0.86}, {0.6, 0.48}}), line({{0.46, 0.2}, {0.84, 0.58}}), line({{0.56, 0.3}, {0.74, 0.48}})}},
        {"impact_converter", {line({{0.16, 0.36}, {0.76, 0.36}}), line({{0.62, 0.22}, {0.76, 0.36}, {0.62, 0.5}}),
                              line({{0.84, 0.64}, {0.24, 0.64}}), line({{0.38, 0.5}, {0.24, 0.64}, {0.38, 0.78}})}},
        {"phase_converter", {line({{0.16, 0.36}, {0.76, 0.36}}), line({{0.62, 0.22}, {0.76, 0.36}, {0.62, 0.5}}),
                             line({{0.84, 0.64}, {0.24, 0.64}}), line({{0.38, 0.5}, {0.24, 0.64}, {0.38, 0.78}})}},
        {"plasma_converter", {line({{0.16, 0.36}, {0.76, 0.36}}), line({{0.62, 0.22}, {0.76, 0.36}, {0.62, 0.5}}),
                              line({{0.84, 0.64}, {0.24, 0.64}}), line({{0.38, 0.5}, {0.24, 0.64}, {0.38, 0.78}})}},
        {"thermal_tile", {line({{0.2, 0.2}, {0.8, 0.2}, {0.8, 0.8}, {0.2, 0.8}, {0.2, 0.2}}), line({{0.5, 0.2}, {0.5, 0.8}}),
                          line({{0.2, 0.5}, {0.8, 0.5}})}},
        {"cryocooler", {line({{0.5, 0.12}, {0.5, 0.88}}), line({{0.17, 0.31}, {0.83, 0.69}}), line({{0.17, 0.69}, {0.83, 0.31}}),
                        line({{0.4, 0.18}, {0.5, 0.28}, {0.6, 0.18}}), line({{0.4, 0.82}, {0.5, 0.72}, {0.6, 0.82}})}}};
    static const QHash<QString, QColor> tones{
        {"impact_converter", QColor::fromRgb(0xF0A030)}, {"phase_converter", QColor::fromRgb(0x36C5F0)},
        {"plasma_converter", QColor::fromRgb(0xF24FA0)}, {"thermal_tile", QColor::fromRgb(0xD9774A)}, {"cryocooler", QColor::fromRgb(0x8FD0EA)}};
    QPainter p(&img);
    smooth(p);
    const double s = img.width();
    // Ids without a tone of their own alternate by index: even gold, odd grey.
    const QColor c = tones.value(id, index % 2 == 0 ? QColor::fromRgb(0xF2CC6B) : QColor::fromRgb(0xC7C7DD));
    QPainterPath box;
    box.addRoundedRect(QRectF(s * 0.08, s * 0.14, s * 0.84, s * 0.76), s * 0.08, s * 0.08);
    p.setBrush(QColor::fromRgb(0x1A1A29));
    p.setPen(QPen(c, s * 0.045));
    p.drawPath(box);
    p.setPen(QPen(c.darker(140), s * 0.04));
    p.drawLine(QPointF(0.38, 0.14) * s, QPointF(0.38, 0.06) * s);
    p.drawLine(QPointF(0.38, 0.06) * s, QPointF(0.62, 0.06) * s);
    p.drawLine(QPointF(0.62, 0.06) * s, QPointF(0.62, 0.14) * s);
    GearIcons::paint_strokes(p, marks.value(id), QRectF(s * 0.22, s * 0.26, s * 0.56, s * 0.56), c.lighter(120));
}

// The faction selects one path, and fill paints it once at the end. Flat gives the bare symbol in
// the plain tone; otherwise a framed disc lies beneath and the symbol is drawn as a plate.
void paint_emblem(QImage& img, const QString& faction, bool flat)
{
    QPainter p(&img);
    smooth(p);
    const double s = img.width();
    const QColor tone = faction_tone(faction);
    const QColor ink = flat ? tone : tone.lighter(115);
    const QColor face = QColor::fromRgb(0x12121D);
    auto fill = [&](const QPainterPath& path) {
        if (flat) {
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            p.drawPath(path);
        } else {
            plate(p, path, ink, s * 0.02);
        }
    };
    if (!flat) {
        QRadialGradient g(QPointF(s / 2, s / 2), s / 2);
        g.setColorAt(0, mix(face, tone, 0.3));
        g.setColorAt(1, face);
        p.setBrush(g);
        p.setPen(QPen(tone, s * 0.035));
        p.drawEllipse(QRectF(s * 0.04, s * 0.04, s * 0.92, s * 0.92));
    }
    QPainterPath path;
    if (faction == "raiders") {
        // Crossed fangs over a notch.
        for (int side : {-1, 1}) {
            // side mirrors the blade, so the two cross near the middle. A QPainterPath fills by
            // the odd-even rule by default, so in the flat form areas covered by two pieces stay
            // empty.
            QPolygonF blade = unit({{0.5 + side * 0.34, 0.16}, {0.5 + side * 0.24, 0.16}, {0.5 - side * 0.3, 0.84},
                                    {0.5 - side * 0.18, 0.72}}, s);
            path.addPolygon(blade);
            path.closeSubpath();
        }
        QPolygonF fang = unit({{0.36, 0.3}, {0.64, 0.3}, {0.5, 0.58}}, s);
        path.addPolygon(fang);
        path.closeSubpath();
    } else if (faction == "sentries") {
        // An eye inside a crescent.
        QPainterPath eye;
        eye.moveTo(QPointF(0.16, 0.5) * s);
        // A quadratic curve gets only halfway to its control point: with 0.16 and 0.84 the lids
        // reach 0.33 and 0.67.
        eye.quadTo(QPointF(0.5, 0.16) * s, QPointF(0.84, 0.5) * s);
        eye.quadTo(QPointF(0.5, 0.84) * s, QPointF(0.16, 0.5) * s);
        QPainterPath pupil;
        pupil.addEllipse(QPointF(0.5, 0.5) * s, 0.11 * s, 0.11 * s);
        // Cutting out 0.11 and adding 0.05 back leaves a ring-shaped gap around the dot.
        path = eye.subtracted(pupil);
        path.addEllipse(QPointF(0.5, 0.5) * s, 0.05 * s, 0.05 * s);
    } else if (faction == "breakers") {
        // A hammer over a split hexagon.
        QPolygonF hex;
        for (int i = 0; i < 6; ++i) {
            const double a = (60.0 * i - 90.0) * PI / 180.0;
            hex << QPointF(0.5 + 0.34 * std::cos(a), 0.5 + 0.34 * std::sin(a)) * s;
        }
        QPainterPath hp;
        hp.addPolygon(hex);
        hp.closeSubpath();
        QPainterPath crack;
        // Runs from 0.1 to 0.92, beyond the hexagon's 0.16 to 0.84, so the cut goes right through.
        crack.addPolygon(unit({{0.46, 0.1}, {0.56, 0.1}, {0.5, 0.42}, {0.6, 0.6}, {0.52, 0.92}, {0.42, 0.92},
                               {0.5, 0.62}, {0.4, 0.44}}, s));
        path = hp.subtracted(crack);
        QPainterPath head;
        head.addRect(QRectF(0.24 * s, 0.24 * s, 0.2 * s, 0.14 * s));
        // The head is cut out, not added, so the ground shows through it.
        path = path.subtracted(head);
    } else {
        // A star in a chevron.
        QPolygonF star;
        // The star is centred at a height of 0.38 with tips of 0.2, so its lowest points reach
        // 0.54 and stay above the chevron, which begins at 0.58.
        for (int i = 0; i < 10; ++i) {
            const double a = -PI / 2 + PI * i / 5;
            const double r = (i % 2 == 0 ? 0.2 : 0.08) * s;
            star << QPointF(0.5 * s + r * std::cos(a), 0.38 * s + r * std::sin(a));
        }
        path.addPolygon(star);
        path.closeSubpath();
        path.addPolygon(unit({{0.16, 0.58}, {0.5, 0.8}, {0.84, 0.58}, {0.84, 0.7}, {0.5, 0.92}, {0.16, 0.7}}, s));
        path.closeSubpath();
    }
    fill(path);
}

}  // namespace artgen
