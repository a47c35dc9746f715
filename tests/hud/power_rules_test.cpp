// What the dock bar's powers and services show and send, from snapshot rows alone: every gear
// power, the hardener type cycle, Canopy, Siege, Beacon, the press requests, the service and
// travel rules and which buttons stand at rest.

#include "art/gear_icons.h"
#include "hud/power_rules.h"
#include "kit/kit.h"

#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Builds small snapshot and ship rows by hand, passes them to the PowerRules functions, and checks
// the returned view (eligible, enabled, lit, label, tooltip, cooldown) or the request a press
// would send. The snapshot and the active ship go in as separate arguments, so a case that edits
// its ship builds the snapshot again from the edited row. Times in the rows are absolute seconds
// written as NOW plus an offset, and Kit::test_now holds the clock they are measured against. Gear
// cooldowns also need a table of largest times that the caller keeps between calls.
constexpr double NOW = 1'800'000'000.0;

// A ship with id 7 at cell 5,6, in space. The extra entries go in last, so they replace a default
// of the same name, as the dock cases do with "cell".
Dict ship(const Array& fitted, const Dict& extra = {})
{
    Dict d{{"id", 7}, {"name", "Patrol"}, {"in_space", true}, {"cell", Array{Var(5), Var(6)}}, {"fitted", fitted}};
    for (const auto& [k, v] : extra) d.insert(k, v);
    return d;
}

// Without a kind the row has no "kind" key at all, rather than an empty one.
Dict module(const QString& slot, const QString& kind = QString())
{
    Dict m{{"slot", slot}};
    if (!kind.isEmpty()) m.insert("kind", kind);
    return m;
}

// An undocked snapshot whose one ship is the active row; extra entries replace the defaults here
// too.
Dict world(const Dict& active, const Dict& extra = {})
{
    Dict s{{"docked", false}, {"ships", Array{Var(active)}}};
    for (const auto& [k, v] : extra) s.insert(k, v);
    return s;
}

// Built from the GearIcons::POWERS table, so a power added there is fitted here, and tested by the
// loops over that table, with no edit to this function.
Array every_gear()
{
    Array out;
    for (const GearIcons::PowerRow& row : GearIcons::POWERS) out.append(module(QStringLiteral("utility"), row.kind));
    return out;
}

// The two lookups answer differently on purpose: short_of gives the first letter in upper case for
// any action, while label_of knows just "harden", as K. A tooltip showing (K) therefore took its
// key from label_of, since short_of would have given H.
PowerRules::Keys keys()
{
    PowerRules::Keys k;
    k.short_of = [](const QString& action) { return action.left(1).toUpper(); };
    k.label_of = [](const QString& action) { return action == QLatin1String("harden") ? QStringLiteral("K") : QString(); };
    return k;
}

}  // namespace

class PowerRulesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs init() and cleanup() around each test function and each data row, so a case
    // that moves the clock cannot shift the next one.
    void init() { Kit::test_now = NOW; }
    void cleanup() { Kit::test_now = 0.0; }

    // With all modules fitted and the ship in space nothing is left to refuse a power, so the
    // tooltip must carry no "Needs" sentence. The loop also holds each tooltip to the word and key
    // of its table row.
    void every_gear_power_is_eligible_once_fitted()
    {
        const Dict active = ship(every_gear());
        const Dict snap = world(active);
        QHash<QString, double> max;
        for (const GearIcons::PowerRow& row : GearIcons::POWERS) {
            const PowerRules::View v = PowerRules::gear(row.op, snap, active, keys(), max);
            QVERIFY2(v.eligible && v.enabled, qPrintable(row.op));
            QCOMPARE(v.key, row.key.left(1).toUpper());
            QVERIFY2(v.tip.startsWith(row.word + QStringLiteral(": ")), qPrintable(v.tip));
            QVERIFY2(!v.tip.contains(QStringLiteral("Needs")), qPrintable(v.tip));
            QVERIFY(v.tip.endsWith(QStringLiteral(" It acts on the picked ship.")));
        }
        // A bound key shows in the tooltip.
        QVERIFY(PowerRules::gear(QStringLiteral("harden"), snap, active, keys(), max).tip.contains(QStringLiteral("(K)")));
    }

    // The two refusals are tested one at a time: first a ship in space without the modules, then a
    // ship with all modules that is docked. Each tooltip must end with the reason that applies.
    void gear_powers_need_their_module_and_space()
    {
        QHash<QString, double> max;
        // Only a Jam module: no gear power and no type button applies.
        const Dict jam_only = ship(Array{Var(module(QStringLiteral("jam")))});
        for (const GearIcons::PowerRow& row : GearIcons::POWERS)
            QVERIFY(!PowerRules::gear(row.op, world(jam_only), jam_only, keys(), max).eligible);
        QVERIFY(!PowerRules::harden_type(world(jam_only), jam_only).eligible);
        // The tooltip is still filled in for a power that is not eligible, and names the module to
        // fit.
        QVERIFY(PowerRules::gear(QStringLiteral("mark"), world(jam_only), jam_only, keys(), max)
                    .tip.endsWith(QStringLiteral("Needs a Designator module.")));
        // Docked: not eligible, disabled, and the tooltip says to undock.
        const Dict active = ship(every_gear());
        // The ship row stays in space with full gear; just the snapshot's "docked" changes, so
        // that flag alone must switch the power off.
        Dict docked = world(active);
        docked.insert("docked", true);
        const PowerRules::View h = PowerRules::gear(QStringLiteral("harden"), docked, active, keys(), max);
        QVERIFY(!h.eligible && !h.enabled);
        QVERIFY(h.tip.endsWith(QStringLiteral("Undock first.")));
    }

    // The ship row holds when the cooldown ends but not how long it was. gear() therefore keeps
    // the largest time left it has seen per power in max, and the ratio is time left over that.
    // The same max must be passed to each call, or each reading would count as a full cooldown.
    void cooldowns_measure_the_largest_time_seen()
    {
        Dict active = ship(every_gear(), Dict{{"harden_cd_at", NOW + 12}, {"harden_type", "impact"}});
        QHash<QString, double> max;
        // The first reading stores 12 s as the largest, so the ratio is 12 / 12 = 1.0.
        PowerRules::View v = PowerRules::gear(QStringLiteral("harden"), world(active), active, keys(), max);
        QCOMPARE(v.cool_text, QStringLiteral("12.0s"));
        QCOMPARE(v.ratio, 1.0);
        QVERIFY(v.tip.contains(QStringLiteral("Impact")));
        // Six seconds later half is left; once it ends the entry goes.
        Kit::test_now = NOW + 6;
        v = PowerRules::gear(QStringLiteral("harden"), world(active), active, keys(), max);
        // Now 6 s are left of the stored 12, which gives 0.5.
        QCOMPARE(v.ratio, 0.5);
        // One second past the end: the time left is -1, which must read as ready and not as a
        // negative ratio.
        Kit::test_now = NOW + 13;
        v = PowerRules::gear(QStringLiteral("harden"), world(active), active, keys(), max);
        QCOMPARE(v.ratio, 0.0);
        QVERIFY(v.cool_text.isEmpty());
        // Dropping the entry lets a later, shorter cooldown start full again instead of being
        // measured against the old 12 s.
        QVERIFY(!max.contains(QStringLiteral("harden")));
    }

    // Two sources light a power: an end time still ahead, as burn_at is by 3 s, or an "on" flag
    // under "powers", as for recharge. Mark has neither and stays unlit.
    void running_and_switched_powers_are_lit()
    {
        const Dict active = ship(every_gear(), Dict{{"burn_at", NOW + 3}, {"powers", Dict{{"recharge", Dict{{"on", true}}}}}});
        QHash<QString, double> max;
        QVERIFY(PowerRules::gear(QStringLiteral("burn"), world(active), active, keys(), max).lit);
        QVERIFY(PowerRules::gear(QStringLiteral("recharge"), world(active), active, keys(), max).lit);
        QVERIFY(!PowerRules::gear(QStringLiteral("mark"), world(active), active, keys(), max).lit);
    }

    // The order is impact, phase, plasma and back to impact. A mixed or unset type has no place in
    // that order, so the next one is impact; the type is read without regard to case.
    void the_harden_type_cycles_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("next");
        QTest::newRow("impact") << "impact" << "Impact" << "phase";
        QTest::newRow("phase") << "phase" << "Phase" << "plasma";
        QTest::newRow("plasma wraps") << "plasma" << "Plasma" << "impact";
        QTest::newRow("split offers impact") << "mixed" << "Split" << "impact";
        QTest::newRow("unset") << "" << "Type" << "impact";
        QTest::newRow("upper case") << "PHASE" << "Phase" << "plasma";
    }
    // Follows one press through the helpers: harden_type_of() reads the type from the ship row,
    // next_harden_type() steps it, and harden_type_request() packs the result with the ship that
    // harden_ship() picks, here id 7.
    void the_harden_type_cycles()
    {
        QFETCH(QString, type);
        QFETCH(QString, label);
        QFETCH(QString, next);
        const Dict active = ship(Array{Var(module("utility", "hardener"))}, Dict{{"harden_type", type}});
        const PowerRules::View v = PowerRules::harden_type(world(active), active);
        QVERIFY(v.eligible && v.enabled);
        QCOMPARE(v.label, label);
        QVERIFY(v.tip.startsWith(QStringLiteral("Hardener type: ")));
        QCOMPARE(PowerRules::next_harden_type(PowerRules::harden_type_of(active)), next);
        const Dict op = PowerRules::harden_type_request(next, PowerRules::harden_ship(active));
        QCOMPARE(op.get_text("op"), QStringLiteral("harden_type"));
        QCOMPARE(op.get_text("type"), next);
        QCOMPARE(op.get_int("ship"), 7);
    }

    void the_harden_type_waits_while_harden_runs_or_for_a_prism()
    {
        // harden_at lies 4 s ahead, so Harden counts as running and its type may not change.
        Dict active = ship(Array{Var(module("utility", "hardener"))}, Dict{{"harden_at", NOW + 4}});
        PowerRules::View v = PowerRules::harden_type(world(active), active);
        QVERIFY(!v.enabled);
        QVERIFY(v.tip.contains(QStringLiteral("Harden is running")));
        Dict prism = module("utility", "hardener");
        prism.insert("unique", "prism");
        // The ship is rebuilt without harden_at, so the Prism alone must disable the button. The
        // whole tooltip is compared, which also shows that the running text is gone.
        active = ship(Array{Var(prism)});
        v = PowerRules::harden_type(world(active), active);
        QVERIFY(!v.enabled);
        QCOMPARE(v.tip, Kit::tip("Hardener type", "the Prism hardens against all three types."));
    }

    // Walks Canopy through its states: no projector, shield too low, ready, raised. A missing
    // projector makes it not eligible, while a low shield leaves it eligible but disabled, with
    // the reason in the tooltip.
    void canopy_states()
    {
        const Array projector{Var(module(QStringLiteral("interception")))};
        // Without a projector it does not apply.
        Dict plain = ship(Array{});
        QVERIFY(!PowerRules::canopy(world(plain), plain, keys()).eligible);
        // Below full shield: eligible, disabled, naming the ship.
        Dict low = ship(projector, Dict{{"shield", 10.0}, {"shield_max", 100.0}});
        // The shield is at 10 of 100. The tooltip takes the name Patrol from the ship row.
        PowerRules::View v = PowerRules::canopy(world(low), low, keys());
        QVERIFY(v.eligible && !v.enabled);
        QVERIFY2(v.tip.endsWith(QStringLiteral("Needs a full shield on Patrol.")), qPrintable(v.tip));
        // At full shield with a note: usable, unlit, the note opens the tooltip.
        Dict full = ship(projector, Dict{{"shield", 100.0}, {"shield_max", 100.0}, {"canopy_note", "Canopy down · battery empty"}});
        // The note "Canopy down · battery empty" loses its first word, because the tooltip already
        // opens with "Canopy: ", and gains a full stop.
        v = PowerRules::canopy(world(full), full, keys());
        QVERIFY(v.enabled && !v.lit);
        QVERIFY2(v.tip.startsWith(QStringLiteral("Canopy: down · battery empty.")), qPrintable(v.tip));
        QVERIFY(!v.tip.contains(QStringLiteral("Needs")));
        // Raised: lit, with its reach and drain.
        Dict up = ship(projector, Dict{{"canopy_on", true}, {"canopy_ships", 3}, {"canopy_rate", 7.0}});
        // This row has no shield values: canopy_on alone lights the button. The rate 7.0 is shown
        // with one decimal.
        v = PowerRules::canopy(world(up), up, keys());
        QVERIFY(v.lit);
        QVERIFY(v.tip.contains(QStringLiteral("over 3 ships, 7.0 battery a second")));
        // Without solo the request leaves the key out instead of sending false; comparing whole
        // Dicts catches a stray key.
        QCOMPARE(PowerRules::request(QStringLiteral("canopy"), false, up), (Dict{{"op", "canopy"}}));
        QCOMPARE(PowerRules::request(QStringLiteral("canopy"), true, up), (Dict{{"op", "canopy"}, {"solo", true}}));
    }

    // Missing values and zero values differ. A row lacking shield or shield_max counts as full, so
    // absent data does not block Canopy, but a shield_max of 0 is never full even though 0 of 0
    // would pass a plain comparison.
    void shield_full_data()
    {
        QTest::addColumn<Dict>("row");
        QTest::addColumn<bool>("full");
        QTest::newRow("no shield_max counts as full") << Dict{{"shield", 3.0}} << true;
        QTest::newRow("shield_max 0 never is") << Dict{{"shield", 0.0}, {"shield_max", 0.0}} << false;
        // 0.04 short of the cap still counts as full, so the rule has a small tolerance; 90 of 100
        // falls outside it.
        QTest::newRow("at the cap") << Dict{{"shield", 99.96}, {"shield_max", 100.0}} << true;
        QTest::newRow("below") << Dict{{"shield", 90.0}, {"shield_max", 100.0}} << false;
        QTest::newRow("no shield key") << Dict{{"shield_max", 100.0}} << true;
    }
    void shield_full()
    {
        QFETCH(Dict, row);
        QFETCH(bool, full);
        QCOMPARE(PowerRules::shield_full(row), full);
    }

    // "left" is the number of seconds until siege_at, negative once it has passed. While time is
    // left the button is lit and disabled, and the two rows at 45 and 30 s hold that on both sides
    // of and at half of siege_total.
    void siege_data()
    {
        QTest::addColumn<double>("left");
        QTest::addColumn<bool>("dread");
        QTest::addColumn<bool>("docked");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("lit");
        QTest::newRow("45 s left") << 45.0 << true << false << true << false << true;
        QTest::newRow("30 s left") << 30.0 << true << false << true << false << true;
        QTest::newRow("half a second") << 0.5 << true << false << true << false << true;
        // 3 s after the end the button is unlit and can be pressed again.
        QTest::newRow("passed") << -3.0 << true << false << true << true << false;
        QTest::newRow("docked dreadnought") << 0.0 << true << true << false << false << false;
        // 20 s are still left here, yet the button stays hidden and unlit because the hull is not
        // a dreadnought.
        QTest::newRow("other hull") << 20.0 << false << false << false << false << false;
    }
    void siege()
    {
        QFETCH(double, left);
        QFETCH(bool, dread);
        QFETCH(bool, docked);
        QFETCH(bool, visible);
        QFETCH(bool, enabled);
        QFETCH(bool, lit);
        const Dict active = ship(Array{}, Dict{{"dreadnought", dread}, {"siege_at", NOW + left}, {"siege_total", 60}});
        Dict snap = world(active);
        snap.insert("docked", docked);
        const PowerRules::View v = PowerRules::siege(snap, active);
        QCOMPARE(v.visible, visible);
        QCOMPARE(v.enabled, enabled);
        QCOMPARE(v.lit, lit);
        QCOMPARE(v.in_effect, lit);
        // Seconds are rounded up, so 0.5 s left shows "1s" and the label does not read 0 while
        // Siege still runs.
        if (lit) QCOMPARE(v.cool_text, QStringLiteral("%1s").arg(qint64(std::ceil(left))));
    }

    // Solo, the right-button press, means something different per power: most of these rows add
    // solo = true, Snare aims at "here", and Cut free and Siege send the same request either way.
    // An empty Dict means there is nothing to send.
    void presses_send_their_request_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("solo");
        QTest::addColumn<bool>("dread");
        QTest::addColumn<Dict>("op");
        QTest::newRow("reinforce") << "reinforce" << false << false << Dict{{"op", "reinforce"}};
        QTest::newRow("reinforce solo") << "reinforce" << true << false << Dict{{"op", "reinforce"}, {"solo", true}};
        QTest::newRow("snare") << "snare" << false << false << Dict{{"op", "snare"}};
        // Snare gets a target in place of the solo flag; no "solo" key may appear beside it.
        QTest::newRow("snare on this hex") << "snare" << true << false << Dict{{"op", "snare"}, {"target", "here"}};
        QTest::newRow("jam solo") << "jam" << true << false << Dict{{"op", "jam"}, {"solo", true}};
        QTest::newRow("cut free ignores solo") << "cut_free" << true << false << Dict{{"op", "cut_free"}};
        QTest::newRow("relay solo") << "relay" << true << false << Dict{{"op", "relay"}, {"solo", true}};
        QTest::newRow("sweep") << "sweep" << false << false << Dict{{"op", "sweep"}};
        QTest::newRow("mark") << "mark" << false << false << Dict{{"op", "mark"}};
        QTest::newRow("spoof solo") << "spoof" << true << false << Dict{{"op", "spoof"}, {"solo", true}};
        QTest::newRow("harden") << "harden" << false << false << Dict{{"op", "harden"}};
        QTest::newRow("siege, not a dreadnought") << "siege" << false << false << Dict{};
        // Solo is set here on purpose: Siege must drop it.
        QTest::newRow("siege") << "siege" << true << true << Dict{{"op", "siege"}};
        QTest::newRow("beacon, not a dreadnought") << "beacon" << false << false << Dict{};
        // The beacon names its ship, so a refused pick cannot light another one.
        QTest::newRow("beacon") << "beacon" << false << true << Dict{{"op", "beacon_use"}, {"ship", 7}};
        // An id the rules do not know gives an empty request instead of passing the unknown name
        // on.
        QTest::newRow("unknown") << "warp" << false << false << Dict{};
    }
    void presses_send_their_request()
    {
        QFETCH(QString, id);
        QFETCH(bool, solo);
        QFETCH(bool, dread);
        QFETCH(Dict, op);
        QCOMPARE(PowerRules::request(id, solo, ship(Array{}, Dict{{"dreadnought", dread}})), op);
    }

    // These powers stay eligible when their module is missing and are just disabled, unlike gear
    // powers, which stop being eligible.
    void fixed_powers_follow_their_modules()
    {
        const Dict bare = ship(Array{});
        const PowerRules::View r = PowerRules::reinforce(world(bare), bare);
        QVERIFY(r.eligible && !r.enabled);
        QVERIFY(r.tip.endsWith(QStringLiteral("Needs an Armor Repairer module.")));
        // A module in the hull_brace slot with reinforce_on set lights Reinforce.
        const Dict braced = ship(Array{Var(module("hull_brace"))}, Dict{{"reinforce_on", true}});
        QVERIFY(PowerRules::reinforce(world(braced), braced).lit);
        QVERIFY(PowerRules::relay(world(bare)).enabled);
        QCOMPARE(PowerRules::sweep(world(bare), Dict{{"cloaked", true}}).label, QStringLiteral("Cloak"));
        // A ship row without in_space counts as berthed for the fleet's fittings.
        Dict berthed = braced;
        // Without the key the same fitted and running ship is treated as berthed, so Reinforce
        // must be disabled although the snapshot says undocked.
        berthed.erase("in_space");
        QVERIFY(!PowerRules::reinforce(world(berthed), berthed).enabled);
        // Snare: armed lights without a sweep; cooling sweeps.
        const Dict arming{{"fleet", Dict{{"snare", Dict{{"state", "armed"}, {"end_at", NOW + 1.5}, {"ready", 2}}}}}};
        // Armed with 1.5 s to go: the label rounds up to "2s", and the ratio stays 0 so that no
        // cooldown sweep is drawn while the snare waits.
        PowerRules::View s = PowerRules::snare(world(bare, arming));
        QVERIFY(s.lit);
        QCOMPARE(s.ratio, 0.0);
        QCOMPARE(s.cool_text, QStringLiteral("2s"));
        QVERIFY(s.tip.contains(QStringLiteral("2 ready.")));
        const Dict cooling{{"fleet", Dict{{"snare", Dict{{"state", "cool"}, {"end_at", NOW + 6}}}}}};
        // 6 s left reads as 0.5 although the row gives no total and no max table is passed: unlike
        // gear(), snare() does not learn its length from earlier readings.
        s = PowerRules::snare(world(bare, cooling));
        QVERIFY(!s.lit);
        QCOMPARE(s.ratio, 0.5);
    }

    // Being a dreadnought is not enough: with no beacons held the button is hidden. The count in
    // the tooltip sums the kinds, 2 + 1 = 3.
    void the_beacon_shows_on_a_dreadnought_with_beacons()
    {
        const Dict dread = ship(Array{}, Dict{{"dreadnought", true}});
        QVERIFY(!PowerRules::beacon(world(dread), dread).visible);
        const Dict held{{"materials", Dict{{"beacon_raiders", 2}, {"beacon_breakers", 1}}}};
        const PowerRules::View v = PowerRules::beacon(world(dread, held), dread);
        QVERIFY(v.visible);
        QVERIFY(v.tip.contains(QStringLiteral("you hold 3")));
    }

    // Materials add their amounts and "items" adds its number of entries: 3 + 2 + 2 = 7. With no
    // hold at all the label drops the count, and the button is disabled.
    void the_deposit_counts_the_hold()
    {
        const Dict snap{{"docked", true},
                        {"hold", Dict{{"iron", 3}, {"copper", 2}, {"items", Array{Var(Dict()), Var(Dict())}}}}};
        const PowerRules::View v = PowerRules::deposit(snap);
        QCOMPARE(v.label, QStringLiteral("Deposit hold (7)"));
        QVERIFY(v.enabled && v.eligible);
        const PowerRules::View empty = PowerRules::deposit(Dict{{"docked", true}});
        QCOMPARE(empty.label, QStringLiteral("Deposit hold"));
        QVERIFY(!empty.enabled);
    }

    // Docking is allowed on the haven cell or where berth_here is set. The full tooltip is
    // compared, since its wording tells Haven, a free port and a region without either apart.
    void dock_data()
    {
        QTest::addColumn<Dict>("extra");
        QTest::addColumn<Array>("cell");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("tip");
        const Array haven{Var(5), Var(6)};
        QTest::newRow("on the haven cell") << Dict{{"haven", haven}} << haven << true
                                           << "Berth at Haven. Fills hull, shield, and battery.";
        // The tooltip names the real Haven cell.
        QTest::newRow("one cell away") << Dict{{"haven", haven}} << Array{Var(5), Var(7)} << false
                                       << "Fly the selected ship to Haven, 5,6, to dock.";
        // A missing "haven" key means the default cell 8,8, while the empty array in the last row
        // means that the region has no Haven.
        QTest::newRow("haven defaults to 8,8") << Dict{} << Array{Var(5), Var(7)} << false
                                               << "Fly the selected ship to Haven, 8,8, to dock.";
        // The ship is at 9,9, far from the haven cell, so berth_here alone allows the docking.
        QTest::newRow("a berth here") << Dict{{"haven", haven}, {"berth_here", true}} << Array{Var(9), Var(9)} << true
                                      << "Berth at Haven. Fills hull, shield, and battery.";
        // The free_port array is empty: the presence of the key is what makes the station a free
        // port, and its cell still comes from "haven".
        QTest::newRow("free port") << Dict{{"haven", haven}, {"region", Dict{{"free_port", Array{}}}}} << haven << true
                                   << "Dock at the free port. Fills hull, shield, and battery; it only docks and repairs.";
        QTest::newRow("fly to the free port") << Dict{{"haven", haven}, {"region", Dict{{"free_port", Array{}}}}}
                                              << Array{Var(1), Var(1)} << false
                                              << "Fly the selected ship to the free port, 5,6, to dock.";
        QTest::newRow("no haven") << Dict{{"haven", Array{}}} << Array{Var(1), Var(1)} << false
                                  << "This region has no Haven. Set a Route to a station, or dock at your charter's berth.";
    }
    void dock()
    {
        QFETCH(Dict, extra);
        QFETCH(Array, cell);
        QFETCH(bool, enabled);
        QFETCH(QString, tip);
        // The row's cell replaces the default 5,6 of ship().
        const Dict active = ship(Array{}, Dict{{"cell", cell}});
        const PowerRules::View v = PowerRules::dock(world(active, extra), active);
        QCOMPARE(v.enabled, enabled);
        QCOMPARE(v.tip, tip);
        QCOMPARE(PowerRules::look_of(QStringLiteral("dock"), false, false, v.enabled),
                 enabled ? QStringLiteral("primary") : QStringLiteral("item"));
    }

    // With an empty active ship there is nothing to dock, so berth_here must not enable the button
    // by itself.
    void dock_needs_a_ship_even_with_a_berth()
    {
        const Dict snap{{"docked", false}, {"berth_here", true}};
        QVERIFY(!PowerRules::dock(snap, Dict()).enabled);
    }

    // A station with an "enclave" entry offers the merchant and takes its faction from that entry.
    // One without it is treated as Haven, with industry and the faction raiders. Undocked, even
    // the market is not eligible.
    void services_follow_the_station()
    {
        Dict haven{{"docked", true}, {"station", Dict{{"name", "Haven"}}}};
        QVERIFY(PowerRules::service(QStringLiteral("industry"), haven).eligible);
        QVERIFY(!PowerRules::service(QStringLiteral("merchant"), haven).eligible);
        QCOMPARE(PowerRules::station_faction(haven), QStringLiteral("raiders"));
        Dict enclave{{"docked", true}, {"station", Dict{{"enclave", "sentries"}}}};
        QVERIFY(!PowerRules::service(QStringLiteral("industry"), enclave).eligible);
        QVERIFY(PowerRules::service(QStringLiteral("merchant"), enclave).eligible);
        QCOMPARE(PowerRules::station_faction(enclave), QStringLiteral("sentries"));
        QVERIFY(!PowerRules::service(QStringLiteral("market"), Dict{{"docked", false}}).eligible);
        QCOMPARE(PowerRules::service(QStringLiteral("market"), haven).tip,
                 Kit::tip("Market", "buy and sell with other pilots."));
    }

    // A missing "hangar" is not read as empty: the label changes to "Build hull" just when the
    // count is there and is 0.
    void deploy_builds_a_hull_when_the_hangar_is_empty()
    {
        QCOMPARE(PowerRules::deploy(Dict{}).label, QStringLiteral("Deploy"));
        QCOMPARE(PowerRules::deploy(Dict{{"hangar", 0}}).label, QStringLiteral("Build hull"));
    }

    // With one usable route the button carries that route's name; with two it says "Enclaves" and
    // the tooltip lists them. The snapshot is docked, so the tooltips also warn that travel
    // undocks the fleet.
    void enclave_travel_routes()
    {
        Dict snap{{"docked", true},
                  {"enclave_routes", Dict{{"ready", true},
                                          {"home", true},
                                          {"found", Array{Var(Dict{{"faction", "raiders"}}), Var(Dict{{"name", "x"}})}}}}};
        // A row without a faction is dropped: one route travels by its name.
        PowerRules::View v = PowerRules::enclaves(snap);
        QVERIFY(v.eligible);
        QCOMPARE(v.label, QStringLiteral("Raider Enclave"));
        QVERIFY(v.tip.endsWith(QStringLiteral(" It undocks the fleet first.")));
        QVERIFY(PowerRules::haven(snap).tip.endsWith(QStringLiteral(" It undocks the fleet first.")));
        Dict routes = snap.get_dict("enclave_routes");
        // The first row has no name, so "Raider Enclave" is made from its faction; the second
        // shows its own name, Glasswater.
        routes.insert("found", Array{Var(Dict{{"faction", "raiders"}}), Var(Dict{{"faction", "sentries"}, {"name", "Glasswater"}})});
        snap.insert("enclave_routes", routes);
        v = PowerRules::enclaves(snap);
        QCOMPARE(v.label, QStringLiteral("Enclaves"));
        QVERIFY(v.tip.contains(QStringLiteral("to Raider Enclave, Glasswater.")));
        // Both routes are still listed, so "ready" alone must turn the button off.
        routes.insert("ready", false);
        snap.insert("enclave_routes", routes);
        QVERIFY(!PowerRules::enclaves(snap).eligible);
    }

    // Which buttons stand at rest depends on the mode. In combat Jam stays even when disabled,
    // while Relay and Dock wait even when enabled. Docked, station buttons stay and powers wait.
    // In space a power stays if it is enabled or cooling, so its cooldown remains in view.
    void buttons_at_rest_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("docked");
        QTest::addColumn<bool>("combat");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("cooling");
        QTest::addColumn<bool>("rest");
        QTest::newRow("combat: lifted, disabled") << "jam" << false << true << false << false << true;
        QTest::newRow("combat: relay waits") << "relay" << false << true << true << false << false;
        QTest::newRow("combat: dock waits") << "dock" << false << true << true << false << false;
        QTest::newRow("docked: empty deposit waits") << "deposit" << true << false << false << false << false;
        QTest::newRow("docked: deposit with cargo") << "deposit" << true << false << true << false << true;
        QTest::newRow("docked: undock") << "undock" << true << false << true << false << true;
        QTest::newRow("docked: market") << "market" << true << false << true << false << true;
        QTest::newRow("docked: a power waits") << "harden" << true << false << true << false << false;
        // Dock is the exception among disabled buttons in space: it stays, where a disabled Mark
        // that is not cooling waits.
        QTest::newRow("space: dock even disabled") << "dock" << false << false << false << false << true;
        QTest::newRow("space: disabled power waits") << "mark" << false << false << false << false << false;
        QTest::newRow("space: cooling power stays") << "mark" << false << false << false << true << true;
        QTest::newRow("space: enabled power") << "mark" << false << false << true << false << true;
    }
    void buttons_at_rest()
    {
        QFETCH(QString, id);
        QFETCH(bool, docked);
        QFETCH(bool, combat);
        QFETCH(bool, enabled);
        QFETCH(bool, cooling);
        QFETCH(bool, rest);
        QCOMPARE(PowerRules::at_rest(id, docked, combat, enabled, cooling), rest);
    }
};

QTEST_MAIN(PowerRulesTest)
#include "power_rules_test.moc"
