/*
 * Turns a typed address into a host and a port, and tells whether it names another server than the
 * current one. An unusable host rejects the whole text, while an unusable port falls back to the
 * default. Hosts are checked by form, without a name lookup, and compared as typed.
 */
#include "engine/server_address.h"

#include <QHostAddress>
#include <QStringList>

namespace engine {

namespace {

// Host names: letters, digits, dots, hyphens and underscores.
bool plain_host(const QString& host) {
    if (host.isEmpty() || host.size() > 253) return false;
    for (const QChar c : host) {
        const bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                        (c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'_';
        if (!ok) return false;
    }
    return true;
}

// A port piece: a whole number from 1 to 65535, else the default.
int port_of(const QString& piece, int fallback) {
    bool ok = false;
    const int port = piece.toInt(&ok);
    return ok && port > 0 && port <= 65535 ? port : fallback;
}

}  // namespace

std::optional<ServerAddress> ServerAddress::parse(const QString& address, int fallback, bool web) {
    QString text = address.trimmed();
    if (web) {
        if (text.startsWith(QLatin1String("wss://"))) text.remove(0, 6);
        if (text.startsWith(QLatin1String("ws://"))) text.remove(0, 5);
        // One slash goes; in "host/play" the slash stays and plain_host() refuses it.
        if (text.endsWith(u'/')) text.chop(1);
    }
    if (text.isEmpty()) return std::nullopt;
    // An IPv6 address in square brackets, optionally followed by ":port".
    if (text.startsWith(u'[')) {
        const qsizetype close = text.indexOf(u']');
        if (close < 0) return std::nullopt;
        // For "[::1]:9000" close is 4, so the host is "::1" and the rest ":9000".
        const QString host = text.mid(1, close - 1);
        QHostAddress v6;
        if (!v6.setAddress(host) || v6.protocol() != QAbstractSocket::IPv6Protocol) return std::nullopt;
        const QString rest = text.mid(close + 1);
        if (rest.isEmpty()) return ServerAddress{host, fallback};
        if (!rest.startsWith(u':')) return std::nullopt;
        return ServerAddress{host, port_of(rest.mid(1).section(u':', 0, 0), fallback)};
    }
    // Pieces after the second are ignored: "host:9000:1" gives port 9000.
    const QStringList pieces = text.split(u':');
    const QString host = pieces.first();
    if (!plain_host(host)) return std::nullopt;
    return ServerAddress{host, pieces.size() > 1 ? port_of(pieces.at(1), fallback) : fallback};
}

bool ServerAddress::moves(const QString& field, const ServerAddress& current, bool web) {
    // A missing port means the default, not the current one: with current at port 9000, typing its
    // host alone counts as a move.
    const auto typed = parse(field, default_port(web), web);
    return typed && *typed != current;
}

}  // namespace engine
