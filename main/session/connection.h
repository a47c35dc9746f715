#pragma once
// Connection family of the root node: server address, dialling, reconnecting with back-off,
// the server-full wait, the latency probe and the game log.

#include "engine/server_address.h"
#include "engine/settings.h"
#include "engine/var.h"
#include "main/core/root_hooks.h"
#include "main/session/connection_state.h"
#include "main/session/game_log.h"

#include <QFuture>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class RootCore;
struct SessionState;
class Transport;

// Resolves a host name to its IPv4 addresses off the main thread; the answer is polled.
// Every lookup asks afresh (no cached answer), so a walk that wrapped sees a new answer.
class HostResolver {
public:
    virtual ~HostResolver();
    // Starts a lookup, replacing one still out.
    virtual void start(const QString& host);
    // The IPv4 addresses once the lookup is in (empty when the name has none); nothing
    // while it is still out or when no lookup was started.
    virtual std::optional<QStringList> poll();
    // Forgets the lookup still out.
    virtual void cancel();

private:
    QFuture<QStringList> future_;
    bool out_ = false;
};

class Connection {
public:
    struct Address {
        QString host;
        int port = 0;
        bool operator==(const Address&) const = default;
    };

    static constexpr int NATIVE_DEFAULT_PORT = engine::ServerAddress::NATIVE_PORT;
    static constexpr const char* NATIVE_BUILTIN = "127.0.0.1:9770";
    static constexpr const char* WEB_BUILTIN = "127.0.0.1:9775";
    // The address and the last name logged in with (a text when stored).
    static inline const engine::Setting<engine::Var> SERVER{"login", "server", engine::Var()};
    static inline const engine::Setting<engine::Var> NAME{"login", "name", engine::Var()};
    static constexpr double DIAL_SECONDS = 10.0;
    static constexpr double STALL_SECONDS = 10.0;
    static constexpr double LOGIN_REPLY_SECONDS = 10.0;
    static constexpr double DIAL_CAP = 4.0;
    static constexpr double LOGIN_RETRY_BASE = 5.0;
    static constexpr double LOGIN_RETRY_CAP = 60.0;
    static constexpr double FULL_CAP = 60.0;
    static constexpr double ADDRESS_MIN = 3.0;
    static constexpr double ADDRESS_MAX = 5.0;

    static constexpr qint64 LATENCY_MAX_MS = 5000;
    static constexpr qint64 LATENCY_STALL_MS = 500;
    static constexpr double LATENCY_EVERY = 2.0;
    static constexpr double LATENCY_WEIGHT = 0.3;

    static constexpr int LOG_MAX = 60;
    static constexpr int LOG_MARKS_MAX = 80;
    static constexpr int LOG_ROWS = 30;
    // The newest lines of the server's log read at each pass; older ones are long out of the history.
    static constexpr int LOG_SERVER_MAX = 200;

    explicit Connection(RootCore& root);
    virtual ~Connection();

    // The family's state; the session family reads and writes it too.
    ConnectionState state;
    GameLog game_log;
    // The link to the server (a stand-in that never connects until start-up makes the real one).
    Transport* link() const { return state.link.get(); }
    // Makes the start-up's link: by the factory when one is given, else the real backend.
    void make_link(bool web, const std::function<std::unique_ptr<Transport>(bool web, bool use_tls)>& factory);

    // ---- address ----
    // Host and port of an address text; none for an empty or malformed one.
    static std::optional<Address> parse_address(const QString& address, bool web = false);
    void _load_server_default();
    void _set_address(const QString& address);
    // Applies every --server= in order; --plain switches TLS off only in a development build.
    void apply_args(const QStringList& args, bool dev_build);
    // True only for --plain in a development build; a release build prints its notice once
    // per occurrence.
    bool honour_plain(const QStringList& args, bool dev_build);
    void _save_settings();

    // ---- dialling and the tick ----
    // The first dial of start-up: a dial that cannot start shows "Cannot reach %s:%d.".
    int dial_at_start();
    int _dial();
    void _tick_connection(double delta);
    void _reconnect_now();
    void _on_full(const engine::Dict& message);
    QString _full_text() const;
    void _show_full();
    void _set_offline();
    void _hook_page_hide();
    void _on_page_hide();
    // Resets the silence counter when something waits to be read, else counts it up; true
    // once the silence reached its limit.
    bool _heard_nothing(double delta, double& waiting);
    // Counts the dial's age up; true while it is still below its limit.
    bool _dial_waiting(double delta);
    // The next address of the host's answer in turn; none when there is none.
    std::optional<QString> _next_relay(const QStringList& found);
    // Whether a name lookup of the current dial is still out.
    bool resolving() const { return resolving_; }

    // ---- latency ----
    void _latency_tick(double delta);
    bool _latency_sample_ok(qint64 trip) const;
    QString _latency_text() const;
    // A message of type "latency".
    void on_latency(const engine::Dict& message);
    // Focus regained: no stale figure, probe at once.
    void forget_latency();

    // ---- game log ----
    void _note_local(const QString& text);
    void _note_error(const QString& text);
    // A save that was dropped: logged as an error and shown on the status line of the screen up.
    void _note_unsaved(const QString& text);
    void _mark_log_error(const QString& text, bool add);
    void _log_add(const QString& text);
    void _log_take_server();
    void _sync_log(bool repaint = true);
    // The history merged into rows, newest first, at most LOG_ROWS.
    QList<LogRow> log_rows() const;

    // ---- seams ----
    // A factor uniform in lo..hi (the back-off and full-wait jitter).
    std::function<double(double lo, double hi)> jitter;
    std::unique_ptr<HostResolver> resolver;
    // Lines printed for diagnosis ("NET ..."), newest last; kept for checks.
    QStringList printed;
    void print(const QString& line);

protected:
    bool web() const;
    SessionState& session_state() const;
    void close_link();
    void cancel_resolve();
    int dial_to(const QString& target);
    void finish_resolve(const QStringList& found);
    void handle_drop(const QString& reason, int status);
    QString waiting_text() const;

    RootCore& root_;
    bool start_dial_ = false;
    bool resolving_ = false;
    QString relays_host_;
    QStringList relays_;
};
