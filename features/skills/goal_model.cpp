/*
 * Turns the server's board and quest-line dictionaries into the one item the chip shows. pick asks
 * its sources in a fixed order, where an empty dictionary means "nothing here, try the next", and
 * a builder per source gives the items a common set of keys. with_marks then adds the pin and
 * waypoint flags, which marks_text and tip_effect read, so it has to run before them. Nothing is
 * stored here; the one outside state read is the waypoint now on the map. Numbers are read through
 * whole_of, so a missing or malformed value becomes a fallback.
 */
#include "skills/goal_model.h"

#include "skills/waypoint_marker.h"

#include "kit/palette.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Board numbers beyond this are not counts the server means.
constexpr double NUM_LIMIT = 1e15;

QString cap_first(const QString& s) { return s.isEmpty() ? s : s.left(1).toUpper() + s.mid(1); }

QString text_of(const Dict& d, const char* key, const QString& fallback = QString())
{
    // A missing key and an empty text are treated alike: both give the fallback.
    const QString t = d.get_text(QString::fromLatin1(key));
    return t.isEmpty() ? fallback : t;
}

Dict pay_of(const Dict& d)
{
    return d.get_dict(QStringLiteral("pay"));
}

// The story record's id ("ff" when missing).
QString story_id(const Dict& story) { return text_of(story, "id", QStringLiteral("ff")); }

}  // namespace

qint64 GoalModel::whole(const Var& value, qint64 fallback)
{
    // Text that looks like a number, such as "5", is not converted; it gives the fallback.
    if (!value.is_number()) return fallback;
    const double d = value.to_float();
    // The range is checked before the cast below, because converting a double that does not fit
    // into qint64 is undefined.
    if (!std::isfinite(d) || d > NUM_LIMIT || d < -NUM_LIMIT) return fallback;
    if (value.is_int()) return value.to_int();
    // Cuts toward zero: 2.9 gives 2 and -2.9 gives -2.
    return qint64(std::trunc(d));
}

qint64 GoalModel::whole_of(const Dict& row, const QString& key, qint64 fallback)
{
    return whole(row.value(key), fallback);
}

QString GoalModel::count_text(qint64 have, qint64 need)
{
    // Only the upper side is capped, so 7 of 5 reads "5 of 5".
    return QStringLiteral("%1 of %2").arg(std::min(have, need)).arg(need);
}

QString GoalModel::grouped(qint64 value)
{
    const bool negative = value < 0;
    QString digits = QString::number(value);
    // The sign is cut from the text and the value is never negated, since the lowest qint64 has no
    // positive counterpart.
    if (negative) digits.remove(0, 1);
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        // A comma goes in where the digits still to come are a multiple of three. For 1234567 that
        // is before i = 1 (six left) and i = 4 (three left), giving 1,234,567.
        if (i > 0 && (n - i) % 3 == 0) out += QLatin1Char(',');
        out += digits[i];
    }
    return negative ? QStringLiteral("-") + out : out;
}

QString GoalModel::pay_text(const Var& pay)
{
    if (!pay.is_dict()) return {};
    const Dict& p = pay.dict();
    QStringList parts;
    // Zero and negative amounts are left out. Scrip 1500 with XP 20 gives "1,500 Scrip, 20 XP";
    // nothing above zero gives an empty text, which tip_effect tests for.
    if (const qint64 scrip = whole_of(p, QStringLiteral("scrip")); scrip > 0) parts << grouped(scrip) + QStringLiteral(" Scrip");
    if (const qint64 xp = whole_of(p, QStringLiteral("xp")); xp > 0) parts << QStringLiteral("%1 XP").arg(xp);
    if (const qint64 renown = whole_of(p, QStringLiteral("renown")); renown > 0) parts << QStringLiteral("%1 Renown").arg(renown);
    return parts.join(QStringLiteral(", "));
}

Array GoalModel::dicts(const Var& list)
{
    Array out;
    // Entries that are not dictionaries are dropped, so callers can use dict() on each result
    // without a check. The order is kept, and the "first match" rules below depend on it.
    for (const Var& v : list.array())
        if (v.is_dict()) out.append(v);
    return out;
}

// ---------------------------------------------------------------- items

bool GoalModel::story_open(const Dict& board)
{
    const Dict story = board.get_dict(QStringLiteral("story"));
    // A story with no step numbers compares 0 with 0 and counts as closed.
    return !story.empty() && whole_of(story, QStringLiteral("step")) < whole_of(story, QStringLiteral("steps"));
}

Dict GoalModel::story_item(const Dict& story, const QString& tab)
{
    // A record with a need shows units done, and the need is at least 1. Without one it shows the
    // stage, whose index starts at zero: step 2 of 5 reads "Step 3 of 5". Chains use this builder
    // too.
    QString count;
    if (story.contains(QStringLiteral("need")))
        count = count_text(whole_of(story, QStringLiteral("have")), std::max<qint64>(1, whole_of(story, QStringLiteral("need"), 1)));
    else
        count = QStringLiteral("Step %1 of %2").arg(whole_of(story, QStringLiteral("step")) + 1).arg(whole_of(story, QStringLiteral("steps")));
    return Dict{{"id", story_id(story)},
                {"text", text_of(story, "text")},
                {"why", text_of(story, "why")},
                {"label", text_of(story, "label", QStringLiteral("First Flight"))},
                {"mins", whole_of(story, QStringLiteral("mins"))},
                {"pay", pay_of(story)},
                {"tab", tab},
                {"count", count}};
}

Dict GoalModel::row_item(const Dict& row)
{
    const qint64 need = std::max<qint64>(1, whole_of(row, QStringLiteral("need"), 1));
    // The tab follows the state: a held row opens among the active quests, any other on the Haven
    // board.
    return Dict{{"id", text_of(row, "id")},
                {"text", text_of(row, "text")},
                {"why", text_of(row, "why")},
                {"label", text_of(row, "label")},
                {"mins", whole_of(row, QStringLiteral("mins"))},
                {"pay", pay_of(row)},
                {"layer_name", text_of(row, "layer_name")},
                {"count", count_text(whole_of(row, QStringLiteral("have")), need)},
                {"tab", text_of(row, "state") == u"held" ? QStringLiteral("active") : QStringLiteral("haven")}};
}

Dict GoalModel::faction_item(const Dict& entry)
{
    const QString key = text_of(entry, "faction");
    const Dict quest = entry.get_dict(QStringLiteral("active"));
    // The name is tried in three ways: the quest's label, the palette's name for the faction, then
    // the key itself with a capital.
    QString word = text_of(quest, "label");
    if (word.isEmpty()) word = Pal::faction_name(key);
    if (word.isEmpty()) word = cap_first(key);
    QString text = text_of(quest, "text");
    // Finished work changes the text to where to hand it in, while "why" keeps the quest's own
    // text, so the tooltip still tells what it was about. Before that the two are equal and
    // tip_effect drops the repeat.
    if (quest.get_bool(QStringLiteral("done")))
        text = quest.get_bool(QStringLiteral("restitution")) ? QStringLiteral("Hand in the %1 restitution").arg(word)
                                                            : QStringLiteral("Hand in at a %1 station").arg(word);
    const qint64 need = std::max<qint64>(1, whole_of(quest, QStringLiteral("need"), 1));
    // _pinned builds the same prefixed id when it compares a faction with the pin, so both must
    // change together.
    return Dict{{"id", QStringLiteral("faction:") + key},
                {"text", text},
                {"why", text_of(quest, "text")},
                {"label", QStringLiteral("%1 quest").arg(word)},
                {"mins", 0},
                {"pay", Dict()},
                {"tab", "factions"},
                {"count", count_text(whole_of(quest, QStringLiteral("progress")), need)}};
}

Dict GoalModel::qline_item(const Dict& section, bool suggested)
{
    const Dict step = qline_step(section);
    // Two different counts: this one is the units within the step, while done and total count the
    // steps of the section. Step progress 2 of 5 in a section at 3 of 8 gives step_count "2 of 5"
    // and count "3 of 8".
    const qint64 need = std::max<qint64>(1, whole_of(step, QStringLiteral("count"), 1));
    const qint64 done = whole_of(section, QStringLiteral("done"));
    const qint64 total = std::max<qint64>(1, whole_of(section, QStringLiteral("total")));
    return Dict{{"id", QStringLiteral("ql:") + text_of(section, "id")},
                {"kind", "qline"},
                {"section", text_of(section, "id")},
                {"label", text_of(section, "title", QStringLiteral("Tutorial"))},
                {"cat_title", text_of(section, "cat_title")},
                {"text", text_of(step, "title")},
                {"step_count", need > 1 ? count_text(whole_of(step, QStringLiteral("progress")), need) : QString()},
                {"step", step},
                {"count", count_text(done, total)},
                {"done", done},
                {"total", total},
                {"suggested", suggested},
                {"why", text_of(step, "hint")},
                {"tab", "tutorial"},
                {"mins", 0},
                {"pay", Dict()}};
}

Dict GoalModel::haven_item()
{
    // The last resort when no source has a goal. GoalChip::show_item recognises the id "haven" and
    // leaves out its "Next: ".
    return Dict{{"id", "haven"}, {"text", HAVEN_TEXT}, {"count", ""}, {"why", ""}, {"label", "Quests"},
                {"tab", "haven"}, {"mins", 0}, {"pay", Dict()}};
}

// ---------------------------------------------------------------- quest line

Dict GoalModel::qline_section(const Dict& qline, const QString& id)
{
    // Without this, an absent "track" or "suggest" would match a section that has no id.
    if (id.isEmpty()) return {};
    for (const Var& c : dicts(qline.value(QStringLiteral("cats")))) {
        const Dict& cat = c.dict();
        for (const Var& s : dicts(cat.value(QStringLiteral("sections")))) {
            if (s.dict().get_text(QStringLiteral("id")) != id) continue;
            Dict out = s.dict();
            // The category's id and title travel with the section, because qline_item sees no more
            // than the section. With duplicate ids the first one in list order wins.
            out.insert(QStringLiteral("cat"), cat.get_text(QStringLiteral("id")));
            out.insert(QStringLiteral("cat_title"), cat.get_text(QStringLiteral("title")));
            return out;
        }
    }
    return {};
}

bool GoalModel::qline_open(const Dict& section)
{
    return !section.empty() && whole_of(section, QStringLiteral("done")) < whole_of(section, QStringLiteral("total"));
}

Dict GoalModel::qline_step(const Dict& section)
{
    // The first step not done in list order, whatever the section's "done" number says. When all
    // are done the result is empty and the item's text is empty too.
    for (const Var& s : dicts(section.value(QStringLiteral("steps"))))
        if (!s.dict().get_bool(QStringLiteral("done"))) return s.dict();
    return {};
}

Dict GoalModel::step_goal(const Dict& step)
{
    const Dict goal = step.get_dict(QStringLiteral("goal"));
    // A goal needs a cell or an area to count as a place; a layer alone gives an empty dictionary,
    // which callers test with empty().
    if (goal.value(QStringLiteral("cell")).is_array() || goal.value(QStringLiteral("area")).is_dict()) return goal;
    return {};
}

Dict GoalModel::qline_tracked(const Dict& qline)
{
    if (qline.empty()) return {};
    // Until the core is done, its first open section comes before the section the player tracks.
    if (!qline.get_bool(QStringLiteral("core_done"))) {
        for (const Var& c : dicts(qline.value(QStringLiteral("cats")))) {
            if (c.dict().get_text(QStringLiteral("id")) != u"core") continue;
            for (const Var& s : dicts(c.dict().value(QStringLiteral("sections")))) {
                // Looked up again by id to gain the category's names. A section without an id
                // comes back empty and is passed over.
                const Dict section = qline_section(qline, s.dict().get_text(QStringLiteral("id")));
                if (qline_open(section)) return qline_item(section, false);
            }
        }
    }
    // Reached when the core is done or has no open section. A finished tracked section gives
    // nothing, so pick moves on to the pin.
    const Dict tracked = qline_section(qline, qline.get_text(QStringLiteral("track")));
    if (qline_open(tracked)) return qline_item(tracked, false);
    return {};
}

Dict GoalModel::qline_suggested(const Dict& qline)
{
    const Dict section = qline_section(qline, qline.get_text(QStringLiteral("suggest")));
    // Being skipped only stops a suggestion; a tracked section is shown even if it carries the
    // flag.
    if (qline_open(section) && !section.get_bool(QStringLiteral("skipped"))) return qline_item(section, true);
    return {};
}

// ---------------------------------------------------------------- the pick

Dict GoalModel::pick(const Dict& board, const Dict& qline)
{
    // A tracked section beats the pin, and the pin beats a mere suggestion. _board_pick ends in
    // the Haven item, so the result is never empty.
    if (Dict d = qline_tracked(qline); !d.empty()) return d;
    if (Dict d = _pinned(board); !d.empty()) return d;
    if (Dict d = qline_suggested(qline); !d.empty()) return d;
    return _board_pick(board);
}

Dict GoalModel::_pinned(const Dict& board)
{
    const QString pin = board.get_text(QStringLiteral("pin"));
    if (pin.isEmpty()) return {};
    const Dict story = board.get_dict(QStringLiteral("story"));
    // A pinned story must still be open. A finished one falls through to the lists below, and if
    // nothing there matches, the pin has no effect.
    if (!story.empty() && story_id(story) == pin && story_open(board)) return story_item(story);
    for (const Var& r : dicts(board.value(QStringLiteral("rows"))))
        if (r.dict().get_text(QStringLiteral("id")) == pin && r.dict().get_text(QStringLiteral("state")) != u"done")
            return row_item(r.dict());
    // Unlike the story, a pinned chain is not tested for being open.
    for (const Var& c : dicts(board.value(QStringLiteral("chains"))))
        if (story_id(c.dict()) == pin) return story_item(c.dict(), QStringLiteral("haven"));
    // A faction matches only while it has an active quest, since faction_item builds its texts
    // from that.
    for (const Var& f : dicts(board.value(QStringLiteral("factions"))))
        if (QStringLiteral("faction:") + f.dict().get_text(QStringLiteral("faction")) == pin &&
            !f.dict().get_dict(QStringLiteral("active")).empty())
            return faction_item(f.dict());
    return {};
}

Dict GoalModel::_board_pick(const Dict& board)
{
    // 1. The story while it is open.
    if (story_open(board)) return story_item(board.get_dict(QStringLiteral("story")));
    // 2. A faction quest to hand in.
    for (const Var& f : dicts(board.value(QStringLiteral("factions"))))
        if (f.dict().get_dict(QStringLiteral("active")).get_bool(QStringLiteral("done"))) return faction_item(f.dict());
    // Kept in a local because best, below, points into it and is read after the loop.
    const Array rows = dicts(board.value(QStringLiteral("rows")));
    // 3. A held Warrant or Supply order.
    for (const Var& r : rows) {
        const QString src = r.dict().get_text(QStringLiteral("src"));
        if ((src == u"warrant" || src == u"supply") && r.dict().get_text(QStringLiteral("state")) == u"held") return row_item(r.dict());
    }
    // 4. The held daily or weekly with the largest share; a weekly wins a tie over a daily.
    const Dict* best = nullptr;
    double best_share = 0.0;
    bool best_weekly = false;
    for (const Var& r : rows) {
        const Dict& row = r.dict();
        const QString src = row.get_text(QStringLiteral("src"));
        if ((src != u"daily" && src != u"weekly") || row.get_text(QStringLiteral("state")) != u"held") continue;
        // The need is at least 1, so the division is defined. The have is not capped, so a share
        // can go above 1.
        const double share = double(whole_of(row, QStringLiteral("have"))) /
                             double(std::max<qint64>(1, whole_of(row, QStringLiteral("need"), 1)));
        const bool weekly = src == u"weekly";
        // A daily at 3 of 6 followed by a weekly at 5 of 10 are both 0.5, so the weekly takes
        // over; in the other order it stays. Between two of the same kind the earlier row keeps a
        // tie. The small margins absorb rounding in the shares.
        if (!best || share > best_share + 0.0001 || (std::abs(share - best_share) <= 0.00001 && weekly && !best_weekly)) {
            best = &row;
            best_share = share;
            best_weekly = weekly;
        }
    }
    if (best) return row_item(*best);
    // 5. The first open chain.
    for (const Var& c : dicts(board.value(QStringLiteral("chains"))))
        if (whole_of(c.dict(), QStringLiteral("step")) < whole_of(c.dict(), QStringLiteral("steps")))
            return story_item(c.dict(), QStringLiteral("haven"));
    // 6. The Haven board.
    return haven_item();
}

// ---------------------------------------------------------------- marks

Dict GoalModel::item_goal(const Dict& item, const Dict& board)
{
    // A quest-line item carries its own step, so the board is not searched.
    if (item.get_text(QStringLiteral("kind")) == u"qline") return step_goal(item.get_dict(QStringLiteral("step")));
    const QString id = item.get_text(QStringLiteral("id"));
    if (id.isEmpty()) return {};
    // The first record with the id decides, even if it names no place. Rows are tried before
    // chains, and chains before the story.
    for (const Var& r : dicts(board.value(QStringLiteral("rows"))))
        if (r.dict().get_text(QStringLiteral("id")) == id) return step_goal(r.dict());
    for (const Var& c : dicts(board.value(QStringLiteral("chains"))))
        if (story_id(c.dict()) == id) return step_goal(c.dict());
    const Dict story = board.get_dict(QStringLiteral("story"));
    if (!story.empty() && story_id(story) == id) return step_goal(story);
    return {};
}

Dict GoalModel::with_marks(const Dict& item, const Dict& board, const Dict& shown)
{
    Dict out = item;
    const QString id = item.get_text(QStringLiteral("id"));
    const QString pin = board.get_text(QStringLiteral("pin"));
    // The test for an empty id keeps an item without one from matching a board without a pin.
    out.insert(QStringLiteral("pinned"), !id.isEmpty() && id == pin);
    const Dict goal = item_goal(item, board);
    out.insert(QStringLiteral("goal"), !goal.empty());
    bool on_map = false;
    // A caller that passes the shown goal gets a direct comparison: layer, cell and area must all
    // be equal.
    if (!goal.empty() && !shown.empty()) {
        on_map = true;
        for (const char* key : {"layer", "cell", "area"})
            if (goal.value(QString::fromLatin1(key)) != shown.value(QString::fromLatin1(key))) on_map = false;
    } else if (!goal.empty() && !WaypointMarker::shown().empty()) {
        // The waypoint on the map now, in its normalised form.
        const WaypointGoal g = WaypointMarker::normalize(goal);
        const WaypointGoal& m = WaypointMarker::shown();
        on_map = g.layer == m.layer && g.cell == m.cell && g.area_cell == m.area_cell && g.area_r == m.area_r;
    }
    // Written on every call, true or false, so GoalChip::set_board notices when a waypoint is set
    // or cleared.
    out.insert(QStringLiteral("waypoint"), on_map);
    return out;
}

QString GoalModel::marks_text(const Dict& item)
{
    QStringList parts;
    if (item.get_bool(QStringLiteral("pinned"))) parts << QStringLiteral("Pinned");
    // "Waypoint off" appears only for an item that has a place; one without a goal says nothing
    // about waypoints.
    if (item.get_bool(QStringLiteral("goal")))
        parts << (item.get_bool(QStringLiteral("waypoint")) ? QStringLiteral("Waypoint set") : QStringLiteral("Waypoint off"));
    return parts.join(QStringLiteral(" · "));
}

QString GoalModel::tip_effect(const Dict& item)
{
    QStringList sentences;
    const QString why = item.get_text(QStringLiteral("why"));
    if (!why.isEmpty() && why != item.get_text(QStringLiteral("text"))) sentences << why;
    QStringList facts;
    if (const qint64 mins = whole_of(item, QStringLiteral("mins")); mins > 0) facts << QStringLiteral("About %1 min").arg(mins);
    if (const QString pay = pay_text(item.value(QStringLiteral("pay"))); !pay.isEmpty()) facts << QStringLiteral("pays ") + pay;
    // Time and pay share one sentence: 5 minutes and 200 Scrip give "About 5 min, pays 200 Scrip."
    if (!facts.isEmpty()) sentences << facts.join(QStringLiteral(", ")) + QLatin1Char('.');
    if (item.get_bool(QStringLiteral("pinned"))) sentences << QStringLiteral("Pinned in Quests.");
    if (item.get_bool(QStringLiteral("goal")))
        sentences << (item.get_bool(QStringLiteral("waypoint")) ? QStringLiteral("Its waypoint is on the map.")
                                                                : QStringLiteral("Waypoint off: set it from Quests."));
    // Added without a condition, so the tooltip has at least this sentence.
    sentences << QStringLiteral("Opens Quests.");
    return sentences.join(QLatin1Char(' '));
}
