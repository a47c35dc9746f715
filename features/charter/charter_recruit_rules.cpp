/*
 * Turns the snapshot's recruit block and the tab's own state into display texts, checks and
 * request dictionaries; sending them is left to the caller. For browsing, query_of fills in the
 * stored query, list_ask wraps it as a request, and auto_op decides whether a build should ask for
 * the list or close it. For the charter's own page, page_draft seeds a draft in the state,
 * toggle_tag edits its lists and save_op turns it into the save request. The caller owns that
 * state and must pass the same one each time, since the ask times and the draft live in it.
 */
#include "charter/charter_recruit_rules.h"

#include "art/dread_view.h"
#include "engine/json.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// These keys hold single texts in a browse query but arrays in the page draft and save request; a
// key added here enters all of them and the filtered() test.
const QStringList FILTERS{"style", "lang", "hours", "bands"};

qint64 fallback_of(const QString& key)
{
    static const QHash<QString, qint64> f{{"rows", 20},      {"note_max", 300}, {"open_cap", 3},   {"blurb_max", 600},
                                          {"tags_max", 4},   {"lang_max", 2},   {"shard_top", 1000}, {"reason_max", 140}};
    // An unknown key gives 0, so a new limit needs an entry here or it falls back to allowing
    // nothing.
    return f.value(key, 0);
}

}  // namespace

// An empty dictionary still counts as shown; the type decides, not the content.
bool CharterRecruitRules::shows(const Dict& snap) { return snap.value(QStringLiteral("recruit")).is_dict(); }

Dict CharterRecruitRules::block(const Dict& snap) { return snap.get_dict(QStringLiteral("recruit")); }

QString CharterRecruitRules::stamp(const Dict& snap)
{
    const Var& r = snap.value(QStringLiteral("recruit"));
    return r.is_dict() ? engine::json::write_text(r) : QString();
}

Array CharterRecruitRules::close_ops(const Dict& snap)
{
    Array out;
    const Var& r = snap.value(QStringLiteral("recruit"));
    if (!r.is_dict()) return out;
    // The presence of the browse key is enough here, as in auto_op, while the page view must be a
    // dictionary to count as open.
    if (r.dict().contains(QStringLiteral("browse"))) out.append(Var(list_close()));
    if (r.get(QStringLiteral("view")).is_dict()) out.append(Var(Dict{{"op", "recruit_view"}, {"id", ""}}));
    return out;
}

qint64 CharterRecruitRules::limit(const Dict& lists, const QString& key)
{
    const Var& v = lists.value(key);
    // Zero is kept as a real limit: rows of 0 gives 0, while rows of -1 gives the fallback 20.
    if (!v.is_number() || v.to_float() < 0) return fallback_of(key);
    return v.to_int(fallback_of(key));
}

QList<QPair<QString, QString>> CharterRecruitRules::pairs(const Dict& lists, const QString& list)
{
    QList<QPair<QString, QString>> out;
    for (const Var& p : lists.get_array(list)) {
        // Bad rows are skipped one by one so the rest of the list stays usable; elements after the
        // second are ignored.
        if (!p.is_array() || p.size() < 2) continue;
        const Var& value = p.array().at(0);
        const Var& w = p.array().at(1);
        if (!value.is_text() || !w.is_text()) continue;
        out << qMakePair(value.text(), w.text());
    }
    return out;
}

QString CharterRecruitRules::word(const Dict& lists, const QString& list, const QString& value)
{
    // With duplicate values the first pair wins, because pairs() keeps the order of the list.
    for (const auto& [v, w] : pairs(lists, list))
        if (v == value) return w;
    return value;
}

QString CharterRecruitRules::words(const Dict& lists, const QString& list, const Array& values)
{
    QStringList out;
    // A value that is not text falls back to its JSON form, which is then looked up like any other
    // value.
    for (const Var& v : values) out << word(lists, list, v.to_text(engine::json::write_text(v)));
    return out.join(QStringLiteral(", "));
}

Dict CharterRecruitRules::query_of(const Dict& state)
{
    const Dict q = state.get_dict(QStringLiteral("q"));
    // Built key by key, so unknown keys in the stored query never reach a request; a negative
    // offset becomes 0.
    Dict out{{"q", q.get_text(QStringLiteral("q"))},
             {"recruiting", q.get_bool(QStringLiteral("recruiting"), true)},
             {"fits", q.get_bool(QStringLiteral("fits"), false)},
             {"sort", q.get_text(QStringLiteral("sort"), QStringLiteral("active"))},
             {"offset", std::max<qint64>(0, q.get_int(QStringLiteral("offset"), 0))}};
    for (const QString& k : FILTERS) out.insert(k, q.get_text(k));
    return out;
}

Dict CharterRecruitRules::list_ask(const Dict& state)
{
    Dict op{{"op", "recruit_browse"}};
    const Dict q = query_of(state);
    // The query has no "op" key, so copying it over leaves the request's name intact.
    for (const auto& [k, v] : q) op.insert(k, v);
    return op;
}

Dict CharterRecruitRules::list_close() { return Dict{{"op", "recruit_browse"}, {"close", true}}; }

// Sort and offset do not count either, as they only order and page the same results.
bool CharterRecruitRules::filtered(const Dict& query)
{
    if (query.get_bool(QStringLiteral("fits")) || !query.get_text(QStringLiteral("q")).isEmpty()) return true;
    for (const QString& k : FILTERS)
        if (!query.get_text(k).isEmpty()) return true;
    return false;
}

Dict CharterRecruitRules::auto_op(Dict& state, const Dict& block, bool browsing, qint64 now_ms)
{
    const bool listed = block.contains(QStringLiteral("browse"));
    // A missing stamp lets the first request go at once. After an ask at 5000 ms, builds up to
    // 6999 send nothing and one at 7000 asks again if the list is still absent.
    const auto waited = [&](const QString& key) {
        const Var& at = state.value(key);
        return !at.is_number() || now_ms - at.to_int() >= ASK_WAIT_MS;
    };
    // Compares what the tab wants with what the block shows. The time is stamped before the
    // request is returned, so the caller has to send it or the next try waits out the gap.
    if (browsing && !listed && waited(QStringLiteral("asked_ms"))) {
        state.insert(QStringLiteral("asked_ms"), now_ms);
        return list_ask(state);
    }
    // Closing has its own stamp, so leaving the list right after asking for it is not held back by
    // the ask's gap.
    if (!browsing && listed && waited(QStringLiteral("closed_ms"))) {
        state.insert(QStringLiteral("closed_ms"), now_ms);
        return list_close();
    }
    return Dict();
}

QString CharterRecruitRules::range_words(qint64 offset, qint64 total, qint64 page)
{
    page = std::max<qint64>(1, page);
    return QStringLiteral("%1-%2 of %3").arg(offset + 1).arg(std::min(total, offset + page)).arg(total);
}

QString CharterRecruitRules::page_words(qint64 offset, qint64 total, qint64 page)
{
    page = std::max<qint64>(1, page);
    // Offset 40 with 20 a page gives 40 / 20 + 1 = page 3, and 45 charters give (45 + 19) / 20 = 3
    // pages. A total of 0 still reads "Page 1 of 1".
    const qint64 at = std::max<qint64>(0, offset) / page + 1;
    const qint64 pages = std::max<qint64>(1, (total + page - 1) / page);
    return QStringLiteral("Page %1 of %2 \u00b7 %3 charter%4").arg(at).arg(pages).arg(total).arg(total == 1 ? QString() : QStringLiteral("s"));
}

QString CharterRecruitRules::active_text(qint64 days)
{
    if (days <= 0) return QStringLiteral("Active today");
    if (days == 1) return QStringLiteral("Active yesterday");
    return QStringLiteral("Active %1 days ago").arg(days);
}

QString CharterRecruitRules::land_text(const Var& land)
{
    const qint64 regions = land.is_dict() ? land.get_int(QStringLiteral("regions")) : 0;
    // Land that is not a dictionary counts as 0 regions and leaves here, before its tiers are
    // read.
    if (regions <= 0) return QStringLiteral("No land");
    QString out = QStringLiteral("%1 region%2").arg(regions).arg(regions == 1 ? QString() : QStringLiteral("s"));
    const Var& tiers = land.get(QStringLiteral("tiers"));
    // Tiers are added only for exactly two numbers: 2 and 2 give "T2", 1 and 3 give "T1-3";
    // otherwise the region count stands alone.
    if (tiers.is_array() && tiers.size() == 2 && tiers.array().at(0).is_number() && tiers.array().at(1).is_number()) {
        const qint64 lo = tiers.array().at(0).to_int(), hi = tiers.array().at(1).to_int();
        out += lo == hi ? QStringLiteral(" \u00b7 T%1").arg(lo) : QStringLiteral(" \u00b7 T%1-%2").arg(lo).arg(hi);
    }
    return out;
}

QString CharterRecruitRules::hours_note(int offset_minutes)
{
    const int a = std::abs(offset_minutes);
    // The sign is taken from the whole offset because -30 / 60 is 0 and would lose it: -30 gives
    // "-0:30", 330 gives "+5:30" and 60 just "+1".
    QString clock = (offset_minutes >= 0 ? QStringLiteral("+") : QStringLiteral("-")) + QString::number(a / 60);
    if (a % 60) clock += QStringLiteral(":%1").arg(a % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("Hours are UTC. Your clock is UTC%1.").arg(clock);
}

int CharterRecruitRules::local_offset_minutes()
{
    if (local_offset) return local_offset();
    // Qt gives the offset in seconds, and taking it from the current time includes daylight saving
    // as it applies now.
    return QDateTime::currentDateTime().offsetFromUtc() / 60;
}

QString CharterRecruitRules::hours_note() { return hours_note(local_offset_minutes()); }

QString CharterRecruitRules::mode_effect(const QString& mode)
{
    if (mode == QLatin1String("open")) return QStringLiteral("anyone who meets the requirements joins at once.");
    if (mode == QLatin1String("apply")) return QStringLiteral("recruiters read your note and accept or decline.");
    if (mode == QLatin1String("closed")) return QStringLiteral("joining is by a member's invite only.");
    return QString();
}

QString CharterRecruitRules::state_word(const QString& state)
{
    static const QHash<QString, QString> w{{"open", "Waiting"},     {"accepted", "Accepted"},   {"declined", "Declined"},
                                           {"expired", "Expired"},  {"withdrawn", "Withdrawn"}, {"closed", "Charter closed"}};
    // An unknown state is shown as it came, while state_effect gives an empty text for it.
    return w.value(state, state);
}

QString CharterRecruitRules::state_effect(const QString& state)
{
    static const QHash<QString, QString> e{
        {"open", "the recruiters have not answered yet; it expires when the time runs out."},
        {"accepted", "you joined the charter."},
        {"declined", "the recruiters said no."},
        {"expired", "no one answered in time."},
        {"withdrawn", "you withdrew it, or joined another charter."},
        {"closed", "the charter closed."}};
    return e.value(state);
}

QString CharterRecruitRules::left_words(const Var& until, double now)
{
    // An end time that is no number counts as 0, and a past one is clamped to 0; 12.2 s left
    // counts as 13.
    const double at = until.is_number() ? until.to_float() : 0.0;
    return DreadView::clock(qint64(std::ceil(std::max(0.0, at - now))));
}

QString CharterRecruitRules::as_sent(const Var& number)
{
    return number.is_number() ? engine::json::write_text(number) : QStringLiteral("0");
}

CharterRecruitRules::NoteCheck CharterRecruitRules::note_check(const QString& text, qint64 limit, const QString& charter)
{
    NoteCheck c;
    // Counter and limit use the raw length, spaces included, while the empty test trims. At a
    // limit of 300, 300 characters pass and 301 do not.
    c.counter = QStringLiteral("%1/%2").arg(text.size()).arg(limit);
    c.over = text.size() > limit;
    const bool empty = text.trimmed().isEmpty();
    c.enabled = !c.over && !empty;
    if (c.over) c.tip = QStringLiteral("Apply: shorten the note to %1 characters.").arg(limit);
    else if (empty) c.tip = QStringLiteral("Apply: write a short note first.");
    else c.tip = QStringLiteral("Apply: sends your note to %1's recruiters. You hear back in Journal > Alerts.").arg(charter);
    return c;
}

Dict& CharterRecruitRules::page_draft(Dict& state, const Dict& page)
{
    const Var at = page.value(QStringLiteral("edited_at")).is_number() ? page.value(QStringLiteral("edited_at")) : Var(0);
    Dict& draft = state.ref(QStringLiteral("draft")).dict_ref();
    // The contains check matters for a page never edited: its time is 0, and a new empty draft
    // without _at could otherwise pass as a match and stay unfilled. When edited_at changes, the
    // draft is replaced and unsaved edits go with it.
    if (draft.contains(QStringLiteral("_at")) && draft.value(QStringLiteral("_at")).to_float() == at.to_float()) return draft;
    // A page with no edit time starts as listed, whatever its own flag says; later the page's flag
    // decides.
    const bool never = at.to_float() == 0.0;
    draft = Dict{{"_at", at},
                 {"mode", page.get_text(QStringLiteral("mode"), QStringLiteral("closed"))},
                 {"listed", page.get_bool(QStringLiteral("listed")) || never},
                 {"blurb", page.get_text(QStringLiteral("blurb"))},
                 {"min_shard", page.get_int(QStringLiteral("min_shard"))}};
    for (const QString& k : FILTERS) draft.insert(k, page.get_array(k));
    return draft;
}

bool CharterRecruitRules::toggle_tag(Dict& draft, const QString& key, const QString& value, qint64 most, bool on)
{
    Array list = draft.get_array(key);
    qsizetype at = -1;
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list.at(i).to_text() == value) at = i;
    if (on) {
        if (at >= 0) return true;
        // A full list is left untouched: with most at 2 and two tags set, turning on a third
        // returns false, so the caller can set its button back.
        if (list.size() >= most) return false;
        list.append(Var(value));
    } else if (at >= 0) {
        list.remove(at);
    }
    // The edits were made on a local list, so it has to be stored back under its key.
    draft.insert(key, list);
    return on;
}

Dict CharterRecruitRules::save_op(const Dict& draft, const QString& blurb)
{
    // The blurb comes from the argument, not from the draft's copy, and the draft's _at stays out
    // of the request.
    Dict op{{"op", "recruit_page"},
            {"mode", draft.get_text(QStringLiteral("mode"), QStringLiteral("closed"))},
            {"listed", draft.get_bool(QStringLiteral("listed"), true)},
            {"blurb", blurb},
            {"min_shard", draft.get_int(QStringLiteral("min_shard"))}};
    for (const QString& k : FILTERS) op.insert(k, draft.get_array(k));
    return op;
}
