// Incursion labels clear of the HUD: the usual places, the nearby search around keep-outs,
// places ruled out, and marks left out under keep-outs.
#include "map/draw_raid.h"

#include <QtTest>

namespace {

const QRectF ROOM(100, 50, 800, 500);
const QSizeF LABEL(70, 16);

QRectF at(double x, double y) { return QRectF(QPointF(x, y), LABEL); }

}  // namespace

class DrawRaidTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void places_data()
    {
        QTest::addColumn<QRectF>("above");
        QTest::addColumn<QRectF>("below");
        QTest::addColumn<QVector<QRectF>>("keepouts");
        QTest::addColumn<QRectF>("place");
        // Above wins when both are free.
        QTest::newRow("above free") << at(300, 200) << at(300, 260) << QVector<QRectF>{} << at(300, 200);
        QTest::newRow("above blocked, below free") << at(300, 200) << at(300, 260) << QVector<QRectF>{QRectF(280, 190, 120, 30)}
                                                   << at(300, 260);
        // A usual place outside the room is clamped into it.
        QTest::newRow("clamped into the room") << at(60, 20) << at(60, 80) << QVector<QRectF>{} << at(100, 50);
        // A chat dock over both usual places: the nearest spot 4 px clear of it.
        QTest::newRow("moves beside the dock") << at(300, 200) << at(300, 260) << QVector<QRectF>{QRectF(280, 180, 200, 110)}
                                               << at(300, 290 + 4);
        // Touching the grown keep-out's edge is not meeting it.
        QTest::newRow("touching is free") << at(300, 200) << at(300, 260) << QVector<QRectF>{QRectF(374, 100, 50, 300)}
                                          << at(300, 200);
        // A keep-out over the whole nearby area shuts that place; the other is still searched.
        QTest::newRow("one place shut") << at(300, 120) << at(300, 400)
                                        << QVector<QRectF>{QRectF(100, 40, 800, 230), QRectF(290, 395, 90, 30)}
                                        << at(300, 395 - 4 - 16);
        QTest::newRow("nothing within 80 px") << at(300, 200) << at(300, 260) << QVector<QRectF>{QRectF(100, 50, 800, 400)}
                                              << QRectF();
    }
    void places()
    {
        QFETCH(QRectF, above);
        QFETCH(QRectF, below);
        QFETCH(QVector<QRectF>, keepouts);
        QFETCH(QRectF, place);
        QCOMPARE(DrawRaid::label_rect(above, below, ROOM, keepouts), place);
    }

    void no_place()
    {
        QCOMPARE(DrawRaid::label_rect(QRectF(), at(0, 0), ROOM, {}), QRectF());
        QCOMPARE(DrawRaid::label_rect(QRectF(0, 0, 900, 16), at(0, 0), ROOM, {}), QRectF());
    }

    void markers()
    {
        const QVector<QPointF> hex{QPointF(10, 10), QPointF(30, 10), QPointF(30, 30), QPointF(10, 30)};
        QVERIFY(!DrawRaid::marker_clear({}, {}));
        QVERIFY(DrawRaid::marker_clear(hex, {QRectF(40, 0, 10, 10)}));
        // The box grows by 1 px: a keep-out 0.5 px away already covers it.
        QVERIFY(!DrawRaid::marker_clear(hex, {QRectF(30.5, 0, 10, 40)}));
        QVERIFY(DrawRaid::anchor_visible(QPointF(300, 300), ROOM, {}));
        QVERIFY(!DrawRaid::anchor_visible(QPointF(50, 300), ROOM, {}));
        QVERIFY(!DrawRaid::anchor_visible(QPointF(300, 300), ROOM, {QRectF(250, 250, 100, 100)}));
    }
};

QTEST_GUILESS_MAIN(DrawRaidTest)
#include "draw_raid_test.moc"
