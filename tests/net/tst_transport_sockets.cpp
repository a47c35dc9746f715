// The native (TCP, TLS) and WebSocket backends against the scripted peer on 127.0.0.1.

#include "net/transport.h"
#include "net/transport_native.h"
#include "net/transport_web.h"

#include "scripted_peer.h"
#include "test_cert.h"

#include "engine/json.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <set>

using engine::Dict;

namespace {

// The longest any single wait may take, in milliseconds. Waits end as soon as their condition
// holds, so a passing run seldom comes near it.
constexpr int WAIT_MS = 5000;

// Polls once per round of events, as the frame loop would, and remembers every state seen.
struct Poller {
    // Holds a reference, so the Transport must outlive the Poller. The QTRY macros evaluate their
    // expression again and again, and since that expression is a call of this object, each try
    // polls the link once.
    explicit Poller(Transport& l) : link(l) {}
    Transport& link;
    // Grows over the Poller's whole life and is never cleared. Being a set, its count() is 0 or 1
    // however often a state was polled.
    std::set<int> seen;
    int operator()() {
        const int s = link.poll();
        seen.insert(s);
        return s;
    }
};

// Reads until at least count lines arrived; fails on a broken stream.
QStringList read_lines_until(Transport& link, int count) {
    // May hold more than count lines, because everything the last read gave is kept, and fewer
    // after a timeout or a break. Callers therefore compare the size before they index.
    QStringList out;
    QElapsedTimer t;
    t.start();
    while (out.size() < count && t.elapsed() < WAIT_MS) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        link.poll();
        // A QByteArrayView owns no bytes, so each line is copied into a QString before the next
        // round reads again.
        for (const QByteArrayView line : link.read_lines())
            out.append(QString::fromUtf8(line));
        // Asked after the lines are appended, so lines delivered by the very read that broke the
        // stream are still returned.
        if (link.broke())
            break;
    }
    return out;
}

QString op_line(const Dict& d) { return engine::json::write_text(d); }

// Text that does not parse as an object gives an empty string, so the caller's comparison fails
// with a readable message.
QString type_of(const QString& line) {
    const auto d = engine::json::parse_object(line.toUtf8());
    return d ? d->get_text(QStringLiteral("type")) : QString();
}

}  // namespace

// The tests share only the folder and the certificates made in initTestCase; every peer and link
// is a local of its test.
class TransportSockets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void native_trust();
    void native_link_data();
    void native_link();
    void tls_refused_data();
    void tls_refused();
    void tls_without_certificate();
    void web_link();

private:
    void start_peer(ScriptedPeer& peer, ScriptedPeer::Mode mode);
    void login_and_switch(Transport& link, ScriptedPeer& peer);

    QTemporaryDir dir_;
    TestCert cert_;
    // A second identity the peer never presents; tls_refused gives it to the client as the
    // certificate to trust.
    TestCert other_;
};

void TransportSockets::initTestCase() {
    QVERIFY(dir_.isValid());
    cert_ = TestCert::make(dir_.path(), QStringLiteral("corvan"));
    QVERIFY2(cert_.ok(), qPrintable(cert_.error));
    other_ = TestCert::make(dir_.path(), QStringLiteral("other"));
    QVERIFY2(other_.ok(), qPrintable(other_.error));
}

void TransportSockets::start_peer(ScriptedPeer& peer, ScriptedPeer::Mode mode) {
    if (mode == ScriptedPeer::Mode::Tls)
        peer.set_identity(cert_.cert, cert_.key);
    // An op with no reply of its own is answered with "ack", which is what the ping and hello
    // checks below wait for.
    peer.set_default_reply(ScriptedPeer::DefaultReply::Ack);
    // The login reply repeats the name from the request: "Vesna" sent must come back inside the
    // "snap" line.
    peer.set_reply(QStringLiteral("login"), {Dict{{"type", "snap"}, {"name", "$name"}}});
    // Port 0 lets the system pick a free port; the tests read it back with peer.port() before they
    // dial.
    QString error;
    QVERIFY2(peer.listen(mode, 0, &error), qPrintable(error));
}

// Logs in with deflate on and checks that the reply and a later one arrive through the
// zlib stream.
void TransportSockets::login_and_switch(Transport& link, ScriptedPeer& peer) {
    QVERIFY(link.send_line(op_line(Dict{{"op", "login"}, {"name", "Vesna"}, {"deflate", true}})));
    // Only the "snap" line may come out. The line that switches the stream to zlib is consumed by
    // the link and must not be counted here.
    QStringList got = read_lines_until(link, 1);
    QVERIFY(!link.broke());
    QCOMPARE(got.size(), 1);
    QCOMPARE(type_of(got[0]), QStringLiteral("snap"));
    QVERIFY(got[0].contains(QStringLiteral("Vesna")));
    QVERIFY(link.inflating());

    // Counted beforehand because native_link runs this helper twice on one peer: the first run
    // goes from 0 to 1, the second from 1 to 2.
    const qsizetype pings = peer.requests(QStringLiteral("ping")).size();
    QVERIFY(link.send_line(op_line(Dict{{"op", "ping"}})));
    got = read_lines_until(link, 1);
    QCOMPARE(got.size(), 1);
    QCOMPARE(type_of(got[0]), QStringLiteral("ack"));
    QCOMPARE(peer.requests(QStringLiteral("ping")).size(), pings + 1);
}

// A null certificate is the answer for a file that cannot be read as one. tls_without_certificate
// shows what a dial then does with it.
void TransportSockets::native_trust() {
    QCOMPARE(Transport::native_trust(cert_.cert_path), cert_.cert);
    QVERIFY(Transport::native_trust(dir_.filePath(QStringLiteral("missing.crt"))).isNull());
    // The key file is no certificate.
    QVERIFY(Transport::native_trust(cert_.key_path).isNull());
}

void TransportSockets::native_link_data() {
    QTest::addColumn<bool>("tls");
    QTest::newRow("plain") << false;
    QTest::newRow("tls") << true;
}

void TransportSockets::native_link() {
    QFETCH(bool, tls);
    ScriptedPeer peer;
    start_peer(peer, tls ? ScriptedPeer::Mode::Tls : ScriptedPeer::Mode::Plain);

    Transport link{std::make_unique<Transport::Native>(tls, Transport::native_trust(cert_.cert_path))};
    QVERIFY(link.resolves_relays());
    QCOMPARE(link.poll(), Transport::STATUS_NONE);
    QCOMPARE(link.dial("127.0.0.1", "127.0.0.1", peer.port()), Transport::OK);
    Poller poll{link};
    QTRY_COMPARE_WITH_TIMEOUT(poll(), Transport::STATUS_CONNECTED, WAIT_MS);
    QVERIFY(link.online());
    // The handshake state must be seen with TLS and must not be seen without it, so the expected
    // count is 1 or 0.
    QCOMPARE(poll.seen.count(Transport::STATUS_HANDSHAKING), size_t(tls ? 1 : 0));
    QVERIFY(!poll.seen.count(Transport::STATUS_REFUSED) && !poll.seen.count(Transport::STATUS_ERROR));
    // The client can be online before the peer has listed its session, so the id is taken only
    // after a wait.
    QTRY_VERIFY_WITH_TIMEOUT(!peer.sessions().isEmpty(), WAIT_MS);
    const int session = peer.sessions().first();

    // A backlog larger than the socket's read buffer is read whole, in order.
    QByteArray backlog;
    const QByteArray pad(1000, 'p');
    // Each line is 1029 bytes plus the digits of its number, 1030 to 1034 in all, which makes a
    // backlog of over 20 million bytes.
    const int count = 20000;
    for (int i = 0; i < count; ++i)
        backlog += R"({"type":"log","n":)" + QByteArray::number(i) + R"(,"pad":")" + pad + "\"}\n";
    QVERIFY(peer.send_raw(session, backlog));
    const QStringList got = read_lines_until(link, count);
    QCOMPARE(got.size(), count);
    QVERIFY(got.first().startsWith(QStringLiteral(R"({"type":"log","n":0,)")));
    QVERIFY(got.last().startsWith(QStringLiteral(R"({"type":"log","n":19999,)")));

    login_and_switch(link, peer);

    link.close();
    QCOMPARE(link.status(), Transport::STATUS_NONE);
    QVERIFY(!link.online());
    QVERIFY(!link.send_line(op_line(Dict{{"op", "ping"}})));

    // A new dial starts plain and works again.
    QCOMPARE(link.dial("127.0.0.1", "127.0.0.1", peer.port()), Transport::OK);
    // The previous connection had switched to zlib; that state must not leak into the new one,
    // whose first bytes are plain.
    QVERIFY(!link.inflating());
    QTRY_COMPARE_WITH_TIMEOUT(poll(), Transport::STATUS_CONNECTED, WAIT_MS);
    login_and_switch(link, peer);
    // Unlike after close(), the status is not required to be STATUS_NONE here, only to be no
    // longer connected.
    link.hang_up();
    QVERIFY(link.poll() != Transport::STATUS_CONNECTED);
    QVERIFY(!link.online());
}

// One row trusts another certificate but asks for the right name; the other trusts the right
// certificate but dials a name it was not made for.
void TransportSockets::tls_refused_data() {
    QTest::addColumn<bool>("other_cert");
    QTest::addColumn<QString>("host");
    QTest::newRow("a different certificate") << true << "127.0.0.1";
    QTest::newRow("a wrong name") << false << "localhost";
}

void TransportSockets::tls_refused() {
    QFETCH(bool, other_cert);
    QFETCH(QString, host);
    ScriptedPeer peer;
    start_peer(peer, ScriptedPeer::Mode::Tls);

    auto native = std::make_unique<Transport::Native>(true, other_cert ? other_.cert : cert_.cert);
    // Taken before the move, since the unique_ptr is empty afterwards. The link owns the backend,
    // so the pointer is good only while the link lives.
    Transport::Native* backend = native.get();
    Transport link{std::move(native)};
    QCOMPARE(link.dial(host, "127.0.0.1", peer.port()), Transport::OK);
    QCOMPARE(backend->tls_name(), host == QLatin1String("localhost") ? host : QStringLiteral("corvan"));
    Poller poll{link};
    QTRY_COMPARE_WITH_TIMEOUT(poll(), Transport::STATUS_REFUSED, WAIT_MS);
    QVERIFY(!poll.seen.count(Transport::STATUS_CONNECTED));
    // It stays refused until the next dial.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCOMPARE(link.poll(), Transport::STATUS_REFUSED);
    QCOMPARE(link.status(), Transport::STATUS_REFUSED);
    QVERIFY(!link.online());
    QVERIFY(!link.send_line(op_line(Dict{{"op", "ping"}})));
    // The refused send must also leave no trace at the peer, not just return false.
    QVERIFY(peer.requests(QStringLiteral("ping")).isEmpty());
}

void TransportSockets::tls_without_certificate() {
    ScriptedPeer peer;
    start_peer(peer, ScriptedPeer::Mode::Tls);
    Transport link{std::make_unique<Transport::Native>(true, QSslCertificate())};
    // With nothing to trust, the dial itself fails, and the link still reads as refused rather
    // than as never dialled.
    QCOMPARE(link.dial("127.0.0.1", "127.0.0.1", peer.port()), Transport::ERR_UNCONFIGURED);
    QCOMPARE(link.poll(), Transport::STATUS_REFUSED);
    QCOMPARE(link.status(), Transport::STATUS_REFUSED);
    QVERIFY(!link.online());
    QVERIFY(!link.send_line(op_line(Dict{{"op", "ping"}})));
    // Gives a connection attempt the chance to show up; without this round the empty session list
    // would prove nothing.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QVERIFY(peer.sessions().isEmpty());
}

void TransportSockets::web_link() {
    ScriptedPeer peer;
    start_peer(peer, ScriptedPeer::Mode::Ws);

    auto web = std::make_unique<Transport::Web>();
    Transport::Web* backend = web.get();
    Transport link{std::move(web)};
    QVERIFY(!link.resolves_relays());
    QCOMPARE(link.status(), Transport::STATUS_NONE);
    // The address argument stays empty: this backend builds its URL from the host and port alone.
    QCOMPARE(link.dial("127.0.0.1", QString(), peer.port()), Transport::OK);
    QCOMPARE(backend->url(), QStringLiteral("ws://127.0.0.1:%1").arg(peer.port()));
    Poller poll{link};
    // No events have run since the dial, so the first poll must still find the link connecting.
    QCOMPARE(poll(), Transport::STATUS_CONNECTING);
    QTRY_COMPARE_WITH_TIMEOUT(poll(), Transport::STATUS_CONNECTED, WAIT_MS);
    QVERIFY(link.online());
    QTRY_VERIFY_WITH_TIMEOUT(!peer.sessions().isEmpty(), WAIT_MS);
    const int session = peer.sessions().first();

    // A request is one frame holding exactly the line.
    QVERIFY(link.send_line(op_line(Dict{{"op", "hello"}, {"v", 10}})));
    QTRY_COMPARE_WITH_TIMEOUT(peer.received(session).size(), 1, WAIT_MS);
    QCOMPARE(peer.received(session).first().get_int(QStringLiteral("v")), 10);
    QStringList got = read_lines_until(link, 1);
    QCOMPARE(got.size(), 1);
    QCOMPARE(type_of(got[0]), QStringLiteral("ack"));

    // One frame of the full buffer size is accepted.
    QByteArray frame;
    const int count = int(Transport::WEB_BUFFER / 1024);
    for (int i = 0; i < count; ++i) {
        QByteArray line = R"({"type":"log","n":)" + QByteArray::number(i) + R"(,"pad":")";
        // Pads every line to exactly 1024 bytes, the 3 being the closing quote, brace and line
        // feed. For i = 0 the start is 27 bytes, so 994 bytes of padding follow: 27 + 994 + 3 =
        // 1024.
        line += QByteArray(1024 - line.size() - 3, 'p') + "\"}\n";
        frame += line;
    }
    // Guards the arithmetic above: it holds only while WEB_BUFFER is a multiple of 1024.
    QCOMPARE(frame.size(), Transport::WEB_BUFFER);
    QVERIFY(peer.send_raw(session, frame));
    got = read_lines_until(link, count);
    QCOMPARE(got.size(), count);
    QCOMPARE(link.status(), Transport::STATUS_CONNECTED);

    login_and_switch(link, peer);

    // After the switch, a batch split into one-byte frames still inflates to its lines.
    peer.faults().split_bytes = true;
    peer.set_verbose(true);
    QVERIFY(peer.send(session, {Dict{{"type", "chat"}, {"text", "o7"}}, Dict{{"type", "log"}, {"text", "Undocked."}}}));
    got = read_lines_until(link, 2);
    QCOMPARE(got.size(), 2);
    QCOMPARE(type_of(got[0]), QStringLiteral("chat"));
    QCOMPARE(type_of(got[1]), QStringLiteral("log"));
    // Switched off again so that the next part fails through the damage alone.
    peer.faults().split_bytes = false;

    // A damaged batch breaks the stream.
    peer.faults().corrupt_stream = true;
    QVERIFY(peer.send(session, Dict{{"type", "chat"}, {"text", "lost"}}));
    QElapsedTimer t;
    t.start();
    bool broke = false;
    while (!broke && t.elapsed() < WAIT_MS) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        link.poll();
        // The line of the damaged batch must not be delivered in any round, including the one that
        // reports the break.
        QVERIFY(link.read_lines().isEmpty());
        // Asked right after each read, because a later read with nothing waiting no longer reports
        // the break.
        broke = link.broke();
    }
    QVERIFY(broke);

    link.close();
    QCOMPARE(link.status(), Transport::STATUS_NONE);
    QVERIFY(!link.send_line(op_line(Dict{{"op", "ping"}})));
}

QTEST_GUILESS_MAIN(TransportSockets)
#include "tst_transport_sockets.moc"
