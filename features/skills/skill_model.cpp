/*
 * Mirrors the server's skill data and turns it into the numbers and sentences shown for each
 * skill. Full replies enter through take_reply, which replaces the view and, when a sheet came
 * along, the rows and their index; snapshots enter through take_snapshot, which updates Scrip, the
 * small skills block and the log. Both raise rev when that state changes, except that new log
 * lines are reported only through log_moved. The other methods compute from this state on demand
 * and bound the server's numbers first. A by_doing dictionary in the view selects levels gained by
 * use instead of ranks bought from a pool.
 */
#include "skills/skill_model.h"

#include "art/balance_values.h"
#include "engine/json.h"
#include "kit/kit.h"
#include "skills/tier_text.h"
#include "skills/use_text.h"

#include <algorithm>
#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// The keys take_reply copies from a reply into block, beside the queue head. take_snapshot
// compares whole blocks, so a key that snapshots send but this list lacks would make the first
// snapshot after a reply count as a change.
const QStringList POOL_FIELDS{"xp", "xp_t", "rate", "week", "week_rate", "week_cap", "over_share", "week_at", "tier",
                              "queue_at"};

// Turns the age of the block's xp_t stamp, in seconds, into hours for the hourly rates. A missing
// stamp gives 0, so the stored amount stands without growth, and a stamp ahead of the clock also
// gives 0 instead of shrinking the pool.
double hours_since(const Dict& block, double now)
{
    const double t = now < 0.0 ? Kit::server_time() : now;
    const Var& stamp = block.value(QStringLiteral("xp_t"));
    if (!stamp.is_number()) return 0.0;
    const double at = SkillModel::number(stamp, t);
    return std::max(0.0, t - at) / 3600.0;
}

}  // namespace

// ---------------------------------------------------------------- roles

const QList<SkillModel::Role>& SkillModel::roles()
{
    static const QList<Role> table{
        {"combat", "Combat", "hull, weapon, defence and ship ability skills.",
         {"hulls", "lines", "weapons", "defence", "abilities"}},
        {"systems", "Systems", "engineering, navigation, scanning and fleet skills.",
         {"engineering", "navigation", "scanning", "fleet"}},
        {"economy", "Economy", "gathering, industry and standing skills.", {"gathering", "industry", "standings"}},
    };
    return table;
}

int SkillModel::role_of(const QString& family)
{
    for (int i = 0; i < roles().size(); ++i)
        if (roles()[i].families.contains(family)) return i;
    return -1;
}

// ---------------------------------------------------------------- numbers and texts

qint64 SkillModel::whole(const Var& value, qint64 fallback, qint64 lo, qint64 hi)
{
    // Integers are clamped directly, because a detour through double would round values beyond
    // 2^53.
    if (value.is_int()) return std::clamp(value.to_int(), lo, hi);
    if (!value.is_float() || !std::isfinite(value.to_float())) return fallback;
    const double t = std::trunc(value.to_float());
    // The bounds are compared as doubles before the cast, since converting an out-of-range double
    // to qint64 is undefined behaviour.
    if (t <= double(lo)) return lo;
    if (t >= double(hi)) return hi;
    return qint64(t);
}

double SkillModel::number(const Var& value, double fallback)
{
    if (!value.is_number()) return fallback;
    const double v = value.to_float();
    return std::isfinite(v) ? v : fallback;
}

// Integer ids become their decimal text, so 7 and "7" name the same skill; a float or any other
// kind gives the empty text, which the intake skips.
QString SkillModel::id_text(const Var& value)
{
    if (value.is_text()) return value.to_text();
    if (value.is_int()) return QString::number(value.to_int());
    return QString();
}

// Projects the stored XP forward at the hourly rate: xp 100 at rate 60, stamped 1800 s ago, gives
// 100 + 60 * 0.5 = 130. Nothing is written back, so it can be called as often as the display
// needs.
double SkillModel::pool_now(const Dict& block, double now)
{
    return number(block.value(QStringLiteral("xp"))) +
           number(block.value(QStringLiteral("rate"))) * hours_since(block, now);
}

// The same projection for the week's count; it is not held at week_cap, so the result may pass it.
double SkillModel::week_now(const Dict& block, double now)
{
    return number(block.value(QStringLiteral("week"))) +
           number(block.value(QStringLiteral("week_rate"))) * hours_since(block, now);
}

QString SkillModel::week_line(const Dict& block)
{
    QString out = QStringLiteral("full rate until %1").arg(grouped_whole(number(block.value(QStringLiteral("week_cap")))));
    const Var& share = block.value(QStringLiteral("over_share"));
    // The share is a fraction: 0.125 is shown as 12.5%. Without a numeric share the line ends
    // after the cap.
    if (share.is_number()) out += QStringLiteral(", then %1%").arg(_num(100.0 * number(share), 1));
    return out;
}

QString SkillModel::grouped(qint64 value) { return TierText::_grouped(value); }

QString SkillModel::grouped_whole(double value)
{
    if (!std::isfinite(value)) return grouped(0);
    // 9.0e15 lies below 2^53, so whole numbers in this range are exact as doubles and the cast to
    // qint64 cannot overflow.
    const double t = std::clamp(std::trunc(value), -9.0e15, 9.0e15);
    return grouped(qint64(t));
}

QString SkillModel::_num(double value, int places)
{
    if (!std::isfinite(value)) return QStringLiteral("0");
    QString s = QString::number(value, 'f', std::clamp(places, 0, 12));
    // Zeros are stripped only behind a decimal point: 12.50 becomes 12.5 and 3.00 becomes 3, while
    // 100 printed with no places keeps its zeros.
    if (s.contains(u'.')) {
        while (s.endsWith(u'0')) s.chop(1);
        if (s.endsWith(u'.')) s.chop(1);
    }
    // A small negative can round to nothing: -0.04 at one place prints as -0.0, is stripped to -0
    // and ends here as 0.
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    return s;
}

// Shows the two largest units and drops the rest: 90000 s is "1 d 1 h" and 3661 s is "1 h 1 min".
// Negative, non-finite and sub-minute durations all read "1 min".
QString SkillModel::_span(double seconds)
{
    const qint64 s = std::isfinite(seconds) ? qint64(std::clamp(std::trunc(seconds), 0.0, 9.0e15)) : 0;
    if (s >= 86400) return QStringLiteral("%1 d %2 h").arg(s / 86400).arg((s % 86400) / 3600);
    if (s >= 3600) return QStringLiteral("%1 h %2 min").arg(s / 3600).arg((s % 3600) / 60);
    return QStringLiteral("%1 min").arg(std::max<qint64>(1, s / 60));
}

// Held at QUEUE_MOST, the same bound the intake puts on the stored queue, so a larger balance
// value cannot ask for a length the model would cut.
int SkillModel::queue_max()
{
    return int(std::clamp<qint64>(Balance::whole(QStringLiteral("rules.SKILL_QUEUE_MAX"), QUEUE_MAX), 0, QUEUE_MOST));
}

// ---------------------------------------------------------------- skills by doing

bool SkillModel::by_doing() const { return view.value(QStringLiteral("by_doing")).is_dict(); }

Dict SkillModel::use_view() const { return view.get_dict(QStringLiteral("by_doing")); }

int SkillModel::use_top() const
{
    return int(whole(view.value(QStringLiteral("by_doing")).dict().value(QStringLiteral("max_level")), 100, 1, LEVEL_MOST));
}

// A skill without a row of its own is described as a fresh one at level 1. The levels list is read
// by level number, so levels[2] supplies the XP for the next level; a shorter list gives 0.
Dict SkillModel::use_row(const QString& id) const
{
    const Dict& bd = view.value(QStringLiteral("by_doing")).dict();
    const Var& row = bd.value(QStringLiteral("skills")).dict().value(id);
    if (row.is_dict()) return row.dict();
    const Array levels = bd.get_array(QStringLiteral("levels"));
    return Dict{{"level", 1}, {"xp", 0}, {"next", levels.size() > 2 ? Var(number(levels[2])) : Var(0)}};
}

// Level 0 is let through here; family_count raises it to 1 for its sum.
int SkillModel::use_level(const QString& id) const
{
    return int(whole(use_row(id).value(QStringLiteral("level")), 1, 0, LEVEL_MOST * 10));
}

int SkillModel::use_prestige(const QString& id) const
{
    return int(whole(use_row(id).value(QStringLiteral("prestige")), 0, 0, 1000000));
}

// ---------------------------------------------------------------- ranks and tiers

int SkillModel::per_tier() const
{
    // The lower bound of 1 matters: tier_of and rank_text divide by this value.
    return int(whole(view.value(QStringLiteral("ranks_per_tier")), PER_TIER, 1, PER_TIER_MOST));
}

// With 5 ranks per tier, ranks 1 to 5 give 0, 6 to 10 give 1 and 11 to 15 give 2. The clamp also
// brings rank 0 and ranks past the top into range for TIER_NAMES.
int SkillModel::tier_of(int rank) const { return std::clamp((rank - 1) / per_tier(), 0, 2); }

// Numbers ranks within their tier: at 5 per tier, rank 7 is tier 1 with (7 - 1) % 5 + 1 = 2, so
// "Advanced 2".
QString SkillModel::rank_text(int rank) const
{
    if (rank <= 0) return QStringLiteral("Untrained");
    const int r = per_tier();
    return QStringLiteral("%1 %2").arg(TIER_NAMES[tier_of(rank)]).arg((rank - 1) % r + 1);
}

// The price belongs to the tier, so the ranks of one tier cost the same; a costs list too short
// for the tier gives 0.
qint64 SkillModel::cost(int rank) const
{
    const Array costs = view.get_array(QStringLiteral("costs"));
    const int t = tier_of(rank);
    if (t >= costs.size()) return 0;
    return whole(costs[t], 0, -1000000000000LL, 1000000000000LL);
}

int SkillModel::rank(const QString& id) const
{
    return int(whole(view.value(QStringLiteral("ranks")).dict().value(id), 0, 0, 3 * PER_TIER_MOST + 1));
}

// The highest tier opened on the skill, as an index into TIER_NAMES. An unlisted skill holds 0, so
// Basic needs no unlock.
int SkillModel::held(const QString& id) const
{
    return int(whole(view.value(QStringLiteral("unlocked")).dict().value(id), 0, 0, 2));
}

qint64 SkillModel::price(int tier) const
{
    // Basic has no unlock price, and the check keeps TIER_KEYS from being indexed out of range.
    if (tier < 1 || tier > 2) return 0;
    return whole(view.value(QStringLiteral("prices")).dict().value(TIER_KEYS[tier]), 0, -1000000000000LL,
                 1000000000000LL);
}

int SkillModel::next_tier(const QString& id) const { return std::min(2, held(id) + 1); }

// Unknown ids get a shared empty row. The reference otherwise points into rows, so it must not be
// kept across a take_reply, which may clear them.
const Dict& SkillModel::row(const QString& id) const
{
    static const Dict none;
    const auto it = index.constFind(id);
    return it == index.constEnd() ? none : rows[*it];
}

QString SkillModel::skill_name(const QString& id) const
{
    const QString name = row(id).get_text(QStringLiteral("name"));
    return name.isEmpty() ? id : name;
}

int SkillModel::queued(const QString& id) const { return int(queue.count(id)); }

// ---------------------------------------------------------------- families

QString SkillModel::family_name(const QString& fam) const
{
    const QString name = family_names.value(fam);
    return name.isEmpty() ? fam : name;
}

QList<Dict> SkillModel::family_rows(const QString& fam) const
{
    QList<Dict> out;
    for (const Dict& r : rows)
        if (r.get_text(QStringLiteral("family")) == fam) out << r;
    return out;
}

// Adds up the family's progress over its possible total. In the rank system at 5 per tier, three
// skills at ranks 4, 0 and 7 give "11/45"; by doing, a skill counts as at least level 1.
QString SkillModel::family_count(const QString& fam) const
{
    const QList<Dict> of = family_rows(fam);
    qint64 sum = 0;
    qint64 most = 0;
    for (const Dict& r : of) {
        const QString id = id_text(r.value(QStringLiteral("id")));
        sum += by_doing() ? std::max(1, use_level(id)) : rank(id);
    }
    most = qint64(of.size()) * (by_doing() ? use_top() : top());
    return QStringLiteral("%1/%2").arg(sum).arg(most);
}

QString SkillModel::family_text(const QString& fam) const { return family_name(fam) + u' ' + family_count(fam); }

// ---------------------------------------------------------------- row state

Dict SkillModel::row_state(const QString& id, double xp, bool waiting) const
{
    if (by_doing()) return UseText::use_state(*this, id, waiting);
    static const QString WAIT = QStringLiteral("waiting for the server.");
    const int r = rank(id);
    const int h = held(id);
    const int t = top();
    const QString name = skill_name(id);
    // The price of the next tier still closed, 0 once Expert is open. The line shows it only when
    // the next rank lies in a closed tier: at rank 5 with 5 per tier and only Basic open, rank 6
    // needs Advanced.
    const qint64 gate = h < 2 ? price(std::min(2, h + 1)) : 0;
    const int next_tier_of = tier_of(r + 1);
    Dict out;
    QString line = rank_text(r);
    if (r >= t) line += QStringLiteral(" · fully trained");
    else if (next_tier_of > h && gate > 0) line += QStringLiteral(" · unlock %1 Scrip").arg(grouped(gate));
    else line += QStringLiteral(" · next %1 XP").arg(grouped(cost(r + 1)));
    out.insert("line", line);

    // Buy: the next rank now.
    bool ok = false;
    // The tests run from the most general obstacle to the most specific, and the first that
    // applies supplies the sentence. The small tolerance on the pool keeps floating-point error in
    // the projected XP from refusing a rank that is just affordable.
    QString why;
    const qint64 next_cost = cost(r + 1);
    if (waiting) why = WAIT;
    else if (r >= t) why = QStringLiteral("%1 is fully trained.").arg(name);
    else if (next_tier_of > h) why = QStringLiteral("unlock %1 first (Unlock), then train it.").arg(TIER_NAMES[next_tier_of]);
    else if (xp + 0.000001 < double(next_cost))
        why = QStringLiteral("needs %1 XP; the pool holds %2.").arg(grouped(next_cost), grouped_whole(xp));
    else {
        ok = true;
        why = QStringLiteral("trains %1 now for %2 XP from the pool.").arg(rank_text(r + 1), grouped(next_cost));
    }
    out.insert("buy_ok", ok);
    out.insert("buy_why", why);

    // Queue: the next rank not yet queued.
    ok = false;
    // Each appearance in the queue stands for one further rank, so rank 3 with two entries queued
    // makes the next one rank 6. Its tier must already be open.
    const int q = r + queued(id) + 1;
    const int limit = queue_max();
    if (waiting) why = WAIT;
    else if (queue.size() >= limit)
        why = QStringLiteral("the queue holds at most %1 ranks; remove one or wait for the head to train.").arg(limit);
    else if (q > t) why = QStringLiteral("every rank of %1 is trained or queued.").arg(name);
    else if (tier_of(q) > h) why = QStringLiteral("unlock %1 to queue its ranks.").arg(TIER_NAMES[tier_of(q)]);
    else {
        ok = true;
        why = QStringLiteral("adds %1 to the queue; it trains when the pool holds %2 XP.").arg(rank_text(q), grouped(cost(q)));
    }
    out.insert("queue_ok", ok);
    out.insert("queue_why", why);

    // Unlock: the next tier for Scrip.
    ok = false;
    // Tested before waiting, so a skill with nothing left to unlock keeps saying so while a press
    // is pending.
    if (h >= 2) why = QStringLiteral("Advanced and Expert are unlocked on %1.").arg(name);
    else if (waiting) why = WAIT;
    else {
        const int tier = h + 1;
        const qint64 p = price(tier);
        if (scrip < p)
            why = QStringLiteral("%1 on %2 costs %3 Scrip; you hold %4, %5 short.")
                      .arg(TIER_NAMES[tier], name, grouped(p), grouped(scrip), grouped(p - scrip));
        else {
            ok = true;
            why = QStringLiteral("unlocks %1 ranks on %2 for %3 Scrip.").arg(TIER_NAMES[tier], name, grouped(p));
        }
    }
    out.insert("unlock_ok", ok);
    out.insert("unlock_why", why);
    return out;
}

// ---------------------------------------------------------------- intake

SkillModel::Reply SkillModel::take_reply(const Dict& reply)
{
    Reply out;
    // Both must be read before view is replaced below: the old mode to detect a switch, the old
    // by_doing data to fill gaps in the new.
    const bool was_bd = by_doing();
    const Dict before = view.get_dict(QStringLiteral("by_doing"));
    Dict bd = reply.get_dict(QStringLiteral("by_doing"));
    const bool has_sheet = reply.value(QStringLiteral("sheet")).is_array();
    // A reply without a sheet may leave out these by-doing tables, so they are carried over from
    // the previous view; otherwise use_top and use_row would drop to their defaults.
    if (!before.empty() && !bd.empty() && !reply.contains(QStringLiteral("sheet"))) {
        for (const char* key : {"levels", "actions", "max_level", "tier_mult"})
            if (!bd.contains(key) && before.contains(key)) bd.insert(key, before.value(key));
    }
    if (has_sheet) {
        rows.clear();
        index.clear();
        family_names.clear();
        for (const Var& v : reply.value(QStringLiteral("sheet")).array()) {
            if (!v.is_dict()) continue;
            const QString id = id_text(v.dict().value(QStringLiteral("id")));
            // The first row of a duplicated id wins. The position is stored before the row is
            // appended, so each index entry matches its place in rows.
            if (id.isEmpty() || index.contains(id)) continue;
            index.insert(id, int(rows.size()));
            rows << v.dict();
        }
        for (const Var& f : reply.get_array(QStringLiteral("families"))) {
            if (!f.is_dict()) continue;
            const QString id = id_text(f.dict().value(QStringLiteral("id")));
            if (!id.isEmpty()) family_names.insert(id, f.dict().get_text(QStringLiteral("name")));
        }
        hash = id_text(reply.value(QStringLiteral("hash")));
    }
    // The view keeps the reply without its sheet and families, which now live in rows and
    // family_names. An empty by_doing dictionary is still written back, because its presence alone
    // sets the mode.
    Dict next = reply;
    next.erase(QStringLiteral("sheet"));
    next.erase(QStringLiteral("families"));
    if (reply.value(QStringLiteral("by_doing")).is_dict()) next.insert(QStringLiteral("by_doing"), Var(bd));
    view = next;
    out.switched = was_bd != by_doing();
    out.rebuild = has_sheet || out.switched;

    queue.clear();
    const Array q = view.get_array(QStringLiteral("queue"));
    for (qsizetype i = 0; i < q.size() && i < QUEUE_MOST; ++i) {
        const QString id = id_text(q[i]);
        if (!id.isEmpty()) queue << id;
    }
    // Rebuilds the block in the form snapshots are compared with: the pool fields and the first
    // three queue entries. A snapshot that says the same then causes no change.
    Dict b;
    for (const QString& key : POOL_FIELDS)
        if (view.contains(key)) b.insert(key, view.value(key));
    Array head;
    for (qsizetype i = 0; i < queue.size() && i < 3; ++i) head << Var(queue[i]);
    b.insert(QStringLiteral("queue"), Var(head));
    block = b;
    block_seen = true;
    // Remembers the queue head this reply answered for, so take_snapshot can tell when the
    // server's queue has moved on.
    asked_head = engine::json::write_text(Var(head));
    ++rev;
    return out;
}

QString SkillModel::block_head() const { return engine::json::write_text(Var(block.get_array(QStringLiteral("queue")))); }

SkillModel::Snap SkillModel::take_snapshot(const Dict& snap)
{
    Snap out;
    const qint64 s = whole(snap.value(QStringLiteral("scrip")), 0, -9000000000000000LL, 9000000000000000LL);
    if (s != scrip) {
        scrip = s;
        ++rev;
        out.moved = true;
    }
    const Var& skills = snap.value(QStringLiteral("skills"));
    // Without block_seen, a first block that is empty would equal the default one and go
    // unnoticed.
    if (skills.is_dict() && (!block_seen || skills.dict() != block)) {
        block = skills.dict();
        block_seen = true;
        ++rev;
        out.moved = true;
        // Until a first reply fills the view, the block's queue is the only one known; afterwards
        // the longer queue from the reply is kept.
        if (view.empty()) {
            queue.clear();
            for (const Var& v : block.get_array(QStringLiteral("queue"))) {
                const QString id = id_text(v);
                if (!id.isEmpty() && queue.size() < QUEUE_MOST) queue << id;
            }
        }
        // Checked only when the block changed, and it stays true for later changed blocks until a
        // reply renews asked_head.
        out.head_moved = block_head() != asked_head;
    }
    QStringList lines;
    const Var& l = snap.value(QStringLiteral("log"));
    if (l.is_array())
        for (const Var& v : l.array()) lines << v.to_text();
    // A snapshot without a log counts as an empty one, so lines held before are dropped and
    // reported as a change.
    if (lines != log) {
        log = lines;
        out.log_moved = true;
    }
    return out;
}
