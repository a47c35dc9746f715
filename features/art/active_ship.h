#pragma once
// The active ship as the parts that read where it is agree on it (the Wrecks window, the
// sector card): the first own ship row whose `active` flag is true, where a row without
// `active` answers with its `selected` flag.

#include "engine/var.h"

class ActiveShip {
public:
    ActiveShip() = delete;

    // Whether one ship row counts as active.
    static bool is_active(const engine::Dict& row);
    // The first active row of the snapshot's `ships`; an empty dictionary when none is.
    static engine::Dict of(const engine::Dict& snap);
    // A ship row in space (`in_space` missing counts as true).
    static bool in_space(const engine::Dict& row);
};
