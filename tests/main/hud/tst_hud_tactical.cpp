// The tactical family through the scripted peer, as a newcomer plays it: the sector card reads
// the region after login; its Trace button opens the server's board; probes go out one at a
// time by click and come back as readings, a refusal lands in the status line, the fix solves
// the trace and the card loses its Signal; Close puts the board away once. At a border sector
// the card's crossing sends the hop and then reads the far region. The quick jump's
// countdown stops with Cancel when the server drops the spool.

#include "engine/frame_loop.h"
#include "engine/json.h"
#include "kit/tip_button.h"
#include "login/landing.h"
#include "main/hud/hud.h"
#include "main/root.h"
#include "main/scene_host.h"
#include "main/session/kit_binding.h"
#include "scripted_peer.h"
#include "tactical/jump_spool.h"
#include "tactical/sector_card.h"
#include "tactical/trace_board.h"
#include "tactical/trace_panel.h"
#include "tests/support/card_login.h"
#include "tests/support/click_at.h"
#include "tests/support/frame_pump.h"
#include "tests/support/peer_client.h"

#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QScrollArea>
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
        // The welcome card would stand over the HUD.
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
    template <typename T> T* part(const char* name) const { return window.findChild<T*>(QString::fromLatin1(name)); }
    QString text(const char* name) const
    {
        for (QLabel* l : window.findChildren<QLabel*>(QString::fromLatin1(name)))
            if (l->isVisible()) return l->text();
        return QString();
    }
};

}  // namespace

class TstHudTactical : public QObject {
    Q_OBJECT
    QTemporaryDir user_;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(user_.isValid());
        qputenv("CORVAN_USER_DATA", user_.path().toUtf8());
    }

    void a_newcomer_reads_the_region_and_solves_a_trace()
    {
        Client c;
        QVERIFY(log_in_by_card(*c.scene, c.hud() ? c.hud()->landing() : nullptr));
        auto* card = c.part<SectorCard>("SectorCard");
        QVERIFY(card);
        QVERIFY(c.pump([&] { return card->isVisible() && card->trace_button(); }));
        QCOMPARE(c.text("SectorTitle"), QStringLiteral("Sector 12·09"));
        QCOMPARE(c.text("RegionName"), QStringLiteral("Ashfall Reach"));
        QCOMPARE(c.text("RegionClaim"), QStringLiteral("Claimed by Iron Compact"));
        QVERIFY(c.text("RegionLaw").startsWith(QStringLiteral("! Criminal ")));
        // The Trace button opens the server's board.
        card->findChild<QScrollArea*>(QStringLiteral("SectorRows"))->ensureWidgetVisible(card->trace_button());
        c.pump([] { return false; }, 3);
        click_at(&c.window, centre_in(card->trace_button(), &c.window));
        auto* panel = c.part<TracePanel>("TracePanel");
        QVERIFY(panel);
        QVERIFY(c.pump([&] { return panel->isVisible(); }));
        QSignalSpy closed(panel, &TracePanel::closed);
        QCOMPARE(panel->row_id(), QStringLiteral("tr1"));
        QCOMPARE(c.text("TraceProbes"), QStringLiteral("Probes left 10 of 10"));
        auto probe = [&](QPoint cell) {
            click_at(&c.window, panel->board()->mapTo(&c.window, panel->cell_centre(cell).toPoint()));
        };
        // A reading comes back, and the server's count of probes with it.
        probe({1, -2});
        QCOMPARE(panel->model().cell_text({1, -2}), QStringLiteral("Sent"));
        QVERIFY(c.pump([&] { return panel->model().cell_text({1, -2}) == QLatin1String("2"); }));
        QCOMPARE(c.text("TraceProbes"), QStringLiteral("Probes left 9 of 10"));
        // The server refuses a jammed cell.
        probe({0, -3});
        QVERIFY(c.pump([&] { return c.text("TraceStatus").startsWith(QStringLiteral("! Interference")); }));
        QVERIFY(panel->model().cell_text({0, -3}).isEmpty());
        QCOMPARE(c.text("TraceProbes"), QStringLiteral("Probes left 9 of 10"));
        // The fix solves it; the card's Signal goes with the next snapshot.
        probe({2, -1});
        QVERIFY(c.pump([&] { return panel->model().state() == QLatin1String("solved"); }));
        QCOMPARE(c.text("TraceStatus"), QStringLiteral("Traced. Every source is fixed."));
        QCOMPARE(panel->model().cell_text({2, -1}), QStringLiteral("Fix"));
        QVERIFY(!c.part<TipButton>("TraceQuit")->isEnabled());
        QVERIFY(c.pump([&] { return !card->trace_button(); }));
        click_at(&c.window, centre_in(c.part<QWidget>("TraceClose"), &c.window));
        QVERIFY(!panel->isVisible());
        QCOMPARE(closed.count(), 1);
    }

    // At a border sector the card offers the crossing; a click sends the hop into the far region
    // and the card then reads that region.
    void a_newcomer_crosses_a_border()
    {
        Client c;
        QVERIFY(log_in_by_card(*c.scene, c.hud() ? c.hud()->landing() : nullptr));
        auto* card = c.part<SectorCard>("SectorCard");
        QVERIFY(card);
        QVERIFY(c.pump([&] { return card->isVisible() && c.text("RegionName") == QLatin1String("Ashfall Reach"); }));
        QVERIFY(!c.part<TipButton>("CrossTo"));
        // The server moves the active ship onto the border sector.
        engine::Array ships = c.root()->snap.get_array(QStringLiteral("ships"));
        for (engine::Var& ship : ships)
            if (ship.is_dict() && ship.dict().get_bool(QStringLiteral("active")))
                ship.dict_ref().insert(QStringLiteral("cell"), engine::Var(engine::Array{engine::Var(22), engine::Var(5)}));
        QVERIFY(!c.peer.sessions().isEmpty());
        c.peer.send(c.peer.sessions().last(), Dict{{"type", "snap"}, {"ships", engine::Var(ships)}});
        QVERIFY(c.pump([&] { return c.part<TipButton>("CrossTo") && c.part<TipButton>("CrossTo")->isVisible(); }));
        TipButton* cross = c.part<TipButton>("CrossTo");
        QCOMPARE(cross->text(), QStringLiteral("Cross to Underdeep Drift"));
        QVERIFY(cross->isEnabled());
        card->findChild<QScrollArea*>(QStringLiteral("SectorRows"))->ensureWidgetVisible(cross);
        c.pump([] { return false; }, 3);
        const qsizetype before = c.peer.received().size();
        click_at(&c.window, centre_in(cross, &c.window));
        Dict sent;
        QVERIFY(c.pump([&] {
            const QList<engine::Var> got = c.peer.received();
            for (qsizetype i = before; i < got.size(); ++i)
                if (got[i].dict().get_text(QStringLiteral("op")) == QLatin1String("move")) sent = got[i].dict();
            return !sent.empty();
        }));
        QCOMPARE(sent.get_text(QStringLiteral("layer")), QStringLiteral("deep"));
        QCOMPARE(sent.get_array(QStringLiteral("goal")).size(), 2);
        QCOMPARE(sent.get_array(QStringLiteral("goal"))[0].to_int(), 2);
        QCOMPARE(sent.get_array(QStringLiteral("goal"))[1].to_int(), 9);
        // The server's answer carries the far region.
        QVERIFY(c.pump([&] { return c.text("RegionName") == QLatin1String("The Underdeep"); }));
    }

    void cancel_stops_the_quick_jump()
    {
        Client c;
        QVERIFY(log_in_by_card(*c.scene, c.hud() ? c.hud()->landing() : nullptr));
        auto* bar = c.part<JumpSpool>("HudJumpSpool");
        QVERIFY(bar);
        QVERIFY(c.pump([&] { return bar->isVisible(); }));
        QVERIFY(bar->shown().get_text("line").startsWith(QStringLiteral("Cinder Verge in ")));
        click_at(&c.window, centre_in(bar->cancel_button(), &c.window));
        QVERIFY(bar->shown().get_bool("pending"));
        QVERIFY(c.pump([&] { return !bar->isVisible(); }));
        QVERIFY(!bar->spooling());
    }
};

QTEST_MAIN(TstHudTactical)
#include "tst_hud_tactical.moc"
