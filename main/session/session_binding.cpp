#include "main/session/session_binding.h"

#include "art/avatar_picker.h"
#include "art/balance_values.h"
#include "art/live_content.h"
#include "main/core/root_core.h"
#include "map/fight_fx.h"
#include "main/session/session.h"

using engine::Dict;
using engine::Var;

QStringList RootSessionHooks::content_wanted(const Var& versions) { return LiveContent::wanted(versions); }

void RootSessionHooks::content_store(const QString& kind, const QString& hash, const Dict& data) {
    LiveContent::store(kind, hash, data);
}

void RootSessionHooks::sync_balance(const Dict& snap_msg) {
    // A new generation: the HUD asks its open sheets for their server-computed numbers again.
    if (snap_msg.contains(QStringLiteral("balance")) && BalanceValues::update(snap_msg.value(QStringLiteral("balance"))))
        root_.hooks.hud->balance_changed();
}

bool RootSessionHooks::picker_pending() const { return picker_ && picker_->is_pending(); }

bool RootSessionHooks::picker_owns(const Dict& reply) const { return picker_ && picker_->owns_reply(reply); }

void RootSessionHooks::picker_refuse(const QString& text) {
    if (picker_) picker_->refuse(text);
}

void RootSessionHooks::picker_lapse(const QString& text) {
    if (picker_) picker_->lapse(text);
}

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

void RootSessionHooks::drop_buy_all_press(const Dict& refusal) { root_.hooks.hud->route_buy_all(refusal); }

void RootSessionHooks::on_trace_reply(const Dict& msg) { root_.hooks.hud->on_trace_reply(msg); }

void RootSessionHooks::show_preview(const Dict& msg) { root_.hooks.hud->show_preview(msg); }

bool RootSessionHooks::skills_pending() const { return root_.hooks.hud->skills_pending(); }

void RootSessionHooks::skill_poll_sent() { root_.hooks.hud->skill_poll_sent(); }

void RootSessionHooks::skill_poll_refused(const QString& op) { root_.hooks.hud->skill_poll_refused(op); }

void RootSessionHooks::reset_skill_polls() { root_.hooks.hud->reset_skill_polls(); }

void RootSessionHooks::skills_apply_reply(const Dict& msg) { root_.hooks.hud->skills_reply(msg); }

void RootSessionHooks::tier_apply_view(const Dict& msg) { root_.hooks.hud->tier_reply(msg); }

bool RootSessionHooks::skills_by_doing() const { return root_.hooks.hud->skills_by_doing(); }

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
void RootSessionHooks::market_refused_hidden() { root_.hooks.hud->market_refused_hidden(); }

void bind_root_session(RootCore& root) { root.session()->set_hooks(std::make_unique<RootSessionHooks>(root)); }


void RootSessionHooks::fight_session_start(bool first) { FightFx::session_start(first); }
// The sheets take the refusals of their own requests while they show.
bool RootSessionHooks::sheet_visible(Sheet sheet) const { return root_.hooks.hud->sheet_visible(sheet); }

void RootSessionHooks::sheet_refuse(Sheet sheet, const QString& reason) { root_.hooks.hud->sheet_refuse(sheet, reason); }

bool RootSessionHooks::sheet_claims(Sheet sheet, const QString& op) { return root_.hooks.hud->sheet_claims(sheet, op); }
