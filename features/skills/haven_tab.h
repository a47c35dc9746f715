#pragma once
// The Haven tab: the whole board in fixed sections (First Flight or Dispatch, Weekly, Daily,
// Warrants, Supply, the charter goal), after the wide sheet's notes row; on a phone it begins
// with the "Current" section of the board's own pick.

#include "skills/quest_tab.h"

class HavenTab : public QuestTab {
public:
    void build(QuestPanel& panel) override;

private:
    static void _notes(QuestPanel& panel);
};
