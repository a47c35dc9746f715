#pragma once
// The Active tab: what the pilot works on now, most urgent first, straight in the list; with
// nothing in progress a line and a way to the Haven board.

#include "skills/quest_tab.h"

class ActiveTab : public QuestTab {
public:
    void build(QuestPanel& panel) override;
};
