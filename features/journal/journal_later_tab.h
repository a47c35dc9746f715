#pragma once
// A tab of the journal's second share: a plain line says it is not in this build.

#include "journal/journal_tab.h"

class JournalLaterTab : public JournalTab {
public:
    void paint(JournalPanel& panel) override;
};
