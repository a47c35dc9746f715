// The Industry sheet driven as a player does, at points of the window: when industry_view goes
// out (a table of occasions, in and out of kept-data mode, with servers that never send a
// preview or keep a job at 0), the head's Build hull road, the Jobs tab's queue moves, waiting
// lines and cancel review (sent once, closed by a later reply), held primary buttons, and the
// kept-data card.

#include "engine/frame_loop.h"
#include "engine/settings.h"
#include "industry/industry_panel.h"
#include "industry/workbench_tab.h"
#include "kit/kit_box_label.h"
#include "kit/kit_button.h"
#include "kit/kit_list_filter.h"
#include "kit/review_box.h"
#include "kit/status_line.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "kit/tip_tabs.h"
#include "tests/industry/industry_rig.h"
#include "tests/support/click_at.h"
#include "tests/support/json_obj.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Shared fixture for the blueprint tests. The bill is built around have against need: Iron needs
// 20 and has 5, so 15 are short; Steel needs 4 and has 4, so nothing is short; Frame needs 1 and
// has 0, so 1 is short. b1 is an original with its me track at 10, c1 a copy with scrap_self set.
// Tests below lean on these exact numbers, so a change here moves several expectations at once.
const char* BP_VIEW = R"({"type":"industry","at_haven":true,"quanta_renown":0,
  "tiers":[{"mult":1.0,"quality":40},{"mult":1.5,"quality":60}],
  "blueprints":[{"id":"b1","label":"Pulse Laser BPO","kind":"original","me":10,"te":1,"piece":"weapon","class_id":0,
                 "scrap":"Iron 10"},
                {"id":"c1","label":"Shield BPC","kind":"copy","runs":3,"piece":"shield","class_id":1,"scrap_self":true,"scrap":"Iron 2"}],
  "preview":{"bp":"b1","kind":"manufacture","runs":2,"mult":1.0,"seconds":3725,"fee":1500,"output":"3 lasers","quality":40,
             "lines":[{"key":"iron","label":"Iron","need":20,"have":5,"kind":"refined"},
                      {"key":"steel","label":"Steel","need":4,"have":4,"kind":"alloy"},
                      {"key":"frame","label":"Frame","need":1,"have":0,"kind":"component"}]}})";

// Builds the fixture view with some preview keys overwritten. The patch is the text of a JSON
// object merged one level deep: {"runs":3} changes the runs and leaves bp b1 and kind manufacture
// as they were. With a null patch the fixture comes back unchanged.
Dict bp_view(const char* preview_patch = nullptr)
{
    // Parsed anew on each call, so what one test does to its view does not reach the next.
    Dict v = obj(BP_VIEW);
    if (preview_patch) {
        Dict p = v.get_dict("preview");
        for (const auto& [k, val] : obj(preview_patch)) p.insert(k, val);
        // The patched preview goes back under the same key and replaces the fixture's one; the
        // rest of the view stays as it was.
        v.insert("preview", p);
    }
    return v;
}

}  // namespace

// Each slot builds its own Rig, presses widgets through it and then reads the sent ops back from
// rig.ops. Server replies are played by hand with apply, apply_workbench or apply_buy_all, so a
// test decides exactly when an answer arrives. QtTest runs each private slot as a test and pairs a
// slot with the one of the same name ending in _data.
class IndustryPanelTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The asks column is the number of view requests left on record at the end of the row. Rows
    // whose branch clears rig.ops count only what follows the clear; "open" and the two kept-data
    // rows "tab_cached" and "load" count from the building of the rig.
    void occasions_data()
    {
        QTest::addColumn<QString>("occasion");
        QTest::addColumn<int>("asks");
        QTest::newRow("open") << "open" << 1;
        QTest::newRow("tab press") << "tab" << 0;
        QTest::newRow("open tab pressed again") << "same_tab" << 0;
        QTest::newRow("tab press, kept data") << "tab_cached" << 1;
        QTest::newRow("Load Industry, kept data") << "load" << 1;
        QTest::newRow("Preview asks manufacture for a copy") << "preview" << 1;
        QTest::newRow("no preview: one re-ask") << "no_preview" << 1;
        QTest::newRow("clock at zero: once, then backs off") << "zero" << 1;
        QTest::newRow("clock at zero, kept data") << "zero_cached" << 0;
        QTest::newRow("hidden reply, then open") << "hidden" << 1;
    }
    // One branch per occasion name, then a single shared check at the end. A string that matches
    // no branch runs no steps at all, so a new row in the table needs its branch here.
    void occasions()
    {
        QFETCH(QString, occasion);
        QFETCH(int, asks);
        Rig rig;
        const Dict view = obj(VIEW);
        if (occasion == "open") {
            rig.sheet->open_panel();
        } else if (occasion == "tab" || occasion == "same_tab") {
            rig.open_jobs();
            // Opening the panel may have sent ops of its own; clearing them leaves just the tab
            // press to be counted.
            rig.ops.clear();
            // Index 2 is the refine tab and index 0 the overview, which is the tab already open
            // here. Neither press may ask again while live data is shown.
            rig.press_tab(occasion == "tab" ? 2 : 0);
            QCOMPARE(rig.sheet->current_tab(), occasion == "tab" ? QStringLiteral("refine") : QStringLiteral("overview"));
        } else if (occasion == "tab_cached" || occasion == "load") {
            // The kept data holds only ships and nothing about industry, so the sheet has to show
            // its empty state. rig.ops is not cleared in this branch, so the one ask expected at
            // the end also shows that presenting kept data asked for nothing by itself.
            rig.sheet->workspace_present_cache(obj(R"({"ships":[]})"), "overview");
            rig.settle();
            QVERIFY(rig.sheet->cache_only());
            QVERIFY(rig.find<QWidget>("EmptyState"));
            if (occasion == "tab_cached") {
                rig.press_tab(3);
            } else {
                rig.press(rig.button("Load Industry"));
                QCOMPARE(rig.sheet->status_line()->text(), QStringLiteral("Loading Industry…"));
            }
            // Kept-data mode ends with the press itself, as no reply has been applied at this
            // point.
            QVERIFY(!rig.sheet->cache_only());
        } else if (occasion == "preview") {
            Dict v = view;
            Array bps = v.get_array("blueprints");
            // With the first blueprint gone, the overview's Preview button has the copy c1 to
            // offer. The checks below then show that it asks for one run of manufacture.
            bps.removeAt(0);
            v.insert("blueprints", bps);
            rig.sheet->open_panel("overview");
            rig.sheet->apply(v);
            rig.settle();
            // Cleared after the open and the first paint, so the total at the end is the ask made
            // by Preview alone.
            rig.ops.clear();
            rig.press(rig.find<TipButton>("Preview"));
            QCOMPARE(rig.ops.last().get_text("bp"), QStringLiteral("c1"));
            QCOMPARE(rig.ops.last().get_text("kind"), QStringLiteral("manufacture"));
            QCOMPARE(rig.ops.last().get_int("runs"), qint64(1));
            QCOMPARE(rig.sheet->current_tab(), QStringLiteral("blueprints"));
        } else if (occasion == "no_preview") {
            rig.open_jobs();
            rig.sheet->pick_blueprint("b1", true);
            // The request made by the pick itself is dropped from the count. What remains is the
            // re-ask: four replies without a preview may cause one request between them, not four.
            rig.ops.clear();
            // A server that never sends the preview: one re-ask for the pick, then none.
            for (int i = 0; i < 4; ++i) {
                rig.sheet->apply(view);
                rig.settle();
            }
        } else if (occasion == "zero" || occasion == "zero_cached") {
            // The job has 0.5 seconds left, so the 1.0 of frames run below carries its clock past
            // zero.
            Dict v = obj(R"({"type":"industry","at_haven":true,"jobs":[{"id":"j9","kind":"refine","output":"Iron","left":0.5}]})");
            if (occasion == "zero_cached") {
                // The live view goes in first and kept data is laid over it. The job row is still
                // there to look at, but the sheet is in kept-data mode when the clock runs out.
                rig.sheet->apply(v);
                rig.sheet->workspace_present_cache(obj(R"({"ships":[]})"), "overview");
            } else {
                rig.open_jobs();
                rig.sheet->apply(v);
            }
            rig.settle();
            // Cleared just before the clock crosses zero, so requests made by opening and painting
            // are not taken for the one the clock makes.
            rig.ops.clear();
            rig.frames(1.0);
            // The same clock ends in different words: a live job reads Done, while kept data says
            // only that the time has elapsed.
            if (occasion == "zero_cached") QCOMPARE(rig.find<TipLabel>("JobClock")->text(), QStringLiteral("Time elapsed"));
            else QCOMPARE(rig.find<TipLabel>("JobClock")->text(), QStringLiteral("Done"));
            // The server keeps listing the job at 0: every reply repaints, the ask backs off.
            v.insert("jobs", Array{obj(R"({"id":"j9","kind":"refine","output":"Iron","left":0})")});
            // Five more replies, each followed by 0.2 of frames. With the ask made at the first
            // crossing the total must still be 1, so these repeats must add none. The occasion is
            // part of the loop condition, which leaves the kept-data row without replies.
            for (int i = 0; i < 5 && occasion == "zero"; ++i) {
                rig.sheet->apply(v);
                rig.frames(0.2);
            }
        } else if (occasion == "hidden") {
            rig.open_jobs();
            // A reply that arrives while the sheet is hidden is taken in but not painted:
            // paint_pending stays set until the sheet is shown again.
            rig.sheet->hide();
            Dict v = view;
            v.insert("jobs", Array());
            rig.sheet->apply(v);
            QVERIFY(rig.sheet->paint_pending());
            rig.ops.clear();
            rig.sheet->open_panel();
            // No second reply is applied after the open, so the idle line can only come from the
            // empty job list received while hidden. The open still sends its one ask.
            rig.settle();
            QVERIFY(rig.find<TipLabel>("IdleLine"));
        }
        // Shared by all rows, and it comes after the branch's own checks, so the steps inside a
        // branch must not send extra view requests.
        QCOMPARE(rig.asks(), asks);
    }

    // Checks first that the head button can be reached from each tab, then its two roads: to the
    // hull blueprint when the view has one, and to the shop when it has none.
    void build_hull()
    {
        Rig rig;
        rig.open_jobs();
        for (int tab = 0; tab < 5; ++tab) {
            rig.press_tab(tab);
            TipButton* hull = rig.sheet->build_hull_button();
            QVERIFY(hull->isVisible());
            QVERIFY(hull->toolTip().startsWith("Start a hull: "));
            // A widget's geometry is relative to its parent, so the button's rectangle is shifted
            // by the head row's position to land in sheet coordinates. This works while the button
            // is a direct child of the head row and the head row a direct child of the sheet.
            QVERIFY(rig.sheet->rect().contains(hull->geometry().translated(rig.sheet->head_row()->pos())));
            QVERIFY(rig.sheet->close_button()->isVisible());
        }
        // The tab presses above are dropped, so the size check below means that this one press
        // sent exactly one op.
        rig.ops.clear();
        rig.press(rig.sheet->build_hull_button());
        QCOMPARE(rig.sheet->current_tab(), QStringLiteral("blueprints"));
        QCOMPARE(rig.ops.size(), 1);
        QCOMPARE(rig.ops[0].get_text("bp"), QStringLiteral("c1"));
        // Without a hull blueprint: the shop on hull copies of Class 1, whatever it showed.
        Rig bare;
        // No view is applied to this sheet, so it knows of no blueprint. The query is filled in
        // first so that the last check can show the press emptied it.
        bare.sheet->open_panel("shop", Dict{{"query", "lance"}});
        bare.settle();
        QCOMPARE(bare.sheet->shop_query(), QStringLiteral("lance"));
        bare.press(bare.sheet->build_hull_button());
        QCOMPARE(bare.sheet->current_tab(), QStringLiteral("shop"));
        QCOMPARE(bare.sheet->shop_kind(), QStringLiteral("hull"));
        // The class filter is held as the text of the zero-based class_id, so "0" is what the
        // player reads as Class 1.
        QCOMPARE(bare.sheet->shop_class(), QStringLiteral("0"));
        QVERIFY(bare.sheet->shop_query().isEmpty());
    }

    // Both views carry tier 3 and differ only in at_haven. The tier pill and the dock message are
    // therefore shown by place and not by whether a tier is known, and just one of the two is
    // visible at a time.
    void header_away_from_haven()
    {
        Rig rig;
        rig.sheet->open_panel("overview");
        rig.sheet->apply(obj(R"({"type":"industry","at_haven":false,"tier":3})"));
        rig.settle();
        QVERIFY(!rig.sheet->tier_pill()->isVisible());
        QCOMPARE(rig.sheet->status_label()->text(), QStringLiteral("Dock at Haven to start jobs."));
        rig.sheet->apply(obj(R"({"type":"industry","at_haven":true,"tier":3})"));
        rig.settle();
        QVERIFY(rig.sheet->tier_pill()->isVisible());
        QVERIFY(!rig.sheet->status_label()->isVisible());
    }

    // The rig's view queues q1 and q2, which makes q1 the first row and q2 the last. That gives
    // one refused move at each end and two allowed actions to press.
    void queue_rows()
    {
        Rig rig;
        rig.open_jobs();
        QWidget* first = rig.find<QWidget>("Queued_q1");
        QWidget* second = rig.find<QWidget>("Queued_q2");
        QVERIFY(first && second);
        // Looks a button up inside one row only, since both rows use the same object names. The
        // cast on the last return is needed: both returns must have the same type for the lambda's
        // return type to be deduced, and a bare nullptr would not.
        const auto in = [](QWidget* row, const char* name) {
            for (auto* b : row->findChildren<TipButton*>(name)) return b;
            return static_cast<TipButton*>(nullptr);
        };
        QVERIFY(!in(first, "MoveUp")->isEnabled());
        QVERIFY(in(first, "MoveUp")->toolTip().endsWith("already first."));
        QVERIFY(!in(second, "MoveDown")->isEnabled());
        // The refused move is also written out in the row as a label, once, besides standing in
        // the disabled button's tip.
        QCOMPARE(first->findChildren<TipLabel*>("MoveRefusal").size(), 1);
        // One waiting line, the first sentence, the whole reason and retry words in its tip.
        const QList<QWidget*> waits = first->findChildren<QWidget*>("WaitingLine");
        QCOMPARE(waits.size(), 1);
        QVERIFY(waits[0]->toolTip().contains("Buy iron first. The server tries it again on its own every 3 seconds"));
        QVERIFY(second->findChildren<QWidget*>("WaitingLine").isEmpty());
        rig.ops.clear();
        // Both ops go out from the rows as painted above, with no reply in between. The sheet must
        // not need an answer to the move before it can send the unqueue.
        rig.press(in(first, "MoveDown"));
        rig.press(in(second, "Unqueue"));
        QCOMPARE(rig.ops.size(), 2);
        // Comparing whole ops also catches a stray extra key. The added parentheses keep the
        // preprocessor from splitting the braced list at its commas.
        QCOMPARE(rig.ops[0], (Dict{{"op", "job_queue_move"}, {"id", "q1"}, {"way", "down"}}));
        QCOMPARE(rig.ops[1], (Dict{{"op", "job_unqueue"}, {"id", "q2"}}));
    }

    // Takes the review through its three ends: confirmed, closed by a reply that makes it
    // pointless, and closed by leaving the tab. Only the first may send job_cancel.
    void cancel_review()
    {
        Rig rig;
        rig.open_jobs();
        rig.ops.clear();
        rig.press(rig.find<TipButton>("CancelJob"));
        ReviewBox* box = rig.sheet->review_box();
        QVERIFY(box->is_open());
        QCOMPARE(box->title_text(), QStringLiteral("Cancel Shield Mk I?"));
        // The key is the kind of review and the id it is about. It lets the sheet check a later
        // view for that very job and close the review when the job is gone.
        QCOMPARE(rig.sheet->review_key(), QStringLiteral("cancel:j1"));
        rig.settle();
        rig.press(box->primary_button());
        QCOMPARE(rig.ops.size(), 1);
        QCOMPARE(rig.ops[0], (Dict{{"op", "job_cancel"}, {"job", "j1"}}));
        QVERIFY(!box->is_open());
        QVERIFY(!rig.sheet->review_area()->isVisible());
        // Opened again, then a reply without the job closes it with its sentence.
        rig.press(rig.find<TipButton>("CancelJob"));
        QVERIFY(box->is_open());
        Dict v = obj(VIEW);
        // The same view with its job list emptied, as a reply looks when the job ended while the
        // review was still open.
        v.insert("jobs", Array());
        rig.sheet->apply(v);
        rig.settle();
        QVERIFY(!box->is_open());
        QCOMPARE(rig.sheet->status_line()->text(), QStringLiteral("The job is no longer running, so the review closed."));
        // Still the one op from the confirmed review: opening it a second time and having it
        // closed by the reply sent nothing.
        QCOMPARE(rig.count("job_cancel"), 1);
        // Switching tabs closes a review without a sentence.
        rig.sheet->apply(obj(VIEW));
        rig.settle();
        rig.press(rig.find<TipButton>("CancelJob"));
        // The sentence of the last closing is wiped first, so any text found after the tab press
        // would have to come from the tab press.
        rig.sheet->status_line()->clear();
        rig.press_tab(2);
        QVERIFY(!box->is_open());
        QVERIFY(rig.sheet->status_line()->text().isEmpty());
    }

    // An open review holds the other primary buttons: they are disabled, and the reason is put at
    // the end of their tip. The test follows the hold through repaints and checks that the old tip
    // comes back when it is released.
    void held_primaries()
    {
        Rig rig;
        rig.sheet->open_panel("overview");
        rig.sheet->apply(obj(R"({"type":"industry","at_haven":true})"));
        rig.settle();
        TipButton* pick = rig.find<TipButton>("PickBlueprint");
        QVERIFY(pick && pick->isEnabled());
        const QString tip = pick->toolTip();
        // Opened directly with a key made for the test and an action that does nothing. This view
        // lists no jobs, so cancel:x names a job the next applied view will not confirm.
        rig.sheet->_open_review("cancel:x", "Review", Array{QStringLiteral("line")}, "Go", [] {});
        QVERIFY(!pick->isEnabled());
        QVERIFY(pick->toolTip().endsWith("a review is open below: confirm or cancel it first."));
        // A paint rebuilds the button: the new one is held too.
        rig.sheet->apply(obj(R"({"type":"industry","at_haven":true,"note":"Updated."})"));
        rig.settle();
        QCOMPARE(rig.sheet->review_key(), QString());  // the recheck closed it: no job x
        // Looked up again after each paint because painting replaces the button; the earlier
        // pointer must not be used past that point.
        pick = rig.find<TipButton>("PickBlueprint");
        QVERIFY(pick->isEnabled());
        QCOMPARE(pick->toolTip(), tip);
        // Unlike cancel:x, this key is not closed by an applied industry view. The review stays
        // open through the repaint, so the newly built button has to be held from the start.
        rig.sheet->_open_review("workbench", "Review", Array{QStringLiteral("line")}, "Go", [] {});
        rig.sheet->apply(obj(R"({"type":"industry","at_haven":true,"note":"Again."})"));
        rig.settle();
        pick = rig.find<TipButton>("PickBlueprint");
        QVERIFY(!pick->isEnabled());
        rig.press(rig.sheet->review_box()->cancel_button());
        // Checked right after the cancel, with no settle and on the same pointer: the hold is
        // lifted from the button in place and the original tip is restored.
        QVERIFY(pick->isEnabled());
        QCOMPARE(pick->toolTip(), tip);
        rig.press(pick);
        QCOMPARE(rig.sheet->current_tab(), QStringLiteral("blueprints"));
    }

    // The runs field has two writers, the player and the server's preview. A preview may set it
    // only when it is for the picked blueprint and the picked kind; a preview about something else
    // must leave the player's number alone.
    void blueprints_runs_follow_the_picked_preview()
    {
        Rig rig;
        rig.sheet->open_panel("blueprints");
        rig.sheet->apply(bp_view());
        rig.settle();
        rig.press(rig.find<TipButton>("Blueprint_b1"));
        QCOMPARE(rig.ops.last().get_text("bp"), QStringLiteral("b1"));
        // The first view came before anything was picked. This second one answers the pick, and
        // its preview for b1 with 2 runs is what fills the field.
        rig.sheet->apply(bp_view());
        rig.settle();
        QSpinBox* field = rig.find<QSpinBox>("RunsField");
        QVERIFY(field);
        QCOMPARE(field->value(), 2);  // the reply set the runs
        // Goes from 2 to 5 in three steps. The button is looked up for each press, as a press may
        // lead to a repaint that replaces it.
        for (int i = 0; i < 3; ++i) rig.press(rig.find<TipButton>("RunsUp"));
        QCOMPARE(rig.sheet->pick().runs, 5);
        QCOMPARE(rig.ops.last().get_int("runs"), qint64(5));
        // A preview for another blueprint leaves the runs; a research preview too.
        rig.sheet->apply(bp_view(R"({"bp":"c1","runs":9})"));
        // Both stray previews carry 9 runs, one for the wrong blueprint and one for the wrong
        // kind. Had either been accepted, the field would read 9 instead of 5.
        rig.sheet->apply(bp_view(R"({"kind":"me","runs":9})"));
        rig.settle();
        QCOMPARE(rig.find<QSpinBox>("RunsField")->value(), 5);
        // This preview matches both b1 and manufacture, so its 3 replaces the player's 5.
        rig.sheet->apply(bp_view(R"({"runs":3})"));
        rig.settle();
        QCOMPARE(rig.find<QSpinBox>("RunsField")->value(), 3);
        // The bill head counts the preview's own runs; groups show their heads in order.
        QStringList groups;
        for (TipLabel* g : rig.sheet->findChildren<TipLabel*>("BillGroup"))
            if (g->isVisible()) groups << g->text();
        // The bill has three kinds of line, refined, alloy and component, but just two heads: the
        // alloy Steel gets no head of its own.
        QCOMPARE(groups, (QStringList{"REFINED", "COMPONENTS"}));
        QCOMPARE(rig.find<QWidget>("Tile_Output")->findChild<TipLabel*>("Value")->text(), QStringLiteral("3"));
        // The preview's output "3 lasers" is shown in two labels, the number in one and the word
        // in the other.
        QCOMPARE(rig.find<QWidget>("Tile_Output")->findChild<TipLabel*>("Unit")->text(), QStringLiteral("lasers"));
    }

    // A research kind chosen on an original must not carry over to a copy. The test sets me on b1,
    // switches to c1 and expects the request to fall back to manufacture.
    void copy_offers_only_manufacture()
    {
        Rig rig;
        rig.sheet->open_panel("blueprints");
        rig.sheet->apply(bp_view());
        rig.settle();
        rig.press(rig.find<TipButton>("Blueprint_b1"));
        rig.sheet->apply(bp_view());
        rig.settle();
        rig.press(rig.find<TipButton>("Kind_me"));
        QCOMPARE(rig.ops.last().get_text("kind"), QStringLiteral("me"));
        rig.press(rig.find<TipButton>("Blueprint_c1"));
        QCOMPARE(rig.ops.last().get_text("bp"), QStringLiteral("c1"));
        QCOMPARE(rig.ops.last().get_text("kind"), QStringLiteral("manufacture"));
        // The reply previews c1 as picked. Only then are the kind buttons examined: the ones a
        // copy cannot use are left out, not merely disabled.
        rig.sheet->apply(bp_view(R"({"bp":"c1"})"));
        rig.settle();
        QVERIFY(rig.find<TipButton>("Kind_manufacture"));
        QVERIFY(!rig.find<TipButton>("Kind_me") && !rig.find<TipButton>("Kind_copy"));
        // A copy made by a Copy job scraps for nothing.
        QVERIFY(rig.find<TipButton>("Scrap")->toolTip().contains("scraps for nothing"));
        rig.press(rig.find<TipButton>("Scrap"));
        // Scrapping goes through a review as well, keyed by the blueprint's id, and the op is sent
        // by the review's primary button.
        QCOMPARE(rig.sheet->review_key(), QStringLiteral("scrap:c1"));
        rig.press(rig.sheet->review_box()->primary_button());
        QCOMPARE(rig.ops.last(), (Dict{{"op", "blueprint_scrap"}, {"bp", "c1"}}));
    }

    // Start and Add to queue are gated apart from each other. An empty reason means that no reason
    // is shown beside Start, and an empty queue_tip means that Add to queue must be enabled;
    // otherwise it is the end of that button's tip.
    void start_and_queue_gates_data()
    {
        QTest::addColumn<QByteArray>("patch");
        QTest::addColumn<int>("queued");
        QTest::addColumn<bool>("start");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("queue_tip");
        QTest::newRow("free") << QByteArray(R"({})") << 0 << true << "" << "";
        QTest::newRow("short of materials waits in the queue") << QByteArray(R"({"error":"Not enough materials."})") << 0 << false
                                                              << "! Not enough materials." << "";
        QTest::newRow("busy slot waits") << QByteArray(R"({"error":"The manufacture slot is busy."})") << 0 << false
                                         << "! The manufacture slot is busy." << "";
        // An error that waiting in the queue does not answer blocks both buttons. The queue tip
        // reuses the sentence with a small first letter, so "Dock at Haven first." ends as "not
        // now: dock at Haven first."
        QTest::newRow("other error") << QByteArray(R"({"error":"Dock at Haven first."})") << 0 << false << "! Dock at Haven first."
                                     << "not now: dock at Haven first.";
        // With ten jobs queued only the queue button is refused. Start stays open, as the preview
        // has no error.
        QTest::newRow("full queue") << QByteArray(R"({})") << 10 << true << "" << "not now: the queue holds 10 jobs.";
        // The fixture's b1 has me at 10, so switching the preview to that kind is enough to reach
        // the limit.
        QTest::newRow("track at 10") << QByteArray(R"({"kind":"me"})") << 0 << true << "" << "not now: that track is at 10.";
    }
    void start_and_queue_gates()
    {
        QFETCH(QByteArray, patch);
        QFETCH(int, queued);
        QFETCH(bool, start);
        QFETCH(QString, reason);
        QFETCH(QString, queue_tip);
        Rig rig;
        rig.sheet->open_panel("blueprints");
        rig.sheet->apply(bp_view());
        rig.settle();
        rig.press(rig.find<TipButton>("Blueprint_b1"));
        Dict v = bp_view(patch.constData());
        // The pick has to be moved to the same kind as the preview; otherwise the patched preview
        // would be about a kind the player has not picked.
        if (v.get_dict("preview").get_text("kind") == "me") rig.sheet->set_pick_kind("me");
        Array q;
        // Filler jobs with ids 0 to 9 on a blueprint that is not b1, so the length of the queue is
        // all that can matter.
        for (int i = 0; i < queued; ++i) q.append(Dict{{"id", QString::number(i)}, {"kind", "copy"}, {"bp", "x"}});
        v.insert("queue", q);
        rig.sheet->apply(v);
        rig.settle();
        TipButton* go = rig.find<TipButton>("StartJob");
        TipButton* add = rig.find<TipButton>("AddToQueue");
        QVERIFY(go && add);
        QCOMPARE(go->isEnabled(), start);
        TipLabel* why = rig.find<TipLabel>("StartReason");
        // A missing label counts as an empty reason: QString treats a null and an empty string as
        // equal, so the rows with "" pass when no StartReason exists.
        QCOMPARE(why ? why->text() : QString(), reason);
        QCOMPARE(add->isEnabled(), queue_tip.isEmpty());
        // The tip is passed as the failure message, so a failing row prints what the button really
        // said.
        if (!queue_tip.isEmpty()) QVERIFY2(add->toolTip().endsWith(queue_tip), qPrintable(add->toolTip()));
        if (add->isEnabled()) {
            rig.press(add);
            QCOMPARE(rig.ops.last().get_text("op"), QStringLiteral("job_queue"));
        }
    }

    // Start must not open a review on a preview that differs from what is typed. The first press
    // commits the typed runs and asks for a new preview; only after its reply does a second press
    // open the review.
    void start_commits_typed_runs_first()
    {
        Rig rig;
        rig.sheet->open_panel("blueprints");
        rig.sheet->apply(bp_view());
        rig.settle();
        rig.press(rig.find<TipButton>("Blueprint_b1"));
        rig.sheet->apply(bp_view());
        rig.settle();
        QSpinBox* field = rig.find<QSpinBox>("RunsField");
        rig.press(field);
        // Selects the 2 in the field so that the typed 7 replaces it and does not become a second
        // digit.
        field->selectAll();
        QTest::keyClicks(field, "7");
        // A reply without a note waits while the field is typed in.
        rig.sheet->apply(bp_view());
        rig.settle();
        QVERIFY(rig.sheet->paint_pending());
        // Taken after the held-back reply, so the difference below is due to the press on Start
        // alone.
        const int asks = rig.asks();
        rig.press(rig.find<TipButton>("StartJob"));
        QVERIFY(!rig.sheet->review_box()->is_open());
        QCOMPARE(rig.asks(), asks + 1);
        QCOMPARE(rig.ops.last().get_int("runs"), qint64(7));
        // The reply for 7 runs makes the preview agree with the field again, which is what lets
        // the next press through.
        rig.sheet->apply(bp_view(R"({"runs":7})"));
        rig.settle();
        rig.press(rig.find<TipButton>("StartJob"));
        ReviewBox* box = rig.sheet->review_box();
        QVERIFY(box->is_open());
        QCOMPARE(box->title_text(), QStringLiteral("Start this job?"));
        // A changed setting closes the review with its sentence.
        rig.press(rig.find<TipButton>("RunsDown"));
        QVERIFY(!box->is_open());
        QCOMPARE(rig.sheet->status_line()->text(), QStringLiteral("The job settings changed, so the review closed."));
        // RunsDown took 7 to 6, so the preview must answer for 6 before Start opens a review
        // again. The same 6 then appears in the op that is sent.
        rig.sheet->apply(bp_view(R"({"runs":6})"));
        rig.settle();
        rig.press(rig.find<TipButton>("StartJob"));
        rig.press(box->primary_button());
        QCOMPARE(rig.count("job_start"), 1);
        QCOMPARE(rig.ops.last(), (Dict{{"op", "job_start"}, {"bp", "b1"}, {"kind", "manufacture"}, {"runs", 6}, {"mult", 1.0}}));
    }

    // Buying is done in two steps with one op name: market_buy_all with quote set asks for the
    // price, and the card's button sends it again without quote and with a price limit. The
    // answers are told apart by matching them to what was asked.
    void buy_all_on_a_job_bill()
    {
        Rig rig;
        rig.sheet->open_panel("blueprints");
        rig.sheet->apply(bp_view());
        rig.settle();
        rig.press(rig.find<TipButton>("Blueprint_b1"));
        rig.sheet->apply(bp_view());
        rig.settle();
        TipButton* buy = rig.find<TipButton>("BuyAll");
        QVERIFY(buy && buy->isEnabled());
        rig.press(buy);
        rig.settle();
        // After the press the button may be gone or still there. If it is there it must be
        // disabled, and a raw click on it must not raise the count above 1.
        if (TipButton* again = rig.find<TipButton>("BuyAll")) {
            QVERIFY(!again->isEnabled());
            QTest::mouseClick(again, Qt::LeftButton);
        }
        QCOMPARE(rig.count("market_buy_all"), 1);
        const Dict asked = rig.ops.last();
        QVERIFY(asked.get_bool("quote"));
        // Only the shortfall is asked for: 20 - 5 = 15 Iron and 1 - 0 = 1 Frame. Steel is covered
        // at 4 of 4 and left out.
        QCOMPARE(asked.get_array("items").size(), 2);  // iron 15 and frame 1
        // The quote, its lines in another order and one key split: it matches and shows a card.
        const Dict quote = obj(R"({"type":"buy_all","quote":true,"total":120,"scrip":500,
            "lines":[{"key":"mat:frame","want":1,"can":1,"cost":20},{"key":"mat:iron","want":10,"can":10,"cost":70},
                     {"key":"iron","want":5,"can":5,"cost":30}]})");
        // Lines are compared by total per item, with or without the "mat:" prefix: 10 under
        // mat:iron and 5 under iron make the 15 asked, and the frame is 1. The order does not
        // matter.
        QVERIFY(rig.sheet->buy_matches(quote));
        // The amounts here are right too, but the reply is not marked as a quote while a quote is
        // awaited, so it must not be taken.
        QVERIFY(!rig.sheet->buy_matches(obj(R"({"type":"buy_all","lines":[{"key":"mat:frame","want":1},{"key":"mat:iron","want":15}]})")));
        QVERIFY(rig.sheet->apply_buy_all(quote));
        rig.settle();
        ReviewBox* card = rig.find<ReviewBox>("BuyAllCard");
        QVERIFY(card);
        rig.press(card->primary_button());
        QCOMPARE(rig.count("market_buy_all"), 2);
        QVERIFY(!rig.ops.last().get_bool("quote"));
        // The quoted total of 120, which is 20 + 70 + 30, goes out as the limit for the purchase.
        QCOMPARE(rig.ops.last().get_int("max_total"), qint64(120));
        // A purchase answered: its note on the status line and the view asked again.
        const int asks = rig.asks();
        // Now a purchase is awaited, so a reply without the quote mark and with the same amounts
        // is accepted.
        QVERIFY(rig.sheet->apply_buy_all(obj(R"({"type":"buy_all","note":"Bought 16 items.","bought":[1],
            "lines":[{"key":"mat:frame","want":1},{"key":"mat:iron","want":15}]})")));
        QCOMPARE(rig.sheet->status_line()->text(), QStringLiteral("Bought 16 items."));
        QCOMPARE(rig.asks(), asks + 1);
    }

    void list_pair_adopts_the_saved_pick_once()
    {
        Rig rig;
        // Written after the rig is built but before the panel is opened, so the saved pick has to
        // be read at that later point. The first of the two values becomes the kind filter.
        engine::settings().set_value("ui", "list_filter_industry_blueprints", engine::Array{"copy", "all"});
        rig.sheet->open_panel("blueprints");
        rig.sheet->apply(bp_view());
        rig.settle();
        QCOMPARE(rig.sheet->blueprint_filter().kind, QStringLiteral("copy"));
        QVERIFY(!rig.find<TipButton>("Blueprint_b1"));
        QVERIFY(rig.find<TipButton>("Blueprint_c1"));
        // A route filter given before the first paint wins over the saved pick.
        Rig routed;
        routed.sheet->apply(bp_view());
        // Here the view arrives before the panel is opened, and the open itself carries the
        // filter. Only the original is listed afterwards.
        routed.sheet->open_panel("blueprints", Dict{{"kind", "original"}});
        routed.settle();
        QCOMPARE(routed.sheet->blueprint_filter().kind, QStringLiteral("original"));
        QVERIFY(routed.find<TipButton>("Blueprint_b1"));
        QVERIFY(!routed.find<TipButton>("Blueprint_c1"));
    }

    // Covers the card limit, the price check, the search and the shop review on one stock of 75
    // copies. Only s0 costs more than the 1,000 Scrip held, and only s3 has the trait "Jams
    // locks".
    void shop_grid_search_and_buy()
    {
        Rig rig;
        Dict v = obj(R"({"type":"industry","at_haven":true,"scrip":1000})");
        Array shop;
        for (int i = 0; i < 75; ++i)
            shop.append(Dict{{"id", QStringLiteral("s%1").arg(i)}, {"kind", "module"}, {"piece", i % 2 ? "shield" : "jam"},
                             {"class_id", 0}, {"label", QStringLiteral("Copy %1").arg(i)}, {"price", i == 0 ? 1500 : 400},
                             {"traits", Array{i == 3 ? "Jams locks" : "Plain"}}});
        v.insert("shop", shop);
        rig.sheet->open_panel("shop");
        rig.sheet->set_shop_filter({"module", "", "", ""});
        rig.sheet->apply(v);
        rig.settle();
        // The grid stops at 60 cards, and the count line tells the player that 75 matched.
        QCOMPARE(rig.find<TipLabel>("ShopCount")->text(), QStringLiteral("60 of 75 shown"));
        int cards = 0;
        // The search goes through all descendants of the grid, so the name prefix is what
        // separates the cards from the widgets inside them.
        for (QWidget* w : rig.find<QWidget>("ShopGrid")->findChildren<QWidget*>())
            if (w->objectName().startsWith("ShopCard_")) ++cards;
        QCOMPARE(cards, 60);
        // The first copy costs more than the Scrip held.
        QWidget* first = rig.find<QWidget>("ShopCard_s0");
        TipButton* buy0 = first->findChild<TipButton*>("ShopBuy");
        QVERIFY(!buy0->isEnabled());
        // The price is 1,500 and 1,000 is held, which leaves 500 short.
        QVERIFY(buy0->toolTip().endsWith("you have 1,000 Scrip, 500 short."));
        // Typing narrows at once and the field keeps the keyboard.
        QLineEdit* search = rig.find<QLineEdit>("ShopSearch");
        rig.press(search);
        // Capitals on purpose: the match ignores case. Every even copy has the raw piece value
        // "jam", yet only s3 is found, so the search does not read that value and s3 matches
        // through its trait.
        QTest::keyClicks(search, "JAM");
        rig.settle();
        rig.settle();
        // Looked up again because the paint after typing may have replaced the field. Both the
        // text and the keyboard focus must be on the one now shown.
        search = rig.find<QLineEdit>("ShopSearch");
        QCOMPARE(search->text(), QStringLiteral("JAM"));
        QVERIFY(search->hasFocus());
        QCOMPARE(rig.find<TipLabel>("ShopCount")->text(), QStringLiteral("1 shown"));
        TipButton* buy = rig.find<QWidget>("ShopCard_s3")->findChild<TipButton*>("ShopBuy");
        QVERIFY(buy->isEnabled());
        rig.press(buy);
        QCOMPARE(rig.sheet->review_key(), QStringLiteral("shop:s3"));
        // The filter as a route carries the query alone; the module kind set at the start is not
        // listed in it.
        QCOMPARE(rig.sheet->current_filter(), (Dict{{"query", "JAM"}}));
        // The copy leaves the shop: the review closes with its sentence; sent nothing.
        Dict gone = v;
        Array less = shop;
        // Index 3 is s3, the copy under review; the other 74 stay on sale.
        less.removeAt(3);
        gone.insert("shop", less);
        rig.sheet->apply(gone);
        rig.settle();
        QVERIFY(!rig.sheet->review_box()->is_open());
        QCOMPARE(rig.sheet->status_line()->text(), QStringLiteral("The shop no longer sells that copy, so the review closed."));
        QCOMPARE(rig.count("shop_buy"), 0);
        rig.sheet->apply(v);
        rig.settle();
        rig.press(rig.find<QWidget>("ShopCard_s3")->findChild<TipButton*>("ShopBuy"));
        rig.press(rig.sheet->review_box()->primary_button());
        QCOMPARE(rig.ops.last(), (Dict{{"op", "shop_buy"}, {"id", "s3"}}));
    }

    void refine_tab()
    {
        Rig rig;
        rig.sheet->open_panel("refine");
        // Sized so that each row has one clear answer: 60 scrap at 25 a batch gives 2 full
        // batches, Steel comes with its inputs as a list and a batch count, and Bronze has its
        // inputs as a plain map with none of them in stock.
        rig.sheet->apply(obj(R"({"type":"industry","at_haven":true,"refine_batch":10,"refine_seconds":5,"renown":12,
            "refine":[{"ore":"hematite","label":"Hematite","have":25,"out":{"iron":20}},{"ore":"bauxite","label":"Bauxite","have":30,"out":{}}],
            "recycle":{"have":60,"batch":25,"yield":0.4,"out":{"iron":5,"nickel":5}},
            "materials":{"iron":30,"nickel":5,"hematite":25},"labels":{"iron":"Iron","nickel":"Nickel"},
            "kinds":{"iron":"element","nickel":"element","hematite":"ore"},
            "sell_all":{"Ore":{"stacks":1,"scrip":70000},"Refined":{"stacks":0,"scrip":0}},
            "alloys":[{"id":"steel","label":"Steel","inputs":[{"key":"iron","label":"Iron","need":10},{"key":"nickel","label":"Nickel","need":5}],"batches":10},
                      {"id":"bronze","label":"Bronze","inputs":{"copper":10,"tin":5}}],
            "lock_held":4,"lock_note":"Locks hold a line.","lock_wires":{"Uncommon":1,"Rare":3}})"));
        rig.settle();
        // The Scrap row, the primary on the first Refine all only.
        QCOMPARE(rig.find<TipLabel>("ScrapLine")->text(), QStringLiteral("2 batches of 25 → Iron 5, Nickel 5  ·  at once"));
        QList<TipButton*> refine = rig.find<QWidget>("OreCard")->findChildren<TipButton*>("RefineAll");
        QCOMPARE(refine.size(), 2);
        // The primary mark is a dynamic property on the button. Two ores can be refined here, but
        // only the first row's button may carry it.
        QVERIFY(refine[0]->property(IndustryPanel::PRIMARY).toBool());
        QVERIFY(!refine[1]->property(IndustryPanel::PRIMARY).toBool());
        rig.press(refine[0]);
        QCOMPARE(rig.ops.last(), (Dict{{"op", "refine"}, {"ore", "hematite"}}));
        rig.settle();
        // Fetched again since the sheet has been repainted. While one refine waits for its answer
        // the other ore's button is disabled too.
        refine = rig.find<QWidget>("OreCard")->findChildren<TipButton*>("RefineAll");
        QCOMPARE(refine[0]->text(), QStringLiteral("Sending"));
        QVERIFY(!refine[0]->isEnabled() && !refine[1]->isEnabled());
        QCOMPARE(rig.count("refine"), 1);
        // Steel: typed batches are sent; Bronze lacks both inputs and offers buy-all.
        QWidget* steel = rig.find<QWidget>("Alloy_steel");
        QCOMPARE(steel->findChild<TipLabel*>("Recipe")->text(), QStringLiteral("Iron 10 + Nickel 5"));
        QSpinBox* batches = steel->findChild<QSpinBox*>("Batches");
        // The limit is the batches value of the view. The stock listed would give a different
        // number, as 30 Iron at 10 a batch covers 3.
        QCOMPARE(batches->maximum(), 10);
        rig.press(batches);
        batches->selectAll();
        QTest::keyClicks(batches, "3");
        // Pressed right after typing, without Enter, so Make must pick up the 3 still being
        // edited.
        rig.press(steel->findChild<TipButton*>("Make"));
        QCOMPARE(rig.ops.last(), (Dict{{"op", "alloy"}, {"alloy", "steel"}, {"batches", 3}}));
        QWidget* bronze = rig.find<QWidget>("Alloy_bronze");
        TipButton* make = bronze->findChild<TipButton*>("Make");
        QVERIFY(!make->isEnabled());
        // The view has no label for copper or tin, so the tip shows the keys themselves with a
        // capital first letter.
        QVERIFY(make->toolTip().endsWith("not now: short of Copper, Tin."));
        QVERIFY(bronze->findChild<TipButton*>("BuyAll"));
        // Sell all asks first; the review sends once.
        QList<TipButton*> sells;
        // Hidden buttons are left out, which keeps the list in step with the groups on screen: Ore
        // first, then Refined.
        for (TipButton* b : rig.sheet->findChildren<TipButton*>("SellAll"))
            if (b->isVisible()) sells << b;
        QCOMPARE(sells.size(), 2);
        QVERIFY(sells[0]->toolTip().contains("70,000 Scrip"));
        // Refined has 0 stacks, so there is nothing to sell and the button is shown but disabled.
        QVERIFY(!sells[1]->isEnabled());
        rig.press(sells[0]);
        QCOMPARE(rig.sheet->review_box()->title_text(), QStringLiteral("Sell all Ore?"));
        QCOMPARE(rig.count("market_sell_group"), 0);
        rig.press(rig.sheet->review_box()->primary_button());
        QCOMPARE(rig.ops.last(), (Dict{{"op", "market_sell_group"}, {"group", "Ore"}}));
        // The Capital Bulkhead at the old price, short; the Lockwire words.
        TipButton* spool = rig.find<TipButton>("BuySpool");
        QCOMPARE(spool->text(), QStringLiteral("Buy a Capital Bulkhead for 40 Renown"));
        // The player has 12 Renown against a price of 40. The view names no price, so the 40 is
        // the panel's own figure.
        QVERIFY(!spool->isEnabled());
        QVERIFY(rig.find<TipLabel>("Lockwire")->toolTip().contains("3 on Rare"));
        // A reply ends the refine wait.
        rig.sheet->apply(rig.sheet->view());
        rig.settle();
        // Handing back the same view is enough to free the buttons: the wait ends with the arrival
        // of a reply and not with a change in its content.
        QVERIFY(rig.find<QWidget>("OreCard")->findChildren<TipButton*>("RefineAll")[0]->isEnabled());
    }

    // An alloy's buy-all card opens right under that alloy's row, above the next alloy.
    void alloy_buy_all_opens_under_its_row()
    {
        Rig rig;
        rig.sheet->open_panel("refine");
        // Bronze is listed first and lacks both inputs, while Steel's 10 Iron is covered by the 30
        // held. That leaves one buy-all to press and a row below it to measure against.
        rig.sheet->apply(obj(R"({"type":"industry","at_haven":true,"materials":{"iron":30},
            "alloys":[{"id":"bronze","label":"Bronze","inputs":{"copper":10,"tin":5}},
                      {"id":"steel","label":"Steel","inputs":{"iron":10}}]})"));
        rig.settle();
        rig.press(rig.find<QWidget>("Alloy_bronze")->findChild<TipButton*>("BuyAll"));
        QCOMPARE(rig.count("market_buy_all"), 1);
        Array lines;
        // The quote is made from the op just sent, so it matches whatever keys and amounts were
        // asked. Two lines at 10 each give the total of 20.
        for (const Var& i : rig.ops.last().get_array("items"))
            lines.append(Dict{{"key", i.get_text("key")}, {"want", i.get_int("qty")}, {"can", i.get_int("qty")}, {"cost", 10}});
        QVERIFY(rig.sheet->apply_buy_all(Dict{{"type", "buy_all"}, {"quote", true}, {"total", 20}, {"scrip", 500}, {"lines", lines}}));
        rig.settle();
        ReviewBox* card = rig.find<ReviewBox>("BuyAllCard");
        QVERIFY(card);
        // Positions are mapped to the sheet because the card and the rows need not share a parent.
        // The card's top must lie at or below Bronze's bottom edge, and its bottom at or above
        // Steel's top edge.
        const int top = card->mapTo(rig.sheet, QPoint(0, 0)).y();
        QWidget* bronze = rig.find<QWidget>("Alloy_bronze");
        QWidget* steel = rig.find<QWidget>("Alloy_steel");
        QVERIFY(top >= bronze->mapTo(rig.sheet, QPoint(0, bronze->height())).y());
        QVERIFY(card->mapTo(rig.sheet, QPoint(0, card->height())).y() <= steel->mapTo(rig.sheet, QPoint(0, 0)).y());
    }

    // Follows one apply through the bench: the kits refuse with a reason, the review opens, a
    // changed pick closes it, then it is sent, waits, and is released by a refusal or by an
    // answer.
    void workbench_apply_goes_through_its_review()
    {
        Rig rig;
        engine::settings().set(WorkbenchTab::SEEN, true);
        rig.sheet->open_panel("overview");
        rig.sheet->apply(obj(R"({"type":"industry","at_haven":true})"));
        rig.settle();
        rig.ops.clear();
        rig.press_tab(4);
        // The workbench tab has its own request and its own reply, so opening it must not ask for
        // the industry view as well.
        QCOMPARE(rig.count("workbench_view"), 1);
        QCOMPARE(rig.count("industry_view"), 0);
        // m1 has 2 open slots but just one line, and that one is locked, so one slot is empty for
        // the Retrofit Kit. There are enough kits and wires (4 Lockwire against 3 for Rare), so a
        // refusal below is about the line and not about the stock.
        rig.sheet->apply_workbench(obj(R"({"type":"workbench","bench":true,"fee":50,
            "mods":{"retrofit_kit":2,"rewire_kit":1,"lockwire":4},"lock_wires":{"Rare":3},
            "items":[{"id":"m1","name":"Pulse Laser","slot":"weapon","grade":"Rare","open_slots":2,"quality":72,"durability":64,
                      "open_lines":[{"label":"Volley","op":"percent","value":0.04,"type":"impact","locked":true}]},
                     {"id":"m2","name":"Shield Mk I","slot":"shield","grade":"Common"}]})"));
        rig.settle();
        rig.settle();
        // Nothing has been pressed in the list yet, so the first item is picked by itself.
        QCOMPARE(rig.sheet->workbench()->picked_id(), QStringLiteral("m1"));
        // Rewire on no line, then on the locked line: disabled with the reason.
        KitButton* rewire = rig.find<KitButton>("Kit_rewire_kit");
        QVERIFY(rewire && !rewire->isEnabled());
        QVERIFY(rewire->toolTip().contains("Pick an open line first."));
        rig.press(rig.find<TipButton>("OpenLine_0"));
        QCOMPARE(rig.sheet->workbench()->picked_line(), 0);
        QVERIFY(rig.find<KitButton>("Kit_rewire_kit")->toolTip().contains("That line is locked."));
        QVERIFY(rig.find<KitButton>("Kit_lockwire")->toolTip().contains("That line is already locked."));
        // Retrofit fills the empty slot: Apply opens the review and sends nothing.
        rig.press(rig.find<KitButton>("Kit_retrofit_kit"));
        TipButton* apply = rig.find<TipButton>("WorkbenchApply");
        QVERIFY(apply && apply->isEnabled());
        // Emptied before Apply so that the check below can ask for no ops at all, not just for no
        // workbench_apply.
        rig.ops.clear();
        rig.press(apply);
        QCOMPARE(rig.sheet->review_key(), QStringLiteral("workbench"));
        QCOMPARE(rig.sheet->review_box()->title_text(), QStringLiteral("Apply Retrofit Kit?"));
        QVERIFY(rig.ops.isEmpty());
        // Another module picked: the review closes with its sentence.
        rig.press(rig.find<TipButton>("WorkbenchRow_m2"));
        QVERIFY(!rig.sheet->review_box()->is_open());
        QCOMPARE(rig.sheet->status_line()->text(), QStringLiteral("The pick changed, so the review closed."));
        QCOMPARE(rig.count("workbench_apply"), 0);
        // Back on m1, Apply can be pressed without choosing the kit again: the kit pick outlived
        // both changes of module.
        rig.press(rig.find<TipButton>("WorkbenchRow_m1"));
        rig.press(rig.find<TipButton>("WorkbenchApply"));
        rig.press(rig.sheet->review_box()->primary_button());
        QCOMPARE(rig.count("workbench_apply"), 1);
        // The Retrofit Kit fills an empty slot and not an existing line, so it goes out with line
        // -1 even though an open line was pressed earlier.
        QCOMPARE(rig.ops.last(), (Dict{{"op", "workbench_apply"}, {"item", "m1"}, {"mod", "retrofit_kit"}, {"line", -1}}));
        // While it waits: rows and lines are disabled and Apply reads Applying.
        QVERIFY(rig.sheet->workbench()->waiting());
        rig.settle();
        QVERIFY(!rig.find<TipButton>("WorkbenchRow_m2")->isEnabled());
        QCOMPARE(rig.find<TipButton>("WorkbenchApply")->text(), QStringLiteral("Applying"));
        // A refusal of the op ends the wait.
        rig.sheet->op_refused("workbench_apply");
        rig.settle();
        QVERIFY(!rig.sheet->workbench()->waiting());
        QVERIFY(rig.find<TipButton>("WorkbenchRow_m2")->isEnabled());
        // A view that answers with an error posts it as a warning.
        rig.press(rig.find<TipButton>("WorkbenchApply"));
        rig.press(rig.sheet->review_box()->primary_button());
        // An answer with an error still counts as the answer: it ends the wait and goes to the
        // status line with the kind warn.
        rig.sheet->apply_workbench(obj(R"({"type":"workbench","bench":true,"error":"No empty line.","mods":{"retrofit_kit":1},
            "items":[{"id":"m1","name":"Pulse Laser","grade":"Rare","open_slots":2}]})"));
        QCOMPARE(rig.sheet->status_line()->text(), QStringLiteral("No empty line."));
        QCOMPARE(rig.sheet->status_line()->kind(), QStringLiteral("warn"));
        QVERIFY(!rig.sheet->workbench()->waiting());
    }

    // Goes narrow, wide and narrow again on one sheet, so that the tab strip has to move both ways
    // and still work after being moved.
    void narrow_stacks_the_tail()
    {
        Rig rig(600);
        rig.open_jobs();
        QVERIFY(rig.sheet->narrow());
        QVERIFY(rig.sheet->tab_row()->isVisible());
        QWidget* row = rig.find<QWidget>("Job_j1");
        QWidget* clock = rig.find<QWidget>("JobClock");
        QVERIFY(row && clock);
        // The clock stands on the tail line below the names.
        QVERIFY(clock->mapTo(row, QPoint(0, 0)).y() > 20);
        // The written refusal seen in the wide queue rows is left out at this width.
        QVERIFY(rig.find<QWidget>("MoveRefusal") == nullptr);
        // Wide again: the strip goes back inline and still switches tabs.
        rig.window.resize(1100, 820);
        rig.sheet->setGeometry(0, 0, 1100, 820);
        rig.frames(0.1);
        QVERIFY(!rig.sheet->tab_row()->isVisible());
        // The strip itself is moved into the head row, so the tab press below acts on the moved
        // widget.
        QVERIFY(rig.sheet->head_row()->isAncestorOf(rig.sheet->tab_strip()));
        rig.press_tab(2);
        QCOMPARE(rig.sheet->current_tab(), QStringLiteral("refine"));
        // Only the sheet is made narrow this time and the window stays at 1100, so the layout must
        // follow the sheet's own width.
        rig.sheet->setGeometry(0, 0, 600, 820);
        rig.frames(0.1);
        QVERIFY(rig.sheet->tab_row()->isVisible());
    }
};

// Supplies main with an application object, which the widgets need. The moc file is included after
// it because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(IndustryPanelTest)
#include "industry_panel_test.moc"
