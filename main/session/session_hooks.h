#pragma once
// What the session hands to the parts that are built on top of it: the login screen, the
// remembered sign-in store, and the HUD, panels, sound and cue calls of the reading routine.
// Every call has a do-nothing default, so the session runs before those parts exist; each part
// fills its own calls when it is built. Queries answer "absent": no panel shows, nothing waits.

#include "engine/var.h"
#include "main/core/root_hooks.h"

#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The login screen (`landing`): fields, status line and the server greeting.
class LoginScreenHooks {
public:
    virtual ~LoginScreenHooks() = default;

    virtual bool exists() const { return false; }
    virtual bool visible() const { return false; }
    // The screen's widget, when it is one (its show and hide events drive the HUD's hover).
    virtual QWidget* widget() const { return nullptr; }
    // Registers a panel lifted over the screen as a sheet that covers it.
    virtual void cover_with_sheet(QWidget* panel) {}
    virtual void show() {}
    // Captures the screen's picture, starts the HUD entrance with it, then hides the screen.
    virtual void hide_into_hud() {}

    virtual void set_status(const QString& text, bool bad = false, bool open = false) {}
    virtual void set_server(const engine::Dict& hello) {}
    virtual void set_guest(const QString& guest_name) {}
    virtual void set_signup(bool on) {}
    virtual void age_refused() {}
    virtual void apply_reset(const engine::Dict& msg) {}
    virtual void reset_refused(const QString& text) {}
    virtual void reload_notes() {}

    // Fields of the login card.
    virtual QString server_text() const { return QString(); }
    virtual QString name_text() const { return QString(); }
    virtual QString password_text() const { return QString(); }
    virtual QString email_text() const { return QString(); }
    virtual bool signup_ticked() const { return false; }
    virtual bool remember_ticked() const { return false; }
    virtual void set_name_text(const QString& text) {}
    virtual void set_password_text(const QString& text) {}
    virtual void set_password_placeholder(const QString& text) {}
    virtual void set_remember(bool on) {}
    // Birth month and year: of the guest age question (guest true) or of the sign-up form;
    // empty when not answered.
    virtual engine::Dict birth(bool guest) const { return {}; }
    // Forgets the guest age question's answer once a guest request was built.
    virtual void clear_guest_birth() {}
};

// The remembered sign-in and the guest slot (file `remember.cfg`). Tokens never reach a log.
class SignInStore {
public:
    virtual ~SignInStore() = default;

    virtual QString _account_token(const QString& account) const { return QString(); }
    virtual QString _remembered_token(const QString& account) const { return QString(); }
    virtual void _store_token(const QString& account, const QString& token) {}
    virtual void _forget_token() {}
    // {name, token} when a guest is kept, else empty.
    virtual engine::Dict _guest_slot() const { return {}; }
    virtual void _store_guest(const QString& account, const QString& token) {}
    virtual void _forget_guest() {}
    virtual bool _is_guest_name(const QString& account) const { return false; }
    // Save reminders already shown for the kept guest, and whether a guest section exists.
    virtual bool _guest_nudged(const QString& kind) const { return false; }
    virtual void set_nudged(const QString& kind) {}
    virtual bool has_guest_section() const { return false; }
    // Once, after a write was refused because the file did not load: what to tell the player.
    virtual QString take_write_warning() { return QString(); }
};

// The HUD, panels, sound and cues as the reading routine and the send gate call them.
class AvatarPicker;

class SessionHooks {
public:
    virtual ~SessionHooks() = default;

    // Sound.
    virtual bool has_sound() const { return false; }
    virtual bool new_mix() const { return false; }
    virtual void play(const QString& name) {}

    // Cue system and sound watchers.
    virtual void reset_snapshot_audio() {}
    virtual void cue_drop(const QString& op) {}
    virtual void cue_refused(const QString& op) {}
    virtual void cue_answer(const QString& kind, bool may_confirm, const engine::Var& print = {}) {}
    virtual engine::Var cue_industry_print(const engine::Dict& msg) { return {}; }
    virtual bool cue_job_cancel_reply(const engine::Dict& msg) { return false; }
    virtual void observe_cues(const engine::Dict& snap_msg) {}
    virtual bool observe_job_audio(const engine::Array& jobs, const engine::Array& log, bool compare) { return false; }
    // The own ships confirmed lost, id to row.
    virtual engine::Dict observe_own_losses(const engine::Array& ships, const engine::Var& losses, bool compare) { return {}; }
    virtual void finish_cues() {}
    virtual void listen(const engine::Dict& losses, bool loss_receipt) {}
    virtual void cue_snapshot(const engine::Dict& snap) {}
    virtual void arm_cues(const engine::Dict& sent) {}
    // A request that arms a confirmation cue: send() sends it; true when it was sent.
    virtual bool send_cued(const engine::Dict& op, const QString& cue, const QString& by, const std::function<bool()>& send) {
        return send();
    }
    virtual void on_qline_tick(const engine::Dict& msg) {}
    // The game log, skills poll and journal part of a `refused` line (the toast is routed here).
    virtual void read_refused_line(const engine::Dict& msg) {}

    // Refusal routing targets.
    virtual bool sheet_visible(Sheet sheet) const { return false; }
    virtual bool skills_by_doing() const { return false; }
    virtual void sheet_refuse(Sheet sheet, const QString& reason) {}
    virtual bool sheet_claims(Sheet sheet, const QString& op) { return false; }
    virtual bool toast_stack() const { return false; }
    virtual void refusal_toast(const QString& text) {}
    // The one avatar picker, once a screen builds it: its requests go through the root's send.
    virtual void set_picker(AvatarPicker* picker) {}
    virtual bool picker_pending() const { return false; }
    // Whether an error reply belongs to the avatar picker (a refusal of its own save).
    virtual bool picker_owns(const engine::Dict& reply) const { return picker_pending(); }
    virtual void picker_refuse(const QString& text) {}
    virtual void picker_lapse(const QString& text) {}
    virtual void tac_clear_pending() {}

    // HUD spread of a fresh snapshot.
    virtual void note_snapshot(double seconds) {}
    virtual void drop_lifted() {}
    // Tells the settings panel, when panel is it, the login screen that hosts it.
    virtual void set_login_sheet(QWidget* panel) {}
    virtual void refresh() {}
    virtual void sync_balance(const engine::Dict& snap_msg) {}
    virtual void sync_online() {}

    // Panels by reply kind.
    virtual void report_reply(const engine::Dict& msg) {}
    virtual void report_shot_reply(const engine::Dict& msg) {}
    virtual bool delete_pending() const { return false; }
    // Whether the deletion dialog shows (it leads back to the login page itself).
    virtual bool delete_dialog_open() const { return false; }
    virtual void apply_delete(const QString& note, bool refused) {}
    virtual void route_buy_all(const engine::Dict& msg) {}
    virtual void drop_buy_all_presses() {}
    // A buy-all refusal: ends the one ask it answers.
    virtual void drop_buy_all_press(const engine::Dict& refusal) { drop_buy_all_presses(); }
    virtual bool settings_exists() const { return false; }
    virtual bool settings_visible() const { return false; }
    virtual void apply_iron(const engine::Dict& msg) {}
    virtual void iron_refused(const QString& text) {}
    virtual void apply_email(const engine::Dict& msg) {}
    virtual bool email_pending() const { return false; }
    virtual void email_refused(const QString& text) {}
    virtual void set_play_stats(bool on, bool open) {}
    virtual void apply_link(const engine::Dict& msg) {}
    virtual bool market_exists() const { return false; }
    virtual void market_apply(const engine::Dict& msg) {}
    // A refusal of a market op while the market window is hidden.
    virtual void market_refused_hidden() {}
    virtual void workspace_trackers() {}
    virtual void industry_apply(const engine::Dict& msg) {}
    virtual bool industry_visible() const { return false; }
    virtual void apply_workbench(const engine::Dict& msg) {}
    virtual void journal_apply(const QString& kind, const engine::Dict& msg) {}
    virtual void clear_crafts() {}
    virtual void tier_apply_view(const engine::Dict& msg) {}
    virtual void skills_apply_reply(const engine::Dict& msg) {}
    virtual bool skills_pending() const { return false; }
    virtual void skill_poll_refused(const QString& op) {}
    virtual void skill_poll_sent() {}
    virtual void reset_skill_polls() {}
    virtual void on_trace_reply(const engine::Dict& msg) {}
    virtual void show_preview(const engine::Dict& msg) {}
    virtual void apply_blocks(const engine::Dict& msg) {}

    // Live content: the kinds whose version in the map differs from the one held; store.
    virtual QStringList content_wanted(const engine::Var& versions) { return {}; }
    virtual void content_store(const QString& kind, const QString& hash, const engine::Dict& data) {}
    virtual void help_reload() {}

    // Session ends and starts.
    virtual void end_workspace_session() {}
    virtual void after_bye() {}
    virtual void clear_quest_notices() {}
    virtual void fight_session_start(bool first) {}


    // Guest state on the HUD and the settings panel.
    virtual void set_settings_guest(bool guest, const QString& pilot_name) {}
    virtual void set_guest_chip(bool on) {}
    virtual void layout_shell() {}
    virtual bool in_combat() const { return false; }
    // The HUD's sheet rectangle.
    virtual QRectF sheet_rect() const { return {}; }
    // The settings panel's Log out button.
    virtual bool logout_button_exists() const { return false; }
    virtual void set_logout_button_visible(bool on) {}
    // Panels by screen id, for the telemetry's look at which are open.
    virtual bool panel_visible(const QString& id) const { return false; }
    // The HUD rectangles' phone flag.
    virtual bool hud_phone() const { return false; }

    // Input state read by the send gate.
    virtual bool shift_held() const { return false; }
    // "android", "web" or "desktop".
    virtual QString platform_wire_name() const { return QStringLiteral("desktop"); }
};
