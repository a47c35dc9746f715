#pragma once
// A scripted stand-in for the game server: it speaks the line protocol (newline-delimited
// JSON, the zlib switch after a deflate login) over plain TCP, TLS or a WebSocket, answers
// requests from a script and records what it receives. It knows no game rules.
//
// Script file (JSON object, every key optional):
//   "greeting": [line, ...]            lines sent to every new session
//   "replies":  {"op": [line, ...]}    lines sent when a request with that op arrives
//               {"op.field=value": [line, ...]}  the same for a request whose text or whole-number
//               field holds value, or whose list of whole numbers is value ("cell=1,-2");
//               "op.field=$other-1" for one whose field is another field less 1
//               {"op@phase": [line, ...]}, {"op.field=value@phase": ...}  the same while the
//                                   session is in that phase (tried first)
//               a line {"peer_phase": "name"} in a reply moves the session to that phase ("" the
//               first one) and is not sent; a login starts the session in the first phase again
//               {"op": "other_op"}     the lines of another op (known by then, e.g. "full")
//   "default":  "none" | "ack" | "error"   what an op without a reply gets
//   "loops":    [{"every": seconds, "lines": [[line, ...], ...]}]   timed sends: every so
//               many seconds the next batch of the list (in turn, from the first again after
//               the last) goes to every session that has logged in (login, signup or guest)
// A reply line with an "error" field ends its reply: the lines after it are not sent, and a
// login, signup or guest answered so leaves the session outside (no loop reaches it).
// A text value "$key" in a reply line is replaced by the request's value at key (null when
// missing); "$key|text" falls back to text; "$now" is the peer's clock in unix seconds ("$now+N" and "$now-N" move it by N);
// "$count" is how many lines with "$count" the session was sent for that op, this one included;
// a line {"peer_count": "op"} in a reply starts that op's count again and is not sent.
//
// World file: {"hello": {...}, "snap": {...}, "replies": {...}, "default": ..., "pilots": {...}};
// it answers hello with the hello message, login/signup/guest/full with the snapshot, and
// latency by echoing `t` with the peer's clock. "pilots": {"name": {"snap": {...}, "replies":
// {...}}} gives a pilot of its own: a session logged in by that name gets the snapshot with the
// pilot's keys in place of the world's, and the pilot's replies before the world's.

#include "engine/var.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>

#include <memory>

class QTcpServer;
class QWebSocketServer;

class ScriptedPeer : public QObject {
    Q_OBJECT
public:
    enum class Mode { Plain, Tls, Ws };
    enum class DefaultReply { None, Ack, Error };

    // Faults apply to every session of this peer. The one-shot ones (close_mid_line,
    // garbage, corrupt_stream) act on the next batch written and then clear themselves.
    struct Faults {
        bool close_mid_line = false;  // write the first half of the next batch, then close
        bool stall = false;           // answer nothing and send nothing; the link stays open
        bool garbage = false;         // write garbage bytes in place of the next batch
        bool split_bytes = false;     // every byte its own write and flush, one per event-loop
                                      // turn (its own binary frame on a WebSocket)
        bool corrupt_stream = false;  // damage the next compressed batch so it cannot inflate
        qint64 cut_after = -1;        // >= 0: the next session to write that many bytes (as
                                      // they go on the wire) writes no more and is closed
    };

    explicit ScriptedPeer(QObject* parent = nullptr);
    ~ScriptedPeer() override;

    // TLS identity; needed before listen(Mode::Tls).
    void set_identity(const QSslCertificate& cert, const QSslKey& key);
    bool load_identity(const QString& cert_path, const QString& key_path, QString* error = nullptr);

    // Listens on 127.0.0.1 only; port 0 picks a free one.
    bool listen(Mode mode, quint16 port = 0, QString* error = nullptr);
    quint16 port() const { return port_; }
    Mode mode() const { return mode_; }
    bool listening() const;
    // Stops listening and closes every session.
    void close();

    // Script.
    void set_greeting(const QList<engine::Dict>& lines) { greeting_ = lines; }
    void set_reply(const QString& op, const QList<engine::Dict>& lines) { replies_.insert(op, lines); }
    void clear_reply(const QString& op) { replies_.remove(op); }
    // A reply of one pilot of the world, before the world's own.
    void set_pilot_reply(const QString& pilot, const QString& op, const QList<engine::Dict>& lines)
    {
        pilots_[pilot].insert(op, lines);
    }
    QList<engine::Dict> pilot_reply(const QString& pilot, const QString& op) const { return pilots_.value(pilot).value(op); }
    void set_default_reply(DefaultReply kind) { default_reply_ = kind; }
    bool load_script(const QString& path, QString* error = nullptr);
    bool load_world(const QString& path, QString* error = nullptr);
    // Applies an already parsed script or world object.
    bool apply_script(const engine::Dict& script, QString* error = nullptr);
    bool apply_world(const engine::Dict& world, QString* error = nullptr);

    // Faults.
    Faults& faults() { return faults_; }
    void set_faults(const Faults& faults) { faults_ = faults; }

    // Sessions and what they sent.
    QList<int> sessions() const;
    bool is_open(int session) const;
    bool is_deflating(int session) const;
    QList<engine::Var> received() const { return received_all_; }
    QList<engine::Var> received(int session) const;
    // The requests of one op, across all sessions, in arrival order.
    QList<engine::Dict> requests(const QString& op) const;

    // Sending at any time: one batch (one sync flush after the switch). False when stalled
    // or the session is gone.
    bool send(int session, const QList<engine::Dict>& lines);
    bool send(int session, const engine::Dict& line) { return send(session, QList<engine::Dict>{line}); }
    int send_all(const QList<engine::Dict>& lines);
    int send_all(const engine::Dict& line) { return send_all(QList<engine::Dict>{line}); }
    // Raw bytes straight onto the wire, past the compressor.
    bool send_raw(int session, const QByteArray& bytes);
    void close_session(int session);

    // Timed sends of the script's loops: how many there are, and stopping them.
    int loop_count() const { return int(loops_.size()); }
    void stop_loops();

    // When set, lines are printed (with password and token redacted) as "PEER" diagnostics.
    void set_verbose(bool on) { verbose_ = on; }

    static QByteArray garbage_bytes();
    static QString mode_name(Mode mode);

Q_SIGNALS:
    void session_opened(int session);
    void line_received(int session, const engine::Var& line);
    void session_closed(int session);

private:
    struct Session;

    void adopt(std::unique_ptr<Session> s);
    void on_ready(int id);
    void on_bytes(int id, const QByteArray& bytes);
    void on_line(int id, const QByteArray& raw);
    void on_gone(int id);
    void answer(Session& s, const engine::Dict& request);
    bool write_batch(Session& s, const QByteArray& text);
    void write_wire(Session& s, const QByteArray& bytes, bool plain_text);
    void drip_one(int id);
    void start_deflate(Session& s);
    QByteArray compress(Session& s, const QByteArray& text);
    Session* find(int id) const;

    Mode mode_ = Mode::Plain;
    quint16 port_ = 0;
    QTcpServer* tcp_ = nullptr;
    QWebSocketServer* ws_ = nullptr;
    QSslCertificate cert_;
    QSslKey key_;

    QList<engine::Dict> greeting_;
    QHash<QString, QList<engine::Dict>> replies_;
    // Pilot name -> that pilot's replies (its login snapshot among them).
    QHash<QString, QHash<QString, QList<engine::Dict>>> pilots_;
    DefaultReply default_reply_ = DefaultReply::None;
    Faults faults_;
    bool verbose_ = false;
    bool dying_ = false;

    struct Loop;
    void loop_tick(int index);
    QList<std::shared_ptr<Loop>> loops_;

    int next_id_ = 1;
    QHash<int, Session*> sessions_;
    QList<engine::Var> received_all_;
    QHash<int, QList<engine::Var>> received_;
};
