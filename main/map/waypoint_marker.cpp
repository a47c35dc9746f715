/*
 * Keeps one goal with its source and derives its map cell, hit test and tip text from it. The
 * on_map flag and the hit test rest on the last placement passed to sync, so after set_goal they
 * still describe the old state until sync runs again.
 */
#include "main/map/waypoint_marker.h"

#include "map/layer_layout.h"

#include <cmath>

using engine::Array;
using engine::Dict;

void WaypointMarker::set_goal(const Dict& raw, const QString& source) {
    goal_ = raw;
    source_ = source;
}

void WaypointMarker::clear(const QString& source) {
    // A goal set by another source stays, so a source can withdraw only its own waypoint.
    if (!source.isEmpty() && source != source_) return;
    goal_ = Dict();
    source_.clear();
    visible = on_map = false;
}

QPoint WaypointMarker::spot() const {
    const QPoint cell = LayerLayout::cell_of(goal_.value(QStringLiteral("cell")), QPoint(-1, -1));
    if (cell != QPoint(-1, -1)) return cell;
    // An area: the middle of its cells.
    const Array area = goal_.get_array(QStringLiteral("area"));
    if (area.isEmpty()) return {-1, -1};
    int sx = 0, sy = 0, n = 0;
    for (const engine::Var& c : area) {
        const QPoint p = LayerLayout::cell_of(c, QPoint(-1, -1));
        if (p == QPoint(-1, -1)) continue;
        sx += p.x();
        sy += p.y();
        ++n;
    }
    if (n == 0) return {-1, -1};
    // The mean of the readable cells, rounded: (2, 3), (3, 3) and (3, 4) average 2.67 and 3.33 and
    // give (3, 3). For a bent area the result may lie outside it.
    return {int(std::lround(double(sx) / n)), int(std::lround(double(sy) / n))};
}

bool WaypointMarker::here(const QString& layer) const {
    return !goal_.empty() && goal_.get_text(QStringLiteral("layer")) == layer;
}

bool WaypointMarker::hit(QPointF screen) const {
    if (!on_map) return false;
    // The distance is taken after scaling, so the target keeps its size on screen at every zoom.
    const QPointF at = place_.world * place_.scale + place_.offset;
    return std::hypot(at.x() - screen.x(), at.y() - screen.y()) <= 22.0;
}

QString WaypointMarker::tip_text() const {
    const QString label = goal_.get_text(QStringLiteral("label"));
    return label.isEmpty() ? goal_.get_text(QStringLiteral("text")) : label;
}

void WaypointMarker::sync(const Place& place) {
    place_ = place;
    visible = !place.hidden;
    on_map = !place.hidden && here(place.layer);
}
