// The stash vocabulary: taxonomies, filter pairs, keep, order and "Pick matching".
#include "engine/json.h"
#include "art/stash_sort.h"

#include <QtTest>

using engine::Array;
using engine::Var;

namespace {

// Turns a JSON literal into a Var. The parse result is dereferenced directly, so the literal has
// to be valid JSON.
Var item(const char* json) { return *engine::json::parse(QByteArray(json)); }

QStringList keys_of(const QList<StashSort::Pair>& pairs)
{
    QStringList out;
    for (const auto& p : pairs) out.append(p.first);
    return out;
}

// A small stash, oldest first.
Array stash()
{
    // The position in the list stands for age in the "newest" order. Some entries lack quality,
    // durability or class_id, and the expected orders depend on how such gaps are filled, so a
    // field added here can change several tables.
    return {
        item(R"({"name":"Ember Gun","slot":"weapon","grade":"Rare","quality":80,"class_id":1})"),
        item(R"({"name":"Pit Miner","slot":"miner","grade":"Common","class_id":0})"),
        item(R"({"name":"Brace","slot":"hull_brace","grade":"Uncommon","quality":55,"durability":40,"class_id":2})"),
        item(R"({"name":"Keel Hold","slot":"hold","grade":"Ultimate","quality":99,"class_id":3})"),
        item(R"({"name":"Eye","slot":"scanner","grade":"Rare","faction":"sentries","class_id":0})"),
        item(R"({"name":"Odd Core","slot":"warp_core","grade":"Legendary"})"),
        item(R"({"name":"Salvo","slot":"salvager","grade":"Common","quality":30})"),
    };
}

// A SortRow pairs the item's position with the item itself; only the name is taken, in the current
// row order.
QStringList names(const QList<StashSort::SortRow>& rows)
{
    QStringList out;
    for (const auto& r : rows) out.append(r.second.get_text("name"));
    return out;
}

}  // namespace

// Drives the static functions of StashSort with small JSON items and compares keys, labels and
// name orders. The filter and order tests share the list from stash(), while the taxonomy and
// matching tests bring their own items. No state is carried from one test to the next.
class StashSortTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void family_taxonomy_without_items()
    {
        const auto tax = StashSort::family_taxonomy();
        QCOMPARE(tax.size(), 5);
        QStringList labels;
        for (const auto& c : tax) labels.append(c.label);
        QCOMPARE(labels, (QStringList{"Weapons", "Defense", "Offense", "Utility", "Hull fittings"}));
        QCOMPARE(keys_of(tax[0].subs), (QStringList{"weapon", "miner", "harvester", "salvager"}));
        QCOMPARE(keys_of(tax[4].subs), (QStringList{"drive", "armor", "shield", "hold"}));
        QStringList tail;
        // Starts five before the end, so it reads the last five entries of the Utility group
        // whatever its length.
        for (qsizetype i = tax[3].subs.size() - 5; i < tax[3].subs.size(); ++i) tail.append(tax[3].subs[i].second);
        QCOMPARE(tail, (QStringList{"Scanner", "Mobility Projector", "Suppression Projector", "Canopy Projector", "Armor Spine"}));
        int total = 0;
        for (const auto& c : tax) total += int(c.subs.size());
        // The total catches a kind lost from, or added to, a group whose entries are not listed
        // one by one here.
        QCOMPARE(total, 32);
    }

    // A slot the fixed groups lack is appended to Utility. The kind "utility" comes twice but is
    // added once, and warp_core adds nothing, so the total is 32 + 1 = 33.
    void family_taxonomy_with_extra_slots()
    {
        const Array items{item(R"({"slot":"utility"})"), item(R"({"slot":"warp_core"})"), item(R"({"slot":"utility"})")};
        const auto tax = StashSort::family_taxonomy(items);
        QCOMPARE(tax[3].subs.last(), (StashSort::Pair{"utility", "Utility"}));
        int total = 0;
        for (const auto& c : tax) total += int(c.subs.size());
        QCOMPARE(total, 33);
    }

    void slot_taxonomy_groups_sizes()
    {
        // Mixes the input order and adds two entries to be skipped: an empty slot and a bare
        // number in place of an item.
        const Array items{item(R"({"slot":"thruster","class_id":9})"), item(R"({"slot":"hardener","class_id":2})"),
                          item(R"({"slot":"hardener","class_id":0})"), item(R"({"slot":""})"), Var(3),
                          item(R"({"slot":"zeta_kind","class_id":-4})"), item(R"({"slot":"alpha_kind"})")};
        const auto tax = StashSort::slot_taxonomy(items);
        QStringList keys;
        for (const auto& c : tax) keys.append(c.key);
        // The built-in kinds come first in their own order, not that of the items; unknown kinds
        // follow by alphabet, so alpha_kind precedes zeta_kind.
        QCOMPARE(keys, (QStringList{"hardener", "thruster", "alpha_kind", "zeta_kind"}));
        QCOMPARE(tax[0].label, QString("Hardener"));
        // Sizes are listed in rising order although the item of size 2 came first.
        QCOMPARE(tax[0].subs, (QList<StashSort::Pair>{{"0", "Small (S)"}, {"2", "Large (L)"}}));
        // A class_id outside the range is held at its ends: 9 becomes 5 here, and -4 becomes 0 for
        // zeta_kind below.
        QCOMPARE(tax[1].subs, (QList<StashSort::Pair>{{"5", "Colossal (XX)"}}));
        QCOMPARE(tax[3].subs, (QList<StashSort::Pair>{{"0", "Small (S)"}}));
        QCOMPARE(tax[2].label, QString("Alpha Kind"));
    }

    void pairs_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("sub");
        QTest::newRow("empty") << "" << "all" << "all";
        QTest::newRow("all") << "all" << "all" << "all";
        // The "system" filter has no category of its own, so it maps to all and all, and the way
        // back gives "all" instead of "system".
        QTest::newRow("system") << "system" << "all" << "all";
        QTest::newRow("utility") << "utility" << "utility" << "all";
        // The category key is spelled "defence", the label shown for it "Defense"; code must
        // compare the key.
        QTest::newRow("hardener") << "hardener" << "defence" << "hardener";
        QTest::newRow("drive") << "drive" << "hull" << "drive";
        QTest::newRow("scanner") << "scanner" << "utility" << "scanner";
        QTest::newRow("miner") << "miner" << "weapon" << "miner";
    }
    void pairs()
    {
        QFETCH(QString, key);
        QFETCH(QString, category);
        QFETCH(QString, sub);
        QCOMPARE(StashSort::pair_of(key), (StashSort::Pair{category, sub}));
        const QString back = StashSort::filter_of(category, sub);
        // A pair folds back into one filter word: the sub kind if one is chosen, otherwise the
        // category.
        QCOMPARE(back, sub == "all" ? category : sub);
    }

    void keep_filters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("kept");
        // Brace has the slot hull_brace, which belongs to "system"; the "hull" filter on the next
        // row does not take it, despite the slot's name.
        QTest::newRow("system") << "system" << "" << QStringList{"Brace"};
        QTest::newRow("hull") << "hull" << "" << QStringList{"Keel Hold"};
        QTest::newRow("weapon takes miners and salvagers") << "weapon" << "" << QStringList{"Ember Gun", "Pit Miner", "Salvo"};
        QTest::newRow("utility takes the scanner") << "utility" << "" << QStringList{"Eye"};
        QTest::newRow("scanner") << "scanner" << "" << QStringList{"Eye"};
        // The search also looks at the grade and ignores case: the two items of grade Rare match,
        // though no name contains the word.
        QTest::newRow("search rare") << "all" << "rare" << QStringList{"Ember Gun", "Eye"};
        // Blanks around the search words are trimmed, and a search of blanks alone filters
        // nothing.
        QTest::newRow("search faction") << "all" << " SENTRIES " << QStringList{"Eye"};
        QTest::newRow("blank search") << "all" << "   " << QStringList{"Ember Gun", "Pit Miner", "Brace", "Keel Hold", "Eye", "Odd Core", "Salvo"};
    }
    void keep_filters()
    {
        QFETCH(QString, filter);
        QFETCH(QString, search);
        QFETCH(QStringList, kept);
        QStringList got;
        for (const Var& it : stash()) {
            if (StashSort::keep(it, filter, search)) got.append(it.get_text("name"));
        }
        QCOMPARE(got, kept);
    }

    void order_data()
    {
        QTest::addColumn<QString>("sort");
        QTest::addColumn<bool>("reversed");
        QTest::addColumn<QStringList>("expected");
        // Equal grades put the newer item first: Eye at position 4 comes before Ember Gun at 0,
        // both Rare. The reversed row turns the whole list round, ties included.
        QTest::newRow("grade") << "grade" << false
                               << QStringList{"Keel Hold", "Odd Core", "Eye", "Ember Gun", "Brace", "Salvo", "Pit Miner"};
        QTest::newRow("grade reversed") << "grade" << true
                                        << QStringList{"Pit Miner", "Salvo", "Brace", "Ember Gun", "Eye", "Odd Core", "Keel Hold"};
        // Kinds follow the order of the family groups, so weapon, miner and salvager lead, hold
        // comes late as a hull fitting, and warp_core ends the list.
        QTest::newRow("type") << "type" << false
                              << QStringList{"Ember Gun", "Pit Miner", "Salvo", "Brace", "Eye", "Keel Hold", "Odd Core"};
        QTest::newRow("newest") << "newest" << false
                                << QStringList{"Salvo", "Odd Core", "Eye", "Keel Hold", "Brace", "Pit Miner", "Ember Gun"};
        // Items without a quality go last, newest first among themselves. The matching rule treats
        // the same gap differently and counts it as 100.
        QTest::newRow("quality") << "quality" << false
                                 << QStringList{"Keel Hold", "Ember Gun", "Brace", "Salvo", "Odd Core", "Eye", "Pit Miner"};
        // Small comes first and a missing class_id counts as 0, so four items tie there and stand
        // newest first.
        QTest::newRow("size") << "size" << false
                              << QStringList{"Salvo", "Odd Core", "Eye", "Pit Miner", "Ember Gun", "Brace", "Keel Hold"};
        QTest::newRow("name") << "name" << false
                              << QStringList{"Brace", "Ember Gun", "Eye", "Keel Hold", "Odd Core", "Pit Miner", "Salvo"};
    }
    void order()
    {
        QFETCH(QString, sort);
        QFETCH(bool, reversed);
        QFETCH(QStringList, expected);
        QList<StashSort::SortRow> rows;
        const Array s = stash();
        // Each row keeps its original position, because the order by age, and the breaking of
        // ties, cannot be worked out from the item alone.
        for (int i = 0; i < s.size(); ++i) rows.append({i, s[i]});
        StashSort::order(rows, sort, reversed);
        QCOMPARE(names(rows), expected);
    }

    // An empty grade or a ceiling of -1 switches that criterion off. The criteria are upper
    // limits: a module matches when it is at or below them.
    void matching_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("grade");
        QTest::addColumn<int>("quality");
        QTest::addColumn<int>("durability");
        QTest::addColumn<bool>("expected");
        // With each criterion off nothing matches, so an untouched form cannot pick the whole
        // stash.
        QTest::newRow("no criteria") << R"({"slot":"weapon","grade":"Common"})" << "" << -1 << -1 << false;
        QTest::newRow("legendary never") << R"({"slot":"weapon","grade":"Legendary"})" << "Rare" << -1 << -1 << false;
        QTest::newRow("rare above uncommon") << R"({"slot":"weapon","grade":"Rare"})" << "Uncommon" << -1 << -1 << false;
        QTest::newRow("common under uncommon") << R"({"slot":"weapon","grade":"Common"})" << "Uncommon" << -1 << -1 << true;
        QTest::newRow("missing grade is common") << R"({"slot":"weapon"})" << "Common" << -1 << -1 << true;
        QTest::newRow("no slot") << R"({"grade":"Common"})" << "Common" << -1 << -1 << false;
        // The gap counts as 100, which is above the ceiling of 99, so a module of unstated quality
        // is not picked as a poor one.
        QTest::newRow("missing quality is 100") << R"({"slot":"armor"})" << "" << 99 << -1 << false;
        // The ceiling itself still matches: 60 is not above 60.
        QTest::newRow("quality ceiling") << R"({"slot":"armor","quality":60})" << "" << 60 << -1 << true;
        QTest::newRow("durability ceiling") << R"({"slot":"armor","durability":41})" << "" << -1 << 40 << false;
    }
    void matching()
    {
        QFETCH(QString, module);
        QFETCH(QString, grade);
        QFETCH(int, quality);
        QFETCH(int, durability);
        QFETCH(bool, expected);
        // The temporary byte array lives until the end of the full expression, so the pointer from
        // constData() stays valid while item() parses it.
        QCOMPARE(StashSort::matches(item(module.toUtf8().constData()), grade, quality, durability), expected);
    }

    void names_and_labels()
    {
        QCOMPARE(StashSort::kind_name("warp_core"), QString("Warp Core"));
        // Some kinds have a fixed name unrelated to their key; the others, like warp_core, get
        // their key title-cased.
        QCOMPARE(StashSort::kind_name("interception"), QString("Canopy Projector"));
        QCOMPARE(StashSort::tab_label("my_tab"), QString("My Tab"));
        const Var view = item(R"({"tabs":[{"id":"uniques","name":""},{"id":"t7","name":"Loot"}]})");
        // An empty tab name counts as none, and the label falls back to the words of the id.
        QCOMPARE(StashSort::tab_label("uniques", view), QString("Uniques"));
        QCOMPARE(StashSort::tab_label("t7", view), QString("Loot"));
        // "class" is accepted as another word for "size"; a word that is not known at all gives
        // the fallback passed in.
        QCOMPARE(StashSort::known(StashSort::SORTS, "class", "newest"), QString("size"));
        QCOMPARE(StashSort::known(StashSort::SORTS, "bogus", "newest"), QString("newest"));
        // An unknown key gives 0, not -1, so the result can be used as a position right away, but
        // it cannot be told apart from the first entry.
        QCOMPARE(StashSort::index_of(StashSort::SORTS, "missing"), 0);
        QCOMPARE(StashSort::index_of(StashSort::SORTS, "name"), 5);
        QVERIFY(StashSort::flip_tip(true).startsWith("Reverse the order: on:"));
        QCOMPARE(StashSort::flip_tip(false), QString("Reverse the order: runs the stash sort the other way round."));
    }
};

QTEST_GUILESS_MAIN(StashSortTest)
#include "stash_sort_test.moc"
