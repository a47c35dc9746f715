#pragma once
// The quest sheet's Factions tab: the territorial assignment card, then one card per faction:
// its active quest, or an idle card that says where to take the next one or that the faction
// is still locked. On the wide sheet the cards stand in a grid of up to three columns.

#include "engine/var.h"
#include "skills/quest_tab.h"

class FactionsTab : public QuestTab {
public:
    static inline const QString NONE_FOUND =
        QStringLiteral("No Enclave found yet. Each faction's door wanders Layers 2 to 6; enter it to open its quests.");

    void build(QuestPanel& panel) override;

    // The idle card's entry of a faction without an active quest.
    static engine::Dict idle_entry(const engine::Dict& faction);
    // Columns of the wide grid for a count of entries.
    static int columns(int entries);
};
