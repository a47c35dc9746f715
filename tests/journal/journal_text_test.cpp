// The journal's text makers: the money form, waits, UTC stamps, damage rounding, craft fates,
// poll time left, the bounty and Scrip readers and the board grid's columns.

#include "engine/json.h"
#include "journal/journal_text.h"

#include <QtTest>

#include <limits>

using engine::Dict;

namespace {

// Text that does not parse becomes an empty Dict instead of stopping the test, so a typo in a
// fixture shows up as a wrong result text.
Dict obj(const char* json) { return engine::json::parse_object(QByteArray(json)).value_or(Dict()); }
// Turns each plain space into U+00A0, so expected waits can be typed normally. The string is taken
// by value because replace() edits it in place.
QString nb(QString s) { return s.replace(u' ', QChar(0x00A0)); }

}  // namespace

class JournalTextTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void grouped_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << "0";
        QTest::newRow("999") << qint64(999) << "999";
        QTest::newRow("1000") << qint64(1000) << "1,000";
        // The sign is not counted as a digit, so no comma may land right after it.
        QTest::newRow("-1000") << qint64(-1000) << "-1,000";
        QTest::newRow("1234567") << qint64(1234567) << "1,234,567";
        // This value has no positive counterpart in 64 bits, so an approach that first negates the
        // number would overflow on it.
        QTest::newRow("64-bit minimum") << std::numeric_limits<qint64>::min() << "-9,223,372,036,854,775,808";
    }
    void grouped()
    {
        QFETCH(qint64, value);
        QFETCH(QString, text);
        QCOMPARE(JournalText::grouped(value), text);
    }

    void wait_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        // Zero and past times share one word; from 1 to 59 seconds the text says less than a
        // minute rather than 0 min.
        QTest::newRow("past") << qint64(-5) << "now";
        QTest::newRow("0") << qint64(0) << "now";
        QTest::newRow("1 s") << qint64(1) << nb("under 1 min");
        QTest::newRow("59 s") << qint64(59) << nb("under 1 min");
        // A zero hour part is dropped here, while 90000 is 86400 + 3600 and shows both parts. The
        // expected texts use non-breaking spaces.
        QTest::newRow("a day") << qint64(86400) << nb("1 d");
        QTest::newRow("a day and an hour") << qint64(90000) << nb("1 d 1 h");
    }
    void wait()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(JournalText::wait(seconds), text);
    }

    void poll_left_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("90000") << qint64(90000) << "1 d 1 h left";
        // Unlike wait(), this form keeps a zero second part and uses ordinary spaces.
        QTest::newRow("86400") << qint64(86400) << "1 d 0 h left";
        QTest::newRow("3600") << qint64(3600) << "1 h 0 min left";
        // 3599 seconds are 59 full minutes and 59 seconds; the rest is cut, not rounded up to an
        // hour.
        QTest::newRow("3599") << qint64(3599) << "59 min left";
        // Below one minute the text stays at 1 min, and the rows after this show the same for zero
        // and past times.
        QTest::newRow("30") << qint64(30) << "1 min left";
        QTest::newRow("0") << qint64(0) << "1 min left";
        QTest::newRow("past") << qint64(-100) << "1 min left";
    }
    void poll_left()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(JournalText::poll_left(seconds), text);
    }

    void times()
    {
        QCOMPARE(JournalText::utc(0), QStringLiteral("1970-01-01 00:00 UTC"));
        // Minutes are the smallest unit shown: 65100 seconds into that day is 18:05.
        QCOMPARE(JournalText::utc(1769882700), QStringLiteral("2026-01-31 18:05 UTC"));
        // 43200 seconds is noon, and the fraction of 9.7 is cut, so the clock does not run ahead
        // to 10.
        QCOMPARE(JournalText::time_of_day(43200 + 9.7), QStringLiteral("12:00:09"));
        QCOMPARE(JournalText::time_of_day(0), QStringLiteral("00:00:00"));
    }

    void damage_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<qint64>("shown");
        // Halves go away from zero, so 12.5 gives 13 and -2.5 below gives -3.
        QTest::newRow("12.5") << 12.5 << qint64(13);
        QTest::newRow("1234.4") << 1234.4 << qint64(1234);
        QTest::newRow("-2.5") << -2.5 << qint64(-3);
        // Not-a-number has no defined conversion to an integer, so it must be caught and shown as
        // 0.
        QTest::newRow("not a number") << std::nan("") << qint64(0);
    }
    void damage()
    {
        QFETCH(double, amount);
        QFETCH(qint64, shown);
        QCOMPARE(JournalText::rounded(amount), shown);
    }

    void damage_names()
    {
        // The key mixed has a display name of its own; the other two are made from the key, with
        // underscores as spaces and capitals on each word.
        QCOMPARE(JournalText::damage_name(QStringLiteral("mixed")), QStringLiteral("Split"));
        QCOMPARE(JournalText::damage_name(QStringLiteral("plasma")), QStringLiteral("Plasma"));
        QCOMPARE(JournalText::damage_name(QStringLiteral("void_burn")), QStringLiteral("Void Burn"));
    }

    void craft_fate_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("text");
        // The empty id decides this case before the fate is looked at: the row says fitted to
        // Lance, yet the text is Built.
        QTest::newRow("hull") << R"({"id":"","fate":"fitted","to":"Lance"})" << "Built";
        QTest::newRow("fitted on") << R"({"id":"m1","fate":"fitted","to":"Lance"})" << "Fitted on Lance";
        QTest::newRow("sold to") << R"({"id":"m1","fate":"sold","to":"Rook"})" << "Sold to Rook";
        QTest::newRow("traded to") << R"({"id":"m1","fate":"traded","to":"Rook"})" << "Traded to Rook";
        QTest::newRow("stash ignores to") << R"({"id":"m1","fate":"stash","to":"Rook"})" << "In stash";
        // A fate without its own wording falls back to the key written as a title.
        QTest::newRow("unknown fate") << R"({"id":"m1","fate":"sunk_deep"})" << "Sunk Deep";
    }
    void craft_fate()
    {
        QFETCH(QString, row);
        QFETCH(QString, text);
        // The temporary UTF-8 bytes live until the end of this full expression, and obj() copies
        // them into its own QByteArray.
        QCOMPARE(JournalText::craft_fate_text(obj(row.toUtf8().constData())), text);
    }

    // Bounty amounts: digits with a sign, nothing past 64 bits.
    void whole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("value");
        // Spaces around the digits are ignored.
        QTest::newRow("plain") << " 500 " << true << qint64(500);
        QTest::newRow("negative") << "-5" << true << qint64(-5);
        QTest::newRow("zero") << "0" << true << qint64(0);
        QTest::newRow("fraction") << "12.5" << false << qint64(0);
        QTest::newRow("text") << "abc" << false << qint64(0);
        QTest::newRow("sign alone") << "-" << false << qint64(0);
        // The largest 64-bit value has 19 digits and starts with 922, so this text must be
        // refused, not wrapped or clamped.
        QTest::newRow("20 digits") << "12345678901234567890" << false << qint64(0);
    }
    void whole()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(qint64, value);
        const auto v = JournalText::whole(text);
        QCOMPARE(v.has_value(), valid);
        // For refused texts the value column is only a filler, and an empty optional must not be
        // dereferenced.
        if (valid) QCOMPARE(*v, value);
    }

    // Trade Scrip: the money form, no negatives, nothing past 64 bits.
    void scrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("value");
        QTest::newRow("empty") << "" << false << qint64(0);
        // Commas are accepted when they split the digits into groups of three; the 1,00 row fails
        // because its last group has two.
        QTest::newRow("money form") << "1,000" << true << qint64(1000);
        QTest::newRow("plain") << " 250 " << true << qint64(250);
        // Bounty amounts may carry a minus sign in whole(), but here it makes the text invalid.
        QTest::newRow("negative") << "-500" << false << qint64(0);
        QTest::newRow("bad groups") << "1,00" << false << qint64(0);
        QTest::newRow("20 digits") << "99999999999999999999" << false << qint64(0);
    }
    void scrip()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(qint64, value);
        const auto v = JournalText::scrip(text);
        QCOMPARE(v.has_value(), valid);
        if (valid) QCOMPARE(*v, value);
    }

    void board_columns_data()
    {
        QTest::addColumn<double>("room");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<int>("columns");
        QTest::newRow("449") << 449.0 << false << 1;
        // Rows sit on both sides of the limits at 450 and 680; from 910 there are four columns,
        // and 2000 shows that no fifth is added.
        QTest::newRow("450") << 450.0 << false << 2;
        QTest::newRow("679") << 679.0 << false << 2;
        QTest::newRow("680") << 680.0 << false << 3;
        QTest::newRow("910") << 910.0 << false << 4;
        QTest::newRow("2000") << 2000.0 << false << 4;
        // On a phone the count is 2 at both widths, although 300 would otherwise give 1 and 2000
        // would give 4.
        QTest::newRow("phone narrow") << 300.0 << true << 2;
        QTest::newRow("phone wide") << 2000.0 << true << 2;
    }
    void board_columns()
    {
        QFETCH(double, room);
        QFETCH(bool, phone);
        QFETCH(int, columns);
        QCOMPARE(JournalText::board_columns(room, phone), columns);
    }
};

// No application object is created at all, so a text maker that came to depend on one could not be
// tested under this main.
QTEST_APPLESS_MAIN(JournalTextTest)
#include "journal_text_test.moc"
