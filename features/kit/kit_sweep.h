#pragma once
// The cooldown sweep: a dark clockwise wedge over a power that is cooling down.

#include <QColor>
#include <QPainter>
#include <QPolygonF>
#include <QRectF>

class KitSweep {
public:
    KitSweep() = delete;

    static constexpr double SHADE = 0.66;  // opacity of the shade
    static constexpr int STEPS = 48;       // arc points for a full turn

    // Shades the remaining share of rect; the shade always ends at twelve o'clock.
    static void draw_on(QPainter& on, const QRectF& rect, double remaining, double radius = 14.0,
                        const QColor& tone = QColor());
    // The wedge from the centre over the last frac of a clockwise turn from twelve o'clock.
    static QPolygonF wedge(const QRectF& rect, double frac);
    // The clip: 28 points, clockwise on screen.
    static QPolygonF rounded_rect(const QRectF& rect, double radius);
};
