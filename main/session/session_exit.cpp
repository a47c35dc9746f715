// Leaving a session for good: logout (with its question while ships are in space) and the end
// of a deleted account. Both hang up and reload the whole scene.

#include "main/session/session.h"

#include "engine/node.h"
#include "kit/music_player.h"
#include "net/transport.h"
#include "main/session/connection.h"
#include "main/session/logout_ask.h"
#include "main/core/root_core.h"

using engine::Dict;
using engine::Var;

namespace {

// Looks the player up by its group each time, so nothing here holds a pointer to it; with no
// player in the group the call does nothing.
void stop_music() {
    if (auto* m = qobject_cast<MusicPlayer*>(engine::Groups::first(QString::fromLatin1(MusicPlayer::GROUP)))) m->stop();
}

}  // namespace

// The second placeholder takes only the plural ending: 1 gives "1 ship in space", 3 gives "3 ships
// in space".
QString Session::logout_warning(int out, int seconds) {
    return QStringLiteral(
               "%1 ship%2 in space will stay where they are for %3 seconds after you log out, and can still be "
               "attacked. A ship destroyed in that time is lost. Then they leave space with their cargo, and nothing "
               "can reach them until you log in again, when they come back to the same spot. The same happens if "
               "your connection drops.\n\nIt is safest to log out away from a fight.")
        .arg(out)
        .arg(out == 1 ? QString() : QStringLiteral("s"))
        .arg(seconds);
}

void Session::ask_reload() {
    // The flag is set before the callback runs, so a second request, even one made during the
    // reload, does not start another.
    if (reload_asked_) return;
    reload_asked_ = true;
    if (reload_scene) reload_scene();
}

void Session::_log_out_asked() {
    int out = 0;
    const Var& ships = root_.snap.value(QStringLiteral("ships"));
    if (ships.is_array()) {
        for (const Var& row : ships.array()) {
            if (!row.is_dict()) continue;
            const Var& alive = row.get(QStringLiteral("alive"));
            // A row counts unless `alive` is a plain false: {in_space: true} counts, {in_space:
            // true, alive: false} does not. A missing `in_space` leaves the ship out.
            if (row.get(QStringLiteral("in_space")) == Var(true) && !(alive.is_bool() && !alive.to_bool())) ++out;
        }
    }
    // With no connection, no ship out or a docked pilot there is nothing to warn about, so logout
    // goes ahead at once.
    if (!root_._online() || out == 0 || root_.snap.get_bool(QStringLiteral("docked"))) {
        _log_out();
        return;
    }
    // Falls back to 30 seconds when the snapshot's fleet part does not give the time.
    const int seconds =
        int(root_.snap.get_dict(QStringLiteral("fleet")).get_int(QStringLiteral("logout_seconds"), 30));
    _ask_logout(out, seconds);
}

void Session::_ask_logout(int out, int seconds) {
    // Built on the first question and reused later; only its callback leads on to the real logout.
    if (!logout_ask_) logout_ask_ = std::make_unique<LogoutAsk>(&root_, [this] { _log_out(); });
    logout_ask_->show_for(logout_warning(out, seconds), root_.view_rect());
}

// True when the player left "remember" unticked but a token is still kept for the name in the
// field.
bool Session::_logout_forgets() const {
    return landing_->exists() && !landing_->remember_ticked() &&
           !sign_in_->_account_token(landing_->name_text()).isEmpty();
}

void Session::_log_out() {
    stop_music();
    // Worked out once, up front, because _forget_token() below removes the token this answer
    // depends on.
    const bool forget = _logout_forgets();
    if (root_._online()) {
        Dict op{{QStringLiteral("op"), Var("logout")}};
        if (forget) op.insert(QStringLiteral("forget"), Var(true));
        // Must go out before hang_up(), while there is still a link to carry it.
        _send(op);
    }
    // Runs offline too, so an unticked "remember" is honoured without a connection.
    if (forget) sign_in_->_forget_token();
    if (Transport* link = root_.connection()->link()) link->hang_up();
    root_.hooks.balance->clear();
    ask_reload();
}

void Session::_forget_deleted(const QString& pilot) {
    if (!pilot.isEmpty()) {
        // _forget_token() takes no name, so the check keeps a sign-in remembered for another
        // account.
        if (!sign_in_->_account_token(pilot).isEmpty()) sign_in_->_forget_token();
        if (sign_in_->_is_guest_name(pilot)) sign_in_->_forget_guest();
        engine::Settings& settings = engine::settings();
        // The case is ignored, so deleting "Vex" also clears a stored "vex".
        if (settings.get(Connection::NAME).to_text().compare(pilot, Qt::CaseInsensitive) == 0)
            settings.set(Connection::NAME, Var(QString()));
    }
    // With was_logged down, handle_error() treats a later error as a login error and shows it on
    // the login screen.
    state.was_logged = false;
    state.login_sent = false;
    state.session_ok = false;
    if (Transport* link = root_.connection()->link()) link->hang_up();
    connection_state().was_connected = false;
}

// The road taken when no deletion dialog is open; on_account_deleted() has run _forget_deleted()
// by then, so only the music, the link and the scene are left to end.
void Session::_on_account_deleted(const QString&) {
    stop_music();
    if (Transport* link = root_.connection()->link()) link->hang_up();
    ask_reload();
}
