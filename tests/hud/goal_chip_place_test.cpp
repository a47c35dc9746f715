// The goal chip's place: clear of open lists and of the Titan panel, and a phone's free corner.

#include "hud/goal_chip_place.h"

#include <QtTest>

class GoalChipPlaceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lists_data() {
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<QRectF>("band");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QRectF>("list");
        QTest::addColumn<QPointF>("want");
        const QRectF band(400, 0, 1120, 60);
        QTest::newRow("apart: stays") << QPointF(800, 70) << band << false << QRectF(1300, 200, 200, 300) << QPointF(800, 70);
        QTest::newRow("left of the menu") << QPointF(800, 70) << band << false << QRectF(900, 60, 200, 300) << QPointF(792, 70);
        QTest::newRow("right when left leaves the band")
            << QPointF(420, 70) << band << false << QRectF(450, 60, 200, 300) << QPointF(658, 70);
        QTest::newRow("desktop never under") << QPointF(420, 70) << QRectF(400, 0, 300, 60) << false
                                             << QRectF(450, 60, 200, 300) << GoalChipPlace::none();
        // A phone keeps 190 px from the view's edges: 800 wide leaves 190..610.
        QTest::newRow("phone: under the list")
            << QPointF(300, 70) << QRectF(0, 0, 800, 60) << true << QRectF(250, 60, 270, 100) << QPointF(300, 166);
    }
    void lists() {
        QFETCH(QPointF, at);
        QFETCH(QRectF, band);
        QFETCH(bool, phone);
        QFETCH(QRectF, list);
        QFETCH(QPointF, want);
        const QSizeF chip(100, 40);
        const QRectF view = phone ? QRectF(0, 0, 800, 480) : QRectF(0, 0, 1920, 1080);
        const QPointF got = GoalChipPlace::clear_of_list(at, chip, band, phone, list, view, phone ? 420 : 1000);
        QCOMPARE(GoalChipPlace::placed(got), GoalChipPlace::placed(want));
        if (GoalChipPlace::placed(want)) QCOMPARE(got, want);
    }

    void titan() {
        const QSizeF chip(100, 40);
        const QRectF band(400, 0, 1120, 60);
        // Right of the panel inside the band.
        QCOMPARE(GoalChipPlace::clear_of_titan(QPointF(800, 70), chip, band, QRectF(750, 60, 200, 120), 1000),
                 QPointF(958, 70));
        // No room on the right: over the dock when that is well under the panel.
        QCOMPARE(GoalChipPlace::clear_of_titan(QPointF(800, 70), chip, QRectF(400, 0, 600, 60),
                                               QRectF(750, 60, 200, 120), 1000),
                 QPointF(800, 948));
        // Too near the dock: under the panel.
        QCOMPARE(GoalChipPlace::clear_of_titan(QPointF(800, 70), chip, QRectF(400, 0, 600, 60),
                                               QRectF(750, 60, 200, 120), 200),
                 QPointF(800, 186));
        // Apart: stays.
        QCOMPARE(GoalChipPlace::clear_of_titan(QPointF(100, 70), chip, band, QRectF(750, 60, 200, 120), 1000),
                 QPointF(100, 70));
    }

    void phone_corner() {
        const QRectF view(190, 8, 420, 464);
        const QSizeF chip(120, 44);
        QCOMPARE(GoalChipPlace::phone_corner(view, 50, chip, {}, {}), QPointF(490, 50));
        // The own hex under the right corner: the left one.
        const QRectF own(480, 40, 60, 60);
        auto off_own = [own](const QRectF& r) { return !r.intersects(own); };
        QCOMPARE(GoalChipPlace::phone_corner(view, 50, chip, {}, off_own), QPointF(190, 50));
        // Neither free: no place.
        QVERIFY(!GoalChipPlace::placed(GoalChipPlace::phone_corner(view, 50, chip, {}, [](const QRectF&) { return false; })));
        // A clearing that gives no place skips that corner.
        auto no_right = [](const QPointF& at) { return at.x() > 300 ? GoalChipPlace::none() : at; };
        QCOMPARE(GoalChipPlace::phone_corner(view, 50, chip, no_right, {}), QPointF(190, 50));
    }
};

QTEST_APPLESS_MAIN(GoalChipPlaceTest)
#include "goal_chip_place_test.moc"
