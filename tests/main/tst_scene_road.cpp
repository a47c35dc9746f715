// The whole client as main() builds it (the scene host, the kit and session bindings, the
// login screen) against the scripted peer's test world over plain TCP on 127.0.0.1: logging
// in with a password or as a guest, keeping the snapshot through a forced drop and the
// re-login, and logout and account deletion reloading the window to a fresh login screen.
// Screenshots of each step go to the test output folder.

#include "engine/frame_loop.h"
#include "engine/settings.h"
#include "engine/var.h"
#include "login/age_ask.h"
#include "login/age_lock.h"
#include "art/avatar_picker.h"
#include "art/balance_values.h"
#include "login/birth_picks.h"
#include "login/intro_player.h"
#include "login/landing.h"
#include "art/live_content.h"
#include "login/login_card.h"
#include "kit/kit_list_filter.h"
#include "kit/kit_picker.h"
#include "kit/platform.h"
#include "kit/tip_button.h"
#include "kit/kit.h"
#include "main/session/kit_binding.h"
#include "main/session/login_binding.h"
#include "main/root.h"
#include "main/scene_host.h"
#include "main/session/connection.h"
#include "main/session/session.h"
#include "main/session/session_binding.h"
#include "scripted_peer.h"
#include "tests/support/frame_pump.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QTemporaryDir>
#include "engine/json.h"
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Creates the folder on first use. mkpath also succeeds when it is already there.
QString out_dir() {
    const QString dir = QStringLiteral(CORVAN_TEST_OUT);
    QDir().mkpath(dir);
    return dir;
}

// A scripted server together with a complete client window connected to it. The scene host works
// on the window and talks to the peer, so it has to go first, which the destructor does
// explicitly.
struct Client {
    ScriptedPeer peer;
    QMainWindow window;
    std::unique_ptr<SceneHost> scene;
    int hellos_seen = 0;

    // The replies are pairs of an operation and the messages to answer it with. They are set after
    // the world is loaded, and so take the place of its own answers.
    explicit Client(const QList<QPair<QString, QList<Dict>>>& replies = {}) {
        auto& loop = engine::FrameLoop::instance();
        // The frame loop is shared by the process, so it is emptied of anything an earlier test
        // left before it is switched to manual.
        loop.reset();
        loop.set_manual(true);
        QString error;
        if (!peer.load_world(QStringLiteral(CORVAN_SOURCE_DIR "/tests/fixtures/world.json"), &error))
            qWarning("world: %s", qPrintable(error));
        for (const auto& r : replies) peer.set_reply(r.first, r.second);
        // Must come before the arguments, because the port is known only once the peer listens.
        peer.listen(ScriptedPeer::Mode::Plain);
        const QStringList args{QStringLiteral("--server=127.0.0.1:%1").arg(peer.port()), QStringLiteral("--plain")};
        window.resize(1280, 720);
        // Runs for each root the host builds, not just the first. That is how the root after a
        // reload also gets its bindings and a login screen.
        scene = std::make_unique<SceneHost>(&window, args, [](Root& root) {
            bind_root(root);
            root.hooks.hud = std::make_unique<LoginHud>();
        });
        window.show();
        scene->build();
    }
    ~Client() {
        scene.reset();
        engine::FrameLoop::instance().reset();
    }

    Root* root() const { return scene->root(); }
    // Looked up anew on each call, since a reload replaces both root and landing. It gives null
    // when there is no root or its HUD is not a LoginHud, so a pointer kept across a reload must
    // be guarded.
    Landing* landing() const {
        auto* hud = root() ? dynamic_cast<LoginHud*>(root()->hooks.hud.get()) : nullptr;
        return hud ? hud->landing() : nullptr;
    }
    bool pump(const std::function<bool()>& done, int frames = 600) { return pump_frames(done, frames); }
    // A condition that never holds makes the pump run its full number of frames.
    void settle(int frames) {
        pump([] { return false; }, frames);
    }
    // A failed check here leaves only this helper. The test is marked as failed but carries on
    // after the call.
    void shot(const QString& name) {
        const QImage img = window.grab().toImage();
        QVERIFY(!img.isNull());
        const QString path = out_dir() + "/" + name + ".png";
        QVERIFY(img.save(path));
        qInfo("screenshot %s", qPrintable(path));
    }
    // Closes the open links while the peer goes on listening, so the client can dial again at
    // once. Closing the peer itself is the way to make it unreachable.
    void drop() {
        for (int s : peer.sessions())
            if (peer.is_open(s)) peer.close_session(s);
    }
    // Logs in through the card with a name and password; true once the first snapshot came.
    bool log_in(const QString& name, const QString& password) {
        Landing* l = landing();
        // The card is of use only once the greeting has made the landing online. False here means
        // that point was not reached within the pump's frames.
        if (!l || !pump([&] { return l->online(); })) return false;
        l->open_card(true);
        l->name_edit->setText(name);
        l->pass_edit->setText(password);
        l->card()->primary_button()->click();
        // Being logged in is not enough: the session must also be good, which is what callers wait
        // for before they read the snapshot.
        return pump([&] { return root()->logged() && root()->session_ok(); });
    }
};

}  // namespace

// Each slot creates its own Client and drives it through real widgets, waiting with pump() for a
// state and not for a time. What the client sent is read back from the peer's requests(), and what
// it received from the root's snapshot.
class TstSceneRoad : public QObject {
    Q_OBJECT
    QTemporaryDir user_;

private Q_SLOTS:
    // The program's own arguments are replaced by an empty list, so options given to the test
    // runner cannot reach the client.
    void initTestCase() {
        QVERIFY(user_.isValid());
        qputenv("CORVAN_USER_DATA", user_.path().toUtf8());
        Platform::set_user_args(QStringList());
    }
    // QtTest calls this before each test. Both stores are shared by the whole process and would
    // otherwise keep the values of the test before.
    void init() {
        BalanceValues::clear();
        LiveContent::_reset();
    }

    void login_screen_then_password_login() {
        // Cleared first, so that the check below shows this client set it.
        IntroPlayer::played = false;
        Client c;
        QVERIFY(c.landing());
        // Without a display the intro is skipped at once and the entrance plays.
        QVERIFY(IntroPlayer::played);
        const QList<IntroPlayer*> intros = c.landing()->findChildren<IntroPlayer*>();
        QVERIFY(intros.isEmpty() || !intros.first()->isVisible());
        c.settle(3);
        QVERIFY(c.landing()->entrance_time() > 0.0);
        QCOMPARE(Kit::tree(), static_cast<QWidget*>(c.root()));
        QVERIFY(c.pump([&] { return c.landing()->online(); }));
        // The picture should show the finished screen, not a stage of the entrance.
        c.landing()->skip_entrance();
        c.settle(20);
        QVERIFY(c.landing()->isVisible());
        c.shot("road_login_screen");
        QVERIFY(c.log_in("Vessa Kade", "secret pw"));
        QCOMPARE(c.root()->snap.get_text("name"), QString("Vessa Kade"));
        QVERIFY(!c.landing()->isVisible());
        c.settle(10);
        c.shot("road_after_password_login");
        // The peer's record shows what really went over the wire, which the client's own state
        // could not prove.
        const Dict login = c.peer.requests("login").first();
        QCOMPARE(login.get_text("name"), QString("Vessa Kade"));
        QCOMPARE(login.get_text("password"), QString("secret pw"));
    }

    void guest_login() {
        Client c;
        Landing* l = c.landing();
        QVERIFY(c.pump([&] { return l->online(); }));
        l->open_card(true);
        l->card()->guest_button()->click();
        AgeAsk* ask = l->age_ask();
        // Pressing the guest button does not log in yet. The question of age comes first, and the
        // guest request is sent only after Continue.
        QVERIFY(ask && ask->isVisible());
        // The month and year lists are set by index; these picks are accepted, as the guest login
        // that follows shows.
        ask->picks()->month()->setCurrentIndex(5);
        ask->picks()->year()->setCurrentIndex(25);
        ask->continue_button()->click();
        QVERIFY(c.pump([&] { return c.root()->logged(); }));
        QCOMPARE(c.peer.requests("guest").size(), 1);
        c.settle(10);
        c.shot("road_after_guest_login");
    }

    // The snapshot outlives the drop; the client logs in again by itself and merges the next one.
    void snapshot_kept_through_drop_and_relogin() {
        Client c;
        QVERIFY(c.log_in("Vessa Kade", "secret pw"));
        // A copy of the rows from before the drop, to compare with at each stage.
        const Array ships = c.root()->snap.get_array("ships");
        QVERIFY(!ships.isEmpty());
        QPointer<Root> root = c.root();
        // The server goes away for a while: the link drops and no dial is answered.
        const quint16 port = c.peer.port();
        c.peer.close();
        QString lost;
        QVERIFY(c.pump([&] {
            // The text is caught on the first frame the landing is visible, because the status may
            // change once redialling starts.
            if (c.landing()->isVisible() && lost.isEmpty()) lost = c.landing()->status_text();
            return !c.root()->session_ok() && c.landing()->isVisible();
        }));
        QCOMPARE(lost, QString("Connection lost. Logging back in as soon as the server answers."));
        QCOMPARE(c.root()->snap.get_array("ships"), ships);
        // Thirty more frames with no server, to see that failed dials do not clear the snapshot
        // either.
        c.settle(30);
        QVERIFY(c.landing()->isVisible());
        QCOMPARE(c.root()->snap.get_array("ships"), ships);
        c.shot("road_after_drop");
        QVERIFY(c.peer.listen(ScriptedPeer::Mode::Plain, port));
        QVERIFY(c.pump([&] { return c.root()->session_ok(); }));
        // The second login came without anyone touching the card, under the name used the first
        // time.
        QCOMPARE(c.peer.requests("login").size(), 2);
        QCOMPARE(c.peer.requests("login").at(1).get_text("name"), QString("Vessa Kade"));
        QCOMPARE(c.root(), root.data());  // the same root node: a drop never reloads the scene
        QCOMPARE(c.root()->snap.get_text("name"), QString("Vessa Kade"));
        // The same fleet again (its timers are stamped from the server's clock at each login).
        auto fleet = [](const Array& rows) {
            QStringList out;
            // Name and cell identify a ship here, for example as name@[3,4]. Comparing whole rows
            // would fail on their timers.
            for (const engine::Var& r : rows) out << r.get_text("name") + "@" + engine::json::write_text(r.get("cell"));
            return out;
        };
        QCOMPARE(fleet(c.root()->snap.get_array("ships")), fleet(ships));
        QVERIFY(!c.landing()->isVisible());
        c.settle(10);
        c.shot("road_after_relogin");
    }

    void leaving_reloads_to_a_fresh_login_screen_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("logout") << "logout";
        QTest::newRow("account deletion") << "delete";
    }
    void leaving_reloads_to_a_fresh_login_screen() {
        QFETCH(QString, way);
        // The reply for account deletion is set in both rows; the logout row simply never asks for
        // it.
        Client c({{"account_delete", {Dict{{"type", "account_deleted"}, {"note", "Your account was deleted."}}}}});
        QVERIFY(c.log_in("Vessa Kade", "secret pw"));
        QPointer<Root> old = c.root();
        QPointer<Landing> old_landing = c.landing();
        if (way == "logout") {
            c.root()->snap.insert("docked", true);  // nothing to ask about
            // Called directly, past the button that would normally lead to it.
            c.root()->session()->_log_out_asked();
        } else {
            QVERIFY(c.root()->_send(Dict{{"op", "account_delete"}, {"password", "secret pw"}, {"confirm", "Vessa Kade"}}));
        }
        // The old root being gone is the sign that the reload has happened. Only then does
        // c.root() give the new one.
        QVERIFY(c.pump([&] { return !old; }));
        QCOMPARE(c.scene->reloads(), 1);
        if (way == "logout") QCOMPARE(c.peer.requests("logout").size(), 1);
        QVERIFY(!old_landing);
        Root* fresh = c.root();
        QVERIFY(fresh);
        QCOMPARE(c.window.centralWidget(), static_cast<QWidget*>(fresh));
        QCOMPARE(Kit::tree(), static_cast<QWidget*>(fresh));
        QVERIFY(fresh->snap.empty());
        // The was_logged mark must be clear as well, or the new session could take itself for one
        // that lost its link and log in again.
        QVERIFY(!fresh->logged() && !fresh->session()->state.was_logged);
        // The fresh login screen greets the server again and waits for the player.
        QVERIFY(c.landing() && c.landing()->isVisible());
        QVERIFY(c.pump([&] { return c.landing()->online(); }));
        // One greeting for each of the two roots.
        QCOMPARE(c.peer.requests("hello").size(), 2);
        c.settle(10);
        QVERIFY(!fresh->logged());
        // Still the one login from before. Ten frames after the greeting, the fresh screen has not
        // used the old credentials by itself.
        QCOMPARE(c.peer.requests("login").size(), 1);
        c.landing()->skip_entrance();
        c.settle(20);
        c.shot(way == "logout" ? "road_after_logout" : "road_after_account_deletion");
    }

    // The balance block of every snapshot reaches the shared values; a dial clears them.
    void balance_and_live_content_from_the_server() {
        const Dict notes{{"notes", Array{Dict{{"version", "0.9.3"}, {"date", "today"}, {"lines", Array{Var("Fresh.")}}}}}};
        // The greeting names only the hash of the notes. As the store was emptied in init(), the
        // client does not have n-7 and must ask for it.
        Dict hello = Dict{{"type", "hello"}, {"now", "$now"}, {"version", "0.9.3"}, {"content", Dict{{"notes", "n-7"}}}};
        Client c({{"hello", {hello}},
                  {"content", {Dict{{"type", "content"}, {"kind", "notes"}, {"hash", "n-7"}, {"data", notes}}}}});
        QVERIFY(c.pump([&] { return LiveContent::current_hash("notes") == "n-7"; }));
        const QList<Dict> asked = c.peer.requests("content");
        // One request for the one hash: the greeting alone leads to it, before any login.
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().get_text("kind"), QString("notes"));
        QCOMPARE(LiveContent::data("notes"), notes);

        QVERIFY(c.log_in("Vessa Kade", "secret pw"));
        QCOMPARE(BalanceValues::gen(), -1);  // the world's snapshot carries no balance
        // Sent without a request, as a server does when its values change during play.
        for (int s : c.peer.sessions())
            c.peer.send(s, Dict{{"type", "snap"}, {"balance", Dict{{"gen", 4}, {"values", Dict{{"rules.X", 3}}}}}});
        QVERIFY(c.pump([&] { return BalanceValues::gen() == 4; }));
        // The peer still listens, so the client dials again. The wait ends when the generation is
        // back at -1.
        c.drop();
        QVERIFY(c.pump([&] { return BalanceValues::gen() == -1; }));
    }

    // Parts write their settings before and after a login (where the root saves its login
    // section) and across a scene reload; a restart over the same file finds every one.
    void settings_outlive_login_reload_and_restart() {
        const QString file = user_.filePath("road_settings.cfg");
        QFile::remove(file);
        const Array groups{KitListFilter::entry("weapon", "Weapons"), KitListFilter::entry("hull", "Hull fittings")};
        // Makes a filter, picks an entry as a user would and throws the filter away, so the choice
        // can survive only in the settings. Index 2 is the second group and index 1 the first, as
        // the checks at the end show.
        auto pick = [&](const QString& list, int index) {
            KitListFilter f;
            f.setup(list, groups);
            Q_EMIT f.cat_pick->activated(index);
        };
        quint16 port = 0;
        {
            engine::Settings run(file);
            // Makes these settings the current ones for as long as the object lives. It is
            // declared before the client and so outlasts it, which lets the client still write
            // while it shuts down.
            engine::Settings::Use use(run);
            Client c;
            port = c.peer.port();
            AgeLock().refuse();
            // Gives the loop two frames to get the change to disk before the file is looked for.
            c.settle(2);
            QVERIFY(QFile::exists(file));
            pick("market", 2);
            QVERIFY(c.log_in("Vessa Kade", "secret pw"));
            // Written after the login saved its own section, while the market choice was written
            // before it. Losing either would mean that one writer overwrote another's part.
            pick("fleets", 1);
            QPointer<Root> old = c.root();
            c.root()->snap.insert("docked", true);
            c.root()->session()->_log_out_asked();
            QVERIFY(c.pump([&] { return !old; }));
            QVERIFY(c.landing());
            QVERIFY(AgeLock::now() < run.get(AgeLock::LOCKED_UNTIL));
            QVERIFY(run.writes() > 0);
        }
        // A second object reads the file from scratch, as a new run would. The first one is gone
        // by now, so nothing can come from memory.
        engine::Settings restart(file);
        engine::Settings::Use use(restart);
        QVERIFY(!restart.load_failed());
        AgeLock lock;
        lock.load();
        QVERIFY(lock.locked());
        QCOMPARE(restart.get(Connection::NAME), Var("Vessa Kade"));
        // The saved address includes the port, which the system chose for this run.
        QCOMPARE(restart.get(Connection::SERVER), Var(QString("127.0.0.1:%1").arg(port)));
        KitListFilter market, fleets;
        market.setup("market", groups);
        fleets.setup("fleets", groups);
        QCOMPARE(market.category, QString("hull"));
        QCOMPARE(fleets.category, QString("weapon"));
    }

    // A settings file that does not read is told once in the log, however many root nodes
    // the run builds, and is left as it was.
    void unreadable_settings_warn_once_and_stay() {
        const QString file = user_.filePath("broken_settings.cfg");
        // The last line is neither a section nor a key with a value, which makes the whole file
        // count as unreadable although the lines before it are well formed.
        const QByteArray broken = "[age]\nlocked_until=1900000000\nnot a setting\n";
        {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(broken);
        }
        {
            engine::Settings run(file);
            engine::Settings::Use use(run);
            Client c;
            // The connection's log belongs to the root. The first root must hold the warning once,
            // and the one built after the reload must not hold it at all.
            QCOMPARE(c.root()->connection()->game_log.history.count(engine::Settings::LOAD_WARNING), 1);
            QVERIFY(c.root()->connection()->game_log.errors.contains(engine::Settings::LOAD_WARNING));
            // Login and logout would normally save settings, so they put the promise to leave the
            // file alone to the test.
            QVERIFY(c.log_in("Vessa Kade", "secret pw"));
            QPointer<Root> old = c.root();
            c.root()->snap.insert("docked", true);
            c.root()->session()->_log_out_asked();
            QVERIFY(c.pump([&] { return !old; }));
            QCOMPARE(c.root()->connection()->game_log.history.count(engine::Settings::LOAD_WARNING), 0);
        }
        QFile in(file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        // Compared byte by byte, since even a tidy rewrite of the readable part would lose what
        // the user had.
        QCOMPARE(in.readAll(), broken);
    }

    // Only the picker's own refusal goes to it; any other error while it waits is a toast.
    void avatar_picker_takes_only_its_refusals() {
        // Both operations are refused with the same kind of message. Only the op field tells whose
        // refusal it is.
        Client c({{"set_avatar", {Dict{{"type", "error"}, {"op", "set_avatar"}, {"error", "That look is locked."}}}},
                  {"market_view", {Dict{{"type", "error"}, {"op", "market_view"}, {"error", "Market closed."}}}}});
        QVERIFY(c.log_in("Vessa Kade", "secret pw"));
        auto* picker = new AvatarPicker(c.root());
        // Registering the picker with the session is what gives it its sender, as the next check
        // shows.
        c.root()->session()->hooks().set_picker(picker);
        QVERIFY(picker->sender);
        picker->open(Var(), "Vessa Kade");
        // The waiting state is set by hand, with the time of now, so that no request has gone out
        // yet and the market's refusal arrives first.
        picker->pending = Dict{{"glyph", "comet"}, {"tone", "sea"}, {"frame", "ring"}};
        picker->pending_at = engine::now_msec();
        QVERIFY(picker->is_pending());
        QVERIFY(c.root()->_send(Dict{{"op", "market_view"}}));
        QVERIFY(c.pump([&] { return !c.peer.requests("market_view").isEmpty(); }));
        // The request has reached the peer, but its answer still has to travel back; these frames
        // let it arrive before the check.
        c.settle(5);
        QVERIFY(picker->is_pending());  // someone else's refusal leaves the wait alone
        // Now the picker's own request goes out, and its refusal must end the wait.
        QVERIFY(picker->sender(Dict{{"op", "set_avatar"}, {"look", picker->pending}}));
        QVERIFY(c.pump([&] { return !picker->is_pending(); }));
    }
};

QTEST_MAIN(TstSceneRoad)
#include "tst_scene_road.moc"
