// The renderer choice, the material keeper and the start-up graphics preparation.

#include "engine/frame_loop.h"
#include "engine/json.h"
#include "kit/graphics_materials.h"
#include "kit/graphics_mode.h"
#include "kit/graphics_preparation.h"
#include "kit/palette.h"
#include "kit/platform.h"

#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>
#include "tests/support/click_at.h"

#include <QtTest>

namespace {

// ---- stand-ins for the 3D views ----

struct Seen {
    // The fakes below write to this record and the tests read it. They hold it by reference, and
    // the view fakes still count in their destructors, so a test must declare its Seen before the
    // GraphicsPreparation that frees those views.
    int station_made = 0, station_freed = 0, ship_made = 0, ship_freed = 0;
    engine::Dict synced_snap;
    engine::Dict shown_ship;
    bool loading = false;
};

// Plays the station view and reports its creation, its removal and the data it was given to Seen.
// It owns its widget although the widget also has a parent, so it must be destroyed before that
// parent, otherwise the widget would be deleted twice.
class FakeStation : public StationViewWarm {
public:
    FakeStation(Seen& seen, QWidget* parent) : seen_(seen), widget_(new QWidget(parent)) { ++seen_.station_made; }
    ~FakeStation() override
    {
        ++seen_.station_freed;
        delete widget_;
    }
    QWidget* widget() override { return widget_; }
    void sync(const engine::Dict& snap, const engine::Dict& ship) override
    {
        // The snapshot is stored before the check, because a failing QVERIFY returns from this
        // function at once.
        seen_.synced_snap = snap;
        QVERIFY(ship.empty());
    }
    // Read from the shared record on each call, so a test can end the loading in the middle of a
    // run.
    bool loading() const override { return seen_.loading; }

private:
    Seen& seen_;
    QWidget* widget_;
};

// The counterpart for ships, with the same ownership of its widget as FakeStation. It has no
// loading state, and show_ship() reports success for any ship.
class FakeShip : public ShipViewWarm {
public:
    FakeShip(Seen& seen, QWidget* parent) : seen_(seen), widget_(new QWidget(parent)) { ++seen_.ship_made; }
    ~FakeShip() override
    {
        ++seen_.ship_freed;
        delete widget_;
    }
    QWidget* widget() override { return widget_; }
    bool show_ship(const engine::Dict& ship) override
    {
        seen_.shown_ship = ship;
        return true;
    }

private:
    Seen& seen_;
    QWidget* widget_;
};

// Supplies the answers that decide which views a preparation makes, and makes the fakes. The
// quality, the ship switch and the hull answer are fixed by each test, so all combinations can be
// played without real 3D views.
class FakeViews : public GraphicsViews {
public:
    FakeViews(Seen& seen, QString quality, bool ship_on, bool hull)
        : seen_(seen), quality_(std::move(quality)), ship_on_(ship_on), hull_(hull) {}
    QString station_quality() override { return quality_; }
    bool ship_view_enabled() override { return ship_on_; }
    bool ship_has_hull(const QString& faction, int class_id) override
    {
        // A single hull exists at most, humans with class 0, which matches the ship that
        // cover_text() expects to be shown.
        return hull_ && faction == QLatin1String("humans") && class_id == 0;
    }
    std::unique_ptr<StationViewWarm> make_station_view(QWidget* parent) override
    {
        return std::make_unique<FakeStation>(seen_, parent);
    }
    std::unique_ptr<ShipViewWarm> make_ship_view(QWidget* parent) override
    {
        return std::make_unique<FakeShip>(seen_, parent);
    }

private:
    Seen& seen_;
    QString quality_;
    bool ship_on_;
    bool hull_;
};

// Counts the presses that arrive. The handler does not pass the event to QWidget, which would
// ignore it and hand it to the parent, so a press on a button is not counted again by the root
// window.
class PressCounter : public QWidget {
public:
    using QWidget::QWidget;
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

// Plays whole frames by hand. The default step is a sixtieth of a second, and since the loop is in
// manual mode, the count of frames is exact.
void run_frames(int n, double step = 1.0 / 60.0)
{
    for (int i = 0; i < n; ++i) engine::FrameLoop::instance().run_frame(step);
}

// ---- materials made as the 3D views make them ----

QQmlEngine& qml()
{
    // One engine serves all materials. As a local static it is created on first use, when the
    // application object already exists.
    static QQmlEngine engine;
    return engine;
}

// Builds a QtQuick3D object from a piece of QML text. The caller owns the result and has to free
// it. If the text does not compile the result is null, and the reason goes to the log, so callers
// check the pointer before use.
QObject* make_qml(const QByteArray& body)
{
    QQmlComponent c(&qml());
    c.setData("import QtQuick3D\n" + body, QUrl());
    QObject* o = c.create();
    if (!o) qWarning() << c.errorString();
    return o;
}

}  // namespace

// Covers three parts that share static state: GraphicsMode with its saved file, GraphicsMaterials
// with the material variants it keeps, and GraphicsPreparation, which warms up the 3D views behind
// a cover. Each test starts with that state reset, no saved file and a fresh root window. The
// preparation tests install FakeViews, call prepare(), step the frame loop by hand and then
// compare the counters in Seen with the calls of the done callback.
class TestGraphics : public QObject {
    Q_OBJECT

private:
    // Holds the user data of this run and is removed together with the test object, so no settings
    // of a real user are needed.
    QTemporaryDir data_;
    std::unique_ptr<PressCounter> root_;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(data_.isValid());
        // Set once, ahead of all tests, so that it is in place before anything asks for a path
        // under the user data.
        qputenv("CORVAN_USER_DATA", data_.path().toUtf8());
        engine::FrameLoop::instance().set_manual(true);
    }

    // Runs before each test and each data row. The startup choice is held once it has been read,
    // and the kept materials and installed views are static too, so each must be cleared for a
    // test to start as a new program would.
    void init()
    {
        GraphicsMode::_reset();
        GraphicsMaterials::_reset();
        GraphicsViews::install(nullptr);
        Platform::set_headless_override(std::nullopt);
        QFile::remove(GraphicsMode::PATH());
        root_ = std::make_unique<PressCounter>();
        root_->resize(800, 600);
        root_->show();
    }

    // The root window goes first. A preparation started with run() is its child and may still hold
    // views, so it has to be gone before the installed views are taken away.
    void cleanup()
    {
        root_.reset();
        GraphicsViews::install(nullptr);
        Platform::set_headless_override(std::nullopt);
        GraphicsMaterials::_reset();
    }

    // ---- renderer choice ----

    void saved_choice_data()
    {
        QTest::addColumn<QByteArray>("file");  // empty: no file
        QTest::addColumn<QString>("choice");
        QTest::newRow("no file") << QByteArray() << "auto";
        // This entry alone, opengl in the rendering section, means compatibility. Any other value,
        // another section, a damaged file or no file at all falls back to auto.
        QTest::newRow("compatibility") << QByteArray("[rendering]\nrhi_backend=\"opengl\"\n") << "compatibility";
        QTest::newRow("modern") << QByteArray("[rendering]\nrhi_backend=\"default\"\n") << "auto";
        QTest::newRow("another value") << QByteArray("[rendering]\nrhi_backend=\"vulkan\"\n") << "auto";
        QTest::newRow("another section") << QByteArray("[other]\nrhi_backend=\"opengl\"\n") << "auto";
        QTest::newRow("does not load") << QByteArray("[rendering\nrhi_backend=\"opengl\n\x01") << "auto";
    }

    void saved_choice()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, choice);
        if (!file.isEmpty()) {
            // The file object lives in this block, so it is closed and its bytes are written out
            // before saved_choice() reads the path.
            QFile f(GraphicsMode::PATH());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(file);
        }
        QCOMPARE(GraphicsMode::saved_choice(), choice);
        // After init() nothing has been read yet, so the startup choice is taken from the same
        // file and must agree.
        QCOMPARE(GraphicsMode::startup_choice(), choice);
    }

    void save_choice_keeps_the_startup_choice()
    {
        QVERIFY(GraphicsMode::available());  // a desktop build
        // This first call fixes the startup choice at auto. Without it, the later check would read
        // the file after saving and find compatibility.
        QCOMPARE(GraphicsMode::startup_choice(), QString("auto"));
        QCOMPARE(GraphicsMode::save_choice("compatibility"), GraphicsMode::OK);
        QCOMPARE(GraphicsMode::saved_choice(), QString("compatibility"));
        QCOMPARE(GraphicsMode::startup_choice(), QString("auto"));
        // The caption follows the renderer that is running, not the one that was saved for the
        // next start.
        QCOMPARE(GraphicsMode::current_caption(), QString("Modern"));

        // A fresh file holds only the one entry.
        QFile f(GraphicsMode::PATH());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        QVERIFY(text.contains("[rendering]"));
        // Each entry has one equals sign, so a count of one means that nothing else was written.
        QCOMPARE(text.count('='), 1);

        QCOMPARE(GraphicsMode::save_choice("auto"), GraphicsMode::OK);
        QCOMPARE(GraphicsMode::saved_choice(), QString("auto"));
    }

    void save_choice_refuses_other_choices_data()
    {
        QTest::addColumn<QString>("choice");
        // The names are compared exactly: the caption with its capital letter is no valid choice.
        QTest::newRow("caption, not a mode") << "Compatibility";
        QTest::newRow("empty") << "";
        QTest::newRow("vulkan") << "vulkan";
    }

    void save_choice_refuses_other_choices()
    {
        QFETCH(QString, choice);
        QCOMPARE(GraphicsMode::save_choice(choice), GraphicsMode::INVALID_PARAMETER);
        // A refused choice must not leave a file behind, not even an empty one.
        QVERIFY(!QFile::exists(GraphicsMode::PATH()));
    }

    void startup_choice_is_read_once()
    {
        QCOMPARE(GraphicsMode::save_choice("compatibility"), GraphicsMode::OK);
        // Acts as a restart: the held startup choice is forgotten, so the next call reads the
        // saved file again.
        GraphicsMode::_reset();
        QCOMPARE(GraphicsMode::startup_choice(), QString("compatibility"));
        QCOMPARE(GraphicsMode::save_choice("auto"), GraphicsMode::OK);
        QCOMPARE(GraphicsMode::startup_choice(), QString("compatibility"));
    }

    // ---- material keeper ----

    void variants_data()
    {
        // Each row gives two materials and the number of variants kept after both. A variant is
        // set by the material class, the picture slots in use and the enum settings. Numbers,
        // colours and the particular picture do not count.
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("b");
        QTest::addColumn<int>("kept");
        const QByteArray plain = "PrincipledMaterial { }";
        QTest::newRow("reals and colours make no variant")
            << plain << QByteArray("PrincipledMaterial { metalness: 0.7; roughness: 0.2; baseColor: \"red\" }") << 1;
        QTest::newRow("a picture makes a variant")
            << plain << QByteArray("PrincipledMaterial { baseColorMap: Texture { source: \"a.png\" } }") << 2;
        QTest::newRow("two pictures of one slot are one variant")
            << QByteArray("PrincipledMaterial { baseColorMap: Texture { source: \"a.png\" } }")
            << QByteArray("PrincipledMaterial { baseColorMap: Texture { source: \"b.png\" } }") << 1;
        QTest::newRow("an enum makes a variant")
            << plain << QByteArray("PrincipledMaterial { cullMode: Material.NoCulling }") << 2;
        QTest::newRow("a blend mode makes a variant")
            << plain << QByteArray("PrincipledMaterial { alphaMode: PrincipledMaterial.Blend }") << 2;
        // The second material is not kept, so the count stays at the one plain material.
        QTest::newRow("another material class is ignored")
            << plain << QByteArray("SpecularGlossyMaterial { }") << 1;
        QTest::newRow("a cube map is ignored")
            << plain << QByteArray("PrincipledMaterial { baseColorMap: CubeMapTexture { } }") << 1;
    }

    void variants()
    {
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, b);
        QFETCH(int, kept);
        std::unique_ptr<QObject> ma(make_qml(a));
        std::unique_ptr<QObject> mb(make_qml(b));
        // A null here means that the QML text did not load, and the cause is in the log from
        // make_qml().
        QVERIFY(ma && mb);
        GraphicsMaterials::remember(ma.get());
        GraphicsMaterials::remember(mb.get());
        QCOMPARE(GraphicsMaterials::keys().size(), kept);
        // The key is the signature as JSON text, beginning with the class name.
        const auto sig = engine::json::parse(GraphicsMaterials::keys()[0].toUtf8());
        QVERIFY(sig && sig->is_array());
        QVERIFY(GraphicsMaterials::keys()[0].startsWith("[\"QQuick3DPrincipledMaterial\""));
    }

    void copy_wears_the_stand_in_picture()
    {
        std::unique_ptr<QObject> m(make_qml("PrincipledMaterial { metalness: 0.5; cullMode: Material.FrontFaceCulling;"
                                            " baseColorMap: Texture { source: \"hull.png\" } }"));
        QVERIFY(m);
        GraphicsMaterials::remember(m.get());
        QCOMPARE(GraphicsMaterials::keys().size(), 1);
        const QString key = GraphicsMaterials::keys()[0];
        QVERIFY(key.startsWith("[\"QQuick3DPrincipledMaterial\""));
        QVERIFY(key.contains("[\"baseColorMap\",\"texture_2d\"]"));
        // A real number such as metalness is missing from the key, since it makes no variant, but
        // the copy below still takes over its value of 0.5.
        QVERIFY(!key.contains("\"metalness\""));
        QVERIFY(key.contains("[\"cullMode\","));
        QObject* copy = GraphicsMaterials::kept(key);
        QVERIFY(copy && copy != m.get());
        QCOMPARE(copy->property("metalness").toDouble(), 0.5);
        QCOMPARE(copy->property("cullMode").toInt(), m->property("cullMode").toInt());
        // The copy gets the keeper's own small picture in place of hull.png. The slot stays in
        // use, which is what matters for the variant, and the copy does not hold on to a picture
        // owned by the view.
        QCOMPARE(copy->property("baseColorMap").value<QObject*>(), GraphicsMaterials::map_texture());
        QCOMPARE(GraphicsMaterials::map_image().size(), QSize(2, 2));
        QCOMPARE(GraphicsMaterials::map_image().pixelColor(1, 1), Pal::PEARL.color());
        // The source's own picture is untouched, and freeing it leaves the copy.
        QVERIFY(m->property("baseColorMap").value<QObject*>() != GraphicsMaterials::map_texture());
        // Frees the source material while its variant is kept, as happens when a view is closed.
        m.reset();
        QVERIFY(GraphicsMaterials::kept(key));
    }

    void the_33rd_variant_drops_the_oldest()
    {
        std::vector<std::unique_ptr<QObject>> made;
        // 4 x 4 x 3 distinct whole-number settings: plenty of variants.
        for (int metal = 0; metal < 4; ++metal)
            for (int rough = 0; rough < 4; ++rough)
                for (int cull = 0; cull < 3; ++cull) {
                    auto m = std::unique_ptr<QObject>(make_qml("PrincipledMaterial { }"));
                    QVERIFY(m);
                    // Set as whole numbers, these enum settings belong to the key, so each
                    // combination is a variant of its own. The loops give 48 of them, and the test
                    // uses the first 33.
                    m->setProperty("metalnessChannel", metal);
                    m->setProperty("roughnessChannel", rough);
                    m->setProperty("cullMode", cull);
                    made.push_back(std::move(m));
                }
        // Fills the keeper exactly to its limit of 32. The material with index 32 is held back for
        // the step that goes over it.
        for (int i = 0; i < 32; ++i) GraphicsMaterials::remember(made[size_t(i)].get());
        QCOMPARE(GraphicsMaterials::keys().size(), 32);
        const QStringList before = GraphicsMaterials::keys();
        // Held already: nothing changes, not even its age.
        GraphicsMaterials::remember(made[0].get());
        QCOMPARE(GraphicsMaterials::keys(), before);
        // Taken while the copy still exists. The QPointer later shows whether the copy was really
        // destroyed or just dropped from the list.
        QPointer<QObject> oldest = GraphicsMaterials::kept(before[0]);
        GraphicsMaterials::remember(made[32].get());
        QCOMPARE(GraphicsMaterials::keys().size(), 32);
        // The other 31 keys move up by one place and keep their order, so the new one stands at
        // the end. Seeing the first material again did not save it: age counts from when a variant
        // was first kept.
        QCOMPARE(GraphicsMaterials::keys().mid(0, 31), before.mid(1));
        QVERIFY(!GraphicsMaterials::kept(before[0]));
        QVERIFY(!oldest);  // the dropped copy is freed
    }

    void remember_tree_takes_models_with_a_mesh()
    {
        std::unique_ptr<QObject> tree(make_qml(
            "Node {\n"
            "  Model { source: \"#Cube\"; materials: [ PrincipledMaterial { }, PrincipledMaterial { lighting: PrincipledMaterial.NoLighting } ] }\n"
            "  Node { Model { source: \"#Sphere\"; materials: PrincipledMaterial { alphaMode: PrincipledMaterial.Mask } } }\n"
            "  Model { materials: PrincipledMaterial { cullMode: Material.NoCulling } }\n"
            "}\n"));
        QVERIFY(tree);
        GraphicsMaterials::remember_tree(tree.get());
        const QStringList keys = GraphicsMaterials::keys();
        // Two materials on the cube and one on the nested sphere, all different, make three. The
        // sphere shows that the search goes below the first level.
        QCOMPARE(keys.size(), 3);
        // The model without a mesh is passed over.
        std::unique_ptr<QObject> unmeshed(make_qml("PrincipledMaterial { cullMode: Material.NoCulling }"));
        // The same material is built on its own, so its signature can be looked up among the keys.
        QVERIFY(!keys.contains(GraphicsMaterials::signature(unmeshed.get())));
    }

    // ---- preparation ----

    void nothing_to_prepare_data()
    {
        QTest::addColumn<bool>("headless");
        QTest::addColumn<QString>("quality");
        QTest::addColumn<bool>("ship_on");
        // Here the views are wanted, so the missing display alone is the reason to do nothing.
        QTest::newRow("no display") << true << "high" << true;
        QTest::newRow("station still and ship view off") << false << "still" << false;
        QTest::newRow("no 3D views built") << false << "" << false;
    }

    void nothing_to_prepare()
    {
        QFETCH(bool, headless);
        QFETCH(QString, quality);
        QFETCH(bool, ship_on);
        Platform::set_headless_override(headless);
        Seen seen;
        // An empty quality means that no views are installed at all, as init() left it.
        if (!quality.isEmpty()) GraphicsViews::install(std::make_unique<FakeViews>(seen, quality, ship_on, true));
        GraphicsPreparation prep(root_.get());
        int done = 0;
        prep.prepare([&done] { ++done; });
        // With nothing to do, done is called before prepare() returns, and the extra frames below
        // must not call it again.
        QCOMPARE(done, 1);
        QVERIFY(prep.finished());
        QVERIFY(!prep.covering());
        run_frames(3);
        QCOMPARE(done, 1);
        QCOMPARE(seen.station_made + seen.ship_made, 0);
    }

    void cover_text_data()
    {
        QTest::addColumn<QString>("quality");
        QTest::addColumn<bool>("ship_on");
        QTest::addColumn<bool>("hull");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<int>("stations");
        QTest::addColumn<int>("ships");
        QTest::newRow("station only") << "high" << false << true << "Preparing the station view\u2026" << 1 << 0;
        QTest::newRow("standard station and ships") << "standard" << true << true << "Preparing the station view\u2026" << 1 << 1;
        // A quality of still means no station view is made, so the text names the ships.
        QTest::newRow("ships only") << "still" << true << true << "Preparing ship views\u2026" << 0 << 1;
        // The cover still appears because ships are wanted, but with no hull model no view is
        // made, and the run must finish all the same.
        QTest::newRow("ships wanted, no hull model") << "still" << true << false << "Preparing ship views\u2026" << 0 << 0;
    }

    void cover_text()
    {
        QFETCH(QString, quality);
        QFETCH(bool, ship_on);
        QFETCH(bool, hull);
        QFETCH(QString, detail);
        QFETCH(int, stations);
        QFETCH(int, ships);
        Platform::set_headless_override(false);
        Seen seen;
        GraphicsViews::install(std::make_unique<FakeViews>(seen, quality, ship_on, hull));
        GraphicsPreparation prep(root_.get());
        int done = 0;
        prep.prepare([&done] { ++done; });
        QCOMPARE(done, 0);
        QVERIFY(prep.covering());
        // The cover must fill the whole window, or the views being warmed would show at its edges.
        QCOMPARE(prep.geometry(), root_->rect());
        QCOMPARE(prep.head_text(), QString("Preparing graphics"));
        QCOMPARE(prep.detail_text(), detail);
        QCOMPARE(seen.station_made + seen.ship_made, 0);  // first a frame with the cover

        // The first frame after prepare() makes the views. Done in prepare() itself, the work
        // would block before the cover had been drawn.
        run_frames(1);
        QCOMPARE(seen.station_made, stations);
        QCOMPARE(seen.ship_made, ships);
        if (stations) {
            // Compared as JSON text, so a missing, extra or differently typed entry is noticed as
            // well.
            QCOMPARE(engine::json::write_text(engine::Var(seen.synced_snap)),
                     QString(R"({"layer":"tier-1","region":{"tier":1}})"));
        }
        if (ships) {
            QCOMPARE(engine::json::write_text(engine::Var(seen.shown_ship)),
                     QString(R"({"class_id":0,"faction":"humans","line":"line","slots":{},"fitted":[]})"));
        }
        // More frames than the run needs. The counts must stay at exactly one done and one freeing
        // for each view.
        run_frames(20);
        QCOMPARE(done, 1);
        QCOMPARE(seen.station_freed, stations);
        QCOMPARE(seen.ship_freed, ships);
        QVERIFY(prep.covering());  // until the caller removes it
    }

    void waits_for_the_station_then_eight_frames()
    {
        Platform::set_headless_override(false);
        Seen seen;
        seen.loading = true;
        GraphicsViews::install(std::make_unique<FakeViews>(seen, "high", false, false));
        GraphicsPreparation prep(root_.get());
        int done = 0;
        prep.prepare([&done] { ++done; });
        run_frames(1);  // the views are made
        run_frames(50);
        // While the station reports that it is loading, no number of frames ends the run, and its
        // view stays alive.
        QCOMPARE(done, 0);
        QVERIFY(prep.station_view_alive());
        seen.loading = false;
        int frames = 0;
        // The limit of 20 frames ends the loop if done is never called, so the test fails and does
        // not hang.
        while (!done && frames < 20) {
            run_frames(1);
            ++frames;
        }
        QCOMPARE(done, 1);
        // One frame to see the load has ended, four to settle, four after freeing.
        QCOMPARE(frames, 9);
        QCOMPARE(seen.station_freed, 1);
    }

    void a_station_that_never_loads_ends_at_the_deadline()
    {
        Platform::set_headless_override(false);
        Seen seen;
        seen.loading = true;
        GraphicsViews::install(std::make_unique<FakeViews>(seen, "high", false, false));
        GraphicsPreparation prep(root_.get());
        int done = 0;
        prep.prepare([&done] { ++done; });
        run_frames(1);
        // The deadline is checked in milliseconds from engine::now_msec(), not by adding up frame
        // steps. The 40000 ms in the loop below is just a guard against an endless wait.
        const qint64 start = engine::now_msec();
        while (!done && engine::now_msec() - start < 40000) run_frames(1, 0.1);
        QCOMPARE(done, 1);
        const qint64 waited = engine::now_msec() - start;
        // The run must not give up early and may be at most one second late.
        QVERIFY2(waited >= GraphicsPreparation::DEADLINE_MS && waited <= GraphicsPreparation::DEADLINE_MS + 1000,
                 qPrintable(QString::number(waited)));
        // Even a view that never finished loading has to be freed.
        QCOMPARE(seen.station_freed, 1);
    }

    void the_cover_swallows_input()
    {
        Platform::set_headless_override(false);
        Seen seen;
        GraphicsViews::install(std::make_unique<FakeViews>(seen, "high", false, false));
        auto* button = new PressCounter(root_.get());
        button->setGeometry(10, 10, 50, 30);
        button->show();
        // A click before the cover exists proves that the button works, so a count that stays the
        // same later is due to the cover.
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(button->presses, 1);
        {
            GraphicsPreparation prep(root_.get());
            prep.prepare([] {});
            // QTest::mouseClick() sends the event to the button directly, so lying on top of it
            // would not be enough to stop the press.
            QTest::mouseClick(button, Qt::LeftButton);
            QCOMPARE(button->presses, 1);
            // Enough frames for the whole run. A finished cover keeps blocking input until it is
            // removed, which happens at the end of this block.
            run_frames(12);
            QVERIFY(prep.finished());
            QTest::mouseClick(button, Qt::LeftButton);
            QCOMPARE(button->presses, 1);
        }
        // Removed: input flows again.
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(button->presses, 2);
    }

    // After login the same steps run without a cover: the views are made at once off screen
    // and freed, input reaches the window throughout, and done comes eight frames later.
    void the_quiet_run_covers_nothing()
    {
        Platform::set_headless_override(false);
        Seen seen;
        // The views are passed by reference and not installed. They are declared before the
        // preparation, so they outlive it.
        FakeViews views(seen, "high", true, true);
        auto* button = new PressCounter(root_.get());
        button->setGeometry(10, 10, 50, 30);
        button->show();
        GraphicsPreparation prep(root_.get());
        int done = 0;
        prep.prepare_quiet(views, [&done] { ++done; });
        QVERIFY(!prep.covering());
        QCOMPARE(seen.station_made, 1);
        QCOMPARE(seen.ship_made, 1);
        // click_at() goes in through the root window at the button's place and returns the widget
        // that was hit, so it would notice anything lying over the button.
        QCOMPARE(click_at(root_.get(), centre_in(button, root_.get())), button);
        QCOMPARE(button->presses, 1);
        // Done must not have come after 7 frames and must have come after 9, which leaves room for
        // the eighth.
        run_frames(7);
        QCOMPARE(done, 0);
        run_frames(2);
        QCOMPARE(done, 1);
        QCOMPARE(seen.station_freed + seen.ship_freed, 2);
        QCOMPARE(click_at(root_.get(), centre_in(button, root_.get())), button);
        QCOMPARE(button->presses, 2);
    }

    void run_removes_the_cover_when_done()
    {
        Platform::set_headless_override(false);
        Seen seen;
        GraphicsViews::install(std::make_unique<FakeViews>(seen, "high", true, true));
        int done = 0;
        GraphicsPreparation::run(root_.get(), [&done] { ++done; });
        // run() returns nothing, so the preparation is looked up as a child of the root window.
        // The QPointer turns null once it has been deleted.
        QPointer<GraphicsPreparation> prep = root_->findChild<GraphicsPreparation*>();
        QVERIFY(prep && prep->covering());
        run_frames(12);
        QCOMPARE(done, 1);
        // At this point it may be deleted already or just hidden, waiting for its delete event.
        // Either way it must no longer cover the window. Handling the pending deletes then has to
        // remove it for good.
        QVERIFY(!prep || !prep->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!prep);
        QCOMPARE(seen.station_freed + seen.ship_freed, 2);
    }
};

// Needs the main that creates a QApplication, because the tests show widgets and send mouse
// events.
QTEST_MAIN(TestGraphics)
#include "test_graphics.moc"
