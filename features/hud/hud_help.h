#pragma once
// What the HUD tells the help panel (the journal and help family) after each snapshot: whether
// skills exist and the runtime modes its pages speak of. The base class stands in until the
// family connects the panel.

class HudHelp {
public:
    virtual ~HudHelp() = default;
    virtual void set_skills_on(bool on) {}
    virtual void set_runtime_modes(bool by_doing, bool point_mode) {}
    // New help or gear content was stored.
    virtual void reload() {}
    // A logged-in link dropped or the server said bye: streaks, Tutorial and the runtime modes off.
    virtual void session_ended() {}
};
