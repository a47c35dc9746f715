/*
 * Reads snapshot dictionaries and derives threat cells, the combat flag and the docked flag. scan
 * sorts contacts and blips by where they lie relative to own_cells, while test receives the
 * nearby-hostile answer as an argument and adds ship activity and recent losses. test compares
 * each snapshot with the pools kept in seen, so snapshots must arrive in order and on one clock.
 * Both test and DockedState::sync report true on a change alone.
 */
#include "hud/combat_state.h"

#include "art/balance_values.h"
#include "kit/kit.h"
#include "map/hex_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

QString id_of(const Var& id)
{
    if (id.is_text()) return id.text();
    if (id.is_number()) return QString::number(id.to_int());
    return QString();
}

// Leaves out untouched on failure, so callers set their own default cell beforehand.
bool cell_of(const Var& v, QPoint* out)
{
    if (!v.is_array() || v.array().size() < 2 || !v.array()[0].is_number() || !v.array()[1].is_number()) return false;
    *out = QPoint(int(v.array()[0].to_int()), int(v.array()[1].to_int()));
    return true;
}

// One hex step changes two cube coordinates by 1, hence the halving: differences of 2, -1 and -1
// sum to 4, which is 2 steps.
int hex_distance(QPoint a, QPoint b)
{
    const HexGrid::Cube p = HexGrid::cube_of(a);
    const HexGrid::Cube q = HexGrid::cube_of(b);
    return (std::abs(p.q - q.q) + std::abs(p.r - q.r) + std::abs(p.s - q.s)) / 2;
}

bool hostile_word(const QString& relation)
{
    return relation == QLatin1String("hostile") || relation == QLatin1String("kos");
}

bool ship_busy(const Dict& d)
{
    return d.get_bool(QStringLiteral("firing")) || Kit::left_in(Var(d), QStringLiteral("lock_at")) > 0.0 ||
           d.get_bool(QStringLiteral("recent_hurt"));
}

}  // namespace

QSet<QPoint> CombatState::own_cells(const Dict& snap)
{
    const QString layer = snap.get_text(QStringLiteral("layer"));
    QSet<QPoint> out;
    for (const Var& row : snap.get_array(QStringLiteral("ships"))) {
        if (!row.is_dict()) continue;
        const Dict& d = row.dict();
        if (!d.get_bool(QStringLiteral("in_space"), true)) continue;
        if (d.get_text(QStringLiteral("layer")) != layer) continue;
        QPoint c(8, 8);
        cell_of(d.value(QStringLiteral("cell")), &c);
        out.insert(c);
    }
    return out;
}

qint64 CombatState::linger_ms()
{
    const double s = Balance::num(QStringLiteral("gear_powers.COMBAT_WINDOW"), 5.0);
    // Rounding a NaN or infinite value to an integer has no defined result, so the constant stands
    // in; a normal 2.5 gives 2500.
    if (!std::isfinite(s)) return COMBAT_LINGER_MS;
    return std::max<qint64>(0, qint64(std::llround(s * 1000.0)));
}

bool CombatState::fight_busy(const Dict& snap)
{
    for (const Var& row : snap.get_array(QStringLiteral("ships"))) {
        if (!row.is_dict()) continue;
        const Dict& d = row.dict();
        if (ship_busy(d) || d.get_text(QStringLiteral("phase")) == QLatin1String("travel")) return true;
    }
    return false;
}

CombatState::Scan CombatState::scan(const Dict& snap)
{
    Scan s;
    const Array npcs = snap.get_array(QStringLiteral("npcs"));
    const Array blips = snap.get_array(QStringLiteral("blips"));
    // Blips go in after npcs, so an id present in both lists ends with the blip's cell. Rows with
    // no usable id share the empty key, which is removed afterwards.
    for (const Array* list : {&npcs, &blips})
        for (const Var& row : *list)
            if (row.is_dict()) s.at.insert(id_of(row.dict().value(QStringLiteral("id"))), row.dict().value(QStringLiteral("cell")));
    s.at.remove(QString());
    const QSet<QPoint> own = own_cells(snap);
    for (const Var& row : npcs) {
        if (!row.is_dict()) continue;
        const Dict& d = row.dict();
        QPoint c(0, 0);
        // An npc without a readable cell counts as 0,0, unlike own ships, which default to 8,8.
        cell_of(d.value(QStringLiteral("cell")), &c);
        if (!own.contains(c)) continue;
        // Anything without the pilot flag counts as a contact whatever its relation; a pilot
        // counts only when hostile or kos.
        if (!d.get_bool(QStringLiteral("pilot")) || hostile_word(d.get_text(QStringLiteral("relation")))) s.contacts.insert(c);
    }
    for (const Var& row : blips) {
        if (!row.is_dict()) continue;
        const Dict& d = row.dict();
        QPoint c;
        if (!cell_of(d.value(QStringLiteral("cell")), &c) || own.contains(c)) continue;
        const QString rel = d.get_text(QStringLiteral("relation"), QStringLiteral("npc"));
        // A blip that carries no relation was given "npc" above and so passes as a threat.
        if (rel != QLatin1String("npc") && !hostile_word(rel)) continue;
        if (d.get_text(QStringLiteral("faction")) == QLatin1String("constabulary")) continue;
        bool one_out = false;
        for (const QPoint& o : own)
            if (hex_distance(o, c) == 1) one_out = true;
        if (!one_out) continue;
        // Two blips in one cell add one danger cell but raise near by 2.
        s.danger.insert(c);
        ++s.near;
    }
    return s;
}

// The first sight of a ship only records its pools, since a loss needs an earlier value to compare
// with.
bool CombatState::test(const Dict& snap, bool hostile_near, qint64 now_ms, qint64 window_ms)
{
    const bool docked = snap.get_bool(QStringLiteral("docked"));
    bool busy = false;
    QHash<QString, QPair<double, double>> now_seen;
    for (const Var& row : snap.get_array(QStringLiteral("ships"))) {
        if (!row.is_dict()) continue;
        const Dict& d = row.dict();
        const QString id = id_of(d.value(QStringLiteral("id")));
        const double hull = Kit::hull_now(row);
        const double shield = Kit::shield_now(row);
        const auto before = seen.constFind(id);
        // The 0.5 margin ignores small changes: from 100, a hull of 99.6 is no hit and 99.4 is.
        // Docked ships are still recorded below, so undocking compares with current pools.
        if (!docked && before != seen.constEnd() && (hull < before->first - 0.5 || shield < before->second - 0.5))
            hurt_at = now_ms;
        if (ship_busy(d)) busy = true;
        now_seen.insert(id, {hull, shield});
    }
    // Replacing the whole table drops ships that have left the snapshot.
    seen = now_seen;
    // Hurt at 1000 with a window of 5000, the state lingers at 5999 and ends at 6000; a window of
    // 0 never lingers.
    const bool lingering = hurt_at && now_ms - *hurt_at < window_ms;
    const bool on = hostile_near || busy || lingering;
    if (on == in_combat) return false;
    in_combat = on;
    return true;
}

bool DockedState::sync(const Dict& snap)
{
    const bool docked = snap.get_bool(QStringLiteral("docked"));
    if (docked == is_docked) return false;
    is_docked = docked;
    const Var& st = snap.value(QStringLiteral("station"));
    // The station is taken from the snapshot that flipped the flag, and emptied on undocking.
    station = docked && st.is_dict() ? st.dict() : Dict();
    return true;
}
