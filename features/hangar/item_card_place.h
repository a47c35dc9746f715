#pragma once
// Where the item card stands and how tall it is, as pure geometry in its parent's
// coordinates: its width, the x that keeps it inside the room a panel gives it, the height
// that fits its content within that room (or the sheet), and where a drag may put it.

#include <QPointF>
#include <QRectF>
#include <QSizeF>

class ItemCardPlace {
public:
    ItemCardPlace() = delete;

    static constexpr double FOOT_GAP = 8.0;
    static constexpr double FADE_H = 18.0;
    static constexpr double ROOM_MIN = 120.0;
    static constexpr double INSET = 8.0;
    static constexpr double GRIP_W = 10.0;
    static constexpr double CARD_W = 340.0;
    static constexpr double PHONE_CARD_W = 420.0;
    static constexpr const char* ROOM_GROUP = "item_card_room";

    // 340 on a desktop; on a phone the lesser of 420 and the frame's width less 16.
    static double card_w(bool phone, const QRectF& frame);
    // The card's x kept inside the room: the home's x between the room's left edge and its
    // right edge less the card's width (never left of the left edge); the home's x without a room.
    static double kept_x(double home_x, const QRectF& room, double card_w);
    // Moves of half a pixel or less do not count.
    static bool moved(double a, double b) { return a - b > 0.5 || b - a > 0.5; }

    struct Height {
        double fixed = 0.0;       // frame margins, header, the gap, the foot with its gap
        double want = 0.0;        // fixed plus the body's whole content
        double top = 0.0;         // the card's top
        bool room = false;        // standing in a room
        double room_bottom = 0.0;
        double sheet_bottom = 0.0;
        double view_bottom = 0.0;
    };
    // The content's height, ending at the room's bottom (or the sheet's, and never below the
    // view's) when it does not fit, but never under the fixed parts in a room, or ROOM_MIN
    // without one.
    static double height(const Height& h);
    // The drag spot clamped inside the sheet (its part within the view when that has an area),
    // INSET from its edges, with ROOM_MIN of the card above the sheet's bottom.
    static QPointF drag_spot(const QPointF& spot, const QRectF& sheet, const QRectF& view, const QSizeF& card);
};
