/*
 * Turns the class table into one sentence, with each value looked up in the balance block first,
 * so changed balance values also change the grouping.
 */
#include "skills/command_points.h"

#include "art/balance_values.h"

#include <QList>

#include <algorithm>

qint64 CommandPoints::points(qint64 class_id)
{
    const int i = int(std::clamp<qint64>(class_id, 0, qint64(CLASS_POINTS.size()) - 1));
    return Balance::whole(QStringLiteral("rules.CLASS_POINTS.%1").arg(i), CLASS_POINTS[size_t(i)]);
}

QString CommandPoints::command_points()
{
    // Neighbouring classes of equal points form one run.
    struct Run {
        QStringList names;
        qint64 points = 0;
    };
    QList<Run> runs;
    for (int i = 0; i < CLASS_POINT_NAMES.size(); ++i) {
        const qint64 p = points(i);
        // Only the last run is compared: values 1, 2, 1 give three runs, while the fallback 1, 1,
        // 2, 3, 4 gives "Patrol and Frigate 1, Destroyer 2, Cruiser 3, Carrier 4".
        if (!runs.isEmpty() && runs.last().points == p) runs.last().names << CLASS_POINT_NAMES[i];
        else runs.append({{CLASS_POINT_NAMES[i]}, p});
    }
    QStringList told;
    for (const Run& r : runs) {
        QString names = r.names.last();
        if (r.names.size() > 1) names = r.names.mid(0, r.names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + names;
        told << QStringLiteral("%1 %2").arg(names).arg(r.points);
    }
    return QStringLiteral("Command points: %1.").arg(told.join(QStringLiteral(", ")));
}
