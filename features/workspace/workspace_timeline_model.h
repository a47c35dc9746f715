#pragma once
// The upcoming timed events of the snapshot (lock and weapon cycles, power cooldowns and effects,
// the quick jump, the storm, jobs, the weekly reset, market orders, the Titan pocket), soonest
// first, for the timeline strip and its details.

#include "engine/var.h"

#include <QList>

class WorkspaceTimelineModel {
public:
    WorkspaceTimelineModel() = delete;

    // local_cell: the active ship's cell as the snapshot gives it (a null value when none);
    // market_orders: dictionaries with id, label and at. now: the server time.
    static QList<engine::Dict> rows(const engine::Dict& snap, bool in_combat, const engine::Var& local_cell,
                                    const engine::Array& market_orders, double now);
    // Seconds until the event's at; 0 when missing or past.
    static double left(const engine::Dict& event, double now);
};
