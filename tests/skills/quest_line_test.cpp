// The quest line's statics: a tick applied once, the reward line, and why the finale waits.
#include "skills/goal_model.h"
#include "skills/quest_line.h"
#include "tests/support/json_obj.h"

#include <QtTest>

using engine::Dict;

namespace {

// Buying has a total of 3 but lists two steps, so the expected counts can't come from counting the
// steps listed. Only trade.buy.2 is open there, at 1 of 3.
const char* LINE = R"({"core_done":true,"cats":[
    {"id":"core","title":"Core","done":4,"total":4,"sections":[{"id":"basics","title":"Basics","done":4,"total":4,"steps":[]}]},
    {"id":"trade","title":"Trade","done":1,"total":5,"sections":[
        {"id":"buy","title":"Buying","done":1,"total":3,"steps":[{"id":"trade.buy.1","done":true},{"id":"trade.buy.2","progress":1,"count":3}]},
        {"id":"haul","title":"Hauling","done":0,"total":2,"skipped":true,"steps":[{"id":"trade.haul.1"}]}]}]})";

Dict section(const Dict& line, const QString& id) { return GoalModel::qline_section(line, id); }

}  // namespace

class QuestLineTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A tick that completes a step adds 1 to its section and category once; undoing lowers nothing.
    void apply_tick()
    {
        const Dict line = obj(LINE);
        const Dict once = QuestLine::apply_tick(line, obj(R"({"step":"trade.buy.2","progress":3,"done":true})"));
        QCOMPARE(section(once, "buy").get_int("done"), 2);
        // Both listed steps are now done, so no open step is left and the id is empty, even though
        // the section stands at 2 of 3.
        QCOMPARE(GoalModel::qline_step(section(once, "buy")).get_text("id"), QString());
        QCOMPARE(QuestLine::cats(once).at(1).get_int("done"), 2);
        // This starts from the already ticked line, so the same tick again must leave Buying at 2
        // rather than raise it to 3.
        const Dict twice = QuestLine::apply_tick(once, obj(R"({"step":"trade.buy.2","progress":3,"done":true})"));
        QCOMPARE(section(twice, "buy").get_int("done"), 2);
        // The step's done flag does fall, which makes trade.buy.1 the open step again while the
        // count stays at 2.
        const Dict undone = QuestLine::apply_tick(once, obj(R"({"step":"trade.buy.1","done":false})"));
        QCOMPARE(section(undone, "buy").get_int("done"), 2);
        QCOMPARE(GoalModel::qline_step(section(undone, "buy")).get_text("id"), QStringLiteral("trade.buy.1"));
        // The input stays as it was; an unknown step changes nothing.
        QCOMPARE(section(line, "buy").get_int("done"), 1);
        QCOMPARE(QuestLine::apply_tick(line, obj(R"({"step":"nope","done":true})")), line);
        // Progress and count: the tick's, else the step's own.
        const Dict moved = QuestLine::apply_tick(line, obj(R"({"step":"trade.buy.2","progress":2})"));
        // trade.buy.1 is done, so this picks trade.buy.2: progress 2 comes from the tick, and
        // count 3 from the step because the tick has none.
        const Dict step = GoalModel::qline_step(section(moved, "buy"));
        QCOMPARE(step.get_int("progress"), 2);
        QCOMPARE(step.get_int("count"), 3);
    }

    // Qt Test runs reward_line once for each row here; the column names must match its QFETCH
    // names.
    void reward_line_data()
    {
        QTest::addColumn<QString>("tick");
        QTest::addColumn<QString>("line");
        QTest::newRow("section") << R"({"reward":{"kind":"section","xp":120,"scrip":1500}})" << "Section done: +120 XP, +1,500 Scrip";
        QTest::newRow("held only") << R"({"reward":{"kind":"cat","held_scrip":2500}})" << "Category done: 2,500 Scrip held until you save your pilot";
        // A zero amount is left out but the heading stays, and a missing kind reads as a step.
        // Only an empty or absent reward gives no line at all.
        QTest::newRow("nothing paid") << R"({"reward":{"xp":0}})" << "Step done";
        QTest::newRow("odd kind") << R"({"reward":{"kind":"weird","xp":5}})" << "Step done: +5 XP";
        QTest::newRow("empty") << R"({"reward":{}})" << "";
        QTest::newRow("none") << R"({"step":"a"})" << "";
    }
    void reward_line()
    {
        QFETCH(QString, tick);
        QFETCH(QString, line);
        QCOMPARE(QuestLine::reward_line(obj(tick.toUtf8().constData())), line);
    }

    void claim_why_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("why");
        // Buying, at 1 of 3, comes before Hauling in LINE, yet the skipped section is the one
        // named.
        QTest::newRow("skipped named before an earlier open one") << QString::fromUtf8(LINE)
                                                                  << "Hauling was skipped, and a skipped section is not done; do its steps to claim.";
        // Without core_done the Core gate answers first, with the category's own counts; the next
        // row has no Core category, so the counts drop out.
        QTest::newRow("core open") << R"({"cats":[{"id":"core","done":2,"total":5}]})" << "finish Core first: 2 of 5 Core steps done.";
        QTest::newRow("no core") << R"({"cats":[{"id":"trade"}]})" << "finish Core first.";
        // The section has no title, so the sentence falls back to "A section".
        QTest::newRow("an open section") << R"({"core_done":true,"cats":[{"id":"trade","sections":[{"done":1,"total":3}]}]})" << "A section has 1 of 3 steps done.";
        QTest::newRow("nothing open") << R"({"core_done":true,"cats":[]})" << "every step must be done first.";
    }
    void claim_why()
    {
        QFETCH(QString, line);
        QFETCH(QString, why);
        QCOMPARE(QuestLine::claim_why(obj(line.toUtf8().constData())), why);
    }
};

// The Q_OBJECT class is defined in this .cpp, so its moc file must be included after it.
QTEST_MAIN(QuestLineTest)
#include "quest_line_test.moc"
