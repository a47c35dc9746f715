#pragma once
// The status capsule's rules, apart from its widgets: the hover with its 0.35 s linger, the
// touch-first tap, the situation that decides what shows (open card, notice and banner rows,
// the top bar's notice slot, the toast of a held notice), the top row's overflow order and
// the cell text.

#include <QString>

class CapsuleRules {
public:
    CapsuleRules() = delete;

    static constexpr double HOVER_LINGER = 0.35;
    static constexpr double PART_PAD = 10.0;
    static constexpr double STEP_MAX = 0.05;
    static constexpr double SETTLE_PX = 0.5;
    static constexpr double SETTLE_SPEED = 4.0;
    static constexpr double TOAST_S = 4.0;

    // The hover, stepped once a frame.
    struct Hover {
        bool hover = false;
        double left = 0.0;
        // wanted: pointed at, or the game menu or the online list is open; held: a finger is
        // down on a touch-first device (nothing changes).
        void step(bool wanted, bool held, double delta);
    };

    // The touch-first tap: a release on the capsule (outside its buttons) toggles it, a new
    // press outside the capsule and the top bar's place area closes it (the place area's own
    // press toggles it through the top bar).
    struct Tap {
        bool open = false;
        bool down_was = false;
        bool step(bool down, bool on_capsule, bool on_button, bool on_place);
    };

    struct Inputs {
        bool chat_open = false;
        bool layouts_up = false;
        bool centre_open = false;
        bool top_mode = false;
        bool top_shown = false;
        bool alert_shown = false;
        bool banner_shown = false;
        bool banner_fresh = false;
        bool hovered = false;
        bool seated = false;
        bool ticker_shown = false;
    };
    struct Situation {
        bool sheet_up = false;
        bool banner_held = false;
        bool notice_up = false;
        bool to_bar = false;
        bool open = false;
        bool banner_row = false;
        bool notice_row = false;
        bool offer_toast = false;
        bool visible = true;
    };
    static Situation decide(const Inputs& in);

    // Which of the top row's giving parts show: the place text gives way first, then the
    // latency; full_w is the asked width with both shown, each part counting its width + 10.
    struct Room {
        bool place = true;
        bool latency = true;
    };
    static Room room(double band_w, double full_w, double place_w);

    // A held notice on a phone is toasted once per text while it stays up.
    struct HeldToast {
        QString toasted;
        // The text to toast now, or an empty one.
        QString offer(bool phone, bool held, bool notice_shown, const QString& text);
    };

    // "%02d·%02d".
    static QString cell_text(int column, int row);
};
