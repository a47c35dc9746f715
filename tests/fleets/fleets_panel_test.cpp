// The stored fleets sheet from a snapshot with several fleets: totals, the filter, renaming,
// the fielded fleet, dock notices and lost ships; the reviews and their gone texts; the waits
// of sends and their result lines.

#include "fleets/fleets_panel.h"
#include "engine/json.h"
#include "kit/flow_box.h"
#include "kit/kit.h"
#include "kit/kit_list_filter.h"
#include "kit/platform.h"
#include "kit/review_box.h"
#include "kit/status_line.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QLayout>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Builds one ship row of a fleet. `alive` defaults to true, so a test passes false only to make a
// lost slot, as `world` does for "Anvil".
Dict ship(const QString& id, const QString& name, int cls, const QString& faction, bool alive = true)
{
    return Dict{{"id", id}, {"name", name}, {"class_id", cls}, {"faction", faction}, {"alive", alive}};
}

// Three fleets: "Main" fielded with a lost Cruiser, "Reserve" with one ship, "Spare" empty; two
// spares in the bay.
Dict world(bool docked = true)
{
    // `count` is 2 although `ships` has three entries: the lost "Anvil" is left out of `count` and
    // shows up in `lost` instead. A test that changes a ship's `alive` therefore has to adjust
    // these numbers by hand, since nothing here derives them.
    const Dict main{{"index", 0}, {"name", "Main"}, {"fielded", true}, {"count", 2}, {"lost", 1}, {"points", 20},
                    {"classes", Var(Array{Var(1), Var(1)})},
                    {"ships", Var(Array{Var(ship("s1", "Kestrel", 0, "humans")), Var(ship("s2", "Wren", 1, "raiders")),
                                        Var(ship("s3", "Anvil", 3, "humans", false))})}};
    // This row leaves out `fielded` and `lost`, and the next one has no `ships` either, so the
    // panel is also run on rows where those keys are absent.
    const Dict reserve{{"index", 1}, {"name", "Reserve"}, {"count", 1}, {"points", 2},
                       {"ships", Var(Array{Var(ship("s4", "Heron", 2, "sentries"))})}};
    const Dict empty{{"index", 2}, {"name", "Spare"}, {"count", 0}};
    // "Pike" has class 3, the class of the lost "Anvil", which is what makes a restock possible.
    // Its `key` ("h1") and its `index` (7) differ on purpose of the deploy order, which carries
    // both. "Gull" is marked `stowed`, so the bay holds one spare of each sort.
    const Array spares{Var(Dict{{"key", "h1"}, {"index", 7}, {"name", "Pike"}, {"class_id", 3}, {"points", 2}}),
                       Var(Dict{{"key", "h2"}, {"index", 8}, {"name", "Gull"}, {"class_id", 1}, {"stowed", true}})};
    // The rows are not in index order: position 0 is "Reserve", 1 is "Main" and 2 is "Spare".
    // Tests that edit `rows[1]` or `rows[2]` rely on these positions, while object names such as
    // "Fleet_0" use the `index` field. Three rows against a `limit` of 4 leave room for one more
    // fleet, and 4 stored against 40 leave the bay far from full.
    return Dict{{"docked", docked},
                {"slots", 3},
                {"log", Var(Array{Var("Welcome.")})},
                {"fleets", Var(Dict{{"rows", Var(Array{Var(reserve), Var(main), Var(empty)})},
                                    {"spares", Var(spares)},
                                    {"stored", 4},
                                    {"store_limit", 40},
                                    {"limit", 4}})}};
}

// Phone mode the way a phone build starts: a small forced view.
void set_phone(bool on)
{
    // The arguments are replaced before the reset and the view is applied last, so the phone state
    // is worked out from the new arguments and not from those of an earlier test. The state
    // belongs to the whole process, so a test that turns it on also has to turn it off.
    Platform::set_user_args(on ? QStringList{QStringLiteral("--view=900x500")} : QStringList{});
    Kit::_reset_phone();
    if (on) Kit::apply_view_arg(nullptr);
    // Confirms that the switch took effect. On a mismatch the running test is marked as failed,
    // but QVERIFY returns from this helper only and the caller goes on.
    QVERIFY(Kit::phone() == on);
}

// Searches all descendants and gives null when none matches. Names such as "Ship_1" or "Switch"
// can occur in several cards, so callers first find the card and then search inside it.
template <class T> T* named(QWidget* in, const QString& name) { return in->findChild<T*>(name); }

QString text_of(QWidget* in, const QString& name)
{
    auto* l = in->findChild<QLabel*>(name);
    return l ? l->text() : QStringLiteral("<none>");
}

// Applies `change` to the fleet rows of a snapshot and returns the result. Callers address rows by
// their position in the array, not by their `index` field.
Dict with_rows(Dict snap, const std::function<void(Array&)>& change)
{
    Dict block = snap.get_dict("fleets");
    Array rows = block.get_array("rows");
    change(rows);
    // The edits were made on local variables, so the rows have to go back into the block and the
    // block back into the snapshot, in this order.
    block.insert("rows", Var(rows));
    snap.insert("fleets", Var(block));
    return snap;
}

}  // namespace

// Each test opens its own panel through `open`, feeds it snapshots with `refresh` and reads the
// outcome from widgets found by object name. Qt Test runs the private slots, calls `init` before
// each one and each data row, and takes the rows from the slot with the `_data` suffix. Cards are
// looked up again after a refresh because it can replace them, while the status line and the
// review box are used across refreshes.
class FleetsPanelTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FleetsPanel> open(const Dict& snap, QList<Dict>* sent = nullptr, bool take = true)
    {
        // The returned pointer owns the panel, so it goes away at the end of the test, even when a
        // check returns early.
        auto panel = std::make_unique<FleetsPanel>();
        panel->resize(1000, 900);
        // Stands in for the owner that passes orders on: it records the order and answers `take`,
        // where false plays an owner that refuses it. The lambda keeps the raw `sent` pointer, so
        // the list must outlive the panel; tests declare `ops` before the panel, which destroys
        // the panel first.
        panel->send_order = [sent, take](const Dict& op) {
            if (sent) *sent << op;
            return take;
        };
        // The snapshot goes in before the panel is opened, so the first thing it shows is already
        // filled.
        panel->refresh(snap);
        panel->open_panel();
        return panel;
    }

private Q_SLOTS:
    // Also cleans up after a failed phone test: a failing check returns before the
    // `set_phone(false)` at its end, and phone mode would leak into the next test.
    void init() { set_phone(false); }

    void totals_order_and_fielded()
    {
        auto p = open(world());
        // The expected 4 equals the snapshot's `stored` value, the 3 its number of fleet rows. The
        // slots in use are 2, the `count` of the fielded "Main", and not 3, the live ships of all
        // fleets together.
        QCOMPARE(text_of(p.get(), "Kept"), QStringLiteral("4"));
        QCOMPARE(text_of(p.get(), "SlotsUsed"), QStringLiteral("2"));
        QCOMPARE(text_of(p.get(), "FleetsMade"), QStringLiteral("3"));
        // The fielded fleet comes first whatever the server's order, and carries the pill.
        QList<QWidget*> cards;
        // The underscore in the prefix matters: it keeps out names such as "FleetColumn" and
        // "FleetBody".
        for (QWidget* w : p->findChildren<QWidget*>())
            if (w->objectName().startsWith("Fleet_")) cards << w;
        QCOMPARE(cards.size(), 3);
        QWidget* first = cards.first();
        // The order of `findChildren` follows the object tree and says nothing about the screen,
        // so the topmost card is found by its y position. That is relative to the parent, which
        // works because the cards share one.
        for (QWidget* w : cards)
            if (w->y() < first->y()) first = w;
        QCOMPARE(first->objectName(), QStringLiteral("Fleet_0"));
        auto fielded_pill = [](QWidget* card) {
            for (QAbstractButton* b : card->findChildren<QAbstractButton*>())
                if (b->text() == "FIELDED") return true;
            return false;
        };
        QVERIFY(fielded_pill(named<QWidget>(p.get(), "Fleet_0")));
        QVERIFY(!fielded_pill(named<QWidget>(p.get(), "Fleet_1")));
        // Two rows marked fielded: the last one counts for the pill, the order and Restock.
        const Dict twice = with_rows(world(), [](Array& rows) {
            // `rows[2]` is "Spare". "Main" keeps its own flag, so two rows now claim to be
            // fielded.
            Dict r = rows[2].dict();
            r.insert("fielded", true);
            rows[2] = Var(r);
        });
        p->refresh(twice);
        QVERIFY(fielded_pill(named<QWidget>(p.get(), "Fleet_2")));
        QVERIFY(!fielded_pill(named<QWidget>(p.get(), "Fleet_0")));
        QVERIFY(!named<QWidget>(p.get(), "Restock"));  // the counting row has no lost slot
        // "Main" has lost its fielded status in the panel's eyes although its row still says so,
        // and is therefore offered the switch like any other fleet.
        QVERIFY(named<QWidget>(p.get(), "Fleet_0")->findChild<QWidget*>("Switch"));
    }

    void lost_ships_restock_and_dock_notice()
    {
        auto p = open(world());
        QWidget* main = named<QWidget>(p.get(), "Fleet_0");
        QVERIFY(main->findChild<QWidget*>("RemoveSlot"));
        auto* restock = main->findChild<TipButton*>("Restock");
        QVERIFY(restock);
        // The number on the button is the count of lost ships, here 1.
        QCOMPARE(restock->text(), QStringLiteral("Restock 1"));
        QVERIFY(restock->isEnabled());  // a plain Cruiser spare waits in the bay
        QVERIFY(!p->findChild<QWidget*>("DockNotice"));
        // Only `docked` differs from the first snapshot, so the changes below come from leaving
        // the dock and not from other data.
        p->refresh(world(false));
        main = named<QWidget>(p.get(), "Fleet_0");
        QVERIFY(!main->findChild<TipButton*>("Restock")->isEnabled());
        // Each card's notice names just the actions that card has. The fielded "Main" has no
        // Switch, and the empty, unfielded "Spare" has nothing to move, stow or restock.
        QCOMPARE(text_of(main, "DockNotice"), QStringLiteral("Docked at Haven only: Move, Stow, Restock."));
        QCOMPARE(text_of(named<QWidget>(p.get(), "Fleet_2"), "DockNotice"), QStringLiteral("Docked at Haven only: Switch."));
        QVERIFY(!main->findChild<QWidget*>("Stow")->isEnabled());
        // Removing a lost slot stays possible away from the dock, unlike the other actions on this
        // card.
        QVERIFY(main->findChild<QWidget*>("RemoveSlot")->isEnabled());
        QVERIFY(p->findChild<QWidget*>("NewFleetWhy"));
    }

    void filter_hides_ships_but_keeps_place_numbers()
    {
        auto p = open(world());
        auto* filter = p->findChild<KitListFilter*>();
        QVERIFY(filter);
        // The filter's keys are class ids written as text. "1" leaves "Wren" visible and hides
        // "Kestrel" with class 0.
        filter->pick("1");  // Frigate
        // The same data is fed in again so that the cards are built with the new filter.
        p->refresh(world());
        QWidget* main = named<QWidget>(p.get(), "Fleet_0");
        QVERIFY(!main->findChild<QWidget*>("Ship_1"));
        QVERIFY(main->findChild<QWidget*>("Ship_2"));  // Wren keeps its place number
        // The only ship of "Reserve" has class 2, so the whole card is filtered out and shows a
        // notice instead of rows.
        QVERIFY(named<QWidget>(p.get(), "Fleet_1")->findChild<QWidget*>("ListFilterEmpty"));
        filter->pick(KitListFilter::ALL);
        p->refresh(world());
    }

    void rename_data()
    {
        QTest::addColumn<QString>("typed");
        // An empty `sent` means that no order may go out. Three blanks count as nothing typed, yet
        // a blank in front of a real name is sent along with it: " Vanguard" is not trimmed.
        QTest::addColumn<QString>("sent");
        QTest::newRow("blank closes") << "   " << "";
        QTest::newRow("leading blank kept") << " Vanguard" << " Vanguard";
        QTest::newRow("long cut to 20") << "ABCDEFGHIJKLMNOPQRSTUVWXYZ" << "ABCDEFGHIJKLMNOPQRST";
    }
    void rename()
    {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        QList<Dict> ops;
        auto p = open(world(), &ops);
        // The first press opens the text box and sends nothing. The second press, further down,
        // either sends the name or just closes the box.
        p->press_rename(1);
        auto* field = named<QWidget>(p.get(), "Fleet_1")->findChild<QLineEdit*>("RenameField");
        QVERIFY(field);
        field->setFocus();
        auto* button = named<QWidget>(p.get(), "Fleet_1")->findChild<QAbstractButton*>("Rename");
        QCOMPARE(button->toolTip(), Kit::tip("Rename", "type a name in the box first; pressed with it empty, the box closes."));
        QTest::keyClicks(field, typed);
        // The tooltip follows the text while it is typed, without a refresh. For the blank row it
        // keeps the "box closes" wording, because a second press would do just that.
        QCOMPARE(button->toolTip(), Kit::tip("Rename", sent.isEmpty() ? "type a name in the box first; pressed with it "
                                                                         "empty, the box closes."
                                                                       : "gives this fleet the typed name."));
        p->press_rename(1);
        QVERIFY(!p->findChild<QLineEdit*>("RenameField"));
        if (sent.isEmpty()) {
            QVERIFY(ops.isEmpty());
            return;
        }
        QCOMPARE(ops.size(), 1);
        QCOMPARE(ops[0].get_text("op"), QStringLiteral("fleets_rename"));
        // The order names the fleet by its `index` field. "Reserve" has index 1 but sits at
        // position 0 of the rows, so mixing the two up would fail here.
        QCOMPARE(ops[0].get_int("fleet"), 1);
        QCOMPARE(ops[0].get_text("name"), sent);
    }

    void reviews_close_with_gone_text_data()
    {
        QTest::addColumn<QString>("kind");
        // The subject of the review as text: a spare's key for a deploy, a fleet index for a
        // delete, a ship id for a drop, and nothing for a restock.
        QTest::addColumn<QString>("arg");
        QTest::addColumn<QString>("anchor");
        QTest::addColumn<QString>("gone");
        QTest::newRow("restock") << "restock" << "" << "Fleet_0" << "Nothing is left to restock, so the review closed.";
        QTest::newRow("deploy") << "deploy" << "h1" << "SpareBay" << "That spare hull left the bay, so the review closed.";
        QTest::newRow("delete") << "delete" << "2" << "Fleet_2" << "That fleet changed, so the review closed.";
        QTest::newRow("drop") << "drop" << "s3" << "Fleet_0" << "That slot is no longer lost, so the review closed.";
    }
    void reviews_close_with_gone_text()
    {
        QFETCH(QString, kind);
        QFETCH(QString, arg);
        QFETCH(QString, anchor);
        QFETCH(QString, gone);
        auto p = open(world());
        // A delete review takes its fleet index as a number, while the data column holds text, so
        // "2" becomes 2 here. The other kinds get the text as it is.
        const Var a = kind == "delete" ? Var(arg.toInt()) : Var(arg);
        p->open_review(kind, a, anchor);
        QVERIFY(p->review_box()->is_open());
        // The review sits right under its anchor card.
        QWidget* under = named<QWidget>(p.get(), anchor);
        // The box is moved into the layout that holds its anchor, so the layout is reached through
        // the box's current parent.
        QLayout* body = p->review_box()->parentWidget()->layout();
        QCOMPARE(body->indexOf(p->review_box()), body->indexOf(under) + 1);
        // What makes each subject go away.
        Dict snap = world();
        if (kind == "deploy") {
            Dict block = snap.get_dict("fleets");
            // With no spares left, the key "h1" no longer matches anything.
            block.insert("spares", Var(Array()));
            snap.insert("fleets", Var(block));
        } else {
            snap = with_rows(snap, [&](Array& rows) {
                if (kind == "delete") {
                    // Gives the empty "Spare" one ship, which is a change the delete review does
                    // not survive.
                    Dict r = rows[2].dict();
                    r.insert("count", 1);
                    rows[2] = Var(r);
                } else {
                    // Restock and drop share one change: "Anvil" is alive again and `lost` falls
                    // to 0. Both are set so that the ship's own flag and the fleet's number agree.
                    Dict r = rows[1].dict();
                    r.insert("lost", 0);
                    Array ships = r.get_array("ships");
                    Dict s = ships[2].dict();
                    s.insert("alive", true);
                    ships[2] = Var(s);
                    r.insert("ships", Var(ships));
                    rows[1] = Var(r);
                }
            });
        }
        // The refresh alone has to notice that the subject is gone, close the box and post the
        // reason; the test presses nothing.
        p->refresh(snap);
        QVERIFY(!p->review_box()->is_open());
        QCOMPARE(p->status_line()->text(), gone);
        QVERIFY(p->review_kind().isEmpty());
    }

    void review_follows_the_snapshot()
    {
        QList<Dict> ops;
        auto p = open(world(), &ops);
        p->open_review("deploy", Var("h1"), "SpareBay");
        // `review_for` is static and works from the kind, the subject and a snapshot, so the rows
        // can be checked without reading widgets. The points go from the 20 of "Main" to 22,
        // because the spare "h1" costs 2.
        const Dict review = FleetsPanel::review_for("deploy", Var("h1"), world());
        QCOMPARE(review.get_array("rows")[2].array()[1].to_text(), QStringLiteral("20 → 22 of 24"));
        QVERIFY(p->review_box()->primary_button()->isEnabled());
        // Slots fill up while it is open: the primary disables with the reason.
        const Dict full = with_rows(world(), [](Array& rows) {
            // Raises the `count` of "Main" to 3, equal to the snapshot's `slots`. The spare still
            // exists, so the review stays open and only its button is blocked.
            Dict r = rows[1].dict();
            r.insert("count", 3);
            rows[1] = Var(r);
        });
        p->refresh(full);
        QVERIFY(p->review_box()->is_open());
        QVERIFY(!p->review_box()->primary_button()->isEnabled());
        QVERIFY(p->review_box()->note_text().contains("deploy slots 3 of 3"));
        // Going back to a free slot has to enable the button again, or the click below would send
        // nothing.
        p->refresh(world());
        p->review_box()->primary_button()->click();
        QCOMPARE(ops.size(), 1);
        // The order carries both the spare's `index` as `hull` and its `key`.
        QCOMPARE(ops[0], (Dict{{"op", "deploy"}, {"hull", 7}, {"key", "h1"}}));
        QCOMPARE(p->status_line()->text(), QStringLiteral("Deploy sent; waiting for the server."));
        // The restock review lists each lost ship with its verdict; undocked, it explains.
        p->refresh(world(false));
        p->open_review("restock", Var(), "Fleet_0");
        QCOMPARE(p->review_box()->title_text(), QStringLiteral("Restock Main"));
        QVERIFY(!p->review_box()->primary_button()->isEnabled());
        QVERIFY(p->review_box()->note_text().contains("Dock at Haven to change fleets."));
        // Uses the docked snapshot again: the lost "Anvil" has class 3 and is matched with the
        // spare "Pike" of the same class.
        const Dict restock_review = FleetsPanel::review_for("restock", Var(), world());
        QCOMPARE(restock_review.get_array("rows")[1].array()[1].to_text(), QStringLiteral("a spare Cruiser hull"));
    }

    void result_lines_and_refusals()
    {
        auto p = open(world());
        StatusLine* line = p->status_line();
        QWidget* main = named<QWidget>(p.get(), "Fleet_0");
        main->findChild<TipButton*>("Stow")->click();
        QCOMPARE(line->text(), QStringLiteral("Stow sent; waiting for the server."));
        Dict later = world();
        // Two lines are new since the send. The single open wait takes the first of them, and
        // "Other." is left unposted.
        later.insert("log", Var(Array{Var("Welcome."), Var("Kestrel stowed."), Var("Other.")}));
        p->refresh(later);
        QCOMPARE(line->text(), QStringLiteral("Kestrel stowed."));
        QVERIFY(!p->waits().waiting());
        // A refusal ends the wait; a later log line is not posted.
        named<QWidget>(p.get(), "Fleet_1")->findChild<TipButton*>("Switch")->click();
        // The refusal ends the wait and posts its text as a warning, so no wait is left for the
        // log line that follows.
        p->refuse("Not berthed.");
        QCOMPARE(line->text(), QStringLiteral("Not berthed."));
        QCOMPARE(line->kind(), QStringLiteral("warn"));
        // The log has moved on by one line: "Welcome." has dropped off the front and only
        // "Switched." is new. Without an open wait it must not replace the refusal.
        later.insert("log", Var(Array{Var("Kestrel stowed."), Var("Other."), Var("Switched.")}));
        p->refresh(later);
        QCOMPARE(line->text(), QStringLiteral("Not berthed."));
    }

    void two_same_word_sends_keep_their_own_waits()
    {
        auto p = open(world());
        FleetWaits& w = p->waits();
        StatusLine* line = p->status_line();
        // Calling `sent` directly returns the serial of each wait, which lets the test expire a
        // chosen one by hand instead of waiting for its timer.
        const int first = w.sent("Stow", world(), true);
        const int second = w.sent("Stow", world(), true);
        QVERIFY(first != second);
        // The first timer ends only the first wait: the second keeps its line.
        w.expire(first);
        // Both waits carry the same word and show the same text, so only the serial tells which
        // one is still open.
        QCOMPARE(w.open_serials(), QList<int>{second});
        QCOMPARE(line->text(), QStringLiteral("Stow sent; waiting for the server."));
        // The first result answers the second send; its own timer then clears nothing.
        Dict later = world();
        later.insert("log", Var(Array{Var("Welcome."), Var("Wren stowed.")}));
        p->refresh(later);
        QCOMPARE(line->text(), QStringLiteral("Wren stowed."));
        // The second wait has already ended with its result. Expiring it again must leave the
        // result on show.
        w.expire(second);
        QCOMPARE(line->text(), QStringLiteral("Wren stowed."));
        // Two open sends answered by two lines in one snapshot: both end.
        w.sent("Move", later, true);
        w.sent("Move", later, true);
        // After the old line two new ones follow, one for each open send. Both are posted in turn,
        // so the last one stays visible.
        later.insert("log", Var(Array{Var("Wren stowed."), Var("A moved."), Var("B moved.")}));
        p->refresh(later);
        QVERIFY(!w.waiting());
        QCOMPARE(line->text(), QStringLiteral("B moved."));
    }

    void a_send_the_root_refused_shows_refused()
    {
        QList<Dict> ops;
        // The false makes `send_order` record the order and refuse it.
        auto p = open(world(), &ops, false);
        named<QWidget>(p.get(), "Fleet_0")->findChild<TipButton*>("Stow")->click();
        // The order did reach `send_order` once; its answer is what turns the waiting line into a
        // warning and leaves no wait open.
        QCOMPARE(ops.size(), 1);
        QCOMPARE(p->status_line()->kind(), QStringLiteral("warn"));
        QCOMPARE(p->status_line()->text(), FleetWaits::refused_text("Stow"));
        QVERIFY(!p->waits().waiting());
    }

    void wait_line_clears_after_five_seconds_unless_replaced()
    {
        auto p = open(world());
        FleetWaits& w = p->waits();
        w.sent("Unfit", world(), true);
        // The timer runs in real time. The limit of 7000 ms leaves two seconds of slack over the
        // five seconds, and the check passes as soon as the wait ends.
        QTRY_VERIFY_WITH_TIMEOUT(!w.waiting(), 7000);
        QCOMPARE(p->status_line()->text(), QString());
        w.sent("Unfit", world(), true);
        p->status_line()->post("Other news.");
        // The refusal ends the second wait early and puts its own text on the line.
        p->refuse("No.");
        // 5200 ms is just past the moment the second send's timer would fire. If that timer
        // cleared the line without looking at its wait, "No." would be gone.
        QTest::qWait(5200);
        QCOMPARE(p->status_line()->text(), QStringLiteral("No."));
    }

    void full_bay_and_all_fleets()
    {
        Dict snap = world();
        Dict block = snap.get_dict("fleets");
        // Puts both numbers right at their limits: 40 stored of 40, and 3 fleets of 3. The second
        // half goes one step below each, 39 of 40 and 3 of 4, so both checks flip at the boundary.
        block.insert("stored", 40);
        block.insert("limit", 3);
        snap.insert("fleets", Var(block));
        auto p = open(snap);
        QVERIFY(p->findChild<QWidget*>("BayFull"));
        QVERIFY(!p->findChild<QWidget*>("NewFleet"));
        block.insert("stored", 39);
        block.insert("limit", 4);
        snap.insert("fleets", Var(block));
        p->refresh(snap);
        QVERIFY(!p->findChild<QWidget*>("BayFull"));
        QVERIFY(p->findChild<QWidget*>("NewFleet"));
    }

    // Which move control a ship row gets: one button per other fleet with 2 or 3 fleets on a
    // wide desktop sheet, else the picker, and none with a single fleet.
    void move_controls_data()
    {
        QTest::addColumn<int>("fleets");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<bool>("picker");
        QTest::newRow("two fleets") << 2 << 1000 << false << 1 << false;
        QTest::newRow("three fleets") << 3 << 1000 << false << 2 << false;
        // Together with the 559 row this pins the boundary: 560 still gets buttons, one pixel less
        // gets the picker. The phone row shows that a phone gets the picker even at 1000.
        QTest::newRow("three fleets at 560") << 3 << 560 << false << 2 << false;
        QTest::newRow("four fleets") << 4 << 1000 << false << 0 << true;
        QTest::newRow("narrow 559") << 3 << 559 << false << 0 << true;
        QTest::newRow("phone") << 3 << 1000 << true << 0 << true;
        QTest::newRow("one fleet") << 1 << 1000 << false << 0 << false;
    }
    void move_controls()
    {
        QFETCH(int, fleets);
        QFETCH(int, width);
        QFETCH(bool, phone);
        QFETCH(int, buttons);
        QFETCH(bool, picker);
        // Phone mode has to be set before the panel is created, so that it is built for that mode.
        set_phone(phone);
        const Dict snap = with_rows(world(), [fleets](Array& rows) {
            while (rows.size() > fleets) rows.removeLast();
            // Trimming from the end would leave "Reserve" as the single row, but the checks below
            // need a ship in "Fleet_0", so the row of "Main" replaces it.
            if (fleets == 1) {
                rows.clear();
                rows << world().get_dict("fleets").get_array("rows")[1];
            }
            // Runs for four fleets only. There `i` is 3, which gives index 8 and the name "Extra
            // 3", clear of the indexes 0 to 2 already in use.
            for (int i = int(rows.size()); i < fleets; ++i)
                rows << Var(Dict{{"index", i + 5}, {"name", QStringLiteral("Extra %1").arg(i)}, {"count", 0}});
        });
        auto p = open(snap);
        // The width is set before the refresh, so the rows are laid out for it at once.
        p->set_workspace_width(width);
        p->refresh(snap);
        QWidget* row = nullptr;
        // Every fleet with ships has a "Ship_1", so the right row is picked by its parent card.
        for (QWidget* w : p->findChildren<QWidget*>(QStringLiteral("Ship_1")))
            if (w->parentWidget()->objectName() == QStringLiteral("Fleet_0")) row = w;
        QVERIFY(row);
        QCOMPARE(int(row->findChildren<QAbstractButton*>(QStringLiteral("MoveTo")).size()), buttons);
        auto* pick = row->findChild<QComboBox*>(QStringLiteral("MoveTarget"));
        QCOMPARE(pick != nullptr, picker);
        QCOMPARE(row->findChild<QAbstractButton*>(QStringLiteral("MoveSelected")) != nullptr, picker);
        // On a phone the picker has a fixed size, 44 high.
        if (picker && phone) QCOMPARE(pick->size(), QSize(FleetsPanel::MOVE_PICK_W, 44));
        set_phone(false);
    }

    // The requests of the move controls: a button to an empty fleet sends the move at once, one to
    // a fleet with live ships opens the swap menu ("Move here" first), and the picker sends what is
    // picked with the button's word.
    void move_and_swap_requests_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("target");   // the button's text, or empty for the picker
        QTest::addColumn<QStringList>("items");  // the menu's or the picker's items
        // A position in `items`. It is -1 where a plain button sends at once and there is nothing
        // to choose.
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("wait");
        const QStringList menu{"Move here", "Swap with Heron"};
        // The picker lists the moves first and the swaps after them, so choice 1 is the move to
        // "Spare" and choice 2 the swap. "Spare" has no ships and offers no swap, and the ship's
        // own fleet is not a target.
        const QStringList picker{"Move to Reserve", "Move to Spare", "Swap with Heron (Reserve)"};
        QTest::newRow("to an empty fleet") << 1000 << "To Spare" << QStringList() << -1
                                           << R"({"op":"fleets_move","ship":"s1","fleet":2})" << "Move";
        QTest::newRow("menu: move here") << 1000 << "To Reserve" << menu << 0
                                         << R"({"op":"fleets_move","ship":"s1","fleet":1})" << "Move";
        QTest::newRow("menu: swap") << 1000 << "To Reserve" << menu << 1
                                    << R"({"op":"fleets_swap","ship":"s1","other":"s4"})" << "Swap";
        // A width of 500 is below the 560 boundary, so the row gets the picker instead of buttons.
        QTest::newRow("picker: move") << 500 << "" << picker << 1
                                      << R"({"op":"fleets_move","ship":"s1","fleet":2})" << "Move";
        QTest::newRow("picker: swap") << 500 << "" << picker << 2
                                      << R"({"op":"fleets_swap","ship":"s1","other":"s4"})" << "Swap";
    }
    void move_and_swap_requests()
    {
        QFETCH(int, width);
        QFETCH(QString, target);
        QFETCH(QStringList, items);
        QFETCH(int, choice);
        QFETCH(QString, op);
        QFETCH(QString, wait);
        QList<Dict> ops;
        auto p = open(world(), &ops);
        p->set_workspace_width(width);
        p->refresh(world());
        QWidget* row = nullptr;
        for (QWidget* w : p->findChildren<QWidget*>(QStringLiteral("Ship_1")))
            if (w->parentWidget()->objectName() == QStringLiteral("Fleet_0")) row = w;
        QVERIFY(row);
        if (!target.isEmpty()) {
            QAbstractButton* button = nullptr;
            // The move buttons share one object name and differ only in their text.
            for (QAbstractButton* b : row->findChildren<QAbstractButton*>(QStringLiteral("MoveTo")))
                if (b->text() == target) button = b;
            QVERIFY(button);
            button->click();
            if (items.isEmpty()) {
                QVERIFY(!p->swap_menu());
            } else {
                QMenu* menu = p->swap_menu();
                QVERIFY(menu);
                QCOMPARE(menu->objectName(), QStringLiteral("SwapMenu"));
                QStringList texts;
                for (QAction* a : menu->actions()) texts << a->text();
                QCOMPARE(texts, items);
                QVERIFY(ops.isEmpty());  // nothing goes before a pick
                // Triggering an action from code does not close its menu, so that is done
                // separately.
                menu->actions()[choice]->trigger();
                menu->close();
            }
        } else {
            auto* pick = row->findChild<QComboBox*>(QStringLiteral("MoveTarget"));
            QVERIFY(pick);
            QStringList texts;
            for (int i = 0; i < pick->count(); ++i) texts << pick->itemText(i);
            QCOMPARE(texts, items);
            QCOMPARE(pick->currentIndex(), 0);
            auto* go = row->findChild<QAbstractButton*>(QStringLiteral("MoveSelected"));
            // The first entry is a move and is preselected, so the button starts with "Move".
            // After a pick its text has to follow: choosing the swap entry turns it into "Swap".
            QCOMPARE(go->text(), QStringLiteral("Move"));
            pick->setCurrentIndex(choice);
            QCOMPARE(go->text(), wait);
            QVERIFY(pick->toolTip().startsWith(items[choice] + QStringLiteral(": ")));
            go->click();
        }
        QCOMPARE(ops.size(), 1);
        // Comparing the written JSON checks the keys, their order and the value types in one go,
        // and shows that no extra key is sent.
        QCOMPARE(engine::json::write_text(Var(ops[0])), op);
        QCOMPARE(p->status_line()->text(), QStringLiteral("%1 sent; waiting for the server.").arg(wait));
    }

    // Two columns from a layout width of 900 (not on a phone): fleet cards in the fleet column,
    // the spare bay, the New fleet card and the points note in the side column, Rename in the
    // card head; a deploy review sits under the spare bay there. Folded actions in a narrow pane.
    void two_column_layout_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<bool>("columns");
        QTest::addColumn<bool>("folded");
        // This row and the next pin the column boundary at 900. The phone rows show that a phone
        // never gets two columns, even at 1400, nor folded actions, even at 500.
        QTest::newRow("899") << 899 << false << false << false;
        QTest::newRow("900") << 900 << false << true << false;
        QTest::newRow("1400") << 1400 << false << true << false;
        QTest::newRow("phone 1400") << 1400 << true << false << false;
        QTest::newRow("pane 559") << 559 << false << false << true;
        QTest::newRow("phone pane 500") << 500 << true << false << false;
    }
    void two_column_layout()
    {
        QFETCH(int, width);
        QFETCH(bool, phone);
        QFETCH(bool, columns);
        QFETCH(bool, folded);
        set_phone(phone);
        auto p = open(world());
        p->set_workspace_width(width);
        p->refresh(world());
        QCOMPARE(p->two_columns(), columns);
        QCOMPARE(p->folded(), folded);
        QWidget* fleet_col = p->findChild<QWidget*>("FleetColumn");
        QWidget* side_col = p->findChild<QWidget*>("SideColumn");
        QCOMPARE(fleet_col != nullptr, columns);
        QCOMPARE(side_col != nullptr, columns);
        QWidget* main = named<QWidget>(p.get(), "Fleet_0");
        auto* rename = main->findChild<QAbstractButton*>("Rename");
        QVERIFY(rename);
        QWidget* actions = main->findChild<QWidget*>("Actions");
        // Without columns Rename is one of the action buttons; with columns it sits in the card
        // head, outside the "Actions" widget.
        QCOMPARE(actions->isAncestorOf(rename), !columns);
        // The kind of layout tells the folded form apart: only there are the actions laid out by a
        // `FlowBox`.
        QCOMPARE(dynamic_cast<FlowBox*>(actions->layout()) != nullptr, folded);
        QCOMPARE(main->findChild<QWidget*>("Summary") != nullptr, folded);
        QVERIFY(p->findChild<QWidget*>("PointsNote"));
        QCOMPARE(text_of(p.get(), "PointsNote"),
                 QStringLiteral("Command points: Patrol and Frigate 1, Destroyer 2, Cruiser 3, Carrier 4."));
        if (columns) {
            // The search covers only descendants of the given column, so finding a name there also
            // proves its place.
            for (const char* name : {"Fleet_0", "Fleet_1", "Fleet_2"}) QVERIFY(fleet_col->findChild<QWidget*>(name));
            for (const char* name : {"SpareBay", "NewFleetCard", "PointsNote"}) QVERIFY(side_col->findChild<QWidget*>(name));
        }
        // The deploy review sits right under the spare bay, in whichever column holds it.
        named<QWidget>(p.get(), "SpareBay")->findChild<QAbstractButton*>("Deploy")->click();
        QVERIFY(p->review_box()->is_open());
        QWidget* bay = named<QWidget>(p.get(), "SpareBay");
        QCOMPARE(p->review_box()->parentWidget(), bay->parentWidget());
        auto* lay = static_cast<QBoxLayout*>(bay->parentWidget()->layout());
        QCOMPARE(lay->indexOf(p->review_box()), lay->indexOf(bay) + 1);
        // On a phone the totals follow the fleet cards.
        if (phone) {
            auto* body = static_cast<QBoxLayout*>(p->findChild<QWidget*>("FleetBody")->layout());
            QVERIFY(body->indexOf(p->findChild<QWidget*>("Totals")) > body->indexOf(main));
            QVERIFY(p->findChild<QWidget*>("TotalsNote")->isHidden());
        }
        set_phone(false);
    }

    // A pane width change rebuilds only when the narrow, two-column or folded flag flips, once.
    void width_changes_rebuild_only_on_a_flip()
    {
        auto p = open(world());
        p->set_workspace_width(1000);
        p->refresh(world());
        // A `QPointer` turns null when its widget is deleted. A raw pointer could dangle, or match
        // a new card placed at the same address.
        QPointer<QWidget> before = named<QWidget>(p.get(), "Fleet_0");
        // 1000 and 950 both lie above 900 and 560, so no flag changes and the same card has to
        // survive.
        p->set_workspace_width(950);
        QCoreApplication::processEvents();
        QCOMPARE(named<QWidget>(p.get(), "Fleet_0"), before.data());
        // 850 drops below 900 and flips the two-column flag. 840 follows before any event is
        // handled and flips nothing more, so the two calls add up to one rebuild.
        p->set_workspace_width(850);
        p->set_workspace_width(840);
        QCOMPARE(named<QWidget>(p.get(), "Fleet_0"), before.data());  // laid out on the next idle step
        QCoreApplication::processEvents();
        QWidget* after = named<QWidget>(p.get(), "Fleet_0");
        QVERIFY(after != before.data());
        QVERIFY(!p->findChild<QWidget*>("Columns"));
        // A second rebuild left in the queue would run here and replace the card again.
        QCoreApplication::processEvents();
        QCOMPARE(named<QWidget>(p.get(), "Fleet_0"), after);
    }

    // The row trim: the scroll ends 2 px above the first row its bottom edge would cut; cards
    // taller than 72 px are never used.
    void row_trim_data()
    {
        QTest::addColumn<QList<QPointF>>("rows");  // (top, height)
        QTest::addColumn<double>("full");
        QTest::addColumn<int>("trim");
        // The trim is smaller than the depth of the cut: an edge at 120 is 20 px into the row at
        // 100 and gives 14.
        QTest::newRow("a ship row cut") << QList<QPointF>{{100, 34}} << 120.0 << 14;
        // An edge exactly on a row's top does not count as a cut.
        QTest::newRow("the edge on a row's top") << QList<QPointF>{{100, 34}} << 100.0 << 0;
        // The first row ends at 60 + 34 = 94 and the next starts at 100, so an edge at 96 falls in
        // the gap.
        QTest::newRow("the edge between rows") << QList<QPointF>{{60, 34}, {100, 34}} << 96.0 << 0;
        // The edge at 110 cuts both rows, 20 px into the one at 90 and 10 px into the one at 100.
        // The higher top decides, which gives the same 14 as the first case.
        QTest::newRow("the deepest cut wins") << QList<QPointF>{{90, 34}, {100, 20}} << 110.0 << 14;
        QTest::newRow("a tall card is no row") << QList<QPointF>{{0, 80}} << 50.0 << 0;
        // The edge is only 5 px into the row, and the result stays at 0 and does not go negative.
        QTest::newRow("a small cut") << QList<QPointF>{{130, 34}} << 135.0 << 0;
    }
    void row_trim()
    {
        QFETCH(QList<QPointF>, rows);
        QFETCH(double, full);
        QFETCH(int, trim);
        QList<QPair<double, double>> given;
        // The points serve as plain (top, height) carriers in the data table; `trim_for` takes
        // pairs, so they are converted here.
        for (const QPointF& r : rows) given << qMakePair(r.x(), r.y());
        QCOMPARE(FleetsPanel::trim_for(given, full), trim);
    }

    // The close button hides the sheet and says so.
    void close_button_hides_the_sheet()
    {
        auto p = open(world());
        // The spy has to exist before the click, as it records only signals sent after its
        // creation.
        QSignalSpy closed(p.get(), &FleetsPanel::closed);
        auto* close = p->findChild<QAbstractButton*>("Close");
        QVERIFY(close);
        close->click();
        // The panel is only hidden, not destroyed, and the signal comes exactly once.
        QVERIFY(p->isHidden());
        QCOMPARE(closed.count(), 1);
    }
};

// Supplies `main` with the application object that widgets need. The moc include after it is
// required because the `Q_OBJECT` class is defined in this source file and not in a header.
QTEST_MAIN(FleetsPanelTest)
#include "fleets_panel_test.moc"
