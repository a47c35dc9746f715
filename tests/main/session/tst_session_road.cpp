// The session road against the scripted peer on 127.0.0.1 (plain TCP, and TLS with a
// certificate made for the test): the frame loop dials, logs in, loses the link and logs in again.

#include "engine/frame_loop.h"
#include "engine/json.h"
#include "engine/settings.h"
#include "login/age_lock.h"
#include "net/transport.h"
#include "net/transport_native.h"
#include "main/session/connection.h"
#include "main/root.h"
#include "main/session/session.h"
#include "tests/support/recorders.h"
#include "scripted_peer.h"
#include "test_cert.h"
#include "tests/support/frame_pump.h"

#include <QTemporaryDir>
#include <QtTest>

using engine::Dict;
using engine::Var;

namespace {

struct Road {
    Record rec;
    Root root;
    ScriptedPeer peer;
    RecLanding* landing = nullptr;
    RecHooks* hooks = nullptr;
    RecStore* store = nullptr;
    QMetaObject::Connection frame_link;
    quint16 port = 0;

    // With a certificate, the link is TLS and trusts exactly that one.
    explicit Road(const QSslCertificate& trusted = QSslCertificate()) {
        auto& loop = engine::FrameLoop::instance();
        loop.reset();
        loop.set_manual(true);
        ConnectionState& c = root.connection()->state;
        c.use_tls = !trusted.isNull();
        c.link = std::make_unique<Transport>(std::make_unique<Transport::Native>(c.use_tls, trusted));
        root.connection()->jitter = [](double lo, double hi) { return (lo + hi) / 2.0; };
        auto l = std::make_unique<RecLanding>(rec);
        landing = l.get();
        auto h = std::make_unique<RecHooks>(rec);
        hooks = h.get();
        auto s = std::make_unique<RecStore>();
        store = s.get();
        root.session()->set_landing(std::move(l));
        root.session()->set_hooks(std::move(h));
        root.session()->set_sign_in(std::move(s));
        landing->name = "Ann";
        landing->password = "pw";
        // The frame loop's connection, login and reading steps, in their order.
        frame_link = QObject::connect(&loop, &engine::FrameLoop::tick, &root, [this](double delta) {
            root.connection()->_tick_connection(delta);
            if (root._online()) {
                root.session()->_tick_login();
                root.session()->_read();
            }
        });
        peer.set_reply("hello", {Dict{{"type", "hello"}, {"now", 1000}}});
    }
    ~Road() { QObject::disconnect(frame_link); }

    bool listen(quint16 at = 0, ScriptedPeer::Mode mode = ScriptedPeer::Mode::Plain) {
        if (!peer.listen(mode, at)) return false;
        port = peer.port();
        return true;
    }
    void aim() {
        root.connection()->state.server_host = "127.0.0.1";
        root.connection()->state.server_port = port;
    }
    // Runs frames of 50 ms (and the sockets between them) until done() or about 60 s.
    bool pump(const std::function<bool()>& done, int frames = 1200) { return pump_frames(done, frames); }
    QList<Dict> logins() const {
        QList<Dict> out = peer.requests("login");
        out.append(peer.requests("guest"));
        return out;
    }
    Dict snap(const QString& name) const { return Dict{{"type", "snap"}, {"name", name}, {"credits", 5}}; }
};

}  // namespace

class TstSessionRoad : public QObject {
    Q_OBJECT
    QTemporaryDir data_;

private Q_SLOTS:
    void initTestCase() { qputenv("CORVAN_USER_DATA", data_.path().toUtf8()); }
    // A lock a test set ends with it, also when the test failed half-way.
    void cleanup() { engine::settings().reset(AgeLock::LOCKED_UNTIL); }
    void offline_press_logs_in_when_link_comes_up();
    void dropped_login_resent_unchanged_or_rebuilt();
    void guest_press_with_and_without_kept_guest();
    void server_field_compared_after_parsing();
    void locked_device_sends_no_new_pilot();
    void press_kept_across_broken_stream();
    void logout_and_deletion_reload_the_scene();
    void drop_in_login_exchange_logs_in_once_data();
    void drop_in_login_exchange_logs_in_once();
    void login_over_tls_data();
    void usage_sharing_starts_as_saved();
    void login_over_tls();
};

void TstSessionRoad::offline_press_logs_in_when_link_comes_up() {
    Road r;
    QVERIFY(r.listen());
    const quint16 port = r.port;
    r.peer.close();  // nobody answers on this port yet
    r.aim();
    r.peer.set_reply("login", {r.snap("Ann")});

    r.root.session()->_on_login(false);
    QCOMPARE(r.landing->status,
             QString("No server answers on 127.0.0.1:%1. Check the address, and that the server is running.").arg(port));
    QVERIFY(r.root.session()->state.login_pending);
    QVERIFY(r.pump([&] { return r.root.connection()->state.retry_step > 1.0; }, 200));  // a refused dial or two
    QVERIFY(!r.root.session_ok());

    QVERIFY(r.listen(port));
    QVERIFY2(r.pump([&] { return r.root.session_ok(); }), qPrintable(r.landing->status));
    QVERIFY(r.pump([&] { return r.peer.requests("block_list").size() == 1; }));
    const QList<int> sessions = r.peer.sessions();
    QCOMPARE(sessions.size(), 1);
    // Written in the frame the link came up, before that link's hello.
    QStringList ops;
    for (const Var& line : r.peer.received(sessions.first())) ops.append(line.get_text("op"));
    QCOMPARE(ops.mid(0, 3), (QStringList{"login", "hello", "block_list"}));
    QCOMPARE(r.root.snap.get_text("name"), QString("Ann"));
    QVERIFY(!r.root.session()->state.login_pending);
}

void TstSessionRoad::dropped_login_resent_unchanged_or_rebuilt() {
    Road r;
    QVERIFY(r.listen());
    r.aim();
    QVERIFY(r.pump([&] { return r.root._online() && r.peer.requests("hello").size() == 1; }));

    // Usage sharing off for the first request, so that a rebuilt one differs from it.
    r.root.session()->tel.enabled = false;
    r.root.session()->_on_login(false);  // the peer does not answer it
    QVERIFY(r.pump([&] { return r.logins().size() == 1; }));
    const Dict first = r.logins().first();
    QVERIFY(!first.contains("tel_in"));
    // Something that a rebuilt request would carry; the held one must not.
    r.root.session()->tel.enabled = true;

    auto drop_and_wait = [&](int logins) {
        for (int s : r.peer.sessions())
            if (r.peer.is_open(s)) r.peer.close_session(s);
        return r.pump([&] { return r.logins().size() == logins; });
    };
    QVERIFY(drop_and_wait(2));
    QCOMPARE(r.logins().at(1), first);
    QCOMPARE(engine::json::write(Var(r.logins().at(1))), engine::json::write(Var(first)));

    // Edited fields: a fresh request.
    r.landing->password = "pw2";
    QVERIFY(drop_and_wait(3));
    const Dict third = r.logins().at(2);
    QCOMPARE(third.get_text("password"), QString("pw2"));
    QVERIFY(third.get_bool("tel_in"));

    // A sign-up that drops is not resent; the player is asked to press again.
    Road s;
    QVERIFY(s.listen());
    s.aim();
    QVERIFY(s.pump([&] { return s.root._online() && s.peer.requests("hello").size() == 1; }));
    s.landing->signup = true;
    s.root.session()->_on_login(false);
    QVERIFY(s.pump([&] { return s.peer.requests("signup").size() == 1; }));
    for (int id : s.peer.sessions()) s.peer.close_session(id);
    QVERIFY(s.pump([&] { return s.peer.requests("hello").size() == 2; }));
    s.pump([] { return false; }, 10);
    QCOMPARE(s.peer.requests("signup").size(), 1);
    QCOMPARE(s.landing->status, QString("The server did not answer. Tap LOG IN to try again."));
}

// The peer cuts the first link after every 16th byte it writes in the login exchange. Each cut
// is followed by one login on the next link, also when LOG IN is pressed again in the moment
// the new link reads online before the frame has marked it; no link carries two logins.
void TstSessionRoad::drop_in_login_exchange_logs_in_once_data() {
    QTest::addColumn<bool>("tls");
    QTest::newRow("plain") << false;
    QTest::newRow("tls") << true;
}

void TstSessionRoad::drop_in_login_exchange_logs_in_once() {
    QFETCH(bool, tls);
    QTemporaryDir dir;
    TestCert served;
    if (tls) {
        served = TestCert::make(dir.path(), "corvan");
        QVERIFY2(served.ok(), qPrintable(served.error));
    }
    int cuts = 0;
    for (qint64 at = 16;; at += 16) {
        Road r(tls ? served.cert : QSslCertificate());
        if (tls) r.peer.set_identity(served.cert, served.key);
        QVERIFY(r.listen(0, tls ? ScriptedPeer::Mode::Tls : ScriptedPeer::Mode::Plain));
        r.aim();
        Dict snap = r.snap("Ann");
        snap.insert("motd", QString("A line long enough to be cut in a few places along the way."));
        snap.insert("log", engine::Array{"Docked at Haven.", "Skill XP: +5 Gunnery"});
        r.peer.set_reply("login", {snap});
        r.peer.set_reply("latency", {Dict{{"type", "latency"}, {"t", "$t"}, {"now", "$now"}}});
        QList<int> opened;
        QObject::connect(&r.peer, &ScriptedPeer::session_opened, &r.peer, [&](int id) { opened.append(id); });
        QVERIFY(r.pump([&] { return r.root._online(); }));
        r.peer.faults().cut_after = at;
        r.root.session()->_on_login(false);
        // Presses LOG IN once in each gap between a link reading online and its connected step.
        Transport* link = r.root.connection()->link();
        bool pressed = false;
        const auto press_in_gap = [&] {
            const bool gap = link->online() && !r.root.connection()->state.was_connected;
            if (gap && !pressed) r.root.session()->_on_login(false);
            pressed = gap;
        };
        bool cut = true;
        const bool cut_done = [&] {
            for (int i = 0; i < 1200; ++i) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
                QTest::qWait(1);
                press_in_gap();
                if (r.root.session_ok() && r.peer.faults().cut_after < 0 && opened.size() >= 2) return true;
                if (r.root.session_ok() && r.peer.faults().cut_after >= 0) {
                    // The whole exchange was shorter: the sweep ends here.
                    r.peer.faults().cut_after = -1;
                    cut = false;
                    return true;
                }
                engine::FrameLoop::instance().run_frame(0.05);
            }
            return false;
        }();
        QVERIFY2(cut_done, qPrintable(QString("cut at %1: %2").arg(at).arg(r.landing->status)));
        // A later snapshot on the same link asks for nothing more.
        r.peer.send_all(r.snap("Ann"));
        r.pump([] { return false; }, 20);
        int last_logins = 0;
        for (int s : opened) {
            int logins = 0;
            for (const Var& line : r.peer.received(s)) logins += int(line.get_text("op") == "login");
            QVERIFY2(logins <= 1, qPrintable(QString("cut at %1: %2 logins on link %3").arg(at).arg(logins).arg(s)));
            last_logins = logins;
        }
        QCOMPARE(last_logins, 1);
        QVERIFY2(r.root.session_ok(), qPrintable(QString("cut at %1").arg(at)));
        QCOMPARE(r.root.snap.get_text("name"), QString("Ann"));
        if (!cut) break;
        QCOMPARE(opened.size(), 2);
        ++cuts;
    }
    QVERIFY2(cuts >= 6, qPrintable(QString::number(cuts)));
}

void TstSessionRoad::guest_press_with_and_without_kept_guest() {
    Road r;
    QVERIFY(r.listen());
    r.aim();
    r.root.session()->tel.enabled = true;
    r.peer.set_reply("guest", {Dict{{"type", "remember"}, {"guest", true}, {"name", "Guest-12"}, {"token", "gt-1"}},
                               r.snap("Guest-12")});
    r.peer.set_reply("login", {r.snap("Guest-12")});
    r.peer.set_reply("logout", {Dict{{"type", "bye"}}});
    QVERIFY(r.pump([&] { return r.root._online(); }));

    r.root.session()->_on_guest();
    QVERIFY(r.pump([&] { return r.root.session_ok(); }));
    const Dict guest = r.peer.requests("guest").value(0);
    QCOMPARE(guest.get_text("version"), QString("0.9.3-alpha"));
    QVERIFY(!guest.contains("tel_in"));
    QCOMPARE(r.store->guest_token, QString("gt-1"));
    QVERIFY(r.rec.calls.contains("landing.guest:Guest-12"));
    QVERIFY(!r.root.session()->printed.join('\n').contains("gt-1"));

    // The server ends the session; the next guest press continues the kept guest.
    r.root._send(Dict{{"op", "logout"}});
    QVERIFY(r.pump([&] { return !r.root.logged(); }));
    r.landing->name = "Someone";
    r.landing->password = "typed";
    r.root.session()->_on_guest();
    QVERIFY(r.pump([&] { return r.root.session_ok(); }));
    const Dict login = r.peer.requests("login").value(0);
    QCOMPARE(login.get_text("name"), QString("Guest-12"));
    QCOMPARE(login.get_text("token"), QString("gt-1"));
    QVERIFY(!login.contains("password"));
    QVERIFY(!login.contains("tel_in"));
    QCOMPARE(r.peer.requests("guest").size(), 1);
}

void TstSessionRoad::server_field_compared_after_parsing() {
    Road r;
    QVERIFY(r.listen());
    r.aim();
    r.peer.set_reply("login", {r.snap("Ann")});
    QVERIFY(r.pump([&] { return r.root._online(); }));
    // The same address, typed otherwise: no reconnect, the login goes out on this link.
    r.landing->server = QString("  127.0.0.1:%1:extra ").arg(r.port);
    r.root.session()->_on_login(false);
    QVERIFY(r.pump([&] { return r.root.session_ok(); }));
    QCOMPARE(r.peer.sessions().size(), 1);
    QCOMPARE(r.logins().size(), 1);
    QVERIFY(!r.root.session()->printed.contains("NET reconnect"));
    QVERIFY(!r.root.connection()->printed.contains("NET reconnect"));
}

// The session holds the age lock itself, also where the login screen let a press through: a
// sign-up that moves to another server (an alias of this one) is not sent on the new link, nor
// is a new guest; a login to an account goes out as ever.
void TstSessionRoad::locked_device_sends_no_new_pilot() {
    engine::settings().set(AgeLock::LOCKED_UNTIL, AgeLock::now() + 3600.0);
    {
        Road r;
        QVERIFY(r.listen());
        r.aim();
        r.peer.set_reply("login", {r.snap("Ann")});
        QVERIFY(r.pump([&] { return r.root._online() && r.peer.requests("hello").size() == 1; }));
        r.landing->signup = true;
        r.landing->server = QString("localhost:%1").arg(r.port);
        r.root.session()->_on_login(false);
        QCOMPARE(r.landing->status, AgeLock::AGE_UNDER);
        r.root.session()->_tick_login();
        r.pump([] { return false; }, 40);
        QVERIFY(r.peer.requests("signup").isEmpty());
        QVERIFY(!r.root.session()->state.login_pending);

        r.landing->signup = false;
        r.landing->server.clear();
        r.root.session()->_on_guest();
        QCOMPARE(r.landing->status, AgeLock::AGE_UNDER);
        r.pump([] { return false; }, 10);
        QVERIFY(r.peer.requests("guest").isEmpty());

        r.root.session()->_on_login(false);
        QVERIFY(r.pump([&] { return r.root.session_ok(); }));
        QCOMPARE(r.peer.requests("login").size(), 1);
    }
}

// The stream breaks (its zlib data does not inflate) before the login's answer: the press
// stands, and the same request goes out on the next link and logs in. A sign-up is not
// resent; the player is asked to press again.
void TstSessionRoad::press_kept_across_broken_stream() {
    {
        Road r;
        QVERIFY(r.listen());
        r.aim();
        r.peer.set_reply("login", {r.snap("Ann")});
        QVERIFY(r.pump([&] { return r.root._online() && r.peer.requests("hello").size() == 1; }));
        r.peer.faults().corrupt_stream = true;
        r.root.session()->_on_login(false);
        QVERIFY2(r.pump([&] { return r.root.session_ok(); }), qPrintable(r.landing->status));
        QVERIFY(r.root.connection()->printed.contains("NET reconnect"));
        QCOMPARE(r.peer.requests("hello").size(), 2);
        QCOMPARE(r.logins().size(), 2);
        QCOMPARE(r.logins().at(1), r.logins().at(0));
        QVERIFY(r.rec.calls.contains("status:Logging in..."));
        QCOMPARE(r.root.snap.get_text("name"), QString("Ann"));
    }
    {
        Road r;
        QVERIFY(r.listen());
        r.aim();
        r.peer.set_reply("signup", {r.snap("Nova")});
        QVERIFY(r.pump([&] { return r.root._online() && r.peer.requests("hello").size() == 1; }));
        r.peer.faults().corrupt_stream = true;
        r.landing->signup = true;
        r.root.session()->_on_login(false);
        QVERIFY(r.pump([&] { return r.peer.requests("hello").size() == 2; }));
        r.pump([] { return false; }, 10);
        QCOMPARE(r.peer.requests("signup").size(), 1);
        QVERIFY(!r.root.session_ok());
        QCOMPARE(r.landing->status, QString("The server did not answer. Tap LOG IN to try again."));
    }
}

void TstSessionRoad::logout_and_deletion_reload_the_scene() {
    for (const QString& way : {QString("logout"), QString("delete")}) {
        Road r;
        int reloads = 0;
        r.root.session()->reload_scene = [&reloads] { ++reloads; };
        QVERIFY(r.listen());
        r.aim();
        r.peer.set_reply("login", {Dict{{"type", "remember"}, {"name", "Ann"}, {"token", "tok-a"}}, r.snap("Ann")});
        r.peer.set_reply("account_delete", {Dict{{"type", "account_deleted"}, {"note", "Gone."}}});
        r.landing->remember = true;
        r.root.session()->_on_login(false);
        QVERIFY(r.pump([&] { return r.root.session_ok(); }));
        QCOMPARE(r.store->remember_token, QString("tok-a"));
        if (way == "logout") {
            r.landing->remember = false;  // no longer wanted: the server and the device forget it
            r.root.session()->_log_out_asked();
            QVERIFY(r.pump([&] { return !r.peer.requests("logout").isEmpty(); }));
            QCOMPARE(r.peer.requests("logout").first(), (Dict{{"op", "logout"}, {"forget", true}}));
            QVERIFY(r.store->remember_token.isEmpty());
        } else {
            r.root._send(Dict{{"op", "account_delete"}, {"password", "pw"}, {"confirm", "Ann"}});
            QVERIFY(r.pump([&] { return reloads == 1; }));
            QVERIFY(r.store->remember_token.isEmpty());
            QVERIFY(!r.root.session()->state.was_logged && !r.root.session_ok());
        }
        QCOMPARE(reloads, 1);
        QVERIFY(!r.root._online());
    }
}

void TstSessionRoad::login_over_tls_data() {
    QTest::addColumn<bool>("same_certificate");
    QTest::newRow("the loaded certificate") << true;
    QTest::newRow("another certificate") << false;
}

void TstSessionRoad::login_over_tls() {
    QFETCH(bool, same_certificate);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const TestCert served = TestCert::make(dir.path(), "corvan");
    const TestCert other = TestCert::make(dir.path(), "other");
    QVERIFY2(served.ok() && other.ok(), qPrintable(served.error + other.error));

    Road r(same_certificate ? served.cert : other.cert);
    r.peer.set_identity(served.cert, served.key);
    r.peer.set_reply("login", {r.snap("Ann")});
    QVERIFY(r.listen(0, ScriptedPeer::Mode::Tls));
    r.aim();
    r.root.session()->_on_login(false);
    if (same_certificate) {
        QVERIFY2(r.pump([&] { return r.root.session_ok(); }), qPrintable(r.landing->status));
        QCOMPARE(r.peer.requests("hello").size(), 1);
        QCOMPARE(r.logins().size(), 1);
        QCOMPARE(r.root.snap.get_text("name"), QString("Ann"));
        QVERIFY(!r.root.connection()->state.tls_failed);
        // A drop over TLS: the client logs in again by itself on a new secure link.
        for (int s : r.peer.sessions())
            if (r.peer.is_open(s)) r.peer.close_session(s);
        QVERIFY(r.pump([&] { return r.logins().size() == 2 && r.root.session_ok(); }));
        QCOMPARE(r.root.snap.get_text("name"), QString("Ann"));
    } else {
        QVERIFY(r.pump([&] { return r.root.connection()->state.tls_failed; }, 200));
        QCOMPARE(r.landing->status,
                 QString("The secure connection failed. This client may not match the server's build. "
                         "Get the newest build where you got this one."));
        r.pump([] { return false; }, 20);
        QVERIFY(r.logins().isEmpty());
        QVERIFY(!r.root.session_ok());
    }
}

// "Share usage data" is on unless the player switched it off: a new session starts with it as
// saved, and a login then asks to take part.
void TstSessionRoad::usage_sharing_starts_as_saved() {
    {
        Road r;
        QVERIFY(r.root.session()->tel.enabled);
    }
    engine::settings().set(Session::SHARE_USAGE, false);
    {
        Road r;
        QVERIFY(!r.root.session()->tel.enabled);
    }
    engine::settings().reset(Session::SHARE_USAGE);
}

QTEST_MAIN(TstSessionRoad)
#include "tst_session_road.moc"
