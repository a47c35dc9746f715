#pragma once
// The holdings' dates and hours, always in UTC and written out in full.

#include <QString>

class HoldingsDates {
public:
    HoldingsDates() = delete;

    // "yyyy-MM-dd HH:mm UTC" (1794873600 -> "2026-11-17 00:00 UTC"); "" for a time out of range.
    static QString utc(qint64 unix_seconds);
    // "%02d:00 UTC" for an hour of the day 0..23; "unset" for anything else.
    static QString hour(int hour_of_day);
};
