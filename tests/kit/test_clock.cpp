// The server clock estimate and the live pools of ship rows.
#include "kit/kit.h"

#include <QDateTime>
#include <QtTest>

using engine::Dict;
using engine::Var;

namespace {
// Converts Qt's millisecond count since the epoch into seconds with a fraction, the unit these
// tests use for server_time() and server_offset, so an expected offset can be written as
// local_now() plus or minus seconds.
double local_now() { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0; }
}  // namespace

// Pins the rules behind Kit's server time and everything computed from it. note_server_now() turns
// a server time and a round trip into server_offset, server_time() adds that offset to the local
// clock, and left_of(), shield_now(), hull_now() and pool_fall() measure from the result. Tests of
// the offset run against the real clock and allow a small tolerance. The other tests set
// Kit::test_now, which gives them exact numbers.
class ClockTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before each test and before each data row. The three values belong to Kit
    // as a whole, so without the reset an offset learnt in one test would shift the times in the
    // next. A trip_avg of -1 stands for no sample yet, and a test_now of 0 lets the real clock
    // through.
    void init()
    {
        Kit::server_offset = 0.0;
        Kit::trip_avg = -1.0;
        Kit::test_now = 0.0;
    }

    void test_now_replaces_the_clock()
    {
        // An offset of 500 is set first, so the next check proves that test_now replaces the whole
        // sum and is not shifted by the offset.
        Kit::server_offset = 500.0;
        Kit::test_now = 1000000.0;
        QCOMPARE(Kit::server_time(), 1000000.0);
        Kit::test_now = 0.0;
        // The local clock is read twice, once inside server_time() and once here, so the two sums
        // differ by the time between the reads. The check therefore allows 0.05 s.
        QVERIFY(std::abs(Kit::server_time() - (local_now() + 500.0)) < 0.05);
    }

    void left_and_since_data()
    {
        QTest::addColumn<Var>("at");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("since");
        QTest::newRow("null") << Var() << 0.0 << 0.0;
        QTest::newRow("text") << Var("soon") << 0.0 << 0.0;
        QTest::newRow("zero") << Var(0) << 0.0 << 0.0;
        // Zero and negative stamps mean no time at all. Read as real moments, they would give a
        // since of a million seconds or more.
        QTest::newRow("negative") << Var(-5) << 0.0 << 0.0;
        // A bool is not taken for the number 1, which would give 999999 seconds since.
        QTest::newRow("bool") << Var(true) << 0.0 << 0.0;
        // With the clock at 1000000, a stamp of 999990 lies 10 s back. Left stays at 0 and does
        // not go negative, and since does the same for a future stamp.
        QTest::newRow("past") << Var(999990) << 0.0 << 10.0;
        QTest::newRow("future float") << Var(1000012.5) << 12.5 << 0.0;
    }
    void left_and_since()
    {
        QFETCH(Var, at);
        QFETCH(double, left);
        QFETCH(double, since);
        Kit::test_now = 1000000.0;
        QCOMPARE(Kit::left_of(at), left);
        QCOMPARE(Kit::since_of(at), since);
        QCOMPARE(Kit::left_in(Var(Dict{{"end", at}}), "end"), left);
    }

    void left_in_of_a_non_dictionary_is_zero()
    {
        Kit::test_now = 1000000.0;
        // The array holds a time in the future, so the zero comes from the container being the
        // wrong type and not from the time having passed.
        QCOMPARE(Kit::left_in(Var(engine::Array{Var(2000000)}), "end"), 0.0);
        QCOMPARE(Kit::left_in(Var("x"), "end"), 0.0);
        QCOMPARE(Kit::left_in(Var(Dict{{"other", 2000000}}), "end"), 0.0);
    }

    void hello_sets_the_offset_outright()
    {
        Kit::trip_avg = 0.2;
        // With false as the last argument the server time is taken as it stands. The offset
        // becomes 3600 in one step and the trip average keeps its 0.2.
        Kit::note_server_now(Var(local_now() + 3600.0), 0.0, false);
        QVERIFY(std::abs(Kit::server_offset - 3600.0) < 0.01);
        QCOMPARE(Kit::trip_avg, 0.2);
        // A value that is not a number leaves the offset from the previous call in place.
        Kit::note_server_now(Var("late"), 0.0, false);
        QVERIFY(std::abs(Kit::server_offset - 3600.0) < 0.01);
    }

    void first_sample_of_0_9_is_accepted()
    {
        Kit::note_server_now(Var(local_now() + 10.0), 0.9, true);
        // Half the round trip is added for the way back: 10 + 0.9 / 2 = 10.45. With no average yet
        // (-1), even a trip of 0.9 s is accepted, and it becomes the average as it is.
        QVERIFY(std::abs(Kit::server_offset - 10.45) < 0.01);
        QCOMPARE(Kit::trip_avg, 0.9);
    }

    void slow_sample_feeds_the_average_only()
    {
        Kit::trip_avg = 0.05;
        Kit::note_server_now(Var(local_now() + 1.0), 0.3, true);
        // A trip of 0.3 s against an average of 0.05 s is too slow to trust for the offset, so the
        // offset stays at 0.
        QCOMPARE(Kit::server_offset, 0.0);
        // The average moves by 0.3 of the difference: 0.05 + 0.3 * (0.3 - 0.05) = 0.125.
        QVERIFY(std::abs(Kit::trip_avg - 0.125) < 1e-9);
    }

    void sample_over_a_second_is_capped_and_never_used()
    {
        Kit::note_server_now(Var(local_now() + 30.0), 1.5, true);
        QCOMPARE(Kit::server_offset, 0.0);
        // The trip of 1.5 s enters the average as 1.0, so one stalled reply cannot push the
        // average further up.
        QCOMPARE(Kit::trip_avg, 1.0);
        // A negative round trip is impossible, and it leaves the offset alone as well.
        Kit::note_server_now(Var(local_now() + 30.0), -0.1, true);
        QCOMPARE(Kit::server_offset, 0.0);
    }

    void far_estimate_snaps_and_near_one_moves_by_0_3()
    {
        Kit::trip_avg = 0.1;
        Kit::note_server_now(Var(local_now() + 2.01), 0.0, true);
        // The estimate is 2.01 s away from the current offset of 0, far enough to be taken over
        // whole.
        QVERIFY(std::abs(Kit::server_offset - 2.01) < 0.005);

        Kit::server_offset = 0.0;
        // An estimate 1.9 s away is approached by 0.3 of the distance: 0.3 * 1.9 = 0.57.
        Kit::note_server_now(Var(local_now() + 1.9), 0.0, true);
        QVERIFY2(std::abs(Kit::server_offset - 0.57) < 0.005, qPrintable(QString::number(Kit::server_offset)));
    }

    void pool_at_extrapolates_and_caps()
    {
        Kit::test_now = 5000.0;
        const Var row(Dict{{"shield", 40}, {"shield_rate", 2}, {"pool_t", 4990}, {"shield_max", 45}});
        // The row is 10 s old: 40 + 2 * 10 = 60, held at the shield_max of 45.
        QCOMPARE(Kit::shield_now(row), 45.0);
        // Both the cap and the moment come from the caller here: 40 + 2 * (4992 - 4990) = 44, well
        // under the cap of 100.
        QCOMPARE(Kit::pool_at(row, "shield", 100.0, 4992.0), 44.0);
        // Before the stamp counts as no time.
        QCOMPARE(Kit::pool_at(row, "shield", 100.0, 4000.0), 40.0);
        // A negative cap counts as 0.
        QCOMPARE(Kit::pool_at(row, "shield", -3.0, 4992.0), 0.0);

        const Var unstamped(Dict{{"shield", 40}, {"shield_rate", 2}, {"shield_max", 45}});
        // Without pool_t there is no moment to count from, so the stored 40 is returned although a
        // rate is present.
        QCOMPARE(Kit::shield_now(unstamped), 40.0);
        // Without a rate the value is not held within the cap.
        const Var still(Dict{{"shield", 60}, {"pool_t", 4990}, {"shield_max", 45}});
        QCOMPARE(Kit::shield_now(still), 60.0);
    }

    void negative_rate_never_reads_below_zero()
    {
        Kit::test_now = 5000.0;
        const Var row(Dict{{"battery", 10}, {"battery_rate", -3}, {"pool_t", 4980}});
        // 20 s at -3 would give 10 - 60 = -50, which is held at 0. Two seconds after the stamp the
        // result is still positive: 10 - 6 = 4.
        QCOMPARE(Kit::battery_now(row), 0.0);
        QCOMPARE(Kit::pool_at(row, "battery", 100.0, 4982.0), 4.0);
    }

    void pool_slack()
    {
        // One percent of 20 would be 0.2, which is raised to the floor of 0.5. For 400 the one
        // percent is 4.0 and stands.
        QCOMPARE(Kit::pool_slack(20), 0.5);
        QCOMPARE(Kit::pool_slack(400), 4.0);
        QCOMPARE(Kit::pool_slack(0), 0.5);
    }

    // Only a refill time above 0 is a refill, in hull_now and in pool_fall alike.
    void hull_refill_data()
    {
        QTest::addColumn<Var>("refill_at");
        QTest::addColumn<double>("hull_now");
        QTest::addColumn<double>("fall");
        // Old row: hull 10 of 100; new row: hull 100 without refill_at, stamped at 5000.
        QTest::newRow("refill passed") << Var(4990) << 100.0 << 0.0;
        QTest::newRow("refill at the moment") << Var(5000) << 100.0 << 0.0;
        // The refill does not count, so the old hull reads 10, and a rise to 100 comes out as a
        // fall of 10 - 100 = -90.
        QTest::newRow("refill zero") << Var(0) << 10.0 << -90.0;
        QTest::newRow("refill negative") << Var(-4) << 10.0 << -90.0;
        QTest::newRow("refill text") << Var("soon") << 10.0 << -90.0;
        QTest::newRow("refill missing") << Var() << 10.0 << -90.0;
    }
    void hull_refill()
    {
        QFETCH(Var, refill_at);
        QFETCH(double, hull_now);
        QFETCH(double, fall);
        Kit::test_now = 5000.0;
        Dict old{{"hull", 10}, {"hull_max", 100}};
        // The null row leaves the key out altogether, so it tests a missing refill_at and not one
        // that holds null.
        if (!refill_at.is_null()) old.insert("refill_at", refill_at);
        QCOMPARE(Kit::hull_now(Var(old)), hull_now);
        const Var fresh(Dict{{"hull", 100}, {"hull_max", 100}, {"pool_t", 5000}});
        QCOMPARE(Kit::pool_fall(Var(old), fresh, "hull"), fall);
    }

    void hull_now_reads()
    {
        Kit::test_now = 5000.0;
        // The refill lies 1000 s ahead, so the stored hull still holds.
        QCOMPARE(Kit::hull_now(Var(Dict{{"hull", 30}, {"hull_max", 80}, {"refill_at", 6000}})), 30.0);
        // The refill has passed, but without hull_max there is no full value to jump to.
        QCOMPARE(Kit::hull_now(Var(Dict{{"hull", 30}, {"refill_at", 10}})), 30.0);
        QCOMPARE(Kit::hull_now(Var(Dict{})), 0.0);
    }

    void pool_fall_cases()
    {
        Kit::test_now = 5000.0;
        const Var old(Dict{{"shield", 40}, {"shield_rate", 2}, {"pool_t", 4990}, {"shield_max", 100}});
        // Extrapolated to the new row's stamp: 40 + 2 * 5 = 50.
        QCOMPARE(Kit::pool_fall(old, Var(Dict{{"shield", 30}, {"pool_t", 4995}}), "shield"), 20.0);
        // Without a stamp the new row is compared at the server time: 40 + 2 * 10 = 60.
        QCOMPARE(Kit::pool_fall(old, Var(Dict{{"shield", 70}}), "shield"), -10.0);
        // No cap on the old row: the extrapolation is not held.
        const Var uncapped(Dict{{"shield", 40}, {"shield_rate", 20}, {"pool_t", 4990}});
        // The old row reaches 40 + 20 * 10 = 240 at the new stamp, and the new row holds 0.
        QCOMPARE(Kit::pool_fall(uncapped, Var(Dict{{"shield", 0}, {"pool_t", 5000}}), "shield"), 240.0);
        // When either row lacks the pool there is nothing to compare, and the fall is 0. Reading
        // the missing shield as 0 would report a false hit of 60 here.
        QCOMPARE(Kit::pool_fall(old, Var(Dict{{"hull", 3}}), "shield"), 0.0);
        QCOMPARE(Kit::pool_fall(Var(Dict{}), Var(Dict{{"shield", 3}}), "shield"), 0.0);
    }
};

// No widget is made in this test, so a main with QCoreApplication is enough. The moc include after
// it is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(ClockTest)
#include "test_clock.moc"
