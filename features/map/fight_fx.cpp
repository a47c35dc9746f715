/*
 * Compares a snapshot with the remembered one and queues short-lived cues and rings for drawing.
 * note hands the snapshot to note_into, which flattens it to rows, adds each row's losses and
 * gains to its group, and releases a group's total as a cue once its spacing has run out. Rows
 * that vanish wait for a new wreck or loss in the same cell and become rings when the two meet.
 * The painters advance the frame and register where ships and stacks were drawn, which tells where
 * a vanished row was last seen. This state lives in two function-local statics, behind memo and
 * reg.
 */
#include "map/fight_fx.h"

#include "engine/frame_loop.h"
#include "engine/json.h"
#include "kit/palette.h"
#include "map/draw_layout.h"

#include <QLineF>

#include <algorithm>
#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {
// Ids may be text or numbers; both become text so they can serve as hash keys. Anything else gives
// an empty string, which rows_of and the wreck scan skip.
QString id_text(const Var& v) { return v.is_text() ? v.text() : (v.is_number() ? v.to_text() : QString()); }
// A missing number becomes -1, so later code must test for >= 0 before doing arithmetic with it.
double num(const Var& v) { return v.is_number() ? v.to_float() : -1.0; }
// The card's number when it has one, else the blip's.
double card_num(const Dict* card, const Dict& blip, const QString& key) {
    if (card && card->value(key).is_number()) return card->value(key).to_float();
    return num(blip.value(key));
}

struct Registries {
    int frame = 0;
    QHash<QString, QPair<FightFx::Spot, int>> spots;  // own ship id -> point, frame drawn
    // (cell, side x 4096 + class key + 1) -> point; an entry counts while its stamp is current.
    QHash<QPair<QPoint, int>, QPair<FightFx::Spot, int>> stacks;
    // Starts far in the past so that stack_spot finds no current pass until stacks_begin has run.
    int stacks_at = -1000;
    // Ids without the two-character row prefix; death_spot strips the prefix before it looks here.
    QSet<QString> gliding;
    std::optional<double> frozen;
};
Registries& reg() {
    static Registries r;
    return r;
}
// The clamp keeps the class part below 4096 so that two sides can't share a code. Side 1 with
// class 2 gives 4096 + 3 = 4099, and an unknown class (-1) takes the side's first code.
int stack_code(int side, int class_key) { return side * 4096 + std::clamp(class_key + 1, 0, 4095); }
}  // namespace

// Folds kos into hostile and any word outside the list, "own" included, into neutral, so groups
// and stack codes only meet five sides.
QString FightFx::side(const QString& relation) {
    if (relation == QLatin1String("kos")) return QStringLiteral("hostile");
    static const QStringList sides{"hostile", "npc", "neutral", "friendly", "fireteam"};
    return sides.contains(relation) ? relation : QStringLiteral("neutral");
}

int FightFx::side_index(const QString& relation) {
    const QString s = side(relation);
    if (s == QLatin1String("hostile")) return HOSTILE;
    if (s == QLatin1String("npc")) return NPC;
    if (s == QLatin1String("friendly")) return FRIENDLY;
    if (s == QLatin1String("fireteam")) return FIRETEAM;
    return NEUTRAL;
}

// The class counts only from detail 1 upwards. Otherwise, and for negative ids, the result is -1,
// the same value an unclassed Row holds.
int FightFx::class_key(const Dict& row) {
    if (row.get_int(QStringLiteral("detail")) >= 1 && row.contains(QStringLiteral("class_id")))
        return int(std::max<qint64>(-1, row.get_int(QStringLiteral("class_id"), -1)));
    return -1;
}

// An own ship is its own group, while contacts pool by cell and side: hostile and kos rows in cell
// 3,4 both land in "c:3,4:hostile". A contact that changes cell therefore changes group.
QString FightFx::group_of(const QString& key, const Row& row) {
    if (row.own) return key;
    return QStringLiteral("c:%1,%2:%3").arg(row.cell.x()).arg(row.cell.y()).arg(side(row.relation));
}

// Own ships come first and share ROW_CAP with the blips, so a full list of ships leaves no room
// for contacts. Keys start with "s:" or "b:"; other code cuts exactly two characters to get the id
// back.
void FightFx::rows_of(const Dict& snap, QVector<QPair<QString, Row>>& out) {
    out.clear();
    const QString layer = snap.get_text(QStringLiteral("layer"), QStringLiteral("tier-1"));
    for (const Var& v : snap.get_array(QStringLiteral("ships"))) {
        if (out.size() >= ROW_CAP) return;
        if (!v.is_dict()) continue;
        const Dict& s = v.dict();
        const QString id = id_text(s.value(QStringLiteral("id")));
        if (id.isEmpty() || s.get_text(QStringLiteral("layer"), layer) != layer || !s.get_bool(QStringLiteral("in_space"), true)) continue;
        Row r;
        r.shield = num(s.value(QStringLiteral("shield")));
        r.hull = num(s.value(QStringLiteral("hull")));
        r.cell = DrawLayout::cell_of(s.value(QStringLiteral("cell")), {-9999, -9999});
        r.relation = QStringLiteral("own");
        r.own = true;
        r.shield_max = num(s.value(QStringLiteral("shield_max")));
        r.hull_max = num(s.value(QStringLiteral("hull_max")));
        r.mending = s.get_bool(QStringLiteral("mending"));
        r.brace_at = num(s.value(QStringLiteral("brace_at")));
        r.pool_t = num(s.value(QStringLiteral("pool_t")));
        const double refill = s.get_dict(QStringLiteral("stats")).get_float(QStringLiteral("shield_refill"), 0.0);
        // With pool_t present the rate is read directly. Otherwise it is derived: a maximum of 300
        // with a refill of 20 gives 15 per second. With neither, it stays -1 and rises treats the
        // rate as unknown.
        if (s.contains(QStringLiteral("pool_t"))) r.shield_rate = std::max(0.0, s.get_float(QStringLiteral("shield_rate"), 0.0));
        else if (refill > 0.0) r.shield_rate = std::max(0.0, r.shield_max) / refill;
        out.append({QStringLiteral("s:") + id, r});
    }
    const Array blips = snap.get_array(QStringLiteral("blips"));
    if (blips.isEmpty() || out.size() >= ROW_CAP) return;
    // Indexed by id for the blip loop below; for a repeated id the later card wins. The hash must
    // not change during that loop, which holds pointers into it.
    QHash<QString, Dict> cards;
    for (const Var& c : snap.get_array(QStringLiteral("npcs"))) {
        if (cards.size() >= ROW_CAP) break;
        if (c.is_dict() && !id_text(c.get(QStringLiteral("id"))).isEmpty()) cards.insert(id_text(c.get(QStringLiteral("id"))), c.dict());
    }
    for (const Var& v : blips) {
        if (out.size() >= ROW_CAP) return;
        if (!v.is_dict()) continue;
        const Dict& b = v.dict();
        const QString id = id_text(b.value(QStringLiteral("id")));
        if (id.isEmpty()) continue;
        const auto found = cards.constFind(id);
        const Dict* card = found == cards.constEnd() ? nullptr : &*found;
        Row r;
        r.shield = card_num(card, b, QStringLiteral("shield"));
        r.hull = card_num(card, b, QStringLiteral("hull"));
        r.cell = DrawLayout::cell_array(b.value(QStringLiteral("cell"))) ? DrawLayout::cell_of(b.value(QStringLiteral("cell")), {})
                                                                        : QPoint(-9999, -9999);
        r.relation = b.get_text(QStringLiteral("relation"), QStringLiteral("npc"));
        r.class_key = class_key(b);
        r.shield_max = card_num(card, b, QStringLiteral("shield_max"));
        r.hull_max = card_num(card, b, QStringLiteral("hull_max"));
        // The card decides when it has the key at all, even if it says false; only then is the
        // blip's flag ignored.
        r.mending = card && card->contains(QStringLiteral("mending")) ? card->get_bool(QStringLiteral("mending"))
                                                                       : b.get_bool(QStringLiteral("mending"));
        out.append({QStringLiteral("b:") + id, r});
    }
}

// Each pool is compared on its own and only when both readings are known, so a shield gain never
// hides a hull loss. Shield 50 to 20 with hull 100 to 90 gives 30 and 10.
FightFx::Pending FightFx::drops(const Row& old, const Row& now) {
    Pending p;
    if (old.shield >= 0 && now.shield >= 0) p.shield = std::max(0.0, old.shield - now.shield);
    if (old.hull >= 0 && now.hull >= 0) p.hull = std::max(0.0, old.hull - now.hull);
    return p;
}

// Estimates healing beyond natural shield refill. Missing or changed maxima, or a hull that was at
// 0, give nothing, because the two readings can't be compared as one pool. Hull gains count in
// full; a contact's shield gain counts only while it is mending, since contacts carry no refill
// rate.
double FightFx::rises(const Row& old, const Row& now, double dt) {
    if (old.shield_max < 0 || old.hull_max < 0 || now.shield_max < 0 || now.hull_max < 0) return 0.0;
    if (old.shield_max != now.shield_max || old.hull_max != now.hull_max || old.hull == 0.0) return 0.0;
    double heal = 0.0;
    if (old.hull >= 0 && now.hull >= 0) heal += std::max(0.0, now.hull - old.hull);
    if (old.shield >= 0 && now.shield > old.shield) {
        const double rise = now.shield - old.shield;
        if (!now.own) {
            if (now.mending) heal += rise;
        } else {
            // Prefers the time between the two pool_t readings to the local clock, as the shield
            // values belong to those readings.
            const double gap = old.pool_t >= 0 && now.pool_t >= 0 ? now.pool_t - old.pool_t : dt;
            const double passive = std::max(0.0, old.shield_rate) * std::max(0.0, gap);
            // Tolerance for an unexplained gain. With rate 10, gap 1 and maximum 300, passive is
            // 10 and slack 3, so the rise must pass 12.5 + 3 = 15.5: a rise of 20 heals 10, a rise
            // of 15 heals nothing. While mending, the same 15 would heal 5.
            const double slack = std::max(0.5, 0.01 * now.shield_max);
            // A brace_at that appears for the first time also counts as a new brace, since the
            // missing value is -1.
            if (now.mending || now.brace_at - old.brace_at > 0.05) heal += std::max(0.0, rise - passive);
            else if (old.shield_rate >= 0 && rise > passive * 1.25 + slack) heal += rise - passive;
        }
    }
    return heal;
}

// Takes the first SOURCE_CAP matching contacts in row order. It tests the raw relation, so kos has
// to be named beside hostile here.
QStringList FightFx::sources(const QVector<QPair<QString, Row>>& rows, QPoint cell) {
    QStringList out;
    for (const auto& [key, r] : rows) {
        if (out.size() >= SOURCE_CAP) break;
        if (r.own || r.cell != cell) continue;
        if (r.relation == QLatin1String("hostile") || r.relation == QLatin1String("kos") || r.relation == QLatin1String("npc"))
            out << key;
    }
    return out;
}

// The order matters: rows are diffed against the old list, cues released, vanished rows and new
// wrecks collected, the two paired, and only then is the old list replaced. A new layer wipes the
// memory, so its first snapshot only sets the baseline and yields no cues or rings.
void FightFx::note_into(Memory& m, const Dict& snap, double clock, const QHash<QString, Spot>& spots) {
    const QString layer = snap.get_text(QStringLiteral("layer"), QStringLiteral("tier-1"));
    if (!m.valid || m.layer != layer) {
        m = Memory();
        m.valid = true;
        m.layer = layer;
    }
    QVector<QPair<QString, Row>> list;
    rows_of(snap, list);
    QHash<QString, int> index;
    index.reserve(list.size());
    // Holds the last row seen in each group: proof that the group still exists, and the fallback
    // key for its cue.
    QHash<QString, QString> here;
    const double dt = clock - m.seen;
    for (int i = 0; i < list.size(); ++i) {
        const auto& [key, r] = list[i];
        index.insert(key, i);
        const QString group = group_of(key, r);
        here.insert(group, key);
        // Still the previous snapshot's row, because m.list is replaced only near the end.
        const Row* old = m.row(key);
        if (!old) continue;
        const Pending lost = drops(*old, r);
        const double heal = rises(*old, r, dt);
        if (heal > 0.0) {
            m.mend[group] += heal;
            m.hlead[group] = key;
        }
        const bool loss = lost.shield > 0.0 || lost.hull > 0.0;
        if (heal > 0.0 || loss) {
            // Heal-only groups get a pend entry too, as the release loop below walks pend_order
            // alone.
            if (!m.pend.contains(group)) m.pend_order << group;
            Pending& p = m.pend[group];
            p.shield += lost.shield;
            p.hull += lost.hull;
        }
        if (loss) m.rep[group] = key;
    }
    // Looks in the new rows, unlike m.row, so a key whose row has just vanished gives null.
    auto row_at = [&](const QString& key) -> const Row* {
        const auto it = index.constFind(key);
        return it == index.constEnd() ? nullptr : &list[*it].second;
    };
    QVector<QString> keep;
    for (const QString& group : m.pend_order) {
        // A group with no row left loses its unshown amounts instead of showing them in an empty
        // place.
        if (!here.contains(group)) {
            m.pend.remove(group);
            m.mend.remove(group);
            m.heal_next.remove(group);
            m.rep.remove(group);
            m.hlead.remove(group);
            continue;
        }
        Pending& p = m.pend[group];
        const double mend = m.mend.value(group);
        // Small heals keep adding up until they round to at least 1: 0.3 is held back, and a
        // second 0.3 makes 0.6, which is due.
        const bool due = p.shield + p.hull > 0.0 || std::round(mend) >= 1.0;
        if (clock >= m.next.value(group, -INF) && due) {
            const QString rep = m.rep.value(group);
            const QString key = !rep.isEmpty() && row_at(rep) ? rep : here.value(group);
            Cue c;
            c.group = group;
            c.at = clock;
            const Row* shown = row_at(key);
            c.own = shown && shown->own;
            // Damage goes first, but any heal left waiting books the next turn, so steady damage
            // can't starve it. With 20 damage and 8 heal in one snapshot, the damage shows now and
            // the heal in the first snapshot at least SPACING later.
            if (p.shield + p.hull > 0.0 && !(m.heal_next.contains(group) && std::round(mend) >= 1.0)) {
                c.key = key;
                c.shield = p.shield;
                c.hull = p.hull;
                p = Pending();
                if (mend > 0.0) m.heal_next.insert(group);
                if (c.own) c.from = sources(list, shown->cell);
            } else {
                const QString lead = m.hlead.value(group);
                c.key = !lead.isEmpty() && row_at(lead) ? lead : key;
                const Row* healed = row_at(c.key);
                c.own = healed && healed->own;
                c.heal = mend;
                m.mend.remove(group);
                m.hlead.remove(group);
                m.heal_next.remove(group);
            }
            m.cues << c;
            m.next[group] = clock + SPACING;
            // A group with anything left, even a heal too small to show, stays queued for later
            // snapshots.
            if (p.shield + p.hull <= 0.0 && m.mend.value(group) <= 0.0) {
                m.pend.remove(group);
                m.rep.remove(group);
                continue;
            }
        }
        keep << group;
    }
    m.pend_order = keep;
    // An entry outlives its pending amounts until the spacing has passed, so new damage still
    // waits its turn. Erasing idle ones keeps the hash from growing.
    for (auto it = m.next.begin(); it != m.next.end();) {
        const bool gone = !here.contains(it.key());
        const bool idle = clock >= *it && !m.pend.contains(it.key());
        it = gone || idle ? m.next.erase(it) : std::next(it);
    }
    if (m.primed) {
        for (const auto& [key, old] : m.list) {
            if (index.contains(key)) continue;
            Gone g;
            g.cell = old.cell;
            g.relation = old.own ? QStringLiteral("own") : old.relation;
            g.own = old.own;
            g.at = clock;
            // Own ships use the points passed in; contacts use the stack registry. The default
            // Spot means the drawn place is unknown.
            g.spot = old.own ? spots.value(key.mid(2)) : death_spot(key, old);
            m.gone << g;
        }
    }
    QSet<QString> wrecks;
    for (const Var& w : snap.get_array(QStringLiteral("wrecks"))) {
        if (wrecks.size() >= ROW_CAP) break;
        if (!w.is_dict() || w.get_text(QStringLiteral("layer"), layer) != layer) continue;
        const QString id = id_text(w.get(QStringLiteral("id")));
        if (id.isEmpty() || wrecks.contains(id)) continue;
        wrecks.insert(id);
        // Wrecks in the first snapshot are taken as old. Later only ids absent from the previous
        // set count, marked for contacts rather than own ships.
        if (m.primed && !m.wrecks.contains(id))
            m.fresh << Fresh{DrawLayout::cell_of(w.get(QStringLiteral("cell")), {-9999, -9999}), clock, false};
    }
    m.wrecks = wrecks;
    if (snap.contains(QStringLiteral("losses"))) {
        const Array losses = snap.get_array(QStringLiteral("losses"));
        auto text_form = [](const Var& v) { return QString::fromUtf8(engine::json::write(v)); };
        if (m.primed && m.loss && !m.loss->isEmpty()) {
            // Reads from the front until it meets the entry that was first last time, compared by
            // its written JSON. These match only own rows.
            for (int i = 0; i < losses.size() && i < WAIT_CAP; ++i) {
                const Var& l = losses.at(i);
                if (text_form(l) == *m.loss) break;
                if (!l.is_dict() || l.get_text(QStringLiteral("layer"), layer) != layer) continue;
                m.fresh << Fresh{DrawLayout::cell_of(l.get(QStringLiteral("cell")), {-9999, -9999}), clock, true};
            }
        }
        m.loss = losses.isEmpty() ? QString() : text_form(losses.first());
    }
    // Either half may arrive first, so both lists persist between snapshots for up to DEATH_WAIT.
    // A match uses up its wreck or loss, so one wreck can't ring twice. After a removal g stays
    // put, because the next entry has moved into its place.
    for (int g = 0; g < m.gone.size();) {
        const Gone& gone = m.gone[g];
        int hit = -1;
        for (int f = 0; f < m.fresh.size() && hit < 0; ++f) {
            const Fresh& fr = m.fresh[f];
            if (fr.cell == gone.cell && std::abs(fr.at - gone.at) <= DEATH_WAIT && fr.own_only == gone.own) hit = f;
        }
        if (hit < 0) {
            ++g;
            continue;
        }
        m.rings << Ring{gone.cell, gone.spot, gone.relation, clock};
        m.fresh.removeAt(hit);
        m.gone.removeAt(g);
    }
    // The list and its index must be replaced together, since rows holds positions in list. Row
    // pointers taken from the old list end here.
    m.list = std::move(list);
    m.rows = std::move(index);
    m.primed = true;
    m.seen = clock;
    // Drops entries by age, then the oldest beyond the cap. Entries are appended in time order, so
    // the oldest are at the front.
    auto keep_recent = [clock](auto& v, double life, int cap) {
        v.erase(std::remove_if(v.begin(), v.end(), [&](const auto& e) { return clock - e.at > life; }), v.end());
        if (v.size() > cap) v.erase(v.begin(), v.begin() + (v.size() - cap));
    };
    keep_recent(m.gone, DEATH_WAIT, WAIT_CAP);
    keep_recent(m.fresh, DEATH_WAIT, WAIT_CAP);
    keep_recent(m.cues, std::max(NUMBER_S, CALM_HOLD), CUE_KEEP);
    // Over the cap, the oldest heals go first so that damage numbers survive; with no heals left,
    // the oldest cue goes.
    while (m.cues.size() > CUE_CAP) {
        const auto heal = std::find_if(m.cues.begin(), m.cues.end(), [](const Cue& c) { return c.heal > 0.0; });
        m.cues.erase(heal != m.cues.end() ? heal : m.cues.begin());
    }
    keep_recent(m.rings, RING_S, WAIT_CAP);
}

FightFx::Memory& FightFx::memo() {
    static Memory m;
    return m;
}

// Only points drawn within the last two frames are passed on: at frame 100, those from 98 onwards.
// Registry entries for ships no longer listed are erased after note_into, because only then does
// rows describe the new snapshot.
void FightFx::note(const Dict& snap) {
    if (!Pal::new_look()) return;
    Registries& r = reg();
    QHash<QString, Spot> spots;
    for (auto it = r.spots.constBegin(); it != r.spots.constEnd(); ++it)
        if (it->second >= r.frame - 2) spots.insert(it.key(), it->first);
    note_into(memo(), snap, now(), spots);
    for (auto it = r.spots.begin(); it != r.spots.end();)
        it = memo().rows.contains(QStringLiteral("s:") + it.key()) ? std::next(it) : r.spots.erase(it);
}

// Also releases a frozen clock. The frame counter runs on.
void FightFx::clear() {
    memo() = Memory();
    Registries& r = reg();
    r.spots.clear();
    r.stacks.clear();
    r.stacks_at = -1000;
    r.gliding.clear();
    r.frozen.reset();
}

double FightFx::now() {
    const Registries& r = reg();
    return r.frozen ? *r.frozen : double(engine::FrameLoop::instance().msec()) / 1000.0;
}

void FightFx::freeze(double at) { reg().frozen = at; }
int FightFx::frame() { return reg().frame; }
void FightFx::next_frame() { ++reg().frame; }

void FightFx::place(const QString& id, QPointF spot, double radius) {
    if (!Pal::new_look()) return;
    reg().spots.insert(id, {Spot{spot.x(), spot.y(), radius}, reg().frame});
}

// Takes the id with or without its "s:" prefix. The frame argument is the oldest drawing still
// accepted; anything older gives a Spot that isn't ok.
FightFx::Spot FightFx::own_spot(const QString& key, int frame) {
    const auto it = reg().spots.constFind(key.startsWith(QLatin1String("s:")) ? key.mid(2) : key);
    if (it == reg().spots.constEnd() || it->second < frame) return {};
    return it->first;
}

// Starts a new pass: the new stamp outdates earlier entries without clearing the hash. Call it
// before the place_stack calls of that pass.
void FightFx::stacks_begin() { reg().stacks_at = reg().frame; }

void FightFx::place_stack(QPoint cell, int side, int class_key, const Spot& point) {
    Registries& r = reg();
    r.stacks[{cell, stack_code(side, class_key)}] = {point, r.stacks_at};
}

// The pass may be at most two frames old and the entry must carry its stamp, so a stack missing
// from the latest pass isn't found by its old point.
FightFx::Spot FightFx::stack_spot(QPoint cell, const QString& relation, int class_key) {
    const Registries& r = reg();
    if (r.frame - r.stacks_at > 2) return {};
    const auto it = r.stacks.constFind({cell, stack_code(side_index(relation), class_key)});
    if (it == r.stacks.constEnd() || it->second != r.stacks_at) return {};
    return it->first;
}

// A contact more than 0.01 away from the given centre isn't at its stack, so it gets no stack
// point.
FightFx::Spot FightFx::stack_mark(const Dict& npc, QPointF glide, QPointF centre) {
    if (QLineF(glide, centre).length() > 0.01) return {};
    return stack_spot(DrawLayout::cell_of(npc.value(QStringLiteral("cell")), {-9999, -9999}),
                      npc.get_text(QStringLiteral("relation"), QStringLiteral("npc")), class_key(npc));
}

void FightFx::set_gliding(const QSet<QString>& ids) { reg().gliding = ids; }

// Covers damage cues younger than NUMBER_S. The cell comes from the current row, so it follows a
// ship that moved, and a vanished row adds nothing.
QSet<QPoint> FightFx::live_cells(double clock) {
    QSet<QPoint> out;
    const Memory& m = memo();
    for (const Cue& c : m.cues) {
        if (c.heal > 0.0 || clock - c.at >= NUMBER_S) continue;
        if (const Row* r = m.row(c.key)) out.insert(r->cell);
    }
    return out;
}

// A gliding contact was drawn away from its stack, so the stack's point would be wrong for it.
FightFx::Spot FightFx::death_spot(const QString& key, const Row& old) {
    if (reg().gliding.contains(key.mid(2))) return {};
    return stack_spot(old.cell, old.relation, old.class_key);
}
