/*
 * Cuts a room into a main pane, a divider bar and a side pane, and turns a pointer position on
 * that divider back into the main pane's share. Both directions use the same bar width and hold to
 * the same two minima, so the share from a drag can go straight into arrange for the same room.
 * Nothing is stored between calls.
 */
#include "workspace/workspace_split.h"

#include <algorithm>
#include <cmath>

namespace {

// Both parts of minima are widths, so they are added up and compared with the width; the room's
// height only has to be above zero. NaN or infinite input fails here, before any clamp sees it.
bool fits(const QRectF& room, const QSizeF& minima, double width)
{
    const bool finite = std::isfinite(room.x()) && std::isfinite(room.y()) && std::isfinite(room.width()) &&
                        std::isfinite(room.height());
    return finite && room.width() > 0 && room.height() > 0 && std::isfinite(minima.width()) &&
           std::isfinite(minima.height()) && minima.width() > 0 && minima.height() > 0 &&
           width >= minima.width() + minima.height();
}

}  // namespace

WorkspaceSplit::Split WorkspaceSplit::arrange(const QRectF& room, const QSizeF& minima, bool main_left, double share,
                                              bool touch, double native_scale)
{
    Split out;
    out.main = room;
    const double bar = touch ? TOUCH_TARGET : GRIP;
    const double available = room.width() - bar;
    const double scale = std::isfinite(native_scale) ? std::min(native_scale, 1.0) : 1.0;
    // A native scale below 1 shrinks the room for this test alone: 1000 px at 0.5 leaves 476
    // beside the 24 px bar, too few for minima of 300 and 200, so the main pane keeps the whole
    // room.
    const double readable = room.width() * scale - bar;
    if (!fits(room, minima, readable)) return out;
    const double s = std::isfinite(share) ? std::clamp(share, 0.0, 1.0) : 0.5;
    double main_w = std::round(available * s);
    // The test above passed with a width no larger than available, so the lower bound cannot
    // exceed the upper one. With 976 available and minima of 600 and 300, a share of 0.5 asks for
    // 488 and gets 600.
    main_w = std::clamp(main_w, minima.width(), available - minima.height());
    const double side_w = available - main_w;
    const double left_w = main_left ? main_w : side_w;
    const QRectF left(room.x(), room.y(), left_w, room.height());
    const QRectF divider(left.right(), room.y(), bar, room.height());
    const QRectF right(divider.right(), room.y(), room.width() - left_w - bar, room.height());
    out.split = true;
    out.main = main_left ? left : right;
    out.side = main_left ? right : left;
    out.divider = divider;
    out.grip = QRectF(divider.center().x() - GRIP / 2, room.y(), GRIP, room.height());
    return out;
}

double WorkspaceSplit::dragged_share(const QRectF& room, const QSizeF& minima, bool main_left, double pointer_x,
                                     bool touch)
{
    const double bar = touch ? TOUCH_TARGET : GRIP;
    const double available = room.width() - bar;
    if (!fits(room, minima, available) || !std::isfinite(pointer_x)) return 0.5;
    const double width = main_left ? pointer_x - room.left() : room.right() - pointer_x;
    const double low = minima.width() / available;
    const double high = 1.0 - minima.height() / available;
    // The pointer holds the middle of the bar, so half the bar comes off. In a 944 px touch room,
    // 470 px from the left gives (470 - 22) / 900, about 0.498, which is 2 px from the middle stop
    // and snaps to 0.5.
    const double share = std::clamp((width - bar / 2) / available, low, high);
    if (!touch) return share;
    double best = share;
    double best_px = SNAP_PX;
    for (const double stop : TOUCH_STOPS) {
        // Snapping to a stop outside the limits would push one pane below its minimum.
        if (stop < low || stop > high) continue;
        const double px = std::abs(stop - share) * available;
        if (px < best_px) {
            best_px = px;
            best = stop;
        }
    }
    return best;
}
