// The WebSocket transport against a WebSocket server of a third party: Debian's
// python3-websockets, started by the test on 127.0.0.1 at a free port (tests/net/ws_peer.py).
// Each case plays frames (text and binary mixed, fragmented, 4 MiB, ping and pong, the zlib
// switch, every close code, a cut in the middle of a frame) and the lines read are the same as
// those the TLS transport reads of the same bytes from the scripted peer. A broken stream
// reads as down, and a new dial gets a working link again.

#include "net/transport.h"
#include "net/transport_native.h"
#include "net/transport_web.h"

#include "scripted_peer.h"
#include "test_cert.h"

#include "engine/json.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <zlib.h>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

constexpr int WAIT_MS = 10000;

// The third party's server, for the length of one test function.
class WsServer {
public:
    ~WsServer() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(3000);
        }
    }
    // Starts the server; the reason on failure.
    QString start() {
        // Debian's interpreter, whose packages the setup script installs.
        const QString python =
            QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
        process_.setProgram(python);
        process_.setArguments({QStringLiteral(CORVAN_SOURCE_DIR "/tests/net/ws_peer.py")});
        process_.start();
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < WAIT_MS && process_.state() != QProcess::NotRunning) {
            process_.waitForReadyRead(100);
            while (process_.canReadLine()) {
                const QByteArray line = process_.readLine().trimmed();
                if (line.startsWith("PORT ")) {
                    port_ = quint16(line.mid(5).toUInt());
                    return QString();
                }
            }
        }
        return QStringLiteral("the WebSocket server did not start (is python3-websockets installed? "
                              "tools/setup.sh installs it): ") +
               QString::fromUtf8(process_.readAllStandardError());
    }
    quint16 port() const { return port_; }

private:
    QProcess process_;
    quint16 port_ = 0;
};

// What one read of a link gave: the lines, whether the stream broke, whether the link went down.
struct Reading {
    QStringList lines;
    bool broke = false;
    bool down = false;
};

bool is_down(int status) {
    return status != Transport::STATUS_CONNECTING && status != Transport::STATUS_HANDSHAKING &&
           status != Transport::STATUS_CONNECTED;
}

// Polls and reads until count lines arrived (and, with until_down, the link went down), or
// the stream broke, or the time is up.
Reading read_link(Transport& link, int count, bool until_down) {
    Reading r;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < WAIT_MS) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        const int status = link.poll();
        for (const QByteArrayView line : link.read_lines()) r.lines.append(QString::fromUtf8(line));
        if (link.broke()) {
            r.broke = true;
            break;
        }
        r.down = is_down(status) && link.pending() == 0;
        if (r.lines.size() >= count && (!until_down || r.down)) break;
    }
    return r;
}

bool wait_online(Transport& link) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < WAIT_MS) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (link.poll() == Transport::STATUS_CONNECTED && link.online()) return true;
    }
    return false;
}

QByteArray b64(const QByteArray& bytes) { return bytes.toBase64(); }

// The fill lines of ws_peer.py: n / 64 lines of 64 bytes each.
QByteArray fill(int n) {
    QByteArray out;
    out.reserve(n);
    for (int i = 0; i < n / 64; ++i) {
        QByteArray head = "{\"type\":\"fill\",\"i\":\"" + QByteArray::number(i).rightJustified(6, '0') + "\",\"pad\":\"";
        out += head + QByteArray(64 - head.size() - 3, 'x') + "\"}\n";
    }
    return out;
}

QByteArray zlib_sync(const QByteArray& text) {
    z_stream z{};
    deflateInit(&z, Z_DEFAULT_COMPRESSION);
    QByteArray out(int(deflateBound(&z, uLong(text.size()))) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.constData()));
    z.avail_in = uInt(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_SYNC_FLUSH);
    out.resize(out.size() - qsizetype(z.avail_out));
    deflateEnd(&z);
    return out;
}

// The bytes a line reader sees of the frames: a text frame gains a line feed when it does not
// end in one, a binary frame is taken as it is.
QByteArray stream_of(const Array& frames) {
    QByteArray out;
    const auto text = [&out](const QByteArray& t) {
        out += t;
        if (!t.endsWith('\n')) out += '\n';
    };
    for (const Var& f : frames) {
        const Dict& d = f.dict();
        if (d.contains("text")) {
            text(d.get_text("text").toUtf8());
        } else if (d.contains("binary")) {
            out += QByteArray::fromBase64(d.get_text("binary").toLatin1());
        } else if (d.contains("parts")) {
            QByteArray whole;
            const bool binary = d.get_text("kind") == QLatin1String("binary");
            for (const Var& p : d.get_array("parts"))
                whole += binary ? QByteArray::fromBase64(p.to_text().toLatin1()) : p.to_text().toUtf8();
            if (binary)
                out += whole;
            else
                text(whole);
        } else if (d.contains("fill")) {
            out += fill(int(d.get_int("fill")));
        } else if (d.contains("ping")) {
            text("{\"type\":\"pong\",\"data\":\"" + d.get_text("ping").toUtf8() + "\"}");
        } else if (d.contains("deflate")) {
            text("{\"type\":\"deflate\"}");
            QByteArray lines;
            for (const Var& l : d.get_array("deflate")) lines += l.to_text().toUtf8() + '\n';
            out += zlib_sync(lines);
        } else if (d.contains("garbage")) {
            out += QByteArray::fromBase64(d.get_text("garbage").toLatin1());
        }
    }
    return out;
}

Var frame_text(const char* t) { return Var(Dict{{"text", QString::fromUtf8(t)}}); }

}  // namespace

class TstWebOutside : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    TestCert cert_;
    WsServer ws_;

    // Plays frames over the WebSocket and their bytes over TLS; the lines of both.
    void play(const Array& frames, const Dict& end, int count, Reading& web, Reading& tls);

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        cert_ = TestCert::make(dir_.path(), QStringLiteral("corvan"));
        QVERIFY2(cert_.ok(), qPrintable(cert_.error));
        const QString why = ws_.start();
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }

    void frames_read_as_over_tls_data();
    void frames_read_as_over_tls();
    void close_codes_data();
    void close_codes();
    void broken_stream_then_a_new_link_data();
    void broken_stream_then_a_new_link();
};

void TstWebOutside::play(const Array& frames, const Dict& end, int count, Reading& web, Reading& tls) {
    const QByteArray bytes = stream_of(frames);
    const bool closes = !end.empty();

    // The WebSocket: the first message asks for the case.
    Transport link{std::make_unique<Transport::Web>()};
    QCOMPARE(link.dial("127.0.0.1", QString(), ws_.port()), Transport::OK);
    QVERIFY(wait_online(link));
    Dict command{{"frames", Var(frames)}};
    if (closes) command.insert("end", Var(end));
    QVERIFY(link.send_line(engine::json::write_text(Var(command))));
    web = read_link(link, count, closes);

    // The same bytes over TLS from the scripted peer, then the end as a closed stream.
    ScriptedPeer peer;
    peer.set_identity(cert_.cert, cert_.key);
    QString error;
    QVERIFY2(peer.listen(ScriptedPeer::Mode::Tls, 0, &error), qPrintable(error));
    Transport secure{std::make_unique<Transport::Native>(true, cert_.cert)};
    QCOMPARE(secure.dial("127.0.0.1", "127.0.0.1", peer.port()), Transport::OK);
    QVERIFY(wait_online(secure));
    QTRY_VERIFY_WITH_TIMEOUT(!peer.sessions().isEmpty(), WAIT_MS);
    const int session = peer.sessions().first();
    // The client's side of the handshake may end before the peer's.
    QTRY_VERIFY_WITH_TIMEOUT(peer.is_open(session), WAIT_MS);
    QByteArray sent = bytes;
    if (end.contains("cut")) sent += QByteArray(int(end.get_int("cut")), 'c');
    QVERIFY(peer.send_raw(session, sent));
    // The TLS link drops what it holds once the session ends, so the end comes after the read.
    tls = read_link(secure, count, false);
    if (closes) {
        peer.close_session(session);
        const Reading rest = read_link(secure, 0, true);
        tls.lines += rest.lines;
        tls.down = rest.down;
    }
}

void TstWebOutside::frames_read_as_over_tls_data() {
    QTest::addColumn<Array>("frames");
    QTest::addColumn<int>("lines");
    QTest::newRow("text and binary mixed")
        << Array{frame_text(R"({"type":"a"})"),
                 Var(Dict{{"binary", QString::fromLatin1(b64("{\"type\":\"b\"}\n{\"type\":\"c\"}\n"))}}),
                 frame_text("{\"type\":\"d\"}\n{\"type\":\"e\"}"),
                 Var(Dict{{"binary", QString::fromLatin1(b64("{\"type\":\"f\""))}}), frame_text(R"(,"x":1})"),
                 frame_text("{\"type\":\"chat\",\"text\":\"o7 \u00e9\u2603\"}\n")}
        << 7;
    QTest::newRow("fragmented text")
        << Array{Var(Dict{{"parts", Array{R"({"type":"frag",)", "\"n\":1}\n{\"type\":\"frag\",", R"("n":2})"}},
                          {"kind", "text"}})}
        << 2;
    QTest::newRow("fragmented binary")
        << Array{Var(Dict{{"parts", Array{QString::fromLatin1(b64("{\"type\":\"bin\",\"n\":1}\n{\"ty")),
                                          QString::fromLatin1(b64("pe\":\"bin\",\"n\":2}\n"))}},
                          {"kind", "binary"}})}
        << 2;
    QTest::newRow("4 MiB text frame") << Array{Var(Dict{{"fill", qint64(Transport::WEB_BUFFER)}, {"kind", "text"}})}
                                      << int(Transport::WEB_BUFFER / 64);
    QTest::newRow("4 MiB binary frame")
        << Array{Var(Dict{{"fill", qint64(Transport::WEB_BUFFER)}, {"kind", "binary"}}), frame_text(R"({"type":"after"})")}
        << int(Transport::WEB_BUFFER / 64) + 1;
    QTest::newRow("ping and pong")
        << Array{frame_text(R"({"type":"before"})"), Var(Dict{{"ping", "p-1"}}), frame_text(R"({"type":"after"})")}
        << 3;
    QTest::newRow("zlib switch")
        << Array{frame_text(R"({"type":"plain"})"),
                 Var(Dict{{"deflate", Array{R"({"type":"snap","n":1})", R"({"type":"log","text":"deflate"})",
                                            R"({"type":"snap","n":2})"}}})}
        << 4;
}

void TstWebOutside::frames_read_as_over_tls() {
    QFETCH(Array, frames);
    QFETCH(int, lines);
    Reading web, tls;
    play(frames, Dict(), lines, web, tls);
    QVERIFY(!web.broke && !tls.broke);
    QCOMPARE(web.lines.size(), lines);
    QCOMPARE(tls.lines.size(), lines);
    QVERIFY(web.lines == tls.lines);
    QVERIFY(!web.down);
    for (const QString& line : web.lines) QVERIFY2(engine::json::parse_object(line.toUtf8()).has_value(), qPrintable(line.left(80)));
}

void TstWebOutside::close_codes_data() {
    QTest::addColumn<int>("code");
    for (int code : {1000, 1001, 1002, 1003, 1007, 1008, 1009, 1010, 1011, 1012, 1013, 1014, 3000, 4000, 4999})
        QTest::newRow(qPrintable(QString::number(code))) << code;
}

// Every close code ends the link the same way: the lines before it are read, then the link is
// down and sends nothing.
void TstWebOutside::close_codes() {
    QFETCH(int, code);
    Reading web, tls;
    play(Array{frame_text(R"({"type":"bye","reason":"Server restarts."})")}, Dict{{"close", code}, {"reason", "bye"}},
         1, web, tls);
    QCOMPARE(web.lines, QStringList{R"({"type":"bye","reason":"Server restarts."})"});
    QVERIFY(web.lines == tls.lines);
    QVERIFY(web.down && tls.down);
}

void TstWebOutside::broken_stream_then_a_new_link_data() {
    QTest::addColumn<Array>("frames");
    QTest::addColumn<Dict>("end");
    QTest::addColumn<bool>("broke");
    const Array one{frame_text(R"({"type":"snap","n":1})")};
    QTest::newRow("closed in the middle of a frame") << one << Dict{{"cut", 300}} << false;
    QTest::newRow("stream cut without a close") << one << Dict{{"drop", true}} << false;
    QTest::newRow("zlib stream that does not inflate")
        << Array{frame_text(R"({"type":"snap","n":1})"), frame_text(R"({"type":"deflate"})"),
                 Var(Dict{{"garbage", QString::fromLatin1(b64(QByteArray("\xff\xfe\x00\x9c garbage {\x01\n", 16)))}})}
        << Dict() << true;
}

void TstWebOutside::broken_stream_then_a_new_link() {
    QFETCH(Array, frames);
    QFETCH(Dict, end);
    QFETCH(bool, broke);
    Reading web, tls;
    // A broken stream is read until it breaks.
    play(frames, end, broke ? 2 : 1, web, tls);
    QCOMPARE(web.broke, broke);
    QCOMPARE(tls.broke, broke);
    if (!broke) {
        // The part of a frame before the cut is never delivered.
        QCOMPARE(web.lines, QStringList{R"({"type":"snap","n":1})"});
        QVERIFY(web.lines == tls.lines);
        QVERIFY(web.down && tls.down);
    }

    // The same transport dials again, as the root node does after a break, and starts plain.
    Transport link{std::make_unique<Transport::Web>()};
    for (int turn = 0; turn < 2; ++turn) {
        QCOMPARE(link.dial("127.0.0.1", QString(), ws_.port()), Transport::OK);
        QVERIFY(!link.inflating());
        QVERIFY(wait_online(link));
        const Dict command{{"frames", Var(turn == 0 ? frames : Array{frame_text(R"({"type":"snap","n":2})")})}};
        QVERIFY(link.send_line(engine::json::write_text(Var(command))));
        const Reading r = read_link(link, turn == 0 && broke ? 2 : 1, false);
        if (turn == 0) {
            QCOMPARE(r.broke, broke);
            link.close();
        } else {
            QVERIFY(!r.broke);
            QCOMPARE(r.lines, QStringList{R"({"type":"snap","n":2})"});
        }
    }
}

QTEST_GUILESS_MAIN(TstWebOutside)
#include "tst_web_outside.moc"
