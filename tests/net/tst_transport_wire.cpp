// Line framing, the zlib switch and the web address helpers, on the scripted backend.

#include "net/transport.h"
#include "tests/support/transport_fake.h"

#include <QtTest>

#include <zlib.h>

#include <cstring>

namespace {

// One zlib stream; every batch ends with a sync flush, as the server writes them.
class Deflater {
public:
    Deflater() {
        std::memset(&z_, 0, sizeof z_);
        deflateInit(&z_, Z_BEST_SPEED);
    }
    ~Deflater() { deflateEnd(&z_); }
    QByteArray batch(const QByteArray& text) {
        QByteArray out;
        z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.constData()));
        z_.avail_in = uInt(text.size());
        char chunk[1 << 16];
        do {
            z_.next_out = reinterpret_cast<Bytef*>(chunk);
            z_.avail_out = sizeof chunk;
            deflate(&z_, Z_SYNC_FLUSH);
            out.append(chunk, qsizetype(sizeof chunk - z_.avail_out));
        } while (z_.avail_out == 0);
        return out;
    }

private:
    z_stream z_;
};

struct Frame {
    QByteArray bytes;
    bool text = false;
};

// What one frame delivers, then what one read must give.
struct Step {
    QList<Frame> frames;
    bool redial = false;
    QStringList expect;
    bool broke = false;
    bool inflating = false;
};

Frame text(const QByteArray& b) { return {b, true}; }
Frame binary(const QByteArray& b) { return {b, false}; }

const QByteArray MARKER = R"({"type":"deflate"})" "\n";
const QByteArray HELLO = R"({"type":"hello","server":"test"})";

QStringList lines_of(const QByteArray& text) {
    QStringList out;
    for (const QByteArray& l : text.split('\n'))
        out.append(QString::fromUtf8(l));
    out.removeLast();  // after the final line feed
    return out;
}

const QByteArray BATCH1 =
    R"({"type":"snap","ships":[{"id":1,"name":"Kestrel"},{"id":2,"name":"Osprey"}]})" "\n"
    R"({"type":"chat","channel":"local","text":"fly safe"})" "\n"
    R"({"type":"latency","t":1712345678.25})" "\n";
const QByteArray BATCH2 = R"({"type":"snap","credits":1500})" "\n" R"({"type":"log","text":"Docked."})" "\n";

}  // namespace

Q_DECLARE_METATYPE(QList<Step>)

class TransportWire : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void framing_data();
    void framing();
    void link_states();
    void web_url_data();
    void web_url();
    void socket_status_data();
    void socket_status();
};

void TransportWire::framing_data() {
    QTest::addColumn<QList<Step>>("steps");

    QTest::newRow("text frames with and without line feed")
        << QList<Step>{{{text(HELLO), text(R"({"type":"b"})" "\n"), text("")},
                        false,
                        {QString::fromUtf8(HELLO), R"({"type":"b"})", ""}}};

    {
        Deflater d;
        const QByteArray z = d.batch(BATCH1);
        QVERIFY(z.size() > 30);
        QTest::newRow("plain, marker and 30 bytes in one frame, then the rest")
            << QList<Step>{{{binary(HELLO + "\n" + MARKER + z.left(30))}, false, {QString::fromUtf8(HELLO)}, false, true},
                           {{binary(z.mid(30))}, false, lines_of(BATCH1), false, true}};
    }
    {
        Deflater d;
        const QByteArray z = d.batch(BATCH1);
        QTest::newRow("marker and a whole batch in one read")
            << QList<Step>{{{text(HELLO), binary(MARKER + z)}, false,
                            QStringList{QString::fromUtf8(HELLO)} + lines_of(BATCH1), false, true}};
    }
    {
        Deflater d;
        const QByteArray z1 = d.batch(BATCH1);
        const QByteArray z2 = d.batch(BATCH2);
        const qsizetype half = z1.size() / 2;
        QTest::newRow("batch split over two reads, then a second batch")
            << QList<Step>{{{text(MARKER), binary(z1.left(half))}, false, {}, false, true},
                           {{binary(z1.mid(half))}, false, lines_of(BATCH1), false, true},
                           {{binary(z2)}, false, lines_of(BATCH2), false, true}};
    }
    {
        const QByteArray chat = R"({"type":"chat","text":"deflate","from":"deflate"})";
        const QByteArray word = R"("deflate")";
        const QByteArray cut = R"({"type":"deflate")";
        QTest::newRow("deflate in a chat line is no marker")
            << QList<Step>{{{text(chat), text(word), text(cut)}, false,
                            {QString::fromUtf8(chat), QString::fromUtf8(word), QString::fromUtf8(cut)}},
                           {{text(HELLO)}, false, {QString::fromUtf8(HELLO)}}};
    }
    QTest::newRow("garbage after the marker breaks the stream")
        << QList<Step>{{{text(HELLO), text(MARKER), binary("this is not a zlib stream\n")}, false,
                        {QString::fromUtf8(HELLO)}, true, true},
                       {{text(HELLO)}, false, {}, true, true}};
    {
        Deflater d;
        const QByteArray z = d.batch(BATCH1);
        QTest::newRow("a new dial starts plain")
            << QList<Step>{{{text(MARKER), binary(z.left(10))}, false, {}, false, true},
                           {{text(HELLO)}, true, {QString::fromUtf8(HELLO)}, false, false}};
    }
    {
        const QByteArray big(Transport::MAX_LINE + 1, 'x');
        const QByteArray half(Transport::MAX_LINE / 2 + 1, 'y');
        QTest::newRow("over-long line in one read")
            << QList<Step>{{{text(HELLO), binary(big)}, false, {QString::fromUtf8(HELLO)}, true}};
        QTest::newRow("over-long line over two reads")
            << QList<Step>{{{binary(half)}, false, {}, false},
                           {{binary(half)}, false, {}, true},
                           {{text(HELLO)}, false, {}, true}};
    }
    {
        Deflater d;
        const QByteArray z = d.batch(QByteArray(Transport::MAX_LINE + 1, 'a'));
        QTest::newRow("inflated over-long line")
            << QList<Step>{{{text(MARKER), binary(z)}, false, {}, true, true}};
    }
    {
        // Short lines, but more in one read than the inflater may yield.
        Deflater d;
        const QByteArray z = d.batch(QByteArray(Transport::MAX_INFLATE + 4096, '\n'));
        QTest::newRow("batch inflating past the bound")
            << QList<Step>{{{text(MARKER), binary(z)}, false, {}, true, true}};
    }
}

void TransportWire::framing() {
    QFETCH(QList<Step>, steps);
    auto* fake = new Transport::Fake;
    Transport link{std::unique_ptr<Transport::Backend>(fake)};
    QCOMPARE(link.dial("127.0.0.1", "127.0.0.1", 9775), Transport::OK);
    fake->set_state(Transport::STATUS_CONNECTED);

    int n = 0;
    for (const Step& step : steps) {
        ++n;
        if (step.redial) {
            link.close();
            QCOMPARE(link.dial("127.0.0.1", "127.0.0.1", 9775), Transport::OK);
            QVERIFY(!link.inflating());
            QCOMPARE(link.buffered(), 0);
            fake->set_state(Transport::STATUS_CONNECTED);
        }
        for (const Frame& f : step.frames)
            f.text ? fake->queue_text(f.bytes) : fake->queue_binary(f.bytes);
        QCOMPARE(link.pending(), step.frames.size());
        const QStringList got = link.read_lines();
        QVERIFY2(got == step.expect, qPrintable(QStringLiteral("step %1: %2 lines").arg(n).arg(got.size())));
        QCOMPARE(link.broke(), step.broke);
        QCOMPARE(link.inflating(), step.inflating);
        QCOMPARE(link.pending(), 0);
        if (step.broke)
            QCOMPARE(link.buffered(), 0);
    }
    // Nothing waiting: no lines, and the break of an earlier read is not repeated.
    QVERIFY(link.read_lines().isEmpty());
    QVERIFY(!link.broke());
}

void TransportWire::link_states() {
    auto* fake = new Transport::Fake;
    Transport link{std::unique_ptr<Transport::Backend>(fake)};
    QVERIFY(!link.resolves_relays());

    // Never dialled: down, and a line does not go.
    QCOMPARE(link.status(), Transport::STATUS_NONE);
    QVERIFY(!link.online());
    QVERIFY(!link.send_line(R"({"op":"hello"})"));

    QCOMPARE(link.dial("127.0.0.1", "127.0.0.1", 9775), Transport::OK);
    QCOMPARE(fake->url(), QStringLiteral("ws://127.0.0.1:9775"));
    QCOMPARE(link.poll(), Transport::STATUS_CONNECTING);
    QVERIFY(!link.online());
    QVERIFY(!link.send_line(R"({"op":"hello"})"));

    fake->set_state(Transport::STATUS_CONNECTED);
    QCOMPARE(link.poll(), Transport::STATUS_CONNECTED);
    QVERIFY(link.online());
    QVERIFY(link.send_line(R"({"op":"hello","v":10})"));
    QCOMPARE(fake->sent(), QStringList{R"({"op":"hello","v":10})"});

    fake->queue_text("{}");
    fake->queue_text("{}");
    QCOMPARE(link.pending(), 2);

    link.close();
    QCOMPARE(link.status(), Transport::STATUS_NONE);
    QVERIFY(!link.online());
    QCOMPARE(link.pending(), 0);
    QVERIFY(!link.send_line(R"({"op":"x"})"));
    QCOMPARE(fake->sent().size(), 1);

    QCOMPARE(link.dial("localhost", "localhost", 9775), Transport::OK);
    fake->set_state(Transport::STATUS_CONNECTED);
    link.hang_up();
    QVERIFY(!link.online());
    QVERIFY(!link.send_line(R"({"op":"x"})"));
}

void TransportWire::web_url_data() {
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("loopback");
    QTest::newRow("loopback v4") << "127.0.0.1" << 9775 << "ws://127.0.0.1:9775" << true;
    QTest::newRow("other loopback v4") << "127.8.0.2" << 443 << "ws://127.8.0.2:443" << true;
    QTest::newRow("localhost") << "localhost" << 9775 << "ws://localhost:9775" << true;
    QTest::newRow("host name") << "play.corvan.example" << 9775 << "wss://play.corvan.example:9775" << false;
    QTest::newRow("name that begins with 127.") << "127.corvan.example" << 8443 << "wss://127.corvan.example:8443" << false;
    QTest::newRow("not a valid address") << "127.0.0.300" << 8443 << "wss://127.0.0.300:8443" << false;
    QTest::newRow("private address") << "10.0.0.5" << 9775 << "wss://10.0.0.5:9775" << false;
    QTest::newRow("loopback v6") << "::1" << 9775 << "ws://[::1]:9775" << true;
    QTest::newRow("v6") << "2001:db8::7" << 8443 << "wss://[2001:db8::7]:8443" << false;
}

void TransportWire::web_url() {
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, url);
    QFETCH(bool, loopback);
    QCOMPARE(Wire::is_loopback(host), loopback);
    QCOMPARE(Wire::web_url(host, port), url);
}

// Both socket backends read their socket's state through this one mapping.
void TransportWire::socket_status_data() {
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("otherwise");
    QTest::addColumn<int>("status");
    QTest::newRow("looking up") << int(QAbstractSocket::HostLookupState) << Transport::STATUS_ERROR
                                << Transport::STATUS_CONNECTING;
    QTest::newRow("connecting") << int(QAbstractSocket::ConnectingState) << Transport::STATUS_NONE
                                << Transport::STATUS_CONNECTING;
    QTest::newRow("connected") << int(QAbstractSocket::ConnectedState) << Transport::STATUS_ERROR
                               << Transport::STATUS_CONNECTED;
    QTest::newRow("closed, stream ended") << int(QAbstractSocket::UnconnectedState) << Transport::STATUS_NONE
                                          << Transport::STATUS_NONE;
    QTest::newRow("closed, stream failed") << int(QAbstractSocket::UnconnectedState) << Transport::STATUS_ERROR
                                           << Transport::STATUS_ERROR;
    QTest::newRow("closing") << int(QAbstractSocket::ClosingState) << Transport::STATUS_ERROR
                             << Transport::STATUS_ERROR;
    QTest::newRow("bound, not connected") << int(QAbstractSocket::BoundState) << Transport::STATUS_NONE
                                          << Transport::STATUS_NONE;
}

void TransportWire::socket_status() {
    QFETCH(int, state);
    QFETCH(int, otherwise);
    QFETCH(int, status);
    QCOMPARE(Wire::socket_status(QAbstractSocket::SocketState(state), otherwise), status);
}

QTEST_GUILESS_MAIN(TransportWire)
#include "tst_transport_wire.moc"
