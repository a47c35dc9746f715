#pragma once
// The Contracts tab: today's contracts with what each pays, and how many are done.

#include "engine/var.h"
#include "journal/journal_tab.h"

#include <QString>

class JournalContractsTab : public JournalTab {
public:
    void paint(JournalPanel& panel) override;
    // The dictionary rows of the snapshot's `contracts`.
    static engine::Array rows(const engine::Dict& snap);
    static qint64 done_count(const engine::Array& rows);
    // The top reading ("2/5") and its tooltip.
    static QString reading(const engine::Array& rows);
    static QString reading_tip(const engine::Array& rows);
};
