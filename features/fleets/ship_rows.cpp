/*
 * Turns raw snapshot dictionaries into the keys and values that ship and contact cards show. No
 * state is kept here: results are returned, and derived keys go into copies, so the snapshot stays
 * as it was. Own ships pass through derive_ships, which uses label and beacons. Contacts pass
 * through derive_contact, which takes the active ship's row and the tracked id as arguments.
 * lock_left and lock_total prefer the my_lock keys written there, so a contact must be derived
 * before they can reflect the player's own lock.
 */
#include "fleets/ship_rows.h"

#include "fleets/fleet_text.h"
#include "kit/kit.h"

#include <QPoint>
#include <QSet>

#include <algorithm>
#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// On false, out is left untouched. Entries past the second are ignored, and fractions are cut
// toward zero, so 3.9 becomes 3.
bool cell_of(const Var& v, QPoint* out)
{
    if (!v.is_array() || v.array().size() < 2) return false;
    const Var& a = v.array()[0];
    const Var& b = v.array()[1];
    if (!a.is_number() || !b.is_number()) return false;
    *out = QPoint(int(a.to_float()), int(b.to_float()));
    return true;
}

}  // namespace

QString ShipRows::label(const Dict& row)
{
    // Emptiness is tested after plain has run, so a custom name that it reduces to nothing falls
    // through to name.
    const QString own = FleetText::plain(row.get_text(QStringLiteral("custom_name")));
    if (!own.isEmpty()) return own;
    const QString name = FleetText::plain(row.get_text(QStringLiteral("name")));
    return name.isEmpty() ? QStringLiteral("Ship") : name;
}

qint64 ShipRows::beacons(const Dict& snap)
{
    const Var& m = snap.value(QStringLiteral("materials"));
    if (!m.is_dict()) return 0;
    qint64 n = 0;
    // Each count is floored at zero before adding, so a negative one cannot cancel the others: -2,
    // 3 and 0 give 3.
    for (const char* k : {"beacon_raiders", "beacon_sentries", "beacon_breakers"})
        n += std::max<qint64>(0, m.dict().get_int(QLatin1String(k)));
    return n;
}

Dict ShipRows::active_ship(const Dict& snap)
{
    Dict first;
    bool have = false;
    for (const Var& v : snap.get_array(QStringLiteral("ships"))) {
        if (!v.is_dict()) continue;
        if (v.dict().get_bool(QStringLiteral("selected"))) return v.dict();
        if (!have) first = v.dict(), have = true;
    }
    return first;
}

Array ShipRows::derive_ships(const Dict& snap)
{
    // Contact cells are gathered once up front, so each ship below needs only a set lookup.
    QSet<QPair<int, int>> contact_cells;
    for (const Var& v : snap.get_array(QStringLiteral("npcs"))) {
        QPoint c;
        if (v.is_dict() && cell_of(v.dict().value(QStringLiteral("cell")), &c)) contact_cells.insert({c.x(), c.y()});
    }
    const bool beacon = beacons(snap) > 0;
    Array out;
    int n = 0;
    for (const Var& v : snap.get_array(QStringLiteral("ships"))) {
        if (!v.is_dict()) continue;
        Dict row = v.dict();
        row.insert(QStringLiteral("label"), label(row));
        // A row without an id uses up no number: ids A, empty, B give A key 1 and B key 2.
        if (!FleetText::id_of(row.value(QStringLiteral("id"))).isEmpty()) {
            ++n;
            row.insert(QStringLiteral("key"), qint64(n % 10));
        }
        row.insert(QStringLiteral("beacon_ready"), beacon && row.get_bool(QStringLiteral("dreadnought")));
        QPoint c;
        // The order matters: c holds a cell only once cell_of has succeeded. A missing in_space
        // counts as true.
        const bool here = row.get_bool(QStringLiteral("in_space"), true) &&
                          cell_of(row.value(QStringLiteral("cell")), &c) && contact_cells.contains({c.x(), c.y()});
        row.insert(QStringLiteral("contact"), here);
        out << Var(std::move(row));
    }
    return out;
}

QString ShipRows::tracked_id(const Dict& snap, const QString& view_wing)
{
    // A viewed wing without a focus does not fall back to the track id.
    if (!view_wing.isEmpty()) {
        const Dict wing = snap.get_dict(QStringLiteral("fleet")).get_dict(QStringLiteral("wings")).get_dict(view_wing);
        return FleetText::id_of(wing.value(QStringLiteral("focus")));
    }
    return FleetText::id_of(snap.get_dict(QStringLiteral("track")).value(QStringLiteral("id")));
}

Dict ShipRows::derive_contact(const Dict& row, const Dict& active, const QString& tracked)
{
    if (is_ally(row)) return row;
    Dict out = row;
    const QString id = FleetText::id_of(row.value(QStringLiteral("id")));
    const QString target = FleetText::id_of(active.value(QStringLiteral("lock_target")));
    // Without the empty check, a contact with no id would match an active ship that has no lock
    // target.
    const bool locking = !id.isEmpty() && id == target;
    if (locking) {
        out.insert(QStringLiteral("my_lock_at"), active.get_float(QStringLiteral("lock_at"), 0.0));
        double total = 2.0;
        if (active.value(QStringLiteral("lock_total")).is_number()) total = active.get_float(QStringLiteral("lock_total"));
        else if (active.value(QStringLiteral("lock")).is_number()) total = active.get_float(QStringLiteral("lock"));
        out.insert(QStringLiteral("my_lock_total"), total);
    } else {
        // These must go, not be zeroed, because lock_left tests only whether my_lock_at is
        // present.
        out.erase(QStringLiteral("my_lock_at"));
        out.erase(QStringLiteral("my_lock_total"));
    }
    out.insert(QStringLiteral("marked"), !id.isEmpty() && (id == tracked || locking));
    out.insert(QStringLiteral("locking"), locking);
    return out;
}

QString ShipRows::relation(const Dict& row)
{
    const QString r = row.get_text(QStringLiteral("relation"));
    if (!r.isEmpty()) return r;
    return row.get_bool(QStringLiteral("pilot")) ? QStringLiteral("neutral") : QStringLiteral("npc");
}

bool ShipRows::is_ally(const Dict& row)
{
    // A row that is not a pilot is no ally, even when its relation says friendly.
    if (!row.get_bool(QStringLiteral("pilot"))) return false;
    const QString r = relation(row);
    return r == QLatin1String("friendly") || r == QLatin1String("fireteam");
}

QString ShipRows::contact_name(const Dict& row)
{
    if (row.get_int(QStringLiteral("detail")) < 1 && !row.get_bool(QStringLiteral("pilot")))
        return QStringLiteral("Contact");
    QString n = FleetText::plain(row.get_text(QStringLiteral("label")));
    if (n.isEmpty()) n = FleetText::plain(row.get_text(QStringLiteral("name")));
    return n.isEmpty() ? QStringLiteral("Contact") : n;
}

int ShipRows::wing_rank_of(const QString& wing)
{
    bool ok = false;
    // Text too large for 64 bits fails to parse and gives 0, whereas "7" parses and is clamped to
    // 4.
    const qint64 n = wing.trimmed().toLongLong(&ok);
    if (!ok) return 0;
    return int(std::clamp<qint64>(n, 0, 4));
}

int ShipRows::wing_rank(const Dict& row)
{
    const Var& w = row.value(QStringLiteral("wing"));
    if (w.is_int()) return int(std::clamp<qint64>(w.to_int(), 0, 4));
    return wing_rank_of(w.to_text(QStringLiteral("0")));
}

Array ShipRows::wing_order(const Array& rows)
{
    Array out = rows;
    std::stable_sort(out.begin(), out.end(),
                     [](const Var& a, const Var& b) { return wing_rank(a.to_dict()) < wing_rank(b.to_dict()); });
    return out;
}

double ShipRows::ratio(double value, double full)
{
    // Guards the division; beyond that, 150 of 100 gives 1.0 and -5 of 100 gives 0.0.
    if (full <= 0.0) return 0.0;
    return std::clamp(value / full, 0.0, 1.0);
}

double ShipRows::lock_left(const Dict& row)
{
    if (row.contains(QStringLiteral("my_lock_at"))) return Kit::left_in(Var(row), QStringLiteral("my_lock_at"));
    return Kit::left_in(Var(row), QStringLiteral("lock_at"));
}

double ShipRows::lock_total(const Dict& row)
{
    for (const char* k : {"my_lock_total", "lock_total", "lock"}) {
        const Var& v = row.value(QLatin1String(k));
        if (v.is_number()) return v.to_float();
    }
    return 2.0;
}

// The locking flag keeps a row locked after its countdown has run out.
bool ShipRows::locked(const Dict& row) { return row.get_bool(QStringLiteral("locking")) || lock_left(row) > 0.0; }

double ShipRows::hit(const Dict& old_row, const Dict& new_row, const QString& key)
{
    // A pool missing from the new row is treated as unread, not as a fall to zero.
    if (!new_row.contains(key)) return 0.0;
    const double loss = Kit::pool_fall(Var(old_row), Var(new_row), key);
    const double cap = new_row.get_float(key + QStringLiteral("_max"), 0.0);
    // The whole loss is returned, not just the part above the slack; a loss equal to the slack
    // gives 0.
    return loss > Kit::pool_slack(cap) ? loss : 0.0;
}
