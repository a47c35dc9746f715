#pragma once
// The map camera as the hangar hand-off and the HUD entrance move it: a glide to a cell's
// centre and an eased zoom about the view's centre, run by the HUD's frame tick.

#include "hud/hangar_handoff.h"

class RootCore;

class HudDockCamera : public HangarHandoff::Camera {
public:
    explicit HudDockCamera(RootCore& root) : root_(root) {}

    bool exists() const override;
    void glide_to(const QPoint& cell) override;
    double zoom() const override;
    void ease_zoom(double target, double rate) override;
    QPointF screen_of(const QPoint& cell) const override;
    // One frame of the eased zoom: the fraction 1 - e^(-rate * delta) of the way, snapping
    // once within 0.2 % of the target; the rate then returns to the camera's own.
    void tick(double delta);

    static constexpr double OWN_RATE = 18.0;
    double target = 0.0;
    double rate = OWN_RATE;
    bool easing = false;

private:
    RootCore& root_;
};
