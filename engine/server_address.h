#pragma once
// A server address as typed: a host name, an IPv4 address or a bracketed IPv6 address, and an
// optional port.

#include <QString>

#include <optional>

namespace engine {

struct ServerAddress {
    QString host;
    int port = 0;
    bool operator==(const ServerAddress&) const = default;

    // The port a text without one means: the game port, or the web socket port in a browser.
    static constexpr int NATIVE_PORT = 9770;
    static constexpr int WEB_PORT = 8443;
    static constexpr int default_port(bool web) { return web ? WEB_PORT : NATIVE_PORT; }

    // The trimmed text as host and port; a missing or unusable port is fallback_port. With web,
    // a leading ws:// or wss:// and a trailing slash are dropped. Nothing for an empty text or
    // an unusable host.
    static std::optional<ServerAddress> parse(const QString& text, int fallback_port, bool web = false);
    // Whether a typed server field names another server than `current`: only a field that
    // parses, to another host or port (a missing port is the default one). A field that does not
    // parse names no server, so it never moves. The login card and the session both ask this.
    static bool moves(const QString& field, const ServerAddress& current, bool web = false);
};

}  // namespace engine
