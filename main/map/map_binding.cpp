/*
 * Fills the root's camera, input and waypoint hooks, then hands a new marker to the waypoint part.
 */
#include "main/map/map_binding.h"

#include "main/map/map_camera_hooks.h"
#include "main/map/map_input_hooks.h"
#include "main/map/map_waypoint_hooks.h"
#include "main/core/root_core.h"
#include "main/map/root_map.h"

void bind_root_map(RootCore& root) {
    root.hooks.camera = std::make_unique<MapCameraHooks>(root);
    root.hooks.input = std::make_unique<MapInputHooks>(root);
    root.hooks.waypoint = std::make_unique<MapWaypointHooks>(root);
    // root.map() is dereferenced here, so it must already exist.
    root.map()->waypoint._build_waypoint(std::make_unique<WaypointMarker>());
}
