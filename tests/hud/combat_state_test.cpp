// The combat, danger and docked state worked out from snapshots.
#include "art/balance_values.h"
#include "hud/combat_state.h"
#include "kit/kit.h"

#include <QtTest>

#include <limits>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// The fixed time that init() puts in Kit::test_now. Rows give refill_at and lock_at as offsets
// from it, so past and future don't depend on the machine's clock.
constexpr double NOW = 1800000000.0;

// The keys of extra go in last and replace the defaults, so a row states just what differs from a
// plain ship at 12,9.
Dict ship(double hull, double shield = 100.0, const Dict& extra = {})
{
    Dict d{{"id", 101}, {"layer", "surface"}, {"cell", Array{12, 9}}, {"hull", hull}, {"hull_max", 900},
           {"shield", shield}, {"shield_max", 400}};
    for (const auto& [k, v] : extra) d.insert(k, v);
    return d;
}

// There is no docked key unless extra brings one, so the state under test has to read a missing
// key as undocked.
Dict snap_of(const Dict& s, const Dict& extra = {})
{
    Dict d{{"layer", "surface"}, {"ships", Array{s}}};
    for (const auto& [k, v] : extra) d.insert(k, v);
    return d;
}

}  // namespace

// The loss tests call test() several times on one CombatState, because a loss is the difference
// between two passes. The scan tests need no such history and call static functions on a single
// snapshot.
class CombatStateTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // QtTest runs init() before each data row as well, so a balance window set by one row
        // can't reach the next.
        Kit::test_now = NOW;
        Balance::clear();
    }
    void cleanup()
    {
        Kit::test_now = 0.0;
        Balance::clear();
    }

    // Two passes a second apart: the second one's ship row and flag; then how long the flag
    // lingers with nothing else going on.
    void the_combat_test_data()
    {
        QTest::addColumn<Dict>("first");
        QTest::addColumn<Dict>("second");
        QTest::addColumn<Dict>("extra");  // keys of the second snapshot
        QTest::addColumn<bool>("on");
        QTest::addColumn<bool>("hurt");
        QTest::addColumn<Var>("window");  // the balance value, null for none
        QTest::addColumn<qint64>("linger");
        const Dict none;
        // This row and the next bracket the smallest drop that counts: 800 to 799.6 is ignored,
        // 800 to 799.4 is a loss.
        QTest::newRow("hull falls 0.4") << ship(800) << ship(799.6) << none << false << false << Var() << qint64(5000);
        QTest::newRow("hull falls 0.6") << ship(800) << ship(799.4) << none << true << true << Var() << qint64(5000);
        QTest::newRow("shield falls 0.6") << ship(800, 100) << ship(800, 99.4) << none << true << true << Var() << qint64(5000);
        // A refill_at one second in the past explains the drop from 800 to 300, so neither the
        // flag nor hurt_at is set.
        QTest::newRow("refilled hull is no loss")
            << ship(800) << ship(300, 100, Dict{{"refill_at", NOW - 1}}) << none << false << false << Var() << qint64(5000);
        QTest::newRow("refill still to come is a loss")
            << ship(800) << ship(300, 100, Dict{{"refill_at", NOW + 30}}) << none << true << true << Var() << qint64(5000);
        QTest::newRow("docked losses never start it")
            << ship(800) << ship(100) << Dict{{"docked", true}} << false << false << Var() << qint64(5000);
        QTest::newRow("firing") << ship(800) << ship(800, 100, Dict{{"firing", true}}) << none << true << false << Var()
                                << qint64(5000);
        QTest::newRow("locking") << ship(800) << ship(800, 100, Dict{{"lock_at", NOW + 2}}) << none << true << false
                                 << Var() << qint64(5000);
        QTest::newRow("lock done") << ship(800) << ship(800, 100, Dict{{"lock_at", NOW - 2}}) << none << false << false
                                   << Var() << qint64(5000);
        QTest::newRow("recent hurt") << ship(800) << ship(800, 100, Dict{{"recent_hurt", true}}) << none << true << false
                                     << Var() << qint64(5000);
        // The balance value is in seconds and linger_ms() in milliseconds: 2.5 becomes 2500.
        QTest::newRow("window 2.5 s") << ship(800) << ship(700) << none << true << true << Var(2.5) << qint64(2500);
        // A negative window counts as 0. The loss is still recorded in hurt_at, but with no time
        // to linger the flag doesn't come on.
        QTest::newRow("negative window") << ship(800) << ship(700) << none << false << true << Var(-3.0) << qint64(0);
        QTest::newRow("window not a number") << ship(800) << ship(700) << none << true << true << Var("long")
                                             << qint64(5000);
    }
    void the_combat_test()
    {
        QFETCH(Dict, first);
        QFETCH(Dict, second);
        QFETCH(Dict, extra);
        QFETCH(Var, window);
        QFETCH(qint64, linger);
        if (!window.is_null())
            Balance::update(Var(Dict{{"gen", 1}, {"values", Dict{{"gear_powers.COMBAT_WINDOW", window}}}}));
        QCOMPARE(CombatState::linger_ms(), linger);
        CombatState c;
        // The first pass has nothing to compare with; it sets the baseline for the second and must
        // not report a fight.
        c.test(snap_of(first), false, 1000, linger);
        QVERIFY(!c.in_combat);
        const bool flipped = c.test(snap_of(second, extra), false, 2000, linger);
        QTEST(c.in_combat, "on");
        // test() returns whether the flag changed. It was off after the first pass, so here a
        // change and the flag being on are the same thing.
        QCOMPARE(flipped, c.in_combat);
        QFETCH(bool, hurt);
        QCOMPARE(c.hurt_at.has_value(), hurt);
        if (!hurt) return;
        // The loss keeps the flag on for the window after it, then lets go.
        const Dict calm = snap_of(second, extra);
        if (linger > 0) {
            // calm repeats the second snapshot, so its hull equals that of the previous pass and
            // no new loss restarts the window. With 5000 ms after a loss at 2000, the flag is on
            // at 6999 and off at 7000.
            c.test(calm, false, 2000 + linger - 1, linger);
            QVERIFY(c.in_combat);
        }
        c.test(calm, false, 2000 + linger, linger);
        QVERIFY(!c.in_combat);
    }

    void nothing_lingers_at_start_up_whatever_the_window()
    {
        // A long server window on a fresh client (the process clock near 0) lights nothing.
        CombatState c;
        // If a missing hurt time were read as 0, then 10 ms would lie inside the 60000 ms window
        // and the flag would light.
        QVERIFY(!c.test(snap_of(ship(800)), false, 10, 60000));
        QVERIFY(!c.in_combat);
        QVERIFY(c.test(snap_of(ship(800)), true, 20, 60000));
        QVERIFY(c.in_combat);
    }

    void ships_that_leave_are_forgotten()
    {
        CombatState c;
        c.test(snap_of(ship(800)), false, 0, 5000);
        c.test(Dict{{"layer", "surface"}, {"ships", Array{}}}, false, 100, 5000);
        // Back with less hull: not seen by the previous pass, so no loss.
        c.test(snap_of(ship(100)), false, 200, 5000);
        // Had ship 101's old hull of 800 outlived the empty pass, 100 would read as a loss of 700.
        QVERIFY(!c.in_combat);
    }

    void the_danger_scan_data()
    {
        QTest::addColumn<Dict>("extra");
        QTest::addColumn<int>("contacts");
        QTest::addColumn<int>("danger");
        QTest::addColumn<int>("near");
        auto npc = [](const Dict& d) { return Dict{{"npcs", Array{d}}}; };
        auto blips = [](const Array& rows) { return Dict{{"blips", rows}}; };
        const Dict here{{"id", 5}, {"cell", Array{12, 9}}};
        Dict neutral_pilot = here;
        neutral_pilot.insert("pilot", true);
        neutral_pilot.insert("relation", "neutral");
        Dict hostile_pilot = neutral_pilot;
        hostile_pilot.insert("relation", "hostile");
        const Dict hostile_blip{{"id", 7}, {"relation", "hostile"}, {"cell", Array{13, 9}}};
        Dict far_blip = hostile_blip;
        far_blip.insert("cell", Array{14, 9});
        Dict police_blip = hostile_blip;
        police_blip.insert("faction", "constabulary");
        Dict friendly_blip = hostile_blip;
        friendly_blip.insert("relation", "friendly");
        Dict plain_blip = hostile_blip;
        plain_blip.erase("relation");
        QTest::newRow("npc in an own cell") << npc(here) << 1 << 0 << 0;
        QTest::newRow("neutral pilot there") << npc(neutral_pilot) << 0 << 0 << 0;
        QTest::newRow("hostile pilot there") << npc(hostile_pilot) << 1 << 0 << 0;
        QTest::newRow("hostile blip one out") << blips({hostile_blip}) << 0 << 1 << 1;
        // danger holds cells while near counts blips, so two hostiles on 13,9 give one cell but a
        // near of 2.
        QTest::newRow("two blips in one cell count 2") << blips({hostile_blip, hostile_blip}) << 0 << 1 << 2;
        QTest::newRow("blip without relation is an npc") << blips({plain_blip}) << 0 << 1 << 1;
        QTest::newRow("two cells out") << blips({far_blip}) << 0 << 0 << 0;
        QTest::newRow("police blip") << blips({police_blip}) << 0 << 0 << 0;
        QTest::newRow("friendly blip") << blips({friendly_blip}) << 0 << 0 << 0;
        Dict other_layer = npc(here);
        // Replaces the snapshot's layer while the ship row stays on surface. The ship then has no
        // cell of its own in this view, and the npc at 12,9 is no contact.
        other_layer.insert("layer", "deep");
        QTest::newRow("ships on another layer") << other_layer << 0 << 0 << 0;
    }
    void the_danger_scan()
    {
        QFETCH(Dict, extra);
        const CombatState::Scan s = CombatState::scan(snap_of(ship(800), extra));
        QTEST(int(s.contacts.size()), "contacts");
        QTEST(int(s.danger.size()), "danger");
        QTEST(s.near, "near");
    }

    void the_scan_keeps_each_contact_cell_as_sent()
    {
        // The npc and the blip share id 5. The map is keyed by the id as text and the blip's cell
        // wins, giving 6,7 instead of 3,4.
        const Dict s = snap_of(ship(800), Dict{{"npcs", Array{Dict{{"id", 5}, {"cell", Array{3, 4}}}}},
                                               {"blips", Array{Dict{{"id", 5}, {"cell", Array{6, 7}}}}}});
        QCOMPARE(CombatState::scan(s).at.value("5"), Var(Array{6, 7}));
        // A ship row without cell stands at 8,8.
        QVERIFY(CombatState::own_cells(Dict{{"layer", "x"}, {"ships", Array{Dict{{"layer", "x"}}}}}).contains(QPoint(8, 8)));
    }

    void fight_busy_counts_travel_not_contacts()
    {
        QVERIFY(CombatState::fight_busy(snap_of(ship(800, 100, Dict{{"phase", "travel"}}))));
        // This npc stands in the ship's own cell and would be a contact for scan(), yet it doesn't
        // make the fight busy.
        QVERIFY(!CombatState::fight_busy(snap_of(ship(800), Dict{{"npcs", Array{Dict{{"id", 1}, {"cell", Array{12, 9}}}}}})));
    }

    void docking_changes_once()
    {
        DockedState d;
        const Dict station{{"name", "Haven"}};
        // sync() returns true when the docked state changes, so the same snapshot a second time
        // gives false.
        QVERIFY(d.sync(Dict{{"docked", true}, {"station", station}}));
        QCOMPARE(d.station, station);
        QVERIFY(!d.sync(Dict{{"docked", true}, {"station", station}}));
        // The docked key is gone but the station is still sent. The missing key means undocked,
        // and the stored station is emptied in spite of the one in the snapshot.
        QVERIFY(d.sync(Dict{{"station", station}}));
        QVERIFY(d.station.empty());
        QVERIFY(!d.is_docked);
    }
};

QTEST_MAIN(CombatStateTest)
#include "combat_state_test.moc"
