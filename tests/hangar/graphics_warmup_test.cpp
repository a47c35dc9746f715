// The 3D views' warm-up after login: it waits for the session, a few seconds in the game and a
// quiet moment without input, then runs once.

#include "engine/frame_loop.h"
#include "hangar/graphics_warmup.h"
#include "tests/support/click_at.h"

#include <QtTest>

namespace {

// Turns seconds into whole 60 Hz frames, so 0.1 s is 6 frames and 0.2 s is 12. The rounding keeps
// a product that lands just under a whole number from losing a frame.
void frames(double seconds)
{
    for (int i = 0; i < int(std::lround(seconds * 60)); ++i) engine::FrameLoop::instance().run_frame(1.0 / 60);
}

}  // namespace

class GraphicsWarmupTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { engine::FrameLoop::instance().set_manual(true); }

    void waits_for_login_and_a_quiet_moment_data()
    {
        QTest::addColumn<double>("press_at");  // a click into the window after arming; < 0: none
        QTest::addColumn<double>("starts_after");
        QTest::newRow("no input") << -1.0 << GraphicsWarmup::AFTER_LOGIN_S;
        QTest::newRow("a click late in the wait") << 2.5 << 2.5 + GraphicsWarmup::IDLE_S;
        // The later of two waits decides. This row holds only while 0.5 + IDLE_S does not pass
        // AFTER_LOGIN_S, so changing either constant can move the expected start.
        QTest::newRow("a click early") << 0.5 << GraphicsWarmup::AFTER_LOGIN_S;
    }
    void waits_for_login_and_a_quiet_moment()
    {
        QFETCH(double, press_at);
        QFETCH(double, starts_after);
        QWidget window;
        window.resize(400, 300);
        window.show();
        auto* warm = new GraphicsWarmup(&window);
        int runs = 0;
        std::function<void()> finish;
        // Keeps the completion callback instead of calling it, so the run stays open and running()
        // can be checked until the test calls finish().
        warm->run = [&](std::function<void()> done) {
            ++runs;
            finish = std::move(done);
        };
        warm->note_session(false);
        frames(10);
        QVERIFY(!warm->armed());
        QCOMPARE(runs, 0);

        warm->note_session(true);
        double t = 0;
        if (press_at >= 0) {
            frames(press_at);
            t = press_at;
            click_at(&window, QPoint(200, 150));
        }
        // Stops 0.1 s short of the expected start; the 0.2 s after it end 0.1 s past, so the start
        // is pinned to within 0.1 s on either side.
        frames(starts_after - t - 0.1);
        QCOMPARE(runs, 0);
        frames(0.2);
        QCOMPARE(runs, 1);
        QVERIFY(warm->running());
        warm->note_session(true);  // later snapshots arm nothing again
        frames(10);
        QCOMPARE(runs, 1);
        finish();
        QVERIFY(warm->done() && !warm->running());
        warm->note_session(true);
        frames(10);
        QCOMPARE(runs, 1);
    }
};

QTEST_MAIN(GraphicsWarmupTest)
#include "graphics_warmup_test.moc"
