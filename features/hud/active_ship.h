#pragma once
// The active ship of the snapshot as the sector card and the wrecks window read it: the first
// own ship row that is active. A row is active by its `active` flag, or, in a row without
// `active`, by its `selected` flag.

#include "engine/var.h"

class ActiveShip {
public:
    ActiveShip() = delete;

    static bool is_active(const engine::Dict& row);
    // The active ship row; an empty row when none is active.
    static engine::Dict of(const engine::Dict& snap);
    // A row is in space unless it says otherwise (`in_space` missing counts as in space).
    static bool in_space(const engine::Dict& row);
};
