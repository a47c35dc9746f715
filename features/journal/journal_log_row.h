#pragma once
// One row of the game log as the root node hands it to the journal: its text, how many times
// it came in a row, and whether it is a refusal or failure. Newest first, at most 30 rows.

#include <QString>

struct JournalLogRow {
    QString text;
    int count = 1;
    bool error = false;
    bool operator==(const JournalLogRow&) const = default;
};
