// corvan_peer [--plain|--tls CERT KEY|--ws] [--port N] [--world FILE] [--script FILE]
// A local scripted server for a first run of the client; it knows no game rules.

#include "scripted_peer.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

// Returns 2, so a bad command line can be told from the exit code 1 that main gives when a file or
// the port fails.
int usage(const char* why) {
    std::fprintf(stderr, "PEER %s\nusage: corvan_peer [--plain|--tls CERT KEY|--ws] [--port N] "
                         "[--world FILE] [--script FILE]\n", why);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);

    ScriptedPeer::Mode mode = ScriptedPeer::Mode::Plain;
    QString cert, key, world, script;
    // With 0 the system picks a free port, which is why the line printed at the end asks the peer
    // for its port instead of using this value.
    quint16 port = 0;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Moves i onto the value it takes, so the loop does not read it again as an option. At the
        // end of the list it returns false and leaves the target as it was.
        auto value = [&](QString& into) {
            if (i + 1 >= args.size())
                return false;
            into = args[++i];
            return true;
        };
        if (a == QLatin1String("--plain")) {
            mode = ScriptedPeer::Mode::Plain;
        } else if (a == QLatin1String("--ws")) {
            mode = ScriptedPeer::Mode::Ws;
        } else if (a == QLatin1String("--tls")) {
            mode = ScriptedPeer::Mode::Tls;
            if (!value(cert) || !value(key))
                return usage("--tls needs a certificate file and a key file");
        } else if (a == QLatin1String("--port")) {
            QString p;
            bool ok = false;
            // A missing value leaves ok false and is refused like text that is no number. 70000
            // parses but is refused before the cast could wrap it to 4464.
            const uint n = value(p) ? p.toUInt(&ok) : 0;
            if (!ok || n > 65535)
                return usage("--port needs a number from 0 to 65535");
            port = quint16(n);
        } else if (a == QLatin1String("--world")) {
            if (!value(world))
                return usage("--world needs a file");
        } else if (a == QLatin1String("--script")) {
            if (!value(script))
                return usage("--script needs a file");
        } else {
            return usage("unknown argument");
        }
    }

    ScriptedPeer peer;
    peer.set_verbose(true);
    QString error;
    if (!world.isEmpty() && !peer.load_world(world, &error)) {
        std::fprintf(stderr, "PEER world: %s\n", qPrintable(error));
        return 1;
    }
    // Comes after the world because both fill the same reply table: a script entry replaces the
    // world's entry under the same key.
    if (!script.isEmpty() && !peer.load_script(script, &error)) {
        std::fprintf(stderr, "PEER script: %s\n", qPrintable(error));
        return 1;
    }
    if (mode == ScriptedPeer::Mode::Tls && !peer.load_identity(cert, key, &error)) {
        std::fprintf(stderr, "PEER tls: %s\n", qPrintable(error));
        return 1;
    }
    if (!peer.listen(mode, port, &error)) {
        std::fprintf(stderr, "PEER listen: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("PEER listening on 127.0.0.1:%u (%s)\n", unsigned(peer.port()),
                qPrintable(ScriptedPeer::mode_name(mode)));
    // Output to a pipe is buffered, so without the flush a parent process waiting for the port
    // would not see this line while exec() runs.
    std::fflush(stdout);
    return app.exec();
}
