/*
 * Computes a popup's rectangle by trying one position after another and clamping the result to the
 * usable room. It keeps no state.
 */
#include "hud/popup_anchor.h"

#include <algorithm>
#include <cmath>

QRect PopupAnchor::place(const QRectF& view, const QRectF& anchor, const QSizeF& want, double below, bool scrolls,
                         double floor_y) {
    QRectF room = view.adjusted(EDGE, EDGE, -EDGE, -EDGE);
    // A floor at or above the top of the room is ignored, since it would leave no height.
    if (floor_y >= 0.0 && floor_y > room.top()) room.setBottom(std::min(room.bottom(), floor_y));
    double w = std::min(want.width(), room.width());
    double h = std::min(want.height(), room.height());

    const double under = std::max(anchor.bottom(), below);
    double y = under + GAP;
    double x = anchor.right() - w;
    if (x < room.left()) x = anchor.left();

    if (y + h > room.bottom()) {
        const double over_y = anchor.top() - GAP - h;
        if (over_y >= room.top()) {
            y = over_y;
        } else {
            const double room_under = room.bottom() - (under + GAP);
            const double room_over = (anchor.top() - GAP) - room.top();
            const double most = std::max(room_under, room_over);
            // Cutting needs at least 3 * 44 = 132 px on the larger side. With 150 under and 200
            // over, a 300 px list becomes 200 px high and starts at the top of the room.
            if (scrolls && most >= SCROLL_ROWS * TAP_PX) {
                h = std::floor(most);
                y = room_under >= room_over ? under + GAP : room.top();
            } else {
                y = anchor.top();
                // Right of the anchor if the full width fits there, else left of it.
                x = room.right() - anchor.right() - GAP >= w ? anchor.right() + GAP : anchor.left() - GAP - w;
            }
        }
    }
    x = std::max(room.left(), std::min(x, room.right() - w));
    y = std::max(room.top(), std::min(y, room.bottom() - h));
    return QRect(int(std::floor(x)), int(std::floor(y)), int(std::floor(w)), int(std::floor(h)));
}
