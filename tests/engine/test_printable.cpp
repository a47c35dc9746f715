// Outside text escaped for the printed log.

#include "engine/printable.h"

#include <QtTest>

class TestPrintable : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void escapes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("printed");
        QTest::newRow("plain stays") << "Server restarts, back soon." << "Server restarts, back soon.";
        QTest::newRow("accents stay") << QString::fromUtf8("R\u00e9veil \u00e0 5 h") << QString::fromUtf8("R\u00e9veil \u00e0 5 h");
        QTest::newRow("forged line") << "bye\nNET connected 203.0.113.9:9770" << "bye\\nNET connected 203.0.113.9:9770";
        QTest::newRow("carriage return, tab") << "a\r\tb" << "a\\r\\tb";
        QTest::newRow("terminal escape") << "\x1b[2Jgone" << "\\x1b[2Jgone";
        QTest::newRow("nul and del") << QString(QChar(0)) + "x\x7f" << "\\x00x\\x7f";
        QTest::newRow("C1 next line") << QString("a") + QChar(0x85) + "b" << "a\\x85b";
        QTest::newRow("line separator") << QString("a") + QChar(0x2028) + "b" << "a\\u2028b";
        QTest::newRow("bidi override") << QString(QChar(0x202e)) + "txt" << "\\u202etxt";
        QTest::newRow("backslash doubles, so escapes cannot be faked") << "a\\nb" << "a\\\\nb";
    }
    void escapes()
    {
        QFETCH(QString, text);
        QFETCH(QString, printed);
        QCOMPARE(engine::printable(text), printed);
    }
};

QTEST_MAIN(TestPrintable)
#include "test_printable.moc"
