#include "hud/goal_chip_place.h"

#include <cmath>

QPointF GoalChipPlace::clear_of_list(const QPointF& at, const QSizeF& size, const QRectF& band, bool phone,
                                     const QRectF& list, const QRectF& view, double dock_top) {
    if (!placed(at)) return at;
    const QRectF chip(at, size);
    if (!list.adjusted(-LIST_SLACK, -LIST_SLACK, LIST_SLACK, LIST_SLACK).intersects(chip)) return at;
    double lo = band.left(), hi = band.right();
    if (phone) {
        lo = std::max(lo, view.left() + PHONE_EDGE);
        hi = std::min(hi, view.right() - PHONE_EDGE);
    }
    const double left = std::floor(list.left() - LIST_GAP - size.width());
    if (left >= lo && left + size.width() <= hi) return {left, at.y()};
    const double right = std::ceil(list.right() + LIST_GAP);
    if (right >= lo && right + size.width() <= hi) return {right, at.y()};
    if (phone) {
        const double under = list.bottom() + UNDER_GAP;
        if (under + size.height() <= dock_top - UNDER_GAP) return {at.x(), under};
    }
    return none();
}

QPointF GoalChipPlace::clear_of_titan(const QPointF& at, const QSizeF& size, const QRectF& band, const QRectF& titan,
                                      double dock_top) {
    if (!placed(at) || titan.isEmpty() || !titan.intersects(QRectF(at, size))) return at;
    const double right = titan.right() + 8.0;
    if (right + size.width() <= band.right()) return {right, at.y()};
    const double over_dock = dock_top - TITAN_DOCK_GAP - size.height();
    if (over_dock >= titan.bottom() + UNDER_GAP) return {at.x(), std::floor(over_dock)};
    return {at.x(), titan.bottom() + UNDER_GAP};
}

QPointF GoalChipPlace::phone_corner(const QRectF& view, double top, const QSizeF& size,
                                    const std::function<QPointF(const QPointF&)>& clear,
                                    const std::function<bool(const QRectF&)>& free) {
    for (const double x : {view.right() - size.width(), view.left()}) {
        const QPointF at = clear ? clear(QPointF(x, top)) : QPointF(x, top);
        if (!placed(at)) continue;
        const QRectF r(at, size);
        if (r.left() < view.left() - 0.5 || r.right() > view.right() + 0.5 || r.top() < view.top() - 0.5) continue;
        if (free && !free(r)) continue;
        return at;
    }
    return none();
}
