#pragma once
// Where the tracker cards (or the phone's pill) stand over the map: the room they may use, a
// clear spot (inside the room, off danger, off every keep-out), the candidate spots of one card
// in their order, and the drag with its edge snap. Pure rectangles: the root node hands in the
// HUD's parts and the danger test.

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <optional>

class WorkspaceTrackerPlacement {
public:
    WorkspaceTrackerPlacement() = delete;

    static constexpr double ROOM_INSET = 8.0;
    static constexpr double KEEPOUT_GROW = 4.0;
    static constexpr double STACK_GAP = 6.0;
    static constexpr double DRAG_MIN_PX = 4.0;
    static constexpr double SNAP_PX = 8.0;

    struct RoomInputs {
        QRectF safe_view;                    // the timeline's safe view
        bool phone = false;
        QRectF phone_overlay;                // the view less 190 px left and right, 8 px top and bottom
        std::optional<double> dock_top;      // the dock's top when it stands
        std::optional<double> command_top;   // the command bar's top while it shows
    };
    static QRectF room(const RoomInputs& in);

    // Grows each non-empty rectangle by 4 px on every side.
    static QList<QRectF> grown(const QList<QRectF>& parts);

    // Inside the room, over no danger, meeting no keep-out.
    static bool clear(const QRectF& at, const QRectF& room, const QList<QRectF>& keepouts,
                      const std::function<bool(const QRectF&)>& danger = {});

    // The candidate top-left corners of one card, in order: the saved share (clamped to 0..1),
    // then the corners bottom right, bottom left, top right, top left, each (off a phone)
    // followed by the spot one card height plus 6 px further in.
    static QList<QPointF> candidates(const QRectF& room, const QSizeF& card, std::optional<QPointF> saved, bool phone);

    // The first clear candidate; none when every spot is blocked.
    static std::optional<QRectF> place(const QRectF& room, const QSizeF& card, std::optional<QPointF> saved, bool phone,
                                       const QList<QRectF>& keepouts, const std::function<bool(const QRectF&)>& danger = {});

    // A position as a share of the card's free travel (travel counted as at least 1 px).
    static QPointF share_of(const QRectF& room, const QSizeF& card, const QPointF& top_left);

    // A dragged card's wanted top-left: the pointer less the offset, kept inside the room.
    static QPointF dragged(const QRectF& room, const QSizeF& card, const QPointF& pointer, const QPointF& offset);

    // A finished drop: the share to store, and whether the edge snap moved the card. The snap
    // lands an offset under 8 px from an edge flush on it, unless that spot is not clear.
    struct Drop {
        QPointF share;
        bool snapped = false;
    };
    static Drop dropped(const QRectF& room, const QSizeF& card, const QPointF& top_left, const QList<QRectF>& keepouts,
                        const std::function<bool(const QRectF&)>& danger = {});

    // Whether a drag travelled far enough to count.
    static bool counts(const QPointF& start, const QPointF& end);
};
