// The goal chip's place: clear of open lists and of the Titan panel, and a phone's free corner.

#include "hud/goal_chip_place.h"
#include "map/hex_grid.h"

#include <QtTest>

Q_DECLARE_METATYPE(GoalChipPlace::Width)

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

    // Level by level down the frame's top column: beside the wide prompt there is no room, beside
    // the narrower panel under it there is.
    void beside_column_data() {
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<QPointF>("want");
        QTest::newRow("apart") << QPointF(900, 40) << QPointF(900, 40);
        QTest::newRow("beside the panel") << QPointF(500, 130) << QPointF(706, 198);
        QTest::newRow("under the prompt") << QPointF(800, 130) << QPointF(800, 198);
    }
    void beside_column() {
        QFETCH(QPointF, at);
        QFETCH(QPointF, want);
        const QRectF band(350, 0, 650, 60);
        const QList<QRectF> parts{QRectF(358, 132, 560, 58), QRectF(358, 198, 340, 200)};
        QCOMPARE(GoalChipPlace::beside_column(at, QSizeF(294, 45), band, parts), want);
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

    // The width limit: the band, then the phone's room, 28 % of the view in space and the
    // free side beside the own hex; the hangar's width; the desktop panel and one-line chip.
    void width_limit_data() {
        QTest::addColumn<GoalChipPlace::Width>("in");
        QTest::addColumn<double>("want");
        GoalChipPlace::Width desk;
        desk.band = QRectF(400, 0, 1120, 60);
        desk.view = QRectF(0, 0, 1920, 1080);
        desk.rest_w = 200;
        QTest::newRow("desktop chip: at least 240") << desk << 240.0;
        desk.rest_w = 380;
        QTest::newRow("desktop chip: the capsule at rest") << desk << 380.0;
        desk.band = QRectF(400, 0, 300, 60);
        QTest::newRow("desktop chip: never past the band") << desk << 300.0;
        desk.band = QRectF(400, 0, 1120, 60);
        desk.panel = true;
        QTest::newRow("desktop panel: 300") << desk << 300.0;
        GoalChipPlace::Width phone;
        phone.phone = true;
        phone.band = QRectF(0, 0, 1000, 50);
        phone.view = QRectF(0, 0, 1000, 600);  // the room: 190..810, 620 wide
        QTest::newRow("phone docked: the room") << phone << 620.0;
        phone.in_space = true;
        QTest::newRow("phone in space: 28 % of the view") << phone << 280.0;
        phone.own_hex = QRectF(600, 200, 60, 52);  // 410 free on the left, 150 on the right
        QTest::newRow("own hex: the wider side is wider than 28 %") << phone << 280.0;
        phone.view = QRectF(0, 0, 800, 600);  // the room: 190..610; 28 % is 224
        phone.band = QRectF(0, 0, 800, 50);
        phone.own_hex = QRectF(400.5, 200, 60, 52);  // 210.5 free on the left, 149.5 on the right
        QTest::newRow("own hex: the side, rounded down") << phone << 210.0;
        phone.view = QRectF(0, 0, 700, 600);  // the room: 190..510; 28 % is 196
        phone.band = QRectF(0, 0, 700, 50);
        phone.own_hex = QRectF(320, 200, 60, 52);  // 130 on either side: under three taps
        QTest::newRow("own hex: a side under 132 px is not used") << phone << 196.0;
        phone.own_hex = QRectF(400.5, 596, 60, 52);  // under the room
        phone.view = QRectF(0, 0, 800, 600);
        phone.band = QRectF(0, 0, 800, 50);
        QTest::newRow("own hex outside the room") << phone << 224.0;
        GoalChipPlace::Width hangar;
        hangar.phone = true;
        hangar.in_hangar = true;
        hangar.band = QRectF(0, 0, 1000, 50);
        hangar.view = QRectF(0, 0, 1000, 600);
        hangar.hangar_w = 260;
        QTest::newRow("phone in the hangar: its tracker width") << hangar << 260.0;
    }
    void width_limit() {
        QFETCH(GoalChipPlace::Width, in);
        QFETCH(double, want);
        QCOMPARE(GoalChipPlace::width_limit(in), want);
    }

    // A cell's screen box follows the map's transform; cells under a rectangle need it to
    // have area.
    void cells_on_screen() {
        HexGrid hex;
        const QPoint cell(5, 5);
        const QRectF world = GoalChipPlace::cell_box(hex, cell, QTransform());
        QVERIFY(world.contains(hex.center(cell)));
        QVERIFY(world.width() > 0 && world.height() > 0);
        const QTransform t = QTransform().translate(100, 50).scale(2, 2);
        const QRectF screen = GoalChipPlace::cell_box(hex, cell, t);
        QCOMPARE(screen.size(), world.size() * 2);
        QCOMPARE(screen.center(), t.map(world.center()));
        const QList<QPoint> cells{QPoint(1, 1), cell};
        QVERIFY(GoalChipPlace::cells_under(hex, cells, t, QRectF(screen.center(), QSizeF(4, 4))));
        QVERIFY(!GoalChipPlace::cells_under(hex, cells, t, QRectF(screen.center(), QSizeF(0, 4))));
        QVERIFY(!GoalChipPlace::cells_under(hex, {QPoint(1, 1)}, t, QRectF(screen.center(), QSizeF(4, 4))));
    }

    // Clear of several lists: each moves the chip in turn; once there is no place the search
    // stops and later lists do not bring one back.
    void several_lists() {
        const QSizeF chip(100, 40);
        const QRectF band(400, 0, 1120, 60);
        const QRectF view(0, 0, 1920, 1080);
        // The menu pushes it left, into the online list, which pushes it left again.
        const QList<QRectF> two{QRectF(900, 60, 200, 300), QRectF(700, 60, 100, 300)};
        QCOMPARE(GoalChipPlace::clear_of_lists(QPointF(800, 70), chip, band, false, two, view, 1000), QPointF(592, 70));
        // A list over the whole band leaves no place; a list far away does not change that.
        const QList<QRectF> none{QRectF(380, 60, 1160, 300), QRectF(1700, 600, 10, 10)};
        QVERIFY(!GoalChipPlace::placed(GoalChipPlace::clear_of_lists(QPointF(800, 70), chip, band, false, none, view, 1000)));
    }
};

QTEST_APPLESS_MAIN(GoalChipPlaceTest)
#include "goal_chip_place_test.moc"
