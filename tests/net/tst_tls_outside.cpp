// The TLS transport against openssl s_server, with every certificate made at run time by the
// openssl program (no key is kept anywhere). The client trusts exactly one anchor and checks
// the name "corvan" (the host is an IP address): a server is accepted only when the
// certificate it presents chains to that anchor, validly signed and in its dates, may serve
// TLS, and carries that name. Every other server is refused, and a server that never answers
// the handshake never comes online.

#include "net/transport.h"
#include "net/transport_native.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int WAIT_MS = 8000;
const QByteArray HELLO = "{\"type\":\"hello\",\"now\":1000}\n";

// Certificates made with the openssl program in a folder of the test's own.
class Pki {
public:
    explicit Pki(const QString& dir) : dir_(dir) {}

    QString error;

    QString file(const QString& name) const { return dir_ + QLatin1Char('/') + name; }

    bool setup() {
        QFile cnf(file("ca.cnf"));
        if (!cnf.open(QIODevice::WriteOnly)) return fail("cannot write ca.cnf");
        cnf.write(R"([ca]
default_ca = here
[here]
dir = .
database = index.txt
new_certs_dir = .
serial = serial
default_md = sha256
default_days = 30
policy = any
unique_subject = no
copy_extensions = none
[any]
commonName = supplied
[leaf]
basicConstraints = critical,CA:FALSE
keyUsage = critical,digitalSignature
extendedKeyUsage = serverAuth
subjectAltName = DNS:corvan
[authority]
basicConstraints = critical,CA:TRUE
keyUsage = critical,keyCertSign,cRLSign,digitalSignature
subjectAltName = DNS:corvan
[wrong_name]
basicConstraints = critical,CA:FALSE
keyUsage = critical,digitalSignature
extendedKeyUsage = serverAuth
subjectAltName = DNS:other.example
[ip_only]
basicConstraints = critical,CA:FALSE
keyUsage = critical,digitalSignature
extendedKeyUsage = serverAuth
subjectAltName = IP:127.0.0.1
[client_only]
basicConstraints = critical,CA:FALSE
keyUsage = critical,digitalSignature
extendedKeyUsage = clientAuth
subjectAltName = DNS:corvan
)");
        cnf.close();
        QFile index(file("index.txt"));
        QFile serial(file("serial"));
        if (!index.open(QIODevice::WriteOnly) || !serial.open(QIODevice::WriteOnly)) return fail("cannot write the CA files");
        serial.write("1000\n");
        return true;
    }

    // A key of its own for name (EC P-256).
    bool key(const QString& name) {
        return run({"genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256", "-out", name + ".key"});
    }

    // A self-signed authority that carries the name "corvan".
    bool authority(const QString& name, const QString& subject) {
        return key(name) &&
               run({"req", "-x509", "-new", "-key", name + ".key", "-out", name + ".crt", "-days", "30", "-subj", subject,
                    "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                    "keyUsage=critical,keyCertSign,cRLSign,digitalSignature", "-addext", "subjectAltName=DNS:corvan"});
    }

    // A certificate for a new key, signed by issuer with the extensions of a section of ca.cnf.
    bool issue(const QString& name, const QString& issuer, const QString& section, const QStringList& more = {}) {
        if (!key(name)) return false;
        if (!run({"req", "-new", "-key", name + ".key", "-subj", "/CN=" + name, "-out", name + ".csr"})) return false;
        QStringList args{"ca",           "-batch",   "-notext",    "-config",  "ca.cnf", "-cert",       issuer + ".crt",
                         "-keyfile",     issuer + ".key", "-in", name + ".csr", "-out",  name + ".crt", "-extensions",
                         section};
        args += more;
        return run(args);
    }

    // Certificates joined into one file, in order.
    bool join(const QString& name, const QStringList& parts) {
        QFile out(file(name));
        if (!out.open(QIODevice::WriteOnly)) return fail("cannot write " + name);
        for (const QString& p : parts) {
            QFile in(file(p + ".crt"));
            if (!in.open(QIODevice::ReadOnly)) return fail("cannot read " + p);
            out.write(in.readAll());
        }
        return true;
    }

private:
    bool fail(const QString& why) {
        error = why;
        return false;
    }
    bool run(const QStringList& args) {
        QProcess p;
        p.setWorkingDirectory(dir_);
        p.start(QStringLiteral("openssl"), args);
        if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return fail("openssl " + args.join(' ') + ": " + QString::fromUtf8(p.readAllStandardError()));
        return true;
    }

    QString dir_;
};

quint16 free_port() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// openssl s_server on 127.0.0.1 with a certificate, its key and the chain it sends besides.
class OpenSslServer {
public:
    ~OpenSslServer() {
        if (p_.state() != QProcess::NotRunning) {
            p_.kill();
            p_.waitForFinished(3000);
        }
    }
    QString start(const QString& dir, const QString& cert, const QString& key, const QString& chain) {
        for (int attempt = 0; attempt < 5; ++attempt) {
            port_ = free_port();
            // The server itself takes any certificate (its own checks at level 0): the client is
            // the one under test.
            QStringList args{"s_server", "-accept", QStringLiteral("127.0.0.1:%1").arg(port_), "-cert", cert, "-key", key,
                             "-cipher", "DEFAULT:@SECLEVEL=0"};
            if (!chain.isEmpty()) args += {"-cert_chain", chain};
            p_.setWorkingDirectory(dir);
            p_.start(QStringLiteral("openssl"), args);
            QElapsedTimer t;
            t.start();
            QByteArray out;
            while (t.elapsed() < WAIT_MS && p_.state() != QProcess::NotRunning) {
                p_.waitForReadyRead(50);
                out += p_.readAllStandardOutput();
                if (out.contains("ACCEPT")) return QString();
            }
            p_.waitForFinished(1000);
        }
        return QStringLiteral("openssl s_server did not start: ") + QString::fromUtf8(p_.readAllStandardError());
    }
    quint16 port() const { return port_; }
    // What the server sends to the client it serves.
    void say(const QByteArray& bytes) { p_.write(bytes); }

private:
    QProcess p_;
    quint16 port_ = 0;
};

// A TCP server that is no TLS server: it says its line at once, or nothing at all.
class PlainServer : public QTcpServer {
public:
    explicit PlainServer(bool silent) : silent_(silent) {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = nextPendingConnection()) {
                s->setParent(this);
                if (!silent_) s->write(HELLO);
            }
        });
        listen(QHostAddress::LocalHost, 0);
    }

private:
    bool silent_;
};

}  // namespace

class TstTlsOutside : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    std::unique_ptr<Pki> pki_;

private Q_SLOTS:
    void initTestCase();
    void pinning_data();
    void pinning();
};

void TstTlsOutside::initTestCase() {
    QVERIFY(dir_.isValid());
    pki_ = std::make_unique<Pki>(dir_.path());
    Pki& p = *pki_;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const auto stamp = [](const QDateTime& t) { return t.toString(QStringLiteral("yyyyMMddHHmmss")) + QLatin1Char('Z'); };
    const bool made =
        p.setup() && p.authority("anchor", "/CN=Corvan Anchor") &&
        // A rogue authority with the anchor's very subject, and the leaf it signed.
        p.authority("rogue", "/CN=Corvan Anchor") && p.issue("rogue_leaf", "rogue", "leaf") &&
        p.issue("leaf", "anchor", "leaf") && p.issue("inter", "anchor", "authority") &&
        p.issue("inter_leaf", "inter", "leaf") && p.issue("wrong_name", "anchor", "wrong_name") &&
        p.issue("ip_only", "anchor", "ip_only") &&
        p.issue("expired", "anchor", "leaf", {"-startdate", "20200101000000Z", "-enddate", "20200201000000Z"}) &&
        p.issue("not_yet", "anchor", "leaf", {"-startdate", stamp(now.addYears(1)), "-enddate", stamp(now.addYears(2))}) &&
        p.issue("sha1", "anchor", "leaf", {"-md", "sha1"}) && p.issue("client_only", "anchor", "client_only") &&
        // A leaf that signs another leaf as if it were an authority.
        p.issue("leaf_signer", "anchor", "leaf") && p.issue("leaf_signed", "leaf_signer", "leaf") &&
        p.join("inter_chain.pem", {"inter"}) && p.join("rogue_chain.pem", {"rogue"}) &&
        p.join("rogue_anchor_chain.pem", {"rogue", "anchor"}) && p.join("leaf_signer_chain.pem", {"leaf_signer"});
    QVERIFY2(made, qPrintable(p.error));
}

void TstTlsOutside::pinning_data() {
    QTest::addColumn<QString>("cert");   // the certificate the server presents ("plain", "silent": no TLS)
    QTest::addColumn<QString>("chain");  // the chain file it sends besides, if any
    QTest::addColumn<bool>("accepted");
    QTest::newRow("the anchor itself") << "anchor" << "" << true;
    QTest::newRow("a leaf the anchor signed") << "leaf" << "" << true;
    QTest::newRow("a chain with the intermediate sent") << "inter_leaf" << "inter_chain.pem" << true;
    QTest::newRow("a chain without the intermediate") << "inter_leaf" << "" << false;
    QTest::newRow("the anchor with a rogue authority appended") << "anchor" << "rogue_chain.pem" << true;
    QTest::newRow("a rogue authority with the anchor's subject") << "rogue" << "" << false;
    QTest::newRow("the rogue authority's leaf") << "rogue_leaf" << "rogue_chain.pem" << false;
    QTest::newRow("the rogue authority's leaf, the anchor appended") << "rogue_leaf" << "rogue_anchor_chain.pem" << false;
    QTest::newRow("a wrong name") << "wrong_name" << "" << false;
    QTest::newRow("an IP address for a name") << "ip_only" << "" << false;
    QTest::newRow("expired") << "expired" << "" << false;
    QTest::newRow("not yet valid") << "not_yet" << "" << false;
    QTest::newRow("signed with SHA-1") << "sha1" << "" << false;
    QTest::newRow("for client authentication only") << "client_only" << "" << false;
    QTest::newRow("a leaf issued by a leaf") << "leaf_signed" << "leaf_signer_chain.pem" << false;
    QTest::newRow("a plain TCP server") << "plain" << "" << false;
    QTest::newRow("a silent server") << "silent" << "" << false;
}

void TstTlsOutside::pinning() {
    QFETCH(QString, cert);
    QFETCH(QString, chain);
    QFETCH(bool, accepted);
    const QSslCertificate anchor = Transport::native_trust(pki_->file("anchor.crt"));
    QVERIFY(!anchor.isNull());

    OpenSslServer tls;
    std::unique_ptr<PlainServer> plain;
    quint16 port = 0;
    if (cert == QLatin1String("plain") || cert == QLatin1String("silent")) {
        plain = std::make_unique<PlainServer>(cert == QLatin1String("silent"));
        QVERIFY(plain->isListening());
        port = plain->serverPort();
    } else {
        const QString why = tls.start(dir_.path(), cert + ".crt", cert + ".key", chain);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        port = tls.port();
    }

    Transport link{std::make_unique<Transport::Native>(true, anchor)};
    QCOMPARE(link.dial("127.0.0.1", "127.0.0.1", port), Transport::OK);
    // Polled as the frame loop polls it, until it is online, refused, or (silent) the time is up.
    QElapsedTimer t;
    t.start();
    int status = Transport::STATUS_NONE;
    const int limit = cert == QLatin1String("silent") ? 1500 : WAIT_MS;
    bool said = false;
    QStringList lines;
    while (t.elapsed() < limit) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        status = link.poll();
        if (status == Transport::STATUS_REFUSED || status == Transport::STATUS_ERROR || status == Transport::STATUS_NONE) break;
        if (link.online() && !said) {
            tls.say(HELLO);
            said = true;
        }
        for (const QByteArrayView line : link.read_lines()) lines.append(QString::fromUtf8(line));
        if (!lines.isEmpty()) break;
    }
    if (accepted) {
        QCOMPARE(status, int(Transport::STATUS_CONNECTED));
        QCOMPARE(lines, QStringList{QString::fromUtf8(HELLO.trimmed())});
        QVERIFY(link.send_line(QStringLiteral(R"({"op":"hello"})")));
    } else {
        QVERIFY(!link.online());
        QVERIFY(lines.isEmpty());
        QVERIFY(!link.send_line(QStringLiteral(R"({"op":"hello"})")));
        // A refused handshake reads as refused; a server that never answers it keeps the link
        // in the handshake, which the connection tick abandons after its dial time.
        QCOMPARE(status, int(cert == QLatin1String("silent") ? Transport::STATUS_HANDSHAKING : Transport::STATUS_REFUSED));
    }
    link.close();
}

QTEST_GUILESS_MAIN(TstTlsOutside)
#include "tst_tls_outside.moc"
