/*
 * Runs one QWebSocket at a time: its message signals queue frames between polls, and take()
 * empties that queue into one run of stream bytes. Because the signals do the receiving, poll()
 * only answers the state. open() and hang_up() both go through close(), which drops socket and
 * queue together.
 */
#include "net/transport_web.h"

#include <QUrl>
#include <QWebSocket>

Transport::Web::Web() = default;

Transport::Web::~Web() { close(); }

int Transport::Web::open(const QString& name, const QString& target, int port) {
    close();
    if (port <= 0 || port > 65535)
        return ERR_INVALID_PARAMETER;
    url_ = Wire::web_url(name, port);
    const QUrl url(url_);
    if (!url.isValid())
        return ERR_INVALID_PARAMETER;
    socket_ = new QWebSocket();
    socket_->setReadBufferSize(WEB_BUFFER);
    socket_->setMaxAllowedIncomingFrameSize(WEB_BUFFER);
    socket_->setMaxAllowedIncomingMessageSize(WEB_BUFFER);
    socket_->setOutgoingFrameSize(qMin<quint64>(WEB_BUFFER, QWebSocket::maxOutgoingFrameSize()));
    // Frames are only buffered here; the transport reads them when it is polled.
    QObject::connect(socket_, &QWebSocket::textMessageReceived, socket_,
                     [this](const QString& text) { frames_.append({text.toUtf8(), true}); });
    QObject::connect(socket_, &QWebSocket::binaryMessageReceived, socket_,
                     [this](const QByteArray& bytes) { frames_.append({bytes, false}); });
    socket_->open(url);
    return OK;
}

int Transport::Web::poll() { return status(); }

int Transport::Web::status() const {
    if (!socket_)
        return STATUS_NONE;
    // A socket that is down reads as an error whatever ended it; only the absence of a socket
    // reads as none.
    return Wire::socket_status(socket_->state(), STATUS_ERROR);
}

bool Transport::Web::online() const {
    return socket_ && socket_->state() == QAbstractSocket::ConnectedState;
}

qint64 Transport::Web::pending() const { return socket_ ? frames_.size() : 0; }

QByteArray Transport::Web::take() {
    QByteArray out;
    for (const Frame& f : frames_)
        Wire::append_frame(out, f.bytes, f.text);
    frames_.clear();
    return out;
}

int Transport::Web::put(const QString& line) {
    if (!online())
        return ERR_UNAVAILABLE;
    const QByteArray bytes = line.toUtf8();
    return socket_->sendTextMessage(line) >= bytes.size() ? OK : ERR_FAILED;
}

void Transport::Web::close() {
    frames_.clear();
    if (!socket_)
        return;
    QWebSocket* s = socket_;
    socket_ = nullptr;
    // Both message handlers capture this, so they are cut off before the close; a late frame could
    // otherwise land in the queue of the next connection. deleteLater keeps the object alive until
    // the event loop runs, so a close from inside one of its signals does not destroy it there.
    s->disconnect();
    s->close();
    s->deleteLater();
}

void Transport::Web::hang_up() { close(); }
