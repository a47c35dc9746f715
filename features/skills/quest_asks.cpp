/*
 * Follows requests from sending to answer or timeout, and writes the status line on the way. Board
 * requests sit in pending_ and due_ under the same keys and end when the answer counter moves; a
 * log watch ends at the first new log line. Both share one wait line, which end_wait() forgets
 * once an answer takes over. Nothing here runs a timer, so tick() has to be called repeatedly for
 * timeouts to take effect.
 */
#include "skills/quest_asks.h"

#include "engine/frame_loop.h"
#include "engine/log_lines.h"
#include "skills/goal_model.h"

using engine::Dict;
using engine::Var;

QString QuestAsks::word_of(const QString& op)
{
    static const QHash<QString, QString> words{{"board_take", "Take"},     {"board_drop", "Drop"},  {"board_reroll", "Reroll"},
                                               {"board_pin", "Pin"},       {"qline_track", "Track"}, {"qline_skip", "Skip"},
                                               {"qline_finale", "Claim"}, {"streak_buy", "Streak offer"}};
    return words.value(op, QStringLiteral("Request"));
}

QStringList QuestAsks::log_of(const Dict& snap)
{
    QStringList out;
    const Var& l = snap.value(QStringLiteral("log"));
    if (l.is_array())
        for (const Var& v : l.array()) out << v.to_text();
    return out;
}

bool QuestAsks::waits(const QString& key, const QString& op) const
{
    return pending_.contains(key) && pending_.get_text(key) == op;
}

void QuestAsks::mark(const QString& key, const QString& op)
{
    // Both entries are replaced together, so a second press also restarts the 5000 ms wait.
    pending_.insert(key, op);
    due_.insert(key, engine::now_msec() + LOG_WAIT_MS);
}

void QuestAsks::unmark(const QString& key)
{
    pending_.erase(key);
    due_.remove(key);
}

void QuestAsks::show(const QString& text, const QString& kind)
{
    line_ = text;
    // An empty text drops the kind too, so a cleared line can't keep its "warn".
    kind_ = text.isEmpty() ? QString() : kind;
    if (post) post(line_, kind_);
}

void QuestAsks::show_warn(const QString& text) { show(text, QStringLiteral("warn")); }

QString QuestAsks::warn_line() const
{
    return kind_ == u"warn" && !line_.isEmpty() ? QStringLiteral("! ") + line_ : QString();
}

void QuestAsks::post_wait(const QString& word)
{
    wait_text_ = WAIT.arg(word);
    wait_due_ = engine::now_msec() + LOG_WAIT_MS;
    show(wait_text_, QStringLiteral("info"));
}

void QuestAsks::end_wait()
{
    wait_text_.clear();
    wait_due_ = 0;
}

bool QuestAsks::read_board(const Dict& board)
{
    const Dict answer = board.get_dict(QStringLiteral("answer"));
    const qint64 n = GoalModel::whole(answer.value(QStringLiteral("n")), 0);
    const bool moved = n != counter_;
    // The counter starts at -1, so the first board sets the baseline without posting its old note.
    // If 7 comes first and 8 follows while a request is pending, the note of 8 is shown.
    const bool report = moved && counter_ != -1 && !pending_.empty();
    if (report) {
        const QString note = answer.get_text(QStringLiteral("note"));
        if (answer.get_bool(QStringLiteral("refused"))) show_warn(note);
        else show(note, QStringLiteral("ok"));
        end_wait();
    }
    counter_ = n;
    // A board that left the counter alone (a progress tick) is no answer: what waits goes on waiting.
    if (!moved || pending_.empty()) return false;
    // One move of the counter ends the waiting for all keys, not just for one.
    pending_ = Dict();
    due_.clear();
    return true;
}

void QuestAsks::mark_log(const QStringList& log)
{
    log_mark_ = log;
    log_due_ = engine::now_msec() + LOG_WAIT_MS;
}

void QuestAsks::read_log(const Dict& snap)
{
    if (log_due_ <= 0 || !snap.value(QStringLiteral("log")).is_array()) return;
    // A snapshot at exactly the due time still counts; a later one ends the watch without posting.
    // tick() uses the same strict comparison.
    if (engine::now_msec() > log_due_) {
        log_due_ = 0;
        return;
    }
    const QStringList fresh = engine::new_log_lines(log_mark_, log_of(snap));
    if (fresh.isEmpty()) return;
    log_due_ = 0;
    end_wait();
    show(fresh.first(), QStringLiteral("info"));
}

void QuestAsks::refuse(const QString& reason)
{
    log_due_ = 0;
    end_wait();
    QString r = reason;
    // warn_line() puts "! " in front itself, so a reason that already has it would show it twice.
    if (r.startsWith(QStringLiteral("! "))) r = r.mid(2);
    show_warn(r);
}

bool QuestAsks::tick()
{
    const qint64 now = engine::now_msec();
    if (wait_due_ > 0 && now >= wait_due_) {
        // Compared before end_wait() clears wait_text_; a newer message that replaced the wait
        // line stays.
        const bool still = line_ == wait_text_ && kind_ == u"info";
        end_wait();
        if (still) show(QString(), QString());
    }
    if (log_due_ > 0 && now > log_due_) log_due_ = 0;
    bool changed = false;
    for (auto it = due_.begin(); it != due_.end();) {
        if (now >= it.value()) {
            // The key is read before the due_ entry is erased, as erasing makes the iterator
            // invalid.
            pending_.erase(it.key());
            it = due_.erase(it);
            changed = true;
        } else {
            ++it;
        }
    }
    return changed;
}
