#pragma once
// The Crafts tab: the items the player crafted, newest first, and where each ended; a row
// whose life with the player ended folds open to when.

#include "journal/journal_tab.h"

class JournalCraftsTab : public JournalTab {
public:
    void paint(JournalPanel& panel) override;
};
