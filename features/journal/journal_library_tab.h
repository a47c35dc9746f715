#pragma once
// The Library tab: the logs recovered in derelict rooms, newest first, each with its full text,
// how often it was recovered and the first day.

#include "engine/var.h"
#include "journal/journal_tab.h"

#include <QString>

class JournalLibraryTab : public JournalTab {
public:
    static const QString EMPTY;
    static constexpr int DATE_W = 84;

    void paint(JournalPanel& panel) override;
    // The dictionary rows of the snapshot's `library`.
    static engine::Array rows(const engine::Dict& snap);
    static QString tip(const engine::Dict& row);
};
