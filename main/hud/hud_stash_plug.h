#pragma once
// The stash's plug into the HUD: the stash screen's row (the panel as its maker, the opener
// that asks it first), the seat that fills the HUD's stash seam, the fan-out step that
// refreshes it while it shows, its wiring, and the claim on refusals of the ops it sent.

class Hud;

class HudStashPlug {
public:
    HudStashPlug() = delete;
    static void plug(Hud& hud);
};
