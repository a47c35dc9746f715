// Address parsing and sources, the connection tick (back-off, dial timeout, stall, refused
// TLS, server-full wait), the latency probe and the game log.

#include "engine/frame_loop.h"
#include "engine/config_file.h"
#include "engine/json.h"
#include "engine/settings.h"
#include "net/transport.h"
#include "tests/support/transport_fake.h"
#include "main/session/connection.h"
#include "main/root.h"
#include "main/session/session.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// One recorded call of the login screen's set_status. The third argument of that call isn't kept,
// so no test can check it through this record.
struct Status {
    QString text;
    bool bad = false;
};

// Stands in for the login screen. exists() answers true, so the session finds a screen to talk to,
// and the status lines pile up in call order in a list that the test reads later.
class RecordingLanding : public LoginScreenHooks {
public:
    explicit RecordingLanding(QList<Status>* out) : out_(out) {}
    bool exists() const override { return true; }
    void set_status(const QString& text, bool bad, bool) override { out_->append({text, bad}); }

private:
    // Borrowed: the list belongs to whoever built the recorder (the Rig here) and must be alive
    // whenever a status is set.
    QList<Status>* out_;
};

class RecordingHud : public HudHooks {
public:
    explicit RecordingHud(QStringList* out) : out_(out) {}
    void set_status(const QString& text) override { out_->append(text); }

private:
    QStringList* out_;
};

// A journal that reports itself open, so the game log has somewhere to push its rows. set_log
// replaces the rows, so they show the latest push, while notices gather over the whole test.
class OpenJournal : public JournalHooks {
public:
    bool ready() override { return true; }
    void set_log(const QList<LogRow>& r, bool) override { rows = r; }
    void skill_xp_notice(const QString& line) override { notices.append(line); }
    QList<LogRow> rows;
    QStringList notices;
};

// Answers lookups from a script, one poll after they start (never in the frame of the dial).
class ScriptedResolver : public HostResolver {
public:
    // One list per lookup, taken from the front. Once the script has run out, a lookup ends with
    // an empty list, which stands for a name that resolves to nothing.
    QList<QStringList> answers;
    QStringList asked;
    void start(const QString& host) override {
        asked.append(host);
        polls_ = 0;
        out_ = true;
    }
    std::optional<QStringList> poll() override {
        // With a lookup out, the first poll raises the counter to 1 and returns nothing; the
        // second raises it to 2 and falls through to the answer. With no lookup out, the counter
        // isn't touched.
        if (!out_ || ++polls_ < 2) return std::nullopt;
        // Cleared before the answer is given, so one start() uses up one scripted answer and later
        // polls return nothing until the next start().
        out_ = false;
        return answers.isEmpty() ? QStringList() : answers.takeFirst();
    }
    // An abandoned lookup leaves its answer in the script, so the next lookup gets it.
    void cancel() override { out_ = false; }

private:
    bool out_ = false;
    int polls_ = 0;
};

// Gives the root a Fake backend that resolves relay names and a scripted resolver; `fake`
// is set when the root opens its transport.
ScriptedResolver* resolve_through_script(Root& root, Transport::Fake*& fake) {
    // The caller's pointer is captured by reference and filled in when the root opens its
    // transport, so the variable must outlive that moment and is null before it.
    root.transport_factory = [&fake](bool, bool) {
        auto backend = std::make_unique<Transport::Fake>();
        backend->set_resolves_relays(true);
        // Taken before the move below: the Transport then owns the backend, and this plain pointer
        // is good only as long as that Transport lives.
        fake = backend.get();
        return std::make_unique<Transport>(std::move(backend));
    };
    auto owned = std::make_unique<ScriptedResolver>();
    // The connection owns the resolver after the next line; the returned pointer is a view for the
    // test to fill the script and read what was asked.
    ScriptedResolver* resolver = owned.get();
    root.connection()->resolver = std::move(owned);
    return resolver;
}

// A root node on the Fake backend with a fixed jitter, started and dialled once.
struct Rig {
    std::unique_ptr<Root> root;
    Transport::Fake* fake = nullptr;
    QStringList hud;
    QList<Status> landing;
    double factor = 0.5;  // position inside every jitter range (0.5: the middle)

    // All hooks, arguments and the transport factory must be in place before start(), because
    // start() already picks the address and makes the first dial. A test that needs other
    // arguments has to pass them here, as setting them afterwards comes too late.
    explicit Rig(bool with_landing = false, const QStringList& args = {}) {
        root = std::make_unique<Root>();
        root->user_args = args;
        root->transport_factory = Transport::Fake::factory(fake);
        root->hooks.hud = std::make_unique<RecordingHud>(&hud);
        if (with_landing) root->session()->set_landing(std::make_unique<RecordingLanding>(&landing));
        // Reads factor at the time of the call, so a test can change it after construction. In a
        // range of 0.75 to 1.25, factor 0.5 gives 0.75 + 0.5 * 0.5 = 1.0. The lambda holds the
        // Rig's address, so the Rig must stay where it was built.
        root->connection()->jitter = [this](double lo, double hi) { return lo + (hi - lo) * factor; };
        root->start();
    }
    // The frame loop is shared by the whole process. It is emptied here, while the root still
    // exists, because members are destroyed after the destructor's body.
    ~Rig() { engine::FrameLoop::instance().reset(); }

    Connection& conn() { return *root->connection(); }
    ConnectionState& connection_state() { return root->connection()->state; }
    SessionState& session_state() { return root->session()->state; }
    GameLog& game_log() { return root->connection()->game_log; }
    void frame(double dt = 0.05) { engine::FrameLoop::instance().run_frame(dt); }
    // Runs frames until the clock has moved by seconds.
    void run(double seconds, double dt = 0.05) {
        // Rounded rather than cut, since the division may land just under a whole number: 0.3 /
        // 0.05 comes out slightly below 6 in doubles, and cutting it would lose a frame.
        for (int i = 0, n = int(std::lround(seconds / dt)); i < n; ++i) frame(dt);
    }
    bool printed(const QString& line) const { return root->connection()->printed.contains(line); }
};

}  // namespace

class TstRootConnection : public QObject {
    Q_OBJECT

private:
    QTemporaryDir user_dir_;
    QTemporaryDir content_dir_;
    // The test owns the settings, while the client reaches the same object through the installed
    // pointer. It must therefore exist before a Rig is built and stay until the Rig is gone.
    std::unique_ptr<engine::Settings> settings_;

    QString settings_file() const { return user_dir_.filePath("settings.cfg"); }
    // The run's settings read afresh from the file, as at a start.
    void restart_settings() {
        // The old settings are destroyed before the new ones read the file, so two objects never
        // work on the same file at once.
        settings_.reset();
        settings_ = std::make_unique<engine::Settings>(settings_file());
        engine::Settings::install(settings_.get());
    }

    // Truncates, so nothing of an earlier row's text stays behind a shorter one.
    void write_content(const QString& name, const QByteArray& text) {
        QFile f(content_dir_.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

private Q_SLOTS:
    // The two directories are set before any Root is built, which keeps the run away from the
    // user's own files. With the loop in manual mode, time moves by the frames that the tests run,
    // so waits can be checked to within a frame.
    void initTestCase() {
        QVERIFY(user_dir_.isValid() && content_dir_.isValid());
        qputenv("CORVAN_USER_DATA", user_dir_.path().toUtf8());
        qputenv("CORVAN_CONTENT_DIR", content_dir_.path().toUtf8());
        engine::FrameLoop::instance().set_manual(true);
    }
    // Qt Test calls this before each data row as well as before each plain test, so a row starts
    // with neither a saved address nor a shipped one, and with settings read from a missing file.
    void init() {
        QFile::remove(settings_file());
        QFile::remove(content_dir_.filePath("server_default.txt"));
        restart_settings();
    }
    void cleanup() { settings_.reset(); }

    // ---------------------------------------------------------------- latency replies
    // First of the tests: the run's clock is still below the sample cap here, so a `t` read as
    // 0 would pass for a good sample.

    void latency_t_out_of_range_data() {
        QTest::addColumn<engine::Var>("t");
        QTest::newRow("far below the whole numbers") << engine::Var(-1.0e19);
        // This is -2^63 - 2048, the nearest double below the lowest 64-bit whole number, so it
        // catches a range check that is off by the smallest possible step.
        QTest::newRow("just below -2^63") << engine::Var(-9223372036854777856.0);
        QTest::newRow("far above the whole numbers") << engine::Var(1.0e19);
        QTest::newRow("huge") << engine::Var(-1.0e300);
        // This one fits a 64-bit integer, but taking it from the clock does not: now - (-2^63)
        // overflows. A range check on t alone would not be enough.
        QTest::newRow("lowest whole number") << engine::Var(std::numeric_limits<qint64>::min());
        // Here the difference does not overflow but is hugely negative, so a reply from the future
        // must be refused too.
        QTest::newRow("highest whole number") << engine::Var(std::numeric_limits<qint64>::max());
    }
    void latency_t_out_of_range() {
        QFETCH(engine::Var, t);
        Rig rig;
        // Guards the test's place in the run. With the clock past the cap, a t misread as 0 would
        // be thrown out as too slow, and the rows would pass without proving anything.
        QVERIFY(engine::now_msec() <= Connection::LATENCY_MAX_MS);
        rig.conn().on_latency({{"type", "latency"}, {"t", t}, {"now", 1.7e9}});
        // -1 means that there is no measurement yet.
        QCOMPARE(rig.root->latency_ms(), -1.0);
        // A good reply after it still counts.
        rig.conn().on_latency({{"type", "latency"}, {"t", engine::now_msec()}, {"now", 1.7e9}});
        // No frame runs between the stamp and the reply, so the trip is exactly 0 ms. That is a
        // real sample, and it replaces the -1 instead of being averaged with it.
        QCOMPARE(rig.root->latency_ms(), 0.0);
    }

    // ---------------------------------------------------------------- addresses

    void parse_address_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("web");
        QTest::addColumn<QString>("host");  // empty: no address
        QTest::addColumn<int>("port");
        // A web address without a port gets 8443 where a native one gets 9770. The scheme and the
        // closing slash are dropped before the host is read.
        QTest::newRow("web wss and slash") << "wss://h/" << true << "h" << 8443;
        QTest::newRow("web ws with port") << "ws://h:9775/" << true << "h" << 9775;
        QTest::newRow("web port kept") << "h:9775" << true << "h" << 9775;
        QTest::newRow("native default port") << "h" << false << "h" << 9770;
        QTest::newRow("native port") << " play.example.net:9001 " << false << "play.example.net" << 9001;
        // A bad port does not reject the address: 0, letters and 70000 (above 65535) all fall back
        // to the default port and keep the host.
        QTest::newRow("port 0") << "h:0" << false << "h" << 9770;
        QTest::newRow("port not a number") << "h:abc" << false << "h" << 9770;
        QTest::newRow("port out of range") << "h:70000" << false << "h" << 9770;
        QTest::newRow("extra pieces ignored") << "h:9001:7" << false << "h" << 9001;
        // The brackets keep the colons of the IPv6 address apart from the one before the port, and
        // they are not part of the resulting host.
        QTest::newRow("ipv6 bracketed") << "[::1]:9775" << false << "::1" << 9775;
        QTest::newRow("ipv6 bracketed no port") << "[fe80::2]" << false << "fe80::2" << 9770;
        QTest::newRow("empty") << "" << false << "" << 0;
        QTest::newRow("blank") << "  \t " << false << "" << 0;
        QTest::newRow("port only") << ":9770" << false << "" << 0;
        QTest::newRow("web scheme only") << "wss://" << true << "" << 0;
        // Unlike a bad port, junk in the host leaves no address at all, since there is nothing
        // sensible to fall back to.
        QTest::newRow("junk spaces") << "bad host:9770" << false << "" << 0;
        QTest::newRow("junk slash") << "h/x" << false << "" << 0;
        QTest::newRow("unclosed bracket") << "[::1:9770" << false << "" << 0;
        QTest::newRow("bracket not ipv6") << "[zz]:9770" << false << "" << 0;
    }
    void parse_address() {
        QFETCH(QString, text);
        QFETCH(bool, web);
        QFETCH(QString, host);
        QFETCH(int, port);
        const auto got = Connection::parse_address(text, web);
        // In these rows the port column is a filler and isn't checked; what counts is that the
        // result holds no value.
        if (host.isEmpty()) {
            QVERIFY(!got);
        } else {
            QVERIFY(got);
            QCOMPARE(got->host, host);
            QCOMPARE(got->port, port);
        }
    }

    void set_address_keeps_or_clears() {
        Root root;
        Connection& c = *root.connection();
        c._set_address("alpha.example:9001");
        // Set by hand as a marker: a real change of address clears it, so it shows which of the
        // following calls counted as a change.
        root.session()->state.login_pending = true;
        c._set_address("bad host");
        c._set_address("   ");
        QCOMPARE(root.connection()->state.server_host, QString("alpha.example"));
        QCOMPARE(root.connection()->state.server_port, 9001);
        QVERIFY(root.session()->state.login_pending);  // rejected text changes nothing
        c._set_address("alpha.example:9001");
        QVERIFY(root.session()->state.login_pending);  // the same address again keeps the pending login
        // Same host, other port: that alone makes it a different server, so a login meant for the
        // old one must not go on.
        c._set_address("alpha.example:9002");
        QVERIFY(!root.session()->state.login_pending);
        QCOMPARE(root.connection()->state.server_port, 9002);
    }

    // The rows climb the order of sources: the built-in address, then the shipped file, then the
    // saved setting, then the last usable --server argument. A blank or unusable source is passed
    // over as if it were not there.
    void address_sources_data() {
        QTest::addColumn<QByteArray>("file");      // server_default.txt; empty: none
        QTest::addColumn<QString>("stored");       // login/server; empty: none
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("want");
        QTest::newRow("built-in") << QByteArray() << "" << QStringList() << "127.0.0.1:9770";
        QTest::newRow("blank file") << QByteArray(" \n ") << "" << QStringList() << "127.0.0.1:9770";
        QTest::newRow("file") << QByteArray(" ship.example:9100\n") << "" << QStringList() << "ship.example:9100";
        QTest::newRow("settings win over file")
            << QByteArray("ship.example:9100") << "saved.example:9200" << QStringList() << "saved.example:9200";
        QTest::newRow("server twice, second wins")
            << QByteArray("ship.example") << "" << QStringList{"--server=one.example:1", "--server=two.example:2"}
            << "two.example:2";
        // Neither argument yields an address, so the choice falls back to the saved setting and
        // not to the built-in address.
        QTest::newRow("empty and junk --server= ignored")
            << QByteArray() << "saved.example:9200" << QStringList{"--server=", "--server=a b"} << "saved.example:9200";
    }
    void address_sources() {
        QFETCH(QByteArray, file);
        QFETCH(QString, stored);
        QFETCH(QStringList, args);
        QFETCH(QString, want);
        if (!file.isEmpty()) write_content("server_default.txt", file);
        if (!stored.isEmpty()) {
            engine::ConfigFile cfg(settings_file());
            cfg.set("login", "server", stored);
            QVERIFY(cfg.save());
            // init() read the settings before this file was written, so they must be read again
            // for the saved address to be seen.
            restart_settings();
        }
        Rig rig(false, args);
        const ConnectionState& c = rig.connection_state();
        QCOMPARE(QString("%1:%2").arg(c.server_host).arg(c.server_port), want);
        // The first dial goes to that address.
        QCOMPARE(rig.fake->opens(), 1);
        // Cuts off the scheme, so the row checks host and port whichever scheme the dial uses.
        QCOMPARE(rig.fake->url().section("://", 1), want);
    }

    // The second argument of apply_args tells whether this is a development build. In a release
    // build the option leaves TLS on and prints its notice once per occurrence, hence 2; in a
    // development build it turns TLS off without a word.
    void plain_only_in_development_build() {
        Root release;
        release.connection()->apply_args({"--plain", "--server=h:1", "--plain"}, false);
        QVERIFY(release.connection()->state.use_tls);
        QCOMPARE(release.connection()->printed.count("--plain is ignored in a release build: it connects with TLS"), 2);
        Root dev;
        dev.connection()->apply_args({"--plain"}, true);
        QVERIFY(!dev.connection()->state.use_tls);
        QVERIFY(dev.connection()->printed.isEmpty());
    }

    void save_settings_writes_login_section() {
        Rig rig;
        rig.root->_set_address("keep.example:9300");
        rig.conn()._save_settings();
        // The check below reads the file with a separate ConfigFile, so the change has to be on
        // disk and not just in the settings object.
        QVERIFY(settings_->flush());
        engine::ConfigFile cfg(settings_file());
        QVERIFY(cfg.load());
        QCOMPARE(cfg.get("login", "server").to_text(), QString("keep.example:9300"));
    }

    // ---------------------------------------------------------------- relays

    void relays_walk_in_order_then_resolve_afresh() {
        Root root;
        root.user_args = {"--server=relay.example:9770"};
        Transport::Fake* fake = nullptr;
        ScriptedResolver* resolver = resolve_through_script(root, fake);
        resolver->answers = {{"10.0.0.1", "10.0.0.2", "10.0.0.3"}, {"10.0.0.9", "10.0.0.8"}, {}};
        // The lowest jitter keeps the waits short, so that six dials fit into the 400 frames of
        // 0.05 s, which is 20 s of the loop's time.
        root.connection()->jitter = [](double lo, double) { return lo; };
        root.start();
        auto frame = [] { engine::FrameLoop::instance().run_frame(0.05); };

        // The start-up dial only asks; the frames go on while the answer is out.
        QCOMPARE(resolver->asked, QStringList{"relay.example"});
        QCOMPARE(fake->opens(), 0);
        frame();
        // The scripted resolver answers at its second poll, so after one frame the lookup is still
        // out and nothing may have been dialled.
        QCOMPARE(fake->opens(), 0);
        QVERIFY(root.connection()->resolving());
        QStringList targets;
        int opens = 0;
        for (int i = 0; i < 400 && targets.size() < 6; ++i) {
            // A changed count of opens marks a new dial. Its target is noted before it is failed,
            // and failing it at once leaves just the back-off between two dials.
            if (fake->opens() != opens) {
                opens = fake->opens();
                targets.append(fake->target());
                fake->set_state(Transport::STATUS_ERROR);
            }
            frame();
        }
        // First, second, third; the name afresh and its first; then the rest of that answer;
        // a name that resolves to nothing is dialled by name.
        QCOMPARE(targets, (QStringList{"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.9", "10.0.0.8", "relay.example"}));
        // Six dials, but three lookups: a name is asked again only after all addresses of the last
        // answer have been tried.
        QCOMPARE(resolver->asked.size(), 3);
        QVERIFY(fake->url().contains("relay.example"));  // the name stays the host name
        engine::FrameLoop::instance().reset();
    }

    // An address in numbers needs no lookup, so the dial happens inside start(), whereas a name
    // first waits for frames to pass.
    void ip_host_is_dialled_without_lookup() {
        Root root;
        root.user_args = {"--server=10.0.0.5:9770"};
        Transport::Fake* fake = nullptr;
        ScriptedResolver* resolver = resolve_through_script(root, fake);
        root.start();
        QCOMPARE(fake->opens(), 1);
        QCOMPARE(fake->target(), QString("10.0.0.5"));
        QVERIFY(resolver->asked.isEmpty());
        engine::FrameLoop::instance().reset();
    }

    // ---------------------------------------------------------------- the tick

    void backoff_waits() {
        Rig rig;
        rig.factor = 0.5;  // factor 1.0 in 0.75..1.25
        QCOMPARE(rig.fake->opens(), 1);
        QList<qint64> at;
        int opens = rig.fake->opens();
        for (int i = 0; i < 400 && at.size() < 5; ++i) {
            // Each dial fails as soon as it is under way, so the time between two opens is the
            // back-off wait plus at most a frame or so.
            if (rig.fake->status() == Transport::STATUS_CONNECTING) rig.fake->set_state(Transport::STATUS_ERROR);
            rig.frame(0.05);
            if (rig.fake->opens() != opens) {
                opens = rig.fake->opens();
                at.append(engine::now_msec());
            }
        }
        QCOMPARE(at.size(), 5);
        // The first noted time is already the first redial, so the wait before it isn't measured.
        // From there the waits double from 1 s and stop growing at 4 s.
        const QList<double> want{1, 2, 4, 4};
        // Milliseconds to seconds, with a tolerance of one 0.05 s frame and a little rounding.
        for (int i = 0; i < 4; ++i) QVERIFY2(std::abs((at[i + 1] - at[i]) / 1000.0 - want[i]) < 0.06, qPrintable(QString::number(i)));
        QCOMPARE(rig.hud.last(), QString("Waiting for the server on 127.0.0.1:9770."));
        // A player who was logged in before is told of a reconnect instead of a wait for the
        // server. The 4.1 s below outlast the capped wait of 4 s, so a redial falls inside them.
        rig.session_state().was_logged = true;
        rig.fake->set_state(Transport::STATUS_ERROR);
        rig.run(4.1);
        QCOMPARE(rig.hud.last(), QString("Reconnecting to 127.0.0.1:9770."));
    }

    void stuck_dial_redials_data() {
        QTest::addColumn<int>("state");
        QTest::newRow("connecting") << Transport::STATUS_CONNECTING;
        QTest::newRow("handshaking") << Transport::STATUS_HANDSHAKING;
    }
    void stuck_dial_redials() {
        QFETCH(int, state);
        Rig rig;
        rig.fake->set_state(state);
        // 99 frames bring the dial to 9.9 s, just short of the 10 s limit; the two frames further
        // down take it to 10.1 s. The limit is the same for both states.
        rig.run(9.9, 0.1);
        QCOMPARE(rig.fake->opens(), 1);
        rig.fake->set_state(state);
        rig.run(0.2, 0.1);
        QCOMPARE(rig.fake->opens(), 2);  // closed and dialled again in the same frame
    }

    void stall_reconnects() {
        Rig rig;
        rig.fake->set_state(Transport::STATUS_CONNECTED);
        rig.frame();
        QVERIFY(rig.connection_state().was_connected);
        QVERIFY(rig.printed("NET connected 127.0.0.1:9770"));
        // The login is skipped: these flags put the session into the state in which silence from
        // the server counts as a stall.
        rig.session_state().session_ok = true;
        rig.session_state().logged = rig.session_state().was_logged = true;
        rig.run(6.0, 0.1);
        // Even an empty text counts as a sign of life. Without the restart, the 6 s before it and
        // the 9 s after it would add up to 15 s and the drop would come too early.
        rig.fake->queue_text("");  // something arrives: the silence starts again
        rig.run(9.0, 0.1);
        QCOMPARE(rig.fake->opens(), 1);
        // The silence is now 10.2 s long. The redial is expected within this same run, so a stall
        // does not wait for a long back-off.
        rig.run(1.2, 0.1);
        QVERIFY(rig.printed("NET drop: stall"));
        QCOMPARE(rig.fake->opens(), 2);
        const QString note = "The connection stalled. Reconnecting.";
        // The player gets the note once for a stall, and it is marked as an error so that the
        // journal can show it as one.
        QCOMPARE(rig.game_log().history.count(note), 1);
        QVERIFY(rig.game_log().errors.contains(note));
        QVERIFY(!rig.root->session_ok() && !rig.connection_state().was_connected);
    }

    void login_timeout_backs_off() {
        Rig rig;
        Connection& c = rig.conn();
        // The wait after an unanswered login grows from 5 s to 10 s on the second one in a row.
        // Connecting again does not reset it, or the second round would expect 5 s too.
        for (double want : {5.0, 10.0}) {
            rig.fake->set_state(Transport::STATUS_CONNECTED);
            rig.frame();
            rig.session_state().login_sent = true;
            // The printed lines pile up over both rounds, so the loop waits for the count to rise
            // and not just for the line to be there. The limit of 11 s ends the loop if the drop
            // never comes.
            const int drops = c.printed.count("NET drop: login timeout");
            double waited = 0;
            while (c.printed.count("NET drop: login timeout") == drops && waited < 11) {
                rig.frame(0.05);
                waited += 0.05;
            }
            QVERIFY(std::abs(waited - 10.0) < 0.11);
            // The wait was set in that frame and counted down once.
            QVERIFY(std::abs(rig.connection_state().retry_wait - (want - 0.05)) < 1e-9);
            const int opens = rig.fake->opens();
            // For the 5 s round: 4.95 s are left, 4.8 s pass here and 0.15 s remain, so no dial
            // yet. The 0.3 s that follow use them up.
            rig.run(want - 0.2);
            QCOMPARE(rig.fake->opens(), opens);
            rig.run(0.3);
            QCOMPARE(rig.fake->opens(), opens + 1);
        }
        QCOMPARE(rig.connection_state().login_timeouts, 2);
        QVERIFY(rig.game_log().history.contains("The server did not answer the login. Reconnecting."));
    }

    // The hint about a mismatched build makes sense only if this client has never got through. A
    // login earlier in the run, or a connection since the dial, shows that the build does match,
    // so the message stays away.
    void refused_message_only_before_connection_and_login_data() {
        QTest::addColumn<bool>("was_logged");
        QTest::addColumn<bool>("connected_first");
        QTest::addColumn<bool>("shown");
        QTest::newRow("fresh run") << false << false << true;
        QTest::newRow("logged in before") << true << false << false;
        QTest::newRow("connected since the dial") << false << true << false;
    }
    void refused_message_only_before_connection_and_login() {
        QFETCH(bool, was_logged);
        QFETCH(bool, connected_first);
        QFETCH(bool, shown);
        Rig rig(true);
        rig.session_state().was_logged = was_logged;
        if (connected_first) {
            rig.fake->set_state(Transport::STATUS_CONNECTED);
            rig.frame();
        }
        rig.fake->set_state(Transport::STATUS_REFUSED);
        rig.frame();
        const QString text =
            "The secure connection failed. This client may not match the server's build. "
            "Get the newest build where you got this one.";
        bool seen = false;
        // Looks through all recorded statuses, because other lines may come before or after the
        // message in the same frame.
        for (const Status& s : rig.landing) seen = seen || (s.text == text && s.bad);
        QCOMPARE(seen, shown);
        QCOMPARE(rig.connection_state().tls_failed, shown);
        // The refusal counts as down: a redial follows.
        QCOMPARE(rig.fake->opens(), 2);
    }

    void full_waits_data() {
        QTest::addColumn<QString>("scope");
        QTest::addColumn<double>("retry");
        QTest::addColumn<QList<double>>("low");   // successive waits with the lowest jitter
        QTest::addColumn<QList<double>>("high");  // and with the highest
        // The low row fits the larger of retry and 5, 10, 20, 40, 80 s, held to 60: 15, 15, 20,
        // 40, 60, 60. The high row is 1.3 times that, with the cap applied last: 15 becomes 19.5
        // and 40 becomes 52, but 60 stays 60.
        QTest::newRow("server 15") << "server" << 15.0 << QList<double>{15, 15, 20, 40, 60, 60}
                                   << QList<double>{19.5, 19.5, 26, 52, 60, 60};
        QTest::newRow("retry 100 counts as 60") << "server" << 100.0 << QList<double>{60} << QList<double>{60};
        // The 1 s that is left of the retry is below the first step of 5 s, so 5 s is used, or 6.5
        // s with the highest jitter.
        QTest::newRow("retry 0 counts as 1") << "server" << 0.0 << QList<double>{5} << QList<double>{6.5};
        // A limit on the address takes a wait between 3 and 5 s, whatever the server's retry says,
        // and it does not grow with repeats.
        QTest::newRow("address") << "address" << 15.0 << QList<double>{3, 3} << QList<double>{5, 5};
    }
    void full_waits() {
        QFETCH(QString, scope);
        QFETCH(double, retry);
        QFETCH(QList<double>, low);
        QFETCH(QList<double>, high);
        for (int pass = 0; pass < 2; ++pass) {
            // A new Root for each pass, because the wait grows with the number of full replies in
            // a row and has to start over.
            Root root;
            root.connection()->jitter = [pass](double lo, double hi) { return pass ? hi : lo; };
            const QList<double>& want = pass ? high : low;
            for (double w : want) {
                root.connection()->_on_full({{"type", "full"}, {"scope", scope}, {"retry", retry}});
                const ConnectionState& s = root.connection()->state;
                QVERIFY2(std::abs(s.full_left - w) < 1e-9, qPrintable(QString("%1 vs %2").arg(s.full_left).arg(w)));
                // The shown countdown and the wait before the redial start equal, so the text
                // reaches its end when the dial goes out.
                QCOMPARE(s.retry_wait, s.full_left);
            }
        }
    }

    void full_wait_counts_down_then_redials() {
        Rig rig(true);
        rig.factor = 0.0;
        rig.fake->set_state(Transport::STATUS_CONNECTED);
        rig.frame();
        // No scope is given, and the reply counts as "server". Its retry of 3 is below the first
        // step of 5 s, and factor 0 takes the lowest jitter, so the wait is exactly 5 s.
        rig.conn()._on_full({{"type", "full"}, {"retry", 3}});
        QVERIFY(rig.printed("NET full server"));
        // The client hangs up itself on a full reply and does not wait for the server to close.
        QCOMPARE(rig.fake->status(), Transport::STATUS_NONE);
        QVERIFY(!rig.connection_state().was_connected);
        // 0.2 s of the 5 s are left here, so no redial yet; the next 0.4 s bring it.
        rig.run(4.8, 0.1);
        QCOMPARE(rig.fake->opens(), 1);
        rig.run(0.4, 0.1);
        QCOMPARE(rig.fake->opens(), 2);
        QStringList full;
        for (const QString& t : rig.hud) {
            if (t.startsWith("Server full")) full.append(t);
        }
        // Whole seconds rounded up, each shown once.
        QCOMPARE(full, (QStringList{"Server full, retrying in 5 s.", "Server full, retrying in 4 s.",
                                    "Server full, retrying in 3 s.", "Server full, retrying in 2 s.",
                                    "Server full, retrying in 1 s."}));
        bool bad = false;
        for (const Status& s : rig.landing) bad = bad || (s.text == "Server full, retrying in 5 s." && s.bad);
        QVERIFY(bad);
        QCOMPARE(rig.connection_state().full_left, 0.0);
    }

    // ---------------------------------------------------------------- latency

    void latency_average_and_text() {
        Rig rig;
        Root& r = *rig.root;
        Connection& c = rig.conn();
        ConnectionState& s = c.state;
        rig.fake->set_state(Transport::STATUS_CONNECTED);
        rig.frame();
        // Probes depend on an accepted session and not just on an open connection, so the flag is
        // set by hand to let the first one go.
        r.session()->state.session_ok = true;
        rig.frame();
        // The probe goes in the first frame of the session, then every 2 s.
        auto probes = [&] { return rig.fake->sent().filter("\"op\":\"latency\"").size(); };
        QCOMPARE(probes(), 1);
        rig.run(2.1, 0.1);
        QCOMPARE(probes(), 2);
        // Dates the probe back by the wanted trip. The clock stands still between frames, so the
        // measured trip is exact.
        const auto reply = [&](qint64 trip) {
            c.on_latency({{"type", "latency"}, {"t", engine::now_msec() - trip}, {"now", 1.7e9}});
        };
        reply(100);
        QCOMPARE(r.latency_ms(), 100.0);
        reply(200);
        // A new sample weighs 0.3 against the old average: 0.7 * 100 + 0.3 * 200 = 130.
        QCOMPARE(r.latency_ms(), 130.0);
        // One millisecond over the cap, so it is dropped and the average stays.
        reply(5001);
        QCOMPARE(r.latency_ms(), 130.0);
        // Back to no measurement, so that the next sample is taken whole. 5000 is still allowed:
        // the cap itself counts as good.
        s.latency_ms = -1;
        reply(5000);
        QCOMPARE(r.latency_ms(), 5000.0);
        // A reply read in the frame after a pause of half a second is not used.
        s.latency_ms = 100;
        // After such a long frame the reply may have lain unread, and its trip would include the
        // client's own pause.
        rig.frame(0.6);
        QVERIFY(s.latency_stalled);
        reply(150);
        QCOMPARE(r.latency_ms(), 100.0);
        // Shown rounded as 250 but without the mark, because the warning compares the exact value
        // with 250.
        s.latency_ms = 249.6;
        QCOMPARE(c._latency_text(), QString::fromUtf8("  \u00B7  250 ms"));
        s.latency_ms = 250.0;
        QCOMPARE(c._latency_text(), QString::fromUtf8("  \u00B7  ! 250 ms"));
        rig.fake->set_state(Transport::STATUS_NONE);
        // Without a connection the tick forgets the average, and the text goes empty instead of
        // showing an old figure.
        r._latency_tick(0.05);
        QCOMPARE(r.latency_ms(), -1.0);
        QCOMPARE(c._latency_text(), QString());
    }

    // ---------------------------------------------------------------- game log

    void log_rows_merge_runs() {
        Root root;
        auto* journal = new OpenJournal;
        // The root's hook owns the journal from here on; the plain pointer is for reading it while
        // the root lives.
        root.hooks.journal.reset(journal);
        Connection& c = *root.connection();
        for (int i = 0; i < 3; ++i) c._note_local("same");
        c._note_error("boom");
        c._note_local("same");
        // Newest first. Only neighbours merge: the error between them keeps the last "same" apart
        // from the three before it.
        QCOMPARE(journal->rows, (QList<LogRow>{{"same", 1, false}, {"boom", 1, true}, {"same", 3, false}}));
        // 30 rows at most, newest first, after merging.
        for (int i = 0; i < 40; ++i) c._note_local(QString("n%1").arg(i));
        QCOMPARE(journal->rows.size(), 30);
        QCOMPARE(journal->rows.first().text, QString("n39"));
    }

    void log_keeps_sixty_and_prunes_marks() {
        Root root;
        Connection& c = *root.connection();
        c._note_error("first");
        // The error and these 59 lines fill the history to exactly 60, so nothing has been dropped
        // yet.
        for (int i = 0; i < 59; ++i) c._note_local(QString("line %1").arg(i));
        QCOMPARE(c.game_log.history.size(), 60);
        QVERIFY(c.game_log.errors.contains("first"));
        // The 61st line pushes out the oldest one, and the error mark for it must go as well, or
        // the set of marks would grow without end.
        c._note_local("line 59");
        QCOMPARE(c.game_log.history.size(), 60);
        QCOMPARE(c.game_log.history.first(), QString("line 0"));
        QVERIFY(!c.game_log.errors.contains("first"));
        // An empty line is not taken into the history, even when it is reported as an error.
        c._mark_log_error("", true);
        QCOMPARE(c.game_log.history.size(), 60);
        QVERIFY(!c.game_log.history.contains(""));
    }

    void log_takes_new_server_lines() {
        Root root;
        auto* journal = new OpenJournal;
        root.hooks.journal.reset(journal);
        Connection& c = *root.connection();
        // Puts a whole new server log into the snapshot and syncs it, as the server sends its
        // recent lines again and not just the new ones.
        const auto server = [&](const QStringList& lines) {
            engine::Array log;
            for (const QString& l : lines) log.append(l);
            root.snap.insert("log", log);
            c._sync_log(false);
        };
        server({"a", "b", "Skill XP: +5 Gunnery"});
        QCOMPARE(c.game_log.history, (QStringList{"a", "b", "Skill XP: +5 Gunnery"}));
        QVERIFY(journal->notices.isEmpty());  // lines already there at the start raise no notice
        // The last two known lines open this log, so just "d" is new. The repeated XP line must
        // not be added or announced again.
        server({"b", "Skill XP: +5 Gunnery", "d"});
        QCOMPARE(c.game_log.history.mid(3), QStringList{"d"});
        server({"b", "Skill XP: +5 Gunnery", "d"});
        server({"b", "Skill XP: +5 Gunnery", "d"});
        QCOMPARE(c.game_log.history.size(), 4);
        // Nothing here overlaps with the lines seen before, so both are new, and the XP line among
        // them raises the notice.
        server({"x", "Skill XP: +7 Piloting"});
        QCOMPARE(c.game_log.history.mid(4), (QStringList{"x", "Skill XP: +7 Piloting"}));
        QCOMPARE(journal->notices, QStringList{"Skill XP: +7 Piloting"});
    }

    // A change that the unread settings file drops is told once on the status line.
    void unreadable_settings_drop_is_told_once() {
        {
            QFile f(settings_file());
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // The last line is no valid setting, which makes the whole load fail. From then on
            // changes are not kept for saving.
            f.write("[login]\nname=\"Ann\"\nnot a setting\n");
        }
        restart_settings();
        QVERIFY(settings_->load_failed());
        Rig rig;
        // The failed load by itself does not reach the status line; the warning comes with the
        // first change that is lost.
        QVERIFY(rig.hud.isEmpty());
        for (const char* name : {"Bo", "Cy"}) {
            engine::settings().set(Connection::NAME, engine::Var(QString::fromLatin1(name)));
            // Nothing is left waiting to be written: the change is dropped, not put off.
            QVERIFY(!settings_->pending());
        }
        QCOMPARE(rig.hud.count(engine::Settings::LOAD_WARNING), 1);
    }

    // The lines taken from a second log are those after the longest run that ends the first
    // log and starts the second.
    void log_overlap_data() {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("added");
        QTest::newRow("shifted by one") << QStringList{"a", "b", "c"} << QStringList{"b", "c", "d"} << QStringList{"d"};
        QTest::newRow("unchanged") << QStringList{"a", "b"} << QStringList{"a", "b"} << QStringList{};
        // "a" is in both logs but does not end the first one, so it is no overlap and both lines
        // count as new.
        QTest::newRow("nothing shared") << QStringList{"a", "b"} << QStringList{"c", "a"} << QStringList{"c", "a"};
        // Runs of one, two and three lines would all fit. Taking the shortest would add "a", "a",
        // "b", though the two lines "a" are already known.
        QTest::newRow("repeats: longest run wins")
            << QStringList{"x", "a", "a", "a"} << QStringList{"a", "a", "a", "b"} << QStringList{"b"};
        // A search from the front matches "a", "b", "a" and then fails on "b" against "c". It has
        // to fall back to the shorter match and still find the same three lines at the end.
        QTest::newRow("periodic, falls back")
            << QStringList{"a", "b", "a", "b", "a"} << QStringList{"a", "b", "a", "c"} << QStringList{"c"};
        QTest::newRow("prefix inside, not at the end")
            << QStringList{"a", "b", "x"} << QStringList{"a", "b", "c"} << QStringList{"a", "b", "c"};
        QTest::newRow("longer after") << QStringList{"q", "a"} << QStringList{"a", "b", "c", "d"} << QStringList{"b", "c", "d"};
        QTest::newRow("shorter after") << QStringList{"a", "b", "c", "d"} << QStringList{"d"} << QStringList{};
        QTest::newRow("emptied") << QStringList{"a"} << QStringList{} << QStringList{};
    }
    void log_overlap() {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(QStringList, added);
        Root root;
        root.hooks.journal.reset(new OpenJournal);
        Connection& c = *root.connection();
        const auto server = [&](const QStringList& lines) {
            engine::Array log;
            for (const QString& l : lines) log.append(l);
            root.snap.insert("log", log);
            c._sync_log(false);
        };
        server(before);
        // Both logs together stay far below the 60 lines that the history keeps, so nothing is
        // dropped and the lines after this index are exactly the added ones.
        const qsizetype start = c.game_log.history.size();
        server(after);
        QCOMPARE(c.game_log.history.mid(start), added);
    }

    // A huge server log is read only by its newest lines, and each pass costs little.
    void log_server_lines_bounded() {
        Root root;
        auto* journal = new OpenJournal;
        root.hooks.journal.reset(journal);
        Connection& c = *root.connection();
        engine::Array log;
        for (int i = 0; i < 60000; ++i) log.append(QStringLiteral("same"));
        root.snap.insert("log", log);
        c._sync_log(false);
        // Of the 60000 lines, only the newest up to the cap are remembered for the next
        // comparison.
        QCOMPARE(c.game_log.server_seen.size(), qsizetype(Connection::LOG_SERVER_MAX));
        // The history keeps 60 of the equal lines, and they merge into a single row.
        QCOMPARE(journal->rows, (QList<LogRow>{{"same", 60, false}}));
        // The worst case of a plain search: every line equal but the last one.
        log.last() = QStringLiteral("other");
        root.snap.insert("log", log);
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < 20; ++i) c._sync_log(false);
        // 20 passes in 500 ms leave 25 ms for each, which a search that compares each line with
        // all the others would be likely to miss.
        QVERIFY2(clock.elapsed() < 500, qPrintable(QString::number(clock.elapsed())));
        // The count of 1 also shows that the 19 further passes over the same log did not add the
        // line again.
        QCOMPARE(journal->rows.first(), (LogRow{"other", 1, false}));
    }
};

QTEST_MAIN(TstRootConnection)
#include "tst_root_connection.moc"
