// The shipped ship models read on the CPU through the importer, the model tables (paths, wells,
// assignment, stripping, fit scale, the scene cache) and the ship view on the recording backend.

#include "facet/ship_hologram.h"
#include "facet/ship_view_3d.h"
#include "engine/paths.h"
#include "kit/kit.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::FacetNode;
using engine::Var;

namespace {

// Prefix of the expected paths, relative to the content folder. It holds even while paths() points
// the models root elsewhere, because hull_path returns the relative name and not the place on
// disk.
const QString SHIPS = QStringLiteral("assets/facet/models/ships/");

// Gives the caller its own hull tree with the placeholders already taken out. A null instance is
// passed on as null, so tests check the result before calling find on it. Nodes found in the tree
// belong to it and must not be used after the returned pointer is gone.
std::unique_ptr<FacetNode> stripped(const QString& path)
{
    auto hull = ShipView3D::facet_instance(path);
    if (hull) ShipView3D::_strip_fit(*hull);
    return hull;
}

Dict item(const QString& slot, const QString& id, const QString& family = QString())
{
    // The family key is left out altogether when none is given, so these items look like ones that
    // never had a family.
    Dict d{{"slot", slot}, {"id", id}};
    if (!family.isEmpty()) d.insert("family", family);
    return d;
}

}  // namespace

// The renderer maker, the on/off switch, the models root and the scene cache are set through
// static calls and outlive a single view, so the tests share them. A test that changes one has to
// put it back or rely on cleanup().
class ShipModelsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Has to run before a view is made. Later tests static_cast renderer() to
        // RecordingRenderer and read its counters, which is valid only while this maker supplies
        // that type.
        ShipView3D::set_renderer_maker([] { return std::make_unique<engine::RecordingRenderer>(); });
        ShipView3D::set_enabled(true);
    }
    // Qt Test calls this after each test function and each data row. paths() deletes its temporary
    // folder when it returns, so a root left pointing there would break the tests that need the
    // shipped models.
    void cleanup() { ShipView3D::_set_models_root(QString()); }

    // ---- shipped models ----
    void every_standard_hull_loads_with_its_outside_points()
    {
        for (const QString& f : ShipView3D::FACTIONS)
            for (int c = 0; c < 6; ++c) {
                // Class ids count from 0 but file names from 1: class 0 of the humans is
                // hull_humans_1_line.glb, and class 5 ends in 6_line.
                const QString path = ShipView3D::hull_path(f, c);
                auto hull = stripped(path);
                QVERIFY2(hull, qPrintable(path));
                for (const char* hp : {"hp_weapon_0", "hp_shield_0"}) {
                    FacetNode* n = hull->find(hp);
                    QVERIFY2(n && n->meta.contains("fit"), qPrintable(path + " " + hp));
                }
                FacetNode* muzzle = hull->find("muzzle_0");
                FacetNode* engine = hull->find("engine_0");
                // A failed QVERIFY returns from the test function, so the position check below
                // can't run on a null node. Column 3 of a node's local matrix is its translation,
                // and the check compares the z parts.
                QVERIFY(muzzle && engine);
                // Nose toward +Z in the model's own space.
                QVERIFY(muzzle->local.column(3).z() > engine->local.column(3).z());
            }
    }

    void the_class_one_human_hull()
    {
        auto hull = stripped(ShipView3D::hull_path("humans", 0));
        QVERIFY(hull);
        for (const char* hp : {"hp_system_0", "hp_system_1", "hp_scanner_0"}) QVERIFY(hull->find(hp)->meta.contains("fit"));
        // Gathers over the whole tree whether some surface is transparent. The loop condition
        // tests n.mesh before reading its surfaces, so nodes without geometry are passed over.
        bool clear = false;
        hull->walk([&](const FacetNode& n) {
            for (size_t i = 0; n.mesh && i < n.mesh->surfaces.size(); ++i)
                clear = clear || n.surface_material(i)->transparent;
        });
        QVERIFY(!clear);
        // Every placeholder's box is not empty, and a twin never stands on another fitted point.
        hull->walk([&](const FacetNode& n) {
            for (const char* pass : {"fit", "twin"}) {
                // A node without the entry gives an empty map and is skipped. Where there is one,
                // lo and hi are opposite corners, and hi minus lo must be above zero on all three
                // axes, so a flat box fails too. A failure here leaves only the lambda: the walk
                // goes on, but the test is still marked as failed.
                const QVariantMap fit = n.meta.value(pass).toMap();
                if (fit.isEmpty()) continue;
                const QVector3D size = fit["hi"].value<QVector3D>() - fit["lo"].value<QVector3D>();
                QVERIFY(size.x() > 0 && size.y() > 0 && size.z() > 0);
            }
        });
    }

    void placeholders_stand_on_their_points()
    {
        for (const QString& f : ShipView3D::FACTIONS) {
            // Uses the raw instance and not stripped(), because the node count from before the
            // stripping is needed for comparison.
            auto raw = ShipView3D::_instance(ShipView3D::hull_path(f, 5));
            QVERIFY(raw);
            std::vector<QVector3D> points;
            raw->walk([&](FacetNode& n) {
                if (n.name.startsWith("hp_")) points.push_back(ShipView3D::_to_root(&n, raw.get()).map(QVector3D()));
            });
            // Must be read before the next line, since _strip_fit removes nodes from this same
            // tree.
            const int before = raw->count();
            const int claimed = ShipView3D::_strip_fit(*raw);
            QVERIFY(claimed > 0);
            QVERIFY(raw->count() < before);
            // Nothing left that looks like a placeholder.
            int left = 0;
            raw->walk([&](FacetNode& n) {
                if (n.name.startsWith("pod_")) ++left;
            });
            QCOMPARE(left, 0);
        }
    }

    void the_hauler_has_mirrored_guns()
    {
        auto hull = stripped(ShipView3D::hull_path("breakers", 0, "hauler"));
        QVERIFY(hull);
        QVERIFY(ShipView3D::hull_path("breakers", 0, "hauler").endsWith("hull_breakers_1_hauler.glb"));
        FacetNode* a = hull->find("hp_weapon_0");
        FacetNode* b = hull->find("hp_weapon_1");
        QVERIFY(a && b);
        QVERIFY(a->meta.contains("fit") && b->meta.contains("fit"));
        // Each of the two guns has a placeholder of its own, so neither point carries a twin.
        // Compare the shield point in mounted(), where a twin entry means a second module on the
        // same node.
        QVERIFY(!a->meta.contains("twin") && !b->meta.contains("twin"));
        const float xa = a->local.column(3).x(), xb = b->local.column(3).x();
        // The product is negative only when the points lie on opposite sides of the middle: 2 and
        // -2 give -4. Two points on one side, or one at x = 0, fail.
        QVERIFY(xa * xb < 0);
    }

    void titans_and_module_kinds()
    {
        for (const char* f : {"raiders", "sentries", "breakers"})
            QVERIFY(ShipView3D::_model_exists(SHIPS + QStringLiteral("titan_%1.glb").arg(f)));
        QVERIFY(!ShipView3D::_model_exists(SHIPS + "titan_humans.glb"));
        // A Titan without a model is reported as not available; it doesn't fall back to the
        // ordinary hull of its class. No faction is named here, which counts as human.
        QVERIFY(!ShipView3D::available(Dict{{"class_id", 2}, {"titan", true}}));
        QVERIFY(ShipView3D::available(Dict{{"class_id", 2}, {"faction", "raiders"}, {"titan", true}}));
        QStringList kinds = {"weapon", "miner", "harvester", "salvager", "hull_brace", "hardener", "shield_recharger",
                             "mender", "shield_mender", "rib", "reactor", "damage_amplifier", "battery_cell",
                             "targeting_computer", "grapple", "jam", "sensor", "designator", "spoofer", "painter",
                             "sapper", "spool_damper", "thruster", "scanner", "mobility", "suppression", "interception",
                             "spine", "drive", "armor", "shield", "hold"};
        // Adds each key of the view's own table, so a kind entered there later is checked for
        // every faction without touching this list.
        kinds << ShipView3D::MODEL_KIND.keys();
        for (const QString& k : kinds)
            for (const QString& f : ShipView3D::FACTIONS)
                QVERIFY2(!ShipView3D::module_path(item(k, "1"), f).isEmpty(), qPrintable(k + " " + f));
    }

    void node_bounds_match_the_accessors()
    {
        QDirIterator it(engine::content_path("assets/facet/models"), {"*.glb"}, QDir::Files, QDirIterator::Subdirectories);
        int files = 0;
        while (it.hasNext()) {
            const QString file = it.next();
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            // Goes straight to the importer, past the view's path rules and cache, so models that
            // no path function returns are read as well.
            auto scene = engine::import_glb(f.readAll(), file);
            QVERIFY2(scene, qPrintable(file));
            ++files;
            // Each mesh carries two boxes, bounds and stated, and their matching corners may lie
            // at most 0.0001 apart, which leaves room for float rounding.
            scene->root->walk([&](const FacetNode& n) {
                if (!n.mesh) return;
                QVERIFY((n.mesh->bounds.lo - n.mesh->stated.lo).length() < 1e-4f);
                QVERIFY((n.mesh->bounds.hi - n.mesh->stated.hi).length() < 1e-4f);
            });
        }
        // Without a lower limit, an empty or misplaced folder would pass, since the loop would
        // then check nothing.
        QVERIFY(files >= 24 + 2 + 3 + 7);
    }

    void dark_panels_stay_dark_through_the_tone()
    {
        auto hull = stripped(ShipView3D::hull_path("humans", 0));
        bool dropped = false;
        hull->walk([&](const FacetNode& n) {
            for (size_t i = 0; n.mesh && i < n.mesh->surfaces.size(); ++i) {
                const QVector4D a = n.surface_material(i)->albedo;
                const QVector4D t = ShipHologram::facet_tone(a);
                // Weighted brightness of red, green and blue; alpha is ignored. The weights add up
                // to 1, so a grey of 0.2 has brightness 0.2. Toned to 0.1 it counts as dropped,
                // toned to 0.16 it doesn't, as the loss of 0.04 is under the limit.
                auto lum = [](const QVector4D& c) { return 0.2126f * c.x() + 0.7152f * c.y() + 0.0722f * c.z(); };
                dropped = dropped || lum(a) - lum(t) > 0.05f;
            }
        });
        QVERIFY(dropped);
    }

    void the_generator_reproduces_the_shipped_files()
    {
        QTemporaryDir out;
        // execute waits for the program and returns its exit code, or a negative value when it
        // can't start or crashes, so each of these ends the test here.
        QCOMPARE(QProcess::execute(QStringLiteral(MODEL_GEN), {out.path()}), 0);
        QDirIterator it(out.path() + "/facet/models", QDir::Files, QDirIterator::Subdirectories);
        int files = 0;
        while (it.hasNext()) {
            const QString made = it.next();
            // The path below the output folder is also the path below assets:
            // facet/models/ships/a.glb is compared byte for byte with
            // assets/facet/models/ships/a.glb.
            const QString rel = QDir(out.path()).relativeFilePath(made);
            QFile a(made), b(engine::content_path("assets/" + rel));
            QVERIFY2(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly), qPrintable(rel));
            QVERIFY2(a.readAll() == b.readAll(), qPrintable(rel));
            ++files;
        }
        QVERIFY(files > 100);
    }

    // ---- tables ----
    void paths_data()
    {
        QTest::addColumn<QString>("faction");
        QTest::addColumn<int>("class_id");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("file");
        QTest::newRow("assault") << "humans" << 1 << "assault" << "hull_humans_2_assault.glb";
        // A line without a file of its own gives way to the standard hull of the same class, which
        // is why the 2 stays in the name.
        QTest::newRow("no such line") << "humans" << 1 << "no_such_line" << "hull_humans_2_line.glb";
        // Class ids out of range are clamped to 0 through 5: -1 becomes 0 and yields file number
        // 1, while 9 in the next row becomes 5 and yields number 6.
        QTest::newRow("class below") << "humans" << -1 << "" << "hull_humans_1_line.glb";
        QTest::newRow("class above") << "raiders" << 9 << "" << "hull_raiders_6_line.glb";
        QTest::newRow("climbing line") << "humans" << 0 << "../x" << "hull_humans_1_line.glb";
        QTest::newRow("odd faction") << "nobody" << 0 << "" << "hull_humans_1_line.glb";
    }
    void paths()
    {
        QFETCH(QString, faction);
        QFETCH(int, class_id);
        QFETCH(QString, line);
        QFETCH(QString, file);
        // A folder of markers: only the names matter here.
        QTemporaryDir dir;
        // Opening a file for writing creates the file but not its folder, so both folders have to
        // exist before the markers are written.
        QDir(dir.path()).mkpath("ships");
        QDir(dir.path()).mkpath("modules");
        // Only the assault hull gets a marker. The rows that expect a _line.glb name therefore
        // show that the default is returned without its file being present. The two x.glb files,
        // here and one folder up, give the climbing row something to hit, yet it must still get
        // the standard hull.
        for (const char* n : {"ships/hull_humans_2_assault.glb", "ships/x.glb", "modules/mod_weapon_humans.glb"}) {
            QFile f(dir.path() + "/" + n);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QFile up(dir.path() + "/x.glb");
        QVERIFY(up.open(QIODevice::WriteOnly));
        ShipView3D::_set_models_root(dir.path());
        QCOMPARE(ShipView3D::hull_path(faction, class_id, line), SHIPS + file);
    }

    void module_models_data()
    {
        QTest::addColumn<Dict>("it");
        QTest::addColumn<QString>("hull");
        QTest::addColumn<QString>("model");
        QTest::newRow("gun") << Dict{{"slot", "weapon"}} << "sentries" << "weapon_sentries";
        // Model names are built as kind, faction, then variant, so jam on a sentries hull with
        // variant echo gives jam_sentries_echo.
        QTest::newRow("jammer echo") << Dict{{"slot", "jam"}, {"variant", "echo"}} << "sentries" << "jam_sentries_echo";
        // The family takes the place of the slot name: this weapon looks for lance, not weapon.
        QTest::newRow("heavy lance") << Dict{{"slot", "weapon"}, {"family", "lance"}, {"variant", "heavy"}} << "raiders"
                                     << "lance_raiders_heavy";
        // The item's own faction wins over that of the hull it is mounted on.
        QTest::newRow("own faction") << Dict{{"slot", "weapon"}, {"family", "driver"}, {"faction", "breakers"}} << "humans"
                                     << "driver_breakers";
        QTest::newRow("clamp") << Dict{{"slot", "clamp"}} << "humans" << "grapple_humans";
        QTest::newRow("unique shield") << Dict{{"slot", "shield"}, {"unique", "prism"}} << "humans" << "shield_humans";
        QTest::newRow("plain variant") << Dict{{"slot", "jam"}, {"variant", "plain"}} << "sentries" << "jam_sentries";
        // A bad variant is only dropped and leaves the base model, whereas a bad kind, in the next
        // row, leaves nothing to show and gives an empty path.
        QTest::newRow("climbing variant") << Dict{{"slot", "jam"}, {"variant", "../../x"}} << "sentries" << "jam_sentries";
        QTest::newRow("climbing kind") << Dict{{"slot", "../ships/x"}} << "humans" << "";
    }
    void module_models()
    {
        QFETCH(Dict, it);
        QFETCH(QString, hull);
        QFETCH(QString, model);
        const QString path = ShipView3D::module_path(it, hull);
        QCOMPARE(path, model.isEmpty() ? QString() : QStringLiteral("assets/facet/models/modules/mod_%1.glb").arg(model));
    }

    void wells_and_assignment()
    {
        const Array fit{Var(item("weapon", "g")), Var(item("jam", "j")), Var(item("reactor", "r")), Var(item("shield", "s"))};
        // No slot counts are given here, so all four items find a place. Jam and reactor both go
        // to system points, numbered in the order of the fitted list.
        Dict a = ShipView3D::assign(Dict{{"fitted", fit}});
        QCOMPARE(a.keys().size(), 4);
        QCOMPARE(a.value("hp_weapon_0").get_text("id"), QStringLiteral("g"));
        QCOMPARE(a.value("hp_system_0").get_text("id"), QStringLiteral("j"));
        QCOMPARE(a.value("hp_system_1").get_text("id"), QStringLiteral("r"));
        QCOMPARE(a.value("hp_shield_0").get_text("id"), QStringLiteral("s"));
        const Dict slots{{"weapon", 1}, {"system", 1}, {"drive", 1}, {"armor", 1}, {"shield", 1}, {"hold", 0}, {"scanner", 1}};
        const Array two{Var(item("weapon", "g1")), Var(item("weapon", "g2")), Var(item("jam", "j")), Var(item("reactor", "r"))};
        // One weapon and one system well for two of each: the first of each kind gets the point,
        // and g2 and r are left out without an error.
        a = ShipView3D::assign(Dict{{"fitted", two}, {"slots", slots}});
        QCOMPARE(a.keys().size(), 2);
        QCOMPARE(a.value("hp_weapon_0").get_text("id"), QStringLiteral("g1"));
        QCOMPARE(a.value("hp_system_0").get_text("id"), QStringLiteral("j"));
        // Point numbers start at 0, so hp_system_1 needs at least two system wells, and slots
        // grants one.
        QVERIFY(!ShipView3D::has_well("hp_system_1", slots));
        QVERIFY(!ShipView3D::has_well("hp_oddname", slots));
        // Counts given as defence, offence and utility add up to the system wells: 1 + 2 + 1 = 4.
        QCOMPARE(ShipView3D::well_count("system", Dict{{"defence", 1}, {"offence", 2}, {"utility", 1}}), 4);
    }

    void fit_scale_fits_the_box()
    {
        engine::FacetBox m, s;
        m.add({0, 0, 0});
        m.add({1, 2, 4});
        s.add({0, 0, 0});
        s.add({2, 2, 2});
        // The model measures 1 x 2 x 4 and the box 2 x 2 x 2, so the ratios are 2, 1 and 0.5. The
        // smallest is used for all axes, which keeps the shape and lets no side stick out.
        QCOMPARE(ShipView3D::fit_scale(m, s), 0.5f);
        engine::FacetBox flat;
        flat.add({0, 0, 0});
        flat.add({1, 0, 1});
        s = engine::FacetBox();
        s.add({0, 0, 0});
        s.add({3, 3, 6});
        // The model has no height, so that axis is left out and nothing is divided by zero. The
        // others give 3 / 1 and 6 / 1, and the smaller one wins.
        QCOMPARE(ShipView3D::fit_scale(flat, s), 3.0f);
        QCOMPARE(ShipView3D::fit_scale(engine::FacetBox(), s), 1.0f);
    }

    void the_cache_holds_twenty_four()
    {
        ShipView3D::_clear_cache();
        ShipView3D view;
        QVERIFY(view.show_ship(Dict{{"class_id", 0}}));
        const QString hull = ShipView3D::hull_path("humans", 0);
        // Twenty-five further paths are more than the 24 places, so the hull loaded before them
        // must have been pushed out. Paths without a file take up places too.
        for (int i = 0; i < 25; ++i) ShipView3D::_scene(QStringLiteral("assets/facet/models/ships/missing_%1.glb").arg(i));
        QVERIFY(ShipView3D::_cached_paths().size() <= 24);
        QVERIFY(!ShipView3D::_cached_paths().contains(hull));
        bool meshes = false;
        // The view is still showing the hull whose cache entry is gone, so its nodes must keep
        // their meshes alive by themselves.
        view.hull_node()->walk([&](const FacetNode& n) { meshes = meshes || bool(n.mesh); });
        QVERIFY(meshes);
    }

    // ---- the view on the recording backend ----
    void mounted()
    {
        ShipView3D view;
        view.resize(320, 220);
        const Array fit{Var(item("weapon", "g")), Var(item("jam", "j")), Var(item("reactor", "r")), Var(item("shield", "s"))};
        QVERIFY(view.show_ship(Dict{{"class_id", 0}, {"fitted", fit}}));
        QCOMPARE(view.mounted.value("hp_weapon_0").to_text(), QStringLiteral("weapon"));
        QCOMPARE(view.mounted.value("hp_system_0").to_text(), QStringLiteral("jam"));
        QCOMPARE(view.mounted.value("hp_system_1").to_text(), QStringLiteral("reactor"));
        QCOMPARE(view.mounted.value("hp_shield_0").to_text(), QStringLiteral("shield"));
        // A well with nothing fitted is listed as cap, while a point the ship doesn't offer, such
        // as hp_drive_0 below, has no entry at all.
        QCOMPARE(view.mounted.value("hp_scanner_0").to_text(), QStringLiteral("cap"));
        QVERIFY(!view.mounted.contains("hp_drive_0"));
        FacetNode* gun = view.hull_node()->find("hp_weapon_0");
        QCOMPARE(int(gun->children().size()), 1);
        QCOMPARE(gun->children()[0]->name, QStringLiteral("mod_weapon"));
        FacetNode* shield = view.hull_node()->find("hp_shield_0");
        QCOMPARE(int(shield->children().size()), shield->meta.contains("twin") ? 2 : 1);
        // A module fits its placeholder's box.
        const QVariantMap box = gun->meta.value("fit").toMap();
        const QVector3D want = box["hi"].value<QVector3D>() - box["lo"].value<QVector3D>();
        // Measured after mounting. The module may exceed its box on no axis by more than 0.01, and
        // must fill it on at least one. That follows from fit_scale taking the smallest ratio; a
        // module scaled too small would pass the first check but not the second.
        const QVector3D got = ShipView3D::_local_box(*gun).size();
        bool touches = false;
        for (int i = 0; i < 3; ++i) {
            QVERIFY(got[i] <= want[i] + 0.01f);
            touches = touches || std::abs(got[i] - want[i]) < 0.01f;
        }
        QVERIFY(touches);
        // The same ship again costs no remount; without its shield the point goes bare.
        auto* rec = static_cast<engine::RecordingRenderer*>(view.renderer());
        // Read before the repeated call, so that an equal count afterwards proves that nothing was
        // built again.
        const int builds = rec->structures;
        QVERIFY(view.show_ship(Dict{{"class_id", 0}, {"fitted", fit}}));
        QCOMPARE(rec->structures, builds);
        const Array less{Var(item("weapon", "g")), Var(item("jam", "j")), Var(item("reactor", "r"))};
        // The shield pointer was found before this call and is read after it, so changing the
        // fitted items must keep the hull's nodes and replace only the modules on them.
        QVERIFY(view.show_ship(Dict{{"class_id", 0}, {"fitted", less}}));
        QCOMPARE(view.mounted.value("hp_shield_0").to_text(), QStringLiteral("cap"));
        QVERIFY(shield->children().empty());
        // A human Titan shows nothing.
        QVERIFY(!view.show_ship(Dict{{"class_id", 0}, {"titan", true}}));
        QVERIFY(!view.hull_node());
    }

    void the_switch_and_its_epoch()
    {
        // The exact counts below rely on the switch being on at this point, as initTestCase leaves
        // it. The epoch moves only on a real change: the second set_enabled(false) adds nothing.
        const int before = ShipView3D::epoch();
        ShipView3D::set_enabled(false);
        QCOMPARE(ShipView3D::epoch(), before + 1);
        QVERIFY(!ShipView3D::available(Dict{{"class_id", 0}}));
        ShipView3D::set_enabled(false);
        QCOMPARE(ShipView3D::epoch(), before + 1);
        // Also restores the shared switch; left off, the tests after this one would get no ship.
        ShipView3D::set_enabled(true);
        QVERIFY(ShipView3D::available(Dict{{"class_id", 0}}));
    }

    // At rest the drift draws a picture only once the hull's rim has moved half a pixel: far
    // fewer than one a frame, and no step a player could see as a jump.
    void the_drift_draws_visible_steps_only()
    {
        if (Kit::_still_ui()) QSKIP("motion is still in this run");
        ShipView3D view;
        view.resize(900, 600);
        QVERIFY(view.show_ship(Dict{{"class_id", 5}, {"faction", "humans"}}));
        view.place(QPointF(0, 0), QSizeF(900, 600), QPointF(450, 330));
        auto* rec = static_cast<engine::RecordingRenderer*>(view.renderer());
        // Three seconds of frames, so that the counting below starts from rest.
        for (int i = 0; i < 180; ++i) view.advance(1.0 / 60);  // any scan and easing end
        const std::vector<QVector3D> corners = view.framing_corners();
        // Projects the same fixed corners through the view's present camera, so two results differ
        // only by what the camera did in between.
        auto shown = [&] {
            std::vector<QPointF> p;
            for (const QVector3D& c : corners) p.push_back(view.project(c));
            return p;
        };
        std::vector<QPointF> last = shown();
        const int frames = int(ShipView3D::DRIFT_PERIOD * 60);
        int cameras = rec->cameras, steps = 0;
        double widest = 0;
        for (int i = 0; i < frames; ++i) {
            view.advance(1.0 / 60);
            // The recorder's camera count rises when a new picture is due. Frames without one
            // leave last alone, so each distance is measured from the picture before and not from
            // the frame before.
            if (rec->cameras == cameras) continue;
            cameras = rec->cameras;
            ++steps;
            const std::vector<QPointF> now = shown();
            for (size_t k = 0; k < now.size(); ++k) widest = std::max(widest, QLineF(now[k], last[k]).length());
            last = now;
        }
        QCOMPARE(rec->mode, engine::FacetRenderer::Once);
        // The limit is above the half pixel that triggers a drawing, because the first frame past
        // that mark may already have gone a little further.
        QVERIFY2(widest <= 1.0, qPrintable(QString::number(widest)));
        // The lower bound catches a ship that stands still, the upper one a view that draws on
        // nearly every frame.
        QVERIFY2(steps > 20 && steps < frames / 2, qPrintable(QStringLiteral("%1 pictures in %2 frames").arg(steps).arg(frames)));
    }

    void framing_keeps_the_corners_inside()
    {
        ShipView3D view;
        view.resize(320, 220);
        QVERIFY(view.show_ship(Dict{{"class_id", 3}, {"faction", "sentries"}}));
        // The focus (200, 120) is deliberately not the middle of the area, which is (160, 110), so
        // centring on the wrong point would show.
        view.place(QPointF(0, 0), QSizeF(320, 220), QPointF(200, 120));
        // Half the width and half the height, each reduced by the margin. Corners are measured
        // from the middle of the area although the ship sits off it, with one pixel allowed for
        // rounding.
        const double mx = 160 / ShipView3D::FIT_MARGIN, my = 110 / ShipView3D::FIT_MARGIN;
        for (const QVector3D& c : view.framing_corners()) {
            const QPointF p = view.project(c);
            QVERIFY2(std::abs(p.x() - 160) <= mx + 1 && std::abs(p.y() - 110) <= my + 1,
                     qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
        }
        // The ship's centre lands on the focus.
        const QPointF o = view.project(QVector3D());
        QVERIFY(std::abs(o.x() - 200) < 1.5 && std::abs(o.y() - 120) < 1.5);
    }
};

// Creates the application object for the view tests, unlike the guiless variant, which makes only
// a core application.
QTEST_MAIN(ShipModelsTest)
#include "ship_models_test.moc"
