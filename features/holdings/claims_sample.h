#pragma once
// The Claims record the tab shows, as a picture under the "Sample" pill, while the snapshot
// carries none: two Bastions in patch billing, a FOB and the five upgrades.

#include "engine/var.h"

class ClaimsSample {
public:
    ClaimsSample() = delete;
    static const engine::Dict& record();
};
