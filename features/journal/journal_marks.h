#pragma once
// The journal's unread marks: alerts past `seen`, votable polls, a changed Losses or Loot list
// (what the journal finds first is never new) and an unseen newest error of the game log (its
// text and count, so a repeat that grows the count is new again). Pure: no widgets. The text
// of a list is kept while the snapshot's list is the same shared container.

#include "engine/var.h"
#include "journal/journal_log_row.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

class JournalMarks {
public:
    static bool alerts_unread(const engine::Dict& snap);
    static bool polls_unread(const engine::Dict& snap);
    // Unread alerts plus votable polls (the Journal button's count).
    static qint64 unread_count(const engine::Dict& snap);
    // "text|count" of the newest error row; empty when none is an error.
    static QString log_error_sig(const QList<JournalLogRow>& rows);

    // The set of unread tab keys; the first look at a list takes its text as seen.
    QSet<QString> unread(const engine::Dict& snap, const QString& current, const QList<JournalLogRow>& rows);
    // Whether the newest error is unseen.
    bool log_errors_unseen(const QList<JournalLogRow>& rows) const;
    // The list's text (losses or loot) now; cached while the container is the same.
    const QString& list_text(const engine::Dict& snap, const QString& key);
    // Takes the list's text, or the log's signature, as seen.
    void see_list(const engine::Dict& snap, const QString& key) { seen_.insert(key, list_text(snap, key)); }
    void see_log(const QList<JournalLogRow>& rows) { seen_.insert(QStringLiteral("log"), log_error_sig(rows)); }
    bool seen_has(const QString& key) const { return seen_.contains(key); }

private:
    struct Cached {
        engine::Var list;
        QString text;
        bool set = false;
    };
    QHash<QString, QString> seen_;
    QHash<QString, Cached> cache_;
};
