#pragma once
// What a skill's ranks give, as text: one effect's value with its unit (the "Current" and
// "Next rank" columns of a rank row) and the rank lines the row's tooltips append under the
// description: where each effect stands, what every rank of every tier gives (on a phone only
// the top rank), the locks and their prices, the ship-wide ceiling, the fee floor and what the
// next rank brings. Class-level functions without state.

#include "engine/var.h"

#include <QString>
#include <QStringList>

class RankLines {
public:
    RankLines() = delete;

    static QString unit_number(const QString& unit, double value);
    static QString unit_sign(const QString& unit);
    // The effect's label (else its stat), a blank, the number and the sign.
    static QString effect_text(const engine::Dict& effect, double value);
    // The row's every effect gives a value for each of its 3 x per_tier ranks.
    static bool has_ranks(const engine::Dict& row, int per_tier);
    // An effect's value at a rank (0 at rank 0).
    static double _at(const engine::Dict& effect, int rank);
    // "Basic 3", "Expert 5".
    static QString _rank_name(int rank, int per_tier);
    static QStringList rank_lines(const engine::Dict& row, int rank, int held, const engine::Dict& prices, int per_tier,
                                  bool full = true);
};
