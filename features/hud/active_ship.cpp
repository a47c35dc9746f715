/*
 * Picks the active row from the snapshot's `ships` list and reads the flags of a ship row.
 */
#include "hud/active_ship.h"

using engine::Dict;
using engine::Var;

bool ActiveShip::is_active(const Dict& row)
{
    static const QString ACTIVE = QStringLiteral("active");
    // An explicit false here wins, even when `selected` is true.
    if (row.contains(ACTIVE)) return row.get_bool(ACTIVE);
    return row.get_bool(QStringLiteral("selected"));
}

Dict ActiveShip::of(const Dict& snap)
{
    for (const Var& row : snap.get_array(QStringLiteral("ships")))
        if (row.is_dict() && is_active(row.dict())) return row.dict();
    return {};
}

bool ActiveShip::in_space(const Dict& row) { return row.get_bool(QStringLiteral("in_space"), true); }
