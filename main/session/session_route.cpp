// Routing of server messages: the table from message kind to handler, the handlers, the
// error road and the routing of refusals to the sheet that owns the refused op.

#include "main/session/session.h"

#include "login/guest_save.h"
#include "main/core/root_core.h"
#include "main/session/connection.h"

#include <QHash>

using engine::Dict;
using engine::Var;

namespace {

// Reply kinds also known by their op when the message has no type of its own.
bool op_known(const QString& op) {
    // Asked only for messages whose type is empty or "error"; route() then uses the op as the
    // kind.
    return op == QLatin1String("report") || op == QLatin1String("report_shot") ||
           op == QLatin1String("saved_pilot") || op == QLatin1String("account_deleted");
}

struct SheetOps {
    Sheet sheet;
    QStringList prefixes;
};

// Sheets in the order they are offered a refusal, with the op beginnings each owns.
const QList<SheetOps>& sheet_ops() {
    // The order decides when two rows match. "charter_fuel" also begins with "charter_", so
    // Charter takes it while visible, and Industry gets it only when Charter is not showing. Keep
    // that in mind when adding a prefix or moving a row.
    static const QList<SheetOps> table{
        {Sheet::Charter,
         {"charter_", "hangar_", "war_", "recruit_", "structure_", "stash_tab_", "stash_row_", "store_",
          "dreadnought_", "bastion_", "upgrade_set", "provisions_make", "deconstruct", "standing_set"}},
        {Sheet::Fleets, {"fleets_", "deploy"}},
        {Sheet::Quests, {"front_", "qline_", "streak_buy", "trace_start"}},
        {Sheet::Journal, {"bounty_", "poll_"}},
        {Sheet::Skills, {"skill_"}},
        {Sheet::Industry,
         {"job_", "refine", "shop_buy", "buy_spool", "blueprint_scrap", "alloy", "recycle", "quanta_",
          "workbench_", "charter_fuel"}},
    };
    return table;
}

bool market_op(const QString& op) {
    // The last two ops are compared whole, so another op that merely begins with "list" is not
    // taken for a market one.
    return op.startsWith(QLatin1String("market")) || op.startsWith(QLatin1String("stash_sell")) ||
           op == QLatin1String("list") || op == QLatin1String("cancel_list");
}

}  // namespace

// ---------------------------------------------------------------- routing

bool Session::route(const Dict& msg) {
    using Route = void (Session::*)(const Dict&);
    // Kinds taken before anything else, error replies among them.
    static const QHash<QString, Route> FIRST{
        {"full", &Session::on_full},
        {"remember", &Session::on_remember},
        {"report", &Session::on_report},
        {"report_shot", &Session::on_report_shot},
        {"saved_pilot", &Session::on_saved_pilot},
        {"account_deleted", &Session::on_account_deleted},
        {"buy_all", &Session::on_buy_all},
    };
    // Kinds whose handler also takes an error reply of that kind.
    static const QHash<QString, Route> ANSWERS{
        {"iron", &Session::on_iron},
        {"reset", &Session::on_reset},
        {"email", &Session::on_email},
    };
    // The other kinds; an error reply of one of them takes the error road instead.
    static const QHash<QString, Route> ROUTES{
        {"market", &Session::on_market},
        {"industry", &Session::on_industry},
        {"workbench", &Session::on_workbench},
        {"workbench_quote", &Session::on_workbench},
        {"workbench_candidate", &Session::on_workbench},
        {"combat_log", &Session::on_journal_view},
        {"craft_history", &Session::on_journal_view},
        {"leaders", &Session::on_journal_view},
        {"collection", &Session::on_journal_view},
        {"hiscores", &Session::on_journal_view},
        {"tier", &Session::on_tier},
        {"skills", &Session::on_skills},
        {"refused", &Session::on_refused},
        {"qline_tick", &Session::on_qline_tick},
        {"trace", &Session::on_trace},
        {"fit_preview", &Session::on_fit_preview},
        {"tel_opt", &Session::on_tel_opt},
        {"blocks", &Session::on_blocks},
        {"discord_link", &Session::on_discord_link},
        {"latency", &Session::on_latency},
        {"hello", &Session::on_hello},
        {"content_versions", &Session::on_content_versions},
        {"content", &Session::on_content},
        {"bye", &Session::on_bye},
        {"snap", &Session::on_snap},
    };

    const QString type = msg.get_text(QStringLiteral("type"));
    const QString op = msg.get_text(QStringLiteral("op"));
    // The key's presence decides, so an empty error text still makes an error reply.
    const bool is_error = msg.contains(QStringLiteral("error"));
    // An error reply typed "error" of a reply kind known by its op still belongs to that kind.
    const QString kind =
        ((type.isEmpty() || type == QLatin1String("error")) && op_known(op)) ? op : type;

    // The tables are tried in order: FIRST, then ANSWERS, then the error road or ROUTES. A kind
    // missing from a table gives a null handler, which lets the next step try.
    Route handler = FIRST.value(kind);
    if (!handler) {
        // Ends the waiting buy-all ask only; the message still goes on to the error road, where
        // the player is told.
        if (is_error && op == QLatin1String("market_buy_all")) hooks_->drop_buy_all_press(msg);  // then on as usual
        // An error for "iron_make" goes to on_iron() whatever its type, unless FIRST has claimed
        // it.
        handler = (is_error && op == QLatin1String("iron_make")) ? &Session::on_iron : ANSWERS.value(kind);
    }
    // A "market" message with an error goes to on_error_reply(), one without to on_market(). An
    // unknown kind without an error is ignored.
    if (!handler) handler = is_error ? &Session::on_error_reply : ROUTES.value(kind);
    // Cleared for each message, so a false result comes from this message's own handler. on_full()
    // and on_account_deleted() set it to stop the batch.
    batch_.ended = false;
    if (handler) (this->*handler)(msg);
    return !batch_.ended;
}

// Ends the batch after the connection has taken the message.
void Session::on_full(const Dict& msg) {
    hooks_->reset_snapshot_audio();
    root_.connection()->_on_full(msg);
    batch_.ended = true;
}

void Session::on_report(const Dict& msg) { hooks_->report_reply(msg); }

void Session::on_report_shot(const Dict& msg) { hooks_->report_shot_reply(msg); }

void Session::on_saved_pilot(const Dict& msg) { _on_saved_pilot(msg.get_text(QStringLiteral("name"))); }

void Session::on_account_deleted(const Dict& msg) {
    batch_.ended = true;
    hooks_->reset_snapshot_audio();
    state.session_ok = false;
    // The name and the dialog's state are read first, before _forget_deleted() and apply_delete()
    // act on the session and the dialog.
    const QString pilot = root_.snap.get_text(QStringLiteral("name"));
    const bool dialog = hooks_->delete_dialog_open();
    _forget_deleted(pilot);
    hooks_->apply_delete(msg.get_text(QStringLiteral("note")), false);
    // Without the dialog to lead back, the client restarts here, never left on a dead HUD.
    if (!dialog) _on_account_deleted(pilot);
}

void Session::on_buy_all(const Dict& msg) { hooks_->route_buy_all(msg); }

void Session::on_iron(const Dict& msg) {
    // The result is shown on the settings panel, so without one the reply is dropped.
    if (!hooks_->settings_exists()) return;
    // Two shapes arrive here: a reply typed "iron", even with an error in it, and an "iron_make"
    // refusal of another type, which carries only its error text.
    if (msg.get_text(QStringLiteral("type")) == QLatin1String("iron")) {
        hooks_->apply_iron(msg);
    } else {
        hooks_->iron_refused(msg.get_text(QStringLiteral("error")));
        if (hooks_->has_sound()) hooks_->play(QStringLiteral("error"));
    }
}

void Session::on_reset(const Dict& msg) { landing_->apply_reset(msg); }

void Session::on_email(const Dict& msg) {
    hooks_->apply_email(msg);
    const QString note = msg.get_text(QStringLiteral("note"));
    // The panel gets the reply in any case; the note is repeated as an error only when the request
    // failed and the settings are hidden.
    if (!note.isEmpty() && !msg.get_bool(QStringLiteral("ok")) && !hooks_->settings_visible()) note_error(note);
}

void Session::on_error_reply(const Dict& msg) {
    const QString text = msg.get_text(QStringLiteral("error"));
    const QString op = msg.get_text(QStringLiteral("op"));
    // These requests come from the login screen, so their refusal goes back there and skips
    // handle_error().
    if (op == QLatin1String("reset_request") || op == QLatin1String("reset_confirm")) {
        landing_->reset_refused(text);
        return;
    }
    // An error without an op is taken as the e-mail request's while one is waiting; otherwise it
    // goes the general way.
    if (op.startsWith(QLatin1String("email_")) || (op.isEmpty() && hooks_->email_pending())) {
        hooks_->email_refused(text);
        return;
    }
    handle_error(msg);
}

void Session::on_industry(const Dict& msg) {
    // Taken before industry_apply() hands the new state to the sheet.
    const Var print = hooks_->cue_industry_print(msg);
    const QString note = msg.get_text(QStringLiteral("note"));
    // The general cue sounds only when the reply has a note and was not taken as the answer to a
    // job cancel.
    if (!note.isEmpty() && !hooks_->cue_job_cancel_reply(msg))
        hooks_->cue_answer(QStringLiteral("industry"), true, print);
    hooks_->industry_apply(msg);
    // With the sheet hidden the note would go unseen, so it goes to the local log instead.
    if (!note.isEmpty() && !hooks_->industry_visible()) note_local(note);
}

void Session::on_workbench(const Dict& msg) { hooks_->apply_workbench(msg); }

void Session::on_journal_view(const Dict& msg) { hooks_->journal_apply(msg.get_text(QStringLiteral("type")), msg); }

void Session::on_tier(const Dict& msg) { hooks_->tier_apply_view(msg); }

void Session::on_skills(const Dict& msg) { hooks_->skills_apply_reply(msg); }

// A refusal that comes as its own message kind, not as an error reply. The waiting cue and skills
// poll for the op are ended before the reason is logged and shown.
void Session::on_refused(const Dict& msg) {
    const QString note = msg.get_text(QStringLiteral("note"));
    const QString op = msg.get_text(QStringLiteral("op"));
    hooks_->cue_drop(op);
    hooks_->cue_refused(op);
    hooks_->skill_poll_refused(op);
    mark_log_error(note, false);
    hooks_->read_refused_line(msg);
    _toast_refusal(note, op);
}

void Session::on_qline_tick(const Dict& msg) { hooks_->on_qline_tick(msg); }

void Session::on_trace(const Dict& msg) { hooks_->on_trace_reply(msg); }

void Session::on_fit_preview(const Dict& msg) { hooks_->show_preview(msg); }

void Session::on_tel_opt(const Dict& msg) {
    // The flag is turned round: off = true switches the play statistics off. A reply without the
    // key leaves the setting alone.
    if (msg.contains(QStringLiteral("off")))
        hooks_->set_play_stats(!msg.get_bool(QStringLiteral("off")), _play_stats_open());
}

void Session::on_blocks(const Dict& msg) { hooks_->apply_blocks(msg); }

void Session::on_discord_link(const Dict& msg) { hooks_->apply_link(msg); }

void Session::on_latency(const Dict& msg) { root_.connection()->on_latency(msg); }

void Session::on_content_versions(const Dict& msg) {
    // Asks for one kind per request, and only for those whose version differs from the one held;
    // the answers arrive in on_content().
    for (const QString& k : hooks_->content_wanted(msg.value(QStringLiteral("content"))))
        _send(Dict{{QStringLiteral("op"), Var("content")}, {QStringLiteral("kind"), Var(k)}});
}

void Session::on_content(const Dict& msg) {
    const Var& data = msg.value(QStringLiteral("data"));
    // Anything but a dictionary is ignored, so the content held so far stays.
    if (!data.is_dict()) return;
    const QString k = msg.get_text(QStringLiteral("kind"));
    hooks_->content_store(k, msg.get_text(QStringLiteral("hash")), data.dict());
    // Only "notes" belongs to the login screen; every other kind refreshes the help.
    if (k == QLatin1String("notes"))
        landing_->reload_notes();
    else
        hooks_->help_reload();
}

void Session::on_market(const Dict& msg) {
    const QString note = msg.get_text(QStringLiteral("note"));
    // A finished trade is known only by how its note begins, so a change in the server's wording
    // would silence the fill sound.
    const bool fill = note.startsWith(QLatin1String("Sold")) || note.startsWith(QLatin1String("Bought"));
    const bool refused = msg.get_bool(QStringLiteral("refused"));
    // A confirmation cue is allowed only for a plain answer: a fill has its own sound, and a
    // refusal confirms nothing.
    if (!note.isEmpty()) hooks_->cue_answer(QStringLiteral("market"), !refused && !fill);
    if (hooks_->market_exists()) {
        hooks_->market_apply(msg);
        hooks_->workspace_trackers();
        if (fill && hooks_->has_sound()) hooks_->play(QStringLiteral("market_fill"));
    }
    if (refused) mark_log_error(note, false);
}

// Sorts an error by what was being waited for: a login, the save dialog, the deletion dialog, or
// play itself. The early returns make the order matter, since the first owner that fits keeps the
// message from the later ones.
void Session::handle_error(const Dict& msg) {
    QString text = msg.get_text(QStringLiteral("error"));
    const QString op = msg.get_text(QStringLiteral("op"));
    const bool auth = msg.get_bool(QStringLiteral("auth"));
    hooks_->skill_poll_refused(op);
    hooks_->cue_drop(op);
    if (msg.get_text(QStringLiteral("age")) == QLatin1String("under")) landing_->age_refused();
    // Any error at this stage answers the login that was sent, so the count of timeouts starts
    // again and a new guest may be asked for.
    if (state.login_sent && !state.session_ok) {
        print(QStringLiteral("NET login reply: err %1").arg(text));
        connection_state().login_timeouts = 0;
        guest_new_sent = false;
    }
    // A player who had been in the game lost the session and was refused on the way back. Fixed
    // here because the flags it reads are changed further down.
    const bool relogin_refusal = state.was_logged && !state.session_ok && state.login_sent;
    auto play_error = [this] {
        if (hooks_->has_sound()) hooks_->play(QStringLiteral("error"));
    };
    // The dialog shows its own refusal, so no toast or log line is added.
    if (op == QLatin1String("save_pilot") && guest_save_) {
        guest_save_->refuse(text);
        play_error();
        return;
    }
    // As with e-mail, an error without an op goes to the deletion while one is waiting.
    if (op == QLatin1String("account_delete") || (op.isEmpty() && hooks_->delete_pending())) {
        hooks_->apply_delete(text, true);
        play_error();
        return;
    }
    bool ask_password = false;
    // Guest sign-in is handled before the account's. Clearing token_login_sent here keeps the next
    // block from running too, which would drop the remembered account token and replace the guest
    // text.
    if (token_login_sent && guest_token_sent && (relogin_refusal || !state.was_logged)) {
        token_login_sent = false;
        guest_token_sent = false;
        // Only an error marked `auth` means the token itself was refused. Other errors keep it for
        // another try.
        if (auth) {
            sign_in_->_forget_guest();
            ask_password = true;
            text = QStringLiteral("That guest pilot is no longer on this server. Play as guest to start a new one.");
        }
    }
    // Reached only for a remembered account, since the guest case above has cleared the flag. An
    // `auth` refusal also unticks "remember", and the player has to type the password.
    if (token_login_sent && (relogin_refusal || !state.was_logged)) {
        token_login_sent = false;
        if (auth) {
            sign_in_->_forget_token();
            ask_password = true;
            text = QStringLiteral("Your saved sign-in ran out. Type your password to log in again.");
            landing_->set_password_placeholder(QString());
            landing_->set_remember(false);
        }
    }
    // Clearing was_logged sends this error into the login branch below, so it appears on the login
    // screen and not as a toast in a game that has ended.
    if (relogin_refusal) {
        state.was_logged = false;
        hooks_->end_workspace_session();
        ask_password = true;
    }
    if (!state.was_logged) {
        // Both login flags go down so that a new attempt can start; ask_password is passed on as
        // the status line's `open` argument.
        state.login_sent = false;
        state.login_pending = false;
        landing_->set_status(text, true, ask_password);
        return;
    }
    // From here on the player is in the game: the error is logged, and then either the avatar
    // picker or the usual refusal road shows it.
    note_error(text);
    hooks_->tac_clear_pending();
    if (hooks_->picker_owns(msg))
        hooks_->picker_refuse(text);
    else
        _toast_refusal(text, op);
    play_error();
}

// Offers the reason to the visible sheets in table order and stops at the first one with a
// matching prefix. False means no sheet took it and the caller must show it another way.
bool Session::_sheet_refuse(const QString& reason, const QString& op) {
    if (op.isEmpty()) return false;
    for (const SheetOps& row : sheet_ops()) {
        if (!hooks_->sheet_visible(row.sheet)) continue;
        // The skills sheet takes refusals only in its by-doing mode; otherwise the search goes on
        // to the rows after it.
        if (row.sheet == Sheet::Skills && !hooks_->skills_by_doing()) continue;
        for (const QString& p : row.prefixes) {
            if (op.startsWith(p)) {
                hooks_->sheet_refuse(row.sheet, reason);
                return true;
            }
        }
    }
    return false;
}

// Picks one place for the reason: the visible market, then a sheet that owns the op, then a toast.
// An empty reason shows nothing and leaves pending requests as they are.
void Session::_toast_refusal(const QString& reason, const QString& op) {
    if (reason.isEmpty()) return;
    // A refusal of an op the stash sent is the stash's toast, not a line on another sheet.
    const bool stash_sent = hooks_->sheet_claims(Sheet::Stash, op);
    // An open market window shows the reason itself, so no toast follows.
    if (market_op(op) && hooks_->sheet_visible(Sheet::Market)) {
        hooks_->sheet_refuse(Sheet::Market, reason);
        return;
    }
    // The hidden market's pending request ends here too, so that it never lapses later.
    if (market_op(op)) hooks_->market_refused_hidden();
    // An op the stash sent skips the sheets even if a visible one has its prefix, and goes on to
    // the toast.
    if (!stash_sent && _sheet_refuse(reason, op)) return;
    if (!hooks_->toast_stack()) return;
    // With the fitting sheet open, a refused "fit" op gets no toast.
    if (op.startsWith(QLatin1String("fit")) && hooks_->sheet_visible(Sheet::Fitting)) return;
    hooks_->refusal_toast(QStringLiteral("! ") + reason);
}
