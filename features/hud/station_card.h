#pragma once
// Which cards start the own-ship column: the station card while the player is at the station,
// then one card per structure in the active ship's cell.

#include "engine/var.h"

#include <optional>

class StationCard {
public:
    // The station card's row, or none when it hides: shown when the station's `here` is true
    // or the pilot is docked; the name defaults to "Haven" and the cell to 8,8.
    static std::optional<engine::Dict> row(const engine::Dict& snap);
    // The structures of `structures` -> `here` in the active ship's cell; none while docked,
    // without an active ship, or when it is not in space.
    static engine::Array here(const engine::Dict& snap, const engine::Dict& active_ship);
    // The active ship: the first selected row, else the first row, else empty.
    static engine::Dict active_ship(const engine::Dict& snap);
};
