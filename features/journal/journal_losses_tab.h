#pragma once
// The Losses tab: the player's last hull losses, newest first, each a fold row that opens
// what was kept and destroyed, the damage taken and the insurance (or, for a hull towed to
// the hangar, the repair fee).

#include "engine/var.h"
#include "journal/journal_tab.h"

class QWidget;

class JournalLossesTab : public JournalTab {
public:
    void paint(JournalPanel& panel) override;
    // The damage section of a detail column.
    static void damage_side(QWidget* column, const engine::Dict& taken);
    // "Tier 3 · 04-11": the layer's name and, with a cell, its column and row.
    static QString place(const engine::Dict& row);

private:
    static void loss_detail(QWidget* detail, const engine::Dict& row, bool narrow);
    static void stowed_detail(QWidget* detail, const engine::Dict& row, bool narrow);
};
