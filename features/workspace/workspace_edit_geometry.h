#pragma once
// Where an edited HUD part may go: a wanted position and scale snapped to the room's edges and
// an 8 px grid counted from the room's corner, clear of keep-outs; and the rectangle a stored
// placement (fractions of the free travel and a scale) gives in a room.

#include "engine/var.h"

#include <QList>
#include <QRectF>

class QWidget;

class WorkspaceEditGeometry {
public:
    WorkspaceEditGeometry() = delete;

    static constexpr double MIN_SCALE = 0.85;
    static constexpr double MAX_SCALE = 1.15;
    static constexpr double GRID_PX = 8.0;
    static constexpr double EDGE_SNAP_PX = 8.0;

    // {rect, slot: {x, y, scale}, snapped}; empty when nothing fits.
    static engine::Dict preview(const QRectF& view, const QSizeF& unscaled_size, const QPointF& wanted,
                                double requested_scale, const QList<QRectF>& keepouts,
                                double minimum_scale = MIN_SCALE);
    // The rectangle of a stored placement; empty when it is invalid or does not fit.
    static QRectF place(const QRectF& view, const QSizeF& unscaled_size, const engine::Var& slot,
                        const QList<QRectF>& keepouts, double minimum_scale = MIN_SCALE);
    // The visible descendants of the part that stick out of the room (grown by 1 px).
    static QList<QWidget*> outside_view(QWidget* part, const QRectF& view);

    // The allowed scale for a wanted one; 0 when none.
    static double allowed_scale(double requested, double minimum);
    // Both axes snapped: edges within EDGE_SNAP_PX, else the grid from lo.
    static double snap_axis(double v, double lo, double hi);
    static bool clear(const QRectF& room, const QRectF& rect, const QList<QRectF>& keepouts);
};
