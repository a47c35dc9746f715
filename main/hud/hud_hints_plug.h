#pragma once
// The onboarding hints' plug into the HUD: the box built with the interface on the HUD layer, and
// the fan-out step that checks the hints after every spread with the fight and tutorial flags.

class Hud;
class OnboardHints;
class QWidget;

class HudHintsPlug {
public:
    HudHintsPlug() = delete;
    static void plug(Hud& hud);
    // The box on a HUD layer; none before the interface is built.
    static OnboardHints* box(QWidget* layer);
};
