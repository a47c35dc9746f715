/*
 * Reads the fleets part of a snapshot and turns it into rows, names, costs and reasons, keeping no
 * state of its own. Callers take the block from the snapshot, then the rows from the block, and
 * pass those rows to the fielded helpers, so that they agree on which fleet flies.
 */
#include "fleets/fleet_book.h"

#include "art/balance_values.h"
#include "engine/log_lines.h"

#include <algorithm>

using engine::Array;
using engine::Dict;
using engine::Var;

Dict FleetBook::block(const Dict& snap) { return snap.value(QStringLiteral("fleets")).to_dict(); }

QList<Dict> FleetBook::rows(const Dict& block)
{
    QList<Dict> out;
    for (const Var& v : block.get_array(QStringLiteral("rows")))
        if (v.is_dict()) out << v.dict();
    return out;
}

int FleetBook::fielded_at(const QList<Dict>& rows)
{
    // Searched from the end: with rows 0 and 2 both marked, row 2 wins.
    for (int i = int(rows.size()) - 1; i >= 0; --i)
        if (rows[i].get_bool(QStringLiteral("fielded"))) return i;
    return -1;
}

Dict FleetBook::fielded(const QList<Dict>& rows)
{
    const int at = fielded_at(rows);
    return at < 0 ? Dict() : rows[at];
}

QList<Dict> FleetBook::fielded_first(const QList<Dict>& rows)
{
    const int at = fielded_at(rows);
    QList<Dict> out;
    if (at >= 0) out << rows[at];
    // The others are told apart by position, so a second row marked fielded still appears in the
    // list.
    for (int i = 0; i < rows.size(); ++i)
        if (i != at) out << rows[i];
    return out;
}

QString FleetBook::class_word(qint64 class_id)
{
    static const char* NAMES[] = {"Patrol", "Frigate", "Destroyer", "Cruiser", "Carrier", "Dreadnought"};
    return class_id >= 0 && class_id < 6 ? QString::fromLatin1(NAMES[class_id]) : QStringLiteral("Ship");
}

int FleetBook::ship_points(qint64 class_id)
{
    static const int FALLBACK[] = {1, 1, 2, 3, 4};
    // Clamped to the five table entries: class 5 costs what a Carrier costs, and -1 what a Patrol
    // costs.
    const int c = int(std::clamp<qint64>(class_id, 0, 4));
    return int(BalanceValues::whole(QStringLiteral("rules.CLASS_POINTS.%1").arg(c), FALLBACK[c]));
}

QString FleetBook::command_points()
{
    static const char* const NAMES[] = {"Patrol", "Frigate", "Destroyer", "Cruiser", "Carrier"};
    QStringList runs;
    QStringList names;
    int points = -1;
    // Ends a run of equal costs: Patrol and Frigate at 1 become "Patrol and Frigate 1". It reads
    // points, so the loop may store the next cost only after calling it.
    auto close_run = [&] {
        if (names.isEmpty()) return;
        const QString last = names.takeLast();
        const QString told = names.isEmpty() ? last : QStringLiteral("%1 and %2").arg(names.join(QStringLiteral(", ")), last);
        runs << QStringLiteral("%1 %2").arg(told).arg(points);
        names.clear();
    };
    for (int c = 0; c < 5; ++c) {
        const int p = ship_points(c);
        if (p != points) close_run();
        points = p;
        names << QString::fromLatin1(NAMES[c]);
    }
    // The last run has no later cost change to close it.
    close_run();
    return QStringLiteral("Command points: %1.").arg(runs.join(QStringLiteral(", ")));
}

QString FleetBook::deploy_why(bool stowed, int cost, int count, int slots, int points, int points_max, bool docked)
{
    // The first reason that applies is the one given.
    if (stowed && !docked) return QStringLiteral("a stowed ship deploys docked at Haven, where it waits berthed.");
    if (count >= slots) return QStringLiteral("deploy slots %1 of %2").arg(count).arg(slots);
    // At 22 of 24 points a cost of 2 still fits, while a cost of 3 is refused with "25 of 24".
    if (points + cost > points_max)
        return QStringLiteral("over the command points: %1 of %2").arg(points + cost).arg(points_max);
    return QString();
}

QStringList FleetBook::dock_needs(const Dict& row, int fleet_count)
{
    bool live = false;
    for (const Var& s : row.get_array(QStringLiteral("ships")))
        if (s.is_dict() && s.get_bool(QStringLiteral("alive"), true)) live = true;
    QStringList out;
    // Moving takes a live ship and a second fleet to receive it.
    if (live && fleet_count >= 2) out << QStringLiteral("Move");
    if (live) out << QStringLiteral("Stow");
    if (!row.get_bool(QStringLiteral("fielded"))) out << QStringLiteral("Switch");
    else if (row.get_int(QStringLiteral("lost")) > 0) out << QStringLiteral("Restock");
    return out;
}

QStringList FleetBook::new_log_lines(const QStringList& seen, const QStringList& now)
{
    return engine::new_log_lines(seen, now);
}

QStringList FleetBook::log_lines(const Dict& snap)
{
    QStringList out;
    const Var& log = snap.value(QStringLiteral("log"));
    if (!log.is_array()) return out;
    for (const Var& v : log.array()) out << v.to_text();
    return out;
}
