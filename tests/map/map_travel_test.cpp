// Following the fleet on the scripted world: the first snapshot moves nothing, a move glides
// after the fleet (or only when the camera looked at it with centre-on-jump off), travel to
// the world's second layer clears the preview and cross-fades for 0.6 s on the test clock,
// the transit grace and the pull zoom.

#include "engine/settings.h"
#include "kit/kit.h"
#include "main/map/root_travel.h"
#include "map/layer_layout.h"
#include "tests/map/map_rig.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Gives the first reply stored under op. The key may carry an argument, as in "move.layer=deep".
Dict world_reply(const QString& op) {
    QFile f(QStringLiteral(CORVAN_SOURCE_DIR "/tests/fixtures/world.json"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const Dict world = engine::json::parse_object(f.readAll()).value_or(Dict{});
    return world.get_dict("replies").get_array(op).value(0).to_dict();
}

// Merges a snap line key by key, as the session does, and spreads it.
void take(MapRig& m, const Dict& line) {
    // The merge goes one level deep: a key in the line replaces the whole old value, and a key it
    // lacks keeps what it had. "type" describes the line, not the world, so it stays out.
    for (const auto& [key, value] : line)
        if (key != QLatin1String("type")) m.root().snap.insert(key, value);
    m.spread();
}

// Moves the first ship only, and needs at least one in the snapshot. The ship and the array are
// edited as local values, so each is written back before the spread.
void move_ship(MapRig& m, QPoint cell) {
    Array ships = m.root().snap.get_array("ships");
    Dict first = ships[0].dict();
    first.insert("cell", Var(Array{Var(cell.x()), Var(cell.y())}));
    ships[0] = Var(first);
    m.set("ships", Var(ships));
    m.spread();
}

double dist(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

}  // namespace

class MapTravelTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    // Runs before each test and each data row. Manual mode keeps the clock still until a test
    // advances it, and the setting is put back because follow() turns it off in some rows.
    void init() {
        engine::FrameLoop::instance().set_manual(true);
        settings_->set(RootTravel::CENTRE_ON_JUMP, true);
    }
    // Runs even when a check fails and the test returns early, so reduced motion can't leak into
    // the next test.
    void cleanup() { Kit::set_reduce_motion(false); }
    void first_snapshot_moves_nothing();
    void follow_data();
    void follow();
    void travel_to_the_second_layer();
    void no_fade_with_reduced_flash();
    void reduced_motion_jumps_on_a_move();
    void transit_grace_data();
    void transit_grace();
    void transit_pull();
    void place_word_data();
    void place_word();

private:
    // Declared before the settings, so it is destroyed after them and the folder of their file
    // outlasts them.
    QTemporaryDir dir_;
    std::unique_ptr<engine::Settings> settings_;
};

void MapTravelTest::initTestCase() {
    settings_ = std::make_unique<engine::Settings>(dir_.filePath("corvan_settings.cfg"));
    // Only the raw pointer is handed over; settings_ keeps ownership for the whole run.
    engine::Settings::install(settings_.get());
}

void MapTravelTest::first_snapshot_moves_nothing() {
    MapRig m;  // spreads the world once
    const QPointF pos = m.root().camera->position;
    const double zoom = m.root().camera->zoom.x();
    // Marks that a snapshot has been taken in, so a later one can be told apart from the first.
    QVERIFY(m.map().travel.has_seen);
    QVERIFY(!m.map().camera_rig.cam_glide);
    QCOMPARE(m.root().camera->position, pos);
    QCOMPARE(m.root().camera->zoom.x(), zoom);
    QVERIFY(!m.map().travel.fading());
}

void MapTravelTest::follow_data() {
    QTest::addColumn<bool>("centre_on_jump");
    QTest::addColumn<QString>("camera");  // "fleet": looking at the old cell; "away"
    QTest::addColumn<QString>("state");   // "", "docked", "wing", "drag"
    QTest::addColumn<bool>("follows");
    QTest::newRow("centre on jump follows") << true << "away" << "" << true;
    QTest::newRow("off, camera on the fleet: follows") << false << "fleet" << "" << true;
    QTest::newRow("off, camera moved away: stays") << false << "away" << "" << false;
    // The setting is on and the camera is on the fleet, either of which would make it follow, so
    // the docked state alone holds the camera.
    QTest::newRow("docked: stays") << true << "fleet" << "docked" << false;
    QTest::newRow("viewing a wing: stays") << true << "fleet" << "wing" << false;
    // A drag overrides centre-on-jump: in this row and the next the setting is on, yet where the
    // camera looked decides.
    QTest::newRow("dragging, camera away: stays") << true << "away" << "drag" << false;
    QTest::newRow("dragging, camera on the fleet: follows") << true << "fleet" << "drag" << true;
}

void MapTravelTest::follow() {
    QFETCH(bool, centre_on_jump);
    QFETCH(QString, camera);
    QFETCH(QString, state);
    QFETCH(bool, follows);
    settings_->set(RootTravel::CENTRE_ON_JUMP, centre_on_jump);
    MapRig m;
    RootCamera& cam = m.map().camera_rig;
    // The first must be the cell where the fixture puts the fleet, or the "fleet" rows would look
    // at the wrong place.
    const QPoint from(12, 9), to(14, 9);
    // Placed before the ship moves, since following depends on whether the camera looked at the
    // old cell.
    cam._jump_camera(camera == "fleet" ? m.root().hex->center(from) : m.root().hex->center({4, 16}));
    if (state == "docked") m.set("docked", true);
    if (state == "wing") m.root().view_wing = "2";
    if (state == "drag") {
        m.map().pointer.drag_button = Qt::MiddleButton;
        // An empty action leaves no click to wait for, so the press counts as a drag without any
        // motion.
        m.map().pointer.press(Qt::MiddleButton, {10, 10}, QString());
    }
    move_ship(m, to);
    QCOMPARE(cam.cam_glide, follows);
    // Compares the glide's goal and not the camera's position, as no frame has run to carry it
    // there.
    if (follows) QCOMPARE(cam.cam_glide_to, m.root().hex->center(to));
}

void MapTravelTest::travel_to_the_second_layer() {
    MapRig m;
    RootMap& map = m.map();
    // Sets an aim first, so that there is a preview for the travel to drop.
    map.clicks._map_click("move", m.screen_of({16, 12}));
    QCOMPARE(map.clicks.aim, QPoint(16, 12));
    const Dict deep = world_reply("move.layer=deep");
    QCOMPARE(deep.get_text("layer"), QStringLiteral("deep"));
    take(m, deep);
    // The old layer's preview is dropped, the camera meets the fleet, the layout is the new one.
    QCOMPARE(map.clicks.aim, QPoint(-1, -1));
    // No tick has run since the spread, so the camera must have jumped here and not glided.
    QCOMPARE(m.root().camera->position, map.camera_rig._fleet_focus_at({3, 9}));
    QCOMPARE(map.state.layout.tag(), QStringLiteral("underdeep:2"));
    QCOMPARE(map.state.layout.box_side(), 16);
    QVERIFY(!map.state.layout.border_ghosts().isEmpty());
    // One cross-fade of 0.6 s from the surface's backdrop.
    QVERIFY(map.travel.fading());
    QCOMPARE(map.travel.layer_fade_key, QStringLiteral("tier-2"));
    // Paints the fade alone on black and reads the centre pixel, so black means that nothing was
    // drawn.
    auto paint = [&] {
        QImage canvas(320, 200, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::black);
        QPainter p(&canvas);
        map.travel._draw_layer_fade(p);
        p.end();
        return canvas.pixel(160, 100);
    };
    // 18 ticks of 1/60 s make 0.3 s.
    for (int i = 0; i < 18; ++i) map.travel._tick_travel(1.0 / 60);
    // Half way the new layer's wash shows over the view.
    QVERIFY(paint() != QColor(Qt::black).rgb());
    // 35 ticks make about 0.583 s, still fading; two more make about 0.617 s, past the end.
    // Checking on either side of tick 36 keeps rounding at exactly 0.6 s from deciding the result.
    for (int i = 0; i < 17; ++i) map.travel._tick_travel(1.0 / 60);
    QVERIFY(map.travel.fading());
    for (int i = 0; i < 2; ++i) map.travel._tick_travel(1.0 / 60);
    QVERIFY(!map.travel.fading());
    QCOMPARE(paint(), QColor(Qt::black).rgb());
    // The next snapshot on the same layer starts no fade.
    move_ship(m, {4, 9});
    QVERIFY(!map.travel.fading());
}

void MapTravelTest::no_fade_with_reduced_flash() {
    MapRig m;
    // Must be set before the line is taken, because the spread is what starts a fade.
    m.root().reduced_flash = true;
    take(m, world_reply("move.layer=deep"));
    QVERIFY(!m.map().travel.fading());
    // The camera still meets the fleet.
    QCOMPARE(m.root().camera->position, m.map().camera_rig._fleet_focus_at({3, 9}));
    m.root().reduced_flash = false;
}

void MapTravelTest::reduced_motion_jumps_on_a_move() {
    MapRig m;
    Kit::set_reduce_motion(true);
    move_ship(m, {14, 9});
    QVERIFY(!m.map().camera_rig.cam_glide);
    // The position is already right with no tick run, which shows a jump.
    QCOMPARE(m.root().camera->position, m.root().hex->center({14, 9}));
}

void MapTravelTest::transit_grace_data() {
    QTest::addColumn<double>("at");  // seconds from now; NAN: no transit_at
    QTest::addColumn<QString>("dest");
    QTest::addColumn<bool>("on");
    QTest::newRow("ahead") << 5.0 << "deep" << true;
    // This row and the next bracket the grace: 0.5 s after the end still counts as in transit, 1.5
    // s doesn't.
    QTest::newRow("just ended, within the grace") << -0.5 << "deep" << true;
    QTest::newRow("past the grace") << -1.5 << "deep" << false;
    QTest::newRow("no destination") << 5.0 << "" << false;
    QTest::newRow("no time") << double(NAN) << "deep" << false;
}

void MapTravelTest::transit_grace() {
    QFETCH(double, at);
    QFETCH(QString, dest);
    QFETCH(bool, on);
    MapRig m;
    // For NAN the key isn't set at all, which tests a transit without a time.
    if (!std::isnan(at)) m.set("transit_at", Kit::server_time() + at);
    m.set("transit_dest", dest);
    QCOMPARE(m.map().travel._transit_on(), on);
    // The time left stops at 0: at -0.5 the transit is still on, but it has 0 s left, not a
    // negative time.
    if (!on || at < 0) QCOMPARE(m.map().travel._transit_left(), 0.0);
}

void MapTravelTest::transit_pull() {
    MapRig m;
    RootMap& map = m.map();
    // A known zoom, so the value remembered by the pull can be checked exactly.
    m.root().camera->zoom = QPointF(1.0, 1.0);
    const double before = 1.0;
    m.set("transit_dest", "deep");
    m.set("transit_at", Kit::server_time() + 1.0);
    m.spread();
    // Not yet: the pull starts 400 ms before the transit ends.
    map.travel._tick_travel(0.1);
    QCOMPARE(map.travel.travel_pull, 0.0);
    // Leaves 0.35 s of the 1 s transit, inside the 0.4 s window, so the next tick starts the pull.
    engine::FrameLoop::instance().advance(0.65);
    map.travel._tick_travel(1.0 / 60);
    // travel_pull keeps the zoom from before the pull, and 0 stands for no pull.
    QCOMPARE(map.travel.travel_pull, before);
    QVERIFY(map.camera_rig.zoom_easing);
    QVERIFY(std::abs(map.camera_rig.zoom_target - before * RootTravel::PULL_ZOOM) < 1e-9);
    // Landing on the new layer eases back to the zoom before the pull.
    Dict deep = world_reply("move.layer=deep");
    // Written out as empty because the merge would otherwise keep the "deep" set above if the
    // reply doesn't name the key, and the transit would stay on.
    deep.insert("transit_dest", "");
    take(m, deep);
    QCOMPARE(map.travel.travel_pull, 0.0);
    QVERIFY(std::abs(map.camera_rig.zoom_target - before) < 1e-9);
    QCOMPARE(map.camera_rig.zoom_rate, 5.0);
}

void MapTravelTest::place_word_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("word");
    QTest::newRow("empty") << "" << "";
    // A tier keeps its number in the words, while a titan pocket and the odd rift below lose
    // theirs.
    QTest::newRow("tier") << "tier-3" << "Tier 3";
    QTest::newRow("titan pocket") << "titan-77" << "Titan pocket";
    QTest::newRow("odd rift") << "rift-9" << "a Rift";
    QTest::newRow("haven") << "haven" << "Haven";
    // A key with no special form comes out with its first letter raised.
    QTest::newRow("plain key") << "surface" << "Surface";
}

void MapTravelTest::place_word() {
    QFETCH(QString, key);
    QFETCH(QString, word);
    // Called without a rig: the words depend on the key and not on a session.
    QCOMPARE(RootTravel::_place_word(key), word);
}

QTEST_MAIN(MapTravelTest)
#include "map_travel_test.moc"
