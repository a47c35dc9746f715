#pragma once
// One Bastion of the Claims tab, narrow or wide: head pills, hold and window, hull, stores and
// budgets, the upgrade rows with their install and deconstruct, the Make Provisions entry, the
// window row with Set and the Bastion's Deconstruct, and the Flags of a running window.

#include "engine/var.h"

#include <QString>

class ClaimsTab;
class TipLabel;
class QGridLayout;
class QVBoxLayout;

class ClaimsBastionCard {
public:
    ClaimsBastionCard() = delete;

    static void build(ClaimsTab& tab, QVBoxLayout* into, const engine::Dict& row, bool wide);
    // A dim wrapping note that takes only the height of its lines (the tab's notes too).
    static TipLabel* note(QVBoxLayout* into, const QString& text, const QString& name = QString());

private:
    static void upgrades(ClaimsTab& tab, QVBoxLayout* into, const engine::Dict& row, bool wide);
    static void upgrade(ClaimsTab& tab, QGridLayout* grid, int at, int columns, const engine::Dict& upgrade_row,
                        const engine::Dict& row, bool wide);
    static void window_row(ClaimsTab& tab, QVBoxLayout* into, const engine::Dict& row, bool wide);
    static void flags(QVBoxLayout* into, const engine::Dict& row);
};
