// The art catalogue: id forms and clamping, fallbacks, path safety, scale rules, module
// pictures with variant marks, market keys and layer keys (on a small fixture content folder),
// and the coverage of the shipped, generated catalogue.

#include "engine/json.h"
#include "art/art.h"
#include "kit/palette.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

using engine::Dict;
using engine::Var;

namespace {

QString source_dir()
{
    // CORVAN_SOURCE_DIR has to be a string literal defined by the build, because QStringLiteral
    // works on literals and not on run-time strings.
    return QStringLiteral(CORVAN_SOURCE_DIR);
}

void write_png(const QString& root, const QString& relative, const QColor& colour, int side = 32)
{
    // Paths are relative to the fixture root and use the same folder layout that Art looks up, so
    // a wrong folder here shows up as a placeholder or a null picture in the tests.
    const QString path = root + "/" + relative;
    // QImage::save does not create folders, so the parent folder has to exist before the save.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage img(side, side, QImage::Format_ARGB32);
    img.fill(colour);
    // A failed check returns from this helper only: the test is marked as failed, but the caller
    // goes on to its next line.
    QVERIFY(img.save(path, "PNG"));
}

void write_json(const QString& root, const QString& relative, const Dict& value)
{
    const QString path = root + "/" + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // The file is closed and flushed when f goes out of scope, so the JSON is on disk by the time
    // the helper returns.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(engine::json::write(Var(value)));
}

Dict entry(const QString& cat, double ext = 0.0)
{
    // An extent of zero or less leaves the "ext" key out altogether, so entry(cat, 0.0) stands for
    // "no extent known" and not for an extent of zero.
    Dict d{{"cat", cat}};
    if (ext > 0.0)
        d.insert("ext", ext);
    return d;
}

}  // namespace

// Runs the catalogue against a small content folder that is written once, in initTestCase(). The
// fixture is as much defined by its gaps as by its files: many expected results are fallbacks, so
// adding a picture or an entry can change the answer of a test that relies on its absence. Only
// shipped_catalogue() leaves the fixture and reads the real content from the source tree.
class TestArt : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // The folder is deleted together with dir_, so this path is good only while the test object
    // lives.
    QString root_;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        root_ = dir_.path();
        Dict entries;
        // Hulls: humans classes 1..6 (class 6 without an extent), raiders class 4 with an own line,
        // class-5 extents for the scale rule; no breakers hulls at all.
        for (int n = 1; n <= 6; ++n) {
            const QString id = QString("hull_humans_%1_line").arg(n);
            // Class 5 gets 10 and class 6 gets no extent. With the raiders and sentries class 5
            // hulls at 1.0 below, the class 5 mean is (10 + 1 + 1) / 3 = 4, which scales_data()
            // counts on.
            entries.insert(id, entry("hulls", n == 5 ? 10.0 : (n == 6 ? 0.0 : 1.0)));
            write_png(root_, "assets/facet/sprite/hulls/" + id + ".png", QColor(10 * n, 0, 0));
            // The small map picture has the same file name as the sprite, so only the folder in
            // source_path() tells which of the two was loaded.
            write_png(root_, "assets/facet/map/hulls/" + id + ".png", QColor(10 * n, 1, 0), 16);
        }
        entries.insert("hull_raiders_5_line", entry("hulls", 1.0));
        entries.insert("hull_sentries_5_line", entry("hulls", 1.0));
        write_png(root_, "assets/facet/sprite/hulls/hull_raiders_5_line.png", Qt::red);
        write_png(root_, "assets/facet/sprite/hulls/hull_sentries_5_line.png", Qt::cyan);
        for (const QString id : {"hull_raiders_4_line", "hull_raiders_4_striker"}) {
            entries.insert(id, entry("hulls", 1.0));
            write_png(root_, "assets/facet/sprite/hulls/" + id + ".png", Qt::darkRed);
        }
        // This is the only portrait in the fixture; the humans hulls have none, which is what
        // makes Art::portrait() fall back to their sprite.
        write_png(root_, "assets/facet/portrait/ships/hull_raiders_4_line.png", Qt::magenta, 40);
        // An entry whose folder would leave the sprite tree, and one without a folder.
        entries.insert("hull_sentries_1_line", entry("../../escape"));
        // The "cat" key is left out on purpose: raiders have a titan entry that leads to no
        // folder, while humans have no titan entry at all, and the two cases end differently.
        entries.insert("titan_raiders", Dict{{"ext", 3.0}});
        // Structures: post and bastion with extents, a berth listed without a file.
        entries.insert("structure_post", entry("structures", 1.0));
        // The three structure extents 1, 3 and 1 give a mean of 5/3. The berth counts in that mean
        // although it has no picture file.
        entries.insert("structure_bastion", entry("structures", 3.0));
        entries.insert("structure_berth", entry("structures", 1.0));
        write_png(root_, "assets/facet/sprite/structures/structure_post.png", Qt::gray);
        write_png(root_, "assets/facet/sprite/structures/structure_bastion.png", Qt::darkGray);
        // Files are numbered from 1 to 4 while Art::rock() takes an index from 0, so index 0 is
        // site_rock_1.
        for (int k = 1; k <= 4; ++k) {
            entries.insert(QString("site_rock_%1").arg(k), entry("sites"));
            write_png(root_, QString("assets/facet/sprite/sites/site_rock_%1.png").arg(k), QColor(0, 0, 40 * k));
        }
        // Modules: raiders weapon with an own heavy variant, raiders lance, humans weapon.
        for (const QString id : {"mod_weapon_raiders", "mod_weapon_raiders_heavy", "mod_lance_raiders", "mod_weapon_humans"}) {
            entries.insert(id, entry("modules"));
            // The side of 64 matters to modules(), which works out the corner of the variant mark
            // from it.
            write_png(root_, "assets/facet/sprite/modules/" + id + ".png", QColor(0, 200, 0), 64);
        }
        // "light" has a mark here but no module picture of its own, "heavy" has its own module
        // picture, and "echo" has neither, so the three variant cases can be told apart.
        write_png(root_, "assets/facet/sprite/items/variant_light.png", QColor(255, 0, 255), 16);
        // Iron is the only material with art in the fixture; other material ids end at the
        // placeholder.
        entries.insert("material_iron", entry("materials"));
        write_png(root_, "assets/facet/sprite/materials/material_iron.png", Qt::lightGray);
        entries.insert("unique_aegis", entry("uniques"));
        write_png(root_, "assets/facet/sprite/uniques/unique_aegis.png", Qt::yellow);
        // The manifest is written once, after the last insert, because an entry added later would
        // not reach the file.
        write_json(root_, "assets/facet/manifest.json", Dict{{"entries", entries}});
        write_json(root_, "assets/facet/hull_points.json",
                   Dict{{"hull_humans_2_line", Dict{{"points", Dict{{"muzzles", engine::Array{engine::Array{0.3, 0.2}}}}}}}});
        write_json(root_, "assets/facet/station_points.json",
                   Dict{{"structure_post", Dict{{"guns", engine::Array{engine::Array{0.5, 0.1}}}}}});
        // Humans have only the plain emblem and raiders only the flat one, so a lookup that mixed
        // up the two forms would be noticed.
        write_png(root_, "assets/emblems/emblem_humans.png", Qt::white);
        write_png(root_, "assets/emblems/emblem_raiders_flat.png", Qt::red);
        write_png(root_, "assets/bg/starfield.png", Qt::black);
        // Only the inshore and rift nebulas and the inshore landmark exist, so other layers have
        // to fall back to the inshore picture.
        write_png(root_, "assets/bg/nebula_inshore.png", Qt::blue);
        write_png(root_, "assets/bg/nebula_rift.png", Qt::darkMagenta);
        write_png(root_, "assets/bg/landmark_inshore.png", Qt::green);
    }

    // Qt Test calls this before each test function and each data row, so a test starts from the
    // fixture whatever folder the one before it used.
    void init() { Art::_reset(root_); }
    // Art's state outlives this object, so it is reset without the temporary folder before that
    // folder is deleted.
    void cleanupTestCase() { Art::_reset(); }

    void hull_ids_data()
    {
        QTest::addColumn<QString>("faction");
        // class_id counts from 0 while the id carries the class from 1, so class_id 2 becomes
        // hull_humans_3_line.
        QTest::addColumn<int>("class_id");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("id");
        QTest::newRow("base line") << "humans" << 0 << "" << "hull_humans_1_line";
        QTest::newRow("word line") << "humans" << 2 << "line" << "hull_humans_3_line";
        QTest::newRow("own line") << "raiders" << 3 << "striker" << "hull_raiders_4_striker";
        // Raiders have no corsair entry at class 4, so the faction's base line is used before any
        // thought of another faction.
        QTest::newRow("line without art") << "raiders" << 3 << "corsair" << "hull_raiders_4_line";
        QTest::newRow("unknown faction") << "zorgs" << 1 << "" << "hull_humans_2_line";
        QTest::newRow("empty faction") << "" << 1 << "" << "hull_humans_2_line";
        // Class ids are clamped to 0..5, so 9 becomes 5 and gives the number 6 in the id; -1
        // becomes 0 and gives 1.
        QTest::newRow("class 9") << "humans" << 9 << "" << "hull_humans_6_line";
        QTest::newRow("class -1") << "humans" << -1 << "" << "hull_humans_1_line";
        // Breakers are a known faction without hulls here, and the answer is an empty id. Only an
        // unknown or empty faction is replaced by humans.
        QTest::newRow("no art for the class") << "breakers" << 2 << "" << "";
        // hull_raiders_4_striker does exist, so getting the base line shows that the key was
        // refused as a whole and not cleaned up into "striker".
        QTest::newRow("line with a path") << "raiders" << 3 << "../striker" << "hull_raiders_4_line";
    }
    void hull_ids()
    {
        QFETCH(QString, faction);
        QFETCH(int, class_id);
        QFETCH(QString, line);
        QFETCH(QString, id);
        QCOMPARE(Art::hull_id(faction, class_id, line), id);
    }

    void ships_and_fallbacks()
    {
        // Another faction draws the humans hull of its class.
        QVERIFY(Art::source_path(Art::ship("zorgs", 2)).endsWith("sprite/hulls/hull_humans_3_line.png"));
        QVERIFY(Art::source_path(Art::ship_small("humans", 2)).endsWith("map/hulls/hull_humans_3_line.png"));
        // The mark is kept in the image's own text, so it travels with copies of the QImage.
        QCOMPARE(Art::ship("humans", 0).text("smooth"), QString("1"));
        // A class without art: the placeholder, recorded as missing.
        QCOMPARE(Art::source_path(Art::ship("breakers", 2)), QString("placeholder"));
        // The id recorded is the one that was asked for, built from faction and class, even though
        // hull_id() itself returns an empty string for this case.
        QVERIFY(Art::missing.contains("hull_breakers_3_line"));
        // A folder that leaves the sprite tree is refused: the placeholder shows instead.
        QCOMPARE(Art::source_path(Art::ship("sentries", 0)), QString("placeholder"));
        // Portraits: their own file, else the sprite.
        QVERIFY(Art::source_path(Art::portrait("raiders", 3)).endsWith("portrait/ships/hull_raiders_4_line.png"));
        // No humans portrait is in the fixture, so the sprite of the same hull is shown.
        QVERIFY(Art::source_path(Art::portrait("humans", 0)).endsWith("sprite/hulls/hull_humans_1_line.png"));
        // Titans: an entry without a folder is the placeholder; no entry is the largest hull.
        QCOMPARE(Art::source_path(Art::titan("raiders")), QString("placeholder"));
        // Largest means class 6 of the faction's base line; the empty faction in the next check is
        // first turned into humans.
        QVERIFY(Art::source_path(Art::titan("humans")).endsWith("hull_humans_6_line.png"));
        QVERIFY(Art::source_path(Art::titan("")).endsWith("hull_humans_6_line.png"));
        // Structures, station and rocks.
        QVERIFY(Art::structure("drill").isNull());
        // A kind without an entry gives a null picture, but a listed kind whose file is absent
        // gives the placeholder. Callers can therefore use isNull() to ask whether the catalogue
        // knows the kind.
        QCOMPARE(Art::source_path(Art::structure("berth")), QString("placeholder"));
        QVERIFY(Art::source_path(Art::structure_picture("post")).endsWith("structure_post.png"));
        QCOMPARE(Art::source_path(Art::station()), QString("placeholder"));
        QCOMPARE(Art::source_path(Art::structure_hero("haven")), QString("placeholder"));
        // The index wraps around the four rocks in both directions: -1 becomes index 3, which is
        // file 4, and 4 becomes index 0, which is file 1. A plain % would leave -1 negative.
        QVERIFY(Art::source_path(Art::rock(-1)).endsWith("site_rock_4.png"));
        QVERIFY(Art::source_path(Art::rock(4)).endsWith("site_rock_1.png"));
        // Answers are cached: the same picture comes back.
        QCOMPARE(Art::ship("humans", 1).cacheKey(), Art::ship("humans", 1).cacheKey());
    }

    void placeholder_pixels()
    {
        // The placeholder is a checkerboard of 8 pixel squares. A square is INK_400 when its
        // column and row add up to an even number: pixel (8, 8) is column 1, row 1, and pixel (31,
        // 0) is column 3, row 0.
        const QImage p = Art::placeholder();
        QCOMPARE(p.size(), QSize(32, 32));
        QCOMPARE(p.pixelColor(0, 0), QColor(Pal::INK_400));
        QCOMPARE(p.pixelColor(8, 0), QColor(Pal::INK_100));
        QCOMPARE(p.pixelColor(8, 8), QColor(Pal::INK_400));
        QCOMPARE(p.pixelColor(31, 0), QColor(Pal::INK_100));
    }

    void points()
    {
        // Class id 1 reads the entry hull_humans_2_line, the only hull with points in the fixture.
        const engine::Array muzzles = Art::hull_points("humans", 1).get_dict("points").get_array("muzzles");
        QCOMPARE(muzzles.size(), 1);
        QCOMPARE(muzzles[0].array()[0].to_float(), 0.3);
        QVERIFY(Art::hull_points("breakers", 1).empty());
        // Station points are looked up by the full id, prefix included, unlike hull points, which
        // take faction and class id. An id without points gives an empty dictionary.
        QCOMPARE(Art::station_points("structure_post").get_array("guns").size(), 1);
        QVERIFY(Art::station_points("structure_none").empty());
    }

    void scales_data()
    {
        // The text is "hull:faction:class_id" or "structure:kind", and scales() splits it again,
        // so one table can serve both functions. Class ids count from 0, so "hull:humans:4" is the
        // class 5 hull.
        QTest::addColumn<QString>("what");
        QTest::addColumn<double>("scale");
        // The ratio 10 / 4 = 2.5 is cut to the upper limit for hulls, 1.3.
        QTest::newRow("twice the class mean") << "hull:humans:4" << 1.3;   // 10 of a mean of 4
        // The ratio 1 / 4 = 0.25 is raised to the lower limit, 0.7.
        QTest::newRow("a quarter of the mean") << "hull:raiders:4" << 0.7;
        QTest::newRow("no extent") << "hull:humans:5" << 1.0;
        // hull_sentries_1_line is in the same class but has no extent, so it stays out of the
        // mean; the humans hull is then compared with itself, 1 / 1.
        QTest::newRow("only hull of its class group") << "hull:humans:0" << 1.0;
        // The ratio 3 / (5/3) = 1.8 is cut to 1.19: structures have a lower cap than hulls.
        QTest::newRow("structure above the cap") << "structure:bastion" << 1.19;  // 3 of a mean of 5/3
        // The ratio 1 / (5/3) = 0.6 is raised to 0.7, the same lower limit as for hulls.
        QTest::newRow("structure below the least") << "structure:post" << 0.7;
        QTest::newRow("structure without art") << "structure:drill" << 1.0;
    }
    void scales()
    {
        QFETCH(QString, what);
        QFETCH(double, scale);
        const QStringList p = what.split(':');
        const double got = p[0] == "hull" ? Art::hull_scale(p[1], p[2].toInt()) : Art::structure_scale(p[1]);
        // QCOMPARE compares doubles with a small relative tolerance, so rounding in the division
        // does no harm.
        QCOMPARE(got, scale);
    }

    void modules()
    {
        // A weapon family can change the kind of art: "fam_2" and, further down, "beam" both lead
        // to the lance picture, while "gun" stays with the weapon one.
        QCOMPARE(Art::module_kind("weapon", "fam_2"), QString("lance"));
        QCOMPARE(Art::module_kind("weapon", "gun"), QString("weapon"));
        QCOMPARE(Art::module_kind("kind_5"), QString("thruster"));
        QVERIFY(Art::source_path(Art::module("weapon", "raiders", "beam")).endsWith("mod_lance_raiders.png"));
        // The family has no art for the faction: the slot's art.
        QVERIFY(Art::source_path(Art::module("weapon", "humans", "lance")).endsWith("mod_weapon_humans.png"));
        // An unknown faction draws as humans.
        QVERIFY(Art::source_path(Art::module("weapon", "zorgs")).endsWith("mod_weapon_humans.png"));
        // A variant with its own art.
        QVERIFY(Art::source_path(Art::module("weapon", "raiders", "", "heavy")).endsWith("mod_weapon_raiders_heavy.png"));
        // "plain" means no variant: the base picture itself.
        QCOMPARE(Art::module("weapon", "raiders", "", "plain").cacheKey(), Art::module("weapon", "raiders").cacheKey());
        // A variant without art of its own: the base with the mark in its bottom-right corner.
        const QImage marked = Art::module("weapon", "raiders", "", "light");
        // A composed picture has no file of its own, so its source is the path of the base
        // followed by "+" and the variant key.
        QVERIFY(Art::source_path(marked).endsWith("mod_weapon_raiders.png+light"));
        QCOMPARE(marked.size(), QSize(64, 64));
        // The mark's side is a share of the module's side, rounded to whole pixels. This has to
        // round the same way as the drawing code, or the edge checks below are off by one.
        const int m = int(std::lround(64 * Art::MARK_SHARE));
        QCOMPARE(marked.pixelColor(63, 63), QColor(255, 0, 255));
        // This is the top-left pixel of the mark, and the next check is one column to its left,
        // where the green base must still show. Together they fix both the size and the position
        // of the mark.
        QCOMPARE(marked.pixelColor(64 - m, 64 - m), QColor(255, 0, 255));
        QCOMPARE(marked.pixelColor(64 - m - 1, 63), QColor(0, 200, 0));
        // A variant whose mark is missing leaves the base unchanged.
        QCOMPARE(Art::module("weapon", "raiders", "", "echo").cacheKey(), Art::module("weapon", "raiders").cacheKey());
        // A variant key with a path is never read as a file.
        QCOMPARE(Art::module("weapon", "raiders", "", "../../light").cacheKey(), Art::module("weapon", "raiders").cacheKey());
        // A unique with art wins; without art the module shows.
        QVERIFY(Art::source_path(Art::module("shield", "humans", "", "", "aegis")).endsWith("unique_aegis.png"));
        // Null is the signal that lets Art::module() go on to the ordinary module picture, so
        // unique_art() must not answer with a placeholder.
        QVERIFY(Art::unique_art("").isNull());
        QVERIFY(Art::unique_art("prism").isNull());
        // No art for the slot at all: the placeholder.
        QCOMPARE(Art::source_path(Art::module("drive", "breakers")), QString("placeholder"));
        // Breakers are a known faction, so their missing drive is recorded under its own name
        // instead of being replaced by a humans picture.
        QVERIFY(Art::missing.contains("mod_drive_breakers"));
        // Item rows: slot, else kind.
        QVERIFY(Art::source_path(Art::module_item(Dict{{"kind", "weapon"}, {"faction", "raiders"}, {"family", "fam_2"}}))
                    .endsWith("mod_lance_raiders.png"));
    }

    void blueprints()
    {
        // A hull blueprint shows the portrait and not the sprite, and its class_id counts from 0,
        // so 3 leads to the class 4 file.
        QVERIFY(Art::source_path(Art::blueprint_item(Dict{{"piece", "hull"}, {"faction", "raiders"}, {"class_id", 3}}))
                    .endsWith("portrait/ships/hull_raiders_4_line.png"));
        // Any piece here other than "hull" is used as a module slot.
        QVERIFY(Art::source_path(Art::blueprint_item(Dict{{"piece", "weapon"}, {"faction", "humans"}}))
                    .endsWith("mod_weapon_humans.png"));
        // The fixture does have a bastion structure picture, so the null answer shows that
        // structures are not looked up for blueprints.
        QVERIFY(Art::blueprint_item(Dict{{"piece", "bastion"}}).isNull());
    }

    void market_keys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("source");  // "" for nothing
        // Family and variant are found by their "f-" and "v-" prefixes and not by position: the
        // family is the sixth part here, and the variant is the fifth in the next row. The parts
        // without a known prefix do not affect the picture.
        QTest::newRow("lance module") << "mod:weapon:raiders:Rare:impact:f-lance:c-4" << "mod_lance_raiders.png";
        QTest::newRow("module variant") << "mod:weapon:raiders:Rare:v-heavy" << "mod_weapon_raiders_heavy.png";
        QTest::newRow("module of three parts") << "mod:weapon:humans" << "mod_weapon_humans.png";
        // In a hull key the class comes before the faction and counts from 0, so 3 leads to the
        // class 4 portrait.
        QTest::newRow("hull") << "hull:3:raiders:line" << "portrait/ships/hull_raiders_4_line.png";
        // A class that is not a whole number rejects the key; it is not rounded to a neighbour.
        QTest::newRow("hull class not whole") << "hull:3.5:raiders:line" << "";
        // Module keys may stop after three parts, but a hull key needs its line as the fourth, and
        // a material key must have exactly two.
        QTest::newRow("hull of three parts") << "hull:3:raiders" << "";
        QTest::newRow("material with a third part") << "mat:iron:x" << "";
        QTest::newRow("unknown") << "ship:1" << "";
    }
    void market_keys()
    {
        QFETCH(QString, key);
        QFETCH(QString, source);
        // A key that cannot be read gives a null picture and not the placeholder, so the caller
        // can tell it from known goods without art.
        const QImage picture = Art::market_picture(key);
        if (source.isEmpty())
            QVERIFY(picture.isNull());
        else
            QVERIFY2(Art::source_path(picture).endsWith(source), qPrintable(Art::source_path(picture)));
    }

    void materials_and_aliases()
    {
        // Each alias must point straight at an id of the list, since a target that is only another
        // alias would fail here.
        for (auto it = Art::MATERIAL_ALIAS.begin(); it != Art::MATERIAL_ALIAS.end(); ++it)
            QVERIFY2(Art::MATERIAL_IDS.contains(it.value()), qPrintable(it.key()));
        for (auto it = Art::MODIFIER_ALIAS.begin(); it != Art::MODIFIER_ALIAS.end(); ++it)
            QVERIFY2(Art::MODIFIER_IDS.contains(it.value()), qPrintable(it.key()));
        for (auto it = Art::UNIQUE_ALIAS.begin(); it != Art::UNIQUE_ALIAS.end(); ++it)
            QVERIFY(Art::UNIQUE_IDS.contains(it.value()));
        // The counts are fixed on purpose, so adding or removing an id has to be matched by a
        // change here.
        QCOMPARE(Art::MATERIAL_IDS.size(), 61);
        QCOMPARE(Art::SLOT_IDS.size(), 32);
        QStringList ids = Art::MATERIAL_IDS + Art::MATERIAL_ALIAS.keys();
        // Equal cache keys mean that both ways lead to the very same image. This holds for ids
        // without art too, as they share the placeholder.
        for (const QString& id : ids)
            QCOMPARE(Art::market_picture("mat:" + id).cacheKey(), Art::material(id).cacheKey());
        QVERIFY(Art::source_path(Art::material("plate")).endsWith("material_iron.png"));
        QCOMPARE(Art::source_path(Art::material("steel")), QString("placeholder"));
        QCOMPARE(Art::source_path(Art::modifier("mod_1")), QString("placeholder"));
        // The alias is resolved before the lookup, so the missing id is recorded under its real
        // name and not as "mod_1".
        QVERIFY(Art::missing.contains("modifier_retrofit_kit"));
    }

    void unsafe_keys()
    {
        QVERIFY(!Art::safe_key("../x"));
        QVERIFY(!Art::safe_key("a/b"));
        QVERIFY(!Art::safe_key("a\\b"));
        QVERIFY(!Art::safe_key(""));
        QVERIFY(Art::safe_key("hull_humans_1_line"));
        QVERIFY(Art::facet("../../assets/facet/sprite/hulls/hull_humans_1_line").isNull());
        // Joined to the background folder, this path would lead to a starfield.png that exists, so
        // the null picture comes from refusing the key and not from a missing file.
        QVERIFY(Art::background("../bg/starfield").isNull());
        // A known prefix such as "nebula_" does not excuse the rest of the key from the path
        // check.
        QVERIFY(Art::background("nebula_../../x").isNull());
        QVERIFY(Art::background("anything").isNull());
        QVERIFY(!Art::background("starfield").isNull());
        // An unknown layer file key falls back to the first one.
        QVERIFY(Art::source_path(Art::nebula("../../etc")).endsWith("bg/nebula_inshore.png"));
        QVERIFY(Art::source_path(Art::landmark("tier-9")).endsWith("bg/landmark_inshore.png"));
        // Emblems: an unknown faction is "humans"; an empty one has none.
        QVERIFY(Art::source_path(Art::emblem("../../x")).endsWith("emblems/emblem_humans.png"));
        // An empty faction is the one case that does not become humans here, which leaves room for
        // showing no emblem.
        QVERIFY(Art::emblem("").isNull());
        QVERIFY(Art::source_path(Art::emblem("raiders", true)).endsWith("emblem_raiders_flat.png"));
        // Raiders have only a flat emblem in the fixture, and the plain form does not fall back to
        // it.
        QVERIFY(Art::emblem("raiders").isNull());
        QCOMPARE(Art::source_path(Art::material("../../../etc/passwd")), QString("placeholder"));
    }

    void layers_data()
    {
        // Each snapshot is written as JSON text, so numbers and strings reach snap_key() with the
        // types a parsed message would have.
        QTest::addColumn<QString>("snap");
        QTest::addColumn<QString>("key");
        QTest::newRow("nothing") << "{}" << "tier-1";
        QTest::newRow("belt in tier 3") << R"({"layer":"belt-2","region":{"tier":3}})" << "tier-3";
        // A rift keeps its own layer key even though its region has a tier that would be accepted
        // for a belt.
        QTest::newRow("rift") << R"({"layer":"rift-4","region":{"tier":3}})" << "rift-4";
        // Tiers 0 and 7 are both out of range, and then the layer's own name is the key; the tier
        // is not clamped to the nearest one.
        QTest::newRow("tier 0") << R"({"layer":"belt-2","region":{"tier":0}})" << "belt-2";
        QTest::newRow("tier 7") << R"({"layer":"belt-2","region":{"tier":7}})" << "belt-2";
        QTest::newRow("tier as text") << R"({"layer":"belt-2","region":{"tier":"3"}})" << "belt-2";
        // The value is far beyond what an int can hold, so the range has to be checked before any
        // conversion, as such a cast is undefined in C++.
        QTest::newRow("huge tier") << R"({"layer":"belt-2","region":{"tier":1e300}})" << "belt-2";
        QTest::newRow("no region") << R"({"layer":"tutorial"})" << "tutorial";
    }
    void layers()
    {
        QFETCH(QString, snap);
        QFETCH(QString, key);
        QCOMPARE(Art::snap_key(engine::json::parse_object(snap.toUtf8()).value()), key);
    }

    void file_keys()
    {
        // Several layer keys share one picture: the file key is the name used in nebula_ and
        // landmark_ files, so "rift-3" and "rift-2" both lead to nebula_rift.png.
        QCOMPARE(Art::file_key("rift-3"), QString("rift"));
        QCOMPARE(Art::file_key("titan-raiders"), QString("limit"));
        QCOMPARE(Art::file_key("tier-5"), QString("deep"));
        QCOMPARE(Art::file_key("tutorial"), QString("tutorial"));
        QVERIFY(Art::source_path(Art::nebula("rift-2")).endsWith("nebula_rift.png"));
        // A known file key without a picture: the inshore nebula.
        QVERIFY(Art::source_path(Art::nebula("tier-2")).endsWith("nebula_inshore.png"));
    }

    void tiling()
    {
        QImage target(300, 200, QImage::Format_ARGB32);
        target.fill(Qt::black);
        QImage tile(4, 4, QImage::Format_ARGB32);
        // A white tile takes on exactly the tint when multiplied by it, so plain red is expected
        // wherever a copy lands.
        tile.fill(Qt::white);
        {
            // The inner block ends the painter before the pixels are read, and frees the image for
            // the second painter below.
            QPainter p(&target);
            // The grid falls on multiples of the side: the area from 150 is covered from 100.
            Art::tile(p, tile, QRectF(150, 50, 100, 100), QColor(255, 0, 0), 100);
        }
        QCOMPARE(target.pixelColor(120, 20), QColor(255, 0, 0));  // inside the copy at (100, 0)
        // With a side of 100, copies start at x 100 and 200 and at y 0 and 100, so they cover x
        // 100 to 299 and y 0 to 199. This is the last pixel of the copy at (200, 100), well
        // outside the requested area, while x = 50 lies left of the first copy.
        QCOMPARE(target.pixelColor(299, 199), QColor(255, 0, 0));
        QCOMPARE(target.pixelColor(50, 50), QColor(Qt::black));
        QPainter p(&target);
        Art::tile(p, QImage(), QRectF(0, 0, 10, 10), Qt::white);  // nothing for no picture
    }

    void class_values()
    {
        QCOMPARE(Art::class_of(Var(3)), 3);
        // Numbers are clamped to 0..5, also when they are far too large for an int.
        QCOMPARE(Art::class_of(Var(9.7)), 5);
        QCOMPARE(Art::class_of(Var(-2)), 0);
        QCOMPARE(Art::class_of(Var(1e300)), 5);
        // Text is not read as a number, so the second argument is returned although "4" would be a
        // valid class.
        QCOMPARE(Art::class_of(Var("4"), 1), 1);
    }

    // The generated catalogue that ships with the game covers every id form.
    void shipped_catalogue()
    {
        // This replaces the fixture that init() has just set, and the check of Art::missing at the
        // end counts on starting from an empty record.
        Art::_reset(source_dir());
        QVERIFY2(Art::facet_entries().size() > 200, "the shipped manifest is missing or small");
        for (const QString& faction : Art::FACTIONS) {
            for (int c = 0; c < 6; ++c) {
                // Comparing the full id rules out a silent fallback to the humans hull or to
                // another line.
                QCOMPARE(Art::hull_id(faction, c), QString("hull_%1_%2_line").arg(faction).arg(c + 1));
                QVERIFY(Art::source_path(Art::ship(faction, c)).endsWith(".png"));
                // The folder is checked because a fallback to the large sprite would still give a
                // picture with the right file name.
                QVERIFY(Art::source_path(Art::ship_small(faction, c)).contains("/map/"));
                QVERIFY(Art::source_path(Art::portrait(faction, c)).contains("/portrait/ships/"));
                QVERIFY(!Art::hull_points(faction, c).get_dict("points").get_array("muzzles").empty());
                // Without an extent a hull would quietly be drawn at scale 1.0, so the gap has to
                // be caught here.
                QVERIFY(Art::facet_ext(Art::hull_id(faction, c)) > 0.0);
            }
            QVERIFY(Art::source_path(Art::titan(faction)).contains("titan_" + faction));
            for (const QString& slot : Art::SLOT_IDS)
                QVERIFY2(Art::source_path(Art::module(slot, faction)).contains("mod_" + slot + "_" + faction),
                         qPrintable(slot));
            for (const QString family : {"lance", "driver"})
                QVERIFY(Art::source_path(Art::module("weapon", faction, family)).contains("mod_" + family + "_"));
            QVERIFY(!Art::emblem(faction).isNull());
            QVERIFY(!Art::emblem(faction, true).isNull());
        }
        // The file is checked directly because a variant without a mark just leaves the base
        // picture unchanged, which no lookup would show as an error.
        for (const QString& v : Art::VARIANT_IDS)
            QVERIFY(QFile::exists(source_dir() + "/assets/facet/sprite/items/variant_" + v + ".png"));
        for (const QString& id : Art::MATERIAL_IDS)
            QVERIFY2(Art::source_path(Art::material(id)).endsWith("material_" + id + ".png"), qPrintable(id));
        for (const QString& id : Art::MODIFIER_IDS)
            QVERIFY(Art::source_path(Art::modifier(id)).endsWith("modifier_" + id + ".png"));
        for (const QString& id : Art::UNIQUE_IDS)
            QVERIFY(!Art::unique_art(id).isNull());
        for (const QString kind : {"post", "shipyard", "garrison", "storehouse", "berth", "outpost", "drill", "bastion"}) {
            QVERIFY(Art::source_path(Art::structure(kind)).endsWith("structure_" + QString(kind) + ".png"));
            QVERIFY(!Art::station_points("structure_" + QString(kind)).get_array("guns").empty());
        }
        QVERIFY(Art::source_path(Art::station()).endsWith("station_haven.png"));
        for (int k = 0; k < 4; ++k)
            QVERIFY(Art::source_path(Art::rock(k)).endsWith(QString("site_rock_%1.png").arg(k + 1)));
        QVERIFY(!Art::background("starfield").isNull());
        for (const auto& [key, corner] : Art::LANDMARK_CORNER) {
            QVERIFY(Art::source_path(Art::background("nebula_" + key)).endsWith("nebula_" + key + ".png"));
            // Art::landmark() takes a layer key and not a file key, so "rift" needs a number to be
            // recognised; the other keys are passed as they are.
            QVERIFY(Art::source_path(Art::landmark(key == "rift" ? "rift-1" : key)).endsWith("landmark_" + key + ".png"));
        }
        // This comes after the picture lookups above, so that it lists what any of them failed to
        // find, also where the picture itself was not compared.
        QVERIFY2(Art::missing.isEmpty(), qPrintable(QStringList(Art::missing.values()).join(", ")));
        // The shipped points lie on the sprite.
        for (const QString& faction : Art::FACTIONS)
            for (int c = 0; c < 6; ++c)
                for (const Var& p : Art::hull_points(faction, c).get_dict("points").get_array("muzzles")) {
                    QVERIFY(p.is_array() && p.size() == 2);
                    const double x = p.array()[0].to_float(), y = p.array()[1].to_float();
                    // Points are fractions of the sprite's width and height, with both edges
                    // allowed, and so do not depend on the picture's size in pixels.
                    QVERIFY(x >= 0.0 && x <= 1.0 && y >= 0.0 && y <= 1.0);
                }
    }
};

// QTEST_MAIN supplies the application object and runs the private slots. The .moc include after it
// is needed because a Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestArt)
#include "test_art.moc"
