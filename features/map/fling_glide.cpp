/*
 * Turns a finger's recent speed into a scroll that runs on after the lift: sample feeds flick_at,
 * and start hands the speed to step, which runs once per frame.
 */
#include "map/fling_glide.h"

#include <algorithm>
#include <cmath>

void FlingGlide::begin_samples(double coord, qint64 ms)
{
    finger_speed_ = 0.0;
    last_coord_ = coord;
    last_ms_ = ms;
    samples_ = 0;
}

void FlingGlide::sample(double coord, qint64 ms)
{
    if (last_ms_ < 0 || ms <= last_ms_) return;
    const double now = (coord - last_coord_) * 1000.0 / double(ms - last_ms_);
    finger_speed_ = samples_ == 0 ? now : 0.4 * finger_speed_ + 0.6 * now;
    ++samples_;
    last_coord_ = coord;
    last_ms_ = ms;
}

bool FlingGlide::flick_at(qint64 ms) const
{
    return last_ms_ >= 0 && ms - last_ms_ <= FLICK_RECENT_MS && std::abs(finger_speed_) >= FLICK_MIN;
}

void FlingGlide::start(double scroll, double finger_speed)
{
    on_ = true;
    // Capped both ways: a finger at 6000 starts the glide at -4000.
    speed_ = -std::clamp(finger_speed, -FLICK_MAX, FLICK_MAX);
    exact_ = scroll;
}

void FlingGlide::step(double dt, int current, const std::function<int(int)>& write)
{
    if (!on_) return;
    const double move = speed_ * dt;
    // Keeps the fraction that rounding drops, so steps under half a pixel still add up.
    exact_ += move;
    const int got = write(int(std::lround(exact_)));
    speed_ *= std::exp(-GLIDE_DECAY * dt);
    if (std::abs(speed_) < GLIDE_STOP || (got == current && std::abs(move) >= 1.0)) on_ = false;
}
