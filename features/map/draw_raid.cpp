/*
 * Decides where raid markers and labels may go on a map that has boxes to keep clear; it only
 * computes and paints nothing. Two checks answer whether a marker or an anchor point is free, and
 * the label search returns a box, or an empty one when no place is found. They hold no state
 * between calls, and all boxes passed together must use the same coordinates.
 */
#include "map/draw_raid.h"

#include <algorithm>
#include <optional>

namespace {

// Open intersection: boxes that only touch do not meet.
bool meets(const QRectF& a, const QRectF& b) {
    return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() && b.top() < a.bottom();
}

// Shared edges count as inside, and the tiny tolerance absorbs rounding from the sums that build
// the candidate boxes.
bool inside(const QRectF& box, const QRectF& area) {
    return box.left() >= area.left() - 1e-9 && box.top() >= area.top() - 1e-9 && box.right() <= area.right() + 1e-9 &&
           box.bottom() <= area.bottom() + 1e-9;
}

QPointF clamped(QPointF corner, QSizeF size, const QRectF& room) {
    // The inner max keeps the upper limit from falling below the lower one, which std::clamp does
    // not allow. A box too large for the room sits at its left or top edge.
    return {std::clamp(corner.x(), room.left(), std::max(room.left(), room.right() - size.width())),
            std::clamp(corner.y(), room.top(), std::max(room.top(), room.bottom() - size.height()))};
}

}  // namespace

bool DrawRaid::marker_clear(const QVector<QPointF>& points, const QVector<QRectF>& keepouts) {
    // A marker without points has no place to test, so it counts as not clear.
    if (points.isEmpty()) return false;
    double l = points[0].x(), r = l, t = points[0].y(), b = t;
    for (const QPointF p : points) {
        l = std::min(l, p.x());
        r = std::max(r, p.x());
        t = std::min(t, p.y());
        b = std::max(b, p.y());
    }
    // The test uses the bounding box, not the outline, so a slanted marker can be refused for a
    // corner it does not fill. The 1 px margin gives even a single point an area.
    const QRectF box = QRectF(QPointF(l, t), QPointF(r, b)).adjusted(-1, -1, 1, 1);
    return std::none_of(keepouts.begin(), keepouts.end(), [&](const QRectF& k) { return meets(box, k); });
}

bool DrawRaid::anchor_visible(QPointF point, const QRectF& room, const QVector<QRectF>& keepouts) {
    if (!room.contains(point)) return false;
    // Unlike meets(), contains() includes the edge, so a point on a keepout's border counts as
    // hidden.
    return std::none_of(keepouts.begin(), keepouts.end(), [&](const QRectF& k) { return k.contains(point); });
}

// Tries the spot above, then the one below, and then looks for the nearest free spot around
// either. Both boxes should be the same size, since the result takes its size from the first.
QRectF DrawRaid::label_rect(const QRectF& above, const QRectF& below, const QRectF& room, const QVector<QRectF>& keepouts) {
    if (above.width() <= 0 || above.height() <= 0 || above.width() > room.width() || above.height() > room.height())
        return {};
    const QSizeF size = above.size();
    const QPointF usual[2] = {clamped(above.topLeft(), size, room), clamped(below.topLeft(), below.size(), room)};
    auto free = [&](const QRectF& box) {
        const QRectF grown = box.adjusted(-LABEL_GAP, -LABEL_GAP, LABEL_GAP, LABEL_GAP);
        return std::none_of(keepouts.begin(), keepouts.end(), [&](const QRectF& k) { return meets(grown, k); });
    };
    for (const QPointF u : usual)
        if (free(QRectF(u, size))) return QRectF(u, size);
    std::optional<QRectF> best;
    // Distances stay squared, and the comparison is strict, so a label moves less than LABEL_SHIFT
    // from its usual spot.
    double best_d = LABEL_SHIFT * LABEL_SHIFT;
    for (const QPointF u : usual) {
        const QRectF box(u, size);
        // The area the label may occupy: its usual box grown by the allowed shift and cut to the
        // room.
        const QRectF near = room & box.adjusted(-LABEL_SHIFT, -LABEL_SHIFT, LABEL_SHIFT, LABEL_SHIFT);
        QVector<double> xs{u.x(), near.left(), near.right() - size.width()};
        QVector<double> ys{u.y(), near.top(), near.bottom() - size.height()};
        QVector<QRectF> blockers;
        bool shut = false;
        for (const QRectF& k : keepouts) {
            const QRectF g = k.adjusted(-LABEL_GAP, -LABEL_GAP, LABEL_GAP, LABEL_GAP);
            // One keepout covering the whole reach leaves no free spot, so this side is given up
            // at once.
            if (inside(near, g)) {
                shut = true;
                break;
            }
            if (meets(g, near)) {
                // The nearest free spot touches a blocker or stays in line with the usual place,
                // so only those positions are tried. For a grown keepout from 40 to 70 and a label
                // 20 wide, x is 20 or 70. Touching is allowed because meets() ignores shared
                // edges.
                xs << g.left() - size.width() << g.right();
                ys << g.top() - size.height() << g.bottom();
                blockers << g;
            }
        }
        if (shut) continue;
        for (const double x : xs)
            for (const double y : ys) {
                const QRectF c(QPointF(x, y), size);
                const double dx = x - u.x(), dy = y - u.y();
                const double d = dx * dx + dy * dy;
                // On equal distance the earlier find stays, which favours the spot above.
                if (d >= best_d || !inside(c, near)) continue;
                if (std::any_of(blockers.begin(), blockers.end(), [&](const QRectF& k) { return meets(c, k); })) continue;
                best = c;
                best_d = d;
            }
    }
    return best.value_or(QRectF());
}
