#pragma once
// What the quest sheet waits on: the requests pending per card key, the wait line on the status
// line, the board's answer counter and the log watch of the quest line's requests. Every post to
// the sheet's status line goes through here, so a wait line ends only while it is still the one
// shown. The clock is the frame loop's (the test clock in tests); tick() ends what timed out.

#include "engine/var.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

class QuestAsks {
public:
    static constexpr qint64 LOG_WAIT_MS = 5000;
    static inline const QString WAIT = QStringLiteral("%1 sent; waiting for the server.");

    // The wait line's word for a request ("Request" for any other).
    static QString word_of(const QString& op);
    // The snapshot's log as texts.
    static QStringList log_of(const engine::Dict& snap);

    // The status line: text and kind ("info", "ok", "warn"); an empty text clears it.
    std::function<void(const QString& text, const QString& kind)> post;

    // ---- pending board requests, one per key ----
    const engine::Dict& pending() const { return pending_; }
    bool waits(const QString& key, const QString& op) const;
    // Marks the key with the request (a second press on the key replaces the first).
    void mark(const QString& key, const QString& op);
    void unmark(const QString& key);

    // ---- the status line ----
    void post_wait(const QString& word);
    // A warning, or with an empty text the idle line.
    void show_warn(const QString& text);
    void show(const QString& text, const QString& kind);
    QString line() const { return line_; }
    QString line_kind() const { return kind_; }
    QString warn_line() const;

    // ---- answers ----
    // A board that differs from the last: reads its answer counter; true when the pending
    // requests changed. Requests stay pending until the counter moves or they time out.
    bool read_board(const engine::Dict& board);
    qint64 counter() const { return counter_; }
    // Starts the log watch from the snapshot's log.
    void mark_log(const QStringList& log);
    bool watching() const { return log_due_ > 0; }
    // Each snapshot, before the board: the first new log line answers the watch.
    void read_log(const engine::Dict& snap);
    void refuse(const QString& reason);

    // Ends what timed out: true when the pending requests changed.
    bool tick();
    // Whether anything waits on the clock.
    bool busy() const { return wait_due_ > 0 || log_due_ > 0 || !due_.isEmpty(); }

private:
    void end_wait();

    engine::Dict pending_;
    QHash<QString, qint64> due_;
    qint64 counter_ = -1;
    QString line_, kind_;
    QString wait_text_;
    qint64 wait_due_ = 0;
    QStringList log_mark_;
    qint64 log_due_ = 0;
};
