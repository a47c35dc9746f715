#pragma once
// Fresh self-signed TLS identities for the name "corvan", made at test time with the
// openssl program into a directory the caller owns (a QTemporaryDir).

#include <QSslCertificate>
#include <QSslKey>
#include <QString>

struct TestCert {
    QString cert_path;
    QString key_path;
    QSslCertificate cert;
    QSslKey key;
    QString error;  // empty on success

    bool ok() const { return error.isEmpty() && !cert.isNull() && !key.isNull(); }

    // Writes <stem>.crt and <stem>.key into dir. The certificate is its own trust anchor:
    // CN and subjectAltName "corvan", CA:TRUE, EC P-256.
    static TestCert make(const QString& dir, const QString& stem = QStringLiteral("corvan"));
};
