// The pure rules of the cues: picking along a path, fingerprints, the log inference, the lead
// ship, the scan success lines and the cancel notes.

#include "engine/json.h"
#include "main/cues/cue_prints.h"
#include "main/cues/job_cues.h"
#include "main/cues/scan_cue.h"

#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Wraps the text in an object under "v" because parse_object takes a whole object. A row can then
// hold a bare number, a list or null: "5" is parsed as {"v":5} and comes back as 5. Text that is
// not valid JSON ends the whole run through qFatal, not just the one row.
Var V(const QString& text)
{
    const std::optional<Dict> d = engine::json::parse_object(QStringLiteral(R"({"v":%1})").arg(text).toUtf8());
    if (!d) qFatal("bad json in test: %s", qPrintable(text));
    return d->value(QStringLiteral("v"));
}

}  // namespace

// Qt Test finds the rows for a slot by its name plus "_data", so the two must be renamed together.
// Most rows carry JSON as text, which V turns into values inside the test slot.
class CueRulesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cue_pick_data();
    void cue_pick();
    void fingerprints();
    void log_inference_data();
    void log_inference();
    void crown_data();
    void crown();
    void scan_lines_data();
    void scan_lines();
    void cancel_notes_data();
    void cancel_notes();
};

void CueRulesTest::cue_pick_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("picked");
    QTest::newRow("empty path") << R"({"a":1})" << "" << R"({"a":1})";
    QTest::newRow("entry") << R"({"a":{"b":2}})" << "a.b" << "2";
    QTest::newRow("missing entry") << R"({"a":{}})" << "a.b" << "null";
    // The rest of the path is applied to each element of a list. The 3 has no "name" and leaves a
    // null in its place, so the result keeps the list's length.
    QTest::newRow("list of picks") << R"({"m":[{"name":"x"},{"name":"y"},3]})" << "m.name" << R"(["x","y",null])";
    QTest::newRow("scalar") << "5" << "a" << "null";
}

void CueRulesTest::cue_pick()
{
    QFETCH(QString, value);
    QFETCH(QString, path);
    QFETCH(QString, picked);
    // Splitting an empty string would give one empty part, not none. The empty path therefore
    // needs its own case to mean "the whole value".
    const QStringList parts = path.isEmpty() ? QStringList() : path.split(QLatin1Char('.'));
    // Both sides go through the same print, so the spacing in a row's JSON does not matter.
    QCOMPARE(CuePrints::print(CuePrints::cue_pick(V(value), parts)), CuePrints::print(V(picked)));
}

void CueRulesTest::fingerprints()
{
    const Dict s = V(R"({"ships":[{"id":3,"fitted":[1],"tempo":"x"},{"id":"3","fitted":[2]}],"hold":[],"charter":{"id":"c"}})").dict();
    // The last row whose id reads "3" is the request's ship.
    QCOMPARE(CuePrints::cue_op_print(QStringLiteral("fit"), QStringLiteral("3"), QStringLiteral("goods"), s), QStringLiteral("[[2]]"));
    // A ship that is not found still prints as a null entry, which differs from the "[]" of a
    // request that watches nothing and from the empty text of one without a fingerprint.
    QCOMPARE(CuePrints::cue_op_print(QStringLiteral("fit"), QStringLiteral("4"), QStringLiteral("goods"), s), QStringLiteral("[null]"));
    QCOMPARE(CuePrints::cue_op_print(QStringLiteral("report_player"), QString(), QStringLiteral("goods"), s), QStringLiteral("[]"));
    QCOMPARE(CuePrints::cue_op_print(QStringLiteral("charter_role"), QString(), QStringLiteral("charter"), s), QString());
    QCOMPARE(CuePrints::cue_op_print(QStringLiteral("hangar_trust"), QString(), QStringLiteral("charter"), s), QString());
    // Requests outside the table use the channel's fingerprint; market and industry have none.
    QVERIFY(CuePrints::cue_op_print(QStringLiteral("odd"), QString(), QStringLiteral("goods"), s).startsWith(QLatin1String("[[3,[1]")));
    QVERIFY(CuePrints::cue_print(QStringLiteral("charter"), s).contains(QLatin1String(R"({"id":"c"})")));
    QCOMPARE(CuePrints::cue_print(QStringLiteral("market"), s), QString());
    // The job's "left" is dropped, so a countdown alone does not change the print. The 7 is not an
    // object and leaves no entry, and values absent from the input print as null.
    QCOMPARE(CuePrints::cue_industry_print(V(R"({"jobs":[{"id":"j","left":3},7],"queue":[1]})").dict()),
             QStringLiteral(R"([{"id":"j"},[1],null,null,null,null])"));
    QCOMPARE(CuePrints::text_of(V("7.0")), QStringLiteral("7"));
    // Both ids read as "4", and here the first match wins, while the ship lookup above takes the
    // last.
    const Dict blips = V(R"({"blips":[{"id":4,"cell":[1,2]},{"id":"4","cell":[3,4]}]})").dict();
    QCOMPARE(CuePrints::print(CuePrints::blip_cell(blips, QStringLiteral("4"))), QStringLiteral("[1,2]"));
    QVERIFY(CuePrints::blip_cell(blips, QStringLiteral("5")).is_null());
    QCOMPARE(CuePrints::text_of(V("null")), QString());
}

void CueRulesTest::log_inference_data()
{
    QTest::addColumn<QString>("previous");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("added");   // "?" for unknown
    // A list that is not yet full must begin with the whole previous list; what follows that head
    // is the addition.
    QTest::newRow("one added") << R"(["a","b"])" << R"(["a","b","c"])" << R"(["c"])";
    QTest::newRow("equal lists") << R"(["a","b"])" << R"(["a","b"])" << "[]";
    QTest::newRow("short and not a head") << R"(["a","b"])" << R"(["b","c"])" << "?";
    // A full list holds eight lines and drops its oldest. The previous tail b to h matches the
    // current head, which leaves only "i" as new.
    QTest::newRow("full, one overlap") << R"(["a","b","c","d","e","f","g","h"])" << R"(["b","c","d","e","f","g","h","i"])"
                                       << R"(["i"])";
    // The overlap could be "x","a","x" with five new lines, or just the last "x" with seven. Two
    // readings fit, so the answer is unknown.
    QTest::newRow("full, two overlaps") << R"(["x","a","x"])" << R"(["x","a","x","1","2","3","4","5"])" << "?";
    QTest::newRow("full, no overlap") << R"(["p"])" << R"(["1","2","3","4","5","6","7","8"])" << "?";
    QTest::newRow("nine lines") << R"(["1","2","3","4","5","6","7","8","9"])" << R"(["1"])" << "?";
    QTest::newRow("not a list") << "null" << R"(["a"])" << "?";
}

void CueRulesTest::log_inference()
{
    QFETCH(QString, previous);
    QFETCH(QString, current);
    QFETCH(QString, added);
    const std::optional<Array> got = CuePrints::private_log_append(V(previous), V(current));
    if (added == QLatin1String("?")) {
        QVERIFY(!got);
    } else {
        // A failed QVERIFY returns from the slot, so the empty optional is never dereferenced
        // below.
        QVERIFY(got);
        QCOMPARE(CuePrints::print(Var(*got)), CuePrints::print(V(added)));
    }
}

void CueRulesTest::crown_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("lead");
    QTest::newRow("selected in space")
        << R"([{"id":"a","in_space":true,"selected":false},{"id":"b","in_space":true,"selected":true}])" << "b";
    // Being selected does not count outside space, so "a" is passed over and "b" leads.
    QTest::newRow("first in space") << R"([{"id":"a","in_space":false,"selected":true},{"id":"b","in_space":true,"selected":false}])"
                                    << "b";
    QTest::newRow("a row without flags") << R"([{"id":"a","in_space":true}])" << "";
    QTest::newRow("numeric id") << R"([{"id":5,"in_space":true,"selected":true}])" << "";
    QTest::newRow("none in space") << R"([{"id":"a","in_space":false,"selected":false}])" << "";
}

void CueRulesTest::crown()
{
    QFETCH(QString, rows);
    QFETCH(QString, lead);
    const std::optional<Dict> got = CuePrints::crown(V(rows));
    // No lead ship is turned into an empty text, which is how the rows write it.
    QCOMPARE(got ? got->get_text(QStringLiteral("id")) : QString(), lead);
}

void CueRulesTest::scan_lines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("success");
    QTest::newRow("fresh") << "Scan. The ping is fresh." << true;
    QTest::newRow("one ship in range") << "Scan. 1 cloaked ship visible in range." << true;
    QTest::newRow("ships in sector") << "Scan. 12 cloaked ships visible in this sector." << true;
    // The count must be in plain digits without a leading zero or sign, and the noun must agree
    // with it: "1 cloaked ship", "12 cloaked ships".
    QTest::newRow("leading zero") << "Scan. 02 cloaked ships visible in range." << false;
    QTest::newRow("sign") << "Scan. +2 cloaked ships visible in range." << false;
    QTest::newRow("ships after 1") << "Scan. 1 cloaked ships visible in range." << false;
    QTest::newRow("ship after 2") << "Scan. 2 cloaked ship visible in range." << false;
    QTest::newRow("zero") << "Scan. 0 cloaked ships visible in range." << false;
    QTest::newRow("other ending") << "Scan. 2 cloaked ships visible nearby." << false;
}

void CueRulesTest::scan_lines()
{
    QFETCH(QString, line);
    QFETCH(bool, success);
    QCOMPARE(ScanCue::success_line(line), success);
}

void CueRulesTest::cancel_notes_data()
{
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("kind");
    QTest::newRow("refine") << "Refining canceled. Ore back." << "refine";
    // Nothing follows the blank here, so the opening words with their blank are enough to name the
    // kind.
    QTest::newRow("alloy") << "Alloy job canceled. " << "alloy";
    QTest::newRow("blueprint") << "Job canceled. Anything." << "blueprint";
    QTest::newRow("no such job") << "No such job." << "none";
    QTest::newRow("no trailing blank") << "Job canceled." << "";
    QTest::newRow("other") << "Started." << "";
}

void CueRulesTest::cancel_notes()
{
    QFETCH(QString, note);
    QFETCH(QString, kind);
    QCOMPARE(JobCues::cancel_kind(note), kind);
}

QTEST_GUILESS_MAIN(CueRulesTest)
#include "cue_rules_test.moc"
