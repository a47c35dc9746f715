#pragma once
// The settings panel's plug into the HUD: the "settings" screen's row (the panel made once in
// the HUD layer), its Log out and Quit game asks, the Timeline and Choose trackers hand-offs to
// the workspace, and the frame step that shows Log out exactly while the login page does not.

class Hud;
class SettingsPanel;

class HudSettings {
public:
    HudSettings() = delete;
    static void plug(Hud& hud);
    // The settings panel in the HUD layer; none before the workspace made it.
    static SettingsPanel* panel(const Hud& hud);
    // Sets the panel's mirrored switches from the snapshot, sending nothing.
    static void spread(Hud& hud, SettingsPanel* p);
};
