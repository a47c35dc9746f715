// The quest sheet's entries on plain boards: the Active tab's order, the Haven board's
// sections (Dispatch after the story, the Daily figure, lock lines, the charter goal), the
// status words and text functions, and the command points sentence over balance values.

#include "art/balance_values.h"
#include "skills/command_points.h"
#include "skills/quest_board.h"
#include "skills/quest_entries.h"
#include "tests/support/json_obj.h"

#include <QtTest>

#include <limits>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Feeds parsed boards to QuestEntries and compares the entries, sections and sentences that come
// back. active_order gives a flat list of entries, while haven_sections gives sections that hold a
// title, a figure, lines and their own entries; the two helpers reduce these to ids or pick out
// one section. display_state and group_digits then turn an entry's data into shown text. The
// command points sentence reads BalanceValues, which is shared by the whole process, so it is
// cleared after every test.
QStringList ids(const Array& entries)
{
    QStringList out;
    for (const Var& e : entries) out << e.get_text("id");
    return out;
}

// An unknown key gives an empty dictionary, so calling empty() on the result is how the tests
// check that a section is absent.
Dict section(const Array& sections, const QString& key)
{
    for (const Var& s : sections)
        if (s.get_text("key") == key) return s.dict();
    return {};
}

}  // namespace

class QuestEntriesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each test function and each data row. Without it the class points
    // set by one command_points row would still apply in the next, where the fallback values are
    // expected.
    void cleanup() { BalanceValues::clear(); }

    // The board's own pick first, then by share with a weekly ahead of an equal daily.
    void active_order()
    {
        // The shares are d1 1/2, w1 2/4, and zero for d9, s1 and the chain. The pin lifts d9 to
        // the top in spite of its zero, and the chain comes before s1 on their tie. The finished
        // story, the offered o1 and the humans' empty quest must not appear.
        const Dict board = obj(R"({"pin":"d9","story":{"step":5,"steps":5},
            "chains":[{"id":"ch","step":0,"steps":4}],
            "rows":[{"id":"d1","src":"daily","state":"held","have":1,"need":2},
                    {"id":"w1","src":"weekly","state":"held","have":2,"need":4},
                    {"id":"d9","src":"daily","state":"held","have":0,"need":9},
                    {"id":"s1","src":"supply","state":"held","have":0,"need":3},
                    {"id":"o1","src":"daily","state":"offer"}],
            "factions":[{"faction":"raiders","active":{"kind":"haul","progress":0,"need":4}},{"faction":"humans","active":{}}]})");
        // The hold of 4 meets the need of 4, so the raiders' haul has share 1 although its stored
        // progress is 0.
        Dict snap = obj(R"({"factions":{"factions":{"raiders":{"haul":{"hold":4}}}}})");
        const Array order = QuestEntries::active_order(board, QuestBoard::hauls(snap));
        // The pin is the board's pick; the ready haul has share 1; the weekly beats the equal daily.
        QCOMPARE(ids(order), (QStringList{"d9", "faction:raiders", "w1", "d1", "ch", "s1"}));
        const Dict haul = order[1].dict();
        QCOMPARE(QuestEntries::display_state(haul), QStringLiteral("Hand in at a Raider station"));
        // Full cargo changes only the words shown; the quest is not done until it is handed in, so
        // done must stay false.
        QVERIFY(!haul.get_bool("done"));
    }

    void haven_sections()
    {
        // The story open: First Flight with its slots figure; no Dispatch.
        const Dict snap = obj(R"({"slots":3,"slots_max":10})");
        const Array open = QuestEntries::haven_sections(obj(R"({"story":{"step":1,"steps":5},"chains":[{"id":"ch","step":0,"steps":2}]})"), snap);
        // Step 1 of 5 keeps the story open, and the chain on the same board is held back until the
        // story ends.
        QCOMPARE(section(open, "story").get_text("title"), QStringLiteral("First Flight"));
        QCOMPARE(section(open, "story").get_text("figure"), QStringLiteral("Deploy slots 3 of 10"));
        // The story done: Dispatch with the open chains; with none, no story section.
        const Array dispatch = QuestEntries::haven_sections(obj(R"({"story":{"step":5,"steps":5},"chains":[{"id":"ch","step":0,"steps":2},
            {"id":"old","step":2,"steps":2}]})"), snap);
        // First Flight and Dispatch share the key "story", so a lookup by key finds whichever
        // applies and the title tells them apart.
        QCOMPARE(section(dispatch, "story").get_text("title"), QStringLiteral("Dispatch"));
        // The chain "old" is at step 2 of 2, so it is finished and left out.
        QCOMPARE(ids(section(dispatch, "story").get_array("entries")), (QStringList{"ch"}));
        QVERIFY(section(QuestEntries::haven_sections(obj(R"({"story":{"step":5,"steps":5}})"), snap), "story").empty());
        // Daily: "1 of 3 done"; empty Daily: no figure and its empty text.
        const Dict board = obj(R"({"rows":[{"id":"a","src":"daily","state":"done"},{"id":"b","src":"daily","state":"held"},
            {"id":"c","src":"daily","state":"offer","have":12000,"need":50000}],"locks":{"scrip_rows":"Scrip contracts open at Shard 5."},
            "weekly_carry":2})");
        const Array sections = QuestEntries::haven_sections(board, snap);
        QCOMPARE(section(sections, "daily").get_text("figure"), QStringLiteral("1 of 3 done"));
        // The count takes in all three daily rows whatever their state, while the figure above
        // sets the one done row against them.
        QCOMPARE(section(sections, "daily").get_int("count"), 3);
        QCOMPARE(section(QuestEntries::haven_sections({}, snap), "daily").get_text("figure"), QString());
        QCOMPARE(section(QuestEntries::haven_sections({}, snap), "daily").get_text("empty"), QStringLiteral("No daily contracts today."));
        // A lock line stands in for the empty text of Warrants.
        const Dict warrants = section(sections, "warrant");
        // The lock is stored under scrip_rows, not under the section's key, and it is the Warrants
        // section that shows it.
        QCOMPARE(warrants.get_array("lines"), (Array{Var("Scrip contracts open at Shard 5.")}));
        QCOMPARE(warrants.get_text("empty"), QString());
        // The 2 comes from weekly_carry. Only the start of the line is compared, so its ending may
        // change freely.
        QVERIFY(section(sections, "weekly").get_array("lines")[0].to_text().startsWith("Only 2 unfinished contracts carry over"));
        QCOMPARE(section(sections, "weekly").get_text("figure"), QStringLiteral("New contracts Monday 00:00 UTC"));
        // A big count reads in groups.
        const Dict big = section(sections, "daily").get_array("entries")[2].dict();
        QCOMPARE(QuestEntries::group_digits(big.get_text("count")), QStringLiteral("12,000 of 50,000"));
        QCOMPARE(QuestEntries::display_state(big), QStringLiteral("Available"));
        QCOMPARE(QuestEntries::display_state(section(sections, "daily").get_array("entries")[0].dict()), QStringLiteral("Complete"));
        // No charter goal, no section.
        QVERIFY(section(sections, "charter").empty());
    }

    void charter_data()
    {
        QTest::addColumn<QString>("goal");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("figure");
        QTest::addColumn<QString>("state");
        // The offers are plain numbers here because only how many there are matters; one offer
        // must read "1 offer", not "1 offers".
        QTest::newRow("two offers") << R"({"state":"offer","offers":[1,2]})" << "2 offers; an officer picks one in Charter" << ""
                                    << "Available";
        QTest::newRow("one offer") << R"({"state":"offer","offers":[1]})" << "1 offer; an officer picks one in Charter" << ""
                                   << "Available";
        // The 9000 in the goal's text comes back ungrouped, so whoever shows it must group it,
        // while the pay of 25000 is already grouped in the meta line.
        QTest::newRow("counting") << R"({"state":"on","text":"Mine 9000 ore","have":12,"need":40,"mine":3,"pay":25000})"
                                  << "Mine 9000 ore" << "12 of 40" << "In progress";
        // A finished goal drops its figure, although have and need are both still given as 40.
        QTest::newRow("done") << R"({"state":"done","text":"Mine","have":40,"need":40})" << "Mine" << "" << "Complete";
    }
    void charter()
    {
        QFETCH(QString, goal);
        QFETCH(QString, text);
        QFETCH(QString, figure);
        QFETCH(QString, state);
        const Dict board{{"charter_goal", obj(goal.toUtf8().constData())}};
        const Dict s = section(QuestEntries::haven_sections(board, {}), "charter");
        QCOMPARE(s.get_text("title"), QStringLiteral("Charter goal"));
        QCOMPARE(s.get_text("figure"), figure);
        // Even while offers are open there is one entry, and its text is the sentence about the
        // officer's choice.
        const Dict e = s.get_array("entries")[0].dict();
        QCOMPARE(e.get_text("text"), text);
        QCOMPARE(QuestEntries::display_state(e), state);
        // Only the counting case carries mine and pay, so only there is the meta compared.
        if (figure == u"12 of 40")
            QCOMPARE(e.get_array("meta"), (Array{Var("3 yours"), Var("25,000 Scrip to the treasury")}));
    }

    void texts()
    {
        // Digits are grouped by three from the right wherever they stand in the text; a run of
        // three such as 999 stays as it is.
        QCOMPARE(QuestEntries::group_digits("Mine 1234567 ore in 999 s"), QStringLiteral("Mine 1,234,567 ore in 999 s"));
        QCOMPARE(QuestEntries::row_place(obj(R"({"place":{"label":"Belt 4","layer_name":"Deep"}})")), QStringLiteral("Belt 4 in Deep"));
        // When the label and the layer have the same name it is given once, not as "Deep in Deep".
        // The next case has no place, and the name comes from sig instead.
        QCOMPARE(QuestEntries::row_place(obj(R"({"place":{"label":"Deep","layer_name":"Deep"}})")), QStringLiteral("Deep"));
        QCOMPARE(QuestEntries::row_place(obj(R"({"sig":{"layer_name":"Rift 2"}})")), QStringLiteral("Rift 2"));
        QCOMPARE(QuestEntries::item_line(obj(R"({"aboard":2,"where":"in Kestrel","waiting":3})")),
                 QStringLiteral("Quest cargo: 2 aboard in Kestrel · 3 waiting"));
        // A note replaces the whole line, so neither the name nor the waiting count is added to
        // it.
        QCOMPARE(QuestEntries::item_line(obj(R"({"name":"Crates","waiting":3,"note":"3 crates wait at Haven"})")),
                 QStringLiteral("3 crates wait at Haven"));
        QCOMPARE(QuestEntries::item_line(obj("{}")), QStringLiteral("Quest cargo: none aboard yet"));
        // The where text follows a semicolon, so its first letter is lowered: "At Haven" becomes
        // "at Haven".
        QCOMPARE(QuestEntries::item_tip(obj(R"({"ships":["Kestrel","Wren"],"where":"At Haven"})")),
                 QStringLiteral("aboard Kestrel, Wren; at Haven."));
        // One reward line among the others is enough; a place and a duration alone are not
        // rewards.
        QVERIFY(QuestEntries::names_reward(Array{Var("Deep"), Var("+2 Standing")}));
        QVERIFY(!QuestEntries::names_reward(Array{Var("Deep"), Var("About 5 min")}));
        // The first argument is the row, which says that progress is kept; the second is the
        // board, whose weekly_carry supplies the 4.
        QCOMPARE(QuestEntries::reset_line(Dict{{"weekly_reset", "keep"}}, Dict{{"weekly_carry", 4}}),
                 QStringLiteral("Carries over Monday 00:00 UTC at current progress. Only the 4 highest-progress unfinished contracts carry over."));
    }

    void slot_effect_data()
    {
        QTest::addColumn<QString>("snap");
        QTest::addColumn<QString>("words");
        QTest::newRow("default levels") << "{}" << "Slots 7 to 10 open at Shard levels 10, 20, 30 and 40, one each.";
        QTest::newRow("one level") << R"({"deploy_levels":[15]})" << "Slot 7 opens at Shard level 15.";
        // The slots are numbered from the base plus one, one for each level: base 6 with two
        // levels gives 7 to 8, and base 4 with three levels gives 5 to 7. A single level, as in
        // the case above, uses the singular wording.
        QTest::newRow("15 and 25") << R"({"deploy_levels":[15,25],"deploy_base":6})" << "Slots 7 to 8 open at Shard levels 15 and 25, one each.";
        QTest::newRow("three from base 4") << R"({"deploy_levels":[5,10,20],"deploy_base":4})"
                                           << "Slots 5 to 7 open at Shard levels 5, 10 and 20, one each.";
    }
    void slot_effect()
    {
        QFETCH(QString, snap);
        QFETCH(QString, words);
        const QString s = QuestEntries::slot_effect(obj(snap.toUtf8().constData()));
        // The text holds more than this sentence, so it is searched for; the check below requires
        // the command points sentence at the very end.
        QVERIFY2(s.contains(words), qPrintable(s));
        QVERIFY(s.endsWith(CommandPoints::command_points()));
    }

    void command_points_data()
    {
        QTest::addColumn<Var>("values");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("fallback") << Var(Dict()) << "Command points: Patrol and Frigate 1, Destroyer 2, Cruiser 3, Carrier 4.";
        Dict two;
        // The keys run from 0 to 4 in the order Patrol, Frigate, Destroyer, Cruiser, Carrier. With
        // every value at 2 they join into one run with a single number.
        for (int i = 0; i < 5; ++i) two.insert(QStringLiteral("rules.CLASS_POINTS.%1").arg(i), 2);
        QTest::newRow("all 2: one run") << Var(two) << "Command points: Patrol, Frigate, Destroyer, Cruiser and Carrier 2.";
        // Only neighbours with equal points are joined, so Patrol and Destroyer stay separate
        // although both are 1. Cruiser and Carrier are not set here and keep their fallback 3 and
        // 4.
        QTest::newRow("1, 2, 1 stay apart")
            << Var(Dict{{"rules.CLASS_POINTS.0", 1}, {"rules.CLASS_POINTS.1", 2}, {"rules.CLASS_POINTS.2", 1}})
            << "Command points: Patrol 1, Frigate 2, Destroyer 1, Cruiser 3, Carrier 4.";
        // The value is rounded, not cut to 2, and the resulting 3 equals Cruiser's fallback, so
        // the two classes join.
        QTest::newRow("2.6 counts 3") << Var(Dict{{"rules.CLASS_POINTS.4", 2.6}})
                                      << "Command points: Patrol and Frigate 1, Destroyer 2, Cruiser and Carrier 3.";
        // A text and an infinite number are both refused, and the fallback is used for just those
        // classes: Destroyer 2 and Cruiser 3.
        QTest::newRow("not a number: fallback")
            << Var(Dict{{"rules.CLASS_POINTS.2", "lots"}, {"rules.CLASS_POINTS.3", std::numeric_limits<double>::infinity()}})
            << "Command points: Patrol and Frigate 1, Destroyer 2, Cruiser 3, Carrier 4.";
    }
    void command_points()
    {
        QFETCH(Var, values);
        QFETCH(QString, sentence);
        // The values must be in the store before the sentence is asked for, since command_points
        // takes no arguments and reads them from there.
        BalanceValues::update(Dict{{"gen", 1}, {"values", values}});
        QCOMPARE(CommandPoints::command_points(), sentence);
        // A class index out of range is clamped to the nearest end: -4 reads as 0 and 99 as 4.
        QCOMPARE(CommandPoints::points(-4), CommandPoints::points(0));
        QCOMPARE(CommandPoints::points(99), CommandPoints::points(4));
    }
};

QTEST_GUILESS_MAIN(QuestEntriesTest)
#include "quest_entries_test.moc"
