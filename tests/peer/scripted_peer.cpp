/*
 * Runs a local server that speaks newline-ended JSON over plain TCP, TLS or WebSocket and answers
 * from tables. Each accepted socket becomes a session in one map; its bytes are cut into lines,
 * and a line with an op is looked up in the reply tables. The filled reply goes through
 * write_batch, which compresses it and applies faults, to write_wire, which sends or drips it. A
 * TLS identity must be set before listen. Slots and writes can end a session, so callbacks keep
 * its id and look it up again.
 */
#include "scripted_peer.h"

#include "engine/json.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QSslSocket>
#include <QTcpServer>
#include <QTimer>
#include <QTcpSocket>
#include <QWebSocket>
#include <QWebSocketServer>

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <functional>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Hands every accepted descriptor to the peer, so TLS sockets can be set up before use.
class PeerTcpServer : public QTcpServer {
public:
    using QTcpServer::QTcpServer;
    // The handler takes over the descriptor. The base class version, which would wrap it in a
    // QTcpSocket and queue it, is not called.
    std::function<void(qintptr)> on_incoming;

protected:
    void incomingConnection(qintptr fd) override {
        if (on_incoming)
            on_incoming(fd);
    }
};

// These ops start a session's phase afresh, name its pilot, let the loops reach it and may switch
// on compression.
const QStringList LOGIN_OPS = {"login", "signup", "guest"};

// Builds a copy of a reply with its "$" texts replaced, going down through lists and objects; keys
// stay as they are. Only a whole text is a placeholder, so "hi $name" is kept. A request value
// keeps its type: "$t" with t = 5 gives the number 5, while a fallback, as in "$t|5", gives the
// text "5".
Var fill(const Var& v, const Dict& request, int count) {
    static const QRegularExpression field(QStringLiteral("^\\$([A-Za-z_][A-Za-z0-9_]*)(?:\\|(.*))?$"),
                                          QRegularExpression::DotMatchesEverythingOption);
    switch (v.kind()) {
    case Var::Kind::Text: {
        const QString t = v.to_text();
        if (!t.startsWith(u'$'))
            return v;
        if (t == QLatin1String("$now"))
            return Var(qint64(QDateTime::currentSecsSinceEpoch()));
        if (t == QLatin1String("$count"))
            return Var(count);
        // "$now+N" and "$now-N": the peer's clock moved by N seconds.
        if (t.startsWith(QLatin1String("$now+")) || t.startsWith(QLatin1String("$now-"))) {
            // The sign stays in the parsed part: "$now+30" gives "+30", which is 30. For
            // "$now+abc" the parse fails, the pattern below does not match either, and the text is
            // returned unchanged.
            bool whole = false;
            const qint64 by = t.mid(4).toLongLong(&whole);
            if (whole)
                return Var(qint64(QDateTime::currentSecsSinceEpoch()) + by);
        }
        const auto m = field.match(t);
        if (!m.hasMatch())
            return v;
        const QString key = m.captured(1);
        if (request.contains(key) && !request.value(key).is_null())
            return request.value(key);
        // The start position tells an empty fallback from none, as the captured text is empty in
        // both cases: "$name|" gives an empty text, "$name" gives null.
        if (m.capturedStart(2) >= 0)
            return Var(m.captured(2));
        return Var();
    }
    case Var::Kind::Array: {
        Array out;
        for (const Var& e : v.array())
            out.append(fill(e, request, count));
        return Var(std::move(out));
    }
    case Var::Kind::Dict: {
        Dict out;
        for (auto it = v.dict().begin(); it != v.dict().end(); ++it)
            out.insert(it->first, fill(it->second, request, count));
        return Var(std::move(out));
    }
    default:
        return v;
    }
}

QByteArray lines_text(const QList<Dict>& lines) {
    QByteArray out;
    for (const Dict& d : lines) {
        out += engine::json::write(Var(d));
        out += '\n';
    }
    return out;
}

// A received line for printing: secrets never reach the console.
QByteArray redacted(const Var& line) {
    if (!line.is_dict())
        return line.to_text().toUtf8();
    // Works on a copy, so the line kept for received() still has its real values.
    Dict d = line.dict();
    for (const char* key : {"password", "token", "code"}) {
        if (d.contains(QString::fromLatin1(key)))
            d.insert(QString::fromLatin1(key), Var("***"));
    }
    return engine::json::write(Var(d));
}

// Writes to out only on success, so a caller's object is untouched when the file cannot be opened
// or parsed.
bool read_object(const QString& path, Dict& out, QString* error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    QString why;
    auto parsed = engine::json::parse_object(f.readAll(), &why);
    if (!parsed) {
        if (error)
            *error = QStringLiteral("%1 is not a JSON object: %2").arg(path, why);
        return false;
    }
    out = *parsed;
    return true;
}

// An empty list is accepted. On a bad element out keeps the objects before it, so callers pass a
// fresh list and use it only when this returns true.
bool dict_list(const Var& v, QList<Dict>& out) {
    if (!v.is_array())
        return false;
    out.clear();
    for (const Var& e : v.array()) {
        if (!e.is_dict())
            return false;
        out.append(e.dict());
    }
    return true;
}

}  // namespace

// One connection's state, from adopt until on_gone deletes it. The sockets and the drip timer are
// children of the peer, not of the session, and on_gone schedules their deletion separately.
struct ScriptedPeer::Session {
    int id = 0;
    QPointer<QTcpSocket> tcp;  // a QSslSocket in TLS mode
    QPointer<QWebSocket> ws;
    bool ready = false;
    // Bytes received after the last newline, kept until the rest of their line arrives.
    QByteArray inbuf;
    // Concerns the outgoing direction alone: received bytes are split into lines as they come,
    // without inflating.
    bool deflating = false;
    bool header_pending = false;  // the zlib header is still in the next compressed batch
    z_stream z{};
    // Tells the destructor that deflateInit succeeded and there is a stream to free.
    bool z_init = false;
    // Single-byte mode: bytes still to go out, one per turn of the event loop.
    QByteArray drip;
    QTimer* drip_timer = nullptr;
    // A close asked for while bytes still drip is remembered here and carried out by drip_one
    // after the last byte.
    bool close_after_drip = false;
    // Bytes put on the wire so far; after a cut nothing more goes out.
    qint64 written = 0;
    bool cut = false;
    // Sent a login, signup or guest request: the loops reach it.
    bool logged = false;
    // The script's phase the session is in (a login starts it afresh).
    QString phase;
    // Reply lines with "$count" sent so far, by op.
    QHash<QString, int> counts;
    // The pilot named by the session's login (its replies come first).
    QString pilot;

    ~Session() {
        if (z_init)
            deflateEnd(&z);
    }
};

// A repeating broadcast: at each timeout one batch goes to the logged-in sessions, and after the
// last batch the first comes again.
struct ScriptedPeer::Loop {
    QTimer* timer = nullptr;
    QList<QList<Dict>> batches;
    int next = 0;
};

ScriptedPeer::ScriptedPeer(QObject* parent) : QObject(parent) {}

void ScriptedPeer::stop_loops() {
    for (const auto& l : loops_)
        if (l->timer) l->timer->deleteLater();
    loops_.clear();
}

void ScriptedPeer::loop_tick(int index) {
    // Stalling returns before the position moves, so the loop later resumes with the batch it
    // would have sent. The range check covers a timer that still fires after stop_loops has
    // emptied the list.
    if (index < 0 || index >= loops_.size() || faults_.stall) return;
    Loop& l = *loops_[index];
    if (l.batches.isEmpty()) return;
    const QList<Dict>& batch = l.batches[l.next];
    // With three batches the order is 0, 1, 2, 0. The position belongs to the loop and moves even
    // when no session is logged in, so a late login joins in the middle of the cycle.
    l.next = (l.next + 1) % int(l.batches.size());
    for (int id : sessions()) {
        Session* s = find(id);
        if (s && s->ready && s->logged) write_batch(*s, lines_text(batch));
    }
}

ScriptedPeer::~ScriptedPeer() {
    // Keeps on_gone from emitting session_closed while the object is being destroyed.
    dying_ = true;
    close();
}

void ScriptedPeer::set_identity(const QSslCertificate& cert, const QSslKey& key) {
    cert_ = cert;
    key_ = key;
}

bool ScriptedPeer::load_identity(const QString& cert_path, const QString& key_path, QString* error) {
    QFile cf(cert_path), kf(key_path);
    if (!cf.open(QIODevice::ReadOnly) || !kf.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read the certificate or the key");
        return false;
    }
    // Read once into memory because the same bytes are parsed twice, first as an EC key and then
    // as an RSA key. A PEM key does not fit the wrong algorithm and comes back null.
    const QByteArray kb = kf.readAll();
    QSslCertificate cert(cf.readAll(), QSsl::Pem);
    QSslKey key(kb, QSsl::Ec, QSsl::Pem);
    if (key.isNull())
        key = QSslKey(kb, QSsl::Rsa, QSsl::Pem);
    if (cert.isNull() || key.isNull()) {
        if (error)
            *error = QStringLiteral("the certificate or the key cannot be read as PEM");
        return false;
    }
    set_identity(cert, key);
    return true;
}

QString ScriptedPeer::mode_name(Mode mode) {
    switch (mode) {
    case Mode::Plain: return QStringLiteral("plain");
    case Mode::Tls: return QStringLiteral("tls");
    case Mode::Ws: return QStringLiteral("ws");
    }
    return QString();
}

// The length 16 is passed explicitly because the bytes contain a zero, at which a plain C string
// would end after two.
QByteArray ScriptedPeer::garbage_bytes() {
    // Starts with 0xff: read as a deflate block header after a sync flush it is a reserved
    // block type, so the stream breaks; as a plain line it is not JSON.
    return QByteArray("\xff\xfe\x00\x9c garbage {\x01\n", 16);
}

// Starts over on each call: old listeners and sessions go first, while scripts, loops and recorded
// lines stay. Session ids are not reset, so new sessions do not mix with lines recorded under old
// ids. The port is read back from the server, since a request for 0 gives one chosen by the
// system.
bool ScriptedPeer::listen(Mode mode, quint16 port, QString* error) {
    close();
    mode_ = mode;
    if (mode == Mode::Tls && (cert_.isNull() || key_.isNull())) {
        if (error)
            *error = QStringLiteral("TLS needs a certificate and a key");
        return false;
    }
    if (mode == Mode::Ws) {
        ws_ = new QWebSocketServer(QStringLiteral("corvan_peer"), QWebSocketServer::NonSecureMode, this);
        if (!ws_->listen(QHostAddress::LocalHost, port)) {
            if (error)
                *error = ws_->errorString();
            delete ws_;
            ws_ = nullptr;
            return false;
        }
        port_ = ws_->serverPort();
        connect(ws_, &QWebSocketServer::newConnection, this, [this] {
            // One signal may stand for several waiting connections. ws_ is tested again on each
            // turn because adopt emits session_opened, and a slot that calls close() sets it to
            // null.
            while (ws_ && ws_->hasPendingConnections()) {
                QWebSocket* sock = ws_->nextPendingConnection();
                // A pending socket is a child of the server and would be deleted with it; as a
                // child of the peer its life is tied to the session instead.
                sock->setParent(this);
                auto s = std::make_unique<Session>();
                s->ws = sock;
                adopt(std::move(s));
            }
        });
        return true;
    }
    auto* server = new PeerTcpServer(this);
    server->on_incoming = [this](qintptr fd) {
        auto s = std::make_unique<Session>();
        if (mode_ == Mode::Tls) {
            auto* sock = new QSslSocket(this);
            if (!sock->setSocketDescriptor(fd)) {
                delete sock;
                return;
            }
            // The identity has to be in place before adopt starts the handshake.
            sock->setLocalCertificate(cert_);
            sock->setPrivateKey(key_);
            // The client is not asked for a certificate of its own.
            sock->setPeerVerifyMode(QSslSocket::VerifyNone);
            s->tcp = sock;
        } else {
            auto* sock = new QTcpSocket(this);
            if (!sock->setSocketDescriptor(fd)) {
                delete sock;
                return;
            }
            s->tcp = sock;
        }
        // Turns off the delay that joins small writes, so dripped single bytes are not held back
        // to be sent together.
        s->tcp->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        adopt(std::move(s));
    };
    tcp_ = server;
    if (!tcp_->listen(QHostAddress::LocalHost, port)) {
        if (error)
            *error = tcp_->errorString();
        delete tcp_;
        tcp_ = nullptr;
        return false;
    }
    port_ = tcp_->serverPort();
    return true;
}

bool ScriptedPeer::listening() const {
    return (tcp_ && tcp_->isListening()) || (ws_ && ws_->isListening());
}

// Takes ownership into the map and connects the signals before anything is sent. Plain and
// WebSocket sessions are ready at once; a TLS session becomes ready when its handshake ends, and
// until then write_batch refuses to send.
void ScriptedPeer::adopt(std::unique_ptr<Session> owned) {
    Session* s = owned.release();
    s->id = next_id_++;
    const int id = s->id;
    sessions_.insert(id, s);
    if (s->ws) {
        connect(s->ws, &QWebSocket::textMessageReceived, this, [this, id](const QString& text) {
            // A text message is one whole line, so a missing newline is added; otherwise on_bytes
            // would hold the line back until a later message brought one. Binary messages are raw
            // stream bytes and must carry their own newlines.
            QByteArray b = text.toUtf8();
            if (!b.endsWith('\n'))
                b += '\n';
            on_bytes(id, b);
        });
        connect(s->ws, &QWebSocket::binaryMessageReceived, this,
                [this, id](const QByteArray& b) { on_bytes(id, b); });
        connect(s->ws, &QWebSocket::disconnected, this, [this, id] { on_gone(id); });
        on_ready(id);
        return;
    }
    connect(s->tcp, &QIODevice::readyRead, this, [this, id] {
        if (Session* x = find(id); x && x->tcp)
            on_bytes(id, x->tcp->readAll());
    });
    connect(s->tcp, &QAbstractSocket::disconnected, this, [this, id] { on_gone(id); });
    if (auto* ssl = qobject_cast<QSslSocket*>(s->tcp.data())) {
        connect(ssl, &QSslSocket::encrypted, this, [this, id] { on_ready(id); });
        // Before the session is ready, an error means a failed handshake; the abort drops the
        // socket. After that, errors are left to the disconnected signal.
        connect(ssl, &QAbstractSocket::errorOccurred, this, [this, id](QAbstractSocket::SocketError) {
            Session* x = find(id);
            if (x && !x->ready && x->tcp)
                x->tcp->abort();
        });
        ssl->startServerEncryption();
        return;
    }
    on_ready(id);
}

void ScriptedPeer::on_ready(int id) {
    Session* s = find(id);
    if (!s || s->ready)
        return;
    s->ready = true;
    if (verbose_)
        std::printf("PEER session %d open\n", id), std::fflush(stdout);
    Q_EMIT session_opened(id);
    // A slot of session_opened may have closed the session, so the pointer from before the signal
    // is not used again.
    s = find(id);
    if (!s || faults_.stall || greeting_.isEmpty())
        return;
    // Greeting lines go out as written: placeholders such as "$now" are filled in replies alone,
    // not here or in loops.
    write_batch(*s, lines_text(greeting_));
}

void ScriptedPeer::on_bytes(int id, const QByteArray& bytes) {
    Session* s = find(id);
    if (!s)
        return;
    s->inbuf += bytes;
    qsizetype nl;
    // Looks the session up on each turn because handling a line can end it. For "ab\ncd" one line
    // "ab" is handled and "cd" waits in the buffer.
    while ((s = find(id)) && (nl = s->inbuf.indexOf('\n')) >= 0) {
        QByteArray line = s->inbuf.left(nl);
        // The line leaves the buffer before it is handled, so a nested call does not see it twice.
        s->inbuf.remove(0, nl + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.trimmed().isEmpty())
            on_line(id, line);
    }
}

void ScriptedPeer::on_line(int id, const QByteArray& raw) {
    auto parsed = engine::json::parse_object(raw);
    const Var line = parsed ? Var(*parsed) : Var(QString::fromUtf8(raw));
    // Recorded before the signal, so a slot already finds the line in received() and requests(). A
    // line that is not a JSON object is kept as text and gets no answer.
    received_all_.append(line);
    received_[id].append(line);
    if (verbose_)
        std::printf("PEER %d < %s\n", id, redacted(line).constData()), std::fflush(stdout);
    Q_EMIT line_received(id, line);
    Session* s = find(id);
    if (s && parsed && parsed->contains(QStringLiteral("op")))
        answer(*s, *parsed);
}

// Picks the reply for one request, applies its control lines to the session, fills in the rest and
// sends them as one batch. The counts survive a new login; they restart through "peer_count"
// alone.
void ScriptedPeer::answer(Session& s, const Dict& request) {
    if (faults_.stall)
        return;
    const QString op = request.get_text(QStringLiteral("op"));
    if (LOGIN_OPS.contains(op)) {
        s.phase.clear();
        s.pilot = request.get_text(QStringLiteral("name"));
    }
    // The session's pilot's own replies come first, then the world's; in each, "op.field=value"
    // answers a request of that op whose text or whole-number field holds the value, or whose
    // list of whole numbers reads as the value with commas ("cell=1,-2"), and
    // "op.field=$other-N" (or +N, or no N) one whose whole-number field equals another
    // whole-number field moved by N (the last of a series of parts: "report_shot.part=$of-1").
    // A key ending in "@phase" answers only while the session is in that phase (tried first).
    static const QRegularExpression ref(QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*)([+-][0-9]+)?$"));
    // A whole number, given as an integer or as a real without a fraction.
    const auto whole = [](const Var& v, qint64& out) {
        if (v.is_int() || (v.is_number() && v.to_float() == double(v.to_int()))) {
            out = v.to_int();
            return true;
        }
        return false;
    };
    // In phase "docked" the keys ending in "@docked" are tried first, from field matches down to
    // the bare op, and then the same keys without a phase.
    QStringList suffixes;
    if (!s.phase.isEmpty()) suffixes << u'@' + s.phase;
    suffixes << QString();
    // Returns a pointer into the table, so the table must not change while the reply is in use.
    // Within a phase pass the first matching field in the request's order wins, and the bare op is
    // tried after the fields.
    const auto found = [&](const QHash<QString, QList<Dict>>& table) -> const QList<Dict>* {
        for (const QString& at : suffixes) {
            for (const auto& [field, value] : request) {
                if (field == QLatin1String("op")) continue;
                qint64 n = 0;
                const bool is_whole = whole(value, n);
                QString text;
                if (value.is_text()) {
                    text = value.text();
                } else if (is_whole) {
                    text = QString::number(n);
                } else if (value.is_array() && !value.array().isEmpty()) {
                    QStringList parts;
                    for (const Var& e : value.array())
                        if (e.is_number() && e.to_float() == double(e.to_int())) parts << QString::number(e.to_int());
                    // An element that is not a whole number was left out above, so a shorter list
                    // means that this field cannot match: [1, 2.5] gives one part for two
                    // elements.
                    if (parts.size() != value.array().size()) continue;
                    text = parts.join(u',');
                } else {
                    continue;
                }
                const auto it = table.constFind(op + u'.' + field + u'=' + text + at);
                if (it != table.constEnd()) return &it.value();
                if (!is_whole) continue;
                const QString head = op + u'.' + field + QStringLiteral("=$");
                for (auto r = table.cbegin(); r != table.cend(); ++r) {
                    // In the pass without a phase the second test lets through keys that end in
                    // "@phase" too. Their rest still contains the "@", which the pattern refuses,
                    // so they do not match out of their phase.
                    if (!r.key().startsWith(head) || !r.key().endsWith(at)) continue;
                    const QString rest = r.key().mid(head.size(), r.key().size() - head.size() - at.size());
                    const auto m = ref.match(rest);
                    qint64 other = 0;
                    if (!m.hasMatch() || !whole(request.value(m.captured(1)), other)) continue;
                    // For the key "report_shot.part=$of-1" and a request with part 4 and of 5,
                    // want is 5 - 1 = 4 and the key matches; part 3 does not.
                    const qint64 want = other + (m.capturedLength(2) ? m.captured(2).toLongLong() : 0);
                    if (n == want) return &r.value();
                }
            }
            const auto it = table.constFind(op + at);
            if (it != table.constEnd()) return &it.value();
        }
        return nullptr;
    };
    const QList<Dict>* reply = nullptr;
    // The pilot's table is searched to the end before the world's, so a pilot's plain "full" wins
    // even over a "full@docked" of the world.
    if (const auto pilot = pilots_.constFind(s.pilot); pilot != pilots_.constEnd()) reply = found(pilot.value());
    if (!reply) reply = found(replies_);
    QList<Dict> lines;
    if (reply) {
        for (const Dict& d : *reply) {
            // A "peer_phase" line moves the session to that phase and is not sent.
            if (d.contains(QStringLiteral("peer_phase"))) {
                // The suffixes were built before this, so the new phase counts from the next
                // request on.
                s.phase = d.get_text(QStringLiteral("peer_phase"));
                continue;
            }
            // A "peer_count" line starts the count of that op again and is not sent.
            if (d.contains(QStringLiteral("peer_count"))) {
                s.counts.remove(d.get_text(QStringLiteral("peer_count")));
                continue;
            }
            int count = s.counts.value(op);
            // The count rises once per line that holds "$count", not once per request: a reply
            // with two such lines sends 1 and 2, and the next request of that op sends 3 and 4.
            // Other lines leave it alone.
            if (engine::json::write(Var(d)).contains("\"$count\"")) s.counts.insert(op, ++count);
            lines.append(fill(Var(d), request, count).dict());
            // An error ends the exchange, as a server's would: nothing after it goes out.
            if (lines.last().contains(QStringLiteral("error")))
                break;
        }
    } else if (default_reply_ == DefaultReply::Ack) {
        lines.append(Dict{{"type", "ack"}, {"op", op}});
    } else if (default_reply_ == DefaultReply::Error) {
        lines.append(Dict{{"type", "error"}, {"op", op}, {"error", "Unknown request."}});
    }
    // Looking at the last line is enough, because the loop stops at the first error. The default
    // error reply counts as a refusal too.
    const bool refused = !lines.isEmpty() && lines.last().contains(QStringLiteral("error"));
    // A refused login leaves the session outside the game: no loop reaches it.
    if (LOGIN_OPS.contains(op) && !refused) s.logged = true;
    // The order matters: the client must read the marker as plain text, and the login's own reply
    // is already the first compressed batch.
    if (LOGIN_OPS.contains(op) && request.get_bool(QStringLiteral("deflate")) && !s.deflating) {
        // The marker goes out plain and is never hit by one-shot faults.
        write_wire(s, lines_text({Dict{{"type", "deflate"}}}), true);
        start_deflate(s);
    }
    if (!lines.isEmpty())
        write_batch(s, lines_text(lines));
}

void ScriptedPeer::start_deflate(Session& s) {
    if (s.z_init)
        return;
    s.z = z_stream{};
    if (deflateInit(&s.z, Z_DEFAULT_COMPRESSION) != Z_OK)
        return;
    s.z_init = true;
    s.deflating = true;
    s.header_pending = true;
}

// The sync flush brings out all the input and ends on a byte boundary, so the client can decode
// each batch on arrival while the stream stays open. Later batches may refer back to earlier ones,
// so they must reach the wire in the order they were compressed.
QByteArray ScriptedPeer::compress(Session& s, const QByteArray& text) {
    QByteArray out;
    s.z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.constData()));
    s.z.avail_in = uInt(text.size());
    char chunk[16384];
    do {
        s.z.next_out = reinterpret_cast<Bytef*>(chunk);
        s.z.avail_out = sizeof chunk;
        deflate(&s.z, Z_SYNC_FLUSH);
        out.append(chunk, qsizetype(sizeof chunk - s.z.avail_out));
    } while (s.z.avail_out == 0);
    return out;
}

bool ScriptedPeer::write_batch(Session& s, const QByteArray& text) {
    if (!s.ready)
        return false;
    const int id = s.id;
    // The garbage replaces the whole batch, once, for whichever session writes next. It bypasses
    // the compressor, so the stream state does not move on.
    if (faults_.garbage) {
        faults_.garbage = false;
        write_wire(s, garbage_bytes(), false);
        return true;
    }
    QByteArray payload = text;
    const bool cut = faults_.close_mid_line && !text.isEmpty();
    if (cut) {
        faults_.close_mid_line = false;
        qsizetype first = text.indexOf('\n');
        if (first < 0)
            first = text.size();
        // Keeps half of the first line and no newline: a line of 21 bytes is cut to 10. At least
        // one byte goes out. On a compressed session the half line is itself compressed correctly,
        // so the client inflates it and then finds it unfinished.
        payload = text.left(qMax<qsizetype>(1, first / 2));
    }
    if (s.deflating) {
        const bool with_header = s.header_pending;
        s.header_pending = false;
        QByteArray packed = compress(s, payload);
        if (faults_.corrupt_stream && !packed.isEmpty()) {
            faults_.corrupt_stream = false;
            // The first byte after the zlib header (or after the last sync flush) opens a
            // deflate block; setting both type bits makes it the reserved type.
            const qsizetype at = with_header ? 2 : 0;
            // Bit 0 marks the last block and bits 1 and 2 hold its type, so 0x06 sets the type to
            // 3 and leaves the first bit alone.
            if (at < packed.size())
                packed[at] = char(packed[at] | 0x06);
            // Also alters every third byte that follows: from 3, 6, 9 on when the header is
            // present, and from 1, 4, 7 on otherwise.
            for (qsizetype i = at + 1; i < packed.size(); i += 3)
                packed[i] = char(packed[i] ^ 0x5a);
        }
        write_wire(s, packed, false);
    } else {
        write_wire(s, payload, true);
    }
    // The write may already have ended the session, so the id is checked instead of using s again.
    if (cut && find(id))
        close_session(id);
    return true;
}

void ScriptedPeer::write_wire(Session& s, const QByteArray& given, bool plain_text) {
    if (s.cut)
        return;
    QByteArray bytes = given;
    // The limit counts this session's bytes from its start. With a limit of 100, 90 bytes written
    // and 25 to come, 10 go out and the session is cut. Setting it back to -1 lets the fault hit
    // one session only.
    if (faults_.cut_after >= 0 && s.written + bytes.size() >= faults_.cut_after) {
        bytes = bytes.left(faults_.cut_after - s.written);
        faults_.cut_after = -1;
        s.cut = true;
        plain_text = false;  // a cut text line goes as raw bytes
        // Closed after the caller is done with the session; the bytes before the cut go first.
        const int id = s.id;
        QTimer::singleShot(0, this, [this, id] { close_session(id); });
    }
    s.written += bytes.size();
    if (bytes.isEmpty())
        return;
    // Bytes still waiting force later writes into the queue even after splitting is turned off;
    // otherwise those would overtake the rest.
    if (faults_.split_bytes || !s.drip.isEmpty()) {
        s.drip += bytes;
        if (!s.drip_timer) {
            const int id = s.id;
            s.drip_timer = new QTimer(this);
            s.drip_timer->setInterval(0);
            connect(s.drip_timer, &QTimer::timeout, this, [this, id] { drip_one(id); });
        }
        s.drip_timer->start();
        return;
    }
    if (s.ws) {
        // Each line becomes its own text message. The final newline is taken off first so that the
        // split yields no empty last message: "a\nb\n" gives "a" and "b". Compressed or cut bytes
        // are not text and go as one binary message.
        if (plain_text && bytes.endsWith('\n')) {
            for (const QByteArray& line : bytes.chopped(1).split('\n'))
                s.ws->sendTextMessage(QString::fromUtf8(line));
        } else {
            s.ws->sendBinaryMessage(bytes);
        }
        s.ws->flush();
        return;
    }
    if (!s.tcp)
        return;
    s.tcp->write(bytes);
    s.tcp->flush();
}

void ScriptedPeer::drip_one(int id) {
    Session* s = find(id);
    if (!s)
        return;
    if (faults_.stall) {
        s->drip_timer->setInterval(50);  // hold the rest while stalled, without spinning
        return;
    }
    // Undoes the slower polling of a stall, so the rest goes out at one byte per turn again.
    s->drip_timer->setInterval(0);
    if (!s->drip.isEmpty()) {
        const QByteArray one = s->drip.left(1);
        s->drip.remove(0, 1);
        // Binary frames carry raw stream bytes, so one byte per frame stays valid before the
        // switch too, where a split text frame would end its line.
        if (s->ws) {
            s->ws->sendBinaryMessage(one);
            s->ws->flush();
        } else if (s->tcp) {
            s->tcp->write(one);
            s->tcp->flush();
        }
    }
    if (s->drip.isEmpty()) {
        s->drip_timer->stop();
        if (s->close_after_drip)
            close_session(id);
    }
}

// Goes through the same compression and faults as a reply, but placeholders are not filled. True
// means that the batch was handed on, not that it arrived unharmed.
bool ScriptedPeer::send(int session, const QList<Dict>& lines) {
    Session* s = find(session);
    if (!s || !s->ready || faults_.stall)
        return false;
    return write_batch(*s, lines_text(lines));
}

int ScriptedPeer::send_all(const QList<Dict>& lines) {
    int n = 0;
    for (int id : sessions())
        n += send(id, lines) ? 1 : 0;
    return n;
}

// Skips compression, the batch faults and the stall check; the byte limit and the dripping of
// write_wire still apply.
bool ScriptedPeer::send_raw(int session, const QByteArray& bytes) {
    Session* s = find(session);
    if (!s || !s->ready)
        return false;
    write_wire(*s, bytes, false);
    return true;
}

void ScriptedPeer::close_session(int session) {
    Session* s = find(session);
    if (!s)
        return;
    // Closing now would lose the queued bytes, so drip_one closes when the queue is empty. In
    // either case the session leaves the map later, in on_gone.
    if (!s->drip.isEmpty()) {
        s->close_after_drip = true;
        return;
    }
    if (s->ws)
        s->ws->close();
    else if (s->tcp)
        s->tcp->disconnectFromHost();
}

void ScriptedPeer::on_gone(int id) {
    // Taking the entry out first makes a second call for the same id do nothing, as happens when
    // close() and the disconnected signal both lead here.
    Session* s = sessions_.take(id);
    if (!s)
        return;
    // Deletion is deferred because this can run inside a signal of that very socket. The same
    // holds for the timer, whose own timeout may have started the close.
    if (s->tcp)
        s->tcp->deleteLater();
    if (s->ws)
        s->ws->deleteLater();
    if (s->drip_timer)
        s->drip_timer->deleteLater();
    delete s;
    if (verbose_)
        std::printf("PEER session %d closed\n", id), std::fflush(stdout);
    if (!dying_)
        Q_EMIT session_closed(id);
}

void ScriptedPeer::close() {
    // The listeners go first, so no new session is accepted while the old ones are dropped.
    if (tcp_) {
        tcp_->close();
        tcp_->deleteLater();
        tcp_ = nullptr;
    }
    if (ws_) {
        ws_->close();
        ws_->deleteLater();
        ws_ = nullptr;
    }
    for (int id : sessions()) {
        Session* s = find(id);
        if (!s)
            continue;
        // Drop at once; on_gone runs from the disconnected signal or below.
        if (s->tcp)
            s->tcp->abort();
        if (s->ws)
            s->ws->abort();
        on_gone(id);
    }
    port_ = 0;
}

ScriptedPeer::Session* ScriptedPeer::find(int id) const {
    return sessions_.value(id, nullptr);
}

QList<int> ScriptedPeer::sessions() const {
    QList<int> ids = sessions_.keys();
    // Ids grow with each connection, so sorting gives the order of opening, which the hash does
    // not keep. The list is a copy and stays usable when sessions end during a loop over it.
    std::sort(ids.begin(), ids.end());
    return ids;
}

bool ScriptedPeer::is_open(int session) const {
    Session* s = find(session);
    // A TLS session still in its handshake counts as not open.
    return s && s->ready;
}

bool ScriptedPeer::is_deflating(int session) const {
    Session* s = find(session);
    return s && s->deflating;
}

QList<Var> ScriptedPeer::received(int session) const {
    // Lines stay available after their session has closed; an unknown id gives an empty list.
    return received_.value(session);
}

// Collects from all sessions in order of arrival and passes over lines that were not JSON objects.
QList<Dict> ScriptedPeer::requests(const QString& op) const {
    QList<Dict> out;
    for (const Var& v : received_all_) {
        if (v.is_dict() && v.get_text(QStringLiteral("op")) == op)
            out.append(v.dict());
    }
    return out;
}

// Changes only what the script names. Replies are merged key by key, while a greeting or a list of
// loops replaces the old one. Parts take effect as they are read, so those before a failure stay
// in force.
bool ScriptedPeer::apply_script(const Dict& script, QString* error) {
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (script.contains(QStringLiteral("greeting"))) {
        QList<Dict> lines;
        if (!dict_list(script.value(QStringLiteral("greeting")), lines))
            return fail(QStringLiteral("greeting must be a list of objects"));
        greeting_ = lines;
    }
    if (script.contains(QStringLiteral("replies"))) {
        const Var& r = script.value(QStringLiteral("replies"));
        if (!r.is_dict())
            return fail(QStringLiteral("replies must be an object"));
        for (auto it = r.dict().begin(); it != r.dict().end(); ++it) {
            QList<Dict> lines;
            // A text names the op whose lines this one shares.
            if (it->second.is_text() && replies_.contains(it->second.to_text())) {
                // Copies the lines as they are now, so a later change to the named op does not
                // carry over. The op must already be in the table; a text that names an unknown
                // one fails the list check below.
                replies_.insert(it->first, replies_.value(it->second.to_text()));
                continue;
            }
            if (!dict_list(it->second, lines))
                return fail(QStringLiteral("replies.%1 must be a list of objects").arg(it->first));
            replies_.insert(it->first, lines);
        }
    }
    if (script.contains(QStringLiteral("loops"))) {
        const Var& loops = script.value(QStringLiteral("loops"));
        if (!loops.is_array())
            return fail(QStringLiteral("loops must be a list"));
        stop_loops();
        for (const Var& l : loops.array()) {
            // An entry that is no object gets 0 and is refused by the same check as a missing or
            // negative interval. The value is in seconds: 0.25 becomes 250 ms.
            const double every = l.is_dict() ? l.get_float(QStringLiteral("every"), 0.0) : 0.0;
            if (every <= 0.0)
                return fail(QStringLiteral("every loop needs a positive every"));
            auto loop = std::make_shared<Loop>();
            for (const Var& b : l.get_array(QStringLiteral("lines"))) {
                QList<Dict> lines;
                if (!dict_list(b, lines))
                    return fail(QStringLiteral("loop lines must be lists of objects"));
                loop->batches.append(lines);
            }
            loop->timer = new QTimer(this);
            loop->timer->setInterval(int(every * 1000.0));
            // The position stays valid because loops are only appended until stop_loops clears the
            // whole list.
            const int index = int(loops_.size());
            connect(loop->timer, &QTimer::timeout, this, [this, index] { loop_tick(index); });
            loop->timer->start();
            loops_.append(loop);
        }
    }
    if (script.contains(QStringLiteral("default"))) {
        const QString d = script.get_text(QStringLiteral("default"));
        if (d == QLatin1String("none"))
            default_reply_ = DefaultReply::None;
        else if (d == QLatin1String("ack"))
            default_reply_ = DefaultReply::Ack;
        else if (d == QLatin1String("error"))
            default_reply_ = DefaultReply::Error;
        else
            return fail(QStringLiteral("default must be none, ack or error"));
    }
    return true;
}

// Turns a world into ordinary replies: hello, one snapshot shared by the login ops and "full", and
// latency. The world then passes through apply_script, so its own "replies" can replace these.
bool ScriptedPeer::apply_world(const Dict& world, QString* error) {
    const Var& hello = world.value(QStringLiteral("hello"));
    const Var& snap = world.value(QStringLiteral("snap"));
    if (!hello.is_dict() || !snap.is_dict()) {
        if (error)
            *error = QStringLiteral("a world needs the objects hello and snap");
        return false;
    }
    Dict h;
    h.insert(QStringLiteral("type"), Var("hello"));
    // Inserted before the world's keys are copied, so a hello with its own "type" or "now"
    // overrides these.
    h.insert(QStringLiteral("now"), Var("$now"));
    for (auto it = hello.dict().begin(); it != hello.dict().end(); ++it)
        h.insert(it->first, it->second);
    set_reply(QStringLiteral("hello"), {h});

    Dict sn;
    sn.insert(QStringLiteral("type"), Var("snap"));
    for (auto it = snap.dict().begin(); it != snap.dict().end(); ++it)
        sn.insert(it->first, it->second);
    const QString pilot = snap.get_text(QStringLiteral("name"));
    // Set after the copy, so it replaces the fixed name: a login gets back the name it sent, and a
    // request without one gets the world's.
    sn.insert(QStringLiteral("name"), Var(QStringLiteral("$name|") + pilot));
    for (const char* op : {"login", "signup", "guest", "full"})
        set_reply(QString::fromLatin1(op), {sn});
    set_reply(QStringLiteral("latency"), {Dict{{"type", "latency"}, {"t", "$t"}, {"now", "$now"}}});
    if (!world.contains(QStringLiteral("default")))
        default_reply_ = DefaultReply::Ack;
    // Pilots of their own: a login by that name gets the world's snapshot with the pilot's
    // keys in place of the world's, and the pilot's replies before the world's.
    const Var& pilots = world.value(QStringLiteral("pilots"));
    if (!pilots.is_null() && !pilots.is_dict()) {
        if (error)
            *error = QStringLiteral("pilots must be an object");
        return false;
    }
    // Pilots of an earlier world are dropped here, whereas its extra replies stay in the table.
    pilots_.clear();
    for (auto it = pilots.dict().begin(); it != pilots.dict().end(); ++it) {
        if (!it->second.is_dict()) {
            if (error)
                *error = QStringLiteral("pilots.%1 must be an object").arg(it->first);
            return false;
        }
        QHash<QString, QList<Dict>>& own = pilots_[it->first];
        // Starts from the finished world snapshot, so a pilot lists only the keys that differ.
        Dict own_snap = sn;
        for (const auto& [key, value] : it->second.dict().get_dict(QStringLiteral("snap")))
            own_snap.insert(key, value);
        for (const char* op : {"login", "signup", "guest", "full"})
            own.insert(QString::fromLatin1(op), {own_snap});
        for (const auto& [op, value] : it->second.dict().get_dict(QStringLiteral("replies"))) {
            QList<Dict> lines;
            // Unlike the world's replies, a text naming another op is not accepted here.
            if (!dict_list(value, lines)) {
                if (error)
                    *error = QStringLiteral("pilots.%1.replies.%2 must be a list of objects").arg(it->first, op);
                return false;
            }
            own.insert(op, lines);
        }
    }
    return apply_script(world, error);
}

bool ScriptedPeer::load_script(const QString& path, QString* error) {
    Dict d;
    return read_object(path, d, error) && apply_script(d, error);
}

bool ScriptedPeer::load_world(const QString& path, QString* error) {
    Dict d;
    return read_object(path, d, error) && apply_world(d, error);
}
