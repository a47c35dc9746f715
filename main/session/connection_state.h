#pragma once
// What the connection family keeps: the link and its address, dialling with back-off, the
// login watch, the server-full wait and the latency sample.

#include <QString>

#include <memory>

class Transport;

struct ConnectionState {
    // ---- link and address ----
    std::unique_ptr<Transport> link;
    QString server_host = QStringLiteral("127.0.0.1");
    int server_port = 9770;
    bool use_tls = true;
    bool tls_failed = false;

    // ---- dialling and back-off ----
    // The frame's connected step marked the link up; cleared with every drop and redial.
    bool was_connected = false;
    // Counts the links the connected step marked, so a request can tell which link it went on.
    int link_turn = 0;
    double retry_wait = 0.0;
    double retry_step = 1.0;
    double dial_age = 0.0;
    // Seconds without a line while the session is open (the stall watch).
    double quiet = 0.0;
    // The address of the host's answer dialled last; -1 before the first.
    int relay_turn = -1;

    // ---- login watch ----
    double login_wait = 0.0;
    int login_timeouts = 0;
    bool login_warn = false;

    // ---- server-full wait ----
    double full_left = 0.0;
    int full_count = 0;
    QString full_scope = QStringLiteral("server");
    int full_shown = -1;

    // ---- latency sample ----
    double latency_ms = -1.0;
    double latency_wait = 0.0;
    qint64 latency_frame_ms = -1;
    bool latency_stalled = false;
};
