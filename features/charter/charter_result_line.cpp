/*
 * Finds the line that answers a request by comparing the log at arming with the log at each read.
 * at_ is both the start time and the armed flag, with -1 for idle.
 */
#include "charter/charter_result_line.h"

#include "charter/charter_rules.h"

bool CharterResultLine::arms(const engine::Dict& op, bool quiet, bool hidden)
{
    if (quiet || hidden) return false;
    if (QUIET_OPS.contains(op.get_text(QStringLiteral("op")))) return false;
    return !op.get_bool(QStringLiteral("close"));
}

void CharterResultLine::arm(const QStringList& log, qint64 now_ms)
{
    mark_ = log;
    at_ = now_ms;
}

std::optional<QString> CharterResultLine::read(const QStringList& log, qint64 now_ms)
{
    if (at_ < 0) return std::nullopt;
    const QStringList gained = CharterRules::new_lines(mark_, log);
    mark_ = log;
    if (!gained.isEmpty()) {
        at_ = -1;
        return gained.last();
    }
    // Armed at 1000, the wait still stands at 7000 and ends at 7001.
    if (now_ms - at_ > REPLY_WAIT_MS) at_ = -1;
    return std::nullopt;
}
