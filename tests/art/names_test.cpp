// Place names: fixed layers, belts, rifts, Titan pockets, bands and learned regions.
#include "engine/json.h"
#include "art/place_names.h"
#include "art/title_words.h"

#include <QtTest>

// Checks how a key becomes the words shown for a place: some keys have fixed names, a belt is
// named after its parent, and other keys are split into title-cased words. The tests call static
// functions and compare the text, partly through data tables. Taught region names stay in force
// after the call that taught them, so slot order matters: Qt Test runs slots as declared, and the
// one that teaches names stands last.
class NamesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void layers_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::newRow("tier") << "tier-3" << "Tier 3";
        QTest::newRow("tutorial") << "tutorial" << "Tutorial";
        // The prefix and the trailing 2 are dropped, the parent tier-3 is named Tier 3, and the
        // belt words follow.
        QTest::newRow("belt") << "belt-tier-3-2" << "Tier 3 asteroid belt";
        QTest::newRow("belt of a plain key") << "belt-haven" << "Haven asteroid belt";
        QTest::newRow("rift 4") << "rift-4" << "Rift 4";
        QTest::newRow("rift 7") << "rift-7" << "a Rift";
        QTest::newRow("rift 0") << "rift-0" << "a Rift";
        QTest::newRow("rift x") << "rift-x" << "a Rift";
        // A lenient number parse would take +4 as 4 and answer "Rift 4", so the sign must lead to
        // the general name.
        QTest::newRow("rift sign") << "rift-+4" << "a Rift";
        QTest::newRow("titan") << "titan-raiders" << "Titan pocket";
        QTest::newRow("readable") << "haven" << "Haven";
        // This key gets the title-case rule, which keeps hyphens; the "Tier 3" form does not
        // extend to this number.
        QTest::newRow("hyphen stays") << "tier-7" << "Tier-7";
        QTest::newRow("camel and digits") << "deepSpace_zone12" << "Deep Space Zone 12";
    }
    void layers()
    {
        QFETCH(QString, key);
        QFETCH(QString, name);
        QCOMPARE(Names::layer(key), name);
    }

    // The one title-case rule of keys, with the digit split that place names add.
    void title_words_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("digits");
        QTest::addColumn<QString>("words");
        QTest::newRow("underscores") << "warp_core" << false << "Warp Core";
        QTest::newRow("camel case") << "pointDefense" << false << "Point Defense";
        QTest::newRow("capitals run together") << "HP_boost" << false << "Hp Boost";
        QTest::newRow("hyphen stays") << "shield-mender" << false << "Shield-mender";
        QTest::newRow("digits kept") << "zone12" << false << "Zone12";
        QTest::newRow("digits split") << "zone12b" << true << "Zone 12 B";
        QTest::newRow("blanks folded") << "  deep__cut " << false << "Deep Cut";
        QTest::newRow("empty") << "" << false << "";
    }
    void title_words()
    {
        QFETCH(QString, key);
        QFETCH(bool, digits);
        QFETCH(QString, words);
        QCOMPARE(TitleWords::of(key, digits), words);
    }

    void belt_parents()
    {
        QCOMPARE(Names::belt_parent("belt-tier-3-2"), QString("tier-3"));
        QCOMPARE(Names::belt_parent("belt-haven"), QString("haven"));
        QCOMPARE(Names::belt_parent("tier-2"), QString("tier-2"));
    }

    // Nested belts name the belt of a belt; a long key is read only up to its bound.
    void nested_and_long_keys()
    {
        // One prefix and one trailing number go per level: belt-belt-tier-3-2-1, belt-tier-3-2,
        // tier-3. Two levels give the suffix twice.
        QCOMPARE(Names::layer("belt-belt-tier-3-2-1"), QString("Tier 3 asteroid belt asteroid belt"));
        QCOMPARE(Names::layer("belt-"), QString(" asteroid belt"));
        for (const qsizetype repeats : {qsizetype(20000), qsizetype(200000)}) {
            const QString key = QString("belt-").repeated(repeats) + "tier-3";
            const QString name = Names::layer(key);
            QVERIFY2(name.endsWith(" asteroid belt"), qPrintable(name.left(80)));
            // Each 5-character "belt-" can add the 14 characters of " asteroid belt", so a key
            // read up to KEY_MAX yields at most KEY_MAX / 5 suffixes plus the words of what is
            // left.
            QVERIFY2(name.size() <= Names::KEY_MAX / 5 * 14 + Names::KEY_MAX, qPrintable(QString::number(name.size())));
        }
        const QString wide = "r-" + QString("x").repeated(1 << 20);
        QCOMPARE(Names::layer(wide).size(), Names::KEY_MAX);
    }

    void bands()
    {
        QCOMPARE(Names::band("nml"), QString("No Man's Land"));
        QCOMPARE(Names::band("governed"), QString("Governed"));
        QCOMPARE(Names::band("war_zone"), QString("War Zone"));
    }

    // Must stay the last test: it teaches a name for tier-3, and the layers table expects the
    // untaught "Tier 3 asteroid belt".
    void learned_regions_stay()
    {
        // The number 5, the string "x" and the edge with an empty id are entries without a usable
        // id and name; learning has to pass over them and still take their neighbours.
        const auto snap = engine::json::parse(QByteArray(R"({
            "tac": {"regions": [{"id": "r-north", "name": "Northreach"}, {"id": "r-empty", "name": ""}, 5]},
            "region": {"id": "r-home", "name": "Homefield",
                       "edges": [{"to": "r-east", "name": "Eastgate"}, {"to": "", "name": "Nowhere"}, "x"]}})"));
        Names::learn_regions(*snap);
        QCOMPARE(Names::layer("r-north"), QString("Northreach"));
        QCOMPARE(Names::layer("r-home"), QString("Homefield"));
        QCOMPARE(Names::layer("r-east"), QString("Eastgate"));
        // An empty name is not learned, so the key falls back to its own title-cased words.
        QCOMPARE(Names::layer("r-empty"), QString("R-empty"));
        // Nothing is forgotten when later snapshots leave the regions out.
        Names::learn_regions(*engine::json::parse(QByteArray(R"({"tac": {"regions": "none"}})")));
        QCOMPARE(Names::layer("r-north"), QString("Northreach"));
        // A taught name for a tier reaches its belts.
        Names::learn_regions(*engine::json::parse(QByteArray(R"({"region": {"id": "tier-3", "name": "The Shallows"}})")));
        QCOMPARE(Names::layer("belt-tier-3-2"), QString("The Shallows asteroid belt"));
    }
};

QTEST_GUILESS_MAIN(NamesTest)
#include "names_test.moc"
