// The rank model on plain values: the pool and the week at a moment, durations, the rank and
// tier arithmetic at 5 ranks per tier and at 0, the row state's texts and its three flags (with
// the queue limit of the server or the fallback, and a waiting press), and how replies and
// snapshots enter the model.

#include "art/balance_values.h"
#include "engine/json.h"
#include "kit/kit.h"
#include "skills/skill_model.h"
#include "tests/skills/skill_sheets.h"

#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// The moment, in seconds, at which each test takes place. init() hands it to Kit::test_now, so
// stamps can be written as offsets from it and the growth of the pool comes out the same on each
// run.
constexpr double NOW = 1.7e9;

// Builds a model the way most tests need it: first the reply with the sheet, then a snapshot that
// carries only the Scrip. The snapshot has no skills block, so the queue stays the one from the
// reply.
SkillModel model_of(const Dict& reply, qint64 scrip = 0)
{
    SkillModel m;
    m.take_reply(reply);
    m.take_snapshot(Dict{{"scrip", scrip}});
    return m;
}

}  // namespace

// Most tests feed a reply made by the sheets:: helpers into a model and compare its texts and
// flags; no window is involved. Rows run as separate tests, with init() and cleanup() around each.
class SkillModelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { Kit::test_now = NOW; }
    // Sets the clock back to 0 and drops the balance values, so a queue limit given by one row of
    // queue_limit() does not reach the next, which may expect the fallback.
    void cleanup()
    {
        Kit::test_now = 0.0;
        BalanceValues::clear();
    }

    void pool_and_week_data()
    {
        QTest::addColumn<Var>("stamp");
        QTest::addColumn<double>("pool");
        QTest::addColumn<double>("week");
        // The rates are per hour: 1800 seconds at 60 add 30, so the pool goes from 100 to 130 and
        // the week from 2570 to 2600.
        QTest::newRow("half an hour ago") << Var(NOW - 1800) << 130.0 << 2600.0;
        // A stamp ahead of the clock adds nothing and takes nothing away; a missing or unreadable
        // stamp also leaves the stored counts as they are.
        QTest::newRow("in the future") << Var(NOW + 600) << 100.0 << 2570.0;
        QTest::newRow("no stamp") << Var() << 100.0 << 2570.0;
        QTest::newRow("not a number") << Var("soon") << 100.0 << 2570.0;
    }
    void pool_and_week()
    {
        QFETCH(Var, stamp);
        QFETCH(double, pool);
        QFETCH(double, week);
        // The week's count goes on past the mark (2,508); the pool has no limit.
        Dict block{{"xp", 100}, {"rate", 60}, {"week", 2570}, {"week_rate", 60}, {"week_cap", 2508}};
        // For the "no stamp" row the key is left out altogether instead of being set to null.
        if (!stamp.is_null()) block.insert("xp_t", stamp);
        QCOMPARE(SkillModel::pool_now(block), pool);
        QCOMPARE(SkillModel::week_now(block), week);
    }

    void texts()
    {
        // The share 0.1 is written as 10%. Without over_share the second half of the line falls
        // away, and a mark of 2508.9 is cut to 2,508, not rounded up.
        QCOMPARE(SkillModel::week_line(Dict{{"week_cap", 2508}, {"over_share", 0.1}}), QStringLiteral("full rate until 2,508, then 10%"));
        QCOMPARE(SkillModel::week_line(Dict{{"week_cap", 2508.9}}), QStringLiteral("full rate until 2,508"));
        // Durations show at most two units, cut down and never below one minute: 90 seconds give
        // "1 min", and 90000 seconds are 25 hours, so "1 d 1 h". Zero and negative spans read "1
        // min" too.
        QCOMPARE(SkillModel::_span(0), QStringLiteral("1 min"));
        QCOMPARE(SkillModel::_span(90), QStringLiteral("1 min"));
        QCOMPARE(SkillModel::_span(3600), QStringLiteral("1 h 0 min"));
        QCOMPARE(SkillModel::_span(90000), QStringLiteral("1 d 1 h"));
        QCOMPARE(SkillModel::_span(-50), QStringLiteral("1 min"));
        // Trailing zeros go, and with them the point. A value that rounds to nothing, such as
        // -0.001, must not keep its minus sign.
        QCOMPARE(SkillModel::_num(6.30, 2), QStringLiteral("6.3"));
        QCOMPARE(SkillModel::_num(21.00, 2), QStringLiteral("21"));
        QCOMPARE(SkillModel::_num(-0.001, 2), QStringLiteral("0"));
        QCOMPARE(SkillModel::grouped(-1234567), QStringLiteral("-1,234,567"));
        // The smallest qint64 has no positive counterpart in that type, so grouping its digits
        // cannot start by negating it.
        QCOMPARE(SkillModel::grouped(std::numeric_limits<qint64>::min()), QStringLiteral("-9,223,372,036,854,775,808"));
    }

    // Rank texts and costs at 5 ranks per tier, and with 0 (taken as 1: three ranks in all).
    void ranks_data()
    {
        QTest::addColumn<int>("per");
        QTest::addColumn<int>("rank");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("cost");
        // cost() prices the rank after the one given, at its tier: 98 for Basic, 245 for Advanced
        // and 610 for Expert. The rows sit on the tier borders, as at rank 5, which is still
        // "Basic 5".
        QTest::newRow("untrained") << 5 << 0 << "Untrained" << qint64(98);
        QTest::newRow("Basic 5") << 5 << 5 << "Basic 5" << qint64(98);
        QTest::newRow("Advanced 1") << 5 << 6 << "Advanced 1" << qint64(245);
        QTest::newRow("Expert 5") << 5 << 15 << "Expert 5" << qint64(610);
        // Past the top the tier stays Expert while the number goes on within it: with 5 per tier,
        // rank 17 is (17 - 1) % 5 + 1 = 2, so "Expert 2". The cost stays 610.
        QTest::newRow("past the top") << 5 << 17 << "Expert 2" << qint64(610);
        QTest::newRow("0 per tier: Advanced") << 0 << 2 << "Advanced 1" << qint64(245);
        QTest::newRow("0 per tier: the top") << 0 << 3 << "Expert 1" << qint64(610);
    }
    void ranks()
    {
        QFETCH(int, per);
        QFETCH(int, rank);
        QFETCH(QString, text);
        QFETCH(qint64, cost);
        Dict reply = sheets::rank_reply();
        reply.insert("ranks_per_tier", per);
        const SkillModel m = model_of(reply);
        QCOMPARE(m.rank_text(rank), text);
        QCOMPARE(m.cost(rank), cost);
        // There are three tiers, so the top rank is 15 at 5 per tier and 3 when the reply says 0.
        QCOMPARE(m.top(), per > 0 ? 3 * per : 3);
    }

    // Server counts are held to their bounds before anything is sized by them.
    void counts_clamped()
    {
        // The values lie far outside any integer range or below zero: a rank of 1e300, -7 tiers
        // held and 4e18 ranks per tier. The model has to bring each within its bounds when it
        // takes the reply.
        Dict reply = sheets::rank_reply(Dict{{"shield_harmonics", 1e300}}, Dict{{"shield_harmonics", -7}});
        reply.insert("ranks_per_tier", 4.0e18);
        SkillModel m = model_of(reply);
        QCOMPARE(m.per_tier(), int(SkillModel::PER_TIER_MOST));
        QVERIFY(m.rank("shield_harmonics") <= 3 * SkillModel::PER_TIER_MOST + 1);
        QCOMPARE(m.held("shield_harmonics"), 0);
        // A value that is not a number falls back to 5 ranks per tier. It is not treated like 0,
        // which counts as 1.
        reply.insert("ranks_per_tier", std::nan(""));
        m.take_reply(reply);
        QCOMPARE(m.per_tier(), 5);
        // Both numbers are too large for qint64, so they have to be held to the bounds while still
        // doubles; converting first would be undefined. They end at the nearer bound, 100 and -5,
        // and the second argument, 7, is not used for them.
        QCOMPARE(SkillModel::whole(Var(9.3e18), 0, 0, 100), qint64(100));
        QCOMPARE(SkillModel::whole(Var(-9.3e18), 7, -5, 100), qint64(-5));
    }

    void row_state_data()
    {
        QTest::addColumn<int>("per");
        QTest::addColumn<int>("rank");
        QTest::addColumn<int>("held");
        QTest::addColumn<double>("xp");
        QTest::addColumn<qint64>("scrip");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("buy");
        QTest::addColumn<QString>("queue");
        QTest::addColumn<QString>("unlock");
        QTest::addColumn<QString>("open");  // which of b(uy), q(ueue), u(nlock) are open
        // At rank 5 of 5 the next rank is Advanced, which is not unlocked, so Buy and Queue both
        // point to Unlock. That is 500,000 - 25,225 = 474,775 Scrip short, and nothing is open.
        QTest::newRow("Basic 5, Advanced locked")
            << 5 << 5 << 0 << 1200.0 << qint64(25225) << "Basic 5 · unlock 500,000 Scrip"
            << "unlock Advanced first (Unlock), then train it." << "unlock Advanced to queue its ranks."
            << "Advanced on Shield Harmonics costs 500,000 Scrip; you hold 25,225, 474,775 short." << "";
        // With one tier held, the pool of 1200 covers the 245 XP, so Buy and Queue are open.
        // Unlock now speaks of Expert and is shut for want of Scrip.
        QTest::newRow("Basic 5, Advanced open") << 5 << 5 << 1 << 1200.0 << qint64(0) << "Basic 5 · next 245 XP"
                                                << "trains Advanced 1 now for 245 XP from the pool."
                                                << "adds Advanced 1 to the queue; it trains when the pool holds 245 XP."
                                                << "Expert on Shield Harmonics costs 5,000,000 Scrip; you hold 0, 5,000,000 short."
                                                << "bq";
        QTest::newRow("fully trained") << 5 << 15 << 2 << 1200.0 << qint64(0) << "Expert 5 · fully trained"
                                       << "Shield Harmonics is fully trained." << "every rank of Shield Harmonics is trained or queued."
                                       << "Advanced and Expert are unlocked on Shield Harmonics." << "";
        // Rank 2 with one rank queued: the next to train is Basic 3 for 98 XP, while the next to
        // queue is Basic 4. An empty pool shuts Buy but not Queue, and 600,000 Scrip covers the
        // unlock.
        QTest::newRow("an empty pool") << 5 << 2 << 0 << 0.0 << qint64(600000) << "Basic 2 · next 98 XP"
                                       << "needs 98 XP; the pool holds 0." << "adds Basic 4 to the queue; it trains when the pool holds 98 XP."
                                       << "unlocks Advanced ranks on Shield Harmonics for 500,000 Scrip." << "qu";
        // 0 counts as 1 rank per tier, so rank 1 already fills Basic and the next rank needs
        // Advanced.
        QTest::newRow("0 per tier") << 0 << 1 << 0 << 50.0 << qint64(0) << "Basic 1 · unlock 500,000 Scrip"
                                    << "unlock Advanced first (Unlock), then train it." << "unlock Advanced to queue its ranks."
                                    << "Advanced on Shield Harmonics costs 500,000 Scrip; you hold 0, 500,000 short." << "";
    }
    void row_state()
    {
        QFETCH(int, per);
        QFETCH(int, rank);
        QFETCH(int, held);
        QFETCH(double, xp);
        QFETCH(qint64, scrip);
        // One rank of the skill waits in the queue (the empty-pool row queues its fourth rank).
        Dict reply = sheets::rank_reply(Dict{{"shield_harmonics", rank}}, Dict{{"shield_harmonics", held}},
                                        rank == 2 ? Array{Var("shield_harmonics")} : Array{});
        reply.insert("ranks_per_tier", per);
        const SkillModel m = model_of(reply, scrip);
        // The last argument says whether a press is waiting. The same model is asked again with
        // true further down, so any difference comes from that flag alone.
        const Dict st = m.row_state("shield_harmonics", xp, false);
        // QTEST fetches the expected value from the named column itself, so these four columns
        // need no QFETCH.
        QTEST(st.get_text("line"), "line");
        QTEST(st.get_text("buy_why"), "buy");
        QTEST(st.get_text("queue_why"), "queue");
        QTEST(st.get_text("unlock_why"), "unlock");
        QFETCH(QString, open);
        QCOMPARE(st.get_bool("buy_ok"), open.contains('b'));
        QCOMPARE(st.get_bool("queue_ok"), open.contains('q'));
        QCOMPARE(st.get_bool("unlock_ok"), open.contains('u'));
        // While a press waits every action waits, but for an Unlock shut by both tiers held.
        const Dict wait = m.row_state("shield_harmonics", xp, true);
        QCOMPARE(wait.get_text("buy_why"), QStringLiteral("waiting for the server."));
        QCOMPARE(wait.get_text("queue_why"), QStringLiteral("waiting for the server."));
        QCOMPARE(wait.get_text("unlock_why"), held >= 2 ? st.get_text("unlock_why") : QStringLiteral("waiting for the server."));
        QVERIFY(!wait.get_bool("buy_ok") && !wait.get_bool("queue_ok") && !wait.get_bool("unlock_ok"));
    }

    // The queue limit: the server's value (3) or 50 without one.
    void queue_limit_data()
    {
        // A limit of -1 stands for no value from the server; the body then leaves the balance
        // values alone and 50 applies.
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("queued");
        QTest::addColumn<bool>("open");
        QTest::newRow("server 3, 3 queued") << 3 << 3 << false;
        QTest::newRow("server 3, 2 queued") << 3 << 2 << true;
        QTest::newRow("no value, 3 queued") << -1 << 3 << true;
        QTest::newRow("no value, 50 queued") << -1 << 50 << false;
    }
    void queue_limit()
    {
        QFETCH(int, limit);
        QFETCH(int, queued);
        QFETCH(bool, open);
        if (limit >= 0) BalanceValues::update(Dict{{"gen", 1}, {"values", Dict{{"rules.SKILL_QUEUE_MAX", double(limit)}}}});
        Array q;
        // The queue is filled with two other skills, so Shield Harmonics itself has ranks left to
        // queue and only the limit can shut the action.
        for (int i = 0; i < queued; ++i) q << Var(i % 2 ? "hull_plating" : "job_fees");
        const SkillModel m = model_of(sheets::rank_reply({}, {}, q));
        const Dict st = m.row_state("shield_harmonics", 1200, false);
        QCOMPARE(st.get_bool("queue_ok"), open);
        if (!open)
            QCOMPARE(st.get_text("queue_why"), QStringLiteral("the queue holds at most %1 ranks; remove one or wait for the head to "
                                                              "train.").arg(limit >= 0 ? limit : 50));
    }

    // A reply without a sheet keeps the rows and their hash; one with a sheet sets both. By doing,
    // a reply without the sheet keeps the levels and actions it leaves out.
    void replies()
    {
        SkillModel m;
        m.take_reply(sheets::rank_reply());
        QCOMPARE(m.hash, QStringLiteral("h1"));
        QCOMPARE(m.rows.size(), 8);
        // The last argument leaves the sheet out. The new hash "h2" is not taken over, because the
        // rows still held are those that came with "h1".
        Dict next = sheets::rank_reply({}, {}, {}, false);
        next.insert("hash", "h2");
        const SkillModel::Reply r = m.take_reply(next);
        QVERIFY(!r.rebuild);
        QCOMPARE(m.hash, QStringLiteral("h1"));
        QCOMPARE(m.rows.size(), 8);
        // `view` follows the latest reply, so it has no sheet although the rows from the earlier
        // one are kept.
        QVERIFY(!m.view.contains("sheet"));

        const int rev = m.rev;
        Dict doing = sheets::doing_reply(500000, false);
        Dict bd = doing.get_dict("by_doing");
        // The first by-doing reply comes with its sheet and switches the model over, which asks
        // for a rebuild.
        const SkillModel::Reply into = m.take_reply(sheets::doing_reply());
        QVERIFY(into.switched && into.rebuild);
        // The second reply lacks both the levels and the actions. The 101 levels found afterwards
        // can therefore only come from the reply before it.
        bd.erase("levels");
        bd.erase("actions");
        doing.insert("by_doing", bd);
        m.take_reply(doing);
        QCOMPARE(m.use_view().get_array("levels").size(), 101);
        QVERIFY(m.use_view().contains("actions"));
        QVERIFY(m.rev > rev);
    }

    // The snapshot: Scrip and the skills block raise the revision; the block's queue head is
    // compared with the head last asked about; before a reply the queue comes from the block.
    void snapshots()
    {
        SkillModel m;
        // No reply has come yet, so the queue "a", "b" is taken from the block itself, and the
        // first block counts as a move.
        SkillModel::Snap s = m.take_snapshot(Dict{{"skills", Dict{{"xp", 5}, {"queue", Array{Var("a"), Var("b")}}}}});
        QVERIFY(s.moved && m.block_seen);
        QCOMPARE(m.queue, (QStringList{"a", "b"}));
        // The same block a second time is no move.
        QVERIFY(!m.take_snapshot(Dict{{"skills", Dict{{"xp", 5}, {"queue", Array{Var("a"), Var("b")}}}}}).moved);
        // This reply makes "job_fees" the queue head last asked about, which the next snapshots
        // are compared with.
        m.take_reply(sheets::rank_reply({}, {}, Array{Var("job_fees")}));
        // The XP went from 5 to 7, so the block moved, but its head is still "job_fees". The
        // snapshot after it has "hull_plating" in front and a first log line, which raises the
        // other two flags.
        s = m.take_snapshot(Dict{{"skills", Dict{{"xp", 7}, {"queue", Array{Var("job_fees")}}}}});
        QVERIFY(s.moved && !s.head_moved);
        s = m.take_snapshot(Dict{{"skills", Dict{{"xp", 7}, {"queue", Array{Var("hull_plating")}}}}, {"log", Array{Var("x")}}});
        QVERIFY(s.head_moved && s.log_moved);
        QCOMPARE(m.log, QStringList{"x"});
    }
};

// Runs the slots of the class; the .moc include below supplies the meta-object code for the
// Q_OBJECT class declared in this source file.
QTEST_MAIN(SkillModelTest)
#include "skill_model_test.moc"
