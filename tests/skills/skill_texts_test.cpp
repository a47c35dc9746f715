// The texts of the skills sheet on plain values: effect units, the rank lines of a row's
// tooltips in their full and short forms, the by-doing state lines and tooltips (a skill never
// used, one locked at its gate, one at the top, an unlock short of Scrip), what trains a skill
// read through the JSON reader in the server's key order, the bonus figures and the compare
// preview; and the tier card's texts.

#include "engine/json.h"
#include "kit/kit.h"
#include "skills/rank_lines.h"
#include "skills/skill_model.h"
#include "skills/tier_text.h"
#include "skills/use_text.h"
#include "tests/skills/skill_sheets.h"

#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// The same prices the reply builders use by default. The rank line functions take plain values, so
// these tests need no model for them.
const Dict PRICES{{"advanced", 500000}, {"expert", 5000000}};

// With a single effect in the row, the first and last lines returned can only be about that
// effect.
Dict row_with(const Dict& effect) { return Dict{{"id", "x"}, {"effects", Array{Var(effect)}}}; }

// Prices and levels come from the reply, the Scrip held from the snapshot; the unlock reasons
// compare the two.
SkillModel doing_model(qint64 scrip, qint64 advanced = 500000)
{
    SkillModel m;
    m.take_reply(sheets::doing_reply(advanced));
    m.take_snapshot(Dict{{"scrip", scrip}});
    return m;
}

}  // namespace

// Each test builds its own values and shares no state with the others, so they can run in any
// order. A slot named with _data fills the table for the slot of the same name, which then runs
// once per row.
class SkillTextsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // "percent" values are already percentages, while "cut" and "chance" are shares multiplied by
    // 100: 0.05 reads +5%.
    void units_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("percent") << "percent" << 2.52 << "Shield +2.52%";
        QTest::newRow("percent 6.30") << "percent" << 6.30 << "Shield +6.3%";
        QTest::newRow("percent 21.00") << "percent" << 21.0 << "Shield +21%";
        // A cut lowers a cost, so its sign is a minus: 0.012 becomes -1.2%.
        QTest::newRow("cut") << "cut" << 0.012 << "Shield -1.2%";
        QTest::newRow("chance") << "chance" << 0.05 << "Shield +5%";
        QTest::newRow("times") << "times" << 1.25 << "Shield +1.25×";
        // 0.4 rounds to 0 whole hexes, and a zero here carries no plus sign.
        QTest::newRow("hexes 0.4") << "hexes" << 0.4 << "Shield 0 hex";
        QTest::newRow("hexes 2") << "hexes" << 2.0 << "Shield +2 hex";
        QTest::newRow("steps") << "steps" << 2.0 << "Shield +2";
        // With no unit the number has no sign and is rounded to two decimals, 3.456 to 3.46.
        QTest::newRow("plain") << "" << 3.456 << "Shield 3.46";
    }
    void units()
    {
        QFETCH(QString, unit);
        QFETCH(double, value);
        // QTEST compares with the row's "text" column itself, so that column needs no QFETCH.
        QTEST(RankLines::effect_text(Dict{{"label", "Shield"}, {"unit", unit}}, value), "text");
    }

    // The Part's Shield effect at Basic 2 with nothing unlocked.
    void rank_lines_full_and_short()
    {
        const Dict row = row_with(sheets::shield_effect());
        // The arguments after the row are the rank held, the tiers unlocked, the prices, the ranks
        // per tier, and whether the full form is wanted.
        const QStringList full = RankLines::rank_lines(row, 2, 0, PRICES, 5, true);
        QCOMPARE(full.value(0), QStringLiteral("Shield, now Basic 2 +2.52%:"));
        // The held rank stands in brackets, and the percent sign comes once, after the tier's last
        // number.
        QCOMPARE(full.value(1), QStringLiteral("  Basic: +1.26 / [+2.52] / +3.78 / +5.04 / +6.3%"));
        QVERIFY(full.value(2).endsWith(QStringLiteral("(unlock 500,000 Scrip)")));
        QVERIFY(full.value(3).endsWith(QStringLiteral("(unlock 5,000,000 Scrip, after Advanced)")));
        // Five numbers to a line need four slashes, so three lines give 12. The count also fails
        // if another line gains a slash.
        QCOMPARE(full.join(u' ').count(u'/'), 12);  // 15 numbers in three tier lines
        QCOMPARE(full.value(4), QStringLiteral("  Every skill on one ship adds at most Shield +70%."));
        // The figure in brackets is the gain over the held rank: 3.78 - 2.52 = 1.26.
        QCOMPARE(full.last(), QStringLiteral("Next rank (Basic 3): Shield +3.78% (+1.26%)."));
        // The short form leaves out the tier lines and gives only the top value, but ends on the
        // same next-rank line.
        const QStringList brief = RankLines::rank_lines(row, 2, 0, PRICES, 5, false);
        QVERIFY(!brief.join(u'\n').contains(QStringLiteral("  Basic:")));
        // With nothing unlocked the note names Advanced, the next tier to buy, although the value
        // shown belongs to Expert.
        QVERIFY(brief.contains(QStringLiteral("  Top, Expert 5: Shield +21% (Advanced unlocks for 500,000 Scrip)")));
        QCOMPARE(brief.last(), full.last());
        // Both tiers unlocked: no unlock note, no gate.
        const QStringList open = RankLines::rank_lines(row, 2, 2, PRICES, 5, false);
        // contains() on a string list matches whole lines, so this also proves that no unlock note
        // follows the value.
        QVERIFY(open.contains(QStringLiteral("  Top, Expert 5: Shield +21%")));
        QVERIFY(!RankLines::rank_lines(row, 2, 2, PRICES, 5).join(u'\n').contains(QStringLiteral("unlock")));
        // Fully trained: the top number marked, the last line "Fully trained.".
        const QStringList top = RankLines::rank_lines(row, 15, 2, PRICES, 5, true);
        // Rank 15 is the last entry, so the marker must reach the end of the list without running
        // past it.
        QVERIFY(top.join(u'\n').contains(QStringLiteral("[+21]")));
        QCOMPARE(top.last(), QStringLiteral("Fully trained."));
        QVERIFY(RankLines::rank_lines(row, 15, 2, PRICES, 5, false).join(u'\n').contains(QStringLiteral("Top, Expert 5: ")));
    }

    void rank_lines_gains()
    {
        // Only rank 15 has a value. From rank 8 the next is rank 9, Advanced 4, which adds
        // nothing, so the line must look ahead to Expert 5.
        Array steps;
        for (int i = 0; i < 14; ++i) steps << Var(0);
        steps << Var(2);
        const Dict queued{{"label", "Queued jobs"}, {"unit", "steps"}, {"ranks", steps}};
        QCOMPARE(RankLines::rank_lines(row_with(queued), 8, 1, PRICES, 5).last(),
                 QStringLiteral("Next rank (Advanced 4): Queued jobs: nothing new; Expert 5 brings Queued jobs +2."));
        const Dict fee{{"label", "Industry job fee"}, {"unit", "cut"}, {"floor", 1000}, {"ranks", sheets::ramp(0.012, 0.18)}};
        const QStringList lines = RankLines::rank_lines(row_with(fee), 0, 0, PRICES, 5);
        QCOMPARE(lines.first(), QStringLiteral("Industry job fee, now untrained:"));
        QVERIFY(lines.contains(QStringLiteral("  A job fee never drops under 1,000 Scrip after the cut.")));
        // From rank 0 the gain is counted from zero, so the value and the gain are the same.
        QCOMPARE(lines.last(), QStringLiteral("Next rank (Basic 1): Industry job fee -1.2% (-1.2%)."));
        // Given only as a share, with no per-rank list: no lines at all.
        QVERIFY(RankLines::rank_lines(row_with(Dict{{"label", "Morale"}, {"unit", "percent"}}), 2, 0, PRICES, 5).isEmpty());
        // A rank list shorter than the ranks per tier ask for is none either.
        QVERIFY(!RankLines::has_ranks(row_with(sheets::shield_effect()), 6));
    }

    // By doing: a skill never used, one locked at its gate, one at the top, and the unlock's
    // reasons with the Part's Scrip.
    void use_states()
    {
        const SkillModel m = doing_model(25225);
        // This skill has no row in the reply, so the state falls back to level 1 with 0 XP. The
        // 100 XP to go is the start of level 2 in the levels table.
        const Dict missing = UseText::use_state(m, "hull_raider_patrol", false);
        QCOMPARE(UseText::level_text(m, "hull_raider_patrol"), QStringLiteral("Level 1"));
        QCOMPARE(missing.get_text("line"), QStringLiteral("0 XP · next 100 XP"));
        QCOMPARE(UseText::bar(m, "hull_raider_patrol").first, 0.0);
        QVERIFY(UseText::bonus_text(m, "hull_raider_patrol", false).isEmpty());
        const Dict locked = UseText::use_state(m, "job_fees", false);
        // The XP is printed without separators, the Scrip price with them.
        QCOMPARE(locked.get_text("line"), QStringLiteral("19900 XP · Locked at 20 · 500,000 Scrip"));
        QCOMPARE(locked.get_text("unlock_why"), QStringLiteral("needs 500,000 Scrip; you hold 25,225."));
        QVERIFY(!locked.get_bool("unlock_ok"));
        const Dict top = UseText::use_state(m, "shield_harmonics", false);
        // 500000 XP less the 495000 at which level 100 starts leaves 5000 past the top.
        QCOMPARE(top.get_text("line"), QStringLiteral("500000 XP · 5000 XP past 100"));
        QVERIFY(top.get_bool("prestige_ok"));
        // section() drops the tooltip's first line. Lifetime XP adds the row's "past" to its XP:
        // 500000 + 1000.
        QCOMPARE(UseText::use_tip(m, "shield_harmonics").section(u'\n', 1),
                 QStringLiteral("Level 100 · 500000 XP · 5000 XP past 100. Lifetime XP: 501000."));
        const SkillModel rich = doing_model(600000);
        const Dict open = UseText::use_state(rich, "job_fees", false);
        QVERIFY(open.get_bool("unlock_ok"));
        // "unlock_why" is filled even when the unlock is allowed, and then says what it does.
        // Whether it may be pressed is told by "unlock_ok".
        QCOMPARE(open.get_text("unlock_why"), QStringLiteral("unlocks Advanced on Job Fees for 500,000 Scrip."));
        // The last argument says that a request is waiting, and that reason comes before the
        // others even with enough Scrip.
        QCOMPARE(UseText::use_state(rich, "job_fees", true).get_text("unlock_why"), QStringLiteral("waiting for the server."));
    }

    // What trains a skill follows the server's order of `actions`, as the JSON reader keeps it.
    void trained_by_data()
    {
        QTest::addColumn<QByteArray>("actions");
        QTest::addColumn<QString>("text");
        // "gas" trains nothing here, so its empty list adds no words to the line.
        QTest::newRow("ore first") << QByteArray(R"({"ore": ["gather_mining"], "ore_deep": ["gather_mining"], "gas": []})")
                                   << "Trained by: ore delivered, Monazite delivered.";
        // "zz" does list the skill but has no wording of its own, so it is left out instead of
        // being shown as a raw key.
        QTest::newRow("ore_deep first") << QByteArray(R"({"ore_deep": ["gather_mining"], "zz": ["gather_mining"], "ore": ["gather_mining"]})")
                                        << "Trained by: Monazite delivered, ore delivered.";
        QTest::newRow("none") << QByteArray(R"({"gas": ["other"]})") << "";
    }
    void trained_by()
    {
        QFETCH(QByteArray, actions);
        // The actions are spliced in as raw text so that their key order reaches the reader
        // untouched. The closing braces end "by_doing" and the reply.
        const QByteArray text = R"({"type":"skills","sheet":[{"id":"gather_mining","name":"Mining","family":"gathering"}],)"
                                R"("by_doing":{"actions":)" + actions + "}}";
        const std::optional<Dict> reply = engine::json::parse_object(text);
        // QVERIFY leaves the test on failure, so an empty result is never dereferenced below.
        QVERIFY(reply);
        SkillModel m;
        m.take_reply(*reply);
        QTEST(UseText::trained_by(m, "gather_mining"), "text");
    }

    void bonuses_and_compare()
    {
        // Trailing zeros go, and the decimal point with them when nothing is left after it: 3.000
        // becomes 3. Whole numbers, 0.5 and the double space stay as they are.
        QCOMPARE(UseText::bonus_figures(QStringLiteral("Shield  +1.2600% and 3.000 of 12, 0.5")),
                 QStringLiteral("Shield  +1.26% and 3 of 12, 0.5"));
        const SkillModel m = doing_model(0);
        QCOMPARE(UseText::bonus_text(m, "hull_plating", false), QStringLiteral("Hull  +1.8%"));
        // The flag picks the next level's text in place of the current one.
        QCOMPARE(UseText::bonus_text(m, "hull_plating", true), QStringLiteral("Hull  +1.95%"));
        // 0.15 x power at level 10 (0.2) + 2 prestige points.
        QCOMPARE(UseText::compare_lines(m, "hull_plating", 10), QStringList{"Hull  +2.03 stat points"});
        // The power list ends at level 100, so a level beyond it gives no lines, not a figure from
        // the last entry.
        QCOMPARE(UseText::compare_lines(m, "hull_plating", 101), QStringList());
        // Exactly 0 points carry a plus sign.
        QCOMPARE(UseText::compare_lines(m, "shield_harmonics", 0), QStringList());
        // 1 x a power of 0 + 0 points is exactly 0, a sum none of the shared sheet's rows can
        // give, hence this small reply of its own.
        SkillModel zero;
        zero.take_reply(engine::json::parse_object(
                            R"({"type":"skills","sheet":[{"id":"a","family":"fleet"}],"by_doing":{"bonus_level_power":[0],)"
                            R"("skills":{"a":{"level":1,"bonuses":[{"label":"Morale","current_text":"+1","training_coefficient":1,"prestige_points":0}]}}}})")
                            .value());
        QCOMPARE(UseText::compare_lines(zero, "a", 1), QStringList{"Morale  +0 stat points"});
    }

    // The tier card's texts with the Part's rows.
    void tier_texts()
    {
        // The free tier's multiplier of 1 reads "base" in the pace text where the others show
        // their factor, and the over share of 0.1 reads "10%" in the tooltip.
        const Dict view{{"tier", "basic"},
                        {"over_share", 0.1},
                        {"tiers", Array{Var(Dict{{"id", "free"}, {"mult", 1.0}, {"trickle", 4}, {"week_cap", 1672}}),
                                        Var(Dict{{"id", "basic"}, {"mult", 1.5}, {"trickle", 6}, {"week_cap", 2508}}),
                                        Var(Dict{{"id", "premium"}, {"mult", 2.0}, {"trickle", 8}, {"week_cap", 3344}})}}};
        QCOMPARE(TierText::numbers_text(view, "premium", false, {}), QStringLiteral("8 XP/h · week 3,344"));
        QCOMPARE(TierText::pace_text(view, "premium"), QStringLiteral("full rate to 3,344 · 2x XP"));
        QCOMPARE(TierText::pace_text(view, "free"), QStringLiteral("full rate to 1,672 · base"));
        QVERIFY(TierText::values_tip(view, "premium", false, {}).contains(QStringLiteral("full rate to 3,344 a week, then 10% until")));
        QCOMPARE(TierText::name(view, "premium"), QStringLiteral("Premium tier"));
        // Before any view has arrived the card shows an ellipsis and the tooltip says it is
        // loading, so an empty dictionary must be accepted.
        QCOMPARE(TierText::numbers_text({}, "free", false, {}), QStringLiteral("…"));
        QCOMPARE(TierText::values_tip({}, "free", false, {}), QStringLiteral("loading."));
        // With the flag set, for training by doing, the text is the multiplier from the last
        // argument instead of the hourly XP and weekly cap.
        QCOMPARE(TierText::numbers_text(view, "basic", true, Dict{{"basic", 1.5}}), QStringLiteral("1.5x play XP"));
        // Without that multiplier the text stays an ellipsis; it does not fall back on the 1.5 in
        // the view's own row.
        QCOMPARE(TierText::numbers_text(view, "basic", true, {}), QStringLiteral("…"));
        // Small floating-point residue must not show: 2.000001 prints as 2.
        QCOMPARE(TierText::_num(2.000001), QStringLiteral("2"));
        QCOMPARE(TierText::_num(1.5), QStringLiteral("1.5"));
        QCOMPARE(TierText::_grouped(1672), QStringLiteral("1,672"));
        QCOMPARE(TierText::banner_lines(TierText::BANNER),
                 (QStringList{"Test tiers are free while Corvan is in alpha.", "No payment is taken and nothing is for sale."}));
    }
};

// Supplies main(). The .moc include after it is needed because the Q_OBJECT class is defined in
// this source file and not in a header.
QTEST_MAIN(SkillTextsTest)
#include "skill_texts_test.moc"
