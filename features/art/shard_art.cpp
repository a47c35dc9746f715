/*
 * Paints two glowing emblems whose detail grows with a level: draw_pilot rings a bright core with
 * tilted orbits and jagged arcs, and draw_charter nests hexagons and sends out bent traces. Both
 * take their amounts from stages, thin out below SMALL_R, and paint from back to front, so the
 * order of the blocks matters. Irregular shapes come from _h, seeded by loop indices, so the same
 * arguments repeat the same picture on every repaint.
 */
#include "art/shard_art.h"

#include "kit/palette.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

using engine::Dict;

namespace {

constexpr double PI = std::numbers::pi;

// Replaces the colour's own alpha; the clamp matters because callers add glow to it.
QColor tint(const QColor& c, double a)
{
    QColor out = c;
    out.setAlphaF(std::clamp(a, 0.0, 1.0));
    return out;
}

void polyline(QPainter& p, const std::vector<QPointF>& pts, const QColor& c, double width, bool closed = false)
{
    QPolygonF poly;
    for (const QPointF& q : pts)
        poly << q;
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    if (closed)
        p.drawPolygon(poly);
    else
        p.drawPolyline(poly);
}

void disc(QPainter& p, const QPointF& c, double r, const QColor& colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(c, r, r);
}

std::vector<QPointF> hexagon(const QPointF& c, double r, double turn_deg)
{
    std::vector<QPointF> pts;
    for (int k = 0; k < 6; ++k) {
        // With no turn, corners lie at -30, 30, 90 degrees and so on, so one points straight up
        // and one straight down; a turn of 30 puts corners at the left and right instead.
        const double a = (turn_deg + 60.0 * k - 30.0) * PI / 180.0;
        pts.emplace_back(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
    }
    return pts;
}

void fill_hex(QPainter& p, const QPointF& c, double r, double turn_deg, const QColor& colour)
{
    QPolygonF poly;
    for (const QPointF& q : hexagon(c, r, turn_deg))
        poly << q;
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(poly);
}

// A point of orbit j at parameter t.
QPointF orbit_point(const QPointF& c, double r, int j, double t)
{
    // Each orbit is 0.1 r longer than the last, its flatness cycles through 0.28, 0.35 and 0.42,
    // and it is turned a further 1.1 radians. Orbit 0 has half-axes of 0.6 r and 0.168 r.
    const double a = r * (0.6 + 0.1 * j);
    const double b = a * (0.28 + 0.07 * (j % 3));
    const double turn = 0.35 + 1.1 * j;
    const double x = a * std::cos(t), y = b * std::sin(t);
    return c + QPointF(x * std::cos(turn) - y * std::sin(turn), x * std::sin(turn) + y * std::cos(turn));
}

void orbit_arc(QPainter& p, const QPointF& c, double r, int j, double t0, double t1, const QColor& col, double w)
{
    std::vector<QPointF> pts;
    // 25 points make 24 segments with both ends included, so the two halves of an orbit meet
    // without a gap.
    for (int i = 0; i < 25; ++i)
        pts.push_back(orbit_point(c, r, j, t0 + (t1 - t0) * i / 24.0));
    polyline(p, pts, col, w);
}

// Gives steps + 1 points from start along dir, which must have length 1 for length to hold. The
// points between are pushed sideways by up to swing * (0.4 + f), more towards the end; the last
// has no offset, so the bolt ends exactly on its line.
std::vector<QPointF> bolt(const QPointF& start, const QPointF& dir, double length, double swing, int key, int steps)
{
    std::vector<QPointF> pts{start};
    const QPointF side(dir.y(), -dir.x());
    for (int s = 1; s <= steps; ++s) {
        const double f = double(s) / steps;
        const double offset = s == steps ? 0.0 : (ShardArt::_h(key * 7 + s) - 0.5) * 2.0 * swing * (0.4 + f);
        pts.push_back(start + dir * length * f + side * offset);
    }
    return pts;
}

void lightning(QPainter& p, const std::vector<QPointF>& pts, double w)
{
    // The wide faint stroke goes first, as a glow under the thin bright one.
    polyline(p, pts, tint(Pal::LILAC, 0.3), 2.5 * w);
    polyline(p, pts, tint(Pal::PEARL, 0.85), w);
}

}  // namespace

// A repeatable scatter value from 0 up to but not including 1. Taking floor rather than truncating
// keeps negative sines in range: -0.25 gives 0.75.
double ShardArt::_h(double n)
{
    const double v = std::sin(n * 12.9898) * 43758.5453;
    return v - std::floor(v);
}

// Translates a level into amounts for both emblems; the key names must match those the draw
// methods read. A negative level counts as 0. Reach grows from 0.95 at level 0 through 1.085 at
// level 50 to 1.22 at level 100 and stays there.
Dict ShardArt::stages(int level)
{
    const int lv = std::max(0, level);
    int orbits = 1;
    for (int step : ORBIT_LEVELS)
        if (lv >= step)
            ++orbits;
    return Dict{{"orbits", orbits},
                {"arcs", std::min(ARC_MAX, lv / ARC_EVERY)},
                {"forks", lv >= FORK_LEVEL},
                {"sparks", std::min(SPARK_MAX, lv)},
                {"corona", lv >= CORONA_LEVEL},
                {"reach", 0.95 + 0.27 * std::clamp(lv / 100.0, 0.0, 1.0)}};
}

void ShardArt::draw_pilot(QPainter& p, const QPointF& c, double r, int level, double glow)
{
    const Dict st = stages(level);
    const int lv = std::max(0, level);
    const bool small = r < SMALL_R;
    // Strokes scale with the radius within 1 to 1.75: a radius of 30 gives 1.2.
    const double w = std::clamp(r * 0.04, 1.0, 1.75);
    const int orbits = small ? std::min<int>(2, st.get_int("orbits")) : int(st.get_int("orbits"));
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);

    // The discs shrink from 1.15 r to 0.75 r and overlap, so the halo builds up towards the
    // middle.
    for (int k = 0; k < 3; ++k)
        disc(p, c, r * (1.15 - 0.2 * k), tint(Pal::LILAC, 0.03 + 0.02 * k + 0.05 * glow));
    if (st.get_bool("corona")) {
        for (int i = 0; i < 24; ++i) {
            std::vector<QPointF> pts;
            // A dash of 7.5 degrees starts every 15, leaving gaps as long as the dashes.
            const double a0 = i * 15.0 * PI / 180.0, span = 7.5 * PI / 180.0;
            for (int s = 0; s <= 4; ++s) {
                const double a = a0 + span * s / 4.0;
                pts.push_back(c + QPointF(1.12 * r * std::cos(a), 1.12 * r * std::sin(a)));
            }
            polyline(p, pts, tint(Pal::PEARL, 0.45), w);
        }
    }
    // The far halves go under the core and the near halves are drawn after it, which makes the
    // orbits seem to pass around it.
    for (int j = 0; j < orbits; ++j)
        orbit_arc(p, c, r, j, PI, 2 * PI, tint(Pal::LILAC, 0.28), w);
    for (int k = 0; k < 4; ++k)
        disc(p, c, r * (0.5 - 0.08 * k), tint(Pal::LILAC, 0.08 + 0.06 * k));
    disc(p, c, 0.24 * r, tint(Pal::PEARL, 0.45));
    disc(p, c, 0.16 * r, tint(Pal::PEARL, 0.95));
    if (!small) {
        // Two filaments, plus one per four levels, up to 8 from level 24 on. The seeds 31 * i + 7,
        // 8 and 9 keep start, radius and span independent of each other.
        const int filaments = std::min(8, 2 + lv / 4);
        for (int i = 0; i < filaments; ++i) {
            const double rad = r * (0.16 + 0.14 * _h(31 * i + 8));
            const double a0 = _h(31 * i + 7) * 2 * PI;
            const double span = 1.2 + _h(31 * i + 9);
            std::vector<QPointF> pts;
            for (int s = 0; s <= 12; ++s) {
                const double a = a0 + span * s / 12.0;
                pts.push_back(c + QPointF(rad * std::cos(a), rad * std::sin(a)));
            }
            polyline(p, pts, tint(Pal::PEARL, 0.4), 1.0);
        }
    }
    for (int j = 0; j < orbits; ++j) {
        if (!small)
            orbit_arc(p, c, r, j, 0, PI, tint(Pal::LILAC, 0.18), 3 * w);
        orbit_arc(p, c, r, j, 0, PI, tint(Pal::LILAC, 0.9), w);
        orbit_arc(p, c, r, j, 0, PI, tint(Pal::PEARL, 0.4), 1.0);
    }
    const int arcs = small ? std::min<int>(2, st.get_int("arcs")) : int(st.get_int("arcs"));
    const double reach = st.get_float("reach");
    for (int i = 0; i < arcs; ++i) {
        const double a = 0.5 + GOLDEN * i;
        const QPointF dir(std::cos(a), std::sin(a));
        const double r0 = r * (0.5 + 0.15 * _h(17 * i + 2));
        // Even at the lowest reach this is at least 0.836 r, beyond the 0.65 r limit of r0, so the
        // bolt's length stays positive.
        const double r1 = r * reach * (0.88 + 0.12 * _h(17 * i + 1));
        const std::vector<QPointF> pts = bolt(c + dir * r0, dir, r1 - r0, 0.07 * r, 17 * i, 5);
        lightning(p, pts, 0.8 * w);
        if (st.get_bool("forks") && !small) {
            const double fa = a + (i % 2 == 0 ? 0.6 : -0.6);
            // The fork leaves from the bolt's third point, which exists because five steps give
            // six points; fewer than two steps above would break this index.
            lightning(p, bolt(pts[2], QPointF(std::cos(fa), std::sin(fa)), 0.28 * r, 0.05 * r, 17 * i + 5, 3), 0.6 * w);
        }
    }
    if (!small && orbits > 0) {
        const int sparks = int(st.get_int("sparks"));
        for (int s = 0; s < sparks; ++s) {
            // Sparks are dealt to the orbits in turn; the check on orbits keeps the remainder from
            // dividing by zero.
            const QPointF at = orbit_point(c, r, s % orbits, _h(13 * s + 3) * 2 * PI);
            disc(p, at, std::max(1.0, 0.025 * r), tint(s % 2 == 0 ? Pal::PEARL : Pal::LILAC, 0.9));
        }
    }
    p.restore();
}

void ShardArt::draw_charter(QPainter& p, const QPointF& c, double r, int level, double glow)
{
    const Dict st = stages(level);
    const bool small = r < SMALL_R;
    const double w = std::clamp(r * 0.04, 1.0, 1.75);
    const int rings = small ? std::min<int>(2, st.get_int("orbits")) : int(st.get_int("orbits"));
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);

    fill_hex(p, c, 1.1 * r, 0, tint(Pal::AZURE, 0.05 + 0.07 * glow));
    if (st.get_bool("corona")) {
        const std::vector<QPointF> hex = hexagon(c, 1.14 * r, 0);
        for (int k = 0; k < 6; ++k) {
            const QPointF a = hex[k], b = hex[(k + 1) % 6];
            for (int d = 0; d < 4; ++d) {
                // Four dashes per side, the last from 0.79 to 0.95 of it, so the corners stay
                // open.
                const double f0 = 0.04 + d / 4.0, f1 = 0.2 + d / 4.0;
                polyline(p, {a + (b - a) * f0, a + (b - a) * f1}, tint(Pal::PEARL, 0.45), w);
            }
        }
    }
    std::vector<QPointF> corners;
    for (int j = 0; j < rings; ++j) {
        // Every second ring is turned by 30 degrees, so its corners face the middles of its
        // neighbours' sides. The corners are collected for the sparks at the end.
        const std::vector<QPointF> ring = hexagon(c, r * (0.5 + 0.12 * j), j % 2 == 0 ? 0 : 30);
        polyline(p, ring, tint(Pal::AZURE, 0.75 - 0.08 * j), w, true);
        corners.insert(corners.end(), ring.begin(), ring.end());
    }
    fill_hex(p, c, 0.32 * r, 0, tint(Pal::AZURE, 0.35));
    fill_hex(p, c, 0.2 * r, 0, tint(Pal::PEARL, 0.92));
    if (!small) {
        for (double deg : {0.0, 60.0, 120.0}) {
            const double a = deg * PI / 180.0;
            const QPointF d(0.2 * r * std::cos(a), 0.2 * r * std::sin(a));
            polyline(p, {c - d, c + d}, tint(Pal::AZURE, 0.6), 1.0);
        }
    }
    const int traces = small ? std::min<int>(3, st.get_int("arcs")) : int(st.get_int("arcs"));
    const double reach = st.get_float("reach");
    for (int i = 0; i < traces; ++i) {
        // The first six traces point along multiples of 60 degrees and the next ones between them:
        // trace 7 gets 60 + 30 = 90.
        const double deg = 60.0 * (i % 6) + (i >= 6 ? 30.0 : 0.0);
        const double a = deg * PI / 180.0;
        const QPointF dir(std::cos(a), std::sin(a));
        const QPointF start = c + dir * 0.32 * r;
        const QPointF bend = start + dir * 0.4 * r;
        const double turn = (i % 2 == 1 ? -30.0 : 30.0) * PI / 180.0;
        const QPointF dir2(std::cos(a + turn), std::sin(a + turn));
        // Start and bend already use 0.32 r + 0.4 r = 0.72 r, so the last leg gets what remains of
        // the reach, 0.23 r at level 0.
        const QPointF tip = bend + dir2 * (r * reach - 0.72 * r);
        polyline(p, {start, bend, tip}, tint(Pal::AZURE, 0.3), 2.5 * w);
        polyline(p, {start, bend, tip}, tint(Pal::PEARL, 0.85), 0.8 * w);
        fill_hex(p, tip, std::max(1.5, 0.05 * r), 0, Pal::PEARL);
        if (st.get_bool("forks") && !small) {
            // The fork turns the opposite way from the trace's own bend.
            const QPointF dir3(std::cos(a - turn), std::sin(a - turn));
            polyline(p, {bend, bend + dir3 * 0.24 * r}, tint(Pal::PEARL, 0.7), std::max(1.0, 0.75 * w));
        }
    }
    if (!small && !corners.empty()) {
        // Capped at the number of corners. The stride of 7 spreads the sparks over the rings: with
        // 12 corners it visits 0, 7, 2, 9 and so on, without repeating one.
        const int sparks = std::min<int>(int(st.get_int("sparks")), int(corners.size()));
        for (int s = 0; s < sparks; ++s)
            disc(p, corners[(7 * s) % corners.size()], std::max(1.0, 0.03 * r),
                 tint(s % 2 == 0 ? Pal::PEARL : Pal::AZURE, 0.9));
    }
    p.restore();
}
