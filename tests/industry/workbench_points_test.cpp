// The Workbench's point mode: the protocol as a message sequence (stale quotes ignored, the
// server's values copied unchanged into the attempt, a pending candidate that changes no row,
// a settled one that toasts and asks a fresh view), then the tab driven at points of the
// sheet's window (protect and quote, commit once, keep or accept, rank with returned materials,
// the unavailable row), and the ordinary mode's changed-line beat.

#include "industry/workbench_points.h"
#include "industry/workbench_tab.h"
#include "kit/kit.h"
#include "kit/review_box.h"
#include "kit/status_line.h"
#include "kit/tip_label.h"
#include "tests/industry/industry_rig.h"

#include <QCheckBox>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Tests point mode at two levels that share the messages below. The protocol tests hold a
// WorkbenchPoints by hand and pass it messages through take, which also fills the caller's view
// and item, then read the next op from quote_op, attempt_op or decide_op. The tab tests press
// widgets in a rig and read the ops the sheet sends out. Both follow one path: a view picks a
// module, a quote makes an attempt possible, a candidate waits for a decision, and a settled
// candidate clears the choices and asks for a new view.
const char* POINT_VIEW = R"({"type":"workbench","point_mode":true,"bench":true,
  "items":[{"id":"m1","name":"Pulse Laser","slot":"weapon","grade":"Rare","rank":2,"quality":72,"durability":64,
            "protection_limit":1,"rank_targets":[1,3],"rarity_targets":["Legendary"],
            "lines":[{"label":"Volley","op":"points","value":0.04},{"label":"Heat","op":"points","value":-0.02}]},
           {"id":"m2","name":"Shield Mk I","slot":"shield","grade":"Uncommon","lines":[{"label":"Regen","op":"points","value":0.01}]}],
  "point_odds_item":"m1","point_odds":{"volley_gain":[{"value":0.05,"probability":0.125}]}})";

const char* QUOTE = R"({"type":"workbench_quote","bench":true,"quote":{"item":"m1","action":"roll","target":null,"protect":[0],
  "fingerprint":"fp-9","quote_id":"q-41","next_request":7,"scrip":1200,"materials":{"copper_wire":4},
  "balances":{"materials":{"copper_wire":9}},"affordable":true,"preservation_fee":300,"preservation_cap":900,
  "property_odds":{"heat":0.25}}})";

// Volley is the same on both sides and Heat moves from -0.02 to -0.05, so a test can tell a list
// row that was overwritten from one that kept its value.
const char* PENDING = R"({"type":"workbench_candidate","bench":true,"item":"m1","status":"pending","transaction":"t-5",
  "before":{"lines":[{"label":"Volley","op":"points","value":0.04},{"label":"Heat","op":"points","value":-0.02}]},
  "candidate":{"lines":[{"label":"Volley","op":"points","value":0.04},{"label":"Heat","op":"points","value":-0.05}]},
  "quote":{"action":"roll"}})";

Dict point_view() { return obj(POINT_VIEW); }

// A rig that starts with the workbench tab open on the point view. The ops sent while opening are
// cleared last, so the counts in a test start from that test's own presses.
struct PointRig : Rig {
    PointRig()
    {
        engine::settings().set(WorkbenchTab::SEEN, true);
        sheet->open_panel("overview");
        sheet->apply(obj(R"({"type":"industry","at_haven":true})"));
        settle();
        press_tab(4);
        sheet->apply_workbench(point_view());
        settle();
        settle();
        ops.clear();
    }
    QString text_of(const QString& name) const
    {
        auto* l = find<TipLabel>(name);
        return l ? l->text() : QString();
    }
};

}  // namespace

class WorkbenchPointsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // ---- the protocol, without widgets ----
    void a_point_view_picks_its_first_row_and_its_pending_candidate()
    {
        WorkbenchPoints p;
        Dict view;
        QString item;
        Dict v = point_view();
        // The candidate for m2 stands first in the list, so taking the first entry without looking
        // at its item would give t-1 here. item is still empty when the view arrives, which is why
        // the first row, m1, gets picked.
        v.insert("pending", Var(Array{obj(R"({"item":"m2","transaction":"t-1","status":"pending"})"),
                                      obj(R"({"item":"m1","transaction":"t-2","status":"pending"})")}));
        p.take(v, view, item);
        QVERIFY(p.on);
        QCOMPARE(item, QStringLiteral("m1"));
        QCOMPARE(p.candidate.get_text("transaction"), QStringLiteral("t-2"));
        p.repick(view, "m2");
        QCOMPARE(p.candidate.get_text("transaction"), QStringLiteral("t-1"));
    }

    void only_a_quote_for_the_present_choice_holds_data()
    {
        QTest::addColumn<QString>("patch");
        QTest::addColumn<bool>("held");
        QTest::newRow("same choice") << R"({})" << true;
        QTest::newRow("another module") << R"({"item":"m2"})" << false;
        QTest::newRow("another action") << R"({"action":"rank"})" << false;
        QTest::newRow("a target on a roll") << R"({"target":1})" << false;
    }
    void only_a_quote_for_the_present_choice_holds()
    {
        QFETCH(QString, patch);
        QFETCH(bool, held);
        WorkbenchPoints p;
        Dict view;
        QString item;
        p.take(point_view(), view, item);
        Dict msg = obj(QUOTE);
        Dict q = msg.get_dict("quote");
        // The patch overwrites fields of the quote by key. q is a Dict of its own, so it has to be
        // put back into the message afterwards.
        for (const auto& [k, v] : obj(patch.toUtf8().constData())) q.insert(k, v);
        msg.insert("quote", q);
        p.take(msg, view, item);
        QCOMPARE(!p.quote.empty(), held);
        QCOMPARE(p.attempt_op(item).empty(), !held);
    }

    void the_attempt_copies_the_quote_unchanged()
    {
        WorkbenchPoints p;
        Dict view;
        QString item;
        p.take(point_view(), view, item);
        p.toggle_protect(0);
        // target is sent as null for a roll instead of being left out, so this comparison fails if
        // the key is missing.
        QCOMPARE(p.quote_op(item), (Dict{{"op", "workbench_quote"}, {"item", "m1"}, {"action", "roll"}, {"protect", Var(Array{0})}, {"target", Var()}}));
        p.take(obj(QUOTE), view, item);
        // next_request 7 from the quote becomes request, and fingerprint and quote_id pass through
        // as they came. The price, the balances and the odds stay out of the op.
        QCOMPARE(p.attempt_op(item), (Dict{{"op", "workbench_attempt"}, {"item", "m1"}, {"action", "roll"}, {"protect", Var(Array{0})}, {"target", Var()},
                                           {"fingerprint", "fp-9"}, {"quote_id", "q-41"}, {"request", 7}}));
        // Any change of the choices drops it; so does a refusal.
        p.toggle_protect(0);
        QVERIFY(p.quote.empty());
        // Taken again so that the refusal below has a held quote to drop.
        p.take(obj(QUOTE), view, item);
        const WorkbenchPoints::Taken t = p.take(obj(R"({"type":"workbench_quote","error":"Quote expired."})"), view, item);
        QCOMPARE(t.refusal, QStringLiteral("Quote expired."));
        QVERIFY(p.quote.empty());
        QVERIFY(p.decide_op(true).empty());
    }

    void a_pending_candidate_changes_no_row()
    {
        WorkbenchPoints p;
        Dict view;
        QString item;
        p.take(point_view(), view, item);
        const Var kept = view.value("items");
        const WorkbenchPoints::Taken t = p.take(obj(PENDING), view, item);
        // A pending candidate needs the player's decision first, so no fresh view is asked yet.
        QVERIFY(!t.ask);
        QCOMPARE(view.value("items"), kept);
        QCOMPARE(p.decide_op(false), (Dict{{"op", "workbench_decide"}, {"transaction", "t-5"}, {"accept", false}}));
        // Lines are paired one to one, unchanged ones included, and written with a sign and four
        // decimals: 0.04 reads +0.0400.
        QCOMPARE(WorkbenchPoints::compare_lines(p.candidate),
                 (QStringList{"Volley +0.0400 points → Volley +0.0400 points", "Heat -0.0200 points → Heat -0.0500 points"}));
    }

    void a_settled_candidate_toasts_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("toast");
        QTest::newRow("roll taken") << "accepted" << "roll" << "Candidate accepted.";
        QTest::newRow("rank taken") << "accepted" << "rank" << "Rank changed.";
        QTest::newRow("rarity taken") << "accepted" << "rarity" << "Rarity changed.";
        QTest::newRow("kept") << "rejected" << "roll" << "Kept the existing item.";
    }
    void a_settled_candidate_toasts()
    {
        QFETCH(QString, status);
        QFETCH(QString, action);
        QFETCH(QString, toast);
        WorkbenchPoints p;
        Dict view;
        QString item;
        p.take(point_view(), view, item);
        p.take(obj(PENDING), view, item);
        // One choice is made on purpose, so that the empty protect list at the end shows it was
        // cleared.
        p.toggle_protect(1);
        Dict msg{{"type", "workbench_candidate"}, {"item", "m1"}, {"status", status}, {"quote", Dict{{"action", action}}}};
        const WorkbenchPoints::Taken t = p.take(msg, view, item);
        QVERIFY(t.ask);
        QCOMPARE(p.toast, toast);
        QVERIFY(p.candidate.empty());
        QVERIFY(p.protect.isEmpty());
    }

    void words()
    {
        const Dict q = obj(QUOTE).get_dict("quote");
        // Scrip is grouped by thousands, and the count in brackets is what the player holds of
        // that material, read from balances. The quote's preservation fee of 300 is no part of
        // this line.
        QCOMPARE(WorkbenchPoints::cost_line(q), QStringLiteral("Cost: 1,200 Scrip, 4 Copper Wire (have 9)"));
        QCOMPARE(WorkbenchPoints::odds_line(q), QStringLiteral("Chance to appear: Heat 25.00%"));
        QCOMPARE(WorkbenchPoints::refund_line(q), QString());
        QCOMPARE(WorkbenchPoints::refund_line(obj(R"({"refund_materials":{"copper":3}})")), QStringLiteral("Returned materials: 3 Copper"));
        // A probability of 0.125 is written as 12.500000%, with six decimals where the odds line
        // uses two.
        QCOMPARE(WorkbenchPoints::odds_block(point_view()), (QStringList{"Volley Gain", "+0.0500 points: 12.500000%"}));
    }

    // ---- the tab at points of the window ----
    void protect_quote_and_commit_once()
    {
        PointRig rig;
        QVERIFY(rig.find<QWidget>("PointActions"));
        QCOMPARE(rig.find<TipLabel>("PointName")->text(), QStringLiteral("Pulse Laser"));
        // Properties in points carry no percent sign.
        auto* protect = rig.find<QCheckBox>("Protect_0");
        QVERIFY(protect && !protect->text().contains('%'));
        rig.press(protect);
        // The module allows one protection: the other box is held.
        QVERIFY(!rig.find<QCheckBox>("Protect_1")->isEnabled());
        rig.press(rig.find<TipButton>("GetQuote"));
        QCOMPARE(rig.count("workbench_quote"), 1);
        QCOMPARE(rig.ops.last(), (Dict{{"op", "workbench_quote"}, {"item", "m1"}, {"action", "roll"}, {"protect", Var(Array{0})}, {"target", Var()}}));
        QCOMPARE(rig.text_of("Waiting for the server"), QStringLiteral("Waiting for the server."));
        rig.sheet->apply_workbench(obj(QUOTE));
        rig.settle();
        // The cost is found by position: it is the second label inside PointQuote, so a label
        // added above it would move the index.
        QCOMPARE(rig.find<QWidget>("PointQuote")->findChildren<TipLabel*>()[1]->text(), QStringLiteral("Cost: 1,200 Scrip, 4 Copper Wire (have 9)"));
        TipButton* go = rig.find<TipButton>("PointCommit");
        QCOMPARE(go->text(), QStringLiteral("Roll candidate"));
        rig.press(go);
        QCOMPARE(rig.count("workbench_attempt"), 1);
        QCOMPARE(rig.ops.last().get_int("request"), 7);
        QCOMPARE(rig.ops.last().get_text("quote_id"), QStringLiteral("q-41"));
        // A second press while it waits sends nothing.
        rig.press(rig.find<TipButton>("PointCommit"));
        QCOMPARE(rig.count("workbench_attempt"), 1);
        // The pending candidate: the comparison, and the list row keeps its own values.
        rig.sheet->apply_workbench(obj(PENDING));
        rig.settle();
        QVERIFY(rig.find<QWidget>("PointCompare"));
        QVERIFY(!rig.find<QWidget>("PointActions"));
        // The row still reads -0.02 from the view; -0.05 would mean the candidate was written into
        // it.
        QCOMPARE(rig.sheet->workbench()->picked_item().get_array("lines")[1].get_float("value"), -0.02);
        QVERIFY(rig.find<TipButton>("AcceptCandidate")->isEnabled());
        rig.press(rig.find<TipButton>("KeepExisting"));
        QCOMPARE(rig.ops.last(), (Dict{{"op", "workbench_decide"}, {"transaction", "t-5"}, {"accept", false}}));
        // Settled: the toast, and a fresh view asked.
        rig.ops.clear();
        // No view is delivered after this message, so the action buttons checked below must come
        // back from the view already held.
        rig.sheet->apply_workbench(obj(R"({"type":"workbench_candidate","item":"m1","status":"rejected","quote":{"action":"roll"}})"));
        rig.settle();
        rig.settle();
        QCOMPARE(rig.count("workbench_view"), 1);
        QCOMPARE(rig.sheet->status_line()->text(), QStringLiteral("Kept the existing item."));
        QVERIFY(rig.find<QWidget>("PointActions"));
    }

    void rank_change_with_returned_materials()
    {
        PointRig rig;
        rig.press(rig.find<TipButton>("PointAction_rank"));
        // No target yet: no quote.
        QVERIFY(!rig.find<TipButton>("GetQuote")->isEnabled());
        // The suffix is the target rank itself: the targets are 1 and 3, and position 1 would have
        // given 3. The module has rank 2, so this is a step down, and the quote that answers it
        // returns materials.
        rig.press(rig.find<TipButton>("PointTarget_1"));
        rig.press(rig.find<TipButton>("GetQuote"));
        QCOMPARE(rig.ops.last().get_int("target"), 1);
        // The answer repeats action rank and target 1, since a quote for another choice would be
        // dropped.
        rig.sheet->apply_workbench(obj(R"({"type":"workbench_quote","quote":{"item":"m1","action":"rank","target":1,"quote_id":"q-2",
            "next_request":3,"scrip":0,"materials":{},"refund_materials":{"copper":3},"affordable":true}})"));
        rig.settle();
        bool refund = false;
        for (TipLabel* l : rig.find<QWidget>("PointQuote")->findChildren<TipLabel*>()) refund |= l->text() == QLatin1String("Returned materials: 3 Copper");
        QVERIFY(refund);
        TipButton* go = rig.find<TipButton>("PointCommit");
        QCOMPARE(go->text(), QStringLiteral("Confirm rank change"));
        QVERIFY(go->isEnabled());
        rig.press(go);
        QCOMPARE(rig.ops.last().get_int("target"), 1);
        QCOMPARE(rig.ops.last().get_text("quote_id"), QStringLiteral("q-2"));
    }

    void an_unaffordable_quote_holds_the_commit()
    {
        PointRig rig;
        rig.press(rig.find<TipButton>("GetQuote"));
        Dict msg = obj(QUOTE);
        Dict q = msg.get_dict("quote");
        q.insert("affordable", false);
        // No box is ticked in this test, so the protect list is emptied to describe the same roll.
        // The false affordable flag is then the one thing that holds the button.
        q.insert("protect", Var(Array()));
        msg.insert("quote", q);
        rig.sheet->apply_workbench(msg);
        rig.settle();
        QVERIFY(!rig.find<TipButton>("PointCommit")->isEnabled());
    }

    void a_refusal_without_a_view_offers_retry()
    {
        // A plain rig is used because PointRig already hands the sheet a view, and this case needs
        // a refusal that arrives before one.
        Rig rig;
        engine::settings().set(WorkbenchTab::SEEN, true);
        rig.sheet->open_panel("overview");
        rig.sheet->apply(obj(R"({"type":"industry","at_haven":true})"));
        rig.settle();
        rig.press_tab(4);
        rig.sheet->apply_workbench(obj(R"({"type":"workbench_quote","error":"The workbench is offline."})"));
        rig.settle();
        auto* line = rig.find<TipLabel>("Workbench unavailable");
        QVERIFY(line);
        QCOMPARE(line->text(), QStringLiteral("Workbench unavailable: The workbench is offline."));
        rig.ops.clear();
        rig.press(rig.find<TipButton>("WorkbenchRetry"));
        QCOMPARE(rig.count("workbench_view"), 1);
        QVERIFY(!rig.find<TipLabel>("Workbench unavailable"));
    }

    // ---- the ordinary mode's beat ----
    void the_changed_line_shows_its_old_wording_for_a_beat()
    {
        Rig rig;
        engine::settings().set(WorkbenchTab::SEEN, true);
        rig.sheet->open_panel("overview");
        rig.sheet->apply(obj(R"({"type":"industry","at_haven":true})"));
        rig.settle();
        rig.press_tab(4);
        // open_lines with percent values in place of lines in points, and no point_mode, put the
        // tab in its ordinary mode.
        const char* before = R"({"type":"workbench","bench":true,"mods":{"rewire_kit":2},
            "items":[{"id":"m1","name":"Pulse Laser","slot":"weapon","grade":"Rare","open_slots":1,
                      "open_lines":[{"label":"Volley","op":"percent","value":0.04}]}]})";
        rig.sheet->apply_workbench(obj(before));
        rig.settle();
        rig.settle();
        // The order matters: a line, then the kit, then Apply. The op is looked for after the
        // primary button of the review box is pressed.
        rig.press(rig.find<TipButton>("OpenLine_0"));
        rig.press(rig.find<QWidget>("Kit_rewire_kit"));
        rig.press(rig.find<TipButton>("WorkbenchApply"));
        rig.press(rig.sheet->review_box()->primary_button());
        QCOMPARE(rig.count("workbench_apply"), 1);
        // changed names the index of the line that moved. No old wording is sent, so the words
        // before the arrow have to come from the view shown before, where 0.04 read as +4%.
        rig.sheet->apply_workbench(obj(R"({"type":"workbench","bench":true,"changed":0,"mods":{"rewire_kit":1},
            "items":[{"id":"m1","name":"Pulse Laser","slot":"weapon","grade":"Rare","open_slots":1,
                      "open_lines":[{"label":"Volley","op":"percent","value":0.06}]}]})"));
        rig.settle();
        // Looked up on each call, as a new view can replace the button between two readings.
        auto words = [&] { return rig.find<TipButton>("OpenLine_0")->findChild<TipLabel*>("LineWords")->text(); };
        QCOMPARE(words(), QStringLiteral("Volley +4% → Volley +6%"));
        // The 150 ms on top of the beat leave the timer room to fire before the words are read.
        QTest::qWait(WorkbenchTab::BEAT_MS + 150);
        rig.settle();
        QCOMPARE(words(), QStringLiteral("Volley +6%"));
        // With reduced motion the old wording never shows.
        Kit::reduce_motion = true;
        // The line and the kit stay picked.
        rig.press(rig.find<TipButton>("WorkbenchApply"));
        rig.press(rig.sheet->review_box()->primary_button());
        // This message does carry an old wording, and still the new one alone may show, because
        // reduced motion was set before the view arrived.
        rig.sheet->apply_workbench(obj(R"({"type":"workbench","bench":true,"changed":0,"old":"Volley +6%","mods":{"rewire_kit":1},
            "items":[{"id":"m1","name":"Pulse Laser","slot":"weapon","grade":"Rare","open_slots":1,
                      "open_lines":[{"label":"Volley","op":"percent","value":0.02}]}]})"));
        rig.settle();
        QCOMPARE(words(), QStringLiteral("Volley +2%"));
        // The flag is shared state and not owned by the rig, so it has to be set back here.
        Kit::reduce_motion = false;
    }
};

QTEST_MAIN(WorkbenchPointsTest)
#include "workbench_points_test.moc"
