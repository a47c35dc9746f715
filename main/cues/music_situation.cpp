/*
 * Derives the wanted music and the nearby contacts from a snapshot, keeping no state between
 * calls. decide() picks the title or the map layer and asks fighting() for the combat flag;
 * _hostiles_here() separately matches contacts to own ships by cell text.
 */
#include "main/cues/music_situation.h"

#include "art/art.h"

#include "kit/kit.h"

#include <QSet>

#include <algorithm>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// A cell as "col,row"; fallback when the row has no two-number cell.
QString cell_of(const Var& row, int fallback_col, int fallback_row) {
    const Var& cell = row.is_dict() ? row.get("cell") : engine::null_var();
    if (cell.is_array() && cell.array().size() >= 2 && cell.array().at(0).is_number() &&
        cell.array().at(1).is_number())
        return QStringLiteral("%1,%2").arg(cell.array().at(0).to_int()).arg(cell.array().at(1).to_int());
    return QStringLiteral("%1,%2").arg(fallback_col).arg(fallback_row);
}

}  // namespace

bool MusicSituation::fighting(const Dict& snap) {
    if (snap.get_bool(QStringLiteral("docked"))) return false;
    const Var& ships = snap.value(QStringLiteral("ships"));
    if (!ships.is_array()) return false;
    for (const Var& row : ships.array()) {
        if (!row.is_dict()) continue;
        if (row.get_bool(QStringLiteral("firing")) || row.get_bool(QStringLiteral("recent_hurt"))) return true;
        // A lock counts only while time is left on it; a lock_at that has run out doesn't keep
        // combat on.
        if (Kit::left_in(row, QStringLiteral("lock_at")) > 0.0) return true;
    }
    return false;
}

MusicSituation::Want MusicSituation::decide(const Dict& snap, bool login_visible) {
    Want want;
    if (login_visible || snap.empty()) {
        // The other fields keep their defaults, so all title results compare equal whatever the
        // snapshot holds.
        want.title = true;
        return want;
    }
    want.layer = Art::snap_key(snap);
    want.docked = snap.get_bool(QStringLiteral("docked"));
    want.combat = fighting(snap);
    return want;
}

Dict MusicSituation::_hostiles_here(const Dict& snap) {
    QSet<QString> cells;
    const Var& ships = snap.value(QStringLiteral("ships"));
    if (ships.is_array()) {
        for (const Var& row : ships.array()) {
            if (!row.is_dict()) continue;
            const Var& in_space = row.get(QStringLiteral("in_space"));
            // Only an explicit false excludes a ship; a row without the flag counts as in space.
            if (in_space.is_bool() && !in_space.to_bool()) continue;
            cells.insert(cell_of(row, 8, 8));
        }
    }
    Dict out;
    const Var& npcs = snap.value(QStringLiteral("npcs"));
    if (cells.isEmpty() || !npcs.is_array()) return out;
    for (const Var& row : npcs.array()) {
        if (!row.is_dict() || row.get_bool(QStringLiteral("pilot"))) continue;
        // The fallbacks differ on purpose of matching: a ship without a cell counts as "8,8" and a
        // contact without one as "0,0", so two missing cells don't meet.
        if (!cells.contains(cell_of(row, 0, 0))) continue;
        const Var& id = row.get(QStringLiteral("id"));
        const QString key = id.is_text() ? id.text() : id.is_number() ? QString::number(id.to_int()) : QString();
        if (key.isEmpty()) continue;
        const double hull = row.get_float(QStringLiteral("hull"), 1.0);
        const double hull_max = row.get_float(QStringLiteral("hull_max"), 1.0);
        // A divisor of at least 1 avoids dividing by zero. Hull 50 of 200 gives 0.25, but the
        // result isn't clamped: hull 5 with maximum 0 gives 5.
        out.insert(key, Var(hull / std::max(hull_max, 1.0)));
    }
    return out;
}
