/*
 * Sizes and places the card by clamping plain numbers, with no stored state, so its functions can
 * be called in any order.
 */
#include "hangar/item_card_place.h"

#include <algorithm>

double ItemCardPlace::card_w(bool phone, const QRectF& frame)
{
    if (!phone) return CARD_W;
    return std::min(PHONE_CARD_W, frame.width() - 16.0);
}

double ItemCardPlace::kept_x(double home_x, const QRectF& room, double card_w)
{
    if (room.width() <= 0.0) return home_x;
    const double lo = room.left();
    // A room narrower than the card would put hi below lo, which std::clamp does not allow;
    // raising hi pins the card to the left edge.
    const double hi = std::max(lo, room.right() - card_w);
    return std::clamp(home_x, lo, hi);
}

double ItemCardPlace::height(const Height& h)
{
    double bottom = h.room ? h.room_bottom : h.sheet_bottom - INSET;
    const double least = h.room ? h.fixed : ROOM_MIN;
    bottom = std::min(bottom, h.view_bottom - INSET);
    // In a room with top 100, room_bottom 300, fixed 150 and want 400, the result is 200.
    return std::min(h.want, std::max(bottom - h.top, least));
}

QPointF ItemCardPlace::drag_spot(const QPointF& spot, const QRectF& sheet, const QRectF& view, const QSizeF& card)
{
    QRectF area = sheet;
    const QRectF within = sheet.intersected(view);
    if (within.width() > 0.0 && within.height() > 0.0) area = within;
    const QPointF lo(area.left() + INSET, area.top() + INSET);
    const QPointF hi(std::max(lo.x(), area.right() - INSET - card.width()),
                     std::max(lo.y(), area.bottom() - INSET - ROOM_MIN));
    return QPointF(std::clamp(spot.x(), lo.x(), hi.x()), std::clamp(spot.y(), lo.y(), hi.y()));
}
