// The dock capsule's rules: the ship filter's taxonomy, the filtered step of the arrows and
// Tab over four berthed ships, the arrows' state and tooltips, Deposit hold, and the More
// menu's entries and tooltip.

#include "hangar/hangar_ships.h"
#include "kit/kit.h"

#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;
using Picks = HangarShips::Picks;

namespace {

// f1 (Frigate, humans), f2 (Destroyer, raiders), f3 (Frigate, raiders), f4 (Destroyer, humans).
Array fleet(int flown)
{
    // Each pair is class_id and faction. The order matters, because the expected steps below are
    // distances between these rows.
    const QList<std::pair<int, const char*>> rows{{1, "humans"}, {2, "raiders"}, {1, "raiders"}, {2, "humans"}};
    Array out;
    for (int i = 0; i < rows.size(); ++i) {
        Dict d{{"id", QStringLiteral("f%1").arg(i + 1)}, {"class_id", rows[i].first}, {"faction", rows[i].second}};
        // Only the flown row gets the key at all; -1 matches no index and leaves a fleet with
        // nothing selected.
        if (i == flown) d.insert("selected", true);
        out << Var(d);
    }
    return out;
}

// Both picks are texts, even for a class: "1" keeps the ships whose class_id is the number 1.
// "all" leaves that half of the filter open.
Picks picks(const QString& cat, const QString& sub = QStringLiteral("all"))
{
    Picks p;
    p.category = cat;
    p.sub = sub;
    return p;
}

}  // namespace

// The tests pass plain arrays and dictionaries to static functions of HangarShips and compare what
// comes back, so no hangar view or session has to be set up.
class HangarShipsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void the_taxonomy_groups_by_class()
    {
        Array ships = fleet(0);
        // Adds a class without a name of its own and a row that is no dictionary. The first makes
        // a third group, the second is passed over, hence three groups from six rows.
        ships << Var(Dict{{"class_id", 6}, {"faction", "breakers"}}) << Var("not a row");
        const Array t = HangarShips::ship_taxonomy(ships);
        QCOMPARE(t.size(), 3);
        QCOMPARE(t[0].array()[0].to_text(), QStringLiteral("1"));
        QCOMPARE(t[0].array()[1].to_text(), QStringLiteral("Frigate"));
        QCOMPARE(t[1].array()[1].to_text(), QStringLiteral("Destroyer"));
        // The fallback label is one above the class_id: 6 reads as "Class 7".
        QCOMPARE(t[2].array()[1].to_text(), QStringLiteral("Class 7"));
        // A group is an array of key, label and kinds, and each kind is again a key and a label.
        // The frigates f1 and f3 give the two kinds here.
        const Array frigate_subs = t[0].array()[2].array();
        QCOMPARE(frigate_subs.size(), 2);
        QCOMPARE(frigate_subs[0].array()[0].to_text(), QStringLiteral("humans"));
        QCOMPARE(frigate_subs[0].array()[1].to_text(), QStringLiteral("Human"));
        QCOMPARE(frigate_subs[1].array()[1].to_text(), QStringLiteral("Raider"));
        // A ship without a class stands with class 0.
        QCOMPARE(HangarShips::ship_taxonomy(Array{Dict{{"faction", "odd"}}})[0].array()[2].array()[0].array()[1].to_text(),
                 QStringLiteral("Odd"));
    }

    // The expected values are signed distances from the flown row, not row numbers, and they wrap
    // round the fleet of four. From f1 the other frigate f3 is 2 ahead and also 2 back; from f1 to
    // the human ship f4 it is 3 ahead or 1 back.
    void filtered_step_data()
    {
        QTest::addColumn<int>("flown");
        QTest::addColumn<QString>("cat");
        QTest::addColumn<QString>("sub");
        QTest::addColumn<int>("next");
        QTest::addColumn<int>("prev");
        QTest::newRow("any group") << 0 << "all" << "all" << 1 << -1;
        QTest::newRow("frigates, flying f1") << 0 << "1" << "all" << 2 << -2;
        QTest::newRow("frigates, flying f3") << 2 << "1" << "all" << 2 << -2;
        // The flown ship need not pass the filter itself: from f3 the nearest destroyers are f4,
        // one ahead, and f2, one back.
        QTest::newRow("destroyers, flying the frigate f3") << 2 << "2" << "all" << 1 << -1;
        // A step of 0 means there is no other ship to go to, whether the filter keeps just the
        // flown one, as here, or none, as in the next row.
        QTest::newRow("raider frigates keep only f3") << 2 << "1" << "raiders" << 0 << 0;
        QTest::newRow("a pick that keeps none") << 0 << "3" << "all" << 0 << 0;
        QTest::newRow("human ships, flying f1") << 0 << "all" << "humans" << 3 << -1;
    }
    void filtered_step()
    {
        QFETCH(int, flown);
        QFETCH(QString, cat);
        QFETCH(QString, sub);
        QFETCH(int, next);
        QFETCH(int, prev);
        const Array ships = fleet(flown);
        QCOMPARE(HangarShips::filtered_step(ships, picks(cat, sub), 1), next);
        QCOMPARE(HangarShips::filtered_step(ships, picks(cat, sub), -1), prev);
    }

    void no_row_selected_flies_the_first()
    {
        Array ships = fleet(-1);
        // With nothing selected the count starts at row 0, so the next frigate is f3, two rows on.
        QCOMPARE(HangarShips::filtered_step(ships, picks("1"), 1), 2);
        // An empty fleet has nothing to filter, and the asked step of 1 comes back unchanged.
        QCOMPARE(HangarShips::filtered_step(Array(), picks("1"), 1), 1);
    }

    void arrows_data()
    {
        QTest::addColumn<Array>("ships");
        QTest::addColumn<QString>("cat");
        QTest::addColumn<QString>("sub");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("next_tip");
        QTest::addColumn<QString>("prev_tip");
        // The same text is built again in arrows(), which passes it in as the reason to show when
        // the filter leaves no target. The two must stay equal, or the row that expects it fails.
        const QString empty = QStringLiteral("No ships in Frigate > Raider. Choose Any group and Any kind to see every one.");
        QTest::newRow("unfiltered") << fleet(0) << "all" << "all" << "Tab" << true
                                    << Kit::tip("Next ship", "take control of the next ship in your fleet.", "Tab")
                                    << Kit::tip("Previous ship", "take control of the ship before this one in your fleet.",
                                                "Shift+Tab");
        // Flying f3 with destroyers picked leaves f2 and f4 as targets, so the arrows stay enabled
        // and the tips speak of the ships the filter keeps.
        QTest::newRow("filtered") << fleet(2) << "2" << "all" << "Tab" << true
                                  << Kit::tip("Next ship", "take control of the next ship the filter keeps in your fleet.",
                                              "Tab")
                                  << Kit::tip("Previous ship",
                                              "take control of the ship the filter keeps before this one in your fleet.",
                                              "Shift+Tab");
        // An empty key drops the shortcut from both tips, including the "Shift+" form that the
        // previous arrow otherwise builds from it, but the arrows stay enabled.
        QTest::newRow("unbound key") << fleet(0) << "all" << "all" << "" << true
                                     << Kit::tip("Next ship", "take control of the next ship in your fleet.")
                                     << Kit::tip("Previous ship", "take control of the ship before this one in your fleet.");
        QTest::newRow("the filter keeps only the flown ship") << fleet(2) << "1" << "raiders" << "Tab" << false
                                                              << Kit::tip("Next ship", empty)
                                                              << Kit::tip("Previous ship", empty);
        // No "selected" key here either; a fleet of one disables both arrows without it.
        const Array one{Dict{{"id", 1}, {"class_id", 1}}};
        QTest::newRow("one ship") << one << "all" << "all" << "Tab" << false
                                  << Kit::tip("Next ship", "only one ship is in this fleet.")
                                  << Kit::tip("Previous ship", "only one ship is in this fleet.");
        // The size of the fleet is judged before the filter: even with a filter set, the tip gives
        // the lone ship as the reason and not the passed text.
        QTest::newRow("one ship, filtered") << one << "1" << "all" << "Tab" << false
                                            << Kit::tip("Next ship", "only one ship is in this fleet.")
                                            << Kit::tip("Previous ship", "only one ship is in this fleet.");
        QTest::newRow("none") << Array() << "all" << "all" << "Tab" << false
                              << Kit::tip("Next ship", "only one ship is in this fleet.")
                              << Kit::tip("Previous ship", "only one ship is in this fleet.");
    }
    void arrows()
    {
        QFETCH(Array, ships);
        QFETCH(QString, cat);
        QFETCH(QString, sub);
        QFETCH(QString, key);
        QFETCH(bool, enabled);
        QFETCH(QString, next_tip);
        QFETCH(QString, prev_tip);
        const QString empty = QStringLiteral("No ships in Frigate > Raider. Choose Any group and Any kind to see every one.");
        // The first argument picks the direction: true for the next ship, false for the previous
        // one.
        const HangarShips::Arrow next = HangarShips::arrow(true, ships, picks(cat, sub), key, empty);
        const HangarShips::Arrow prev = HangarShips::arrow(false, ships, picks(cat, sub), key, empty);
        QCOMPARE(next.enabled, enabled);
        QCOMPARE(prev.enabled, enabled);
        QCOMPARE(next.tip, next_tip);
        QCOMPARE(prev.tip, prev_tip);
    }

    void deposit_hold()
    {
        // The count adds the amounts and the number of items: 3 + 4 + 2 = 9. The text under "bad"
        // is no number and adds nothing.
        const Dict hold{{"hold", Dict{{"ferrite", 3}, {"scrap", 4}, {"items", Array{Dict(), Dict()}}, {"bad", "x"}}}};
        QCOMPARE(HangarShips::hold_count(hold), 9);
        QCOMPARE(HangarShips::deposit_text(9), QStringLiteral("Deposit hold (9)"));
        QCOMPARE(HangarShips::deposit_tip(9), Kit::tip("Deposit hold", "move every hold into the stash at this station."));
        QCOMPARE(HangarShips::hold_count(Dict{{"hold", Dict()}}), 0);
        // A hold that is an array instead of a dictionary counts as empty, although it has two
        // elements.
        QCOMPARE(HangarShips::hold_count(Dict{{"hold", Array{1, 2}}}), 0);
        QCOMPARE(HangarShips::deposit_text(0), QStringLiteral("Deposit hold"));
        QCOMPARE(HangarShips::deposit_tip(0), Kit::tip("Deposit hold", "the holds are empty."));
    }

    // Only a known count of 0 turns the button into "Build hull"; a snapshot without the "hangar"
    // key still reads "Deploy".
    void deploy_or_build()
    {
        QCOMPARE(HangarShips::deploy_text(Dict()), QStringLiteral("Deploy"));
        QCOMPARE(HangarShips::deploy_text(Dict{{"hangar", 2}}), QStringLiteral("Deploy"));
        QCOMPARE(HangarShips::deploy_text(Dict{{"hangar", 0}}), QStringLiteral("Build hull"));
    }

    void more_menu_data()
    {
        QTest::addColumn<Dict>("routes");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("tip");
        QTest::newRow("nothing to travel to") << Dict() << QStringList{"Deploy"} << Kit::tip("More", "Deploy a spare hull.");
        // "|" is this test's own mark for a separator entry, put in by more_menu(). The separator
        // appears only when a travel entry follows it.
        QTest::newRow("home only") << Dict{{"home", true}, {"ready", true}} << QStringList{"Deploy", "|", "Travel to Haven"}
                                   << Kit::tip("More", "Deploy a spare hull, or travel back to Haven.");
        // Found routes alone are not enough: while "ready" is false, neither the menu nor the tip
        // mentions them.
        QTest::newRow("found routes, not ready")
            << Dict{{"ready", false}, {"found", Array{Dict{{"faction", "raiders"}}, Dict{{"faction", "sentries"}}}}}
            << QStringList{"Deploy"} << Kit::tip("More", "Deploy a spare hull.");
        // Of the four found rows two become entries. The one without a name is labelled from its
        // faction, "Raider Enclave", the given name "Glasswater" wins over the faction, and the
        // empty faction and the plain text are dropped. The tip speaks of the found Enclaves even
        // though home is also open.
        QTest::newRow("found routes")
            << Dict{{"ready", true},
                    {"home", true},
                    {"found", Array{Dict{{"faction", "raiders"}}, Dict{{"faction", "sentries"}, {"name", "Glasswater"}},
                                    Dict{{"faction", ""}}, Var("x")}}}
            << QStringList{"Deploy", "|", "Travel to Haven", "Travel to Raider Enclave", "Travel to Glasswater"}
            << Kit::tip("More", "Deploy a spare hull, or travel to an Enclave you have found.");
    }
    void more_menu()
    {
        QFETCH(Dict, routes);
        QFETCH(QStringList, entries);
        QFETCH(QString, tip);
        // The functions take the whole snapshot, so the routes are wrapped under the key they are
        // read from.
        const Dict snap{{"enclave_routes", routes}};
        QStringList texts;
        for (const HangarShips::Entry& e : HangarShips::entries(snap)) texts << (e.separator ? QStringLiteral("|") : e.text);
        QCOMPARE(texts, entries);
        QCOMPARE(HangarShips::more_tip(HangarShips::routes(snap).size(), HangarShips::home(snap)), tip);
        // These checks apply only to entries that are present, so rows without travel entries pass
        // through them. As the data also holds a route to the sentries, the check on ROUTE_ID also
        // requires that the second route carries a different id from the first.
        for (const HangarShips::Entry& e : HangarShips::entries(snap)) {
            if (e.id == HangarShips::HOME_ID) QCOMPARE(e.service, QStringLiteral("enclave:home"));
            if (e.id == HangarShips::ROUTE_ID) QCOMPARE(e.service, QStringLiteral("enclave:raiders"));
            if (e.id == HangarShips::ROUTE_ID)
                QCOMPARE(e.tip, Kit::tip("Travel to Raider Enclave",
                                         "free, from this Haven: the route opened when you entered the Enclave through its "
                                         "wandering door. It undocks the fleet first."));
            if (e.id == HangarShips::DEPLOY_ID) QCOMPARE(e.service, QStringLiteral("deploy"));
        }
    }
};

QTEST_MAIN(HangarShipsTest)
#include "hangar_ships_test.moc"
