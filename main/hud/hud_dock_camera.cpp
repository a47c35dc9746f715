/*
 * Moves the map camera in two independent ways: a glide tweens its position to a cell's centre,
 * while an eased zoom only records a target and a rate, which the per-frame tick then works off.
 * With no camera the moves do nothing and the zoom reads 1.
 */
#include "main/hud/hud_dock_camera.h"

#include "kit/kit.h"
#include "kit/kit_motion.h"
#include "main/core/map_camera.h"
#include "main/core/root_core.h"
#include "map/hex_grid.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

bool HudDockCamera::exists() const { return root_.camera != nullptr; }

void HudDockCamera::glide_to(const QPoint& cell)
{
    MapCamera* cam = root_.camera;
    if (!cam || !root_.hex) return;
    const QPointF to = root_.hex->center(cell);
    const QPointF from = cam->position;
    QPointer<MapCamera> guard(cam);
    KitTween::Style style;
    style.key = "dock_glide";
    // The start and end are fixed here, so each step overwrites whatever else moved the camera
    // meanwhile; the guard covers a camera deleted mid-glide.
    KitMotion::tween(cam, Kit::HERO, 0.0, 1.0, [guard, from, to](double t) {
        if (guard) guard->position = from + (to - from) * t;
    }, {}, style);
}

double HudDockCamera::zoom() const { return root_.camera ? root_.camera->zoom.x() : 1.0; }

void HudDockCamera::ease_zoom(double z, double r)
{
    if (!root_.camera) return;
    target = std::clamp(z, RootCore::ZOOM_MIN, RootCore::ZOOM_MAX);
    rate = r;
    easing = true;
}

QPointF HudDockCamera::screen_of(const QPoint& cell) const
{
    MapCamera* cam = root_.camera;
    if (!cam || !root_.hex) return {};
    const QPointF world = root_.hex->center(cell);
    const QRectF view = root_.view_rect();
    // With the camera at x 100, zoom 2 and a view 800 wide, world x 150 lands at (150 - 100) * 2 +
    // 400 = 500.
    return QPointF((world.x() - cam->position.x()) * cam->zoom.x(), (world.y() - cam->position.y()) * cam->zoom.y()) +
           QPointF(view.width() / 2.0, view.height() / 2.0);
}

void HudDockCamera::tick(double delta)
{
    MapCamera* cam = root_.camera;
    if (!easing || !cam) return;
    double z = cam->zoom.x();
    z += (target - z) * (1.0 - std::exp(-rate * delta));
    if (std::abs(z - target) <= 0.002 * target) {
        z = target;
        easing = false;
        rate = OWN_RATE;
    }
    cam->zoom = QPointF(z, z);
}
