/*
 * Exercises the engine's process-wide services: the frame loop with its deferred calls, node
 * groups, metadata on objects, the web bridge as it acts on the desktop, and file paths. Most
 * tests drive the shared FrameLoop by hand with run_frame() and advance(), so frames and clock
 * steps are exact; one lets its timer run. init() puts the loop into that manual state before each
 * test and cleanup() drops connections, queued calls and groups afterwards. Frame and clock checks
 * are relative to values read at the start of a test, because the loop outlives it.
 */
#include "engine/frame_loop.h"
#include "engine/node.h"
#include "engine/paths.h"
#include "engine/web_bridge.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using engine::FrameLoop;
using engine::Groups;

class TestPlatform : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QObject> ctx_;  // owns this test's tick connections
    QStringList log_;

private Q_SLOTS:
    void init()
    {
        // The loop is a singleton, and a test may have left it running or out of manual mode, so
        // both are set again here.
        FrameLoop& loop = FrameLoop::instance();
        loop.stop();
        loop.set_manual(true);
        loop.reset();
        ctx_ = std::make_unique<QObject>();
        log_.clear();
    }

    void cleanup()
    {
        // Tick handlers capture locals of the test function, which has returned by now. Destroying
        // their context object disconnects them before another frame can call them.
        ctx_.reset();
        FrameLoop::instance().reset();
        Groups::clear();
    }

    void frame_order()
    {
        FrameLoop& loop = FrameLoop::instance();
        bool first_tick = true;
        connect(&loop, &FrameLoop::tick, ctx_.get(), [this, &loop, &first_tick](double) {
            log_ << QStringLiteral("tick %1").arg(loop.frame());
            // Without this guard the second frame's tick would queue the same calls again and
            // change the log expected there.
            if (first_tick) {
                first_tick = false;
                loop.defer([this] {
                    log_ << "deferred in tick";
                    engine::defer([this] { log_ << "deferred by deferred"; });
                });
                loop.next_frame([this] { log_ << "next from tick"; });
            }
        });
        const qint64 f0 = loop.frame();
        engine::defer([this] { log_ << "deferred before"; });
        loop.next_frame([this, &loop] {
            log_ << "next";
            loop.next_frame([this] { log_ << "next from next"; });
        });
        QVERIFY(log_.isEmpty());
        // One frame runs the next_frame calls, then the tick, then deferred calls until none are
        // left, including those added meanwhile. A next_frame call made during the frame waits for
        // the following one.
        loop.run_frame(0.1);
        QCOMPARE(log_, QStringList({"next", QStringLiteral("tick %1").arg(f0 + 1), "deferred before",
                                    "deferred in tick", "deferred by deferred"}));
        log_.clear();
        loop.run_frame(0.1);
        QCOMPARE(log_, QStringList({"next from next", "next from tick", QStringLiteral("tick %1").arg(f0 + 2)}));
    }

    void counter_and_clock()
    {
        FrameLoop& loop = FrameLoop::instance();
        QList<double> deltas;
        connect(&loop, &FrameLoop::tick, ctx_.get(), [&deltas](double d) { deltas << d; });
        const qint64 f0 = loop.frame();
        const qint64 t0 = loop.msec();
        loop.run_frame(0.25);
        QCOMPARE(loop.frame(), f0 + 1);
        QCOMPARE(loop.msec(), t0 + 250);
        QCOMPARE(loop.delta(), 0.25);
        // The steps are 0.3, 0.3, 0.3 and a remainder of 0.1, so this is four frames. With the
        // first frame that makes five ticks and 1250 ms.
        loop.advance(1.0, 0.3);
        QCOMPARE(loop.frame(), f0 + 5);
        QCOMPARE(loop.msec(), t0 + 1250);
        QCOMPARE(deltas.size(), 5);
        QVERIFY(qFuzzyCompare(deltas.last(), 0.1));
        loop.advance(0.5);  // steps of 1/60 s keep every millisecond
        QCOMPARE(loop.frame(), f0 + 35);
        // A step is 16.67 ms. Cutting each one to 16 would count 480 ms over the 30 frames and
        // rounding to 17 would count 510, so the fraction has to carry over to give 500.
        QCOMPARE(loop.msec(), t0 + 1750);
        // Zero and negative times still tick, with a delta above zero, but too small to move the
        // millisecond clock.
        loop.run_frame(0.0);
        loop.run_frame(-1.0);
        QVERIFY(deltas.last() > 0.0);
        QVERIFY(deltas[deltas.size() - 2] > 0.0);
        QCOMPARE(loop.msec(), t0 + 1750);
        // Huge and endless frame times are held to a million seconds before the clock counts them.
        loop.run_frame(1e300);
        QCOMPARE(loop.delta(), 1e6);
        QCOMPARE(loop.msec(), t0 + 1750 + qint64(1e9));
        loop.run_frame(qInf());
        QCOMPARE(loop.delta(), 1e6);
        QCOMPARE(loop.msec(), t0 + 1750 + qint64(2e9));
        QVERIFY(!loop.running());
    }

    void nested_frames_are_ignored()
    {
        FrameLoop& loop = FrameLoop::instance();
        int ticks = 0;
        connect(&loop, &FrameLoop::tick, ctx_.get(), [&](double) {
            ++ticks;
            QVERIFY(loop.in_frame());
            // Both calls return without a frame while one is running. Otherwise this handler would
            // call itself without end.
            loop.run_frame(1.0);
            loop.advance(2.0, 0.5);
        });
        const qint64 f0 = loop.frame();
        const qint64 t0 = loop.msec();
        loop.run_frame(0.05);
        QCOMPARE(ticks, 1);
        QCOMPARE(loop.frame(), f0 + 1);
        QCOMPARE(loop.msec(), t0 + 50);
        QVERIFY(!loop.in_frame());
    }

    void endless_deferral_is_bounded()
    {
        FrameLoop& loop = FrameLoop::instance();
        int runs = 0;
        std::function<void()> again = [&] {
            ++runs;
            engine::defer(again);
        };
        engine::defer(again);
        loop.run_frame(0.01);
        const int first = runs;
        QVERIFY(first > 1);  // calls deferred by deferred calls run in the same frame...
        QVERIFY(first < 1000);  // ...but not for ever
        loop.run_frame(0.01);
        QVERIFY(runs > first);  // the rest went on next frame
        // The queued call refers to locals of this function, so it has to be dropped before they
        // go.
        loop.reset();
        const int before = runs;
        loop.run_frame(0.01);
        QCOMPARE(runs, before);
    }

    void reset_drops_queued_calls()
    {
        FrameLoop& loop = FrameLoop::instance();
        engine::defer([this] { log_ << "deferred"; });
        loop.next_frame([this] { log_ << "next"; });
        loop.reset();
        loop.run_frame(0.01);
        QVERIFY(log_.isEmpty());
    }

    void real_mode_ticks()
    {
        FrameLoop& loop = FrameLoop::instance();
        loop.set_manual(false);
        QList<double> deltas;
        connect(&loop, &FrameLoop::tick, ctx_.get(), [&deltas](double d) { deltas << d; });
        const qint64 t0 = loop.msec();
        loop.set_interval_ms(5);
        loop.start();
        QVERIFY(loop.running());
        // Spins the event loop until three ticks have come, since the timer cannot fire while the
        // test blocks.
        QTRY_VERIFY(deltas.size() >= 3);
        loop.stop();
        // init() does not set the interval, so the short one would carry over to later tests.
        loop.set_interval_ms(16);
        for (double d : deltas)
            QVERIFY(d > 0.0);
        QVERIFY(loop.msec() >= t0 + 10);
    }

    void groups_forget_deleted_nodes()
    {
        auto* a = new QObject;
        auto* b = new QObject;
        auto* c = new QObject;
        Groups::add(a, "ships");
        Groups::add(b, "ships");
        Groups::add(c, "ships");
        // A second add to the same group changes nothing: b is listed once and keeps its place.
        Groups::add(b, "ships");
        Groups::add(b, "panels");
        QCOMPARE(Groups::nodes("ships"), QList<QObject*>({a, b, c}));
        // Deleting a node takes it out of all its groups without a call to remove(), so "panels"
        // ends up empty.
        delete b;
        QCOMPARE(Groups::nodes("ships"), QList<QObject*>({a, c}));
        QVERIFY(Groups::nodes("panels").isEmpty());
        QCOMPARE(Groups::first("panels"), nullptr);
        delete a;
        QCOMPARE(Groups::first("ships"), c);
        QVERIFY(Groups::in_group(c, "ships"));
        Groups::remove(c, "ships");
        QVERIFY(!Groups::in_group(c, "ships"));
        QVERIFY(Groups::nodes("ships").isEmpty());
        delete c;
    }

    void meta_on_nodes()
    {
        QObject node;
        QVERIFY(!engine::meta::has(&node, "kit_rect"));
        QCOMPARE(engine::meta::get(&node, "kit_rect", 7).toInt(), 7);
        engine::meta::set(&node, "kit_rect", QRect(1, 2, 3, 4));
        QVERIFY(engine::meta::has(&node, "kit_rect"));
        QCOMPARE(engine::meta::get(&node, "kit_rect").toRect(), QRect(1, 2, 3, 4));
        engine::meta::remove(&node, "kit_rect");
        QVERIFY(!engine::meta::has(&node, "kit_rect"));
        // Removal has to take the name off the object's dynamic properties as well, not just make
        // has() say no.
        QVERIFY(!node.dynamicPropertyNames().contains("kit_rect"));
    }

    void desktop_bridge_cancels_pick_later()
    {
        engine::WebBridge& bridge = engine::WebBridge::instance();
        QCOMPARE(&bridge, &engine::WebBridge::instance());
        QVERIFY(!bridge.on_web());
        QSignalSpy picked(&bridge, &engine::WebBridge::file_picked);
        // With no picker on the desktop, the answer is an empty name and empty bytes. It comes
        // from the event loop, not from inside this call, so a caller can still connect after
        // asking.
        bridge.pick_file("image/*");
        QCOMPARE(picked.count(), 0);
        QTRY_COMPARE(picked.count(), 1);
        QCOMPARE(picked[0][0].toString(), QString());
        QCOMPARE(picked[0][1].toByteArray(), QByteArray());
    }

    void paths()
    {
        QTemporaryDir tmp;
        const QString data = tmp.filePath("user/data");
        qputenv("CORVAN_USER_DATA", data.toUtf8());
        // The folder does not exist yet; asking for it creates it, parents included.
        QCOMPARE(engine::user_data_dir(), QDir::cleanPath(data));
        QVERIFY(QFileInfo(data).isDir());
        QCOMPARE(engine::user_path("remember.cfg"), QDir::cleanPath(data) + "/remember.cfg");
        QCOMPARE(engine::user_path("live_content/help.json"), QDir::cleanPath(data) + "/live_content/help.json");
        // The expected warning has to be registered before the call that prints it, and the test
        // fails if it does not come.
        QTest::ignoreMessage(QtWarningMsg, "paths: refusing ../escape.cfg");
        QVERIFY(engine::user_path("../escape.cfg").isEmpty());
        QTest::ignoreMessage(QtWarningMsg, "paths: refusing /etc/passwd");
        QVERIFY(engine::user_path("/etc/passwd").isEmpty());
        qunsetenv("CORVAN_USER_DATA");

        qputenv("CORVAN_CONTENT_DIR", tmp.path().toUtf8());
        QCOMPARE(engine::content_path("tls/corvan.crt"), QDir::cleanPath(tmp.path()) + "/tls/corvan.crt");
        // Going into help and up twice ends one level above the content folder, so the path is
        // refused although it starts inside.
        QTest::ignoreMessage(QtWarningMsg, "paths: refusing help/../../x");
        QVERIFY(engine::content_path("help/../../x").isEmpty());
        qunsetenv("CORVAN_CONTENT_DIR");
        // The variable is read on each call: with the override gone, the lookup finds the shipped
        // content again.
        const QString shipped = engine::content_dir();
        QVERIFY2(QFileInfo(shipped + "/assets").isDir() || QFileInfo(shipped + "/help").isDir(), qPrintable(shipped));
    }
};

QTEST_MAIN(TestPlatform)
#include "test_platform.moc"
