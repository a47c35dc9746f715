#pragma once
// The merchant panel's plug into the HUD: the "merchant" screen's row (the panel made once in
// the HUD layer, its requests sent through the panel wiring's cued send, help opening the help
// screen) and the snapshot step that keeps it current whether it shows or not.

class Hud;
class MerchantPanel;

class HudMerchant {
public:
    HudMerchant() = delete;
    static void plug(Hud& hud);
    // The merchant panel in the HUD layer; none before the workspace made it.
    static MerchantPanel* panel(const Hud& hud);
};
