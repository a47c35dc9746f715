#pragma once
// The Log tab: the game log as the root node hands it over, newest first, at most 30 rows,
// repeats counted, error rows tagged, the newest rows brightest.

#include "journal/journal_tab.h"

class JournalLogTab : public JournalTab {
public:
    static constexpr int LOG_SHOWN = 30;
    static constexpr int LOG_TAG_W = 56;
    void paint(JournalPanel& panel) override;
};
