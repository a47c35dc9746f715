// The station window on the recording backend with the scene jobs run on the main thread: its
// model keys and qualities, the staged build's lifecycle and the passing ships; the hangar
// backdrop's redraw cadence; and the ship hologram's scan.

#include "engine/frame_loop.h"
#include "facet/ship_hologram.h"
#include "facet/ship_view_3d.h"
#include "hangar/hangar_space.h"
#include "hangar/station_window_3d.h"
#include "kit/kit.h"
#include "kit/palette.h"
#include "kit/platform.h"
#include "kit/scene_jobs.h"

#include <QScopeGuard>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Steps the shared loop n times by dt seconds and lets Qt deliver its posted events after each
// step, so work queued in one frame has landed before the next. Simulated time is n * dt, whatever
// the real time taken: frames(60) is one second.
void frames(int n, double dt = 1.0 / 60.0)
{
    for (int i = 0; i < n; ++i) {
        engine::FrameLoop::instance().run_frame(dt);
        QCoreApplication::processEvents();
    }
}

Dict region(std::initializer_list<std::pair<QString, Var>> fields) { return Dict(fields); }

}  // namespace

// The tests share static state (the frame loop, the scene jobs, the quality, the user arguments,
// the background detail), so each starts from what init() sets and builds its own widgets on the
// stack. A child window made with new belongs to its `top` and goes with it.
class StationWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once, ahead of every test. In manual mode the loop moves only when a test runs a frame,
    // which makes the frame counts below exact. The makers must be in place before a view asks for
    // its renderer: later tests cast renderer() to RecordingRenderer without a check.
    void initTestCase()
    {
        engine::FrameLoop::instance().set_manual(true);
        StationWindow3D::set_renderer_maker([] { return std::make_unique<engine::RecordingRenderer>(); });
        ShipView3D::set_renderer_maker([] { return std::make_unique<engine::RecordingRenderer>(); });
    }
    // Qt Test calls this before each test function and again for each data row. Without it a test
    // that leaves the quality at "still", or a --station-camera argument set, would change what
    // the next one sees.
    void init()
    {
        SceneJobs::_reset();
        SceneJobs::set_synchronous(true);
        StationWindow3D::_reset();
        StationWindow3D::set_quality(QStringLiteral("high"));
        Platform::set_user_args(QStringList{});
    }

    // The rows pin the order of the choice: a berth structure on the ship's own cell, then the
    // free port, then whoever controls the station, and station_haven when nothing else applies.
    void model_keys_data()
    {
        QTest::addColumn<Dict>("snap");
        QTest::addColumn<Dict>("ship");
        QTest::addColumn<QString>("key");
        const Array cell{Var(3), Var(4)};
        const Dict berth_here{{"structures", Dict{{"here", Array{Var(Dict{{"type", "berth"}, {"cell", cell}})}}}}};
        QTest::newRow("berth") << berth_here << Dict{{"dock_cell", cell}} << "structure_berth";
        // The berth stands at cell 3, 4 and the ship at 1, 1. A berth elsewhere in the same place
        // does not count, so the key falls back to the default.
        QTest::newRow("other cell") << berth_here << Dict{{"dock_cell", Array{Var(1), Var(1)}}} << "station_haven";
        QTest::newRow("free port") << Dict{{"region", region({{"free_port", Array{Var(1)}}})}} << Dict() << "station_freeport";
        // With berth_here set, the owner's model wins over the free port's, though free_port is
        // still listed in the region.
        QTest::newRow("free port with a berth")
            << Dict{{"region", region({{"free_port", Array{Var(1)}}, {"station_owner", "raiders"}})}, {"berth_here", true}}
            << Dict() << "station_raiders";
        QTest::newRow("raider station") << Dict{{"region", region({{"station_owner", "raiders"}})}} << Dict()
                                        << "station_raiders";
        // An outpost names its holder under `owner`, where a station uses `station_owner`.
        QTest::newRow("breaker outpost") << Dict{{"region", region({{"outpost", Array{Var(1)}}, {"owner", "breakers"}})}}
                                         << Dict() << "station_breakers";
        QTest::newRow("human station") << Dict{{"region", region({{"station_owner", "humans"}})}} << Dict()
                                       << "station_haven";
        QTest::newRow("no region") << Dict() << Dict() << "station_haven";
    }
    void model_keys()
    {
        QFETCH(Dict, snap);
        QFETCH(Dict, ship);
        QFETCH(QString, key);
        QCOMPARE(StationWindow3D::model_key(snap, ship), key);
        // `owner` alone, with no outpost beside it, gives no controller.
        QVERIFY(StationWindow3D::station_controller(Dict{{"owner", "raiders"}}).isEmpty());
    }

    void qualities()
    {
        // An unknown name is not stored as given: the quality still reads "high", as init() set
        // it.
        StationWindow3D::set_quality(QStringLiteral("bogus"));
        QCOMPARE(StationWindow3D::quality(), QStringLiteral("high"));
        StationWindow3D::set_quality(QStringLiteral("still"));
        QCOMPARE(StationWindow3D::quality(), QStringLiteral("still"));
        // The argument outranks the stored quality. "still" is set at this point, yet an unknown
        // camera name reads as "high" and does not fall back to "still".
        Platform::set_user_args(QStringList{"--station-camera=sideways"});
        QCOMPARE(StationWindow3D::quality(), QStringLiteral("high"));
        Platform::set_user_args(QStringList{"--station-camera=standard"});
        QCOMPARE(StationWindow3D::quality(), QStringLiteral("standard"));
        // The berth's still picture is the berth structure's.
        StationWindow3D w;
        const Array cell{Var(3), Var(4)};
        // This window is never shown, so the key and the still picture must come from sync()
        // alone, with no build behind them.
        w.sync(Dict{{"structures", Dict{{"here", Array{Var(Dict{{"type", "berth"}, {"cell", cell}})}}}}},
               Dict{{"dock_cell", cell}});
        QCOMPARE(w.key(), QStringLiteral("structure_berth"));
        QVERIFY(!w.still_art().isNull());
    }

    void the_build_waits_for_the_tree()
    {
        QWidget top;
        top.resize(800, 300);
        auto* w = new StationWindow3D(&top);
        w->setGeometry(top.rect());
        // The snapshot arrives while the parent is still unshown. The window must remember it
        // without loading anything, and start by itself once shown.
        w->sync(Dict(), Dict());
        frames(5);
        QVERIFY(!w->loading());
        QVERIFY(!w->world());
        top.show();
        // Shown: it asks for its scenes and builds over frames, loading until stage 3.
        QVERIFY(w->loading());
        int guard = 0;
        // The guard allows at most 59 frames, so a build that never ends fails at the check after
        // the loop and does not hang the run. Within the loop, loading and ready must never both
        // be true.
        while (w->loading() && ++guard < 60) {
            QVERIFY(!w->render_ready());
            frames(1);
        }
        QVERIFY(w->render_ready());
        QCOMPARE(w->stage(), 3);
        QVERIFY(w->world()->find(QStringLiteral("station_haven")));
        // The same snapshot again only redraws.
        const int gen = w->generation();
        // The generation tells a rebuild from a redraw: it stays the same for an equal snapshot
        // and rises when a build is started over.
        w->sync(Dict(), Dict());
        QCOMPARE(w->generation(), gen);
        // A new background detail level rebuilds.
        const QString detail = Kit::background_detail();
        // Picks a level that differs from the current one whatever the run began with: "full"
        // becomes "calm", anything else becomes "full". The old level is put back at the end
        // because it belongs to Kit, not to this window.
        Kit::set_background_detail(detail == QLatin1String("full") ? QStringLiteral("calm") : QStringLiteral("full"));
        w->sync(Dict(), Dict());
        QVERIFY(w->generation() > gen);
        Kit::set_background_detail(detail);
    }

    void a_hidden_window_holds_its_build()
    {
        QWidget top;
        top.resize(800, 300);
        auto* w = new StationWindow3D(&top);
        w->setGeometry(top.rect());
        top.show();
        w->sync(Dict(), Dict());
        // Two frames let the load begin but leave the build unfinished, so the hide falls in the
        // middle of it.
        frames(2);
        w->hide();
        frames(20);  // the scenes come in, the build waits
        QVERIFY(!w->render_ready());
        // A held build still counts as loading, so a caller can tell it from one that failed or
        // was never asked for.
        QVERIFY(w->loading());
        w->show();
        frames(10);
        QVERIFY(w->render_ready());
    }

    void a_clear_mid_build_starts_over()
    {
        QWidget top;
        top.resize(800, 300);
        auto* w = new StationWindow3D(&top);
        w->setGeometry(top.rect());
        top.show();
        w->sync(Dict(), Dict());
        // Stops at the first frame in which the staged build is under way, so that the next sync()
        // interrupts it half done.
        int guard = 0;
        while (!w->building() && ++guard < 30) frames(1);
        QVERIFY(w->building());
        const int gen = w->generation();
        // Another owner changes the key from station_haven to station_raiders. The half-made build
        // must be dropped within this call: building() is already false before another frame runs.
        w->sync(Dict{{"region", region({{"station_owner", "raiders"}})}}, Dict());
        QVERIFY(w->generation() > gen);
        QVERIFY(!w->building());
        guard = 0;
        while (w->loading() && ++guard < 60) frames(1);
        QVERIFY(w->render_ready());
        QVERIFY(w->world()->find(QStringLiteral("station_raiders")));
        // Nothing of the interrupted station may remain in the finished world.
        QVERIFY(!w->world()->find(QStringLiteral("station_haven")));
    }

    void a_failed_load_keeps_the_still_picture()
    {
        // Every scene load now yields null. The loader has to be set before sync(), which starts
        // the requests.
        SceneJobs::set_loader([](const QString&, const QString&) -> SceneRef { return nullptr; });
        QWidget top;
        top.resize(800, 300);
        auto* w = new StationWindow3D(&top);
        w->setGeometry(top.rect());
        top.show();
        w->sync(Dict(), Dict());
        frames(20);
        // A failure ends the loading state, so nothing waits for ever; ready stays false and the
        // still picture remains to be shown.
        QVERIFY(!w->loading());
        QVERIFY(!w->render_ready());
        QVERIFY(!w->still_art().isNull());
    }

    // Each list is indexed by ship: at 55 s, ship 0 is away while ships 1 and 2 are in view.
    void traffic_data()
    {
        QTest::addColumn<double>("t");
        QTest::addColumn<QList<bool>>("shown");
        QTest::newRow("0 s") << 0.0 << QList<bool>{true, false, false};
        QTest::newRow("36 s") << 36.0 << QList<bool>{false, false, true};
        QTest::newRow("55 s") << 55.0 << QList<bool>{false, true, true};
    }
    void traffic()
    {
        QFETCH(double, t);
        QFETCH(QList<bool>, shown);
        QWidget top;
        top.resize(800, 300);
        auto* w = new StationWindow3D(&top);
        w->setGeometry(top.rect());
        top.show();
        w->sync(Dict(), Dict());
        int guard = 0;
        while (w->loading() && ++guard < 60) frames(1);
        QVERIFY(w->render_ready());
        // Places the traffic at time t directly, so the 55 s row needs no 3300 frames.
        w->animate(t);
        for (int i = 0; i < 3; ++i) QCOMPARE(w->ship_visible(i), shown[i]);
        QVERIFY(StationWindow3D::traffic_length(0) > 0);
    }

    // Live, the window draws a new picture when something has moved half a pixel or a passing
    // ship comes or goes: far fewer than one a frame, never a visible jump, no ship late.
    void live_pictures_follow_what_moves()
    {
        // With motion stilled the ships do not move, so there would be no pictures to count.
        if (Kit::_still_ui()) QSKIP("motion is still in this run");
        QWidget top;
        top.resize(900, 300);
        auto* w = new StationWindow3D(&top);
        w->setGeometry(top.rect());
        top.show();
        w->sync(Dict(), Dict());
        int guard = 0;
        while (w->loading() && ++guard < 60) frames(1);
        QVERIFY(w->render_ready());
        auto* rec = static_cast<engine::RecordingRenderer*>(w->renderer());
        // Where ship i shows on screen, in pixels from the view's middle.
        auto screen_x = [&](int i) {
            // The camera is read afresh on each call, so a ship's place is measured against the
            // view as last recorded.
            const engine::FacetCamera& c = rec->camera;
            const QVector3D fwd = (c.target - c.position).normalized();
            const QVector3D right = QVector3D::crossProduct(fwd, QVector3D(0, 1, 0)).normalized();
            const QVector3D v = w->ship_position(i) - c.position;
            // The pixels that one unit across covers at a depth of one unit: half the height over
            // the tangent of half the vertical field of view. Dividing by the depth below gives
            // the perspective, so a ship 10 to the right and 100 ahead lands at 0.1 * k.
            const double k = w->height() / (2 * std::tan(StationWindow3D::VIEW_FOV / 2 * M_PI / 180));
            return k * QVector3D::dotProduct(v, right) / QVector3D::dotProduct(v, fwd);
        };
        // The table of traffic(): ship 0 leaves at 18 s, ship 2 comes at 36 s, ship 1 at 55 s.
        const QList<std::pair<int, QList<bool>>> checks{{18 * 60 + 2, {false, false, false}},
                                                        {36 * 60 + 2, {false, false, true}},
                                                        {55 * 60 + 2, {false, true, true}}};
        const int start = w->pictures();
        double last_x[3] = {screen_x(0), screen_x(1), screen_x(2)};
        bool last_shown[3] = {w->ship_visible(0), w->ship_visible(1), w->ship_visible(2)};
        int frame = 0, pictures = w->pictures();
        for (const auto& [at, shown] : checks) {
            while (frame < at) {
                frames(1);
                ++frame;
                // Frames without a new picture are passed over, so last_x holds where each ship
                // was when last drawn and the difference is the jump a player would see.
                if (w->pictures() == pictures) continue;
                pictures = w->pictures();
                for (int i = 0; i < 3; ++i) {
                    const bool now = w->ship_visible(i);
                    // A ship that has just appeared has no earlier place on screen, so only one
                    // seen in both pictures is measured. The limit of 0.75 px leaves room above
                    // the half pixel that triggers a drawing, since a ship can pass that mark
                    // between two frames.
                    if (now && last_shown[i])
                        QVERIFY2(std::abs(screen_x(i) - last_x[i]) <= 0.75,
                                 qPrintable(QStringLiteral("ship %1 jumped %2 px at frame %3")
                                                .arg(i).arg(screen_x(i) - last_x[i]).arg(frame)));
                    last_x[i] = screen_x(i);
                    last_shown[i] = now;
                }
            }
            for (int i = 0; i < 3; ++i) QCOMPARE(w->ship_visible(i), shown[i]);
        }
        const int drawn = w->pictures() - start;
        // After 3302 frames the count must lie from 101 to 1650. The lower bound catches a window
        // that has stopped drawing, the upper one a window that draws at nearly every frame.
        QVERIFY2(drawn > 100 && drawn < frame / 2, qPrintable(QStringLiteral("%1 pictures in %2 frames").arg(drawn).arg(frame)));
    }

    // ---- the backdrop ----
    void backdrop_cadence_data()
    {
        // `low` and `high` bound the redraws in one second. At 144 frames a second the backdrop
        // holds to about 30; at 20 it is slower than that limit, so every frame redraws and the
        // count is exact.
        QTest::addColumn<double>("fps");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::newRow("144") << 144.0 << 29 << 31;
        QTest::newRow("20") << 20.0 << 20 << 20;
    }
    void backdrop_cadence()
    {
        QFETCH(double, fps);
        QFETCH(int, low);
        QFETCH(int, high);
        if (Kit::_still_ui()) QSKIP("motion is still in this run");
        StationWindow3D::set_quality(QStringLiteral("still"));
        Kit::set_background_detail(QStringLiteral("full"));
        QWidget top;
        top.resize(600, 300);
        auto* space = new HangarSpace(&top);
        space->setGeometry(top.rect());
        top.show();
        QVERIFY(space->working());
        // A few frames pass before counting, so the drawing caused by showing the window is not
        // part of the second measured.
        frames(3, 1.0 / fps);
        const int before = space->redraws();
        const double clock = space->clock();
        frames(int(fps), 1.0 / fps);  // one second
        const int n = space->redraws() - before;
        QVERIFY2(n >= low && n <= high, qPrintable(QString::number(n)));
        // The clock follows the frame time and not the redraws, so skipped pictures do not slow
        // the motion.
        QVERIFY(std::abs(space->clock() - clock - 1.0) < 1e-6);
        // At "off" it stops working every frame.
        Kit::set_background_detail(QStringLiteral("off"));
        frames(2, 1.0 / fps);
        QVERIFY(!space->working());
        Kit::set_background_detail(QStringLiteral("calm"));
    }

    // ---- the hologram's scan ----
    void the_scan()
    {
        // The switch hands back the former setting, and the scope guard restores it on every way
        // out, the early return and a failed check included.
        const bool look = Pal::test_new_look(true);
        auto back = qScopeGuard([look] { Pal::test_new_look(look); });
        ShipHologram holo(true);
        holo.set_heights(2.0f, 3.0f, true);
        if (Kit::_still_ui()) {
            // With motion stilled there is no sweep: the scan stands complete from the start.
            QCOMPARE(holo.scan(), 1.0f);
            return;
        }
        QCOMPARE(holo.scan(), 0.0f);
        // A two-second frame advances it by no more than a thirtieth of a second.
        holo.advance(2.0, QSize(100, 100), 100);
        // k is the share of the scan covered by the longest step allowed. The scan eases out as 1
        // - (1 - k)^4, quick at first and slow at the end: a k of 0.1 would already give about
        // 0.34.
        const float k = (1.0f / 30) / ShipHologram::SCAN_TIME;
        QVERIFY(std::abs(holo.scan() - (1 - std::pow(1 - k, 4.0f))) < 1e-4f);
        // Forty frames add two thirds of a second to the capped first step. The scan must be over
        // by then and rest at exactly 1.
        for (int i = 0; i < 40; ++i) holo.advance(1.0 / 60, QSize(100, 100), 100);
        QCOMPARE(holo.scan(), 1.0f);
        QCOMPARE(holo.scan_low(), -1.05f);
        QCOMPARE(holo.scan_high(), 2.0f);
        // A refit on the same hull keeps the scan where it is.
        ShipView3D view;
        view.resize(300, 200);
        QVERIFY(view.show_ship(Dict{{"class_id", 0}}));
        // Half way is a value that neither a restarted nor a finished scan would show, so finding
        // it again proves the refit left it alone.
        view.hologram()->set_scan(0.5f);
        QVERIFY(view.show_ship(Dict{{"class_id", 0}, {"fitted", Array{Var(Dict{{"slot", "weapon"}, {"id", "g"}})}}}));
        QCOMPARE(view.hologram()->scan(), 0.5f);
        // Every surface wears the hologram shader, one material per source, with toned albedo.
        int holo_surfaces = 0, others = 0;
        view.hull_node()->walk([&](const engine::FacetNode& n) {
            // The mesh test in the loop condition passes over nodes that only group others.
            for (size_t i = 0; n.mesh && i < n.mesh->surfaces.size(); ++i) {
                const engine::MaterialRef m = n.surface_material(i);
                if (m->shader == QLatin1String("holo")) {
                    ++holo_surfaces;
                    // The tone is checked against the source material's albedo, not the shown
                    // one's. A failed QCOMPARE here leaves only the lambda: the walk goes on, but
                    // the test is still marked as failed.
                    QCOMPARE(m->params["albedo"].value<QVector4D>(), ShipHologram::facet_tone(m->source->albedo));
                } else {
                    ++others;
                }
            }
        });
        // Without this, a hull with no surfaces would pass the count of zero others.
        QVERIFY(holo_surfaces > 0);
        QCOMPARE(others, 0);
        auto* rec = static_cast<engine::RecordingRenderer*>(view.renderer());
        bool projector = false;
        // The projector is told by its kind and energy, within a small tolerance for the float.
        for (const engine::FacetLight& l : rec->lights)
            if (l.kind == engine::FacetLight::Spot) projector = std::abs(l.energy - 2.2f) < 1e-6f;
        QVERIFY(projector);
        QCOMPARE(rec->environment.ambient_energy, 0.45f);
    }
};

// Supplies main() with the QApplication that these widgets need, then runs the private slots,
// pairing each test with its _data function.
QTEST_MAIN(StationWindowTest)
#include "station_window_test.moc"
