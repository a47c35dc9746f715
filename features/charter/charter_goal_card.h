#pragma once
// The weekly charter goal card of the overview: the week's offers with a Pick each, or the
// picked goal with its meter, and the trophy line. Nothing without a goal block.

#include "engine/var.h"

class CharterPanel;
class QWidget;

class CharterGoalCard {
public:
    CharterGoalCard() = delete;

    static void build(CharterPanel& sheet, QWidget* into, const engine::Dict& view, bool two_column);
    // An offer's meta line: its layer name, then its pay to the treasury, joined by " · ".
    static QString goal_meta(const engine::Dict& row);
};
