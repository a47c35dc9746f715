#include "net/transport.h"

#include "engine/inflater.h"
#include "engine/json.h"
#include "engine/paths.h"

#include <QFile>
#include <QHostAddress>
#include <QList>

#include <algorithm>
#include <cstring>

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
    const bool whole = !text || (!packet.isEmpty() && packet.back() == '\n');
    if (out.isEmpty() && whole) {
        out = packet;  // shared, not copied
        return;
    }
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
    // The slice of the last read is left alone: its lines may still be in use.
    buf_ = QByteArray();
    zin_ = QByteArray();
    head_ = zhead_ = 0;
    inflater_.reset();
    more_ = false;
    full_reads_ = 0;
    broke_ = false;
    dead_ = false;
    return backend_->open(host, target, port);
}

int Transport::poll() { return backend_->poll(); }

int Transport::status() const { return backend_->status(); }

bool Transport::online() const { return backend_->online(); }

qint64 Transport::pending() const {
    const qint64 rest = more_ ? qint64(buffered() + compressed()) + 1 : 0;
    return backend_->pending() + rest;
}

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
    more_ = false;
    full_reads_ = 0;
    // No inflated line of this read is delivered.
    if (first_inflated_ >= 0)
        slice_.spans_.resize(size_t(first_inflated_));
    slice_.bytes_ = buf_;
    buf_ = QByteArray();
    zin_ = QByteArray();
    head_ = zhead_ = 0;
}

void Transport::compact() {
    if (head_ > 0) {
        if (head_ >= buf_.size())
            buf_.resize(0);
        else
            buf_.remove(0, head_);
        head_ = 0;
    }
    if (buf_.isEmpty() && buf_.capacity() > 2 * SLICE_BYTES)
        buf_ = QByteArray();  // a large line or slice passed: do not keep its room
    if (zhead_ > 0) {
        if (zhead_ >= zin_.size())
            zin_ = QByteArray();
        else
            zin_.remove(0, zhead_);
        zhead_ = 0;
    }
}

const LineSlice& Transport::read_lines() {
    broke_ = false;
    slice_.clear();  // gives the buffer back, so compacting it copies nothing
    first_inflated_ = inflater_ ? 0 : -1;
    QByteArray bytes = backend_->take();
    if (dead_) {
        // The stream broke earlier on this connection: nothing more of it is read.
        broke_ = !bytes.isEmpty();
        return slice_;
    }
    if (bytes.isEmpty() && !more_)
        return slice_;
    compact();
    if (!bytes.isEmpty()) {
        QByteArray& into = inflater_ ? zin_ : buf_;
        if (into.isEmpty())
            into = std::move(bytes);  // taken over, not copied
        else
            into += bytes;
    }
    if (buf_.size() + zin_.size() > MAX_CARRY) {
        mark_broken();
        return slice_;
    }
    fill();
    if (dead_)
        return slice_;
    full_reads_ = more_ ? full_reads_ + 1 : 0;
    if (full_reads_ >= MAX_FULL_SLICES) {
        mark_broken();
        return slice_;
    }
    slice_.bytes_ = buf_;
    return slice_;
}

void Transport::switch_at_marker(qsizetype line_end) {
    inflater_ = std::make_unique<engine::Inflater>(INFLATE_STEP);
    // Everything after the marker's line feed is the start of the zlib stream.
    zin_ = buf_.sliced(line_end + 1);
    zhead_ = 0;
    buf_.truncate(line_end + 1);
    head_ = buf_.size();
    first_inflated_ = slice_.size();
}

void Transport::fill() {
    auto& spans = slice_.spans_;
    qsizetype used = 0;
    qsizetype searched = 0;  // an unfinished line has no line feed before this
    more_ = false;
    for (;;) {
        // Split what is there.
        const char* data = buf_.constData();
        const qsizetype size = buf_.size();
        while (head_ < size) {
            if (used >= SLICE_BYTES || qsizetype(spans.size()) >= SLICE_LINES) {
                more_ = true;
                slice_.used_ = used;
                return;
            }
            if (data[head_] == '\n') {
                // Empty lines: skipped, never stored, counted against the bytes.
                const qsizetype stop = std::min(size, head_ + (SLICE_BYTES - used));
                const qsizetype from = head_;
                while (head_ < stop && data[head_] == '\n')
                    ++head_;
                used += head_ - from;
                continue;
            }
            const qsizetype from = std::max(head_, searched);
            const char* nl = static_cast<const char*>(std::memchr(data + from, '\n', size_t(size - from)));
            if (!nl) {
                searched = size;
                break;
            }
            const qsizetype end = nl - data;
            const QByteArrayView line(data + head_, end - head_);
            if (line.size() > MAX_LINE) {
                mark_broken();
                return;
            }
            if (!inflater_ && is_marker(line)) {
                switch_at_marker(end);
                break;
            }
            spans.emplace_back(head_, line.size());
            used += line.size() + 1;
            head_ = end + 1;
        }
        // Only an unfinished line (or nothing) is left.
        const qsizetype partial = buf_.size() - head_;
        if (partial > MAX_LINE) {
            mark_broken();
            return;
        }
        if (!inflater_ || (zhead_ >= zin_.size() && !inflater_->has_output()))
            break;
        if (used > 0 && used + partial >= SLICE_BYTES) {
            more_ = true;  // a long line: it comes whole with the next read
            break;
        }
        // Room for a whole slice at once: the pages are only touched as far as output comes.
        if (buf_.capacity() < SLICE_BYTES + INFLATE_STEP)
            buf_.reserve(SLICE_BYTES + 2 * INFLATE_STEP);
        const qsizetype taken = inflater_->inflate_into(QByteArrayView(zin_).sliced(zhead_), buf_, INFLATE_STEP);
        if (taken < 0) {
            mark_broken();
            return;
        }
        zhead_ += taken;
        if (buf_.size() - head_ == partial && !inflater_->has_output() && (taken == 0 || zhead_ >= zin_.size()))
            break;  // nothing came out: the batch is not complete yet
    }
    slice_.used_ = used;
}
