/*
 * Runs the openssl program to write a self-signed EC certificate and its key to disk, then reads
 * both files back as Qt objects. A step that fails leaves a text in error, which ok() tests along
 * with the two objects, so a caller checks ok() before it uses cert or key.
 */
#include "test_cert.h"

#include <QDir>
#include <QFile>
#include <QProcess>

TestCert TestCert::make(const QString& dir, const QString& stem) {
    TestCert out;
    out.cert_path = QDir(dir).filePath(stem + QStringLiteral(".crt"));
    out.key_path = QDir(dir).filePath(stem + QStringLiteral(".key"));
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"),
            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
             QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
             QStringLiteral("-keyout"), out.key_path, QStringLiteral("-out"), out.cert_path,
             QStringLiteral("-days"), QStringLiteral("3650"), QStringLiteral("-subj"), QStringLiteral("/CN=corvan"),
             QStringLiteral("-addext"), QStringLiteral("subjectAltName=DNS:corvan"),
             QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE")});
    // waitForFinished also returns false when the program could not be started, so a missing
    // openssl ends here just like a run of more than 20 seconds. The merged channels bring
    // openssl's own error output into the message.
    if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        out.error = QStringLiteral("openssl failed: ") + QString::fromLocal8Bit(p.readAll()).trimmed();
        return out;
    }
    QFile cf(out.cert_path), kf(out.key_path);
    if (!cf.open(QIODevice::ReadOnly) || !kf.open(QIODevice::ReadOnly)) {
        out.error = QStringLiteral("openssl wrote no certificate or key");
        return out;
    }
    out.cert = QSslCertificate(cf.readAll(), QSsl::Pem);
    out.key = QSslKey(kf.readAll(), QSsl::Ec, QSsl::Pem);
    if (out.cert.isNull() || out.key.isNull())
        out.error = QStringLiteral("the certificate or key does not read as PEM");
    return out;
}
