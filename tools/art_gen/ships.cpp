// Hull, titan, structure, station and rock painters. Ships point up (nose toward y = 0).

#include "ships.h"

#include "paint.h"

#include <QPainterPath>

#include <algorithm>

namespace artgen {

namespace {

// Colours of one faction: base for the plates, dark for seams and recesses, accent for small
// markings, engine for the drive glow.
struct Look {
    QColor base, dark, accent, engine;
};

Look look_of(const QString& faction)
{
    if (faction == "raiders")
        return {QColor::fromRgb(0xD9774A), QColor::fromRgb(0x3A2A24), QColor::fromRgb(0xF2CC6B), QColor::fromRgb(0xFF6A3A)};
    if (faction == "sentries")
        return {QColor::fromRgb(0x8FD0EA), QColor::fromRgb(0x1E3A4A), QColor::fromRgb(0xE8F6FF), QColor::fromRgb(0x7FE3E0)};
    if (faction == "breakers")
        return {QColor::fromRgb(0xC98AE0), QColor::fromRgb(0x2A2436), QColor::fromRgb(0xF24FA0), QColor::fromRgb(0xB7A4FF)};
    // Used for humans and for any name not listed above; paint_hull falls back the same way, so
    // shape and colours agree.
    return {QColor::fromRgb(0xC3C8D4), QColor::fromRgb(0x2C3340), QColor::fromRgb(0x6FA8FF), QColor::fromRgb(0x8FC8FF)};
}

void engines(QPainter& p, double side, const QList<QPointF>& at, double r, const QColor& c)
{
    for (const QPointF& e : at)
        glow(p, e * side, r * side, c);
}

void panel_line(QPainter& p, double side, QPointF a, QPointF b, const QColor& c, double w = 1.0)
{
    // The width is in pixels, not a fraction of the side, so the default seam stays thin on large
    // pictures; callers that want a strut pass a multiple of the side.
    p.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a * side, b * side);
}

// ---- the four hull families ----

HullPaint humans(QPainter& p, double s, int n, const Look& k)
{
    HullPaint out;
    // Half-widths of body and wing, measured from the centre line. The wing goes from 0.22 at
    // class 1 to 0.47 at class 6, where it reaches x = 0.97, so there is little room left for a
    // steeper factor.
    const double bw = 0.07 + 0.016 * n;
    const double ww = 0.17 + 0.05 * n;
    QList<QPointF> eng{{0.5, 0.9}};
    if (n >= 3) {
        // Side nacelles.
        for (int side : {-1, 1}) {
            // Nacelles sit at 72 percent of the wing's half-width: at class 3, with ww = 0.32,
            // they stand at x = 0.27 and 0.73. They are plated before the wing, which then covers
            // part of them.
            const double x = 0.5 + side * ww * 0.72;
            QPolygonF nac = unit({{x - 0.03, 0.42}, {x + 0.03, 0.42}, {x + 0.035, 0.86}, {x - 0.035, 0.86}}, s);
            plate(p, nac, k.base.darker(115));
            eng << QPointF(x, 0.88);
            out.muzzles << QPointF(x, 0.43);
        }
    }
    QPolygonF wing = mirrored(QPolygonF{{0.5, 0.42}, {0.5 + bw, 0.4}, {0.5 + ww, 0.72}, {0.5 + ww, 0.8},
                                        {0.5 + bw * 0.8, 0.78}, {0.5, 0.78}});
    plate(p, scaled(wing, s), k.base.darker(108));
    if (n >= 5) {
        QPolygonF canard = mirrored(QPolygonF{{0.5, 0.26}, {0.5 + bw, 0.26}, {0.5 + bw + 0.13, 0.36},
                                              {0.5 + bw, 0.4}, {0.5, 0.4}});
        plate(p, scaled(canard, s), k.base.darker(104));
        out.muzzles << QPointF(0.5 - bw - 0.12, 0.35) << QPointF(0.5 + bw + 0.12, 0.35);
    }
    QPolygonF body = mirrored(QPolygonF{{0.5, 0.04}, {0.5 + bw * 0.4, 0.16}, {0.5 + bw, 0.5},
                                        {0.5 + bw * 0.85, 0.9}, {0.5, 0.87}});
    plate(p, scaled(body, s), k.base);
    if (n >= 6)
        plate(p, unit({{0.5, 0.3}, {0.53, 0.5}, {0.5, 0.8}, {0.47, 0.5}}, s), k.dark.lighter(160), 0.8);
    panel_line(p, s, {0.5, 0.35}, {0.5, 0.82}, with_alpha(k.dark, 0.6));
    // Integer division gives one seam at class 1, two at classes 2 and 3, and four at class 6,
    // spaced 0.08 apart from y = 0.5 down.
    for (int i = 0; i < n / 2 + 1; ++i)
        panel_line(p, s, {0.5 - bw * 0.7, 0.5 + 0.08 * i}, {0.5 + bw * 0.7, 0.5 + 0.08 * i}, with_alpha(k.dark, 0.45));
    p.setPen(Qt::NoPen);
    p.setBrush(k.accent);
    p.drawEllipse(QPointF(0.5, 0.22) * s, bw * 0.35 * s, 0.05 * s);
    p.setBrush(with_alpha(k.accent, 0.9));
    for (int side : {-1, 1})
        p.drawRect(QRectF(QPointF(0.5 + side * ww * 0.95 - 0.012, 0.72) * s, QSizeF(0.024, 0.07) * s));
    if (n >= 2)
        eng << QPointF(0.5 - bw * 0.55, 0.9) << QPointF(0.5 + bw * 0.55, 0.9);
    // The engines collected on the way are lit only now, after the plates and markings, so the
    // glow lies on top. Its radius goes from 0.039 at class 1 to 0.059 at class 6.
    engines(p, s, eng, 0.035 + 0.004 * n, k.engine);
    // Prepending keeps the nose gun first in the list, however many side guns the class adds:
    // class 1 has just this one, class 6 has seven.
    out.muzzles.prepend(QPointF(0.5, 0.06));
    if (n >= 2)
        out.muzzles << QPointF(0.5 - ww * 0.95, 0.7) << QPointF(0.5 + ww * 0.95, 0.7);
    return out;
}

HullPaint raiders(QPainter& p, double s, int n, const Look& k)
{
    HullPaint out;
    const double bw = 0.08 + 0.016 * n;
    const double ww = 0.16 + 0.05 * n;
    // Forward-raked spikes, one more on the left from class 4: raiders patch their hulls.
    QPolygonF spike = mirrored(QPolygonF{{0.5, 0.5}, {0.5 + bw, 0.46}, {0.5 + ww, 0.28}, {0.5 + ww * 0.62, 0.56},
                                         {0.5 + ww * 0.95, 0.82}, {0.5 + bw * 0.7, 0.72}, {0.5, 0.74}});
    // The spikes' tips at y = 0.28 lie ahead of their roots at 0.46, which gives the forward rake.
    // They go down first so that the body covers the joint.
    plate(p, scaled(spike, s), k.base.darker(125));
    out.muzzles << QPointF(0.5 - ww * 0.98, 0.29) << QPointF(0.5 + ww * 0.98, 0.29);
    if (n >= 4) {
        QPolygonF extra = unit({{0.5 - bw, 0.58}, {0.5 - ww * 1.05, 0.5}, {0.5 - bw * 0.8, 0.66}}, s);
        plate(p, extra, k.dark.lighter(180));
        // This gun exists on the left only, so from class 4 the list holds five points instead of
        // four, and code reading it cannot assume left and right pairs.
        out.muzzles << QPointF(0.5 - ww * 1.02, 0.5);
    }
    // The first point is a notch at y = 0.26 between two prongs ending at y = 0.05, so this hull
    // has two nose guns. They are prepended right, then left, which puts the left one first.
    QPolygonF body = mirrored(QPolygonF{{0.5, 0.26}, {0.5 + 0.035, 0.05}, {0.5 + bw * 0.9 + 0.02, 0.2},
                                        {0.5 + bw, 0.55}, {0.5 + bw * 0.55, 0.93}, {0.5, 0.86}});
    plate(p, scaled(body, s), k.base);
    out.muzzles.prepend(QPointF(0.535, 0.06));
    out.muzzles.prepend(QPointF(0.465, 0.06));
    // Hazard stripes.
    p.setPen(Qt::NoPen);
    p.setBrush(with_alpha(k.dark, 0.85));
    // Class 1 gets two stripes and class 6 five, the last starting at y = 0.70. A stripe's right
    // end sits 0.025 lower than its left, hence the slant.
    for (int i = 0; i < 2 + n / 2; ++i) {
        const double y = 0.42 + 0.07 * i;
        p.drawPolygon(unit({{0.5 - bw * 0.8, y}, {0.5 - bw * 0.8, y + 0.025}, {0.5 + bw * 0.8, y + 0.05},
                            {0.5 + bw * 0.8, y + 0.025}}, s));
    }
    p.setBrush(k.accent);
    p.drawPolygon(unit({{0.5, 0.3}, {0.52, 0.36}, {0.5, 0.4}, {0.48, 0.36}}, s));
    QList<QPointF> eng{{0.5 - bw * 0.35, 0.9}, {0.5 + bw * 0.35, 0.9}};
    if (n >= 3)
        eng << QPointF(0.5 - ww * 0.85, 0.8) << QPointF(0.5 + ww * 0.85, 0.8);
    engines(p, s, eng, 0.035 + 0.004 * n, k.engine);
    return out;
}

HullPaint sentries(QPainter& p, double s, int n, const Look& k)
{
    HullPaint out;
    const double bw = 0.1 + 0.015 * n;
    const double bh = 0.26 + 0.02 * n;
    // Already in pixels, while tip() below returns unit coordinates that still need the factor s
    // before drawing. The centre in breakers() is in unit coordinates instead.
    const QPointF c(0.5 * s, 0.52 * s);
    // Draws a band between two circles: along the outer arc, then back along the inner one with
    // the span reversed, so the path closes into a ring segment. Angles are degrees
    // counter-clockwise from the right, as QPainterPath takes them, so a start of 20 with a span
    // of 140 covers the front.
    auto crescent = [&](double r_out, double thick, double a0, double span, QColor col) {
        QPainterPath path;
        const QRectF outer(c.x() - r_out * s, c.y() - r_out * s, 2 * r_out * s, 2 * r_out * s);
        const double r_in = r_out - thick;
        const QRectF inner(c.x() - r_in * s, c.y() - r_in * s, 2 * r_in * s, 2 * r_in * s);
        path.arcMoveTo(outer, a0);
        path.arcTo(outer, a0, span);
        path.arcTo(inner, a0 + span, -span);
        path.closeSubpath();
        plate(p, path, col);
    };
    // A forward crescent, then a rear one and orbiting pods as the class grows.
    const double r1 = 0.24 + 0.025 * n;
    crescent(r1, 0.05 + 0.006 * n, 20, 140, k.base.darker(110));
    // Turns the same angles into unit points. The sine is subtracted because y grows downwards,
    // which keeps 90 degrees toward the nose, as in the arcs.
    auto tip = [&](double r, double deg) {
        const double a = deg * PI / 180.0;
        return QPointF(0.5 + r * std::cos(a), 0.52 - r * std::sin(a));
    };
    // Two degrees in from the crescent's ends and 0.02 inside its outer edge; the band is at least
    // 0.056 thick, so the guns sit on the plate.
    out.muzzles << tip(r1 - 0.02, 22) << tip(r1 - 0.02, 158);
    if (n >= 3) {
        const double r2 = r1 + 0.06;
        crescent(r2, 0.04, 200, 140, k.base.darker(130));
    }
    if (n >= 5) {
        // The pods take the gaps at the sides: the front crescent ends at 20 and 160 degrees, the
        // rear one at 200 and 340.
        for (double deg : {0.0, 180.0}) {
            const QPointF pod = tip(r1 + 0.03, deg) * s;
            QPainterPath path;
            path.addEllipse(pod, 0.045 * s, 0.045 * s);
            plate(p, path, k.base);
            out.muzzles << tip(r1 + 0.03, deg);
        }
    }
    QPainterPath body;
    body.addEllipse(c, bw * s, bh * s);
    plate(p, body, k.base);
    QPainterPath inner;
    inner.addEllipse(c + QPointF(0, -0.04 * s), bw * 0.55 * s, bh * 0.5 * s);
    p.setBrush(with_alpha(k.dark, 0.35));
    p.setPen(Qt::NoPen);
    p.drawPath(inner);
    glow(p, c + QPointF(0, -0.08 * s), (0.05 + 0.005 * n) * s, k.engine);
    engines(p, s, {{0.5, 0.52 + bh + 0.02}}, 0.04 + 0.004 * n, k.engine);
    out.muzzles.prepend(QPointF(0.5, 0.52 - bh + 0.02));
    return out;
}

HullPaint breakers(QPainter& p, double s, int n, const Look& k)
{
    HullPaint out;
    const double r = 0.15 + 0.018 * n;
    const QPointF c(0.5, 0.58);
    // Side blocks, stacked by class.
    for (int i = 0; i < std::min(n, 4); ++i) {
        const double y = 0.42 + 0.1 * i;
        const double w = 0.07 + 0.01 * n;
        for (int side : {-1, 1}) {
            const double x = 0.5 + side * (r + w * 0.5 + 0.01);
            plate(p, unit({{x - w / 2, y}, {x + w / 2, y}, {x + w / 2, y + 0.08}, {x - w / 2, y + 0.08}}, s),
                  k.base.darker(130 - 8 * i));
        }
    }
    // Pincers.
    for (int side : {-1, 1}) {
        // side mirrors the claw. Its root moves outwards with r while the tip keeps fixed offsets,
        // so heavier classes spread at the base but still close at x = 0.43 and 0.57.
        const double x0 = 0.5 + side * r * 0.6;
        QPolygonF claw = unit({{x0, 0.46}, {x0 + side * 0.05, 0.3}, {0.5 + side * 0.07, 0.07},
                               {0.5 + side * 0.035, 0.13}, {x0 - side * 0.04, 0.3}, {x0 - side * 0.05, 0.46}}, s);
        plate(p, claw, k.base.darker(112));
        out.muzzles << QPointF(0.5 + side * 0.065, 0.09);
    }
    QPolygonF hex;
    for (int i = 0; i < 6; ++i) {
        const double a = (60.0 * i - 90.0) * PI / 180.0;
        hex << QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a)) * s;
    }
    plate(p, hex, k.base);
    QPolygonF core;
    for (int i = 0; i < 6; ++i) {
        const double a = (60.0 * i - 90.0) * PI / 180.0;
        core << QPointF(c.x() + r * 0.5 * std::cos(a), c.y() + r * 0.5 * std::sin(a)) * s;
    }
    p.setPen(QPen(k.accent, 1.2));
    p.setBrush(with_alpha(k.dark, 0.8));
    p.drawPolygon(core);
    glow(p, c * s, r * 0.3 * s, k.accent);
    if (n >= 4) {
        plate(p, unit({{0.5 - r * 0.7, c.y() + r * 0.8}, {0.5 + r * 0.7, c.y() + r * 0.8},
                       {0.5 + r * 0.5, 0.94}, {0.5 - r * 0.5, 0.94}}, s), k.dark.lighter(170));
        out.muzzles << QPointF(0.5 - r - 0.08, 0.42) << QPointF(0.5 + r + 0.08, 0.42);
    }
    // The cap keeps the main engine on the canvas. Classes 1 to 6 stay under it, with 0.858 at
    // class 6.
    QList<QPointF> eng{{0.5, std::min(0.95, c.y() + r + 0.02)}};
    if (n >= 2)
        eng << QPointF(0.5 - r * 0.6, c.y() + r * 0.75) << QPointF(0.5 + r * 0.6, c.y() + r * 0.75);
    engines(p, s, eng, 0.035 + 0.004 * n, k.engine);
    return out;
}

}  // namespace

// Draws a class n hull over whatever the image holds and returns its muzzles in unit coordinates,
// which stay valid at any picture size. Only the width is read, so the image is expected to be
// square.
HullPaint paint_hull(QImage& img, const QString& faction, int n)
{
    QPainter p(&img);
    smooth(p);
    const double s = img.width();
    const Look k = look_of(faction);
    if (faction == "raiders")
        return raiders(p, s, n, k);
    if (faction == "sentries")
        return sentries(p, s, n, k);
    if (faction == "breakers")
        return breakers(p, s, n, k);
    return humans(p, s, n, k);
}

HullPaint paint_titan(QImage& img, const QString& faction)
{
    const Look k = look_of(faction);
    {
        // This painter lives in its own block because only one can be active on an image at a
        // time; it has to end before the second one below opens the same image.
        QPainter p(&img);
        smooth(p);
        const double s = img.width();
        // An aura ring under the hull.
        p.setPen(QPen(with_alpha(k.accent, 0.55), s * 0.012));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(0.5, 0.52) * s, 0.46 * s, 0.46 * s);
        p.setPen(QPen(with_alpha(k.base, 0.3), s * 0.006, Qt::DashLine));
        p.drawEllipse(QPointF(0.5, 0.52) * s, 0.4 * s, 0.4 * s);
    }
    // The class 6 hull is painted on a smaller canvas, which leaves the rings visible around it:
    // 224 * 0.84 gives 188 pixels after truncation, with a margin of 18 on either side.
    QImage inner = canvas(int(img.width() * 0.84), int(img.width() * 0.84));
    HullPaint hull = paint_hull(inner, faction, 6);
    QPainter p(&img);
    smooth(p);
    const double off = (img.width() - inner.width()) / 2.0;
    p.drawImage(QPointF(off, off), inner);
    HullPaint out;
    // The muzzles refer to the inner canvas and are moved to the full one. With 188 and 224
    // pixels, a nose gun at y = 0.06 becomes (18 + 11.28) / 224 = 0.131.
    for (const QPointF& m : hull.muzzles)
        out.muzzles << QPointF((off + m.x() * inner.width()) / img.width(), (off + m.y() * inner.width()) / img.width());
    return out;
}

// ---- structures ----

QList<QPointF> paint_structure(QImage& img, const QString& kind)
{
    QPainter p(&img);
    smooth(p);
    const double s = img.width();
    const QColor steel(0xA9B2C2), dark(0x2C3340), lit(0xF2CC6B), blue(0x6FA8FF);
    QList<QPointF> guns;
    auto hexagon = [&](QPointF c, double r, double turn) {
        QPolygonF poly;
        for (int i = 0; i < 6; ++i) {
            // Turn 0 puts a corner at the top, turn 30 a flat side.
            const double a = (turn + 60.0 * i - 30.0) * PI / 180.0;
            poly << QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a)) * s;
        }
        return poly;
    };
    auto disc = [&](QPointF c, double r, const QColor& col) {
        QPainterPath path;
        path.addEllipse(c * s, r * s, r * s);
        plate(p, path, col);
    };
    // The barrel goes down first so the disc covers its root, and the recorded gun is the barrel's
    // tip, two radii out. Angles run clockwise here, since the sine is added to a downward y: the
    // post's left turret at 150 degrees has its tip at (0.233, 0.71), down and to the left.
    auto turret = [&](QPointF c, double r, double barrel_deg) {
        const double a = barrel_deg * PI / 180.0;
        const QPointF tipp(c.x() + r * 2.0 * std::cos(a), c.y() + r * 2.0 * std::sin(a));
        p.setPen(QPen(dark.lighter(150), r * 0.7 * s, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c * s, tipp * s);
        disc(c, r, steel.darker(120));
        guns << tipp;
    };
    auto light = [&](QPointF c, const QColor& col) { glow(p, c * s, 0.04 * s, col); };

    if (kind == "post") {
        plate(p, hexagon({0.5, 0.55}, 0.26, 0), steel);
        panel_line(p, s, {0.5, 0.3}, {0.5, 0.08}, steel.lighter(120), 2.0);
        light({0.5, 0.08}, lit);
        turret({0.32, 0.66}, 0.05, 150);
        turret({0.68, 0.66}, 0.05, 30);
    } else if (kind == "shipyard") {
        QPolygonF frame = unit({{0.14, 0.12}, {0.3, 0.12}, {0.3, 0.76}, {0.7, 0.76}, {0.7, 0.12}, {0.86, 0.12},
                                {0.86, 0.9}, {0.14, 0.9}}, s);
        plate(p, frame, steel.darker(110));
        plate(p, unit({{0.5, 0.18}, {0.6, 0.5}, {0.56, 0.7}, {0.44, 0.7}, {0.4, 0.5}}, s), blue.darker(130));
        for (double y : {0.25, 0.45, 0.65})
            panel_line(p, s, {0.3, y}, {0.7, y}, with_alpha(lit, 0.7), 1.5);
        turret({0.22, 0.2}, 0.045, -90);
        turret({0.78, 0.2}, 0.045, -90);
    } else if (kind == "garrison") {
        QPolygonF oct;
        for (int i = 0; i < 8; ++i) {
            // Corners lie at 22.5 degrees and every 45 from there, so the turrets at 45, 135, 225
            // and 315 stand at the middle of a side, facing outwards.
            const double a = (22.5 + 45.0 * i) * PI / 180.0;
            oct << QPointF(0.5 + 0.3 * std::cos(a), 0.5 + 0.3 * std::sin(a)) * s;
        }
        plate(p, oct, steel.darker(105));
        plate(p, hexagon({0.5, 0.5}, 0.14, 30), dark.lighter(170));
        for (int i = 0; i < 4; ++i) {
            const double deg = 45.0 + 90.0 * i;
            const double a = deg * PI / 180.0;
            turret({0.5 + 0.3 * std::cos(a), 0.5 + 0.3 * std::sin(a)}, 0.06, deg);
        }
    } else if (kind == "storehouse") {
        const QList<QPointF> boxes{{0.3, 0.3}, {0.56, 0.3}, {0.3, 0.56}, {0.56, 0.56}};
        for (int i = 0; i < boxes.size(); ++i) {
            const QPointF b = boxes[i];
            plate(p, unit({b, b + QPointF(0.22, 0), b + QPointF(0.22, 0.22), b + QPointF(0, 0.22)}, s),
                  mix(steel, lit, 0.15 * i));
            panel_line(p, s, b + QPointF(0.02, 0.11), b + QPointF(0.2, 0.11), with_alpha(dark, 0.5));
        }
        turret({0.2, 0.2}, 0.045, -135);
        turret({0.88, 0.88}, 0.045, 45);
    } else if (kind == "berth") {
        p.setPen(QPen(steel, 0.06 * s));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(0.5, 0.5) * s, 0.32 * s, 0.32 * s);
        for (int i = 0; i < 4; ++i) {
            const double a = (90.0 * i) * PI / 180.0;
            panel_line(p, s, {0.5 + 0.12 * std::cos(a), 0.5 + 0.12 * std::sin(a)},
                       {0.5 + 0.44 * std::cos(a), 0.5 + 0.44 * std::sin(a)}, steel.darker(120), 0.05 * s);
            light({0.5 + 0.44 * std::cos(a), 0.5 + 0.44 * std::sin(a)}, blue);
        }
        disc({0.5, 0.5}, 0.12, steel.lighter(110));
        turret({0.27, 0.27}, 0.04, -135);
        turret({0.73, 0.73}, 0.04, 45);
    } else if (kind == "outpost") {
        plate(p, unit({{0.5, 0.18}, {0.82, 0.78}, {0.18, 0.78}}, s), steel.darker(108));
        QPainterPath dish;
        dish.moveTo(QPointF(0.36, 0.4) * s);
        dish.quadTo(QPointF(0.5, 0.56) * s, QPointF(0.64, 0.4) * s);
        dish.closeSubpath();
        plate(p, dish, blue.darker(110));
        light({0.5, 0.62}, lit);
        turret({0.5, 0.76}, 0.05, 90);
    } else if (kind == "drill") {
        QPolygonF rock = unit({{0.2, 0.72}, {0.36, 0.6}, {0.62, 0.62}, {0.84, 0.74}, {0.74, 0.9}, {0.3, 0.9}}, s);
        plate(p, rock, QColor::fromRgb(0x7A6A58));
        plate(p, unit({{0.42, 0.1}, {0.58, 0.1}, {0.62, 0.62}, {0.38, 0.62}}, s), steel.darker(110));
        for (double y = 0.18; y < 0.6; y += 0.1)
            panel_line(p, s, {0.41, y}, {0.59, y + 0.06}, with_alpha(dark, 0.7), 1.4);
        plate(p, unit({{0.44, 0.62}, {0.56, 0.62}, {0.5, 0.78}}, s), lit.darker(110));
        turret({0.26, 0.4}, 0.045, 180);
    } else if (kind == "bastion") {
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            const double a = (-90.0 + 36.0 * i) * PI / 180.0;
            // Ten corners alternating between radius 0.44 and 0.27 make a five-pointed star. The
            // even ones are the tips, 72 degrees apart, and the turrets below stand on the same
            // angles at radius 0.38.
            const double r = i % 2 == 0 ? 0.44 : 0.27;
            star << QPointF(0.5 + r * std::cos(a), 0.52 + r * std::sin(a)) * s;
        }
        plate(p, star, steel.darker(112));
        plate(p, hexagon({0.5, 0.52}, 0.16, 0), dark.lighter(160));
        glow(p, QPointF(0.5, 0.52) * s, 0.08 * s, QColor::fromRgb(0xFF5A4E));
        for (int i = 0; i < 5; ++i) {
            const double deg = -90.0 + 72.0 * i;
            const double a = deg * PI / 180.0;
            turret({0.5 + 0.38 * std::cos(a), 0.52 + 0.38 * std::sin(a)}, 0.045, deg);
        }
    } else if (kind == "drydock") {
        plate(p, unit({{0.1, 0.3}, {0.9, 0.3}, {0.9, 0.7}, {0.1, 0.7}}, s), steel.darker(125));
        plate(p, unit({{0.16, 0.36}, {0.84, 0.36}, {0.84, 0.64}, {0.16, 0.64}}, s), dark.lighter(130));
        for (double x = 0.2; x < 0.85; x += 0.1)
            panel_line(p, s, {x, 0.3}, {x, 0.7}, steel, 2.0);
        plate(p, unit({{0.76, 0.5}, {0.4, 0.42}, {0.26, 0.46}, {0.26, 0.54}, {0.4, 0.58}}, s), blue.darker(120));
        turret({0.1, 0.3}, 0.045, -135);
        turret({0.9, 0.7}, 0.045, 45);
    } else if (kind == "repair_bay") {
        disc({0.5, 0.5}, 0.3, steel);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgb(0x7FD48F));
        p.drawRect(QRectF(QPointF(0.44, 0.3) * s, QSizeF(0.12, 0.4) * s));
        p.drawRect(QRectF(QPointF(0.3, 0.44) * s, QSizeF(0.4, 0.12) * s));
        for (int i = 0; i < 3; ++i) {
            const double a = (-90.0 + 120.0 * i) * PI / 180.0;
            panel_line(p, s, {0.5 + 0.3 * std::cos(a), 0.5 + 0.3 * std::sin(a)},
                       {0.5 + 0.44 * std::cos(a), 0.5 + 0.44 * std::sin(a)}, steel.darker(130), 0.04 * s);
            light({0.5 + 0.44 * std::cos(a), 0.5 + 0.44 * std::sin(a)}, QColor::fromRgb(0x7FD48F));
        }
        turret({0.24, 0.76}, 0.04, 135);
    } else if (kind == "battery") {
        plate(p, hexagon({0.5, 0.6}, 0.24, 30), steel.darker(110));
        for (double x : {0.4, 0.5, 0.6}) {
            p.setPen(QPen(dark.lighter(160), 0.045 * s, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(QPointF(x, 0.56) * s, QPointF(x, 0.1) * s);
            // Fixed barrels have no turret() call to record them, so their tips are added here,
            // from left to right. The disc drawn after the loop hides their lower ends.
            guns << QPointF(x, 0.1);
        }
        disc({0.5, 0.58}, 0.13, steel.lighter(105));
        light({0.5, 0.58}, QColor::fromRgb(0xFF5A4E));
    } else {
        // An unlisted kind still gets a picture and one gun, on the top edge of the disc: 0.5 -
        // 0.3 = 0.2.
        disc({0.5, 0.5}, 0.3, steel);
        guns << QPointF(0.5, 0.2);
    }
    return guns;
}

QList<QPointF> paint_station(QImage& img)
{
    QPainter p(&img);
    smooth(p);
    const double s = img.width();
    const QColor steel(0xC3C8D4), lit(0xF2CC6B), sea(0x6BD6B5);
    p.setBrush(Qt::NoBrush);
    // The same circle is stroked twice, first darker and wider. The difference of 0.03 in width
    // leaves a dark rim of 0.015 on either side of the ring.
    p.setPen(QPen(steel.darker(150), 0.09 * s));
    p.drawEllipse(QPointF(0.5, 0.5) * s, 0.38 * s, 0.38 * s);
    p.setPen(QPen(steel, 0.06 * s));
    p.drawEllipse(QPointF(0.5, 0.5) * s, 0.38 * s, 0.38 * s);
    for (int i = 0; i < 6; ++i) {
        const double a = (60.0 * i + 30.0) * PI / 180.0;
        panel_line(p, s, {0.5, 0.5}, {0.5 + 0.36 * std::cos(a), 0.5 + 0.36 * std::sin(a)}, steel.darker(130), 0.03 * s);
    }
    for (int i = 0; i < 24; ++i) {
        const double a = (15.0 * i) * PI / 180.0;
        p.setPen(Qt::NoPen);
        p.setBrush(i % 3 == 0 ? lit : with_alpha(sea, 0.8));
        p.drawEllipse(QPointF(0.5 + 0.38 * std::cos(a), 0.5 + 0.38 * std::sin(a)) * s, 0.008 * s, 0.008 * s);
    }
    QPainterPath hub;
    hub.addEllipse(QPointF(0.5, 0.5) * s, 0.14 * s, 0.14 * s);
    plate(p, hub, steel);
    glow(p, QPointF(0.5, 0.5) * s, 0.07 * s, sea);
    QList<QPointF> guns;
    for (int i = 0; i < 4; ++i) {
        const double a = (45.0 + 90.0 * i) * PI / 180.0;
        // Only points are returned here, no turret is drawn. They lie just outside the ring, whose
        // dark rim ends at 0.38 + 0.045 = 0.425.
        guns << QPointF(0.5 + 0.43 * std::cos(a), 0.5 + 0.43 * std::sin(a));
    }
    return guns;
}

void paint_rock(QImage& img, int k)
{
    QPainter p(&img);
    smooth(p);
    const double s = img.width();
    QPolygonF poly;
    const int points = 10 + k;
    for (int i = 0; i < points; ++i) {
        const double a = 2.0 * PI * i / points;
        // Seeded from k and the corner number, so a given k yields the same rock on each run. The
        // radius stays between 0.3 and 0.44, and the height is squeezed to 0.85 at k = 1 and not
        // at all at k = 4.
        const double r = 0.3 + 0.14 * h(k * 31 + i);
        poly << QPointF(0.5 + r * std::cos(a), 0.5 + r * std::sin(a) * (0.8 + 0.05 * k)) * s;
    }
    const QColor tones[4] = {QColor::fromRgb(0x7A6A58), QColor::fromRgb(0x6E6E7A), QColor::fromRgb(0x8A7460), QColor::fromRgb(0x5E6460)};
    // k counts from 1, since 0 would index before the table; beyond 4 the tones repeat.
    plate(p, poly, tones[(k - 1) % 4], 1.5);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 3 + k; ++i) {
        const QPointF c(0.35 + 0.3 * h(k * 7 + i * 3), 0.35 + 0.3 * h(k * 11 + i * 5));
        const double r = 0.03 + 0.04 * h(k * 13 + i);
        p.setBrush(with_alpha(QColor::fromRgb(0x1A1A22), 0.45));
        p.drawEllipse(c * s, r * s, r * s);
        p.setBrush(with_alpha(QColor::fromRgb(0xE8E6F0), 0.12));
        // The pale spot is half the crater's size and shifted up and to the left, the side from
        // which plate() lights the rock.
        p.drawEllipse((c - QPointF(r * 0.3, r * 0.3)) * s, r * 0.5 * s, r * 0.5 * s);
    }
}

}  // namespace artgen
