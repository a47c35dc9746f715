// Outside text escaped for the printed log.

#include "engine/printable.h"

#include <QtTest>

// Each case compares whole strings, so a character that is escaped without need fails as surely as
// one that is missed.
class TestPrintable : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void escapes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("printed");
        QTest::newRow("plain stays") << "Server restarts, back soon." << "Server restarts, back soon.";
        QTest::newRow("accents stay") << QString::fromUtf8("R\u00e9veil \u00e0 5 h") << QString::fromUtf8("R\u00e9veil \u00e0 5 h");
        // The line break becomes a backslash and an n, so the text stays on one log line.
        QTest::newRow("forged line") << "bye\nNET connected 203.0.113.9:9770" << "bye\\nNET connected 203.0.113.9:9770";
        QTest::newRow("carriage return, tab") << "a\r\tb" << "a\\r\\tb";
        QTest::newRow("terminal escape") << "\x1b[2Jgone" << "\\x1b[2Jgone";
        // The null character is added as a QChar because one inside a literal would end the C
        // string.
        QTest::newRow("nul and del") << QString(QChar(0)) + "x\x7f" << "\\x00x\\x7f";
        QTest::newRow("C1 next line") << QString("a") + QChar(0x85) + "b" << "a\\x85b";
        // Code points above 0xFF take the four-digit form, while 0x85 above still fits two digits.
        QTest::newRow("line separator") << QString("a") + QChar(0x2028) + "b" << "a\\u2028b";
        QTest::newRow("bidi override") << QString(QChar(0x202e)) + "txt" << "\\u202etxt";
        // The input already holds a backslash and an n. Doubling the backslash keeps it distinct
        // from a real line break.
        QTest::newRow("backslash doubles, so escapes cannot be faked") << "a\\nb" << "a\\\\nb";
    }
    void escapes()
    {
        QFETCH(QString, text);
        QFETCH(QString, printed);
        QCOMPARE(engine::printable(text), printed);
    }

    // A label's bound: short texts stay, long ones end in an ellipsis within the bound, and no
    // cut falls inside a surrogate pair.
    void bounded_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("max");
        QTest::addColumn<QString>("shown");
        const QString rocket = QString::fromUtf8("\U0001F680");
        QTest::newRow("short stays") << "Ashfall" << 128 << "Ashfall";
        QTest::newRow("exactly the bound") << QString(128, u'a') << 128 << QString(128, u'a');
        // The ellipsis counts towards the bound: 127 letters and the ellipsis make 128.
        QTest::newRow("one past") << QString(129, u'a') << 128 << QString(127, u'a') + QChar(0x2026);
        QTest::newRow("a megabyte") << QString(1 << 20, u'x') << 128 << QString(127, u'x') + QChar(0x2026);
        // The rocket takes two UTF-16 units. Three units plus the ellipsis would keep half of it,
        // so the result stops at "ab" and is one unit short of the bound.
        QTest::newRow("pair at the cut") << QString("ab") + rocket + "cd" << 4 << QString("ab") + QChar(0x2026);
        QTest::newRow("pair before the cut") << rocket + "cdef" << 4 << rocket + "c" + QChar(0x2026);
    }
    void bounded()
    {
        QFETCH(QString, text);
        QFETCH(int, max);
        QFETCH(QString, shown);
        QCOMPARE(engine::bounded(text, max), shown);
    }

    void one_line()
    {
        // Each control character becomes one space and runs are not merged, so the "\r\n\t" gives
        // three.
        QCOMPARE(engine::one_line("Server restarts.\nBack at 18:00.\r\n\tSee you.", 200),
                 QString("Server restarts. Back at 18:00.   See you."));
        QCOMPARE(engine::one_line(QString("a") + QChar(0x2028) + "b" + QChar(0x85) + "c", 200), QString("a b c"));
        QCOMPARE(engine::one_line(QString(5000, u'\n'), 300).size(), 300);
    }
};

QTEST_MAIN(TestPrintable)
#include "test_printable.moc"
