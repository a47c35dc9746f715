// The Industry sheet's pure rules: clock words, retry words, the blocked
// reason's first sentence, runs adoption, the copy's kind, the Blueprints route filter, the
// queue gate and the cancel review's rows.

#include "industry/industry_rules.h"
#include "industry/industry_shop.h"
#include "tests/support/json_obj.h"

#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

// Each slot ending in _data fills a table for the slot of the same name, which Qt Test then runs
// once per row. Column names and types must match the QFETCH lines, so change both together.
class IndustryRulesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void clock_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("hour") << 3725.0 << "1 h 02 min";
        QTest::newRow("minutes") << 125.0 << "2 min 05 s";
        // Rounding to whole seconds comes before the split into units: 59.6 becomes 60 and carries
        // into "1 min 00 s" instead of reading "60 s". The hour row drops its 5 spare seconds,
        // since 3725 is 1 h, 2 min and 5 s.
        QTest::newRow("rounds up to a minute") << 59.6 << "1 min 00 s";
        QTest::newRow("under a second") << 0.3 << "0 s";
        QTest::newRow("negative") << -4.0 << "0 s";
    }
    void clock()
    {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(IndustryRules::clock(seconds), text);
    }
    void left_text()
    {
        // "Done" depends on the raw value, not on the rounded one: 0.3 still prints "0 s left",
        // and only a true 0 is done. With the flag set, a time that has run out reads "Time
        // elapsed" instead.
        QCOMPARE(IndustryRules::left_text(0.3, false), QStringLiteral("0 s left"));
        QCOMPARE(IndustryRules::left_text(0, false), QStringLiteral("Done"));
        QCOMPARE(IndustryRules::left_text(-1, true), QStringLiteral("Time elapsed"));
    }
    void retry_words_data()
    {
        QTest::addColumn<QByteArray>("view");
        QTest::addColumn<QString>("words");
        // The words start with a space so that they can follow other text directly, and they are
        // empty when there is nothing to say. 2.6 rounds to 3, while 0.3 would round to 0 and is
        // held at 1, which also takes the singular.
        QTest::newRow("rounds") << QByteArray(R"({"queue_retry":2.6})") << " every 3 seconds";
        QTest::newRow("at least one") << QByteArray(R"({"queue_retry":0.3})") << " every 1 second";
        QTest::newRow("zero") << QByteArray(R"({"queue_retry":0})") << "";
        QTest::newRow("missing") << QByteArray(R"({})") << "";
        // A number written as text is not converted; it counts as missing.
        QTest::newRow("text") << QByteArray(R"({"queue_retry":"5"})") << "";
    }
    void retry_words()
    {
        QFETCH(QByteArray, view);
        QFETCH(QString, words);
        QCOMPARE(IndustryRules::retry_words(obj(view.constData())), words);
    }
    void first_sentence_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("first");
        QTest::newRow("one") << "Not enough materials for this job." << "Not enough materials for this job.";
        QTest::newRow("two") << "Slot busy. Try later." << "Slot busy.";
        // A dot inside a word, as in v2.5, does not end the sentence. A stop at the very start
        // does not either, or the result would be a bare ".".
        QTest::newRow("version dot") << "Needs v2.5 tools" << "Needs v2.5 tools";
        QTest::newRow("leading stop") << ". odd" << ". odd";
    }
    void first_sentence()
    {
        QFETCH(QString, text);
        QFETCH(QString, first);
        QCOMPARE(IndustryRules::first_sentence(text), first);
    }
    void adopt_runs_data()
    {
        QTest::addColumn<QByteArray>("view");
        QTest::addColumn<int>("runs");
        QTest::newRow("same bp manufacture") << QByteArray(R"({"preview":{"bp":"b1","kind":"manufacture","runs":3}})") << 3;
        // Runs from the view are held to a range rather than refused: 40 comes down to 10 and 0
        // goes up to 1.
        QTest::newRow("same bp copy clamps high") << QByteArray(R"({"preview":{"bp":"b1","kind":"copy","runs":40}})") << 10;
        QTest::newRow("clamps low") << QByteArray(R"({"preview":{"bp":"b1","kind":"manufacture","runs":0}})") << 1;
        // From here on the preview does not apply, so the pick keeps its own 5 runs. Leaving runs
        // out differs from sending 0: the first keeps 5, the row above gives 1.
        QTest::newRow("other bp") << QByteArray(R"({"preview":{"bp":"b2","kind":"manufacture","runs":3}})") << 5;
        QTest::newRow("research") << QByteArray(R"({"preview":{"bp":"b1","kind":"me","runs":3}})") << 5;
        QTest::newRow("no runs") << QByteArray(R"({"preview":{"bp":"b1","kind":"manufacture"}})") << 5;
        QTest::newRow("no preview") << QByteArray(R"({})") << 5;
    }
    void adopt_runs()
    {
        QFETCH(QByteArray, view);
        QFETCH(int, runs);
        IndustryRules::Pick p;
        p.bp = "b1";
        p.runs = 5;
        QCOMPARE(IndustryRules::adopt_runs(obj(view.constData()), p), runs);
    }
    void copy_asks_manufacture()
    {
        const Array rows = obj(R"({"r":[{"id":"c1","kind":"copy"},{"id":"o1","kind":"original"}]})").get_array("r");
        IndustryRules::Pick p;
        p.bp = "c1";
        p.kind = "me";
        // settled() has to run before ask_op(), since it fits the kind to the blueprint. The pick
        // asks for "me" on c1, which is a copy, so the kind turns into manufacture; on the
        // original o1 the same "me" stays.
        const Dict op = IndustryRules::ask_op(IndustryRules::settled(p, rows));
        QCOMPARE(op.get_text("kind"), QStringLiteral("manufacture"));
        QCOMPARE(op.get_text("bp"), QStringLiteral("c1"));
        p.bp = "o1";
        QCOMPARE(IndustryRules::settled(p, rows).kind, QStringLiteral("me"));
        // With no blueprint picked the key is left out altogether, not sent as empty text.
        QVERIFY(!IndustryRules::ask_op(IndustryRules::Pick()).contains("bp"));
    }
    void route_blueprints_data()
    {
        QTest::addColumn<QByteArray>("route");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("cls");
        QTest::addColumn<bool>("counted");
        // The counted column is the return value: whether the route was applied. In the rows where
        // it is false, the filter must come back exactly as it started, at original and class 1.
        QTest::newRow("unknown kind changes nothing") << QByteArray(R"({"kind":"hull"})") << "original" << "1" << false;
        // The class is read as a number and written back plainly, so "03" becomes "3" and finds
        // row a.
        QTest::newRow("class 03 reads as 3") << QByteArray(R"({"class":"03"})") << "original" << "3" << true;
        // An empty class is a real request to clear the class filter, so it counts, unlike a class
        // that no row carries.
        QTest::newRow("empty class turns off") << QByteArray(R"({"class":""})") << "original" << "" << true;
        QTest::newRow("class no row has") << QByteArray(R"({"class":"4"})") << "original" << "1" << false;
        // Class 0 is found only on row b, which states no kind, and the route still counts under
        // copy.
        QTest::newRow("kind copy then its class") << QByteArray(R"({"kind":"copy","class":"0"})") << "copy" << "0" << true;
        QTest::newRow("negative class") << QByteArray(R"({"class":"-1"})") << "original" << "1" << false;
    }
    void route_blueprints()
    {
        QFETCH(QByteArray, route);
        QFETCH(QString, kind);
        QFETCH(QString, cls);
        QFETCH(bool, counted);
        const Array rows = obj(R"({"r":[{"id":"a","kind":"original","class_id":3},{"id":"b","class_id":0},{"id":"c","kind":"original","class_id":1}]})").get_array("r");
        IndustryRules::BlueprintFilter f{"original", "1"};
        QCOMPARE(IndustryRules::route_blueprints(f, obj(route.constData()), rows), counted);
        QCOMPARE(f.kind, kind);
        QCOMPARE(f.cls, cls);
    }
    void move_refusal()
    {
        // Positions start at 0, so with three entries the last is 2. An empty answer means the
        // move is allowed. A lone entry is refused both ways, and the words follow the direction
        // asked.
        QCOMPARE(IndustryRules::move_refusal("up", 0, 3), QStringLiteral("Already first."));
        QCOMPARE(IndustryRules::move_refusal("down", 2, 3), QStringLiteral("Already last."));
        QCOMPARE(IndustryRules::move_refusal("up", 1, 3), QString());
        QCOMPARE(IndustryRules::move_refusal("down", 0, 1), QStringLiteral("Already last."));
        QCOMPARE(IndustryRules::move_refusal("up", 0, 1), QStringLiteral("Already first."));
    }
    void cancel_rows_data()
    {
        QTest::addColumn<QByteArray>("job");
        QTest::addColumn<QStringList>("rows");
        // Refining uses no blueprint, so there is no Blueprint row, and the ore comes back whole.
        QTest::newRow("refine without bill") << QByteArray(R"({"id":"j","kind":"refine","output":"Iron"})")
                                             << QStringList{"Job|Iron, refining", "Back to the stash:", "Ore|all of it"};
        // Names come from the view's labels where there is one, so iron reads "Iron ore"; cable
        // has none and its key is capitalised. Amounts and the fee get thousands separators, and
        // the fee row says it is kept.
        QTest::newRow("three-run manufacture with fee")
            << QByteArray(R"({"id":"j","kind":"manufacture","output":"Lance","runs":3,"fee":1200,"bill":{"iron":1500,"cable":4}})")
            << QStringList{"Job|Lance, manufacture",
                           "Finished runs are kept; of this bill, the share of the rest comes back:",
                           "Iron ore|1,500", "Cable|4", "Blueprint|free again", "Fee kept|1,200 Scrip"};
        // Here the bill is a list of key and need pairs instead of a map. Its key is shown as it
        // stands, "iron", even though the view has a label for it. The wording speaks of batches,
        // not runs.
        QTest::newRow("alloy batches, no blueprint")
            << QByteArray(R"({"id":"j","kind":"alloy","output":"Steel","runs":2,"bill":[{"key":"iron","need":20}]})")
            << QStringList{"Job|Steel, alloy", "Finished batches are kept; of this bill, the share of the rest comes back:", "iron|20"};
        // Without a bill the review says outright that nothing comes back, yet the blueprint is
        // still freed.
        QTest::newRow("copy without bill") << QByteArray(R"({"id":"j","kind":"copy","output":"Copy"})")
                                           << QStringList{"Job|Copy, copy", "No materials come back.", "Blueprint|free again"};
    }
    void cancel_rows()
    {
        QFETCH(QByteArray, job);
        QFETCH(QStringList, rows);
        const Dict view = obj(R"({"labels":{"iron":"Iron ore"}})");
        QStringList got;
        for (const Var& r : IndustryRules::cancel_rows(Var(obj(job.constData())), view, Dict())) {
            // A row is either a pair of name and value or one line of plain text. Pairs are joined
            // with "|" so both shapes fit one list of strings.
            if (r.is_array()) got << r.array()[0].to_text() + "|" + r.array()[1].to_text();
            else got << r.to_text();
        }
        QCOMPARE(got, rows);
        QCOMPARE(IndustryRules::cancel_title(Var(Dict())), QStringLiteral("Cancel this job?"));
    }

    void shop_stat_pieces_data()
    {
        QTest::addColumn<QStringList>("stats");
        QTest::addColumn<QStringList>("pieces");
        // Each part of a Slots line becomes its own piece, and parts that count 0 are left out.
        // The heading stays with the first piece and the comma with the piece before it: "Slots: 2
        // weapon," and then "1 drive".
        QTest::newRow("zero part dropped") << QStringList{"Slots: 2 weapon, 0 utility, 1 drive"}
                                           << QStringList{"Slots: 2 weapon,", "1 drive"};
        QTest::newRow("all zero hidden") << QStringList{"Slots: 0 weapon, 0 utility"} << QStringList{};
        // Only Slots lines are cut at commas; this one keeps its comma and stays a single piece.
        QTest::newRow("other line whole") << QStringList{"Hull 900, Armor 40"} << QStringList{"Hull 900, Armor 40"};
    }
    void shop_stat_pieces()
    {
        QFETCH(QStringList, stats);
        QFETCH(QStringList, pieces);
        Array a;
        for (const QString& s : stats) a.append(s);
        QCOMPARE(IndustryShop::stat_pieces(a), pieces);
    }
    void shop_matching()
    {
        const Array rows = obj(R"({"r":[{"id":"h1","kind":"hull","class_id":0,"label":"Skiff"},
            {"id":"m1","piece":"jam","class_id":2,"label":"Jammer","traits":["Jams locks"]},
            {"id":"m2","kind":"module","piece":"shield","class_id":0,"label":"Shield","what":"Holds damage"},
            {"id":"c1","kind":"component","piece":"frame","label":"Frame"}]})").get_array("r");
        IndustryShop::Filter f;
        // The result holds positions in rows, not the rows themselves. An untouched filter shows
        // hulls only, so just position 0 matches.
        QCOMPARE(IndustryShop::matches(rows, f), (QList<int>{0}));
        f.kind = "all";
        f.cls = "0";
        QCOMPARE(IndustryShop::matches(rows, f), (QList<int>{0, 2}));  // components never match a class
        f.cls.clear();
        // Search ignores case and looks past the label: "Jammer" does not contain "jams", so this
        // hit comes from the trait "Jams locks".
        f.search = "JAMS";
        QCOMPARE(IndustryShop::matches(rows, f), (QList<int>{1}));
        f.search = "skiff";
        QCOMPARE(IndustryShop::matches(rows, f), (QList<int>{0}));
        f = IndustryShop::Filter{"component", "", "1", ""};
        QCOMPARE(IndustryShop::matches(rows, f), (QList<int>{3}));
        // The list shows at most 60 entries, and the total is named only when some are left out.
        QCOMPARE(IndustryShop::count_text(75), QStringLiteral("60 of 75 shown"));
        QCOMPARE(IndustryShop::count_text(12), QStringLiteral("12 shown"));
        QCOMPARE(IndustryShop::class_chips("hull").size(), 3);
        QCOMPARE(IndustryShop::class_chips("all").size(), 4);
        QVERIFY(IndustryShop::class_chips("component").isEmpty());
        // An entry is a key, a label and a list of sub-entries, which is why index 2 is opened
        // below. Row m1 states no kind, yet its jam piece is filed beside the shield under the
        // second entry.
        const Array tax = IndustryShop::taxonomy(rows);
        QCOMPARE(tax.size(), 3);
        QCOMPARE(tax[0].array()[0].to_text(), QStringLiteral("hull"));
        QCOMPARE(tax[1].array()[2].array().size(), 2);  // shield and jam, in slot order
        QCOMPARE(tax[1].array()[2].array()[0].array()[0].to_text(), QStringLiteral("jam"));
    }
};

// A QCoreApplication is enough because the rules need no widgets. The moc include that follows
// supplies the meta-object code for a class declared in a .cpp file.
QTEST_GUILESS_MAIN(IndustryRulesTest)
#include "industry_rules_test.moc"
