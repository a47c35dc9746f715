#pragma once
// The charter sheet's plug into the HUD: its screen row (the sheet as maker, the opener that
// shows it on a tab, its tab as history context), the fan-out step that refreshes it while it
// shows, its refusals and its requests through the panel wiring (the cued send, cue "charter").

class Hud;

class HudCharterPlug {
public:
    HudCharterPlug() = delete;
    static void plug(Hud& hud);
};
