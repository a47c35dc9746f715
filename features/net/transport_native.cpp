#include "net/transport_native.h"

#include <QHostAddress>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>

namespace {

// The most decrypted or plain bytes the socket holds between two reads (one slice of the
// reader); the rest waits in the system's buffers.
constexpr qint64 READ_BUFFER = Transport::SLICE_BYTES;

}  // namespace

Transport::Native::Native(bool use_tls, const QSslCertificate& trusted)
    : use_tls_(use_tls), trusted_(trusted) {}

Transport::Native::~Native() { drop(); }

QString Transport::Native::tls_name() const {
    QHostAddress addr;
    return addr.setAddress(host_) ? QString::fromLatin1(TLS_NAME) : host_;
}

int Transport::Native::open(const QString& name, const QString& target, int port) {
    if (use_tls_ && trusted_.isNull()) {
        close();
        trust_refused_ = true;
        return ERR_UNCONFIGURED;
    }
    trust_refused_ = false;
    drop();
    if (port <= 0 || port > 65535 || target.isEmpty())
        return ERR_INVALID_PARAMETER;
    host_ = name;
    if (use_tls_) {
        if (!QSslSocket::supportsSsl())
            return ERR_UNAVAILABLE;
        tcp_ = std::make_unique<QSslSocket>();
    } else {
        tcp_ = std::make_unique<QTcpSocket>();
    }
    tcp_->setReadBufferSize(READ_BUFFER);
    // Plain TCP first; the TLS session starts over it once it is up.
    tcp_->connectToHost(target, quint16(port));
    return OK;
}

bool Transport::Native::start_tls() {
    auto* ssl = static_cast<QSslSocket*>(tcp_.get());
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    // Exactly the shipped certificate; the system's authorities are not consulted.
    conf.setCaCertificates({trusted_});
    conf.setPeerVerifyMode(QSslSocket::VerifyPeer);
    conf.setProtocol(QSsl::TlsV1_2OrLater);
    ssl->setSslConfiguration(conf);
    ssl->setPeerVerifyMode(QSslSocket::VerifyPeer);
    ssl->setPeerVerifyName(tls_name());
    ssl->startClientEncryption();
    if (ssl->mode() != QSslSocket::SslClientMode)
        return false;
    tls_ = ssl;
    return true;
}

bool Transport::Native::tls_failed() const {
    if (!tls_)
        return false;
    if (tls_->state() != QAbstractSocket::ConnectedState)
        return true;
    switch (tls_->error()) {
    case QAbstractSocket::SslHandshakeFailedError:
    case QAbstractSocket::SslInternalError:
    case QAbstractSocket::SslInvalidUserDataError:
        return true;
    default:
        return false;
    }
}

int Transport::Native::poll() {
    // Moves the link on (the TLS session starts once TCP is up, a failed one is dropped), then
    // answers the state as status() does.
    if (!trust_refused_ && !refused_ && tcp_) {
        if (use_tls_ && tcp_->state() == QAbstractSocket::ConnectedState && !tls_ && !start_tls()) {
            drop();
            return STATUS_ERROR;
        }
        if (tls_failed()) {
            drop();
            refused_ = true;
        }
    }
    return status();
}

int Transport::Native::status() const {
    if (trust_refused_ || refused_)
        return STATUS_REFUSED;
    if (!tcp_)
        return STATUS_NONE;
    if (tls_) {
        if (tls_failed())
            return STATUS_REFUSED;
        if (!tls_->isEncrypted())
            return STATUS_HANDSHAKING;
    }
    return map_tcp();
}

int Transport::Native::map_tcp() const {
    // A stream the server closed reads as none; one that failed as an error.
    const auto err = tcp_->error();
    const bool closed = err == QAbstractSocket::UnknownSocketError || err == QAbstractSocket::RemoteHostClosedError;
    return Wire::socket_status(tcp_->state(), closed ? STATUS_NONE : STATUS_ERROR);
}

bool Transport::Native::online() const {
    if (!tcp_ || tcp_->state() != QAbstractSocket::ConnectedState)
        return false;
    if (!use_tls_)
        return true;
    return !trusted_.isNull() && tls_ && tls_->isEncrypted() && !tls_failed();
}

qint64 Transport::Native::pending() const {
    if (!tcp_)
        return 0;
    if (use_tls_)
        return tls_ && tls_->isEncrypted() ? tls_->bytesAvailable() : 0;
    return tcp_->bytesAvailable();
}

QByteArray Transport::Native::take() {
    if (pending() <= 0)
        return {};
    return tcp_->readAll();
}

int Transport::Native::put(const QString& line) {
    if (!online())
        return ERR_UNAVAILABLE;
    QByteArray bytes = line.toUtf8();
    bytes += '\n';
    return tcp_->write(bytes) == bytes.size() ? OK : ERR_FAILED;
}

void Transport::Native::drop() {
    tls_ = nullptr;
    refused_ = false;
    if (!tcp_)
        return;
    tcp_->disconnect();
    tcp_->abort();
    tcp_.reset();
}

void Transport::Native::close() { drop(); }

void Transport::Native::hang_up() {
    // What was already written (a logout) still leaves before the stream ends.
    if (tcp_) tcp_->flush();
    drop();
}
