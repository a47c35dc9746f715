#pragma once
// Readings of the stored fleets block shared by the fleets sheet, its reviews and Restock: the
// one rule for the fielded fleet, class words, command points, deploy and dock checks, and the
// fresh lines of the game log.

#include "engine/var.h"

#include <QString>
#include <QStringList>

class FleetBook {
public:
    static constexpr int SLOTS = 2;
    static constexpr int POINTS_MAX = 24;
    static constexpr int STORE_LIMIT = 40;
    static constexpr int LIMIT = 4;
    static inline const QString DOCK_WHY = QStringLiteral("needs the pilot docked at Haven");

    // The snapshot's "fleets" block (empty unless a dictionary).
    static engine::Dict block(const engine::Dict& snap);
    // The fleet rows that are dictionaries, in the server's order.
    static QList<engine::Dict> rows(const engine::Dict& block);
    // The one fielded rule: the last row marked fielded counts; -1 when none is.
    static int fielded_at(const QList<engine::Dict>& rows);
    // The fielded row, or an empty row.
    static engine::Dict fielded(const QList<engine::Dict>& rows);
    // The fielded row first, then the others, each in the given order. Only the row that
    // counts as fielded moves forward.
    static QList<engine::Dict> fielded_first(const QList<engine::Dict>& rows);

    // "Patrol" ... "Dreadnought" for 0..5, else "Ship".
    static QString class_word(qint64 class_id);
    // Command points of a class (the id clamped to 0..4).
    static int ship_points(qint64 class_id);
    // "Command points: Patrol and Frigate 1, ..." with neighbouring equal costs in one run.
    static QString command_points();
    // Why a spare cannot be deployed, or empty text.
    static QString deploy_why(bool stowed, int cost, int count, int slots, int points, int points_max, bool docked);
    // The actions of a fleet that need docking, in order.
    static QStringList dock_needs(const engine::Dict& row, int fleet_count);
    // The lines of now after the longest overlap with the end of seen.
    static QStringList new_log_lines(const QStringList& seen, const QStringList& now);
    // The snapshot's log as texts (empty unless a list).
    static QStringList log_lines(const engine::Dict& snap);
};
