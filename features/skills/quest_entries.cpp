/*
 * Turns the board's records into entries, the common dictionary shape that cards and buttons read,
 * with the original record kept under "row". One converter serves each kind of record;
 * active_order() gathers the open ones and sorts them by weight, haven_sections() groups records
 * under titled sections, and current_entry() finds the entry behind the board's pick. The
 * remaining functions word states, places, cargo, deploy slots and weekly resets. The input
 * dictionaries are only read, so a changed board needs its entries built again.
 */
#include "skills/quest_entries.h"

#include "kit/palette.h"
#include "skills/command_points.h"
#include "skills/goal_model.h"
#include "skills/quest_board.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

qint64 num(const Dict& d, const char* key, qint64 fallback = 0) { return GoalModel::whole_of(d, QString::fromLatin1(key), fallback); }
QString txt(const Dict& d, const char* key) { return d.get_text(QString::fromLatin1(key)); }
QString cap_first(const QString& s) { return s.isEmpty() ? s : s.left(1).toUpper() + s.mid(1); }
QString lower_first(const QString& s) { return s.isEmpty() ? s : s.left(1).toLower() + s.mid(1); }
// Takes off one closing period, so that a full sentence can also serve as a section's figure.
QString no_period(QString s)
{
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    return s;
}

// The target is taken by value and returned, so a caller can pass a literal with its fixed keys. A
// listed key missing from the source is inserted all the same, so contains() on the result does
// not tell whether the source had it.
Dict copy_keys(const Dict& from, Dict to, std::initializer_list<const char*> keys)
{
    for (const char* k : keys) to.insert(QString::fromLatin1(k), from.value(QString::fromLatin1(k)));
    return to;
}

}  // namespace

// ---------------------------------------------------------------- entries

Dict QuestEntries::story_entry(const Dict& story, bool chain)
{
    // One converter serves First Flight and the chains. The flag sets the kind and the second
    // argument of story_item(), and keeps the deploy slot words to First Flight.
    const Dict item = GoalModel::story_item(story, chain ? QStringLiteral("haven") : QStringLiteral("active"));
    Dict e = copy_keys(item, Dict{{"kind", chain ? "chain" : "story"}}, {"id", "label", "text", "count", "why"});
    const qint64 step = num(story, "step"), steps = num(story, "steps");
    // With a "need" key the share is the progress inside the current step: have 3 of need 4 gives
    // 0.75. Without one it is the steps finished: step 2 of 8 gives 0.25. Both divisors are raised
    // to at least 1, so a zero in the record cannot divide.
    const double share = story.contains(QStringLiteral("need"))
                             ? double(num(story, "have")) / double(std::max<qint64>(1, num(story, "need", 1)))
                             : double(step) / double(std::max<qint64>(1, steps));
    e.insert(QStringLiteral("share"), share);
    Array meta;
    if (!txt(story, "layer_name").isEmpty()) meta << txt(story, "layer_name");
    if (!chain && story.get_bool(QStringLiteral("slot"))) meta << QStringLiteral("+1 deploy slot");
    e.insert(QStringLiteral("meta"), meta);
    // Either sign is enough. The test for steps above 0 matters because a record without step
    // counts has 0 >= 0 and would otherwise read as complete.
    const bool done = txt(story, "state") == u"done" || (steps > 0 && step >= steps);
    e.insert(QStringLiteral("done"), done);
    e.insert(QStringLiteral("display_state"), done ? "Complete" : "In progress");
    // The whole record goes along because the buttons read its source, state and goal, and the
    // card its cargo item.
    e.insert(QStringLiteral("row"), story);
    return e;
}

// Converts a contract row. No display_state is stored, so display_state() works the word out from
// the record and an offer reads Available.
Dict QuestEntries::row_entry(const Dict& row)
{
    const Dict item = GoalModel::row_item(row);
    Dict e = copy_keys(item, Dict{{"kind", "row"}}, {"id", "label", "text", "count", "why"});
    // A missing need counts as 1 and a need of 0 is raised to 1. The result is not capped here;
    // the card does that when it draws.
    e.insert(QStringLiteral("share"), double(num(row, "have")) / double(std::max<qint64>(1, num(row, "need", 1))));
    Array meta;
    // The words are added in reading order: place, minutes, pay. A part that is empty or zero is
    // left out altogether.
    if (const QString place = row_place(row); !place.isEmpty()) meta << place;
    if (const qint64 mins = num(row, "mins"); mins > 0) meta << QStringLiteral("About %1 min").arg(mins);
    if (const QString pay = GoalModel::pay_text(row.value(QStringLiteral("pay"))); !pay.isEmpty()) meta << pay;
    const QString src = txt(row, "src");
    // Shown for held contracts only. On an offer that cannot be taken here, the same text is the
    // reason given on the disabled Take button.
    if ((src == u"warrant" || src == u"supply") && txt(row, "state") == u"held" && !txt(row, "where").isEmpty())
        meta << txt(row, "where");
    e.insert(QStringLiteral("meta"), meta);
    e.insert(QStringLiteral("weekly_reset"), txt(row, "weekly_reset"));
    e.insert(QStringLiteral("carried"), num(row, "carried") > 0);
    e.insert(QStringLiteral("done"), txt(row, "state") == u"done");
    e.insert(QStringLiteral("row"), row);
    return e;
}

// Call it only for a faction whose "active" dictionary is not empty, as active_order() does;
// otherwise it would describe a quest that is not there.
Dict QuestEntries::faction_entry(const Dict& entry, const Dict& hauls)
{
    const QString key = txt(entry, "faction");
    const Dict quest = entry.get_dict(QStringLiteral("active"));
    // Progress is counted against this faction's own haul. A ready quest gets the share 1.0
    // whatever its counts; any other gets have over need, which relies on need not being 0.
    const QuestBoard::Progress p = QuestBoard::faction_progress(quest, hauls.get_dict(key));
    // The name is tried in three steps: the quest's label, the palette's name for the faction,
    // then the key itself with a capital, so "abc" would become "Abc".
    QString word = txt(quest, "label");
    if (word.isEmpty()) word = Pal::faction_name(key);
    if (word.isEmpty()) word = cap_first(key);
    const bool restitution = quest.get_bool(QStringLiteral("restitution"));
    // The id is made from the faction key, so it stays the same when the faction's quest changes.
    // The stored "In progress" is only a default: display_state() looks at "ready" first and then
    // uses ready_text.
    Dict e{{"id", QStringLiteral("faction:") + key},
           {"kind", "faction"},
           {"label", (restitution ? QStringLiteral("%1 restitution") : QStringLiteral("%1 quest")).arg(word)},
           {"why", restitution ? QStringLiteral("Hand it in from anywhere.")
                               : QStringLiteral("Accept and hand in at a %1 station or outpost.").arg(word)},
           {"ready_text", restitution ? QStringLiteral("Hand in anywhere") : QStringLiteral("Hand in at a %1 station").arg(word)},
           {"text", txt(quest, "text")},
           {"count", GoalModel::count_text(p.have, p.need)},
           {"share", p.ready ? 1.0 : double(p.have) / double(p.need)},
           {"tone", Pal::faction(key).name()},
           {"done", false},
           {"ready", p.ready},
           {"display_state", "In progress"},
           {"row", quest}};
    Array meta;
    if (!txt(quest, "layer_name").isEmpty()) meta << txt(quest, "layer_name");
    e.insert(QStringLiteral("meta"), meta);
    return e;
}

Dict QuestEntries::charter_entry(const Dict& goal)
{
    if (txt(goal, "state") == u"offer") {
        const QString text = charter_offer_text(goal.get_array(QStringLiteral("offers")).size());
        // The offer's note serves as the briefing; without one the objective text stands in. This
        // form has no share, so the card draws no meter.
        const QString note = txt(goal, "pick_note");
        return Dict{{"id", "charter"}, {"kind", "charter"},  {"label", "Charter"}, {"text", text},
                    {"count", ""},     {"why", note.isEmpty() ? text : note}, {"done", false},
                    {"display_state", "Available"}, {"meta", Array()}, {"row", goal}};
    }
    // Serves as both divisor and cap, so it is raised to at least 1. With have 1200 and need 1000
    // the share stops at 1.0, while the count is still given the full 1200.
    const qint64 need = std::max<qint64>(1, num(goal, "need", 1));
    // The player's own part is listed even at 0; the treasury's pay only when it is above 0.
    Array meta{QStringLiteral("%1 yours").arg(GoalModel::grouped(num(goal, "mine")))};
    if (const qint64 pay = num(goal, "pay"); pay > 0) meta << QStringLiteral("%1 Scrip to the treasury").arg(GoalModel::grouped(pay));
    return Dict{{"id", "charter"},
                {"kind", "charter"},
                {"label", "Charter"},
                {"text", txt(goal, "text")},
                {"count", GoalModel::count_text(num(goal, "have"), need)},
                {"share", double(std::min(num(goal, "have"), need)) / double(need)},
                {"meta", meta},
                {"why", "Every member's own count adds to it."},
                {"done", txt(goal, "state") == u"done"},
                {"row", goal}};
}

// ---------------------------------------------------------------- tabs

Array QuestEntries::active_order(const Dict& board, const Dict& hauls)
{
    // Gathers what is under way: the open story, unfinished chains, held rows and factions with an
    // active quest. Offers and done rows stay out.
    Array entries;
    if (GoalModel::story_open(board)) entries << story_entry(board.get_dict(QStringLiteral("story")), false);
    for (const Var& c : GoalModel::dicts(board.value(QStringLiteral("chains"))))
        if (num(c.dict(), "step") < num(c.dict(), "steps")) entries << story_entry(c.dict(), true);
    for (const Var& r : GoalModel::dicts(board.value(QStringLiteral("rows"))))
        if (txt(r.dict(), "state") == u"held") entries << row_entry(r.dict());
    for (const Var& f : GoalModel::dicts(board.value(QStringLiteral("factions"))))
        if (!f.dict().get_dict(QStringLiteral("active")).empty()) entries << faction_entry(f.dict(), hauls);
    // Weights: the board's own pick 3, the pin 2, else the share (a weekly a hair ahead).
    const QString first = GoalModel::pick(board).get_text(QStringLiteral("id"));
    const QString pin = board.get_text(QStringLiteral("pin"));
    QList<std::pair<double, Var>> weighted;
    for (const Var& v : entries) {
        const Dict& e = v.dict();
        const QString id = txt(e, "id");
        double w = e.get_float(QStringLiteral("share"));
        // Enough to settle a tie and little more: a weekly and a daily both at 0.5 weigh 0.5001
        // and 0.5, but a daily at 0.51 still goes ahead.
        if (e.get_dict(QStringLiteral("row")).get_text(QStringLiteral("src")) == u"weekly") w += 0.0001;
        if (!pin.isEmpty() && id == pin) w = 2.0;
        // Tested last, so an entry that is both the pin and the pick gets 3.
        if (id == first) w = 3.0;
        weighted.append({w, v});
    }
    // Stable, so entries of equal weight keep the order they were gathered in: story, chains, rows
    // in board order, then factions.
    std::stable_sort(weighted.begin(), weighted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    Array out;
    for (const auto& [w, v] : weighted) out << v;
    return out;
}

Array QuestEntries::haven_sections(const Dict& board, const Dict& snap)
{
    Array out;
    auto section = [](const char* key, const QString& title) {
        // Starts a section with all its keys in place, so a reader need not test for them. The
        // count stays -1 for the story and charter sections; the contract sources put in their
        // number of rows, which can be 0.
        return Dict{{"key", key}, {"title", title}, {"figure", ""}, {"figure_tip", ""}, {"count", -1},
                    {"lines", Array()}, {"entries", Array()}, {"empty", ""}};
    };
    // First Flight, else Dispatch.
    if (GoalModel::story_open(board)) {
        Dict s = section("story", QStringLiteral("First Flight"));
        s.insert(QStringLiteral("figure"), slots_figure(snap));
        s.insert(QStringLiteral("figure_tip"), slot_effect(snap));
        s.insert(QStringLiteral("entries"), Array{story_entry(board.get_dict(QStringLiteral("story")), false)});
        out << s;
    } else {
        // Chains are listed here only once First Flight is no longer open, although active_order()
        // includes them either way. They share the key "story" with it, and the section is left
        // out when no chain is unfinished.
        Array chains;
        for (const Var& c : GoalModel::dicts(board.value(QStringLiteral("chains"))))
            if (num(c.dict(), "step") < num(c.dict(), "steps")) chains << story_entry(c.dict(), true);
        if (!chains.isEmpty()) {
            Dict s = section("story", QStringLiteral("Dispatch"));
            s.insert(QStringLiteral("entries"), chains);
            out << s;
        }
    }
    // The contract sources.
    struct Src {
        const char* key;
        const char* title;
        const char* empty;
    };
    // This order is the order of the sections, and each key must equal the "src" text of its rows.
    // All four sections are made even when they have no rows.
    static const Src SOURCES[] = {{"weekly", "Weekly", "No weekly contracts open."},
                                  {"daily", "Daily", "No daily contracts today."},
                                  {"warrant", "Warrants", "No Warrants posted this week."},
                                  {"supply", "Supply", "No Supply orders posted this week."}};
    const Array rows = GoalModel::dicts(board.value(QStringLiteral("rows")));
    const QString lock = board.get_dict(QStringLiteral("locks")).get_text(QStringLiteral("scrip_rows"));
    for (const Src& src : SOURCES) {
        Dict s = section(src.key, QString::fromLatin1(src.title));
        Array entries;
        qint64 done = 0;
        // Rows of any state are taken, offers and done ones included. A row whose source is none
        // of the four lands in no section.
        for (const Var& r : rows)
            if (txt(r.dict(), "src") == QLatin1String(src.key)) {
                entries << row_entry(r.dict());
                if (txt(r.dict(), "state") == u"done") ++done;
            }
        const QString key = QString::fromLatin1(src.key);
        Array lines;
        if (key == u"weekly") {
            // roll_line() has a built-in sentence for weeklies, so this figure is filled even when
            // the board sends no line.
            s.insert(QStringLiteral("figure"), no_period(roll_line(board, key)));
            s.insert(QStringLiteral("figure_tip"), WEEKLY_TIP);
            // Tested by presence and not by value, so a carry of 0 is announced too.
            if (board.contains(QStringLiteral("weekly_carry")))
                lines << QStringLiteral("Only %1 unfinished contracts carry over: highest percentage progress first; ties keep board "
                                        "order. Preview updates as you progress.")
                             .arg(num(board, "weekly_carry"));
        } else if (key == u"daily" && !entries.isEmpty()) {
            // With five dailies of which two are done this reads "2 of 5 done". Without rows the
            // figure stays blank and the empty text speaks instead.
            s.insert(QStringLiteral("figure"), QStringLiteral("%1 of %2 done").arg(done).arg(entries.size()));
            s.insert(QStringLiteral("figure_tip"), roll_line(board, key));
        }
        // The lock covers weeklies, Warrants and Supply; dailies are exempt.
        if (key != u"daily" && !lock.isEmpty()) lines << lock;
        s.insert(QStringLiteral("count"), qint64(entries.size()));
        s.insert(QStringLiteral("lines"), lines);
        s.insert(QStringLiteral("entries"), entries);
        const bool locked = key != u"daily" && !lock.isEmpty();
        // A locked section with no rows shows only the lock line, since saying that nothing is
        // posted would give the wrong reason.
        if (entries.isEmpty() && !locked) s.insert(QStringLiteral("empty"), QString::fromLatin1(src.empty));
        out << s;
    }
    // The charter goal.
    const Dict goal = board.get_dict(QStringLiteral("charter_goal"));
    if (!goal.empty()) {
        Dict s = section("charter", QStringLiteral("Charter goal"));
        const Dict e = charter_entry(goal);
        // The count stands in the heading only while the goal is being worked on; an offer has
        // none, and a done goal leaves it out.
        if (txt(goal, "state") != u"offer" && txt(goal, "state") != u"done") s.insert(QStringLiteral("figure"), txt(e, "count"));
        s.insert(QStringLiteral("entries"), Array{e});
        out << s;
    }
    return out;
}

// Searches from narrow to wide: the active entries first, then rows in any state, then all chains.
// The later passes find a pick that active_order() leaves out, such as an offer or a finished
// chain. When nothing matches, the result is an empty dictionary.
Dict QuestEntries::current_entry(const Dict& board, const Dict& hauls)
{
    const QString id = GoalModel::pick(board).get_text(QStringLiteral("id"));
    for (const Var& e : active_order(board, hauls))
        if (txt(e.dict(), "id") == id) return e.dict();
    for (const Var& r : GoalModel::dicts(board.value(QStringLiteral("rows"))))
        if (txt(r.dict(), "id") == id) return row_entry(r.dict());
    // A chain's id is worked out by story_item(), so the records are compared through it and not
    // by a key of their own.
    for (const Var& c : GoalModel::dicts(board.value(QStringLiteral("chains"))))
        if (GoalModel::story_item(c.dict()).get_text(QStringLiteral("id")) == id) return story_entry(c.dict(), true);
    return {};
}

// ---------------------------------------------------------------- texts

QString QuestEntries::display_state(const Dict& e)
{
    // The order of the tests is the rule: done, then ready, then the entry's own words, then the
    // record's state. A faction quest stored as "In progress" therefore reads "Hand in anywhere"
    // once it is ready, if its ready_text says so.
    if (e.get_bool(QStringLiteral("done"))) return QStringLiteral("Complete");
    if (e.get_bool(QStringLiteral("ready"))) {
        const QString t = txt(e, "ready_text");
        return t.isEmpty() ? QStringLiteral("Ready to hand in") : t;
    }
    if (const QString own = txt(e, "display_state"); !own.isEmpty()) return own;
    const QString state = e.get_dict(QStringLiteral("row")).get_text(QStringLiteral("state"));
    if (state == u"done") return QStringLiteral("Complete");
    if (state == u"offer") return QStringLiteral("Available");
    // Held rows end here, and so does a state this function does not know.
    return QStringLiteral("In progress");
}

// Puts commas into each run of four or more digits and copies the text between runs unchanged.
// "1500 of 20000" becomes "1,500 of 20,000". Text that is already grouped has no run that long and
// passes through as it is.
QString QuestEntries::group_digits(const QString& text)
{
    static const QRegularExpression run(QStringLiteral("\\d{4,}"));
    QString out;
    qsizetype at = 0;
    auto it = run.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(at, m.capturedStart() - at);
        const QString digits = m.captured();
        QString g;
        for (qsizetype i = 0; i < digits.size(); ++i) {
            // A comma goes in wherever the digits still to come are a multiple of three. For
            // 1234567 that is at i = 1, with six left, and i = 4, with three left: 1,234,567.
            if (i > 0 && (digits.size() - i) % 3 == 0) g += QLatin1Char(',');
            g += digits[i];
        }
        out += g;
        at = m.capturedEnd();
    }
    return out + text.mid(at);
}

// Goes from the most exact source to the vaguest: the place's label and region, then the row's own
// layer_name, then those of its goal and sig. A label equal to its region is written once. The
// result can be empty, and row_entry() then leaves the place out.
QString QuestEntries::row_place(const Dict& row)
{
    const Dict place = row.get_dict(QStringLiteral("place"));
    const QString label = txt(place, "label"), region = txt(place, "layer_name");
    if (!label.isEmpty() && !region.isEmpty() && label != region) return QStringLiteral("%1 in %2").arg(label, region);
    if (!label.isEmpty()) return label;
    if (!region.isEmpty()) return region;
    if (!txt(row, "layer_name").isEmpty()) return txt(row, "layer_name");
    if (const QString g = row.get_dict(QStringLiteral("goal")).get_text(QStringLiteral("layer_name")); !g.isEmpty()) return g;
    return row.get_dict(QStringLiteral("sig")).get_text(QStringLiteral("layer_name"));
}

QString QuestEntries::item_line(const Dict& item)
{
    QString name = txt(item, "name");
    if (name.isEmpty()) name = QStringLiteral("Quest cargo");
    const qint64 aboard = num(item, "aboard"), waiting = num(item, "waiting");
    const QString note = txt(item, "note");
    // With nothing aboard, the note replaces the whole line, name included. With something aboard,
    // the same note becomes the second part of the line instead.
    if (aboard <= 0 && waiting > 0 && !note.isEmpty()) return note;
    QStringList parts;
    if (aboard > 0) {
        QString a = QStringLiteral("%1 aboard").arg(aboard);
        if (!txt(item, "where").isEmpty()) a += QLatin1Char(' ') + txt(item, "where");
        parts << a;
    }
    // An item named Ore with 2 aboard, 1 waiting and no note or place reads "Ore: 2 aboard · 1
    // waiting".
    if (waiting > 0) parts << (note.isEmpty() ? QStringLiteral("%1 waiting").arg(waiting) : note);
    if (parts.isEmpty()) parts << QStringLiteral("none aboard yet");
    return name + QStringLiteral(": ") + parts.join(QStringLiteral(" · "));
}

QString QuestEntries::item_tip(const Dict& item)
{
    QStringList parts;
    QStringList ships;
    for (const Var& s : item.get_array(QStringLiteral("ships")))
        if (s.is_text() && !s.text().isEmpty()) ships << s.text();
    if (!ships.isEmpty()) parts << QStringLiteral("aboard ") + ships.join(QStringLiteral(", "));
    // Lowered because it continues a sentence: ships A and B with "In the hold" give "aboard A, B;
    // in the hold."
    if (!txt(item, "where").isEmpty()) parts << lower_first(txt(item, "where"));
    return parts.isEmpty() ? QStringLiteral("quest cargo for this contract.") : parts.join(QStringLiteral("; ")) + QLatin1Char('.');
}

QString QuestEntries::charter_offer_text(qint64 offers)
{
    // Only exactly one offer takes the singular; zero reads "0 offers".
    return QStringLiteral("%1 offer%2; an officer picks one in Charter").arg(offers).arg(offers == 1 ? "" : "s");
}

QString QuestEntries::slots_figure(const Dict& snap)
{
    // A snapshot without a slot number gives no figure at all, instead of claiming 0 slots.
    if (!snap.value(QStringLiteral("slots")).is_number()) return {};
    return QStringLiteral("Deploy slots %1 of %2").arg(num(snap, "slots")).arg(num(snap, "slots_max", 10));
}

QString QuestEntries::slot_effect(const Dict& snap)
{
    const qint64 base = num(snap, "deploy_base", 6);
    QList<qint64> levels;
    for (const Var& v : snap.get_array(QStringLiteral("deploy_levels"))) {
        // The fallback of -1 marks values that are not whole numbers, so the next test drops them
        // together with negative levels.
        const qint64 l = GoalModel::whole(v, -1);
        if (l >= 0) levels << l;
    }
    QString words;
    if (levels.isEmpty()) {
        // Without levels a fixed sentence is used, whose first slot, 7, goes with the default base
        // of 6.
        words = QStringLiteral("Slots 7 to 10 open at Shard levels 10, 20, 30 and 40, one each.");
    } else if (levels.size() == 1) {
        words = QStringLiteral("Slot %1 opens at Shard level %2.").arg(base + 1).arg(levels.first());
    } else {
        QStringList l;
        for (qint64 v : levels) l << QString::number(v);
        const QString joined = l.mid(0, l.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + l.last();
        // Each level opens one slot above the base. Base 6 with levels 10, 20 and 30 gives "Slots
        // 7 to 9 open at Shard levels 10, 20 and 30, one each."
        words = QStringLiteral("Slots %1 to %2 open at Shard levels %3, one each.").arg(base + 1).arg(base + levels.size()).arg(joined);
    }
    // The last two texts go in through a single arg() call, so a percent sign followed by a digit
    // in one of them is not taken for a place marker.
    return QStringLiteral("First Flight steps count on their own, in order; the first four each open a slot. Day seven opens "
                          "deploy slots up to %1 even if steps remain. %2 %3")
        .arg(base)
        .arg(words, CommandPoints::command_points());
}

QString QuestEntries::roll_line(const Dict& board, const QString& src)
{
    // The board's own line wins. Only weeklies have a built-in one, so callers must cope with
    // empty text for other sources.
    const QString line = board.get_dict(QStringLiteral("rolls")).get_text(src);
    if (!line.isEmpty()) return line;
    if (src == u"weekly") return WEEK_LINE + QLatin1Char('.');
    return {};
}

bool QuestEntries::names_reward(const Array& meta)
{
    for (const Var& m : meta) {
        // Lowered first because the words below are matched in lower case. The plus sign also
        // catches "+1 deploy slot". The card uses the answer to choose between its two captions.
        const QString t = m.to_text().toLower();
        for (const char* w : {"scrip", "xp", "standing", "renown", "quanta", "+"})
            if (t.contains(QLatin1String(w))) return true;
    }
    return false;
}

QString QuestEntries::reset_line(const Dict& entry, const Dict& board)
{
    const QString reset = txt(entry, "weekly_reset");
    // Only row_entry() stores this key, so story, faction and charter entries get no reset line.
    if (reset.isEmpty()) return {};
    // "expire" is the one value told apart; any other text is worded as carrying over.
    if (reset == u"expire") return QStringLiteral("Will expire Monday 00:00 UTC at current progress.");
    QString line = QStringLiteral("Carries over Monday 00:00 UTC at current progress.");
    if (board.contains(QStringLiteral("weekly_carry")))
        line += QStringLiteral(" Only the %1 highest-progress unfinished contracts carry over.").arg(num(board, "weekly_carry"));
    return line;
}
