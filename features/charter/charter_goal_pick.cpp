/*
 * Compares the goal block as JSON text with the last check's; without a pending pick only the
 * stamp moves on.
 */
#include "charter/charter_goal_pick.h"

#include "engine/json.h"

bool CharterGoalPick::check(const engine::Dict& view, qint64 now_ms)
{
    const QString now = engine::json::write_text(view.value(QStringLiteral("goal")));
    if (now == stamp_ && !(pending() && now_ms - sent_ > GOAL_WAIT_MS)) return false;
    stamp_ = now;
    if (!pending()) return false;
    pending_ = -1;
    return true;
}
