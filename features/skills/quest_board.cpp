/*
 * Derives board data from server snapshots and finds what was finished between two boards.
 * board_of() returns the snapshot's own board, or one assembled from its tasks, contracts and
 * quests, so later steps read the same keys either way. completions() compares an old and a new
 * board, and its label and pay entries have the form banner_line() takes as its finished item. No
 * state is kept between calls, so the caller has to hold on to the previous board.
 */
#include "skills/quest_board.h"

#include "skills/goal_model.h"

#include <QHash>

#include <algorithm>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

qint64 num(const Dict& d, const char* key, qint64 fallback = 0) { return GoalModel::whole_of(d, QString::fromLatin1(key), fallback); }
QString txt(const Dict& d, const char* key) { return d.get_text(QString::fromLatin1(key)); }

QString labelled(const Dict& d, const QString& fallback)
{
    const QString l = txt(d, "label");
    return l.isEmpty() ? fallback : l;
}

// Records without an id all share "ff", the id legacy_board() gives its story, so completions()
// can still match them across boards.
QString record_id(const Dict& d)
{
    const QString id = txt(d, "id");
    return id.isEmpty() ? QStringLiteral("ff") : id;
}

}  // namespace

Dict QuestBoard::board_of(const Dict& snap)
{
    const Var& b = snap.value(QStringLiteral("board"));
    if (b.is_dict()) return b.dict();
    return legacy_board(snap);
}

Dict QuestBoard::legacy_board(const Dict& snap)
{
    Dict board{{"v", 0}, {"legacy", true}, {"pin", Var()}, {"rows", Array()}, {"chains", Array()}, {"factions", Array()}};
    // 1. The First Flight steps.
    const Array tasks = GoalModel::dicts(snap.value(QStringLiteral("tasks")));
    if (!tasks.isEmpty()) {
        // The step counts from zero and equals the number of tasks once all are done. With three
        // tasks and the first done it is 1; with all done it is 3, and the text below comes from
        // the last task, index 2.
        qsizetype step = tasks.size();
        for (qsizetype i = 0; i < tasks.size(); ++i)
            if (txt(tasks[i].dict(), "state") != u"done") {
                step = i;
                break;
            }
        const Dict& at = tasks[std::min(step, tasks.size() - 1)].dict();
        board.insert(QStringLiteral("story"), Dict{{"id", "ff"},
                                                   {"label", "First Flight"},
                                                   {"step", qint64(step)},
                                                   {"steps", qint64(tasks.size())},
                                                   {"text", txt(at, "label")},
                                                   {"why", txt(at, "hint")},
                                                   {"slot", at.get_bool(QStringLiteral("slot"))},
                                                   {"side_done", false}});
    }
    // 2. The daily contracts, "c0", "c1", ...
    Array rows;
    const Array contracts = GoalModel::dicts(snap.value(QStringLiteral("contracts")));
    for (qsizetype i = 0; i < contracts.size(); ++i) {
        const Dict& c = contracts[i].dict();
        const bool done = c.get_bool(QStringLiteral("done"));
        // The id comes from the position among the dictionary entries, so completions() matches a
        // contract across two snapshots only while the list keeps its order.
        rows.append(Dict{{"id", QStringLiteral("c%1").arg(i)},
                         {"src", "daily"},
                         {"label", "Daily"},
                         {"text", txt(c, "text")},
                         {"why", ""},
                         {"layer", ""},
                         {"layer_name", ""},
                         {"have", done ? 1 : 0},
                         {"need", 1},
                         {"pay", Dict{{"xp", num(c, "xp")}}},
                         {"mins", 0},
                         {"carried", 0},
                         {"state", done ? "done" : "held"},
                         {"reroll", false},
                         {"take_here", false},
                         {"where", ""}});
    }
    board.insert(QStringLiteral("rows"), rows);
    // 3. The active faction quests.
    Array factions;
    for (const Var& q : GoalModel::dicts(snap.value(QStringLiteral("quests"))))
        if (!q.dict().empty())
            factions.append(Dict{{"faction", txt(q.dict(), "faction")}, {"found", true}, {"active", q.dict()}});
    board.insert(QStringLiteral("factions"), factions);
    return board;
}

// Keeps the faction keys and leaves out factions whose haul is not a dictionary.
Dict QuestBoard::hauls(const Dict& snap)
{
    Dict out;
    const Dict per = snap.get_dict(QStringLiteral("factions")).get_dict(QStringLiteral("factions"));
    for (const auto& [key, value] : per) {
        const Var& haul = value.get(QStringLiteral("haul"));
        if (value.is_dict() && haul.is_dict()) out.insert(key, haul);
    }
    return out;
}

QuestBoard::Progress QuestBoard::faction_progress(const Dict& active, const Dict& haul)
{
    Progress p;
    // At least 1, so a missing or zero need can't make an untouched quest count as ready.
    p.need = std::max<qint64>(1, num(active, "need", 1));
    p.have = num(active, "progress");
    const QString kind = txt(active, "kind");
    const bool carried = kind == u"haul" || kind == u"salvage";
    // The larger of the two counts, not their sum. With need 10, progress 4, hold 5 and stash 7,
    // have becomes 12, is capped at 10, and the quest is ready. Other kinds become ready by their
    // done flag alone, even at full progress.
    if (carried) p.have = std::max(p.have, num(haul, "hold") + num(haul, "stash"));
    p.have = std::min(p.have, p.need);
    p.ready = active.get_bool(QStringLiteral("done")) || (carried && p.have >= p.need);
    return p;
}

QStringList QuestBoard::open_ids(const Dict& board)
{
    QStringList out;
    for (const Var& r : GoalModel::dicts(board.value(QStringLiteral("rows"))))
        if (txt(r.dict(), "state") != u"done") out << txt(r.dict(), "id");
    return out;
}

// Results come in the order rows, story, chains. An empty old board gives none, so the first board
// received announces nothing.
Array QuestBoard::completions(const Dict& old, const Dict& now)
{
    Array out;
    if (old.empty()) return out;
    // Rows that turned done.
    QHash<QString, QString> was;
    for (const Var& r : GoalModel::dicts(old.value(QStringLiteral("rows")))) was.insert(txt(r.dict(), "id"), txt(r.dict(), "state"));
    for (const Var& r : GoalModel::dicts(now.value(QStringLiteral("rows")))) {
        const Dict& row = r.dict();
        const QString id = txt(row, "id");
        // A row must have been on the old board in another state; one that first appears already
        // done is not reported.
        if (txt(row, "state") != u"done" || !was.contains(id) || was.value(id) == u"done") continue;
        out.append(Dict{{"label", labelled(row, QStringLiteral("Contract"))}, {"pay", row.get_dict(QStringLiteral("pay"))}});
    }
    // The story's steps.
    const Dict old_story = old.get_dict(QStringLiteral("story"));
    if (!old_story.empty()) {
        const Dict new_story = now.get_dict(QStringLiteral("story"));
        // A story gone from the new board counts as finished. At step 2 of 3 it is reported as
        // "step 3"; at step 3 of 3 nothing is added, as 3 is not above 3.
        const qint64 step = new_story.empty() ? num(old_story, "steps") : num(new_story, "step");
        const qint64 before = num(old_story, "step");
        // A jump over several steps still gives one entry, with the number and pay of the step
        // that was open before. Label numbers count from 1, hence the added 1.
        if (step > before)
            out.append(Dict{{"label", labelled(old_story, QStringLiteral("First Flight")) + QStringLiteral(" step %1").arg(before + 1)},
                            {"pay", old_story.get_dict(QStringLiteral("pay"))}});
    }
    // The chains' steps.
    QHash<QString, Dict> chains;
    for (const Var& c : GoalModel::dicts(old.value(QStringLiteral("chains")))) chains.insert(record_id(c.dict()), c.dict());
    for (const Var& c : GoalModel::dicts(now.value(QStringLiteral("chains")))) {
        const auto it = chains.constFind(record_id(c.dict()));
        // Chains are reported only when present on both boards; unlike the story, one that
        // disappears gives no entry.
        if (it == chains.constEnd()) continue;
        const qint64 before = num(*it, "step");
        if (num(c.dict(), "step") > before)
            out.append(Dict{{"label", labelled(*it, QStringLiteral("Dispatch")) + QStringLiteral(" step %1").arg(before + 1)},
                            {"pay", it->get_dict(QStringLiteral("pay"))}});
    }
    return out;
}

QString QuestBoard::banner_line(const Dict& done, const Dict& next)
{
    const QString pay = GoalModel::pay_text(done.value(QStringLiteral("pay")));
    QString line = labelled(done, QStringLiteral("Contract")) + QStringLiteral(" done");
    // Each part gets its own plus: "1,500 Scrip, 20 XP" becomes ": +1,500 Scrip, +20 XP." The
    // search includes the space after the comma, so the comma inside 1,500 is left alone.
    if (!pay.isEmpty()) line += QStringLiteral(": +") + QString(pay).replace(QStringLiteral(", "), QStringLiteral(", +")) + QLatin1Char('.');
    else line += QLatin1Char('.');
    QString text = next.get_text(QStringLiteral("text"));
    if (!text.isEmpty()) {
        // The stop is added back below, so a text that already ends in one doesn't get two.
        if (text.endsWith(QLatin1Char('.'))) text.chop(1);
        line += QStringLiteral(" Next: ") + text + QLatin1Char('.');
    }
    return line;
}
