// Book keys from module items and back: the weapon damage and family parts, variants and
// uniques, the class rules, sizes read from items and keys, and counting typed rows.

#include "engine/json.h"
#include "market/market_keys.h"

#include <QtTest>

using engine::Dict;
using engine::Var;

namespace {

// The result of the parse is dereferenced unchecked, so the text passed in must be well-formed
// JSON.
Var item(const char* json) { return *engine::json::parse(QByteArray(json)); }

}  // namespace

// Qt Test pairs each test slot with the slot of the same name plus _data, calls that one first and
// then runs the test once per row. A failing row is reported under its row name.
class MarketKeysTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // An expected empty key means the item gets no book at all. The fields run mod, slot, faction,
    // grade, then damage and family or a variant or unique, and last the size as c-N, which is
    // left out for class 0.
    void module_book_key_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("key");
        QTest::newRow("shield, small") << R"({"slot":"shield","faction":"raiders","grade":"Common","class_id":0})"
                                       << "mod:shield:raiders:Common";
        QTest::newRow("shield, medium") << R"({"slot":"shield","faction":"raiders","grade":"Common","class_id":1})"
                                        << "mod:shield:raiders:Common:c-1";
        QTest::newRow("human weapon: mixed whatever its damage")
            << R"({"slot":"weapon","faction":"humans","grade":"Rare","class_id":0,"family":"lance","damage_type":"phase"})"
            << "mod:weapon:humans:Rare:mixed:f-lance";
        // There is no damage_type here, so phase has to come from the words of the name.
        QTest::newRow("Phase Driver: damage from the name")
            << R"({"slot":"weapon","faction":"raiders","grade":"Rare","class_id":0,"family":"fam_1","name":"Old Phase Driver"})"
            << "mod:weapon:raiders:Rare:phase:f-driver";
        QTest::newRow("a gun names no family") << R"({"slot":"weapon","faction":"sentries","grade":"Common","class_id":3,"damage_type":"plasma"})"
                                               << "mod:weapon:sentries:Common:plasma:c-3";
        // A weapon whose family is not recognised gets no key, rather than a key without its f-
        // part as a gun has.
        QTest::newRow("unknown family") << R"({"slot":"weapon","faction":"raiders","grade":"Rare","class_id":0,"family":"mortar","damage_type":"impact"})"
                                        << "";
        QTest::newRow("damage untold") << R"({"slot":"weapon","faction":"raiders","grade":"Rare","class_id":0,"family":"lance","name":"Spear"})"
                                       << "";
        QTest::newRow("variant") << R"({"slot":"armor","faction":"breakers","grade":"Rare","class_id":2,"variant":"heavy_plate"})"
                                 << "mod:armor:breakers:Rare:v-heavy_plate:c-2";
        // The variant named plain adds no field, so this item shares the book of one without a
        // variant.
        QTest::newRow("plain variant") << R"({"slot":"armor","faction":"breakers","grade":"Rare","class_id":2,"variant":"plain"})"
                                       << "mod:armor:breakers:Rare:c-2";
        QTest::newRow("unique") << R"({"slot":"armor","faction":"breakers","grade":"Rare","class_id":0,"unique":"Bulwark"})"
                                << "mod:armor:breakers:Rare:u-Bulwark";
        QTest::newRow("variant with unique") << R"({"slot":"armor","faction":"breakers","grade":"Rare","class_id":0,"variant":"heavy","unique":"Bulwark"})"
                                             << "";
        // A variant must be lower case, while the unique Bulwark above keeps its capital.
        QTest::newRow("upper-case variant") << R"({"slot":"armor","faction":"breakers","grade":"Rare","class_id":0,"variant":"Heavy"})"
                                            << "";
        QTest::newRow("junk") << R"({"slot":"junk","faction":"raiders","grade":"Common","class_id":0})" << "";
        // A fractional class gives no key, but 2.0 counts as the whole number 2. module_size is
        // more lenient and turns 1.5 into 1.
        QTest::newRow("class 1.5") << R"({"slot":"shield","faction":"raiders","grade":"Common","class_id":1.5})" << "";
        QTest::newRow("class 2.0") << R"({"slot":"shield","faction":"raiders","grade":"Common","class_id":2.0})"
                                   << "mod:shield:raiders:Common:c-2";
        QTest::newRow("class as text") << R"({"slot":"shield","faction":"raiders","grade":"Common","class_id":"3"})"
                                       << "mod:shield:raiders:Common:c-3";
        // Sizes end at 4, so class 9 lands on c-4.
        QTest::newRow("class past Massive") << R"({"slot":"shield","faction":"raiders","grade":"Common","class_id":9})"
                                            << "mod:shield:raiders:Common:c-4";
        QTest::newRow("class missing") << R"({"slot":"shield","faction":"raiders","grade":"Common"})" << "";
        QTest::newRow("faction not an identifier") << R"({"slot":"shield","faction":"9lives","grade":"Common","class_id":0})" << "";
    }
    void module_book_key()
    {
        QFETCH(QString, item);
        QFETCH(QString, key);
        // The leading :: is needed because the fetched QString named item hides the helper
        // function.
        QCOMPARE(MarketKeys::module_book_key(::item(item.toUtf8().constData())), key);
    }

    // Unlike module_book_key, module_size answers with a number even for bad input: unreadable
    // text, a negative or a missing class gives 0, and 9 is held to 4.
    void sizes_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("size");
        QTest::newRow("huge") << R"({"class_id":"huge"})" << 0;
        QTest::newRow("text 3") << R"({"class_id":"3"})" << 3;
        QTest::newRow("9") << R"({"class_id":9})" << 4;
        QTest::newRow("1.5") << R"({"class_id":1.5})" << 1;
        QTest::newRow("negative") << R"({"class_id":-2})" << 0;
        QTest::newRow("missing") << R"({})" << 0;
    }
    void sizes()
    {
        QFETCH(QString, item);
        QFETCH(int, size);
        QCOMPARE(MarketKeys::module_size(::item(item.toUtf8().constData())), size);
    }

    void key_size_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("size");
        QTest::newRow("lance") << "mod:weapon:raiders:Rare:impact:f-lance:c-4" << 4;
        QTest::newRow("small") << "mod:shield:raiders:Common" << 0;
        QTest::newRow("five fields") << "mod:shield:raiders:Common:c-1" << 1;
        // The c-2 ending is ignored because only keys starting with mod carry a size.
        QTest::newRow("not a module") << "bp:original:humans:weapon:c-2" << 0;
        QTest::newRow("no number") << "mod:shield:raiders:Common:c-x" << 0;
    }
    void key_size()
    {
        QFETCH(QString, key);
        QFETCH(int, size);
        QCOMPARE(MarketKeys::key_size(key), size);
    }

    // A typed dictionary counts once; nothing inside it is looked at.
    void count_types()
    {
        // The three counted are mat:iron, mat:tin and mod:a, the last found through slots and
        // groups. An empty type and a row with only a label add nothing, and x is skipped because
        // it sits inside mat:tin.
        const Var tree = item(R"([{"label":"A","types":[{"type":"mat:iron"},{"type":""},{"type":"mat:tin","types":[{"type":"x"}]}]},
                                  {"label":"B","slots":[{"groups":[{"types":[{"type":"mod:a"},{"label":"no type"}]}]}]}])");
        QCOMPARE(MarketKeys::count_types(tree), 3);
        QCOMPARE(MarketKeys::count_types(Var()), 0);
    }

    void parts()
    {
        // The part is the fourth field of a blueprint key but the second of a module key.
        QCOMPARE(MarketKeys::part_of(QStringLiteral("bp:copy:humans:weapon:0")), QStringLiteral("weapon"));
        QCOMPARE(MarketKeys::part_of(QStringLiteral("mod:shield:raiders:Common")), QStringLiteral("shield"));
        QCOMPARE(MarketKeys::material_of(QStringLiteral("mat:iron")), QStringLiteral("iron"));
        // A material key has exactly two fields, so a third one makes it no material.
        QCOMPARE(MarketKeys::material_of(QStringLiteral("mat:iron:x")), QString());
        QCOMPARE(MarketKeys::material_of(QStringLiteral("mod:iron")), QString());
    }
};

// No application object is created, so these tests cannot rely on an event loop.
QTEST_APPLESS_MAIN(MarketKeysTest)
#include "market_keys_test.moc"
