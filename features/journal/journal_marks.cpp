/*
 * Works out which tabs have something the player hasn't seen. For alerts and polls the snapshot
 * itself tells what is new, while the lists and the log are compared with texts kept in seen_.
 * unread also writes to seen_: its first look at a list sets the text that later calls compare
 * with. The see_ methods move that mark forward when a tab is shown.
 */
#include "journal/journal_marks.h"

#include "engine/json.h"

using engine::Array;
using engine::Dict;
using engine::Var;

bool JournalMarks::alerts_unread(const Dict& snap)
{
    const Var& a = snap.value(QStringLiteral("alerts"));
    if (!a.is_dict()) return false;
    const qint64 seen = a.get_int(QStringLiteral("seen"));
    for (const Var& r : a.get(QStringLiteral("rows")).array())
        if (r.get_int(QStringLiteral("id")) > seen) return true;
    return false;
}

bool JournalMarks::polls_unread(const Dict& snap)
{
    const Var& p = snap.value(QStringLiteral("polls"));
    if (!p.is_dict()) return false;
    for (const Var& r : p.get(QStringLiteral("open")).array())
        if (r.get_bool(QStringLiteral("may_vote")) && r.get_text(QStringLiteral("mine")).isEmpty()) return true;
    return false;
}

// Repeats the tests of alerts_unread and polls_unread, counting instead of stopping at the first
// hit. Change them together, or the count and the tab marks will disagree.
qint64 JournalMarks::unread_count(const Dict& snap)
{
    qint64 n = 0;
    const Var& a = snap.value(QStringLiteral("alerts"));
    if (a.is_dict()) {
        const qint64 seen = a.get_int(QStringLiteral("seen"));
        for (const Var& r : a.get(QStringLiteral("rows")).array())
            if (r.get_int(QStringLiteral("id")) > seen) ++n;
    }
    const Var& p = snap.value(QStringLiteral("polls"));
    if (p.is_dict())
        for (const Var& r : p.get(QStringLiteral("open")).array())
            if (r.get_bool(QStringLiteral("may_vote")) && r.get_text(QStringLiteral("mine")).isEmpty()) ++n;
    return n;
}

QString JournalMarks::log_error_sig(const QList<JournalLogRow>& rows)
{
    // The first error in list order decides; later ones don't matter.
    for (const JournalLogRow& r : rows)
        if (r.error) return QStringLiteral("%1|%2").arg(r.text).arg(r.count);
    return {};
}

const QString& JournalMarks::list_text(const Dict& snap, const QString& key)
{
    // The result refers into cache_, and a call for another key may move it, so use or copy it
    // before then.
    Cached& c = cache_[key];
    const Var& now = snap.value(key);
    if (c.set && (now.same(c.list) || (now.is_null() && c.list.is_null()))) return c.text;
    c.list = now;
    // A missing list is written as an empty array, so going from absent to empty marks nothing.
    c.text = engine::json::write_text(now.is_array() ? now : Var(Array()));
    c.set = true;
    return c.text;
}

QSet<QString> JournalMarks::unread(const Dict& snap, const QString& current, const QList<JournalLogRow>& rows)
{
    QSet<QString> out;
    if (alerts_unread(snap)) out.insert(QStringLiteral("alerts"));
    if (polls_unread(snap)) out.insert(QStringLiteral("polls"));
    // Before the first snapshot of a login no list is looked at, so none is taken as seen.
    for (const QString key : {QStringLiteral("losses"), QStringLiteral("loot")}) {
        if (snap.empty()) break;
        const QString& text = list_text(snap, key);
        if (!seen_.contains(key)) {
            seen_.insert(key, text);
            continue;
        }
        if (text != seen_.value(key) && current != key) out.insert(key);
    }
    if (log_errors_unseen(rows)) out.insert(QStringLiteral("log"));
    return out;
}

bool JournalMarks::log_errors_unseen(const QList<JournalLogRow>& rows) const
{
    const QString sig = log_error_sig(rows);
    return !sig.isEmpty() && sig != seen_.value(QStringLiteral("log"));
}
