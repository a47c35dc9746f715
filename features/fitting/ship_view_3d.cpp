/*
 * Forwards the 3D view's class-level calls to one shared set of installed functions, answering
 * false, 0 or null where the matching function is unset.
 */
#include "fitting/ship_view_3d.h"

ShipView3D::Maker& ShipView3D::maker()
{
    static Maker m;
    return m;
}

void ShipView3D::install(Maker m) { maker() = std::move(m); }

void ShipView3D::uninstall() { maker() = Maker(); }

bool ShipView3D::available(const engine::Dict& row)
{
    return !row.empty() && maker().available && maker().available(row);
}

int ShipView3D::epoch() { return maker().epoch ? maker().epoch() : 0; }

ShipView3D* ShipView3D::make(QWidget* parent) { return maker().make ? maker().make(parent) : nullptr; }
