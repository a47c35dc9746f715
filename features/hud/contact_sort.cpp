/*
 * Chooses, groups and orders contact rows for the lists. in_view narrows the snapshot's npcs to
 * one cell, split deals them into friendly, police and main groups, and sorted or friendly_sorted
 * puts a group in display order. sorted also stamps each row with its lock and tracking state from
 * the Context, so its output is more than a reordering. Nothing is kept between calls, and the
 * input arrays are left unchanged.
 */
#include "hud/contact_sort.h"

#include "hud/station_card.h"

#include <algorithm>
#include <numeric>
#include <vector>

using engine::Array;
using engine::Dict;
using engine::Var;

// A blip is never a threat here, and a row without the pilot flag always is unless it is a blip;
// relation matters for pilots alone.
bool ContactSort::is_threat(const Dict& row)
{
    if (row.get_bool(QStringLiteral("blip"))) return false;
    if (!row.get_bool(QStringLiteral("pilot"))) return true;
    const QString rel = row.get_text(QStringLiteral("relation"));
    return rel == QLatin1String("hostile") || rel == QLatin1String("kos");
}

bool ContactSort::is_friendly_pilot(const Dict& row)
{
    const QString rel = row.get_text(QStringLiteral("relation"));
    return row.get_bool(QStringLiteral("pilot")) && (rel == QLatin1String("friendly") || rel == QLatin1String("fireteam"));
}

bool ContactSort::is_police(const Dict& row)
{
    return row.get_text(QStringLiteral("faction")) == QLatin1String("constabulary");
}

// Turns a numeric 7 and the text "7" into the same key. Any other kind gives an empty text, which
// callers treat as having no id.
QString ContactSort::id_text(const Var& id)
{
    if (id.is_text()) return id.text();
    if (id.is_number()) return QString::number(id.to_int());
    return QString();
}

// Takes the first numeric value of lock_total, then lock, and falls back to 2.
double ContactSort::lock_total_of(const Dict& ship)
{
    for (const char* key : {"lock_total", "lock"}) {
        const Var& v = ship.value(QString::fromLatin1(key));
        if (v.is_number()) return v.to_float();
    }
    return 2.0;
}

Array ContactSort::sorted(const Array& rows, const Context& c)
{
    // Sort keys are worked out once per row, so the comparison needs no dictionary lookups.
    struct Entry {
        Dict row;
        bool threat_last = false;  // in combat, a row that is no threat
        bool unmarked = false;
        double hull = 0.0;
        QString text;  // the name, or the id under "lock"
        qsizetype at = 0;
    };
    std::vector<Entry> list;
    list.reserve(size_t(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (!rows[i].is_dict()) continue;
        Dict row = rows[i].dict();
        const QString id = id_text(row.value(QStringLiteral("id")));
        if (id.isEmpty()) continue;
        // The empty check keeps an unset lock from counting as a match; a locked row is also
        // marked, even if it is not the tracked one.
        const bool locking = !c.lock.isEmpty() && id == c.lock;
        const bool marked = locking || (!c.tracked.isEmpty() && id == c.tracked);
        row.insert(QStringLiteral("marked"), marked);
        row.insert(QStringLiteral("locking"), locking);
        if (locking) {
            row.insert(QStringLiteral("my_lock_at"), c.lock_at);
            row.insert(QStringLiteral("my_lock_total"), c.lock_total);
        } else {
            // Rows may arrive with these fields already set; erasing them leaves the lock timer on
            // the locked row alone.
            row.erase(QStringLiteral("my_lock_at"));
            row.erase(QStringLiteral("my_lock_total"));
        }
        Entry e;
        e.threat_last = c.in_combat && !is_threat(row);
        e.unmarked = !marked;
        const Var& hull = row.value(QStringLiteral("hull"));
        // The key is a share of the hull, so 50 of 200 (0.25) comes before 30 of 100 (0.3). A row
        // with no hull number gets a huge value and sinks below known ones, and the floor of 1
        // avoids dividing by zero.
        e.hull = (hull.is_number() ? hull.to_float() : 1000000000.0) /
                 std::max(1.0, row.value(QStringLiteral("hull_max")).to_float(1.0));
        // A missing name becomes "~", which sorts after plain letters and digits.
        e.text = c.sort == QLatin1String("name") ? row.get_text(QStringLiteral("name"), QStringLiteral("~")) : id;
        e.at = i;
        e.row = std::move(row);
        list.push_back(std::move(e));
    }
    const QString mode = c.sort;
    // In combat, threats come first in every mode. Marked rows are lifted only in the default
    // mode, where ids compare as text, so "10" precedes "9". The sort is stable, so equal hull
    // shares or names keep their incoming order.
    std::stable_sort(list.begin(), list.end(), [&mode](const Entry& a, const Entry& b) {
        if (a.threat_last != b.threat_last) return b.threat_last;
        if (mode == QLatin1String("hull")) {
            if (a.hull != b.hull) return a.hull < b.hull;
        } else if (mode == QLatin1String("name")) {
            if (a.text != b.text) return a.text < b.text;
        } else {
            if (a.unmarked != b.unmarked) return b.unmarked;
            if (a.text != b.text) return a.text < b.text;
        }
        return false;
    });
    Array out;
    out.reserve(qsizetype(list.size()));
    for (Entry& e : list) out.append(Var(std::move(e.row)));
    return out;
}

Array ContactSort::friendly_sorted(const Array& rows)
{
    Array out = rows;
    std::stable_sort(out.begin(), out.end(), [](const Var& a, const Var& b) {
        const QString na = a.get_text(QStringLiteral("name"), QStringLiteral("~"));
        const QString nb = b.get_text(QStringLiteral("name"), QStringLiteral("~"));
        if (na != nb) return na < nb;
        // Ids settle equal names, so two contacts with the same name do not swap places when the
        // snapshot order changes.
        return id_text(a.dict().value(QStringLiteral("id"))) < id_text(b.dict().value(QStringLiteral("id")));
    });
    return out;
}

QString ContactSort::big_threat(const Array& rows, const Context& c, bool new_look, bool phone)
{
    if (!new_look || phone || !c.in_combat) return QString();
    // The lock is tried before the tracked contact, but it must be a threat in these rows: with a
    // friendly pilot locked and a hostile tracked, the tracked id is returned.
    for (const QString& want : {c.lock, c.tracked}) {
        if (want.isEmpty()) continue;
        for (const Var& row : rows)
            if (row.is_dict() && id_text(row.dict().value(QStringLiteral("id"))) == want && is_threat(row.dict()))
                return want;
    }
    return QString();
}

ContactSort::Split ContactSort::split(const Array& rows)
{
    Split s;
    for (const Var& row : rows) {
        if (!row.is_dict()) continue;
        // Tested before police, so a friendly pilot of the constabulary lands in the friendly
        // group. Neutral pilots fall through to main together with the threats.
        if (is_friendly_pilot(row.dict())) s.friendly.append(row);
        else if (is_police(row.dict())) s.police.append(row);
        else s.main.append(row);
    }
    return s;
}

namespace {

bool same_cell(const Var& a, const Var& b)
{
    if (!a.is_array() || !b.is_array() || a.array().size() < 2 || b.array().size() < 2) return false;
    return a.array()[0].to_int() == b.array()[0].to_int() && a.array()[1].to_int() == b.array()[1].to_int();
}

}  // namespace

// Tries the viewed wing's cell, then the active ship's cell, and returns all npcs when the fleet
// has no wings table or no active ship is in space.
Array ContactSort::in_view(const Dict& snap, const QString& view_wing, bool* wing_gone)
{
    if (wing_gone) *wing_gone = false;
    const Array npcs = snap.get_array(QStringLiteral("npcs"));
    const Dict fleet = snap.get_dict(QStringLiteral("fleet"));
    if (!fleet.value(QStringLiteral("wings")).is_dict()) return npcs;
    auto rows_at = [&npcs](const Var& cell) {
        Array out;
        for (const Var& row : npcs)
            if (row.is_dict() && same_cell(row.dict().value(QStringLiteral("cell")), cell)) out.append(row);
        return out;
    };
    if (!view_wing.isEmpty()) {
        const Dict wing = fleet.get_dict(QStringLiteral("wings")).get_dict(view_wing);
        const Var& cell = wing.value(QStringLiteral("cell"));
        // A wing needs ships present and a usable cell. Otherwise wing_gone is raised and the view
        // falls back to the active ship, so the caller still gets rows.
        if (wing.get_int(QStringLiteral("present")) > 0 && cell.is_array() && cell.array().size() >= 2) return rows_at(cell);
        if (wing_gone) *wing_gone = true;
    }
    const Dict ship = StationCard::active_ship(snap);
    if (ship.empty() || !ship.get_bool(QStringLiteral("in_space"), true)) return npcs;
    const Var& cell = ship.value(QStringLiteral("cell"));
    // A ship without a cell counts as standing at 8,8, the same default as in
    // CombatState::own_cells.
    return rows_at(cell.is_array() ? cell : Var(Array{8, 8}));
}

// Rows stay in snapshot order. Dropping those without an id makes the count agree with what
// sorted() would return for them.
Array ContactSort::main_cards(const Dict& snap, const QString& view_wing)
{
    Array out;
    // As sorted() keeps them: rows with an id.
    for (const Var& row : split(in_view(snap, view_wing)).main)
        if (!id_text(row.dict().value(QStringLiteral("id"))).isEmpty()) out.append(row);
    return out;
}

QString ContactSort::contacts_head(int rows, const QString& wing)
{
    QString head = rows == 0 ? QStringLiteral("Contacts  none") : QStringLiteral("Contacts  %1").arg(rows);
    if (!wing.isEmpty()) {
        QString letter = QStringLiteral("?");
        if (wing == QLatin1String("0")) letter = QStringLiteral("Unassigned");
        else if (wing.size() == 1 && wing >= QLatin1String("1") && wing <= QLatin1String("4")) letter = wing;
        head += QStringLiteral("  ·  Wing ") + letter;
    }
    return head;
}

QString ContactSort::empty_text(bool docked, bool danger)
{
    // Docked wins over danger, so the hint about red hexes appears only in space.
    if (docked) return QStringLiteral("Docked: no contacts.");
    if (danger) return QStringLiteral("No contacts in your sectors.\nPulsing red hexes mark threats.");
    return QStringLiteral("No contacts in your sectors.");
}
