/*
 * Walks a node tree and fills each mesh node's override list, one slot per surface, from the
 * mesh's materials; a surface without a material keeps a null slot and counts in `surfaces` but
 * not in `own`.
 */
#include "hangar/station_surface.h"

engine::Dict StationSurface::apply(engine::FacetNode& station)
{
    int meshes = 0, surfaces = 0, own = 0, light = 0;
    station.walk([&](engine::FacetNode& n) {
        if (!n.mesh) return;
        ++meshes;
        n.overrides.resize(n.mesh->surfaces.size());
        for (size_t i = 0; i < n.mesh->surfaces.size(); ++i) {
            ++surfaces;
            const engine::MaterialRef m = n.mesh->surfaces[i].material;
            n.overrides[i] = m;
            if (!m) continue;
            ++own;
            if (m->unshaded) ++light;
        }
    });
    return engine::Dict{{"meshes", meshes}, {"surfaces", surfaces}, {"own", own}, {"light", light}};
}
