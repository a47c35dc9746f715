// The charter sheet's pure rules: typed amounts (with the overflow guard), the result line's log
// diff and its wait, book times in UTC, signed amounts, short numbers and the tab gates.

#include "charter/charter_result_line.h"
#include "charter/charter_rules.h"
#include "charter/charter_stamp.h"
#include "charter/charter_tabs.h"
#include "tests/support/json_obj.h"

#include <QtTest>

using engine::Dict;

// Runs the charter rules as plain value checks: each *_data slot fills a table, and the slot of
// the same name fetches one row by column name and compares the result. The two objects with
// memory, CharterResultLine and CharterStamp, are handed the time as an argument, so their waits
// are tested without sleeping, and the order of the calls on them is part of the test.
class CharterRulesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void amount_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("valid");
        // Compared only when valid is true; the refused rows carry 0 as filler.
        QTest::addColumn<qint64>("value");
        QTest::newRow("grouped") << "1,000" << true << qint64(1000);
        QTest::newRow("blanks around") << " 2,500 " << true << qint64(2500);
        QTest::newRow("blank inside") << "1 000" << true << qint64(1000);
        QTest::newRow("fraction") << "12.5" << false << qint64(0);
        QTest::newRow("negative") << "-5" << true << qint64(-5);
        QTest::newRow("zero") << "0" << true << qint64(0);
        QTest::newRow("word") << "ten" << false << qint64(0);
        QTest::newRow("empty") << "" << false << qint64(0);
        // Once blanks and commas are dropped nothing is left, and that must be refused rather than
        // read as 0.
        QTest::newRow("only blanks") << "  ,  " << false << qint64(0);
        QTest::newRow("30 digits") << QString(30, u'9') << false << qint64(0);
        // Up to 2^53 a double holds each whole number exactly. The limit itself is accepted and
        // the next number is refused, so the guard is inclusive.
        QTest::newRow("2^53") << "9007199254740992" << true << (qint64(1) << 53);
        QTest::newRow("2^53 + 1") << "9007199254740993" << false << qint64(0);
        // Unicode counts these as digits, so a general digit test would let them in; only ASCII
        // digits may pass.
        QTest::newRow("arabic digits") << QString::fromUtf8("\u0661\u0662") << false << qint64(0);
    }
    void amount()
    {
        QFETCH(QString, typed);
        QFETCH(bool, valid);
        QFETCH(qint64, value);
        const std::optional<qint64> got = CharterRules::amount(typed);
        QCOMPARE(got.has_value(), valid);
        if (valid) QCOMPARE(*got, value);
    }

    void new_lines_data()
    {
        QTest::addColumn<QStringList>("mark");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<QStringList>("gained");
        QTest::newRow("unchanged") << QStringList{"a", "b"} << QStringList{"a", "b"} << QStringList{};
        QTest::newRow("one added") << QStringList{"a", "b"} << QStringList{"a", "b", "c"} << QStringList{"c"};
        // The longest tail of the mark that also starts the log is b, c; what follows it, d and e,
        // is new.
        QTest::newRow("head dropped, tail added") << QStringList{"a", "b", "c"} << QStringList{"b", "c", "d", "e"}
                                                  << QStringList{"d", "e"};
        QTest::newRow("no overlap") << QStringList{"a", "b"} << QStringList{"x", "y"} << QStringList{"x", "y"};
        QTest::newRow("empty mark") << QStringList{} << QStringList{"x"} << QStringList{"x"};
        QTest::newRow("empty log") << QStringList{"a"} << QStringList{} << QStringList{};
        // The overlap has to be as long as possible: two lines match, leaving one. An overlap of
        // one would report two new lines.
        QTest::newRow("repeated line") << QStringList{"a", "a"} << QStringList{"a", "a", "a"} << QStringList{"a"};
        // The overlap is anchored at the start of the log: the mark's last a matches the first a,
        // leaving b, a. Searching for the last a instead would find nothing new.
        QTest::newRow("same text again") << QStringList{"x", "a"} << QStringList{"a", "b", "a"} << QStringList{"b", "a"};
    }
    void new_lines()
    {
        QFETCH(QStringList, mark);
        QFETCH(QStringList, log);
        QFETCH(QStringList, gained);
        QCOMPARE(CharterRules::new_lines(mark, log), gained);
    }

    // Mark, new log -> what is posted; the later of two; a silent end after 6000 ms.
    void result_line()
    {
        CharterResultLine r;
        r.arm({"a"}, 1000);
        QVERIFY(r.waiting());
        QCOMPARE(r.read({"a"}, 2000), std::nullopt);
        // Two lines are new, and only the later is returned. That answer also ends the wait, so
        // "three" below is ignored until the next arm().
        QCOMPARE(r.read({"a", "one", "two"}, 2500).value_or(QString()), QStringLiteral("two"));
        QVERIFY(!r.waiting());
        QCOMPARE(r.read({"a", "one", "two", "three"}, 2600), std::nullopt);
        r.arm({"a"}, 10000);
        // 16000 - 10000 is exactly 6000 ms, which still waits; one millisecond more ends it
        // without a line.
        QCOMPARE(r.read({"a"}, 16000), std::nullopt);
        QVERIFY(r.waiting());
        QCOMPARE(r.read({"a"}, 16001), std::nullopt);
        QVERIFY(!r.waiting());
        QCOMPARE(r.read({"a", "late"}, 16100), std::nullopt);
    }
    void quiet_ops_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<bool>("arms");
        QTest::newRow("deposit") << R"({"op":"charter_deposit","scrip":5})" << true;
        QTest::newRow("browse") << R"({"op":"recruit_browse"})" << false;
        QTest::newRow("page") << R"({"op":"recruit_view","id":"c"})" << false;
        // The close flag alone keeps the op from arming, whatever its name.
        QTest::newRow("a close") << R"({"op":"charter_x","close":true})" << false;
    }
    void quiet_ops()
    {
        QFETCH(QString, op);
        QFETCH(bool, arms);
        QCOMPARE(CharterResultLine::arms(obj(op.toUtf8().constData()), false, false), arms);
        // Either of the two flags being true overrides the op, so even the deposit does not arm.
        QVERIFY(!CharterResultLine::arms(obj(op.toUtf8().constData()), true, false));
        QVERIFY(!CharterResultLine::arms(obj(op.toUtf8().constData()), false, true));
    }

    void texts()
    {
        QCOMPARE(CharterRules::book_time(0, false), QStringLiteral("01-01 00:00"));
        QCOMPARE(CharterRules::book_time(0, true), QStringLiteral("1970-01-01 00:00"));
        // The sign is U+2212, not the ASCII hyphen, so these strings must match to the character.
        QCOMPARE(CharterRules::signed_money(-50000), QStringLiteral("\u221250,000"));
        QCOMPARE(CharterRules::signed_money(250000), QStringLiteral("+250,000"));
        // Zero has no sign to show and gives empty text.
        QCOMPARE(CharterRules::signed_money(0), QString());
        QCOMPARE(CharterRules::short_number(340.5), QStringLiteral("340.50"));
        // Rounded to two decimals this is 340.00, and a zero fraction is left off. Unlike money(),
        // short_number() does not group thousands.
        QCOMPARE(CharterRules::short_number(340.004), QStringLiteral("340"));
        QCOMPARE(CharterRules::short_number(1200), QStringLiteral("1200"));
        QCOMPARE(CharterRules::money(12500), QStringLiteral("12,500"));
    }

    void gates_data()
    {
        QTest::addColumn<QString>("snap");
        QTest::addColumn<bool>("claims");
        QTest::addColumn<QStringList>("shown");
        const QStringList always{"overview", "members", "structures", "passives", "standings"};
        // An empty id means no charter, so the hangar, treasury, war and recruit keys open no tab.
        QTest::newRow("outside, everything offered")
            << R"({"charter":{"id":"","hangar":{},"treasury":1},"war_desk":{},"recruit":{},"tac":1})" << true << always;
        QTest::newRow("no charter key") << R"({"recruit":{}})" << true << always;
        QTest::newRow("member, bare") << R"({"charter":{"id":"c"}})" << true << always;
        // The hangar must be a dictionary, while the treasury key counts even when its value is
        // null.
        QTest::newRow("member, hangar and treasury")
            << R"({"charter":{"id":"c","hangar":{"cool_at":0},"treasury":null}})" << false
            << QStringList{"overview", "members", "structures", "passives", "hangar", "standings", "treasury"};
        QTest::newRow("hangar not a dictionary") << R"({"charter":{"id":"c","hangar":3}})" << true << always;
        // Claims needs both the flag and a map key: the flag alone adds nothing in the bare member
        // row, and war_desk without the flag adds only wars.
        QTest::newRow("wars list, claims present")
            << R"({"charter":{"id":"c"},"wars":[]})" << true
            << QStringList{"overview", "members", "structures", "passives", "standings", "wars", "claims"};
        QTest::newRow("war desk, claims missing")
            << R"({"charter":{"id":"c"},"war_desk":{}})" << false
            << QStringList{"overview", "members", "structures", "passives", "standings", "wars"};
        QTest::newRow("one map key only") << R"({"charter":{"id":"c"},"region":null})" << true
                                          << QStringList{"overview", "members", "structures", "passives", "standings", "claims"};
        QTest::newRow("recruit") << R"({"charter":{"id":7},"recruit":{}})" << true
                                 << QStringList{"overview", "members", "structures", "passives", "standings", "recruit"};
        QTest::newRow("recruit not a dictionary") << R"({"charter":{"id":"c"},"recruit":[]})" << true << always;
    }
    void gates()
    {
        QFETCH(QString, snap);
        QFETCH(bool, claims);
        QFETCH(QStringList, shown);
        QStringList got;
        for (const CharterTabs::Tab& t : CharterTabs::destinations(obj(snap.toUtf8().constData()), claims)) got << t.key;
        // Comparing whole lists also pins the order of the tabs.
        QCOMPARE(got, shown);
    }

    // An identical snapshot writes no JSON; a moved clock inside one 500-hull step or a cool_at
    // still ahead writes the same stamp.
    void stamp_steadies()
    {
        CharterStamp s;
        Dict snap = obj(R"({"charter":{"id":"c","hangar":{"cool_at":5000}},
                           "structures":{"mine":[{"id":"s1","hull":1200,"ready_at":4030}]}})");
        CharterStamp::Input in{"overview", snap, "", true, true, "", "", 1000.0};
        const QString first = s.make(in);
        QVERIFY(s.written() > 0);
        QCOMPARE(s.make(in), first);
        // written() covers the latest make() only; a running total would still be above 0 here.
        QCOMPARE(s.written(), 0);
        in.now = 1010.0;
        QCOMPARE(s.make(in), first);
        // Hull 1200 and 1499 share the step from 1000 to 1499, cool_at is still ahead of 1010, and
        // ready_at stays 3030 away (4030 - 1000, 4040 - 1010).
        in.snap = obj(R"({"charter":{"id":"c","hangar":{"cool_at":6000}},
                          "structures":{"mine":[{"id":"s1","hull":1499,"ready_at":4040}]}})");
        QCOMPARE(s.make(in), first);
        // 7000 is past both cool_at 6000 and ready_at 4040, so the stamp has to change.
        in.now = 7000.0;
        QVERIFY(s.make(in) != first);
    }
};

// These rules draw no widgets, so the test runs on a QCoreApplication without a window system.
QTEST_GUILESS_MAIN(CharterRulesTest)
#include "charter_rules_test.moc"
