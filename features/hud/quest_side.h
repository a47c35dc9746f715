#pragma once
// Makes the quest sheet and the goal chip for the HUD. The quests family plugs in its own
// maker; this base is the null maker: a sheet with no board and no chip, so that the chip is
// never wanted and nothing shows.

#include "hud/hud_goal_chip.h"
#include "hud/quest_sheet.h"

#include <memory>

class QWidget;

class QuestSide {
public:
    virtual ~QuestSide() = default;
    virtual std::unique_ptr<QuestSheet> make_sheet(QWidget* layer)
    {
        (void)layer;
        return std::make_unique<QuestSheet>();
    }
    // The chip, a child of the layer; none for the null maker.
    virtual HudGoalChip* make_chip(QWidget* layer)
    {
        (void)layer;
        return nullptr;
    }
};
