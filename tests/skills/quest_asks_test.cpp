// What the quest sheet waits on, on the test clock: the board's answer counter, pending marks,
// the wait line and the log watch of the quest line's requests.
#include "engine/frame_loop.h"
#include "skills/quest_asks.h"
#include "tests/support/json_obj.h"

#include <QtTest>

using engine::Dict;

namespace {

struct Rig {
    QuestAsks asks;
    QStringList posts;
    Rig()
    {
        asks.post = [this](const QString& text, const QString& kind) { posts << (text.isEmpty() ? QStringLiteral("(idle)") : kind + ": " + text); };
    }
    static void wait(double s) { engine::FrameLoop::instance().advance(s, 0.5); }
    static Dict board(int n, bool refused = false, const QString& note = QString(), int have = 0)
    {
        Dict answer{{"n", n}, {"refused", refused}};
        if (!note.isEmpty()) answer.insert("note", note);
        return Dict{{"answer", answer}, {"rows", engine::Array{engine::Var(Dict{{"id", "d1"}, {"have", have}})}}};
    }
};

}  // namespace

class QuestAsksTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { engine::FrameLoop::instance().set_manual(true); }

    // The first board never reports; a moved counter reports a refusal or a done note once.
    void board_answers_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("post");
        QTest::newRow("refused with a note") << true << "Dock at a Haven first." << "warn: Dock at a Haven first.";
        QTest::newRow("refused without") << true << "" << "(idle)";
        QTest::newRow("accepted with a note") << false << "Contract taken." << "ok: Contract taken.";
        QTest::newRow("accepted without") << false << "" << "(idle)";
    }
    void board_answers()
    {
        QFETCH(bool, refused);
        QFETCH(QString, note);
        QFETCH(QString, post);
        Rig r;
        r.asks.mark("d1", "board_take");
        r.asks.read_board(Rig::board(7, true, "Old answer."));
        QVERIFY(r.posts.isEmpty());
        QVERIFY(r.asks.pending().empty());
        r.asks.mark("d1", "board_take");
        r.asks.post_wait(QuestAsks::word_of("board_take"));
        QCOMPARE(r.posts.last(), QStringLiteral("info: Take sent; waiting for the server."));
        QVERIFY(r.asks.read_board(Rig::board(8, refused, note)));
        QCOMPARE(r.posts.last(), post);
        QVERIFY(r.asks.pending().empty());
        // Nothing pending: a later answer is not reported.
        const int before = r.posts.size();
        r.asks.read_board(Rig::board(9, true, "Late."));
        QCOMPARE(r.posts.size(), before);
    }

    // A progress tick between the press and the answer (the counter stays) ends nothing: the
    // refusal that follows is still shown; without an answer the mark ends after 5 s.
    void a_progress_tick_is_no_answer()
    {
        Rig r;
        r.asks.read_board(Rig::board(3));
        r.asks.mark("d1", "board_reroll");
        QVERIFY(!r.asks.read_board(Rig::board(3, false, QString(), 1)));
        QVERIFY(r.asks.waits("d1", "board_reroll"));
        QVERIFY(r.asks.read_board(Rig::board(4, true, "A row with progress cannot be rerolled.", 1)));
        QCOMPARE(r.posts.last(), QStringLiteral("warn: A row with progress cannot be rerolled."));
        r.asks.mark("d1", "board_drop");
        r.asks.read_board(Rig::board(4, false, QString(), 2));
        Rig::wait(4.9);
        QVERIFY(!r.asks.tick());
        QVERIFY(r.asks.waits("d1", "board_drop"));
        Rig::wait(0.2);
        QVERIFY(r.asks.tick());
        QVERIFY(r.asks.pending().empty());
        QVERIFY(!r.asks.busy());
    }

    // A second press on a card replaces its mark; other cards keep theirs.
    void one_mark_per_key()
    {
        Rig r;
        r.asks.mark("d1", "board_pin");
        r.asks.mark("k1", "board_take");
        r.asks.mark("d1", "board_reroll");
        QVERIFY(!r.asks.waits("d1", "board_pin"));
        QVERIFY(r.asks.waits("d1", "board_reroll"));
        QVERIFY(r.asks.waits("k1", "board_take"));
    }

    // The wait line ends after 5 s only while it is the latest line shown.
    void the_wait_line_ends_only_while_latest()
    {
        Rig r;
        r.asks.post_wait("Pin");
        Rig::wait(5.1);
        r.asks.tick();
        QCOMPARE(r.posts, (QStringList{"info: Pin sent; waiting for the server.", "(idle)"}));
        r.posts.clear();
        r.asks.post_wait("Pin");
        Rig::wait(2);
        r.asks.post_wait("Track");
        Rig::wait(3.5);
        r.asks.tick();
        QCOMPARE(r.posts.last(), QStringLiteral("info: Track sent; waiting for the server."));
        Rig::wait(2);
        r.asks.tick();
        QCOMPARE(r.posts.last(), QStringLiteral("(idle)"));
        r.posts.clear();
        r.asks.post_wait("Skip");
        r.asks.refuse("! Finish Core first.");
        Rig::wait(6);
        r.asks.tick();
        QCOMPARE(r.posts.last(), QStringLiteral("warn: Finish Core first."));
        QCOMPARE(r.asks.warn_line(), QStringLiteral("! Finish Core first."));
    }

    // The log watch: a gained line answers; nothing after 5 s; a log that dropped its oldest
    // lines shows only the gained one; a refusal ends the watch.
    void the_log_watch_data()
    {
        QTest::addColumn<QStringList>("now");
        QTest::addColumn<double>("after");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("post");
        const QStringList seen{"a", "b", "c"};
        QTest::newRow("a gained line") << QStringList{"a", "b", "c", "Tracking Mining."} << 1.0 << false << "info: Tracking Mining.";
        QTest::newRow("too late") << QStringList{"a", "b", "c", "Tracking Mining."} << 5.5 << false << "info: Track sent; waiting for the server.";
        QTest::newRow("old lines dropped") << QStringList{"b", "c", "Tracking Mining."} << 1.0 << false << "info: Tracking Mining.";
        QTest::newRow("a refusal wins") << QStringList{"a", "b", "c", "Tracking Mining."} << 1.0 << true << "warn: Not yet.";
    }
    void the_log_watch()
    {
        QFETCH(QStringList, now);
        QFETCH(double, after);
        QFETCH(bool, refused);
        QFETCH(QString, post);
        Rig r;
        r.asks.mark_log({"a", "b", "c"});
        r.asks.post_wait("Track");
        Rig::wait(after);
        if (refused) r.asks.refuse("Not yet.");
        engine::Array log;
        for (const QString& l : now) log << engine::Var(l);
        r.asks.read_log(Dict{{"log", log}});
        QCOMPARE(r.posts.last(), post);
        QVERIFY(!r.asks.watching());
    }
};

QTEST_MAIN(QuestAsksTest)
#include "quest_asks_test.moc"
