#pragma once
// The native backend: a TCP stream with a TLS session over it that trusts exactly one
// certificate. Plain TCP only in a development build started with --plain.

#include "net/transport.h"

#include <QSslCertificate>
#include <QString>

#include <memory>

class QTcpSocket;
class QSslSocket;

class Transport::Native : public Transport::Backend {
public:
    // The TLS name used when the host is an IP address.
    static constexpr const char* TLS_NAME = "corvan";

    Native(bool use_tls, const QSslCertificate& trusted);
    ~Native() override;

    bool resolves_relays() const override { return true; }
    int open(const QString& name, const QString& target, int port) override;
    int poll() override;
    int status() const override;
    bool online() const override;
    qint64 pending() const override;
    QByteArray take() override;
    int put(const QString& line) override;
    void close() override;
    void hang_up() override;

    bool use_tls() const { return use_tls_; }
    const QSslCertificate& trusted() const { return trusted_; }
    const QString& host() const { return host_; }
    bool trust_refused() const { return trust_refused_; }
    // The name the TLS session checks the server's certificate against.
    QString tls_name() const;

private:
    bool start_tls();
    void drop();
    int map_tcp() const;
    bool tls_failed() const;

    bool use_tls_;
    QSslCertificate trusted_;
    QString host_;
    bool trust_refused_ = false;
    // The TCP stream; with TLS on it is a QSslSocket whose session starts once TCP is up.
    std::unique_ptr<QTcpSocket> tcp_;
    QSslSocket* tls_ = nullptr;  // tcp_ itself once the TLS session has started
    bool refused_ = false;       // the TLS session failed or ended; down until the next open
};
