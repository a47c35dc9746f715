// The touch input: the map-press gate, taps, holds, pans and pinches, stale fingers, reset,
// deferred presses (quick release, hold, drag, Queue) and the workspace back swipe, all fed
// with finger events and the test clock.
#include "map/touch_input.h"

#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

namespace {

QMouseEvent mouse(QEvent::Type type, QPointF at, Qt::MouseButton b = Qt::LeftButton)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(b);
    return QMouseEvent(type, at, at, at, type == QEvent::MouseMove ? Qt::NoButton : b, held, Qt::NoModifier);
}

struct Spies {
    QSignalSpy taps, holds, pans, pinches;
    explicit Spies(TouchInput& t)
        : taps(&t, &TouchInput::tapped), holds(&t, &TouchInput::held), pans(&t, &TouchInput::panned),
          pinches(&t, &TouchInput::pinched)
    {
    }
    QPointF pan_sum() const
    {
        QPointF s;
        for (const auto& args : pans) s += args.at(0).toPointF();
        return s;
    }
};

}  // namespace

class TouchInputTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TouchInput> t_;

    TouchInput& t() { return *t_; }
    void at(qint64 ms) { t().now_ms = ms; }

private Q_SLOTS:
    void init()
    {
        t_ = std::make_unique<TouchInput>();
        TouchInput::set_current(t_.get());
        t().now_ms = 0;
        t().frame_now = 1;
        t().instant = true;
    }
    void cleanup() { t_.reset(); }

    // A press and lift within the drag threshold taps once at the press point, whichever of the
    // finger and the map press came first in the frame.
    void tap_data()
    {
        QTest::addColumn<bool>("map_first");
        QTest::newRow("map press first") << true;
        QTest::newRow("finger first") << false;
    }
    void tap()
    {
        QFETCH(bool, map_first);
        Spies s(t());
        if (map_first) t().map_press({100, 100});
        t().finger_down(0, {100, 100});
        if (!map_first) t().map_press({100, 100});
        at(100);
        t().finger_move(0, {102, 101});
        t().finger_up(0, {102, 101});
        QCOMPARE(s.taps.size(), 1);
        QCOMPARE(s.taps[0][0].toPointF(), QPointF(100, 100));
        QCOMPARE(s.pans.size() + s.holds.size(), 0);
    }

    // A finger whose press went to a control makes no gesture at all.
    void ungated_finger()
    {
        Spies s(t());
        t().finger_down(0, {100, 100});
        t().frame_now = 2;
        t().map_press({300, 300});
        t().finger_move(0, {200, 100});
        at(2000);
        t().poll();
        t().finger_up(0, {200, 100});
        QCOMPARE(s.taps.size() + s.pans.size() + s.holds.size() + s.pinches.size(), 0);
    }

    void pan()
    {
        Spies s(t());
        t().map_press({200, 200});
        t().finger_down(0, {200, 200});
        t().finger_move(0, {204, 200});
        QCOMPARE(s.pans.size(), 0);
        t().finger_move(0, {220, 200});
        t().finger_move(0, {223, 200});
        QVERIFY(t().gesturing());
        t().finger_up(0, {223, 200});
        QCOMPARE(s.pans.size(), 2);
        QCOMPARE(s.pans[0][0].toPointF(), QPointF(20, 0));
        QCOMPARE(s.pans[1][0].toPointF(), QPointF(3, 0));
        QCOMPARE(s.taps.size(), 0);
        QCOMPARE(t().mode(), TouchInput::Mode::Idle);
    }

    // The hold fires from poll at LONG_MS, once.
    void hold()
    {
        Spies s(t());
        t().map_press({50, 60});
        t().finger_down(0, {50, 60});
        at(TouchInput::LONG_MS - 50);
        t().poll();
        QCOMPARE(s.holds.size(), 0);
        at(TouchInput::LONG_MS + 10);
        t().poll();
        QCOMPARE(s.holds.size(), 1);
        QCOMPARE(s.holds[0][0].toPointF(), QPointF(50, 60));
        at(TouchInput::LONG_MS + 500);
        t().poll();
        t().finger_move(0, {90, 60});
        t().finger_up(0, {90, 60});
        QCOMPARE(s.holds.size(), 1);
        QCOMPARE(s.taps.size() + s.pans.size(), 0);
    }

    // Two map fingers pinch about their midpoint; sliding together pans without zooming; a
    // second finger needs no map press of its own.
    void pinch()
    {
        Spies s(t());
        t().map_press({400, 300});
        t().finger_down(0, {400, 300});
        t().frame_now = 2;
        t().finger_down(1, {500, 300});
        QCOMPARE(t().mode(), TouchInput::Mode::Pinch);
        t().finger_move(1, {600, 300});
        QCOMPARE(s.pinches.size(), 1);
        QVERIFY(s.pinches[0][0].toDouble() > 1.0);
        QCOMPARE(s.pinches[0][1].toPointF(), QPointF(500, 300));
        s.pans.clear();
        t().fingers_move({{0, {410, 300}}, {1, {610, 300}}});
        QCOMPARE(s.pinches.size(), 1);
        QCOMPARE(s.pan_sum(), QPointF(10, 0));
        QCOMPARE(s.taps.size() + s.holds.size(), 0);

        // Resting for 7 s, one moving, 7 s more: still a pinch.
        at(7000);
        t().finger_move(0, {412, 300});
        at(14000);
        t().poll();
        QCOMPARE(t().fingers(), 2);
        QCOMPARE(t().mode(), TouchInput::Mode::Pinch);
    }

    // After a pinch one finger pans on; a new finger on a control (the emulated one) stays out.
    void pan_after_pinch()
    {
        Spies s(t());
        t().map_press({100, 100});
        t().finger_down(0, {100, 100});
        t().finger_down(1, {200, 100});
        t().finger_up(0, {100, 100});
        QCOMPARE(t().mode(), TouchInput::Mode::Pan);
        s.pans.clear();
        t().finger_move(1, {220, 100});
        t().frame_now = 5;
        t().finger_down(2, {600, 600});  // takes the free emulated mark, lands on a control
        t().finger_move(1, {230, 100});
        t().finger_move(2, {650, 600});
        QCOMPARE(s.pans.size(), 2);
        QCOMPARE(s.pans[0][0].toPointF(), QPointF(20, 0));
        QCOMPARE(s.pans[1][0].toPointF(), QPointF(10, 0));
        QCOMPARE(s.pinches.size(), 0);
    }

    // A gated finger that does not hold the emulated mark taps normally.
    void gated_second_finger()
    {
        Spies s(t());
        t().finger_down(7, {10, 10});  // a finger on a control holds the emulated mark
        t().map_press({300, 300});
        t().finger_down(8, {300, 300});
        t().finger_up(8, {300, 300});
        QCOMPARE(s.taps.size(), 1);
    }

    void stale_and_reset()
    {
        Spies s(t());
        t().map_press({100, 100});
        t().finger_down(0, {100, 100});
        at(TouchInput::STALE_MS + 1);
        t().poll();
        QCOMPARE(t().fingers(), 0);
        QCOMPARE(s.holds.size(), 0);  // no frame ran in between: the finger is dropped, not held
        t().frame_now = 9;
        t().map_press({40, 40});
        t().finger_down(0, {40, 40});
        t().finger_up(0, {40, 40});
        QCOMPARE(s.taps.size(), 1);
        QCOMPARE(s.taps[0][0].toPointF(), QPointF(40, 40));

        // A repeated press of a tracked index cancels the old finger.
        t().frame_now = 10;
        t().map_press({60, 60});
        t().finger_down(1, {60, 60});
        t().finger_down(1, {400, 400});
        t().finger_up(1, {400, 400});
        QCOMPARE(s.taps.size(), 1);

        // Nothing that began before a reset fires.
        t().frame_now = 11;
        t().map_press({80, 80});
        t().finger_down(2, {80, 80});
        t().reset();
        at(TouchInput::STALE_MS + 1 + TouchInput::LONG_MS + 10);
        t().poll();
        t().finger_up(2, {80, 80});
        QCOMPARE(s.holds.size(), 0);
        QCOMPARE(s.taps.size(), 1);
    }

    // Deferred presses: a quick release replays the left press, a hold replays a right press
    // (with Shift while Queue is on), a drag replays nothing and scrolls the source's container.
    void deferred_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("queue");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("shift");
        QTest::newRow("quick release") << "release" << false << int(Qt::LeftButton) << false;
        QTest::newRow("quick release, queue") << "release" << true << int(Qt::LeftButton) << true;
        QTest::newRow("hold, queue") << "hold" << true << int(Qt::RightButton) << true;
        QTest::newRow("hold") << "hold" << false << int(Qt::RightButton) << false;
        QTest::newRow("drag") << "drag" << false << 0 << false;
    }
    void deferred()
    {
        QFETCH(QString, how);
        QFETCH(bool, queue);
        QFETCH(int, button);
        QFETCH(bool, shift);
        t().queue_on = queue;
        QList<QPair<int, bool>> runs;
        bool deferred_again = true;
        TouchInput::Handler handler = [&](QMouseEvent* e) {
            runs << qMakePair(int(e->button()), bool(e->modifiers() & Qt::ShiftModifier));
            deferred_again = TouchInput::defer(e, {});
        };
        QMouseEvent press = mouse(QEvent::MouseButtonPress, {30, 30});
        t().observe(&press);
        QVERIFY(TouchInput::defer(&press, handler));
        QVERIFY(runs.isEmpty());
        QCOMPARE(*t().pending_at(), QPointF(30, 30));
        if (how == "hold") {
            at(TouchInput::LONG_MS + 1);
            t().poll();
        } else if (how == "drag") {
            at(100);
            QMouseEvent move = mouse(QEvent::MouseMove, {30, 60});
            t().observe(&move);
        }
        QMouseEvent release = mouse(QEvent::MouseButtonRelease, {30, 30});
        t().observe(&release);
        at(TouchInput::STALE_MS + 10);
        t().poll();
        QVERIFY(!t().pending());
        if (button == 0) {
            QVERIFY(runs.isEmpty());
            return;
        }
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs[0].first, button);
        QCOMPARE(runs[0].second, shift);
        QVERIFY(!deferred_again);
    }

    // In the game a quick release replays after the release reached the controls; presses on
    // two controls replay one after the other, in the order they were made.
    void replay_order()
    {
        t().instant = false;
        QStringList runs;
        for (const char* name : {"first", "second"}) {
            QMouseEvent press = mouse(QEvent::MouseButtonPress, {10, 10});
            t().observe(&press);
            QVERIFY(TouchInput::defer(&press, [&runs, name](QMouseEvent*) { runs << QString::fromLatin1(name); }));
            QMouseEvent release = mouse(QEvent::MouseButtonRelease, {10, 10});
            t().observe(&release);
            QVERIFY(!runs.contains(QString::fromLatin1(name)));
            QCoreApplication::processEvents();
        }
        QCOMPARE(runs, (QStringList{"first", "second"}));
        // A second press before the first's replay replaces it.
        QMouseEvent a = mouse(QEvent::MouseButtonPress, {10, 10});
        t().observe(&a);
        TouchInput::defer(&a, [&runs](QMouseEvent*) { runs << "replaced"; });
        QMouseEvent b = mouse(QEvent::MouseButtonPress, {20, 20});
        t().observe(&b);
        TouchInput::defer(&b, [&runs](QMouseEvent*) { runs << "last"; });
        QMouseEvent up = mouse(QEvent::MouseButtonRelease, {20, 20});
        t().observe(&up);
        QCoreApplication::processEvents();
        QCOMPARE(runs.mid(2), QStringList{"last"});
    }

    // Without a touch input, or for other buttons, nothing is deferred; a freed source's
    // handler never runs.
    void not_deferred()
    {
        QMouseEvent right = mouse(QEvent::MouseButtonPress, {1, 1}, Qt::RightButton);
        QVERIFY(!TouchInput::defer(&right, [](QMouseEvent*) {}));
        int runs = 0;
        {
            QWidget source;
            QMouseEvent press = mouse(QEvent::MouseButtonPress, {1, 1});
            QVERIFY(TouchInput::defer(&press, [&](QMouseEvent*) { ++runs; }, &source));
        }
        QMouseEvent release = mouse(QEvent::MouseButtonRelease, {1, 1});
        t().observe(&release);
        QCOMPARE(runs, 0);
        TouchInput::set_current(nullptr);
        QMouseEvent press = mouse(QEvent::MouseButtonPress, {1, 1});
        QVERIFY(!TouchInput::defer(&press, [](QMouseEvent*) {}));
    }

    // A drag of a deferred press scrolls the source's scroll container with the finger.
    void deferred_drag_scrolls()
    {
        QScrollArea area;
        area.resize(200, 200);
        auto* tall = new QWidget;
        tall->resize(180, 2000);
        area.setWidget(tall);
        area.show();
        area.verticalScrollBar()->setValue(500);
        QMouseEvent press = mouse(QEvent::MouseButtonPress, {50, 100});
        t().observe(&press);
        QVERIFY(TouchInput::defer(&press, [](QMouseEvent*) { QFAIL("a drag never clicks"); }, tall));
        QMouseEvent move = mouse(QEvent::MouseMove, {50, 70.5});
        t().observe(&move);
        QCOMPARE(area.verticalScrollBar()->value(), 529);
        QMouseEvent back = mouse(QEvent::MouseMove, {50, 140});
        t().observe(&back);
        QCOMPARE(area.verticalScrollBar()->value(), 460);
    }

    void back_swipe_data()
    {
        QTest::addColumn<bool>("tablet");
        QTest::addColumn<bool>("ios");
        QTest::addColumn<int>("fingers");
        QTest::addColumn<double>("start_x");
        QTest::addColumn<double>("travel");
        QTest::addColumn<int>("ms");
        QTest::addColumn<bool>("match");
        QTest::newRow("tablet, two fingers") << true << false << 2 << 200.0 << 80.0 << 400 << true;
        QTest::newRow("tablet, too short") << true << false << 2 << 200.0 << 50.0 << 400 << false;
        QTest::newRow("tablet, too slow") << true << false << 2 << 200.0 << 80.0 << 950 << false;
        QTest::newRow("tablet, one finger") << true << false << 1 << 200.0 << 80.0 << 400 << false;
        QTest::newRow("phone, two fingers") << false << true << 2 << 10.0 << 80.0 << 400 << false;
        QTest::newRow("ios edge, one finger") << false << true << 1 << 20.0 << 80.0 << 400 << true;
        QTest::newRow("ios, away from the edge") << false << true << 1 << 40.0 << 80.0 << 400 << false;
        QTest::newRow("phone without ios") << false << false << 1 << 10.0 << 80.0 << 400 << false;
    }
    void back_swipe()
    {
        QFETCH(bool, tablet);
        QFETCH(bool, ios);
        QFETCH(int, fingers);
        QFETCH(double, start_x);
        QFETCH(double, travel);
        QFETCH(int, ms);
        QFETCH(bool, match);
        const QRectF sheet(0, 0, 800, 600), safe(0, 0, 800, 600);
        QSignalSpy back(&t(), &TouchInput::back_swiped);
        using S = TouchInput::Swipe;
        for (int i = 0; i < fingers; ++i)
            QVERIFY(!t().workspace_back_swipe({S::Press, i, {start_x, 200.0 + 60 * i}}, sheet, safe, tablet, ios));
        at(ms);
        for (int step = 1; step <= 4; ++step)
            for (int i = 0; i < fingers; ++i)
                t().workspace_back_swipe({S::Drag, i, {start_x + travel * step / 4, 200.0 + 60 * i}}, sheet, safe,
                                         tablet, ios);
        bool done = false;
        for (int i = 0; i < fingers; ++i)
            done |= t().workspace_back_swipe({S::Lift, i, {start_x + travel, 200.0 + 60 * i}}, sheet, safe, tablet, ios);
        QCOMPARE(done, match);
        QCOMPARE(back.size(), match ? 1 : 0);
    }
};

QTEST_MAIN(TouchInputTest)
#include "touch_input_test.moc"
