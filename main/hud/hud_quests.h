#pragma once
// The quests family's plug into the HUD: the quest sheet and the goal chip made for the HUD's
// quests glue, the "quests" screen's row (the sheet as its panel, the opener that refreshes it
// and opens it at a tab and item), and the sheet that takes the refusals of its requests.

class Hud;

class HudQuests {
public:
    HudQuests() = delete;
    static void plug(Hud& hud);
};
