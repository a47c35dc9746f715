/*
 * Turns a quest entry into the list of buttons its card shows, as plain values with no widgets.
 * table() sends tutorial sections to qline_table(), gives nothing for idle factions, legacy
 * boards, done entries and charter goals, and otherwise tests the record under the entry's "row".
 * lay_pending() then runs over a finished list and greys the button whose request is still
 * waiting. A button carries both the id to send and the key to wait under; the two differ for
 * Unpin, Trace and Waypoint.
 */
#include "skills/quest_buttons.h"

#include "kit/kit.h"
#include "skills/goal_model.h"
#include "skills/quest_entries.h"
#include "skills/waypoint_marker.h"

using engine::Dict;
using engine::Var;

QString QuestButtons::row_id(const Dict& entry)
{
    const QString id = entry.get_dict(QStringLiteral("row")).get_text(QStringLiteral("id"));
    return id.isEmpty() ? entry.get_text(QStringLiteral("id")) : id;
}

QList<QuestButtons::Button> QuestButtons::table(const Dict& e, const Dict& board, bool shown_here, const QString& goal_key)
{
    QList<Button> out;
    // Tested before the legacy and done checks, so a tutorial section keeps its buttons on a
    // legacy board too; qline_table() applies its own conditions.
    if (e.get_text(QStringLiteral("kind")) == u"qline") return qline_table(e);
    if (e.get_text(QStringLiteral("kind")) == u"faction_idle") return out;
    if (board.get_bool(QStringLiteral("legacy")) || e.get_bool(QStringLiteral("done")) || e.get_text(QStringLiteral("kind")) == u"charter")
        return out;
    const Dict row = e.get_dict(QStringLiteral("row"));
    const QString id = e.get_text(QStringLiteral("id"));
    const QString src = row.get_text(QStringLiteral("src"));
    const QString state = row.get_text(QStringLiteral("state"));
    const qint64 have = GoalModel::whole_of(row, QStringLiteral("have"));
    const bool contract = src == u"warrant" || src == u"supply";
    const bool warrant = src == u"warrant";

    auto ask = [&](const QString& name, const QString& label, const QString& op) {
        Button b;
        b.name = name;
        b.label = label;
        b.op = op;
        // An entry without an id sends null instead of empty text. Its key stays empty, which
        // lay_pending() reads as nothing to wait for.
        b.id = id.isEmpty() ? Var() : Var(id);
        b.key = id;
        return b;
    };
    // Decided among the contract tests but appended after Pin, so it is held here. The flag is
    // needed because a default Button is enabled and looks like a real one.
    Button reroll;
    bool has_reroll = false;
    // Take.
    if (contract && state == u"offer") {
        Button b = ask(QStringLiteral("take"), QStringLiteral("Take"), QStringLiteral("board_take"));
        // An offer that cannot be taken here still gets its button, disabled, so that the card can
        // say why.
        b.enabled = row.get_bool(QStringLiteral("take_here"));
        if (b.enabled) {
            b.tip = Kit::tip(QStringLiteral("Take"), QStringLiteral("starts counting this %1.").arg(warrant ? "Warrant" : "Supply order"));
        } else {
            const QString where = row.get_text(QStringLiteral("where"));
            b.reason = where.isEmpty() ? QStringLiteral("Take %1 docked at a Haven.").arg(warrant ? "Warrants" : "Supply orders") : where;
            b.tip = Kit::tip(QStringLiteral("Take"), b.reason);
        }
        out << b;
    }
    // Drop.
    if (contract && state == u"held") {
        Button b = ask(QStringLiteral("drop"), QStringLiteral("Drop"), QStringLiteral("board_drop"));
        b.tip = Kit::tip(QStringLiteral("Drop"), QStringLiteral("puts it back on the board; its progress is kept."));
        out << b;
    }
    // Reroll (stands last).
    if (src == u"daily" || src == u"weekly") {
        reroll = ask(QStringLiteral("reroll"), QStringLiteral("Reroll"), QStringLiteral("board_reroll"));
        // Needs both no progress and the record's own flag. The tips below test progress first, so
        // a row with have 2 names its progress as the cause even when its free reroll is used as
        // well.
        reroll.enabled = have == 0 && row.get_bool(QStringLiteral("reroll"));
        const QString period = src == u"daily" ? QStringLiteral("day") : QStringLiteral("week");
        const QString roll = QuestEntries::roll_line(board, src);
        // Trimmed because roll is empty for a daily when the board has no line for it, which would
        // leave a trailing space.
        auto with_roll = [&](const QString& text) { return (text + QLatin1Char(' ') + roll).trimmed(); };
        // A missing flag counts as used, so the tip about no other contract shows only when the
        // record says the reroll is still free.
        const bool rerolled = row.value(QStringLiteral("rerolled")).is_null() ? true : row.get_bool(QStringLiteral("rerolled"));
        if (have > 0) {
            reroll.tip = Kit::tip(QStringLiteral("Reroll"), QStringLiteral("a row with progress cannot be rerolled."));
        } else if (!reroll.enabled && !rerolled) {
            reroll.tip = Kit::tip(QStringLiteral("Reroll"), QStringLiteral("no other contract of its kind is open on this board."));
        } else if (!reroll.enabled) {
            reroll.tip = Kit::tip(QStringLiteral("Reroll"), with_roll(QStringLiteral("this row's free reroll is used; the next comes with a new %1.").arg(period)));
            reroll.reason = with_roll(QStringLiteral("This row's free reroll is used; the next comes with a new %1.").arg(period));
        } else {
            reroll.tip = Kit::tip(QStringLiteral("Reroll"), with_roll(QStringLiteral("swaps it for another of the same kind and tier; one free a %1.").arg(period)));
        }
        has_reroll = true;
    }
    // Trace.
    if (row.get_bool(QStringLiteral("signal"))) {
        Button b = ask(QStringLiteral("trace"), QStringLiteral("Trace"), QStringLiteral("trace_start"));
        // The request carries the record's id, which can differ from the entry's: a faction
        // entry's id is made from its faction key. With the key cleared, lay_pending() passes the
        // button over.
        b.id = Var(row_id(e));
        b.key.clear();
        b.tip = Kit::tip(QStringLiteral("Trace"), QStringLiteral("opens %1 Signal board; fly into its sector first.")
                                                      .arg(e.get_text(QStringLiteral("kind")) == u"chain" ? "this Dispatch step's" : "this contract's"));
        out << b;
    }
    // Waypoint.
    if (state == u"held" && WaypointMarker::markable(row.get_dict(QStringLiteral("goal")))) {
        Button b = ask(QStringLiteral("waypoint"), shown_here ? QStringLiteral("Waypoint set") : QStringLiteral("Waypoint"), QStringLiteral("waypoint"));
        b.key.clear();
        QString effect = shown_here ? QStringLiteral("this contract's goal is on the map") : QStringLiteral("marks this contract's goal on the map");
        effect += goal_key.isEmpty() ? QStringLiteral("; the edge arrow points to it.") : QStringLiteral("; the key centers the camera on it.");
        b.tip = Kit::tip(QStringLiteral("Waypoint"), effect, goal_key);
        out << b;
    }
    // Pin.
    {
        const QString pin = board.get_text(QStringLiteral("pin"));
        // Without the empty test, an entry with no id would read as pinned on a board with no pin,
        // both texts being empty.
        const bool pinned = !id.isEmpty() && id == pin;
        Button b = ask(QStringLiteral("pin"), pinned ? QStringLiteral("Unpin") : QStringLiteral("Pin"), QStringLiteral("board_pin"));
        if (pinned) {
            // Null asks to unpin, while the key stays the pinned id so that the wait still lands
            // on this button.
            b.id = Var();
            b.key = pin;
            b.tip = Kit::tip(QStringLiteral("Unpin"), QStringLiteral("the goal chip goes back to its own pick."));
        } else {
            b.tip = Kit::tip(QStringLiteral("Pin"), QStringLiteral("the goal chip shows this until it is done or unpinned."));
        }
        out << b;
    }
    if (has_reroll) out << reroll;
    return out;
}

void QuestButtons::lay_pending(QList<Button>& buttons, const Dict& pending)
{
    for (Button& b : buttons) {
        // The key alone is not enough, because the buttons of one row share its id. With pending
        // {"w1": "board_drop"}, Drop of row w1 is greyed and its Pin stays usable.
        if (b.key.isEmpty() || !pending.contains(b.key) || pending.get_text(b.key) != b.op) continue;
        b.pending = true;
        b.enabled = false;
        b.tip = Kit::tip(b.label, SENT);
    }
}

QList<QuestButtons::Button> QuestButtons::qline_table(const Dict& e)
{
    QList<Button> out;
    const QString section = e.get_text(QStringLiteral("section"));
    // Core can be neither tracked nor set aside, and a section that is not open offers nothing.
    if (section.isEmpty() || e.get_bool(QStringLiteral("core")) || !e.get_bool(QStringLiteral("open"))) return out;
    const bool locked = e.get_bool(QStringLiteral("locked"));
    auto make = [&](const QString& name, const QString& label, const QString& op, const QString& effect) {
        Button b;
        b.name = name;
        b.label = label;
        b.op = op;
        b.id = Var(section);
        b.key = section;
        // A locked section keeps its buttons in view but disabled, and the tip then names what
        // must be finished first.
        b.enabled = !locked;
        b.tip = Kit::tip(label, locked ? QStringLiteral("finish Core first.") : effect);
        out << b;
    };
    // The two tests are independent: a section gets both buttons, one, or none when it is tracked
    // and skipped.
    if (!e.get_bool(QStringLiteral("tracked")))
        make(QStringLiteral("track"), QStringLiteral("Track"), QStringLiteral("qline_track"),
             QStringLiteral("shows this section on the HUD tracker until it is done."));
    if (!e.get_bool(QStringLiteral("skipped")))
        make(QStringLiteral("skip"), QStringLiteral("Skip"), QStringLiteral("qline_skip"),
             QStringLiteral("sets it aside; nothing is lost, and doing its steps still counts."));
    return out;
}
