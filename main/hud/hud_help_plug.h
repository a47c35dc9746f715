#pragma once
// The help screen's plug into the HUD: the screen's row (the help panel as its maker, the opener
// that picks the topic and resumes on the current one, the topic as its context), the seat that
// fills the HUD's help seam (skills, runtime modes, reload), the fan-out step that tells the panel
// about streaks and the tutorial line, the topics the HUD's openers check, and Tutorial.

class Hud;

class HudHelpPlug {
public:
    HudHelpPlug() = delete;
    static void plug(Hud& hud);
};
