// The size the window opens at for a screen's free area: the design size where it fits,
// scaled down with its shape kept where it does not, never below the least size.

#include "kit/kit_window_fit.h"

#include <QtTest>

class TestWindowFit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void size_for_data() {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QSize>("size");
        QTest::newRow("1080p at scale 1") << QRect(0, 0, 1920, 1040) << QSize(1280, 720);
        QTest::newRow("1080p at scale 2") << QRect(0, 0, 960, 510) << QSize(821, 462);
        QTest::newRow("768 high laptop") << QRect(0, 28, 1366, 740) << QSize(1230, 692);
        QTest::newRow("narrow, tall") << QRect(0, 0, 1000, 1600) << QSize(984, 553);
        QTest::newRow("offset second screen") << QRect(1920, 0, 2560, 1400) << QSize(1280, 720);
        QTest::newRow("tiny screen") << QRect(0, 0, 320, 240) << QSize(480, 270);
        QTest::newRow("no screen") << QRect() << QSize(1280, 720);
    }
    void size_for() {
        QFETCH(QRect, available);
        QFETCH(QSize, size);
        const QSize got = KitWindowFit::size_for(available);
        QCOMPARE(got, size);
        if (available.width() >= 600) {
            QVERIFY(got.width() + KitWindowFit::FRAME.width() <= available.width());
            QVERIFY(got.height() + KitWindowFit::FRAME.height() <= available.height());
        }
    }
};

QTEST_MAIN(TestWindowFit)
#include "test_window_fit.moc"
