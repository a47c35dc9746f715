// The move glide: pacing, one-step glides, jumps, travel, layer changes and reduced motion.
#include "engine/json.h"
#include "map/hex_grid.h"
#include "map/move_tween.h"

#include <QtTest>

#include <cmath>

using engine::Var;

namespace {

// The parse result is dereferenced unchecked, so every literal passed here must be valid JSON.
Var row(const char* json) { return *engine::json::parse(QByteArray(json)); }

bool near(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()) < 1e-3; }

}  // namespace

// Each test builds its own MoveTween and feeds it times by hand, so nothing waits on a real clock.
// spot() takes two times: the first paces the glides, the second is what a travelling row's
// move_at is measured against. Calls with the same id build on each other, so their order matters.
class MoveTweenTest : public QObject {
    Q_OBJECT
    HexGrid grid_;

private Q_SLOTS:
    void pacing_data()
    {
        QTest::addColumn<double>("interval");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::newRow("0.1 s keeps 0.1") << 0.1 << 0.1 - 1e-9 << 0.1 + 1e-9;
        // The high bound has no slack: gap may close in on 0.25 from below but not pass it. The
        // floor row mirrors this at 0.05.
        QTest::newRow("0.5 s rises to the cap") << 0.5 << 0.25 - 1e-9 << 0.25;
        QTest::newRow("0.01 s falls to the floor") << 0.01 << 0.05 << 0.05 + 1e-9;
        // Intervals of a whole second do not count towards the pace, so gap stays at 0.1 instead
        // of climbing to the cap.
        QTest::newRow("a pause leaves it") << 1.0 << 0.1 - 1e-9 << 0.1 + 1e-9;
    }
    void pacing()
    {
        QFETCH(double, interval);
        QFETCH(double, low);
        QFETCH(double, high);
        MoveTween t;
        // Sixty snapshots give 59 intervals, enough for gap to settle within the 1e-9 the rows
        // allow.
        for (int i = 0; i < 60; ++i) t.note_snapshot(i * interval);
        QVERIFY2(t.gap >= low && t.gap <= high, qPrintable(QString::number(t.gap)));
    }

    void one_step_glides_three_steps_jump()
    {
        MoveTween t;
        const Var a = row(R"({"cell": [5, 5], "layer": "tier-1"})");
        const QPointF start = t.spot(grid_, "b:7", a, 10.0, 0.0, false);
        QVERIFY(near(start, grid_.center({5, 5})));
        const Var b = row(R"({"cell": [6, 5], "layer": "tier-1"})");
        const QPointF end = grid_.center({6, 5});
        // The glide starts when the move is first seen.
        QVERIFY(near(t.spot(grid_, "b:7", b, 10.0, 0.0, false), start));
        // Ease-out: three quarters of the way at half of gap 0.1.
        QVERIFY(near(t.spot(grid_, "b:7", b, 10.05, 0.0, false), start + (end - start) * 0.75));
        QVERIFY(near(t.spot(grid_, "b:7", b, 10.2, 0.0, false), end));
        const Var far = row(R"({"cell": [9, 5], "layer": "tier-1"})");
        // Three cells at once is no single step, so the row lands in the very call that first sees
        // the move.
        QVERIFY(near(t.spot(grid_, "b:7", far, 10.25, 0.0, false), grid_.center({9, 5})));
    }

    void travel_progress()
    {
        const Var moving = row(R"({"cell": [5, 5], "phase": "travel", "path": [[6, 5]], "move_at": 104, "move_total": 10})");
        // move_at is the arrival time: 4 of 10 seconds remain, so progress is 1 - 4 / 10 = 0.6.
        QCOMPARE(MoveTween::travel(moving, 100.0), 0.6);
        QCOMPARE(MoveTween::travel(row(R"({"phase": "travel", "path": [[6, 5]], "move_at": 104})"), 100.0), 0.0);
        QCOMPARE(MoveTween::travel(row(R"({"phase": "travel", "path": [[6, 5]], "move_at": 0, "move_total": 10})"), 100.0), 0.0);
        QCOMPARE(MoveTween::travel(row(R"({"phase": "travel", "path": [], "move_at": 104, "move_total": 10})"), 100.0), 0.0);

        MoveTween t;
        const QPointF a = grid_.center({5, 5}), b = grid_.center({6, 5});
        const QPointF p = t.spot(grid_, "s1", moving, 1.0, 100.0, false);
        QVERIFY(near(p, a + (b - a) * 0.6));
        // The travel ends: progress back to 0 on the same cell glides home from where it was.
        const Var arrived = row(R"({"cell": [5, 5], "phase": "idle"})");
        QVERIFY(near(t.spot(grid_, "s1", arrived, 1.0, 105.0, false), p));
        QVERIFY(near(t.spot(grid_, "s1", arrived, 1.05, 105.0, false), p + (a - p) * 0.75));
        QVERIFY(near(t.spot(grid_, "s1", arrived, 1.2, 105.0, false), a));
    }

    void layer_change_glides_from_the_border()
    {
        MoveTween t;
        t.spot(grid_, "s2", row(R"({"cell": [3, 3], "layer": "tier-1"})"), 5.0, 0.0, false);
        // The row was last drawn at 5.0. After 0.4 s its old layer is still reported, after 0.6 s
        // no longer, and asking about the layer it is already on yields nothing.
        const auto left = t.left_layer("s2", "tier-2", 5.4);
        QVERIFY(left);
        QCOMPARE(left->layer, QString("tier-1"));
        QCOMPARE(left->cell, QPoint(3, 3));
        QVERIFY(!t.left_layer("s2", "tier-2", 5.6));
        QVERIFY(!t.left_layer("s2", "tier-1", 5.1));
        const QPointF enter = grid_.center({1, 1});
        const Var there = row(R"({"cell": [10, 10], "layer": "tier-2"})");
        const QPointF target = grid_.center({10, 10});
        // The entry point is passed only when the new layer is first seen; the next call carries
        // on that glide without it.
        QVERIFY(near(t.spot(grid_, "s2", there, 5.4, 0.0, false, enter), enter));
        QVERIFY(near(t.spot(grid_, "s2", there, 5.45, 0.0, false), enter + (target - enter) * 0.75));
        // Without an entry point the row is drawn there at once.
        QVERIFY(near(t.spot(grid_, "s2", row(R"({"cell": [10, 10], "layer": "tier-3"})"), 6.0, 0.0, false), target));
    }

    void still_rows_and_forgetting()
    {
        MoveTween t;
        QVERIFY(near(t.spot(grid_, "s3", row(R"({"cell": "bad"})"), 0.0, 0.0, true), grid_.center({8, 8})));
        QCOMPARE(t.held(), 0);
        // A row without an id is still placed, but nothing is kept for it, as there is no key to
        // find it by.
        QVERIFY(near(t.spot(grid_, "", row(R"({"cell": [2, 2]})"), 0.0, 0.0, false), grid_.center({2, 2})));
        QCOMPARE(t.held(), 0);
        t.spot(grid_, "s4", row(R"({"cell": [2, 2]})"), 0.0, 0.0, false);
        QCOMPARE(t.held(), 1);
        // The row was last drawn at 0.0: a snapshot at 1.9 keeps it, one at 2.1 drops it.
        t.note_snapshot(1.9);
        QCOMPARE(t.held(), 1);
        t.note_snapshot(2.1);
        QCOMPARE(t.held(), 0);
        t.clear();
        QCOMPARE(t.gap, MoveTween::GAP_START);
        // One fractional coordinate rejects the whole cell in favour of the fallback (8, 8); it is
        // not rounded.
        QCOMPARE(MoveTween::cell_of(row("[2.5, 3]")), QPoint(8, 8));
        QCOMPARE(MoveTween::cell_of(row("[2, 3]")), QPoint(2, 3));
    }
};

QTEST_GUILESS_MAIN(MoveTweenTest)
#include "move_tween_test.moc"
