#pragma once
// Where the loot prompt stands: 80 px below the frame's top on a desktop, over the dock on a
// phone; clear of the chat dock, under it when there is room, else inside it (the chat then
// reserves the prompt's height and a gap).

#include <QRectF>

class LootSeat {
public:
    static constexpr double GAP = 4.0;  // between the prompt and the chat's field
    static constexpr double MIN_H = 36.0;

    struct Chat {
        bool exists = false;
        bool open = false;
        bool shown = true;
        bool low = false;
        QRectF rect;
        QRectF inner;
        bool has_room = false;  // the chat holds room for the prompt
        double band = 0.0;      // the band it reserves now
        double room = 0.0;      // the room it was asked for
        double prompt_top = 0.0;
        double field_top = 0.0;
        double body_top = 0.0;
    };
    struct Inputs {
        QRectF frame;
        QRectF view;
        bool phone = false;
        double dock_top = 0.0;
        double command_bar_top = -1.0;  // below 0 while the command bar hides
        double prompt_h = 0.0;          // the prompt's own least height
        double prompt_w = 0.0;          // the prompt's own least width
        // On a phone, what the prompt keeps clear of (the Titan panel); empty for none.
        QRectF keep_out;
        Chat chat;
    };
    enum class Mode { Clear, Under, In };
    struct Seat {
        QRectF rect;
        Mode mode = Mode::Clear;
        double reserve = 0.0;  // what the chat reserves for the prompt
    };
    static QRectF base(const Inputs& in);
    static Seat place(const Inputs& in);
};
