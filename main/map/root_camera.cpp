/*
 * Moves the root's camera by changing its position and zoom, which the conversions between screen
 * and world read back. Input and focus requests either act at once or set up a glide or an eased
 * zoom, and tick() advances those each frame. Key pans, drags and jumps end a glide, while an
 * eased zoom runs on through them. Moves finish with the clamp, so the view's centre stays within
 * the layer's shape plus its margin.
 */
#include "main/map/root_camera.h"

#include "kit/kit.h"
#include "kit/kit_motion.h"
#include "main/map/map_actions.h"
#include "main/core/root_core.h"
#include "main/map/root_map.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

bool near_point(QPointF a, QPointF b) { return std::abs(a.x() - b.x()) < 1e-6 && std::abs(a.y() - b.y()) < 1e-6; }

}  // namespace

void RootCamera::tick(double delta) {
    _pan_keys(delta);
    _tick_glide(delta);
    _ease_zoom(delta);
}

// The floor keeps the divisions by zoom finite; without a camera the scale is 1.
double RootCamera::zoom() const { return root_.camera ? std::max(root_.camera->zoom.x(), 1e-4) : 1.0; }

QPointF RootCamera::position() const { return root_.camera ? root_.camera->position : QPointF(); }

QPointF RootCamera::_world_at(QPointF screen) const {
    const QPointF centre = root_.view_rect().center();
    return position() + (screen - centre) / zoom();
}

QPointF RootCamera::_screen_at(QPointF world) const {
    return (world - position()) * zoom() + root_.view_rect().center();
}

void RootCamera::set_zoom(double z) {
    // The camera is not checked here, so callers must have done it.
    z = std::clamp(z, ZOOM_MIN, ZOOM_MAX);
    root_.camera->zoom = QPointF(z, z);
}

QPointF RootCamera::clamped(QPointF p) const {
    const QRectF r = root_.map()->state.layout.shape_rect().adjusted(-CLAMP_MARGIN, -CLAMP_MARGIN, CLAMP_MARGIN,
                                                                      CLAMP_MARGIN);
    return {std::clamp(p.x(), r.left(), r.right()), std::clamp(p.y(), r.top(), r.bottom())};
}

void RootCamera::_clamp_camera() {
    if (root_.camera) root_.camera->position = clamped(root_.camera->position);
}

void RootCamera::_on_pointer_pan(QPointF relative) {
    if (!root_.camera) return;
    cam_glide = false;
    // The map follows the pointer: a drag of 50 pixels right at zoom 2 moves the camera 25 world
    // units left.
    root_.camera->position -= relative / zoom();
    _clamp_camera();
}

void RootCamera::_pan_keys(double delta) {
    if (!root_.camera || root_.map()->_typing()) return;
    const QPointF push = root_.map()->actions->pan_push();
    const double len = std::hypot(push.x(), push.y());
    if (len < 1e-9) return;
    cam_glide = false;
    // Dividing by the length makes diagonals as fast as straight pans, and dividing by zoom keeps
    // the speed on screen at 700 pixels a second.
    root_.camera->position += push / len * KEY_PAN_PX * delta / zoom();
    _clamp_camera();
}

void RootCamera::_zoom_step(bool zoom_in, QPointF at, double factor, bool wheel) {
    const double mult = root_.map()->actions->zoom_multiplier(zoom_in, factor, wheel);
    _zoom_toward(mult, root_.map()->_at_cursor(at));
}

void RootCamera::_zoom_toward(double mult, QPointF at) {
    if (!root_.camera) return;
    if (!root_.map()->actions->smooth_zoom()) {
        zoom_easing = false;
        _zoom_at(mult, at);
        return;
    }
    // Steps taken during an ease build on its target, not on the zoom reached so far: two steps of
    // 1.1 from 1.0 aim at 1.21.
    const double base = zoom_easing ? zoom_target : zoom();
    zoom_target = std::clamp(base * mult, ZOOM_MIN, ZOOM_MAX);
    zoom_anchor = at;
    zoom_easing = true;
    zoom_rate = ZOOM_RATE;
}

void RootCamera::_motion_zoom(double target, double rate) {
    zoom_target = std::clamp(target, ZOOM_MIN, ZOOM_MAX);
    zoom_anchor = root_.view_rect().center();
    zoom_rate = rate;
    zoom_easing = true;
}

void RootCamera::_ease_zoom(double delta) {
    if (!zoom_easing || !root_.camera) return;
    const double now = zoom();
    // The exponential makes the ease independent of frame rate: at rate 18, a frame of 1/60 second
    // covers about 26% of the remaining gap.
    double next = now + (zoom_target - now) * (1.0 - std::exp(-zoom_rate * delta));
    // The ease only approaches its target, so within 0.2% it snaps there, ends and restores the
    // usual rate.
    if (std::abs(next - zoom_target) < zoom_target * 0.002) {
        next = zoom_target;
        zoom_easing = false;
        zoom_rate = ZOOM_RATE;
    }
    _zoom_at(next / now, zoom_anchor);
}

void RootCamera::_zoom_at(double factor, QPointF screen) {
    if (!root_.camera) return;
    // Taken before the zoom changes, so that this world point can be put back under the same
    // screen point. With the camera at 0 and zoom 1, a point 100 pixels right of centre is world
    // 100; doubling the zoom moves the camera to 100 - 100 / 2 = 50.
    const QPointF world = _world_at(screen);
    // An off-centre anchor moves the camera itself and would fight the glide; zooming about the
    // centre leaves the position alone, so the glide goes on.
    if (cam_glide && !near_point(screen, root_.view_rect().center())) cam_glide = false;
    set_zoom(zoom() * factor);
    root_.camera->position = world - (screen - root_.view_rect().center()) / zoom();
    _clamp_camera();
}

void RootCamera::_glide_camera(QPointF target, double response) {
    if (!root_.camera) return;
    // The target is clamped first because the glide ends by its distance to it; a target out of
    // reach would keep it running.
    target = clamped(target);
    if (Kit::_still_ui() || (root_.shot && !root_.motion_shot)) {
        _jump_camera(target);
        return;
    }
    // A glide that is retargeted midway keeps its speed; a new one starts at rest.
    if (!cam_glide) cam_glide_v = QPointF();
    cam_glide_to = target;
    cam_glide_response = response;
    cam_glide = true;
}

void RootCamera::_tick_glide(double delta) {
    if (!cam_glide || !root_.camera) return;
    const auto [x, v] = KitMotion::step2(root_.camera->position, cam_glide_v, cam_glide_to, cam_glide_response, 1.0,
                                         delta);
    root_.camera->position = x;
    cam_glide_v = v;
    _clamp_camera();
    const QPointF off = root_.camera->position - cam_glide_to;
    // It must be both near and slow to end, so a camera passing the target at speed is not stopped
    // there.
    if (std::hypot(off.x(), off.y()) < 0.5 && std::hypot(v.x(), v.y()) < 4.0) {
        root_.camera->position = cam_glide_to;
        _clamp_camera();
        cam_glide = false;
    }
}

void RootCamera::_jump_camera(QPointF at) {
    if (!root_.camera) return;
    cam_glide = false;
    cam_glide_v = QPointF();
    root_.camera->position = at;
    _clamp_camera();
}

QPointF RootCamera::_fleet_focus_at(QPoint cell) const {
    const HexGrid& hex = root_.hex ? *root_.hex : root_.map()->state.layout.hex();
    QPointF target = hex.center(cell);
    if (!root_.hooks.kit->phone() || !fight_hull_foot) return target;
    const double foot = fight_hull_foot(cell, target);
    if (!std::isfinite(foot)) return target;
    const double dock = dock_foot ? dock_foot() : root_.view_rect().bottom();
    // The lowest hull must end 8 pixels above the dock. With the foot at 700 and the dock at 680,
    // over is 28; at zoom 2 the target moves 14 units down, which lifts the hulls 28 pixels.
    const double over = foot - (dock - 8.0);
    if (over > 0) target.ry() += over / zoom();
    return target;
}
