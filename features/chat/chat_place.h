#pragma once
// Where the chat dock stands and how tall it is: its column of the HUD (clipped to the room a
// phone leaves it), normal or tall, low at the column's foot under an open sheet, dragged by
// an offset that never leaves the view, and lifted above the soft keyboard, with the band it
// keeps for the loot prompt. Also how tall the roster's window is. Pure.

#include <QList>
#include <QPointF>
#include <QRectF>

class ChatPlace {
public:
    ChatPlace() = delete;

    static constexpr double NORMAL_MAX = 240.0;
    static constexpr double SHEET_HEAD = 72.0;
    static constexpr int ROSTER_LINES = 2;
    static constexpr double KEYS_ABOVE = 8.0;

    struct Inputs {
        QRectF chat;        // the HUD's chat column
        QRectF plate;       // the status capsule's band
        QRectF view;
        bool phone = false;
        bool tall = false;
        QPointF offset;     // the drag offset; zero: the standard place
        bool low = false;
        QRectF phone_room;  // empty off a phone
        double prompt_room = 0.0;
        double keys = 0.0;  // the soft keyboard's height now
        double roster = 0.0;  // the roster's natural height while it shows, else 0
        double chrome = 0.0;  // margins, header, composer and the two gaps
        double line = 0.0;    // one chat line
        double least = 0.0;   // the dock's least height (without the roster window, band and trim)
    };
    struct Out {
        QRectF rect;
        double band = 0.0;        // the prompt band shown
        double keys_least = -1.0;  // the least height measured with the keyboard over the foot
        QRectF column;            // the column after the phone's clip
    };
    static Out place(const Inputs& in);

    // The chat line's height: the larger of the font's height plus 3 px and 1.6 body sizes.
    static double line_height(double font_height, int body_px);

    // The roster window: its height for the room, cut at the lowest row edge that fits when the
    // roster is taller (cuts: bottoms from the roster's top); scrolls when cut.
    struct Window {
        double height = 0.0;
        bool scrolls = false;
    };
    static Window roster_window(double room, double natural, const QList<double>& cuts);

    // The offset kept after a drag: the place the dock really took, from the column's corner.
    static QPointF placed_offset(const QRectF& dock, const QRectF& chat, const QPointF& offset);
};
