/*
 * Turns a game snapshot and structure rows into the plain values and sentences that a list of
 * charter structures shows. It keeps no state: each method reads the Dict, Array or list it is
 * given and returns a fresh value, so calls may come in any order. The ship sentence and the daily
 * bill first ask StructureBuildRules about the snapshot. The current time is passed in too, which
 * makes the countdown depend on the arguments alone.
 */
#include "holdings/structure_list_rules.h"

#include "art/place_names.h"
#include "charter/charter_rules.h"
#include "holdings/structure_build_rules.h"

#include <algorithm>
#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

bool is_false(const Var& v) { return v.is_bool() && !v.to_bool(); }

// A ship without an alive entry counts as alive; only an explicit boolean false rules it out.
bool alive_in_space(const Var& s) { return s.is_dict() && s.get_bool(QStringLiteral("in_space")) && !is_false(s.get(QStringLiteral("alive"))); }

QString layers_text(const Dict& view)
{
    QStringList layers;
    const Var& given = view.value(QStringLiteral("layers"));
    // An array that is present but empty yields an empty text; the three default names stand in
    // only when the entry is no array.
    if (given.is_array())
        for (const Var& l : given.array()) layers << l.to_text();
    else
        layers = {QStringLiteral("Layer 4"), QStringLiteral("Layer 5"), QStringLiteral("Layer 6")};
    return layers.join(QStringLiteral(", "));
}

}  // namespace

Dict StructureListRules::active_ship(const Dict& snap)
{
    // Holds the first fit ship while the loop goes on, because a selected one wins even when it
    // comes later.
    const Var* first = nullptr;
    for (const Var& s : snap.value(QStringLiteral("ships")).array()) {
        if (!alive_in_space(s)) continue;
        if (s.get_bool(QStringLiteral("selected"))) return s.dict();
        if (!first) first = &s;
    }
    return first ? first->dict() : Dict();
}

QString StructureListRules::ship_words(const Dict& snap)
{
    if (!StructureBuildRules::ship_in_space(snap)) return QString();
    const Dict ship = active_ship(snap);
    QString name = ship.get_text(QStringLiteral("custom_name"));
    if (name.isEmpty()) name = ship.get_text(QStringLiteral("name"));
    const Array cell = ship.get_array(QStringLiteral("cell"));
    // Both cell entries are read below, so a shorter cell gets the general sentence.
    if (name.isEmpty() || cell.size() < 2) return QStringLiteral("a ship is in space");
    return QStringLiteral("%1 is at %2 %3,%4")
        .arg(name, PlaceNames::layer(ship.get_text(QStringLiteral("layer"))))
        .arg(CharterRules::whole(cell.value(0)))
        .arg(CharterRules::whole(cell.value(1)));
}

QString StructureListRules::how(const Dict& view)
{
    // The presence of the key decides, even if its value is empty.
    const bool one_map = view.contains(QStringLiteral("land"));
    QString out = one_map ? QStringLiteral("Charters build in %1, at the active ship's sector, with materials from the stash. A Bastion claims "
                                           "the region; its add-ons go up around it. Repair, pack up, and upgrade from the Sector card with a ship there.")
                          : QStringLiteral("Charters build on %1, at the active ship's sector, with materials from the stash. The Post comes first. "
                                           "Repair, pack up, jump, and upgrade from the Sector card with a ship there.");
    out = out.arg(layers_text(view));
    const QString shoots = view.get_text(QStringLiteral("shoots"));
    if (!shoots.isEmpty()) out += u'\n' + shoots;
    return out;
}

qint64 StructureListRules::bill_of_day(const Dict& snap)
{
    const Dict claims = snap.get_dict(QStringLiteral("claims"));
    if (StructureBuildRules::daily(snap)) return CharterRules::whole(claims.get_dict(QStringLiteral("upkeep")).value(QStringLiteral("daily_total")));
    return CharterRules::whole(claims.value(QStringLiteral("bill_day")));
}

QString StructureListRules::clock(qint64 seconds)
{
    // For example, 3725 gives "1h 02m", dropping the last 5 seconds, and 59 gives "0m 59s".
    seconds = std::max<qint64>(0, seconds);
    if (seconds >= 3600) return QStringLiteral("%1h %2m").arg(seconds / 3600).arg((seconds % 3600) / 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1m %2s").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

StructureListRules::Detail StructureListRules::detail(const Dict& row, double now)
{
    const QString state = row.get_text(QStringLiteral("state"));
    if (state == QLatin1String("building")) {
        const double ready = row.value(QStringLiteral("ready_at")).to_float();
        // Rounded up, so 0.7 seconds left reads "0m 01s" and zero appears only once ready_at is
        // reached.
        const qint64 left = ready > now ? qint64(std::ceil(ready - now)) : 0;
        return {QStringLiteral("Building, %1 left").arg(clock(left)), Tone::Dim};
    }
    const double hull = row.value(QStringLiteral("hull")).to_float();
    // The floor of 1 keeps a missing or zero hull_max from dividing by zero.
    const double hull_max = std::max(1.0, row.value(QStringLiteral("hull_max")).to_float());
    // Rounded down, so a hull of 299 out of 300 reads 99%, not 100%.
    const qint64 pct = qint64(std::floor(std::max(0.0, hull) * 100.0 / hull_max));
    QString text = QStringLiteral("%1, hull %2%").arg(CharterRules::words(state)).arg(pct);
    if (row.get_text(QStringLiteral("type")) == QLatin1String("outpost"))
        text += QStringLiteral(", vision %1").arg(CharterRules::whole(row.value(QStringLiteral("level")), 1));
    return {text, state == QLatin1String("offline") ? Tone::Bad : Tone::Good};
}

QString StructureListRules::place(const Dict& row, bool own_name)
{
    QString where = own_name ? row.get_text(QStringLiteral("layer_name")) : QString();
    if (where.isEmpty()) where = PlaceNames::layer(row.get_text(QStringLiteral("layer")));
    const Array cell = row.get_array(QStringLiteral("cell"));
    return QStringLiteral("%1 %2,%3").arg(where).arg(CharterRules::whole(cell.value(0))).arg(CharterRules::whole(cell.value(1)));
}

QStringList StructureListRules::ids(const Array& mine)
{
    QStringList out;
    // Entries that are no Dict are skipped, so an index into the result matches one into mine only
    // when there are none.
    for (const Var& r : mine)
        if (r.is_dict()) out << r.get(QStringLiteral("id")).to_text();
    return out;
}

int StructureListRules::focus_row(const QStringList& seen, const QStringList& now, bool focus_up)
{
    if (!focus_up) return -1;
    if (!seen.isEmpty()) {
        // Searched from the end: seen {a, b} and now {a, c, b, d} give 3, the row of d.
        for (int i = int(now.size()) - 1; i >= 0; --i)
            if (!seen.contains(now.at(i))) return i;
        return -1;
    }
    return now.isEmpty() ? -1 : int(now.size()) - 1;
}
