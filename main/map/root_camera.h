#pragma once
// The camera's motion on the root node: drag and key panning, zoom steps at once or eased,
// the spring glide toward a target, jumps, the clamp into the layer's shape and where to
// look for a fleet. Screen and world: world = position + (screen - view centre) / zoom.

#include <QPoint>
#include <QPointF>

#include <functional>

class RootCore;

class RootCamera {
public:
    static constexpr double ZOOM_MIN = 0.35;
    static constexpr double ZOOM_MAX = 4.0;
    static constexpr double CLAMP_MARGIN = 120.0;
    static constexpr double KEY_PAN_PX = 700.0;
    static constexpr double ZOOM_RATE = 18.0;
    static constexpr double GLIDE_RESPONSE = 0.35;

    explicit RootCamera(RootCore& root) : root_(root) {}

    // ---- state ----
    bool cam_glide = false;
    QPointF cam_glide_to;
    QPointF cam_glide_v;
    double cam_glide_response = GLIDE_RESPONSE;
    bool zoom_easing = false;
    double zoom_target = 1.0;
    QPointF zoom_anchor;
    double zoom_rate = ZOOM_RATE;

    // The screen height of the lowest hull of a cell's fight formation if the camera looked
    // at target; none (minus infinity) while no formation is drawn. The fight layout sets it.
    std::function<double(QPoint cell, QPointF target)> fight_hull_foot;
    // The top of the dock bar on screen (the HUD sets it); the view's bottom by default.
    std::function<double()> dock_foot;

    // The frame's camera steps, in order: key pan, glide, eased zoom.
    void tick(double delta);

    void _on_pointer_pan(QPointF relative);
    void _pan_keys(double delta);
    void _zoom_step(bool zoom_in, QPointF at, double factor, bool wheel);
    void _zoom_toward(double mult, QPointF at);
    void _ease_zoom(double delta);
    void _zoom_at(double factor, QPointF screen);
    // The eased zoom toward a target at a rate, anchored at the view's centre.
    void _motion_zoom(double target, double rate);
    void _clamp_camera();
    void _glide_camera(QPointF target, double response = GLIDE_RESPONSE);
    void _tick_glide(double delta);
    void _jump_camera(QPointF at);
    QPointF _fleet_focus_at(QPoint cell) const;

    // Conversions with the current camera.
    QPointF _world_at(QPointF screen) const;
    QPointF _screen_at(QPointF world) const;
    double zoom() const;
    QPointF position() const;

private:
    QPointF clamped(QPointF p) const;
    void set_zoom(double z);

    RootCore& root_;
};
