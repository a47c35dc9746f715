/*
 * Turns choices made on ships, targets, cells and wings into request dictionaries, and lays
 * requests still waiting for confirmation over the snapshot. Ids pass through one text form before
 * they are compared, so a number and its text match. Pending and WingTaps carry state between
 * calls; the other functions work from their arguments alone. Pending's note calls record what was
 * asked, and a later overlay call drops what the snapshot already shows and writes the rest into
 * the dictionary it returns.
 */
#include "hud/ship_choice.h"

#include <algorithm>
#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

QString id_text(const Var& id) {
    switch (id.kind()) {
    case Var::Kind::Text: return id.text();
    case Var::Kind::Int: return QString::number(id.to_int());
    case Var::Kind::Float: {
        // A whole float prints like an integer, so 7.0 and 7 both give "7". The bound stays below
        // 2^53, up to which a double holds every integer exactly; other values get 17 digits,
        // enough to tell any two doubles apart.
        const double f = id.to_float();
        if (std::trunc(f) == f && std::abs(f) < 9e15) return QString::number(qint64(f));
        return QString::number(f, 'g', 17);
    }
    default: return QString();
    }
}

double reinforce_of(const Dict& row) {
    const Var& v = row.value(QStringLiteral("reinforce_at"));
    return v.is_number() ? v.to_float() : ShipChoice::REINFORCE_DEFAULT;
}

// Compares as floating point, so a cell stored as 3 or 3.0 matches alike; anything but a pair of
// numbers is no match.
bool cell_is(const Var& cell, int x, int y) {
    const Array& c = cell.array();
    return c.size() == 2 && c[0].is_number() && c[1].is_number() && c[0].to_float() == x && c[1].to_float() == y;
}

// The fleet's wing selection as slot texts: a list, or one slot as text or number.
QStringList wing_sel_of(const Dict& snap) {
    const Var& sel = snap.get_dict(QStringLiteral("fleet")).value(QStringLiteral("wing_sel"));
    QStringList out;
    if (sel.is_array()) {
        for (const Var& v : sel.array()) out << id_text(v);
    } else if (const QString one = id_text(sel); !one.isEmpty()) {
        out << one;
    }
    return out;
}

QStringList picked_ids(const Dict& snap) {
    QStringList out;
    for (const Var& row : snap.value(QStringLiteral("ships")).array())
        if (row.get_bool(QStringLiteral("picked"))) out << id_text(row.get(QStringLiteral("id")));
    return out;
}

}  // namespace

// An empty result means no such ship, and card_menu and trigger both answer an empty row with
// nothing.
Dict ShipChoice::ship_row(const Dict& snap, const QString& id) {
    for (const Var& row : snap.value(QStringLiteral("ships")).array())
        if (row.is_dict() && id_text(row.get(QStringLiteral("id"))) == id) return row.dict();
    return Dict();
}

QList<ShipChoice::MenuRow> ShipChoice::card_menu(const Dict& row, bool new_look) {
    if (row.empty()) return {};
    QList<MenuRow> out;
    if (new_look) out << MenuRow{INSPECT, QStringLiteral("Inspect")};
    // Rounds because the product can fall just short: 0.29 times 100 comes out slightly under 29
    // and would be cut to 28.
    out << MenuRow{0, QStringLiteral("Reinforce under %1%").arg(qRound(reinforce_of(row) * 100.0))};
    out << MenuRow{SOONER, QStringLiteral("Reinforce sooner (+10%)")};
    out << MenuRow{LATER, QStringLiteral("Reinforce later (-10%)")};
    out << MenuRow{0, QString()};
    out << MenuRow{JAM, QStringLiteral("Auto Jam what locks a wing-mate"), true, row.get_bool(QStringLiteral("trig_jam"))};
    out << MenuRow{GRAPPLE, QStringLiteral("Auto Grapple a target that leaves"), true,
                   row.get_bool(QStringLiteral("trig_grapple"))};
    return out;
}

// Rounds down to a tenth, so 0.85 gives 0.8. A value that is not finite falls back to the default
// ceiling, and the result is never negative, which trigger's clamp needs for a valid range.
double ShipChoice::reinforce_ceiling(double balance_max) {
    if (!std::isfinite(balance_max)) balance_max = REINFORCE_CEILING;
    // A hair over the tenth so that 0.9 stored as 0.8999… still counts as 0.9.
    return std::max(0.0, std::floor(balance_max * 10.0 + 1e-9) / 10.0);
}

Dict ShipChoice::trigger(int item, const QString& ship, const Dict& row, double ceiling) {
    if (row.empty()) return Dict();
    Dict out{{"op", "trigger"}, {"ship", ship}};
    switch (item) {
    case SOONER:
    case LATER: {
        const double step = item == SOONER ? 0.1 : -0.1;
        // Clamps first, then rounds to a tenth so that repeated steps gather no floating point
        // drift. From 0.9 with a ceiling of 0.9, sooner stays at 0.9.
        const double v = std::clamp(reinforce_of(row) + step, 0.0, ceiling);
        out.insert(QStringLiteral("reinforce_at"), std::round(v * 10.0) / 10.0);
        return out;
    }
    // The request carries the opposite of the flag in the row, so the row must be current or the
    // switch goes the wrong way.
    case JAM: out.insert(QStringLiteral("jam"), !row.get_bool(QStringLiteral("trig_jam"))); return out;
    case GRAPPLE: out.insert(QStringLiteral("grapple"), !row.get_bool(QStringLiteral("trig_grapple"))); return out;
    default: return Dict();
    }
}

Dict ShipChoice::pick(const Dict& snap, const QString& id) {
    // The ids go out as text, in the snapshot's order, as the other card requests name ships.
    Array list;
    bool seen = false;
    for (const Var& row : snap.value(QStringLiteral("ships")).array()) {
        if (!row.is_dict()) continue;
        const Var& rid = row.get(QStringLiteral("id"));
        const bool mine = id_text(rid) == id;
        seen = seen || mine;
        if (row.get_bool(QStringLiteral("picked")) != mine) list << Var(id_text(rid));
    }
    // A ship absent from the snapshot is still named in the request.
    if (!seen) list << Var(id);
    return Dict{{"op", "pick"}, {"ships", Var(list)}};
}

ShipChoice::Attack ShipChoice::attack(const Dict& active_row, const QString& target, bool solo_attack,
                                      const QString& view_wing) {
    // While another wing is viewed, the order goes to that wing and the active ship's lock is not
    // looked at. A solo attack then yields no order, only the reason to show.
    if (!view_wing.isEmpty()) {
        if (solo_attack)
            return {Dict(), QStringLiteral("Your active ship fires only in its own sector. Esc returns to it.")};
        return {Dict{{"op", "wing_focus"}, {"target", target}, {"wings", Var(Array{Var(view_wing)})}}, QString()};
    }
    // Attacking the target already locked means stop, whether solo or not. The check for an empty
    // target matters because a missing lock also reads as empty text, and the two would match and
    // send a stand.
    if (id_text(active_row.value(QStringLiteral("lock_target"))) == target && !target.isEmpty())
        return {Dict{{"op", "stand"}}, QString()};
    return {solo(Dict{{"op", "attack"}, {"target", target}}, solo_attack), QString()};
}

Dict ShipChoice::hold(bool solo_hold) { return solo(Dict{{"op", "stand"}}, solo_hold); }

Dict ShipChoice::solo(Dict order, bool on) {
    if (on) order.insert(QStringLiteral("solo"), true);
    return order;
}

std::optional<ShipChoice::Context> ShipChoice::context_order(const Dict& snap, int x, int y) {
    // No value means the click does nothing, unlike a context that holds either a target id or a
    // move order.
    if (snap.get_bool(QStringLiteral("docked"))) return std::nullopt;
    for (const Var& row : snap.value(QStringLiteral("npcs")).array()) {
        if (!row.is_dict() || !cell_is(row.get(QStringLiteral("cell")), x, y)) continue;
        // Stations and pilots who are not hostile are passed over rather than ending the search,
        // so a later entry in the same cell can still be the target. If none qualifies, the click
        // becomes a move to that cell.
        if (row.get_bool(QStringLiteral("station"))) continue;
        const bool pilot = row.get_bool(QStringLiteral("pilot"));
        if (pilot && row.get_text(QStringLiteral("relation")) != QLatin1String("hostile")) continue;
        return Context{Dict(), id_text(row.get(QStringLiteral("id")))};
    }
    return Context{Dict{{"op", "move"}, {"goal", Var(Array{Var(x), Var(y)})}}, QString()};
}

QList<Dict> ShipChoice::wing_requests(const QString& slot, const QString& mode) {
    // Slot 0 is tested before the mode, so it selects even in assign or add mode.
    if (slot == QLatin1String("0")) return {Dict{{"op", "wing_select"}, {"slot", "0"}}};
    if (mode == QLatin1String("assign")) return {Dict{{"op", "wing_set"}, {"slot", slot}}};
    if (mode == QLatin1String("add")) return {Dict{{"op", "wing_select"}, {"slot", slot}, {"add", true}}};
    return {Dict{{"op", "wing_select"}, {"slot", slot}}};
}

Dict ShipChoice::Pending::overlay(const Dict& snap) {
    if (empty()) return snap;
    std::optional<QStringList> wing_sel;
    if (!wing_asks_.isEmpty()) {
        const QStringList shown = wing_sel_of(snap);
        // A match confirms that ask and the ones before it, while later asks stay open. With asks
        // [2] and [2,3], a snapshot showing [2] drops the first, makes [2] the new base and still
        // displays [2,3]. A snapshot that equals only the base is taken as not answered yet.
        const qsizetype at = wing_asks_.lastIndexOf(shown);
        if (at >= 0) {
            wing_asks_.erase(wing_asks_.begin(), wing_asks_.begin() + at + 1);
            wing_base_ = shown;
        } else if (shown != wing_base_) {
            wing_asks_.clear();  // the server settled on another selection
        }
        if (!wing_asks_.isEmpty()) wing_sel = wing_asks_.last();
    }
    const QStringList shown = picked_ids(snap);
    // Both lists are sorted copies, so the order of ships does not delay the confirmation.
    if (picks_ && [&] {
            QStringList a = *picks_, b = shown;
            std::sort(a.begin(), a.end());
            std::sort(b.begin(), b.end());
            return a == b;
        }())
        picks_.reset();
    Array ships = snap.value(QStringLiteral("ships")).array();
    bool changed = false;
    for (Var& row : ships) {
        if (!row.is_dict()) continue;
        const QString id = id_text(row.get(QStringLiteral("id")));
        if (reinforce_.contains(id)) {
            const double asked = reinforce_.value(id);
            // The key must be present as well as equal: a missing threshold reads as the default,
            // which would otherwise confirm a request for that same value.
            if (std::abs(reinforce_of(row.dict()) - asked) < 1e-9 && row.has(QStringLiteral("reinforce_at"))) {
                reinforce_.remove(id);
            } else {
                row.dict_ref().insert(QStringLiteral("reinforce_at"), asked);
                changed = true;
            }
        }
        if (picks_) {
            const bool want = picks_->contains(id);
            if (row.get_bool(QStringLiteral("picked")) != want) {
                row.dict_ref().insert(QStringLiteral("picked"), want);
                changed = true;
            }
        }
    }
    if (!changed && !wing_sel) return snap;
    Dict out = snap;
    if (changed) out.insert(QStringLiteral("ships"), Var(ships));
    if (wing_sel) {
        Dict fleet = snap.get_dict(QStringLiteral("fleet"));
        Array sel;
        for (const QString& slot : *wing_sel) sel.append(Var(slot));
        fleet.insert(QStringLiteral("wing_sel"), Var(sel));
        out.insert(QStringLiteral("fleet"), Var(fleet));
    }
    return out;
}

void ShipChoice::Pending::note_pick(const Dict& request) {
    QStringList ids;
    for (const Var& v : request.value(QStringLiteral("ships")).array()) ids << id_text(v);
    picks_ = ids;
}

void ShipChoice::Pending::note_trigger(const Dict& request) {
    const Var& v = request.value(QStringLiteral("reinforce_at"));
    if (v.is_number()) reinforce_.insert(request.get_text(QStringLiteral("ship")), v.to_float());
}

void ShipChoice::Pending::note_wing(const Dict& request, const Dict& snap) {
    if (request.get_text(QStringLiteral("op")) != QLatin1String("wing_select")) return;
    // The base is what the snapshot showed before the first open ask; overlay needs it to tell an
    // unanswered request from a different outcome.
    if (wing_asks_.isEmpty()) wing_base_ = wing_sel_of(snap);
    if (request.value(QStringLiteral("slots")).is_array()) {
        QStringList slots;
        for (const Var& v : request.value(QStringLiteral("slots")).array()) slots << id_text(v);
        wing_asks_.append(slots);
        return;
    }
    const QString slot = id_text(request.value(QStringLiteral("slot")));
    if (slot.isEmpty() || slot == QLatin1String("0")) {
        wing_asks_.append(QStringList());
        return;
    }
    if (request.get_bool(QStringLiteral("add"))) {
        // Builds on the newest ask rather than the snapshot, so quick additions pile up: from [1],
        // adding 2 and then 3 gives [1,2] and [1,2,3].
        QStringList now = wing_asks_.isEmpty() ? wing_sel_of(snap) : wing_asks_.last();
        if (!now.contains(slot)) now << slot;
        wing_asks_.append(now);
        return;
    }
    wing_asks_.append(QStringList{slot});
}

bool ShipChoice::WingTaps::tap(int number, qint64 now_ms) {
    // The last test rejects a time earlier than the previous tap, whose negative difference would
    // otherwise pass as a quick one.
    const bool twice = number == last_ && now_ms - at_ < DOUBLE_TAP_MS && now_ms >= at_;
    last_ = number;
    at_ = now_ms;
    return twice;
}
