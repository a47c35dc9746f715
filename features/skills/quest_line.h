#pragma once
// The tutorial quest line's rules on the client side: a tick applied to the line, the reward
// toast of a tick, why the finale cannot be claimed yet, the tracked step, and the category
// and section readers of the Tutorial tab. Pure functions of dictionaries.

#include "engine/var.h"

#include <QString>

class QuestLine {
public:
    QuestLine() = delete;

    // A new line with the tick applied (the input is left as it is).
    static engine::Dict apply_tick(const engine::Dict& qline, const engine::Dict& tick);
    // "Section done: +120 XP, +1,500 Scrip", or "" for a tick without a reward.
    static QString reward_line(const engine::Dict& tick);
    // Why the finale cannot be claimed yet.
    static QString claim_why(const engine::Dict& qline);
    // The current step of the tracked section (empty without one).
    static engine::Dict tracked_step(const engine::Dict& qline);
    // "%d of %d" of a record's done and total (a total of 0 reads as 1).
    static QString count_of(const engine::Dict& record);
    // Sum of every category's done over the sum of their totals.
    static QString line_count(const engine::Dict& qline);
    static engine::Array cats(const engine::Dict& qline);
    static engine::Dict core(const engine::Dict& qline);
};
