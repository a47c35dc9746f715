#pragma once
// The one Make Provisions request a pilot waits on, and its note. It outlives every Claims tab:
// the charter sheet keeps it in the Claims tab's state (load, then save), and a new scene starts
// with an empty state. The answer is read from the game log with the charter's log diff.

#include "engine/var.h"

#include <QString>
#include <QStringList>

class ProvisionsWait {
public:
    static constexpr qint64 MAKE_WAIT_MS = 5000;
    // The key of the sheet state it lives under (no structure id starts with "#").
    static inline const QString KEY = QStringLiteral("#provisions");
    static inline const QString NO_ANSWER = QStringLiteral("! No answer from the server. Try again.");

    QStringList mark;
    qint64 asked_ms = -1;
    QString note;
    bool warning = false;

    bool waiting() const { return asked_ms >= 0; }
    // A new request: the log so far is the mark; returns the request.
    engine::Dict ask(const QStringList& log, qint64 count, qint64 now_ms);
    // Reads what the log added since the mark; true when the note or the wait changed.
    bool read(const QStringList& log, qint64 now_ms);

    static ProvisionsWait load(const engine::Dict& state);
    void save(engine::Dict& state) const;
};
