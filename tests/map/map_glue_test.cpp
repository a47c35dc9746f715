// Root glue around the map: the waypoint's hiding, its open area and placement, centring on
// it, the long press on the map, focus and back notifications, and the touch strip's seat in
// custom phone layouts.

#include "engine/settings.h"
#include "main/map/strip_seat.h"
#include "main/session/connection.h"
#include "tests/map/map_rig.h"

#include <QAbstractButton>
#include <QTemporaryDir>
#include <QtTest>

using engine::Dict;
using engine::Var;

namespace {

// Stands in for the shell: the public flags and strip decide its answers, and each recorded call
// appends one string to calls. Tests compare the whole list, so they check the order of calls and
// that nothing else was called. The points given to touch_tip() and touch_ring() are dropped.
struct RecShell : MapShell {
    QStringList calls;
    bool login = false, sheet = false, drawer = false, chat = false, phone = false;
    QRectF strip;
    Rects rects(const QRectF& view) override {
        // The base result is kept for the fields not set here. The capsule ends at y 60, the
        // command bar starts at y 640 and the centre spans x 240 to 1040;
        // open_area_and_placement() relies on these numbers.
        Rects r = MapShell::rects(view);
        r.phone = phone;
        r.capsule = QRectF(400, 0, 480, 60);
        r.command = QRectF(300, 640, 680, 80);
        r.centre = QRectF(240, 0, 800, 720);
        return r;
    }
    QRectF touch_strip() override { return strip; }
    bool login_showing() override { return login; }
    bool centre_open() override { return sheet; }
    bool drawer_open() override { return drawer; }
    bool chat_open() override { return chat; }
    void go_back() override { calls << "back"; }
    void escape_step() override { calls << "escape"; }
    void raise_command(double seconds) override { calls << QStringLiteral("raise %1").arg(seconds); }
    void touch_tip(QPointF, const QString& text) override { calls << "tip " + text; }
    void touch_ring(QPointF) override { calls << "ring"; }
    void reset_touch() override { calls << "reset touch"; }
    void dismiss_peek() override { calls << "peek"; }
    void cancel_layout_edit() override { calls << "cancel edit"; }
    void ask_cancel_layout_edit() override { calls << "ask edit"; }
    void sound_focus(bool gained) override { calls << (gained ? "sound in" : "sound out"); }
};

// The map owns the recorder, and shell is a plain pointer to it, taken before the move. It is
// valid only while the map keeps this shell.
struct GlueRig : MapRig {
    RecShell* shell = nullptr;
    GlueRig() {
        auto s = std::make_unique<RecShell>();
        shell = s.get();
        map().shell = std::move(s);
        map().waypoint._build_waypoint(std::make_unique<WaypointMarker>());
    }
    // Dereferences goal_marker without a check, which is why the constructor builds the waypoint
    // first.
    WaypointMarker& marker() { return *map().waypoint.goal_marker; }
};

// A 390 by 844 portrait screen. The capsule ends at 100 and the command bar starts at 700, leaving
// a band of 600 between them. The dock starts 60 below the top of the command bar.
MapShell::Rects phone_rects() {
    MapShell::Rects r;
    r.view = r.safe = QRectF(0, 0, 390, 844);
    r.centre = r.view;
    r.capsule = QRectF(0, 0, 390, 100);
    r.command = QRectF(0, 700, 390, 144);
    r.dock = QRectF(0, 760, 390, 84);
    r.phone = true;
    return r;
}

}  // namespace

class MapGlueTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    // Qt Test runs this before every test function and every data row. The settings object is
    // shared by all of them, so the chip that one hide_reasons() row turns off has to be turned on
    // again here. In manual mode back_requests() moves time itself with advance().
    void init() {
        engine::FrameLoop::instance().set_manual(true);
        settings_->set(RootWaypoint::GOAL_CHIP, true);
    }
    void hide_reasons_data();
    void hide_reasons();
    void open_area_and_placement();
    void centre_on_goal();
    void long_press();
    void tap_on_the_goal();
    void touch_strip_buttons();
    void quit_question();
    void back_requests();
    void focus();
    void strip_metrics_data();
    void strip_metrics();
    void strip_seat_fallbacks_data();
    void strip_seat_fallbacks();

private:
    // Declared before settings_ so that it is destroyed after it: the settings object goes first,
    // then the directory that holds its file.
    QTemporaryDir dir_;
    std::unique_ptr<engine::Settings> settings_;
};

// The file lives in a temporary directory, so a user's own settings stay out of the tests.
// install() gets a plain pointer while settings_ keeps ownership.
void MapGlueTest::initTestCase() {
    settings_ = std::make_unique<engine::Settings>(dir_.filePath("corvan_settings.cfg"));
    engine::Settings::install(settings_.get());
}

// The state column is a set of words that hide_reasons() looks up with contains(), so one row can
// combine several, as "chat phone" does. No word may be part of another. An empty reason means the
// waypoint is shown.
void MapGlueTest::hide_reasons_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("reason");
    QTest::newRow("shown") << "" << "";
    QTest::newRow("no snapshot") << "empty" << "snapshot";
    QTest::newRow("docked") << "docked" << "docked";
    QTest::newRow("sandbox") << "sandbox" << "sandbox";
    QTest::newRow("goal chip off") << "chip_off" << "goal_chip";
    QTest::newRow("tutorial") << "tutorial" << "tutorial";
    QTest::newRow("login page") << "login" << "login";
    QTest::newRow("sheet open") << "sheet" << "sheet";
    QTest::newRow("drawer open") << "drawer" << "drawer";
    QTest::newRow("chat on a phone") << "chat phone" << "chat";
    QTest::newRow("chat on a desktop") << "chat" << "";
    QTest::newRow("docked wins over a sheet") << "docked sheet" << "docked";
}

void MapGlueTest::hide_reasons() {
    QFETCH(QString, state);
    QFETCH(QString, reason);
    GlueRig g;
    RecShell& s = *g.shell;
    if (state.contains("empty")) g.root().snap = Dict();
    if (state.contains("docked")) g.set("docked", true);
    if (state.contains("sandbox")) g.set("sandbox", true);
    if (state.contains("chip_off")) settings_->set(RootWaypoint::GOAL_CHIP, false);
    if (state.contains("tutorial")) g.set("layer", "tutorial");
    s.login = state.contains("login");
    s.sheet = state.contains("sheet");
    s.drawer = state.contains("drawer");
    s.chat = state.contains("chat");
    s.phone = state.contains("phone");
    QCOMPARE(g.map().waypoint._waypoint_hide_reason(), reason);
    // A goal on this layer is on the map only while not hidden.
    g.map().waypoint.set_waypoint(g.root().snap.get_text("layer"), {15, 12}, "Scan the wreck", "quest");
    // The goal was set on the snapshot's own layer, so even in the tutorial row a layer mismatch
    // cannot be what hides it.
    QCOMPARE(g.marker().on_map, reason.isEmpty());
}

void MapGlueTest::open_area_and_placement() {
    GlueRig g;
    RootWaypoint& w = g.map().waypoint;
    // The space between capsule, command bar and centre edges, less 8 px on each side: left 240 +
    // 8 = 248, top 60 + 8 = 68, width 800 - 16 = 784, height 640 - 60 - 16 = 564.
    QCOMPARE(w._waypoint_open_rect(), QRectF(248, 68, 784, 564));
    g.shell->strip = QRectF(250, 200, 60, 300);
    // The strip's right edge is 250 + 60 = 310, and the same 8 px margin gives 318.
    QCOMPARE(w._waypoint_open_rect().left(), 318.0);
    // Placement: the world-to-screen transform, the spot and the distance from the active ship.
    w.set_waypoint("surface", {16, 9}, "Ore", "quest");
    const WaypointMarker::Place& p = g.marker().place();
    QCOMPARE(p.distance, 4);
    const QPointF screen = p.to_screen.map(p.world);
    const QPointF expect = g.map().camera_rig._screen_at(g.root().hex->center({16, 9}));
    QVERIFY(std::abs(screen.x() - expect.x()) < 1e-6 && std::abs(screen.y() - expect.y()) < 1e-6);
    // Cleared by another source: kept; by its own: gone, and the next tick hides it.
    w.clear_waypoint("tutorial");
    QVERIFY(!g.marker().goal().empty());
    w.clear_waypoint("quest");
    w._tick_waypoint();
    QVERIFY(!g.marker().on_map);
}

// Three outcomes: no goal gives an error, a goal on the current layer starts a camera glide, and a
// goal on another layer only writes a line to the game log.
void MapGlueTest::centre_on_goal() {
    GlueRig g;
    RootWaypoint& w = g.map().waypoint;
    w.centre_on_goal();
    QVERIFY(g.errors().contains("No quest goal to center on."));
    w.set_waypoint("surface", {18, 14}, "Beacon", "quest");
    w.centre_on_goal();
    QVERIFY(g.map().camera_rig.cam_glide);
    QCOMPARE(g.map().camera_rig.cam_glide_to, g.root().hex->center({18, 14}));
    w.set_waypoint("deep", {4, 4}, "Deep beacon", "quest", Dict{{"text", "The beacon lies in The Underdeep."}});
    w.centre_on_goal();
    QCOMPARE(g.root().connection()->game_log.history.last(), QStringLiteral("The beacon lies in The Underdeep."));
    // Setting the goal again without the dictionary drops the earlier text, so the general
    // sentence is logged instead.
    w.set_waypoint("deep", {4, 4}, "Deep beacon", "quest");
    w.centre_on_goal();
    QCOMPARE(g.root().connection()->game_log.history.last(), QStringLiteral("The quest goal is in another region."));
}

// A hold near the goal shows its tip and sends no order, while a hold on another cell draws the
// ring and sends a move. The first point is about 11 px off the goal's centre, so the hold need
// not be exact.
void MapGlueTest::long_press() {
    GlueRig g;
    RootWaypoint& w = g.map().waypoint;
    w.set_waypoint("surface", {15, 12}, "Scan the wreck", "quest");
    const QPointF on_goal = g.screen_of({15, 12}) + QPointF(10, 5);
    w._on_touch_hold(on_goal);
    QCOMPARE(g.shell->calls, QStringList{"tip Scan the wreck: Scan the wreck."});
    QCOMPARE(g.take_sent(), QStringList{});
    g.shell->calls.clear();
    w._on_touch_hold(g.screen_of({12, 12}));
    QCOMPARE(g.shell->calls, QStringList{"ring"});
    QCOMPARE(g.take_sent(), QStringList{R"({"op":"move","goal":[12,12]})"});
}

void MapGlueTest::touch_strip_buttons() {
    GlueRig g;
    RootClicks& c = g.map().clicks;
    c._on_touch_strip("cancel");
    c._on_touch_strip("regroup");
    c._on_touch_strip("follow");
    QCOMPARE(g.shell->calls, (QStringList{"escape", "raise 3"}));
    // Regroup arrives as an order in the rig's list, while follow goes out as a message.
    QCOMPARE(g.orders, QStringList{"gather"});
    QCOMPARE(g.take_sent(), QStringList{R"({"op":"order","kind":"follow"})"});
    QVERIFY(c._touch_strip_wanted());
    g.shell->sheet = true;
    QVERIFY(!c._touch_strip_wanted());
    // Closed again so that the docked check below stands on its own.
    g.shell->sheet = false;
    g.set("docked", true);
    QVERIFY(!c._touch_strip_wanted());
}

void MapGlueTest::quit_question() {
    GlueRig g;
    g.root().resize(300, 500);
    g.root().setAttribute(Qt::WA_Resized);
    RootFocus& f = g.map().focus;
    int quits = 0;
    // Replaces the quit action with a counter, so the click below can be checked without ending
    // the test run.
    f.quit = [&] { ++quits; };
    f._ask_quit();
    QWidget* ask = f.quit_ask();
    // isHidden() reads the widget's own state; isVisible() would also need every parent to be
    // shown.
    QVERIFY(ask && !ask->isHidden());
    // With a window 300 px wide, 20 px stay free on each side: 300 - 2 * 20 = 260.
    QCOMPARE(ask->width(), 260);
    QCOMPARE(ask->x(), 20);
    f._ask_quit();
    QCOMPARE(f.quit_ask(), ask);  // built once
    QList<QAbstractButton*> buttons = ask->findChildren<QAbstractButton*>();
    QAbstractButton* quit = nullptr;
    for (QAbstractButton* b : buttons)
        if (b->text() == "Quit") quit = b;
    QVERIFY(quit);
    quit->click();
    QCOMPARE(quits, 1);
}

void MapGlueTest::tap_on_the_goal() {
    GlueRig g;
    g.map().waypoint.set_waypoint("surface", {15, 12}, "Scan the wreck", "quest");
    // 20 px off the goal's centre lies in a neighbouring cell at this zoom.
    const QPointF near = g.screen_of({15, 12}) + QPointF(20, 0);
    const QPoint under = g.root().hex->cell_at(g.map().camera_rig._world_at(near));
    // Guards the test itself: if the point fell in the goal's own cell, the plain click and the
    // touch click would expect the same order and prove nothing.
    QVERIFY(under != QPoint(15, 12));
    g.map().clicks._map_click("move", near);
    QCOMPARE(g.take_sent(), QStringList{QStringLiteral(R"({"op":"move","goal":[%1,%2]})").arg(under.x()).arg(under.y())});
    // On touch a tap within 22 px of the goal moves to the goal itself.
    g.root().touch_built = true;
    g.map().clicks._map_click("move", near);
    QCOMPARE(g.take_sent(), QStringList{R"({"op":"move","goal":[15,12]})"});
    // The goal action centres on it.
    g.map().clicks._run_action("goal");
    QCOMPARE(g.map().camera_rig.cam_glide_to, g.root().hex->center({15, 12}));
}

void MapGlueTest::back_requests() {
    GlueRig g;
    RootFocus& f = g.map().focus;
    auto& loop = engine::FrameLoop::instance();
    QVERIFY(f.back_request(10));
    // The first request has no earlier one to measure from, and the line shows -1 for the elapsed
    // time.
    QCOMPARE(f.last_back_line(), QStringLiteral("BACK step +-1 frame 10"));
    QVERIFY(!f.back_request(10));  // same frame
    loop.advance(0.1);
    QVERIFY(!f.back_request(11));  // within 300 ms
    QVERIFY(f.last_back_line().startsWith("BACK dropped +100"));
    loop.advance(0.25);
    // Now 100 + 250 = 350 ms after the accepted request but only 250 ms after the dropped one.
    // Acceptance shows that a dropped request does not restart the 300 ms wait.
    QVERIFY(f.back_request(12));
    QCOMPARE(g.shell->calls, (QStringList{"back", "back"}));
}

// Losing window focus asks about an open layout edit, while pausing the app cancels it outright.
// Both then dismiss the peek and reset touch, in that order.
void MapGlueTest::focus() {
    GlueRig g;
    RootFocus& f = g.map().focus;
    f.notify(RootFocus::Event::WINDOW_FOCUS_LOST);
    QCOMPARE(g.shell->calls, (QStringList{"ask edit", "peek", "reset touch"}));
    g.shell->calls.clear();
    // A wait left pending from before the focus change; regaining focus must clear it along with
    // the latency value.
    g.root().connection()->state.latency_wait = 12.0;
    f.notify(RootFocus::Event::WINDOW_FOCUS_GAINED);
    QCOMPARE(g.root().latency_wait(), 0.0);
    QCOMPARE(g.root().latency_ms(), -1.0);
    // The recorder would also note sound_focus(), so the lists here show that none of these events
    // calls it in this rig.
    QCOMPARE(g.shell->calls, QStringList{});
    f.notify(RootFocus::Event::APP_PAUSED);
    QCOMPARE(g.shell->calls, (QStringList{"cancel edit", "peek", "reset touch"}));
}

// A gap of -1 marks input that must be refused. Compact takes the width from 56 to 49 and the gap
// from 8 to 4. At scale 0.9 the exact face would be 44.1 by 50.4, and the expected whole sizes are
// 45 by 51, the next ones up.
void MapGlueTest::strip_metrics_data() {
    QTest::addColumn<QString>("preset");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QSizeF>("face");
    QTest::addColumn<double>("gap");
    QTest::newRow("standard") << "standard" << 1.0 << QSizeF(56, 56) << 8.0;
    QTest::newRow("compact narrows the face and halves the gap") << "compact" << 1.0 << QSizeF(49, 56) << 4.0;
    QTest::newRow("small scale keeps the tap size") << "compact" << 0.9 << QSizeF(45, 51) << 4.0;
    QTest::newRow("scale out of range") << "standard" << 1.2 << QSizeF() << -1.0;
    QTest::newRow("unknown preset") << "huge" << 1.0 << QSizeF() << -1.0;
}

void MapGlueTest::strip_metrics() {
    QFETCH(QString, preset);
    QFETCH(double, scale);
    QFETCH(QSizeF, face);
    QFETCH(double, gap);
    const auto m = StripSeat::strip_metrics(preset, scale, QSizeF(56, 56), 8, QSizeF(), 44, 1);
    QCOMPARE(bool(m), gap >= 0);
    // Refused rows have no metrics to read, so the test stops before the dereference.
    if (!m) return;
    QCOMPARE(m->face, face);
    QCOMPARE(m->gap, gap);
}

// The preset, scale and columns are the expected result, and strip_seat_fallbacks() works out the
// preset to ask for. An empty preset means no seat, and its last two values go unchecked.
void MapGlueTest::strip_seat_fallbacks_data() {
    QTest::addColumn<double>("band");  // height between the capsule and the command bar
    QTest::addColumn<double>("scale");
    QTest::addColumn<QString>("preset");
    QTest::addColumn<double>("seat_scale");
    QTest::addColumn<int>("columns");
    // Five buttons of 56 px in one column need 5 * 56 + 4 * 8 = 312 px.
    QTest::newRow("fits as asked") << 600.0 << 1.1 << "left_handed" << 1.1 << 1;
    // The band is 313. Scale 0.9 needs 5 * 51 + 4 * 8 = 287 plus 8 px at both ends, 303 in all,
    // and fits; the full size already needs 312 + 16 = 328. The 10.0 makes the sum a double, which
    // the column type requires.
    QTest::newRow("falls back to 0.9") << 5 * 51 + 4 * 8 + 16 + 10.0 << 1.1 << "standard" << 0.9 << 1;
    // After the margins 124 px remain. Five buttons in three columns make two rows, 2 * 51 + 4 =
    // 106, which fits; two columns would make three rows, 3 * 51 + 2 * 4 = 161.
    QTest::newRow("then to compact in three columns") << 140.0 << 1.0 << "compact" << 0.9 << 3;
    // Only 60 - 16 = 44 px remain, less than the height of one 51 px button.
    QTest::newRow("nothing fits: stock place") << 60.0 << 1.0 << "" << 0.0 << 0;
}

void MapGlueTest::strip_seat_fallbacks() {
    QFETCH(double, band);
    QFETCH(double, scale);
    QFETCH(QString, preset);
    QFETCH(double, seat_scale);
    QFETCH(int, columns);
    MapShell::Rects r = phone_rects();
    r.command.moveTop(r.capsule.bottom() + band);
    // Keeps the dock 60 px below the top of the command bar, as in phone_rects(), after the bar
    // has moved.
    r.dock.moveTop(r.command.top() + 60);
    StripSeat seat;
    const QRectF stock(300, 120, 56, 312);
    // Compact is never asked for here: that row asks for standard and must reach compact as a
    // fallback.
    const QString asked = preset.isEmpty() ? QStringLiteral("standard") : (preset == "compact" ? "standard" : preset);
    // A seat applied before, so that a layout that fits nowhere counts as a change back.
    seat.applied = StripSeat::Seat{"standard", {}, QRectF(1, 1, 50, 50)};
    // The return value tells whether the seat changed. It is true even when nothing fits, because
    // the earlier seat is then removed.
    QVERIFY(seat.fit(true, asked, scale, r, stock));
    if (preset.isEmpty()) {
        QVERIFY(!seat.applied);
        return;
    }
    QVERIFY(seat.applied);
    QCOMPARE(seat.applied->preset, preset);
    QCOMPARE(seat.applied->metrics.scale, seat_scale);
    QCOMPARE(seat.applied->metrics.columns, columns);
    const QRectF rect = seat.applied->rect;
    QVERIFY(rect.top() >= r.capsule.bottom() + 8 && rect.bottom() <= r.command.top() - 8);
    if (preset == "left_handed") QVERIFY(rect.center().x() < r.view.center().x());
    // The same layout again changes nothing.
    QVERIFY(!seat.fit(true, asked, scale, r, stock));
    // No custom layout: back to the stock place, once.
    QVERIFY(seat.fit(false, asked, scale, r, stock));
    QVERIFY(!seat.fit(false, asked, scale, r, stock));
}

// Creates the application object before the tests run, which the widgets in quit_question() need.
// The moc include belongs here because a Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(MapGlueTest)
#include "map_glue_test.moc"
