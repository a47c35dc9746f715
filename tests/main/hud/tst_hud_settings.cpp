// The settings panel in the whole client against the scripted peer on 127.0.0.1: the switches
// saved on the pilot send one request per change and follow the server's snapshots without
// sending; the statistics box stays shut on a server that keeps no statistics; a guest is
// never listed on the hiscores.
#include "engine/frame_loop.h"
#include "journal/settings_panel.h"
#include "kit/kit.h"
#include "kit/kit_style.h"
#include "kit/platform.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "main/hud/hud.h"
#include "main/root.h"
#include "main/scene_host.h"
#include "scripted_peer.h"
#include "tests/support/card_login.h"
#include "tests/support/click_at.h"
#include "tests/support/frame_pump.h"
#include "tests/support/peer_client.h"
#include "tests/support/test_user.h"

#include <QCheckBox>
#include <QMainWindow>
#include <QScrollArea>
#include <QtTest>

using engine::Dict;

namespace {

const QStringList SWITCH_OPS{"auto_deposit", "mask_mild", "flash", "hi_opt", "fireteam_privacy", "tel_opt"};

struct Client {
    ScriptedPeer peer;
    QMainWindow window;
    std::unique_ptr<SceneHost> scene;

    Client()
    {
        auto& loop = engine::FrameLoop::instance();
        loop.reset();
        loop.set_manual(true);
        window.resize(1600, 900);
        scene = start_client(peer, window, scripted_world());
    }
    ~Client()
    {
        scene.reset();
        engine::FrameLoop::instance().reset();
    }
    Root* root() const { return scene->root(); }
    Hud* hud() const { return static_cast<Hud*>(root()->hooks.hud.get()); }
    SettingsPanel* panel() const { return window.findChild<SettingsPanel*>(QStringLiteral("SettingsPanel")); }
    bool pump(const std::function<bool()>& done, int frames = 600) { return pump_frames(done, frames); }
    void idle(int frames) { pump([] { return false; }, frames); }
    bool log_in()
    {
        if (!log_in_by_card(*scene, hud() ? hud()->landing() : nullptr, QStringLiteral("Vessa Kade"))) return false;
        idle(30);
        return true;
    }
    bool open_settings()
    {
        hud()->screens().open(QStringLiteral("settings"), Dict(), nullptr);
        return pump([this] { return panel() && panel()->isVisible() && panel()->logged_in(); });
    }
    QCheckBox* box(const QString& key) const { return qobject_cast<QCheckBox*>(panel()->control(key)); }
    bool press(QWidget* w)
    {
        if (!w || !w->isVisible()) return false;
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (auto* scroll = qobject_cast<QScrollArea*>(p)) scroll->ensureWidgetVisible(w, 4, 4);
        QCoreApplication::sendPostedEvents();
        click_at(&window, centre_in(w, &window));
        idle(3);
        return true;
    }
    int switch_requests() const
    {
        int n = 0;
        for (const QString& op : SWITCH_OPS) n += int(peer.requests(op).size());
        return n;
    }
    void spread(const Dict& line)
    {
        Dict snap = line;
        snap.insert(QStringLiteral("type"), QStringLiteral("snap"));
        peer.send_all({snap});
        idle(6);
    }
};

}  // namespace

class TstHudSettings : public QObject {
    Q_OBJECT
    TestUser user_;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(user_.point_client_here());
        Platform::set_user_args(QStringList());
        KitStyle::install();
        Kit::set_reduce_motion(true);
        user_.open_settings(QStringLiteral("settings_road.cfg"));
    }
    void cleanupTestCase() { user_.close_settings(); }

    void switches_follow_the_server()
    {
        Client c;
        QVERIFY(c.log_in());
        QVERIFY(c.open_settings());
        // Spreads that say what the boxes show send nothing, however often they come.
        for (int i = 0; i < 4; ++i) c.spread(Dict{{"auto_deposit", false}, {"mask_mild", true}, {"hi_off", false}});
        QCOMPARE(c.switch_requests(), 0);

        // Auto-deposit: one request, and the server's answer keeps the box on.
        QVERIFY(c.press(c.box("auto_deposit")));
        QCOMPARE(c.peer.requests("auto_deposit").size(), 1);
        QCOMPARE(c.peer.requests("auto_deposit")[0].get_bool("on"), true);
        QVERIFY(c.pump([&] { return c.root()->snap.get_bool("auto_deposit"); }));
        QVERIFY(c.box("auto_deposit")->isChecked());
        // A contrary snapshot turns it off again without a word back.
        c.spread(Dict{{"auto_deposit", false}});
        QVERIFY(!c.box("auto_deposit")->isChecked());
        QCOMPARE(c.peer.requests("auto_deposit").size(), 1);

        // Reduced flash goes out as `flash` through the root node.
        QVERIFY(c.press(c.box("reduced_flash")));
        QCOMPARE(c.peer.requests("flash").size(), 1);
        QCOMPARE(c.peer.requests("flash")[0].get_bool("on"), true);

        // This server keeps no statistics (its hello's tel is 0): the box is shut.
        QCheckBox* stats = c.box("play_stats");
        QVERIFY(!stats->isEnabled());
        QVERIFY(c.panel()->caption("play_stats")->toolTip().contains(QStringLiteral("this server keeps no game statistics.")));
        click_at(&c.window, centre_in(stats, &c.window));
        c.idle(3);
        QCOMPARE(c.peer.requests("tel_opt").size(), 0);

        // A guest is never listed; saved, the pilot is listed as the server says again.
        QCheckBox* hi = c.box("hi_list");
        QVERIFY(hi->isChecked() && hi->isEnabled());
        c.spread(Dict{{"guest", Dict{{"name", "Guest 12"}}}});
        QVERIFY(!hi->isChecked() && !hi->isEnabled());
        c.spread(Dict{{"guest", engine::Var()}});
        QVERIFY(c.pump([&] { return hi->isChecked() && hi->isEnabled(); }, 60));
        QCOMPARE(c.peer.requests("hi_opt").size(), 0);
        QVERIFY(c.press(hi));
        QCOMPARE(c.peer.requests("hi_opt").size(), 1);
        QCOMPARE(c.peer.requests("hi_opt")[0].get_bool("off"), true);
    }
};

QTEST_MAIN(TstHudSettings)
#include "tst_hud_settings.moc"
