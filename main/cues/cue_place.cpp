/*
 * Projects a cell's world centre through the camera to get the cue's left-right share of the view,
 * and pairs it with a zoom ratio.
 */
#include "main/cues/cue_place.h"

#include "main/core/root_core.h"

#include <algorithm>
#include <cmath>

SfxMix::Place CuePlace::of(const RootCore& root, const engine::Var& cell, double fit_zoom)
{
    MapCamera* cam = root.camera;
    if (!cam || !root.hex || !cell.is_array() || cell.array().size() != 2) return SfxMix::NO_PLACE;
    const engine::Var& cx = cell.array().at(0);
    const engine::Var& cy = cell.array().at(1);
    if (!cx.is_number() || !cy.is_number() || !std::isfinite(cx.to_float()) || !std::isfinite(cy.to_float()))
        return SfxMix::NO_PLACE;
    const QPointF world = root.hex->center(QPoint(int(std::lround(cx.to_float())), int(std::lround(cy.to_float()))));
    const QRectF view = root.view_rect();
    // On an 800 wide view, 100 world units right of the camera at zoom 2 gives x = 600 and a share
    // of 0.75.
    const double x = (world.x() - cam->position.x()) * cam->zoom.x() + view.width() / 2.0;
    return SfxMix::Place{std::clamp(x / std::max(view.width(), 1.0), 0.0, 1.0), cam->zoom.x() / std::max(fit_zoom, 0.001)};
}
