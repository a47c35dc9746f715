// The holdings' UTC dates and window hours, at the edges of what they write.

#include "holdings/holdings_dates.h"

#include <QtTest>

// Checks the two text helpers of HoldingsDates from outside, as plain input and expected words.
// Each _data slot fills a table, and QtTest runs the slot of the same name once per row, so a new
// edge case needs only a new row.
class HoldingsDatesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void utc_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("words");
        QTest::newRow("billing midnight") << qint64(1794873600) << "2026-11-17 00:00 UTC";
        // Adds 11279 s, which is 03:07:59; the 59 s are cut, not rounded up to 03:08.
        QTest::newRow("minutes kept, seconds dropped") << qint64(1794873600 + 3 * 3600 + 7 * 60 + 59) << "2026-11-17 03:07 UTC";
        QTest::newRow("epoch") << qint64(0) << "1970-01-01 00:00 UTC";
        QTest::newRow("before the epoch") << qint64(-1) << "";
        // This is the first second of year 10000, so the year would need a fifth digit; the answer
        // is empty.
        QTest::newRow("past year 9999") << qint64(253402300800) << "";
    }
    void utc()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, words);
        QCOMPARE(HoldingsDates::utc(seconds), words);
    }

    void hour_data()
    {
        QTest::addColumn<int>("hour");
        QTest::addColumn<QString>("words");
        QTest::newRow("midnight") << 0 << "00:00 UTC";
        QTest::newRow("evening") << 20 << "20:00 UTC";
        QTest::newRow("last") << 23 << "23:00 UTC";
        QTest::newRow("24") << 24 << "unset";
        QTest::newRow("negative") << -1 << "unset";
    }
    void hour()
    {
        QFETCH(int, hour);
        QFETCH(QString, words);
        QCOMPARE(HoldingsDates::hour(hour), words);
    }
};

QTEST_GUILESS_MAIN(HoldingsDatesTest)
#include "holdings_dates_test.moc"
