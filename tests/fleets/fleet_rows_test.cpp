// The pure rules of ship and contact rows: derived keys, names as plain text, wing ranks,
// losses against the kit's slack, and the words the cards build from a row.

#include "fleets/card_words.h"
#include "fleets/fleet_text.h"
#include "fleets/ship_rows.h"
#include "kit/kit.h"
#include "kit/palette.h"

#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// The rows below write their stamps as offsets from this fixed time, so the seconds left come out
// exact: NOW + 1.5 reads as 1.5.
constexpr double NOW = 1'000'000.0;

Var cell(int c, int r) { return Var(Array{Var(c), Var(r)}); }

// A minimal ship row. It leaves out custom_name, wing and in_space, so a test that needs one of
// these inserts it, and the label falls back to the name "Hull".
Dict ship_at(const QString& id, int c, int r) { return Dict{{"id", id}, {"name", "Hull"}, {"cell", cell(c, r)}}; }

}  // namespace

// Checks the rules in ShipRows, FleetText and CardWords by passing hand-built rows to them and
// comparing the result. Most tests pair a _data slot, which lists the cases, with a slot of the
// same name that runs once per case. The only state they share is the kit's test clock, which is
// set before and reset after each case.
class FleetRowsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init before and cleanup after each data row, also when the row fails, so the
    // pinned time does not carry over to the next case.
    void init() { Kit::test_now = NOW; }
    void cleanup() { Kit::test_now = 0.0; }

    // Every derived key of a ship row, over a snapshot that exercises each rule.
    void ship_keys_data()
    {
        // This is the position in the derived list, not in the input. The text row at input
        // position 4 is dropped, so the row x0 moves from input position 5 to 4.
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("label");
        // A value streamed into a row must have exactly the column's type, hence the qint64 casts
        // in the rows.
        QTest::addColumn<qint64>("key");
        QTest::addColumn<bool>("beacon_ready");
        QTest::addColumn<bool>("contact");
        QTest::newRow("custom name wins") << 0 << "Nightjar" << qint64(1) << false << true;
        // This ship shares cell 5,5 with the npc just as the first one does; in_space being false
        // is what keeps its contact key false.
        QTest::newRow("name; berthed ship in a contact cell") << 1 << "Hull" << qint64(2) << false << false;
        QTest::newRow("no name; a Dreadnought with a beacon") << 2 << "Ship" << qint64(3) << true << false;
        QTest::newRow("row without id keeps no number") << 3 << "Ship" << qint64(-1) << false << false;
        // Index 10 is x6. The keys run a 1, b 2, c 3, then x0 4 up to x5 9, and x6 as the tenth
        // wraps to 0. If the row without an id used up a number, the 0 would fall on x5 instead.
        QTest::newRow("the tenth numbered ship is 0") << 10 << "Hull" << qint64(0) << false << false;
    }
    void ship_keys()
    {
        QFETCH(int, index);
        Array ships;
        Dict a = ship_at("a", 5, 5);
        a.insert("custom_name", QStringLiteral("Night\u202Ejar\n"));
        Dict b = ship_at("b", 5, 5);
        b.insert("in_space", false);
        Dict c{{"id", "c"}, {"dreadnought", true}, {"cell", cell(1, 1)}};
        // Two malformed entries that are treated differently: the empty dict stays in the result
        // as an unnumbered row, while the text is left out.
        ships << Var(a) << Var(b) << Var(c) << Var(Dict{}) << Var("not a row");
        for (int i = 0; i < 8; ++i) ships << Var(ship_at(QStringLiteral("x%1").arg(i), 2, 2));
        const Dict snap{{"ships", Var(ships)},
                        {"npcs", Var(Array{Var(Dict{{"id", "n"}, {"cell", cell(5, 5)}})})},
                        {"materials", Var(Dict{{"beacon_sentries", 1}})}};
        const Array rows = ShipRows::derive_ships(snap);
        QCOMPARE(rows.size(), 12);  // the text row is skipped
        const Dict row = rows[index].to_dict();
        QFETCH(QString, label);
        QFETCH(qint64, key);
        QFETCH(bool, beacon_ready);
        QFETCH(bool, contact);
        QCOMPARE(row.get_text("label"), label);
        // With -1 as the default, a row that has no key cannot be mistaken for the tenth ship,
        // whose key really is 0.
        QCOMPARE(row.get_int("key", -1), key);
        QCOMPARE(row.get_bool("beacon_ready"), beacon_ready);
        QCOMPARE(row.get_bool("contact"), contact);
    }

    void contact_keys_data()
    {
        QTest::addColumn<Dict>("active");
        QTest::addColumn<Dict>("row");
        QTest::addColumn<QString>("tracked");
        QTest::addColumn<bool>("marked");
        QTest::addColumn<bool>("locking");
        QTest::addColumn<double>("my_lock_total");  // -1: the key is removed
        // The npc arrives with lock keys of its own, so each case shows whether they are replaced
        // or removed. A total of 9.0 in the result would mean that a stale value got through.
        const Dict npc{{"id", "n1"}, {"my_lock_at", 5.0}, {"my_lock_total", 9.0}};
        QTest::newRow("locked by the active ship, lock time from lock")
            << Dict{{"lock_target", "n1"}, {"lock_at", NOW + 1}, {"lock", 3.0}} << npc << "" << true << true << 3.0;
        // The active ship gives no lock duration here, so the total becomes the default 2.0 and
        // not the npc's own 9.0.
        QTest::newRow("lock_total before lock; default 2")
            << Dict{{"lock_target", "n1"}} << npc << "" << true << true << 2.0;
        // Tracking alone sets marked but not locking, and it does not keep the old lock total.
        QTest::newRow("tracked only: stale lock keys removed") << Dict{{"lock_target", "other"}} << npc << "n1" << true
                                                               << false << -1.0;
        QTest::newRow("neither") << Dict{} << npc << "zz" << false << false << -1.0;
        QTest::newRow("numeric ids compare as text")
            << Dict{{"lock_target", 7}} << Dict{{"id", 7}} << "" << true << true << 2.0;
    }
    void contact_keys()
    {
        QFETCH(Dict, active);
        QFETCH(Dict, row);
        QFETCH(QString, tracked);
        const Dict out = ShipRows::derive_contact(row, active, tracked);
        QTEST(out.get_bool("marked"), "marked");
        QTEST(out.get_bool("locking"), "locking");
        QFETCH(double, my_lock_total);
        // The absence of the key is checked by itself, because reading a missing total as a number
        // would not tell it from a total of zero.
        QCOMPARE(out.contains("my_lock_total"), my_lock_total >= 0);
        if (my_lock_total >= 0) QCOMPARE(out.get_float("my_lock_total"), my_lock_total);
    }

    void allied_pilots_get_no_contact_keys()
    {
        // The ally is both the lock target and the tracked id, so either would mark an ordinary
        // contact. Comparing the whole row proves that no key was added, not even one set to
        // false.
        const Dict ally{{"id", "p"}, {"pilot", true}, {"relation", "fireteam"}};
        const Dict out = ShipRows::derive_contact(ally, Dict{{"lock_target", "p"}}, "p");
        QCOMPARE(out, ally);
    }

    void tracked_contact_follows_the_viewed_wing()
    {
        const Dict snap{{"track", Var(Dict{{"id", "t"}})},
                        {"fleet", Var(Dict{{"wings", Var(Dict{{"2", Var(Dict{{"focus", "w2"}})}})}})}};
        // An empty wing means no wing is being viewed, and the snapshot's own track applies. For a
        // viewed wing its focus counts, and wing 3, which has no entry, gives an empty id and does
        // not fall back to "t".
        QCOMPARE(ShipRows::tracked_id(snap, QString()), QStringLiteral("t"));
        QCOMPARE(ShipRows::tracked_id(snap, "2"), QStringLiteral("w2"));
        QCOMPARE(ShipRows::tracked_id(snap, "3"), QString());
    }

    void names_are_plain_text_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("shown");
        QTest::newRow("bidi override and isolate") << QStringLiteral("\u202Eabc\u2066d\u2069") << "abcd";
        // Only the escape character itself goes; the "[31m" after it is printable and stays. The
        // tab is removed without a space in its place, so "c" and "d" join.
        QTest::newRow("control and line separator") << QStringLiteral("a\x1b[31mb\u2028c\td") << "a[31mbcd";
        QTest::newRow("marks and blanks") << QStringLiteral("  \u200Fname\u200E  ") << "name";
        QTest::newRow("markup stays text") << "<b>bold</b>" << "<b>bold</b>";
    }
    // The second check marks its row as a pilot, because a contact with neither that nor a detail
    // level would be named "Contact" whatever its name holds.
    void names_are_plain_text()
    {
        QFETCH(QString, raw);
        QTEST(FleetText::plain(raw), "shown");
        // Contact names come through the same rule.
        QTEST(ShipRows::contact_name(Dict{{"pilot", true}, {"name", raw}}), "shown");
    }

    void contact_names_need_a_scan()
    {
        QCOMPARE(ShipRows::contact_name(Dict{{"name", "Raider"}}), QStringLiteral("Contact"));
        QCOMPARE(ShipRows::contact_name(Dict{{"name", "Raider"}, {"detail", 1}}), QStringLiteral("Raider"));
        // Once a contact is scanned, its label takes precedence over its name.
        QCOMPARE(ShipRows::contact_name(Dict{{"name", "R"}, {"label", "L"}, {"detail", 2}}), QStringLiteral("L"));
        QCOMPARE(ShipRows::relation(Dict{{"pilot", true}}), QStringLiteral("neutral"));
        QCOMPARE(ShipRows::relation(Dict{}), QStringLiteral("npc"));
    }

    void wing_rank_data()
    {
        // The column holds a Var because a wing can come as text or as a number, and both must
        // give the same kind of rank.
        QTest::addColumn<Var>("wing");
        QTest::addColumn<int>("rank");
        QTest::newRow("missing") << Var() << 0;
        QTest::newRow("text 2") << Var("2") << 2;
        QTest::newRow("not an integer") << Var("x") << 0;
        QTest::newRow("above 4") << Var("7") << 4;
        QTest::newRow("below 0") << Var("-3") << 0;
        QTest::newRow("a number") << Var(3) << 3;
    }
    void wing_rank()
    {
        QFETCH(Var, wing);
        Dict row;
        // A null Var leaves the key out altogether, so the "missing" case tests an absent wing,
        // not a null one.
        if (!wing.is_null()) row.insert("wing", wing);
        QTEST(ShipRows::wing_rank(row), "rank");
    }

    void wing_order_keeps_order_within_a_wing()
    {
        Array rows;
        // Each id is the row's input position, since the size is read before the row is appended.
        // The ranks are 2, 0, 1, 2, 0, 1, with "x" counting as 0, so a stable sort gives 1, 4,
        // then 2, 5, then 0, 3.
        for (const char* w : {"2", "0", "1", "2", "x", "1"}) rows << Var(Dict{{"wing", w}, {"id", QString::number(rows.size())}});
        QStringList ids;
        for (const Var& v : ShipRows::wing_order(rows)) ids << v.to_dict().get_text("id");
        QCOMPARE(ids, (QStringList{"1", "4", "2", "5", "0", "3"}));
    }

    // One slack rule wherever a loss is judged: the kit's max(0.5, 1 % of the new capacity),
    // with or without pool_t.
    void hits_use_the_kit_slack_data()
    {
        QTest::addColumn<Dict>("old_row");
        QTest::addColumn<Dict>("new_row");
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("hit");
        // The slack is 1 % of 200, so 2. A loss of 3 exceeds it and is reported in full, without
        // the slack taken off.
        QTest::newRow("hull loss above 1 %") << Dict{{"hull", 100.0}, {"hull_max", 200.0}}
                                             << Dict{{"hull", 97.0}, {"hull_max", 200.0}} << "hull" << 3.0;
        QTest::newRow("hull loss of exactly the slack") << Dict{{"hull", 100.0}, {"hull_max", 200.0}}
                                                        << Dict{{"hull", 98.0}, {"hull_max", 200.0}} << "hull" << 0.0;
        // The slack is 0.5 here, as 1 % of 10 is only 0.1, and the loss of 0.4 stays under it.
        QTest::newRow("tiny row without pool_t: no 0.01 slack")
            << Dict{{"hull", 10.0}, {"hull_max", 10.0}} << Dict{{"hull", 9.6}, {"hull_max", 10.0}} << "hull" << 0.0;
        QTest::newRow("small capacity: slack 0.5") << Dict{{"hull", 10.0}} << Dict{{"hull", 9.4}} << "hull" << 0.6;
        // The old shield is first brought forward to the new stamp: 40 plus 2 a second over 10
        // seconds is 60, and the fall to 50 is a hit of 10. Comparing the raw values would show a
        // gain.
        QTest::newRow("shield regenerated to the stamp before the fall")
            << Dict{{"shield", 40.0}, {"shield_rate", 2.0}, {"shield_max", 100.0}, {"pool_t", NOW - 10}}
            << Dict{{"shield", 50.0}, {"shield_max", 100.0}, {"pool_t", NOW}} << "shield" << 10.0;
        // The refill stamp has passed, so the old hull counts as 100 and not 10, and 80 is a loss
        // of 20.
        QTest::newRow("refill came due: old hull was full")
            << Dict{{"hull", 10.0}, {"hull_max", 100.0}, {"refill_at", NOW - 1}}
            << Dict{{"hull", 80.0}, {"hull_max", 100.0}} << "hull" << 20.0;
        // A pool that is absent from the new row is unknown, not zero, so no loss of 10 is
        // reported.
        QTest::newRow("new row without the pool") << Dict{{"hull", 10.0}} << Dict{} << "hull" << 0.0;
    }
    void hits_use_the_kit_slack()
    {
        QFETCH(Dict, old_row);
        QFETCH(Dict, new_row);
        QFETCH(QString, key);
        QFETCH(double, hit);
        // Both sides are rounded to thousandths, because 10.0 minus 9.4 is not exactly 0.6 in
        // binary.
        QCOMPARE(qRound(ShipRows::hit(old_row, new_row, key) * 1000), qRound(hit * 1000));
    }

    void live_lock_values()
    {
        // my_lock_at takes precedence over lock_at when a row has both, and a stamp that is not a
        // number leaves 0 seconds.
        QCOMPARE(ShipRows::lock_left(Dict{{"my_lock_at", NOW + 1.5}, {"lock_at", NOW + 9}}), 1.5);
        QCOMPARE(ShipRows::lock_left(Dict{{"lock_at", NOW + 9}}), 9.0);
        QCOMPARE(ShipRows::lock_left(Dict{{"lock_at", "soon"}}), 0.0);
        QVERIFY(ShipRows::locked(Dict{{"locking", true}}));
        // A maximum of zero gives 0 instead of a division by zero, and 5 of 4 is capped at 1.
        QCOMPARE(ShipRows::ratio(5, 0), 0.0);
        QCOMPARE(ShipRows::ratio(5, 4), 1.0);
    }

    // "Snare ready" is for contacts that are not allied: friendly and fireteam pilots never.
    void snare_ready_data()
    {
        QTest::addColumn<Dict>("row");
        // An empty text stands for a contact that gets no state word at all.
        QTest::addColumn<QString>("state");
        QTest::newRow("hostile pilot") << Dict{{"pilot", true}, {"relation", "hostile"}, {"snare_ready", true}} << "SNARE READY";
        QTest::newRow("npc") << Dict{{"snare_ready", true}} << "SNARE READY";
        QTest::newRow("friendly pilot") << Dict{{"pilot", true}, {"relation", "friendly"}, {"snare_ready", true}} << "";
        QTest::newRow("fireteam pilot") << Dict{{"pilot", true}, {"relation", "fireteam"}, {"snare_ready", true}} << "";
        QTest::newRow("snared before spooling")
            << Dict{{"snared", true}, {"spool", true}, {"spool_at", NOW + 3}} << "! SNARED";
        QTest::newRow("spooling by an edge") << Dict{{"spool", true}, {"spool_at", NOW + 3}, {"spool_edge", 2}}
                                             << "SPOOLING NW";
        // The 1.24 seconds left are shown with one decimal, and the lock word hides the snared
        // one.
        QTest::newRow("lock rules first") << Dict{{"my_lock_at", NOW + 1.24}, {"snared", true}} << "LOCK 1.2 s";
        QTest::newRow("damage word last") << Dict{{"damage", "mixed"}} << "SPLIT";
    }
    void snare_ready()
    {
        QFETCH(Dict, row);
        const auto w = CardWords::contact_state(row, QColor());
        // The result can be empty, so it is tested before its text is read.
        QTEST(w ? w->text : QString(), "state");
    }

    void status_tags_data()
    {
        QTest::addColumn<Dict>("row");
        // The lists are compared in order, so these cases also fix the sequence in which the tags
        // appear: RECHARGE, for example, comes before BURN.
        QTest::addColumn<QStringList>("tags");
        QTest::newRow("timed marks and powers")
            << Dict{{"marked_at", NOW + 5}, {"spoofed_at", NOW + 3}, {"harden_at", NOW + 4}, {"harden_type", "phase"},
                    {"powers", Var(Dict{{"recharge", Var(Dict{{"on", true}})}})}, {"burn_at", NOW + 2}}
            << QStringList{"MARKED 5", "SPOOFED 3", "HARDENED 4", "RECHARGE", "BURN 2"};
        QTest::newRow("drains") << Dict{{"painted_at", NOW + 4}, {"drained", 1}, {"drain_on", true}}
                                << QStringList{"PAINTED 4", "BEING DRAINED", "DRAIN"};
        // Rates are shown with one decimal, so 6 becomes 6.0, while the share of 14.2 is rounded
        // to a whole percent. The sign before a rate is U+2212, not a hyphen.
        QTest::newRow("fields")
            << Dict{{"canopy_on", true}, {"canopy_rate", 6}, {"spine_links", 3}, {"spine_rate", 4.5}, {"rib_state", "linked"},
                    {"rib_share", 14.2}}
            << QStringList{QStringLiteral("CANOPY \u22126.0/s"), QStringLiteral("SPINE \u00b7 3 LINKED \u22124.5/s"), "SPINE 14%"};
        // A paused spine shows the reason in place of its link count and rate.
        QTest::newRow("paused spine, no anchor")
            << Dict{{"spine_links", 2}, {"spine_pause", "floor"}, {"rib_state", "none"}, {"canopy_cover", true}}
            << QStringList{"UNDER CANOPY", QStringLiteral("SPINE \u00b7 BELOW FLOOR"), QStringLiteral("RIB \u00b7 NO ANCHOR")};
        QTest::newRow("a stamp sent as text ticks nothing") << Dict{{"jam_at", "5"}, {"siege_at", 0}} << QStringList{};
    }
    void status_tags()
    {
        QFETCH(Dict, row);
        QStringList texts;
        for (const CardWords::Tag& t : CardWords::status_tags(row)) texts << t.text;
        QTEST(texts, "tags");
    }

    void role_words()
    {
        // Being berthed outranks the first flag, which by itself gives POWERS in the next check.
        QCOMPARE(CardWords::role(Dict{{"in_space", false}}, true, false, false), QStringLiteral("BERTHED"));
        QCOMPARE(CardWords::role(Dict{}, true, false, false), QStringLiteral("POWERS"));
        QCOMPARE(CardWords::role(Dict{{"order", Var(Dict{{"kind", "regroup"}})}, {"wing", "2"}, {"stance", "passive"}}, false,
                                 false, false),
                 QStringLiteral("W2 \u00b7 GATHER \u00b7 HOLD FIRE"));
        // An order that is not a dict is passed over without failing, and the second flag gives
        // FOLLOW alone, without the wing prefix.
        QCOMPARE(CardWords::role(Dict{{"order", "not a dict"}, {"wing", "2"}}, false, true, false), QStringLiteral("FOLLOW"));
    }
};

// These tests create no widgets, so a core application is enough and no display is needed. A test
// that builds a widget would need QTEST_MAIN.
QTEST_GUILESS_MAIN(FleetRowsTest)
#include "fleet_rows_test.moc"
