// The small rules the HUD follows the snapshot and shared replies with: the duel and invite
// strips, the station and structure cards, trace and buy-all routing, balance fallbacks, the
// skill polls and picking by key.
#include "art/balance_values.h"
#include "hud/buy_all_route.h"
#include "hud/call_row_seat.h"
#include "hud/duel_strip.h"
#include "hud/hud_balance.h"
#include "hud/input_stamp.h"
#include "hud/key_pick.h"
#include "hud/loot_seat.h"
#include "hud/skill_polls.h"
#include "hud/station_card.h"
#include "hud/trace_route.h"
#include "hud/wave_banner.h"
#include "kit/kit.h"
#include "kit/palette.h"

#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// A panel that asked for a bill: matches replies whose lines are that bill (one key, as
// "key:want") until its ask ends.
QString bill_of(const Dict& reply)
{
    // One "key:want" entry per line, joined in the order received: ore 5 and gas 1 give
    // "ore:5,gas:1", and the same lines swapped make another bill. A reply without lines gives the
    // empty string.
    QStringList keys;
    for (const Var& line : reply.get_array("lines"))
        keys << line.dict().get_text("key") + ":" + QString::number(line.dict().get_int("want"));
    return keys.join(',');
}

Array lines(const QString& key, int want) { return Array{Var(Dict{{"key", key}, {"want", want}})}; }

// Stands in for a panel that can ask for a bill. It writes each call the router makes into log, so
// a test can tell which panel was served, refused or refreshed, and also which was left alone.
class Asker : public BuyAllAsker {
public:
    Asker(QString bill, qint64 at, bool quote = false) : bill_(std::move(bill)), at_(at), quote_(quote) {}
    bool visible() const override { return shown; }
    bool buy_matches(const Dict& reply) const override
    {
        // All three must hold: an ask is pending, the bill is the same, and the quote flag agrees,
        // so a price quote cannot settle an ask for a purchase. A time of -1 means no ask and
        // matches nothing.
        return at_ >= 0 && bill_of(reply) == bill_ && reply.get_bool("quote") == quote_;
    }
    qint64 buy_asked_at() const override { return at_; }
    bool apply_buy_all(const Dict& reply) override
    {
        log << "apply " + bill_of(reply);
        // The ask ends before the answer is returned, so it is over even when takes is false.
        at_ = -1;
        return takes;
    }
    void refuse_buy_all() override
    {
        // Only a pending ask ends.
        if (at_ < 0) return;
        log << "refuse";
        at_ = -1;
    }
    void refresh_after(const Dict&) override { log << "refresh"; }
    QStringList log;
    bool shown = true;
    bool takes = true;

private:
    QString bill_;
    qint64 at_;
    bool quote_;
};

// Stands in for the skill sheet. Its flags are set by hand to open or close the conditions for
// polling, and polls counts the polls sent and not taken back.
class Sheet : public SkillSheet {
public:
    bool visible() const override { return shown; }
    bool by_doing() const override { return true; }
    bool cache_only() const override { return cached; }
    QString pending() const override { return press; }
    QString sheet_hash() const override { return "h1"; }
    void poll_sent() override { ++polls; }
    void poll_refused(const QString& op) override
    {
        // Only a refusal of skills, or one that names no op, takes a poll back. The check on polls
        // keeps the count from going below zero when a refusal comes with nothing outstanding.
        if (polls > 0 && (op == "skills" || op.isEmpty())) --polls;
    }
    void reset_polls() override { polls = 0; }
    bool shown = true;
    bool cached = false;
    QString press;
    int polls = 0;
};

}  // namespace

class FollowPartsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each test function and each data row. Balance is shared by the
    // whole process, so without it the values set in one test would replace the defaults another
    // expects.
    void cleanup() { Balance::clear(); }

    void the_duel_and_invite_strips_data()
    {
        QTest::addColumn<Dict>("snap");
        QTest::addColumn<QString>("duel");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<bool>("decline");
        QTest::addColumn<QString>("invite");
        // An offer can be accepted or declined, while a duel still waiting for the other side can
        // only be declined.
        QTest::newRow("offered") << Dict{{"duel", Dict{{"state", "offered"}, {"other", "<b>Hask</b>"}}}}
                                 << "<b>Hask</b> offered a duel." << true << true << "";
        QTest::newRow("waiting") << Dict{{"duel", Dict{{"state", "waiting"}, {"other", "Grel"}}}} << "Waiting for Grel."
                                 << false << true << "";
        QTest::newRow("other state hides") << Dict{{"duel", Dict{{"state", "done"}}}} << "" << false << false << "";
        QTest::newRow("invite") << Dict{{"fireteam", Dict{{"invite", Dict{{"from", "Tamsin"}, {"left", 42}}}}}} << ""
                                << false << false << "Tamsin invites you to a fireteam (42 s).";
        // An invite that is present but empty counts as none. One with a sender but no time is
        // still shown, and the missing time reads as 0 s.
        QTest::newRow("empty invite hides") << Dict{{"fireteam", Dict{{"invite", Dict{}}}}} << "" << false << false << "";
        QTest::newRow("invite without time") << Dict{{"fireteam", Dict{{"invite", Dict{{"from", "Ann"}}}}}} << "" << false
                                             << false << "Ann invites you to a fireteam (0 s).";
    }
    void the_duel_and_invite_strips()
    {
        QFETCH(Dict, snap);
        const DuelStrip::View duel = DuelStrip::duel(snap);
        QTEST(duel.text, "duel");
        // A strip is shown exactly when it has text, so a row needs no column of its own for that.
        QCOMPARE(duel.shown, !duel.text.isEmpty());
        QTEST(duel.accept, "accept");
        QTEST(duel.decline, "decline");
        if (duel.accept) QCOMPARE(duel.colour, QColor(Pal::FLARE));
        const DuelStrip::View invite = DuelStrip::invite(snap);
        QTEST(invite.text, "invite");
        QCOMPARE(invite.shown, !invite.text.isEmpty());
    }

    void the_station_card_data()
    {
        QTest::addColumn<Dict>("snap");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("name");
        // A Var column lets the row that expects no card leave the cell null, while the others
        // hold an array.
        QTest::addColumn<Var>("cell");
        QTest::newRow("away") << Dict{{"station", Dict{{"name", "Haven"}}}} << false << "" << Var();
        // Being here is enough for a card. What the station row leaves out is filled in: the name
        // Haven and the cell [8, 8].
        QTest::newRow("here, bare row") << Dict{{"station", Dict{{"here", true}}}} << true << "Haven" << Var(Array{8, 8});
        QTest::newRow("docked") << Dict{{"docked", true}, {"station", Dict{{"name", "Spire"}, {"cell", Array{3, 4}}}}}
                                << true << "Spire" << Var(Array{3, 4});
        // The station value is a text and not a Dict. Docked still gives a card, made of the
        // defaults alone.
        QTest::newRow("docked, no station row") << Dict{{"docked", true}, {"station", "x"}} << true << "Haven"
                                                << Var(Array{8, 8});
    }
    void the_station_card()
    {
        QFETCH(Dict, snap);
        const std::optional<Dict> row = StationCard::row(snap);
        QTEST(row.has_value(), "shown");
        // Without a card the name and cell columns have nothing to be compared with, and reading
        // row would be undefined.
        if (!row) return;
        QTEST(row->get_text("name"), "name");
        QTEST(row->value("cell"), "cell");
        // None of the snapshots sets this flag, so the card itself has to add it.
        QVERIFY(row->get_bool("station"));
    }

    void structures_here_follow_the_active_ship()
    {
        // s1 and s3 lie on the cell of the selected ship 2, and s2 on that of ship 1. Taking the
        // first ship instead of the selected one would therefore give s2 and fail.
        const Array here{Dict{{"id", "s1"}, {"cell", Array{12, 9}}}, Dict{{"id", "s2"}, {"cell", Array{4, 4}}},
                         Dict{{"id", "s3"}, {"cell", Array{12, 9}}}};
        Dict snap{{"structures", Dict{{"here", here}}},
                  {"ships", Array{Dict{{"id", 1}, {"cell", Array{4, 4}}}, Dict{{"id", 2}, {"cell", Array{12, 9}}, {"selected", true}}}}};
        auto ids = [](const Array& rows) {
            QStringList out;
            for (const Var& r : rows) out << r.dict().get_text("id");
            return out;
        };
        QCOMPARE(StationCard::active_ship(snap).get_int("id"), qint64(2));
        QCOMPARE(ids(StationCard::here(snap, StationCard::active_ship(snap))), (QStringList{"s1", "s3"}));
        // The selected ship has no in_space key and still finds its structures, so a missing key
        // counts as in space. Only an explicit false turns the list off.
        Dict parked = StationCard::active_ship(snap);
        parked.insert("in_space", false);
        QVERIFY(StationCard::here(snap, parked).isEmpty());
        QVERIFY(StationCard::here(snap, Dict{}).isEmpty());
        // Docked hides the structures even though the ship row itself is unchanged.
        snap.insert("docked", true);
        QVERIFY(StationCard::here(snap, StationCard::active_ship(snap)).isEmpty());
        QVERIFY(StationCard::active_ship(Dict{}).empty());
    }

    void trace_replies_data()
    {
        QTest::addColumn<Dict>("reply");
        QTest::addColumn<bool>("visible");
        // The panel is kept as an int, so the enum needs no meta-type declaration to go into the
        // table.
        QTest::addColumn<int>("panel");
        QTest::addColumn<bool>("hide");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("local");
        const int NONE = int(TraceRoute::Panel::None), OPEN = int(TraceRoute::Panel::Open),
                  VIEW = int(TraceRoute::Panel::View), PROBE = int(TraceRoute::Panel::Probe),
                  REFUSE = int(TraceRoute::Panel::Refuse);
        // Paused outranks the row: though r1 is the row on show, the panel is hidden and the text
        // goes to the error line instead of becoming a Refuse.
        QTest::newRow("paused refusal hides and logs")
            << Dict{{"row", "r1"}, {"refused", "The trace is paused."}, {"code", "paused"}} << true << NONE << true
            << "The trace is paused." << "";
        // Here refused is only true and carries no text, so the refusal shown is taken from note.
        QTest::newRow("refusal for the shown row")
            << Dict{{"row", "r1"}, {"refused", true}, {"note", "No probes left."}} << true << REFUSE << false << "" << "";
        QTest::newRow("refusal for another row logs")
            << Dict{{"row", "r2"}, {"refused", "Wrong cell."}} << true << NONE << false << "Wrong cell." << "";
        // A paused state that is not a refusal hides the panel too, but its note goes to the local
        // line and not to the error line.
        QTest::newRow("paused state") << Dict{{"row", "r1"}, {"state", "paused"}, {"note", "Back in 5 min."}} << true
                                      << NONE << true << "" << "Back in 5 min.";
        // The op makes the difference: a start opens the panel for its own row r9, whether or not
        // one is visible and whichever row was shown before.
        QTest::newRow("start opens even hidden")
            << Dict{{"op", "trace_start"}, {"row", "r9"}, {"cells", Array{}}} << false << OPEN << false << "" << "";
        // Cells without the start op are a fresh view, and without cells a hit is a probe. Both
        // apply only to the row on show.
        QTest::newRow("new view of the shown row") << Dict{{"row", "r1"}, {"cells", Array{}}} << true << VIEW << false
                                                   << "" << "";
        QTest::newRow("probe of the shown row") << Dict{{"row", "r1"}, {"hit", true}} << true << PROBE << false << ""
                                                << "";
        QTest::newRow("probe of another row dropped") << Dict{{"row", "r3"}, {"hit", true}} << true << NONE << false
                                                      << "" << "";
        QTest::newRow("probe with the panel hidden") << Dict{{"row", "r1"}, {"hit", true}} << false << NONE << false
                                                     << "" << "";
    }
    void trace_replies()
    {
        QFETCH(Dict, reply);
        QFETCH(bool, visible);
        // The row on show is r1 for every case, so r2 and r3 in the table stand for other rows.
        const TraceRoute::Outcome o = TraceRoute::route(reply, visible, "r1");
        QTEST(int(o.panel), "panel");
        QTEST(o.hide, "hide");
        QTEST(o.error_line, "error");
        QTEST(o.local_line, "local");
        if (o.panel == TraceRoute::Panel::Refuse) QCOMPARE(o.refusal, QStringLiteral("No probes left."));
    }

    void balance_values_fall_back()
    {
        QCOMPARE(HudBalance::combat_linger_ms(), qint64(5000));
        QCOMPARE(HudBalance::reinforce_ceiling(), 0.9);
        QCOMPARE(HudBalance::wave_warn_seconds(), 60.0);
        QCOMPARE(HudBalance::storm_soon_seconds(), 60.0);
        // Each pair is a given value and the one expected after clamping to 0 to 0.9: 0.99 comes
        // down to 0.9, -0.5 goes up to 0, and values in between pass unchanged.
        const QList<QPair<double, double>> ceilings{{0.8, 0.8}, {0.99, 0.9}, {-0.5, 0.0}, {0.3, 0.3}};
        for (const auto& [given, want] : ceilings) {
            Balance::update(Var(Dict{{"gen", 1}, {"values", Dict{{"fleet.REINFORCE_LINE_MAX", given}}}}));
            QCOMPARE(HudBalance::reinforce_ceiling(), want);
        }
        // A number is used as given, 45 here. The text "soon" is no number, so the storm limit
        // falls back to its default of 60.
        Balance::update(Var(Dict{{"gen", 2},
                                 {"values", Dict{{"rules.INCURSION_WAVE_WARN_SECONDS", 45},
                                                 {"storms.STORM_SOON_SECONDS", "soon"}}}}));
        QCOMPARE(HudBalance::wave_warn_seconds(), 45.0);
        QCOMPARE(HudBalance::storm_soon_seconds(), 60.0);
    }

    void buy_all_replies_go_to_the_asker()
    {
        // Both asked for the same bill: the older ask takes the reply, the other keeps waiting.
        Asker industry("ore:5", 2000), charter("ore:5", 1000);
        BuyAllRoute::Outcome o =
            BuyAllRoute::route(Dict{{"type", "buy_all"}, {"lines", lines("ore", 5)}, {"bought", Array{1}}, {"note", "Bought 5."}},
                               &industry, &charter);
        QVERIFY(o.consumed && o.fill);
        // The panel that took the reply has the note as well, so the outcome leaves none for the
        // log.
        QVERIFY(o.note.isEmpty());
        QCOMPARE(charter.log, QStringList{"apply ore:5"});
        QVERIFY(industry.log.isEmpty());
        // Equal times: the industry panel, checked first.
        Asker i2("x:1", 500), c2("x:1", 500);
        // With both asks at 500 the time cannot decide, so the order of the two arguments does.
        BuyAllRoute::route(Dict{{"type", "buy_all"}, {"lines", lines("x", 1)}}, &i2, &c2);
        QCOMPARE(i2.log, QStringList{"apply x:1"});
        QVERIFY(c2.log.isEmpty());
    }

    void unmatched_buy_all_replies()
    {
        // The bill equals that of the reply, but with no ask pending it must not match; the reply
        // is then treated as one nobody waits for.
        Asker industry("ore:5", -1), charter("gas:1", -1);
        industry.shown = true;
        charter.shown = false;
        // A purchase nobody waits for: the visible panels refresh, the fill plays, the note logs.
        BuyAllRoute::Outcome o = BuyAllRoute::route(
            Dict{{"type", "buy_all"}, {"lines", lines("ore", 5)}, {"bought", Array{1}}, {"note", "Bought 5 ore."}}, &industry, &charter);
        QVERIFY(o.consumed && o.fill);
        QCOMPARE(o.note, QStringLiteral("Bought 5 ore."));
        // Only refresh, with no apply. The hidden panel gets neither, so its log stays empty.
        QCOMPARE(industry.log, QStringList{"refresh"});
        QVERIFY(charter.log.isEmpty());
        // A quote nobody waits for changes nothing and plays nothing.
        industry.log.clear();
        // The reply has a bought list and a note, yet the quote flag alone keeps the fill, the
        // note and the refresh from happening.
        o = BuyAllRoute::route(Dict{{"type", "buy_all"}, {"quote", true}, {"bought", Array{1}}, {"note", "n"}}, &industry,
                               &charter);
        QVERIFY(o.consumed && !o.fill && o.note.isEmpty());
        QVERIFY(industry.log.isEmpty());
        // A refused purchase: no fill.
        o = BuyAllRoute::route(Dict{{"type", "buy_all"}, {"refused", "Short of scrip."}, {"bought", Array{1}}}, &industry,
                               &charter);
        QVERIFY(!o.fill);
        // A panel that does not take its reply leaves the note to the log.
        Asker lazy("b", 10);
        lazy.takes = false;
        o = BuyAllRoute::route(Dict{{"type", "buy_all"}, {"lines", lines("b", 1)}, {"bought", Array{}}, {"note", "Nothing bought."}},
                               &lazy, nullptr);
        QVERIFY(!o.fill);
        QCOMPARE(o.note, QStringLiteral("Nothing bought."));
        // Other messages are not the router's.
        QVERIFY(!BuyAllRoute::route(Dict{{"type", "market"}}, &industry, &charter).consumed);
    }

    // A refusal carries its op and error only: it ends the buy-all asks at once (no 8 s wait)
    // and goes on down the error road; a panel with no ask is left as it is.
    void a_buy_all_refusal_ends_the_buy_all_asks()
    {
        // Two different bills on purpose: the refusal names no lines, so it cannot be matched to
        // one of them and has to end both asks.
        Asker industry("ore:5", 100), charter("gas:1", 200);
        const BuyAllRoute::Outcome o =
            BuyAllRoute::route(Dict{{"type", "error"}, {"op", "market_buy_all"}, {"error", "Market closed."}}, &industry,
                               &charter);
        QVERIFY(!o.consumed);  // the error road goes on
        QCOMPARE(industry.log, QStringList{"refuse"});
        QCOMPARE(charter.log, QStringList{"refuse"});
        // The time back at -1 is what frees a panel to ask again, and it also makes a late reply
        // match nothing.
        QCOMPARE(industry.buy_asked_at(), qint64(-1));
        QCOMPARE(charter.buy_asked_at(), qint64(-1));
        // One panel asked, the other did not; another op's error ends nothing.
        Asker asked("salt:2", 300), idle("salt:2", -1);
        // No type is given here, so the op and the error text are what mark a refusal of buy-all.
        BuyAllRoute::route(Dict{{"op", "market_buy"}, {"error", "No."}}, &asked, &idle);
        QVERIFY(asked.log.isEmpty());
        BuyAllRoute::route(Dict{{"op", "market_buy_all"}, {"error", "No."}}, &asked, &idle);
        QCOMPARE(asked.log, QStringList{"refuse"});
        QVERIFY(idle.log.isEmpty());
    }

    // One long sequence on a single SkillPolls: the stamp in seen and the count in sheet.polls
    // carry over from step to step, so moving or removing a step changes what the later ones mean.
    void skill_polls()
    {
        Sheet sheet;
        SkillPolls polls;
        QStringList sent;
        bool link_up = true;
        // Plays the link. A send that fails returns false and records nothing; one that succeeds
        // is logged and reported through note_sent, which is what raises sheet.polls. link_up is
        // captured by reference, so flipping it later takes effect here.
        polls.send = [&](const Dict& op) {
            if (!link_up) return false;
            sent << op.get_text("op") + " " + op.get_text("hash");
            SkillPolls::note_sent(op, true, &sheet);
            return true;
        };
        Dict snap{{"name", "Vale"}, {"skills", Dict{}}, {"shard", Dict{{"level", 3}, {"xp", 40}}}};
        // A progress change while the sheet is hidden sends nothing.
        sheet.shown = false;
        QVERIFY(!polls.sync_progress(snap, true, &sheet));
        // Opening polls once and records the stamp; the same progress then sends nothing.
        sheet.shown = true;
        QVERIFY(polls.poll_open(snap, sheet));
        // The stamp is the name, level and xp as a compact JSON array. A change in any of the
        // three makes a new stamp and so a new poll.
        QCOMPARE(polls.seen, QStringLiteral("[\"Vale\",3,40]"));
        QVERIFY(!polls.sync_progress(snap, true, &sheet));
        QCOMPARE(sent, QStringList{"skills h1"});
        QCOMPARE(sheet.polls, 1);
        // New progress polls; a refusal of it takes the poll back, another op's refusal does not.
        snap.insert("shard", Dict{{"level", 3}, {"xp", 55}});
        QVERIFY(polls.sync_progress(snap, true, &sheet));
        QCOMPARE(sheet.polls, 2);
        SkillPolls::note_refused("market_buy", &sheet);
        QCOMPARE(sheet.polls, 2);
        SkillPolls::note_refused("skills", &sheet);
        QCOMPARE(sheet.polls, 1);
        // While a press waits nothing polls, neither progress nor opening, and the gate holds.
        sheet.press = "unlock";
        // This change is held back by the press and not recorded, so it is still waiting to be
        // sent once the press is cleared.
        snap.insert("shard", Dict{{"level", 4}, {"xp", 0}});
        QVERIFY(!polls.sync_progress(snap, true, &sheet));
        QVERIFY(!polls.poll_open(snap, sheet));
        // The gate holds back only the skills op; other requests go out while a press waits.
        QVERIFY(!SkillPolls::may_send(Dict{{"op", "skills"}}, &sheet));
        QVERIFY(SkillPolls::may_send(Dict{{"op", "market_buy"}}, &sheet));
        sheet.press.clear();
        // A send the link refused is tried again at the next fan-out.
        link_up = false;
        // The failed send must leave the stamp as it was. Had the new one been recorded, the call
        // after the link returns would see no change and never poll.
        QVERIFY(!polls.sync_progress(snap, true, &sheet));
        link_up = true;
        QVERIFY(polls.sync_progress(snap, true, &sheet));
        // A reconnect forgets the stamp and the polls; the next fan-out polls again.
        polls.reset(&sheet);
        QVERIFY(polls.seen.isEmpty());
        QCOMPARE(sheet.polls, 0);
        QVERIFY(polls.sync_progress(snap, true, &sheet));
        // No session, a cached sheet, or no skills: nothing; no skills also drops the stamp.
        snap.insert("shard", Dict{{"level", 5}});
        QVERIFY(!polls.sync_progress(snap, false, &sheet));
        sheet.cached = true;
        QVERIFY(!polls.sync_progress(snap, true, &sheet));
        sheet.cached = false;
        snap.erase("skills");
        QVERIFY(!polls.sync_progress(snap, true, &sheet));
        QVERIFY(polls.seen.isEmpty());
    }

    void wing_and_ship_picking_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("slot");
        // The ring is "", "1", "3", so one step on from the last wing wraps round to the empty
        // stop, which is returned as slot "0".
        QTest::newRow("from wing 3 on to the empty stop") << "3" << 1 << "0";
        QTest::newRow("back from the empty stop to wing 3") << "" << -1 << "3";
        QTest::newRow("from the empty stop on to wing 1") << "" << 1 << "1";
        // Wing 2 has nobody present and is not in the ring. It is taken as position 0, and one
        // step on from there is wing 1.
        QTest::newRow("unknown wing counts as the empty stop") << "2" << 1 << "1";
        QTest::newRow("wing 1 on to wing 3") << "1" << 1 << "3";
    }
    void wing_and_ship_picking()
    {
        QFETCH(QString, selected);
        QFETCH(int, step);
        // Wings 1 and 3 are manned (a ship of wing 1, wing 3 present); wing 2 is empty.
        const Dict wings{{"1", Dict{}}, {"2", Dict{{"present", 0}}}, {"3", Dict{{"present", 2}}}};
        const Array sel = selected.isEmpty() ? Array{} : Array{Var(selected)};
        const Dict snap{{"fleet", Dict{{"wings", wings}, {"wing_sel", sel}}},
                        {"ships", Array{Dict{{"id", 1}, {"wing", "1"}}, Dict{{"id", 2}, {"selected", true}}, Dict{{"id", 3}}}}};
        QCOMPARE(KeyPick::wing_ring(snap), (QStringList{"", "1", "3"}));
        QVERIFY(KeyPick::cycles_wings(snap));
        // The text "none" tells a missing answer apart from the empty stop, which has a value of
        // its own.
        QTEST(KeyPick::next_wing(snap, step).value_or("none"), "slot");
        // The result is a position in the ships list and not an id. The selected ship is at
        // position 1 of 0 to 2, so a step forward gives 2 and a step back 0.
        QCOMPARE(KeyPick::next_ship(snap, step), step > 0 ? 2 : 0);
    }

    void an_input_stamp_compares_containers_by_identity()
    {
        InputStamp stamp;
        const Array rows{Dict{{"id", 1}}};
        Dict snap{{"npcs", rows}, {"scrip", 5}};
        // A new stamp holds nothing to compare with, so the first call reports a change whatever
        // it is given.
        QVERIFY(stamp.changed({snap.value("npcs"), Var("lock")}));
        // A copy of the snapshot with another key changed keeps the rows' identity.
        Dict next = snap;
        next.insert("scrip", 6);
        // The text is a newly built Var and still counts as unchanged: plain values compare by
        // content, and only containers by identity.
        QVERIFY(!stamp.changed({next.value("npcs"), Var("lock")}));
        QVERIFY(stamp.changed({next.value("npcs"), Var("hull")}));
        // Equal rows that arrived anew count as new.
        next.insert("npcs", Array{Dict{{"id", 1}}});
        QVERIFY(stamp.changed({next.value("npcs"), Var("hull")}));
        // The one value passed is the same as before. The list of inputs being shorter is a change
        // in itself.
        QVERIFY(stamp.changed({next.value("npcs")}));
        stamp.clear();
        QVERIFY(stamp.changed({next.value("npcs")}));
    }

    void the_call_row_seat_data()
    {
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<bool>("side");
        QTest::addColumn<bool>("room");
        // A 1000x700 frame; the row 300x30 (side form from 120 px); the dock's top at 640.
        QTest::newRow("over the dock") << false << "" << QRectF(350, 602, 300, 30) << false << true;
        QTest::newRow("over the power bar") << false << "power" << QRectF(350, 552, 300, 30) << false << true;
        QTest::newRow("over the command rectangle") << false << "command" << QRectF(350, 502, 300, 30) << false << true;
        // A dock top at 20 would put the row at 20 - 38 = -18, so it is held at 0.
        QTest::newRow("never above the frame") << false << "low dock" << QRectF(350, 0, 300, 30) << false << true;
        // One step is the row's height and the gap, 38 px: 602 - 38 = 564, which lies clear of the
        // danger below.
        QTest::newRow("danger: one step up") << false << "danger" << QRectF(350, 564, 300, 30) << false << true;
        // With danger at the steps above as well, the row keeps its line and moves to the centre's
        // left edge plus the gap: 100 + 8 = 108.
        QTest::newRow("danger above too: the map's left") << false << "danger wide" << QRectF(108, 602, 300, 30) << false << true;
        // A tracker across the dock's line and the centre's sides, a column over the row's
        // line two steps up: at a side of the centre, narrowed on its line where the least
        // width allows, else right above the tracker.
        QTest::newRow("kept out: narrowed at the centre's side") << false << "tracker narrow" << QRectF(108, 602, 84, 30) << false << true;
        // With a least width of 250 those 84 px do not do. Right above the tracker is 400 - 38 =
        // 362, where the column up to 580 blocks the left, so the row sits at the right: 900 - 8 -
        // 300 = 592.
        QTest::newRow("kept out: the lowest clear level at a side") << false << "tracker" << QRectF(592, 362, 300, 30) << false << true;
        QTest::newRow("phone: the frame's width over the loot prompt") << true << "loot" << QRectF(0, 562, 1000, 30) << false << true;
        // The hex spans 480 to 580. Less the gap, 472 px are free on the left and 412 on the
        // right; the left is wider and above the 120 the side form needs.
        QTest::newRow("phone: beside the own hex, the wider side") << true << "hex" << QRectF(0, 602, 472, 30) << true << true;
        // The hex spans 40 to 940, so neither side has 120 px left, and the row goes above it: 500
        // - 38 = 462.
        QTest::newRow("phone: above the own hex") << true << "hex wide" << QRectF(0, 462, 1000, 30) << false << true;
        // A panel on the row's line leaves too little room for the side form (700 px here).
        QTest::newRow("phone: beside a panel in the full form, cut short") << true << "panel" << QRectF(408, 602, 592, 30) << false << true;
        // Now the least width is 650 and 592 px is too little, so the row keeps the whole width on
        // its usual line, and room is still true.
        QTest::newRow("phone: no room beside a panel even cut short") << true << "panel tight" << QRectF(0, 602, 1000, 30) << false << true;
        // Parts over the whole map but a strip lower than the row: it gives way.
        QTest::newRow("crowded map: no clear place") << false << "crowded" << QRectF(350, 602, 300, 30) << false << false;
    }
    void the_call_row_seat()
    {
        QFETCH(bool, phone);
        QFETCH(QString, setup);
        CallRowSeat::Inputs in;
        in.frame = QRectF(0, 0, 1000, 700);
        in.centre = QRectF(100, 40, 800, 640);
        in.dock_top = 640;
        in.phone = phone;
        in.cap_foot = 40;
        in.row = QSizeF(300, 30);
        in.side_width = 120;
        if (setup == "power") in.power_top = 590;
        if (setup == "command") in.command_top = 540;
        if (setup == "low dock") in.dock_top = 20;
        if (setup == "loot") in.loot_top = 600;
        if (setup.startsWith("danger")) {
            // Danger under the first spot; with "wide" also one and two steps up.
            const bool wide = setup.endsWith("wide");
            // The row's centre is at 500 in the usual place and at 258 at the left side, so only
            // the first lies in the danger. Without wide the danger ends above 590: 602 is hit and
            // 564 is not.
            in.danger = [wide](const QRectF& at) { return at.center().x() > 400 && at.center().x() < 600 && (wide || at.top() > 590); };
        }
        if (setup == "hex") in.own_hex = QRectF(480, 590, 100, 90);
        if (setup == "hex wide") in.own_hex = QRectF(40, 500, 900, 150);
        if (setup.startsWith("panel")) {
            in.keep_out << QRectF(0, 400, 400, 250);
            // Raised from 120 so that the 592 px beside the panel cannot hold the side form.
            in.side_width = 700;
            in.least_width = setup == "panel" ? 200 : 650;
        }
        if (setup.startsWith("tracker")) {
            in.keep_out << QRectF(200, 400, 600, 240) << QRectF(100, 40, 480, 500);
            in.least_width = setup == "tracker" ? 250 : 80;
        }
        if (setup == "crowded") in.keep_out << QRectF(100, 40, 800, 560) << QRectF(100, 620, 800, 60);
        const CallRowSeat::Seat seat = CallRowSeat::place(in);
        QTEST(seat.rect, "rect");
        QTEST(seat.side, "side");
        QTEST(seat.room, "room");
    }

    void the_loot_prompt_seat_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<double>("reserve");
        const int CLEAR = int(LootSeat::Mode::Clear), UNDER = int(LootSeat::Mode::Under), IN = int(LootSeat::Mode::In);
        QTest::newRow("no chat") << "none" << CLEAR << QRectF(0, 80, 560, 36) << 0.0;
        // The chat starts at 600 and the prompt ends at 560, so they do not meet and the prompt
        // keeps its normal seat.
        QTest::newRow("chat elsewhere") << "away" << CLEAR << QRectF(0, 80, 560, 36) << 0.0;
        QTest::newRow("chat low") << "low" << CLEAR << QRectF(0, 80, 560, 36) << 0.0;
        // The chat covers the normal seat and ends at 300. The prompt goes 8 px below it, at 308,
        // and ends at 344, well above the dock at 640.
        QTest::newRow("room under the chat") << "over" << UNDER << QRectF(0, 308, 560, 36) << 0.0;
        // This chat ends at 620, so a prompt below it would reach 664 and cross the dock at 640.
        // It goes inside instead, as wide as the chat's inner rect: 400 - 24 = 376.
        QTest::newRow("no room under: into the chat") << "tall" << IN << QRectF(12, 540, 376, 36) << 40.0;
        // The chat has not made its band yet, so the prompt waits at 60, above the chat's top at
        // 100. The reserve of 40 is asked for all the same, which lets the band appear later.
        QTest::newRow("room asked, not yet reserved") << "growing" << IN << QRectF(12, 60, 376, 36) << 40.0;
        // On the phone the prompt takes the whole width and sits over the command bar: 600 - 8 -
        // 36 = 556.
        QTest::newRow("phone over the dock") << "phone" << CLEAR << QRectF(0, 556, 1000, 36) << 0.0;
    }
    void the_loot_prompt_seat()
    {
        QFETCH(QString, setup);
        LootSeat::Inputs in;
        in.frame = QRectF(0, 0, 1000, 700);
        in.view = QRectF(0, 0, 1000, 700);
        in.dock_top = 640;
        in.prompt_h = 30;
        LootSeat::Chat& c = in.chat;
        c.exists = setup != "none";
        c.open = true;
        c.low = setup == "low";
        c.rect = setup == "away" ? QRectF(600, 300, 300, 200) : QRectF(0, 0, 400, 300);
        if (setup == "tall" || setup == "growing") c.rect = QRectF(0, 100, 400, 520);
        c.inner = c.rect.adjusted(12, 12, -12, -12);
        // The bottom of a QRectF is its top plus its height, without the missing pixel of QRect.
        // For the tall chat that makes 100 + 520 = 620, a field at 580 and a prompt at 540.
        c.field_top = c.rect.bottom() - 40;
        c.body_top = c.rect.top() + 30;
        c.prompt_top = c.field_top - 40;
        c.has_room = setup == "tall" || setup == "growing";
        c.room = 40;
        // band is the room the chat has already made and room what it can give; a band of 0 is the
        // only thing that sets growing apart from tall.
        c.band = setup == "growing" ? 0 : 40;
        if (setup == "phone") {
            in.phone = true;
            in.command_bar_top = 600;
        }
        const LootSeat::Seat seat = LootSeat::place(in);
        QTEST(int(seat.mode), "mode");
        QTEST(seat.rect, "rect");
        QTEST(seat.reserve, "reserve");
    }

    void the_wave_banner_data()
    {
        QTest::addColumn<double>("left");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("chip_after");
        // The limit passed in is 60 s and counts as inside it: 60 gives a banner and 61 does not.
        // At 0 the wave is due and no longer announced.
        QTest::newRow("61 s out adds nothing") << 61.0 << "" << "" << "";
        QTest::newRow("60 s") << 60.0 << "" << "Raider incursion: wave 4 in 60 s" << "Wave 4 in 60 s";
        QTest::newRow("seconds rounded up") << 12.2 << "" << "Raider incursion: wave 4 in 13 s" << "Wave 4 in 13 s";
        // A chip already set by something else is kept, and only the text is added.
        QTest::newRow("a storm chip stays") << 30.0 << "Storm soon" << "Raider incursion: wave 4 in 30 s" << "Storm soon";
        QTest::newRow("due now adds nothing") << 0.0 << "" << "" << "";
    }
    void the_wave_banner()
    {
        QFETCH(double, left);
        QFETCH(QString, chip);
        // The clock is fixed so that wave_at minus now is exactly the row's left. With the real
        // clock the rounded-up seconds could change between two lines.
        Kit::test_now = 1800000000.0;
        const Dict snap{{"layer", "tier-2"},
                        {"raids", Dict{{"tier-2", Dict{{"faction", "raiders"}, {"next_wave", 4}, {"wave_at", Kit::test_now + left}}},
                                       {"tier-3", Dict{{"faction", "sentries"}, {"wave_at", Kit::test_now + 5}}}}}};
        const std::optional<WaveBanner::Part> p = WaveBanner::part(snap, {}, 60.0, chip);
        QFETCH(QString, text);
        QCOMPARE(p.has_value(), !text.isEmpty());
        if (p) {
            QCOMPARE(p->text, text);
            QTEST(p->chip, "chip_after");
            // The key names the layer and the wave number, so dismissing wave 4 says nothing about
            // wave 5 or about another layer.
            QCOMPARE(p->key, QStringLiteral("warn:wave:tier-2:4"));
            // Dismissed, the wave adds nothing until the next wave number.
            QVERIFY(!WaveBanner::part(snap, {p->key}, 60.0, chip));
            QVERIFY(WaveBanner::part(snap, {QStringLiteral("warn:wave:tier-2:3")}, 60.0, chip));
        }
        Kit::test_now = 0.0;
    }

    void picking_edges()
    {
        // Docked, or without wings, cycles ships; with no manned wing nothing is sent.
        QVERIFY(!KeyPick::cycles_wings(Dict{{"docked", true}, {"fleet", Dict{{"wings", Dict{}}}}}));
        // Wings that are a text and not a Dict count as no wings.
        QVERIFY(!KeyPick::cycles_wings(Dict{{"fleet", Dict{{"wings", "none"}}}}));
        QVERIFY(!KeyPick::next_wing(Dict{{"fleet", Dict{{"wings", Dict{}}}}}, 1));
        // -1 stands for no ship to pick: with an empty snapshot there is no list, and below it a
        // step of 0 gives the same answer although two ships are there.
        QCOMPARE(KeyPick::next_ship(Dict{}, 1), -1);
        QCOMPARE(KeyPick::next_ship(Dict{{"ships", Array{Dict{}, Dict{}}}}, 0), -1);
        // No ship is selected, so a step back starts from the end of the list and gives the last
        // of three, position 2.
        QCOMPARE(KeyPick::next_ship(Dict{{"ships", Array{Dict{}, Dict{}, Dict{}}}}, -1), 2);
        // A second press of one key within 400 ms centres; 500 ms apart, or another key, do not.
        KeyPick p;
        QVERIFY(!p.press(1, 1000));
        // Exactly 400 ms after the first press, so the limit itself still counts as a double
        // press.
        QVERIFY(p.press(1, 1400));
        QVERIFY(!p.press(1, 1900));
        // Only 100 ms later, but on key 2, so the time alone is not enough.
        QVERIFY(!p.press(2, 2000));
    }
};

QTEST_MAIN(FollowPartsTest)
#include "follow_parts_test.moc"
