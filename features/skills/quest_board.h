#pragma once
// The quest board the server sends (snapshot "board"), and the fallback board made from the
// older keys ("tasks", "contracts", "quests") when it sends none; the cargo counts of faction
// quests, the open contracts, what was completed between two boards and the notice line for
// one completion. Pure functions of dictionaries.

#include "engine/var.h"

#include <QString>
#include <QStringList>

class QuestBoard {
public:
    QuestBoard() = delete;

    // The snapshot's board when it is a dictionary, else the legacy board.
    static engine::Dict board_of(const engine::Dict& snap);
    static engine::Dict legacy_board(const engine::Dict& snap);
    // Faction key -> that faction's haul dictionary ({hold, stash}).
    static engine::Dict hauls(const engine::Dict& snap);
    // Have, need, and whether the quest is ready to hand in.
    struct Progress {
        qint64 have = 0;
        qint64 need = 1;
        bool ready = false;
    };
    static Progress faction_progress(const engine::Dict& active, const engine::Dict& haul);
    // Ids of the rows not done, in row order.
    static QStringList open_ids(const engine::Dict& board);
    // What was completed between two boards: {label, pay} each, rows first, then story, chains.
    static engine::Array completions(const engine::Dict& old, const engine::Dict& now);
    // "Contract done: +1,500 Scrip. Next: Visit the Haven board."
    static QString banner_line(const engine::Dict& done, const engine::Dict& next);
};
