#pragma once
// The charter sheet's result line: a request arms a wait with the log as it stood; the first
// refresh whose log gained lines posts the last of them. A refusal, hiding, a later request or
// REPLY_WAIT_MS without new lines ends the wait. Pure: the caller gives the times.

#include "engine/var.h"

#include <QString>
#include <QStringList>

#include <optional>

class CharterResultLine {
public:
    static constexpr qint64 REPLY_WAIT_MS = 6000;
    static inline const QStringList QUIET_OPS{"recruit_browse", "recruit_view"};

    // Whether a request waits for its line at all (quiet: the sheet's own recruit closes).
    static bool arms(const engine::Dict& op, bool quiet, bool hidden);
    // Arms the wait (a later arm replaces the earlier one).
    void arm(const QStringList& log, qint64 now_ms);
    // Reads the log at a refresh; the line to post when the wait ends with one.
    std::optional<QString> read(const QStringList& log, qint64 now_ms);
    void stop() { at_ = -1; }
    bool waiting() const { return at_ >= 0; }

private:
    QStringList mark_;
    qint64 at_ = -1;
};
