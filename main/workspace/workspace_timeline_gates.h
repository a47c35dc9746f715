#pragma once
// When the timeline is on, when its room is blocked, when its details may open or stay open,
// and whether the details popup has room. Pure truth tables over what the root node reads.

#include <QRectF>

class WorkspaceTimelineGates {
public:
    WorkspaceTimelineGates() = delete;

    static constexpr double DETAILS_MIN_W = 250.0;
    static constexpr double DETAILS_MIN_H = 164.0;

    struct State {
        // On: logged in with an open session, a snapshot held, the login screen hidden.
        bool session = false;
        bool setting_on = false;
        bool tutorial = false;
        // Blocking the room.
        bool centre_open = false;
        bool report_sheet = false;
        bool drawer_open = false;
        bool modal_up = false;
        bool tac_map = false;
        bool chat_open = false;
        // Details.
        bool combat = false;
        bool fight_busy = false;
        bool typing = false;
        bool review_box = false;
        bool focus_popup = false;
    };

    static bool enabled(const State& s) { return s.session && s.setting_on && !s.tutorial; }
    static bool room_blocked(const State& s)
    {
        return s.centre_open || s.report_sheet || s.drawer_open || s.modal_up || s.tac_map || s.chat_open;
    }
    // own_window: asked on behalf of the open details popup, which is itself a focus-taking popup.
    static bool details_allowed(const State& s, bool own_window = false)
    {
        return enabled(s) && !room_blocked(s) && !s.combat && !s.fight_busy && !s.typing && !s.review_box &&
               (own_window || !s.focus_popup);
    }
    static bool details_room(const QRectF& room) { return room.width() >= DETAILS_MIN_W && room.height() >= DETAILS_MIN_H; }
};
