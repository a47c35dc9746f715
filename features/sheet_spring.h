#pragma once
// The damped spring step of the bottom sheet and of panel drags: a frame is cut into sub-steps
// of at most 1/240 s. The frame time is held to MAX_FRAME first, so that the frame after a
// long stall (a suspended laptop, start-up work) costs a bounded number of sub-steps.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

class SheetSpring {
public:
    SheetSpring() = delete;

    static constexpr double RATE = 240.0;
    static constexpr double MAX_FRAME = 0.25;

    // Sub-steps one frame of delta seconds takes.
    static int substeps(double delta)
    {
        const double d = std::clamp(std::isfinite(delta) ? delta : 0.0, 0.0, MAX_FRAME);
        return std::max(1, int(std::ceil(d * RATE)));
    }

    // One spring step of x and its velocity v toward target: response is the period of the
    // undamped spring (at least 0.01 s), zeta its damping ratio.
    static std::pair<double, double> step(double x, double v, double target, double response, double zeta,
                                          double delta)
    {
        const double w = 2.0 * std::numbers::pi / std::max(response, 0.01);
        const double d = std::clamp(std::isfinite(delta) ? delta : 0.0, 0.0, MAX_FRAME);
        const int n = substeps(d);
        const double h = d / n;
        for (int i = 0; i < n; ++i) {
            v += (-w * w * (x - target) - 2.0 * zeta * w * v) * h;
            x += v * h;
        }
        return {x, v};
    }
};
