#pragma once
// The market's plug into the HUD: the "market" screen's row (the market window made once in the
// HUD layer, its requests sent through the panel wiring's cued send), the snapshot step that
// keeps it current whether it shows or not, the sheet that takes the refusals of market ops
// while it shows, and the handlers by which the session hands it `market` replies.

class Hud;
class MarketWindow;

class HudMarket {
public:
    HudMarket() = delete;
    static void plug(Hud& hud);
    // The market window in the HUD layer; none before the workspace made it.
    static MarketWindow* window(const Hud& hud);
};
