/*
 * Turns snapshot dicts into card rows for the station and for the structures that share the active
 * ship's cell. active_ship finds a ship row of the kind here expects, while row needs the snapshot
 * alone. Absent or mistyped parts lead to a default or an empty result.
 */
#include "hud/station_card.h"

using engine::Array;
using engine::Dict;
using engine::Var;

std::optional<Dict> StationCard::row(const Dict& snap)
{
    const Var& st = snap.value(QStringLiteral("station"));
    const Dict station = st.is_dict() ? st.dict() : Dict();
    if (!station.get_bool(QStringLiteral("here")) && !snap.get_bool(QStringLiteral("docked"))) return std::nullopt;
    const Var& cell = station.value(QStringLiteral("cell"));
    // A cell with fewer than two entries, such as [5], also falls back to 8,8.
    return Dict{{QStringLiteral("name"), Var(station.get_text(QStringLiteral("name"), QStringLiteral("Haven")))},
                {QStringLiteral("station"), Var(true)},
                {QStringLiteral("cell"), cell.is_array() && cell.array().size() >= 2 ? cell : Var(Array{8, 8})}};
}

Array StationCard::here(const Dict& snap, const Dict& ship)
{
    Array out;
    // A ship row that lacks in_space counts as in space.
    if (snap.get_bool(QStringLiteral("docked")) || ship.empty() || !ship.get_bool(QStringLiteral("in_space"), true))
        return out;
    const Var& cell = ship.value(QStringLiteral("cell"));
    const Var& s = snap.value(QStringLiteral("structures"));
    if (!s.is_dict()) return out;
    for (const Var& row : s.get_array(QStringLiteral("here")))
        if (row.is_dict() && row.dict().value(QStringLiteral("cell")) == cell) out.append(row);
    return out;
}

Dict StationCard::active_ship(const Dict& snap)
{
    const Array ships = snap.get_array(QStringLiteral("ships"));
    for (const Var& row : ships)
        if (row.is_dict() && row.dict().get_bool(QStringLiteral("selected"))) return row.dict();
    // Only the first row is tried as fallback: if it is no dict, the result is empty even when
    // later rows are dicts.
    return ships.isEmpty() || !ships.first().is_dict() ? Dict() : ships.first().dict();
}
