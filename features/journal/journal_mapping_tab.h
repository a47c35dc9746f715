#pragma once
// The Mapping tab: the storm schedule (fronts, or the Rift's layer rows in a grid) and, for
// each region visited this shift, how much of its current shape is charted and what a full
// chart pays.

#include "engine/var.h"
#include "journal/journal_tab.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

class JournalMappingTab : public JournalTab {
public:
    static constexpr int RIFT_WIDE_W = 620;
    static const QString TIP_FRONTS;

    void paint(JournalPanel& panel) override;

    // A storm list as read: the snapshot's list, empty for anything else.
    static engine::Array storm_rows(const engine::Dict& snap, const QString& key);
    // Whether `storms` or `rift_storms` comes as fronts.
    static bool fronts(const engine::Dict& snap);
    // The dictionary rows sorted by `at`, soonest first (a missing `at` is 0).
    static engine::Array by_time(const engine::Array& rows);
    // "Day %d", or "Day %d · next cycle" below the day before it, for rows in shown order.
    static QStringList day_labels(const engine::Array& sorted);
    // The Rift grid's columns for a journal width.
    static int rift_columns(double width) { return width >= RIFT_WIDE_W ? 3 : 2; }
    // The sorted row each place of the grid shows (row by row), -1 for an empty cell.
    static QList<int> grid_order(int n, int columns);
    // The charted share in whole percent (a total below 1 counts as 1).
    static qint64 percent(const engine::Dict& row);
    static qint64 total(const engine::Dict& row);
    // "1 Quantum", "2 Quanta" or "%d Renown".
    static QString reward(const engine::Dict& row);
    static QString pay_line(const engine::Dict& row);
    // The next storm time of each region or layer key.
    static QHash<QString, double> next_storms(const engine::Array& main, const engine::Array& rift);
    // "Storm Shield holds", "Storm in ..." or empty.
    static QString storm_line(const engine::Dict& snap, const engine::Dict& row, const QHash<QString, double>& next, double now);

private:
    static void paint_fronts(JournalPanel& p, const engine::Array& rows, const QString& title, double now);
    static void paint_rift(JournalPanel& p, const engine::Array& rows, double now);
    static void card(JournalPanel& p, const engine::Dict& row, bool fronts_on, const QHash<QString, double>& next, double now);
};
