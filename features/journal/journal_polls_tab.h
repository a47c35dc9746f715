#pragma once
// The Polls tab: one card per open poll with its turnout, time left and the Yes and No votes,
// then the results of closed polls. A vote starts the panel's result wait.

#include "engine/var.h"
#include "journal/journal_tab.h"

#include <QString>

class JournalPollsTab : public JournalTab {
public:
    static constexpr int VERDICT_W = 120;
    void paint(JournalPanel& panel) override;
    // The polls' share of the repaint stamp: per open poll its id, vote, turnout, live Yes,
    // whole minutes left and turnout needed; then the closed list.
    static QString stamp(const engine::Dict& snap, double server_now);
    // Seconds until the poll closes, never below 0 (0 without a time).
    static qint64 left(const engine::Var& row, double server_now);
    static std::pair<QString, QColor> verdict(const QString& result);

private:
    void poll_card(JournalPanel& p, const engine::Dict& row, double now);
};
