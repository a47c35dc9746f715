#pragma once
// The weekly goal's pending pick: after a Pick every Pick button waits until the goal block
// changes or GOAL_WAIT_MS pass. Lives in the sheet, across rebuilds, tab changes and hiding. Pure.

#include "engine/var.h"

#include <QString>

class CharterGoalPick {
public:
    static constexpr qint64 GOAL_WAIT_MS = 3000;

    void pick(qint64 offer, qint64 now_ms)
    {
        pending_ = offer;
        sent_ = now_ms;
    }
    bool pending() const { return pending_ >= 0; }
    qint64 pending_offer() const { return pending_; }
    // At each refresh while not typing: true when a pending pick ended (the sheet repaints).
    bool check(const engine::Dict& view, qint64 now_ms);
    void forget() { *this = CharterGoalPick(); }

private:
    qint64 pending_ = -1;
    qint64 sent_ = 0;
    QString stamp_;
};
