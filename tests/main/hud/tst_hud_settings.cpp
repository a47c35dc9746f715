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
#include "art/avatar_picker.h"
#include "main/hud/hud.h"
#include "main/session/connection.h"
#include "main/root.h"
#include "main/scene_host.h"
#include "scripted_peer.h"
#include "tests/support/card_login.h"
#include "tests/support/click_at.h"
#include "tests/support/frame_pump.h"
#include "tests/support/peer_client.h"
#include "tests/support/test_user.h"

#include <QCheckBox>
#include <QLineEdit>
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
        return pump([this] {
            return panel() && panel()->isVisible() && panel()->logged_in() && panel()->group(QStringLiteral("Account"))->isVisible();
        });
    }
    QCheckBox* box(const QString& key) const { return qobject_cast<QCheckBox*>(panel()->control(key)); }
    bool press(QWidget* w)
    {
        if (!w || !w->isVisible()) return false;
        // Laid out first, so that the scroll finds the control where it stands.
        QCoreApplication::sendPostedEvents();
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (auto* scroll = qobject_cast<QScrollArea*>(p)) scroll->ensureWidgetVisible(w, 4, 4);
        QCoreApplication::sendPostedEvents();
        click_at(&window, centre_in(w, &window));
        idle(3);
        return true;
    }
    QLineEdit* field(const char* part) const { return qobject_cast<QLineEdit*>(panel()->account_part(QString::fromLatin1(part))); }
    // Clicks into the field and types, as a player does.
    bool type(const char* part, const QString& text)
    {
        QLineEdit* f = field(part);
        if (!press(f)) return false;
        QTest::keyClicks(f, text);
        idle(2);
        return true;
    }
    QString text_of(const char* part) const
    {
        auto* l = qobject_cast<QLabel*>(panel()->account_part(QString::fromLatin1(part)));
        return l ? l->text() : QString();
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

    // The Ironman form against the scripted peer: a mismatch sends nothing, two presses send one
    // ask, a refusal empties the passwords, an ok answer closes the form and names the Ironman.
    void ironman_form()
    {
        Client c;
        QVERIFY(c.log_in());
        QVERIFY(c.open_settings());
        SettingsPanel* p = c.panel();
        QWidget* make = p->account_part("iron_make");
        QWidget* form = p->account_part("iron_form");
        auto* submit = qobject_cast<QAbstractButton*>(p->account_part("iron_submit"));
        QVERIFY(c.pump([&] { return make->isVisible() && make->isEnabled(); }));
        QCOMPARE(c.text_of("iron_value"), QStringLiteral("None"));
        QVERIFY(!form->isVisible());
        QVERIFY(c.press(make));
        QVERIFY(form->isVisible());
        QVERIFY(!make->isEnabled());
        QVERIFY(p->account_part("iron_rules")->isVisible());
        QVERIFY(!submit->isEnabled());

        // The name counts trimmed; until all three hold text Make Ironman stays shut.
        QVERIFY(c.type("iron_name", QStringLiteral("  Taken ")));
        QVERIFY(c.type("iron_password", QStringLiteral("hunter2")));
        QVERIFY(!submit->isEnabled());
        QVERIFY(submit->toolTip().contains(QStringLiteral("type the Ironman's name and its password twice first.")));
        QVERIFY(c.type("iron_confirm", QStringLiteral("hunter3")));
        QVERIFY(submit->isEnabled());
        QVERIFY(c.press(submit));
        QCOMPARE(c.text_of("iron_note"), QStringLiteral("! The passwords do not match."));
        QVERIFY(!p->iron_pending());
        QCOMPARE(c.peer.requests("iron_make").size(), 0);

        // Enter in the confirm field asks; the peer refuses the name.
        c.field("iron_confirm")->clear();
        QVERIFY(c.type("iron_confirm", QStringLiteral("hunter2")));
        QTest::keyClick(c.field("iron_confirm"), Qt::Key_Return);
        QVERIFY(p->iron_pending());
        QVERIFY(c.pump([&] { return c.peer.requests("iron_make").size() == 1; }));
        QVERIFY(c.pump([&] { return !p->iron_pending(); }));
        QCOMPARE(c.text_of("iron_note"), QStringLiteral("! That name is taken."));
        QVERIFY(form->isVisible());
        QCOMPARE(c.field("iron_name")->text(), QStringLiteral("  Taken "));
        QVERIFY(c.field("iron_password")->text().isEmpty() && c.field("iron_confirm")->text().isEmpty());

        // Two quick presses with matching passwords: one ask, with the trimmed name.
        c.field("iron_name")->clear();
        QVERIFY(c.type("iron_name", QStringLiteral(" Selftest-Iron ")));
        QVERIFY(c.type("iron_password", QStringLiteral("pw")));
        QVERIFY(c.type("iron_confirm", QStringLiteral("pw")));
        const QPoint at = centre_in(submit, &c.window);
        click_at(&c.window, at);
        click_at(&c.window, at);
        QVERIFY(c.pump([&] { return !p->iron_pending(); }));
        c.idle(6);
        const auto asks = c.peer.requests("iron_make");
        QCOMPARE(asks.size(), 2);
        QCOMPARE(asks[1].get_text("name"), QStringLiteral("Selftest-Iron"));
        QCOMPARE(asks[1].get_text("password"), QStringLiteral("pw"));
        c.idle(6);
        QVERIFY(!form->isVisible());
        QVERIFY(!make->isVisible());
        QCOMPARE(c.text_of("iron_value"), QStringLiteral("Selftest-Iron"));
        QCOMPARE(c.text_of("iron_note"), QStringLiteral("Ironman Selftest-Iron made."));
        QVERIFY(c.field("iron_name")->text().isEmpty());
    }

    // Logged in as an Ironman: Make is gone, the e-mail rows and Link Discord are bound to the main.
    void ironman_is_bound_to_its_main()
    {
        Client c;
        QVERIFY(c.log_in());
        QVERIFY(c.open_settings());
        SettingsPanel* p = c.panel();
        c.spread(Dict{{"iron", Dict{{"role", "iron"}, {"main", "Selftest"}}}});
        QVERIFY(!p->account_part("iron_make")->isVisible());
        QCOMPARE(c.text_of("iron_value"), QStringLiteral("Ironman of Selftest"));
        QWidget* send = p->account_part("send_code");
        QVERIFY(send->isVisible() && !send->isEnabled());
        QVERIFY(send->toolTip().contains(QStringLiteral("verified through its main, Selftest.")));
        QVERIFY(c.field("email_field")->isReadOnly());
        QVERIFY(!p->account_part("link")->isEnabled());
        click_at(&c.window, centre_in(send, &c.window));
        c.idle(3);
        QCOMPARE(c.peer.requests("email_set").size(), 0);
        // A value that is not a dictionary changes nothing.
        c.spread(Dict{{"iron", "main"}});
        QCOMPARE(c.text_of("iron_value"), QStringLiteral("Ironman of Selftest"));
    }

    // Change on the Avatar row opens the fleet corner's picker beside the button, over the panel.
    void avatar_row_opens_the_picker()
    {
        Client c;
        QVERIFY(c.log_in());
        QVERIFY(c.open_settings());
        SettingsPanel* p = c.panel();
        QWidget* change = p->account_part("avatar");
        QVERIFY(change->isEnabled());
        QVERIFY(c.press(change));
        auto* picker = c.window.findChild<AvatarPicker*>(QStringLiteral("AvatarPicker"));
        QVERIFY(picker);
        QVERIFY(c.pump([&] { return picker->isVisible(); }, 30));
        const QRect button(change->mapTo(&c.window, QPoint(0, 0)), change->size());
        const QRect box(picker->mapTo(&c.window, QPoint(0, 0)), picker->size());
        QVERIFY2(!box.intersects(button), "the picker stands beside Change");
        QWidget* hit = c.window.childAt(box.center());
        QVERIFY2(hit && (hit == picker || picker->isAncestorOf(hit)), "the picker is on top");
        // The mark went with that opening.
        QVERIFY(p->avatar_anchor().isEmpty());
    }

    // A refused `email` answer is a game log line only while the panel is hidden.
    void email_refusal_logs_while_hidden()
    {
        Client c;
        QVERIFY(c.log_in());
        QVERIFY(c.open_settings());
        const auto refuse = [&](const QString& note) {
            c.peer.send_all({Dict{{"type", "email"}, {"op", "email_verify"}, {"ok", false}, {"note", note}}});
            c.idle(6);
        };
        const auto& errors = c.root()->connection()->game_log.errors;
        refuse(QStringLiteral("That code is wrong or has expired."));
        QVERIFY(!errors.contains(QStringLiteral("That code is wrong or has expired.")));
        QCOMPARE(c.panel()->status_text(), QStringLiteral("That code is wrong or has expired."));
        QVERIFY(c.press(c.panel()->close_button()));
        QVERIFY(!c.panel()->isVisible());
        refuse(QStringLiteral("Too many requests. Slow down."));
        QVERIFY(errors.contains(QStringLiteral("Too many requests. Slow down.")));
        // An ok answer, or one without a note, is no error.
        c.peer.send_all({Dict{{"type", "email"}, {"op", "email_set"}, {"ok", true}, {"note", "A code is on its way."}}});
        c.idle(6);
        QVERIFY(!errors.contains(QStringLiteral("A code is on its way.")));
    }
};

QTEST_MAIN(TstHudSettings)
#include "tst_hud_settings.moc"
