/*
 * Turns the owners and zones of regions into border lines, fills, hatch and name points.
 * take_looks reads the model into one look per region, build_looks makes a piece for those whose
 * inputs changed, and merge joins the pieces into the shared lists. sync_sides then insets the
 * lines for a given scale. find_lands reads the pieces and the depth arrays that build_piece
 * fills, so it depends on the looks and pieces being current.
 */
#include "tactical/tac_land.h"

#include "kit/palette.h"
#include "tactical/one_map_view.h"
#include "tactical/tac_facts.h"
#include "tactical/tac_model.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

using engine::Dict;
using engine::Var;

namespace {

constexpr double TAU = 6.283185307179586;

// Order matters: mixing the same values in another sequence gives another hash. Unsigned overflow
// wraps and is part of the mixing.
quint64 mix(quint64 h, quint64 v)
{
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h * 1099511628211ull;
}

quint64 text_hash(quint64 h, const QString& s)
{
    for (const QChar c : s) h = mix(h, c.unicode());
    // The length closes each text, so that hashing "ab" then "c" does not feed in the same
    // sequence as "a" then "bc".
    return mix(h, quint64(s.size()));
}

QColor alpha(QColor c, double a)
{
    // Scales the alpha the colour already has rather than replacing it, so repeated calls
    // multiply.
    c.setAlphaF(float(std::clamp(c.alphaF() * a, 0.0, 1.0)));
    return c;
}

double dist_to_segment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double len2 = ab.x() * ab.x() + ab.y() * ab.y();
    // A segment of zero length keeps t at 0, which gives the distance to a. The clamp makes points
    // beyond an end measure to that end.
    double t = len2 > 0 ? ((p.x() - a.x()) * ab.x() + (p.y() - a.y()) * ab.y()) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF q = a + ab * t - p;
    return std::hypot(q.x(), q.y());
}

}  // namespace

// A row's position is its kind number: build_piece files entries under these numbers and merge
// copies row k into set k, so reordering rows means changing the kind constants with them. By the
// rule below, a width of 1.5 gives a depth of 1.5, or 5.0 for an inner line.
const std::array<TacLand::KindInfo, TacLand::KINDS>& TacLand::kinds()
{
    // Width and depth in screen pixels; depth = width / 2 + 0.75, or 2.75 + 1.5 + width / 2
    // for the lines that run inside the others.
    static const std::array<KindInfo, KINDS> table{{
        {2.0, 1.75, true, false, "bands"},
        {2.75, 2.125, true, false, "bands"},
        {1.5, 1.5, true, false, "factions"},
        {1.25, 1.375, true, false, "charters"},
        {2.25, 1.875, true, false, "charters"},
        {1.75, 5.125, false, true, ""},
        {1.5, 1.5, true, false, "charters"},
        {1.5, 5.0, true, false, "charters"},
        {1.0, 4.75, false, false, "factions"},
    }};
    return table;
}

quint64 TacLand::Look::hash() const
{
    quint64 h = text_hash(text_hash(1469598103934665603ull, zone), key);
    h = mix(h, hue.rgba());
    // The flags sit above the tier's bits, so a tier must stay below 16. A look field that affects
    // drawing has to be hashed here, or build_looks would keep an outdated piece.
    h = mix(h, quint64(tier) | (faded ? 16 : 0) | (contested ? 32 : 0) | (war ? 64 : 0));
    return h;
}

// ---------------------------------------------------------------- owners and looks

TacLand::Owner TacLand::owner_of(const TacModel& model, const Dict& row)
{
    Owner o;
    // A claim colour decides first: such a row belongs to a charter, whatever holder it also
    // names.
    if (!row.value(QStringLiteral("claim_colour")).is_null()) {
        o.valid = true;
        o.key = model._claim_key(row);
        o.name = TacFacts::claim_name(model, row);
        o.hue = model._claim_hue(row);
        o.charter = true;
        return o;
    }
    QString holder = TacModel::_holder(row);
    if (holder.isEmpty()) {
        holder = row.get_text(QStringLiteral("npc_faction"));
        // Without a holder the row falls back to its npc_faction, and that weaker ownership is
        // marked faded. With neither, the owner stays invalid.
        o.faded = !holder.isEmpty();
    }
    if (holder.isEmpty()) return o;
    o.valid = true;
    o.key = holder;
    const Dict entry = model._owner_entry(holder);
    o.name = entry.get_text(QStringLiteral("name"));
    if (o.name.isEmpty()) o.name = OneMap::faction_plural(holder);
    o.hue = TacModel::_entry_hue(entry, holder);
    return o;
}

void TacLand::take_looks(const TacModel& model, const TacLattice::Geo& geo, double now)
{
    const int n = int(geo.ids.size());
    map_ = model.shown_map();
    const bool rift = map_ == QLatin1String("rift");
    const QStringList wars = TacModel::war_keys(model.full(), model.shown(), now);
    // Both lists run parallel to geo.ids; the same region index is used for looks, owners, pieces
    // and the lattice's land values.
    owners_.resize(n);
    looks_.resize(n);
    for (int i = 0; i < n; ++i) {
        const Dict row = model.rows().value(geo.ids.at(i));
        const Owner o = owner_of(model, row);
        owners_[i] = o;
        Look l;
        if (rift) {
            const int tier = std::clamp(int(row.get_int(QStringLiteral("tier"), 1)), 1, 6);
            // zone_hue reads the number back after the five characters of "tier:", so both places
            // must agree on this form. A tier of 9 is clamped to 6 and becomes "tier:6".
            l.zone = QStringLiteral("tier:%1").arg(tier);
        } else {
            l.zone = row.get_text(QStringLiteral("band"));
        }
        // An empty key stands for unowned from here on: build_piece gives such a region no fill,
        // hatch or owner line.
        l.key = o.valid ? o.key : QString();
        l.hue = o.valid ? o.hue : QColor(Pal::INK_300);
        l.tier = !o.charter ? T_OWN : model._claim_mine(row) ? T_MINE : T_CHARTER;
        l.faded = o.faded;
        l.contested = row.get_bool(QStringLiteral("contested"));
        l.war = !l.key.isEmpty() && wars.contains(l.key);
        looks_[i] = l;
    }
}

// The zone hue of a look.
static QColor zone_hue(const QString& zone)
{
    if (zone.startsWith(QLatin1String("tier:"))) return Pal::rift_tier(Var(zone.mid(5).toLongLong()));
    return Pal::band(zone);
}

// ---------------------------------------------------------------- pieces

void TacLand::drop_pieces()
{
    pieces_.clear();
    keys_.clear();
    // Emptying the depth arrays makes build_piece refill them at the new lattice's size.
    fill_d_.clear();
    line_d_.clear();
    rim_d_.clear();
}

// Works in map units without any scale, so a piece survives zooming and sync_sides does the pixel
// part later. The depth arrays are shared by all regions, but a call rewrites depths only in the
// cells of region a, which leaves its neighbours' values intact.
TacLand::Piece TacLand::build_piece(const TacLattice::Geo& g, int a)
{
    Piece p;
    const Look& me = looks_.at(a);
    const QVector<int>& cells = g.cells.at(a);
    const bool owned = !me.key.isEmpty();
    const int total = int(g.land.size());
    if (fill_d_.size() != total) {
        fill_d_.fill(DEEP, total);
        line_d_.fill(DEEP, total);
        rim_d_.fill(DEEP, total);
    }
    auto look_of = [&](int b) -> const Look* { return b >= 0 && b < looks_.size() ? &looks_.at(b) : nullptr; };
    // 1. Zero depths on the owner edge, on lines and on the rim.
    QVector<int> queue;
    for (const int c : cells) {
        bool rim = false, edge = false, line = false;
        for (int k = 0; k < 6; ++k) {
            // Neighbours are read without a bounds test, so a region's cells must not lie on the
            // outermost rows or columns of the lattice.
            const int b = g.land.at(c + g.steps[size_t(k)]);
            if (b == a) continue;
            rim = true;
            const Look* lb = look_of(b);
            // An owner change also counts as a line, while a zone change under the same owner is a
            // line but not an edge. A border between two regions alike in both touches the rim
            // depth alone.
            if (!lb || lb->key != me.key) edge = line = true;
            else if (lb->zone != me.zone) line = true;
        }
        fill_d_[c] = edge ? 0 : DEEP;
        line_d_[c] = line ? 0 : DEEP;
        rim_d_[c] = rim ? 0 : DEEP;
    }
    // 2. Spreading within the region's own cells.
    auto spread = [&](QVector<int>& depth, int stop) {
        // Breadth-first from the cells at depth 0, so a cell gets its smallest step count to the
        // border. With stop at 4, cells of depth 4 are reached but not expanded, and those further
        // in keep DEEP.
        QVector<int> q;
        for (const int c : cells)
            if (depth.at(c) == 0) q << c;
        for (int i = 0; i < q.size(); ++i) {
            const int c = q.at(i);
            if (stop > 0 && depth.at(c) >= stop) continue;
            for (int k = 0; k < 6; ++k) {
                const int nb = c + g.steps[size_t(k)];
                if (g.land.at(nb) != a || depth.at(nb) <= depth.at(c) + 1) continue;
                depth[nb] = depth.at(c) + 1;
                q << nb;
            }
        }
    };
    if (owned) {
        spread(fill_d_, 4);
        spread(line_d_, 0);
    }
    spread(rim_d_, 0);
    // 3. Centre, label cell, inner cell.
    QPointF sum;
    for (const int c : cells) sum += g.hex_at(c);
    // The mean can fall outside a bent or ringed region, so it serves only as a reference for
    // picking real cells below.
    const QPointF centre = cells.isEmpty() ? QPointF() : sum / cells.size();
    p.sum = sum;
    p.count = int(cells.size());
    p.owned = owned ? p.count : 0;
    p.deep_at = p.inner_at = centre;
    int best_label = -1, best_rim = -1;
    double d_label = 0, d_rim = 0;
    for (const int c : cells) {
        const QPointF at = g.hex_at(c);
        const double d = std::hypot(at.x() - centre.x(), at.y() - centre.y());
        // Beyond three times LABEL_DEEP more depth earns nothing, and nearness to the centre
        // decides instead. Starting the best values at -1 lets the first cell win.
        const int ld = std::min(line_d_.at(c), 3 * LABEL_DEEP);
        if (ld > best_label || (ld == best_label && d < d_label)) best_label = ld, d_label = d, p.deep_at = at;
        const int rd = rim_d_.at(c);
        if (rd > best_rim || (rd == best_rim && d < d_rim)) best_rim = rd, d_rim = d, p.inner_at = at;
    }
    p.deep = best_label;
    // 4. and 5. The edges.
    const std::array<QPointF, 6> corners{TacLattice::corner(0, g.hex), TacLattice::corner(1, g.hex), TacLattice::corner(2, g.hex),
                                         TacLattice::corner(3, g.hex), TacLattice::corner(4, g.hex), TacLattice::corner(5, g.hex)};
    for (const int c : cells) {
        const QPointF at = g.hex_at(c);
        std::array<int, 6> kind, nb;
        std::array<bool, 6> front{}, wedge{}, edge{};
        for (int k = 0; k < 6; ++k) {
            const int b = g.land.at(c + g.steps[size_t(k)]);
            nb[size_t(k)] = b;
            kind[size_t(k)] = -1;
            if (b == a) continue;
            edge[size_t(k)] = true;
            const Look* lb = look_of(b);
            // War lines are drawn from the side of the player's own charter, against a region
            // whose different owner is at war, and not where the own region is contested.
            const bool war_cond = me.tier == T_MINE && lb && !me.contested && lb->war && lb->key != me.key;
            // A zone change takes precedence over an owner change, so a side gets one main kind. A
            // war front on a zone border is remembered in front and added below as a separate
            // T_WAR_BAND entry.
            if (!lb || lb->zone != me.zone) {
                const bool strong = lb && ((me.zone == u"governed" && lb->zone == u"disputed") || (me.zone == u"disputed" && lb->zone == u"governed"));
                kind[size_t(k)] = strong ? T_STRONG : T_BAND;
                front[size_t(k)] = war_cond;
            } else if (owned && lb->key != me.key && !me.contested) {
                // The tier doubles as the kind number here, so the tier constants must remain
                // valid rows of the kinds table.
                kind[size_t(k)] = war_cond ? T_WAR : me.tier;
            }
            wedge[size_t(k)] = me.faded && (!lb || lb->key != me.key);
        }
        for (int k = 0; k < 6; ++k) {
            if (!edge[size_t(k)]) continue;
            const int b = nb[size_t(k)];
            const Look* lb = look_of(b);
            const int km = (k + 5) % 6, kp = (k + 1) % 6;
            const double ang = k * TAU / 6.0;
            // Side k faces k times 60 degrees, and this is the opposite direction: side 0 gives
            // (-1, 0). It points into the cell, the way sync_sides moves the line.
            const QPointF in(-std::cos(ang), -std::sin(ang));
            const QPointF p0 = at + corners[size_t(k)], p1 = at + corners[size_t(kp)];
            // Both regions meet the same side when their pieces are built; a < b counts it once.
            if (lb && lb->zone != me.zone && a < b) ++p.meets;
            const int kd = kind[size_t(k)];
            if (kd >= 0) {
                QColor col = kd == T_BAND || kd == T_STRONG ? zone_hue(me.zone) : kd == T_WAR ? QColor(Pal::TAC_WAR) : me.hue;
                const double al = kd == T_STRONG ? 1.0 : kd == T_BAND ? BAND_ALPHA : me.faded ? FADED_SHARE : 1.0;
                // The two marks describe the ends: -1 where the adjoining side of this cell
                // carries the same kind, so the border turns around the cell, and 1 where it
                // leaves the cell. sync_sides shortens or lengthens the line by them.
                p.sides[size_t(kd)] << Entry{p0, p1, in, kind[size_t(km)] == kd ? -1 : 1, kind[size_t(kp)] == kd ? -1 : 1, alpha(col, al)};
                if (front[size_t(k)])
                    p.sides[T_WAR_BAND] << Entry{p0, p1, in, front[size_t(km)] ? -1 : 1, front[size_t(kp)] ? -1 : 1, QColor(Pal::TAC_WAR)};
            } else if (lb && lb->key == me.key && a < b) {
                // A plain region border, with the same owner and zone on both sides, which
                // includes two unowned regions. It is kept by the lower index so it is not drawn
                // twice.
                p.region << QLineF(p0, p1);
            }
            if (wedge[size_t(k)])
                p.sides[T_WEDGE] << Entry{p0, p1, in, wedge[size_t(km)] ? -1 : 1, wedge[size_t(kp)] ? -1 : 1, alpha(me.hue, 0.85)};
            if (me.contested) p.sides[T_CONTEST] << Entry{p0, p1, in, 1, 1, alpha(QColor(Pal::CONTESTED), 0.95)};
        }
        // 6. Fills and hatch.
        if (owned) {
            const int fd = fill_d_.at(c);
            // The fill thins inwards: 0.1 at depths 0 and 1, 0.05 at 2 and 3, 0.025 from 4 on. The
            // last limit matches the stop given to spread, so cells left at DEEP fall into the
            // same step.
            const double share = (fd >= 4 ? 0.025 : fd >= 2 ? 0.05 : 0.1) * (me.faded ? FADED_SHARE : 1.0);
            QPolygonF hexa;
            for (int k = 0; k < 6; ++k) hexa << at + corners[size_t(k)];
            p.fills << hexa;
            p.fill_hues << alpha(me.hue, share);
            if (me.tier != T_OWN) p.hatch << at;
        }
    }
    p.charter = me.tier != T_OWN;
    p.hatch_hue = alpha(me.hue, 0.22);
    return p;
}

// Returns true while work remains, and the caller has to call again; false means the merged lists
// are up to date. A repeated call walks from region 0 but passes quickly over pieces whose key
// already matches, so no position has to be stored between slices.
bool TacLand::build_looks(const TacLattice::Geo& g, bool from_frame, bool sliced, qint64 budget_us)
{
    const int n = int(g.ids.size());
    int built = 0;
    if (g.land.isEmpty()) {
        pieces_.clear();
        keys_.clear();
        looks_left_ = false;
        merge_due_ = true;
        merge(g);
        return false;
    }
    // Pieces and depth arrays belong to one lattice: its region ids, width and origin.
    quint64 lat = mix(mix(mix(0x9e37u, quint64(g.wide)), quint64(quint32(g.origin.x()))), quint64(quint32(g.origin.y())));
    for (const QString& id : g.ids) lat = text_hash(lat, id);
    if (lat != lattice_key_) {
        drop_pieces();
        lattice_key_ = lat;
    }
    if (pieces_.size() != n) {
        pieces_ = QVector<Piece>(n);
        // Key 0 marks a piece that has not been built.
        keys_ = QVector<quint64>(n, 0);
    }
    QElapsedTimer clock;
    clock.start();
    for (int a = 0; a < n; ++a) {
        quint64 want = mix(looks_.at(a).hash(), g.sig.value(a));
        // Borders depend on both sides, so the neighbours' looks belong to the key: when one
        // region changes owner, the regions next to it are rebuilt too.
        for (const int b : g.adj.value(a)) want = mix(want, looks_.at(b).hash());
        want = mix(want, 0x51ed27u + quint64(a));
        if (keys_.at(a) == want) continue;
        // The built > 0 test lets at least one outdated piece through per call, so even a budget
        // of 0 makes progress.
        if (sliced && built > 0 && clock.nsecsElapsed() / 1000 >= budget_us) {
            looks_left_ = true;
            return true;
        }
        pieces_[a] = build_piece(g, a);
        keys_[a] = want;
        ++built;
        ++pieces_built_;
        merge_due_ = true;
    }
    // In sliced mode the merge gets a call of its own: it waits for one that comes from a frame
    // and finds no piece to build.
    if (sliced && merge_due_ && (built > 0 || !from_frame)) {
        looks_left_ = true;
        return true;
    }
    looks_left_ = false;
    if (merge_due_) merge(g);
    return false;
}

void TacLand::merge(const TacLattice::Geo& g)
{
    merge_due_ = false;
    merged_ = true;
    land_map_ = map_;
    for (int k = 0; k < KINDS; ++k) {
        sides_[size_t(k)] = SideSet();
        // The fresh SideSet has lost its width, depth and dash settings, so they are set again
        // from the table.
        sides_[size_t(k)].info = kinds()[size_t(k)];
    }
    region_lines_.clear();
    hatch_spots_.clear();
    hatch_hues_.clear();
    factions_ = Fill();
    charters_ = Fill();
    land_count_ = 0;
    zone_meets_ = 0;
    for (const Piece& p : pieces_) {
        for (int k = 0; k < KINDS; ++k) sides_[size_t(k)].entries += p.sides[size_t(k)];
        region_lines_ += p.region;
        // Spots and hues are appended in pairs, since sync_sides looks up a spot's hue by the same
        // index.
        for (const QPointF& h : p.hatch) {
            hatch_spots_ << h;
            hatch_hues_ << p.hatch_hue;
        }
        land_count_ += p.owned;
        zone_meets_ += p.meets;
        Fill& f = p.charter ? charters_ : factions_;
        f.polys += p.fills;
        f.hues += p.fill_hues;
    }
    zone_cells_ = g.zone_cells;
    // Entries and hatch spots are new, so the derived lines no longer belong to them. The stale
    // flag and the step of 0 force sync_sides to compute both again even at an unchanged scale.
    sides_stale_ = true;
    hatch_step_ = 0.0;
}

void TacLand::clear_land()
{
    lands_.clear();
    merged_ = false;
    land_map_.clear();
    for (SideSet& s : sides_) s = SideSet();
    region_lines_.clear();
    hatch_spots_.clear();
    hatch_lines_.clear();
    factions_ = Fill();
    charters_ = Fill();
}

QPointF TacLand::inner_at(int region) const
{
    // An unknown region or one without cells gives NaN coordinates. NaN never compares equal, so
    // callers need an explicit NaN test.
    if (region < 0 || region >= pieces_.size() || pieces_.at(region).count == 0) return QPointF(qQNaN(), qQNaN());
    return pieces_.at(region).inner_at;
}

QList<int> TacLand::land_counts() const
{
    int loops = 0;
    Q_UNUSED(loops);
    return {int(sides_[T_OWN].entries.size()), int(sides_[T_CHARTER].entries.size()), int(sides_[T_MINE].entries.size()),
            int(hatch_spots_.size()), land_count_};
}

// ---------------------------------------------------------------- sides at a scale

double TacLand::line_reach(int kind, const TacLattice::Geo& g, double s, double line, double fit) const
{
    const KindInfo& info = kinds()[size_t(kind)];
    s = std::max(s, 0.0001);
    double half = info.width * line / 2.0 / s, depth = info.depth * line / s;
    if (capped(s, fit)) {
        const double room = LINE_ROOM * g.hex;
        half = std::min(half, room / 2.0);
        // Depth gives way to the half width, so the inner edge of a capped line stays within room.
        depth = std::min(depth, room - half);
    }
    return depth + half;
}

bool TacLand::sync_sides(const TacLattice::Geo& g, double s, double line, double fit)
{
    s = std::max(s, 0.0001);
    // 1. The hatch at its power-of-two step.
    const double step = g.hex * std::pow(2.0, std::ceil(std::log2(HATCH_PX / (s * g.hex))));
    if (step != hatch_step_) {
        hatch_step_ = step;
        hatch_lines_.clear();
        hatch_line_hues_.clear();
        const double r2 = std::sqrt(0.5);
        for (int i = 0; i < hatch_spots_.size(); ++i) {
            const QPointF c = hatch_spots_.at(i);
            std::array<QPointF, 6> pts;
            double lo = 1e300, hi = -1e300;
            for (int k = 0; k < 6; ++k) {
                pts[size_t(k)] = c + TacLattice::corner(k, g.hex);
                const double pr = (pts[size_t(k)].x() + pts[size_t(k)].y()) * r2;
                lo = std::min(lo, pr), hi = std::max(hi, pr);
            }
            // The lines lie at whole multiples of step measured from the map's origin, not from
            // the cell, so the strokes of neighbouring cells join up.
            for (double m = std::ceil(lo / step); m * step < hi; m += 1.0) {
                const double v = m * step;
                QVector<QPointF> hits;
                for (int k = 0; k < 6; ++k) {
                    const QPointF p0 = pts[size_t(k)], p1 = pts[size_t((k + 1) % 6)];
                    const double a0 = (p0.x() + p0.y()) * r2 - v, a1 = (p1.x() + p1.y()) * r2 - v;
                    // A corner exactly on the line counts as the positive side, so a hexagon
                    // yields no hit or two. Sides with both ends on one side are skipped, which
                    // also keeps the division below from having a zero divisor.
                    if ((a0 < 0) == (a1 < 0)) continue;
                    hits << p0 + (p1 - p0) * (a0 / (a0 - a1));
                }
                if (hits.size() == 2) {
                    hatch_lines_ << QLineF(hits.at(0), hits.at(1));
                    hatch_line_hues_ << hatch_hues_.at(i);
                }
            }
        }
    }
    // 2. to 4. The insets, past a 4% change or a change of the capped state.
    const bool cap = capped(s, fit);
    // Small zoom steps reuse the insets: after computing at 1.00, a scale of 1.03 changes nothing,
    // while 1.05 computes them again.
    if (!sides_stale_ && side_scale_ > 0 && std::abs(s / side_scale_ - 1.0) < 0.04 && cap == side_capped_) return false;
    sides_stale_ = false;
    side_scale_ = s;
    side_capped_ = cap;
    for (SideSet& set : sides_) {
        double half = set.info.width * line / 2.0 / s, depth = set.info.depth * line / s;
        if (cap) {
            const double room = LINE_ROOM * g.hex;
            half = std::min(half, room / 2.0);
            depth = std::min(depth, room - half);
        }
        set.w = 2.0 * half;
        set.lines.resize(set.entries.size());
        for (int i = 0; i < set.entries.size(); ++i) {
            const Entry& e = set.entries.at(i);
            QPointF a = e.a + e.in * depth, b = e.b + e.in * depth;
            const QPointF along = b - a;
            const double len = std::hypot(along.x(), along.y());
            const QPointF u = len > 0 ? along / len : QPointF();
            const double shift = depth * HEX_TURN;
            // Moving a side inwards changes its length at the corners. A mark below 0 pulls that
            // end in to meet the next inset side, otherwise the end is pushed out; the signs
            // differ between a and b because u runs from a to b.
            a += u * (e.ma < 0 ? shift : -shift);
            b += u * (e.mb < 0 ? -shift : shift);
            if (set.info.dashed) {
                const QPointF d = b - a;
                // A dash is the middle half of its side: a length of 12 leaves 6, with 3 free at
                // each end.
                const QPointF a2 = a + d * 0.25, b2 = a + d * 0.75;
                a = a2, b = b2;
            }
            set.lines[i] = QLineF(a, b);
        }
    }
    return true;
}

// Counts the points of g.spots that lie outside their region's loops or closer to the outline than
// the furthest-reaching line. A scale of 0 or less asks for the worst count over four multiples of
// fit, which needs a positive fit so that the inner calls take the direct path.
int TacLand::spill_count(const TacLattice::Geo& g, double scale, double fit) const
{
    if (scale <= 0) {
        int worst = 0;
        for (const double f : {2.8, 3.6, 5.0, 16.0}) worst = std::max(worst, spill_count(g, fit * f, fit));
        return worst;
    }
    double reach = 0;
    for (int k = 0; k < KINDS; ++k) reach = std::max(reach, line_reach(k, g, scale, 1.0, fit));
    int spills = 0;
    for (int a = 0; a < g.spots.size() && a < g.loops.size(); ++a) {
        for (const QPointF& s : g.spots.at(a)) {
            int crossings = 0;
            double nearest = 1e300;
            for (const QPolygonF& loop : g.loops.at(a))
                for (int i = 0; i < loop.size(); ++i) {
                    const QPointF p0 = loop.at(i), p1 = loop.at((i + 1) % loop.size());
                    // Counts crossings of a ray to the right, where an even number means outside.
                    // The uneven comparison counts a shared corner once and skips level sides,
                    // which would divide by zero.
                    if ((p0.y() > s.y()) != (p1.y() > s.y()) && s.x() < p0.x() + (s.y() - p0.y()) / (p1.y() - p0.y()) * (p1.x() - p0.x()))
                        ++crossings;
                    nearest = std::min(nearest, dist_to_segment(s, p0, p1));
                }
            if (crossings % 2 == 0 || nearest < reach) ++spills;
        }
    }
    return spills;
}

// ---------------------------------------------------------------- lands

void TacLand::find_lands(const TacLattice::Geo& g)
{
    lands_.clear();
    const int n = int(looks_.size());
    QVector<char> grouped(n, 0);
    struct Group {
        QList<int> regions;
        int cells = 0;
        QPointF sum;
    };
    QHash<QString, Group> best;
    // Keeps owners in the order they were first met, since a QHash has no stable order of its own.
    QStringList order;
    for (int s = 0; s < n; ++s) {
        if (grouped.at(s) || s >= owners_.size() || !owners_.at(s).valid || owners_.at(s).faded) continue;
        const QString key = owners_.at(s).key;
        Group grp;
        QList<int> q{s};
        grouped[s] = 1;
        // The list grows while it is walked, which gathers all regions connected through the same
        // owner. Faded and ownerless regions neither start a group nor link one.
        for (int i = 0; i < q.size(); ++i) {
            const int r = q.at(i);
            grp.regions << r;
            if (r < pieces_.size()) grp.cells += pieces_.at(r).count, grp.sum += pieces_.at(r).sum;
            for (const int b : g.adj.value(r))
                if (b < n && !grouped.at(b) && owners_.at(b).valid && !owners_.at(b).faded && owners_.at(b).key == key) {
                    grouped[b] = 1;
                    q << b;
                }
        }
        if (!best.contains(key)) {
            order << key;
            best.insert(key, grp);
        } else {
            const Group& was = best[key];
            // An owner with several separate groups keeps the one with most cells, then the one
            // with most regions; on a full tie the first found stays.
            if (grp.cells > was.cells || (grp.cells == was.cells && grp.regions.size() > was.regions.size())) best.insert(key, grp);
        }
    }
    for (const QString& key : order) {
        const Group& grp = best[key];
        const int first = grp.regions.first();
        Land l;
        l.key = key;
        l.name = owners_.at(first).name;
        l.hue = owners_.at(first).hue;
        l.charter = owners_.at(first).charter;
        l.mine = looks_.at(first).tier == T_MINE;
        l.cells = grp.cells;
        for (const int r : grp.regions) l.ids << g.ids.value(r);
        // Without cells to measure, the name point is the mean of the regions' disp points.
        if (grp.cells == 0 || g.land.isEmpty()) {
            QPointF m;
            for (const int r : grp.regions) m += g.disp.value(r);
            l.at = m / std::max<qsizetype>(1, grp.regions.size());
        } else {
            const QPointF centre = grp.sum / grp.cells;
            const QPoint qr = TacLattice::axial(centre, g.hex);
            bool take = false;
            if (g.inside(qr)) {
                const int idx = g.index_of(qr);
                const int r = g.land.at(idx);
                // The centre serves as name point only inside one of the group's regions and at
                // least LABEL_DEEP steps from an owner or zone line.
                take = r >= 0 && grp.regions.contains(r) && idx < line_d_.size() && line_d_.at(idx) >= LABEL_DEEP;
            }
            l.at = centre;
            if (!take) {
                double score = -1e300;
                for (const int r : grp.regions) {
                    if (r >= pieces_.size() || pieces_.at(r).count == 0) continue;
                    const Piece& p = pieces_.at(r);
                    // A step of depth, up to 6, outweighs 4 hex sizes of distance from the centre.
                    // With a hex size of 1, depth 6 at distance 10 scores 14 and beats depth 3 at
                    // the centre with 12.
                    const double sc = std::min(p.deep, 6) * g.hex * 4.0 - std::hypot(p.deep_at.x() - centre.x(), p.deep_at.y() - centre.y());
                    if (sc > score) score = sc, l.at = p.deep_at;
                }
            }
        }
        lands_ << l;
    }
}
