// The Tutorial and Factions tabs, the Warrant streak box and the territorial card, pressed at
// points of the sheet's window.
#include "engine/frame_loop.h"
#include "engine/json.h"
#include "kit/kit.h"
#include "kit/kit_style.h"
#include "kit/platform.h"
#include "kit/palette.h"
#include "kit/status_line.h"
#include "skills/factions_tab.h"
#include "skills/fronts_card.h"
#include "skills/quest_line.h"
#include "skills/quest_panel.h"
#include "skills/streak_box.h"
#include "skills/waypoint_marker.h"
#include "tests/support/click_at.h"
#include "tests/support/json_obj.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// The quest line that the Tutorial tests start from. Core is still open, yet `track` names "buy",
// a section of the category after it. In "basics" the first step is done and the second stands at
// 1 of 3, so core.basics.2 is the current step. The done and total numbers are given, not counted
// from the steps: "fight" says 0 of 2 and lists one. Tests parse a fresh Dict from this text, then
// change single keys such as core_done, so no test sees another's edits.
const char* QLINE = R"({"core_done":false,"track":"buy","cats":[
    {"id":"core","title":"Core","done":1,"total":4,"sections":[
        {"id":"basics","title":"Basics","done":1,"total":2,"steps":[{"id":"core.basics.1","title":"Undock","done":true},
                                                                    {"id":"core.basics.2","title":"Fly to the beacon","hint":"Click a cell.","count":3,"progress":1}]},
        {"id":"fight","title":"Fighting","done":0,"total":2,"steps":[{"id":"core.fight.1","title":"Shoot"}]}]},
    {"id":"trade","title":"Trade","done":0,"total":3,"sections":[
        {"id":"buy","title":"Buying","done":0,"total":3,"steps":[{"id":"trade.buy.1","title":"Buy ore","hint":"At a market."}]},
        {"id":"sell","title":"Selling","done":0,"total":1,"steps":[{"id":"trade.sell.1","title":"Sell ore"}]}]}]})";

// A panel in a shown window, with what it asks of the outside recorded in place of a server. A
// test feeds it a snapshot through open() or panel->refresh(), lets frames() run, presses a
// widget, then reads `sent`, `confused` or the widgets again. Nothing answers an order by itself:
// the test plays the server by refreshing with a changed snapshot.
struct Sheet {
    QWidget window;
    // Owned by `window` as its Qt child, so it goes when the window does and is not deleted here.
    QuestPanel* panel = nullptr;
    // Each order as its JSON text, in the order sent. Comparing the whole list also proves that no
    // further order went out.
    QStringList sent;
    int confused = 0;
    explicit Sheet(int width = 720)
    {
        window.resize(width + 40, 900);
        panel = new QuestPanel(&window);
        panel->setGeometry(0, 0, width, 900);
        // The callbacks are in place before the first refresh and capture `this`, so they write
        // into the lists of this one Sheet.
        panel->order_asked = [this](const Dict& op) { sent << QString::fromUtf8(engine::json::write(Var(op))); };
        panel->confused_asked = [this] { ++confused; };
        // The window has to be shown, because press() refuses a widget that is not visible on
        // screen.
        window.show();
    }
    void open(const Dict& snap, const QString& tab)
    {
        // The snapshot goes in before the tab is opened, so the tab has its data when the frames
        // run. The empty second argument of open_at() names no card; the_phone_locate() calls
        // open_at() itself to name one.
        panel->refresh(snap);
        panel->open_at(tab, "", false);
        frames(3);
    }
    // Runs n frames of a sixtieth of a second by hand, since initTestCase() sets the loop to
    // manual, then delivers the events Qt has posted meanwhile. Call it after a direct refresh()
    // or show_tab() and before reading widgets; open() and press() already do so.
    static void frames(int n = 2)
    {
        for (int i = 0; i < n; ++i) engine::FrameLoop::instance().run_frame(1.0 / 60);
        QCoreApplication::sendPostedEvents();
    }
    // Finds the first descendant with this object name that is not hidden within the panel, or
    // null. Hidden widgets of the same name are passed over. `in` narrows the search, but
    // visibility is still judged against the panel.
    template <typename T = QWidget>
    T* find(const QString& name, QWidget* in = nullptr) const
    {
        for (T* w : (in ? in : panel)->template findChildren<T*>(name))
            if (w->isVisibleTo(panel)) return w;
        return nullptr;
    }
    // Clicks the middle of a widget through the window, as a user would, and returns false for a
    // null or invisible one. Callers wrap it in QVERIFY, so a missing button fails the test at
    // that line. True means only that the click was made; a disabled button gives true as well.
    bool press(QWidget* w)
    {
        if (!w || !w->isVisible()) return false;
        // The click goes to a point of the window, so every scroll area around the widget is moved
        // until the widget is in view. Otherwise the point could lie outside the viewport and hit
        // something else.
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (auto* scroll = qobject_cast<QScrollArea*>(p)) scroll->ensureWidgetVisible(w);
        QCoreApplication::sendPostedEvents();
        // The centre is worked out only now, after the scrolling and the posted events, because
        // both can move the widget.
        click_at(&window, centre_in(w, &window));
        frames();
        return true;
    }
    // Looks a button up in the panel's own card table by card id and button name. An unknown card
    // or name gives null, which lets tests assert that a button is absent. Unlike find(), it does
    // not check visibility.
    QAbstractButton* button(const QString& card, const QString& name) const
    {
        const QuestPanel::Card* c = panel->card_of(card);
        return c ? c->buttons.value(name).data() : nullptr;
    }
    // Returns a label's text, or "(none)" when the card or the label is missing, so a comparison
    // fails with a readable value instead of following a null pointer. A hidden label still yields
    // its text.
    QString text_of(QWidget* card, const QString& name) const
    {
        auto* l = card ? card->findChild<QLabel*>(name) : nullptr;
        return l ? l->text() : QStringLiteral("(none)");
    }
};

// Parses `base` and sets one key on the result; a key that is already there gets the new value.
Dict with(const char* base, const char* key, const Var& v)
{
    Dict d = obj(base);
    d.insert(QString::fromLatin1(key), v);
    return d;
}

}  // namespace

// Qt Test runs the private slots one by one, and a slot named like another plus "_data" supplies
// its rows. Each test builds its own Sheet, so what they share is process-wide: the style, the
// frame loop, the palette's look and the phone view.
class QuestTabsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once, before any Sheet exists. With the loop set to manual, frames advance just where a
    // test calls run_frame() through Sheet::frames(), so results do not hang on real time.
    void initTestCase()
    {
        KitStyle::install();
        Kit::set_reduce_motion(true);
        engine::FrameLoop::instance().set_manual(true);
    }
    // Runs after each test and each data row, also when a check has failed and left the test
    // early. That is why the look that factions() turns on is turned off here and not at the end
    // of that test.
    void cleanup()
    {
        Pal::test_new_look(false);
        engine::FrameLoop::instance().reset();
    }

    // Core open: the second category is locked after Core, its sections Locked with Track and
    // Skip off; Core's first open section is tracked whatever `track` says; Core has no buttons.
    void a_locked_category_and_the_tracked_section()
    {
        Sheet s;
        s.open(with("{}", "qline", Var(obj(QLINE))), "tutorial");
        auto* head = s.find<QAbstractButton>("Cat_trade");
        QVERIFY(head);
        QCOMPARE(head->text(), QStringLiteral("Trade · after Core"));
        // A locked category can still be opened by its head. The press comes before the lookups of
        // its section cards below.
        QVERIFY(s.press(head));
        QWidget* buy = s.panel->card_of("ql:buy")->card;
        QCOMPARE(s.text_of(buy, "Status"), QStringLiteral("Locked"));
        QVERIFY(!s.button("ql:buy", "track")->isEnabled());
        QCOMPARE(s.button("ql:buy", "skip")->toolTip(), QStringLiteral("Skip: finish Core first."));
        // The step "Buy ore" does carry a hint, "At a market."; a locked section must not show it.
        QVERIFY(!buy->findChild<QLabel*>("StepHint"));
        QWidget* basics = s.panel->card_of("ql:basics")->card;
        QCOMPARE(s.text_of(basics, "Meta"), QStringLiteral("Tracked"));
        // The hint belongs to core.basics.2, the first step of the section that is not done.
        QCOMPARE(s.text_of(basics, "StepHint"), QStringLiteral("Click a cell."));
        QVERIFY(s.panel->card_of("ql:basics")->buttons.isEmpty());
        QCOMPARE(s.text_of(s.find("TutorialTop"), "TutorialLead"), QStringLiteral("Finish Core to open the other categories"));
        // The snapshot has no "fronts" block. text_of() gives "(none)" whether the card is missing
        // altogether or merely has no head.
        QCOMPARE(s.text_of(s.find("FrontsCard"), "FrontsHead"), QStringLiteral("(none)"));
    }

    // No part of the tab ever shows as a window of its own (which takes the focus away).
    void no_stray_windows()
    {
        // An event filter that notes the name of each widget shown as a top-level window. It needs
        // no Q_OBJECT, as it only overrides a virtual method.
        struct Stray : QObject {
            QWidget* main = nullptr;
            QStringList seen;
            bool eventFilter(QObject* o, QEvent* e) override
            {
                auto* w = o->isWidgetType() ? static_cast<QWidget*>(o) : nullptr;
                // A widget shown before it has a parent becomes a window of type Window, which is
                // the case looked for. Popups and tooltips have window types of their own and do
                // not count, nor does the test's main window.
                if (e->type() == QEvent::Show && w && w != main && w->isWindow() &&
                    (w->windowType() == Qt::Widget || w->windowType() == Qt::Window))
                    seen << w->objectName();
                // False lets the event go on to its receiver, so watching does not change what is
                // shown.
                return false;
            }
        } stray;
        Sheet s;
        stray.main = &s.window;
        // Installed on the application, the filter sees the events of all widgets, including those
        // made later. The Sheet has shown its window by now, and `main` is set first.
        qApp->installEventFilter(&stray);
        Dict line = obj(QLINE);
        s.open(Dict{{"qline", line}}, "tutorial");
        // Three changes are watched: the first opening, a refresh that finishes Core and adds a
        // fronts block, and the switch to another tab.
        line.insert("core_done", true);
        s.panel->refresh(Dict{{"qline", line}, {"fronts", Dict()}});
        s.panel->show_tab("factions");
        Sheet::frames();
        qApp->removeEventFilter(&stray);
        QVERIFY2(stray.seen.isEmpty(), qPrintable(stray.seen.join(' ')));
    }

    // Core done: Track then Skip on one section keeps one pending op; the log's next line
    // answers; the mark stays until the line changes; a skipped section offers Track only.
    void one_pending_op_per_section()
    {
        Dict line = obj(QLINE);
        line.insert("core_done", true);
        // The single line "a" is the log's starting point; a line added after it is what the panel
        // takes for the answer.
        Dict snap{{"qline", line}, {"log", Array{Var("a")}}};
        Sheet s;
        s.open(snap, "tutorial");
        // Buying is tracked: Skip only; Core sections carry none.
        QVERIFY(!s.button("ql:buy", "track"));
        QVERIFY(s.button("ql:buy", "skip"));
        QVERIFY(s.panel->card_of("ql:fight")->buttons.isEmpty());
        // Pressing Track on Selling shuts that button, while Skip on Buying stays open: the
        // pending mark belongs to one section.
        QVERIFY(s.press(s.button("ql:sell", "track")));
        QCOMPARE(s.sent, QStringList{R"({"op":"qline_track","section":"sell"})"});
        QVERIFY(!s.button("ql:sell", "track")->isEnabled());
        QVERIFY(s.button("ql:buy", "skip")->isEnabled());
        // The second press on the same section replaces the mark: Track opens again and Skip is
        // the one that waits.
        QVERIFY(s.press(s.button("ql:sell", "skip")));
        QVERIFY(s.button("ql:sell", "track")->isEnabled());
        QVERIFY(!s.button("ql:sell", "skip")->isEnabled());
        QCOMPARE(s.button("ql:sell", "skip")->toolTip(), QStringLiteral("Skip: sent; waiting for the server."));
        QCOMPARE(s.panel->status_line()->text(), QStringLiteral("Skip sent; waiting for the server."));
        // Only the log grows here; the quest line stays as it was. The status line shows the new
        // text, but Skip remains shut because the section itself has not changed.
        snap.insert("log", Array{Var("a"), Var("Selling set aside.")});
        s.panel->refresh(snap);
        Sheet::frames();
        QCOMPARE(s.panel->status_line()->text(), QStringLiteral("Selling set aside."));
        QVERIFY(!s.button("ql:sell", "skip")->isEnabled());
        // The changed line clears the mark.
        Array cats = line.get_array("cats");
        // The change is made from the inside out: `sell` goes back into the sections, these into
        // `trade`, that into the categories, and those into `line` and the snapshot. Leaving out
        // one step would keep "skipped" from reaching the panel.
        Dict trade = cats[1].dict();
        Array secs = trade.get_array("sections");
        Dict sell = secs[1].dict();
        sell.insert("skipped", true);
        secs[1] = Var(sell);
        trade.insert("sections", secs);
        cats[1] = Var(trade);
        line.insert("cats", cats);
        snap.insert("qline", line);
        s.panel->refresh(snap);
        Sheet::frames();
        // The card is looked up again after the refresh instead of keeping a pointer from before
        // it.
        QWidget* card = s.panel->card_of("ql:sell")->card;
        QCOMPARE(s.text_of(card, "Status"), QStringLiteral("Skipped"));
        QCOMPARE(s.text_of(card, "Objective"), QStringLiteral("Skipped; any progress still counts"));
        QVERIFY(s.button("ql:sell", "track")->isEnabled());
        QVERIFY(!s.button("ql:sell", "skip"));
    }

    // "I'm confused" sends once per tracked step and opens again on the next one.
    void confused_opens_on_a_new_step()
    {
        Sheet s;
        const Dict line = obj(QLINE);
        s.open(Dict{{"qline", line}}, "tutorial");
        auto* b = s.find<QAbstractButton>("Confused");
        QVERIFY(s.press(b));
        QCOMPARE(s.confused, 1);
        // The panel remembers the id of the step the press was made for, not just that a press
        // happened.
        QCOMPARE(s.panel->ql_confused(), QStringLiteral("core.basics.2"));
        // Looked up again, since the press and its frames may have put another button in place of
        // the old one.
        b = s.find<QAbstractButton>("Confused");
        QVERIFY(!b->isEnabled());
        QCOMPARE(s.text_of(s.find("TutorialTop"), "ConfusedNote"), QStringLiteral("Sent. It opens again on the next step."));
        // The tick reports core.basics.2 as done. That id is the one stored by the press, so once
        // another step is current the button is expected to open.
        const Dict next = QuestLine::apply_tick(line, obj(R"({"step":"core.basics.2","done":true})"));
        s.panel->refresh(Dict{{"qline", next}});
        Sheet::frames();
        QVERIFY(s.find<QAbstractButton>("Confused")->isEnabled());
    }

    // The ready finale: Claim waits for a picked faction that is offered, then sends it.
    void the_finale_claims_a_faction()
    {
        Dict line = obj(QLINE);
        line.insert("core_done", true);
        // `ready` opens the finale, and the list names the factions on offer; each is picked
        // through a button called "chip:" plus its name.
        line.insert("finale", obj(R"({"ready":true,"factions":["humans","raiders"]})"));
        Sheet s;
        s.open(Dict{{"qline", line}}, "tutorial");
        QAbstractButton* claim = s.button("finale", "claim");
        QVERIFY(claim && !claim->isEnabled());
        QCOMPARE(claim->toolTip(), QStringLiteral("Claim: pick a faction first."));
        QVERIFY(s.press(s.button("finale", "chip:raiders")));
        claim = s.button("finale", "claim");
        QVERIFY(claim->isEnabled());
        QCOMPARE(claim->toolTip(), QStringLiteral("Claim: claims 7 days of Premium and a Raider carrier."));
        // A second press on the picked chip takes the pick back, and Claim shuts again.
        QVERIFY(s.press(s.button("finale", "chip:raiders")));
        QVERIFY(!s.button("finale", "claim")->isEnabled());
        QVERIFY(s.press(s.button("finale", "chip:humans")));
        QVERIFY(s.press(s.button("finale", "claim")));
        // One entry in all: picking and unpicking chips sends nothing, and the claim carries the
        // last pick, "humans", not the earlier "raiders".
        QCOMPARE(s.sent, QStringList{R"({"op":"qline_finale","faction":"humans"})"});
        QVERIFY(!s.button("finale", "claim")->isEnabled());
    }

    // On a phone, the focused section's current step with a goal gets Locate; a press marks the
    // live goal, and the label then reads "Waypoint set".
    void the_phone_locate()
    {
        // The view size is given as a program argument, so the phone state is reset and read anew
        // from it. All this happens before the Sheet is built, and the panel is then checked for
        // the phone layout.
        Platform::set_user_args(QStringList{QStringLiteral("--view=900x500")});
        Kit::_reset_phone();
        Kit::apply_view_arg(nullptr);
        {
            // A throwaway widget to run the sync on; the block ends its life before the real
            // window is made.
            QWidget tree;
            Kit::sync_phone(&tree);
        }
        // Declared before the Sheet, so it is destroyed after it: the panel's callback holds a
        // reference to this marker.
        WaypointMarker marker;
        Dict line = obj(QLINE);
        Sheet s;
        s.panel->waypoint_asked = [&](const Dict& goal) { marker.set_goal(goal, "quest"); };
        Array cats = line.get_array("cats");
        Dict core = cats[0].dict();
        Array secs = core.get_array("sections");
        Dict basics = secs[0].dict();
        Array steps = basics.get_array("steps");
        Dict st = steps[1].dict();
        // The goal goes on core.basics.2, the current step, and is then written back level by
        // level as far as `line`.
        st.insert("goal", obj(R"({"layer":"surface","cell":[9,8],"label":"Beacon"})"));
        steps[1] = Var(st);
        basics.insert("steps", steps);
        secs[0] = Var(basics);
        core.insert("sections", secs);
        cats[0] = Var(core);
        line.insert("cats", cats);
        s.panel->refresh(Dict{{"qline", line}});
        // Naming "ql:basics" focuses that section, which Sheet::open() would not do.
        s.panel->open_at("tutorial", "ql:basics", false);
        Sheet::frames(3);
        QVERIFY(s.panel->phone_layout());
        auto* locate = s.find<QAbstractButton>("Locate");
        QVERIFY(locate);
        QCOMPARE(locate->text(), QStringLiteral("Locate"));
        QVERIFY(s.press(locate));
        QCOMPARE(marker.goal().cell, QPoint(9, 8));
        // No refresh comes between the press and the new label, so the text follows the marker's
        // goal and not a snapshot.
        Sheet::frames(2);
        QCOMPARE(s.find<QAbstractButton>("Locate")->text(), QStringLiteral("Waypoint set"));
        // The program arguments outlive this test, so they are emptied and the phone state reset
        // for the tests that follow.
        Platform::set_user_args(QStringList{});
        Kit::_reset_phone();
    }

    // Idle faction cards; the wide grid's columns for 2 and 5 entries.
    void factions_data()
    {
        QTest::addColumn<QString>("factions");
        QTest::addColumn<int>("columns");
        // Two entries make 2 columns; five make 3 columns, so the last row of the grid is not
        // full.
        QTest::newRow("two") << R"([{"faction":"raiders","found":true},{"faction":"sentries"}])" << 2;
        QTest::newRow("five") << R"([{"faction":"raiders","found":true},{"faction":"sentries"},{"faction":"humans"},{"faction":"breakers"},{"faction":"odd"}])" << 3;
    }
    void factions()
    {
        QFETCH(QString, factions);
        QFETCH(int, columns);
        Pal::test_new_look(true);
        // The default width of 720 is replaced by 1000, and the test then checks that the panel
        // counts as wide before it counts columns.
        Sheet s(1000);
        // The rows hold just the array, so it is wrapped into an object here. The temporary byte
        // array lives until obj() has returned, which keeps the pointer valid for the parse.
        const Dict board = obj((QStringLiteral(R"({"factions":)") + factions + "}").toUtf8().constData());
        s.open(Dict{{"board", board}}, "factions");
        QVERIFY(s.panel->wide());
        auto* grid = s.find("FactionGrid");
        QVERIFY(grid);
        QCOMPARE(static_cast<QGridLayout*>(grid->layout())->columnCount(), columns);
        QWidget* raider = s.panel->card_of("faction:raiders")->card;
        // Compared in lower case, so the letter case in which the label is drawn does not matter.
        QCOMPARE(s.text_of(raider, "Status").toLower(), QStringLiteral("no active quest"));
        QVERIFY(s.panel->card_of("faction:raiders")->buttons.isEmpty());
        // The entry is also checked without a widget. Without "found" the faction reads as locked
        // and undiscovered, with directions as its text; with "found" set the label becomes
        // "Raider quest". An entry's own "hint" is used as the text, as the "odd" faction shows.
        const Dict idle = FactionsTab::idle_entry(obj(R"({"faction":"raiders"})"));
        QCOMPARE(idle.get_text("label"), QStringLiteral("Raider, locked"));
        QCOMPARE(idle.get_text("display_state"), QStringLiteral("Undiscovered"));
        QCOMPARE(idle.get_text("text"), QStringLiteral("Find the Raider Enclave door."));
        QCOMPARE(FactionsTab::idle_entry(obj(R"({"faction":"raiders","found":true})")).get_text("label"), QStringLiteral("Raider quest"));
        QCOMPARE(FactionsTab::idle_entry(obj(R"({"faction":"odd","hint":"Look in Layer 4."})")).get_text("text"), QStringLiteral("Look in Layer 4."));
    }

    // The streak box on the Haven tab: the line, the offers' buttons, all off while a board
    // press waits; nothing sent on a legacy board.
    void warrant_streaks()
    {
        // One offer for each button text: owned and equipped gives "Equipped", owned only gives
        // "Use", and neither, at a cost of 40, gives "Buy · 40 points". `until` is in seconds
        // since 1970 and falls on the first second of 2026 in UTC.
        const char* board = R"({"answer":{"n":1},"streaks":{"count":3,"points":120,"next_points":40,"faction":"raiders","until":1767225600,
            "offers":[{"label":"Ace","item":"ace","owned":true,"equipped":true,"ready":true},
                      {"label":"Hunter","item":"hunter","owned":true,"ready":true},
                      {"label":"Skip a faction","item":"skip","cost":40,"ready":true,"id":"o3","faction":"raiders"}]}})";
        Sheet s;
        s.open(Dict{{"board", obj(board)}}, "haven");
        QWidget* box = s.find("StreakBox");
        QVERIFY(box);
        QCOMPARE(s.text_of(box, "StreakLine"), QStringLiteral("Warrant streak 3 · 120 points · Next +40"));
        QCOMPARE(s.text_of(box, "StreakBlocked"), QStringLiteral("Raider Warrants blocked until 2026-01-01 00:00:00 UTC."));
        QStringList labels;
        for (auto* b : box->findChildren<QAbstractButton*>("OfferButton")) labels << b->text();
        // The list stands in its own parentheses because the macro would otherwise split it at the
        // commas.
        QCOMPARE(labels, (QStringList{"Equipped", "Use", "Buy · 40 points"}));
        QVERIFY(s.press(box->findChildren<QAbstractButton*>("OfferButton").at(2)));
        QCOMPARE(s.sent, QStringList{R"({"op":"streak_buy","item":"skip","id":"o3","faction":"raiders"})"});
        QCOMPARE(s.panel->status_line()->text(), QStringLiteral("Streak offer sent; waiting for the server."));
        box = s.find("StreakBox");
        for (auto* b : box->findChildren<QAbstractButton*>("OfferButton")) QVERIFY(!b->isEnabled());
        // The board's answer frees them.
        Dict answered = obj(board);
        // The answer's number goes from 1 to 2. The offers stay the same, so the answer alone is
        // what opens the buttons and brings the note to the status line.
        answered.insert("answer", obj(R"({"n":2,"note":"Offer bought."})"));
        s.panel->refresh(Dict{{"board", answered}});
        Sheet::frames();
        QCOMPARE(s.panel->status_line()->text(), QStringLiteral("Offer bought."));
        QVERIFY(s.find("StreakBox")->findChildren<QAbstractButton*>("OfferButton").at(1)->isEnabled());
        // The box is the Haven tab's only.
        s.panel->show_tab("active");
        Sheet::frames();
        QVERIFY(!s.find("StreakBox"));
        // Legacy: nothing sent.
        s.sent.clear();
        Dict legacy = obj(board);
        legacy.insert("legacy", true);
        s.panel->refresh(Dict{{"board", legacy}});
        // Called directly, as the box is not on the tab now shown. The offer is marked ready, so
        // the legacy board is what holds the order back.
        s.panel->buy_streak(obj(R"({"item":"skip","ready":true})"));
        QVERIFY(s.sent.isEmpty());
    }

    // The territorial card's bands from the Fronts block.
    void fronts_data()
    {
        // `lines` are texts that must appear somewhere in the bands. `controls` is the full list
        // in order, with "(off)" added to a control that is not enabled.
        QTest::addColumn<QString>("fronts");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("controls");
        QTest::newRow("empty") << "{}" << QStringList{"Current region"} << QStringList{"Support control(off)", "Open neutral territory(off)"};
        // Fields left out read as plain values: no patrol counts gives "0 of 1", no work gives
        // "0.0 of 0.0". The stage counts from 0 in the data and from 1 on the card, and 0.42 is
        // shown as 42%. Begin is off here although can_assault is true.
        QTest::newRow("assignment held")
            << R"({"here":{"name":"Ashfall","can_assault":true,"assault_progress":0.42},"assignment":{"name":"Cinder","stage":0,"stages":3,"faction":"raiders"}})"
            << QStringList{"Neutralization 42%", "Cinder · Raider", "Stage 1 of 3 · patrols 0 of 1", "Territorial work 0.0 of 0.0"}
            << QStringList{"Begin regional assault(off)", "Report stage(off)", "Abandon assignment"};
        // A running assault turns the first control into Stop. The other two are off although both
        // can_ flags are true; this row also names no region.
        QTest::newRow("assault on") << R"({"here":{"name":"Ashfall","assault_active":true,"can_capture":true,"can_neutralize":true}})"
                                    << QStringList{"Neutralization 0%", "Ashfall"}
                                    << QStringList{"Stop regional assault", "Support control(off)", "Open neutral territory(off)"};
        // With a region and no assault the same two flags open both controls. Begin is off, as
        // can_assault is not given.
        QTest::newRow("open land") << R"({"here":{"name":"Ashfall","region":"r9","can_capture":true,"can_neutralize":true,"reason":"Tier 5 land."}})"
                                   << QStringList{"Ashfall", "Tier 5 land."} << QStringList{"Begin regional assault(off)", "Support control", "Open neutral territory"};
    }
    void fronts()
    {
        QFETCH(QString, fronts);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, controls);
        // The bands come straight from a snapshot, so no Sheet or window is needed here.
        const auto bands = FrontsCard::bands(Dict{{"fronts", obj(fronts.toUtf8().constData())}}, "humans", false);
        QStringList all_lines, all_controls;
        for (const auto& b : bands) {
            all_lines << b.lines;
            for (const auto& c : b.controls) all_controls << c.label + (c.enabled ? "" : "(off)");
        }
        for (const QString& l : lines) QVERIFY2(all_lines.contains(l), qPrintable(l + " in " + all_lines.join(" | ")));
        QCOMPARE(all_controls, controls);
        // A snapshot without a "fronts" block has no bands at all, unlike the "empty" row, whose
        // block is there but holds nothing.
        QVERIFY(FrontsCard::bands(Dict(), "humans", false).isEmpty());
    }

    // One front press until the next snapshot; Open neutral always sends "humans"; the picked
    // faction goes with Support control.
    void front_presses()
    {
        const Dict snap = obj(R"({"fronts":{"here":{"name":"Ashfall","region":"r9","can_capture":true,"can_neutralize":true}}})");
        Sheet s;
        s.open(snap, "factions");
        // Picked before the first press, so the first order shows that Open neutral ignores the
        // pick and the last one that Support control uses it.
        s.panel->set_front_faction("sentries");
        Sheet::frames();
        QVERIFY(s.press(s.find("Front_neutral")));
        QCOMPARE(s.sent, QStringList{R"({"op":"front_accept","region":"r9","faction":"humans","neutralize":true})"});
        QVERIFY(!s.find<QAbstractButton>("Front_support")->isEnabled());
        // A different order, given past the buttons, is dropped too while the first one waits: the
        // count stays at 1.
        s.panel->press_front(obj(R"({"op":"front_hand_in"})"));
        QCOMPARE(s.sent.size(), 1);
        // The very same snapshot is enough to end the wait; nothing in it has to differ.
        s.panel->refresh(snap);
        Sheet::frames();
        QVERIFY(s.press(s.find("Front_support")));
        QCOMPARE(s.sent.last(), QStringLiteral(R"({"op":"front_accept","region":"r9","faction":"sentries","neutralize":false})"));
    }
};

// Makes the QApplication that the widgets need and runs the slots. The .moc file is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(QuestTabsTest)
#include "quest_tabs_test.moc"
