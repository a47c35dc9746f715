/*
 * Follows one skill request at a time from the press to its outcome. ask builds the request and
 * records the state before it; the outcome is then found from replies (after_reply), new log lines
 * (read_log), a refusal (poll_refused) or a timeout (tick). Background polls are counted as well,
 * because their replies can be mistaken for the press's answer; while that doubt lasts, uncertain
 * demands stronger proof. The model must have taken in a reply or snapshot before these methods
 * judge it. Results go back to the caller as Out values, holding flags and messages to post.
 */
#include "skills/skill_press.h"

#include "engine/json.h"
#include "engine/log_lines.h"
#include "skills/skill_model.h"

#include <algorithm>

using engine::Array;
using engine::Dict;
using engine::Var;

// Merges a nested step's result: a flag set in either stays set, and posts keep their order.
void SkillPress::Out::add(const Out& o)
{
    ended = ended || o.ended;
    timed_out = timed_out || o.timed_out;
    arm_out = arm_out || o.arm_out;
    posts << o.posts;
}

bool SkillPress::done_line(const QString& line)
{
    for (const QString& p : DONE)
        if (line.startsWith(p)) return true;
    return false;
}

bool SkillPress::refusal_line(const QString& line)
{
    // These two refusals begin with a skill or tier name, so a prefix list cannot catch them.
    if (line.endsWith(QLatin1String(" is fully trained.")) || line.contains(QLatin1String(" is already unlocked on ")))
        return true;
    for (const QString& p : REFUSED)
        if (line.startsWith(p)) return true;
    return false;
}

SkillPress::SkillPress(SkillModel& model) : m_(model) {}

QString SkillPress::kind() const { return pending_.get_text(QStringLiteral("kind")); }

QString SkillPress::pending_id() const { return pending_.get_text(QStringLiteral("id")); }

// The operation the pending press sent, which poll_refused compares with the refused one. Adding
// an item and setting the whole queue share one operation.
QString SkillPress::request_op() const
{
    const QString k = kind();
    if (k == QLatin1String("buy")) return QStringLiteral("skill_buy");
    if (k == QLatin1String("queue") || k == QLatin1String("queue_set")) return QStringLiteral("skill_queue");
    if (k == QLatin1String("unlock")) return QStringLiteral("skill_unlock");
    if (k == QLatin1String("reset")) return QStringLiteral("skill_reset");
    if (k == QLatin1String("prestige")) return QStringLiteral("skill_prestige");
    return QString();
}

// A text fingerprint of what a press can change; settle compares it with the one saved by ask. By
// doing it covers only the pending skill, so pending_ must be set first. In the rank system a
// missing value is written as an empty one, so the two do not count as a difference.
QString SkillPress::sig() const
{
    if (m_.by_doing()) {
        const QString id = pending_id();
        return engine::json::write_text(Var(Array{Var(m_.held(id)), Var(m_.use_prestige(id))}));
    }
    const Var& ranks = m_.view.value(QStringLiteral("ranks"));
    const Var& unlocked = m_.view.value(QStringLiteral("unlocked"));
    const Var& queue = m_.view.value(QStringLiteral("queue"));
    return engine::json::write_text(Var(Array{ranks.is_dict() ? ranks : Var(Dict()), unlocked.is_dict() ? unlocked : Var(Dict()),
                                              queue.is_array() ? queue : Var(Array())}));
}

// Returns the request to send, or an empty dictionary when nothing may be sent: a press is already
// waiting, the kind is unknown, or it is a rank-system action while skills go by doing. On success
// the press is pending from here on, before the caller has sent anything.
Dict SkillPress::ask(const QString& kind, const QString& id, const QStringList& ids, Out* out)
{
    if (waiting() || !KINDS.contains(kind)) return {};
    const bool bd = m_.by_doing();
    if (bd && (kind == QLatin1String("buy") || kind == QLatin1String("queue") || kind == QLatin1String("queue_set") ||
               kind == QLatin1String("reset")))
        return {};
    Dict op;
    if (kind == QLatin1String("buy")) op = Dict{{"op", "skill_buy"}, {"id", id}};
    else if (kind == QLatin1String("queue")) {
        // The request carries the whole queue, so the new id is appended to a copy; the model's
        // own queue waits for the server's reply.
        Array q;
        for (const QString& s : m_.queue) q << Var(s);
        q << Var(id);
        op = Dict{{"op", "skill_queue"}, {"ids", Var(q)}};
    } else if (kind == QLatin1String("unlock"))
        op = Dict{{"op", "skill_unlock"}, {"id", id}, {"tier", SkillModel::TIER_KEYS[m_.next_tier(id)]}};
    else if (kind == QLatin1String("queue_set")) {
        Array q;
        for (const QString& s : ids) q << Var(s);
        op = Dict{{"op", "skill_queue"}, {"ids", Var(q)}};
    } else if (kind == QLatin1String("reset")) op = Dict{{"op", "skill_reset"}};
    else op = Dict{{"op", "skill_prestige"}, {"id", id}};
    const QString rid = (kind == QLatin1String("queue_set") || kind == QLatin1String("reset")) ? QString() : id;
    pending_ = Dict{{"kind", kind}, {"id", rid}};
    // Taken after pending_ holds the id, since sig reads it. The tier and prestige saved next let
    // _poll_press_confirmed recognise success by a rise.
    pending_.insert(QStringLiteral("sig"), sig());
    pending_.insert(QStringLiteral("held"), m_.held(rid));
    pending_.insert(QStringLiteral("prestige"), bd ? m_.use_prestige(rid) : 0);
    // With a poll still out, the next reply may have been produced before this press, so it cannot
    // be taken as the answer.
    if (polls > 0) uncertain = true;
    age = 0.0;
    // Later log reading looks only at lines that arrived after this point.
    mark = m_.log;
    warn_wait = false;
    warning.clear();
    timed_out = false;
    arm = 0.0;
    ++m_.rev;
    if (bd) {
        result_wait = true;
        since_end_ = 0.0;
        if (out) {
            if (kind == QLatin1String("unlock"))
                out->posts << qMakePair(QStringLiteral("Unlocking %1 on %2.")
                                            .arg(SkillModel::TIER_NAMES[m_.next_tier(id)], m_.skill_name(id)),
                                        QStringLiteral("info"));
            else out->posts << qMakePair(QStringLiteral("Prestiging %1.").arg(m_.skill_name(id)), QStringLiteral("info"));
        }
    }
    return op;
}

// Ends the press but leaves the poll counters and the warning to the caller. Zeroing since_end_
// starts the period in which read_result may still find a by-doing result.
void SkillPress::end_press()
{
    pending_ = Dict();
    age = 0.0;
    since_end_ = 0.0;
    ++m_.rev;
}

// ---------------------------------------------------------------- replies

bool SkillPress::count_reply()
{
    const bool was = polls > 0;
    polls = std::max(0, polls - 1);
    return was;
}

// Proof that holds even for a poll's reply: the tier or prestige is above the value saved at the
// press, such as held going from 0 to 1. Other kinds give false and, when in doubt, are settled by
// log lines, a refusal or the timeout.
bool SkillPress::_poll_press_confirmed() const
{
    const QString id = pending_id();
    if (kind() == QLatin1String("unlock")) return m_.held(id) > pending_.get_int(QStringLiteral("held"));
    if (kind() == QLatin1String("prestige")) return m_.use_prestige(id) > pending_.get_int(QStringLiteral("prestige"));
    return false;
}

bool SkillPress::_poll_press_done(const QString& line) const
{
    const QString k = kind();
    const QString name = m_.skill_name(pending_id());
    if (k == QLatin1String("buy")) return line.startsWith(QLatin1String("Trained ")) && line.contains(name);
    if (k == QLatin1String("unlock")) return line.startsWith(QLatin1String("Unlocked ")) && line.contains(name);
    if (k == QLatin1String("prestige")) return line.startsWith(QLatin1String("Prestiged ")) && line.contains(name);
    if (k == QLatin1String("queue") || k == QLatin1String("queue_set"))
        return line.startsWith(QLatin1String("Queue set")) || line.startsWith(QLatin1String("Queue cleared"));
    if (k == QLatin1String("reset")) return line.startsWith(QLatin1String("Skills reset"));
    return false;
}

SkillPress::Out SkillPress::after_reply(bool was_poll)
{
    Out o;
    // A reply shows the server is answering again, so the timeout notice goes, but a different
    // warning written since then stays.
    if (timed_out) {
        timed_out = false;
        if (warning == NO_ANSWER) warning.clear();
    }
    // A reply settles the press when it cannot belong to a poll, or when the model already shows
    // the press's effect.
    if (waiting() && ((!was_poll && !uncertain) || _poll_press_confirmed())) o.add(settle());
    return o;
}

// Works from the saved copy, as pending_ is empty by the time the message is built.
QString SkillPress::done_post(const Dict& was) const
{
    const QString id = was.get_text(QStringLiteral("id"));
    if (was.get_text(QStringLiteral("kind")) == QLatin1String("prestige"))
        return QStringLiteral("%1 is at Level %2, Prestige %3.").arg(m_.skill_name(id)).arg(m_.use_level(id)).arg(m_.use_prestige(id));
    return QStringLiteral("%1 unlocked on %2.").arg(SkillModel::TIER_NAMES[std::clamp(m_.held(id), 1, 2)], m_.skill_name(id));
}

SkillPress::Out SkillPress::settle()
{
    Out o;
    if (!waiting()) return o;
    // Compared before end_press clears pending_, which sig needs for the skill's id.
    const bool changed = sig() != pending_.get_text(QStringLiteral("sig"));
    const Dict was = pending_;
    reset_polls();
    end_press();
    o.ended = true;
    if (changed) {
        warning.clear();
        warn_wait = false;
        if (m_.by_doing()) o.posts << qMakePair(done_post(was), QStringLiteral("ok"));
    } else {
        // An unchanged state counts as a refusal. This general text stands until read_log finds
        // the server's own line, which may already be there or come with a later snapshot.
        warning = REFUSED_TEXT;
        warn_wait = true;
        o.add(read_log());
    }
    return o;
}

QStringList SkillPress::_new_lines() const { return engine::new_log_lines(mark, m_.log); }

// Searches the new log lines, newest first, for the outcome. It acts only while a refusal still
// lacks its reason or a waiting press is in doubt. mark is not moved, so read_result can still
// read the same lines.
SkillPress::Out SkillPress::read_log()
{
    Out o;
    if (!warn_wait && !(waiting() && uncertain)) return o;
    if (m_.log == mark) return o;
    const bool bd = m_.by_doing();
    const QStringList fresh = _new_lines();
    for (qsizetype i = fresh.size() - 1; i >= 0; --i) {
        const QString& line = fresh.at(i);
        if (done_line(line) || (bd && line.startsWith(QLatin1String("Prestiged ")))) {
            // Success of something else, such as another skill trained from the queue, must not
            // end this press.
            if (waiting() && !_poll_press_done(line)) continue;
            if (waiting() && uncertain) {
                end_press();
                reset_polls();
                o.ended = true;
            }
            warn_wait = false;
            warning.clear();
            return o;
        }
        if (refusal_line(line) || (bd && line.startsWith(QLatin1String("Reach level ")))) {
            warn_wait = false;
            if (waiting() && uncertain) {
                end_press();
                reset_polls();
                o.ended = true;
            }
            warning = QStringLiteral("! ") + line;
            return o;
        }
    }
    return o;
}

// By doing, posts the server's own result line once, whether the press is still waiting or has
// ended; result_wait then stops a second post.
SkillPress::Out SkillPress::read_result()
{
    Out o;
    if (!result_wait || !m_.by_doing() || m_.log == mark) return o;
    const QStringList fresh = _new_lines();
    for (qsizetype i = fresh.size() - 1; i >= 0; --i) {
        const QString& line = fresh.at(i);
        if (done_line(line) || line.startsWith(QLatin1String("Prestiged "))) {
            o.posts << qMakePair(line, QStringLiteral("ok"));
            result_wait = false;
            return o;
        }
        if (refusal_line(line) || line.startsWith(QLatin1String("Reach level "))) {
            o.posts << qMakePair(line, QStringLiteral("warn"));
            result_wait = false;
            return o;
        }
    }
    return o;
}

// ---------------------------------------------------------------- polls

void SkillPress::poll_sent()
{
    if (polls == 0) poll_age = 0.0;
    ++polls;
}

// An empty operation is treated as a refused poll. It cannot end the press, which needs its own
// operation named.
SkillPress::Out SkillPress::poll_refused(const QString& op)
{
    Out o;
    if (polls > 0 && (op == QLatin1String("skills") || op.isEmpty())) {
        --polls;
        uncertain = true;
    }
    // A refusal of the waiting press's own request is its answer: the press ends, and the
    // refusal is shown where the root node shows it.
    if (waiting() && !op.isEmpty() && op == request_op()) {
        end_press();
        warn_wait = false;
        o.ended = true;
    }
    return o;
}

// Forgets outstanding polls and the doubt about whose reply is whose; called once a press has its
// outcome.
void SkillPress::reset_polls()
{
    polls = 0;
    poll_age = 0.0;
    uncertain = false;
}

SkillPress::Out SkillPress::tick(double delta, bool shown)
{
    Out o;
    const double d = std::max(0.0, delta);
    if (polls > 0) {
        poll_age += d;
        // Overdue polls are no longer counted, but their replies may still come and would look
        // like the press's own, hence uncertain.
        if (poll_age > PENDING_S) {
            polls = 0;
            uncertain = true;
        }
    }
    if (waiting()) {
        age += d;
        if (age > PENDING_S) {
            end_press();
            timed_out = true;
            warn_wait = false;
            warning = NO_ANSWER;
            o.ended = o.timed_out = true;
            return o;
        }
    } else if (result_wait) {
        // Runs only after the press has ended and closes the search for a by-doing result once
        // PENDING_S has passed.
        since_end_ += d;
        if (since_end_ > PENDING_S) result_wait = false;
    }
    // The confirmation time runs down only while shown, so a hidden sheet keeps the reset armed.
    if (shown && arm > 0.0) {
        arm -= d;
        if (arm <= 0.0) {
            arm = 0.0;
            o.arm_out = true;
        }
    }
    return o;
}

// ---------------------------------------------------------------- Reset

QString SkillPress::reset_why() const
{
    if (waiting()) return WAIT;
    if (!m_.has_view()) return QStringLiteral("waiting for the skill sheet.");
    if (!m_.view.get_bool(QStringLiteral("reset_open")))
        return QStringLiteral("the one free reset is spent, or its window after the switch has closed.");
    if (m_.view.get_dict(QStringLiteral("ranks")).empty()) return QStringLiteral("no ranks to reset.");
    return QString();
}

// Two presses are needed: the first arms the button for CONFIRM_S, the second within that time
// sends the request. An obstacle arising in between disarms it, so the confirmation must start
// over.
Dict SkillPress::press_reset(Out* out)
{
    if (!reset_why().isEmpty()) {
        arm = 0.0;
        return {};
    }
    if (!armed()) {
        arm = CONFIRM_S;
        return {};
    }
    arm = 0.0;
    return ask(QStringLiteral("reset"), QString(), {}, out);
}

// Clears only the shown answer; a press still waiting goes on.
void SkillPress::clear_answer()
{
    warning.clear();
    warn_wait = false;
    timed_out = false;
}
