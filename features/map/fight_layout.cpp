/*
 * Arranges the own ships of each cell in a ranked formation and works out their size, angle, aim
 * and badge. target_spots builds a map from locked ids to points, the form in which plan takes its
 * targets; plan then groups the ships by cell, orders them and gives each a slot. site_side and
 * hull_foot answer questions about one cell's formation, and go through cell_rows so that they see
 * the same ships in the same slots as plan. Nothing is stored here between calls; results go into
 * the return value or the caller's Plan.
 */
#include "map/fight_layout.h"

#include "art/art.h"
#include "kit/palette.h"
#include "map/draw_layout.h"
#include "map/hex_grid.h"

#include <QLineF>

#include <algorithm>
#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {
QString id_text(const Var& v) { return v.is_text() ? v.text() : (v.is_number() ? v.to_text() : QString()); }
QString layer_of(const Dict& snap) { return snap.get_text(QStringLiteral("layer"), QStringLiteral("tier-1")); }
// An active field decides even when it is false; selected is read only when active is absent.
bool lead_of(const Dict& row) {
    return row.contains(QStringLiteral("active")) ? row.get_bool(QStringLiteral("active")) : row.get_bool(QStringLiteral("selected"));
}
// Own rows on the snapshot's layer and in space.
bool here(const Dict& row, const QString& layer) {
    // Missing fields count as being in space and on the snapshot's layer.
    return row.get_bool(QStringLiteral("in_space"), true) && row.get_text(QStringLiteral("layer"), layer) == layer;
}
}  // namespace

// site_side and hull_foot check this themselves, but plan does not and lays out ships at any zoom.
bool FightLayout::active_at(double zoom) { return Pal::new_look() && zoom >= FORMATION_ZOOM; }

// Sizes change in steps, at 2, 4 and 7 ships, so most arrivals leave the others as they are. Pass
// the number of placed ships, not the cell's full count.
double FightLayout::tier_scale(int n) {
    if (n <= 1) return 0.9;
    if (n <= 3) return 0.7;
    if (n <= 6) return 0.5;
    return 0.36;
}

double FightLayout::spatial_scale(double hex_r) { return hex_r * FACE_INSET / REFERENCE_HEX_R; }

// Classes outside 0 to 4 are clamped, so the base runs from 28 to 42. Class 2 in a group of three
// gives 35 * 0.7 = 24.5 before the spatial scale. That scale uses HEX_R, so a larger phone face
// widens the spacing but not the hulls.
double FightLayout::ship_px(int class_id, double scale) {
    return (28.0 + 3.5 * std::clamp(class_id, 0, 4)) * scale * spatial_scale(HEX_R);
}

// Returns offsets from the cell centre, front rank first, with n cut to SLOT_BUDGET. Ranks run
// back along x, and each rank is centred on y: three ships sit at -lane, 0 and +lane, two at half
// a lane either side.
QVector<QPointF> FightLayout::slots(int n, double hex_r) {
    const int count = std::clamp(n, 0, SLOT_BUDGET);
    QVector<QPointF> out;
    if (count == 0) return out;
    out.reserve(count);
    const double lane = PITCH * tier_scale(count) * spatial_scale(hex_r);
    int ranks[4] = {0, 0, 0, 0};
    int left = count, used = 0;
    for (int r = 0; r < 4 && left > 0; ++r) {
        ranks[r] = std::min(RANKS[r], left);
        left -= ranks[r];
        used = r + 1;
    }
    const double depth = (used - 1) * lane * RANK_PITCH;
    // Half the depth centres the ranks on the formation point; two ranks use their own share
    // instead. A single rank has depth 0 and sits right on it.
    const double front = depth * (used == 2 ? TWO_RANK_ORIGIN : 0.5);
    const QPointF shift = form_at(hex_r);
    for (int r = 0; r < used; ++r) {
        const int k = ranks[r];
        for (int i = 0; i < k; ++i)
            out << QPointF(front - r * lane * RANK_PITCH, (i - (k - 1) / 2.0) * lane) + shift;
    }
    return out;
}

// Lower classes take the front slots, and when a cell overflows the highest classes go without
// one. The stable sort keeps equal classes in snapshot order, so they don't swap places without
// cause.
QVector<Dict> FightLayout::order(const QVector<Dict>& rows) {
    QVector<Dict> out = rows;
    std::stable_sort(out.begin(), out.end(), [](const Dict& a, const Dict& b) {
        return a.get_int(QStringLiteral("class_id"), 0) < b.get_int(QStringLiteral("class_id"), 0);
    });
    return out;
}

// The quarter turn makes 0 point towards negative y, so a target straight along +x gives pi/2. A
// target that isn't finite, or lies within 0.5 of the spot, has no usable direction and gives the
// fallback.
double FightLayout::facing(QPointF spot, QPointF target, double fallback) {
    if (!std::isfinite(target.x()) || !std::isfinite(target.y())) return fallback;
    const QPointF d = target - spot;
    if (std::hypot(d.x(), d.y()) < 0.5) return fallback;
    return std::atan2(d.y(), d.x()) + M_PI / 2.0;
}

// Points towards the first path cell, on the same zero as facing. No path, a malformed first step
// or a step onto the ship's own cell gives 0.
double FightLayout::heading(const HexGrid& grid, const Dict& row) {
    const Array path = row.get_array(QStringLiteral("path"));
    const QPoint at = DrawLayout::cell_of(row.value(QStringLiteral("cell")), {8, 8});
    if (path.isEmpty() || !DrawLayout::cell_array(path.first())) return 0.0;
    const QPoint first = DrawLayout::cell_of(path.first(), at);
    if (first == at) return 0.0;
    const QPointF d = grid.center(first) - grid.center(at);
    return std::atan2(d.y(), d.x()) + M_PI / 2.0;
}

bool FightLayout::structure_big(const Dict& row) {
    const QString type = row.get_text(QStringLiteral("type"));
    return type == QLatin1String("bastion") || (type == QLatin1String("berth") && row.get_bool(QStringLiteral("fob")));
}

// The first structure in a cell takes the centre and the next four the diagonals, at 45, 135, 225
// and 315 degrees. Big ones are moved to the front so that one of them gets the centre. For a
// repeated id the first place found stays.
QHash<QString, QPointF> FightLayout::structure_fan(const HexGrid& grid, const Array& here_rows) {
    QVector<QPoint> cells;
    QHash<QPoint, QVector<Dict>> by_cell;
    for (const Var& v : here_rows) {
        if (!v.is_dict() || !DrawLayout::cell_array(v.get(QStringLiteral("cell")))) continue;
        const QPoint c = DrawLayout::cell_of(v.get(QStringLiteral("cell")), {});
        // Remembers the order of first appearance, since a QHash has no stable order to iterate
        // in.
        if (!by_cell.contains(c)) cells << c;
        by_cell[c] << v.dict();
    }
    const double step = HexGrid::pitch();
    QHash<QString, QPointF> out;
    for (const QPoint c : cells) {
        QVector<Dict> rows = by_cell.value(c);
        std::stable_partition(rows.begin(), rows.end(), [](const Dict& r) { return structure_big(r); });
        const QPointF centre = grid.center(c);
        for (int s = 0; s < rows.size(); ++s) {
            QPointF at = centre;
            if (s >= 1) {
                const double a = M_PI / 4 + (s - 1) * M_PI / 2;
                at += step * STRUCTURE_FAN * QPointF(std::cos(a), std::sin(a));
            }
            const QString id = id_text(rows[s].value(QStringLiteral("id")));
            if (!id.isEmpty() && !out.contains(id)) out.insert(id, at);
        }
    }
    return out;
}

// Free radius around the cell centre up to the nearest hull, each hull taken as a circle: one 10
// wide at distance 30 leaves 25. It is infinite without ships and negative when a hull covers the
// centre.
double FightLayout::formation_room(const QVector<int>& classes, double hex_r, const QVector<double>& scales) {
    if (classes.isEmpty()) return std::numeric_limits<double>::infinity();
    const QVector<QPointF> at = slots(int(classes.size()), hex_r);
    const double tier = tier_scale(int(at.size()));
    double room = std::numeric_limits<double>::infinity();
    for (int i = 0; i < at.size(); ++i) {
        // Ships without a scale entry count as 1.
        const double k = i < scales.size() ? scales[i] : 1.0;
        room = std::min(room, std::hypot(at[i].x(), at[i].y()) - ship_px(classes[i], tier) * k / 2.0);
    }
    return room;
}

double FightLayout::site_px(double today, const QVector<int>& classes, double hex_r, const QVector<double>& scales) {
    const double side = std::min(today, SITE_PX);
    if (classes.isEmpty()) return side;
    const double room = formation_room(classes, hex_r, scales);
    // Room is a radius, hence the doubling. The inner min keeps the lower bound from passing the
    // upper one when side is below SITE_MIN_PX, as std::clamp requires.
    return std::clamp(2.0 * (room - SITE_GAP), std::min(SITE_MIN_PX, side), side);
}

// Must keep plan's filter, fallback cell, order and cut; otherwise site and foot sizes would be
// worked out for a different formation from the one plan lays out.
QVector<Dict> FightLayout::cell_rows(const Dict& snap, QPoint at) {
    const QString layer = layer_of(snap);
    QVector<Dict> rows;
    for (const Var& v : snap.get_array(QStringLiteral("ships"))) {
        if (!v.is_dict() || !here(v.dict(), layer)) continue;
        if (DrawLayout::cell_of(v.get(QStringLiteral("cell")), {8, 8}) == at) rows << v.dict();
    }
    rows = order(rows);
    if (rows.size() > SLOT_BUDGET) rows.resize(SLOT_BUDGET);
    return rows;
}

// Below the formation zoom the given size comes back unchanged. Otherwise it shrinks to fit
// between the hulls, using their art scale as plan does for drawn.
double FightLayout::site_side(const Dict& snap, double zoom, bool phone_faces, QPoint at, double today) {
    if (!active_at(zoom)) return today;
    QVector<int> classes;
    QVector<double> scales;
    for (const Dict& r : cell_rows(snap, at)) {
        const int c = int(r.get_int(QStringLiteral("class_id"), 0));
        classes << c;
        scales << Art::hull_scale(r.get_text(QStringLiteral("faction"), QStringLiteral("humans")), c, r.get_text(QStringLiteral("line")));
    }
    return site_px(today, classes, HEX_R * (phone_faces ? HexGrid::PHONE_FACE : 1.0), scales);
}

// Ships of one cell are stored side by side in out.ships, so first and placed in a Cell mark its
// range. base gives each ship's own origin, to which the slot offset is added.
void FightLayout::plan(const Dict& snap, const HexGrid& grid, bool phone_faces, const BaseSpot& base,
                       const QHash<QString, QPointF>& targets, Plan& out) {
    out.clear();
    const QString layer = layer_of(snap);
    const double hex_r = HEX_R * (phone_faces ? HexGrid::PHONE_FACE : 1.0);
    QVector<QPoint> cells;
    QHash<QPoint, QVector<Dict>> by_cell;
    for (const Var& v : snap.get_array(QStringLiteral("ships"))) {
        if (!v.is_dict() || !here(v.dict(), layer)) continue;
        const QPoint c = DrawLayout::cell_of(v.get(QStringLiteral("cell")), {8, 8});
        if (!by_cell.contains(c)) cells << c;
        by_cell[c] << v.dict();
    }
    for (const QPoint c : cells) {
        const QVector<Dict> rows = order(by_cell.value(c));
        Cell cell;
        cell.cell = c;
        // Counts every ship in the cell, while placed below counts only those with a slot. A
        // leading ship without a slot still lights the cell.
        cell.count = int(rows.size());
        cell.first = int(out.ships.size());
        for (const Dict& r : rows) cell.lit = cell.lit || lead_of(r);
        const QVector<QPointF> spots = slots(cell.count, hex_r);
        const double scale = tier_scale(int(spots.size()));
        for (int i = 0; i < spots.size(); ++i) {
            const Dict& r = rows[i];
            Ship s;
            s.row = r;
            s.id = id_text(r.value(QStringLiteral("id")));
            s.lead = lead_of(r);
            s.spot = base(r) + spots[i];
            const QString lock = id_text(r.value(QStringLiteral("lock_target")));
            // Without a known target the aim keeps its initial value. facing and shot both test
            // whether the aim is finite, so a ship with no finite aim turns to its heading and
            // never shows a shot.
            if (!lock.isEmpty() && targets.contains(lock)) s.aim = targets.value(lock);
            s.angle = facing(s.spot, s.aim, heading(grid, r));
            const int cls = int(r.get_int(QStringLiteral("class_id"), 0));
            s.scale = scale;
            s.size = ship_px(cls, scale);
            s.drawn = s.size * Art::hull_scale(r.get_text(QStringLiteral("faction"), QStringLiteral("humans")), cls,
                                               r.get_text(QStringLiteral("line")));
            // The floor of 1 on the maximum avoids dividing by zero; 30 of 120 gives 0.25.
            s.hull = std::clamp(r.get_float(QStringLiteral("hull")) / std::max(r.get_float(QStringLiteral("hull_max"), 1.0), 1.0), 0.0, 1.0);
            // In cells of more than three only hurt ships get a dot.
            s.dot = cell.count <= 3 || s.hull < HURT;
            s.picked = r.get_bool(QStringLiteral("picked"));
            s.shot = r.get_bool(QStringLiteral("firing")) && std::isfinite(s.aim.x());
            out.ships << s;
        }
        cell.placed = int(spots.size());
        // More than three ships need a leading one to show the badge; above SLOT_BUDGET it always
        // shows, as some ships have no slot.
        cell.badge = (cell.count > 3 && cell.lit) || cell.count > SLOT_BUDGET;
        cell.badge_at = grid.center(c) + form_at(hex_r) + QPointF(-0.45 * hex_r, -0.5 * hex_r);
        out.cells << cell;
    }
}

// Collects only ids that some ship has locked, and asks contact_at for just those blips.
// Structures are matched under "s:" plus their id, the form a lock on them must have.
QHash<QString, QPointF> FightLayout::target_spots(const Dict& snap, const HexGrid& grid, const ContactAt& contact_at) {
    QHash<QString, QPointF> out;
    QSet<QString> wanted;
    for (const Var& v : snap.get_array(QStringLiteral("ships"))) {
        if (!v.is_dict()) continue;
        const QString lock = id_text(v.get(QStringLiteral("lock_target")));
        if (!lock.isEmpty()) wanted.insert(lock);
    }
    if (wanted.isEmpty()) return out;
    for (const Var& b : snap.get_array(QStringLiteral("blips"))) {
        if (!b.is_dict()) continue;
        const QString id = id_text(b.get(QStringLiteral("id")));
        if (!id.isEmpty() && wanted.contains(id) && !out.contains(id)) out.insert(id, contact_at(b.dict()));
    }
    const QHash<QString, QPointF> fan =
        structure_fan(grid, snap.get_dict(QStringLiteral("structures")).get_array(QStringLiteral("here")));
    for (auto it = fan.begin(); it != fan.end(); ++it) {
        const QString key = QStringLiteral("s:") + it.key();
        if (wanted.contains(key)) out.insert(key, it.value());
    }
    return out;
}

// Gives the view's y of the lowest hull edge, y growing downwards. With the cell centre at 100, an
// edge 20 below it, target y 90, zoom 2 and a view 600 high, that is 30 * 2 + 300 = 360. Without a
// formation it is minus infinity, which loses any max comparison.
double FightLayout::hull_foot(const Dict& snap, const HexGrid& grid, double zoom, QPoint cell, QPointF target, double view_h) {
    const double none = -std::numeric_limits<double>::infinity();
    if (!active_at(zoom)) return none;
    const QVector<Dict> rows = cell_rows(snap, cell);
    if (rows.isEmpty()) return none;
    const QVector<QPointF> at = slots(int(rows.size()), HEX_R * grid.face_scale());
    const double scale = tier_scale(int(at.size()));
    double lowest = none;
    for (int i = 0; i < at.size(); ++i) {
        const Dict& r = rows[i];
        const int cls = int(r.get_int(QStringLiteral("class_id"), 0));
        const double drawn = ship_px(cls, scale) *
                             Art::hull_scale(r.get_text(QStringLiteral("faction"), QStringLiteral("humans")), cls, r.get_text(QStringLiteral("line")));
        lowest = std::max(lowest, at[i].y() + drawn / 2.0);
    }
    return (grid.center(cell).y() + lowest - target.y()) * zoom + view_h / 2.0;
}
