// Card menu rows and triggers, picks with the local overlay, attacks, the context order and
// the wing keys.

#include "hud/key_pick.h"
#include "hud/ship_choice.h"

#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Puts the rows under "ships" in the order given. Picks come back in snapshot order, so this order
// decides what the tests expect.
Dict fleet(QList<Dict> rows) {
    Array ships;
    for (const Dict& r : rows) ships << Var(r);
    return Dict{{"ships", Var(ships)}};
}

// The ids are compared as text because the rows hold them as numbers while pick() is handed the
// tapped id as a string. A request may therefore carry either form and still match.
QStringList ids_of(const Dict& request) {
    QStringList out;
    for (const Var& v : request.value("ships").array()) out << (v.is_int() ? QString::number(v.to_int()) : v.text());
    return out;
}

}  // namespace

// Qt Test runs every private slot here as a test of its own, and a slot with the suffix _data
// fills the table for the slot of the same name. A plain helper therefore belongs in the namespace
// above, not among the slots.
class ShipChoiceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void menu_rows() {
        // Only one of the two switches is in the row: trig_jam ticks entry 5, and entry 6 stays
        // unticked because its key is absent. The fraction 0.25 is shown as 25%.
        const Dict row{{"id", 7}, {"reinforce_at", 0.25}, {"trig_jam", true}};
        const auto rows = ShipChoice::card_menu(row, true);
        QCOMPARE(rows.size(), 7);
        QCOMPARE(rows[0].id, ShipChoice::INSPECT);
        QCOMPARE(rows[1].text, QStringLiteral("Reinforce under 25%"));
        QCOMPARE(rows[1].id, 0);
        QVERIFY(rows[5].checkable && rows[5].checked);
        QVERIFY(rows[6].checkable && !rows[6].checked);
        // The older look has no Inspect row; a missing line reads 40.
        const auto old = ShipChoice::card_menu(Dict{{"id", 7}}, false);
        QCOMPARE(old.first().text, QStringLiteral("Reinforce under 40%"));
        // An empty record gives no menu at all, not one filled with the 40% default.
        QVERIFY(ShipChoice::card_menu(Dict(), true).isEmpty());
    }

    void triggers_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<Dict>("row");
        QTest::addColumn<QString>("field");
        // The expected value stays a Var because the thresholds are floats and the switches are
        // bools. An empty field name marks a row where no request may be made.
        QTest::addColumn<Var>("value");
        // The row has no reinforce_at, so the step starts from 0.4: 0.4 + 0.1 = 0.5.
        QTest::newRow("sooner from the default") << ShipChoice::SOONER << Dict{{"id", 1}} << "reinforce_at" << Var(0.5);
        // One more tenth would pass the ceiling of 0.9, so the value is held there. The request is
        // still sent, with 0.9 in it.
        QTest::newRow("sooner at the ceiling") << ShipChoice::SOONER << Dict{{"reinforce_at", 0.9}} << "reinforce_at" << Var(0.9);
        QTest::newRow("later at zero") << ShipChoice::LATER << Dict{{"reinforce_at", 0.0}} << "reinforce_at" << Var(0.0);
        // 0.37 - 0.1 = 0.27, which rounds to 0.3, so an uneven threshold lands back on the grid of
        // tenths.
        QTest::newRow("later rounds to a tenth") << ShipChoice::LATER << Dict{{"reinforce_at", 0.37}} << "reinforce_at" << Var(0.3);
        // The row stores the switch as trig_jam but the request names it jam. The request carries
        // the new state, not an order to flip.
        QTest::newRow("jam flips") << ShipChoice::JAM << Dict{{"trig_jam", true}} << "jam" << Var(false);
        QTest::newRow("grapple flips from absent") << ShipChoice::GRAPPLE << Dict{{"id", 1}} << "grapple" << Var(true);
        QTest::newRow("inspect sends nothing") << ShipChoice::INSPECT << Dict{{"id", 1}} << "" << Var();
    }
    void triggers() {
        QFETCH(int, item);
        QFETCH(Dict, row);
        QFETCH(QString, field);
        QFETCH(Var, value);
        const Dict sent = ShipChoice::trigger(item, "7", row, ShipChoice::reinforce_ceiling(0.95));
        if (field.isEmpty()) {
            QVERIFY(sent.empty());
            return;
        }
        QCOMPARE(sent.get_text("op"), QStringLiteral("trigger"));
        QCOMPARE(sent.get_text("ship"), QStringLiteral("7"));
        // QCOMPARE allows floating-point numbers a small tolerance, which values reached by adding
        // tenths need. The other types go through Var's own comparison.
        if (value.is_float()) QCOMPARE(sent.get_float(field), value.to_float());
        else QCOMPARE(sent.value(field), value);
    }

    void ceiling() {
        QCOMPARE(ShipChoice::reinforce_ceiling(0.95), 0.9);
        QCOMPARE(ShipChoice::reinforce_ceiling(0.9), 0.9);
        QCOMPARE(ShipChoice::reinforce_ceiling(-0.3), 0.0);
        // NaN fails every ordered comparison, so a plain clamp could let it through. It has to
        // come out as the usual 0.9.
        QCOMPARE(ShipChoice::reinforce_ceiling(qQNaN()), 0.9);
    }

    // A pick request carries the whole list of picked ships, not just the change. Built from the
    // bare snapshot, the second tap would send 102 and 103 and so lose 101.
    void two_quick_picks_keep_both() {
        const Dict snap = fleet({Dict{{"id", 101}}, Dict{{"id", 102}}, Dict{{"id", 103}, {"picked", true}}});
        ShipChoice::Pending pending;
        const Dict first = ShipChoice::pick(pending.overlay(snap), "101");
        QCOMPARE(ids_of(first), (QStringList{"101", "103"}));
        pending.note_pick(first);
        // The snapshot has not caught up: the second tap builds on the first.
        const Dict second = ShipChoice::pick(pending.overlay(snap), "102");
        QCOMPARE(ids_of(second), (QStringList{"101", "102", "103"}));
        pending.note_pick(second);
        // Once the snapshot shows the picks, the overlay drops out.
        const Dict caught = fleet({Dict{{"id", 101}, {"picked", true}}, Dict{{"id", 102}, {"picked", true}},
                                   Dict{{"id", 103}, {"picked", true}}});
        // The overlay is asked first because meeting a snapshot that agrees is what clears the
        // pending picks; empty() then shows that nothing was left behind.
        QVERIFY(pending.overlay(caught).same(caught));
        QVERIFY(pending.empty());
        // Unpicking keeps the others in snapshot order.
        QCOMPARE(ids_of(ShipChoice::pick(caught, "102")), (QStringList{"101", "103"}));
    }

    // Each request holds an absolute threshold, so both taps must not start from 0.4. Through the
    // overlay they go 0.4 to 0.5 to 0.6; from the bare snapshot both would ask for 0.5.
    void two_quick_sooners_add_up() {
        const Dict snap = fleet({Dict{{"id", 5}, {"reinforce_at", 0.4}}});
        ShipChoice::Pending pending;
        const double ceiling = ShipChoice::reinforce_ceiling(0.95);
        Dict a = ShipChoice::trigger(ShipChoice::SOONER, "5", ShipChoice::ship_row(pending.overlay(snap), "5"), ceiling);
        pending.note_trigger(a);
        Dict b = ShipChoice::trigger(ShipChoice::SOONER, "5", ShipChoice::ship_row(pending.overlay(snap), "5"), ceiling);
        QCOMPARE(a.get_float("reinforce_at"), 0.5);
        QCOMPARE(b.get_float("reinforce_at"), 0.6);
        pending.note_trigger(b);
        // This 0.6 is written directly while the pending one was reached in steps of a tenth. The
        // two must count as equal, or the overlay would never let go.
        const Dict caught = fleet({Dict{{"id", 5}, {"reinforce_at", 0.6}}});
        QVERIFY(pending.overlay(caught).same(caught));
        QVERIFY(pending.empty());
    }

    void quick_wing_steps_add_up() {
        // All three wings have a ship present, so the cycle can stop at each. The selection is
        // passed as a Var because a snapshot may hold it as a list or as a single text.
        auto with_sel = [](const Var& sel) {
            Dict wings;
            for (const char* slot : {"1", "2", "3"}) wings.insert(slot, Dict{{"present", 1}});
            return Dict{{"fleet", Dict{{"wings", wings}, {"wing_sel", sel}}}};
        };
        const Dict snap = with_sel(Var(Array{Var("1")}));
        ShipChoice::Pending pending;
        // One press of the cycle key: the next wing is read from the overlaid snapshot, but the
        // ask is noted against the snapshot as it came, so later answers can be told apart from
        // what was shown before.
        auto step = [&](const Dict& shown) {
            const QString slot = *KeyPick::next_wing(pending.overlay(shown), 1);
            pending.note_wing(Dict{{"op", "wing_select"}, {"slot", slot}}, shown);
            return slot;
        };
        // Three steps before the snapshot moves: 1 -> 2 -> 3 -> the main body.
        QCOMPARE(step(snap), QStringLiteral("2"));
        // The snapshot still says wing 1. The step reaches 3 only because the ask for 2 is already
        // laid over it.
        QCOMPARE(step(snap), QStringLiteral("3"));
        // The first answer comes: the later asks still stand.
        QCOMPARE(step(with_sel(Var(Array{Var("2")}))), QStringLiteral("0"));
        // Wing 3 answers the second ask, while the third, for the main body, is still open. The
        // overlay therefore shows an empty selection, not 3.
        QCOMPARE(pending.overlay(with_sel(Var(Array{Var("3")}))).get_dict("fleet").get_array("wing_sel"), Array());
        // The last ask shown: the overlay drops out.
        const Dict caught = with_sel(Var(Array()));
        QVERIFY(pending.overlay(caught).same(caught));
        QVERIFY(pending.empty());
        // A selection the cycle never asked for (a wing key) drops what is left at once.
        QCOMPARE(step(caught), QStringLiteral("1"));
        // The only open ask is for wing 1, so 3 can't be a late answer to it. Holding on to the
        // ask would hide the selection that was really made. Here it comes as plain text, not a
        // list.
        const Dict other = with_sel(Var("3"));
        QVERIFY(pending.overlay(other).same(other));
        QVERIFY(pending.empty());
    }

    // Every form of wing_select shows as asked: a listed clear, an added wing, one slot.
    void wing_selections_as_asked_data() {
        QTest::addColumn<Dict>("request");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("clear") << Dict{{"op", "wing_select"}, {"slots", Var(Array())}} << QStringList();
        QTest::newRow("add") << Dict{{"op", "wing_select"}, {"slot", "3"}, {"add", true}} << QStringList{"1", "3"};
        // Adding a wing that is already selected must not list it twice.
        QTest::newRow("add a picked one") << Dict{{"op", "wing_select"}, {"slot", "1"}, {"add", true}} << QStringList{"1"};
        QTest::newRow("one") << Dict{{"op", "wing_select"}, {"slot", "2"}} << QStringList{"2"};
        // Slot "0" means the main body and shows as an empty selection, the same result as the
        // empty slots list in the first row.
        QTest::newRow("all") << Dict{{"op", "wing_select"}, {"slot", "0"}} << QStringList();
    }
    void wing_selections_as_asked() {
        QFETCH(Dict, request);
        QFETCH(QStringList, shown);
        // Only wings 1 and 3 exist here, yet the row that asks for wing 2 expects to see 2: the
        // overlay shows the ask without checking it against the wings.
        const Dict wings{{"1", Dict{{"present", 1}}}, {"3", Dict{{"present", 1}}}};
        const Dict snap{{"fleet", Dict{{"wings", wings}, {"wing_sel", Var(Array{Var("1")})}}}};
        ShipChoice::Pending pending;
        pending.note_wing(request, snap);
        QStringList got;
        for (const Var& v : pending.overlay(snap).get_dict("fleet").get_array("wing_sel")) got << v.text();
        QCOMPARE(got, shown);
    }

    void attacks() {
        // The lock on c9 is what turns an attack on c9 into "stand"; c4 is not locked, so attacks
        // on it go out as asked.
        const Dict active{{"id", 1}, {"lock_target", "c9"}};
        auto a = ShipChoice::attack(active, "c4", false, QString());
        QCOMPARE(a.request, (Dict{{"op", "attack"}, {"target", "c4"}}));
        a = ShipChoice::attack(active, "c4", true, QString());
        QCOMPARE(a.request, (Dict{{"op", "attack"}, {"target", "c4"}, {"solo", true}}));
        // A second Attack on the locked target stops firing.
        QCOMPARE(ShipChoice::attack(active, "c9", false, QString()).request, (Dict{{"op", "stand"}}));
        // Another wing's sector: the wing focuses; a solo attack is refused with a line.
        a = ShipChoice::attack(active, "c4", false, "2");
        QCOMPARE(a.request, (Dict{{"op", "wing_focus"}, {"target", "c4"}, {"wings", Var(Array{Var("2")})}}));
        a = ShipChoice::attack(active, "c4", true, "2");
        QVERIFY(a.request.empty());
        QCOMPARE(a.error, QStringLiteral("Your active ship fires only in its own sector. Esc returns to it."));
        QCOMPARE(ShipChoice::hold(true), (Dict{{"op", "stand"}, {"solo", true}}));
    }

    void context_order_data() {
        QTest::addColumn<Dict>("snap");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("moves");
        // Puts the row on cell 4, 5, the same cell that context_order() is asked about below.
        auto npc = [](Dict row) {
            row.insert("cell", Var(Array{Var(4), Var(5)}));
            return Var(row);
        };
        QTest::newRow("empty cell moves") << Dict{{"npcs", Var(Array{})}} << "" << true;
        // Two raiders share the cell, and the first in the list becomes the target. Neither has a
        // relation, so a row that is no pilot or station needs none to count as one.
        QTest::newRow("raider is the target") << Dict{{"npcs", Var(Array{npc({{"id", "r1"}}), npc({{"id", "r2"}})})}} << "r1" << false;
        QTest::newRow("friendly pilot and a station move")
            << Dict{{"npcs", Var(Array{npc({{"id", "p1"}, {"pilot", true}, {"relation", "friendly"}}),
                                       npc({{"id", "s1"}, {"station", true}})})}}
            << "" << true;
        QTest::newRow("hostile pilot is the target")
            << Dict{{"npcs", Var(Array{npc({{"id", "p2"}, {"pilot", true}, {"relation", "hostile"}})})}} << "p2" << false;
    }
    void context_order() {
        QFETCH(Dict, snap);
        QFETCH(QString, focus);
        QFETCH(bool, moves);
        const auto got = ShipChoice::context_order(snap, 4, 5);
        // The result can be missing altogether, so this check must come before the reads through
        // it; a failed QVERIFY leaves the test at once.
        QVERIFY(got);
        QCOMPARE(got->focus, focus);
        QCOMPARE(!got->move.empty(), moves);
        if (moves) QCOMPARE(got->move, (Dict{{"op", "move"}, {"goal", Var(Array{Var(4), Var(5)})}}));
    }
    // Docked, there is no result at all, which differs from a result that has no target and only a
    // move.
    void context_order_docked() { QVERIFY(!ShipChoice::context_order(Dict{{"docked", true}}, 4, 5)); }

    void wings() {
        QCOMPARE(ShipChoice::wing_requests("0", "view"), (QList<Dict>{Dict{{"op", "wing_select"}, {"slot", "0"}}}));
        QCOMPARE(ShipChoice::wing_requests("2", "assign"), (QList<Dict>{Dict{{"op", "wing_set"}, {"slot", "2"}}}));
        QCOMPARE(ShipChoice::wing_requests("2", "add"),
                 (QList<Dict>{Dict{{"op", "wing_select"}, {"slot", "2"}, {"add", true}}}));
        QCOMPARE(ShipChoice::wing_requests("3", "select"), (QList<Dict>{Dict{{"op", "wing_select"}, {"slot", "3"}}}));
        // Times are in milliseconds. A second tap of the same number pairs up after 399 ms but not
        // after 401, and a different number starts a new pair of its own.
        ShipChoice::WingTaps taps;
        QVERIFY(!taps.tap(2, 1000));
        QVERIFY(taps.tap(2, 1399));
        QVERIFY(!taps.tap(2, 1799 + 1));  // 401 ms after the last
        QVERIFY(!taps.tap(3, 1900));      // another number
        QVERIFY(taps.tap(3, 2000));
    }
};

// No application object is made, as these tests work on plain values. A test that needs widgets
// would need QTEST_MAIN instead.
QTEST_APPLESS_MAIN(ShipChoiceTest)
#include "ship_choice_test.moc"
