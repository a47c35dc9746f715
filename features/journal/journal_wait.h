#pragma once
// The journal's result wait: the one request (a bounty or a vote) whose outcome the panel
// reads from new log rows, from the snapshot or from a refusal, for at most RESULT_WAIT_MS on
// the panel's millisecond clock. Each reading returns what the status line is to show. Pure.

#include "engine/var.h"
#include "journal/journal_log_row.h"

#include <QList>
#include <QString>

#include <optional>

class JournalWait {
public:
    static constexpr qint64 RESULT_WAIT_MS = 10000;

    struct Post {
        QString text;
        QString kind;  // "ok", "info" or "warn"
        // A bounty was placed: its fields are cleared when they still hold it.
        bool bounty_done = false;
        QString name;  // the bounty's lower-case name
        qint64 amount = 0;
    };

    static engine::Dict bounty(const QString& who, qint64 amount, qint64 pool, qint64 scrip);
    static engine::Dict poll(qint64 id, const QString& choice);
    // A pilot's pool among the open bounties (names without regard to case); -1 when not listed.
    static qint64 pool_of(const engine::Dict& snap, const QString& who);
    static QString sig(const JournalLogRow& row) { return QStringLiteral("%1|%2").arg(row.text).arg(row.count); }

    // Starts a wait (replacing any) with the newest row as the mark.
    void start(const engine::Dict& record, const QList<JournalLogRow>& rows, qint64 now);
    // Whether a wait runs; one past its deadline ends without a word.
    bool running(qint64 now);
    void end();
    const engine::Dict& record() const { return record_; }
    qint64 until() const { return until_; }

    std::optional<Post> take_log(const QList<JournalLogRow>& rows, qint64 now);
    std::optional<Post> check(const engine::Dict& snap, qint64 now);
    // A refusal: ends the wait and warns with the reason, less a leading "! ".
    std::optional<Post> refuse(const QString& reason);
    // A `refused` message: only for a running bounty wait and a bounty op.
    std::optional<Post> take_refused(const QString& op, const QString& reason, qint64 now);

private:
    Post done_bounty();

    engine::Dict record_;
    QString mark_;
    qint64 until_ = 0;
};
