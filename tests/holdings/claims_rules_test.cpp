// The Claims tab's pure rules: upgrade costs and shortfalls, deconstruct returns and losses,
// the target lookup, patch and protection words, and the Provisions refusal lines.

#include "holdings/claims_rules.h"
#include "holdings/structure_build_rules.h"
#include "holdings/claims_sample.h"

#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Scans the sample's upgrade table and returns the first row with this id. An id that is not in
// the table gives an empty Dict, so a mistyped id fails later, in the comparison of the words, and
// not here.
Dict spec_of(const QString& id)
{
    for (const Var& u : ClaimsSample::record().get_array(QStringLiteral("upgrade_table")))
        if (u.get_text(QStringLiteral("id")) == id) return u.dict();
    return {};
}

// Row 0 is the one these tests lean on. Its numbers show up in the expected words below: 30 of 41
// Power and 15 of 20 Workforce used, hull at 80%.
Dict sample_bastion(int i) { return ClaimsSample::record().get_array(QStringLiteral("bastions")).value(i).to_dict(); }

// Puts the record under "claims", the key that bastion_drop_rows and deconstruct_target read it
// from in a snapshot.
Dict sample_snap() { return Dict{{"claims", ClaimsSample::record()}}; }

// Flattens review rows so that one string comparison covers label and value. A pair becomes "label
// | value", with a third element dropped if there were one, and a plain sentence stays as it is.
QStringList texts(const Array& rows)
{
    QStringList out;
    for (const Var& r : rows) {
        if (r.is_array()) out << r.array().value(0).to_text() + QStringLiteral(" | ") + r.array().value(1).to_text();
        else out << r.to_text();
    }
    return out;
}

}  // namespace

// Qt finds the private slots by name: a slot ending in _data fills a table, and the slot with the
// same name less that ending runs once for each row of it.
class ClaimsRulesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void next_cost_data()
    {
        QTest::addColumn<Dict>("upgrade_row");
        QTest::addColumn<qint64>("level");
        QTest::addColumn<QString>("words");
        // The two kinds of list count differently. install_provisions is a running total, so the
        // second level costs 29 - 11 = 18 crates, while the Power and Workforce entries are shown
        // as they stand: 9 and 4 at index 1. The level passed in is the installed one, so it is
        // also the index of the next.
        const Dict crates{{"install_provisions", Array{11, 29}}, {"power", Array{5, 9}}, {"workforce", Array{2, 4}}};
        QTest::newRow("crates of the first level") << crates << qint64(0) << "uses 11 Provisions, 5 Power, 2 Workforce";
        QTest::newRow("crates of one level are the running total less the one before")
            << crates << qint64(1) << "uses 18 Provisions, 9 Power, 4 Workforce";
        // With no crates list there is no amount to name, so the words end in "paid in Provisions"
        // instead of opening with a count.
        QTest::newRow("no crates list") << spec_of("gate") << qint64(0) << "uses 20 Power, 10 Workforce; paid in Provisions";
        // The plain number 7 must take the same path as an absent list and must not be read as
        // seven crates.
        QTest::newRow("crates that are not a list are ignored")
            << Dict{{"install_provisions", 7}, {"power", Array{5}}, {"workforce", Array{2}}} << qint64(0)
            << "uses 5 Power, 2 Workforce; paid in Provisions";
        // Works on a copy of the sample's row and adds a running total to it. Going from II to III
        // costs 62 - 29 = 33 crates.
        Dict ore = spec_of("ore");
        ore.insert(QStringLiteral("install_provisions"), Array{11, 29, 62});
        QTest::newRow("sample ore at II with crates") << ore << qint64(2) << "uses 33 Provisions, 30 Power, 15 Workforce";
    }
    void next_cost()
    {
        // QFETCH looks a column up by the variable's name and type, so these must match the
        // addColumn calls in next_cost_data.
        QFETCH(Dict, upgrade_row);
        QFETCH(qint64, level);
        QFETCH(QString, words);
        QCOMPARE(ClaimsRules::next_cost(upgrade_row, level), words);
    }

    void shortfall_data()
    {
        QTest::addColumn<Dict>("upgrade_row");
        QTest::addColumn<qint64>("level");
        QTest::addColumn<Dict>("row");
        QTest::addColumn<QString>("words");
        // The words name the whole step and not the gap: the level takes 10, 40 - 35 = 5 are free,
        // and the line says "10 more", not 5. Workforce fits, 5 of 20, and is left out.
        QTest::newRow("power short only")
            << Dict{{"power", Array{10}}, {"workforce", Array{5}}} << qint64(0)
            << Dict{{"power", 40}, {"power_used", 35}, {"workforce", 20}, {"workforce_used", 0}}
            << "needs 10 more Power (5 free: 35 of 40 used).";
        // Both run short here, 20 against 11 free and 10 against 5 free, so the two parts are
        // joined in one sentence, Power first.
        QTest::newRow("sample jump gate at off") << spec_of("gate") << qint64(0) << sample_bastion(0)
                                                 << "needs 20 more Power (11 free: 30 of 41 used), and 10 more Workforce (5 free: 15 of 20 used).";
        // next_cost names 30 Power and 15 Workforce for this same level, yet it fits in 11 and 5
        // free. The level in place already holds part of that, so the rule must compare the
        // difference between the two levels with what is free.
        QTest::newRow("sample ore at II fits: only the step counts") << spec_of("ore") << qint64(2) << sample_bastion(0) << "";
        QTest::newRow("crates beyond the store")
            << Dict{{"install_provisions", Array{90}}, {"power", Array{1}}, {"workforce", Array{1}}} << qint64(0)
            << Dict{{"provisions", 84}, {"power", 41}, {"power_used", 0}, {"workforce", 20}, {"workforce_used", 0}}
            << "needs 90 Provisions (the store holds 84).";
        // An absent store means unknown, not empty. Reading the missing key as 0 would report 90
        // crates short and fail this row.
        QTest::newRow("a row without a store is not short of crates")
            << Dict{{"install_provisions", Array{90}}, {"power", Array{1}}, {"workforce", Array{1}}} << qint64(0)
            << Dict{{"power", 41}, {"workforce", 20}} << "";
    }
    void shortfall()
    {
        QFETCH(Dict, upgrade_row);
        QFETCH(qint64, level);
        QFETCH(Dict, row);
        QFETCH(QString, words);
        QCOMPARE(ClaimsRules::shortfall(upgrade_row, level, row), words);
    }

    void return_words_data()
    {
        QTest::addColumn<Dict>("row");
        QTest::addColumn<QString>("words");
        // In floating point 0.57 * 100 comes out just under 57, so cutting off the decimals would
        // show 56. The rule has to round.
        QTest::newRow("0.57 is 57, not 56") << Dict{{"return_share", 0.57}, {"return_peak", 0.8}, {"return_hull", 0.57}}
                                            << "57% of its bill (80% at full hull; this one is at 57% hull)";
        QTest::newRow("captured") << Dict{{"return_share", 0.5}, {"return_peak", 0.5}, {"return_hull", 1.0}, {"captured", true}}
                                  << "50% of its bill (captured, 50% at full hull; this one is at 100% hull)";
        // An empty row still gives a full sentence. The share falls back to the peak, so with
        // neither of them given both read 80%.
        QTest::newRow("defaults: share is the peak, peak 0.8, hull 1.0") << Dict()
                                                                          << "80% of its bill (80% at full hull; this one is at 100% hull)";
        // The sample's numbers agree with each other: a peak of 80% at 80% hull is 0.8 * 0.8 =
        // 64%.
        QTest::newRow("sample") << sample_bastion(0) << "64% of its bill (80% at full hull; this one is at 80% hull)";
    }
    void return_words()
    {
        QFETCH(Dict, row);
        QFETCH(QString, words);
        QCOMPARE(ClaimsRules::return_words(row), words);
    }

    // The Bastion's losses list its add-ons, then the installed levels in table order; the rows
    // follow the snapshot's current row, falling back to the one the button was built from.
    void drop_rows()
    {
        const Dict first = sample_bastion(0);
        const QStringList rows = texts(ClaimsRules::bastion_drop_rows(sample_snap(), "r-071", first, ClaimsSample::record()));
        QCOMPARE(rows.value(0), "Lost | The region's claim, the Bastion, Drydock, Ore prospecting II, Defense grid I");
        QCOMPARE(rows.value(1), "Bastion returns | 64% of its bill (80% at full hull; this one is at 80% hull)");
        QCOMPARE(rows.value(3), "Upgrades return | 120 Provisions");
        QCOMPARE(rows.last(), "All of it goes to your stash.");

        // Builds a newer record in which the Bastion has other add-ons and another level, while
        // the row handed in stays the old one. The nested values are read out, changed and put
        // back one layer at a time.
        Dict claims = ClaimsSample::record();
        Array bastions = claims.get_array(QStringLiteral("bastions"));
        Dict now = first;
        now.insert(QStringLiteral("upgrades"), Dict{{"defense", 2}});
        // The second piece has no type, so the losses must call it "piece" and not leave a gap
        // between two commas.
        now.insert(QStringLiteral("pieces"), Array{Dict{{"type", "berth"}}, Dict()});
        bastions.replace(0, now);
        claims.insert(QStringLiteral("bastions"), bastions);
        // The old row is still passed, so Drydock or Ore prospecting in the answer would mean the
        // rule had read it instead of the snapshot's.
        QCOMPARE(texts(ClaimsRules::bastion_drop_rows(Dict{{"claims", claims}}, "r-071", first, ClaimsSample::record())).value(0),
                 "Lost | The region's claim, the Bastion, berth, piece, Defense grid II");
        // An empty snapshot has no current row to find, so the losses must equal those of the row
        // handed in.
        QCOMPARE(texts(ClaimsRules::bastion_drop_rows(Dict(), "r-071", first, ClaimsSample::record())).value(0),
                 rows.value(0));
    }

    void target_and_rows()
    {
        const Dict snap = sample_snap();
        const Dict bastion{{"id", "st-sample"}, {"region", "r-071"}};
        QCOMPARE(ClaimsRules::deconstruct_target(snap, bastion).get_text("name"), "Kessel Rim");
        // The id alone does not settle the target. With another region, or with none, the lookup
        // returns an empty Dict even though the id is right.
        QVERIFY(ClaimsRules::deconstruct_target(snap, Dict{{"id", "st-sample"}, {"region", "r-072"}}).empty());
        QVERIFY(ClaimsRules::deconstruct_target(snap, Dict{{"id", "st-sample"}}).empty());
        // A "bastions" value that is not a list counts as holding no Bastions.
        QVERIFY(ClaimsRules::deconstruct_target(Dict{{"claims", Dict{{"bastions", "x"}}}}, bastion).empty());
        QVERIFY(ClaimsRules::deconstruct_rows(Dict(), bastion, QString()).isEmpty());
        QCOMPARE(texts(ClaimsRules::deconstruct_rows(snap, bastion, QString())).value(0).left(12), "Lost | The r");

        // A level and a label in the request, with an upgrade id as the third argument, turn the
        // review from the whole Bastion to one level.
        Dict level = bastion;
        level.insert(QStringLiteral("level"), 2);
        level.insert(QStringLiteral("label"), "Ore prospecting II");
        QCOMPARE(texts(ClaimsRules::deconstruct_rows(snap, level, "ore")),
                 (QStringList{"Lost | Ore prospecting II and its effect, at once", "Returns | 40 Provisions to the Bastion's store",
                              "A level that came with a capture returns less."}));
        // An upgrade with nothing to return keeps its row and says 0, so the player still reads
        // what comes back before confirming.
        QCOMPARE(texts(ClaimsRules::deconstruct_rows(snap, level, "gas")).value(1), "Returns | 0 Provisions to the Bastion's store");
    }

    // The rules are called here, while the table is being filled. The test slot then compares two
    // finished strings, which lets functions with different arguments share one table.
    void words_data()
    {
        QTest::addColumn<QString>("got");
        QTest::addColumn<QString>("want");
        const Dict two{{"map", "main"}, {"patches", 2}, {"surcharge", 0.5}};
        QTest::newRow("one line, no prefix") << StructureBuildRules::patch_words(two, false) << "2 patches: upkeep +50%";
        QTest::newRow("main among two") << StructureBuildRules::patch_words(two, true) << "Main map: 2 patches: upkeep +50%";
        // An absent patch count reads as one, with the singular word, and without a surcharge the
        // upkeep part is left out.
        QTest::newRow("rift, single patch, no surcharge") << StructureBuildRules::patch_words(Dict{{"map", "rift"}}, true) << "Rift: 1 patch";
        QTest::newRow("rift 3 at 1.0") << StructureBuildRules::patch_words(Dict{{"map", "rift"}, {"patches", 3}, {"surcharge", 1.0}}, true)
                                       << "Rift: 3 patches: upkeep +100%";
        // 7325 s is 2 h and 125 s. That leaves 2 whole minutes, padded to 02, and the last 5 s are
        // dropped.
        QTest::newRow("protected 2h 125s") << ClaimsRules::protected_words(Dict{{"protected_until", 1000 + 7325}}, 1000) << "Protected: 2h 02m";
        QTest::newRow("protected past") << ClaimsRules::protected_words(Dict{{"protected_until", 900}}, 1000) << "";
        QTest::newRow("not protected") << ClaimsRules::protected_words(Dict(), 1000) << "";
        // A state the table does not know is shown as its own id, with spaces for underscores and
        // capitals, so a new state still reads as words.
        QTest::newRow("unknown state") << ClaimsRules::state_word("under_siege") << "Under Siege";
        QTest::newRow("sealed") << ClaimsRules::state_word("reinforced") << "Sealed";
        // Levels beyond the third are held at III.
        QTest::newRow("level above III") << ClaimsRules::level_word(5) << "III";
        QTest::newRow("piece by type and region") << ClaimsRules::piece_label(Dict{{"type", "drill"}, {"region_name", "Kessel Rim"}})
                                                  << "Drill \u00b7 Kessel Rim";
        // With an unknown type and no region the label is the bare word "Structure", without the
        // dot that joins the two parts.
        QTest::newRow("piece of unknown type") << ClaimsRules::piece_label(Dict{{"type", "x"}}) << "Structure";
    }
    void words()
    {
        QFETCH(QString, got);
        QFETCH(QString, want);
        QCOMPARE(got, want);
    }

    void refusal_line_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("refused");
        QTest::newRow("not docked") << "Dock at Haven or at your charter's Drydock to make Provisions." << true;
        QTest::newRow("docked") << "Docked." << false;
        QTest::newRow("short of iron") << "30 Provisions need 60 Iron in the stash." << true;
        // Provisions and Haven both occur in refusals as well, so neither word alone can tell an
        // acceptance from a refusal.
        QTest::newRow("acceptance") << "Making 30 Provisions at Haven. Ready in 15 s, in your stash." << false;
        QTest::newRow("not in use") << "Provisions are not in use in this game." << true;
    }
    void refusal_line()
    {
        QFETCH(QString, line);
        QFETCH(bool, refused);
        QCOMPARE(ClaimsRules::refusal_line(line), refused);
    }

    void bastion_quote_rows()
    {
        // Two rows of the list are bastions, with a drill between them. The later one is expected,
        // so a lookup that stops at the first match would return "old".
        const Dict snap{{"structures", Dict{{"kinds", Array{Dict{{"type", "bastion"}, {"quote_id", "old"}, {"scrip", 1}},
                                                             Dict{{"type", "drill"}, {"quote_id", "d"}},
                                                             Dict{{"type", "bastion"}, {"quote_id", "q"}, {"scrip", 32000000}, {"daily_fee", 4000000}}}}}}};
        QCOMPARE(ClaimsRules::bastion_quote(snap).get_text("quote_id"), "q");
        const QStringList rows = texts(ClaimsRules::bastion_rows(snap));
        QCOMPARE(rows.value(0), "Where | the region your active ship is in");
        QCOMPARE(rows.value(3), "Treasury | 32,000,000 Scrip");
        QCOMPARE(rows.value(4), "Upkeep | 4,000,000 Scrip a day");
        QCOMPARE(rows.last(), "Builder materials come from your stash.");
        QVERIFY(ClaimsRules::bastion_quote(Dict()).empty());
    }
};

// Runs without a GUI application, which is enough because the rules work on plain data and no
// widget is made. The moc file below is needed because the Q_OBJECT class is declared in a .cpp.
QTEST_GUILESS_MAIN(ClaimsRulesTest)
#include "claims_rules_test.moc"
