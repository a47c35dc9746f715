#pragma once
// The stash strip's view, without widgets: which spare modules show (fittable, on the chosen
// tab, passing the family and search filter, and with Fits on no bigger than the hull), in
// which order, the count caption, the stash tab pick's keys and entries and a cell's token.

#include "art/stash_sort.h"
#include "engine/var.h"

#include <QList>
#include <QString>
#include <QStringList>

class StashView {
public:
    StashView() = delete;

    struct Filters {
        QString slot = QStringLiteral("all");
        QString tab = QStringLiteral("all");
        bool fits_only = false;
        QString sort = QStringLiteral("newest");
        bool reversed = false;
        QString search;  // trimmed, lower case
    };
    struct Tabs {
        QStringList keys{QStringLiteral("all")};
        QStringList entries{QStringLiteral("Every tab")};
        int grid_tabs() const { return int(keys.size()) - 1; }
    };

    static int class_of(const engine::Var& row);
    static QList<StashSort::SortRow> view(const engine::Array& stash, const engine::Var& ship, const Filters& f);
    // The fittable rows of the stash.
    static int total(const engine::Array& stash);
    static QString count_text(int shown, int total);
    static Tabs tabs(const engine::Var& stash_tabs);
    // The module's id, "|", and its well on the ship.
    static QString token(const engine::Var& item, const engine::Dict& layout);
    // The first stash row with that id; empty when none.
    static engine::Dict find(const engine::Array& stash, const QString& id);
};
