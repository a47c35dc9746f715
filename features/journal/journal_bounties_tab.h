#pragma once
// The Bounties tab: the bounty on the player, the form that opens a review of what a bounty
// spends, and the largest open bounties. The review box outlives repaints (the panel keeps
// it); confirming sends `bounty_place` and starts the panel's result wait.

#include "engine/var.h"
#include "journal/journal_tab.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class TipButton;

class JournalBountiesTab : public JournalTab {
public:
    void paint(JournalPanel& panel) override;
    void leave() override { place_ = nullptr; }

    // The review's rows for a name and an amount.
    static engine::Array bounty_rows(const engine::Dict& snap, const QString& who, qint64 amount);

private:
    void review_bounty(JournalPanel& p);
    void sync_review(JournalPanel& p);
    void sync_place(JournalPanel& p);
    void send_bounty(JournalPanel& p, const QString& who, qint64 amount);

    QPointer<TipButton> place_;
    QPointer<QWidget> form_;
};
