// The camera on the scripted world: zoom limits, zooming toward the cursor, the eased zoom,
// the spring glide (also over a long frame), jumps, panning by drag and keys, the clamp to
// the layer's shape and the phone zoom.

#include "kit/kit.h"
#include "tests/map/map_rig.h"

#include <QtTest>

#include <cmath>

using engine::Dict;
using engine::Var;

namespace {

// With smooth zoom off, _zoom_step applies its whole factor within the call, so a test can check
// the result without running eased frames.
struct SmoothOff : MapActions {
    bool smooth_zoom() override { return false; }
};

// Returns whatever the test last stored in push, so the held direction can change between two
// _pan_keys calls. It starts at (0, 0), no key held.
struct Push : MapActions {
    QPointF push;
    QPointF pan_push() override { return push; }
};

struct PhoneKit : KitHooks {
    bool phone() override { return true; }
};

double dist(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

}  // namespace

// Each test builds its own MapRig, so camera position, zoom and glide state do not carry over.
// Motion is driven by calling _ease_zoom, _tick_glide and _pan_keys with explicit seconds, which
// makes frame counts and distances repeatable.
class MapCameraTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { engine::FrameLoop::instance().set_manual(true); }
    // QtTest runs this after each test, a failed one too. If reduced motion stayed on, later tests
    // would see _glide_camera jump instead of starting a glide.
    void cleanup() { Kit::set_reduce_motion(false); }
    void zoom_limits_data();
    void zoom_limits();
    void zoom_keeps_the_point_under_the_cursor();
    void eased_zoom_compounds_on_the_target();
    void glide_settles_on_target();
    void long_frame_does_not_overshoot();
    void what_stops_a_glide();
    void reduced_motion_jumps();
    void clamp_to_the_shape();
    void key_pan_speed();
    void phone_zoom_and_focus();
};

void MapCameraTest::zoom_limits_data() {
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("factor");
    QTest::addColumn<double>("zoom");
    // 3.5 * 2.0 is 7.0, which is cut to the upper limit 4.0. In the next row 0.5 * 0.1 is 0.05,
    // raised to the lower limit 0.35.
    QTest::newRow("in past the top") << 3.5 << 2.0 << 4.0;
    QTest::newRow("out past the bottom") << 0.5 << 0.1 << 0.35;
    QTest::newRow("inside") << 1.0 << 1.5 << 1.5;
    QTest::newRow("huge factor") << 1.0 << 1e9 << 4.0;
}

void MapCameraTest::zoom_limits() {
    QFETCH(double, start);
    QFETCH(double, factor);
    QFETCH(double, zoom);
    MapRig m;
    m.root().camera->zoom = QPointF(start, start);
    m.map().camera_rig._zoom_at(factor, QPointF(300, 200));
    QCOMPARE(m.root().camera->zoom, QPointF(zoom, zoom));
    // At a limit the camera neither zooms nor moves.
    const QPointF pos = m.root().camera->position;
    // Pushes further in the direction of the limit: 1.1 at the top, 0.9 otherwise. The "inside"
    // row makes this call too, but its result is not checked.
    m.map().camera_rig._zoom_at(zoom == 4.0 ? 1.1 : 0.9, QPointF(300, 200));
    if (zoom == 4.0 || zoom == 0.35) {
        QCOMPARE(m.root().camera->zoom, QPointF(zoom, zoom));
        QVERIFY(dist(m.root().camera->position, pos) < 1e-9);
    }
}

void MapCameraTest::zoom_keeps_the_point_under_the_cursor() {
    MapRig m;
    m.map().actions = std::make_unique<SmoothOff>();
    RootCamera& cam = m.map().camera_rig;
    const QPointF mouse(420, 260);
    // The world point has to be read before the step, as it is what the zoom must keep under the
    // mouse.
    const QPointF world = cam._world_at(mouse);
    const double before = cam.zoom();
    cam._zoom_step(true, mouse, 1.0, true);
    QVERIFY(std::abs(cam.zoom() - before * 1.1) < 1e-9);
    QVERIFY(dist(cam._world_at(mouse), world) < 1e-6);
    QVERIFY(!cam.zoom_easing);
}

void MapCameraTest::eased_zoom_compounds_on_the_target() {
    MapRig m;
    RootCamera& cam = m.map().camera_rig;
    m.root().camera->zoom = QPointF(1.0, 1.0);
    const QPointF mouse(500, 300);
    const QPointF world = cam._world_at(mouse);
    // The frames run between the steps leave the zoom short of its target. Each step must still
    // multiply the target, not the zoom shown: 1.1, then 1.21, then 1.331.
    cam._zoom_step(true, mouse, 1.0, true);
    cam._ease_zoom(1.0 / 60);
    cam._zoom_step(true, mouse, 1.0, true);
    cam._ease_zoom(1.0 / 60);
    cam._zoom_step(true, mouse, 1.0, true);
    QVERIFY(std::abs(cam.zoom_target - 1.331) < 1e-9);
    int frames = 0;
    // 600 frames are ten seconds at this step. The cap makes an ease that never ends fail the
    // check below instead of hanging the test.
    while (cam.zoom_easing && frames < 600) {
        cam._ease_zoom(1.0 / 60);
        ++frames;
        // Checked on every eased frame, since the camera has to move along with each partial zoom
        // to hold the point, not just at the end.
        QVERIFY(dist(cam._world_at(mouse), world) < 1e-6);
    }
    QVERIFY(!cam.zoom_easing);
    QCOMPARE(cam.zoom(), cam.zoom_target);
    QCOMPARE(cam.zoom_rate, RootCamera::ZOOM_RATE);
}

void MapCameraTest::glide_settles_on_target() {
    MapRig m;
    RootCamera& cam = m.map().camera_rig;
    const QPointF target = m.root().hex->center({16, 14});
    cam._glide_camera(target);
    QVERIFY(cam.cam_glide);
    int frames = 0;
    while (cam.cam_glide && frames < 600) {
        cam._tick_glide(1.0 / 60);
        ++frames;
    }
    QVERIFY(!cam.cam_glide);
    QCOMPARE(m.root().camera->position, target);
    // Arriving in a handful of frames would mean a jump; more than ten shows the move was spread
    // over time.
    QVERIFY(frames > 10);
}

void MapCameraTest::long_frame_does_not_overshoot() {
    MapRig m;
    RootCamera& cam = m.map().camera_rig;
    const QPointF start = m.root().camera->position;
    const QPointF target = m.root().hex->center({3, 4});
    cam._glide_camera(target);
    cam._tick_glide(5.0);
    const QPointF after_long = m.root().camera->position;
    // Toward the target, never past it, and no further than a capped quarter second.
    QVERIFY(dist(after_long, target) < dist(start, target));
    // The product of the way travelled and the way left turns negative once the camera has passed
    // the target. On a line from 0 to 10, stopping at 8 gives 8 * 2 = 16, while 12 gives 12 * -2 =
    // -24.
    QVERIFY(QPointF::dotProduct(after_long - start, target - after_long) >= 0);
    // A second rig starts the same glide from rest and gets one 0.25 s tick. Equal positions show
    // that the 5 s frame counted as a quarter second.
    MapRig n;
    n.map().camera_rig._glide_camera(target);
    n.map().camera_rig._tick_glide(0.25);
    QVERIFY(dist(n.root().camera->position, after_long) < 1e-6);
}

void MapCameraTest::what_stops_a_glide() {
    MapRig m;
    RootCamera& cam = m.map().camera_rig;
    const QPointF centre = m.root().view_rect().center();
    cam._glide_camera(m.root().hex->center({16, 14}));
    // Zooming about the view's centre lets the glide go on, while the same call 50 px to the side
    // ends it.
    cam._zoom_at(1.2, centre);
    QVERIFY(cam.cam_glide);
    cam._zoom_at(1.1, centre + QPointF(50, 0));
    QVERIFY(!cam.cam_glide);
    cam._glide_camera(m.root().hex->center({16, 14}));
    // One tick gives the glide a velocity. Without it the retarget check below would compare zero
    // with zero.
    cam._tick_glide(1.0 / 60);
    const QPointF v = cam.cam_glide_v;
    QVERIFY(v != QPointF());
    // Retargeted in flight: the velocity is kept.
    cam._glide_camera(m.root().hex->center({15, 14}));
    QCOMPARE(cam.cam_glide_v, v);
    const QPointF pos = m.root().camera->position;
    cam._on_pointer_pan(QPointF(10, 0));
    QVERIFY(!cam.cam_glide);
    // The map follows the pointer, so a drag 10 px to the right moves the camera left, by 10 /
    // zoom in world units.
    QVERIFY(std::abs(m.root().camera->position.x() - (pos.x() - 10 / cam.zoom())) < 1e-9);
    cam._glide_camera(m.root().hex->center({16, 14}));
    cam._jump_camera(m.root().hex->center({10, 10}));
    QVERIFY(!cam.cam_glide);
    // A jump also clears the velocity, so no leftover speed enters a later glide.
    QCOMPARE(cam.cam_glide_v, QPointF());
}

void MapCameraTest::reduced_motion_jumps() {
    MapRig m;
    Kit::set_reduce_motion(true);
    const QPointF target = m.root().hex->center({16, 14});
    m.map().camera_rig._glide_camera(target);
    QVERIFY(!m.map().camera_rig.cam_glide);
    QCOMPARE(m.root().camera->position, target);
}

void MapCameraTest::clamp_to_the_shape() {
    MapRig m;
    RootCamera& cam = m.map().camera_rig;
    // The camera may go 120 world units past the layer's rectangle on each side.
    const QRectF bounds = m.map().state.layout.shape_rect().adjusted(-120, -120, 120, 120);
    for (const QPointF drag : {QPointF(1e6, 0), QPointF(-1e6, 0), QPointF(0, 1e6), QPointF(-1e6, -1e6)}) {
        cam._on_pointer_pan(drag);
        const QPointF p = m.root().camera->position;
        QVERIFY(p.x() >= bounds.left() - 1e-9 && p.x() <= bounds.right() + 1e-9);
        QVERIFY(p.y() >= bounds.top() - 1e-9 && p.y() <= bounds.bottom() + 1e-9);
    }
    // A far corner: a drag all the way ends on the bound, whatever the zoom.
    m.root().camera->zoom = QPointF(0.35, 0.35);
    cam._on_pointer_pan(QPointF(-1e6, -1e6));
    QVERIFY(std::abs(m.root().camera->position.x() - bounds.right()) < 1e-9);
    QVERIFY(std::abs(m.root().camera->position.y() - bounds.bottom()) < 1e-9);
    // Glide targets are clamped too.
    cam._glide_camera(QPointF(-5000, -5000));
    // The clamp is applied to the stored target when the glide starts, before any tick.
    QCOMPARE(cam.cam_glide_to, bounds.topLeft());
    // A smaller layer holds the camera tighter.
    Dict small{{"cells", Var(Dict{{"3,3", "open"}, {"4,3", "open"}})}, {"tag", "tiny"}};
    m.set("layout", Var(small));
    m.spread();
    cam._on_pointer_pan(QPointF(-1e6, -1e6));
    // Cell (6, 3) lies two columns past the last open cell (4, 3), so this is a loose limit, not
    // the exact bound.
    QVERIFY(m.root().camera->position.x() < m.root().hex->center({6, 3}).x() + 120);
}

void MapCameraTest::key_pan_speed() {
    MapRig m;
    auto keys = std::make_unique<Push>();
    // The map takes ownership in the move below; this plain pointer stays valid as long as the map
    // keeps these actions.
    Push* push = keys.get();
    m.map().actions = std::move(keys);
    RootCamera& cam = m.map().camera_rig;
    m.root().camera->zoom = QPointF(2.0, 2.0);
    cam._jump_camera(m.root().hex->center({11, 11}));
    auto moved = [&](QPointF p) {
        push->push = p;
        const QPointF before = m.root().camera->position;
        cam._pan_keys(0.1);
        return dist(m.root().camera->position, before);
    };
    // 700 screen pixels a second, diagonals no faster.
    QVERIFY(std::abs(moved({1, 0}) - 35.0) < 1e-9);
    // The push (-1, 1) is about 1.414 long. Without scaling it to length 1 the camera would move
    // about 49.5 units.
    QVERIFY(std::abs(moved({-1, 1}) - 35.0) < 1e-9);
    QCOMPARE(moved({0, 0}), 0.0);
    cam._glide_camera(m.root().hex->center({16, 14}));
    // Called for its side effect only: panning by key ends a glide.
    moved({0, 1});
    QVERIFY(!cam.cam_glide);
}

void MapCameraTest::phone_zoom_and_focus() {
    MapRig m;
    // The desktop zoom must be read first, because _build_camera sets the zoom anew once the phone
    // hook is in place.
    const double desk = m.root().camera->zoom.x();
    m.root().hooks.kit = std::make_unique<PhoneKit>();
    m.root()._build_camera();
    const double phone = m.root().camera->zoom.x();
    QVERIFY(std::abs(phone - std::clamp(std::max(desk * 1.6, m.root()._phone_tap_zoom()), 0.35, 4.0)) < 1e-9);
    QVERIFY(phone > desk);
    // On a phone in a fight, the focus moves down so the formation's foot clears the dock.
    RootCamera& cam = m.map().camera_rig;
    const QPoint cell(12, 9);
    QCOMPARE(cam._fleet_focus_at(cell), m.root().hex->center(cell));
    cam.dock_foot = [] { return 600.0; };
    // The hull's foot at 652 lies 52 px below the dock's edge at 600. The expected shift of 60 px
    // leaves 8 px of clearance, and dividing by the zoom turns it into world units.
    cam.fight_hull_foot = [](QPoint, QPointF) { return 652.0; };
    const QPointF focus = cam._fleet_focus_at(cell);
    QVERIFY(std::abs(focus.y() - (m.root().hex->center(cell).y() + 60.0 / cam.zoom())) < 1e-9);
    // Minus infinity is above any dock edge, so no shift is made and the focus is the cell's
    // centre again.
    cam.fight_hull_foot = [](QPoint, QPointF) { return -std::numeric_limits<double>::infinity(); };
    QCOMPARE(cam._fleet_focus_at(cell), m.root().hex->center(cell));
}

QTEST_MAIN(MapCameraTest)
#include "map_camera_test.moc"
