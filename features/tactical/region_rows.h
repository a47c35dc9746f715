#pragma once
// The words of the sector card's region rows: the free port (its line, hull and the target its
// Attack port button attacks), the region's station, the Rift encounter, and the region stamp
// that tells the card when its region rows must be built again. Static functions of the
// snapshot and the clock; the card builds its rows from them.

#include "engine/var.h"

#include <QString>

class RegionRows {
public:
    RegionRows() = delete;

    static bool port_down(const engine::Dict& region);
    static double port_hull(const engine::Dict& region);
    static double port_hull_max(const engine::Dict& region);
    static QString port_hull_text(const engine::Dict& region);
    static QString free_port_text(const engine::Dict& region, double now);
    // The target id the Attack port button attacks; empty when the button must not show.
    static QString port_attack_target(const engine::Dict& snap);
    // The faction holding the region's station: `station_owner`, else the region's owner when it
    // has a station or an outpost; empty when none.
    static QString station_controller(const engine::Dict& region);
    static QString station_name(const QString& controller);
    static QString rift_encounter_text(const engine::Var& encounter, double now);
    // What the region rows show, as text: equal texts need only the live rewrite. binding is the
    // tac_map action's binding.
    static QString stamp(const engine::Dict& snap, double now, const QString& binding);
};
