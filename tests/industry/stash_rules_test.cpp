// The stash's widget-free rules: where a module files, the goods groups and taxonomies, the
// workspace gates, picks that stay shown, the held sizes and the keys that go into settings.

#include "industry/stash_rules.h"
#include "tests/support/json_obj.h"

#include <QRegularExpression>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Picks the label out of each taxonomy row. A row is an array whose index 1 is the label and index
// 2 the list of sub-entries, so a change to that layout breaks both helpers here.
QStringList labels(const Array& taxonomy)
{
    QStringList out;
    for (const Var& row : taxonomy) out << row.array().at(1).text();
    return out;
}

// Sub-entries keep their label at index 1 as well, one level further down.
QStringList sub_labels(const Var& row)
{
    QStringList out;
    for (const Var& s : row.array().at(2).array()) out << s.array().at(1).text();
    return out;
}

}  // namespace

// Feeds small JSON snapshots to the stash rules and compares plain values. Every check is
// independent of the others, so slots can be added or moved freely; those ending in _data supply
// the rows for their namesake.
class StashRulesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tab_of_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("tab");
        QTest::newRow("salvager") << R"({"slot":"salvager"})" << "weapons";
        QTest::newRow("spine") << R"({"slot":"spine"})" << "utility";
        // An empty tab counts as no tab, so the slot decides and the rib goes to defence.
        QTest::newRow("rib") << R"({"slot":"rib","tab":""})" << "defence";
        QTest::newRow("shield") << R"({"slot":"shield"})" << "hull_fittings";
        QTest::newRow("reactor") << R"({"slot":"reactor"})" << "offence";
        // A slot the rules do not know still gets a place, in utility, so no module is left
        // without a tab.
        QTest::newRow("unknown") << R"({"slot":"warp_bubble"})" << "utility";
        // A unique outranks its slot, and a tab named on the module outranks both, as the next row
        // shows with all three present.
        QTest::newRow("unique") << R"({"slot":"weapon","unique":"sunspear"})" << "uniques";
        QTest::newRow("custom") << R"({"slot":"weapon","unique":"x","tab":"custom_1"})" << "custom_1";
    }
    void tab_of()
    {
        QFETCH(QString, module);
        QFETCH(QString, tab);
        QCOMPARE(StashRules::tab_of(Var(obj(module.toUtf8().constData()))), tab);
    }

    void heads_and_grids()
    {
        // These sizes are pinned on purpose of the test: adding or removing a head or tab has to
        // be matched here.
        QCOMPARE(StashRules::HEADS.size(), 3);
        QCOMPARE(StashRules::MODULE_TABS.size(), 6);
        QCOMPARE(StashRules::GOODS_TABS.size(), 3);
        QVERIFY(StashRules::is_grid("uniques"));
        // A custom tab needs the underscore and a suffix. Plain "custom" is the head that such
        // tabs belong to, not a grid, and goods tabs such as materials are not grids either.
        QVERIFY(StashRules::is_grid("custom_7"));
        QVERIFY(!StashRules::is_grid("custom"));
        QVERIFY(!StashRules::is_grid("materials"));
        QCOMPARE(StashRules::head_of("custom_2"), QStringLiteral("custom"));
        QCOMPARE(StashRules::head_of("blueprints"), QStringLiteral("goods"));
    }

    // Every kind of the Industry table lands in one of the six groups.
    void material_groups()
    {
        QCOMPARE(StashRules::MATERIAL_GROUPS.size(), 6);
        // The kind is passed as the failure message, so a kind without a group is named in the
        // output.
        for (const char* kind : {"ore", "gas", "element", "alloy", "refined", "component", "faction_part", "spool",
                                 "salvage", "remnant", "junk", "scrap", "corvan", "beacon", "rare"})
            QVERIFY2(!StashRules::group_of(kind, StashRules::MATERIAL_GROUPS).isEmpty(), kind);
        // Modifiers belong to no group, and the answer for that is an empty string.
        QCOMPARE(StashRules::group_of("modifier", StashRules::MATERIAL_GROUPS), QString());
        const Array t = StashRules::group_taxonomy(StashRules::MATERIAL_GROUPS);
        QCOMPARE(labels(t), (QStringList{"Ore", "Volatiles", "Refined", "Components", "Salvage", "Rare"}));
        // Goods groups have one level only, so their list of sub-entries is empty.
        QVERIFY(sub_labels(t.at(0)).isEmpty());
    }

    void blueprint_taxonomy()
    {
        // The rows mix good and odd input. "junk" is not an object and is skipped, the row without
        // a kind is filed under copies, and the unknown kind shard gets a group of its own.
        const Array rows = obj(R"({"b":[{"kind":"copy","class_id":2},{"kind":"original","class_id":0},
                                        "junk",{"class_id":4},{"kind":"shard","class_id":1}]})")
                               .get_array("b");
        const Array t = StashRules::blueprint_taxonomy(rows);
        // Originals and Copies lead in a fixed order although a copy comes first in the input; the
        // unknown kind follows with its name capitalised.
        QCOMPARE(labels(t), (QStringList{"Originals", "Copies", "Shard"}));
        // Class ids start at 0 and are shown one higher: id 0 reads "Class 1", and the copies with
        // ids 2 and 4 read "Class 3" and "Class 5".
        QCOMPARE(sub_labels(t.at(0)), QStringList{"Class 1"});
        QCOMPARE(sub_labels(t.at(1)), (QStringList{"Class 3", "Class 5"}));
    }

    void module_taxonomy()
    {
        const Array two = obj(R"({"m":[{"slot":"weapon","class_id":1},{"slot":"weapon","class_id":1}]})").get_array("m");
        const Array weapons = StashRules::module_taxonomy("weapons", two);
        // On the weapons tab the groups come from the modules present, so two weapons of one class
        // give a single group, with the size as its sub-entry.
        QCOMPARE(labels(weapons), QStringList{"Weapon"});
        QCOMPARE(sub_labels(weapons.at(0)).value(0), QStringLiteral("Medium (M)"));
        // A custom tab can hold any family, so all five are offered even though only weapons were
        // passed in.
        QCOMPARE(labels(StashRules::module_taxonomy("custom_1", two)),
                 (QStringList{"Weapons", "Defense", "Offense", "Utility", "Hull fittings"}));
        QVERIFY(StashRules::module_taxonomy("custom", two).isEmpty());
        const Var jam = Var(obj(R"({"slot":"jam"})"));
        // The last two arguments are the chosen group and sub-entry, and both have to fit. On a
        // custom tab a jam falls under utility with its slot as the sub-entry; on the weapons tab
        // the sub-entry is the class id as text, so class 1 passes "1" and fails "0".
        QVERIFY(!StashRules::pair_keeps("custom_1", jam, "weapon", "all"));
        QVERIFY(StashRules::pair_keeps("custom_1", jam, "utility", "jam"));
        QVERIFY(StashRules::pair_keeps("weapons", two.at(0), "weapon", "1"));
        QVERIFY(!StashRules::pair_keeps("weapons", two.at(0), "weapon", "0"));
    }

    void can_open_workspace_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("group");
        QTest::addColumn<bool>("shield");
        QTest::addColumn<bool>("open");
        QTest::newRow("nothing") << "" << "" << false << true;
        // A group without a tab is refused even while a shield is held.
        QTest::newRow("group alone") << "" << "shield" << true << false;
        QTest::newRow("custom") << "custom_1" << "" << false << false;
        QTest::newRow("weapons") << "weapons" << "" << false << true;
        QTest::newRow("blueprints") << "blueprints" << "" << false << true;
        // The shield workspace needs three things together: the hull_fittings tab, the shield
        // group and a shield in the stash. The two rows below each take one of them away.
        QTest::newRow("shields held") << "hull_fittings" << "shield" << true << true;
        QTest::newRow("no shield") << "hull_fittings" << "shield" << false << false;
        QTest::newRow("other group") << "weapons" << "shield" << true << false;
    }
    void can_open_workspace()
    {
        QFETCH(QString, tab);
        QFETCH(QString, group);
        QFETCH(bool, shield);
        QFETCH(bool, open);
        const Dict snap = shield ? obj(R"({"stash":[{"id":"s","slot":"shield","cell":0}]})") : Dict();
        QCOMPARE(StashRules::can_open_workspace(tab, group, snap), open);
        const Array dest = StashRules::workspace_destinations(snap);
        // Holding a shield adds one destination, and it goes at the end, so the positions of the
        // other nine do not shift.
        QCOMPARE(dest.size(), shield ? 10 : 9);
        if (shield) QCOMPARE(dest.at(9).get_text("label"), QStringLiteral("Shields"));
    }

    void shown_picks()
    {
        const Array stash = obj(R"({"s":[{"id":"a","slot":"weapon","cell":0,"name":"Lance"},
                                         {"id":"b","slot":"weapon","cell":-1},
                                         {"id":"c","slot":"jam","cell":2},
                                         {"id":"d","slot":"weapon","cell":3,"name":"Driver"}]})")
                                .get_array("s");
        // The result keeps the order of the picks, not of the stash, so d stays ahead of a. b
        // drops out because its cell is -1, and c because a jam is not on the weapons tab.
        QCOMPARE(StashRules::shown_picks({"d", "b", "c", "a"}, stash, "all", "", "weapons"), (QStringList{"d", "a"}));
        // The search text is trimmed and ignores case, so "  lan " finds Lance.
        QCOMPARE(StashRules::shown_picks({"d", "a", "c"}, stash, "all", "  lan ", ""), QStringList{"a"});
        // The optional last argument is a further test on each module, applied on top of the other
        // filters.
        QCOMPARE(StashRules::shown_picks({"d", "a", "c"}, stash, "all", "", "",
                                         [](const Var& m) { return m.get_text("slot") == QLatin1String("jam"); }),
                 QStringList{"c"});
    }

    void grid_size_is_held()
    {
        // Each tab covers one case: a normal size, one too small, one too large, and one with a
        // number missing.
        const Dict snap = obj(R"({"stash_size":{"weapons":[12,20],"custom_1":[0,-5],"utility":[999999,999999],"defence":[3]}})");
        QCOMPARE(StashRules::grid_size(snap, "weapons"), (QPair<int, int>{12, 20}));
        QCOMPARE(StashRules::grid_size(snap, "custom_1"), (QPair<int, int>{1, 1}));
        QCOMPARE(StashRules::grid_size(snap, "utility"), (QPair<int, int>{StashRules::COLS_MAX, StashRules::ROWS_MAX}));
        // A size with one number is dropped whole: the answer is the default 12 by 6, not 3 by 6.
        QCOMPARE(StashRules::grid_size(snap, "defence"), (QPair<int, int>{12, 6}));
        QCOMPARE(StashRules::name_max(Dict()), 16);
        // A limit sent in the snapshot is held to a cap, while an absent one gives 16.
        QCOMPARE(StashRules::name_max(obj(R"({"stash_tabs":{"name_max":100000}})")), StashRules::NAME_MAX_CAP);
    }

    void settings_tab_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<bool>("kept");
        QTest::newRow("plain") << "custom_12" << true;
        // From here on the names hold characters outside letters, digits and underscore, so they
        // cannot serve as keys unchanged and a replacement is expected.
        QTest::newRow("equals") << "custom_a=b" << false;
        QTest::newRow("bracket") << "custom_]x" << false;
        QTest::newRow("newline") << "custom_\nui" << false;
        QTest::newRow("dash") << "custom-1" << false;
    }
    void settings_tab()
    {
        QFETCH(QString, tab);
        QFETCH(bool, kept);
        const QString key = StashRules::settings_tab(tab);
        QVERIFY(QRegularExpression("^[A-Za-z0-9_]+$").match(key).hasMatch());
        QCOMPARE(key == tab, kept);
        // The key must come out the same on each call, or a stored setting would not be found
        // again. The next check makes sure that a replaced name and a slightly longer one do not
        // end up sharing a key.
        QCOMPARE(StashRules::settings_tab(tab), key);
        if (!kept) QVERIFY(key != StashRules::settings_tab(tab + "x"));
    }

    void snapshot_reads()
    {
        const Dict snap = obj(R"({"hold":{"copper":5,"iron":2,"gold":9},"station":{"here":true},
            "material_slots":["copper","iron","bulkhead","modkit"],
            "materials":{"copper":138,"bulkhead":2,"modkit":4,"iron":0},
            "material_info":{"copper":{"label":"Copper","bid":1000},"bulkhead":{"label":"Bulkhead","kind":"spool"},
                             "modkit":{"kind":"modifier","bid":5}}})");
        // Only goods listed in material_slots count: copper 5 and iron 2 make 7, and gold is
        // passed over. The next snapshot has no such list, and the default slots still take iron
        // and leave gold out.
        QCOMPARE(StashRules::deposit_count(snap), 7);
        QCOMPARE(StashRules::deposit_count(obj(R"({"hold":{"iron":3,"gold":4}})")), 3);
        // Either a station that is here or the docked flag is enough to be open, but a true second
        // argument closes it regardless.
        QVERIFY(StashRules::open_now(snap, false));
        QVERIFY(!StashRules::open_now(snap, true));
        QVERIFY(StashRules::open_now(obj(R"({"docked":true})"), false));
        QVERIFY(!StashRules::sandboxed(snap));
        QVERIFY(StashRules::sandboxed(obj(R"({"tutorial":{"step":"a"}})")));
        // Rows follow material_slots and skip what cannot be listed: iron has a stock of 0, and
        // modkit is a modifier, so its stock of 4 and bid of 5 do not help. Bulkhead has no bid
        // and stays with a bid of 0.
        const Array rows = StashRules::npc_rows(snap);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).get_text("key"), QStringLiteral("copper"));
        QCOMPARE(rows.at(0).get_int("bid"), 1000);
        QCOMPARE(rows.at(1).get_text("label"), QStringLiteral("Bulkhead"));
        QCOMPARE(rows.at(1).get_int("bid"), 0);
        // Stock alone is not enough: without material_info there is no row.
        QVERIFY(StashRules::npc_rows(obj(R"({"materials":{"iron":3}})")).isEmpty());
        QCOMPARE(StashRules::stack_order(Dict()), StashRules::DEFAULT_SLOTS);
    }

    void old_slot_seed_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("old");
        QTest::addColumn<QStringList>("seed");
        // The seed is a group and a sub-entry. On its own tab the old slot is the group with "all"
        // below it, while on a custom tab it becomes the sub-entry of its family, so armor gives
        // hull and armor.
        QTest::newRow("utility scanner") << "utility" << "scanner" << QStringList{"scanner", "all"};
        QTest::newRow("custom armor") << "custom_1" << "armor" << QStringList{"hull", "armor"};
        // An empty seed means there is nothing to carry over: the weapons tab is already all
        // weapons, and the last rows name a tab without modules, "all", and a slot nobody knows.
        QTest::newRow("weapons family") << "weapons" << "weapon" << QStringList{};
        QTest::newRow("uniques family") << "uniques" << "defence" << QStringList{"defence", "all"};
        QTest::newRow("materials") << "materials" << "armor" << QStringList{};
        QTest::newRow("all") << "custom_1" << "all" << QStringList{};
        QTest::newRow("unknown") << "uniques" << "nonsense" << QStringList{};
    }
    void old_slot_seed()
    {
        QFETCH(QString, tab);
        QFETCH(QString, old);
        QFETCH(QStringList, seed);
        QCOMPARE(StashRules::old_slot_seed(tab, old), seed);
    }
};

// Starts the test without a GUI application, so nothing in these rules may come to depend on
// widgets or fonts.
QTEST_GUILESS_MAIN(StashRulesTest)
#include "stash_rules_test.moc"
