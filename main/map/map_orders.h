#pragma once
// What map actions ask of the HUD and the other parts around the map: picking ships and
// wings, the dock bar's powers, the command bar's armed orders, the context order, screens,
// and the tactical map. Each default does nothing (the context order sends a
// plain move); the parts that own them install their own on the map family.

#include "engine/var.h"

#include <QPoint>
#include <QPointF>
#include <QString>


class RootCore;

class MapOrders {
public:
    virtual ~MapOrders() = default;
    virtual void select_index(int index) {}
    virtual void wing_key(int number, bool shift, bool ctrl) {}
    virtual void cycle_wing(bool back) {}
    virtual void run_power(const QString& action) {}
    virtual void run_canopy() {}
    virtual void arm_gather() {}
    // The command bar's armed-order label ("" clears it).
    virtual void set_armed(const QString& kind) {}
    // A right click or long press on a cell; the HUD focuses a contact there.
    virtual void context_order(RootCore& root, QPoint cell);
    virtual void open_screen(const QString& id, const engine::Dict& params) {}
    virtual void toggle_tac_map() {}
    // The touch input's Queue toggle is on.
    virtual bool queue_toggle() { return false; }
};
