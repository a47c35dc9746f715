#pragma once
// The skills family's plug into the HUD: the "skills" screen's row (the skills sheet made once
// in the HUD layer, its requests sent with the plain send, its help and tier asks answered),
// the sheet that takes the refusals of its requests while it runs skills by doing, and the
// test tier card made on its first opening.

class Hud;

class HudSkills {
public:
    HudSkills() = delete;
    static void plug(Hud& hud);
};
