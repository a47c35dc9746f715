#pragma once
// The 3D views' warm-up plugged into the HUD: made with the interface in the HUD layer, armed by
// the first snapshot fan-out after login (GraphicsWarmup waits for a quiet moment itself).

class Hud;

class HudGraphicsWarmup {
public:
    HudGraphicsWarmup() = delete;
    static void plug(Hud& hud);
};
