#pragma once
// The Industry sheet's plug into the HUD: its screen row (the sheet as maker, the opener that
// shows it on a tab and route filter), the fan-out step that hands it every snapshot, its
// replies and refusals, the balance re-ask, the deploy road without a spare hull, and the
// buy-all seat the HUD's routing reads.

class Hud;

class HudIndustryPlug {
public:
    HudIndustryPlug() = delete;
    static void plug(Hud& hud);
};
