#pragma once
// The link to the game server: text lines both ways over one of three backends (a TCP stream
// with TLS, a WebSocket, or a scripted stand-in for tests), with the switch of the incoming
// stream to one zlib stream at the server's marker line. Polled once per frame; it keeps no
// timers and has no callbacks of its own.

#include "net/line_slice.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QSslCertificate>
#include <QString>
#include <QStringList>

#include <memory>

namespace engine {
class Inflater;
}

// Helpers shared by the backends.
class Wire {
public:
    // True for exactly "localhost", "::1" and a valid IP address that begins with "127.".
    static bool is_loopback(const QString& host);
    // "ws://host:port" for a loopback host, "wss://host:port" otherwise; IPv6 in brackets.
    static QString web_url(const QString& host, int port);
    // Appends one WebSocket frame as stream bytes: a text frame gets a final line feed when
    // it does not end with one (or is empty); a binary frame is appended unchanged.
    static void append_frame(QByteArray& out, const QByteArray& packet, bool text);
    // A socket's state as a link state: connecting while the name is looked up or the
    // connection is being made, connected once it is up, else otherwise (a backend tells a
    // stream that closed from one that failed).
    static int socket_status(QAbstractSocket::SocketState state, int otherwise);
};

class Transport {
public:
    // Link states, answered by poll() and status().
    static constexpr int STATUS_NONE = 0;
    static constexpr int STATUS_CONNECTING = 1;
    static constexpr int STATUS_HANDSHAKING = 2;
    static constexpr int STATUS_CONNECTED = 3;
    static constexpr int STATUS_ERROR = 4;
    static constexpr int STATUS_REFUSED = 5;

    // Result codes of dial() and the backends' open() and put().
    static constexpr int OK = 0;
    static constexpr int ERR_UNAVAILABLE = 1;
    static constexpr int ERR_UNCONFIGURED = 2;
    static constexpr int ERR_CANT_CONNECT = 3;
    static constexpr int ERR_INVALID_PARAMETER = 4;
    static constexpr int ERR_FAILED = 5;

    static constexpr int WEB_DEFAULT_PORT = 8443;
    // The WebSocket's inbound and outbound buffer: one frame may carry up to this much.
    static constexpr qsizetype WEB_BUFFER = qsizetype(1) << 22;
    // The longest line accepted; a longer one (or a longer unfinished one) breaks the stream.
    static constexpr qsizetype MAX_LINE = qsizetype(8) << 20;
    // The inflater's output step: the stream is inflated only as far as a read needs, and each
    // step's lines are split while they are still in the core's cache.
    static constexpr qsizetype INFLATE_STEP = qsizetype(256) << 10;
    // One read delivers at most this many bytes (line feeds and empty lines counted) and this
    // many lines; one longer line still comes whole. The rest waits for the next reads.
    static constexpr qsizetype SLICE_BYTES = qsizetype(4) << 20;
    static constexpr qsizetype SLICE_LINES = 8192;
    // Bytes arrived and not yet read (plain, or compressed before inflating) beyond which the
    // stream breaks: it keeps sending faster than it is read.
    static constexpr qsizetype MAX_CARRY = 4 * SLICE_BYTES;
    // A stream that keeps every read full for this many slices in a row breaks as well.
    static constexpr int MAX_FULL_SLICES = 16;

    class Backend;
    class Native;
    class Web;
    class Fake;

    explicit Transport(std::unique_ptr<Backend> backend);
    ~Transport();
    Transport(const Transport&) = delete;
    Transport& operator=(const Transport&) = delete;

    // The certificate shipped with the game (tls/corvan.crt when path is empty); a null
    // certificate when the file is missing or holds none.
    static QSslCertificate native_trust(const QString& path = QString());

    // Starts a new connection, always plain (no inflater, empty buffer). host is the name the
    // player gave, target the address actually connected to. OK or the backend's error code.
    int dial(const QString& host, const QString& target, int port);
    // Advances the backend and answers its state.
    int poll();
    int status() const;
    bool online() const;
    // More than 0 when something has arrived and waits to be read (in the backend, or a rest
    // that the last read left for the next).
    qint64 pending() const;
    // True when the caller resolves the host name and passes one address as target.
    bool resolves_relays() const;
    // Sends one line (without line feed); false when the link is down.
    bool send_line(const QString& line);
    // The next complete lines, in order, empty lines left out: everything that arrived since
    // the last call up to one slice (see SLICE_BYTES); the rest stays for the next calls.
    // The lines stay valid until the next call.
    const LineSlice& read_lines();
    // Whether the latest read_lines found the stream broken.
    bool broke() const { return broke_; }
    void close();
    void hang_up();

    // Inspection for checks: whether the zlib stream is active, bytes not yet delivered (plain
    // or inflated), compressed bytes not yet inflated, and the memory the buffers hold.
    bool inflating() const { return inflater_ != nullptr; }
    qsizetype buffered() const { return buf_.size() - head_; }
    qsizetype compressed() const { return zin_.size() - zhead_; }
    qsizetype held() const { return buf_.capacity() + zin_.capacity(); }
    Backend* backend() const { return backend_.get(); }

private:
    void compact();
    void fill();
    void switch_at_marker(qsizetype line_end);
    void mark_broken();

    std::unique_ptr<Backend> backend_;
    // Bytes to split into lines: plain before the marker, inflated after it. Everything before
    // head_ was delivered (the current slice may still point into it).
    QByteArray buf_;
    qsizetype head_ = 0;
    // The zlib stream's bytes not yet inflated, from zhead_ on.
    QByteArray zin_;
    qsizetype zhead_ = 0;
    std::unique_ptr<engine::Inflater> inflater_;
    LineSlice slice_;
    // Index of the slice's first inflated line (earlier lines came before the marker); -1
    // while the read has met no marker.
    qsizetype first_inflated_ = -1;
    // The last read stopped at its bounds with more to read; how many reads in a row did.
    bool more_ = false;
    int full_reads_ = 0;
    bool broke_ = false;
    // Set when the stream broke; everything until the next dial is discarded.
    bool dead_ = false;
};

// What every backend offers. State and error codes are the Transport's.
class Transport::Backend {
public:
    virtual ~Backend() = default;
    virtual bool resolves_relays() const = 0;
    virtual int open(const QString& name, const QString& target, int port) = 0;
    virtual int poll() = 0;
    virtual int status() const = 0;
    virtual bool online() const = 0;
    virtual qint64 pending() const = 0;
    virtual QByteArray take() = 0;
    virtual int put(const QString& line) = 0;
    virtual void close() = 0;
    virtual void hang_up() = 0;
};
