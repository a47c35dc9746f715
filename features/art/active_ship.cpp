/*
 * Picks the active ship row out of a snapshot and reads where it is; an `active` flag that is
 * present but false outranks a true `selected`.
 */
#include "art/active_ship.h"

using engine::Dict;
using engine::Var;

bool ActiveShip::is_active(const Dict& row)
{
    if (row.contains(QStringLiteral("active"))) return row.get_bool(QStringLiteral("active"));
    return row.get_bool(QStringLiteral("selected"));
}

Dict ActiveShip::of(const Dict& snap)
{
    for (const Var& v : snap.get_array(QStringLiteral("ships")))
        if (v.is_dict() && is_active(v.dict())) return v.dict();
    return {};
}

bool ActiveShip::in_space(const Dict& row) { return row.get_bool(QStringLiteral("in_space"), true); }
