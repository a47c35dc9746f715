#pragma once
// The Alerts tab: the server's alerts to the player, newest first, each with its UTC time of day.

#include "journal/journal_tab.h"

class JournalAlertsTab : public JournalTab {
public:
    void paint(JournalPanel& panel) override;
};
