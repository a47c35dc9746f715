#include "net/transport.h"

#include "engine/inflater.h"
#include "engine/json.h"
#include "engine/paths.h"

#include <QFile>
#include <QHostAddress>
#include <QList>

namespace {

constexpr QByteArrayView MARKER_WORD = "\"deflate\"";

// The server's marker line: a JSON object whose type is "deflate".
bool is_marker(QByteArrayView line) {
    if (!line.contains(MARKER_WORD))
        return false;
    const auto obj = engine::json::parse_object(line);
    return obj && obj->get_text(QStringLiteral("type")) == QLatin1String("deflate");
}

}  // namespace

// ---- Wire ----

bool Wire::is_loopback(const QString& host) {
    if (host == QLatin1String("localhost") || host == QLatin1String("::1"))
        return true;
    QHostAddress addr;
    return host.startsWith(QLatin1String("127.")) && addr.setAddress(host);
}

QString Wire::web_url(const QString& host, int port) {
    const QString scheme = is_loopback(host) ? QStringLiteral("ws") : QStringLiteral("wss");
    QString name = host;
    if (name.contains(QLatin1Char(':')) && !name.startsWith(QLatin1Char('[')))
        name = QLatin1Char('[') + name + QLatin1Char(']');
    return scheme + QStringLiteral("://") + name + QLatin1Char(':') + QString::number(port);
}

void Wire::append_frame(QByteArray& out, const QByteArray& packet, bool text) {
    out += packet;
    if (text && (packet.isEmpty() || packet.back() != '\n'))
        out += '\n';
}

int Wire::socket_status(QAbstractSocket::SocketState state, int otherwise) {
    switch (state) {
    case QAbstractSocket::HostLookupState:
    case QAbstractSocket::ConnectingState:
        return Transport::STATUS_CONNECTING;
    case QAbstractSocket::ConnectedState:
        return Transport::STATUS_CONNECTED;
    default:
        return otherwise;
    }
}

// ---- Transport ----

Transport::Transport(std::unique_ptr<Backend> backend) : backend_(std::move(backend)) {}

Transport::~Transport() = default;

QSslCertificate Transport::native_trust(const QString& path) {
    QFile file(path.isEmpty() ? engine::content_path(QStringLiteral("tls/corvan.crt")) : path);
    if (!file.open(QIODevice::ReadOnly))
        return QSslCertificate();
    const QByteArray data = file.read(1 << 20);
    QList<QSslCertificate> certs = QSslCertificate::fromData(data, QSsl::Pem);
    if (certs.isEmpty())
        certs = QSslCertificate::fromData(data, QSsl::Der);
    if (certs.isEmpty() || certs.first().isNull())
        return QSslCertificate();
    return certs.first();
}

int Transport::dial(const QString& host, const QString& target, int port) {
    buf_.clear();
    buf_.squeeze();
    inflater_.reset();
    broke_ = false;
    dead_ = false;
    return backend_->open(host, target, port);
}

int Transport::poll() { return backend_->poll(); }

int Transport::status() const { return backend_->status(); }

bool Transport::online() const { return backend_->online(); }

qint64 Transport::pending() const { return backend_->pending(); }

bool Transport::resolves_relays() const { return backend_->resolves_relays(); }

bool Transport::send_line(const QString& line) {
    if (!backend_->online())
        return false;
    return backend_->put(line) == OK;
}

void Transport::close() { backend_->close(); }

void Transport::hang_up() { backend_->hang_up(); }

void Transport::mark_broken() {
    broke_ = true;
    dead_ = true;
    buf_.clear();
    buf_.squeeze();
}

bool Transport::deliver(QByteArrayView line, QStringList& lines) {
    if (line.size() > MAX_LINE) {
        mark_broken();
        return false;
    }
    lines.append(QString::fromUtf8(line));
    return true;
}

QStringList Transport::read_lines() {
    broke_ = false;
    QStringList lines;
    const QByteArray bytes = backend_->take();
    if (bytes.isEmpty())
        return lines;
    if (dead_) {
        // The stream broke earlier on this connection: nothing more of it is read.
        broke_ = true;
        return lines;
    }
    if (inflater_) {
        inflate_into_lines(bytes, lines);
        return lines;
    }
    buf_ += bytes;
    split_plain(lines);
    return lines;
}

void Transport::split_plain(QStringList& lines) {
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = buf_.indexOf('\n', start);
        if (end < 0)
            break;
        const QByteArrayView line(buf_.constData() + start, end - start);
        if (is_marker(line)) {
            inflater_ = std::make_unique<engine::Inflater>(INFLATE_STEP, MAX_INFLATE);
            const QByteArray rest = buf_.mid(end + 1);
            buf_.clear();
            buf_.squeeze();
            if (!rest.isEmpty())
                inflate_into_lines(rest, lines);
            return;
        }
        if (!deliver(line, lines))
            return;
        start = end + 1;
    }
    buf_.remove(0, start);
    if (buf_.size() > MAX_LINE)
        mark_broken();
}

void Transport::inflate_into_lines(QByteArrayView bytes, QStringList& lines) {
    QByteArray out;
    if (!inflater_->feed(bytes, out)) {
        mark_broken();
        return;
    }
    buf_ += out;
    out = QByteArray();
    const qsizetype first_count = lines.size();
    const qsizetype last = buf_.lastIndexOf('\n');
    if (last >= 0) {
        qsizetype start = 0;
        while (start <= last) {
            const qsizetype end = buf_.indexOf('\n', start);
            if (!deliver(QByteArrayView(buf_.constData() + start, end - start), lines)) {
                // Nothing inflated in this read is delivered once the stream broke.
                lines.erase(lines.begin() + first_count, lines.end());
                return;
            }
            start = end + 1;
        }
        buf_.remove(0, last + 1);
    }
    if (buf_.size() > MAX_LINE) {
        lines.erase(lines.begin() + first_count, lines.end());
        mark_broken();
    }
}
