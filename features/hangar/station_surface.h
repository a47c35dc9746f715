#pragma once
// Gives every surface of a station model its own material as an override, so later changes to
// one window's station never reach the model shared through the scene cache.

#include "engine/facet_scene.h"
#include "engine/var.h"

class StationSurface {
public:
    StationSurface() = delete;
    // The tally: `meshes` (mesh instances), `surfaces`, `own` (surfaces with a material) and
    // `light` (surfaces whose material is unshaded).
    static engine::Dict apply(engine::FacetNode& station);
};
