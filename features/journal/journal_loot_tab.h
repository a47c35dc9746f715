#pragma once
// The Loot tab: what the player's ships picked up, in the order given: when, how, where and
// what.

#include "engine/var.h"
#include "journal/journal_tab.h"

#include <QString>

class JournalLootTab : public JournalTab {
public:
    void paint(JournalPanel& panel) override;
    // "12 Iron, 3 Rare Earths, 1 item".
    static QString got_text(const engine::Dict& row);
    // The tooltip effect of a pickup kind; empty for a kind not listed.
    static QString kind_effect(const QString& how);
};
