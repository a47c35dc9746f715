// Popup placement: under the opener, over it, cut to scroll, or beside it; always inside the
// view less its margin and above the floor.

#include "hud/hud_menus.h"

#include <QtTest>

// Runs a table of openers, wanted sizes and limits through HudMenus::anchor_popup() and compares
// the whole returned rect, then checks the bounds apart from the table. The expected numbers rest
// on an 8 px margin inside the view and a 4 px gap to the opener, so a change to either moves
// nearly all rows. In the table -1 means no lower edge and no floor.
class PopupAnchorTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void place_data() {
        QTest::addColumn<QRectF>("view");
        QTest::addColumn<QRectF>("anchor");
        QTest::addColumn<QSizeF>("want");
        QTest::addColumn<double>("below");
        QTest::addColumn<bool>("scrolls");
        QTest::addColumn<double>("floor");
        QTest::addColumn<QRect>("want_rect");
        const QRectF view(0, 0, 1280, 720);
        QTest::newRow("under, right edges aligned")
            << view << QRectF(1000, 10, 80, 30) << QSizeF(200, 300) << -1.0 << false << -1.0 << QRect(880, 44, 200, 300);
        // Right edges aligned would put x at 100 - 200 = -100, outside the margin, so x falls back
        // to the opener's left, 20.
        QTest::newRow("under, left edges where the right would leave")
            << view << QRectF(20, 10, 80, 30) << QSizeF(200, 300) << -1.0 << false << -1.0 << QRect(20, 44, 200, 300);
        QTest::newRow("under a lower edge")
            << view << QRectF(1000, 10, 80, 30) << QSizeF(200, 300) << 90.0 << false << -1.0 << QRect(880, 94, 200, 300);
        // Under starts at 634 and leaves 78 px before 712; over gives y = 600 - 4 - 300 = 296.
        QTest::newRow("over when under does not fit")
            << view << QRectF(600, 600, 80, 30) << QSizeF(200, 300) << -1.0 << false << -1.0 << QRect(480, 296, 200, 300);
        QTest::newRow("wider than the view is cut")
            << view << QRectF(600, 10, 80, 30) << QSizeF(2000, 100) << -1.0 << false << -1.0 << QRect(8, 44, 1264, 100);
        // 720 tall, anchor in the middle: 306 px under, 302 over; neither holds 500.
        QTest::newRow("scrolls in the larger room")
            << view << QRectF(600, 350, 80, 20) << QSizeF(200, 500) << -1.0 << true << -1.0 << QRect(480, 374, 200, 338);
        QTest::newRow("scrolls over when that room is larger")
            << view << QRectF(600, 400, 80, 20) << QSizeF(200, 500) << -1.0 << true << -1.0 << QRect(480, 8, 200, 388);
        // Neither side holds 500 px and scrolling is off, so x = 380 + 4 and y is pulled up to 712
        // - 500 = 212.
        QTest::newRow("beside, to the right")
            << view << QRectF(300, 350, 80, 20) << QSizeF(200, 500) << -1.0 << false << -1.0 << QRect(384, 212, 200, 500);
        QTest::newRow("beside, to the left at the right edge")
            << view << QRectF(1150, 350, 80, 20) << QSizeF(200, 500) << -1.0 << false << -1.0 << QRect(946, 212, 200, 500);
        // A floor at 420 (the dock bar's top): 76 px under the opener, 288 over it.
        QTest::newRow("the floor keeps it off the dock bar")
            << QRectF(0, 0, 800, 480) << QRectF(700, 300, 60, 40) << QSizeF(180, 400) << -1.0 << true << 420.0
            << QRect(580, 8, 180, 288);
        // Under leaves 56 px and over 88. The right side would end at 844, so x = 600 - 4 - 180 =
        // 416, and the height is cut to 200 - 8 = 192.
        QTest::newRow("a floor under three rows: beside the opener")
            << QRectF(0, 0, 800, 480) << QRectF(600, 100, 60, 40) << QSizeF(180, 400) << -1.0 << true << 200.0
            << QRect(416, 8, 180, 192);
    }
    void place() {
        QFETCH(QRectF, view);
        QFETCH(QRectF, anchor);
        QFETCH(QSizeF, want);
        QFETCH(double, below);
        QFETCH(bool, scrolls);
        QFETCH(double, floor);
        QFETCH(QRect, want_rect);
        // The table's -1 becomes 0.0, the value passed for no floor.
        const QRect got = HudMenus::anchor_popup(view, anchor, want, below, scrolls, floor < 0 ? 0.0 : floor);
        QCOMPARE(got, want_rect);
        // Whatever happens, it stays inside the view less the margin.
        const QRectF room = view.adjusted(8, 8, -8, -8);
        QVERIFY(got.left() >= room.left() && got.top() >= room.top());
        // QRect::right() is x + width - 1, hence the + 1; the 0.5 allows for rounding to whole
        // pixels.
        QVERIFY(got.right() + 1 <= room.right() + 0.5);
        // This takes the lower of the two limits, so in the floor rows the exact rect above is
        // what holds the popup to the floor.
        QVERIFY(got.bottom() + 1 <= std::max(room.bottom(), floor < 0 ? room.bottom() : floor) + 0.5);
    }
};

QTEST_APPLESS_MAIN(PopupAnchorTest)
#include "popup_anchor_test.moc"
