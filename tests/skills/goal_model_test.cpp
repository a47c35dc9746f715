// The next-goal model on plain boards and quest lines: the pick order as one table, the items'
// texts (counts, pay, faction hand-ins, quest-line steps), the marks and the tooltip, and the
// reading of numbers that are out of range.

#include "kit/kit.h"
#include "skills/goal_model.h"
#include "tests/support/json_obj.h"

#include <QtTest>

#include <cmath>
#include <limits>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// A quest line whose Core section "c1" is open or done, with the open sections "t2" (tracked)
// and "s3" (suggested, skipped or not).
Dict qline(bool core_open, bool core_done, bool skipped = false, const char* track = "t2")
{
    // Each section carries its own "done" and "total" besides the flags of its steps. Step t2b has
    // a "count" of 3 and a "progress" of 1, while s3a and t2a have neither, so the items test gets
    // a step with a count and one without.
    Dict q = obj(R"({"cats":[
        {"id":"core","title":"Core","sections":[{"id":"c1","title":"First steps","done":0,"total":2,
            "steps":[{"id":"c1a","title":"Open the map","done":false,"count":1}]}]},
        {"id":"more","title":"More","sections":[
            {"id":"t2","title":"Trading","done":1,"total":3,"steps":[{"id":"t2a","title":"Sell ore","done":true},
                {"id":"t2b","title":"Buy a module","done":false,"count":3,"progress":1,"hint":"At the Market."}]},
            {"id":"s3","title":"Fighting","done":0,"total":2,"steps":[{"id":"s3a","title":"Win a fight","done":false}]}]}]})");
    // The edit works from the outside in and then writes back from the inside out: section into
    // its list, list into its category, category into "cats", "cats" into q. Leaving out one of
    // the inserts risks a quest line that still reads as it did in the JSON.
    Array cats = q.get_array("cats");
    Dict core = cats[0].dict();
    Array sections = core.get_array("sections");
    Dict c1 = sections[0].dict();
    // Two of two closes the section by its counts alone; step c1a keeps "done" false. The row
    // "every Core section done" expects t2 on this data, so the pick has to go by the section's
    // counts and not by its steps.
    if (!core_open) c1.insert("done", 2);
    sections[0] = c1;
    core.insert("sections", sections);
    cats[0] = core;
    Dict more = cats[1].dict();
    Array ms = more.get_array("sections");
    Dict s3 = ms[1].dict();
    s3.insert("skipped", skipped);
    ms[1] = s3;
    more.insert("sections", ms);
    cats[1] = more;
    q.insert("cats", cats);
    q.insert("core_done", core_done);
    q.insert("track", track);
    // The suggestion is s3 in every variant. Whether it may be shown depends on "skipped", and
    // whether it gets its turn depends on "track" and the board's pin.
    q.insert("suggest", "s3");
    return q;
}

}  // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data fills the table for the slot
// of the same name without the ending. Q_OBJECT in a .cpp file is what makes the .moc include at
// the end necessary.
class GoalModelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The pick over a board and a quest line, first match wins.
    void pick_data()
    {
        QTest::addColumn<QString>("board");
        QTest::addColumn<int>("line");  // 0 none, 1 Core open, 2 Core done but core_done false,
                                        // 3 core_done (track t2), 4 core_done, nothing tracked, 5 the same, s3 skipped
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tab");
        // This board offers a pin, an open story and a held Warrant at once. The four rows that
        // use it differ only in the quest line, so a change of winner comes from there.
        const QString full = R"({"pin":"w1","story":{"id":"ff","step":1,"steps":5,"text":"Undock"},
            "rows":[{"id":"w1","src":"warrant","state":"held","text":"Hunt the Lancer"}]})";
        QTest::newRow("open Core before tracked, pinned and story") << full << 1 << "ql:c1" << "Open the map" << "tutorial";
        QTest::newRow("every Core section done: the tracked one") << full << 2 << "ql:t2" << "Buy a module" << "tutorial";
        QTest::newRow("tracked before the pin") << full << 3 << "ql:t2" << "Buy a module" << "tutorial";
        QTest::newRow("pinned row before the suggestion") << full << 4 << "w1" << "Hunt the Lancer" << "active";
        // The story is open here as well, at step 1 of 5, so the row also shows that the
        // suggestion ranks above it.
        QTest::newRow("a done pin falls through to the suggestion")
            << R"({"pin":"w1","story":{"step":1,"steps":5,"text":"Undock"},"rows":[{"id":"w1","src":"warrant","state":"done"}]})"
            << 4 << "ql:s3" << "Win a fight" << "tutorial";
        // The pin "zz" names no row and is passed over like a done one. The story has no id of its
        // own, yet the item must come out as "ff".
        QTest::newRow("a skipped suggestion is not shown: the story")
            << R"({"pin":"zz","story":{"step":1,"steps":5,"text":"Undock"}})" << 5 << "ff" << "Undock" << "active";
        // Step 4 of 5 still leaves the story open; the next row's 5 of 5 ends it and lets the
        // hand-in through.
        QTest::newRow("the story before a hand-in and a Warrant")
            << R"({"story":{"step":4,"steps":5,"text":"Dock"},"factions":[{"faction":"raiders","active":{"done":true}}],
                  "rows":[{"id":"w1","src":"warrant","state":"held","text":"Hunt"}]})"
            << 0 << "ff" << "Dock" << "active";
        // The humans' quest comes first but is not done, so it is no hand-in. The raiders' one is,
        // and its text "Haul" gives way to the hand-in sentence.
        QTest::newRow("a faction hand-in before a Warrant")
            << R"({"story":{"step":5,"steps":5},"factions":[{"faction":"humans","active":{"text":"Haul"}},
                  {"faction":"raiders","active":{"done":true,"text":"Haul"}}],"rows":[{"id":"w1","src":"warrant","state":"held"}]})"
            << 0 << "faction:raiders" << "Hand in at a Raider station" << "factions";
        // The daily stands at 9 of 10 and comes first in the list, but neither helps it against a
        // held Supply order. s1 is only an offer and is passed over.
        QTest::newRow("a held Supply order before the dailies")
            << R"({"rows":[{"id":"d1","src":"daily","state":"held","have":9,"need":10},{"id":"s1","src":"supply","state":"offer"},
                  {"id":"s2","src":"supply","state":"held","text":"Bring plates"}]})"
            << 0 << "s2" << "Bring plates" << "active";
        // 2 of 4 and 1 of 2 are both a half, so list order decides.
        QTest::newRow("equal shares: the first daily")
            << R"({"rows":[{"id":"d1","src":"daily","state":"held","have":2,"need":4,"text":"A"},
                  {"id":"d2","src":"daily","state":"held","have":1,"need":2,"text":"B"}]})"
            << 0 << "d1" << "A" << "active";
        // All three shares are a half and the weekly is listed last, so its kind breaks the tie,
        // not its place.
        QTest::newRow("a weekly wins the tie")
            << R"({"rows":[{"id":"d1","src":"daily","state":"held","have":2,"need":4,"text":"A"},
                  {"id":"d2","src":"daily","state":"held","have":1,"need":2,"text":"B"},
                  {"id":"k1","src":"weekly","state":"held","have":1,"need":2,"text":"C"}]})"
            << 0 << "k1" << "C" << "active";
        // 3 of 4 beats the weekly's 1 of 4, so a weekly is preferred only at equal shares. d2 has
        // the full share, 4 of 4, but is an offer and does not compete.
        QTest::newRow("a larger share wins")
            << R"({"rows":[{"id":"k1","src":"weekly","state":"held","have":1,"need":4,"text":"C"},
                  {"id":"d1","src":"daily","state":"held","have":3,"need":4,"text":"A"},{"id":"d2","src":"daily","state":"offer","have":4,"need":4}]})"
            << 0 << "d1" << "A" << "active";
        // ch0 is finished at 2 of 2, which leaves ch1 at 1 of 3. The daily is not held and so does
        // not come before the chain.
        QTest::newRow("the first open chain")
            << R"({"chains":[{"id":"ch0","step":2,"steps":2},{"id":"ch1","step":1,"steps":3,"text":"Deliver"}],
                  "rows":[{"id":"d2","src":"daily","state":"offer"}]})"
            << 0 << "ch1" << "Deliver" << "haven";
        QTest::newRow("nothing: the Haven board") << "{}" << 0 << "haven" << "Visit the Haven board" << "haven";
    }
    void pick()
    {
        QFETCH(QString, board);
        QFETCH(int, line);
        QFETCH(QString, id);
        QFETCH(QString, text);
        QFETCH(QString, tab);
        Dict q;
        if (line == 1) q = qline(true, false);
        else if (line == 2) q = qline(false, false);
        else if (line == 3) q = qline(false, true);
        else if (line >= 4) q = qline(false, true, line == 5, "");
        const Dict item = GoalModel::pick(obj(board.toUtf8().constData()), q);
        QCOMPARE(item.get_text("id"), id);
        QCOMPARE(item.get_text("text"), text);
        QCOMPARE(item.get_text("tab"), tab);
        // Checked on every row, so the flag has to be set for s3 and unset for all other winners.
        QCOMPARE(item.get_bool("suggested"), id == u"ql:s3");
    }

    // The items' words: a faction hand-in, a quest-line step with and without a step count, a
    // story counted by steps or by need.
    void items()
    {
        // Progress 9 against a need of 5 is capped, which gives "5 of 5" below.
        const Dict hand = GoalModel::faction_item(obj(R"({"faction":"raiders","active":{"done":true,"progress":9,"need":5}})"));
        QCOMPARE(hand.get_text("label"), QStringLiteral("Raider quest"));
        QCOMPARE(hand.get_text("count"), QStringLiteral("5 of 5"));
        QCOMPARE(GoalModel::faction_item(obj(R"({"faction":"humans","active":{"done":true,"restitution":true}})")).get_text("text"),
                 QStringLiteral("Hand in the Human restitution"));
        const Dict q = qline(false, true);
        const Dict three = GoalModel::qline_item(GoalModel::qline_section(q, "t2"), false);
        QCOMPARE(three.get_text("step_count"), QStringLiteral("1 of 3"));
        QCOMPARE(three.get_text("count"), QStringLiteral("1 of 3"));
        QCOMPARE(three.get_text("cat_title"), QStringLiteral("More"));
        QCOMPARE(three.get_text("why"), QStringLiteral("At the Market."));
        QCOMPARE(GoalModel::qline_item(GoalModel::qline_section(q, "s3"), true).get_text("step_count"), QString());
        // "step" counts the steps already finished, so 2 shows as the third. Once the story has a
        // "need", as in the next check, have and need replace the step count, and 7 of 4 is capped
        // to "4 of 4".
        QCOMPARE(GoalModel::story_item(obj(R"({"step":2,"steps":5})")).get_text("count"), QStringLiteral("Step 3 of 5"));
        QCOMPARE(GoalModel::story_item(obj(R"({"step":2,"steps":5,"have":7,"need":4})")).get_text("count"), QStringLiteral("4 of 4"));
        QCOMPARE(GoalModel::story_item(obj("{}")).get_text("label"), QStringLiteral("First Flight"));
    }

    void texts()
    {
        QCOMPARE(GoalModel::count_text(7, 5), QStringLiteral("5 of 5"));
        // The minus sign must not count as a digit when the commas are placed; 999 and 1000 below
        // are the two sides of the first comma.
        QCOMPARE(GoalModel::grouped(-1234567), QStringLiteral("-1,234,567"));
        QCOMPARE(GoalModel::grouped(999), QStringLiteral("999"));
        QCOMPARE(GoalModel::grouped(1000), QStringLiteral("1,000"));
        // A zero amount is left out together with its name, so no "0 XP" appears. Pay that is not
        // a Dict, as in the next check, gives an empty text.
        QCOMPARE(GoalModel::pay_text(obj(R"({"scrip":1500,"xp":0,"renown":3})")), QStringLiteral("1,500 Scrip, 3 Renown"));
        QCOMPARE(GoalModel::pay_text(Var(Array{Var(1)})), QString());
        // The Haven item: no count, a tooltip of one sentence.
        const Dict haven = GoalModel::with_marks(GoalModel::pick({}), {});
        QCOMPARE(haven.get_text("count"), QString());
        QCOMPARE(haven.get_text("label"), QStringLiteral("Quests"));
        QCOMPARE(GoalModel::tip_effect(haven), QStringLiteral("Opens Quests."));
        QCOMPARE(GoalModel::marks_text(haven), QString());
    }

    // Marks and the tooltip of a pinned row with a map goal and pay.
    void marks()
    {
        // The row fills every part of the tooltip: the reason, the minutes, the pay, the pin and a
        // goal that can be marked.
        const Dict board = obj(R"({"pin":"d1","rows":[{"id":"d1","src":"daily","state":"held","text":"Mine ore","why":"Ore sells.",
            "mins":12,"pay":{"scrip":1500,"xp":20},"goal":{"layer":"deep","cell":[4,5]}}]})");
        const Dict item = GoalModel::with_marks(GoalModel::pick(board), board);
        QVERIFY(item.get_bool("pinned"));
        QVERIFY(item.get_bool("goal"));
        QVERIFY(!item.get_bool("waypoint"));
        QCOMPARE(GoalModel::marks_text(item), QStringLiteral("Pinned · Waypoint off"));
        QCOMPARE(GoalModel::tip_effect(item), QStringLiteral("Ore sells. About 12 min, pays 1,500 Scrip, 20 XP. Pinned in Quests. "
                                                             "Waypoint off: set it from Quests. Opens Quests."));
        // The waypoint has a "label" that the row's goal lacks and still matches, so a comparison
        // of the whole Dicts would fail here. The item passed in already has its marks from the
        // first call, and the waypoint mark must change from off to set.
        const Dict shown = GoalModel::with_marks(item, board, obj(R"({"layer":"deep","cell":[4,5],"label":"x"})"));
        QCOMPARE(GoalModel::marks_text(shown), QStringLiteral("Pinned · Waypoint set"));
        // A goal without a cell or an area cannot be marked.
        QVERIFY(GoalModel::step_goal(obj(R"({"goal":{"layer":"deep"}})")).empty());
    }

    // Numbers the server cannot mean read as the fallback; text does too.
    void whole_data()
    {
        QTest::addColumn<Var>("value");
        QTest::addColumn<qint64>("read");
        QTest::newRow("int") << Var(7) << qint64(7);
        // The fraction is cut off, not rounded: 2.9 reads as 2.
        QTest::newRow("real") << Var(2.9) << qint64(2);
        QTest::newRow("nan") << Var(std::numeric_limits<double>::quiet_NaN()) << qint64(-1);
        QTest::newRow("infinity") << Var(std::numeric_limits<double>::infinity()) << qint64(-1);
        QTest::newRow("huge") << Var(1e300) << qint64(-1);
        // This value fits a qint64, so it is refused for its size and not because it overflows the
        // type.
        QTest::newRow("huge int") << Var(qint64(1) << 62) << qint64(-1);
        QTest::newRow("text") << Var("5") << qint64(-1);
    }
    void whole()
    {
        QFETCH(Var, value);
        QFETCH(qint64, read);
        // The fallback is -1 because no readable row of the table gives that number, so a refused
        // value cannot pass for a read one.
        QCOMPARE(GoalModel::whole(value, -1), read);
        // A count that cannot be read does not make a huge count text.
        QCOMPARE(GoalModel::row_item(Dict{{"have", value}, {"need", 10}}).get_text("count"),
                 QStringLiteral("%1 of 10").arg(read < 0 ? 0 : read));
    }
};

// The guiless main starts a QCoreApplication, so these tests run without a display; a test that
// needs a widget or a font does not belong in this class.
QTEST_GUILESS_MAIN(GoalModelTest)
#include "goal_model_test.moc"
