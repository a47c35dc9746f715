// The quest board readers on plain snapshots: the legacy board from the older keys, the cargo
// counts of faction quests, the open contracts, the completions between two boards and the
// notice line for one of them.

#include "skills/goal_model.h"
#include "skills/quest_board.h"
#include "tests/support/json_obj.h"

#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

// Feeds parsed JSON to the QuestBoard readers and compares what comes back, with no state kept
// between cases. board_of turns a snapshot into a board; open_ids, completions and
// GoalModel::story_open then read boards, while hauls prepares the cargo counts that
// faction_progress needs. The table-driven slots take their rows from the _data slot of the same
// name, and QFETCH matches columns by name and type, so the two must change together.
class QuestBoardTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void legacy()
    {
        // A board dictionary wins over the older keys.
        const Dict real = QuestBoard::board_of(obj(R"({"board":{"v":3,"rows":[]},"contracts":[{"text":"x"}]})"));
        QVERIFY(!real.get_bool("legacy"));
        // The snapshot also carries one contract, so empty rows show that the older key is not
        // merged into a real board.
        QVERIFY(real.get_array("rows").isEmpty());
        // Without one, the legacy board even when the old keys are absent.
        const Dict none = QuestBoard::board_of(obj("{}"));
        QVERIFY(none.get_bool("legacy"));
        // With no tasks the story is an empty dictionary, not a story at step 0 of 0.
        QVERIFY(none.get_dict("story").empty());
        QVERIFY(none.get_array("rows").isEmpty() && none.get_array("factions").isEmpty());
        // Two of five tasks done: step 2, the third task's label; the contracts "c0", "c1".
        const Dict old = QuestBoard::board_of(obj(R"({"tasks":[{"state":"done"},{"state":"done"},{"label":"Dock","hint":"At Haven"},
            {"label":"d"},{"label":"e"}],"contracts":[{"text":"Mine","xp":40},{"text":"Sell","done":true}],
            "quests":[{"faction":"raiders","text":"Haul"},{}]})"));
        const Dict story = old.get_dict("story");
        QCOMPARE(story.get_int("step"), 2);
        QCOMPARE(story.get_int("steps"), 5);
        QCOMPARE(story.get_text("text"), QStringLiteral("Dock"));
        // The story is open while step is below steps: 2 of 5 here, against 5 of 5 in the last
        // case.
        QVERIFY(GoalModel::story_open(old));
        QCOMPARE(QuestBoard::open_ids(old), (QStringList{"c0"}));
        const Array rows = old.get_array("rows");
        QCOMPARE(rows[1].get_text("id"), QStringLiteral("c1"));
        // The old contract has neither src nor a nested pay. The legacy board supplies "daily" and
        // moves the flat xp of 40 under pay, so its rows read like those of a real board.
        QCOMPARE(rows[0].get_text("src"), QStringLiteral("daily"));
        QCOMPARE(rows[0].get_dict("pay").get_int("xp"), 40);
        // The second quest is an empty object and is dropped, which leaves only the raiders.
        QCOMPARE(old.get_array("factions").size(), 1);
        // All five done: step 5, no longer open.
        const Dict all = QuestBoard::board_of(obj(R"({"tasks":[{"state":"done"},{"state":"done"},{"state":"done"},{"state":"done"},
            {"state":"done","label":"Last"}]})"));
        QCOMPARE(all.get_dict("story").get_int("step"), 5);
        QVERIFY(!GoalModel::story_open(all));
    }

    // A haul quest counts the cargo in holds and the stash; another kind ignores it.
    void hauls_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("stash");
        QTest::addColumn<int>("have");
        QTest::addColumn<bool>("ready");
        QTest::newRow("haul 4 of 5") << "haul" << 1 << 4 << false;
        QTest::newRow("haul 5 of 5 while not done") << "haul" << 2 << 5 << true;
        QTest::newRow("salvage caps at need") << "salvage" << 9 << 5 << true;
        QTest::newRow("kill ignores cargo") << "kill" << 2 << 1 << false;
    }
    void hauls()
    {
        QFETCH(QString, kind);
        QFETCH(int, stash);
        QFETCH(int, have);
        QFETCH(bool, ready);
        // The hold stays at 3 and the stash column adds to it: 3 + 1 = 4, 3 + 2 = 5, and 3 + 9 =
        // 12 is cut to the need of 5. The kill quest keeps its own progress of 1.
        Dict snap = obj(R"({"factions":{"factions":{"raiders":{"haul":{"hold":3}},"humans":{}}}})");
        Dict per = snap.get_dict("factions").get_dict("factions");
        Dict raiders = per.get_dict("raiders");
        Dict haul = raiders.get_dict("haul");
        haul.insert("stash", stash);
        // The changed haul is put back level by level from the inside out, so snap ends up with
        // the new stash without relying on get_dict to hand out a live reference.
        raiders.insert("haul", haul);
        per.insert("raiders", raiders);
        snap.insert("factions", Dict{{"factions", per}});
        const Dict hauls = QuestBoard::hauls(snap);
        // The humans entry has no haul and gets no key at all, rather than a key with zero counts.
        QCOMPARE(hauls.keys(), (QStringList{"raiders"}));
        const QuestBoard::Progress p =
            QuestBoard::faction_progress(Dict{{"kind", kind}, {"progress", 1}, {"need", 5}, {"done", false}}, hauls.get_dict("raiders"));
        QCOMPARE(p.have, qint64(have));
        QCOMPARE(p.need, qint64(5));
        QCOMPARE(p.ready, ready);
    }

    void open_ids()
    {
        // Offered and held rows both count as open. The bare 7 is not a dictionary and must be
        // skipped without upsetting the rest.
        QCOMPARE(QuestBoard::open_ids(obj(R"({"rows":[{"id":"a","state":"offer"},{"id":"b","state":"held"},{"id":"c","state":"done"},7]})")),
                 (QStringList{"a", "b"}));
    }

    // Completions over pairs of boards.
    void completions_data()
    {
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QStringList>("labels");
        // The starting point is one held row, the story at 3 of 6 and a chain at 1 of 3. The cases
        // repeat the parts they leave alone, because a story missing from the new board is itself
        // read as progress.
        const char* board = R"({"rows":[{"id":"a","state":"held","label":"Daily","pay":{"scrip":100}}],
            "story":{"step":3,"steps":6},"chains":[{"id":"ch","step":1,"steps":3}]})";
        QTest::newRow("identical") << board << board << QStringList();
        QTest::newRow("no board before") << "{}" << board << QStringList();
        QTest::newRow("held to done") << board << R"({"rows":[{"id":"a","state":"done","label":"Daily"}],"story":{"step":3,"steps":6},
            "chains":[{"id":"ch","step":1,"steps":3}]})" << QStringList{"Daily"};
        QTest::newRow("new and already done: nothing") << board << R"({"rows":[{"id":"a","state":"held"},{"id":"z","state":"done"}],
            "story":{"step":3,"steps":6},"chains":[{"id":"ch","step":1,"steps":3}]})" << QStringList();
        // The label names the step that was under way, the old step plus one: 3 + 1 = 4. A jump
        // over two steps still gives one completion.
        QTest::newRow("story 3 to 5: step 4") << board << R"({"rows":[{"id":"a","state":"held"}],"story":{"step":5,"steps":6},
            "chains":[{"id":"ch","step":1,"steps":3}]})" << QStringList{"First Flight step 4"};
        QTest::newRow("story gone with steps left") << board << R"({"rows":[{"id":"a","state":"held"}],"chains":[{"id":"ch","step":1,"steps":3}]})"
                                                    << QStringList{"First Flight step 4"};
        // The chain "new" is at step 2 but was not on the earlier board, so there is nothing to
        // compare it with and it adds no label.
        QTest::newRow("rows first, then story and chains")
            << board << R"({"rows":[{"id":"a","state":"done","label":"Daily"}],"story":{"step":4,"steps":6},"chains":[{"id":"ch","step":2,"steps":3},
            {"id":"new","step":2,"steps":3}]})" << QStringList{"Daily", "First Flight step 4", "Dispatch step 2"};
    }
    void completions()
    {
        QFETCH(QString, old);
        QFETCH(QString, now);
        QFETCH(QStringList, labels);
        const Array done = QuestBoard::completions(obj(old.toUtf8().constData()), obj(now.toUtf8().constData()));
        QStringList got;
        for (const Var& d : done) got << d.get_text("label");
        // Comparing whole lists checks the order as well as the labels.
        QCOMPARE(got, labels);
    }

    void banner_line_data()
    {
        QTest::addColumn<QString>("done");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("line");
        // With no label the line falls back to "Contract"; with no pay and no next text both of
        // those parts disappear.
        QTest::newRow("bare") << "{}" << "" << "Contract done.";
        QTest::newRow("pay and next") << R"({"label":"Daily","pay":{"scrip":1500,"renown":3}})" << "Visit the Haven board"
                                      << "Daily done: +1,500 Scrip, +3 Renown. Next: Visit the Haven board.";
        // The next text already ends in a period, so none is added; the case above has none and
        // gains one.
        QTest::newRow("no doubled period") << R"({"label":"First Flight step 2"})" << "Dock at Haven."
                                           << "First Flight step 2 done. Next: Dock at Haven.";
    }
    void banner_line()
    {
        QFETCH(QString, done);
        QFETCH(QString, next);
        QFETCH(QString, line);
        QCOMPARE(QuestBoard::banner_line(obj(done.toUtf8().constData()), Dict{{"text", next}}), line);
    }
};

// The guiless main creates only a QCoreApplication, so nothing these tests call may need fonts,
// pixmaps or widgets.
QTEST_GUILESS_MAIN(QuestBoardTest)
#include "quest_board_test.moc"
