/*
 * Follows one sent request until its outcome can be told to the player. bounty() or poll() makes
 * the record, start() stores it with a deadline and a mark in the log, and take_log(), check() and
 * take_refused() then look for the result in their own source. A confirmed result or a refusal
 * calls end(), so the other sources have nothing left to report. Times are passed in by the caller
 * and must come from the same millisecond clock.
 */
#include "journal/journal_wait.h"

#include "journal/journal_text.h"

using engine::Dict;
using engine::Var;

// Keeps the name twice: as typed for the message and in lower case for matching log text. pool and
// scrip are the values before the request, against which check() measures the change; a negative
// one means unknown.
Dict JournalWait::bounty(const QString& who, qint64 amount, qint64 pool, qint64 scrip)
{
    return Dict{{"kind", "bounty"}, {"who", who}, {"name", who.toLower()}, {"amount", amount}, {"pool", pool}, {"scrip", scrip}};
}

Dict JournalWait::poll(qint64 id, const QString& choice) { return Dict{{"kind", "poll"}, {"id", id}, {"choice", choice}}; }

// Returns -1 both when the snapshot has no bounties and when the pilot is not in the "top" list.
qint64 JournalWait::pool_of(const Dict& snap, const QString& who)
{
    const Var& b = snap.value(QStringLiteral("bounties"));
    if (!b.is_dict()) return -1;
    for (const Var& r : b.get(QStringLiteral("top")).array())
        if (r.get_text(QStringLiteral("name")).compare(who, Qt::CaseInsensitive) == 0) return r.get_int(QStringLiteral("pool"));
    return -1;
}

// Rows come newest first. The mark holds text and count, so a repeated message whose count rises
// from 1 to 2 still reads as new. With no rows the mark is empty.
void JournalWait::start(const Dict& record, const QList<JournalLogRow>& rows, qint64 now)
{
    record_ = record;
    mark_ = rows.isEmpty() ? QString() : sig(rows.first());
    until_ = now + RESULT_WAIT_MS;
}

// Zero means that no wait is set. The deadline itself still counts: started at 5000, the wait runs
// at 15000 and ends at the first call after that.
bool JournalWait::running(qint64 now)
{
    if (until_ == 0) return false;
    if (now > until_) {
        end();
        return false;
    }
    return true;
}

void JournalWait::end()
{
    until_ = 0;
    record_ = Dict();
}

// Reads everything from the record before end(), which empties it.
JournalWait::Post JournalWait::done_bounty()
{
    Post p;
    p.kind = QStringLiteral("ok");
    p.bounty_done = true;
    p.name = record_.get_text(QStringLiteral("name"));
    p.amount = record_.get_int(QStringLiteral("amount"));
    p.text = QStringLiteral("Bounty placed: %1 Scrip on %2.")
                 .arg(JournalText::grouped(p.amount), record_.get_text(QStringLiteral("who")));
    end();
    return p;
}

// Reads from the newest row back to the mark and lets the first row that belongs decide. A placed
// bounty ends the wait; other matches are passed on as "info" and the wait goes on. Votes are
// therefore never settled here, but in check().
std::optional<JournalWait::Post> JournalWait::take_log(const QList<JournalLogRow>& rows, qint64 now)
{
    if (!running(now) || rows.isEmpty()) return std::nullopt;
    const QString newest = sig(rows.first());
    if (newest == mark_) return std::nullopt;
    const bool is_bounty = record_.get_text(QStringLiteral("kind")) == QLatin1String("bounty");
    const QString name = record_.get_text(QStringLiteral("name"));
    std::optional<Post> out;
    for (const JournalLogRow& r : rows) {
        if (sig(r) == mark_) break;
        const QString low = r.text.toLower();
        // The test for an empty name matters because contains() is true for an empty string, which
        // would make every row belong.
        const bool belongs = is_bounty ? (low.contains(QLatin1String("bounty")) || low.contains(QLatin1String("scrip")) ||
                                          (!name.isEmpty() && low.contains(name)))
                                       : (low.contains(QLatin1String("poll")) || low.contains(QLatin1String("vote")));
        if (!belongs) continue;
        // An error row is never the success, even when it begins like one.
        if (is_bounty && !r.error && r.text.startsWith(QLatin1String("Bounty of"))) return done_bounty();
        out = Post{r.text, QStringLiteral("info")};
        break;
    }
    // Moves the mark even when no row belonged, so the next call skips what was read.
    mark_ = newest;
    return out;
}

// Settles a vote when the open poll with the same id shows the sent choice as "mine". A bounty is
// settled by its pool or, failing that, by the Scrip balance.
std::optional<JournalWait::Post> JournalWait::check(const Dict& snap, qint64 now)
{
    if (!running(now)) return std::nullopt;
    if (record_.get_text(QStringLiteral("kind")) == QLatin1String("poll")) {
        const qint64 id = record_.get_int(QStringLiteral("id"));
        const QString choice = record_.get_text(QStringLiteral("choice"));
        const Var& polls = snap.value(QStringLiteral("polls"));
        if (!polls.is_dict()) return std::nullopt;
        for (const Var& r : polls.get(QStringLiteral("open")).array()) {
            if (r.get_int(QStringLiteral("id")) != id || r.get_text(QStringLiteral("mine")) != choice) continue;
            Post p{QStringLiteral("Your vote on poll #%1 is %2.").arg(id).arg(choice.left(1).toUpper() + choice.mid(1)),
                   QStringLiteral("ok")};
            end();
            return p;
        }
        return std::nullopt;
    }
    const qint64 amount = record_.get_int(QStringLiteral("amount"));
    const qint64 at_send = record_.get_int(QStringLiteral("pool"), -1);
    const qint64 pool = pool_of(snap, record_.get_text(QStringLiteral("who")));
    // An unlisted pilot's -1 counts as an empty pool: a bounty of 500 then needs 500, while one on
    // a pool of 300 needs 800.
    if (pool >= 0 && pool >= std::max<qint64>(0, at_send) + amount) return done_bounty();
    const qint64 scrip_then = record_.get_int(QStringLiteral("scrip"), -1);
    const Var& scrip = snap.value(QStringLiteral("scrip"));
    // Covers a pilot who is not in the list: 2000 Scrip before a bounty of 500 must now be exactly
    // 1500.
    if (scrip_then >= 0 && scrip.is_number() && scrip.to_int() == scrip_then - amount) return done_bounty();
    return std::nullopt;
}

// An empty reason leaves the wait running, since there is nothing to show.
std::optional<JournalWait::Post> JournalWait::refuse(const QString& reason)
{
    if (reason.isEmpty()) return std::nullopt;
    end();
    QString r = reason;
    if (r.startsWith(QLatin1String("! "))) r = r.mid(2);
    return Post{r, QStringLiteral("warn")};
}

// Checks the op as well as the record, so a refusal of some other request cannot end a bounty's
// wait.
std::optional<JournalWait::Post> JournalWait::take_refused(const QString& op, const QString& reason, qint64 now)
{
    if (!op.startsWith(QLatin1String("bounty_")) || record_.get_text(QStringLiteral("kind")) != QLatin1String("bounty") ||
        !running(now))
        return std::nullopt;
    return refuse(reason);
}
