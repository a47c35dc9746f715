/*
 * Carries the session's calls to the parts of the root node that answer them, so the session
 * itself needs to know none of those parts. Calls arrive through the SessionHooks interface; most
 * go straight on to the HUD, journal, report or sound hooks under root_.hooks, which are used
 * without a null check and so must be in place before a call arrives. The avatar picker and the
 * cue system are the two parts held here, and several cue calls add root_.snap to what the caller
 * passes. bind_root_session creates the object and hands it to the session, which owns it from
 * then on.
 */
#include "main/session/session_binding.h"

#include "art/avatar_picker.h"
#include "art/balance_values.h"
#include "art/live_content.h"
#include "engine/frame_loop.h"
#include "kit/kit.h"
#include "main/core/root_core.h"
#include "map/fight_fx.h"
#include "main/session/session.h"

#include <QPointer>

using engine::Dict;
using engine::Var;

// LiveContent is reached without root_, so the content it holds is not tied to this root node, and
// neither this call nor content_store needs the HUD.
QStringList RootSessionHooks::content_wanted(const Var& versions) { return LiveContent::wanted(versions); }

void RootSessionHooks::content_store(const QString& kind, const QString& hash, const Dict& data) {
    LiveContent::store(kind, hash, data);
}

void RootSessionHooks::help_reload() { root_.hooks.hud->help_reload(); }

// A snapshot without `balance` never reaches BalanceValues::update, so the values held stay as
// they are and the HUD is not told.
void RootSessionHooks::sync_balance(const Dict& snap_msg) {
    // A new generation: the HUD asks its open sheets for their server-computed numbers again.
    if (snap_msg.contains(QStringLiteral("balance")) && BalanceValues::update(snap_msg.value(QStringLiteral("balance"))))
        root_.hooks.hud->balance_changed();
}

// picker_ is a QPointer: it is null before set_picker and turns null by itself when the picker is
// destroyed. Both cases answer false here, and the other picker calls then do nothing.
bool RootSessionHooks::picker_pending() const { return picker_ && picker_->is_pending(); }

bool RootSessionHooks::picker_owns(const Dict& reply) const { return picker_ && picker_->owns_reply(reply); }

void RootSessionHooks::picker_refuse(const QString& text) {
    if (picker_) picker_->refuse(text);
}

void RootSessionHooks::picker_lapse(const QString& text) {
    if (picker_) picker_->lapse(text);
}

// The map takes the snapshot before the HUD redraws. For the picker, confirm must come before
// expire, so that an avatar carried by this snapshot is handed over before the time-out check
// runs. expire runs even when the snapshot has no `avatar`; otherwise a request could not lapse
// while that key is missing.
void RootSessionHooks::refresh() {
    root_._sync_map_snapshot();
    root_.hooks.hud->refresh();
    if (!picker_) return;
    const QString K_AVATAR = QStringLiteral("avatar");
    if (root_.snap.contains(K_AVATAR)) picker_->confirm(root_.snap.value(K_AVATAR));
    picker_->expire();
}

bool RootSessionHooks::shift_held() const { return root_._shift_held(); }
void RootSessionHooks::route_buy_all(const Dict& msg) { root_.hooks.hud->route_buy_all(msg); }

// A refusal takes the same HUD road as a `buy_all` reply, so route_buy_all there has to tell the
// two apart from the message itself.
void RootSessionHooks::drop_buy_all_press(const Dict& refusal) { root_.hooks.hud->route_buy_all(refusal); }

void RootSessionHooks::on_trace_reply(const Dict& msg) { root_.hooks.hud->on_trace_reply(msg); }

void RootSessionHooks::tac_clear_pending() { root_.hooks.hud->tac_clear_pending(); }

void RootSessionHooks::show_preview(const Dict& msg) { root_.hooks.hud->show_preview(msg); }

// The state of the skill polls lives in the HUD; this call and the sent, refused and reset calls
// below only pass it on and keep no copy that could drift.
bool RootSessionHooks::skills_pending() const { return root_.hooks.hud->skills_pending(); }

void RootSessionHooks::skill_poll_sent() { root_.hooks.hud->skill_poll_sent(); }

void RootSessionHooks::skill_poll_refused(const QString& op) { root_.hooks.hud->skill_poll_refused(op); }

void RootSessionHooks::reset_skill_polls() { root_.hooks.hud->reset_skill_polls(); }

void RootSessionHooks::skills_apply_reply(const Dict& msg) { root_.hooks.hud->skills_reply(msg); }

void RootSessionHooks::tier_apply_view(const Dict& msg) { root_.hooks.hud->tier_reply(msg); }

bool RootSessionHooks::skills_by_doing() const { return root_.hooks.hud->skills_by_doing(); }

// Passing null just lets go of the picker. The sender holds a guarded pointer to the root node
// rather than a reference, because the picker may outlive it; a send after that returns false
// instead of touching a dead object.
void RootSessionHooks::set_picker(AvatarPicker* picker) {
    picker_ = picker;
    if (!picker) return;
    QPointer<RootCore> root(&root_);
    picker->sender = [root](const Dict& op) { return root && root->_send(op); };
}

void RootSessionHooks::report_reply(const Dict& msg) { root_.hooks.report->reply(msg); }
void RootSessionHooks::report_shot_reply(const Dict& msg) { root_.hooks.report->shot_reply(msg); }
void RootSessionHooks::apply_blocks(const Dict& msg) { root_.hooks.hud->apply_blocks(msg); }
bool RootSessionHooks::market_exists() const { return root_.hooks.hud->market_exists(); }
void RootSessionHooks::market_apply(const Dict& msg) { root_.hooks.hud->market_apply(msg); }
void RootSessionHooks::journal_apply(const QString& kind, const Dict& msg) { root_.hooks.journal->apply(kind, msg); }
void RootSessionHooks::clear_crafts() { root_.hooks.journal->clear_crafts(); }
void RootSessionHooks::read_refused_line(const Dict& msg)
{
    root_.hooks.journal->take_refused(msg.get_text(QStringLiteral("op")), msg.get_text(QStringLiteral("note")));
}
void RootSessionHooks::apply_link(const Dict& msg) { root_.hooks.hud->settings_link(msg); }
bool RootSessionHooks::delete_pending() const { return root_.hooks.hud->settings_delete_pending(); }
bool RootSessionHooks::delete_dialog_open() const { return root_.hooks.hud->settings_delete_open(); }
// Both outcomes of an account deletion request share this call; only the refused flag separates
// them.
void RootSessionHooks::apply_delete(const QString& note, bool refused) { root_.hooks.hud->settings_delete(note, refused); }
void RootSessionHooks::apply_email(const Dict& msg) { root_.hooks.hud->settings_email(msg); }
bool RootSessionHooks::email_pending() const { return root_.hooks.hud->settings_email_pending(); }
void RootSessionHooks::email_refused(const QString& text) { root_.hooks.hud->settings_email_refused(text); }
bool RootSessionHooks::settings_exists() const { return root_.hooks.hud->settings_exists(); }
bool RootSessionHooks::settings_visible() const { return root_.hooks.hud->settings_visible(); }
void RootSessionHooks::apply_iron(const Dict& msg) { root_.hooks.hud->settings_iron(msg); }
void RootSessionHooks::iron_refused(const QString& text) { root_.hooks.hud->settings_iron_refused(text); }
void RootSessionHooks::set_login_sheet(QWidget* panel) { root_.hooks.hud->settings_login_sheet(panel); }
void RootSessionHooks::market_refused_hidden() { root_.hooks.hud->market_refused_hidden(); }
void RootSessionHooks::industry_apply(const Dict& msg) { root_.hooks.hud->industry_apply(msg); }
bool RootSessionHooks::industry_visible() const { return root_.hooks.hud->industry_visible(); }
void RootSessionHooks::apply_workbench(const Dict& msg) { root_.hooks.hud->apply_workbench(msg); }

// cues_ starts with an empty environment, and env is a reference into it, so the assignments below
// fill the live cue system. Each callback that needs the root node checks a QPointer first and
// answers false or does nothing once the node is gone.
RootSessionHooks::RootSessionHooks(RootCore& root) : root_(root), cues_(CueEnv{}) {
    QPointer<RootCore> r(&root);
    CueEnv& env = cues_.env;
    env.now = [] { return engine::now_msec(); };
    env.has_sound = [r] { return r && r->hooks.sound->has_sfx(); };
    env.session_open = [r] { return r && r->logged() && r->session_ok(); };
    // The point passed to the sound hook is not a screen position: its x is place.x and its y
    // carries place.zoom.
    env.play = [r](const QString& name, SfxMix::Place place) {
        if (r) r->hooks.sound->play(name, 1.0, 0.0, QPointF(place.x, place.zoom));
    };
    env.say = [r](const QString& name) {
        if (r) r->hooks.sound->say(name);
    };
    // This is the server's clock, while env.now is the local millisecond clock; times from the two
    // must not be mixed.
    env.server_now = [] { return Kit::server_time(); };
    cues_.watch.alarm = [r](const QString& text) {
        if (r) r->hooks.hud->alarm_toast(text);
    };
}

bool RootSessionHooks::has_sound() const { return root_.hooks.sound->has_sfx(); }
void RootSessionHooks::play(const QString& name) { root_.hooks.sound->play(name); }
void RootSessionHooks::reset_snapshot_audio() { cues_.reset(); }
void RootSessionHooks::cue_drop(const QString& op) { cues_.drop(op); }
void RootSessionHooks::cue_refused(const QString& op) { cues_.refused(op); }
// A print that is not text, such as the empty default, reaches the cue system as an empty string.
// The Var from cue_industry_print can be passed in as it is.
void RootSessionHooks::cue_answer(const QString& kind, bool may_confirm, const Var& print) {
    cues_.answer(kind, may_confirm, print.is_text() ? print.text() : QString());
}
Var RootSessionHooks::cue_industry_print(const Dict& msg) { return Var(cues_.industry_reply(msg)); }
bool RootSessionHooks::cue_job_cancel_reply(const Dict& msg) { return cues_.jobs.cancel_reply(msg); }
// The cue system gets the message together with root_.snap as it stands at this moment, so moving
// the call across a change of root_.snap changes what it compares.
void RootSessionHooks::observe_cues(const Dict& snap_msg) { cues_.observe(snap_msg, root_.snap); }
bool RootSessionHooks::observe_job_audio(const engine::Array& jobs, const engine::Array& log, bool compare) {
    return cues_.jobs.observe(jobs, log, compare);
}
void RootSessionHooks::finish_cues() { cues_.finish(); }
void RootSessionHooks::listen(const Dict& losses, bool loss_receipt) { cues_.watch.listen(root_.snap, losses, loss_receipt); }
// Unlike listen, this reads nothing from root_.snap; the caller supplies both the ships and the
// losses.
Dict RootSessionHooks::observe_own_losses(const engine::Array& ships, const Var& losses, bool compare) {
    return cues_.watch.observe_own_losses(ships, losses, compare);
}
void RootSessionHooks::cue_snapshot(const Dict& snap) { cues_.cue_snapshot(snap); }
void RootSessionHooks::arm_cues(const Dict& sent) { cues_.sent(sent, root_.snap); }
// The send itself is handed over as a callback, so the cue system runs it and its result is what
// the caller gets back.
bool RootSessionHooks::send_cued(const Dict& op, const QString& cue, const QString& by, const std::function<bool()>& send) {
    return cues_.send_cued(op, cue, by, root_.snap, send);
}

// The reference is taken before the move, since the local pointer is empty afterwards; the object
// itself stays where it is. It is valid only while the session keeps these hooks, so a later
// set_hooks ends it. root.session() must already exist.
RootSessionHooks& bind_root_session(RootCore& root) {
    auto hooks = std::make_unique<RootSessionHooks>(root);
    RootSessionHooks& out = *hooks;
    root.session()->set_hooks(std::move(hooks));
    return out;
}


void RootSessionHooks::fight_session_start(bool first) { FightFx::session_start(first); }
// The sheets take the refusals of their own requests while they show.
bool RootSessionHooks::sheet_visible(Sheet sheet) const { return root_.hooks.hud->sheet_visible(sheet); }

void RootSessionHooks::sheet_refuse(Sheet sheet, const QString& reason) { root_.hooks.hud->sheet_refuse(sheet, reason); }
bool RootSessionHooks::toast_stack() const { return root_.hooks.hud->toast_stack(); }
void RootSessionHooks::on_qline_tick(const Dict& msg) { root_.hooks.hud->qline_tick(msg); }
void RootSessionHooks::refusal_toast(const QString& text) { root_.hooks.hud->refusal_toast(text); }

bool RootSessionHooks::sheet_claims(Sheet sheet, const QString& op) { return root_.hooks.hud->sheet_claims(sheet, op); }
