// The fitting sheet's rules without widgets: where modules go, which groups and kinds a tray
// shows, orphans, the tray's shape, the stash strip's view and tab pick, the ship head's words
// and enabled states, and the drag payloads a drop accepts.

#include "engine/json.h"
#include "fitting/fit_drag.h"
#include "fitting/head_rules.h"
#include "fitting/stash_view.h"
#include "fitting/tray_shape.h"
#include "fitting/well_rules.h"
#include "kit/kit.h"

#include <QMimeData>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;


namespace {

// Broken JSON gives an empty Dict instead of a crash, so a typing slip in a table row shows up as
// a failed comparison.
Dict obj(const char* json)
{
    auto d = engine::json::parse_object(QByteArray(json));
    return d ? *d : Dict();
}

// The family key is left out altogether when empty, so the rule sees an item that has no family,
// not one with an empty family.
Var item(const QString& slot, const QString& family = QString())
{
    Dict d{{"slot", slot}};
    if (!family.isEmpty()) d.insert("family", family);
    return Var(d);
}

// The defaults let a row state only what its case needs. Class 0 and tab t1 are values that the
// filter and sort cases below rely on.
Var row(const QString& id, const QString& slot, const QString& name, const QString& grade = "Common", int cls = 0,
        const QString& tab = "t1", double quality = 0, const QString& faction = "humans")
{
    return Var(Dict{{"id", id}, {"slot", slot}, {"name", name}, {"grade", grade}, {"class_id", cls}, {"tab", tab},
                    {"quality", quality}, {"faction", faction}});
}

// Keeps the order of the view, so comparing the result checks the sorting as well as the
// filtering. The item is the second half of each pair.
QStringList ids(const QList<StashSort::SortRow>& view)
{
    QStringList out;
    for (const auto& r : view) out << r.second.get_text("id");
    return out;
}

}  // namespace

class FittingRulesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // ---- wells ----
    void well_of_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("well");
        // A layout counts as typed when it has keys such as defence, offence or utility, even with
        // a count of 0. The same salvager goes to "system" in an untyped layout and to "weapon" in
        // a typed one.
        QTest::newRow("salvager untyped") << "salvager" << "" << R"({"system": 1})" << "system";
        QTest::newRow("salvager typed") << "salvager" << "" << R"({"defence": 1, "offence": 0, "utility": 1})" << "weapon";
        QTest::newRow("mobility typed") << "mobility" << "" << R"({"defence": 1, "offence": 0, "utility": 1})" << "utility";
        QTest::newRow("jam untyped") << "jam" << "" << R"({"system": 2})" << "system";
        QTest::newRow("miner untyped") << "miner" << "" << R"({"weapon": 1})" << "weapon";
        // The rule gives the module's own name when an untyped layout has no place for it. No well
        // bears that name, which is how a hardener becomes an orphan in the orphans test.
        QTest::newRow("hardener untyped") << "hardener" << "" << R"({"weapon": 1})" << "hardener";
        // A scanner follows the layout's keys: its own well where there is a scanner key,
        // otherwise utility, as in the next row.
        QTest::newRow("scanner typed with key") << "scanner" << "" << R"({"utility": 1, "scanner": 1})" << "scanner";
        QTest::newRow("scanner typed no key") << "scanner" << "" << R"({"utility": 1})" << "utility";
        // An unknown kind is placed by its family, so "gun" leads to the weapon well. Without a
        // family, the unknown name comes back unchanged, as in the next row.
        QTest::newRow("gun family typed") << "odd_kind" << "gun" << R"({"offence": 1})" << "weapon";
        QTest::newRow("unknown typed") << "odd_kind" << "" << R"({"offence": 1})" << "odd_kind";
    }
    void well_of()
    {
        QFETCH(QString, slot);
        QFETCH(QString, family);
        QFETCH(QString, layout);
        QFETCH(QString, well);
        QCOMPARE(WellRules::well_of(item(slot, family), obj(layout.toUtf8().constData())), well);
    }

    void groups_and_counts()
    {
        // A typed layout shows only groups with wells; an untyped one always all three.
        auto titles = [](const Dict& layout) {
            // Reduces the groups to their titles, in the order in which the tray shows them.
            QStringList t;
            for (const auto& g : WellRules::groups_for(layout)) t << g.title;
            return t;
        };
        // Offence has the typed key but 0 wells, so its group is left out, and no Weapons group
        // appears because the layout has no weapon wells.
        QCOMPARE(titles(obj(R"({"defence": 1, "offence": 0, "utility": 1})")), (QStringList{"Defense", "Utility"}));
        // The zeros for system and scanner do not hide their groups here: an untyped layout keeps
        // its three groups whatever the counts are.
        QCOMPARE(titles(obj(R"({"system": 0, "scanner": 0, "weapon": 1})")), (QStringList{"Weapons", "Systems", "Hull fittings"}));
        // Counts from the server are whole and held to the well limit; broken ones read 0.
        const Dict layout = WellRules::layout_of(Var(obj(R"({"slots": {"weapon": 1e12, "drive": -4, "armor": "3", "hold": 2.7}})")));
        // 1e12 is far past the limit and is cut down to WELL_MAX, so a wild number cannot make the
        // tray build that many wells.
        QCOMPARE(WellRules::count(layout, "weapon"), WellRules::WELL_MAX);
        QCOMPARE(WellRules::count(layout, "drive"), 0);
        // A number inside a string is not converted: "3" reads as 0, not 3.
        QCOMPARE(WellRules::count(layout, "armor"), 0);
        // Fractions are cut off, not rounded: 2.7 gives 2.
        QCOMPARE(WellRules::count(layout, "hold"), 2);
        // A row without slots has one well of each untyped key.
        const Dict fallback = WellRules::layout_of(Var(Dict{{"id", "s1"}}));
        // These seven keys are the whole fallback checked here. Hardener and thruster are not
        // among them, which the untyped orphan case depends on.
        for (const char* k : {"weapon", "drive", "system", "armor", "shield", "hold", "scanner"}) QCOMPARE(WellRules::count(fallback, k), 1);
        QVERIFY(!WellRules::typed(fallback));
    }

    void well_kinds_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("text");
        // The list has to agree with well_of: the salvager joins the weapon well only in a typed
        // layout, so it is missing here and named in the next row.
        QTest::newRow("weapon untyped") << "weapon" << R"({"weapon": 1})" << "Weapon, Mining laser or Gas harvester";
        QTest::newRow("weapon typed") << "weapon" << R"({"weapon": 1, "defence": 1})" << "Weapon, Mining laser, Gas harvester or Salvager";
        QTest::newRow("system") << "system" << R"({"system": 1})"
                                << "Jammer, Grapple, Armor Repairer, Sensor, Reactor, Mobility Projector, Suppression Projector, "
                                   "Canopy Projector, Salvager, Remote Armor Repairer, Remote Shield Booster, Armor Spine or Armor Rib";
        QTest::newRow("defence") << "defence" << R"({"defence": 1})"
                                 << "Armor Repairer, Hardener, Shield Booster, Remote Armor Repairer, Remote Shield Booster or Armor Rib";
        QTest::newRow("offence") << "offence" << R"({"offence": 1})" << "Reactor, Damage Amplifier, Battery Cell or Targeting Computer";
        // Without a scanner key the scanner belongs to utility and is listed there. The next case
        // adds the key, and the scanner drops out of the list because it then has its own well.
        QTest::newRow("utility no scanner key") << "utility" << R"({"utility": 1})"
                                                << "Armor Spine, Grapple, Jammer, Sensor, Designator, Spoofer, Spool Damper, Thruster, "
                                                   "Scanner, Mobility Projector, Suppression Projector, Canopy Projector, Target Painter or Sapper";
        QTest::newRow("utility scanner key") << "utility" << R"({"utility": 1, "scanner": 1})"
                                             << "Armor Spine, Grapple, Jammer, Sensor, Designator, Spoofer, Spool Damper, Thruster, "
                                                "Mobility Projector, Suppression Projector, Canopy Projector, Target Painter or Sapper";
        QTest::newRow("drive") << "drive" << R"({"drive": 1})" << "Drive";
        // The words depend on the key asked for: hold is named although this layout has no hold
        // count.
        QTest::newRow("hold") << "hold" << R"({"utility": 1})" << "Hold";
    }
    void well_kinds()
    {
        QFETCH(QString, key);
        QFETCH(QString, layout);
        QFETCH(QString, text);
        QCOMPARE(WellRules::well_kinds(key, obj(layout.toUtf8().constData())), text);
    }

    void orphans_data()
    {
        QTest::addColumn<QString>("ship");
        QTest::addColumn<QStringList>("orphans");
        // Wells are filled in the order of the fitted list: d1 takes the one drive well, w1 the
        // weapon well, and d2 finds none left.
        QTest::newRow("second drive") << R"({"slots": {"weapon": 1, "drive": 1}, "fitted": [{"id": "d1", "slot": "drive"}, {"id": "w1", "slot": "weapon"}, {"id": "d2", "slot": "drive", "name": "Spare Drive"}]})"
                                      << QStringList{"d2"};
        // With no "slots" the ship has one well of each fallback key. The weapon finds its place,
        // but there is no hardener or thruster well in that set.
        QTest::newRow("untyped hardener and thruster") << R"({"fitted": [{"id": "h", "slot": "hardener"}, {"id": "t", "slot": "thruster"}, {"id": "w", "slot": "weapon"}]})"
                                                       << QStringList{"h", "t"};
        // In a typed layout a reactor belongs to offence, and this ship has only a utility well. A
        // kind the rules know is still an orphan when its well is missing.
        QTest::newRow("typed known key without wells") << R"({"slots": {"utility": 1}, "fitted": [{"id": "r", "slot": "reactor"}]})"
                                                        << QStringList{"r"};
        // A miner shares the weapon well, so two modules fill the two wells and nothing is left
        // over.
        QTest::newRow("none") << R"({"slots": {"weapon": 2}, "fitted": [{"id": "a", "slot": "weapon"}, {"id": "b", "slot": "miner"}]})"
                              << QStringList{};
    }
    void orphans()
    {
        QFETCH(QString, ship);
        QFETCH(QStringList, orphans);
        QStringList got;
        // Collected in the order returned, so the test also fixes that orphans keep the order of
        // the fitted list.
        for (const Var& o : WellRules::orphan_modules(Var(obj(ship.toUtf8().constData())))) got << o.get_text("id");
        QCOMPARE(got, orphans);
    }

    void slot_icons()
    {
        // Every kind the strip offers has its slot icon, shipped with the client.
        QCOMPARE(WellRules::SLOT_ICON().size(), 32);
        // The second half of a row is the icon's name, which is printed on failure. A new kind
        // needs both its icon file and a new total in the check above.
        for (const auto& row : WellRules::SLOT_ICON()) QVERIFY2(!Kit::icon(row.second).isNull(), qPrintable(row.second));
        QVERIFY(WellRules::fittable(Var(Dict{{"slot", "spool_damper"}})));
        // Stash goods such as materials are not modules; the stash view leaves them out in the
        // same way.
        QVERIFY(!WellRules::fittable(Var(Dict{{"slot", "material"}})));
    }

    void tray_shape()
    {
        // Most columns first, then fewest lines; the first shape that fits its room wins.
        const QList<TrayShape::Group> groups{{4, 40, 70}, {2, 40, 60}, {2, 40, 60}, {3, 40, 60}, {5, 40, 90}};
        // The rooms run from narrow to wide without fixed shapes being expected: whatever shape is
        // found must need no more than its room. Rooms where nothing fits are skipped, as that
        // result is checked on its own below.
        for (double room : {200.0, 320.0, 480.0, 900.0, 1400.0}) {
            const TrayShape::Shape s = TrayShape::search(groups, room);
            if (!s.fits) continue;
            QVERIFY2(TrayShape::needed(groups, s.columns, s.per_line) <= room, qPrintable(QString::number(room)));
        }
        const TrayShape::Shape wide = TrayShape::search(groups, 2000);
        QCOMPARE(wide.columns, 5);
        // With plenty of room the five groups stand side by side, and each has its wells on one
        // line: 4, 2, 2, 3 and 5.
        QCOMPARE(wide.per_line, (QList<int>{4, 2, 2, 3, 5}));
        // Nothing fits: one column, each group in at most six lines.
        const TrayShape::Shape none = TrayShape::search(groups, 10);
        QVERIFY(!none.fits);
        QCOMPARE(none.columns, 1);
        // One well per line is enough to keep to the limit: the largest group has 5 wells and so
        // takes 5 lines, under the six allowed.
        QCOMPARE(none.per_line, (QList<int>{1, 1, 1, 1, 1}));
        // A phone with the tray beside the ship: fewest lines first.
        const TrayShape::Shape lines = TrayShape::search(groups, 400, true);
        QVERIFY(lines.fits);
        // In this mode the first group keeps its 4 wells on one line in a room of 400, so lines
        // are saved ahead of columns.
        QCOMPARE(lines.per_line.first(), 4);
    }

    // ---- the stash view ----
    void stash_view_data()
    {
        // The columns are the filter settings, followed by the ids expected in order. The stash
        // itself is fixed in the test below, so changing an item there affects many of these rows.
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<QString>("sort");
        QTest::addColumn<bool>("reversed");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("shown");
        // The stash lists the oldest first, so newest runs through it backwards from m6 to m1. The
        // ore in the middle is left out.
        QTest::newRow("newest") << "all" << "all" << false << "newest" << false << "" << QStringList{"m6", "m5", "m4", "m3", "m2", "m1"};
        QTest::newRow("newest reversed") << "all" << "all" << false << "newest" << true << "" << QStringList{"m1", "m2", "m3", "m4", "m5", "m6"};
        QTest::newRow("weapons") << "weapon" << "all" << false << "newest" << false << "" << QStringList{"m5", "m1"};
        // "hull" is a group, not a kind: it takes the drive m6 and the armor m3. The hardeners
        // stay out.
        QTest::newRow("hull fittings") << "hull" << "all" << false << "newest" << false << "" << QStringList{"m6", "m3"};
        QTest::newRow("one kind") << "hardener" << "all" << false << "newest" << false << "" << QStringList{"m4", "m2"};
        QTest::newRow("tab") << "all" << "t2" << false << "newest" << false << "" << QStringList{"m6", "m4"};
        // The ship in the test has class 0, so m1 with class 2 and m5 with class 1 drop out.
        QTest::newRow("fits") << "all" << "all" << true << "newest" << false << "" << QStringList{"m6", "m4", "m3", "m2"};
        // Equal names in stash order (newest first), and Reverse turns the ties too.
        QTest::newRow("name ties") << "all" << "all" << false << "name" << false << "" << QStringList{"m3", "m4", "m2", "m5", "m1", "m6"};
        // The exact mirror of the row above. Hardeners m4 and m2 come out as m2, m4, which a sort
        // that only reversed the comparison and kept ties in place would not give.
        QTest::newRow("name reversed") << "all" << "all" << false << "name" << true << "" << QStringList{"m6", "m1", "m5", "m2", "m4", "m3"};
        // The best grade comes first: Rare m5 and m2, Uncommon m6 and m4, Common m3 and m1. Inside
        // a grade the newest leads.
        QTest::newRow("grade") << "all" << "all" << false << "grade" << false << "" << QStringList{"m5", "m2", "m6", "m4", "m3", "m1"};
        // Highest quality first: 90, 70, 50, 40, 30, 10. No two are equal, so ties play no part
        // here.
        QTest::newRow("quality") << "all" << "all" << false << "quality" << false << "" << QStringList{"m1", "m5", "m4", "m6", "m3", "m2"};
        // Smallest class first: the four items of class 0 in newest order, then m5 with class 1
        // and m1 with class 2.
        QTest::newRow("size") << "all" << "all" << false << "size" << false << "" << QStringList{"m6", "m4", "m3", "m2", "m5", "m1"};
        // Kinds stay together, in the order weapon, hardener, drive, armor, with the newest first
        // inside each.
        QTest::newRow("type") << "all" << "all" << false << "type" << false << "" << QStringList{"m5", "m1", "m4", "m2", "m6", "m3"};
        // No name contains "rare", so both hits come from the grade. The stored grade is "Rare",
        // so case must not matter.
        QTest::newRow("search grade") << "all" << "all" << false << "newest" << false << "rare" << QStringList{"m5", "m2"};
        QTest::newRow("search none") << "all" << "all" << false << "newest" << false << "nothing" << QStringList{};
    }
    void stash_view()
    {
        QFETCH(QString, filter);
        QFETCH(QString, tab);
        QFETCH(bool, fits);
        QFETCH(QString, sort);
        QFETCH(bool, reversed);
        QFETCH(QString, search);
        QFETCH(QStringList, shown);
        // Item order stands for age. Names and kinds repeat on purpose to create ties, and the ore
        // is there to show that something which cannot be fitted is neither listed nor counted.
        const Array stash{row("m1", "weapon", "Laser", "Common", 2, "t1", 90),
                          row("m2", "hardener", "Hardener", "Rare", 0, "t1", 10),
                          row("m3", "armor", "Armor", "Common", 0, "t1", 30),
                          Var(Dict{{"id", "ore"}, {"slot", "material"}, {"name", "Ore"}}),
                          row("m4", "hardener", "Hardener", "Uncommon", 0, "t2", 50),
                          row("m5", "weapon", "Laser", "Rare", 1, "t1", 70),
                          row("m6", "drive", "Zip Drive", "Uncommon", 0, "t2", 40)};
        StashView::Filters f;
        f.slot = filter;
        f.tab = tab;
        f.fits_only = fits;
        f.sort = sort;
        f.reversed = reversed;
        // The filter receives the search text already trimmed and in lower case; this line
        // prepares it on the caller's side.
        f.search = search.trimmed().toLower();
        QCOMPARE(ids(StashView::view(stash, Var(Dict{{"class_id", 0}}), f)), shown);
        // The total ignores the filters: it is 6 of the 7 stash entries in each case, even where
        // the search finds nothing.
        QCOMPARE(StashView::total(stash), 6);
    }

    void stash_words()
    {
        QCOMPARE(StashView::count_text(6, 6), QStringLiteral("Modules 6"));
        // The pair of numbers appears when the view hides something; with equal numbers, as above,
        // one is enough.
        QCOMPARE(StashView::count_text(2, 6), QStringLiteral("Modules 2/6"));
        const StashView::Tabs t = StashView::tabs(Var(obj(
            R"({"tabs": [{"id": "t1", "kind": "grid", "name": "Hangar A", "used": 12}, {"id": "mats", "kind": "list", "name": "Materials", "used": 3}, {"id": "t2", "kind": "grid", "name": "Hangar B", "used": 8}]})")));
        // The materials tab is of kind "list" and is left out. Keys and entries match by position,
        // with the entry for every tab at the front, so a picked index can be turned into a key.
        QCOMPARE(t.keys, (QStringList{"all", "t1", "t2"}));
        QCOMPARE(t.entries, (QStringList{"Every tab", "Hangar A 12", "Hangar B 8"}));
        // A snapshot value that is not an object gives no grid tabs instead of failing.
        QCOMPARE(StashView::tabs(Var(QStringLiteral("broken"))).grid_tabs(), 0);
        QCOMPARE(StashView::token(Var(Dict{{"id", "w9"}, {"slot", "weapon"}}), Dict{{"weapon", 1}}), QStringLiteral("w9|weapon"));
    }

    // ---- drag payloads ----
    void drop_payloads()
    {
        QMimeData ours;
        // Carries the bytes made by the sending side into a new payload, so both halves of the
        // format are tested against each other.
        ours.setData(FitDrag::MIME, FitDrag::mime(FitDrag::STASH, "m1")->data(FitDrag::MIME));
        const auto p = FitDrag::read(&ours);
        QVERIFY(p && p->key == FitDrag::STASH && p->id == "m1");
        // Text, a file, another run's tag, a second key or an empty id: nothing is taken.
        QMimeData text;
        text.setText(R"({"stash_item": "m1"})");
        // The text looks like a payload, but it does not come under the sheet's own MIME type, so
        // it is not even considered.
        QVERIFY(!FitDrag::read(&text));
        QMimeData urls;
        urls.setUrls({QUrl::fromLocalFile("/tmp/x")});
        QVERIFY(!FitDrag::read(&urls));
        // Builds a payload with the right MIME type and any body. The unique_ptr lives until the
        // end of the statement that calls read, which is long enough for get().
        auto forged = [](const QByteArray& body) {
            auto* m = new QMimeData();
            m->setData(FitDrag::MIME, body);
            return std::unique_ptr<QMimeData>(m);
        };
        // The first of these two has a foreign run tag and the second has none; both are refused,
        // so a payload must prove that it belongs to this run.
        QVERIFY(!FitDrag::read(forged(R"({"run": "elsewhere", "stash_item": "m1"})").get()));
        QVERIFY(!FitDrag::read(forged(R"({"stash_item": "m1"})").get()));
        // The real tag is put into the bodies below, so that a refusal comes from the fault under
        // test and not from a wrong run.
        const QByteArray run = FitDrag::run_tag().toUtf8();
        QVERIFY(!FitDrag::read(forged(R"({"run": ")" + run + R"(", "stash_item": "m1", "fitted_item": "w1"})").get()));
        QVERIFY(!FitDrag::read(forged(R"({"run": ")" + run + R"(", "stash_item": ""})").get()));
        QVERIFY(!FitDrag::read(forged("not json").get()));
        // The counterpart to the refusals: the same builder with a correct body is accepted. The
        // payload is gone after this statement, so the result has to hold its own id.
        const auto fitted = FitDrag::read(forged(R"({"run": ")" + run + R"(", "fitted_item": "w1"})").get());
        QVERIFY(fitted && fitted->key == FitDrag::FITTED && fitted->id == "w1");
    }

    // ---- the ship head ----
    void tab_texts()
    {
        const Var s(Dict{{"name", "Kestrel"}, {"custom_name", ""}});
        // The last argument is the number of ships. With 5 the tab has room for the name; with 6,
        // as in the next check, it shrinks to the number.
        QCOMPARE(HeadRules::tab_text(1, s, 5), QStringLiteral("1  Kestrel"));
        QCOMPARE(HeadRules::tab_text(3, s, 6), QStringLiteral(" 3 "));
        // Short tabs show the last digit only: ship 10 reads 0 and ship 11 reads 1.
        QCOMPARE(HeadRules::tab_text(10, s, 11), QStringLiteral(" 0 "));
        QCOMPARE(HeadRules::tab_text(11, s, 11), QStringLiteral(" 1 "));
        // A custom name wins over the hull's name; the empty one in the ship above counts as not
        // set.
        QCOMPARE(HeadRules::tab_text(2, Var(Dict{{"name", "Kestrel"}, {"custom_name", "Wasp"}}), 2), QStringLiteral("2  Wasp"));
        QCOMPARE(HeadRules::tab_tip(2, s), QStringLiteral("2  Kestrel: shows this ship's fit"));
        QCOMPARE(HeadRules::hull_title(Var(obj(R"({"name": "Lancer", "stats": {"faction": "raiders"}})"))), QStringLiteral("Raider Lancer hull"));
        // The pirates' faction has no word of its own here and reads "Human", while raiders become
        // "Raider".
        QCOMPARE(HeadRules::hull_title(Var(obj(R"({"name": "Lancer", "stats": {"faction": "pirates"}})"))), QStringLiteral("Human Lancer hull"));
        // 125 minutes are 2 hours and 5 minutes; the minutes are padded to two digits.
        QCOMPARE(HeadRules::term_left(125), QStringLiteral("Term left: 2 h 05 min undocked."));
    }

    void enabled_states_data()
    {
        QTest::addColumn<QString>("ship");
        QTest::addColumn<QString>("snap");
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("enabled");
        // The tip is compared by its beginning, so a row may stop once the reason for the state
        // has been said.
        QTest::addColumn<QString>("tip");
        const char* docked = R"({"in_space": false, "fitted": [{"id": "a", "slot": "weapon"}], "insure_cost": 1500, "insure_pays": 12000})";
        const char* space = R"({"in_space": true, "fitted": [{"id": "a", "slot": "weapon"}], "insure_cost": 1500, "insure_pays": 12000})";
        // This ship has no in_space key, which counts as being in space, and no modules either.
        const char* bare = R"({"fitted": [], "insure_cost": 1500})";
        QTest::newRow("insure") << docked << R"({"scrip": 2000})" << "insure" << true << "Insure: costs 1,500 Scrip and pays up to 12,000: 80 percent of this hull and any fittings lost with it, once, within 4 undocked hours";
        QTest::newRow("insure poor") << docked << R"({"scrip": 900})" << "insure" << false << "Insure: needs 1,500 Scrip, you have 900; costs";
        // 9000 Scrip would be enough for the 1500, so the refusal comes from the ship being in
        // space.
        QTest::newRow("insure in space") << space << R"({"scrip": 9000})" << "insure" << false << "Insure: needs the ship berthed at Haven; costs";
        // With a cost of 0 money cannot be the reason: the missing in_space key alone blocks the
        // insurance.
        QTest::newRow("no in_space is in space") << R"({"fitted": [], "insure_cost": 0})" << R"({"scrip": 9000})" << "insure" << false << "Insure: needs the ship berthed at Haven; ";
        QTest::newRow("unfit all") << docked << "{}" << "unfit_all" << true << "Unfit all: moves every fitted module on this ship to your stash";
        // Two reasons apply, since this ship also counts as in space. The missing modules are
        // named first, so the order of the checks shows in the tip.
        QTest::newRow("unfit all empty") << bare << "{}" << "unfit_all" << false << "Unfit all: needs at least one fitted module";
        QTest::newRow("unfit all in space") << space << "{}" << "unfit_all" << false << "Unfit all: needs the ship berthed at Haven; moves";
        // The free_port key counts by being there, even with an empty list. The ship is docked,
        // yet without a berth here the modules cannot go to the stash.
        QTest::newRow("unfit all free port") << docked << R"({"region": {"free_port": []}, "berth_here": false})" << "unfit_all" << false << "Unfit all: a free port only docks and repairs; moves";
        QTest::newRow("unfit all free port berth") << docked << R"({"region": {"free_port": []}, "berth_here": true})" << "unfit_all" << true << "Unfit all: moves";
        QTest::newRow("apply none") << docked << "{}" << "apply_none" << false << "Apply: needs a saved fitting; Save fit makes one";
        QTest::newRow("apply in space") << space << "{}" << "apply_any" << false << "Apply: needs the ship berthed at Haven";
        QTest::newRow("apply") << docked << "{}" << "apply_any" << true << "Apply: fits the picked saved fitting from the stash";
        // Deleting takes no ship at all, so being in space does not matter; having a saved fitting
        // does.
        QTest::newRow("delete in space") << space << "{}" << "delete_any" << true << "Delete: deletes the picked saved fitting; the modules stay where they are";
        QTest::newRow("delete none") << docked << "{}" << "delete_none" << false << "Delete: needs a saved fitting";
        // Saving only records what is fitted and moves nothing, so unlike Unfit all and Apply it
        // works in space.
        QTest::newRow("save in space") << space << "{}" << "save" << true << "Save fit: stores this ship's fitted modules under the name";
        QTest::newRow("save empty") << bare << "{}" << "save" << false << "Save fit: needs at least one fitted module";
        QTest::newRow("tempo off") << R"({"class_id": 4, "tempo": false})" << "{}" << "tempo" << true << "Broadcast Tempo: one Carrier per fleet";
        // The tip is the same in both states; a ship that already has the tempo on cannot switch
        // it on again.
        QTest::newRow("tempo on") << R"({"class_id": 4, "tempo": true})" << "{}" << "tempo" << false << "Broadcast Tempo: one Carrier per fleet";
    }
    void enabled_states()
    {
        QFETCH(QString, ship);
        QFETCH(QString, snap);
        QFETCH(QString, control);
        QFETCH(bool, enabled);
        QFETCH(QString, tip);
        const Var s(obj(ship.toUtf8().constData()));
        const Dict sn = obj(snap.toUtf8().constData());
        // A control name that matches no branch would leave this default in place, so a new name
        // in the table needs its own branch below.
        HeadRules::Control c;
        if (control == "insure") c = HeadRules::insure(s, sn.get_int("scrip"));
        else if (control == "unfit_all") c = HeadRules::unfit_all(s, sn);
        else if (control == "apply_none") c = HeadRules::apply(s, false);
        else if (control == "apply_any") c = HeadRules::apply(s, true);
        else if (control == "delete_any") c = HeadRules::remove_fit(true);
        else if (control == "delete_none") c = HeadRules::remove_fit(false);
        else if (control == "save") c = HeadRules::save_fit(s, false);
        else if (control == "tempo") c = HeadRules::tempo(s);
        QCOMPARE(c.enabled, enabled);
        // The prefix check prints the whole tip on failure, which shows the words that came
        // instead.
        QVERIFY2(c.tip.startsWith(tip), qPrintable(c.tip));
    }

    void insurance_words()
    {
        const Var insured(obj(R"({"in_space": false, "insured": true, "insure_minutes": 125, "insure_pays": 12000, "insure_cost": 1500})"));
        // Far more Scrip than the price, so a disabled button here can only come from the policy
        // that is already held.
        const HeadRules::Control held = HeadRules::insure(insured, 99999);
        QCOMPARE(held.text, QStringLiteral("Insured 2h 05m"));
        // The moss flag goes with the held policy and is set while the button is disabled.
        QVERIFY(!held.enabled && held.moss);
        QVERIFY(held.tip.endsWith("\nTerm left: 2 h 05 min undocked."));
        const Var gain(obj(R"({"in_space": false, "insured": true, "reinsure_gain": true, "insure_minutes": 30, "insure_pays": 12000, "insure_cost": 1500, "reinsure_pays": 14000})"));
        // A gain makes the button offer a new policy, but 1,000 is less than 1,500, so the wording
        // changes while the button stays disabled.
        const HeadRules::Control re = HeadRules::insure(gain, 1000);
        QCOMPARE(re.text, QStringLiteral("Re-insure 1,500"));
        QVERIFY(!re.enabled);
        QVERIFY(re.tip.startsWith("Re-insure: needs 1,500 Scrip, you have 1,000; write a new policy"));
        QVERIFY(re.tip.contains("pays up to 14,000 instead of 12,000"));
        // Under an hour the hour is still written, as 0. The button's own text uses the shorter
        // form, as in "2h 05m" above.
        QVERIFY(re.tip.endsWith("\nTerm left: 0 h 30 min undocked."));
        // The list is wrapped in an object because obj reads objects only, then taken out again by
        // its key. The entry's text carries the module count in brackets.
        QCOMPARE(HeadRules::fit_entries(Var(obj(R"({"a": [{"id": "f1", "name": "Brawler", "count": 6}]})").value("a"))).first().second,
                 QStringLiteral("Brawler (6)"));
    }
};

// No test here makes a widget, but the icon checks in slot_icons still need the application object
// this macro creates.
QTEST_MAIN(FittingRulesTest)
#include "fitting_rules_test.moc"
