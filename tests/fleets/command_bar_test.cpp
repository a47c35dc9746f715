// The command bar: its chips per fleet, the armed Gather and Assign, orders and fire words, the
// exact requests each press sends, wing flashes, compact mode, the layout editor's scaled and
// faded look, the "+ New wing" button and the wing menu.

#include "fleets/command_bar.h"
#include "fleets/command_chip.h"
#include "fleets/fleet_keys.h"
#include "fleets/new_wing_button.h"
#include "fleets/ship_tile.h"
#include "engine/frame_loop.h"
#include "engine/json.h"
#include "kit/tip_label.h"
#include "map/touch_input.h"

#include <QAction>
#include <QLabel>
#include <QMimeData>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Wraps plain strings as the array Var a snapshot holds, for a wing's member list and for the
// picked slots passed as sel. An empty list gives an empty array, not a null value.
Var ids(const QStringList& list)
{
    Array a;
    for (const QString& s : list) a << Var(s);
    return Var(a);
}

// Starts from the extra fields and writes members and present last, so those two win over the same
// keys in more. The present count is given apart from the members; nothing here checks that the
// two agree.
Dict wing(const QStringList& members, qint64 present, const Dict& more = {})
{
    Dict w = more;
    w.insert("members", ids(members));
    w.insert("present", present);
    return w;
}

// The three flags are positional and easy to swap: selected marks the active ship, picked a ship
// chosen for an order, and alive false a lost one. The wing slot is text such as "1", matching the
// keys of the wings Dict.
Dict ship(const QString& id, const QString& wing_slot, bool selected = false, bool picked = false, bool alive = true)
{
    return Dict{{"id", id}, {"wing", wing_slot}, {"selected", selected}, {"picked", picked}, {"alive", alive}};
}

// Ships sit at the top level of the snapshot while the wings, the picked slots and the one-wing
// flag sit under "fleet". The default sel is an empty array, which the bar shows as All wings.
Dict snap_of(const Array& ships, const Dict& wings, const Var& sel = Var(Array{}), bool one = false)
{
    return Dict{{"ships", Var(ships)},
                {"fleet", Var(Dict{{"wings", Var(wings)}, {"wing_sel", sel}, {"one_wing", one}})}};
}

// The width of what a widget paints in a colour well away from its corner's: its words and
// marks, not the soft edge of its box.
int ink_width(QWidget* w)
{
    // Grabbing renders the widget into an image of its own, so neighbours never add to the
    // measured ink.
    const QImage img = w->grab().toImage();
    const QColor ground = img.pixelColor(0, 0);
    // A pixel counts as ink when its largest red, green or blue difference from the corner exceeds
    // 60. A blend that differs by 60 or less in each channel is ignored.
    auto far = [&ground](const QColor& c) {
        return std::max({std::abs(c.red() - ground.red()), std::abs(c.green() - ground.green()),
                         std::abs(c.blue() - ground.blue())}) > 60;
    };
    // The bounds start crossed, lo at the width and hi at -1, so a widget without ink ends with hi
    // < lo and measures 0. Ink in a single column gives lo equal to hi, hence the + 1.
    int lo = img.width(), hi = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (far(img.pixelColor(x, y))) lo = std::min(lo, x), hi = std::max(hi, x);
    return hi < lo ? 0 : hi - lo + 1;
}

// Every request and wing tap the bar emits, as compact JSON.
struct Log {
    QStringList lines;
    // Records only what is emitted after it is built, so tests make it after the setup sync. Both
    // lambdas hold this object's address with the bar as context, so the log must stay in place
    // and the bar must not emit once it is gone.
    explicit Log(CommandBar& bar)
    {
        // The whole order is kept as one JSON string, so a comparison fails on an extra field, a
        // missing one, a changed value type or another key order.
        QObject::connect(&bar, &CommandBar::order_asked, &bar,
                         [this](const Dict& op) { lines << QString::fromUtf8(engine::json::write(Var(op))); });
        QObject::connect(&bar, &CommandBar::wing_asked, &bar,
                         [this](const QString& slot, const QString& mode) { lines << "wing " + slot + " " + mode; });
    }
};

}  // namespace

// Each private slot runs as its own test with a fresh bar. A slot whose name ends in _data fills
// the table for the slot of the same name without that ending, which then runs once per row.
class CommandBarTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test and each data row. With the frame loop in manual mode, the flash test
    // moves time on itself through run_frame, so its result does not hang on the speed of the
    // machine.
    void init() { engine::FrameLoop::instance().set_manual(true); }
    // The key lookups are shared by all bars, so they are emptied after each test, even a failed
    // one. Otherwise the keys installed by key_words would show up in the labels other tests
    // compare.
    void cleanup() { FleetKeys::install({}, {}); }

    void chips_per_fleet()
    {
        CommandBar bar;
        QCOMPARE(bar.target_line()->text(), QString());  // before the first snapshot
        const Array ships{Var(ship("a", "1")), Var(ship("b", "1")), Var(ship("c", "2"))};
        // Wing 1 sets every optional field and Wing 2 only held, so the tooltips below cover both
        // the given values and the defaults. Wing 3 has no entry at all and must still read as
        // empty.
        const Dict wings{{"1", Var(wing({"a", "b"}, 2, Dict{{"order", "follow"}, {"hull", 0.873}, {"hostiles", 2},
                                                            {"focus", "n1"}}))},
                         {"2", Var(wing({"c"}, 1, Dict{{"held", 1}}))}};
        bar.sync(snap_of(ships, wings));
        QCOMPARE(bar.target_line()->text(), QStringLiteral("→ All wings: 3 ships"));
        QVERIFY(bar.all_chip()->isChecked());
        // This bar is never shown, so isVisible would be false for every child. isHidden tells
        // whether the chip itself was hidden, which is what the test is after.
        QVERIFY(bar.assign_chip()->isHidden());
        // Traces the fields in order: present 2 gives "2 ships", hull 0.873 gives "87%", hostiles
        // 2 gives "!2", and a non-empty focus gives "aim". The missing stance reads as Engage in
        // the next check.
        QVERIFY(bar.wing_chip("1")->toolTip().startsWith("Wing 1 · 2 ships · Follow · 87% · !2 · aim. "));
        QVERIFY(bar.wing_chip("1")->toolTip().endsWith(" Fire: Engage. 2 hostiles in its sector."));
        // With no order and no hull given, the wing reads as Hold position at 0%. A present count
        // of 1 takes the singular "ship", and held 1 adds HELD.
        QVERIFY(bar.wing_chip("2")->toolTip().startsWith("Wing 2 · 1 ship · Hold position · 0% · HELD. "));
        QVERIFY(bar.wing_chip("3")->toolTip().endsWith(" It is empty: pick a ship and press + New wing under the fleet list."));
        // Picked wings and picked ships.
        bar.sync(snap_of(ships, wings, ids({"2"})));
        QVERIFY(bar.wing_chip("2")->isChecked() && !bar.wing_chip("1")->isChecked() && !bar.all_chip()->isChecked());
        QCOMPARE(bar.target_line()->text(), QStringLiteral("→ Wing 2: 1 ship"));
        // Both wings are selected here, yet the target line counts the picked ships: picked ships
        // take precedence over picked wings when naming who gets the order.
        bar.sync(snap_of(Array{Var(ship("a", "1", false, true)), Var(ship("b", "1", false, true))}, wings, ids({"1", "2"})));
        QCOMPARE(bar.target_line()->text(), QStringLiteral("→ 2 picked"));
        QVERIFY(!bar.assign_chip()->isHidden());
        // One-wing mode: Wing 1 alone, All pressed for ["1"], Assign hidden even with picked ships.
        bar.sync(snap_of(Array{Var(ship("a", "1", false, true))}, wings, ids({"1"}), true));
        // Outside one-wing mode a selection of ["2"] released the All chip; here ["1"] keeps it
        // pressed, since Wing 1 is the only wing on offer.
        QVERIFY(bar.all_chip()->isChecked());
        QVERIFY(bar.one_wing_chip()->isChecked());
        QVERIFY(bar.assign_chip()->isHidden());
        QVERIFY(!bar.wing_chip("1")->isHidden() && bar.wing_chip("2")->isHidden());
    }

    // The fleet entry is a string instead of a Dict and the ships key is absent. The bar must fall
    // back to an empty fleet with no wing picked rather than fail on the wrong type.
    void a_snapshot_without_a_fleet()
    {
        CommandBar bar;
        bar.sync(Dict{{"fleet", "broken"}});
        QVERIFY(bar.all_chip()->isChecked());
        QCOMPARE(bar.target_line()->text(), QStringLiteral("→ All wings: 0 ships"));
        QVERIFY(bar.selected_wings().isEmpty());
    }

    void fire_chips_follow_the_picked_wings()
    {
        CommandBar bar;
        // Wing 1 carries no stance and counts as engage, while Wing 2 says hold. Picking both
        // therefore gives a mixed state without spelling out the default.
        const Dict wings{{"1", Var(wing({"a"}, 1))}, {"2", Var(wing({"b"}, 1, Dict{{"stance", "hold"}}))}};
        bar.sync(snap_of(Array{}, wings, ids({"1", "2"})));
        // When the picked wings disagree neither chip is pressed, because either one would be
        // untrue for one of the wings. The tag and its tooltip carry the difference instead.
        QVERIFY(!bar.fire_chip("engage")->isChecked() && !bar.fire_chip("hold")->isChecked());
        QCOMPARE(bar.fire_tag()->text(), QStringLiteral("Fire≠"));
        QVERIFY(!bar.fire_tag()->toolTip().isEmpty());
        bar.sync(snap_of(Array{}, wings, ids({"1"})));
        QVERIFY(bar.fire_chip("engage")->isChecked() && !bar.fire_chip("hold")->isChecked());
        QCOMPARE(bar.fire_tag()->text(), QStringLiteral("Fire"));
    }

    void presses_send_exact_requests_data()
    {
        // The control column holds the Qt object name of the chip, which is how the test finds it.
        // Renaming a chip in the bar breaks the row even when its behaviour stays the same.
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("mods");
        QTest::addColumn<QStringList>("sent");
        const int left = Qt::LeftButton;
        // The chip's action is named "stand" but the request says "hold". The Hold fire chip sends
        // "hold" too, as a stance under another op, so the two must not be mixed up.
        QTest::newRow("Hold position") << "Order_stand" << left << 0 << QStringList{R"({"op":"order","kind":"hold"})"};
        QTest::newRow("Follow") << "Order_follow" << left << 0 << QStringList{R"({"op":"order","kind":"follow"})"};
        QTest::newRow("Retreat") << "Order_retreat" << left << 0 << QStringList{R"({"op":"order","kind":"retreat"})"};
        // Gather needs a target wing before it is an order, so the press alone must leave the log
        // empty.
        QTest::newRow("Gather only arms") << "Order_regroup" << left << 0 << QStringList{};
        QTest::newRow("Hold fire") << "Fire_hold" << left << 0 << QStringList{R"({"op":"stance","stance":"hold"})"};
        QTest::newRow("One wing") << "OneWing" << left << 0 << QStringList{R"({"op":"wing_mode","one":true})"};
        // All is sent as a tap on slot 0, which is no real wing.
        QTest::newRow("All") << "AllWings" << left << 0 << QStringList{"wing 0 select"};
        QTest::newRow("wing tap") << "Wing2" << left << 0 << QStringList{"wing 2 select"};
        QTest::newRow("Shift adds") << "Wing2" << left << int(Qt::ShiftModifier) << QStringList{"wing 2 add"};
        // No ship is picked in this test's snapshot, yet the assign tap is still emitted: a Ctrl
        // or right press reports the wish without looking for ships to move.
        QTest::newRow("Ctrl assigns") << "Wing2" << left << int(Qt::ControlModifier) << QStringList{"wing 2 assign"};
        QTest::newRow("right assigns") << "Wing3" << int(Qt::RightButton) << 0 << QStringList{"wing 3 assign"};
    }
    void presses_send_exact_requests()
    {
        QFETCH(QString, control);
        QFETCH(int, button);
        QFETCH(int, mods);
        CommandBar bar;
        bar.sync(snap_of(Array{Var(ship("a", "1"))}, Dict{{"1", Var(wing({"a"}, 1))}}));
        bar.show();
        Log log(bar);
        // The lookup matches both type and name, so a missing chip gives null, and the check after
        // it ends the row before the click can use that pointer.
        auto* chip = bar.findChild<CommandChip*>(control);
        QVERIFY(chip);
        QTest::mouseClick(chip, Qt::MouseButton(button), Qt::KeyboardModifiers(mods));
        QTEST(log.lines, "sent");
    }

    // With touch input a finger held on a wing chip assigns the picked ships to that wing; a
    // quick tap picks it; an order chip tapped sends its order once the finger lifts.
    void a_finger_holds_a_wing_chip_to_assign()
    {
        TouchInput touch;
        // The touch input becomes the shared current one, by pointer to a local of this test. It
        // is set before the bar is built so that it is in place for every event that follows.
        TouchInput::set_current(&touch);
        touch.instant = true;
        // The clock is a plain field moved by hand, so the length of a press is exact and the test
        // never waits.
        touch.now_ms = 1000;
        CommandBar bar;
        bar.sync(snap_of(Array{Var(ship("a", "1"))}, Dict{{"1", Var(wing({"a"}, 1))}}));
        bar.show();
        Log log(bar);
        // As the client does: the touch input sees each event before the chip.
        auto send = [&](QWidget* w, QEvent::Type type) {
            const QPointF at(w->width() / 2.0, w->height() / 2.0);
            // As in a real Qt event, a release names the button that caused it but lists no button
            // as still down, while a press lists the left one.
            QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            touch.observe(&e);
            QCoreApplication::sendEvent(w, &e);
        };
        send(bar.wing_chip("3"), QEvent::MouseButtonPress);
        // A finger going down decides nothing yet, as it may turn into a hold or a tap.
        QVERIFY(log.lines.isEmpty());
        // Ten milliseconds past the limit makes this a long press. The poll lets the touch input
        // notice the passed time while the finger is still down and no event arrives.
        touch.now_ms += TouchInput::LONG_MS + 10;
        touch.poll();
        send(bar.wing_chip("3"), QEvent::MouseButtonRelease);
        // The list is compared after the release, so it also proves that lifting the finger from a
        // hold does not add a "wing 3 select".
        QCOMPARE(log.lines, QStringList{"wing 3 assign"});
        log.lines.clear();
        send(bar.wing_chip("2"), QEvent::MouseButtonPress);
        // 100 ms is short enough for a tap, so the release picks the wing instead of assigning to
        // it.
        touch.now_ms += 100;
        send(bar.wing_chip("2"), QEvent::MouseButtonRelease);
        QCOMPARE(log.lines, QStringList{"wing 2 select"});
        log.lines.clear();
        auto* follow = bar.findChild<CommandChip*>("Order_follow");
        send(follow, QEvent::MouseButtonPress);
        touch.now_ms += 100;
        send(follow, QEvent::MouseButtonRelease);
        QCOMPARE(log.lines, QStringList{R"({"op":"order","kind":"follow"})"});
        // The shared pointer refers to a local, so it is cleared before that object is destroyed
        // at the end of the scope.
        TouchInput::set_current(nullptr);
    }

    void a_double_click_views_the_wing()
    {
        CommandBar bar;
        bar.show();
        Log log(bar);
        QTest::mouseDClick(bar.wing_chip("2"), Qt::LeftButton);
        // A double click also contains ordinary presses, which may log a pick of the wing first.
        // Only the presence of the view request is checked, not the whole list.
        QVERIFY(log.lines.contains("wing 2 view"));
    }

    void armed_gather_and_assign()
    {
        CommandBar bar;
        bar.sync(snap_of(Array{Var(ship("a", "1", false, true))}, Dict{{"1", Var(wing({"a"}, 1))}}));
        bar.show();
        Log log(bar);
        bar.arm_gather();
        QCOMPARE(bar.target_line()->text(), QStringLiteral("Gather: tap the wing to gather on. Esc cancels."));
        // Escape: nothing sent, the target text is back.
        QVERIFY(bar.disarm());
        QVERIFY(!bar.disarm());
        QCOMPARE(bar.target_line()->text(), QStringLiteral("→ 1 picked"));
        QVERIFY(log.lines.isEmpty());
        // Armed, then a tap on Wing 3: one gather order and no wing tap.
        QTest::mouseClick(bar.order_chip("regroup"), Qt::LeftButton);
        QVERIFY(bar.gather_armed());
        // Shift is held on purpose: without Gather armed this click would log "wing 3 add". The
        // armed state wins over the modifier, and the empty Wing 3 is still accepted as a target.
        QTest::mouseClick(bar.wing_chip("3"), Qt::LeftButton, Qt::ShiftModifier);
        QCOMPARE(log.lines, (QStringList{R"({"op":"order","kind":"gather","target":"3"})"}));
        // Assign serves the next wing key with an assign tap; a right press does not serve it.
        log.lines.clear();
        QTest::mouseClick(bar.assign_chip(), Qt::LeftButton);
        QVERIFY(bar.assign_armed());
        QCOMPARE(bar.target_line()->text(), QStringLiteral("Assign: tap the wing for the picked ships."));
        // take_wing returns true when an armed control used up the key, and that use releases the
        // control. The second call below finds nothing armed and returns false, leaving the key to
        // its normal meaning.
        QVERIFY(bar.take_wing("2"));
        QVERIFY(!bar.assign_armed() && !bar.assign_chip()->isChecked());
        QCOMPARE(log.lines, (QStringList{"wing 2 assign"}));
        QVERIFY(!bar.take_wing("2"));
        // Arming Gather releases Assign; Assign hides (and disarms) once no ship is picked.
        QTest::mouseClick(bar.assign_chip(), Qt::LeftButton);
        bar.arm_gather();
        QVERIFY(!bar.assign_armed());
        bar.disarm();
        QTest::mouseClick(bar.assign_chip(), Qt::LeftButton);
        // The same ship comes back without its picked flag. A hidden Assign that stayed armed
        // would catch the next wing tap with no ship to assign, so hiding it must release it too.
        bar.sync(snap_of(Array{Var(ship("a", "1"))}, Dict{{"1", Var(wing({"a"}, 1))}}));
        QVERIFY(!bar.assign_armed() && bar.assign_chip()->isHidden());
    }

    void key_words()
    {
        // Both lookups know just two actions and return an empty string for the rest, which stands
        // for an unbound key. They are installed before the bar is built, so its first labels
        // already hold the keys.
        FleetKeys::install([](const QString& a) { return a == "stand" ? QStringLiteral("H") : a == "wing_1" ? QStringLiteral("F1") : QString(); },
                           [](const QString& a) { return a == "stand" ? QStringLiteral("H") : a == "wing_1" ? QStringLiteral("F1") : QString(); });
        CommandBar bar;
        QCOMPARE(bar.order_chip("stand")->text(), QStringLiteral("H·Hold position"));
        // parts splits a label at its key mark, so "H·Hold position" gives the words "Hold
        // position" without the key.
        QCOMPARE(CommandChip::parts(bar.order_chip("stand")->text()).words, QStringLiteral("Hold position"));
        QCOMPARE(bar.order_chip("stand")->toolTip(),
                 QStringLiteral("H. The picked wing stays where you left it and fires only on the target you order."));
        // Without a binding the chip and its tooltip leave the key out.
        QCOMPARE(bar.order_chip("follow")->text(), QStringLiteral("Follow"));
        QVERIFY(bar.order_chip("follow")->toolTip().startsWith("The picked wing moves"));
        QCOMPARE(bar.wing_chip("1")->text(), QStringLiteral("F1·Wing 1"));
        bar.set_view("1");
        QCOMPARE(bar.wing_chip("1")->text(), QStringLiteral("Viewing F1·Wing 1"));
        const CommandChip::Parts viewing = CommandChip::parts(bar.wing_chip("1")->text());
        // The viewing prefix stands before the key in the text, so parts has to lift "F1" out of
        // the middle and join "Viewing" and "Wing 1" around it.
        QCOMPARE(viewing.words, QStringLiteral("Viewing Wing 1"));
        QCOMPARE(viewing.key, QStringLiteral("F1"));
        // Reading the keys again rebuilds the labels, and the viewed wing must keep its prefix
        // through that.
        bar.refresh_keys();
        QVERIFY(bar.wing_chip("1")->text().startsWith("Viewing "));
    }

    void wing_flashes_data()
    {
        QTest::addColumn<double>("hull_before");
        QTest::addColumn<double>("hull_after");
        QTest::addColumn<int>("held_after");
        QTest::addColumn<bool>("flash");
        // A fall of 0.003 is too small to flash and one of 0.005, in the next row, is enough, so
        // the two rows close in on the limit. The last row keeps the hull level and raises held
        // from an absent value to 1.
        QTest::newRow("0.900 to 0.897") << 0.900 << 0.897 << 0 << false;
        QTest::newRow("0.900 to 0.895") << 0.900 << 0.895 << 0 << true;
        QTest::newRow("held rises") << 0.9 << 0.9 << 1 << true;
    }
    void wing_flashes()
    {
        QFETCH(double, hull_before);
        QFETCH(double, hull_after);
        QFETCH(int, held_after);
        CommandBar bar;
        // A wing that just received its first members never flashes.
        bar.sync(snap_of(Array{}, Dict{{"1", Var(wing({}, 0))}}));
        bar.sync(snap_of(Array{}, Dict{{"1", Var(wing({"a"}, 1, Dict{{"hull", hull_before}}))}}));
        QCOMPARE(bar.flash_left("1"), 0.0);
        bar.sync(snap_of(Array{}, Dict{{"1", Var(wing({"a"}, 1, Dict{{"hull", hull_after}, {"held", held_after}}))}}));
        QFETCH(bool, flash);
        QCOMPARE(bar.flash_left("1") > 0.0, flash);
        // The remaining checks follow a running flash to its end and mean nothing for a row
        // without one.
        if (!flash) return;
        engine::FrameLoop::instance().run_frame(0.4);
        QVERIFY(bar.wing_chip("1")->tint() != QColor(255, 255, 255));
        // With the frame above this makes five steps of 0.4, or 2.0 in all, by which the flash
        // must be over and the tint back to plain white.
        for (int i = 0; i < 4; ++i) engine::FrameLoop::instance().run_frame(0.4);
        QCOMPARE(bar.flash_left("1"), 0.0);
        QCOMPARE(bar.wing_chip("1")->tint(), QColor(255, 255, 255));
        QCOMPARE(CommandBar::flash_share(3.0, true), 0.5);
    }

    void compact_mode()
    {
        CommandBar bar;
        // The bar is shown here because the test uses isVisible, which is true only when the
        // widget and all its parents are on show.
        bar.show();
        QVERIFY(!bar.more_chip()->isVisible());
        bar.set_compact(true);
        QVERIFY(bar.compact());
        QVERIFY(bar.more_chip()->isVisible());
        QVERIFY(!bar.wing_chip("1")->isVisible());
        QVERIFY(!bar.fire_chip("engage")->isVisible());
        // Arming Gather presses More so the wing chips show.
        bar.arm_gather();
        QVERIFY(bar.more_pressed());
        QCOMPARE(bar.more_chip()->text(), QStringLiteral("Less"));
        QVERIFY(bar.wing_chip("1")->isVisible());
        // Releasing More folds the wing chips away again, and leaving compact mode then brings
        // them back although More is not pressed.
        bar.set_more(false);
        QVERIFY(!bar.wing_chip("1")->isVisible());
        bar.set_compact(false);
        QVERIFY(bar.wing_chip("1")->isVisible());
    }

    void a_changed_word_takes_its_room()
    {
        CommandBar bar;
        bar.sync(snap_of(Array{Var(ship("a", "1", false, true))}, Dict{{"1", Var(wing({"a"}, 1))}}));
        // The height is asked for the same width the frame gets, because the rows wrap and so the
        // height depends on the width.
        bar.set_frame(QSize(900, bar.height_for(900)));
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        // The target line and the wing chips change their words; each gets the room they need.
        bar.arm_gather();
        bar.set_view("2");
        // Qt delivers layout requests as posted events, so they have to run before the new widths
        // can be measured.
        QCoreApplication::processEvents();
        QVERIFY(bar.target_line()->width() >= bar.target_line()->sizeHint().width());
        QVERIFY(bar.wing_chip("2")->width() >= bar.wing_chip("2")->sizeHint().width());
        QVERIFY(!bar.wing_chip("2")->geometry().intersects(bar.wing_chip("3")->geometry()));
        // A chip that shows again takes its place in the line.
        QVERIFY(bar.assign_chip()->isVisible());
        QVERIFY(bar.assign_chip()->x() > bar.all_chip()->geometry().right());
    }

    void the_edit_look_scales_the_whole_bar_data()
    {
        QTest::addColumn<double>("scale");
        QTest::newRow("85 %") << 0.85;
        QTest::newRow("115 %") << 1.15;
    }
    void the_edit_look_scales_the_whole_bar()
    {
        QFETCH(double, scale);
        CommandBar bar;
        bar.sync(snap_of(Array{Var(ship("a", "1"))}, Dict{{"1", Var(wing({"a"}, 1))}}));
        // Narrow enough that the rows wrap.
        const int w = 380;
        bar.set_frame(QSize(w, bar.height_for(w)));
        bar.show();
        QList<QWidget*> parts;
        // Hidden controls hold no place in the rows, so only the visible chips and labels are
        // measured.
        for (QWidget* c : bar.findChildren<QWidget*>())
            if (c->isVisible() && (qobject_cast<CommandChip*>(c) || qobject_cast<QLabel*>(c))) parts << c;
        QVERIFY(parts.size() > 8);
        // Places are mapped to the bar's own coordinates, so a control inside a nested widget
        // compares correctly with one placed straight on the bar.
        auto on_bar = [&bar](QWidget* c) { return QRect(c->mapTo(&bar, QPoint(0, 0)), c->size()); };
        QHash<QWidget*, QRect> at_one;
        QHash<QWidget*, int> ink_at_one;
        for (QWidget* c : parts) at_one.insert(c, on_bar(c)), ink_at_one.insert(c, ink_width(c));
        const QSize unscaled = bar.size();
        QVERIFY(unscaled.height() > 2 * 21);  // wrapped

        bar.set_edit_look(scale, 1.0);
        QCOMPARE(bar.unscaled_size(), QSizeF(unscaled));
        // Both sides round up so that no part of a pixel is cut off: the width of 380 becomes 323
        // at 0.85 and 437 at 1.15.
        QCOMPARE(bar.size(), QSize(int(std::ceil(w * scale)), int(std::ceil(unscaled.height() * scale))));
        for (QWidget* c : parts) {
            // Lined up as at full size, every control stands at its scaled place and is found there.
            const QRect one = at_one.value(c), now = on_bar(c);
            // Used only as the failure message, with places and ink before and after. Each arg
            // call fills the lowest marker left, so the calls must keep the order of the numbers.
            const QString name = QStringLiteral("%1 %2: %3,%4 %5x%6 from %7,%8 %9x%10, ink %11 from %12")
                                     .arg(c->objectName(), c->metaObject()->className())
                                     .arg(now.left()).arg(now.top()).arg(now.width()).arg(now.height())
                                     .arg(one.left()).arg(one.top()).arg(one.width()).arg(one.height())
                                     .arg(ink_width(c)).arg(ink_at_one.value(c));
            // Each edge and size may be off by one pixel, which leaves room for rounding to whole
            // pixels.
            QVERIFY2(std::abs(now.left() - one.left() * scale) <= 1 && std::abs(now.top() - one.top() * scale) <= 1 &&
                         std::abs(now.width() - one.width() * scale) <= 1 &&
                         std::abs(now.height() - one.height() * scale) <= 1,
                     qPrintable(name));
            // A click at the scaled centre must reach the control itself; a picture merely drawn
            // smaller would leave the real widget at its old place.
            QCOMPARE(bar.childAt(now.center()), c);
            // And what it paints is scaled with it: words too.
            if (ink_at_one.value(c) > 8)
                QVERIFY2(std::abs(ink_width(c) - ink_at_one.value(c) * scale) <= 2.5, qPrintable(name));
        }
        // Faded: the same words, dimmer.
        auto brightest = [](QWidget* c) {
            const QImage img = c->grab().toImage();
            int most = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) most = std::max(most, qGray(img.pixel(x, y)));
            return most;
        };
        // Measured at the same scale as the faded look, so that only the fade can change the
        // result.
        const int full = brightest(bar.order_chip("follow"));
        bar.set_edit_look(scale, 0.85);
        QVERIFY(brightest(bar.order_chip("follow")) < full);
        // Back at full size, everything is where it was.
        bar.set_edit_look(1.0, 1.0);
        QCOMPARE(bar.size(), unscaled);
        // Compares exactly, without the one-pixel allowance: returning to scale 1.0 must start
        // from the unscaled places and not undo already rounded ones.
        for (QWidget* c : parts) QCOMPARE(on_bar(c), at_one.value(c));
    }

    void the_new_wing_button_data()
    {
        QTest::addColumn<Array>("ships");
        QTest::addColumn<Dict>("wings");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QStringList>("sent");
        const Dict one_wing{{"1", Var(wing({"a", "b", "c"}, 3))}};
        // Nothing is picked, so the button falls back to the active ship "b", and Wing 2 is the
        // first wing without members.
        QTest::newRow("three in Wing 1, the second active")
            << Array{Var(ship("a", "1")), Var(ship("b", "1", true)), Var(ship("c", "1"))} << one_wing << true
            << "moves the picked ship into Wing 2." << QStringList{R"({"op":"wing_set","slot":"2","ships":["b"]})"};
        // Here "b" is active but two others are picked, and picks take precedence: "a" and "c" go,
        // in snapshot order. Wing 2 holds "b", so the first empty slot is 3.
        QTest::newRow("first and third picked, Wing 2 taken")
            << Array{Var(ship("a", "1", false, true)), Var(ship("b", "2", true)), Var(ship("c", "1", false, true))}
            << Dict{{"1", Var(wing({"a", "c"}, 2))}, {"2", Var(wing({"b"}, 1))}} << true
            << "moves the 2 picked ships into Wing 3." << QStringList{R"({"op":"wing_set","slot":"3","ships":["a","c"]})"};
        // The only picked ship is lost, so no pick is left to count and the active ship "b" moves
        // as if nothing had been picked.
        QTest::newRow("a lost ship is not moved")
            << Array{Var(ship("a", "1", false, true, false)), Var(ship("b", "1", true)), Var(ship("c", "1"))} << one_wing
            << true << "moves the picked ship into Wing 2." << QStringList{R"({"op":"wing_set","slot":"2","ships":["b"]})"};
        QTest::newRow("all four wings hold ships")
            << Array{Var(ship("a", "1", true)), Var(ship("b", "2")), Var(ship("c", "3")), Var(ship("d", "4"))}
            << Dict{{"1", Var(wing({"a"}, 1))}, {"2", Var(wing({"b"}, 1))}, {"3", Var(wing({"c"}, 1))}, {"4", Var(wing({"d"}, 1))}}
            << false << "all four wings hold ships." << QStringList{};
        // Three wings are empty, yet the button stays off: moving the only ship would just swap
        // one single wing for another.
        QTest::newRow("a one-ship fleet") << Array{Var(ship("a", "1", true))} << Dict{{"1", Var(wing({"a"}, 1))}} << false
                                          << "waits for a second ship" << QStringList{};
    }
    void the_new_wing_button()
    {
        QFETCH(Array, ships);
        QFETCH(Dict, wings);
        QFETCH(bool, enabled);
        QFETCH(QString, tip);
        CommandBar bar;
        // Declared after the bar, the list is destroyed first and takes the button with it as its
        // child, while the bar still exists.
        QWidget list;
        NewWingButton* button = bar.new_wing_button();
        // A second call hands back the same button instead of making another.
        QCOMPARE(bar.new_wing_button(), button);
        button->setParent(&list);
        bar.sync(snap_of(ships, wings));
        QVERIFY(!button->isHidden());
        QCOMPARE(button->isEnabled(), enabled);
        QVERIFY2(button->toolTip().contains(tip), qPrintable(button->toolTip()));
        // A disabled button needs one of two reasons: no wing is empty, as in the row with four
        // full wings, or the fleet has fewer than two ships.
        if (!enabled) QVERIFY(bar.next_empty_wing().isEmpty() || ships.size() < 2);
        Log log(bar);
        list.show();
        QTest::mouseClick(button, Qt::LeftButton);
        QTEST(log.lines, "sent");
    }

    // A drop on the button or a card moves a ship only from this client's own fleet cards, and
    // only a ship the snapshot lists.
    void drops_move_only_own_ships()
    {
        CommandBar bar;
        QWidget list;
        NewWingButton* button = bar.new_wing_button();
        button->setParent(&list);
        const Array ships{Var(ship("a", "1", true)), Var(ship("b", "1"))};
        bar.sync(snap_of(ships, Dict{{"1", Var(wing({"a", "b"}, 2))}}));
        // One card shows the listed ship "b", the other a ship the snapshot does not know, so the
        // source check and the fleet check can be tested apart.
        ShipTile card_b, stranger;
        card_b.set_tile(ship("b", "1"), true, false);
        stranger.set_tile(ship("zz", "1"), true, false);
        Log log(bar);
        // Builds the data a dragged card would carry. The caller's unique_ptr lives only to the
        // end of the statement, so take_drop may read the data but not keep the pointer.
        auto data = [](const QString& id) {
            auto d = std::make_unique<QMimeData>();
            d->setData(ShipTile::DRAG_FORMAT, engine::json::write(Var(Dict{{"wing_ship", id}})));
            return d;
        };
        QVERIFY(!button->take_drop(nullptr, data("b").get()));           // from outside the client
        QVERIFY(!button->take_drop(&card_b, data("a").get()));           // data that lies about its card
        // The true result says the drop was taken as one of the client's cards, not that a ship
        // moved; the empty log after it shows that no request went out.
        QVERIFY(button->take_drop(&stranger, data("zz").get()));         // a card, but not a listed ship
        QVERIFY(log.lines.isEmpty());
        QVERIFY(button->take_drop(&card_b, data("b").get()));
        QCOMPARE(log.lines, (QStringList{R"({"op":"wing_set","slot":"2","ships":["b"]})"}));
        log.lines.clear();
        // Called directly, without a drop: slot "5" is no wing and an empty id is no ship, so
        // neither sends anything.
        bar.move_to_wing("b", "5");
        bar.move_to_wing("", "2");
        QVERIFY(log.lines.isEmpty());
    }

    void the_wing_menu()
    {
        CommandBar bar;
        QWidget list;
        list.resize(400, 400);
        bar.new_wing_button()->setParent(&list);
        Dict third = ship("c", "1");
        // The name ends in a right-to-left override, an invisible character that would turn round
        // the text after it. The menu title expected below reads "Move Kite to", so it has to be
        // dropped on the way.
        third.insert("custom_name", QStringLiteral("Kite\u202E"));
        bar.sync(snap_of(Array{Var(ship("a", "1", true)), Var(ship("b", "3")), Var(third)},
                         Dict{{"1", Var(wing({"a", "c"}, 2))}, {"3", Var(wing({"b"}, 1))}}));
        ShipTile card;
        card.set_tile(third, true, false);
        QVERIFY(!card.has_badge());
        // Wiring is what gives the card its badge; setting the tile alone, as checked above, does
        // not.
        bar.wire_card(&card, "c");
        QVERIFY(card.has_badge());
        list.show();
        // An id the snapshot does not list opens no menu, so wing_menu stays null.
        bar.open_wing_menu("nobody");
        QVERIFY(!bar.wing_menu());
        bar.open_wing_menu("c");
        QMenu* menu = bar.wing_menu();
        QVERIFY(menu);
        QCOMPARE(bar.menu_ship(), QStringLiteral("c"));
        QStringList items;
        // Turns the menu into plain text for one comparison: the title, a separator with text,
        // goes in brackets, and each wing is followed by its ticked and off marks. Each wing entry
        // must also have an icon.
        for (QAction* a : menu->actions()) {
            if (a->isSeparator()) {
                items << "[" + a->text() + "]";
                continue;
            }
            items << QStringLiteral("%1%2%3").arg(a->text(), a->isChecked() ? " ticked" : "", a->isEnabled() ? "" : " off");
            QVERIFY(!a->icon().isNull());
        }
        // The ship's own wing is ticked and disabled, as moving there would change nothing. Wings
        // with members show their count, and empty ones read "new".
        QCOMPARE(items, (QStringList{"[Move Kite to]", "Wing 1 · 2 ships ticked off", "Wing 2 · new", "Wing 3 · 1 ship",
                                     "Wing 4 · new"}));
        Log log(bar);
        // The choice applies to the ship the menu was opened for, "c", not to the active ship "a".
        // Slot 9 does not exist and adds no request.
        bar.choose_wing(2);
        bar.choose_wing(9);
        QCOMPARE(log.lines, (QStringList{R"({"op":"wing_set","slot":"2","ships":["c"]})"}));
        menu->hide();
    }
};

// Supplies main with an application object and runs the slots of the class. Because the class is
// declared in this .cpp, its generated moc code has to be included below it.
QTEST_MAIN(CommandBarTest)
#include "command_bar_test.moc"
