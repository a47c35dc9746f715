// The hand-off between the map and the docked hangar on the test clock: docking with the ship
// on screen (glide, zoom, flight and fades), undocking back, docking behind an open screen,
// opening a screen while docked, a first snapshot that is already docked, and reduced motion.

#include "hud/hangar_handoff.h"
#include "hud/visual_fade.h"
#include "kit/kit.h"
#include "kit/kit_motion.h"
#include "kit/platform.h"

#include <QPainter>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// A hangar whose stage shows the ship's picture in a fixed place.
class Stage : public HangarSeam {
public:
    using HangarSeam::HangarSeam;
    // Twice as wide as it is high, like the 40 by 20 pixmap below, so the picture fits this place
    // without distortion.
    QRectF hero{540, 300, 200, 100};
    int syncs = 0;
    bool dock_row = true;
    bool has_dock_row() const override { return dock_row; }
    QRectF hero_rect() const override { return hero; }
    QPixmap hero_texture() const override
    {
        QPixmap p(40, 20);
        // A new QPixmap starts with undefined contents, so it needs a fill before use.
        p.fill(Qt::white);
        return p;
    }
    void sync(const Dict&, const Dict&) override { ++syncs; }
};

// Records what the hand-off asks for and carries none of it out: ease_zoom() leaves z alone, so a
// test that needs the zoom to have arrived sets z itself. The ship is at (300, 200) on screen
// whatever the cell, well away from the centre of the stage's hero place at (640, 350).
class Camera : public HangarHandoff::Camera {
public:
    double z = 1.0;
    QList<QPoint> glides;
    QList<QPair<double, double>> zooms;
    bool exists() const override { return true; }
    void glide_to(const QPoint& cell) override { glides << cell; }
    double zoom() const override { return z; }
    void ease_zoom(double target, double rate) override { zooms << qMakePair(target, rate); }
    QPointF screen_of(const QPoint&) const override { return QPointF(300, 200); }
};

// One window with the hangar, the dock bar and its row, driven by sync() for state and run() for
// time. Member order matters: handoff takes stage and camera, so both must be built before it, and
// it is destroyed before them. The window owns the three widgets as their parent.
struct Rig {
    QWidget window;
    Stage* stage = new Stage(&window);
    QWidget* bar = new QWidget(&window);
    QWidget* row = new QWidget(&window);
    Camera camera;
    HangarHandoff handoff{stage, camera};
    QList<bool> workspace;

    Rig()
    {
        Kit::set_reduce_motion(false);
        Platform::set_headless_override(false);
        window.resize(1280, 720);
        stage->setGeometry(0, 0, 1280, 720);
        stage->hide();
        bar->setGeometry(400, 640, 480, 62);
        row->setGeometry(410, 648, 460, 46);
        handoff.set_powers(bar, row);
        // Notes each switch for the tests and passes it on to the shared Kit flag. The lambda
        // holds this, so a Rig must stay where it was built.
        handoff.docked_workspace = [this](bool on) {
            workspace << on;
            Kit::docked_workspace = on;
        };
        Kit::set_tree(&window);
        // Showing the window also clears the hidden state of bar and row, while stage stays hidden
        // because of its explicit hide(). The isHidden() checks in the tests rely on this.
        window.show();
    }
    ~Rig()
    {
        // These settings outlive the Rig, so they are put back before the next test. The tree
        // pointer is cleared here while the window still exists, as members are destroyed only
        // after this body.
        Kit::docked_workspace = false;
        Kit::set_tree(nullptr);
        Platform::set_headless_override(std::nullopt);
    }
    // Feeds one complete state. The hand-off reacts to the change from the previous call, so the
    // order of sync() calls is the scenario; ship and cell stay the same throughout.
    void sync(bool docked, bool screen = false, bool still = false)
    {
        HangarHandoff::State s;
        s.snap = Dict{{"docked", docked}};
        s.active = Dict{{"id", 3}, {"cell", Array{Var(6), Var(7)}}};
        s.centre_open = screen;
        s.still = still;
        s.view = QRectF(0, 0, 1280, 720);
        handoff.sync(s);
    }
    void run(double seconds)
    {
        // Advances in 10 ms frames. The small tolerance absorbs rounding in the summed t: 0.07
        // gives seven frames, not an eighth when the sum lands just below 0.07.
        for (double t = 0; t < seconds - 1e-9; t += 0.01) KitMotion::hub()->frame(0.01);
    }
};

}  // namespace

// Each test builds its own Rig, so no hand-off state passes from one to the next.
class HangarHandoffTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void docking_flies_the_ship_into_the_hangar()
    {
        Rig rig;
        rig.sync(false);
        QVERIFY(rig.stage->isHidden());
        QVERIFY(!rig.bar->isHidden());
        rig.sync(true);
        QCOMPARE(rig.workspace, QList<bool>{true});
        QVERIFY(!rig.stage->isHidden());
        QCOMPARE(rig.camera.glides, QList<QPoint>{QPoint(6, 7)});
        QCOMPARE(rig.camera.zooms.size(), 1);
        // The target is 1.08 times the zoom at docking, here 1.0.
        QCOMPARE(rig.camera.zooms[0].first, 1.08);
        QCOMPARE(rig.camera.zooms[0].second, 6.0);
        QVERIFY(rig.handoff.flight());
        // The stage holds back its own ship for as long as the flight lasts.
        QVERIFY(rig.stage->hide_hero());
        // The hangar starts faded and a little large, and waits for the flight's head start.
        QCOMPARE(VisualFade::pose(rig.stage).alpha, 0.0);
        QCOMPARE(VisualFade::pose(rig.stage).scale, 1.03);
        // 0.07 s is still inside the 0.08 s head start; the next run reaches 0.27 s, which is 0.19
        // s into the 0.35 s fade.
        rig.run(0.07);
        QCOMPARE(VisualFade::pose(rig.stage).alpha, 0.0);
        rig.run(0.2);
        QVERIFY(VisualFade::pose(rig.stage).alpha > 0.5);
        // The powers fade out over 0.35 s and then hide.
        QVERIFY(HangarHandoff::leaving(rig.bar));
        // Now at 0.37 s, just past the end of the powers' fade.
        rig.run(0.1);
        QVERIFY(rig.bar->isHidden() && rig.row->isHidden());
        QVERIFY(!HangarHandoff::leaving(rig.bar));
        // The hangar's fade ends 0.08 + 0.35 s in; the flight takes 0.5 s.
        QVERIFY(VisualFade::running(rig.stage));
        // 0.44 s is past the hangar's end at 0.43 s but short of the flight's 0.5 s; the last run,
        // to 0.52 s, ends the flight too.
        rig.run(0.07);
        QVERIFY(!VisualFade::running(rig.stage));
        QVERIFY(rig.handoff.flight());
        rig.run(0.08);
        QVERIFY(!rig.handoff.flight());
        QVERIFY(!rig.stage->hide_hero());
        // The zoom from before docking is kept for the way back.
        QCOMPARE(rig.handoff.dock_zoom(), 1.0);
    }

    void undocking_flies_back_and_restores_the_zoom()
    {
        Rig rig;
        rig.camera.z = 1.5;
        rig.sync(false);
        rig.sync(true);
        rig.run(1.0);
        rig.camera.z = 1.62;  // the docking zoom took effect
        // Drops the docking request, so the count below covers undocking alone.
        rig.camera.zooms.clear();
        rig.sync(false);
        QCOMPARE(rig.camera.zooms.size(), 1);
        // The view returns to the remembered 1.5, not to the current 1.62, and the remembered
        // value is then cleared to 0.
        QCOMPARE(rig.camera.zooms[0].first, 1.5);
        QCOMPARE(rig.handoff.dock_zoom(), 0.0);
        QVERIFY(rig.handoff.flight());
        QVERIFY(HangarHandoff::leaving(rig.stage));
        // While it fades out the hangar lets clicks through to what lies beneath; the attribute
        // must be gone once it is hidden.
        QVERIFY(rig.stage->testAttribute(Qt::WA_TransparentForMouseEvents));
        // The powers come back at once and fade in.
        QVERIFY(!rig.bar->isHidden());
        rig.run(0.4);
        QVERIFY(rig.stage->isHidden());
        QVERIFY(!HangarHandoff::leaving(rig.stage));
        QVERIFY(!rig.stage->testAttribute(Qt::WA_TransparentForMouseEvents));
        QVERIFY(!VisualFade::running(rig.bar));
        // No geometry moved through any of it.
        QCOMPARE(rig.stage->geometry(), QRect(0, 0, 1280, 720));
        QCOMPARE(rig.bar->geometry(), QRect(400, 640, 480, 62));
    }

    void docking_behind_an_open_screen_waits_for_it_to_close()
    {
        Rig rig;
        rig.sync(false);
        rig.sync(true, true);
        QVERIFY(rig.stage->isHidden());
        QVERIFY(!rig.bar->isHidden() && !HangarHandoff::leaving(rig.bar));
        QVERIFY(rig.camera.glides.isEmpty());
        // Time passing alone changes nothing; the entrance comes with the sync that closes the
        // screen, and by then without glide, zoom or flight.
        rig.run(0.5);
        rig.sync(true, false);
        QVERIFY(!rig.stage->isHidden());
        QVERIFY(!rig.handoff.flight());
        QVERIFY(rig.camera.glides.isEmpty() && rig.camera.zooms.isEmpty());
        QVERIFY(HangarHandoff::leaving(rig.bar));
    }

    void a_screen_opened_while_docked_gives_a_plain_exit()
    {
        Rig rig;
        rig.sync(false);
        rig.sync(true);
        rig.run(1.0);
        rig.camera.zooms.clear();
        rig.sync(true, true);
        QVERIFY(HangarHandoff::leaving(rig.stage));
        QVERIFY(!rig.handoff.flight());
        // The ship is still docked, so the map's zoom is not restored.
        QVERIFY(rig.camera.zooms.isEmpty());
        rig.run(0.4);
        QVERIFY(rig.stage->isHidden());
        QVERIFY(!rig.bar->isHidden());
    }

    void a_first_snapshot_already_docked_shows_the_hangar_without_a_flight()
    {
        Rig rig;
        // With no earlier undocked state there is no change to animate.
        rig.sync(true);
        QVERIFY(!rig.stage->isHidden());
        QVERIFY(!rig.handoff.flight());
        QVERIFY(rig.camera.glides.isEmpty() && rig.camera.zooms.isEmpty());
        QCOMPARE(rig.stage->syncs, 1);
    }

    void reduced_motion_switches_at_once()
    {
        Rig rig;
        rig.sync(false, false, true);
        rig.sync(true, false, true);
        // No frame has run, so both switches must be complete within sync() itself.
        QVERIFY(!rig.stage->isHidden());
        QVERIFY(rig.bar->isHidden() && rig.row->isHidden());
        QVERIFY(!VisualFade::running(rig.stage));
        QVERIFY(rig.camera.glides.isEmpty() && rig.camera.zooms.isEmpty());
        rig.sync(false, false, true);
        QVERIFY(rig.stage->isHidden());
        QVERIFY(!rig.bar->isHidden());
    }

    // A hangar without its own dock row (the stand-in) leaves the dock bar up while docked,
    // so that Undock stays in reach; still or in motion.
    void a_hangar_without_a_dock_row_keeps_the_powers_data()
    {
        QTest::addColumn<bool>("still");
        QTest::newRow("motion") << false;
        QTest::newRow("still") << true;
    }
    void a_hangar_without_a_dock_row_keeps_the_powers()
    {
        QFETCH(bool, still);
        Rig rig;
        rig.stage->dock_row = false;
        rig.sync(false, false, still);
        rig.sync(true, false, still);
        // Longer than any of the fades, so a delayed hide of the bar would show up here.
        rig.run(1.0);
        QVERIFY(!rig.stage->isHidden());
        QVERIFY(!rig.bar->isHidden() && !rig.row->isHidden());
        QVERIFY(!HangarHandoff::leaving(rig.bar));
        QCOMPARE(VisualFade::pose(rig.bar).alpha, 1.0);
    }

    void an_entrance_takes_over_from_an_interrupted_exit()
    {
        Rig rig;
        rig.sync(false);
        rig.sync(true);
        rig.run(1.0);
        rig.sync(true, true);
        rig.run(0.1);
        const double alpha = VisualFade::pose(rig.stage).alpha;
        QVERIFY(alpha > 0.0 && alpha < 1.0);
        rig.sync(true, false);
        QVERIFY(!HangarHandoff::leaving(rig.stage));
        // The entrance starts from the alpha the exit had reached, so the hangar does not jump.
        QCOMPARE(VisualFade::pose(rig.stage).alpha, alpha);
        // Shorter than the 0.43 s of a docking entrance with its head start, yet enough for this
        // one.
        rig.run(0.4);
        QVERIFY(!rig.stage->isHidden());
        QVERIFY(!VisualFade::running(rig.stage));
    }
};

// Widgets and pixmaps need an application object, which this macro creates.
QTEST_MAIN(HangarHandoffTest)
#include "hangar_handoff_test.moc"
