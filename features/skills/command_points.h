#pragma once
// The command points each ship class costs, from the balance block with a table of its own as
// fallback, and the sentence that states them ("Command points: Patrol and Frigate 1, ...").

#include <QString>
#include <QStringList>

#include <array>

class CommandPoints {
public:
    CommandPoints() = delete;

    static inline const QStringList CLASS_POINT_NAMES{"Patrol", "Frigate", "Destroyer", "Cruiser", "Carrier"};
    static constexpr std::array<int, 5> CLASS_POINTS{1, 1, 2, 3, 4};

    // The points of a class id (clamped to 0..4): "rules.CLASS_POINTS.<i>", else the table.
    static qint64 points(qint64 class_id);
    static QString command_points();
};
