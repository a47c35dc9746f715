#pragma once
// The quest sheet's Tutorial tab: the quest line's categories (Core first, the rest locked until
// Core is done) with their section cards, each step's line, Track and Skip, the top row with the
// line's count and "I'm confused", and the finale card with its faction chips and Claim. On the
// wide sheet the finale stands in a reward column beside the categories.

#include "engine/var.h"
#include "skills/quest_tab.h"

#include <QString>

class QVBoxLayout;
class QWidget;

class TutorialTab : public QuestTab {
public:
    static inline const QString NO_LINE =
        QStringLiteral("This server has no tutorial quest line yet. Quests on the Haven board still pay.");
    static constexpr int REWARD_W = 270;

    void build(QuestPanel& panel) override;

    // The Quest entry of a section card.
    static engine::Dict section_entry(const engine::Dict& qline, const engine::Dict& cat, const engine::Dict& section);

private:
    static void _top_row(QuestPanel& p, const engine::Dict& qline, const engine::Dict& step);
    static void _steps(QuestPanel& p, QWidget* card, const engine::Dict& entry);
    static QWidget* _finale(QuestPanel& p, const engine::Dict& qline);
};
