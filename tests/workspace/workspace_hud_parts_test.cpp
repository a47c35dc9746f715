// The painted HUD parts: the timeline strip's axis, durations, rooms, seating and stored
// placement; the tracker display's rows, the pill's gestures and cycling, passive cards.

#include "workspace/workspace_timeline.h"
#include "workspace/workspace_tracker_display.h"

#include <QSignalSpy>
#include <QtTest>
#include <QWidget>

#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {
// Checks the timeline strip and the tracker display, first through static calculations and then as
// live widgets driven by calls and simulated mouse input. Events carry absolute times built on one
// fixed moment, and the same moment is set as the widgets' clock where time matters, so results do
// not drift with the real time. Rows go in through a sync call, room or mode through separate
// calls, and the outcome is read from the seated ids, positions, visibility and signals. Tests
// that need visible widgets or clicks show the parent layer first.
constexpr double NOW = 1000000.0;

// The offset is in seconds from the fixed moment, so a negative one gives an event already past.
Dict timed(const QString& id, double in, bool combat = false, const QString& source = "job")
{
    return Dict{{"id", id},         {"source", source},   {"subject", "x"}, {"label", "Industry job"},
                {"phone_label", "Job"}, {"detail", ""}, {"at", NOW + in}, {"combat", combat}};
}
}  // namespace

class WorkspaceHudPartsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void axis_and_durations()
    {
        // The first 12 seconds take 58 % of the axis at an even pace: 6 s is half of that, 0.29.
        QCOMPARE(WorkspaceTimeline::axis_fraction(6), 0.29);
        QCOMPARE(WorkspaceTimeline::axis_fraction(12), 0.58);
        // Later times are squeezed roughly by their logarithm: from 60 s to 3600 s adds 0.159, and
        // the 24 times longer span to a day adds only 0.124. The expected values are rounded,
        // hence the tolerance.
        QVERIFY(std::abs(WorkspaceTimeline::axis_fraction(60) - 0.642) < 0.001);
        QVERIFY(std::abs(WorkspaceTimeline::axis_fraction(3600) - 0.801) < 0.001);
        QVERIFY(std::abs(WorkspaceTimeline::axis_fraction(86400) - 0.925) < 0.001);
        // Far-off events are held at the end of the axis instead of running past it.
        QCOMPARE(WorkspaceTimeline::axis_fraction(1e9), 1.0);
        // Durations round up, so a countdown does not claim less time than is left: 2.2 s reads as
        // 3 s and 61 s as 2 min.
        QCOMPARE(WorkspaceTimeline::duration(2.2), QStringLiteral("3 s"));
        QCOMPARE(WorkspaceTimeline::duration(61), QStringLiteral("2 min"));
        QCOMPARE(WorkspaceTimeline::duration(3600, true), QStringLiteral("1h"));
        // 90000 s is 25 hours, which rounds up to two days in the short form.
        QCOMPARE(WorkspaceTimeline::duration(90000, true), QStringLiteral("2d"));
        QCOMPARE(WorkspaceTimeline::phone_slots(214), 2);
        // A third slot costs 110 px more than the two that fit in 214.
        QCOMPARE(WorkspaceTimeline::phone_slots(324), 3);
        QCOMPARE(WorkspaceTimeline::minimum_room(false, 3, true), QSizeF(124, 66));
        // The phone minimum for two slots is the same 214 px that the slot count above reads as
        // two, so the two functions have to change together.
        QCOMPARE(WorkspaceTimeline::minimum_room(true, 2), QSizeF(214, 44));
    }

    void edge_room()
    {
        // The free spans are measured inside this rectangle. In the second case below the 1000 px
        // row is cut to 760, and the rest is split evenly, which gives the left edge at 120.
        const QRectF safe(0, 0, 1000, 400);
        // A capsule in the middle of the top leaves the first of the equal side spans.
        QCOMPARE(WorkspaceTimeline::edge_room(safe, {QRectF(300, 0, 400, 40)}, false, 3), QRectF(0, 0, 300, 54));
        // A bar across the top: the row under it, capped at 760 and centred.
        QCOMPARE(WorkspaceTimeline::edge_room(safe, {QRectF(0, 0, 1000, 40)}, false, 3), QRectF(120, 40, 760, 54));
        // Too small a safe room gives nothing.
        QVERIFY(WorkspaceTimeline::edge_room(QRectF(0, 0, 100, 40), {}, false, 1).isNull());
        // A phone with only two slots at the top takes the lower row that holds three.
        const QRectF phone = WorkspaceTimeline::edge_room(QRectF(0, 0, 600, 300), {QRectF(0, 0, 380, 30)}, true, 3);
        // Right of the keep-out the top row has 220 px, enough for two slots but short of the 324
        // that three take. The row under it starts at the keep-out's bottom, y 30.
        QCOMPARE(phone.top(), 30.0);
        QCOMPARE(WorkspaceTimeline::phone_slots(phone.width()), 3);
    }

    void seating()
    {
        QWidget layer;
        layer.resize(1200, 800);
        WorkspaceTimeline strip(&layer);
        strip.now_override = NOW;
        QList<Dict> rows;
        // Eight events from 2 s to 702 s, 100 s apart. Only job:5 is a combat event, which the
        // combat check below depends on.
        for (int i = 0; i < 8; ++i)
            rows << timed(QStringLiteral("job:%1").arg(i), 2 + i * 100, i == 5);
        strip.sync(rows, false, true);
        // The layer is not shown in this test, so isVisible would be false in any case. isHidden
        // reads the strip's own state.
        QVERIFY(strip.isHidden());  // no room yet
        strip.fit(QRectF(100, 50, 760, 54), false);
        // Eight rows are offered, but this width seats six; the others are left out instead of
        // being squeezed in.
        QCOMPARE(strip.seated().size(), 6);
        QCOMPARE(strip.pos(), QPoint(100, 50));
        // Buttons keep the time order and never overlap.
        for (int i = 1; i < 6; ++i)
            QVERIFY(strip.button_rect(strip.seated()[i]).left() >= strip.button_rect(strip.seated()[i - 1]).right());
        // The event 2 s away gets an exclamation mark. It may stand at either end of the text, so
        // both forms are accepted.
        QVERIFY(strip.text_of("job:0").startsWith(QStringLiteral("! ")) || strip.text_of("job:0").endsWith(u'!'));
        // In combat only combat events stay.
        strip.sync(rows, true, true);
        QCOMPARE(strip.seated(), QStringList{"job:5"});
        // A stored placement is taken by the refresh itself and keeps the edit look.
        strip.set_placement(QRectF(300, 400, 760, 54), 0.9, 0.9);
        // The strip moves at once, with no new fit call in between.
        QCOMPARE(strip.pos(), QPoint(300, 400));
        strip.fit(QRectF(120, 60, 760, 54), false);
        // While a placement is stored, a new fit does not move the strip.
        QCOMPARE(strip.pos(), QPoint(300, 400));
        // The stored scale of 0.9 shrinks the 760 px to 684, and a fraction would be rounded up to
        // a whole pixel.
        QCOMPARE(strip.width(), int(std::ceil(760 * 0.9)));
        strip.set_placement(QRectF(), 1, 1);
        // Clearing the placement brings back the latest fitted room, (120, 60), not the first one
        // at (100, 50). The fit made in between was remembered although it had no visible effect.
        QCOMPARE(strip.pos(), QPoint(120, 60));
        // Nothing left to show hides it.
        strip.sync({timed("job:old", -5)}, false, true);
        // The only event lies 5 s in the past, so it is dropped and the strip has nothing to seat.
        QVERIFY(strip.isHidden());
    }

    void timeline_press_opens_details()
    {
        QWidget layer;
        layer.resize(1200, 800);
        WorkspaceTimeline strip(&layer);
        strip.now_override = NOW;
        // Here the room comes before the rows, the reverse of the seating test; the strip accepts
        // either order.
        strip.fit(QRectF(0, 0, 760, 54), false);
        strip.sync({timed("job:a", 600)}, false, false);
        layer.show();
        QSignalSpy asked(&strip, &WorkspaceTimeline::details_asked);
        // Taken once and used for both clicks. The second sync repeats the same event under a
        // fixed clock, so the button stays in place.
        const QPoint at = strip.button_rect("job:a").center().toPoint();
        QTest::mouseClick(&strip, Qt::LeftButton, {}, at);
        QCOMPARE(asked.count(), 0);  // details not allowed
        strip.sync({timed("job:a", 600)}, false, true);
        QTest::mouseClick(&strip, Qt::LeftButton, {}, at);
        QCOMPARE(asked.count(), 1);
        QCOMPARE(asked[0][0].toString(), QStringLiteral("job:a"));
        // The mask keeps only the band: the pointer passes beside the strip.
        QVERIFY(!strip.mask().isEmpty());
    }

    void pill_gestures_data()
    {
        // dx and dy are unsigned distances; final_dx keeps its sign, and that sign picks the
        // direction of a swipe.
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        QTest::addColumn<double>("final_dx");
        QTest::addColumn<int>("ms");
        QTest::addColumn<int>("gesture");
        using G = WorkspaceTrackerDisplay::Gesture;
        QTest::newRow("swipe left") << 40.0 << 10.0 << -40.0 << 300 << int(G::Next);
        // 32 px is enough for a swipe, while the 31 px row below gives nothing.
        QTest::newRow("swipe right") << 32.0 << 0.0 << 32.0 << 300 << int(G::Previous);
        // The same 40 px that counts with 10 px of drift is refused with 30, so the sideways part
        // has to dominate clearly.
        QTest::newRow("too steep") << 40.0 << 30.0 << -40.0 << 300 << int(G::None);
        QTest::newRow("too short") << 31.0 << 0.0 << -31.0 << 300 << int(G::None);
        QTest::newRow("tap") << 4.0 << 4.0 << 4.0 << 200 << int(G::Tap);
        QTest::newRow("tap slop exceeded") << 5.0 << 5.0 << 5.0 << 200 << int(G::None);
        // The distance would do for a swipe, but at 801 ms it is too slow. The next row shows that
        // a still finger does not become a tap after 900 ms either.
        QTest::newRow("held too long") << 40.0 << 0.0 << -40.0 << 801 << int(G::None);
        QTest::newRow("long tap") << 0.0 << 0.0 << 0.0 << 900 << int(G::None);
    }
    void pill_gestures()
    {
        QFETCH(double, dx);
        QFETCH(double, dy);
        QFETCH(double, final_dx);
        QFETCH(int, ms);
        QFETCH(int, gesture);
        QCOMPARE(int(WorkspaceTrackerDisplay::classify(dx, dy, final_dx, ms, true)), gesture);
    }

    void tracker_rows_and_pill()
    {
        QWidget layer;
        layer.resize(800, 600);
        WorkspaceTrackerDisplay display(&layer);
        display.now_override = NOW;
        const auto row = [](const QString& id) { return Var(Dict{{"id", id}, {"label", id}, {"detail", ""}}); };
        // Three rows survive. The repeated job:a, the fleet row and the bare number are dropped,
        // and job:d, which comes after three kept rows, is left out as well.
        display.sync_rows(Array{row("job:a"), row("job:a"), row("fleet:x"), Var(3), row("market:b"), row("quest:c"),
                                row("job:d")});
        QCOMPARE(display.ids(), (QStringList{"job:a", "market:b", "quest:c"}));
        QVERIFY(display.card("job:a") && display.card("job:d") == nullptr);
        layer.show();
        // isVisible needs shown ancestors, so this can only be asked once the layer is up.
        QVERIFY(display.card("job:a")->isVisible());
        display.set_phone(true);
        QVERIFY(!display.card("job:a")->isVisible());
        QVERIFY(display.phone_face()->isVisible());
        QCOMPARE(display.pill_id(), QStringLiteral("job:a"));
        // Cycling wraps: going back from the first row reaches the last, and going on from there
        // returns to the first.
        display.run_gesture(WorkspaceTrackerDisplay::Gesture::Previous);
        QCOMPARE(display.pill_id(), QStringLiteral("quest:c"));
        display.run_gesture(WorkspaceTrackerDisplay::Gesture::Next);
        QCOMPARE(display.pill_id(), QStringLiteral("job:a"));
        // Attached after the mode change and the cycling, so the count covers the tap alone.
        QSignalSpy shape(&display, &WorkspaceTrackerDisplay::shape_changed);
        display.run_gesture(WorkspaceTrackerDisplay::Gesture::Tap);
        QVERIFY(display.expanded());
        QCOMPARE(shape.count(), 1);
        // Passive: folded, pill hidden, gestures ignored.
        display.set_passive(true);
        QVERIFY(!display.expanded());
        QVERIFY(!display.phone_face()->isVisible());
        // The pill id stays at job:a, which shows the gesture was dropped and not merely left
        // unpainted.
        display.run_gesture(WorkspaceTrackerDisplay::Gesture::Next);
        QCOMPARE(display.pill_id(), QStringLiteral("job:a"));
        // One row: no cycling.
        display.set_passive(false);
        display.sync_rows(Array{row("job:a")});
        display.run_gesture(WorkspaceTrackerDisplay::Gesture::Next);
        QCOMPARE(display.pill_id(), QStringLiteral("job:a"));
    }

    void tracker_card_press_and_drag()
    {
        QWidget layer;
        layer.resize(800, 600);
        WorkspaceTrackerDisplay display(&layer);
        display.sync_rows(Array{Var(Dict{{"id", "job:a"}, {"label", "Plates"}})});
        layer.show();
        QWidget* card = display.card("job:a");
        // A position away from the origin makes card and layer coordinates differ, which the drag
        // check below needs.
        card->move(100, 100);
        QSignalSpy cause(&display, &WorkspaceTrackerDisplay::cause_asked);
        QSignalSpy started(&display, &WorkspaceTrackerDisplay::drag_started);
        QSignalSpy finished(&display, &WorkspaceTrackerDisplay::drag_finished);
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(100, 14));  // title
        QCOMPARE(cause.count(), 1);
        QTest::mousePress(card, Qt::LeftButton, {}, QPoint(12, 14));  // grip
        // Pressing the grip starts the drag at once, with no movement needed.
        QCOMPARE(started.count(), 1);
        // The signal reports layer coordinates: the card's (100, 100) plus the press at (12, 14).
        QCOMPARE(started[0][1].toPointF(), QPointF(112, 114));
        QTest::mouseRelease(card, Qt::LeftButton, {}, QPoint(40, 20));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished[0][2].toBool(), false);
        // Passive cards take no presses.
        display.set_passive(true);
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(100, 14));
        // Still the one request from the first click on the title.
        QCOMPARE(cause.count(), 1);
    }
};

// Widgets need a full QApplication, which this main provides.
QTEST_MAIN(WorkspaceHudPartsTest)
#include "workspace_hud_parts_test.moc"
