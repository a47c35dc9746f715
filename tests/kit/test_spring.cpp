// The spring step and the workspace geometry, from their own numbers.

#include "kit/kit_motion.h"

#include <QtTest>

#include <cmath>

// Checks the spring step, the start rectangle of a panel and the pose of a panel drive against
// numbers worked out apart from them. A spring step takes position, velocity, target, response,
// damping and time, and returns the new position and velocity, which the caller feeds into the
// next step. The time is first split into sub-steps, whose number is bounded. The tests share no
// state and can run in any order.
class TestSpring : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void substeps_data()
    {
        QTest::addColumn<double>("delta");
        QTest::addColumn<int>("n");
        // The counts fit 240 sub-steps a second: 0.1 * 240 = 24, and a sixtieth gives 4.
        QTest::newRow("0.1 s") << 0.1 << 24;
        QTest::newRow("one frame") << 1.0 / 60 << 4;
        QTest::newRow("zero") << 0.0 << 1;
        QTest::newRow("negative") << -1.0 << 1;
        // Sixty sub-steps are a quarter second's worth, the bound that long_frame_does_not_freeze
        // relies on. Zero, negative and NaN times still give one.
        QTest::newRow("30 s stall is bounded") << 30.0 << 60;
        QTest::newRow("not a number") << std::nan("") << 1;
    }
    void substeps()
    {
        QFETCH(double, delta);
        QFETCH(int, n);
        QCOMPARE(KitMotion::Spring::substeps(delta), n);
    }

    // The step is the semi-implicit Euler of the damped spring, sub-step by sub-step.
    void matches_the_sub_steps()
    {
        const double w = 2 * M_PI / 0.35;
        double x = 100, v = 0;
        const double h = 0.1 / 24;
        for (int i = 0; i < 24; ++i) {
            // Velocity first, then position from the new velocity. Swapping the two lines gives
            // the explicit Euler step and other numbers.
            v += (-w * w * (x - 0) - 2 * 1.0 * w * v) * h;
            x += v * h;
        }
        const auto [sx, sv] = KitMotion::step(100, 0, 0, 0.35, 1.0, 0.1);
        QCOMPARE(sx, x);
        QCOMPARE(sv, v);
    }

    void zero_response_is_a_hundredth()
    {
        // The angular rate is 2 pi over the response, so a response of zero has to be replaced
        // before the division.
        QCOMPARE(KitMotion::step(5, 1, 0, 0.0, 1.0, 0.05), KitMotion::step(5, 1, 0, 0.01, 1.0, 0.05));
    }

    void settles()
    {
        double x = 300, v = 0;
        // Two seconds of frames, nearly six times the response. std::tie stores both results
        // together, so each step starts from a matching pair.
        for (int i = 0; i < 120; ++i) std::tie(x, v) = KitMotion::step(x, v, 0, 0.35, 1.0, 1.0 / 60);
        QVERIFY(std::abs(x) < 0.5);
        QVERIFY(std::abs(v) < 4);
    }

    // The frame after a long stall moves the spring as a quarter second would.
    void long_frame_does_not_freeze()
    {
        const auto stalled = KitMotion::step(300, 0, 0, 0.35, 1.0, 30.0);
        const auto quarter = KitMotion::step(300, 0, 0, 0.35, 1.0, 0.25);
        // Equal results mean the time itself is cut to 0.25 s. Bounding only the count would leave
        // 60 sub-steps of half a second each, far too coarse for this spring.
        QCOMPARE(stalled, quarter);
        QVERIFY(std::isfinite(stalled.first));
        QVERIFY(stalled.first < 300);
        const auto pair = KitMotion::step2(QPointF(10, -10), QPointF(), QPointF(), 0.35, 1.0, 30.0);
        QVERIFY(std::isfinite(pair.first.x()) && std::isfinite(pair.first.y()));
    }

    void toward_start_data()
    {
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<QRectF>("want");
        // Here the size is 0.993 of the rest size (794.4 / 800) and the centre moves from x 500 to
        // 487.2, towards the start. In the next row the centres agree, so the rectangle only
        // shrinks to 0.97 in place: 776 wide, with 12 off each side.
        QTest::newRow("left of the screen") << QPointF(50, 400) << QRectF(90, 102.1, 794.4, 595.8);
        QTest::newRow("the screen's centre") << QPointF(500, 400) << QRectF(112, 109, 776, 582);
    }
    void toward_start()
    {
        QFETCH(QPointF, centre);
        QFETCH(QRectF, want);
        const QRectF rest(100, 100, 800, 600);
        const QRectF got = KitMotion::toward_start(rest, QRectF(centre - QPointF(10, 10), QSizeF(20, 20)));
        // The expected numbers are rounded to a tenth, so they can be off by 0.05.
        QVERIFY2(std::abs(got.x() - want.x()) < 0.06, qPrintable(QString::number(got.x())));
        QVERIFY2(std::abs(got.y() - want.y()) < 0.06, qPrintable(QString::number(got.y())));
        QVERIFY2(std::abs(got.width() - want.width()) < 0.06, qPrintable(QString::number(got.width())));
        QVERIFY2(std::abs(got.height() - want.height()) < 0.06, qPrintable(QString::number(got.height())));
    }

    void drive_pose()
    {
        KitMotion::PanelDrive d;
        d.rise = 100;
        d.from = QPointF(0, 100);
        d.s0 = 0.94;
        d.y = 50;
        QCOMPARE(d.offset_at(50), QPointF(0, 50));
        // Half of the rise gives half of the shrink: 1 - 0.06 * 50 / 100 = 0.97. Past the full
        // rise the scale stops at s0.
        QCOMPARE(d.scale_at(50), 0.97);
        QCOMPARE(d.scale_at(200), 0.94);
        d.fade = KitMotion::QUICK * 0.5;
        QCOMPARE(d.alpha(), 1 - std::pow(0.5, 4));
        d.fade_in = false;
        // Halfway, both directions give 0.9375; simply inverting the fade would give 0.0625.
        QCOMPARE(d.alpha(), 1 - std::pow(0.5, 4));
        d.fade = -1;
        // A negative fade means none is running, so the panel is opaque whatever fade_in says.
        QCOMPARE(d.alpha(), 1.0);
        d.pivot = QPointF(0, 0);
        // Uses the drive's current y of 50: moved down by 50 and scaled by 0.97 about the pivot,
        // 200 by 100 becomes 194 by 97.
        QCOMPARE(d.visual_rect(QRectF(0, 0, 200, 100)), QRectF(0, 50, 194, 97));
        QCOMPARE(KitMotion::ease_out(0.5), 1 - std::pow(0.5, 4));
    }
};

QTEST_MAIN(TestSpring)
#include "test_spring.moc"
