#pragma once
// The root node's camera seam bound to the map family: key pan, glide, eased zoom, travel.

#include "main/core/root_core.h"
#include "main/map/root_map.h"

class MapCameraHooks : public CameraHooks {
public:
    explicit MapCameraHooks(RootCore& root) : root_(root) {}
    void tick(double delta) override {
        // Screenshot runs hold the camera where the run put it.
        if (root_.shot) return;
        root_.map()->camera_rig.tick(delta);
        root_.map()->travel._tick_travel(delta);
    }

private:
    RootCore& root_;
};
