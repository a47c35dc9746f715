/*
 * Sorts one frame's resting contacts into stacks and works out where their pictures and count
 * chips go. A frame begins with start, then take files the contacts one by one into the shared
 * Pass, and add_waiting tops up cells that take has already opened, so it has to come last. From
 * there plan turns one cell's groups into marks, folding surplus classes, and chip_spots places a
 * chip for each mark that counts more than one ship. Positions are offsets from the cell centre,
 * with y growing downward.
 */
#include "map/fight_stacks.h"

#include "map/fight_fx.h"
#include "map/fight_layout.h"

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <limits>

using engine::Dict;
using engine::Var;

namespace {
// Numeric ids become text so they compare with the lock and track ids; other types give an empty
// id, which take never matches.
QString id_text(const Var& v) { return v.is_text() ? v.text() : (v.is_number() ? v.to_text() : QString()); }
// Fractions of the inset hex radius. The first side sits due east, later ones alternate above and
// below it.
constexpr double ANCHORS[5][2] = {{0.5, 0.0}, {0.35, -0.55}, {0.35, 0.55}, {0.05, -0.8}, {0.05, 0.8}};
// Rows are for 1, 2 to 3 and 4 or more sides; columns are for 1 to 6 class stacks in the fullest
// side.
constexpr double STACK_SCALE[3][6] = {{0.7, 0.4, 0.4, 0.4, 0.36, 0.36},
                                      {0.45, 0.28, 0.24, 0.2, 0.2, 0.16},
                                      {0.28, 0.16, 0.16, 0.12, 0.12, 0.1}};
}  // namespace

// Finds the class's stack or appends an empty one. The reference holds only until the next append
// to this group, which may move the storage.
FightStacks::Stack& FightStacks::Group::stack(int class_id) {
    for (Stack& s : stacks)
        if (s.class_id == class_id) return s;
    Stack s;
    s.class_id = class_id;
    stacks << s;
    return stacks.last();
}

// Opens the cell's record on first use in a frame. Records from `used` onward are leftovers of
// earlier frames, so their sides are emptied here before reuse. A later call may grow `cells` and
// move what this one returned.
FightStacks::CellGroups& FightStacks::Pass::at(QPoint cell) {
    const auto it = index.constFind(cell);
    if (it != index.constEnd()) return cells[*it];
    if (used == cells.size()) cells.append(CellGroups());
    CellGroups& c = cells[used];
    c.cell = cell;
    for (Group& g : c.sides) {
        g.present = false;
        g.kos = false;
        g.stacks.clear();
    }
    index.insert(cell, used++);
    return c;
}

// Looks up without opening a record: null means nothing was filed in the cell this frame.
const FightStacks::CellGroups* FightStacks::Pass::find(QPoint cell) const {
    const auto it = index.constFind(cell);
    return it == index.constEnd() ? nullptr : &cells[*it];
}

QString FightStacks::side_name(int side) {
    static const QString names[5] = {QStringLiteral("hostile"), QStringLiteral("npc"), QStringLiteral("neutral"),
                                     QStringLiteral("friendly"), QStringLiteral("fireteam")};
    return names[std::clamp(side, 0, 4)];
}

// Leaves `cells` alone: with `used` at 0 and the index empty the old records can't be reached, and
// at() empties each one when it is handed out again.
void FightStacks::start(Pass& pass, const QString& lock, const QString& track, bool zoomed) {
    pass.on = true;
    pass.lock = lock;
    pass.track = track;
    pass.has_track_row = false;
    pass.track_row = Dict();
    pass.zoomed = zoomed;
    pass.gliding.clear();
    pass.chips.clear();
    pass.used = 0;
    pass.index.clear();
}

// Live values count only when both shield and hull are numbers; otherwise the remembered row is
// used, again only with both halves known. -1 means unknown, while 0 is a real worth.
double FightStacks::worth_of(const Dict& npc) {
    const Var& s = npc.value(QStringLiteral("shield"));
    const Var& h = npc.value(QStringLiteral("hull"));
    if (s.is_number() && h.is_number()) return s.to_float() + h.to_float();
    if (const FightFx::Row* r = FightFx::memo().row(QStringLiteral("b:") + id_text(npc.value(QStringLiteral("id")))))
        if (r->shield >= 0 && r->hull >= 0) return r->shield + r->hull;
    return -1.0;
}

// True means the contact now belongs to a stack. False leaves it unstacked, either because the
// pass is off or because it is still moving into the cell.
bool FightStacks::take(Pass& pass, const Dict& npc, QPoint cell, QPointF glide, QPointF centre) {
    if (!pass.on) return false;
    const QString id = id_text(npc.value(QStringLiteral("id")));
    // A contact off the centre is noted in `gliding` and returns before the track row is stored,
    // so track_at falls back to the caller's centre for it.
    if (QLineF(glide, centre).length() > 0.01) {
        pass.gliding.insert(id);
        return false;
    }
    const QString rel = npc.get_text(QStringLiteral("relation"), QStringLiteral("npc"));
    const int side = FightFx::side_index(rel);
    Group& g = pass.at(cell).sides[side];
    g.present = true;
    // One such contact marks the whole side, and plan then uses this relation for all of its
    // marks.
    if (rel == QLatin1String("kos")) g.kos = true;
    Stack& s = g.stack(FightFx::class_key(npc));
    s.count += 1;
    // The first contact with a faction names the stack; later ones don't replace it.
    if (s.faction.isEmpty()) s.faction = npc.get_text(QStringLiteral("faction"));
    // These sums feed own_share, so the lookup is skipped when zoomed in and for the other sides.
    if (!pass.zoomed && (side == FightFx::HOSTILE || side == FightFx::NPC)) {
        const double w = worth_of(npc);
        if (w >= 0.0) {
            s.sum += w;
            s.known += 1;
        }
    }
    // Without the empty check a contact lacking an id would match an unset lock.
    if (!id.isEmpty() && id == pass.lock) s.lock = true;
    if (!id.isEmpty() && id == pass.track) {
        pass.track_row = npc;
        pass.has_track_row = true;
    }
    return true;
}

// Accepts one incursion or an array of them. A waiting entry is [x, y, n]: [4, 7, 3] adds three
// ships of unknown class to the NPC side of cell (4, 7).
void FightStacks::add_waiting(Pass& pass, const Dict& snap) {
    const Var inc = snap.value(QStringLiteral("incursions"));
    engine::Array rows;
    if (inc.is_array()) rows = inc.array();
    else if (inc.is_dict()) rows << inc;
    for (const Var& r : rows) {
        if (!r.is_dict()) continue;
        for (const Var& w : r.get_array(QStringLiteral("waiting"))) {
            if (!w.is_array() || w.array().size() < 3) continue;
            const QPoint c(int(w.array().at(0).to_int()), int(w.array().at(1).to_int()));
            const int n = int(w.array().at(2).to_int());
            // Cells without a filed contact are skipped, so waiting ships alone never open a
            // stack.
            if (n <= 0 || !pass.index.contains(c)) continue;
            Group& g = pass.at(c).sides[FightFx::NPC];
            g.present = true;
            Stack& s = g.stack(UNKNOWN);
            s.count += n;
            // Counted a second time on its own, so own_share can leave out ships that aren't
            // fighting yet.
            s.waiting += n;
        }
    }
}

// Puts the highest class id first, so UNKNOWN (-1) comes last, and merges what exceeds the budget
// into the last kept stack. With eight classes the sixth keeps its class and faction but carries
// the counts, worths and lock of three, and lists three members.
QVector<FightStacks::Stack> FightStacks::fold(QVector<Stack> stacks) {
    std::stable_sort(stacks.begin(), stacks.end(), [](const Stack& a, const Stack& b) { return a.class_id > b.class_id; });
    for (Stack& s : stacks) s.members = {s.class_id};
    if (stacks.size() <= STACK_BUDGET) return stacks;
    Stack& last = stacks[STACK_BUDGET - 1];
    for (int i = STACK_BUDGET; i < stacks.size(); ++i) {
        const Stack& s = stacks[i];
        last.count += s.count;
        last.known += s.known;
        last.waiting += s.waiting;
        last.sum += s.sum;
        last.lock = last.lock || s.lock;
        last.members << s.class_id;
    }
    stacks.resize(STACK_BUDGET);
    return stacks;
}

QPointF FightStacks::anchor(int i, double hex_r) {
    const int k = std::clamp(i, 0, 4);
    return QPointF(ANCHORS[k][0], ANCHORS[k][1]) * hex_r * FACE_INSET;
}

// Zoomed in, two sides whose fullest has three stacks read row 1, column 2: 0.24. Zoomed out, the
// size follows the number of sides alone.
double FightStacks::stack_scale(int sides, int most, bool zoomed) {
    if (!zoomed) return FightLayout::tier_scale(2 * sides);
    const int row = sides <= 1 ? 0 : (sides <= 3 ? 1 : 2);
    return STACK_SCALE[row][std::clamp(most, 1, 6) - 1];
}

// Two rows across the bearing, the outer one taking the odd ship: five give three outside and two
// inside. A single ship stays exactly on the anchor because the depth is then 0. The spacing uses
// one reference class, so it doesn't vary with the ships shown.
QVector<QPointF> FightStacks::offsets(int n, double bearing, double scale) {
    QVector<QPointF> out;
    const double lane = FightLayout::ship_px(4, scale);
    const int outer = (n + 1) / 2, inner = n - outer;
    const QPointF out_dir(std::cos(bearing), std::sin(bearing));
    const QPointF across(out_dir.y(), -out_dir.x());
    const double depth = inner > 0 ? lane * 0.8 * 0.5 : 0.0;
    for (int j = 0; j < outer; ++j) out << out_dir * depth + across * (j - (outer - 1) / 2.0) * lane;
    for (int j = 0; j < inner; ++j) out << -out_dir * depth + across * (j - (inner - 1) / 2.0) * lane;
    return out;
}

// Needs n of at least 1, as n = 0 would divide by zero; plan returns before that. Five unshared
// marks make rows of three and two, each spread over the full band, and a lone mark in a row sits
// in the middle. Sharing the cell pushes the band east and starts a second row from two marks.
QPointF FightStacks::region_spot(int i, int n, double hex_r, bool shared) {
    const int rows = n > (shared ? 1 : 3) ? 2 : 1;
    const int per = (n + rows - 1) / rows;
    const int row = i / per, lane = i % per;
    const int marks = row == 0 ? per : n - per;
    const double lo = shared ? 0.45 : 0.15, hi = shared ? 0.75 : 0.6;
    const double t = marks <= 1 ? 0.5 : double(lane) / (marks - 1);
    const double y = rows == 1 ? 0.0 : (row == 0 ? -REGION_ROW : REGION_ROW);
    return QPointF(lo + (hi - lo) * t, y) * hex_r * FACE_INSET;
}

double FightStacks::mark_px(int class_id, double scale) {
    return class_id == UNKNOWN ? UNKNOWN_PX * FACE_INSET : FightLayout::ship_px(class_id, scale);
}

// Sides are taken in index order, so the lowest index present gets the first anchor or region
// spot.
void FightStacks::plan(const Sides& groups, double hex_r, bool zoomed, bool shared, QVector<Mark>& out) {
    out.clear();
    QVector<int> sides;
    for (int s = 0; s < 5 && sides.size() < GROUP_BUDGET; ++s)
        if (groups[s].present && !groups[s].stacks.isEmpty()) sides << s;
    if (sides.isEmpty()) return;
    QVector<QVector<Stack>> folded;
    int most = 1;
    for (const int s : sides) {
        folded << fold(groups[s].stacks);
        most = std::max(most, int(folded.last().size()));
    }
    const int n = int(sides.size());
    // One scale for the whole cell, set by the fullest side, keeps the sides comparable in size.
    const double scale = stack_scale(n, most, zoomed);
    for (int i = 0; i < n; ++i) {
        const int s = sides[i];
        const QString rel = groups[s].kos ? QStringLiteral("kos") : side_name(s);
        const QVector<Stack>& st = folded[i];
        if (zoomed) {
            const QPointF a = anchor(i, hex_r);
            const double bearing = std::atan2(a.y(), a.x());
            const QVector<QPointF> off = offsets(int(st.size()), bearing, scale);
            for (int j = 0; j < st.size(); ++j) {
                Mark m;
                m.side = s;
                m.rel = rel;
                m.at = a + off[j];
                m.scale = scale;
                m.class_id = st[j].class_id;
                m.px = mark_px(m.class_id, scale);
                m.faction = st[j].faction;
                m.count = st[j].count;
                m.members = st[j].members;
                m.lock = st[j].lock;
                m.bearing = bearing;
                out << m;
            }
        } else {
            // The side's first stack after folding, its highest class, lends the picture and
            // faction; counts and members cover all stacks.
            Mark m;
            m.side = s;
            m.rel = rel;
            m.at = region_spot(i, n, hex_r, shared);
            m.scale = scale;
            m.class_id = st.first().class_id;
            m.px = mark_px(m.class_id, scale);
            m.faction = st.first().faction;
            for (const Stack& k : st) {
                m.count += k.count;
                m.members += k.members;
            }
            out << m;
        }
    }
}

// Ships of unknown worth are estimated: a hostile stack uses its own average first, then the mean
// of all known ships. Own {100, -1} against a stack of 3 with 1 known at 50 and 1 waiting: the
// mean is 75, mine is 175, theirs is 50 + 50, so the share is about 0.64.
double FightStacks::own_share(const QVector<double>& own, const QVector<Stack>& hostile) {
    double own_sum = 0.0, all_sum = 0.0;
    int own_known = 0, all_known = 0;
    for (const double w : own)
        if (w >= 0.0) {
            own_sum += w;
            ++own_known;
        }
    all_sum = own_sum;
    all_known = own_known;
    for (const Stack& s : hostile) {
        all_sum += s.sum;
        all_known += s.known;
    }
    double mine, theirs = 0.0;
    // With no worth known, or only zeros, the sides are compared by ship count.
    if (all_sum <= 0.0) {
        mine = own.size();
        for (const Stack& s : hostile) theirs += std::max(s.count - s.waiting, 0);
    } else {
        const double mean = all_known > 0 ? all_sum / all_known : 1.0;
        mine = own_sum + (own.size() - own_known) * mean;
        for (const Stack& s : hostile) {
            const double each = s.known > 0 ? s.sum / s.known : mean;
            theirs += s.sum + std::max(s.count - s.waiting - s.known, 0) * each;
        }
    }
    // Two empty sides split the bar evenly instead of dividing by zero.
    return mine + theirs > 0.0 ? mine / (mine + theirs) : 0.5;
}

bool FightStacks::is_fight(int own, bool firing, bool cued, const Sides& groups) {
    const bool foes = groups[FightFx::HOSTILE].present || groups[FightFx::NPC].present;
    return own > 0 && foes && (firing || cued);
}

// Takes the higher of the order line and the face's top edge plus a margin. At face 1 the edge
// wins with -34.96 - 1.5 = -36.46.
double FightStacks::chip_top(int own, double face) {
    const bool crowd = own > 3;
    const double order = (crowd ? CROWD_TOP : ORDER_TOP) - (crowd ? 22.0 : 12.0) * (FightLayout::spatial_scale() - 1.0);
    return std::min(order, -HEX_R * FACE_INSET * face - 1.5);
}

// Spots come out in mark order with single ships left out, so they don't share the marks' indices;
// `widths` does. Beside own ships the chips form one centred row: widths 10 and 20 at scale 1
// total 32 with the gap, giving centres at -11 and 6.
QVector<QPointF> FightStacks::chip_spots(const QVector<Mark>& marks, int own, double face, double chip_scale,
                                         const QVector<double>& widths) {
    QVector<QPointF> out;
    if (own <= 0) {
        for (const Mark& m : marks)
            if (m.count > 1) out << m.at + QPointF(0, -m.px / 2 - 7 * chip_scale);
        return out;
    }
    double total = 0.0;
    int n = 0;
    for (int i = 0; i < marks.size(); ++i)
        if (marks[i].count > 1) {
            total += widths.value(i) * chip_scale;
            ++n;
        }
    total += std::max(0, n - 1) * CHIP_GAP * chip_scale;
    const double y = chip_top(own, face) - 7 * chip_scale;
    double x = -total / 2;
    for (int i = 0; i < marks.size(); ++i) {
        if (marks[i].count <= 1) continue;
        const double w = widths.value(i) * chip_scale;
        out << QPointF(x + w / 2, y);
        x += w + CHIP_GAP * chip_scale;
    }
    return out;
}

QPointF FightStacks::track_at(const Pass& pass, QPointF centre) {
    if (!pass.on || !pass.has_track_row) return centre;
    const double inf = std::numeric_limits<double>::infinity();
    // The same contact is both locked and tracked, so no separate track point is given.
    if (pass.zoomed && !pass.track.isEmpty() && pass.track == pass.lock) return {inf, inf};
    const FightFx::Spot at = FightFx::stack_mark(pass.track_row, centre, centre);
    return at.ok() ? at.point() : centre;
}
