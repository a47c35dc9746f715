// The guest pilot: saving it under a name of its own, and the save reminders shown at three
// moments of its progress, each at most once per guest.

#include "main/session/session.h"

#include "login/guest_save.h"
#include "main/session/connection.h"
#include "main/core/root_core.h"

#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

// The kinds are the same strings that _sync_guest() queues; an unknown kind gives an empty text.
QString Session::guest_nudge_text(const QString& kind) {
    if (kind == QLatin1String("tutorial"))
        return QStringLiteral("Core done. Save your pilot to keep your progress and pick your own name.");
    if (kind == QLatin1String("hour")) return QStringLiteral("An hour in. Save your pilot to keep it and log in from anywhere.");
    if (kind == QLatin1String("find")) return QStringLiteral("A good find. Save your pilot so it stays yours on any device.");
    return QString();
}

void Session::set_nudge(GuestNudge* nudge) {
    nudge_ = nudge;
    if (!nudge) return;
    // The nudge is also the connection's context object, so the link to this session ends when the
    // nudge is destroyed.
    QObject::connect(nudge, &GuestNudge::save_pressed, nudge, [this] { _open_guest_save(); });
}

void Session::_open_guest_save() {
    if (nudge_) nudge_->hide();
    // One dialog is built on the first call and opened again on later ones, so its signal is
    // connected once.
    if (!guest_save_) {
        auto* dialog = new GuestSave(&root_);
        guest_save_ = dialog;
        QObject::connect(dialog, &GuestSave::save_asked, dialog, [this](const QString& pilot, const QString& password) {
            // True means only that the request went out. The server's answer comes later:
            // _on_saved_pilot() closes the matter, or handle_error() puts the refusal into this
            // same dialog.
            const bool written = _send(Dict{{QStringLiteral("op"), Var("save_pilot")},
                                            {QStringLiteral("name"), Var(pilot)},
                                            {QStringLiteral("password"), Var(password)}});
            if (!written && guest_save_)
                guest_save_->refuse(QStringLiteral("Not connected right now. Wait for the reconnect, then try again."));
        });
    }
    guest_save_->open();
}

void Session::_on_saved_pilot(const QString& pilot) {
    if (pilot.isEmpty()) return;
    // Read before _forget_guest() empties the slot. The guest's token is then stored under the new
    // name, so the saved pilot can sign in without typing the password.
    const QString token = sign_in_->_guest_slot().get_text(QStringLiteral("token"));
    if (!token.isEmpty()) sign_in_->_store_token(pilot, token);
    sign_in_->_forget_guest();
    landing_->set_name_text(pilot);
    landing_->set_password_text(QString());
    landing_->set_remember(true);
    root_.connection()->_save_settings();
    // Dropping the row makes the _sync_guest() call below see a full pilot at once, without
    // waiting for the next snapshot.
    root_.snap.erase(QStringLiteral("guest"));
    guest_due.clear();
    if (guest_save_) guest_save_->done();
    note_local(QStringLiteral("Pilot saved as %1.").arg(pilot));
    _sync_guest();
}

// Brings everything that depends on being a guest in line with the snapshot, then looks for
// progress worth a save reminder. Being a guest means just that the snapshot has a `guest`
// dictionary.
void Session::_sync_guest() {
    const Dict& snap = root_.snap;
    const Var& guest_row = snap.value(QStringLiteral("guest"));
    const bool guest = guest_row.is_dict();
    // Telemetry follows the snapshot; a guest saved as a pilot may share usage again.
    const bool was_guest = tel.guest;
    tel.set_guest(guest);
    // Sent only on the step from guest to pilot, which is why the old value is read before
    // set_guest() replaces it.
    if (was_guest && !guest && state.session_ok && tel.server_takes && tel.enabled)
        _send(Dict{{QStringLiteral("op"), Var("tel_opt")}, {QStringLiteral("client"), Var(true)}});
    hooks_->set_settings_guest(guest, snap.get_text(QStringLiteral("name")));
    // The shell is laid out again only when the chip changes, not on every snapshot.
    if (guest != guest_chip) {
        guest_chip = guest;
        hooks_->set_guest_chip(guest);
        hooks_->layout_shell();
    }
    if (!guest) {
        // Clears the marks, so a later guest starts from a fresh baseline.
        guest_seen = GuestSeen{};
        guest_due.clear();
        if (nudge_ && nudge_->isVisible()) nudge_->hide();
        return;
    }
    const Var& qline = snap.value(QStringLiteral("qline"));
    if (qline.is_dict()) {
        const bool core_done = qline.get(QStringLiteral("core_done")) == Var(true);
        // The reminder needs the core seen open first and done later. A guest whose first snapshot
        // already says done gets none.
        if (!core_done) {
            guest_seen.core_open = true;
        } else if (guest_seen.core_open) {
            guest_seen.core_open = false;
            _guest_due(QStringLiteral("tutorial"));
        }
    }
    // Holds on every sync after the first 3600 seconds; _guest_due() drops the repeats.
    if (guest_row.get_float(QStringLiteral("played")) >= 3600.0) _guest_due(QStringLiteral("hour"));

    int rare = 0;
    const Var& stash = snap.value(QStringLiteral("stash"));
    auto count_item = [&rare](const Var& item) {
        if (item.is_dict() && GUEST_GRADES.contains(item.get_text(QStringLiteral("grade")))) ++rare;
    };
    // The stash may come as a list or as a dictionary of items; both are counted the same way.
    if (stash.is_array()) {
        for (const Var& item : stash.array()) count_item(item);
    } else if (stash.is_dict()) {
        for (auto it = stash.dict().begin(); it != stash.dict().end(); ++it) count_item(it->second);
    }
    int ships = 0;
    double top_class = 0.0;
    const Var& rows = snap.value(QStringLiteral("ships"));
    if (rows.is_array()) {
        ships = int(rows.array().size());
        for (const Var& row : rows.array())
            if (row.is_dict()) top_class = std::max(top_class, row.get_float(QStringLiteral("class"), 0.0));
    }
    // The first sync only sets the baseline, so what the guest already owns is no find. With 2
    // rare items at first, a third one later makes the reminder due.
    if (guest_seen.have && (rare > guest_seen.rare || ships > guest_seen.ships || top_class > guest_seen.top_class))
        _guest_due(QStringLiteral("find"));
    guest_seen.have = true;
    // The marks only rise while the guest lasts: going from 3 rare items to 2 and back to 3 is not
    // a new find.
    guest_seen.rare = std::max(guest_seen.rare, rare);
    guest_seen.ships = std::max(guest_seen.ships, ships);
    guest_seen.top_class = std::max(guest_seen.top_class, top_class);
    _offer_guest_nudge();
}

bool Session::_guest_nudged(const QString& kind) const { return sign_in_->_guest_nudged(kind); }

void Session::_guest_due(const QString& kind) {
    // Keeps a kind out while it waits in the queue and after it was shown.
    if (guest_due.contains(kind) || _guest_nudged(kind)) return;
    guest_due.append(kind);
}

// Shows at most one waiting reminder per call. _sync_guest() calls it at its end, so one held back
// gets another chance at the next sync.
void Session::_offer_guest_nudge() {
    if (guest_due.isEmpty() || !nudge_ || nudge_->isVisible()) return;
    // A fight, an open centre panel, the save dialog or the login screen only postpones the
    // reminder; the queue stays as it is.
    if (hooks_->in_combat() || root_.hooks.hud->centre_open() || (guest_save_ && guest_save_->isVisible()) ||
        landing_->visible())
        return;
    // Without a guest section there is no kept guest to note the reminder against, so the queue is
    // dropped.
    if (!sign_in_->has_guest_section()) {
        guest_due.clear();
        return;
    }
    const QString kind = guest_due.takeFirst();
    // Noted before it is shown, so closing the reminder without saving still counts as shown.
    sign_in_->set_nudged(kind);
    QRectF sheet = hooks_->sheet_rect();
    // An empty or very narrow sheet would leave no width after the 16 pixel margin, so the whole
    // view is used instead.
    if (sheet.width() <= 16.0) sheet = root_.view_rect();
    // A sheet 1000 wide starting at x 0 gives width 380 and x 310; one 300 wide gives width 284
    // and x 8.
    const int wide = int(std::min(380.0, sheet.width() - 16.0));
    const QPoint at(int(std::round(sheet.center().x() - wide / 2.0)), int(sheet.top() + 8.0));
    nudge_->show_kind(kind, guest_nudge_text(kind), at, wide);
}
