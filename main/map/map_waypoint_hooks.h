#pragma once
// The root node's waypoint seam bound to the map family: the end-of-frame waypoint update.

#include "main/core/root_core.h"
#include "main/map/root_map.h"

class MapWaypointHooks : public WaypointHooks {
public:
    explicit MapWaypointHooks(RootCore& root) : root_(root) {}
    void tick() override { root_.map()->waypoint._tick_waypoint(); }

private:
    RootCore& root_;
};
