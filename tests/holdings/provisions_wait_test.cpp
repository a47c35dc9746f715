// The Make Provisions wait: the answer read from the log since the mark, the 5 s no-answer
// line, and a log that lost its oldest lines.

#include "holdings/provisions_wait.h"

#include <QtTest>

using engine::Dict;

// Drives ProvisionsWait without a game: ask() takes the log as it stands as the mark and returns
// the request, and read() gets a later log and a clock in ms and settles note, warning and
// waiting. The clock is passed in, so no case sleeps. The wait is a value that can be saved into a
// state dictionary and loaded again.
class ProvisionsWaitTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void answer_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<qint64>("later_ms");
        QTest::addColumn<QString>("note");
        QTest::addColumn<bool>("warning");
        QTest::addColumn<bool>("waiting");
        const QStringList old{"Docked.", "Sold 3 Iron."};
        const QString making = QStringLiteral("Making 30 Provisions at Haven. Ready in 15 s, in your stash.");
        QTest::newRow("acceptance") << old << (old + QStringList{making}) << qint64(100) << making << false << false;
        QTest::newRow("refusal") << old << (old + QStringList{"30 Provisions need 60 Iron in the stash."}) << qint64(100)
                                 << "! 30 Provisions need 60 Iron in the stash." << true << false;
        QTest::newRow("an unrelated line keeps waiting") << old << (old + QStringList{"Docked."}) << qint64(100)
                                                         << "Asked for 25 Provisions." << false << true;
        // The acceptance text already stood in the log at ask(), so matching the text alone would
        // end the wait on an earlier order's answer.
        QTest::newRow("the old acceptance is not new") << QStringList{making} << QStringList{making} << qint64(100)
                                                       << "Asked for 25 Provisions." << false << true;
        QTest::newRow("no answer after 5 s") << old << old << qint64(5001) << ProvisionsWait::NO_ANSWER << true << false;
        // Asked at 1000 ms and read at 6000 ms, the wait goes on; the row above reads at 6001 ms
        // and gives up. The limit is therefore strictly more than 5000 ms.
        QTest::newRow("5 s exactly still waits") << old << old << qint64(5000) << "Asked for 25 Provisions." << false << true;
        // Both logs hold three lines, so counting lines would find nothing new. The old tail and
        // the new head overlap in the Dock line and "b", which leaves the acceptance alone as new;
        // the Dock line must not count as a fresh refusal.
        QTest::newRow("a log that dropped its head")
            << QStringList{"a", "Dock at Haven or at your charter's Drydock to make Provisions.", "b"}
            << QStringList{"Dock at Haven or at your charter's Drydock to make Provisions.", "b", making} << qint64(100) << making
            << false << false;
        QTest::newRow("the later line of a batch wins")
            << old << (old + QStringList{making, "Dock at Haven or at your charter's Drydock first."}) << qint64(100)
            << "! Dock at Haven or at your charter's Drydock first." << true << false;
    }
    void answer()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(qint64, later_ms);
        QFETCH(QString, note);
        QFETCH(bool, warning);
        QFETCH(bool, waiting);
        ProvisionsWait w;
        // ask() does its whole work at once: it returns the request to send, starts the wait and
        // sets the first note, before any read().
        QCOMPARE(w.ask(before, 25, 1000), (Dict{{"op", "provisions_make"}, {"count", 25}}));
        QVERIFY(w.waiting());
        QCOMPARE(w.note, "Asked for 25 Provisions.");
        w.read(after, 1000 + later_ms);
        QCOMPARE(w.note, note);
        QCOMPARE(w.warning, warning);
        QCOMPARE(w.waiting(), waiting);
    }

    // Kept in the sheet's state, it survives the tab; a count under 1 asks for 1.
    void kept_in_state()
    {
        ProvisionsWait w;
        const Dict op = w.ask({"x"}, 0, 50);
        QCOMPARE(op.value("count").to_int(), 1);
        // The state already holds a structure's entry, so that save() is seen to add its own data
        // beside it and not to replace the dictionary.
        Dict state{{"st-1", Dict{{"open", true}}}};
        w.save(state);
        const ProvisionsWait back = ProvisionsWait::load(state);
        QCOMPARE(back.mark, QStringList{"x"});
        QCOMPARE(back.asked_ms, 50);
        QCOMPARE(back.note, "Asked for 1 Provisions.");
        QVERIFY(state.get_dict("st-1").get_bool("open"));
        QVERIFY(!ProvisionsWait::load(Dict()).waiting());
    }
};

QTEST_GUILESS_MAIN(ProvisionsWaitTest)
#include "provisions_wait_test.moc"
