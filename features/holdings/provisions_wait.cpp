/*
 * Follows one request from asking until the log answers or the wait runs out. ask() notes the log
 * and the time, and each read() during the wait examines just the lines added since, then moves
 * the mark forward. An answer or a timeout sets asked_ms to -1, which ends the wait but leaves the
 * note to be shown.
 */
#include "holdings/provisions_wait.h"

#include "charter/charter_rules.h"
#include "holdings/claims_rules.h"

#include <algorithm>

using engine::Array;
using engine::Dict;
using engine::Var;

Dict ProvisionsWait::ask(const QStringList& log, qint64 count, qint64 now_ms)
{
    const qint64 n = std::max<qint64>(count, 1);
    mark = log;
    asked_ms = now_ms;
    note = QStringLiteral("Asked for %1 Provisions.").arg(n);
    warning = false;
    return Dict{{"op", "provisions_make"}, {"count", n}};
}

bool ProvisionsWait::read(const QStringList& log, qint64 now_ms)
{
    if (!waiting()) return false;
    const QStringList fresh = CharterRules::new_lines(mark, log);
    mark = log;
    const QString was = note;
    for (const QString& line : fresh) {
        if (line.startsWith(QLatin1String("Making ")) && line.contains(QLatin1String(" Provisions at "))) {
            note = line;
            warning = false;
            asked_ms = -1;
        } else if (ClaimsRules::refusal_line(line)) {
            note = QStringLiteral("! ") + line;
            warning = true;
            asked_ms = -1;
        }
    }
    // Comes after the log lines, so an answer found in this same read beats the timeout. A wait of
    // exactly 5000 ms still goes on.
    if (waiting() && now_ms - asked_ms > MAKE_WAIT_MS) {
        note = NO_ANSWER;
        warning = true;
        asked_ms = -1;
    }
    return note != was || !waiting();
}

ProvisionsWait ProvisionsWait::load(const Dict& state)
{
    ProvisionsWait w;
    const Dict d = state.get_dict(KEY);
    for (const Var& l : d.get_array(QStringLiteral("mark"))) w.mark << l.to_text();
    // The fallback is -1 because 0 would already count as waiting.
    w.asked_ms = d.value(QStringLiteral("asked_ms")).to_int(-1);
    w.note = d.get_text(QStringLiteral("note"));
    w.warning = d.get_bool(QStringLiteral("warning"));
    return w;
}

void ProvisionsWait::save(Dict& state) const
{
    Array lines;
    for (const QString& l : mark) lines.append(l);
    state.insert(KEY, Dict{{"mark", lines}, {"asked_ms", asked_ms}, {"note", note}, {"warning", warning}});
}
