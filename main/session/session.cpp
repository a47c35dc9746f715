/*
 * Runs the client's session with the server: login, incoming snapshots, outgoing ops and the
 * hand-offs to the login screen. A press or the tick reaches _on_login, which builds an op and
 * sends it through _send; the replies come back through _read and route to the on_ handlers.
 * Snapshots merge into the root's snap, and fan_out then tells the rest of the client once per
 * read. The flags in state steer it all: login_pending wants a login, login_sent has one on its
 * way, session_ok has had its first snapshot, and was_logged lasts across reconnects until a bye.
 */
#include "main/session/session.h"

#include "engine/settings.h"

#include "engine/frame_loop.h"
#include "engine/printable.h"
#include "engine/json.h"
#include "engine/server_address.h"
#include "engine/version.h"
#include "login/age_lock.h"
#include "net/transport.h"
#include "main/session/connection.h"
#include "main/session/logout_ask.h"
#include "main/session/remember.h"
#include "main/core/root_core.h"
#include "main/session/snapshot_merge.h"

#include <QDebug>
#include <QEvent>

#include <functional>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

const QString T_SIGNED_OUT = QStringLiteral("Signed out.");
const QString T_LOGGING_IN = QStringLiteral("Logging in...");
const QString T_NO_SERVER =
    QStringLiteral("No server answers on %1:%2. Check the address, and that the server is running.");

}  // namespace

namespace {

// The root node's telemetry steps, run by this session's telemetry.
class SessionTelemetry : public TelemetryHooks {
public:
    // Holds a reference to the session, which installs this object in the root's hooks from its
    // own constructor.
    explicit SessionTelemetry(Session& s) : s_(s) {}
    void tick(double delta) override { s_._tel_tick(delta); }
    void note_drop(const QString& kind) override { s_.tel.note_drop(kind); }
    void note_rtt(double ms) override { s_.tel.note_rtt(ms); }

private:
    Session& s_;
};

}  // namespace

Session::Session(RootCore& root)
    : root_(root),
      landing_(std::make_unique<LoginScreenHooks>()),
      sign_in_(std::make_unique<RememberFile>()),
      hooks_(std::make_unique<SessionHooks>()) {
    root_.hooks.telemetry = std::make_unique<SessionTelemetry>(*this);
    // Usage events follow the player's saved "Share usage data", on unless switched off.
    tel.set_enabled(engine::settings().get(SHARE_USAGE));
    // The cast holds because sign_in_ was made as a RememberFile just above. The callback looks up
    // landing_ when it runs, so it reaches whichever screen is set by then.
    static_cast<RememberFile*>(sign_in_.get())->guest_changed = [this](const QString& name) { landing_->set_guest(name); };
}

Session::~Session() = default;

// A null argument puts the plain base object in place, so landing_ is never null and callers need
// no check. The two setters below keep the same rule.
void Session::set_landing(std::unique_ptr<LoginScreenHooks> landing) {
    landing_ = landing ? std::move(landing) : std::make_unique<LoginScreenHooks>();
}
void Session::set_sign_in(std::unique_ptr<SignInStore> store) {
    sign_in_ = store ? std::move(store) : std::make_unique<SignInStore>();
}
void Session::set_hooks(std::unique_ptr<SessionHooks> hooks) {
    hooks_ = hooks ? std::move(hooks) : std::make_unique<SessionHooks>();
}

void Session::print(const QString& text) {
    // Lines may hold outside text (a bye reason, an error): printed on one line each.
    const QString line = engine::printable(text);
    printed.append(line);
    if (printed.size() > 200) printed.removeFirst();
    qInfo().noquote() << line;
}

QString Session::current_address() const {
    const ConnectionState& c = connection_state();
    // This text is also the key that ties a held login to its server, see _next_login_op.
    return QStringLiteral("%1:%2").arg(c.server_host).arg(c.server_port);
}

// ---------------------------------------------------------------- reading

void Session::_read() {
    Transport* link = root_.connection()->link();
    if (!link) return;
    // One slice of the lines that arrived (the transport carries the rest to the next frames),
    // read as bytes: no line is turned into text.
    const LineSlice& lines = link->read_lines();
    // A broken stream ends the read before any line of this slice is parsed. The sound plays only
    // if a live session was lost.
    if (link->broke()) {
        print(QStringLiteral("NET drop: data stream broke"));
        if (state.logged && state.session_ok && hooks_->new_mix() && hooks_->has_sound())
            hooks_->play(QStringLiteral("link_lost"));
        note_error(QStringLiteral("The server's data stream broke. Reconnecting."));
        root_.connection()->_reconnect_now();
        return;
    }
    // Starts the tally for this read. The handlers called by route add to it, and fan_out uses it
    // after the loop.
    batch_ = Batch{};
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Lines with the next bytes of the slice behind them are parsed in place, not copied.
        const QByteArrayView line = lines.at(i);
        std::optional<Dict> msg = lines.followed_by(i, engine::json::PADDING) ? engine::json::parse_object_padded(line)
                                                                              : engine::json::parse_object(line);
        // A line that does not parse as an object is skipped, and the lines after it are still
        // read.
        if (!msg) continue;
        // When route returns false the rest of the slice is dropped and fan_out does not run, even
        // if a snapshot was merged earlier in the loop.
        if (!route(*msg)) return;
    }
    // Three snapshots in one slice are merged one by one but cause a single refresh.
    if (batch_.fresh) fan_out();
}

void Session::fan_out() {
    hooks_->note_snapshot(double(engine::now_msec()) / 1000.0);
    hooks_->drop_lifted();
    hooks_->refresh();
    // The account's own telemetry switch comes with the snapshot, so it is applied again after
    // each batch of them.
    tel.set_account_off(root_.snap.get_bool(QStringLiteral("tel_off")));
    _sync_guest();
    hooks_->finish_cues();
    if (hooks_->has_sound()) {
        // One sound for each count in jobs_done, and on_snap adds at most one per snapshot.
        for (int i = 0; i < batch_.jobs_done; ++i) hooks_->play(QStringLiteral("craft_done"));
    }
    hooks_->listen(batch_.losses, batch_.loss_receipt);
    hooks_->cue_snapshot(root_.snap);
}

// ---------------------------------------------------------------- snapshot

Array Session::_merge_stubs(const Array& rows, const Var& old_rows) {
    // The merge reports a stub without a previous row through this flag; the merged rows are
    // returned all the same.
    bool broken = false;
    Array out = SnapshotMerge::merge_stubs(rows, old_rows, &broken);
    if (broken) _stub_miss();
    return out;
}

void Session::_stub_miss() {
    // The line is printed once, while the request below may repeat.
    if (!stub_line_printed) {
        stub_line_printed = true;
        print(QStringLiteral("Protocol 9: a row stub with no previous row; asking for a full snapshot."));
    }
    const qint64 now = engine::now_msec();
    // A negative last_full_ms means no request has been made yet. Later ones wait at least
    // STUB_FULL_GAP_MS, so a run of broken stubs does not ask for a full snapshot each time.
    if (last_full_ms < 0 || now - last_full_ms >= STUB_FULL_GAP_MS) {
        last_full_ms = now;
        _send(Dict{{QStringLiteral("op"), Var("full")}});
    }
}

void Session::on_snap(const Dict& msg) {
    const QString K_NAME = QStringLiteral("name");
    // Two kinds of newness are told apart here. first is the first snapshot on this connection,
    // and fresh_login further down means no login since the start or the last bye. After a dropped
    // link, first is true and fresh_login false, so settings and notices are left alone.
    const bool first = !state.session_ok;
    if (first) {
        print(QStringLiteral("NET login reply: snap"));
        connection_state().login_timeouts = 0;
        tel.note_login();
        guest_new_sent = false;
    }
    const bool fresh_login = !state.was_logged;
    if (fresh_login) {
        root_.connection()->_save_settings();
        landing_->set_signup(false);
        hooks_->clear_quest_notices();
        hooks_->clear_crafts();
    }
    const QString prior = root_.snap.get_text(K_NAME);
    // A snapshot without a name belongs to the current pilot, so its absence does not count as a
    // change.
    const QString pilot = msg.contains(K_NAME) ? msg.get_text(K_NAME) : prior;
    // True when there is no earlier state to compare with: a new session or another name. The
    // audio hooks then get false for their last argument.
    const bool afresh = first || prior != pilot;
    if (first) root_.connection()->game_log.skill_notice_ready = false;
    hooks_->fight_session_start(first);
    if (afresh) {
        hooks_->reset_snapshot_audio();
        // Counts gathered earlier in this batch belong to the state before the restart and would
        // play as the new one's events.
        batch_.jobs_done = 0;
        batch_.losses.clear();
        batch_.loss_receipt = false;
        // The sound for a restored link needs a return to the same named pilot; a first login or a
        // switch of pilot stays silent.
        if (first && state.was_logged && !prior.isEmpty() && prior == msg.get_text(K_NAME) &&
            hooks_->new_mix() && hooks_->has_sound())
            hooks_->play(QStringLiteral("link_back"));
    }
    // These are set before the block_list request, since _send refuses that op while session_ok is
    // false.
    state.was_logged = true;
    state.logged = true;
    state.session_ok = true;
    if (fresh_login) _send(Dict{{QStringLiteral("op"), Var("block_list")}});
    if (first) hooks_->picker_lapse(QStringLiteral("Avatar not saved: you logged in again. Try again."));

    // A login's first snapshot for another pilot (or any after `bye`) starts from an empty one,
    // so no key or row of the previous account stays. A name change inside a session (a guest
    // saved under a new name) merges as usual.
    if (snap_stale || (first && SnapshotMerge::other_pilot(root_.snap, msg))) root_.snap.clear();
    snap_stale = false;
    // A failed merge means a row stub had nothing to build on, so a full snapshot is asked for.
    if (!SnapshotMerge::merge(root_.snap, msg)) _stub_miss();

    hooks_->observe_cues(msg);
    const QString K_SHIPS = QStringLiteral("ships");
    const QString K_LOG = QStringLiteral("log");
    const Var& jobs = msg.value(QStringLiteral("jobs"));
    if (jobs.is_array()) {
        // After a fresh start, the log in snap may date from before it, so it is used only if this
        // message carried one. Otherwise the null value skips the check.
        const Var& log = (msg.contains(K_LOG) || !afresh) ? root_.snap.value(K_LOG) : engine::null_var();
        if (log.is_array() && hooks_->observe_job_audio(jobs.array(), log.array(), !afresh))
            batch_.jobs_done += 1;
    }
    const Var& losses = msg.value(QStringLiteral("losses"));
    if (msg.value(K_SHIPS).is_array() || losses.is_array()) {
        // The same rule as for the log: ships kept from before a fresh start are not compared.
        const Var& ships = (msg.value(K_SHIPS).is_array() || !afresh) ? root_.snap.value(K_SHIPS) : engine::null_var();
        if (ships.is_array()) {
            const Dict lost = hooks_->observe_own_losses(ships.array(), losses, !afresh);
            // Losses are gathered over the whole batch and handed to listen once. A repeated key
            // keeps a single entry.
            for (auto it = lost.begin(); it != lost.end(); ++it) batch_.losses.insert(it->first, it->second);
            if (losses.is_array()) batch_.loss_receipt = true;
        }
    }
    if (landing_->visible()) landing_->hide_into_hud();
    batch_.fresh = true;
    hooks_->sync_balance(msg);
}

// ---------------------------------------------------------------- sending

bool Session::allowed_before_session(const QString& op) {
    // The ops that make sense before a first snapshot. _send holds back all others, with logout as
    // its one exception.
    static const QStringList ops{"hello", "login", "signup", "guest", "content", "reset_request", "reset_confirm"};
    return ops.contains(op);
}

// Works on a copy, for callers that pass a temporary or do not want their op changed.
bool Session::_send(const Dict& op) {
    Dict copy = op;
    return _send(copy);
}

bool Session::_send(Dict& op) {
    // The checks run from the session down to the link, and true is returned only if the line was
    // written. The caller's op may gain a queue key on the way.
    const QString name = op.get_text(QStringLiteral("op"));
    if (name == QLatin1String("skills") && hooks_->skills_pending()) return false;
    // A logout also passes while a session is being restored, so a `forget` is not lost.
    if (!state.session_ok && !allowed_before_session(name) && name != QLatin1String("logout")) {
        // Only a player who was logged in is told; before a login the refusal is silent.
        if (state.was_logged) note_error(QStringLiteral("Not connected right now. Wait for the reconnect, then try again."));
        return false;
    }
    if (!root_._online()) {
        if (name == QLatin1String("report"))
            note_error(QStringLiteral(
                "Not connected, so the report was not sent. It is still in the box; send it again once you are back."));
        return false;
    }
    const bool order = name == QLatin1String("order");
    if (order && root_.snap.get_bool(QStringLiteral("docked"))) {
        note_error(QStringLiteral("Fleet orders wait until you undock."));
        return false;
    }
    // A queue value already in the order wins over the shift key.
    if (order && !op.contains(QStringLiteral("queue")) && hooks_->shift_held()) op.insert(QStringLiteral("queue"), Var(true));
    const bool written = root_.connection()->link()->send_line(engine::json::write_text(Var(op)));
    if (!written) return false;
    // Noted after the write, so a refused or failed poll does not count as sent.
    if (name == QLatin1String("skills")) hooks_->skill_poll_sent();
    hooks_->arm_cues(op);
    return true;
}

// ---------------------------------------------------------------- login

Session::LoginFields Session::_login_fields() const {
    // The fields are copied at the time of sending and compared later, to see whether the player
    // changed anything before a retry.
    return LoginFields{landing_->name_text(), landing_->password_text(), landing_->signup_ticked(),
                       landing_->remember_ticked()};
}

// The held op may carry a password or token, so it is dropped together with the address and fields
// it was made for.
void Session::_clear_login_retry() {
    last_login_op.clear();
    held_login_op.clear();
    login_retry_address.clear();
    login_retry_fields = LoginFields{};
}

void Session::_hello_on(Transport* link) {
    // A call from a link that has since been replaced is ignored.
    if (!link || link != root_.connection()->link()) return;
    hooks_->reset_skill_polls();
    _send(Dict{{QStringLiteral("op"), Var("hello")}});
}

void Session::_tick_login() {
    // Called again and again, this repeats the login after a lost link (was_logged) or carries out
    // a press that had to wait (login_pending). login_sent stops a second op while one is out.
    if ((state.was_logged || state.login_pending) && !state.login_sent) _on_login(true);
}

void Session::_on_login(bool automatic) {
    ConnectionState& c = connection_state();
    // A press by hand starts from the current fields. While a login is out, its copy is kept for a
    // possible retry.
    if (!automatic && !state.login_sent) _clear_login_retry();
    // The age lock is the device's: no new account and no new guest leaves while it holds,
    // whatever the server field names and whoever pressed.
    if (!state.login_sent && (guest_new || (landing_->signup_ticked() && !state.was_logged)) && AgeLock::holds()) {
        guest_new = false;
        state.login_pending = false;
        _clear_login_retry();
        landing_->set_status(AgeLock::AGE_UNDER, true);
        return;
    }
    // Set before the checks below, so a press that returns early because the link is down is taken
    // up again by _tick_login.
    state.login_pending = true;
    const QString field = landing_->server_text();
    if (moves_to(field)) {
        take_address(field);
        c.tls_failed = false;
        root_.connection()->_reconnect_now();
        // A press by hand stays pending over the change of server; an automatic try does not.
        state.login_pending = !automatic;
        landing_->set_status(QStringLiteral("Connecting to %1:%2. You are logged in as soon as it answers.")
                                 .arg(c.server_host)
                                 .arg(c.server_port));
        return;
    }
    if (state.login_sent) return;
    if (!root_._online()) {
        // A link that came up since the last frame: the login goes in that link's first frame.
        if (c.link && c.link->online()) {
            landing_->set_status(T_LOGGING_IN);
            return;
        }
        // After a TLS failure the status is left alone, so the plain no-answer text does not cover
        // what is shown.
        if (!c.tls_failed) {
            if (state.quiet_login_redial)
                landing_->set_status(T_LOGGING_IN);
            else
                landing_->set_status(T_NO_SERVER.arg(c.server_host).arg(c.server_port), true);
        }
        return;
    }
    state.login_sent = true;
    // Ties this login to the link turn it went out on.
    state.login_turn = c.link_turn;
    state.login_pending = false;
    landing_->set_status(T_LOGGING_IN);
    // The sign-up tick counts only for a player who is not logged in; a reconnect is sent as a
    // login even if the box is still ticked.
    const bool signing = landing_->signup_ticked() && !state.was_logged;
    Dict op = _next_login_op(signing);
    c.login_wait = 0.0;
    c.login_warn = false;
    const QString kind = op.get_text(QStringLiteral("op"));
    // Only the kind of login is printed, never the name, password or token.
    print(QStringLiteral("NET login sent (%1)")
              .arg(kind == QLatin1String("guest")    ? QStringLiteral("guest")
                   : kind == QLatin1String("signup") ? QStringLiteral("signup")
                   : op.contains(QStringLiteral("token")) ? QStringLiteral("token")
                                                          : QStringLiteral("password")));
    if (_send(op)) {
        // Kept only after a successful write. _hold_login_press takes this op if the link drops
        // before an answer.
        last_login_op = op;
        login_retry_address = current_address();
        login_retry_fields = _login_fields();
    }
}

// The held op is reused only if address and fields are unchanged. Held for host:1000 and now
// facing host:2000, it is cleared and a new op is built, so a password typed for one server is not
// resent to another.
Dict Session::_next_login_op(bool signing) {
    if (!held_login_op.empty() && login_retry_address == current_address() &&
        login_retry_fields == _login_fields()) {
        Dict op = held_login_op;
        held_login_op.clear();
        return op;
    }
    _clear_login_retry();
    return _login_op(signing);
}

Dict Session::_login_op(bool signing) {
    // These flags describe the op being built, and on_remember judges the reply by them. One left
    // over from an earlier login could let the wrong token be stored.
    remember_sent = false;
    token_login_sent = false;
    guest_token_sent = false;
    guest_new_sent = false;
    const QString platform = hooks_->platform_wire_name();
    if (guest_new) {
        // The wish is used up here; guest_new_sent takes over and lets on_remember accept the new
        // guest's token.
        guest_new = false;
        guest_new_sent = true;
        tel.set_guest(true);
        Dict op{{"op", Var("guest")},           {"protocol", Var(RootCore::PROTOCOL)},
                {"version", Var(RootCore::CLIENT_VERSION)}, {"platform", Var(platform)},
                {"ship_cache", Var(true)},      {"deflate", Var(true)}};
        const Dict birth = landing_->birth(true);
        // Month and year go together or not at all.
        if (birth.contains("birth_month") && birth.contains("birth_year")) {
            op.insert("birth_month", birth.value("birth_month"));
            op.insert("birth_year", birth.value("birth_year"));
        }
        landing_->clear_guest_birth();
        return op;
    }
    const LoginFields f = _login_fields();
    Dict op{{"op", Var(signing ? "signup" : "login")}, {"name", Var(f.name)},
            {"protocol", Var(RootCore::PROTOCOL)},           {"ship_cache", Var(true)},
            {"deflate", Var(true)},                      {"platform", Var(platform)}};
    if (!signing) {
        const QString token = sign_in_->_remembered_token(f.name);
        // A typed password beats a remembered token, so a player can get in again when the stored
        // token no longer works.
        if (!token.isEmpty() && f.password.isEmpty()) {
            op.insert("token", Var(token));
            token_login_sent = true;
            // The token came from the guest slot if the account slot has none for this name.
            guest_token_sent = sign_in_->_account_token(f.name).isEmpty();
        } else {
            op.insert("password", Var(f.password));
            // The request to be remembered goes only with a password; a token login has its token
            // already.
            if (f.remember) {
                op.insert("remember", Var(true));
                remember_sent = true;
            }
        }
    } else {
        op.insert("password", Var(f.password));
        const Dict birth = landing_->birth(false);
        if (birth.contains("birth_month") && birth.contains("birth_year")) {
            op.insert("birth_month", birth.value("birth_month"));
            op.insert("birth_year", birth.value("birth_year"));
        }
        const QString email = landing_->email_text().trimmed();
        if (!email.isEmpty()) op.insert("email", Var(email));
    }
    // A new guest returned earlier and was marked there. This covers a kept guest, whose op also
    // goes without tel_in.
    tel.set_guest(guest_token_sent);
    if (tel.active() && !guest_token_sent) op.insert("tel_in", Var(true));
    return op;
}

void Session::_on_guest() {
    if (state.login_sent) return;
    landing_->set_signup(false);
    const Dict slot = sign_in_->_guest_slot();
    // A kept guest logs in as a normal login. The name is filled in and the password emptied,
    // which makes _login_op choose the guest's token. Without a kept token, a new guest is asked
    // for.
    if (!slot.get_text("token").isEmpty()) {
        landing_->set_name_text(slot.get_text("name"));
        landing_->set_password_text(QString());
        guest_new = false;
    } else {
        guest_new = true;
    }
    _on_login(false);
}

void Session::_on_reset_asked(const Dict& op) {
    ConnectionState& c = connection_state();
    const QString field = landing_->server_text();
    // A reset is not held over a change of server: the link is redialled and the player is asked
    // to press again.
    if (moves_to(field)) {
        take_address(field);
        c.tls_failed = false;
        root_.connection()->_reconnect_now();
        landing_->reset_refused(QStringLiteral("Connecting to %1:%2. Press the button again once it answers.")
                                    .arg(c.server_host)
                                    .arg(c.server_port));
        return;
    }
    if (!_send(op)) landing_->reset_refused(T_NO_SERVER.arg(c.server_host).arg(c.server_port));
}

// Sorts out a link lost before login. False means a quiet redial was set up: the link had been up,
// nobody was logged in, no stall was given and no login was wanted, so the player need not hear of
// it. A second drop during that redial ends the quiet and is reported.
bool Session::_login_socket_drop(const QString& stalled) {
    ConnectionState& c = connection_state();
    if (state.quiet_login_redial) {
        state.quiet_login_redial = false;
        note_error(QStringLiteral("Connection lost. Reconnecting."));
        if (!c.tls_failed && !c.login_warn)
            landing_->set_status(
                QStringLiteral("Waiting for the server on %1:%2.").arg(c.server_host).arg(c.server_port));
    }
    if (!c.was_connected || state.was_logged || !stalled.isEmpty()) return true;
    // This must come before the next check, because it can turn a sent login into a pending one.
    if (state.login_sent) _hold_login_press();
    if (state.login_sent || state.login_pending) return true;
    state.quiet_login_redial = true;
    c.was_connected = false;
    state.session_ok = false;
    // No wait and the shortest step, so the redial starts at once.
    c.retry_wait = 0.0;
    c.retry_step = 1.0;
    return false;
}

void Session::_hold_login_press() {
    if (!state.login_sent || state.was_logged) return;
    state.login_pending = false;
    // A sign-up is not repeated by itself; the player has to press again. Other ops are held whole
    // and sent again by _next_login_op.
    if (last_login_op.get_text("op") == QLatin1String("signup")) {
        connection_state().login_warn = true;
        landing_->set_status(QStringLiteral("The server did not answer. Tap LOG IN to try again."), true);
    } else if (!last_login_op.empty()) {
        held_login_op = last_login_op;
        state.login_pending = true;
    }
}

bool Session::_hold_quiet_login() {
    // While the redial is quiet, the status shows a login under way instead of a lost link. The
    // result tells the caller whether that was so.
    if (!state.quiet_login_redial) return false;
    landing_->set_status(T_LOGGING_IN);
    return true;
}

void Session::on_remember(const Dict& msg) {
    const QString token = msg.get_text("token");
    const QString name = msg.get_text("name");
    // A guest token is kept only as the answer to a new-guest request, so a stray message can
    // never replace the guest kept on this device.
    if (msg.get_bool("guest") && !token.isEmpty() && guest_new_sent && state.login_sent) {
        guest_new_sent = false;
        sign_in_->_store_guest(name, token);
        landing_->set_name_text(name);
        landing_->set_password_text(QString());
        landing_->set_guest(name);
    } else if (!msg.get_bool("guest") && remember_sent && !token.isEmpty()) {
        // If the reply has no name, the one in the login field is used.
        sign_in_->_store_token(msg.contains("name") ? name : landing_->name_text(), token);
    }
    // Cleared whether or not a token was stored, so one request accepts one reply. With
    // last_login_op empty too, a later drop has nothing to hold.
    remember_sent = false;
    last_login_op.clear();
    if (const QString warning = sign_in_->take_write_warning(); !warning.isEmpty())
        root_.connection()->_note_unsaved(warning);
}

void Session::on_hello(const Dict& msg) {
    on_content_versions(msg);
    connection_state().full_count = 0;
    tel.server_takes = msg.get_int("tel") == 1;
    root_.hooks.kit->note_server_now(msg.value("now"), 0.0, false);
    landing_->set_server(msg);
    const QString latest = msg.get_text("latest");
    // The notice comes once per Session object, though a hello arrives on each new link. With
    // client 1.2.0 and latest 1.3.0 it is shown; with equal versions it is not.
    if (!latest.isEmpty() && !update_noted && engine::version_less(QString::fromLatin1(RootCore::CLIENT_VERSION), latest)) {
        update_noted = true;
        QString how;
        if (root_.hooks.kit->is_web())
            how = QStringLiteral("Reload the page to update.");
        else if (!msg.get_text("update_url").isEmpty())
            how = QStringLiteral("Get it at ") + msg.get_text("update_url");
        else
            how = QStringLiteral("Get the newest build from ") + website + QLatin1Char('.');
        note_local(QStringLiteral("Corvan %1 is out; you have %2. %3")
                       .arg(latest, QString::fromLatin1(RootCore::CLIENT_VERSION), how));
    }
}

void Session::on_bye(const Dict& msg) {
    const QString reason = msg.get_text("reason");
    print(QStringLiteral("NET bye: %1").arg(reason));
    hooks_->reset_snapshot_audio();
    root_.hooks.hud->session_ended();
    // This stops _tick_login from logging straight back in on its account, and makes the next
    // snapshot a fresh login.
    state.was_logged = false;
    hooks_->end_workspace_session();
    state.logged = false;
    state.session_ok = false;
    tel.clear();
    hooks_->clear_crafts();
    state.login_sent = false;
    landing_->show();
    hooks_->after_bye();
    const QString text = reason.isEmpty() ? T_SIGNED_OUT : reason;
    // An empty reason becomes the plain signed-out text and is shown as normal. Any other text is
    // shown as a failure.
    const bool failure = text != T_SIGNED_OUT;
    landing_->set_status(text, failure, failure);
    // The next pilot's first snapshot starts from an empty one.
    snap_stale = true;
    // Marks the batch as ended by a bye, for the code that reads the rest of the slice.
    batch_.ended = true;
}

// ---------------------------------------------------------------- login screen hand-offs

namespace {

// Calls back when the watched widget is shown or hidden.
class ShowWatch : public QObject {
public:
    explicit ShowWatch(std::function<void()> changed) : changed_(std::move(changed)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide) changed_();
        // The event is only observed; the base call lets it go on to the widget.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> changed_;
};

}  // namespace

void Session::_bind_login_hud_hover(QWidget* hud_layer) {
    hud_layer_ = hud_layer;
    // Binding again drops the earlier watch first. Qt removes a destroyed filter object from the
    // widget it watched, so no old callback stays behind.
    hover_watch_.reset();
    if (QWidget* screen = landing_->widget()) {
        hover_watch_ = std::make_unique<ShowWatch>([this] { _sync_login_hud_hover(); });
        screen->installEventFilter(hover_watch_.get());
    }
    // Run once now, since the screen may already be shown and no event would tell of it.
    _sync_login_hud_hover();
}

void Session::_sync_login_hud_hover() {
    if (!hud_layer_) return;
    // While the login screen is visible the HUD layer lets mouse events through to what lies
    // beneath; once it hides, the layer takes them again.
    hud_layer_->setAttribute(Qt::WA_TransparentForMouseEvents, landing_->visible());
}

void Session::_prepare_login_sheet(QWidget* panel) {
    if (!panel) return;
    // The screen and the hooks are both given the panel, so each can take account of the sheet.
    landing_->cover_with_sheet(panel);
    hooks_->set_login_sheet(panel);
}

// ---------------------------------------------------------------- connection family

bool Session::moves_to(const QString& field) const {
    // Compared as host and port, so a field without a port means the default port; a field
    // that does not parse keeps the current address.
    const ConnectionState& c = connection_state();
    return engine::ServerAddress::moves(field, engine::ServerAddress{c.server_host, c.server_port},
                                        root_.hooks.kit->is_web());
}

// Const methods can use this because the state belongs to the connection, not to the session. The
// reference is to the live state, so writes through it take effect there.
ConnectionState& Session::connection_state() const { return root_.connection()->state; }

void Session::take_address(const QString& field) { root_.connection()->_set_address(field); }
void Session::note_error(const QString& text) { root_.connection()->_note_error(text); }
void Session::note_local(const QString& text) { root_.connection()->_note_local(text); }
void Session::mark_log_error(const QString& text, bool add) { root_.connection()->_mark_log_error(text, add); }
