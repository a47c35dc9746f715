#pragma once
// Where a cue sounds for a map cell: the cell centre's share of the view's width, and the
// camera's zoom relative to the zoom at which the whole map fits the view.

#include "engine/var.h"
#include "sound/sfx_mix.h"

class RootCore;

class CuePlace {
public:
    // NO_PLACE without a camera or for a cell that is not two finite numbers.
    static SfxMix::Place of(const RootCore& root, const engine::Var& cell, double fit_zoom);
};
