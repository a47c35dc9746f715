#pragma once
// The root node's waypoint seam bound to the map family: the end-of-frame waypoint update.

#include "main/root.h"

class MapWaypointHooks : public WaypointHooks {
public:
    explicit MapWaypointHooks(Root& root) : root_(root) {}
    void tick() override { root_.map()->waypoint._tick_waypoint(); }

private:
    Root& root_;
};
