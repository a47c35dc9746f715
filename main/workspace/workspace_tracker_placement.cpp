/*
 * Finds room for a card over the map and keeps a dragged one inside it. place() walks the list
 * from candidates() in order and returns the first rectangle that clear() accepts. A drag is
 * bounded by dragged(), and dropped() turns its end into a share of free travel, which
 * candidates() later multiplies back into a position. Nothing is remembered between calls, so the
 * caller passes the same room and card size to each step.
 */
#include "main/workspace/workspace_tracker_placement.h"

#include <QLineF>

#include <algorithm>

QRectF WorkspaceTrackerPlacement::room(const RoomInputs& in)
{
    QRectF r = in.safe_view.adjusted(ROOM_INSET, ROOM_INSET, -ROOM_INSET, -ROOM_INSET);
    if (in.phone) r = r.intersected(in.phone_overlay);
    double bottom = r.bottom();
    if (in.dock_top) bottom = std::min(bottom, *in.dock_top - ROOM_INSET);
    if (in.command_top) bottom = std::min(bottom, *in.command_top - ROOM_INSET);
    // The bottom never rises above the top, so a low room gets height 0 instead of a negative one:
    // with top 8 and command_top 10, 10 - 8 = 2 is raised to 8.
    r.setBottom(std::max(r.top(), bottom));
    // A safe view narrower than both insets turns negative: 10 px wide less 16 gives -6, which
    // becomes 0.
    if (r.width() < 0) r.setWidth(0);
    return r;
}

QList<QRectF> WorkspaceTrackerPlacement::grown(const QList<QRectF>& parts)
{
    QList<QRectF> out;
    // An empty part is skipped because growing it would turn a 0 by 0 rectangle into an 8 by 8
    // obstacle.
    for (const QRectF& p : parts)
        if (!p.isEmpty()) out << p.adjusted(-KEEPOUT_GROW, -KEEPOUT_GROW, KEEPOUT_GROW, KEEPOUT_GROW);
    return out;
}

bool WorkspaceTrackerPlacement::clear(const QRectF& at, const QRectF& room, const QList<QRectF>& keepouts,
                                      const std::function<bool(const QRectF&)>& danger)
{
    // Half a pixel of slack for spots computed in floating point at the room's edges.
    if (!room.adjusted(-0.5, -0.5, 0.5, 0.5).contains(at)) return false;
    // The test is optional, and calling an empty std::function would throw.
    if (danger && danger(at)) return false;
    // Rectangles that only share an edge do not intersect, so a card may stand flush against a
    // keep-out.
    return std::none_of(keepouts.begin(), keepouts.end(), [&](const QRectF& k) { return k.intersects(at); });
}

QList<QPointF> WorkspaceTrackerPlacement::candidates(const QRectF& room, const QSizeF& card, std::optional<QPointF> saved,
                                                     bool phone)
{
    // Free travel is what the room leaves beside the card: room 300 and card 200 give 100, so a
    // saved share of 0.25 lands 25 px from the left.
    const double tx = std::max(0.0, room.width() - card.width());
    const double ty = std::max(0.0, room.height() - card.height());
    QList<QPointF> out;
    if (saved)
        out << QPointF(room.left() + std::clamp(saved->x(), 0.0, 1.0) * tx, room.top() + std::clamp(saved->y(), 0.0, 1.0) * ty);
    const double step = card.height() + STACK_GAP;
    const QPointF corners[4] = {{room.left() + tx, room.top() + ty},
                                {room.left(), room.top() + ty},
                                {room.left() + tx, room.top()},
                                {room.left(), room.top()}};
    for (int i = 0; i < 4; ++i) {
        out << corners[i];
        // The first two corners are at the bottom and step up, the others step down. A stepped
        // spot may leave a low room; clear() rejects it then.
        if (!phone) out << corners[i] + QPointF(0, i < 2 ? -step : step);
    }
    return out;
}

std::optional<QRectF> WorkspaceTrackerPlacement::place(const QRectF& room, const QSizeF& card, std::optional<QPointF> saved,
                                                       bool phone, const QList<QRectF>& keepouts,
                                                       const std::function<bool(const QRectF&)>& danger)
{
    for (const QPointF& p : candidates(room, card, saved, phone)) {
        const QRectF at(p, card);
        if (clear(at, room, keepouts, danger)) return at;
    }
    return std::nullopt;
}

QPointF WorkspaceTrackerPlacement::share_of(const QRectF& room, const QSizeF& card, const QPointF& top_left)
{
    // The floor of 1 avoids dividing by zero when the card fills the room.
    const double tx = std::max(1.0, room.width() - card.width());
    const double ty = std::max(1.0, room.height() - card.height());
    return {std::clamp((top_left.x() - room.left()) / tx, 0.0, 1.0), std::clamp((top_left.y() - room.top()) / ty, 0.0, 1.0)};
}

QPointF WorkspaceTrackerPlacement::dragged(const QRectF& room, const QSizeF& card, const QPointF& pointer,
                                           const QPointF& offset)
{
    const QPointF want = pointer - offset;
    const double tx = std::max(0.0, room.width() - card.width());
    const double ty = std::max(0.0, room.height() - card.height());
    // std::clamp needs its low bound at or under the high one, which the zero floor on travel
    // ensures; an oversized card sticks to the top left.
    return {std::clamp(want.x(), room.left(), room.left() + tx), std::clamp(want.y(), room.top(), room.top() + ty)};
}

WorkspaceTrackerPlacement::Drop WorkspaceTrackerPlacement::dropped(const QRectF& room, const QSizeF& card,
                                                                   const QPointF& top_left, const QList<QRectF>& keepouts,
                                                                   const std::function<bool(const QRectF&)>& danger)
{
    const double tx = std::max(1.0, room.width() - card.width());
    const double ty = std::max(1.0, room.height() - card.height());
    // With travel 100, an offset of 7 becomes 0, 92 becomes 100 and 8 stays 8.
    const auto snap = [](double offset, double travel) {
        if (offset < SNAP_PX) return 0.0;
        if (travel - offset <= SNAP_PX) return travel;
        return offset;
    };
    const QPointF offset = top_left - room.topLeft();
    const QPointF snapped(snap(offset.x(), tx), snap(offset.y(), ty));
    QPointF used = offset;
    // Both axes snap together or not at all: if the snapped spot is blocked, the card keeps its
    // dropped offset.
    if (snapped != offset && clear(QRectF(room.topLeft() + snapped, card), room, keepouts, danger)) used = snapped;
    return {QPointF(std::clamp(used.x() / tx, 0.0, 1.0), std::clamp(used.y() / ty, 0.0, 1.0)), used != offset};
}

bool WorkspaceTrackerPlacement::counts(const QPointF& start, const QPointF& end)
{
    // Measures the straight line from start to end, so a long drag that returns to its start does
    // not count.
    return QLineF(start, end).length() >= DRAG_MIN_PX;
}
