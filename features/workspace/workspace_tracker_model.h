#pragma once
// Tracker rows: the open market orders, industry jobs and the goal chip's quest that the player
// can keep in view, made from the snapshot, the market window's open orders and the goal pick.

#include "engine/var.h"

#include <QList>

class WorkspaceTrackerModel {
public:
    WorkspaceTrackerModel() = delete;

    enum Source { MARKET_ORDER = 0, INDUSTRY_JOB = 1, QUEST = 2 };

    // Rows in the order market orders, jobs, quest; a later row with a taken id replaces the
    // earlier one in its place. Nothing while the session is not active or the snapshot is empty.
    static QList<engine::Dict> rows(bool active_session, const engine::Dict& snap,
                                    const engine::Array& private_orders, const engine::Dict& goal_pick,
                                    double now);
    // The row's title and its sub line of facts (detail, count, step count, time left).
    static QString title(const engine::Dict& row);
    static QString facts(const engine::Dict& row, double now);
    // True when the id is a known prefix, ":" and a non-empty rest.
    static bool known_id(const QString& id);
};
