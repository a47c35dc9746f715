#pragma once
// The WebSocket backend: one text frame per request; incoming text and binary frames are
// joined into the stream the transport splits into lines.

#include "net/transport.h"

#include <QByteArray>
#include <QList>
#include <QString>

class QWebSocket;

class Transport::Web : public Transport::Backend {
public:
    Web();
    ~Web() override;

    bool resolves_relays() const override { return false; }
    int open(const QString& name, const QString& target, int port) override;
    int poll() override;
    int status() const override;
    bool online() const override;
    qint64 pending() const override;
    QByteArray take() override;
    int put(const QString& line) override;
    void close() override;
    void hang_up() override;

    // The URL of the last open.
    const QString& url() const { return url_; }

private:
    struct Frame {
        QByteArray bytes;
        bool text;
    };
    QWebSocket* socket_ = nullptr;
    QList<Frame> frames_;
    QString url_;
};
