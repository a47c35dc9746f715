/*
 * Finds the server's address, dials it, watches the link for silence and turns a loss into a timed
 * redial; it also measures the round trip and keeps the game log. _tick_connection drives the link
 * once a frame: it polls the link, rewrites failures to an error status and lets them fall through
 * to the countdown and the next _dial. Names are looked up on another thread, so a dial may finish
 * in a later frame. The connection and session states are shared with the session, which writes
 * the hello, reads the lines and decides whether a login is held for the next link. Start-up must
 * settle the address and the TLS choice before make_link, and the first dial comes last.
 */
#include "main/session/connection.h"

#include "engine/frame_loop.h"
#include "engine/log_lines.h"
#include "engine/printable.h"
#include "engine/paths.h"
#include "engine/server_address.h"
#include "net/transport.h"
#include "net/transport_native.h"
#include "net/transport_web.h"
#include "main/core/root_core.h"
#include "main/session/session.h"

#include <QDebug>
#include <QFile>
#include <QHostAddress>
#include <QHostInfo>
#include <QRandomGenerator>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <vector>

// parse_address passes the transport's web port to a parser that has its own constant for it, so
// the build stops if the two ever differ.
static_assert(Transport::WEB_DEFAULT_PORT == engine::ServerAddress::WEB_PORT);

namespace {

// Accepts IPv4 and IPv6 literals and fails on names. _dial uses it to skip the lookup for a host
// that is already an address.
bool is_ip(const QString& host) {
    QHostAddress address;
    return address.setAddress(host);
}

}  // namespace

// ---------------------------------------------------------------- resolver

HostResolver::~HostResolver() = default;

// The lookup blocks, so it runs on a pool thread. The lambda holds its own copy of the host and
// touches no member, so it can outlive a cancel or this resolver.
void HostResolver::start(const QString& host) {
    future_ = QtConcurrent::run([host] {
        QStringList found;
        for (const QHostAddress& a : QHostInfo::fromName(host).addresses()) {
            // Only IPv4 answers are kept. A failed lookup gives an empty list, which
            // finish_resolve turns into a dial by name.
            if (a.protocol() == QAbstractSocket::IPv4Protocol) found.append(a.toString());
        }
        return found;
    });
    out_ = true;
}

// Gives each answer once: nullopt means nothing is out or it is still running, while an empty list
// is a finished lookup that found nothing.
std::optional<QStringList> HostResolver::poll() {
    if (!out_ || !future_.isFinished()) return std::nullopt;
    out_ = false;
    return future_.result();
}

// The running lookup is not stopped. Letting go of its future only makes sure that its answer is
// never polled.
void HostResolver::cancel() {
    out_ = false;
    future_ = QFuture<QStringList>();
}

// ---------------------------------------------------------------- connection

Connection::Connection(RootCore& root) : resolver(std::make_unique<HostResolver>()), root_(root) {
    // TLS with nothing to trust: a stand-in that can never connect.
    state.link = std::make_unique<Transport>(std::make_unique<Transport::Native>(true, QSslCertificate()));
    // Uniform between lo and hi, so clients cut off together do not all redial together: a wait of
    // 4 s times jitter(0.75, 1.25) lands between 3 and 5 s.
    jitter = [](double lo, double hi) { return lo + (hi - lo) * QRandomGenerator::global()->generateDouble(); };
}

Connection::~Connection() { cancel_resolve(); }

bool Connection::web() const { return root_.hooks.kit->is_web(); }

// The root makes the connection before the session and destroys the session first, so neither the
// constructor nor the destructor may come through here.
SessionState& Connection::session_state() const {
    Session* session = root_.session();
    Q_ASSERT(session);
    return session->state;
}

void Connection::make_link(bool web,
                           const std::function<std::unique_ptr<Transport>(bool web, bool use_tls)>& factory) {
    if (factory)
        state.link = factory(web, state.use_tls);
    else if (web)
        state.link = std::make_unique<Transport>(std::make_unique<Transport::Web>());
    else
        state.link =
            std::make_unique<Transport>(std::make_unique<Transport::Native>(state.use_tls, Transport::native_trust()));
}

void Connection::print(const QString& text) {
    // Lines may hold outside text (drop reasons, server scopes): printed on one line each.
    const QString line = engine::printable(text);
    // The list holds the last 200 lines, so a long run of redials cannot grow it without end.
    printed.append(line);
    while (printed.size() > 200) printed.removeFirst();
    qInfo().noquote() << line;
}

std::optional<Connection::Address> Connection::parse_address(const QString& address, bool web) {
    const auto parsed = engine::ServerAddress::parse(address, web ? Transport::WEB_DEFAULT_PORT : NATIVE_DEFAULT_PORT, web);
    if (!parsed) return std::nullopt;
    return Address{parsed->host, parsed->port};
}

// Sources run from weakest to strongest: the built-in address, the content file, then the stored
// setting. A --server argument comes later through apply_args and beats all three.
void Connection::_load_server_default() {
    QString address = QString::fromLatin1(web() ? WEB_BUILTIN : NATIVE_BUILTIN);
    QFile file(engine::content_path(web() ? QStringLiteral("server_default_web.txt")
                                          : QStringLiteral("server_default.txt")));
    if (file.open(QIODevice::ReadOnly)) {
        // At most 4096 bytes are read, and a blank file leaves the built-in address standing.
        const QString text = QString::fromUtf8(file.read(4096)).trimmed();
        if (!text.isEmpty()) address = text;
    }
    const engine::Var stored = engine::settings().get(SERVER);
    if (stored.is_text()) address = stored.to_text();
    _set_address(address);
}

// Text that does not parse leaves the current address as it was. This only stores the address; the
// next _dial uses it.
void Connection::_set_address(const QString& address) {
    const auto parsed = parse_address(address, web());
    if (!parsed) return;
    // A held or pending login was meant for the old server, so it is dropped when the host or port
    // really changes. Setting the same address again keeps it.
    if (parsed->host != state.server_host || parsed->port != state.server_port) {
        if (Session* s = root_.session()) s->_clear_login_retry();
        session_state().login_pending = false;
    }
    state.server_host = parsed->host;
    state.server_port = parsed->port;
}

bool Connection::honour_plain(const QStringList& args, bool dev_build) {
    bool plain = false;
    for (const QString& a : args) {
        if (a != QLatin1String("--plain")) continue;
        if (dev_build)
            plain = true;
        else
            print(QStringLiteral("--plain is ignored in a release build: it connects with TLS"));
    }
    return plain;
}

// With several --server arguments the last one that parses wins. The 9 is the length of
// "--server=".
void Connection::apply_args(const QStringList& args, bool dev_build) {
    for (const QString& a : args) {
        if (a.startsWith(QLatin1String("--server="))) _set_address(a.mid(9));
    }
    if (honour_plain(args, dev_build)) state.use_tls = false;
}

void Connection::_save_settings() {
    // Only the login section changes; the service writes the whole file (never over one that
    // did not load).
    engine::Settings& cfg = engine::settings();
    cfg.set(SERVER, QStringLiteral("%1:%2").arg(state.server_host).arg(state.server_port));
    if (Session* s = root_.session()) {
        if (s->landing().exists()) {
            const QString name = s->landing().name_text();
            // A guest name is not written, so the name saved earlier stays in the settings.
            if (!s->sign_in()._is_guest_name(name)) cfg.set(NAME, name);
        }
    }
}

// ---------------------------------------------------------------- dialling

void Connection::cancel_resolve() {
    if (resolving_ && resolver) resolver->cancel();
    resolving_ = false;
}

// The lookup goes with the link, or its late answer would dial again after the close. The retry
// timers are left to the caller.
void Connection::close_link() {
    cancel_resolve();
    if (state.link) state.link->close();
}

// The flag outlives a lookup, so a first dial that fails frames later is still reported. dial_to
// clears it after one attempt.
int Connection::dial_at_start() {
    start_dial_ = true;
    return _dial();
}

// Steps to the next held address on each dial. With three addresses the lookup's own dial uses
// index 0, the next two dials use 1 and 2, and the one after that returns nullopt to force a new
// lookup.
std::optional<QString> Connection::_next_relay(const QStringList& found) {
    if (found.isEmpty()) return std::nullopt;
    state.relay_turn += 1;
    if (state.relay_turn >= found.size()) {
        // Past the last address: resolve afresh and start again at the first.
        state.relay_turn = 0;
        // found can be relays_ itself, so it must not be read after this clear.
        relays_.clear();
        return std::nullopt;
    }
    return found.at(state.relay_turn);
}

// Dials at once for a literal address, a transport that does its own lookup, or a held address;
// otherwise it starts a lookup. OK then means only that the lookup is out.
int Connection::_dial() {
    cancel_resolve();
    // Each attempt gets the full DIAL_SECONDS, and the lookup counts against it because the tick
    // reads a lookup as connecting.
    state.dial_age = 0.0;
    root_.hooks.balance->clear();
    const QString& host = state.server_host;
    if (!state.link) return Transport::ERR_UNCONFIGURED;
    if (!state.link->resolves_relays() || is_ip(host)) return dial_to(host);

    // Held addresses belong to one host name. After a change of server they would lead to the old
    // machine.
    if (relays_host_ != host) {
        relays_host_ = host;
        relays_.clear();
        state.relay_turn = -1;
    }
    if (!relays_.isEmpty()) {
        if (auto next = _next_relay(relays_)) return dial_to(*next);
    }
    // No answer held (first dial, or the walk wrapped): resolve afresh; the tick dials the
    // first address of the answer once it is in, in a later frame.
    resolving_ = true;
    resolver->start(host);
    return Transport::OK;
}

// Dials the first address itself, so the turn is set to 0 and a later _dial goes on with the
// second.
void Connection::finish_resolve(const QStringList& found) {
    resolving_ = false;
    relays_ = found;
    relays_host_ = state.server_host;
    QString target = state.server_host;
    if (!relays_.isEmpty()) {
        state.relay_turn = 0;
        target = relays_.first();
    } else {
        // A name without IPv4 addresses is dialled by name.
        state.relay_turn = -1;
    }
    dial_to(target);
}

int Connection::dial_to(const QString& target) {
    const int rc = state.link->dial(state.server_host, target, state.server_port);
    if (rc != Transport::OK && start_dial_)
        root_.hooks.hud->set_status(QStringLiteral("Cannot reach %1:%2.").arg(state.server_host).arg(state.server_port));
    start_dial_ = false;
    return rc;
}

// Adds up frame time while no line is pending. The root ticks the connection before the session
// reads, so lines of this frame are still queued here; read first, a busy link would look silent.
bool Connection::_heard_nothing(double delta, double& waiting) {
    if (state.link && state.link->pending() > 0)
        waiting = 0.0;
    else
        waiting += delta;
    return waiting >= STALL_SECONDS;
}

// Connecting and handshaking share this one clock, since only _dial sets it back: time spent on
// the first shortens what is left for the second.
bool Connection::_dial_waiting(double delta) {
    state.dial_age += delta;
    return state.dial_age < DIAL_SECONDS;
}

QString Connection::waiting_text() const {
    return (session_state().was_logged ? QStringLiteral("Reconnecting to %1:%2.")
                                       : QStringLiteral("Waiting for the server on %1:%2."))
        .arg(state.server_host)
        .arg(state.server_port);
}

// The local status steers the whole pass. Waiting and connected frames return early, so only a
// link that is down reaches the countdown and the redial.
void Connection::_tick_connection(double delta) {
    RootCore& r = root_;
    Session* session = r.session();
    ConnectionState& c = state;
    SessionState& s = session_state();
    QString reason;

    // 1. The state; a dial whose name lookup is out reads as connecting.
    if (resolving_) {
        // finish_resolve clears resolving_, so the line below already polls the freshly dialled
        // link in this frame.
        if (std::optional<QStringList> found = resolver->poll()) finish_resolve(*found);
    }
    int status = resolving_ ? Transport::STATUS_CONNECTING : c.link->poll();
    // Taken before step 7 sets the flag, so neither watch runs in a link's first connected frame.
    const bool connected_before = c.was_connected;

    // 2. Handshaking.
    if (status == Transport::STATUS_HANDSHAKING) {
        // Past the limit the wait is zeroed, so steps 10 and 11 redial in this same frame.
        if (_dial_waiting(delta)) return;
        close_link();
        c.retry_wait = 0.0;
        status = Transport::STATUS_ERROR;
    }
    // 3. Refused.
    if (status == Transport::STATUS_REFUSED) {
        // Only a client that is not connected and was never logged in is told of a build mismatch;
        // otherwise a refusal counts as an ordinary outage. tls_failed keeps step 11 from writing
        // over the message.
        if (!c.was_connected && !s.was_logged) {
            c.tls_failed = true;
            if (session && session->landing().exists()) {
                const QString hint = web() ? QStringLiteral("Reload the page.")
                                           : QStringLiteral("Get the newest build where you got this one.");
                session->landing().set_status(
                    QStringLiteral("The secure connection failed. This client may not match the server's build. %1").arg(hint),
                    true);
            }
        }
        status = Transport::STATUS_ERROR;
    }
    const bool connected = status == Transport::STATUS_CONNECTED;
    // 4. Stall watch; 5. login watch.
    if (connected && connected_before && s.session_ok) {
        if (_heard_nothing(delta, c.quiet)) {
            reason = QStringLiteral("stall");
            close_link();
            c.retry_wait = 0.0;
            status = Transport::STATUS_ERROR;
        }
    } else if (connected && connected_before && s.login_sent) {
        if (_heard_nothing(delta, c.login_wait)) {
            reason = QStringLiteral("login timeout");
            close_link();
            status = Transport::STATUS_ERROR;
            c.login_timeouts += 1;
            // The wait doubles with each unanswered login: one, two, then four times
            // LOGIN_RETRY_BASE, up to the cap. The jitter comes after the cap, so the wait can
            // exceed it by up to a quarter.
            const double base = std::min(LOGIN_RETRY_BASE * std::pow(2.0, c.login_timeouts - 1), LOGIN_RETRY_CAP);
            c.retry_wait = base * jitter(0.75, 1.25);
        }
    }
    // 6.
    if (!(status == Transport::STATUS_CONNECTED && s.login_sent && !s.session_ok)) c.login_wait = 0.0;

    // 7. Connected.
    if (status == Transport::STATUS_CONNECTED) {
        // Runs once per link, in its first connected frame.
        if (!c.was_connected) {
            c.was_connected = true;
            c.link_turn += 1;
            // link_turn numbers the links, so a login written on turn 3 no longer counts as sent
            // once turn 4 is up.
            s.quiet_login_redial = false;
            // A login written on an earlier link is not out on this one.
            if (s.login_turn != c.link_turn) s.login_sent = false;
            c.login_wait = 0.0;
            c.retry_step = 1.0;
            c.quiet = 0.0;
            print(QStringLiteral("NET connected %1:%2").arg(c.server_host).arg(c.server_port));
            // The timeout message has to survive this reconnect, so the flag is used up here
            // instead of writing a new status over it.
            if (c.login_warn) {
                c.login_warn = false;
            } else if (session && session->landing().exists()) {
                session->landing().set_status(s.login_pending ? QStringLiteral("Logging in...") : QString(), false);
            }
            Transport* on = c.link.get();
            RootCore* root = &r;
            // The hello goes out from a deferred call, not from inside this tick. The session is
            // fetched when that call runs, so an absent one is skipped.
            engine::defer([root, on] {
                if (Session* on_session = root->session()) on_session->_hello_on(on);
            });
        }
        return;
    }
    // 8. Connecting.
    if (status == Transport::STATUS_CONNECTING) {
        if (_dial_waiting(delta)) return;
        close_link();
        c.retry_wait = 0.0;
    }
    // 9. Down.
    const bool drop = session ? session->_login_socket_drop(reason) : true;
    // The session sees the reason first and can hold the drop back. handle_drop clears
    // was_connected, so one lost link is reported once and not in every frame it stays down.
    if (drop && c.was_connected) handle_drop(reason, status);

    // 10. Back-off countdown.
    c.retry_wait -= delta;
    if (c.retry_wait > 0.0) {
        // After a "full" reply the shown seconds follow the real countdown, so the two cannot
        // drift apart.
        if (c.full_left > 0.0) {
            c.full_left = c.retry_wait;
            _show_full();
        }
        return;
    }
    // 11. Redial.
    c.full_left = 0.0;
    // This wait is not counted while the new dial is connecting or up, as those frames return
    // above. From a step of 1 the waits are 0.75 to 1.25 s, then 1.5 to 2.5 s, doubling up to
    // DIAL_CAP before jitter.
    c.retry_wait = c.retry_step * jitter(0.75, 1.25);
    c.retry_step = s.quiet_login_redial ? 1.0 : std::min(c.retry_step * 2.0, DIAL_CAP);
    close_link();
    _dial();
    const QString text = waiting_text();
    if (!s.quiet_login_redial) r.hooks.hud->set_status(text);
    // A TLS failure or a login timeout has a message the player still needs to read, so the plain
    // waiting text must not replace it.
    if (!s.was_logged && !c.tls_failed && !c.login_warn && !s.quiet_login_redial && session &&
        session->landing().exists())
        session->landing().set_status(text, false);
}

void Connection::handle_drop(const QString& reason, int status) {
    RootCore& r = root_;
    Session* session = r.session();
    print(QStringLiteral("NET drop: %1").arg(reason.isEmpty() ? QStringLiteral("socket state %1").arg(status) : reason));
    // Has to come before the flags are cleared below: only the loss of a live, logged-in session
    // plays the sound, reports the drop and ends the session on the HUD.
    if (session_state().logged && session_state().session_ok && session) {
        if (session->hooks().new_mix()) session->hooks().play(QStringLiteral("link_lost"));
        session->hooks().reset_snapshot_audio();
        r.hooks.telemetry->note_drop(reason == QLatin1String("stall") ? QStringLiteral("stall") : QStringLiteral("drop"));
        r.hooks.hud->session_ended();
    }
    state.was_connected = false;
    session_state().login_sent = false;
    session_state().session_ok = false;
    _set_offline();
    if (session) session->hooks().picker_lapse(QStringLiteral("Avatar not saved: the connection dropped. Try again."));
    if (reason == QLatin1String("login timeout"))
        _note_error(QStringLiteral("The server did not answer the login. Reconnecting."));
    else if (reason == QLatin1String("stall"))
        _note_error(QStringLiteral("The connection stalled. Reconnecting."));
    else
        _note_error(QStringLiteral("Connection lost. Reconnecting."));
    const bool landing = session && session->landing().exists();
    // A player who was logged in returns to the login screen with a promise to log back in. A
    // timeout of a first login instead sets login_warn, which protects its message through the
    // next reconnect.
    if (session_state().was_logged && landing) {
        r.hooks.hud->back_to_login();
        session->landing().show();
        session->landing().set_status(QStringLiteral("Connection lost. Logging back in as soon as the server answers."), false);
    } else if (reason == QLatin1String("login timeout")) {
        state.login_warn = true;
        if (landing) session->landing().set_status(QStringLiteral("The server did not answer. Tap LOG IN to try again."), true);
    }
}

// Turns a "full" reply into a closed link and a timed redial. An address limit takes a random wait
// and leaves full_count alone; a full server waits longer each time.
void Connection::_on_full(const engine::Dict& message) {
    state.full_scope = message.get_text(QStringLiteral("scope"), QStringLiteral("server"));
    print(QStringLiteral("NET full %1").arg(state.full_scope));
    if (state.full_scope == QLatin1String("address")) {
        state.full_left = jitter(ADDRESS_MIN, ADDRESS_MAX);
    } else {
        state.full_count += 1;
        const double retry = std::clamp(message.get_float(QStringLiteral("retry"), 15.0), 1.0, 60.0);
        // With a retry of 15, the first reply gives max(15, 5) = 15 s, the third max(15, 20) = 20
        // s and the fourth 40 s, which jitter stretches to between 40 and 52 s before FULL_CAP
        // applies.
        const double base = std::max(retry, 5.0 * std::pow(2.0, state.full_count - 1));
        state.full_left = std::min(FULL_CAP, base * jitter(1.0, 1.3));
    }
    state.retry_wait = state.full_left;
    close_link();
    // A login this answers goes out again after the wait (a sign-up is never resent by itself).
    if (Session* s = root_.session(); s && s->state.login_sent &&
                                      s->last_login_op.get_text(QStringLiteral("op")) != QLatin1String("signup"))
        s->_hold_login_press();
    // Cleared here so that the next tick does not take the closed link for a drop and report a
    // lost connection over the countdown. login_sent had to stay set until the check above.
    state.was_connected = false;
    session_state().login_sent = false;
    session_state().session_ok = false;
    // No real count is -1, so the first text is always shown.
    state.full_shown = -1;
    _show_full();
}

QString Connection::_full_text() const {
    // Rounded up, so 2.1 s left reads as 3 and 0 does not appear while time remains.
    const int secs = int(std::ceil(state.full_left));
    return (state.full_scope == QLatin1String("address")
                ? QStringLiteral("Too many connections from this address, retrying in %1 s.")
                : QStringLiteral("Server full, retrying in %1 s."))
        .arg(secs);
}

void Connection::_show_full() {
    const int secs = int(std::ceil(state.full_left));
    // Called every frame of the wait, but the text changes only with the whole second: 14.6 and
    // 14.2 both show 15.
    if (secs == state.full_shown) return;
    state.full_shown = secs;
    const QString text = _full_text();
    root_.hooks.hud->set_status(text);
    if (Session* s = root_.session(); s && s->landing().exists()) s->landing().set_status(text, true);
}

// Closes the link and zeroes the wait, so the next tick that finds it down redials at once. With
// was_connected cleared, this wanted break is not reported as a drop.
void Connection::_reconnect_now() {
    RootCore& r = root_;
    Session* session = r.session();
    if (session) session->hooks().reset_snapshot_audio();
    session_state().session_ok = false;
    print(QStringLiteral("NET reconnect"));
    // A login in flight is no longer out once the link goes, but the press stands until a reply
    // or a refusal answers it: it is held for the next link. Anything else held is cleared.
    if (session && session->state.login_sent)
        session->_hold_login_press();
    else if (session)
        session->_clear_login_retry();
    close_link();
    state.was_connected = false;
    session_state().login_sent = false;
    state.retry_wait = 0.0;
    state.retry_step = 1.0;
}

void Connection::_set_offline() { root_.hooks.hud->set_offline(); }

void Connection::_hook_page_hide() {
    root_.hooks.kit->hook_page_hide([this] { _on_page_hide(); });
}

void Connection::_on_page_hide() {
    // The logout must be written before the link hangs up, and only a live session has anything to
    // log out of.
    if (session_state().session_ok) root_._send(engine::Dict{{QStringLiteral("op"), QStringLiteral("logout")}});
    if (state.link) state.link->hang_up();
}

// ---------------------------------------------------------------- latency

void Connection::_latency_tick(double delta) {
    RootCore& r = root_;
    const qint64 now = engine::now_msec();
    // A long gap between frames would be counted into the round trip of a reply read in this
    // frame, so it marks the sample as unusable. The very first frame has no earlier time and
    // never counts as stalled.
    state.latency_stalled = state.latency_frame_ms >= 0 && now - state.latency_frame_ms >= LATENCY_STALL_MS;
    state.latency_frame_ms = now;
    if (!session_state().session_ok || !r._online()) {
        state.latency_ms = -1.0;
        return;
    }
    state.latency_wait -= delta;
    if (state.latency_wait <= 0.0) {
        state.latency_wait = LATENCY_EVERY;
        // The probe carries the local clock in t, and on_latency takes the trip as the time now
        // less the t in the reply.
        r._send(engine::Dict{{QStringLiteral("op"), QStringLiteral("latency")}, {QStringLiteral("t"), now}});
    }
}

bool Connection::_latency_sample_ok(qint64 trip) const {
    return trip >= 0 && trip <= LATENCY_MAX_MS && !state.latency_stalled;
}

// The separator is part of the text, so it can be appended to another label: 312.4 gives "! 312
// ms" after the dot, and an unknown latency gives nothing.
QString Connection::_latency_text() const {
    const double ms = state.latency_ms;
    if (ms < 0.0) return QString();
    return QStringLiteral("  \u00B7  ") + (ms >= 250.0 ? QStringLiteral("! ") : QString()) +
           QString::number(qRound64(ms)) + QStringLiteral(" ms");
}

void Connection::on_latency(const engine::Dict& message) {
    RootCore& r = root_;
    // Worked out in double and range-checked before it becomes a whole number, so no `t` the
    // server sends can overflow it; a `t` that is no number counts as 0.
    const engine::Var sent = message.value(QStringLiteral("t"));
    const double t = sent.is_number() ? std::trunc(sent.to_float(0.0)) : 0.0;
    const double span = double(engine::now_msec()) - t;
    // A span out of range becomes -1, which _latency_sample_ok turns down.
    const qint64 trip = span >= 0.0 && span <= double(LATENCY_MAX_MS) ? qint64(span) : -1;
    if (_latency_sample_ok(trip)) {
        double& ms = state.latency_ms;
        // The first sample is taken whole; later ones pull the figure part of the way. From 100
        // ms, a trip of 200 moves it by 100 times LATENCY_WEIGHT.
        ms = ms < 0.0 ? double(trip) : ms + LATENCY_WEIGHT * (double(trip) - ms);
        r.hooks.telemetry->note_rtt(double(trip));
        r.hooks.kit->note_server_now(message.value(QStringLiteral("now")), double(trip) / 1000.0, true);
    }
    if (Session* s = r.session()) s->hooks().sync_online();
}

// At -1 the old average is gone and the next sample is taken whole; a wait of 0 makes the next
// online tick send a probe.
void Connection::forget_latency() {
    state.latency_ms = -1.0;
    state.latency_wait = 0.0;
}

// ---------------------------------------------------------------- game log

void Connection::_log_add(const QString& text) {
    game_log.rows_fresh = false;
    game_log.history.append(text);
    while (game_log.history.size() > LOG_MAX) {
        const QString dropped = game_log.history.takeFirst();
        // Error marks are kept by text, so a mark goes only when the last copy of its line has
        // left the history.
        if (!game_log.history.contains(dropped)) game_log.errors.remove(dropped);
    }
}

// Marks every log line with this text as an error. With add the line is also written; without it,
// the mark applies to a line that is already there or comes later.
void Connection::_mark_log_error(const QString& text, bool add) {
    if (text.isEmpty()) return;
    game_log.rows_fresh = false;
    game_log.errors.insert(text);
    // Marks whose line is not in the history are swept out once there are too many. The new one is
    // spared, as its line may not have been added yet.
    if (game_log.errors.size() > LOG_MARKS_MAX) {
        for (auto it = game_log.errors.begin(); it != game_log.errors.end();) {
            if (*it != text && !game_log.history.contains(*it))
                it = game_log.errors.erase(it);
            else
                ++it;
        }
    }
    if (add)
        _note_local(text);
    else
        _sync_log();
}

void Connection::_note_local(const QString& text) {
    _log_add(text);
    _sync_log(true);
}

void Connection::_note_error(const QString& text) { _mark_log_error(text, true); }

void Connection::_note_unsaved(const QString& text) {
    _note_error(text);
    root_.hooks.hud->set_status(text);
    if (Session* s = root_.session(); s && s->landing().visible()) s->landing().set_status(text, true);
}

// Each snapshot repeats recent server lines, so only the part after the overlap is new: after A B
// C, a log of B C D has an overlap of 2 and adds only D.
void Connection::_log_take_server() {
    RootCore& r = root_;
    const engine::Array& log = r.snap.get_array(QStringLiteral("log"));
    QStringList now;
    for (qsizetype i = std::max<qsizetype>(0, log.size() - LOG_SERVER_MAX); i < log.size(); ++i) {
        if (log.at(i).is_text()) now.append(log.at(i).to_text());
    }
    const qsizetype overlap = engine::log_overlap(game_log.server_seen, now);
    for (qsizetype i = overlap; i < now.size(); ++i) {
        const QString& line = now.at(i);
        _log_add(line);
        // The flag is set at the end of the first pass, so old lines in the first log taken raise
        // no skill notices.
        if (game_log.skill_notice_ready && line.startsWith(QLatin1String("Skill XP: +"))) r.hooks.journal->skill_xp_notice(line);
        r.hooks.report->server_line(line);
    }
    game_log.server_seen = now;
    game_log.skill_notice_ready = true;
}

// Neighbouring equal lines become one row with a count, newest first: A, A, B gives B once, then A
// twice. Equal lines with another between them stay apart.
QList<LogRow> Connection::log_rows() const {
    QList<LogRow> rows;
    for (const QString& text : game_log.history) {
        if (!rows.isEmpty() && rows.last().text == text)
            rows.last().count += 1;
        else
            rows.append(LogRow{text, 1, game_log.errors.contains(text)});
    }
    // Trimmed after the merging and before the reversal, so LOG_ROWS counts merged rows and the
    // oldest ones go.
    if (rows.size() > LOG_ROWS) rows = rows.mid(rows.size() - LOG_ROWS);
    std::reverse(rows.begin(), rows.end());
    return rows;
}

void Connection::_sync_log(bool repaint) {
    JournalHooks& journal = *root_.hooks.journal;
    // Until the journal is ready no server line is taken, and server_seen stays as it was, so
    // those still in the snapshot are picked up later.
    if (!journal.ready()) return;
    // Must run before the freshness check, because new lines clear rows_fresh and so force the
    // rows to be rebuilt.
    _log_take_server();
    if (!game_log.rows_fresh) {
        game_log.rows = log_rows();
        game_log.rows_fresh = true;
    }
    journal.set_log(game_log.rows, repaint);
    journal.sync_journal_dot();
    journal.chat_update(root_.snap);
}
