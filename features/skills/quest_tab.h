#pragma once
// One tab of the quest sheet: builds its cards and sections into the sheet on each repaint.
// The base builds nothing (the Factions and Tutorial tabs come later).

class QuestPanel;

class QuestTab {
public:
    virtual ~QuestTab() = default;
    virtual void build(QuestPanel& panel) { (void)panel; }
};
