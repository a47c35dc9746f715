// The workspace glue's pure rules: where tracker cards may stand (their room, the candidate
// order, keep-outs and danger, hidden when nothing fits, the drag's threshold and edge snap,
// shares that survive a resize), the timeline's gates as truth tables with the details' least
// room, and the tray's host.

#include "main/workspace/workspace_shell_state.h"
#include "main/workspace/workspace_timeline_gates.h"
#include "main/workspace/workspace_tracker_placement.h"
#include "main/workspace/workspace_tray_host.h"

#include <QtTest>

using P = WorkspaceTrackerPlacement;
using Gates = WorkspaceTimelineGates;
using Tray = WorkspaceTrayHost;

// Feeds plain inputs to static rule functions and compares the rectangles, shares and flags that
// come back, so no widget is built. Most tests run in pairs: the slot ending in _data fills a
// table, and its partner fetches one row at a time. The metatype declarations let the state, input
// and host types travel through that table. Tracker cases share one room and one card size, so
// their numbers can be compared across tests. A saved place is kept as a share of the free travel,
// which carries it from a drop through to a later placement in another room.
Q_DECLARE_METATYPE(Gates::State)
Q_DECLARE_METATYPE(Tray::Inputs)
Q_DECLARE_METATYPE(Tray::Host)

class WorkspaceGlueRulesTest : public QObject {
    Q_OBJECT

    const QRectF room_{8, 8, 984, 584};
    // Less the card, the room leaves 804 px of travel across and 524 px down. A card's top left
    // therefore runs from (8, 8) to (812, 532), the numbers that recur below. Changing either size
    // means reworking them.
    const QSizeF card_{180, 60};

private Q_SLOTS:
    void tracker_room_data()
    {
        QTest::addColumn<bool>("phone");
        QTest::addColumn<double>("dock");
        QTest::addColumn<double>("command");
        QTest::addColumn<QRectF>("room");
        // The room stops 8 px short of the dock: 700 - 8 = 692, less the top at 8, leaves 684.
        QTest::newRow("desktop, dock") << false << 700.0 << -1.0 << QRectF(8, 8, 984, 684);
        // The higher of the two bars decides: the command bar at 640 gives a bottom of 632 and so
        // a height of 624.
        QTest::newRow("command bar above the dock") << false << 700.0 << 640.0 << QRectF(8, 8, 984, 624);
        // On a phone the overlay sets the left edge and the width, while the dock still sets the
        // bottom at 692.
        QTest::newRow("phone overlay") << true << 700.0 << -1.0 << QRectF(190, 8, 620, 684);
        // A dock at 4 would put the bottom above the top. The height stops at 0 instead of going
        // negative.
        QTest::newRow("no height left") << false << 4.0 << -1.0 << QRectF(8, 8, 984, 0);
    }
    void tracker_room()
    {
        QFETCH(bool, phone);
        QFETCH(double, dock);
        QFETCH(double, command);
        QFETCH(QRectF, room);
        P::RoomInputs in;
        in.safe_view = QRectF(0, 0, 1000, 800);
        in.phone = phone;
        in.phone_overlay = QRectF(190, 8, 620, 784);
        in.dock_top = dock;
        // The table uses -1 for no command bar. The field is then left as it was built, so the
        // function sees no bar instead of one at -1.
        if (command > 0) in.command_top = command;
        QCOMPARE(P::room(in), room);
    }

    // Saved place first, then the corners bottom right, bottom left, top right, top left, each
    // followed off a phone by the spot one card further in.
    void tracker_candidate_order()
    {
        // The saved share's y of 2.0 is out of range and is held to 1, which gives 532. The x is
        // halfway along the travel, 8 + 402 = 410.
        const QList<QPointF> desk = P::candidates(room_, card_, QPointF(0.5, 2.0), false);
        // One saved place, then four corners with two spots each.
        QCOMPARE(desk.size(), 9);
        QCOMPARE(desk[0], QPointF(8 + 0.5 * 804, 8 + 524));
        QCOMPARE(desk[1], QPointF(812, 532));
        // The second spot lies 66 px away, the card's 60 px height and a 6 px gap. It goes up from
        // a bottom corner and down from a top one.
        QCOMPARE(desk[2], QPointF(812, 532 - 66));
        QCOMPARE(desk[3], QPointF(8, 532));
        QCOMPARE(desk[5], QPointF(812, 8));
        QCOMPARE(desk[6], QPointF(812, 8 + 66));
        QCOMPARE(desk[7], QPointF(8, 8));
        // With no saved share the list starts at the corners, and on a phone the second spots are
        // left out.
        const QList<QPointF> phone = P::candidates(room_, card_, std::nullopt, true);
        QCOMPARE(phone, (QList<QPointF>{{812, 532}, {8, 532}, {812, 8}, {8, 8}}));
    }

    void tracker_place_data()
    {
        QTest::addColumn<QList<QRectF>>("keepouts");
        QTest::addColumn<QRectF>("danger");
        QTest::addColumn<QPointF>("expected");  // (-1, -1): hidden
        QTest::newRow("bottom right free") << QList<QRectF>{} << QRectF() << QPointF(812, 532);
        // The keep-out cuts into the corner card, which covers y 532 to 592. One step up the card
        // ends at 526, clear of the keep-out's top at 560.
        QTest::newRow("dock corner taken: stacks above")
            << QList<QRectF>{QRectF(900, 560, 40, 40)} << QRectF() << QPointF(812, 466);
        // The danger area covers x 700 to 1000 over the full height, so both bottom right spots
        // fail and the next candidate, bottom left, is taken.
        QTest::newRow("danger on the right: bottom left")
            << QList<QRectF>{} << QRectF(700, 0, 300, 600) << QPointF(8, 532);
        // The bands cover y 0 to 150 and 450 to 600. The second spots fall inside them too, at 74
        // to 134 and 466 to 526, so no candidate is left.
        QTest::newRow("every corner blocked: hidden")
            << QList<QRectF>{QRectF(0, 0, 1000, 150), QRectF(0, 450, 1000, 150)} << QRectF() << QPointF(-1, -1);
    }
    void tracker_place()
    {
        QFETCH(QList<QRectF>, keepouts);
        QFETCH(QRectF, danger);
        QFETCH(QPointF, expected);
        // Danger is passed as a test on a rectangle, not as another keep-out. A null QRectF
        // intersects nothing, so rows without danger rule out no spot.
        const auto under = [&](const QRectF& r) { return danger.intersects(r); };
        const auto at = P::place(room_, card_, std::nullopt, false, keepouts, under);
        // An empty result means the card is hidden. It is mapped to (-1, -1), which lies outside
        // the room and cannot be mistaken for a real spot.
        QCOMPARE(at ? at->topLeft() : QPointF(-1, -1), expected);
    }

    // Two cards at one corner: the first's spot, grown, keeps the second off it.
    void tracker_cards_stack()
    {
        QList<QRectF> keepouts;
        const auto first = P::place(room_, card_, std::nullopt, false, keepouts);
        QVERIFY(first);
        // Growing by 4 px puts the keep-out's top at 528. The second card ends at 526, so the 6 px
        // step still clears it by 2 px; a margin above 6 would block that spot.
        keepouts << first->adjusted(-4, -4, 4, 4);
        const auto second = P::place(room_, card_, std::nullopt, false, keepouts);
        QVERIFY(second);
        QCOMPARE(second->topLeft(), QPointF(812, 466));
        QVERIFY(!second->intersects(*first));
    }

    void tracker_drop_data()
    {
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<QPointF>("share");
        QTest::addColumn<bool>("snapped");
        // The card is 7 px from the left edge and 4 px from the bottom one (528 against 532). Both
        // axes snap in the same drop.
        QTest::newRow("near the left and bottom edges") << QPointF(8 + 7, 8 + 520) << QPointF(0, 1) << true;
        // 402 of 804 and 262 of 524 are both one half, and no edge is near enough to pull.
        QTest::newRow("in the middle") << QPointF(8 + 402, 8 + 262) << QPointF(0.5, 0.5) << false;
        // The share is that of a corner, yet snapped stays false because the drop did not have to
        // move the card.
        QTest::newRow("flush already") << QPointF(8, 8) << QPointF(0, 0) << false;
    }
    void tracker_drop()
    {
        QFETCH(QPointF, at);
        QFETCH(QPointF, share);
        QFETCH(bool, snapped);
        const P::Drop d = P::dropped(room_, card_, at, {});
        QCOMPARE(d.snapped, snapped);
        QCOMPARE(d.share, share);
    }

    void tracker_drag_rules()
    {
        // Under 4 px is no move.
        QVERIFY(!P::counts(QPointF(10, 10), QPointF(12, 12)));
        // The threshold is inclusive: exactly 4 px counts, while the diagonal above is only about
        // 2.8 px.
        QVERIFY(P::counts(QPointF(10, 10), QPointF(14, 10)));
        // A snap onto a blocked edge leaves the card where it was dropped.
        const P::Drop kept = P::dropped(room_, card_, QPointF(12, 100), {QRectF(0, 90, 10, 40)});
        // At x 12 the card clears the keep-out, which ends at x 10. Snapping to x 8 would push it
        // in, so the snap is given up and the 4 px offset survives in the share.
        QVERIFY(!kept.snapped);
        QCOMPARE(kept.share.x(), 4.0 / 804);
        // A drag keeps the card inside the room.
        QCOMPARE(P::dragged(room_, card_, QPointF(5000, -50), QPointF(10, 10)), QPointF(812, 8));
        // A card dropped in the bottom right corner stays there after a resize: its share.
        const QRectF wide(8, 8, 1584, 884);
        // The corner gives a share of (1, 1). In the wider room the travel is 1404 by 824, so the
        // card lands at (1412, 832) and ends exactly at the room's corner (1592, 892). A stored
        // pixel position would have left it mid-room.
        const auto again = P::place(wide, card_, P::share_of(room_, card_, QPointF(812, 532)), false, {});
        QCOMPARE(again->bottomRight(), wide.bottomRight());
    }

    void timeline_gates_data()
    {
        QTest::addColumn<Gates::State>("state");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("blocked");
        QTest::addColumn<bool>("details");
        QTest::addColumn<bool>("own_window");
        Gates::State on;
        // The base state has just a session and the setting on. The rows below rely on the other
        // flags starting out false.
        on.session = on.setting_on = true;
        // Copies the base state and changes one flag, so a failing row points at the single
        // condition behind it.
        const auto with = [&](auto set) {
            Gates::State s = on;
            set(s);
            return s;
        };
        QTest::newRow("on, free") << on << true << false << true << true;
        // A strip that is switched off does not report its room as blocked: the two gates answer
        // separately.
        QTest::newRow("setting off") << with([](auto& s) { s.setting_on = false; }) << false << false << false << false;
        QTest::newRow("tutorial") << with([](auto& s) { s.tutorial = true; }) << false << false << false << false;
        QTest::newRow("logged out") << with([](auto& s) { s.session = false; }) << false << false << false << false;
        // From here to the chat row something covers the strip's room. It stays enabled but
        // blocked, and details are refused even for its own window.
        QTest::newRow("screen open") << with([](auto& s) { s.centre_open = true; }) << true << true << false << false;
        QTest::newRow("report sheet") << with([](auto& s) { s.report_sheet = true; }) << true << true << false << false;
        QTest::newRow("drawer") << with([](auto& s) { s.drawer_open = true; }) << true << true << false << false;
        QTest::newRow("modal card") << with([](auto& s) { s.modal_up = true; }) << true << true << false << false;
        QTest::newRow("tactical map") << with([](auto& s) { s.tac_map = true; }) << true << true << false << false;
        QTest::newRow("chat") << with([](auto& s) { s.chat_open = true; }) << true << true << false << false;
        // From here on the strip keeps its room and only the details are held back.
        QTest::newRow("combat") << with([](auto& s) { s.combat = true; }) << true << false << false << false;
        QTest::newRow("fight business") << with([](auto& s) { s.fight_busy = true; }) << true << false << false << false;
        QTest::newRow("typing") << with([](auto& s) { s.typing = true; }) << true << false << false << false;
        QTest::newRow("review box") << with([](auto& s) { s.review_box = true; }) << true << false << false << false;
        // An open popup normally forbids details. Passing true as the second argument lifts this
        // one condition, as the combat and typing rows stay false with it.
        QTest::newRow("its own popup") << with([](auto& s) { s.focus_popup = true; }) << true << false << false << true;
    }
    void timeline_gates()
    {
        QFETCH(Gates::State, state);
        QFETCH(bool, enabled);
        QFETCH(bool, blocked);
        QFETCH(bool, details);
        QFETCH(bool, own_window);
        QCOMPARE(Gates::enabled(state), enabled);
        QCOMPARE(Gates::room_blocked(state), blocked);
        QCOMPARE(Gates::details_allowed(state), details);
        QCOMPARE(Gates::details_allowed(state, true), own_window);
    }

    void timeline_details_room()
    {
        // Both limits are inclusive, and spare room on one side does not make up for a single
        // missing pixel on the other.
        QVERIFY(Gates::details_room(QRectF(0, 0, 250, 164)));
        QVERIFY(!Gates::details_room(QRectF(0, 0, 249, 400)));
        QVERIFY(!Gates::details_room(QRectF(0, 0, 400, 163)));
    }

    void tray_host_data()
    {
        QTest::addColumn<Tray::Inputs>("in");
        QTest::addColumn<Tray::Host>("host");
        QTest::addColumn<double>("width");
        Tray::Inputs space;
        // The base case offers both hosts, so the rows below show which one is preferred and what
        // makes the tray fall back.
        space.wanted = space.top_bar = space.rail = true;
        space.top_bar_room = 120;
        space.view = QRectF(0, 0, 1600, 900);
        const auto with = [&](auto set) {
            Tray::Inputs s = space;
            set(s);
            return s;
        };
        // In the top bar the tray takes the room it is offered; in the rail its width is 64
        // whatever the bar had left.
        QTest::newRow("in space: the top bar") << space << Tray::Host::TopBar << 120.0;
        QTest::newRow("top bar too full: the rail") << with([](auto& s) { s.top_bar_room = 63; }) << Tray::Host::Rail << 64.0;
        QTest::newRow("docked: the rail") << with([](auto& s) { s.docked = true; }) << Tray::Host::Rail << 64.0;
        QTest::newRow("nothing parked") << with([](auto& s) { s.wanted = false; }) << Tray::Host::None << 0.0;
        QTest::newRow("no top bar, no rail")
            << with([](auto& s) { s.top_bar = s.rail = false; }) << Tray::Host::None << 0.0;
        Tray::Inputs phone;
        // The width is what remains right of the tab's left edge, less an 8 px margin: 390 - 300 -
        // 8 = 82.
        phone.wanted = phone.phone = phone.fleet_drawer = true;
        phone.view = QRectF(0, 0, 390, 844);
        phone.drawer_tab = QRectF(300, 60, 60, 44);
        QTest::newRow("phone: under the fleet drawer's tab") << phone << Tray::Host::Drawer << 82.0;
        // The tab's rectangle is still set here, so it is the drawer flag that decides, not the
        // geometry.
        phone.fleet_drawer = false;
        QTest::newRow("phone, drawer closed") << phone << Tray::Host::None << 0.0;
    }
    void tray_host()
    {
        QFETCH(Tray::Inputs, in);
        QFETCH(Tray::Host, host);
        QFETCH(double, width);
        const Tray::Place p = Tray::place(in);
        QCOMPARE(p.host, host);
        QCOMPARE(p.width, width);
    }

    // The Tier chip never repeats the place name beside it, and keeps a line without it whole.
    void top_tier_chip()
    {
        using S = WorkspaceShellState;
        const QString dot = QStringLiteral(" · ");
        // The last part equals the place name given beside it and is cut together with its
        // separator. The tip and the state pass through untouched.
        QCOMPARE(S::top_tier({"Tier 2" + dot + "Disputed" + dot + "Ashfall Reach", "tip", "disputed"}, "Ashfall Reach"),
                 (QStringList{"Tier 2" + dot + "Disputed", "tip", "disputed"}));
        QCOMPARE(S::top_tier({"Tier 2" + dot + "Human space", "tip", "governed"}, "Ashfall Reach"),
                 (QStringList{"Tier 2" + dot + "Human space", "tip", "governed"}));
        // An empty line stays empty and is not padded to three entries.
        QVERIFY(S::top_tier({}, "Ashfall Reach").isEmpty());
        // With the map and a sheet open the rail, top bar and strip are all hidden, yet the
        // strip's measure stays 58. Hidden and zero-sized are separate answers.
        const S shell = S::of({.logged = true, .phone = false, .login_shown = false, .tac_map = true, .sheet_open = true});
        QCOMPARE(shell.strip, 58.0);
        QVERIFY(!shell.rail_shown && !shell.top_bar_shown && !shell.strip_shown);
        QCOMPARE(S::of({.logged = true, .phone = true}).top, 0.0);
    }

    void tray_phone_fit()
    {
        // Built by hand, so the fit is tested apart from the function that picks the host.
        Tray::Place p{Tray::Host::Drawer, 82.0, QPointF(300, 112)};
        QVERIFY(Tray::phone_fits(p, QSizeF(82, 44), QRectF(0, 0, 390, 844)));
        // The size asks for 90 px where the place grants 82.
        QVERIFY(!Tray::phone_fits(p, QSizeF(90, 44), QRectF(0, 0, 390, 844)));
        // The tray would end at 112 + 44 = 156, below a view that is only 150 high.
        QVERIFY(!Tray::phone_fits(p, QSizeF(82, 44), QRectF(0, 0, 390, 150)));
    }
};

// Starts without a GUI application, which is enough for geometry and flags. A test here that
// builds a QWidget would need QTEST_MAIN.
QTEST_GUILESS_MAIN(WorkspaceGlueRulesTest)
#include "workspace_glue_rules_test.moc"
