// The tactical map screen in a window on a test clock, driven at points of the window: the
// camera and picking, the header's Shortcuts wish, the map switch and its kept geometry, the
// card's actions, the legend's switches and their saved setting, the search, the frame work it
// does (none closed; no land redraw while idle), and its input rules.

#include "engine/frame_loop.h"
#include "engine/json.h"
#include "engine/settings.h"
#include "kit/kit_panel.h"
#include "kit/tip_button.h"
#include "kit/tip_card_host.h"
#include "tactical/tac_camera.h"
#include "tactical/tac_facts.h"
#include "tactical/tac_input.h"
#include "tactical/tac_labels.h"
#include "tactical/tac_legend.h"
#include "tactical/tac_map.h"
#include "tactical/tac_search.h"
#include "tests/support/click_at.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Server time at the start of each rig. The times in the JSON texts are written relative to it:
// 1800000061 is 61 seconds ahead, 1799999999 one second past.
constexpr double NOW = 1'800'000'000.0;

// Ends the run on bad JSON, so a slip in a test's text shows that text instead of a puzzling
// failed check later.
Dict obj(const QString& json)
{
    auto d = engine::json::parse_object(json.toUtf8());
    if (!d) qFatal("bad test JSON: %s", qPrintable(json));
    return *d;
}

// Nine regions on a grid, the own one in the middle; a Rift of three.
Dict world(const QString& extra = QString())
{
    Array rows, links;
    for (int i = 0; i < 9; ++i) {
        // Region i lies at column i % 3 and row i / 3, so n4 is at (10, 10), the middle. The first
        // row is governed and the other six regions are disputed; the legend's expected counts
        // depend on this.
        Dict row{{"id", QStringLiteral("n%1").arg(i)}, {"name", QStringLiteral("Nine %1").arg(i)},
                 {"pos", Var(Array{Var((i % 3) * 10.0), Var((i / 3) * 10.0)})}, {"box", 8}, {"band", i < 3 ? "governed" : "disputed"}, {"tier", 1}};
        if (i == 2) row.insert("owner", "raiders");
        rows << Var(row);
        if (i % 3 < 2) links << Var(Array{Var(QStringLiteral("n%1").arg(i)), Var(QStringLiteral("n%1").arg(i + 1))});
        if (i < 6) links << Var(Array{Var(QStringLiteral("n%1").arg(i)), Var(QStringLiteral("n%1").arg(i + 3))});
    }
    // extra goes in last at the top level and must start with a comma. The card's test passes a
    // second quick_jump this way and needs the later one to win. One Rift region is called Nine
    // Deep so that a search for nine finds hits on both maps.
    Dict snap = obj(QStringLiteral(R"({"tac_alt":{"v":1,"map":"rift","me":"","regions":[{"id":"r1","name":"Rift One","pos":[0,0],"tier":1},
        {"id":"r2","name":"Rift Two","pos":[10,0],"tier":2},{"id":"r3","name":"Nine Deep","pos":[5,9],"tier":3}],"links":[["r1","r2"]]},
        "quick_jump":{"cost":3,"targets":{"n0":{"kind":"station"}}}%1})")
                        .arg(extra));
    snap.insert("tac", Dict{{"v", 1}, {"map", "main"}, {"me", "n4"}, {"regions", Var(rows)}, {"links", Var(links)}});
    return snap;
}

// A window with an open map, its own settings file and a clock set by hand. Members are destroyed
// in reverse order, so the window and its child map go before the settings and the folder they
// use; keep this order when adding fields.
struct Rig {
    QTemporaryDir dir;
    std::unique_ptr<engine::Settings> settings;
    std::unique_ptr<engine::Settings::Use> use;
    QWidget window;
    TacMap* map = nullptr;
    double now = NOW;
    // What the map asked for, in the order its signals came: the kind of request and its value,
    // for a route an array of region and risky flag.
    QList<QPair<QString, Var>> asked;

    explicit Rig(const Dict& snap = world())
    {
        // In manual mode frames run when a test asks for them, so frame counts and draw counts
        // come out the same on each run. It is set before the map exists.
        engine::FrameLoop::instance().set_manual(true);
        // The file lies in a temporary folder, so a test run leaves the user's own settings alone.
        settings = std::make_unique<engine::Settings>(dir.filePath("corvan_settings.cfg"));
        use = std::make_unique<engine::Settings::Use>(*settings);
        window.resize(1280, 720);
        // The window owns the map as its parent; the pointer here must not be deleted.
        map = new TacMap(&window);
        map->server_clock = [this] { return now; };
        map->key_label = [] { return QStringLiteral("B"); };
        QObject::connect(map, &TacMap::route_asked, map, [this](const QString& r, bool risky) { asked.append({"route", Var(Array{Var(r), Var(risky)})}); });
        QObject::connect(map, &TacMap::risky_asked, map, [this](bool on) { asked.append({"risky", Var(on)}); });
        QObject::connect(map, &TacMap::jump_asked, map, [this](const QString& r) { asked.append({"jump", Var(r)}); });
        // The window is shown first because Qt reports a child as visible only when its parents
        // are shown too, and many tests check isVisible. The frames afterwards let the map do its
        // per-frame work before a test looks.
        window.show();
        map->sync(snap);
        map->open();
        frames(3);
    }
    void frames(int n)
    {
        // Each frame counts as a sixtieth of a second. Queued Qt events, such as paints, are
        // delivered once after the whole run of frames, not between them.
        for (int i = 0; i < n; ++i) engine::FrameLoop::instance().run_frame(1.0 / 60.0);
        QCoreApplication::processEvents();
    }
    // region_screen answers in the map's own coordinates, while the clicks go to the window, so
    // the point is converted.
    QPoint at(const QString& region) const { return map->mapTo(&window, map->region_screen(region).toPoint()); }
    QPoint at(const char* name) const
    {
        QWidget* w = map->findChild<QWidget*>(QString::fromLatin1(name));
        // A missing widget gives a point outside the window, so the click hits nothing and the
        // test's own check reports it.
        return w ? centre_in(w, &window) : QPoint(-1, -1);
    }
    void click(const char* name) { click_at(&window, at(name)); }
};

}  // namespace

class TacMapTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // ---- camera ----
    void zoom_keeps_the_point_and_stops_at_its_limits()
    {
        TacCamera cam;
        cam.size = QSizeF(800, 600);
        cam.fit = 10;
        cam.centre = QPointF(5, 5);
        const QPointF screen(600, 150);
        const QPointF under = cam.to_map(screen);
        cam.zoom_at(screen, 1.12);
        QVERIFY(std::hypot(cam.to_map(screen).x() - under.x(), cam.to_map(screen).y() - under.y()) < 1e-9);
        cam.zoom = TacCamera::ZOOM_MAX;
        const QPointF c = cam.centre;
        // At the limit zoom_at returns false and must leave the centre alone; otherwise further
        // wheel turns would make the map drift under the pointer.
        QVERIFY(!cam.zoom_at(screen, 1.12));
        QCOMPARE(cam.centre, c);
        // Eighty steps of 1 / 1.12 shrink more than 8000 times, far past the lower limit, so the
        // final value must come from the clamp and equal ZOOM_MIN exactly.
        for (int i = 0; i < 80; ++i) cam.zoom_at(screen, 1 / 1.12);
        QCOMPARE(cam.zoom, TacCamera::ZOOM_MIN);
    }

    void opening_centres_narrow_land_and_keeps_clear_of_the_legend()
    {
        TacCamera cam;
        cam.size = QSizeF(1000, 600);
        cam.fit = 10;
        const QRectF land(0, 0, 20, 40);  // narrower than the room across
        // Traced: the room runs from 24 to 1000 - 218 - 24 = 758 px, so its middle is 391 px. The
        // middle of the land, x = 10, must land there, not the wanted x = 19.
        const TacCamera::Edges e{64, 218, 24};
        cam.centre = cam.open_cam(QPointF(19, 20), land, e);
        // Centred in the room, between the pad on the left and the legend on the right, though
        // the wanted point lies off-centre.
        QCOMPARE(cam.to_screen(QPointF(10, 0)).x(), (24 + (1000 - 218 - 24)) / 2.0);
        Rig rig;
        QCOMPARE(rig.map->room_edges().side, 218.0);
        // Hiding the legend gives its 218 px back to the map.
        rig.click("LegendToggle");
        QCOMPARE(rig.map->room_edges().side, 0.0);
    }

    void region_at_reaches_22_px_and_ties_go_to_the_earlier()
    {
        TacCamera cam;
        cam.size = QSizeF(400, 400);
        cam.fit = 1;
        cam.unit = 1;  // a radius far below 22 px
        // With the view centred on the origin at 1 px per unit, a lies at x = 190 and b at 210. A
        // click at 200 is 10 px from both, so the order in the list decides; 231.9 still reaches b
        // and 232.5 reaches neither.
        const QVector<QPair<QString, QPointF>> spots{{"a", {-10, 0}}, {"b", {10, 0}}};
        QCOMPARE(cam.region_at(QPointF(200, 200), spots), QStringLiteral("a"));
        QCOMPARE(cam.region_at(QPointF(210 + 21.9, 200), spots), QStringLiteral("b"));
        QCOMPARE(cam.region_at(QPointF(210 + 22.5, 200), spots), QString());
    }

    void a_click_picks_and_empty_map_unpicks()
    {
        Rig rig;
        click_at(&rig.window, rig.at(QStringLiteral("n0")));
        QCOMPARE(rig.map->picked(), QStringLiteral("n0"));
        QVERIFY(rig.map->card()->isVisible());
        // A spot near the bottom left corner, away from the nine regions.
        click_at(&rig.window, rig.map->mapTo(&rig.window, QPoint(30, 700)));
        QCOMPARE(rig.map->picked(), QString());
        QVERIFY(!rig.map->card()->isVisible());
    }

    // Region, owner, charter and site names reach the tooltip as the kit's plain text.
    void outside_names_stay_plain_in_the_tooltip()
    {
        Dict snap = world();
        Dict tac = snap.get_dict("tac");
        Array rows = tac.get_array("regions");
        Dict r = rows.at(0).dict();
        r.insert("name", "<b>Bold</b> & <i>co</i>");
        r.insert("claim_colour", 6);
        rows[0] = Var(r);
        tac.insert("regions", Var(rows));
        snap.insert("tac", Var(tac));
        // The region carries just the colour number 6; the charter's name is found through the
        // owner entry with the same colour_key, not through its key c6.
        snap.insert("tac_owners", Dict{{"c6", Dict{{"kind", "charter"}, {"name", "<img src=x>"}, {"colour_key", 6}}}});
        Rig rig(snap);
        const QPoint at = rig.map->region_screen("n0").toPoint();
        // Sent straight to the map, so the test need not hover and wait for the tooltip.
        // QHelpEvent wants the place in the map's coordinates and again in global ones.
        QHelpEvent help(QEvent::ToolTip, at, rig.map->mapToGlobal(at));
        QCoreApplication::sendEvent(rig.map, &help);
        const QString shown = TipCardHost::shown_text();
        QVERIFY2(shown.startsWith(QStringLiteral("<b>Bold</b> & <i>co</i>: ")), qPrintable(shown));
        QVERIFY(shown.contains(QStringLiteral("<img src=x>")));
    }

    // ---- facts ----
    void fact_texts_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("want");
        // Minutes are rounded up: 61 seconds are just over one minute and show as 2m, while 3600
        // seconds show as 1h 0m.
        QTest::newRow("protected 61 s") << R"({"protected_until":1800000061})" << "Protected: 0h 2m";
        QTest::newRow("protected 3600 s") << R"({"protected_until":1800003600})" << "Protected: 1h 0m";
        QTest::newRow("protection past") << R"({"protected_until":1799999999})" << "";
        QTest::newRow("campaign true") << R"({"campaign":true})" << "Campaign: Yes";
        QTest::newRow("campaign false") << R"({"campaign":false})" << "";
        QTest::newRow("changing hands") << R"({"contested":true,"prog":0.654})" << "Changing hands: 65%";
        // Progress is limited before it becomes a percentage: 3 would otherwise read as 300%. The
        // row above shows 65.4 cut to 65.
        QTest::newRow("changing hands clamped") << R"({"contested":true,"prog":3})" << "Changing hands: 100%";
        QTest::newRow("reference group of one") << R"({"recommended_players":1})" << "";
        QTest::newRow("reference group") << R"({"recommended_players":5})" << "Reference group: 5 endgame pilots";
        QTest::newRow("raider space") << R"({"npc_faction":"raiders"})" << "Raider space";
        QTest::newRow("Haven") << R"({"station":true,"owner":"humans"})" << "Haven station";
    }
    void fact_texts()
    {
        QFETCH(QString, row);
        QFETCH(QString, want);
        const Dict r = obj(row);
        // All six texts are joined, so each row also checks that the other five stay empty for
        // that region.
        const QString got = TacFacts::protected_text(r, qint64(NOW)) + TacFacts::campaign_text(r) + TacFacts::prog_text(r) +
                            TacFacts::reference_party_text(r) + TacFacts::space_text(r) + TacFacts::station_text(r);
        QCOMPARE(got, want);
    }

    void incursion_and_claim_names()
    {
        // The waiting incursion ends exactly at NOW: no time is left, so the words about its end
        // are left out. With 90 seconds to go they appear.
        QCOMPARE(TacFacts::incursion_text(obj(R"({"live":false,"until":1800000000})"), NOW), QStringLiteral("Incursion waiting for a pilot"));
        QVERIFY(TacFacts::incursion_text(obj(R"({"live":false,"until":1800000090})"), NOW).startsWith("Incursion waiting for a pilot, ends in "));
        QCOMPARE(TacFacts::incursion_text(obj(R"({"live":true})"), NOW), QStringLiteral("Incursion"));
        TacModel m;
        m.sync(obj(R"({"tac":{"v":1,"map":"main","regions":[{"id":"a","claim_colour":2},{"id":"b","claim_colour":4}]},
                      "charter":{"id":"mine","colour":2,"name":"Ours"},"tac_owners":{"k":{"kind":"charter","name":"Kin","colour_key":7}}})"),
               NOW);
        // Claims are matched by colour. Region a has the own charter's colour 2. No owner has
        // colour 4, only 7, so b falls back to a number one higher than its colour: Charter 5.
        QCOMPARE(TacFacts::claim_name(m, m.rows().value("a")), QStringLiteral("Ours (yours)"));
        QCOMPARE(TacFacts::claim_name(m, m.rows().value("b")), QStringLiteral("Charter 5"));
    }

    // ---- header ----
    void shortcuts_twice_keeps_the_later_wish()
    {
        Rig rig;
        rig.click("Risky");
        // The first press wishes Shortcuts on, the second, a second later, wishes them off; the
        // later one must win.
        rig.now += 1;
        rig.click("Risky");
        QCOMPARE(rig.asked.size(), 2);
        QVERIFY(rig.map->risky_pending());
        // The echo of the first press does not end the later wish.
        rig.map->sync(world(R"(,"route_risky":true)"));
        QVERIFY(rig.map->risky_pending());
        QVERIFY(!rig.map->risky_on());
        // No answer for 3 s: the wish lapses and stays on the toggle.
        engine::FrameLoop::instance().advance(3.1, 0.25);
        QVERIFY(!rig.map->risky_pending());
        QVERIFY(!rig.map->risky_on());
        // A snapshot with the server's value sets it.
        rig.map->sync(world(R"(,"route_risky":true)"));
        QVERIFY(rig.map->risky_on());
        rig.map->clear_pending();
        QVERIFY(!rig.map->risky_pending());
    }

    void reopening_shows_the_own_map_and_its_view()
    {
        Rig rig;
        // The zoom is changed first, so that the check after reopening can tell a kept view from a
        // fresh one.
        rig.map->zoom_at(QPointF(640, 360), 2.0);
        const double z = rig.map->zoom_level();
        rig.click("Rift");
        QCOMPARE(rig.map->shown_map(), QStringLiteral("rift"));
        rig.frames(3);
        QVERIFY(rig.map->findChild<QWidget*>("Where")->isVisible());
        rig.map->close();
        rig.map->open();
        QCOMPARE(rig.map->shown_map(), QStringLiteral("main"));
        QCOMPARE(rig.map->zoom_level(), z);
    }

    // Main, the Rift and back come from the cache of two; a third geometry drops the oldest.
    void switching_maps_restores_the_kept_geometry()
    {
        Rig rig;
        // Builds are counted from here, so the one made on opening does not matter. Each step
        // below then states how many more a switch may cost.
        const int builds = rig.map->geo_builds();
        rig.click("Rift");
        rig.frames(5);
        QCOMPARE(rig.map->geo_builds(), builds + 1);
        rig.click("Main");
        rig.frames(5);
        QCOMPARE(rig.map->geo_builds(), builds + 1);
        QVERIFY(rig.map->dot_count() >= 0 && !rig.map->building());
        // A third geometry (the main map moved) evicts the oldest: the Rift is built again.
        Dict moved = world();
        Dict tac = moved.get_dict("tac");
        tac.insert("v", 2);
        Array rows = tac.get_array("regions");
        Dict r = rows.at(8).dict();
        // n8 moves from (20, 20) to (25, 25). A changed position changes the geometry, so this
        // sync must build again although the map is still main.
        r.insert("pos", Var(Array{Var(25), Var(25)}));
        rows[8] = Var(r);
        tac.insert("regions", Var(rows));
        moved.insert("tac", Var(tac));
        rig.map->sync(moved);
        rig.frames(5);
        QCOMPARE(rig.map->geo_builds(), builds + 2);
        // Saving the moved map made three: the oldest, the Rift, went.
        rig.click("Rift");
        rig.frames(5);
        QCOMPARE(rig.map->geo_builds(), builds + 3);
        rig.click("Main");
        rig.frames(5);
        // Building the Rift again left the moved main map in the cache, so going back costs no
        // build.
        QCOMPARE(rig.map->geo_builds(), builds + 3);
    }

    // ---- card ----
    void the_card_offers_what_the_region_allows()
    {
        // The spool ends 30 seconds after NOW and heads for n8, while the test picks n0: a running
        // spool blocks jumps to other regions too.
        Rig rig(world(R"(,"quick_jump":{"cost":3,"targets":{"n0":{"kind":"station"}},"spool":{"to":"n8","name":"Nine 8","done":1800000030,"total":90}})"));
        click_at(&rig.window, rig.at(QStringLiteral("n4")));  // the own region
        // The buttons are looked up once and used through three picks, so the card has to update
        // its buttons in place, not make new ones.
        auto* open = rig.map->findChild<TipButton*>("OpenMap");
        auto* route = rig.map->findChild<TipButton*>("RouteHere");
        auto* jump = rig.map->findChild<TipButton*>("JumpHere");
        QVERIFY(open->isEnabled() && !route->isEnabled());
        QVERIFY(route->toolTip().contains("you are already here."));
        QVERIFY(!jump->isVisible());
        click_at(&rig.window, rig.at(QStringLiteral("n0")));
        QVERIFY(!open->isEnabled() && route->isEnabled());
        // n0 is the one jump target in the snapshot, so the button shows there and stayed hidden
        // on n4. Its price comes from the cost of 3.
        QVERIFY(jump->isVisible());
        QCOMPARE(jump->text(), QStringLiteral("Jump here, 3 Quanta"));
        QVERIFY(!jump->isEnabled());  // spooling
        QVERIFY(jump->toolTip().contains("a quick jump is already spooling."));
        QVERIFY(rig.map->spool_box()->isVisible());
        click_at(&rig.window, centre_in(route, &rig.window));
        QCOMPARE(rig.asked.last().first, QStringLiteral("route"));
        // On the other map Route here waits for the own map.
        rig.click("Rift");
        click_at(&rig.window, rig.at(QStringLiteral("r1")));
        QVERIFY(!route->isEnabled());
        QVERIFY(route->toolTip().contains("works on your own map; switch to it first."));
    }

    // ---- legend and layers ----
    void right_click_alone_twice_turns_all_on()
    {
        Rig rig;
        QWidget* row = rig.map->legend_box()->findChild<QWidget*>("Layer_charters");
        QVERIFY(row);
        click_at(&rig.window, centre_in(row, &rig.window), Qt::RightButton);
        QCoreApplication::processEvents();
        // After the first right click charters alone is on and each other layer is off.
        for (const QString& k : TacLegend::LAYERS) QCOMPARE(rig.map->layer_on(k), k == u"charters");
        // Looked up again, so the test does not depend on the old row outliving the first click.
        row = rig.map->legend_box()->findChild<QWidget*>("Layer_charters");
        click_at(&rig.window, centre_in(row, &rig.window), Qt::RightButton);
        QCoreApplication::processEvents();
        for (const QString& k : TacLegend::LAYERS) QVERIFY(rig.map->layer_on(k));
    }

    void the_switch_gesture_data()
    {
        QTest::addColumn<qint64>("held");
        QTest::addColumn<double>("moved");
        QTest::addColumn<int>("outcome");
        QTest::newRow("tap") << qint64(100) << 0.0 << int(TacLegend::Outcome::Flip);
        // Both limits are pinned from each side: a hold counts from 450 ms on, and a press
        // survives a move of up to 6 px but not 7.
        QTest::newRow("held 450 ms") << qint64(450) << 0.0 << int(TacLegend::Outcome::Alone);
        QTest::newRow("held 449 ms") << qint64(449) << 0.0 << int(TacLegend::Outcome::Flip);
        QTest::newRow("moved 6 px") << qint64(100) << 6.0 << int(TacLegend::Outcome::Flip);
        QTest::newRow("moved 7 px") << qint64(100) << 7.0 << int(TacLegend::Outcome::None);
    }
    void the_switch_gesture()
    {
        QFETCH(qint64, held);
        QFETCH(double, moved);
        QFETCH(int, outcome);
        TacLegend l;
        // Times and points are passed in, so a hold of 450 ms needs no real waiting.
        l.gesture_press(1000, QPointF(10, 10));
        l.gesture_move(QPointF(10 + moved, 10));
        QCOMPARE(int(l.gesture_release(1000 + held, QPointF(10 + moved, 10))), outcome);
        // A touch drag adds up: two moves of 4 px drop the press.
        l.gesture_press(0, QPointF(0, 0));
        l.gesture_drag(QPointF(4, 0));
        // Together 8 px are over the limit of 6, although (4, 4) is only about 5.7 px from the
        // start in a straight line and the release is back at the start itself.
        l.gesture_drag(QPointF(0, 4));
        QCOMPARE(int(l.gesture_release(10, QPointF(0, 0))), int(TacLegend::Outcome::None));
    }

    void a_switch_saves_only_its_key_and_lasts_a_restart()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("corvan_settings.cfg");
        {
            Rig rig;
            engine::Settings s(path);
            // Takes over from the rig's own settings, so the map made next reads and saves through
            // s.
            engine::Settings::Use use(s);
            // This map is a child of the rig's window but lives on the stack. Declared after the
            // rig, it is destroyed first and leaves the window in time; the other way round the
            // window would delete it as well.
            TacMap map(&rig.window);
            map.sync(world());
            map.open();
            QWidget* row = map.legend_box()->findChild<QWidget*>("Layer_links");
            click_at(&rig.window, centre_in(row, &rig.window));
            QCoreApplication::processEvents();
            QVERIFY(!map.layer_on("links"));
            // Only the switched layer is stored; the layers left out of the dict are on.
            QCOMPARE(s.value("ui", "tac_layers").dict(), (Dict{{"links", false}}));
            // Written out before the scope ends, because the second Settings object reads the file
            // as a restarted program would.
            QVERIFY(s.flush());
        }
        engine::Settings again(path);
        engine::Settings::Use use(again);
        QWidget window;
        window.resize(1280, 720);
        TacMap map(&window);
        window.show();
        map.sync(world());
        map.open();
        QVERIFY(!map.layer_on("links"));
        QVERIFY(map.layer_on("charters") && map.layer_on("bands"));
    }

    // A settings file that did not load is never rewritten by a switch.
    void a_broken_settings_file_is_left_alone()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("corvan_settings.cfg");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[ui\ntac_layers = {{{ not a file\n");
        f.close();
        // The bytes are read before Settings opens the file, so a rewrite on loading would show as
        // well.
        const QByteArray before = [&] {
            QFile r(path);
            r.open(QIODevice::ReadOnly);
            return r.readAll();
        }();
        engine::Settings s(path);
        engine::Settings::Use use(s);
        QWidget window;
        window.resize(1280, 720);
        TacMap map(&window);
        window.show();
        map.sync(world());
        map.open();
        map.layer_press("storms", false);
        s.flush();
        QFile r(path);
        QVERIFY(r.open(QIODevice::ReadOnly));
        QCOMPARE(r.readAll(), before);
        // The switch still works for this session, although it cannot be saved.
        QVERIFY(!map.layer_on("storms"));
    }

    void legend_lines_data()
    {
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QStringList>("want");
        QTest::addColumn<QStringList>("absent");
        // The counts follow from world(): n0 to n2 are governed, n3 to n8 disputed, and only n2
        // has an owner, the raiders. That owner is also why the line about no faction land must be
        // absent.
        QTest::newRow("no land") << QString() << QStringList{"Raiders|1 region", "No charter holds land yet", "Governed|3 regions", "Disputed|6 regions",
                                                             "No Man's Land|0 regions", "You: Nine 4"}
                                 << QStringList{"Bastion", "No faction holds land here"};
    }
    void legend_lines()
    {
        QFETCH(QString, extra);
        QFETCH(QStringList, want);
        QFETCH(QStringList, absent);
        Rig rig(world(extra));
        QStringList got;
        // Words and count are joined with a bar, so one string checks both; lines without a count
        // stay as they are.
        for (const TacLegend::Line& l : rig.map->legend_lines()) got << (l.count.isEmpty() ? l.words : l.words + "|" + l.count);
        for (const QString& w : want) QVERIFY2(got.contains(w), qPrintable(w + " missing from " + got.join(", ")));
        for (const QString& w : absent) QVERIFY2(!got.contains(w), qPrintable(w + " in " + got.join(", ")));
    }

    void legend_on_the_rift_and_charters()
    {
        // Colours 4 and 2 claim two regions each. Four comes first both on the map and among the
        // owners, so Two can lead only if the tie is settled by key. The raiders here are only an
        // npc_faction, which gives faction space but no faction land.
        Rig rig(obj(R"({"tac":{"v":1,"map":"main","me":"a","regions":[
            {"id":"a","pos":[0,0],"band":"nml","npc_faction":"raiders"},
            {"id":"b","pos":[10,0],"band":"disputed","claim_colour":4},
            {"id":"c","pos":[20,0],"band":"disputed","claim_colour":2},
            {"id":"d","pos":[30,0],"band":"disputed","claim_colour":4},
            {"id":"e","pos":[40,0],"band":"disputed","claim_colour":2}],"links":[["a","b"]]},
            "tac_alt":{"v":1,"map":"rift","regions":[{"id":"r1","pos":[0,0],"tier":1}]},
            "tac_owners":{"k4":{"kind":"charter","name":"Four","colour_key":4},"k2":{"kind":"charter","name":"Two","colour_key":2}}})"));
        QStringList got;
        for (const TacLegend::Line& l : rig.map->legend_lines()) got << l.words;
        // Ties by key in text order: k2 before k4.
        QVERIFY(got.indexOf("Two") >= 0 && got.indexOf("Two") < got.indexOf("Four"));
        QVERIFY(got.contains("No faction holds land here") && got.contains("Faction space in No Man's Land") && got.contains("Bastion"));
        rig.click("Rift");
        got.clear();
        for (const TacLegend::Line& l : rig.map->legend_lines()) got << (l.count.isEmpty() ? l.words : l.words + "|" + l.count);
        // The Rift has one region, of tier 1; the legend still lists the five empty tiers with 0
        // regions.
        for (int t = 1; t <= 6; ++t) QVERIFY(got.contains(QStringLiteral("Tier %1|%2").arg(t).arg(t == 1 ? "1 region" : "0 regions")));
        QVERIFY(got.contains("Rift tiers") && got.contains("You are in the main map"));
    }

    // ---- search ----
    void search_ranks_the_shown_map_first()
    {
        Rig rig;
        // The query is in capitals with spaces around it, so trimming and letter case are checked
        // as well.
        const QList<TacSearch::Hit> hits = rig.map->find_matches(" NINE ");
        QStringList ids;
        for (const TacSearch::Hit& h : hits) ids << h.id;
        // Prefix matches of the shown map in row order, then the other map's; the limit holds.
        QCOMPARE(ids, (QStringList{"n0", "n1", "n2", "n3", "n4", "n5", "n6", "n7"}));
        // Ten regions match nine. The default limit of 8 cuts off n8 and the Rift's r3; with room
        // for 20, r3 comes last.
        QCOMPARE(rig.map->find_matches("nine", 20).last().id, QStringLiteral("r3"));
        QCOMPARE(TacSearch::hit_text(rig.map->find_matches("deep").first()), QStringLiteral("Nine Deep  r3 (the Rift)"));
        QCOMPARE(rig.map->find_matches("r2").first().id, QStringLiteral("r2"));  // an id counts as a name
        QVERIFY(rig.map->find_matches("", 8).isEmpty());
        // The selection wraps at both ends of a list of eight: down from 7 gives 0, up from 0
        // gives 7.
        QCOMPARE(TacSearch::moved(7, 1, 8), 0);
        QCOMPARE(TacSearch::moved(0, -1, 8), 7);
    }

    void typing_finds_and_enter_goes_there()
    {
        Rig rig;
        click_at(&rig.window, centre_in(rig.map->find_field(), &rig.window));
        QTest::keyClicks(rig.map->find_field(), "zzz");
        QVERIFY(rig.map->find_list()->isVisible());
        QVERIFY(rig.map->find_list()->findChild<QWidget*>("FindNone"));
        rig.map->find_field()->clear();
        // Only Rift Two matches, so Enter has to switch maps before it can pick the region, then
        // empty the field and hide the list.
        QTest::keyClicks(rig.map->find_field(), "two");
        QTest::keyClick(rig.map->find_field(), Qt::Key_Return);
        QCOMPARE(rig.map->shown_map(), QStringLiteral("rift"));
        QCOMPARE(rig.map->picked(), QStringLiteral("r2"));
        QVERIFY(rig.map->find_field()->text().isEmpty());
        QVERIFY(!rig.map->find_list()->isVisible());
        // Escape clears a text and keeps focus; a second gives focus up.
        QTest::keyClicks(rig.map->find_field(), "x");
        QTest::keyClick(rig.map->find_field(), Qt::Key_Escape);
        QVERIFY(rig.map->find_field()->text().isEmpty());
    }

    // ---- frames ----
    void closed_no_tick_and_idle_no_land_redraw()
    {
        Rig rig;
        QVERIFY(rig.map->ticking());
        // Thirty frames let the opening settle, so the hundred that follow measure the idle map
        // alone.
        rig.frames(30);
        const int draws = rig.map->land_draws();
        rig.frames(100);
        QCOMPARE(rig.map->land_draws(), draws);
        // An angle of 120 is one notch of a common mouse wheel and zooms by 1.12 from the opening
        // level of 1.
        QWheelEvent wheel(QPointF(640, 360), rig.map->mapToGlobal(QPoint(640, 360)), {}, {0, 120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(rig.map, &wheel);
        QVERIFY(std::abs(rig.map->zoom_level() - 1.12) < 1e-9);
        // repaint draws at once, where update would only queue it, so the count can be read on the
        // next line. One wheel step may cost one land redraw.
        rig.map->repaint();
        QCOMPARE(rig.map->land_draws(), draws + 1);
        rig.map->close();
        QVERIFY(!rig.map->ticking());
    }

    // ---- labels and input ----
    void owner_names_small_land_first_and_own_charter_first()
    {
        // Three names share the anchor (200, 200) and compete for room, so their order shows the
        // ranking: the own charter first, then the smaller land before the larger. The fourth lies
        // at x = 900, beyond the 400 px panel.
        const QList<TacLabels::Land> lands{{"Big", {200, 200}, 90, false, false, true},
                                           {"Small", {200, 200}, 10, false, false, true},
                                           {"Ours", {200, 200}, 50, true, true, true},
                                           {"Off", {900, 200}, 5, false, false, true}};
        QList<QRectF> taken;
        // A made-up width of 0.6 px per character and pixel of text size keeps the plan free of
        // the machine's fonts: Small at 10 px is 30 px wide.
        const auto measure = [](const QString& t, int px) { return t.size() * px * 0.6; };
        const QList<TacLabels::Placed> placed = TacLabels::owner_plan(lands, 10, QRectF(0, 0, 400, 400), {}, taken, {}, measure);
        QStringList order;
        for (const TacLabels::Placed& p : placed) order << p.text;
        QCOMPARE(order.first(), QStringLiteral("Ours"));
        QVERIFY(order.indexOf("Small") < order.indexOf("Big"));
        QVERIFY(!order.contains("Off"));  // its anchor lies off the panel
    }

    void region_names_from_zoom_2_2()
    {
        Rig rig;
        QVERIFY(rig.map->zoom_level() < TacLabels::NAME_ZOOM);
        QVERIFY(rig.map->region_names().isEmpty());
        // The factor brings the zoom just to the threshold, so names must appear at it and not
        // only beyond it.
        rig.map->zoom_at(QPointF(640, 400), TacLabels::NAME_ZOOM / rig.map->zoom_level());
        const QStringList names = rig.map->region_names();
        QVERIFY(names.contains(QStringLiteral("Nine 4")));  // the own region, kept
    }

    void the_own_region_off_screen_gets_the_arrow()
    {
        Rig rig;
        QCOMPARE(rig.map->you_marker(), QStringLiteral("ring"));
        // 3000 px is more than twice the window's width, so the own region is surely off screen.
        rig.map->pan_by(QPointF(3000, 0));
        QCOMPARE(rig.map->you_marker(), QStringLiteral("arrow"));
        rig.map->pan_by(QPointF(-3000, 0));
        click_at(&rig.window, rig.at(QStringLiteral("n4")));
        QCOMPARE(rig.map->you_marker(), QString());  // picked: the picked ring alone
    }

    void pointer_rules_data()
    {
        QTest::addColumn<double>("moved");
        QTest::addColumn<bool>("taps");
        QTest::newRow("6 px picks") << 6.0 << true;
        QTest::newRow("7 px pans") << 7.0 << false;
    }
    void pointer_rules()
    {
        QFETCH(double, moved);
        QFETCH(bool, taps);
        TacInput in;
        int tapped = 0;
        // Adds up the pan steps and stays null only if none came, so a 6 px move must not shift
        // the map even slightly before it picks.
        QPointF panned;
        in.tap = [&](QPointF) { ++tapped; };
        in.pan = [&](QPointF d) { panned += d; };
        in.mouse_press({100, 100}, Qt::LeftButton, false);
        in.mouse_move({100 + moved, 100}, Qt::LeftButton, false);
        in.mouse_release({100 + moved, 100}, Qt::LeftButton, false);
        QCOMPARE(tapped, taps ? 1 : 0);
        QCOMPARE(panned.isNull(), taps);
    }

    void a_pinch_never_picks_and_touch_mice_count_once()
    {
        TacInput in;
        int tapped = 0;
        double zoom = 1;
        in.tap = [&](QPointF) { ++tapped; };
        in.zoom = [&](QPointF, double f) { zoom *= f; };
        in.finger_down(1, {100, 100});
        in.finger_down(2, {200, 100});
        // The fingers go from 100 to 200 px apart, which doubles the zoom. Neither lift afterwards
        // may count as a tap.
        in.finger_move(2, {300, 100});
        QCOMPARE(zoom, 2.0);
        in.finger_up(2, {300, 100});
        in.finger_up(1, {100, 100});
        QCOMPARE(tapped, 0);
        // A tap, then the mouse events the system makes from it: one pick.
        in.finger_down(3, {50, 50});
        in.finger_up(3, {50, 50});
        // The last argument marks an event the system made from a touch.
        in.mouse_press({50, 50}, Qt::LeftButton, true);
        in.mouse_release({50, 50}, Qt::LeftButton, true);
        // Even without that mark the press is ignored, because no real mouse has moved since the
        // touch.
        in.mouse_press({50, 50}, Qt::LeftButton, false);  // still touch seen
        in.mouse_release({50, 50}, Qt::LeftButton, false);
        QCOMPARE(tapped, 1);
        // A move with no button held cannot come from the tap, so it ends the touch state and the
        // next click counts again.
        in.mouse_move({60, 60}, Qt::NoButton, false);  // a real mouse again
        in.mouse_press({60, 60}, Qt::LeftButton, false);
        in.mouse_release({60, 60}, Qt::LeftButton, false);
        QCOMPARE(tapped, 2);
    }
};

QTEST_MAIN(TacMapTest)
#include "tac_map_test.moc"
