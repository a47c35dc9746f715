/*
 * Pins down how two version texts are ordered, first pair by pair and then as a whole. Qt Test
 * runs version_less once for each row that version_less_data adds, matching the two by the _data
 * suffix. The rows fix parts compared as numbers, suffixes after a dash, surrounding blanks and
 * text that is no version. order_is_strict then checks a fixed list for contradictions that single
 * pairs can't reveal.
 */
#include "engine/version.h"

#include <QTest>

class TestVersion : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void version_less_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("less");

        QTest::newRow("equal") << "0.9.3" << "0.9.3" << false;
        QTest::newRow("older patch") << "0.9.2" << "0.9.3" << true;
        QTest::newRow("newer major") << "1.0" << "0.9.9" << false;
        // As plain text "1.9" sorts after "1.10", because 9 is above 1; compared as numbers, 9 is
        // below 10.
        QTest::newRow("1.9 before 1.10") << "1.9" << "1.10" << true;
        QTest::newRow("1.10 after 1.9") << "1.10" << "1.9" << false;
        QTest::newRow("0.10.0 after 0.9.10") << "0.10.0" << "0.9.10" << false;
        QTest::newRow("leading zero") << "1.02" << "1.10" << true;
        QTest::newRow("leading zeros equal") << "1.010" << "1.10" << false;
        // Both second parts are too big for a 64-bit integer, so the answer can't come from
        // converting them to one.
        QTest::newRow("pieces past 64 bits") << "1.99999999999999999999" << "1.100000000000000000000" << true;

        QTest::newRow("missing part is zero") << "0.9.3" << "0.9.3.0" << false;
        QTest::newRow("extra zero part") << "0.9.3.0" << "0.9.3" << false;
        QTest::newRow("longer is newer") << "0.9.3" << "0.9.3.1" << true;
        QTest::newRow("shorter newer") << "1" << "0.9.9" << false;

        // The suffix is dropped before comparing: 0.9.3-alpha counts as 0.9.3, and 3 is below 10.
        // Hence the next rows, where only the suffix differs, are ties and expect false.
        QTest::newRow("alpha against newer") << "0.9.3-alpha" << "0.9.10" << true;
        QTest::newRow("alpha against release") << "0.9.3-alpha" << "0.9.3" << false;
        QTest::newRow("release against beta") << "0.9.3" << "0.9.3-beta" << false;
        QTest::newRow("alpha against beta") << "0.9.3-alpha" << "0.9.3-beta" << false;
        QTest::newRow("older rc against beta") << "0.9.2-rc.1" << "0.9.3-beta" << true;
        QTest::newRow("blanks around") << " 0.9.3 " << "0.9.4\n" << true;

        // A suffix without "-" makes the text no version at all.
        QTest::newRow("latest 1.0.0beta") << "0.9.3-alpha" << "1.0.0beta" << false;
        QTest::newRow("client 1.0.0beta") << "1.0.0beta" << "1.0.0" << true;
        QTest::newRow("garbage client") << "dev" << "0.0.1" << true;
        // Together with the row above, this places unreadable text level with zero: older than
        // 0.0.1, but not older than 0.0.
        QTest::newRow("garbage client, zero latest") << "dev" << "0.0" << false;

        QTest::newRow("empty latest") << "0.9.3" << "" << false;
        QTest::newRow("letter piece") << "0.9.3" << "0.9.x" << false;
        QTest::newRow("empty piece") << "0.9.3" << "1..0" << false;
        QTest::newRow("trailing dot") << "0.9.3" << "1.0." << false;
        // Read as a number, +1.0 would beat 0.9.3, so false means that a sign spoils the whole
        // text.
        QTest::newRow("signed piece") << "0.9.3" << "+1.0" << false;
        QTest::newRow("negative piece") << "0.9.3" << "1.-1" << false;
        QTest::newRow("only a suffix") << "0.9.3" << "-beta" << false;
        QTest::newRow("both garbage") << "x" << "y" << false;
    }
    void version_less() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, less);
        QCOMPARE(engine::version_less(a, b), less);
    }

    // No two versions are each older than the other, and order carries over.
    void order_is_strict() {
        // The list mixes unreadable texts, zero and versions that differ only by suffix, so ties
        // are tested along with clear differences.
        const QStringList texts{"", "x", "0", "0.9", "0.9.3-alpha", "0.9.3", "0.9.3.1", "0.9.10",
                                "0.10", "1.0.0beta", "1", "1.0.1", "2-rc", "10.0"};
        for (const QString& a : texts) {
            QVERIFY2(!engine::version_less(a, a), qPrintable(a));
            for (const QString& b : texts) {
                if (engine::version_less(a, b))
                    QVERIFY2(!engine::version_less(b, a), qPrintable(a + " / " + b));
                for (const QString& c : texts)
                    if (engine::version_less(a, b) && engine::version_less(b, c))
                        QVERIFY2(engine::version_less(a, c), qPrintable(a + " / " + b + " / " + c));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestVersion)
#include "test_version.moc"
