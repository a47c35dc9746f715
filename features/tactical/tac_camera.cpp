/*
 * Converts between map units and screen pixels and chooses what part of the map is seen. Every
 * conversion goes through scale(), so fit, zoom, centre and size must be set before points are
 * converted. fit_view sets the opening view, zoom_at changes it, and keep and recall store zoom
 * and centre per map, but not fit.
 */
#include "tactical/tac_camera.h"

#include <algorithm>
#include <cmath>

bool TacCamera::zoom_at(QPointF screen, double factor)
{
    const QPointF before = to_map(screen);
    const double was = zoom;
    zoom = std::clamp(zoom * factor, ZOOM_MIN, ZOOM_MAX);
    // The same pixel now maps elsewhere under the new scale; moving the centre by that drift puts
    // the old map point back under it.
    centre += before - to_map(screen);
    return zoom != was;
}

double TacCamera::open_zoom(bool phone) const
{
    if (!phone) return 1.0;
    // Region radius in pixels at zoom 1. With unit 100 and fit 0.25 it is 9.5, so the phone opens
    // at 22 / 9.5, about 2.3.
    const double r = std::max(0.001, unit / 2.0 * 0.76 * fit);
    return std::clamp(PHONE_RADIUS / r, 1.0, ZOOM_MAX);
}

bool TacCamera::fit_view(const QRectF& land, const Edges& e, bool phone)
{
    if (size.width() <= 0 || size.height() <= 0 || land.isNull()) return false;
    const double rw = std::max(1.0, size.width() - e.side - 2 * e.pad);
    const double rh = std::max(1.0, size.height() - e.top - 2 * e.pad);
    fit = std::min(rw / std::max(1.0, land.width()), rh / std::max(1.0, land.height()));
    // Order matters: open_zoom reads the new fit, and open_cam reads the scale made from both.
    zoom = open_zoom(phone);
    centre = open_cam(land.center(), land, e);
    return true;
}

QPointF TacCamera::open_cam(QPointF want, const QRectF& land, const Edges& e) const
{
    const double s = scale();
    const double hx = size.width() / 2, hy = size.height() / 2;
    // When the land is smaller than the room the limits cross, which std::clamp doesn't allow, so
    // the middle is used.
    auto axis = [](double w, double lo, double hi) { return hi <= lo ? (lo + hi) / 2 : std::clamp(w, lo, hi); };
    const double lox = land.left() + (hx - e.pad) / s, hix = land.right() - (hx - e.side - e.pad) / s;
    const double loy = land.top() + (hy - e.top - e.pad) / s, hiy = land.bottom() - (hy - e.pad) / s;
    return {axis(want.x(), lox, hix), axis(want.y(), loy, hiy)};
}

QString TacCamera::region_at(QPointF screen, const QVector<QPair<QString, QPointF>>& spots) const
{
    const double reach = std::max(radius(), REACH_PX);
    QString best;
    double best_d = reach;
    bool any = false;
    for (const auto& [id, p] : spots) {
        if (!std::isfinite(p.x()) || !std::isfinite(p.y())) continue;
        const QPointF s = to_screen(p);
        const double d = std::hypot(s.x() - screen.x(), s.y() - screen.y());
        if (d > reach) continue;
        // Strictly nearer, so on a tie the earlier spot stays.
        if (!any || d < best_d) {
            best = id;
            best_d = d;
            any = true;
        }
    }
    return best;
}

void TacCamera::keep(const QString& map)
{
    if (!map.isEmpty()) kept_.insert(map, {zoom, centre});
}

bool TacCamera::recall(const QString& map)
{
    if (!kept_.contains(map)) return false;
    const auto [z, c] = kept_.value(map);
    zoom = std::clamp(z, ZOOM_MIN, ZOOM_MAX);
    centre = c;
    return true;
}
