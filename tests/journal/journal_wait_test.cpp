// The journal's result wait on a test clock: a bounty recognised by its pool, by the exact
// Scrip drop, by a late listing or by its "Bounty of" line; an error row that begins so is
// never the success; belonging lines posted as info; a repeated newest line; the silent end
// after 10 000 ms; refusals; a vote ended by the snapshot's `mine`.

#include "engine/json.h"
#include "journal/journal_wait.h"

#include <QtTest>

using engine::Dict;

Q_DECLARE_METATYPE(QList<JournalLogRow>)

namespace {

Dict snap(const char* json) { return engine::json::parse_object(QByteArray(json)).value_or(Dict()); }

}  // namespace

class JournalWaitTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // One bounty of 500 on Rook, listed with 1000 at sending, the player holding 2000; then one
    // reading, by snapshot or by the log, at a time after the start.
    void bounty_data()
    {
        QTest::addColumn<qint64>("pool");      // Rook's pool at sending (-1: not listed)
        QTest::addColumn<qint64>("after_ms");  // when the reading comes
        QTest::addColumn<QString>("snapshot");  // read as a snapshot when not empty
        QTest::addColumn<QList<JournalLogRow>>("log");
        QTest::addColumn<QString>("posted");  // "kind: text", empty for nothing
        QTest::addColumn<bool>("waits");

        const QList<JournalLogRow> none;
        const QList<JournalLogRow> before{{"Docked at Haven.", 1, false}};
        QTest::newRow("pool grew") << qint64(1000) << qint64(100) << R"({"bounties":{"top":[{"name":"Rook","pool":1500}]}})" << before
                                   << "ok: Bounty placed: 500 Scrip on Rook." << false;
        QTest::newRow("pool short of it") << qint64(1000) << qint64(100) << R"({"bounties":{"top":[{"name":"Rook","pool":1400}]}})"
                                          << before << "" << true;
        QTest::newRow("exact Scrip drop") << qint64(1000) << qint64(100) << R"({"scrip":1500})" << before
                                          << "ok: Bounty placed: 500 Scrip on Rook." << false;
        QTest::newRow("other Scrip drop") << qint64(1000) << qint64(100) << R"({"scrip":1600})" << before << "" << true;
        QTest::newRow("late listing, any case") << qint64(-1) << qint64(100) << R"({"bounties":{"top":[{"name":"rOOK","pool":500}]}})"
                                                << before << "ok: Bounty placed: 500 Scrip on Rook." << false;
        QTest::newRow("Bounty of line") << qint64(1000) << qint64(100) << ""
                                        << QList<JournalLogRow>{{"Bounty of 500 Scrip on Rook.", 1, false}, {"Docked at Haven.", 1, false}}
                                        << "ok: Bounty placed: 500 Scrip on Rook." << false;
        QTest::newRow("error row Bounty of") << qint64(1000) << qint64(100) << ""
                                             << QList<JournalLogRow>{{"Bounty of 500 is past your Scrip.", 1, true}, {"Docked at Haven.", 1, false}}
                                             << "info: Bounty of 500 is past your Scrip." << true;
        QTest::newRow("Scrip line as info") << qint64(1000) << qint64(100) << ""
                                            << QList<JournalLogRow>{{"Not enough Scrip.", 1, false}, {"Docked at Haven.", 1, false}}
                                            << "info: Not enough Scrip." << true;
        QTest::newRow("unrelated line") << qint64(1000) << qint64(100) << ""
                                        << QList<JournalLogRow>{{"Jumped to Tier 2.", 1, false}, {"Docked at Haven.", 1, false}} << ""
                                        << true;
        QTest::newRow("repeated newest line") << qint64(1000) << qint64(100) << ""
                                              << QList<JournalLogRow>{{"Docked at Haven.", 2, false}} << "" << true;
        QTest::newRow("10 000 ms, silent") << qint64(1000) << qint64(10001) << R"({"bounties":{"top":[{"name":"Rook","pool":1500}]}})"
                                           << before << "" << false;
        QTest::newRow("at 10 000 ms still read") << qint64(1000) << qint64(10000) << R"({"scrip":1500})" << before
                                                 << "ok: Bounty placed: 500 Scrip on Rook." << false;
    }
    void bounty()
    {
        QFETCH(qint64, pool);
        QFETCH(qint64, after_ms);
        QFETCH(QString, snapshot);
        QFETCH(QList<JournalLogRow>, log);
        QFETCH(QString, posted);
        QFETCH(bool, waits);
        JournalWait w;
        w.start(JournalWait::bounty(QStringLiteral("Rook"), 500, pool, 2000), {{"Docked at Haven.", 1, false}}, 1000);
        const auto p = snapshot.isEmpty() ? w.take_log(log, 1000 + after_ms) : w.check(snap(snapshot.toUtf8().constData()), 1000 + after_ms);
        QCOMPARE(p ? p->kind + QStringLiteral(": ") + p->text : QString(), posted);
        QCOMPARE(w.running(1000 + after_ms), waits);
        if (p && p->bounty_done) {
            QCOMPARE(p->name, QStringLiteral("rook"));
            QCOMPARE(p->amount, qint64(500));
        }
    }

    // Once a wait ran out, a later answer is not reported.
    void lapsed_answer_is_quiet()
    {
        JournalWait w;
        w.start(JournalWait::bounty(QStringLiteral("Rook"), 500, 1000, 2000), {}, 0);
        QVERIFY(!w.check(snap(R"({"scrip":2000})"), 50));
        QVERIFY(!w.take_log({{"Bounty of 500 Scrip on Rook.", 1, false}}, 10001));
        QVERIFY(!w.check(snap(R"({"scrip":1500})"), 10002));
        QVERIFY(!w.running(10002));
    }

    void refusals()
    {
        JournalWait w;
        w.start(JournalWait::bounty(QStringLiteral("Rook"), 500, 1000, 2000), {}, 0);
        QVERIFY(!w.take_refused(QStringLiteral("poll_vote"), QStringLiteral("Nope."), 10));
        QVERIFY(w.running(10));
        const auto r = w.take_refused(QStringLiteral("bounty_place"), QStringLiteral("! x"), 10);
        QVERIFY(r);
        QCOMPARE(r->kind, QStringLiteral("warn"));
        QCOMPARE(r->text, QStringLiteral("x"));
        QVERIFY(!w.running(10));
        // An empty reason changes nothing.
        w.start(JournalWait::poll(7, QStringLiteral("no")), {}, 0);
        QVERIFY(!w.refuse(QString()));
        QVERIFY(w.running(10));
    }

    void vote()
    {
        JournalWait w;
        w.start(JournalWait::poll(7, QStringLiteral("no")), {{"Docked.", 1, false}}, 0);
        const auto line = w.take_log({{"Your vote is counted.", 1, false}, {"Docked.", 1, false}}, 10);
        QVERIFY(line);
        QCOMPARE(line->kind, QStringLiteral("info"));
        QVERIFY(w.running(10));
        QVERIFY(!w.check(snap(R"({"polls":{"open":[{"id":7,"mine":"yes"}]}})"), 20));
        const auto done = w.check(snap(R"({"polls":{"open":[{"id":7,"mine":"no"}]}})"), 30);
        QVERIFY(done);
        QCOMPARE(done->kind + QStringLiteral(": ") + done->text, QStringLiteral("ok: Your vote on poll #7 is No."));
        QVERIFY(!w.running(30));
    }
};

QTEST_APPLESS_MAIN(JournalWaitTest)
#include "journal_wait_test.moc"
