#pragma once
// Where the goal chip may sit: moved clear of open popup lists and of the Titan panel, and on
// a phone in space a free top corner of the map room. An infinite x means no place.

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <limits>

class GoalChipPlace {
public:
    static constexpr double LIST_GAP = 8.0;
    static constexpr double LIST_SLACK = 4.0;
    static constexpr double PHONE_EDGE = 190.0;  // kept inside both edges of the view on phones
    static constexpr double UNDER_GAP = 6.0;
    static constexpr double TITAN_DOCK_GAP = 12.0;

    static QPointF none() { return {std::numeric_limits<double>::infinity(), 0.0}; }
    static bool placed(const QPointF& at) { return std::isfinite(at.x()); }

    // Clear of one open list: left of it, else right of it, else (phones) under it when it then
    // ends 6 px above the dock; else no place.
    static QPointF clear_of_list(const QPointF& at, const QSizeF& size, const QRectF& band, bool phone,
                                 const QRectF& list, const QRectF& view, double dock_top);
    // Clear of the Titan panel: right of it inside the band, else 12 px over the dock when that
    // is 6 px under the panel, else 6 px under it.
    static QPointF clear_of_titan(const QPointF& at, const QSizeF& size, const QRectF& band, const QRectF& titan,
                                  double dock_top);
    // The phone corner: the right edge of the view, then the left, each at the top; a place is
    // kept only when it passes the test (inside the view, above the foot, off the own hex...).
    static QPointF phone_corner(const QRectF& view, double top, const QSizeF& size,
                                const std::function<QPointF(const QPointF&)>& clear,
                                const std::function<bool(const QRectF&)>& free);
};
