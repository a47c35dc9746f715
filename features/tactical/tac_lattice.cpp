/*
 * Turns map regions into a hexagonal land lattice: start() fixes the scale and display positions,
 * and step() then works through the phases in order. Sector spots become seed cells, seeds grow
 * into land, holes are filled, the coast is peeled back, and the remaining borders are chained
 * into outline loops. Every phase keeps its progress in at_, pass_ and the work vectors, so a step
 * that runs out of budget resumes where it stopped. Coordinates, noise and hashes follow from the
 * input alone, so cell_spot() gives the same point for a sector each time it is asked. The phases
 * share one flat cell array with an empty margin round the land, which is what lets most of them
 * look up neighbours without range checks.
 */
#include "tactical/tac_lattice.h"

#include "tactical/one_map_view.h"
#include "tactical/tac_model.h"

#include <algorithm>
#include <cmath>
#include <limits>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

constexpr double TAU = 6.283185307179586;

bool number(const Var& v, double& out)
{
    if (!v.is_number()) return false;
    out = v.to_float();
    return std::isfinite(out) && std::abs(out) < 1.0e9;
}

QPointF turned(QPointF p, double a) { return {p.x() * std::cos(a) - p.y() * std::sin(a), p.x() * std::sin(a) + p.y() * std::cos(a)}; }

double length(QPointF p) { return std::hypot(p.x(), p.y()); }

// Depends on order: mixing the same values in another sequence gives another hash, so callers must
// feed cells and crossings in a fixed order.
quint64 mix(quint64 h, quint64 v)
{
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h * 1099511628211ull;
}

// The key offsets of corner k, on a lattice three times as fine.
constexpr std::array<QPoint, 6> CORNER_KEYS{{{2, -1}, {1, 1}, {-1, 2}, {-2, 1}, {-1, -1}, {1, -2}}};

}  // namespace

// ---------------------------------------------------------------- pure helpers

quint32 TacLattice::fnv1a(const QByteArray& bytes)
{
    quint32 h = 2166136261u;
    for (const char c : bytes) {
        // The cast matters because char is signed on some platforms; without it, non-ASCII ids
        // would hash differently there.
        h ^= quint8(c);
        h *= 16777619u;
    }
    return h;
}

// Hashes the text "id#salt" and scales the low 16 bits to 0..1, both ends included. Different
// salts give one region separate draws: 1 and 2 for its jitter, 3 for its turn.
double TacLattice::noise(const QString& id, qint64 salt)
{
    const QByteArray text = (id + QLatin1Char('#') + QString::number(salt)).toUtf8();
    return double(fnv1a(text) & 0xffffu) / 65535.0;
}

// Finds the cell holding p by rounding the three coordinates q, r and s, which must sum to 0.
// Where rounding breaks that sum, the coordinate with the largest error is rebuilt from the other
// two. For q = 0.4, r = 0.4, s = -0.8 the rounded values are 0, 0, -1; s has the smallest error,
// so r becomes 1 and the cell is (0, 1).
QPoint TacLattice::axial(QPointF p, double hex)
{
    const double r = p.y() / (hex * SQRT3_2);
    const double q = p.x() / hex - r / 2.0;
    const double s = -q - r;
    double rq = std::round(q), rr = std::round(r), rs = std::round(s);
    const double eq = std::abs(rq - q), er = std::abs(rr - r), es = std::abs(rs - s);
    if (eq > er && eq > es) rq = -rr - rs;
    else if (er > es) rr = -rq - rs;
    return {int(rq), int(rr)};
}

// Inverse of axial() for whole cells: a step in q moves one hex to the right, a step in r moves
// half a hex right and 0.866 hex down the y axis.
QPointF TacLattice::centre_of(QPoint qr, double hex) { return {hex * (qr.x() + qr.y() / 2.0), hex * SQRT3_2 * qr.y()}; }

// Corner 0 lies at -30 degrees and the rest follow every 60, so the side from corner k to corner k
// + 1 faces the neighbour in DIRS[k]. The Edges phase relies on this pairing.
QPointF TacLattice::corner(int k, double hex)
{
    const double a = (k - 0.5) * TAU / 6.0;
    const double d = hex / std::sqrt(3.0);
    return {std::cos(a) * d, std::sin(a) * d};
}

// Names a corner by whole numbers so that cells sharing it get equal keys, which rounded positions
// could not promise. Corner 0 of cell (0, 0) is (2, -1), and corner 4 of its neighbour (1, 0) is
// (3, 0) + (-1, -1), the same key. k wraps, so k + 1 = 6 means corner 0.
QPoint TacLattice::corner_key(QPoint qr, int k) { return qr * 3 + CORNER_KEYS[size_t(((k % 6) + 6) % 6)]; }

int TacLattice::box_side(const Var& v)
{
    if (!v.is_number() || !std::isfinite(v.to_float())) return BOX_DEFAULT;
    // Clamped while still a double, so a huge value cannot overflow the int: 0.5 gives 1, 7.9
    // gives 7 and 1000 gives 64.
    return int(std::clamp(std::trunc(v.to_float()), 1.0, double(BOX_MAX)));
}

// Cell indices run row by row from origin, so an index means a place only together with this
// geometry's wide and origin.
QPointF TacLattice::Geo::hex_at(int index) const
{
    const QPoint qr(index % wide + origin.x(), index / wide + origin.y());
    return centre_of(qr, hex);
}

// Does no range check: a column past the edge would land in the next row, so test with inside()
// first when the cell may lie off the lattice.
int TacLattice::Geo::index_of(QPoint qr) const { return (qr.y() - origin.y()) * wide + (qr.x() - origin.x()); }

bool TacLattice::Geo::inside(QPoint qr) const
{
    const int q = qr.x() - origin.x(), r = qr.y() - origin.y();
    return q >= 0 && r >= 0 && q < wide && r < high;
}

QRectF TacLattice::Geo::bounds() const
{
    QRectF b;
    bool first = true;
    for (const QPointF& p : disp) {
        if (first) b = QRectF(p, QSizeF(0, 0));
        else b = b.united(QRectF(p, QSizeF(0, 0)));
        first = false;
        b.setLeft(std::min(b.left(), p.x()));
        b.setTop(std::min(b.top(), p.y()));
        b.setRight(std::max(b.right(), p.x()));
        b.setBottom(std::max(b.bottom(), p.y()));
    }
    return b;
}

QRectF TacLattice::Geo::land_rect() const
{
    double l = std::numeric_limits<double>::max(), t = l, r = -l, b = -l;
    bool any = false;
    for (const auto& list : loops)
        for (const QPolygonF& loop : list)
            for (const QPointF& p : loop) {
                l = std::min(l, p.x()), t = std::min(t, p.y()), r = std::max(r, p.x()), b = std::max(b, p.y());
                any = true;
            }
    // Without a loop point the four extremes still hold their starting values and form no usable
    // rectangle.
    if (any) return QRectF(QPointF(l, t), QPointF(r, b));
    const QRectF bb = bounds();
    return bb.adjusted(-unit / 2, -unit / 2, unit / 2, unit / 2);
}

// The map's length unit is its shortest link; links of 0.001 or less are skipped, since regions on
// the same spot would shrink everything to nothing.
double TacLattice::unit_of(const Input& in)
{
    double best = std::numeric_limits<double>::max();
    for (const auto& [a, b] : in.links) {
        const double d = length(in.rows.at(a).pos - in.rows.at(b).pos);
        if (d > 0.001 && d < best) best = d;
    }
    if (best < std::numeric_limits<double>::max()) return best;
    double l = 0, t = 0, r = 0, b = 0;
    bool first = true;
    for (const Row& row : in.rows) {
        if (first) l = r = row.pos.x(), t = b = row.pos.y();
        l = std::min(l, row.pos.x()), r = std::max(r, row.pos.x()), t = std::min(t, row.pos.y()), b = std::max(b, row.pos.y());
        first = false;
    }
    // With no usable link, an eighth of the longer side of the map stands in, at least 1: regions
    // spread over 400 by 240 give a unit of 50.
    return std::max(1.0, std::max(r - l, b - t) / 8.0);
}

// Covers what the build reads, so equal keys stand for equal layouts. Any new input that start()
// or step() uses must be added here, or a changed map would keep its old key.
quint64 TacLattice::geo_key(const Input& in, double unit)
{
    Array links;
    for (const auto& [a, b] : in.links) links << Var(Array{Var(in.rows.at(a).id), Var(in.rows.at(b).id)});
    Array rows;
    const bool lacks = in.tac_cells.is_null();
    for (const Row& r : in.rows) {
        Array one{Var(r.id), Var(Array{Var(r.pos.x()), Var(r.pos.y())}), r.box, Var(r.core)};
        // The rows' own cells are read only when tac_cells is null, so otherwise they stay out of
        // the key and a change in them does not alter it.
        if (lacks) one << r.cells;
        rows << Var(one);
    }
    const quint64 cells = in.tac_cells.is_dict() ? TacModel::content_hash(in.tac_cells) : 0;
    const quint64 border = in.border_links.is_array() ? TacModel::content_hash(in.border_links) : 0;
    return TacModel::content_hash(
        Var(Array{Var(in.map), Var(unit), Var(lacks), Var(links), Var(qint64(cells)), Var(qint64(border)), Var(rows)}));
}

// Needs disp, near and the region's frame (c, turn, n) filled in first. The sector's place in an n
// by n box is centred on 0, shifted by up to a quarter pitch each way, turned and moved to the
// region. With n = 8, x = 0 starts at 0.5 / 8 - 0.5 = -0.4375 of the box width.
QPointF TacLattice::cell_spot(const Geo& g, int i, const QString& id, int x, int y)
{
    const Frame& f = g.frames.at(i);
    const double n = f.n;
    const QPointF cell = QPointF((x + 0.5) / n - 0.5, (y + 0.5) / n - 0.5) * (g.unit * CLUSTER);
    const qint64 salt = 64 * qint64(x) + y;
    const QPointF wobble = QPointF(noise(id, 1000 + salt) - 0.5, noise(id, 5000 + salt) - 0.5) * (g.pitch * 0.5);
    QPointF spot = f.c + turned(cell + wobble, f.turn);
    for (const int o : g.near.at(i)) {
        QPointF axis = g.disp.at(o) - f.c;
        const double len = length(axis);
        if (len <= 0.0) continue;
        axis /= len;
        const QPointF mid = (f.c + g.disp.at(o)) / 2.0;
        const QPointF d = spot - mid;
        // How far the spot lies beyond a line half a pitch short of the midpoint between the two
        // regions. A positive value is taken back along the axis, which keeps dots of neighbouring
        // regions apart.
        const double past = d.x() * axis.x() + d.y() * axis.y() + g.pitch * 0.5;
        if (past > 0) spot -= axis * past;
    }
    // Draws the spot to within a tenth of a hex of its cell's centre. It stays in the same cell,
    // so the Seed phase finds that cell again from the spot.
    const QPointF centre = centre_of(axial(spot, g.hex), g.hex);
    const QPointF off = spot - centre;
    const double d = length(off);
    const double pull = DOT_PULL * g.hex;
    if (d > pull) spot = centre + off * (pull / d);
    return spot;
}

// ---------------------------------------------------------------- the build

void TacLattice::start(const Input& in)
{
    in_ = in;
    geo_ = Geo();
    geo_.map = in.map;
    geo_.unit = unit_of(in);
    geo_.key = geo_key(in, geo_.unit);
    const int n = int(in.rows.size());
    // One pitch serves the whole map, set by the largest box and never by one smaller than 8. With
    // a unit of 100 and a largest box of 8, pitch is 100 * 0.76 / 8 = 9.5 and hex is 7.6.
    int largest = BOX_DEFAULT;
    for (const Row& r : in.rows) largest = std::max(largest, box_side(r.box));
    geo_.pitch = geo_.unit * CLUSTER / largest;
    // The floor keeps axial() from dividing by zero.
    geo_.hex = std::max(0.0001, geo_.pitch * CELL_SHARE);
    // Display positions and near lists.
    geo_.disp.resize(n);
    for (int i = 0; i < n; ++i) {
        const Row& r = in.rows.at(i);
        QPointF p = r.pos;
        // Core regions stay exactly in place; others move by up to a tenth of a unit in a
        // direction fixed by their id.
        if (!r.core) {
            const double a = noise(r.id, 1) * TAU;
            p += QPointF(std::cos(a), std::sin(a)) * (noise(r.id, 2) * JITTER * geo_.unit);
        }
        geo_.disp[i] = p;
    }
    geo_.near.resize(n);
    // Compares the shifted positions, so it must follow the loop above. The relation is mutual: if
    // j is near i, i is near j.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (j != i && length(geo_.disp.at(i) - geo_.disp.at(j)) < NEAR_UNITS * geo_.unit) geo_.near[i] << j;
    geo_.frames.resize(n);
    geo_.spots.resize(n);
    geo_.spot_cells.resize(n);
    geo_.sectors.fill(0, n);
    for (const Row& r : in.rows) geo_.ids << r.id;
    phase_ = Phase::Spots;
    at_ = 0;
    slices_ = 0;
}

// Being Idle, the next step() returns true at once and leaves the restored geometry untouched.
void TacLattice::restore(const Geo& g)
{
    geo_ = g;
    phase_ = Phase::Idle;
}

bool TacLattice::spend()
{
    if (budget_ <= 0) return false;
    // The first check in each step() call passes whatever the clock says, so even a tiny budget
    // makes some progress per call and the build is sure to end.
    if (fresh_) {
        fresh_ = false;
        return false;
    }
    if (clock_.nsecsElapsed() / 1000 < budget_) return false;
    ++slices_;
    return true;
}

bool TacLattice::step(qint64 budget_us)
{
    budget_ = budget_us;
    clock_.start();
    fresh_ = true;
    Geo& g = geo_;
    const int n = int(in_.rows.size());
    // A break in a case leaves only the switch and goes round to the next phase; the ways out are
    // Idle, Finish and a spent budget.
    while (true) {
        switch (phase_) {
        case Phase::Idle: return true;
        case Phase::Spots: {
            while (at_ < n) {
                // Checked before at_ moves on, so the region at hand is still due at the next
                // call.
                if (spend()) return false;
                const int i = at_++;
                const Row& row = in_.rows.at(i);
                Var cells, box, links;
                // A dict supplies cells, box and links; null falls back on the row's own cells and
                // box, without links; any other kind leaves the region uncharted with the default
                // box.
                if (in_.tac_cells.is_dict()) {
                    const Var& e = in_.tac_cells.get(row.id);
                    if (e.is_dict()) cells = e.get(QStringLiteral("cells")), box = e.get(QStringLiteral("box")), links = e.get(QStringLiteral("links"));
                } else if (in_.tac_cells.is_null()) {
                    cells = row.cells, box = row.box;
                }
                // cell_spot() reads this frame, so c, turn and n must be set before the first spot
                // is placed.
                Frame& f = g.frames[i];
                f.c = g.disp.at(i);
                f.turn = noise(row.id, 3) * TAU;
                f.n = box_side(box);
                if (cells.is_array() && cells.array().size() >= 2) {
                    f.charted = true;
                    const Array& a = cells.array();
                    // The list is flat x, y pairs: seven numbers give three pairs and the last is
                    // dropped. The cap of 4096 pairs bounds the work for one region.
                    const qsizetype pairs = std::min<qsizetype>(a.size() / 2, qsizetype(BOX_MAX) * BOX_MAX);
                    QHash<quint64, int> at;
                    for (qsizetype p = 0; p < pairs; ++p) {
                        const int x = int(a.at(2 * p).to_int()), y = int(a.at(2 * p + 1).to_int());
                        const QPointF s = cell_spot(g, i, row.id, x, y);
                        at.insert((quint64(quint32(x)) << 32) | quint32(y), int(g.spots[i].size()));
                        g.spots[i] << s;
                        g.spot_cells[i] << QPoint(x, y);
                        // A cell's sides lie 0.4 pitch from its centre. The outline's sides lie
                        // 0.36 * 0.866 = 0.31 from the spot, which is itself at most 0.08 off
                        // centre, so the ring stays within the cell.
                        const double rr = 0.36 * g.pitch;
                        for (int k = 0; k < 6; ++k) {
                            const double a0 = (30.0 + 60.0 * k) * TAU / 360.0, a1 = (30.0 + 60.0 * (k + 1)) * TAU / 360.0;
                            g.rims << QLineF(s + QPointF(std::cos(a0), std::sin(a0)) * rr, s + QPointF(std::cos(a1), std::sin(a1)) * rr);
                        }
                    }
                    g.sectors[i] = int(pairs);
                    g.dot_total += int(pairs);
                    if (links.is_array()) {
                        const Array& l = links.array();
                        // Each link is four numbers, x and y of both ends; an incomplete group at
                        // the end is ignored.
                        for (qsizetype q = 0; q + 3 < l.size(); q += 4) {
                            g.links_in << QLineF(cell_spot(g, i, row.id, int(l.at(q).to_int()), int(l.at(q + 1).to_int())),
                                                 cell_spot(g, i, row.id, int(l.at(q + 2).to_int()), int(l.at(q + 3).to_int())));
                        }
                    }
                } else {
                    // A region without charted cells gets a rough disc of seeds, so it still holds
                    // land. With side 8, cell (0, 0) is 4.95 from the middle and left out, while
                    // (0, 2) at 3.81 is kept; a side of 1 keeps its single cell.
                    const int side = f.n;
                    for (int gx = 0; gx < side; ++gx)
                        for (int gy = 0; gy < side; ++gy)
                            if (std::hypot(gx + 0.5 - side / 2.0, gy + 0.5 - side / 2.0) <= side / 2.0)
                                f.seeds << cell_spot(g, i, row.id, gx, gy);
                }
            }
            // Border links between charted sectors of two regions; the gate lines.
            if (in_.border_links.is_array()) {
                // Waits until every region is done, as cell_spot() needs the frames of both ends.
                // There is no budget check from here to the phase change: stopping in between
                // would add these lines a second time on resuming.
                QHash<QString, int> index;
                for (int i = 0; i < n; ++i) index.insert(in_.rows.at(i).id, i);
                for (const Var& six : in_.border_links.array()) {
                    const Array s = six.to_array();
                    // Six values: region id, x and y for one end, then the same for the other.
                    // Links to an unknown or uncharted region are skipped.
                    if (s.size() < 6) continue;
                    const int a = index.value(OneMap::id_text(s.at(0)), -1), b = index.value(OneMap::id_text(s.at(3)), -1);
                    if (a < 0 || b < 0 || g.sectors.at(a) == 0 || g.sectors.at(b) == 0) continue;
                    g.links_in << QLineF(cell_spot(g, a, g.ids.at(a), int(s.at(1).to_int()), int(s.at(2).to_int())),
                                         cell_spot(g, b, g.ids.at(b), int(s.at(4).to_int()), int(s.at(5).to_int())));
                }
            }
            for (const auto& [a, b] : in_.links) g.gates << QLineF(g.disp.at(a), g.disp.at(b));
            phase_ = Phase::Seed;
            break;
        }
        case Phase::Seed: {
            struct Seed {
                QPoint qr;
                int region;
            };
            QVector<Seed> seeds;
            for (int i = 0; i < n; ++i)
                for (const QPointF& s : g.spots.at(i)) seeds << Seed{axial(s, g.hex), i};
            for (int i = 0; i < n; ++i)
                for (const QPointF& s : g.frames.at(i).seeds) seeds << Seed{axial(s, g.hex), i};
            // Sized even if no land follows, so these lists can still be indexed by region.
            g.cells.resize(n);
            g.adj.resize(n);
            g.sig.fill(0, n);
            g.loops.resize(n);
            if (seeds.isEmpty()) {
                phase_ = Phase::Finish;
                break;
            }
            int lq = seeds.first().qr.x(), hq = lq, lr = seeds.first().qr.y(), hr = lr;
            for (const Seed& s : seeds) {
                lq = std::min(lq, s.qr.x()), hq = std::max(hq, s.qr.x());
                lr = std::min(lr, s.qr.y()), hr = std::max(hr, s.qr.y());
            }
            // Six empty cells are added on each side: columns 10 to 20 give a width of 23 starting
            // at 4. Land grows at most four cells from a seed, so it stays two cells clear of the
            // edge and its neighbour indices stay in range. LAND_GROW must not rise without a
            // wider margin.
            const qint64 wide = qint64(hq) - lq + 13, high = qint64(hr) - lr + 13;
            // Computed in 64 bits and tested before the arrays are allocated; a refused lattice
            // still goes through Finish and counts as built.
            if (wide * high > CELLS_MAX) {
                g.refused = true;
                phase_ = Phase::Finish;
                break;
            }
            g.origin = QPoint(lq - 6, lr - 6);
            g.wide = int(wide);
            g.high = int(high);
            // A neighbour's offset in the flat array: direction (-1, 1) becomes wide - 1.
            for (int k = 0; k < 6; ++k) g.steps[size_t(k)] = DIRS[size_t(k)].y() * g.wide + DIRS[size_t(k)].x();
            const int total = g.wide * g.high;
            g.land.fill(-1, total);
            dist_.fill(0, total);
            kept_.fill(0, total);
            queue_.clear();
            for (const Seed& s : seeds) {
                const int idx = g.index_of(s.qr);
                // Marked even when another region already owns the cell, so that Trim spares each
                // cell that holds a seed.
                kept_[idx] = 1;
                if (g.land.at(idx) < 0) {
                    g.land[idx] = s.region;
                    queue_ << idx;
                }
            }
            at_ = 0;
            phase_ = Phase::Grow;
            break;
        }
        case Phase::Grow: {
            while (at_ < queue_.size()) {
                // After a return at_ is still a multiple of 256 and this check runs again; spend()
                // lets the first one through.
                if (at_ % CHECK_EVERY == 0 && spend()) return false;
                const int c = queue_.at(at_++);
                // All seeds spread together, one ring at a time, so a cell goes to the region
                // fewest steps away and ties go to the one queued first. Cells at the full
                // distance are land but spread no further.
                if (dist_.at(c) >= LAND_GROW) continue;
                for (int k = 0; k < 6; ++k) {
                    const int nb = c + g.steps[size_t(k)];
                    if (g.land.at(nb) >= 0) continue;
                    g.land[nb] = g.land.at(c);
                    dist_[nb] = dist_.at(c) + 1;
                    queue_ << nb;
                }
            }
            outside_.fill(0, g.land.size());
            queue_.clear();
            // Cell 0 is a corner of the empty margin, so it is never land, and the flood from it
            // reaches right round the coast.
            queue_ << 0;
            outside_[0] = 1;
            rims_.clear();
            at_ = 0;
            phase_ = Phase::Outside;
            break;
        }
        case Phase::Outside: {
            while (at_ < queue_.size()) {
                if (at_ % CHECK_EVERY == 0 && spend()) return false;
                const int c = queue_.at(at_++);
                // The flood does reach the lattice edge, so it works in columns and rows; adding a
                // flat step there could wrap into another row.
                const int q = c % g.wide, r = c / g.wide;
                for (int k = 0; k < 6; ++k) {
                    const int nq = q + DIRS[size_t(k)].x(), nr = r + DIRS[size_t(k)].y();
                    if (nq < 0 || nr < 0 || nq >= g.wide || nr >= g.high) continue;
                    const int nb = nr * g.wide + nq;
                    if (g.land.at(nb) >= 0) {
                        // A coast cell is listed once for each outside cell it touches; Trim skips
                        // the repeats.
                        rims_ << nb;
                        continue;
                    }
                    if (outside_.at(nb)) continue;
                    outside_[nb] = 1;
                    queue_ << nb;
                }
            }
            holes_.clear();
            at_ = 0;
            pass_ = 0;
            phase_ = Phase::Holes;
            break;
        }
        case Phase::Holes: {
            // The scan for holes, then sweeps until none is left or a sweep fills none.
            if (pass_ == 0) {
                while (at_ < g.land.size()) {
                    if (at_ % CHECK_EVERY == 0 && spend()) return false;
                    const int c = at_++;
                    if (g.land.at(c) < 0 && !outside_.at(c)) holes_ << c;
                }
                pass_ = 1;
                at_ = 0;
                filled_ = false;
                next_rims_.clear();
            }
            while (!holes_.isEmpty()) {
                while (at_ < holes_.size()) {
                    if (at_ % CHECK_EVERY == 0 && spend()) return false;
                    const int c = holes_.at(at_++);
                    int region = -1;
                    // Takes the first owner found in DIRS order. Filling in place lets later holes
                    // of the same sweep build on this one. The lookup stays in range because the
                    // whole edge of the lattice is outside, not a hole.
                    for (int k = 0; k < 6 && region < 0; ++k) region = g.land.at(c + g.steps[size_t(k)]);
                    if (region >= 0) {
                        g.land[c] = region;
                        filled_ = true;
                    } else {
                        next_rims_ << c;  // still empty: the next sweep
                    }
                }
                holes_ = next_rims_;
                next_rims_.clear();
                at_ = 0;
                if (!filled_) break;
                filled_ = false;
            }
            at_ = 0;
            // Trim counts its rounds in pass_, so it must start at 0 again.
            pass_ = 0;
            phase_ = Phase::Trim;
            break;
        }
        case Phase::Trim: {
            // Peels two rings off the outer coast, so a lone seed grown to 61 cells ends with 19,
            // while narrow gaps closed by the growth can stay closed. Only coast found by the
            // outside flood is peeled, not the edges of filled holes.
            while (pass_ < LAND_TRIM) {
                while (at_ < rims_.size()) {
                    if (at_ % CHECK_EVERY == 0 && spend()) return false;
                    const int c = rims_.at(at_++);
                    // Skips cells already removed through a repeated entry, and seed cells, which
                    // hold back the peeling behind them.
                    if (g.land.at(c) < 0 || kept_.at(c)) continue;
                    g.land[c] = -1;
                    for (int k = 0; k < 6; ++k) {
                        const int nb = c + g.steps[size_t(k)];
                        // Held over for the next round; working on it now would eat through more
                        // than one ring.
                        if (g.land.at(nb) >= 0) next_rims_ << nb;
                    }
                }
                rims_ = next_rims_;
                next_rims_.clear();
                at_ = 0;
                ++pass_;
            }
            edges_.clear();
            edges_.resize(n);
            cross_.clear();
            cross_.resize(n);
            loop_order_.clear();
            at_ = 0;
            phase_ = Phase::Edges;
            break;
        }
        case Phase::Edges: {
            while (at_ < g.land.size()) {
                if (at_ % CHECK_EVERY == 0 && spend()) return false;
                const int c = at_++;
                const int a = g.land.at(c);
                if (a < 0) continue;
                if (g.cells.at(a).isEmpty()) loop_order_ << a;
                g.cells[a] << c;
                const QPoint qr(c % g.wide + g.origin.x(), c / g.wide + g.origin.y());
                const QPointF centre = centre_of(qr, g.hex);
                for (int k = 0; k < 6; ++k) {
                    const int b = g.land.at(c + g.steps[size_t(k)]);
                    if (b == a) continue;
                    // Sides run round the cell in corner order, so the end key of one border side
                    // is the start key of the next, whether that side belongs to this cell or the
                    // one beside it.
                    edges_[a] << Edge{corner_key(qr, k), corner_key(qr, k + 1), centre + corner(k, g.hex)};
                    // Packs the cell, the side and the neighbour (no land becomes 0), so the
                    // signature changes when a bordering owner region changes even if this
                    // region's own cells do not.
                    cross_[a] << (quint64(c) * 6 + quint64(k)) * 1000003ull + quint64(qint64(b) + 1);
                    if (b >= 0 && !g.adj.at(a).contains(b)) g.adj[a] << b;
                }
            }
            at_ = 0;
            phase_ = Phase::Loops;
            break;
        }
        case Phase::Loops: {
            while (at_ < loop_order_.size()) {
                if (spend()) return false;
                const int a = loop_order_.at(at_++);
                const QVector<Edge>& es = edges_.at(a);
                QHash<quint64, int> from;
                auto key = [](QPoint p) { return (quint64(quint32(p.x())) << 32) | quint32(p.y()); };
                // Three cells meet at a corner, so a region has at most one border side starting
                // there and the map loses none.
                for (int e = 0; e < es.size(); ++e) from.insert(key(es.at(e).from), e);
                QVector<char> used(es.size(), 0);
                // Follows sides from end to start until the first corner comes round again; a
                // single cell gives one loop of six points. Separate patches and enclosed gaps
                // each give a loop of their own, with gaps running the opposite way round.
                for (int start = 0; start < es.size(); ++start) {
                    if (used.at(start)) continue;
                    QPolygonF loop;
                    int e = start;
                    while (e >= 0 && !used.at(e)) {
                        used[e] = 1;
                        loop << es.at(e).at;
                        if (es.at(e).to == es.at(start).from) break;
                        e = from.value(key(es.at(e).to), -1);
                    }
                    if (loop.size() >= 3) g.loops[a] << loop;
                }
            }
            phase_ = Phase::Finish;
            break;
        }
        case Phase::Finish: {
            int with = 0;
            qint64 cells = 0;
            for (int a = 0; a < n && a < g.cells.size(); ++a) {
                // Neighbours were added in scan order; sorting gives them an order that depends
                // only on which regions they are.
                std::sort(g.adj[a].begin(), g.adj[a].end());
                // The width and origin go in first because the same cell index means another place
                // on another lattice.
                quint64 h = mix(mix(mix(14695981039346656037ull, quint64(g.wide)), quint64(quint32(g.origin.x()))), quint64(quint32(g.origin.y())));
                for (const int c : g.cells.at(a)) h = mix(h, quint64(c));
                // cross_ is sized in Trim, so a build that jumped here from Seed may have no entry
                // for the region.
                if (a < cross_.size())
                    for (const quint64 x : cross_.at(a)) h = mix(h, x);
                g.sig[a] = h;
                if (!g.cells.at(a).isEmpty()) {
                    ++with;
                    cells += g.cells.at(a).size();
                }
            }
            // Counts the regions that hold land, not lattice cells; the mean below is cells per
            // such region, or 1 when there are none.
            g.zone_cells = with;
            g.cells_mean = with > 0 ? double(cells) / with : 1.0;
            g.built = true;
            dist_.clear(), queue_.clear(), kept_.clear(), outside_.clear(), rims_.clear(), next_rims_.clear(), holes_.clear();
            edges_.clear(), cross_.clear();
            phase_ = Phase::Idle;
            return true;
        }
        }
    }
}
