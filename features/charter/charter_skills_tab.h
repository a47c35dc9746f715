#pragma once
// The Skills tab: the skill sum and points, the paused line, one row per charter skill (name,
// pips, where, Train, Unlock, doctrine) and, for the lead, Reset skills. Buttons are gated from
// the same data, each disabled one with its reason as tooltip.

#include "engine/var.h"

class CharterPanel;

class CharterSkillsTab {
public:
    CharterSkillsTab() = delete;

    static void build(CharterPanel& sheet, const engine::Dict& view);
    // The skills reset review (asks again, switches to this tab, danger review).
    static void ask_reset(CharterPanel& sheet);
};
