#pragma once
// The search matcher: at most ten destinations for a query among the candidate rows, ranked by
// how well they match and by how often and how lately the player used them, and the three typed
// commands (sell, go to, open order). Keeps the use memory.

#include "engine/var.h"

#include <QHash>
#include <QString>

class WorkspaceSearch {
public:
    static constexpr int LIMIT = 10;
    static constexpr int RECENT_LIMIT = 5;
    static constexpr int USE_LIMIT = 32;
    static constexpr int RECENCY_WINDOW = 8;
    static constexpr int FREQUENCY_LIMIT = 10;

    engine::Array find(const QString& query, const engine::Array& candidates) const;
    void used(const QString& key);
    void clear();
    static QString result_rank_key(const engine::Dict& row);
    static QString normalise(const QString& text);

private:
    struct Use {
        qint64 last = 0;
        int count = 0;
    };
    QHash<QString, Use> uses_;
    qint64 sequence_ = 0;
};
