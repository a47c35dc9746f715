/*
 * Formats Unix seconds and hours of the day as UTC text, testing the range first so that a bad
 * value gives a fixed answer instead of an odd date.
 */
#include "holdings/holdings_dates.h"

#include <QDateTime>
#include <QTimeZone>

QString HoldingsDates::utc(qint64 unix_seconds)
{
    // Four-digit years only: QDateTime reaches far past them, the words do not.
    constexpr qint64 LAST = 253402300799;  // 9999-12-31 23:59:59
    if (unix_seconds < 0 || unix_seconds > LAST) return {};
    return QDateTime::fromSecsSinceEpoch(unix_seconds, QTimeZone::utc()).toString(QStringLiteral("yyyy-MM-dd HH:mm")) +
           QStringLiteral(" UTC");
}

QString HoldingsDates::hour(int hour_of_day)
{
    if (hour_of_day < 0 || hour_of_day > 23) return QStringLiteral("unset");
    // Pads to two digits, so 7 gives "07:00 UTC".
    return QStringLiteral("%1:00 UTC").arg(hour_of_day, 2, 10, QLatin1Char('0'));
}
