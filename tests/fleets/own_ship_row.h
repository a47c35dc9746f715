#pragma once
// An own ship's snapshot row for the card tests: 80 of 100 hull, 40 of 50 shield, at cell
// (3, 4), read at the tests' clock NOW.

#include "engine/var.h"

namespace own_ship_row {

constexpr double NOW = 2'000'000.0;

inline engine::Dict own(const QString& id, const QString& wing, qint64 key)
{
    using engine::Array;
    using engine::Var;
    return engine::Dict{{"id", id},         {"name", "Hull " + id}, {"wing", wing},
                        {"key", key},       {"hull", 80.0},         {"hull_max", 100.0},
                        {"shield", 40.0},   {"shield_max", 50.0},   {"cell", Var(Array{Var(3), Var(4)})}};
}

}  // namespace own_ship_row
