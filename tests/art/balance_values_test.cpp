// The balance store: generations, replacement, number tests and fallbacks.
#include "engine/json.h"
#include "art/balance_values.h"

#include <QtTest>

#include <cmath>
#include <limits>

using engine::Dict;
using engine::Var;

namespace {
// Dereferences the parse result unchecked, so only valid JSON may be passed.
Var parsed(const char* json) { return *engine::json::parse(QByteArray(json)); }
}  // namespace

class BalanceValuesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before each test function and data row; the store is static, so values
    // from one test would otherwise reach the next.
    void init() { Balance::clear(); }

    void empty_store_gives_fallbacks()
    {
        QCOMPARE(Balance::gen(), -1);
        QCOMPARE(Balance::whole("rules.SKILL_QUEUE_MAX", 50), 50);
        QCOMPARE(Balance::num("gear_powers.COMBAT_WINDOW", 5.0), 5.0);
    }

    void non_dictionary_block_is_ignored_data()
    {
        // All three rows are valid JSON, so they reach update() and are refused for their type.
        QTest::addColumn<QByteArray>("block");
        QTest::newRow("null") << QByteArray("null");
        QTest::newRow("array") << QByteArray("[1,2]");
        QTest::newRow("text") << QByteArray("\"lots\"");
    }
    void non_dictionary_block_is_ignored()
    {
        QFETCH(QByteArray, block);
        // Starts from a filled store, so the test can tell a refused block from one that empties
        // it.
        QVERIFY(Balance::update(parsed(R"({"gen": 2, "values": {"a.B": 7}})")));
        QVERIFY(!Balance::update(*engine::json::parse(block)));
        QCOMPARE(Balance::gen(), 2);
        QCOMPARE(Balance::whole("a.B", 0), 7);
    }

    void generation_change_is_reported()
    {
        // The generation arrives as the real 3.0 and must read as the whole number 3. The first
        // update moves it from -1 to 3 and returns true; the repeat changes nothing and returns
        // false.
        const Var block = parsed(R"({"gen": 3.0, "values": {"rules.QUANTUM_SCRIP": 10000.0, "fleet.REINFORCE_LINE_MAX": 0.95}})");
        QVERIFY(Balance::update(block));
        QCOMPARE(Balance::gen(), 3);
        QVERIFY(!Balance::update(block));
        QCOMPARE(Balance::whole("rules.QUANTUM_SCRIP", 0), 10000);
        QCOMPARE(Balance::num("fleet.REINFORCE_LINE_MAX", 0.0), 0.95);
        QCOMPARE(Balance::whole("missing.KEY", 9), 9);
    }

    void values_replace_even_with_the_same_generation()
    {
        QVERIFY(Balance::update(parsed(R"({"gen": 1, "values": {"a.A": 1, "a.B": 2}})")));
        // The return value speaks only of the generation: it is false here although the values are
        // replaced. a.B was not in the new block, so it is gone rather than merged.
        QVERIFY(!Balance::update(parsed(R"({"gen": 1, "values": {"a.A": 5}})")));
        QCOMPARE(Balance::whole("a.A", 0), 5);
        QCOMPARE(Balance::whole("a.B", -7), -7);
        // A values entry that is no dictionary still lets the generation move to 2, and the old
        // a.A is dropped.
        QVERIFY(Balance::update(parsed(R"({"gen": 2, "values": [1]})")));
        QCOMPARE(Balance::whole("a.A", -1), -1);
    }

    void non_numbers_give_fallbacks()
    {
        // Built in code because JSON has no way to write NaN or infinity.
        Dict values;
        values.insert("k.TEXT", Var("lots"));
        values.insert("k.NAN", Var(std::numeric_limits<double>::quiet_NaN()));
        values.insert("k.INF", Var(std::numeric_limits<double>::infinity()));
        // A boolean must not pass as the number 1.
        values.insert("k.BOOL", Var(true));
        values.insert("k.NULL", Var());
        QVERIFY(Balance::update(Var(Dict{{"gen", Var(4)}, {"values", Var(values)}})));
        QCOMPARE(Balance::gen(), 4);
        for (const char* key : {"k.TEXT", "k.NAN", "k.INF", "k.BOOL", "k.NULL"}) {
            QCOMPARE(Balance::whole(key, 11), 11);
            QCOMPARE(Balance::num(key, 1.5), 1.5);
        }
    }

    void whole_rounding_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("5.0") << 5.0 << qint64(5);
        QTest::newRow("12499.6") << 12499.6 << qint64(12500);
        QTest::newRow("half up") << 2.5 << qint64(3);
        QTest::newRow("half away from zero") << -2.5 << qint64(-3);
        // The largest qint64 is 2^63 - 1, so this value is one too many and gives the fallback
        // -99, while -2^63 just fits.
        QTest::newRow("2^63 is out of range") << 9223372036854775808.0 << qint64(-99);
        QTest::newRow("-2^63 is in range") << -9223372036854775808.0 << std::numeric_limits<qint64>::min();
        QTest::newRow("1e300") << 1e300 << qint64(-99);
    }
    void whole_rounding()
    {
        QFETCH(double, value);
        QFETCH(qint64, expected);
        QCOMPARE(Balance::_whole_of(Var(value), -99), expected);
    }

    void generation_out_of_range_reads_as_none()
    {
        // The unusable generation reads as -1, the same as in the empty store, so no change is
        // reported.
        QVERIFY(!Balance::update(parsed(R"({"gen": 1e300, "values": {}})")));
        QCOMPARE(Balance::gen(), -1);
    }

    void held_and_put_back_restore_a_state()
    {
        Balance::update(parsed(R"({"gen": 8, "values": {"rules.SKILL_QUEUE_MAX": 3}})"));
        const Dict state = Balance::held();
        // Clearing in between shows that the held state does not depend on the store's contents.
        Balance::clear();
        QCOMPARE(Balance::whole("rules.SKILL_QUEUE_MAX", 50), 50);
        Balance::put_back(state);
        QCOMPARE(Balance::gen(), 8);
        QCOMPARE(Balance::whole("rules.SKILL_QUEUE_MAX", 50), 3);
        // Putting back an empty dictionary has the effect of clear().
        Balance::put_back(Dict());
        QCOMPARE(Balance::gen(), -1);
        QCOMPARE(Balance::whole("rules.SKILL_QUEUE_MAX", 50), 50);
    }
};

// No widgets are used, so a run without a GUI application is enough.
QTEST_GUILESS_MAIN(BalanceValuesTest)
#include "balance_values_test.moc"
