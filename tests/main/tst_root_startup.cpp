// Start-up order, the frame loop's gating, the star field, camera zoom and hex geometry.

#include "engine/frame_loop.h"
#include "map/hex_grid.h"
#include "net/transport.h"
#include "tests/support/transport_fake.h"
#include "net/transport_native.h"
#include "main/session/connection.h"
#include "main/root.h"
#include "main/scene_host.h"
#include "login/title_scene.h"

#include <QMainWindow>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

using Trace = QStringList;

// Every seam writes its calls into one trace.
struct TraceKit : KitHooks {
    // Borrowed from Traced, which declares its trace before the root and so destroys it after
    // these hooks.
    Trace* t;
    // Has to be set before Root::start(), where the camera is first built for a phone or a
    // desktop.
    bool phone_on = false;
    explicit TraceKit(Trace* t) : t(t) {}
    bool new_look() override { t->append("new_look"); return true; }
    void apply_view_arg(QWidget*, const QStringList&) override { t->append("apply_view_arg"); }
    double scale_arg(const QStringList&) override { t->append("scale_arg"); return 0.0; }
    bool phone() override { t->append("phone"); return phone_on; }
    bool touch_available() override { t->append("touch_available"); return false; }
    // Leaves no trace entry, so the expected start-up list does not depend on how often the size
    // is asked. The camera test computes its zoom from the same 1280 by 720.
    QRectF view_rect() override { return QRectF(0, 0, 1280, 720); }
};
// The stub hooks below draw and play nothing. They append a word per call, so that the order of
// calls across separate parts can be compared as one list.
struct TraceMap : MapDrawHooks {
    Trace* t;
    explicit TraceMap(Trace* t) : t(t) {}
    void create(RootCore&) override { t->append("map_draw"); }
    void mount_stars() override { t->append("mount_stars"); }
};
struct TraceDock : DockBarHooks {
    Trace* t;
    explicit TraceDock(Trace* t) : t(t) {}
    void create(RootCore&) override { t->append("dock_bar"); }
};
struct TraceKeys : KeyMapHooks {
    Trace* t;
    explicit TraceKeys(Trace* t) : t(t) {}
    void setup(const QString&) override { t->append("keymap"); }
    // A constant version gives the root no later change of key bindings to react to.
    int version() override { return 1; }
    void refresh_key_labels() override { t->append("key_labels"); }
};
struct TraceInput : InputHooks {
    Trace* t;
    explicit TraceInput(Trace* t) : t(t) {}
    void create_pointer(RootCore&) override { t->append("pointer"); }
    void build_touch(RootCore&) override { t->append("touch"); }
};
struct TraceSound : SoundHooks {
    Trace* t;
    explicit TraceSound(Trace* t) : t(t) {}
    void create_sfx(RootCore&) override { t->append("sfx"); }
    void create_music(RootCore&) override { t->append("music"); }
};
struct TraceHud : HudHooks {
    Trace* t;
    explicit TraceHud(Trace* t) : t(t) {}
    void build_interface(RootCore&) override { t->append("interface"); }
    void set_status(const QString& text) override { t->append("status " + text); }
    void sync_clock() override { t->append("clock"); }
    void tick_shell(double) override { t->append("shell"); }
    // Answers from a field that a test can flip between frames, as the alert timer test does.
    bool centre_open() override { return centre; }
    void hide_alert_banner() override { t->append("alert hidden"); }
    bool centre = false;
};
// A preparation that finishes only when the check says so.
struct HeldPrep : GraphicsPrepHooks {
    Trace* t;
    std::function<void()> done;
    explicit HeldPrep(Trace* t) : t(t) {}
    // Keeps the callback instead of calling it, which leaves the root waiting in the middle of its
    // start until the test calls done().
    void prepare(RootCore&, std::function<void()> d) override {
        t->append("prepare");
        done = std::move(d);
    }
};

// A root whose outer parts are all stubs writing to one trace. The raw pointers reach objects the
// root owns and are good only while it lives. Member order matters: the trace comes first, so the
// root and its hooks, which point at it, are destroyed before it.
struct Traced {
    Trace trace;
    std::unique_ptr<Root> root;
    Transport::Fake* fake = nullptr;
    HeldPrep* prep = nullptr;
    TraceHud* hud = nullptr;

    // Wires the hooks but does not start the root, so a test can still change a hook or the
    // transport factory before calling start().
    explicit Traced(const QStringList& args) {
        root = std::make_unique<Root>();
        root->user_args = args;
        auto& h = root->hooks;
        h.kit = std::make_unique<TraceKit>(&trace);
        h.map_draw = std::make_unique<TraceMap>(&trace);
        h.dock_bar = std::make_unique<TraceDock>(&trace);
        h.keymap = std::make_unique<TraceKeys>(&trace);
        h.input = std::make_unique<TraceInput>(&trace);
        h.sound = std::make_unique<TraceSound>(&trace);
        // The pointer is kept before ownership passes to the hooks, as the test needs the concrete
        // type later.
        hud = new TraceHud(&trace);
        h.hud.reset(hud);
        prep = new HeldPrep(&trace);
        h.graphics_prep.reset(prep);
        // Writes the address as the connection holds it at the moment the transport is made, which
        // shows that the arguments were read before that. It captures this, so a Traced must stay
        // where it was built.
        root->transport_factory = [this](bool, bool tls) {
            const ConnectionState& c = root->connection()->state;
            trace.append(QString("transport %1:%2 tls=%3").arg(c.server_host).arg(c.server_port).arg(int(tls)));
            return Transport::Fake::make(fake);
        };
    }
    // Runs while the root is still alive, since members are destroyed after the destructor's body.
    // The frame loop is one for the whole process and would otherwise carry this root's state into
    // the next test.
    ~Traced() { engine::FrameLoop::instance().reset(); }
};

}  // namespace

// Most slots build a Traced root, start it, let the held preparation finish and then run frames by
// hand, checking the trace and the root's fields along the way. The star, zoom and hex slots need
// no start and work on bare objects.
class TstRootStartup : public QObject {
    Q_OBJECT
    QTemporaryDir user_dir_;

private Q_SLOTS:
    // The temporary folder keeps the user's real data out of the run. Manual mode means time
    // passes only through run_frame(), which makes the timer sums exact.
    void initTestCase() {
        qputenv("CORVAN_USER_DATA", user_dir_.path().toUtf8());
        engine::FrameLoop::instance().set_manual(true);
    }

    void startup_order_and_preparation_gate() {
        Traced t({"--touch", "--server=order.example:9001"});
        t.root->start();
        // The whole order is compared, not just the presence of each step. The touch controls are
        // built here although the kit answers that no touch is available, and the transport is
        // made before the interface, while the preparation is asked for last.
        const Trace want{"map_draw",  "dock_bar", "new_look",  "apply_view_arg", "scale_arg",
                         "keymap",    "pointer",  "touch_available", "touch",
                         "transport order.example:9001 tls=1",
                         "phone",     "mount_stars", "sfx", "music", "interface", "prepare"};
        QCOMPARE(t.trace, want);
        QVERIFY(t.root->hex);
        QVERIFY(t.root->camera && t.root->map_back);
        QVERIFY(!t.root->frame_on());
        // Frames while the preparation runs: no link poll, no dial, no timer, no shell tick.
        for (int i = 0; i < 5; ++i) engine::FrameLoop::instance().run_frame(0.1);
        // The transport exists by now but has not been opened, since dialling waits for the
        // preparation.
        QCOMPARE(t.fake->opens(), 0);
        QCOMPARE(t.trace.size(), want.size());
        QCOMPARE(t.root->anim_t, 0.0);
        // Finishing the preparation switches the frames on and dials within the same call, before
        // a further frame has run.
        t.prep->done();
        QVERIFY(t.root->frame_on());
        QCOMPARE(t.fake->opens(), 1);
        QCOMPARE(t.fake->url(), QString("wss://order.example:9001"));
        engine::FrameLoop::instance().run_frame(0.1);
        // Cutting off the start-up entries leaves what the first frame did. It being exactly three
        // also shows that done() itself added nothing.
        QCOMPARE(t.trace.mid(want.size()), (Trace{"clock", "key_labels", "shell"}));
    }

    // The window's first frame is the title scene's, drawn before anything else is built: the
    // rest comes only once that frame is on the screen, and the scene then gives way to what
    // was built. Pictures still being read show as the scene's ground, then come by themselves.
    void first_frame_before_the_rest() {
        // Watches paint events from outside the widget. The filter runs before the widget handles
        // the event, so pictured is set only by a paint that begins with the pictures already
        // there. Returning false lets the paint go on.
        struct Paints : QObject {
            int count = 0;
            bool pictured = false;
            bool eventFilter(QObject* o, QEvent* e) override {
                if (e->type() == QEvent::Paint) {
                    ++count;
                    if (auto* scene = qobject_cast<TitleScene*>(o); scene && scene->pictured()) pictured = true;
                }
                return false;
            }
        };
        TitleScene::preload(360);
        QMainWindow window;
        window.resize(640, 360);
        Paints paints;
        // Minus one means the builder has not run, which zero paints could not tell apart.
        int paints_before_rest = -1;
        QWidget* built = nullptr;
        // The builder notes how many paints came before it and then replaces the central widget.
        // It captures locals by reference, so it must run before this test returns.
        SceneHost::show_first_frame(&window, [&] {
            paints_before_rest = paints.count;
            built = new QWidget;
            window.setCentralWidget(built);
        });
        auto* scene = qobject_cast<TitleScene*>(window.centralWidget());
        QVERIFY(scene);
        scene->installEventFilter(&paints);
        QCOMPARE(paints_before_rest, -1);  // nothing more until the first frame
        // Building happens from the event loop, which this line keeps turning. From here on scene
        // must not be used, because QMainWindow deletes a central widget that is replaced.
        QTRY_VERIFY(built);
        QVERIFY(paints_before_rest >= 1);
        QCOMPARE(window.centralWidget(), built);

        // A scene whose pictures are still being read draws its ground, then its pictures.
        TitleScene::preload(1440);
        QMainWindow tall;
        tall.resize(2560, 1440);
        // Placed directly in a window without the scene host, so nothing replaces it while its
        // pictures load.
        auto* late = new TitleScene;
        tall.setCentralWidget(late);
        Paints late_paints;
        late->installEventFilter(&late_paints);
        tall.show();
        // Waits for a paint with pictures and not just for the loading to end: the scene has to
        // ask for the repaint by itself.
        QTRY_VERIFY(late_paints.pictured);
        QVERIFY(late->pictured() && late->tall());
    }

    // The map's fallback ship and station pictures ship with the game and read as pictures.
    void fallback_pictures_load() {
        Traced t({});
        t.root->start();
        for (const QImage* picture : {&t.root->ship_tex, &t.root->station_tex}) {
            QVERIFY(!picture->isNull());
            QVERIFY(picture->width() >= 64 && picture->height() >= 64);
            // The map shows through around the picture, which needs an alpha channel. The corner
            // must be fully clear and the middle nearly solid, above 200 of 255.
            QVERIFY(picture->hasAlphaChannel());
            // Drawn on transparent ground: a clear corner, a filled middle.
            QCOMPARE(qAlpha(picture->pixel(0, 0)), 0);
            QVERIFY(qAlpha(picture->pixel(picture->width() / 2, picture->height() / 2)) > 200);
        }
    }

    void failed_first_dial_shows_cannot_reach() {
        Traced t({"--server=10.1.2.3:9555"});
        // TLS with no certificate: the dial cannot start.
        t.root->transport_factory = [](bool, bool) {
            // The factory is swapped before start(), which is where the transport is made. The
            // native transport is real here, and the null certificate makes the dial fail at once,
            // with no network involved.
            return std::make_unique<Transport>(std::make_unique<Transport::Native>(true, QSslCertificate()));
        };
        t.root->start();
        t.prep->done();
        QVERIFY(t.trace.contains("status Cannot reach 10.1.2.3:9555."));
    }

    void timers_without_link() {
        Traced t({});
        t.root->start();
        t.prep->done();
        t.root->storm_flash = 1.0;
        t.root->alert_left = 1.0;
        t.hud->centre = true;  // a sheet covers the alert and no notice shows: its time waits
        auto& loop = engine::FrameLoop::instance();
        // Half a second of frames. The flash falls from 1.0 to 0.3, a rate of 1.4 per second,
        // while the alert keeps its full second because the sheet is open.
        for (int i = 0; i < 5; ++i) loop.run_frame(0.1);
        QCOMPARE(t.root->alert_left, 1.0);
        QVERIFY(std::abs(t.root->storm_flash - 0.3) < 1e-9);
        QVERIFY(std::abs(t.root->anim_t - 0.5) < 1e-9);
        // The clock is synced on the first frame and then not again within this half second.
        QCOMPARE(t.trace.count("clock"), 1);
        t.hud->centre = false;
        // Eleven frames are 1.1 seconds, enough for the alert's one second to run out with a frame
        // to spare for rounding. Both timers must stop at exactly 0.0 and not pass below it.
        for (int i = 0; i < 11; ++i) loop.run_frame(0.1);
        QCOMPARE(t.root->alert_left, 0.0);
        // The banner is hidden once, at the moment the time runs out, and not again on later
        // frames.
        QCOMPARE(t.trace.count("alert hidden"), 1);
        QCOMPARE(t.root->storm_flash, 0.0);
        QCOMPARE(t.trace.count("clock"), 2);
        // The shell ticks on all 5 + 11 frames, whatever the other timers do.
        QCOMPARE(t.trace.count("shell"), 16);
    }

    void star_field_is_the_same_every_run() {
        // Two separate roots must agree exactly, which a shared or time-seeded random source would
        // break.
        Root a, b;
        a._build_stars();
        b._build_stars();
        QCOMPARE(a.star_field.size(), Root::STAR_COUNT);
        QCOMPARE(a.nebula.size(), Root::NEBULA_COUNT);
        QCOMPARE(a.star_field, b.star_field);
        QCOMPARE(a.nebula, b.nebula);
        // Building again has to replace the field with the same stars. Appending to it would
        // double the size and fail the comparison.
        a._build_stars();
        QCOMPARE(a.star_field, b.star_field);
        // Stars spread 260 beyond the grid on each side.
        const QRectF area = HexGrid().bounds().adjusted(-260, -260, 260, 260);
        QSet<double> radii;
        for (int i = 0; i < a.star_field.size(); ++i) {
            const auto& s = a.star_field[i];
            // The plain list of positions runs parallel to the star field, index by index.
            QCOMPARE(a.stars[i], s.pos);
            QVERIFY(area.contains(s.pos));
            QVERIFY(s.rate >= 0.6 && s.rate <= 2.2);
            // Size and brightness belong together in three fixed pairs, so exact comparison of the
            // doubles is right here.
            QVERIFY((s.radius == 0.7 && s.brightness == 0.25) || (s.radius == 1.1 && s.brightness == 0.45) ||
                    (s.radius == 1.7 && s.brightness == 0.8));
            radii.insert(s.radius);
        }
        // All three sizes have to occur, or the pair check above could pass with a field of equal
        // stars.
        QCOMPARE(radii.size(), 3);
        for (const auto& n : a.nebula) QVERIFY(n.radius >= 160 && n.radius <= 340 && (n.kind == 0 || n.kind == 1));
    }

    void camera_starts_on_the_box() {
        Traced t({});
        t.root->start();
        const HexGrid hex;
        // With no snapshot the box runs from cell 1 to 15, whose middle is 8. The camera looks 24
        // lower than that cell's centre.
        QCOMPARE(t.root->camera->position, hex.center({8, 8}) + QPointF(0, 24));
        const QRectF box = hex.bounds_rect({1, 1}, {15, 15});
        // The tighter of the two directions decides, and the box fills 86 percent of it.
        const double fit = 0.86 * std::min(1280 / box.width(), 720 / box.height());
        QVERIFY(std::abs(t.root->camera->zoom.x() - fit) < 1e-12);
        QCOMPARE(t.root->camera->zoom.y(), t.root->camera->zoom.x());
        // A larger layout box moves the middle cell.
        t.root->snap.insert("size", 15);
        // The box gives its first column, first row and side. Its side of 21 wins over the size of
        // 15, and the middle moves to 1 + 20 / 2 = 11.
        t.root->snap.insert("layout", engine::Dict{{"box", engine::Array{1, 1, 21}}});
        QCOMPARE(t.root->_box_side(), 21);
        t.root->_build_camera();
        QCOMPARE(t.root->camera->position, hex.center({11, 11}) + QPointF(0, 24));
    }

    void phone_zoom_data() {
        QTest::addColumn<double>("z");
        QTest::addColumn<double>("phone");
        QTest::addColumn<double>("back");
        // The zoom at which a cell is wide enough for a 44 unit tap: 44 / (1.732 x 46 x 0.76),
        // about 0.727.
        const double tap = 44.0 / (std::sqrt(3.0) * 46.0 * 0.76);
        QTest::newRow("1.6 times") << 0.5 << 0.8 << 0.5;
        // 1.6 times 0.3 is only 0.48, so the tap zoom applies. The way back gives 0.35, the
        // starting 0.3 raised to the lower limit, whereas dividing by 1.6 would have given 0.45.
        QTest::newRow("tap zoom floor") << 0.3 << tap << 0.35;
        // 4.8 is cut to 4. The way back still gives 3.0 and not 4 / 1.6 = 2.5, so it cannot be a
        // plain division.
        QTest::newRow("capped at 4") << 3.0 << 4.0 << 3.0;
        QTest::newRow("zero zoom") << 0.0 << tap << 0.35;
    }
    void phone_zoom() {
        QFETCH(double, z);
        QFETCH(double, phone);
        QFETCH(double, back);
        // A fresh root for each row, so nothing from an earlier switch can affect the way back.
        Root root;
        QVERIFY(std::abs(root._phone_tap_zoom() - 0.7267) < 1e-3);
        const double near = root._phone_zoom_to(z, true);
        QVERIFY2(std::abs(near - phone) < 1e-12, qPrintable(QString::number(near)));
        // Goes back from the value just produced, since a real switch off the phone view starts
        // from the zoom then in use.
        const double again = root._phone_zoom_to(near, false);
        QVERIFY2(std::abs(again - back) < 1e-9, qPrintable(QString::number(again)));
    }

    void phone_camera_starts_closer() {
        Traced t({});
        // The hook was installed as a TraceKit by Traced, which makes the cast valid. It must come
        // before start(), where the camera is built.
        static_cast<TraceKit*>(t.root->hooks.kit.get())->phone_on = true;
        t.root->start();
        QVERIFY(t.root->camera_phone);
        const double z = t.root->camera->zoom.x();
        QVERIFY(z >= t.root->_phone_tap_zoom() - 1e-12);
        QVERIFY(z >= 1.6 * t.root->_box_fit_zoom() - 1e-12);
        QVERIFY(z <= Root::ZOOM_MAX);
        // Leaving the phone view lands on the ordinary fitting zoom within its limits, although
        // this camera never showed it.
        QVERIFY(std::abs(t.root->_phone_zoom_to(z, false) - std::clamp(t.root->_box_fit_zoom(), 0.35, 4.0)) < 1e-9);
    }

    void hex_centres_and_cells() {
        const HexGrid hex;
        QVERIFY(std::abs(hex.center({1, 1}).x() - 77.398089) < 1e-6);
        QVERIFY(std::abs(hex.center({1, 1}).y() - 85.04) < 1e-6);
        QVERIFY(std::abs(hex.center({2, 1}).x() - hex.center({1, 1}).x() - HexGrid::pitch()) < 1e-9);
        // Every other row is shifted by half a cell: row 2 sits half a pitch to the right, and row
        // 3 is back in line with row 1.
        QVERIFY(std::abs(hex.center({1, 2}).x() - hex.center({1, 1}).x() - HexGrid::pitch() / 2) < 1e-9);
        // Two rows down from 85.04 is 256.16, which makes a row step 85.56.
        QVERIFY(std::abs(hex.center({1, 3}).y() - 256.16) < 1e-6);
        QVERIFY(std::abs(hex.center({1, 3}).x() - hex.center({1, 1}).x()) < 1e-9);
        // Cells at zero and below are included because rounding and the odd-row shift go wrong
        // most easily with negative numbers.
        for (const QPoint c : {QPoint(1, 1), QPoint(5, 8), QPoint(28, 28), QPoint(0, -3), QPoint(-2, 4)}) {
            QCOMPARE(HexGrid::cell_of_cube(HexGrid::cube_of(c)), c);
            QCOMPARE(hex.cell_at(hex.center(c)), c);
        }
        QCOMPARE(hex.cell_at(QPointF(0, 0)), QPoint(0, 0));
        const QRectF all = hex.bounds();
        // The grid's outline keeps a margin of 20 from the origin at the left and the top.
        QVERIFY(std::abs(all.left() - 20.0) < 1e-9 && std::abs(all.top() - 20.0) < 1e-9);
    }
};

QTEST_MAIN(TstRootStartup)
#include "tst_root_startup.moc"
