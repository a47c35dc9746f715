// The tactical map through the scripted peer, as a newcomer plays it: B opens it over the HUD,
// a drag pans and the wheel zooms, the Rift shows and the own map comes back, the search finds
// a region, Jump here asks the server and keeps the map open with the spool box counting,
// Route here asks and closes it, Escape closes it, and a layer switched off stays off after a
// restart.

#include "engine/frame_loop.h"
#include "engine/settings.h"
#include "hud/hud_tac.h"
#include "kit/kit_panel.h"
#include "kit/tip_button.h"
#include "main/hud/hud.h"
#include "main/root.h"
#include "main/scene_host.h"
#include "scripted_peer.h"
#include "tactical/tac_map.h"
#include "tests/support/card_login.h"
#include "tests/support/click_at.h"
#include "tests/support/frame_pump.h"
#include "tests/support/peer_client.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QtTest>

using engine::Dict;

namespace {

struct Client {
    ScriptedPeer peer;
    QMainWindow window;
    std::unique_ptr<SceneHost> scene;

    Client()
    {
        auto& loop = engine::FrameLoop::instance();
        loop.reset();
        loop.set_manual(true);
        Dict world = scripted_world();
        Dict snap = world.get_dict(QStringLiteral("snap"));
        snap.erase(QStringLiteral("qline"));
        world.insert(QStringLiteral("snap"), engine::Var(snap));
        scene = start_client(peer, window, world);
    }
    ~Client()
    {
        scene.reset();
        engine::FrameLoop::instance().reset();
    }
    Root* root() const { return scene->root(); }
    Hud* hud() const { return dynamic_cast<Hud*>(root()->hooks.hud.get()); }
    bool pump(const std::function<bool()>& done, int frames = 600) { return pump_frames(done, frames); }
    TacMap* map() const { return window.findChild<TacMap*>(QStringLiteral("TacMap")); }
    QPoint at(const QString& region) const { return map()->mapTo(&window, map()->region_screen(region).toPoint()); }
    QPoint centre(const char* name) const { return centre_in(map()->findChild<QWidget*>(QString::fromLatin1(name)), &window); }
    bool open_with_b()
    {
        QTest::keyClick(window.windowHandle(), Qt::Key_B);
        return pump([&] { return map() && map()->isVisible() && !map()->building(); }, 1200);
    }
};

}  // namespace

class TstHudTacmap : public QObject {
    Q_OBJECT
    QTemporaryDir user_;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(user_.isValid());
        qputenv("CORVAN_USER_DATA", user_.path().toUtf8());
    }

    void a_newcomer_finds_a_region_and_routes_there()
    {
        Client c;
        QVERIFY(log_in_by_card(*c.scene, c.hud() ? c.hud()->landing() : nullptr));
        QVERIFY(c.pump([&] { return c.map() != nullptr; }));
        QVERIFY(c.open_with_b());
        TacMap* map = c.map();
        QCOMPARE(map->shown_map(), QStringLiteral("main"));
        QCOMPARE(map->region_count(), 40);
        // Nothing under the map takes the click: the map itself stands at the centre.
        QCOMPARE(widget_at(&c.window, map->mapTo(&c.window, map->rect().center())), map);
        // A drag pans; the wheel zooms at the pointer.
        const QPointF before = map->camera_at();
        const QPoint from = map->mapTo(&c.window, QPoint(400, 500));
        QWidget* hit = widget_at(&c.window, from);
        QTest::mousePress(hit, Qt::LeftButton, {}, hit->mapFrom(&c.window, from));
        QTest::mouseMove(hit, hit->mapFrom(&c.window, from + QPoint(30, 0)));
        QTest::mouseMove(hit, hit->mapFrom(&c.window, from + QPoint(80, 0)));
        QTest::mouseRelease(hit, Qt::LeftButton, {}, hit->mapFrom(&c.window, from + QPoint(80, 0)));
        QVERIFY(map->camera_at().x() < before.x());
        QCOMPARE(map->picked(), QString());
        QWheelEvent wheel(QPointF(500, 400), map->mapToGlobal(QPoint(500, 400)), {}, {0, 120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(map, &wheel);
        QVERIFY(map->zoom_level() > 1.1);
        // The Rift, and back.
        click_at(&c.window, c.centre("Rift"));
        QVERIFY(c.pump([&] { return map->shown_map() == QLatin1String("rift") && !map->building(); }));
        QVERIFY(map->findChild<QWidget*>("Where")->isVisible());
        // The search finds Glass Shoals on the main map and goes there.
        click_at(&c.window, centre_in(map->find_field(), &c.window));
        QTest::keyClicks(map->find_field(), QStringLiteral("glass"));
        QVERIFY(map->find_list()->isVisible());
        QTest::keyClick(map->find_field(), Qt::Key_Return);
        QCOMPARE(map->shown_map(), QStringLiteral("main"));
        QCOMPARE(map->picked(), QStringLiteral("glass"));
        QVERIFY(map->card()->isVisible());
        // A jump already spools: Jump here waits; the spool box's Cancel ends it.
        auto* jump = map->findChild<TipButton*>("JumpHere");
        QVERIFY(jump->isVisible());
        QVERIFY(!jump->isEnabled());
        QVERIFY(map->spool_box()->isVisible());
        click_at(&c.window, centre_in(map->findChild<QWidget*>("SpoolCancel"), &c.window));
        QVERIFY(c.pump([&] { return !map->spool_box()->isVisible() && jump->isEnabled(); }));
        // Jump here asks the server and keeps the map open; the spool box counts down.
        click_at(&c.window, centre_in(jump, &c.window));
        QVERIFY(c.pump([&] { return !c.peer.requests("quick_jump").isEmpty(); }));
        QCOMPARE(c.peer.requests("quick_jump").last().get_text("to"), QStringLiteral("glass"));
        QVERIFY(map->isVisible());
        QVERIFY(c.pump([&] { return map->spool_box()->isVisible() && !jump->isEnabled(); }));
        // Route here asks and closes the map.
        click_at(&c.window, centre_in(map->findChild<QWidget*>("RouteHere"), &c.window));
        QVERIFY(c.pump([&] { return !c.peer.requests("route").isEmpty(); }));
        const Dict route = c.peer.requests("route").last();
        QCOMPARE(route.get_text("to"), QStringLiteral("glass"));
        QCOMPARE(route.get_bool("risky", true), false);
        QVERIFY(!map->isVisible());
        // Shortcuts asks the server; its answer ends the wish. Escape closes the map.
        c.pump([] { return false; }, 30);  // keys right after typing in a field still count as typing
        QVERIFY(c.open_with_b());
        click_at(&c.window, c.centre("Risky"));
        QVERIFY(c.pump([&] { return !c.peer.requests("route_risky").isEmpty() && !map->risky_pending(); }));
        QVERIFY(map->risky_on());
        QTest::keyClick(c.window.windowHandle(), Qt::Key_Escape);
        QVERIFY(c.pump([&] { return !map->isVisible(); }));
    }

    void a_layer_switched_off_stays_off_after_a_restart()
    {
        {
            Client c;
            QVERIFY(log_in_by_card(*c.scene, c.hud() ? c.hud()->landing() : nullptr));
            QVERIFY(c.pump([&] { return c.map() != nullptr; }));
            QVERIFY(c.open_with_b());
            QWidget* row = c.map()->legend_box()->findChild<QWidget*>("Layer_storms");
            QVERIFY(row);
            click_at(&c.window, centre_in(row, &c.window));
            QVERIFY(c.pump([&] { return !c.map()->layer_on("storms"); }));
            engine::settings().flush();
        }
        Client c;
        QVERIFY(log_in_by_card(*c.scene, c.hud() ? c.hud()->landing() : nullptr));
        QVERIFY(c.pump([&] { return c.map() != nullptr; }));
        QVERIFY(c.open_with_b());
        QVERIFY(!c.map()->layer_on("storms"));
        QVERIFY(c.map()->layer_on("charters"));
    }
};

QTEST_MAIN(TstHudTacmap)
#include "tst_hud_tacmap.moc"
