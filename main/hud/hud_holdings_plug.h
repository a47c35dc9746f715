#pragma once
// The charter holdings' tabs (Structures, Drydock, Claims) registered in the charter sheet's
// hosted-tab registry, and the structure menu over the map.

class Hud;

class HudHoldingsPlug {
public:
    HudHoldingsPlug() = delete;
    static void plug(Hud& hud);
};
