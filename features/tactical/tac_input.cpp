/*
 * Turns mouse, wheel, touch and trackpad events into the pan, zoom, tap and press callbacks,
 * skipping those that are not set. press_ keeps where a press began and dragging_ whether it has
 * become a drag; a release counts as a tap only while dragging_ is false. Fingers are held in the
 * order they landed, and the first two give the gap that pinching compares with.
 */
#include "tactical/tac_input.h"

#include <cmath>

namespace {
double dist(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }
}  // namespace

double TacInput::gap() const { return fingers_.size() >= 2 ? dist(fingers_.at(0).second, fingers_.at(1).second) : 0.0; }

void TacInput::mouse_press(QPointF p, Qt::MouseButton b, bool from_touch)
{
    if (press) press();
    if (from_touch || touch_seen_) return;
    if (b != Qt::LeftButton) return;
    press_ = p;
    last_ = p;
    dragging_ = false;
}

void TacInput::mouse_move(QPointF p, Qt::MouseButtons held, bool from_touch)
{
    if (from_touch) return;
    if (touch_seen_) {
        if (held == Qt::NoButton) touch_seen_ = false;
        return;
    }
    if (!press_ || !(held & Qt::LeftButton)) return;
    // last_ follows the pointer even below the threshold, so the pan starts without a jump: a
    // press at 0 moved to 5 and then 8 pans by 3, not 8.
    if (!dragging_ && dist(p, *press_) > DRAG_PX) dragging_ = true;
    if (dragging_ && pan) pan(p - last_);
    last_ = p;
}

void TacInput::mouse_release(QPointF p, Qt::MouseButton b, bool from_touch)
{
    if (from_touch || touch_seen_ || b != Qt::LeftButton) return;
    if (!dragging_ && press_ && tap) tap(p);
    press_.reset();
    dragging_ = false;
}

void TacInput::wheel(QPointF p, int delta)
{
    // The remainder carries over: three deltas of 50 make 150, which zooms once and leaves 30.
    wheel_sum_ += delta;
    while (std::abs(wheel_sum_) >= 120) {
        const bool in = wheel_sum_ > 0;
        wheel_sum_ += in ? -120 : 120;
        if (zoom) zoom(p, in ? WHEEL_STEP : 1.0 / WHEEL_STEP);
    }
}

void TacInput::finger_down(int id, QPointF p)
{
    touch_seen_ = true;
    if (press) press();
    fingers_.append({id, p});
    if (fingers_.size() == 1) {
        press_ = p;
        dragging_ = false;
    } else if (fingers_.size() == 2) {
        // A second finger rules out a tap for the rest of the gesture, even after one finger
        // lifts.
        dragging_ = true;
        gap_ = gap();
    }
}

void TacInput::finger_move(int id, QPointF p)
{
    touch_seen_ = true;
    int at = -1;
    for (int i = 0; i < fingers_.size(); ++i)
        if (fingers_.at(i).first == id) at = i;
    if (at < 0) return;
    const QPointF moved = p - fingers_.at(at).second;
    fingers_[at].second = p;
    if (fingers_.size() == 1) {
        if (!dragging_ && press_ && dist(p, *press_) > DRAG_PX) dragging_ = true;
        if (dragging_ && pan) pan(moved);
        return;
    }
    const double now = gap();
    if (gap_ > 0 && now > 0 && zoom) zoom((fingers_.at(0).second + fingers_.at(1).second) / 2.0, now / gap_);
    gap_ = now;
    // Moving one finger of two shifts their midpoint by half as much.
    if (pan) pan(moved / 2.0);
}

void TacInput::finger_up(int id, QPointF p)
{
    touch_seen_ = true;
    int at = -1;
    for (int i = 0; i < fingers_.size(); ++i)
        if (fingers_.at(i).first == id) at = i;
    if (at < 0) return;
    const bool only = fingers_.size() == 1;
    fingers_.removeAt(at);
    if (only) {
        if (!dragging_ && press_) {
            if (tap) tap(p);
            if (site_tap) site_tap(p);
        }
        dragging_ = false;
    }
    if (fingers_.isEmpty()) press_.reset();
    else gap_ = gap();
}

void TacInput::magnify(QPointF p, double factor)
{
    if (zoom && factor > 0) zoom(p, factor);
}

void TacInput::forget()
{
    fingers_.clear();
    press_.reset();
    dragging_ = false;
    gap_ = 0.0;
}
