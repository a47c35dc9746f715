#pragma once
// The Combat tab: the last shots fired and taken from the `combat_log` reply, newest first,
// split into fights wherever more than 15 seconds lie between two shots.

#include "engine/var.h"
#include "journal/journal_tab.h"

#include <QList>

class JournalCombatTab : public JournalTab {
public:
    static constexpr double FIGHT_GAP_S = 15.0;
    void paint(JournalPanel& panel) override;
    // The rows newest first, grouped into fights (each newest first).
    static QList<QList<engine::Dict>> fights(const engine::Array& rows);
};
