#pragma once
// The Workbench's point mode without widgets: the chosen action (roll, rank, rarity), its target
// and protections, the quote in force and the candidate that waits, and how each point-mode
// message (a point view, a workbench_quote, a workbench_candidate) changes them. The server's
// quote values are copied into the attempt unchanged. The tab keeps the waiting flag and the view.

#include "engine/var.h"

#include <QList>
#include <QString>
#include <QStringList>

class WorkbenchPoints {
public:
    static inline const QStringList ACTIONS{"roll", "rank", "rarity"};

    bool on = false;
    QString action = QStringLiteral("roll");
    engine::Var target;  // null: none
    QList<int> protect;
    engine::Dict quote;
    engine::Dict candidate;
    QString toast;

    // What one message asks of the tab.
    struct Taken {
        QString refusal;
        bool ask = false;  // fetch a fresh view at the end of the frame
    };
    // Takes a point-mode message; view is the tab's kept view and item the picked id (both may
    // change).
    Taken take(const engine::Dict& msg, engine::Dict& view, QString& item);

    void choose_action(const QString& a);
    void toggle_protect(int index);
    void choose_target(const engine::Var& t);
    // Another module was picked: the quote and protections go, its own pending candidate returns.
    void repick(const engine::Dict& view, const QString& item);
    // The first entry of the view's pending whose item is the id, or empty.
    static engine::Dict pending_for(const engine::Dict& view, const QString& item);

    engine::Dict quote_op(const QString& item) const;
    // Empty without a quote in force, or without a candidate.
    engine::Dict attempt_op(const QString& item) const;
    engine::Dict decide_op(bool accept) const;

    void release();
    void end_session();

    // ---- words ----
    // "copper_wire" -> "Copper Wire".
    static QString key_words(const QString& key);
    static QString toast_for(const engine::Dict& candidate_msg);
    static QString cost_line(const engine::Dict& quote);
    static QString refund_line(const engine::Dict& quote);
    static QString odds_line(const engine::Dict& quote);
    // The Roll odds block: each property key, then its outcomes.
    static QStringList odds_block(const engine::Dict& view);
    // "%s → %s" for every index up to the longer of the two property lists.
    static QStringList compare_lines(const engine::Dict& candidate_msg);
    // A rank or rarity as the player reads it.
    static QString target_text(const engine::Var& t);
    static bool same_target(const engine::Var& a, const engine::Var& b);
};
