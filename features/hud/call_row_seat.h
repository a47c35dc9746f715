#pragma once
// Where the call row of fireteam calls stands: centred over the frame's foot (the lowest of the
// dock's top, the power bar, the command bar and, on a phone, the loot prompt), one edge above
// it; in the new look it moves off the own hex on a phone and off danger on a desktop, and on a
// desktop gives way where the map has no clear place for it.

#include <QList>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <optional>

class CallRowSeat {
public:
    struct Inputs {
        QRectF frame;
        QRectF centre;  // the map's centre rectangle
        double dock_top = 0.0;
        std::optional<double> power_top;        // the power bar's top while shown
        std::optional<double> command_top;      // the command rectangle's top (desktop)
        std::optional<double> command_bar_top;  // the command bar's top while shown
        std::optional<double> loot_top;         // the loot prompt's top while shown (phone)
        bool phone = false;
        bool new_look = true;
        bool shown = true;
        double cap_foot = 0.0;
        QSizeF row;              // the row's own size
        double side_width = 0.0;  // the row's least width in its side form
        double least_width = 0.0; // the row's least width in its full form (lines cut short)
        QRectF own_hex;           // the own hex on screen; empty when none
        // What the row keeps clear of (the frame's top column, the spool, the goal chip): on
        // a phone it stands beside them where its side form has the room, else back over the
        // own hex; on a desktop it takes the first free place of its other places.
        QList<QRectF> keep_out;
        std::function<bool(const QRectF&)> danger;  // whether a spot lies over danger
    };
    struct Seat {
        QRectF rect;
        bool side = false;  // the side form (narrower than the frame on a phone)
        bool room = true;   // false: no clear place (a desktop's crowded map), the row gives way
    };
    static Seat place(const Inputs& in);
};
