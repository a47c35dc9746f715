// The scripted peer as the client sees it: plain, TLS and WebSocket links, the zlib switch,
// fault injection, scripts and the standalone program.

#include "scripted_peer.h"
#include "test_cert.h"

#include "engine/inflater.h"
#include "engine/json.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QWebSocket>

#include <memory>

using engine::Dict;
using engine::Var;
using Mode = ScriptedPeer::Mode;

namespace {

const int WAIT_MS = 5000;  // upper bound only; every wait ends as soon as its condition holds

QString world_path() {
    return QStringLiteral(CORVAN_SOURCE_DIR "/tests/fixtures/world.json");
}

// What the client's transport does with incoming bytes: lines up to the marker, then one
// zlib stream of lines.
struct Reader {
    // Before the switch this holds plain bytes that have no newline yet, and after it inflated
    // text that has none yet. Either way it is the unfinished tail, which close_mid_line inspects
    // directly.
    QByteArray buf;
    // Null until the marker line arrives. Its presence is the only record of the switch, so it
    // must not be created earlier.
    std::unique_ptr<engine::Inflater> inflater;
    // Set when the inflater refuses a chunk, and nothing in Reader clears it again.
    bool broke = false;
    // Complete lines without their newline, whether or not they parse. Only those that parse as a
    // JSON object also go into lines, so the two counts differ after a bad line. The marker is in
    // neither.
    QList<QByteArray> raw_lines;
    QList<Dict> lines;

    bool switched() const { return inflater != nullptr; }

    void feed(const QByteArray& bytes) {
        if (inflater) {
            inflate(bytes);
            return;
        }
        buf += bytes;
        qsizetype nl;
        // A chunk may end anywhere: after "a\nb" the line "a" is delivered and "b" waits in buf
        // for its newline.
        while (!inflater && (nl = buf.indexOf('\n')) >= 0) {
            const QByteArray line = buf.left(nl);
            buf.remove(0, nl + 1);
            auto obj = engine::json::parse_object(line);
            // The quoted word alone is not enough, since a guest request also has a "deflate" key.
            // Only an object whose type is deflate is the marker.
            if (line.contains("\"deflate\"") && obj && obj->get_text(QStringLiteral("type")) == QLatin1String("deflate")) {
                inflater = std::make_unique<engine::Inflater>();
                // Bytes behind the marker in the same chunk already belong to the zlib stream.
                // They are taken out and inflated, and buf is emptied because from here on it
                // holds inflated text only.
                const QByteArray rest = buf;
                buf.clear();
                inflate(rest);
                return;
            }
            deliver(line);
        }
    }

    void inflate(const QByteArray& bytes) {
        // The marker may be the last thing in its chunk, which leaves nothing to inflate yet.
        if (bytes.isEmpty())
            return;
        QByteArray out;
        // On failure the output of this chunk is dropped, so no line from a damaged chunk reaches
        // lines.
        if (!inflater->feed(bytes, out)) {
            broke = true;
            return;
        }
        buf += out;
        qsizetype nl;
        while ((nl = buf.indexOf('\n')) >= 0) {
            deliver(buf.left(nl));
            buf.remove(0, nl + 1);
        }
    }

    void deliver(const QByteArray& line) {
        raw_lines.append(line);
        if (auto obj = engine::json::parse_object(line))
            lines.append(*obj);
    }

    // Searches in order of arrival, so a repeated type gives its earliest line. An empty Dict
    // means there was none, and has() relies on that.
    Dict first(const QString& type) const {
        for (const Dict& d : lines)
            if (d.get_text(QStringLiteral("type")) == type)
                return d;
        return Dict();
    }
    bool has(const QString& type) const { return !first(type).empty(); }
};

struct Frame {
    bool binary;
    bool after_switch;  // the reader had switched before this frame arrived
};

// A test client over any of the three links.
class Client : public QObject {
public:
    // Serves both plain and TLS links. After open() exactly one of tcp and ws is set, and the
    // client owns it as its QObject parent.
    QSslSocket* tcp = nullptr;
    QWebSocket* ws = nullptr;
    Reader reader;
    QList<Frame> frames;
    QList<QSslError> ssl_errors;
    // Set by the socket's signal once the TLS handshake is done. It stays false on plain and
    // WebSocket links.
    bool encrypted = false;
    bool closed = false;
    bool tls = false;
    // Counts arrivals, not bytes: one for each readyRead or WebSocket message. The split test uses
    // it to see many small deliveries, the stall test to see none.
    int reads = 0;

    // Only starts the connection, so callers wait for ready() or for the peer's signal. The trust
    // and name arguments matter in TLS mode alone.
    void open(Mode mode, quint16 port, const QSslCertificate& trust = QSslCertificate(), const QString& name = QStringLiteral("corvan")) {
        if (mode == Mode::Ws) {
            ws = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
            connect(ws, &QWebSocket::textMessageReceived, this, [this](const QString& t) {
                QByteArray b = t.toUtf8();
                // A text message stands for a whole line and may lack its newline, but Reader cuts
                // lines at newlines only. Binary messages are passed on untouched, as an added
                // byte would damage the zlib stream.
                if (!b.endsWith('\n'))
                    b += '\n';
                // Recorded before take(), so the frame that carries the marker still counts as
                // sent before the switch.
                frames.append({false, reader.switched()});
                take(b);
            });
            connect(ws, &QWebSocket::binaryMessageReceived, this, [this](const QByteArray& b) {
                frames.append({true, reader.switched()});
                take(b);
            });
            connect(ws, &QWebSocket::disconnected, this, [this] { closed = true; });
            ws->open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(port)));
            return;
        }
        tcp = new QSslSocket(this);
        connect(tcp, &QIODevice::readyRead, this, [this] { take(tcp->readAll()); });
        connect(tcp, &QAbstractSocket::disconnected, this, [this] { closed = true; });
        connect(tcp, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
            // A failed handshake counts as closed too, because such a link may never have been up.
            // Other socket errors leave the flag alone.
            if (e == QAbstractSocket::RemoteHostClosedError || e == QAbstractSocket::SslHandshakeFailedError)
                closed = true;
        });
        if (mode == Mode::Plain) {
            // An SSL socket that never starts encryption behaves as an ordinary TCP socket, so one
            // class covers both links.
            tcp->connectToHost(QHostAddress(QHostAddress::LocalHost), port);
            return;
        }
        tls = true;
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        // This replaces the system's authorities, so the given certificate is the only one the
        // client trusts.
        conf.setCaCertificates({trust});
        conf.setPeerVerifyMode(QSslSocket::VerifyPeer);
        tcp->setSslConfiguration(conf);
        connect(tcp, &QSslSocket::encrypted, this, [this] { encrypted = true; });
        connect(tcp, &QSslSocket::sslErrors, this, [this](const QList<QSslError>& e) { ssl_errors += e; });
        // Connects by address but checks the certificate against name, so a test can ask for a
        // wrong name without any name lookup. No handler ignores SSL errors, so a failed check
        // ends the handshake.
        tcp->connectToHostEncrypted(QStringLiteral("127.0.0.1"), port, name);
    }

    bool ready() const {
        if (ws)
            return ws->state() == QAbstractSocket::ConnectedState;
        // A TLS socket reports the connected state before its handshake is over, hence the extra
        // test of encrypted.
        return tcp && tcp->state() == QAbstractSocket::ConnectedState && (!tls || encrypted);
    }

    // Requests go out as plain JSON even after the switch; only what the peer sends is compressed.
    // A WebSocket message marks its own end, while the stream links need the newline.
    void send(const Dict& line) {
        const QByteArray text = engine::json::write(Var(line));
        if (ws)
            ws->sendTextMessage(QString::fromUtf8(text));
        else
            tcp->write(text + '\n');
    }

private:
    void take(const QByteArray& b) {
        ++reads;
        reader.feed(b);
    }
};

// The deflate field asks the peer for the compressed stream. Tests that need the switch send this
// request and wait for the snapshot.
Dict guest_request() {
    return Dict{{"op", "guest"}, {"protocol", 10}, {"version", "0.9.3-alpha"}, {"platform", "desktop"},
                {"ship_cache", true}, {"deflate", true}};
}

}  // namespace

// Each test builds its own peer and clients, so faults and sessions do not leak from one to the
// next. What they share is the temporary directory and the certificate made from it in
// initTestCase.
class TestPeer : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // The peer's TLS identity, and also the certificate the clients trust, so a matching pair
    // needs no separate authority.
    TestCert cert_;

    // A peer with the world, listening in the given mode.
    std::unique_ptr<ScriptedPeer> start(Mode mode) {
        auto peer = std::make_unique<ScriptedPeer>();
        QString error;
        // The QtTest macros return without a value and cannot be used in a function that returns
        // one. A broken fixture therefore stops the whole program here.
        if (!peer->load_world(world_path(), &error))
            qFatal("world: %s", qPrintable(error));
        // The identity has to be in place before listen(), so that the first TLS connection
        // already finds it.
        if (mode == Mode::Tls)
            peer->set_identity(cert_.cert, cert_.key);
        // Port 0 lets the system pick a free port, which the tests then read from peer->port().
        if (!peer->listen(mode, 0, &error))
            qFatal("listen: %s", qPrintable(error));
        return peer;
    }

private Q_SLOTS:
    // QtTest runs this before the first test, and a failure here skips all the others.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        cert_ = TestCert::make(dir_.path());
        QVERIFY2(cert_.ok(), qPrintable(cert_.error));
        QVERIFY(QSslSocket::supportsSsl());
    }

    // Crosses the three links with whole and byte-at-a-time writes. The mode travels as an int and
    // is cast back in the test.
    void login_switches_to_stream_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("split");
        QTest::newRow("plain") << int(Mode::Plain) << false;
        QTest::newRow("plain single bytes") << int(Mode::Plain) << true;
        QTest::newRow("tls") << int(Mode::Tls) << false;
        QTest::newRow("tls single bytes") << int(Mode::Tls) << true;
        QTest::newRow("ws") << int(Mode::Ws) << false;
        QTest::newRow("ws single bytes") << int(Mode::Ws) << true;
    }

    void login_switches_to_stream() {
        QFETCH(int, mode);
        QFETCH(bool, split);
        auto peer = start(Mode(mode));
        // Set before the client connects, so the marker and the start of the zlib stream are split
        // as well.
        peer->faults().split_bytes = split;
        // A spy records only what is emitted after it was made, so it must exist before the client
        // connects.
        QSignalSpy opened(peer.get(), &ScriptedPeer::session_opened);
        Client c;
        c.open(Mode(mode), peer->port(), cert_.cert);
        // The two ends finish connecting independently. The client must be ready to send, and the
        // signal must have come because its first argument is the session id.
        QTRY_VERIFY_WITH_TIMEOUT(c.ready() && opened.size() == 1, WAIT_MS);
        const int session = opened.at(0).at(0).toInt();

        c.send(Dict{{"op", "hello"}});
        c.send(guest_request());
        QTRY_VERIFY_WITH_TIMEOUT(c.reader.has(QStringLiteral("snap")), WAIT_MS);
        QVERIFY(c.reader.switched());
        QVERIFY(!c.reader.broke);
        QVERIFY(peer->is_deflating(session));

        // The hello came plain, before the marker; the marker itself is no line. The world's
        // timed lines may follow the snapshot while a byte-at-a-time stream still runs.
        QVERIFY(c.reader.lines.size() >= 2);
        const Dict hello = c.reader.lines.at(0);
        QCOMPARE(hello.get_text("type"), QStringLiteral("hello"));
        QVERIFY(hello.value("now").is_int());
        // Both ends run on the same machine, so the clocks agree. The five seconds leave room for
        // a slow run.
        QVERIFY(qAbs(hello.get_int("now") - QDateTime::currentSecsSinceEpoch()) < 5);
        QVERIFY(!hello.get_text("motd").isEmpty());
        QVERIFY(hello.value("content").is_dict());

        // Taken by position and not with first(), which also proves that nothing came between the
        // hello and the snapshot.
        const Dict snap = c.reader.lines.at(1);
        QCOMPARE(snap.get_text("type"), QStringLiteral("snap"));
        QCOMPARE(snap.get_text("name"), QStringLiteral("Vessa Kade"));
        // These figures depend on world.json, which the peer has loaded, so a change to that
        // fixture may need a change here.
        QCOMPARE(snap.get_array("ships").size(), 4);
        const Dict ship = snap.get_array("ships").at(0).dict();
        QCOMPARE(ship.get_int("id"), 101);
        QCOMPARE(ship.get_array("cell"), (engine::Array{12, 9}));
        QVERIFY(ship.value("fitted").is_array());
        QCOMPARE(snap.get_dict("region").get_text("band"), QStringLiteral("disputed"));

        // Later batches run on the same stream: a request's echo and a line the test pushes.
        c.send(Dict{{"op", "latency"}, {"t", 4242}});
        QTRY_VERIFY_WITH_TIMEOUT(c.reader.has(QStringLiteral("latency")), WAIT_MS);
        QCOMPARE(c.reader.first(QStringLiteral("latency")).get_int("t"), 4242);
        // The reader has switched by now and no longer looks for a marker, so a line that mentions
        // the word is delivered like any other.
        QVERIFY(peer->send(session, Dict{{"type", "chat"}, {"text", "deflate is just a word here"}}));
        QTRY_VERIFY_WITH_TIMEOUT(c.reader.has(QStringLiteral("chat")), WAIT_MS);
        QVERIFY(!c.reader.broke);
        // An empty buffer shows that the last line was complete and nothing trailed it.
        QVERIFY(c.reader.buf.isEmpty());

        QCOMPARE(peer->requests(QStringLiteral("guest")).size(), 1);
        QVERIFY(peer->requests(QStringLiteral("guest")).at(0).get_bool("deflate"));

        if (split)
            QVERIFY2(c.reads > 20, "single-byte writes arrived in few reads");
        if (Mode(mode) == Mode::Ws && !split) {
            // Text frames before the switch, binary frames after it.
            QVERIFY(!c.frames.isEmpty());
            // The marker's own frame has after_switch false and must be text; the next one has it
            // true and must be binary.
            for (const Frame& f : c.frames)
                QCOMPARE(f.binary, f.after_switch);
            // Without this the loop above would also pass if no frame had come after a switch.
            QVERIFY(c.frames.last().binary);
        }
        // Single bytes travel as binary frames from the start, even before the switch, so the text
        // and binary rule does not apply to this row.
        if (Mode(mode) == Mode::Ws && split) {
            for (const Frame& f : c.frames)
                QVERIFY(f.binary);
        }
    }

    void stream_faults_data() {
        QTest::addColumn<QString>("fault");
        QTest::newRow("corrupt stream") << QStringLiteral("corrupt");
        QTest::newRow("garbage after switch") << QStringLiteral("garbage");
        QTest::newRow("raw garbage after switch") << QStringLiteral("raw");
    }

    void stream_faults() {
        QFETCH(QString, fault);
        auto peer = start(Mode::Plain);
        QSignalSpy opened(peer.get(), &ScriptedPeer::session_opened);
        Client c;
        c.open(Mode::Plain, peer->port());
        QTRY_VERIFY_WITH_TIMEOUT(opened.size() == 1, WAIT_MS);
        const int session = opened.at(0).at(0).toInt();
        c.send(guest_request());
        // The fault is set only after the snapshot has come through the stream, so any break seen
        // later is due to the fault.
        QTRY_VERIFY_WITH_TIMEOUT(c.reader.has(QStringLiteral("snap")), WAIT_MS);
        QVERIFY(!c.reader.broke);

        if (fault == QLatin1String("corrupt"))
            peer->faults().corrupt_stream = true;
        else if (fault == QLatin1String("garbage"))
            peer->faults().garbage = true;
        // Raw bytes go out as they are, with no fault flag set. The other two faults need an
        // ordinary line to act on, and that line must not reach the reader.
        if (fault == QLatin1String("raw"))
            QVERIFY(peer->send_raw(session, ScriptedPeer::garbage_bytes()));
        else
            QVERIFY(peer->send(session, Dict{{"type", "chat"}, {"text", "lost"}}));
        QTRY_VERIFY_WITH_TIMEOUT(c.reader.broke, WAIT_MS);
        QVERIFY(!c.reader.has(QStringLiteral("chat")));
        // One-shot faults clear themselves.
        QVERIFY(!peer->faults().corrupt_stream);
        QVERIFY(!peer->faults().garbage);
    }

    void garbage_before_switch_is_a_bad_line() {
        auto peer = start(Mode::Plain);
        QSignalSpy opened(peer.get(), &ScriptedPeer::session_opened);
        Client c;
        c.open(Mode::Plain, peer->port());
        QTRY_VERIFY_WITH_TIMEOUT(opened.size() == 1, WAIT_MS);
        const int session = opened.at(0).at(0).toInt();
        // The fault acts on the next line only: the first chat is replaced and the second goes out
        // unchanged.
        peer->faults().garbage = true;
        QVERIFY(peer->send(session, Dict{{"type", "chat"}, {"text", "replaced"}}));
        QVERIFY(peer->send(session, Dict{{"type", "chat"}, {"text", "kept"}}));
        QTRY_VERIFY_WITH_TIMEOUT(c.reader.has(QStringLiteral("chat")), WAIT_MS);
        // The garbage still ends as a line of its own, so two raw lines arrive but only one
        // parses. Before the switch bad bytes cost one line and leave the link usable.
        QCOMPARE(c.reader.raw_lines.size(), 2);
        QVERIFY(!engine::json::parse_object(c.reader.raw_lines.at(0)));
        QCOMPARE(c.reader.lines.size(), 1);
        QCOMPARE(c.reader.lines.at(0).get_text("text"), QStringLiteral("kept"));
    }

    void close_mid_line_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("deflate");
        QTest::addColumn<bool>("split");
        QTest::newRow("plain") << int(Mode::Plain) << false << false;
        QTest::newRow("plain after switch") << int(Mode::Plain) << true << false;
        QTest::newRow("plain single bytes") << int(Mode::Plain) << true << true;
        QTest::newRow("ws") << int(Mode::Ws) << false << false;
        QTest::newRow("ws single bytes") << int(Mode::Ws) << false << true;
        QTest::newRow("tls") << int(Mode::Tls) << false << false;
    }

    void close_mid_line() {
        QFETCH(int, mode);
        QFETCH(bool, deflate);
        QFETCH(bool, split);
        auto peer = start(Mode(mode));
        peer->faults().split_bytes = split;
        QSignalSpy opened(peer.get(), &ScriptedPeer::session_opened);
        Client c;
        c.open(Mode(mode), peer->port(), cert_.cert);
        QTRY_VERIFY_WITH_TIMEOUT(c.ready() && opened.size() == 1, WAIT_MS);
        const int session = opened.at(0).at(0).toInt();
        if (deflate) {
            c.send(guest_request());
            QTRY_VERIFY_WITH_TIMEOUT(c.reader.has(QStringLiteral("snap")), WAIT_MS);
        }
        // The count so far includes the login's lines when the row uses deflate, so it is compared
        // with itself and not with zero.
        const int before = c.reader.raw_lines.size();
        const Dict line{{"type", "chat"}, {"text", "a line long enough to be cut in the middle"}};
        peer->faults().close_mid_line = true;
        QVERIFY(peer->send(session, line));
        QTRY_VERIFY_WITH_TIMEOUT(c.closed, WAIT_MS);
        // The cut line must not count as complete. On WebSocket this also means that the half
        // cannot come as a text frame, since Client would add a newline and deliver it.
        QCOMPARE(c.reader.raw_lines.size(), before);
        QVERIFY(!c.reader.broke);
        const QByteArray full = engine::json::write(Var(line));
        // Together these three checks say that buf holds a true beginning of the line: not empty,
        // shorter than the whole, and equal as far as it goes. After the switch buf is inflated
        // text, so the same comparison holds.
        QVERIFY(!c.reader.buf.isEmpty());
        QVERIFY(c.reader.buf.size() < full.size());
        QVERIFY(full.startsWith(c.reader.buf));
        QTRY_VERIFY_WITH_TIMEOUT(peer->sessions().isEmpty(), WAIT_MS);
    }

    void stall_keeps_the_link_silent() {
        auto peer = start(Mode::Plain);
        QSignalSpy opened(peer.get(), &ScriptedPeer::session_opened);
        QSignalSpy got(peer.get(), &ScriptedPeer::line_received);
        Client c;
        c.open(Mode::Plain, peer->port());
        QTRY_VERIFY_WITH_TIMEOUT(opened.size() == 1, WAIT_MS);
        const int session = opened.at(0).at(0).toInt();
        peer->faults().stall = true;
        c.send(Dict{{"op", "hello"}});
        // A stalled peer still reads and reports requests, so this proves that the hello arrived
        // and was left unanswered.
        QTRY_VERIFY_WITH_TIMEOUT(got.size() == 1, WAIT_MS);
        // While stalled, send() reports false and nothing is written.
        QVERIFY(!peer->send(session, Dict{{"type", "chat"}}));
        // Silence has no condition to wait for, so this pause has a fixed length and always takes
        // its full time.
        QTest::qWait(200);
        QCOMPARE(c.reads, 0);
        QVERIFY(!c.closed);
        QVERIFY(peer->is_open(session));
        // The signal carries the session id first and then the parsed request as a Var.
        QCOMPARE(got.at(0).at(0).toInt(), session);
        QCOMPARE(got.at(0).at(1).value<Var>().get_text("op"), QStringLiteral("hello"));

        // Once the stall ends the same link answers again.
        peer->faults().stall = false;
        // A new hello is sent, so the test does not depend on what becomes of the one that was
        // stalled.
        c.send(Dict{{"op", "hello"}});
        QTRY_VERIFY_WITH_TIMEOUT(c.reader.has(QStringLiteral("hello")), WAIT_MS);
    }

    // Each row breaks one condition and keeps the other: a foreign certificate under the right
    // name, then the right certificate under a wrong name.
    void tls_refuses_untrusted_data() {
        QTest::addColumn<bool>("other_cert");
        QTest::addColumn<QString>("name");
        QTest::newRow("another certificate") << true << QStringLiteral("corvan");
        QTest::newRow("another name") << false << QStringLiteral("elsewhere");
    }

    void tls_refuses_untrusted() {
        QFETCH(bool, other_cert);
        QFETCH(QString, name);
        TestCert trusted = cert_;
        if (other_cert) {
            trusted = TestCert::make(dir_.path(), QStringLiteral("other"));
            QVERIFY2(trusted.ok(), qPrintable(trusted.error));
            QVERIFY(trusted.cert != cert_.cert);
        }
        auto peer = start(Mode::Tls);
        QSignalSpy opened(peer.get(), &ScriptedPeer::session_opened);
        Client c;
        c.open(Mode::Tls, peer->port(), trusted.cert, name);
        // Both are needed: the errors show why the link failed, and the unconnected state shows
        // that the client really gave up.
        QTRY_VERIFY_WITH_TIMEOUT(!c.ssl_errors.isEmpty() && c.tcp->state() == QAbstractSocket::UnconnectedState, WAIT_MS);
        QVERIFY(!c.encrypted);
        // A session is announced only after the handshake, so a refused client never appears as
        // opened.
        QCOMPARE(opened.size(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(peer->sessions().isEmpty(), WAIT_MS);
    }

    void script_replies() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("script.json"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // "$id" and "$t" take the request's values with their types, so 7 stays an integer and
        // 99.5 a float. "$who|nobody" falls back to the text after the bar because the request has
        // no such field, and a dollar sign before a space is plain text.
        f.write(R"({"greeting": [{"type": "notice", "text": "hi"}],
                    "replies": {"echo": [{"type": "echo", "id": "$id", "t": "$t", "who": "$who|nobody", "raw": "$ not a field"}],
                                "quiet": []},
                    "default": "error"})");
        f.close();

        ScriptedPeer peer;
        QString error;
        QVERIFY2(peer.load_script(path, &error), qPrintable(error));
        QVERIFY(peer.listen(Mode::Plain, 0, &error));
        QSignalSpy got(&peer, &ScriptedPeer::line_received);
        Client c;
        c.open(Mode::Plain, peer.port());
        QTRY_VERIFY_WITH_TIMEOUT(c.reader.has(QStringLiteral("notice")), WAIT_MS);

        c.send(Dict{{"op", "echo"}, {"id", 7}, {"t", 99.5}});
        c.send(Dict{{"op", "quiet"}});
        // No reply is listed for this op, so the default answers with an error that names it.
        c.send(Dict{{"op", "zap"}, {"password", "secret"}});
        // Replies come in the order of the requests on one link, so once the last answer is here
        // the earlier ones are too.
        QTRY_VERIFY_WITH_TIMEOUT(c.reader.has(QStringLiteral("error")), WAIT_MS);
        const Dict echo = c.reader.first(QStringLiteral("echo"));
        QCOMPARE(echo.get_int("id"), 7);
        QCOMPARE(echo.get_float("t"), 99.5);
        QCOMPARE(echo.get_text("who"), QStringLiteral("nobody"));
        QCOMPARE(echo.get_text("raw"), QStringLiteral("$ not a field"));
        const Dict err = c.reader.first(QStringLiteral("error"));
        QCOMPARE(err.get_text("op"), QStringLiteral("zap"));
        QVERIFY(!err.get_text("error").isEmpty());
        QCOMPARE(c.reader.lines.size(), 3);  // notice, echo, error: "quiet" got nothing

        QCOMPARE(got.size(), 3);
        QCOMPARE(peer.received().size(), 3);
        // The peer keeps requests whole, password included, so tests can check what a client sent.
        // Its printed log is another matter, checked in standalone_program.
        QCOMPARE(peer.requests(QStringLiteral("zap")).at(0).get_text("password"), QStringLiteral("secret"));

        ScriptedPeer bad;
        // A reply must be a list of lines, and the default must be one of the known words; both
        // scripts break one of these rules.
        QVERIFY(!bad.apply_script(Dict{{"replies", Dict{{"x", 5}}}}, &error));
        QVERIFY(!bad.apply_script(Dict{{"default", "maybe"}}, &error));
        QVERIFY(!bad.load_world(path, &error));  // a script is no world
    }

    // A scripted login error ends the exchange: nothing after it goes out and no loop reaches
    // that session, while a login the script takes enters as before.
    void a_login_error_ends_the_exchange() {
        ScriptedPeer peer;
        QString error;
        // A key with a field and value wins over the plain op when the request matches, so the
        // wrong password gets the second list. Its snapshot after the error is there to prove that
        // it is held back.
        const Dict script = *engine::json::parse_object(R"({
            "replies": {"login": [{"type": "snap", "name": "$name"}],
                        "login.password=wrong": [{"type": "error", "op": "login", "error": "Wrong name or password.", "auth": true},
                                                 {"type": "snap", "name": "$name"}]},
            "loops": [{"every": 0.05, "lines": [[{"type": "tick"}]]}]})");
        QVERIFY2(peer.apply_script(script, &error), qPrintable(error));
        QVERIFY(peer.listen(Mode::Plain, 0, &error));
        Client refused, taken;
        refused.open(Mode::Plain, peer.port());
        taken.open(Mode::Plain, peer.port());
        QTRY_VERIFY_WITH_TIMEOUT(refused.ready() && taken.ready(), WAIT_MS);
        refused.send(Dict{{"op", "login"}, {"name", "ann"}, {"password", "wrong"}});
        taken.send(Dict{{"op", "login"}, {"name", "bob"}, {"password", "right"}});
        QTRY_VERIFY_WITH_TIMEOUT(taken.reader.has(QStringLiteral("tick")), WAIT_MS);
        QCOMPARE(taken.reader.first(QStringLiteral("snap")).get_text("name"), QStringLiteral("bob"));
        QTRY_VERIFY_WITH_TIMEOUT(refused.reader.has(QStringLiteral("error")), WAIT_MS);
        // Several ticks later the refused session still has its error alone.
        QTRY_VERIFY_WITH_TIMEOUT(taken.reader.lines.size() >= 4, WAIT_MS);
        // The other client's four lines are its snapshot and at least three ticks, so the loop had
        // time to reach this session if it were going to.
        QCOMPARE(refused.reader.lines.size(), 1);
        QVERIFY(refused.reader.first(QStringLiteral("error")).get_bool("auth"));
        QVERIFY(!refused.reader.has(QStringLiteral("snap")));
        // The same session logs in with the right password afterwards.
        refused.send(Dict{{"op", "login"}, {"name", "ann"}, {"password", "right"}});
        // A tick shows that the session now counts as logged in, as loops skip the others.
        QTRY_VERIFY_WITH_TIMEOUT(refused.reader.has(QStringLiteral("tick")), WAIT_MS);
        QCOMPARE(refused.reader.first(QStringLiteral("snap")).get_text("name"), QStringLiteral("ann"));
    }

    // Replies keyed by a whole-number field, and phases: a reply line moves the session into a
    // phase, whose own replies then come first; a login starts the first phase again.
    void phased_replies() {
        using engine::Array;
        ScriptedPeer peer;
        QString error;
        const Dict script{{"replies", Dict{{"take.ship=102", Array{Dict{{"type", "space_102"}}}},
                                           {"take", Array{Dict{{"type", "space_any"}}}},
                                           {"take.ship=102@docked", Array{Dict{{"type", "docked_102"}}}},
                                           {"dock", Array{Dict{{"peer_phase", "docked"}}, Dict{{"type", "docked"}}}},
                                           {"undock", Array{Dict{{"peer_phase", ""}}, Dict{{"type", "undocked"}}}}}},
                          {"default", "none"}};
        QVERIFY2(peer.apply_script(script, &error), qPrintable(error));
        QVERIFY(peer.listen(Mode::Plain, 0, &error));
        Client c;
        c.open(Mode::Plain, peer.port());
        // Waits for one more line and checks the newest. This works because each request here gets
        // exactly one visible answer, the phase line being kept by the peer.
        auto ask = [&c](const Dict& op, const QString& type) {
            const int before = int(c.reader.lines.size());
            c.send(op);
            QTRY_VERIFY_WITH_TIMEOUT(int(c.reader.lines.size()) > before, WAIT_MS);
            QCOMPARE(c.reader.lines.last().get_text("type"), type);
        };
        ask(Dict{{"op", "take"}, {"ship", 102}}, QStringLiteral("space_102"));
        ask(Dict{{"op", "take"}, {"ship", 103}}, QStringLiteral("space_any"));
        // The key's value is compared alike for the number 102 and the text "102".
        ask(Dict{{"op", "take"}, {"ship", QStringLiteral("102")}}, QStringLiteral("space_102"));
        ask(Dict{{"op", "dock"}}, QStringLiteral("docked"));
        ask(Dict{{"op", "take"}, {"ship", 102}}, QStringLiteral("docked_102"));
        // The docked phase has no reply for ship 104, so the lookup falls back to the plain "take"
        // that holds in any phase.
        ask(Dict{{"op", "take"}, {"ship", 104}}, QStringLiteral("space_any"));
        // An empty phase name leaves the docked phase, which the next request confirms by getting
        // the first answer again.
        ask(Dict{{"op", "undock"}}, QStringLiteral("undocked"));
        ask(Dict{{"op", "take"}, {"ship", 102}}, QStringLiteral("space_102"));
        // The phase lines themselves never go out.
        for (const Dict& line : c.reader.lines) QVERIFY(!line.contains(QStringLiteral("peer_phase")));
    }

    void standalone_program() {
        QProcess proc;
        // The program is expected beside the test binary, so it must be built into the same
        // directory.
        proc.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/corvan_peer"));
        proc.setArguments({QStringLiteral("--plain"), QStringLiteral("--port"), QStringLiteral("0"),
                           QStringLiteral("--world"), world_path()});
        proc.start();
        QVERIFY2(proc.waitForStarted(WAIT_MS), qPrintable(proc.errorString()));
        QByteArray out;
        const QRegularExpression re(QStringLiteral("PEER listening on 127\\.0\\.0\\.1:(\\d+) \\(plain\\)\\n"));
        QRegularExpressionMatch m;
        // Output may come in pieces, so each poll adds what is new and matches the whole text
        // again. The same buffer collects the log that is checked further down.
        QTRY_VERIFY_WITH_TIMEOUT((out += proc.readAllStandardOutput(), m = re.match(QString::fromUtf8(out))).hasMatch(), WAIT_MS);
        const quint16 port = quint16(m.captured(1).toUInt());
        QVERIFY(port > 0);

        Client c;
        c.open(Mode::Plain, port);
        QTRY_VERIFY_WITH_TIMEOUT(c.ready(), WAIT_MS);
        c.send(Dict{{"op", "hello"}});
        // With deflate false the peer must stay on plain lines, which the check of switched()
        // confirms.
        c.send(Dict{{"op", "login"}, {"name", "bob"}, {"password", "hunter2-secret"}, {"protocol", 10},
                    {"deflate", false}});
        QTRY_VERIFY_WITH_TIMEOUT(c.reader.has(QStringLiteral("snap")), WAIT_MS);
        QVERIFY(!c.reader.switched());
        QCOMPARE(c.reader.first(QStringLiteral("snap")).get_text("name"), QStringLiteral("bob"));
        QVERIFY(c.reader.has(QStringLiteral("hello")));
        c.send(Dict{{"op", "wave"}});
        QTRY_VERIFY_WITH_TIMEOUT(c.reader.has(QStringLiteral("ack")), WAIT_MS);

        // The wave was sent after the login, so once it is in the log the login has been printed
        // too. Only then does the missing password mean anything.
        QTRY_VERIFY_WITH_TIMEOUT((out += proc.readAllStandardOutput()).contains("\"op\":\"wave\""), WAIT_MS);
        QVERIFY(out.contains("\"op\":\"login\""));
        QVERIFY2(!out.contains("hunter2-secret"), "the peer printed a password");
        proc.kill();
        // Waits for the killed process to end, so the QProcess is not destroyed while it still
        // runs.
        proc.waitForFinished(WAIT_MS);
    }

    // Timed sends: each loop sends its batches in turn to the sessions that logged in.
    void timed_loops() {
        ScriptedPeer peer;
        QString error;
        // Two batches in turn every 0.05 seconds give tick 1, tock 1, tick 2, then tick 1 again.
        const Dict script = *engine::json::parse_object(R"({"loops": [{"every": 0.05, "lines": [
            [{"type": "tick", "n": 1}, {"type": "tock", "n": 1}], [{"type": "tick", "n": 2}]]}]})");
        QVERIFY2(peer.apply_script(script, &error), qPrintable(error));
        QCOMPARE(peer.loop_count(), 1);
        QVERIFY(peer.listen(Mode::Plain, 0, &error));
        Client in, out;
        in.open(Mode::Plain, peer.port());
        out.open(Mode::Plain, peer.port());
        QTRY_VERIFY_WITH_TIMEOUT(in.ready() && out.ready(), WAIT_MS);
        in.send(Dict{{"op", "login"}, {"name", "ann"}});
        // Any five lines in a row from this loop hold at least three ticks, for example 1, 2, 1,
        // enough to see the batches wrap round.
        QTRY_VERIFY_WITH_TIMEOUT(in.reader.lines.size() >= 5, WAIT_MS);
        // The batches come whole and in turn; after the last the first comes again.
        QList<qint64> ticks;
        for (const Dict& d : in.reader.lines)
            if (d.get_text("type") == QLatin1String("tick")) ticks << d.get_int("n");
        QVERIFY(ticks.size() >= 3);
        // With two batches in turn no two neighbouring ticks are equal; an equal pair would mean a
        // batch skipped or sent twice.
        for (int i = 1; i < ticks.size(); ++i) QVERIFY(ticks[i] != ticks[i - 1]);
        // Stops before the last line, because the tock that belongs to a final tick may still be
        // on its way.
        for (int i = 0; i + 1 < in.reader.lines.size(); ++i)
            if (in.reader.lines[i].get_text("type") == QLatin1String("tick") && in.reader.lines[i].get_int("n") == 1)
                QCOMPARE(in.reader.lines[i + 1].get_text("type"), QStringLiteral("tock"));
        // This client connected but never logged in, so no loop may reach it.
        QVERIFY(out.reader.lines.isEmpty());
        peer.stop_loops();
        QCOMPARE(peer.loop_count(), 0);

        ScriptedPeer bad;
        // Refused in turn: an interval of zero, a batch that is not a list, and loops that are not
        // an array.
        QVERIFY(!bad.apply_script(*engine::json::parse_object(R"({"loops": [{"every": 0, "lines": []}]})"), &error));
        QVERIFY(!bad.apply_script(*engine::json::parse_object(R"({"loops": [{"every": 1, "lines": [5]}]})"), &error));
        QVERIFY(!bad.apply_script(*engine::json::parse_object(R"({"loops": {}})"), &error));
    }
};

// Starts a core application without a display, which sockets, timers and QProcess are content
// with. The moc include below it is needed because a class with Q_OBJECT is defined in this source
// file.
QTEST_GUILESS_MAIN(TestPeer)
#include "test_peer.moc"
