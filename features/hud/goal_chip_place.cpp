/*
 * Plain geometry with no stored state: each call works only from the rectangles handed to it. One
 * function caps the chip's width, and the clear_* and beside_column functions each take a
 * candidate top-left point and return it unchanged, moved, or as none(). An unplaced point passes
 * through them untouched, so they can be chained and the result tested once with placed(). The
 * cell functions turn map cells into screen boxes for overlap tests.
 */
#include "hud/goal_chip_place.h"

#include "map/hex_grid.h"

#include <algorithm>
#include <cmath>

QRectF GoalChipPlace::overlay_room(const QRectF& view) {
    return view.adjusted(ROOM_SIDE, ROOM_END, -ROOM_SIDE, -ROOM_END);
}

// Starts at the band's width and each case can only lower it, so the chip never outgrows the band.
// The final clamp keeps a negative band from giving a negative width.
double GoalChipPlace::width_limit(const Width& in) {
    double w = in.band.width();
    if (in.phone) {
        const QRectF room = overlay_room(in.view);
        w = std::min(w, std::max(0.0, room.width()));
        if (in.in_space) {
            w = std::min(w, SPACE_SHARE * in.view.width());
            if (!in.own_hex.isEmpty() && room.intersects(in.own_hex)) {
                // Only the wider side of the own hex counts. With a view 1000 wide the room spans
                // 190 to 810 and the share allows 280; a hex from 380 to 620 leaves 190 on either
                // side, so the limit drops to 190. A side under SIDE_MIN leaves the limit alone.
                const double side = std::max(in.own_hex.left() - room.left(), room.right() - in.own_hex.right());
                if (side >= SIDE_MIN) w = std::min(w, std::floor(side));
            }
        } else if (in.in_hangar) {
            w = std::min(w, in.hangar_w);
        }
    } else if (in.panel) {
        w = std::min(w, in.panel_w);
    } else {
        w = std::min(w, std::max(in.rest_w, LINE_MIN_W));
    }
    return std::max(0.0, w);
}

QRectF GoalChipPlace::cell_box(const HexGrid& hex, QPoint cell, const QTransform& to_screen) {
    const QPointF c = to_screen.map(hex.center(cell));
    // Taking the extremes of mapped points keeps the box right even when the transform rotates the
    // map.
    double x0 = c.x(), x1 = c.x(), y0 = c.y(), y1 = c.y();
    for (const QPointF& corner : hex.corners(cell)) {
        const QPointF p = to_screen.map(corner);
        x0 = std::min(x0, p.x());
        x1 = std::max(x1, p.x());
        y0 = std::min(y0, p.y());
        y1 = std::max(y1, p.y());
    }
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

bool GoalChipPlace::cells_under(const HexGrid& hex, const QList<QPoint>& cells, const QTransform& to_screen,
                                const QRectF& rect) {
    if (rect.width() <= 0.0 || rect.height() <= 0.0) return false;
    for (const QPoint cell : cells)
        if (cell_box(hex, cell, to_screen).intersects(rect)) return true;
    return false;
}

QPointF GoalChipPlace::clear_of_lists(QPointF at, const QSizeF& size, const QRectF& band, bool phone,
                                      const QList<QRectF>& lists, const QRectF& view, double dock_top) {
    // Each list sees the spot the previous one left, so the order of the lists can change the
    // result.
    for (const QRectF& list : lists) {
        if (!placed(at)) break;
        at = clear_of_list(at, size, band, phone, list, view, dock_top);
    }
    return at;
}

QPointF GoalChipPlace::clear_of_list(const QPointF& at, const QSizeF& size, const QRectF& band, bool phone,
                                     const QRectF& list, const QRectF& view, double dock_top) {
    if (!placed(at)) return at;
    const QRectF chip(at, size);
    // The slack is smaller than the gaps used below, so a chip already moved clear stays put when
    // tested again.
    if (!list.adjusted(-LIST_SLACK, -LIST_SLACK, LIST_SLACK, LIST_SLACK).intersects(chip)) return at;
    double lo = band.left(), hi = band.right();
    if (phone) {
        lo = std::max(lo, view.left() + PHONE_EDGE);
        hi = std::min(hi, view.right() - PHONE_EDGE);
    }
    // For a list from 300 to 500 and a chip 120 wide, left is 172. If the band starts at 200 that
    // fails, and right gives 508.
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

QPointF GoalChipPlace::beside_column(const QPointF& at, const QSizeF& size, const QRectF& band, const QList<QRectF>& parts,
                                     double gap)
{
    if (!placed(at)) return at;
    // Levels start at the asked top and only go down; sorting makes the highest workable one win.
    QList<double> levels{at.y()};
    for (const QRectF& p : parts)
        if (p.bottom() + gap > at.y()) levels << p.bottom() + gap;
    std::sort(levels.begin(), levels.end());
    auto meets = [&parts](const QRectF& r) {
        return std::any_of(parts.begin(), parts.end(), [&r](const QRectF& p) { return p.intersects(r); });
    };
    for (const double y : levels) {
        QRectF r(QPointF(at.x(), y), size);
        if (!meets(r)) return r.topLeft();
        // Only parts sharing the chip's height push it right; those above or below do not matter.
        double right = band.left();
        for (const QRectF& p : parts)
            if (p.top() < r.bottom() && p.bottom() > r.top()) right = std::max(right, p.right() + gap);
        r.moveLeft(right);
        if (r.right() <= band.right() + 0.5 && !meets(r)) return r.topLeft();
    }
    return none();
}

QPointF GoalChipPlace::clear_of_titan(const QPointF& at, const QSizeF& size, const QRectF& band, const QRectF& titan,
                                      double dock_top) {
    if (!placed(at) || titan.isEmpty() || !titan.intersects(QRectF(at, size))) return at;
    const double right = titan.right() + 8.0;
    if (right + size.width() <= band.right()) return {right, at.y()};
    // With the panel's bottom at 200, a chip 40 high and the dock at 300, this is 248, which
    // clears 206 and is used. With the dock at 250 it is 198, so the chip goes to 206 instead.
    const double over_dock = dock_top - TITAN_DOCK_GAP - size.height();
    if (over_dock >= titan.bottom() + UNDER_GAP) return {at.x(), std::floor(over_dock)};
    return {at.x(), titan.bottom() + UNDER_GAP};
}

QPointF GoalChipPlace::phone_corner(const QRectF& view, double top, const QSizeF& size,
                                    const std::function<QPointF(const QPointF&)>& clear,
                                    const std::function<bool(const QRectF&)>& free) {
    for (const double x : {view.right() - size.width(), view.left()}) {
        // The checks below run on the point after clear has moved it. The view's bottom is not
        // tested here, so that limit is left to free.
        const QPointF at = clear ? clear(QPointF(x, top)) : QPointF(x, top);
        if (!placed(at)) continue;
        const QRectF r(at, size);
        if (r.left() < view.left() - 0.5 || r.right() > view.right() + 0.5 || r.top() < view.top() - 0.5) continue;
        if (free && !free(r)) continue;
        return at;
    }
    return none();
}
