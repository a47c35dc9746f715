#pragma once
// The session's calls bound to the parts that exist: live content, the server's balance values
// and the avatar picker. The other calls keep their do-nothing defaults until their parts are
// built.

#include "art/avatar_picker.h"
#include "main/cues/cue_system.h"
#include "main/session/session_hooks.h"

#include <QPointer>

class RootCore;

class RootSessionHooks : public SessionHooks {
public:
    explicit RootSessionHooks(RootCore& root);

    QStringList content_wanted(const engine::Var& versions) override;
    void content_store(const QString& kind, const QString& hash, const engine::Dict& data) override;
    void help_reload() override;
    void sync_balance(const engine::Dict& snap_msg) override;

    bool picker_pending() const override;
    bool picker_owns(const engine::Dict& reply) const override;
    void picker_refuse(const QString& text) override;
    void picker_lapse(const QString& text) override;
    void refresh() override;
    bool shift_held() const override;
    void route_buy_all(const engine::Dict& msg) override;
    void drop_buy_all_press(const engine::Dict& refusal) override;
    void on_trace_reply(const engine::Dict& msg) override;
    void tac_clear_pending() override;
    void show_preview(const engine::Dict& msg) override;
    bool skills_pending() const override;
    void skill_poll_sent() override;
    void skill_poll_refused(const QString& op) override;
    bool sheet_visible(Sheet sheet) const override;
    void sheet_refuse(Sheet sheet, const QString& reason) override;
    bool sheet_claims(Sheet sheet, const QString& op) override;
    bool toast_stack() const override;
    void on_qline_tick(const engine::Dict& msg) override;
    void refusal_toast(const QString& text) override;
    void reset_skill_polls() override;
    void skills_apply_reply(const engine::Dict& msg) override;
    void tier_apply_view(const engine::Dict& msg) override;
    bool skills_by_doing() const override;
    // The first snapshot of a login session clears the fight effects.
    void fight_session_start(bool first) override;

    void set_picker(AvatarPicker* picker) override;
    // The report box's replies and the blocked list go to the parts that own them.
    void report_reply(const engine::Dict& msg) override;
    void report_shot_reply(const engine::Dict& msg) override;
    void apply_blocks(const engine::Dict& msg) override;
    // `market` replies and hidden refusals go to the market window.
    bool market_exists() const override;
    void market_apply(const engine::Dict& msg) override;
    void journal_apply(const QString& kind, const engine::Dict& msg) override;
    void clear_crafts() override;
    void read_refused_line(const engine::Dict& msg) override;
    void market_refused_hidden() override;
    // `industry` and workbench replies go to the Industry sheet.
    void industry_apply(const engine::Dict& msg) override;
    bool industry_visible() const override;
    void apply_workbench(const engine::Dict& msg) override;
    // The settings panel's account answers.
    void apply_link(const engine::Dict& msg) override;
    bool delete_pending() const override;
    bool delete_dialog_open() const override;
    void apply_delete(const QString& note, bool refused) override;
    void apply_email(const engine::Dict& msg) override;
    bool email_pending() const override;
    void email_refused(const QString& text) override;
    bool settings_exists() const override;
    bool settings_visible() const override;
    void apply_iron(const engine::Dict& msg) override;
    void iron_refused(const QString& text) override;
    void set_login_sheet(QWidget* panel) override;
    AvatarPicker* picker() const { return picker_.data(); }

    // Sound and the confirmation cues.
    bool has_sound() const override;
    bool new_mix() const override { return true; }
    void play(const QString& name) override;
    void reset_snapshot_audio() override;
    void cue_drop(const QString& op) override;
    void cue_refused(const QString& op) override;
    void cue_answer(const QString& kind, bool may_confirm, const engine::Var& print = {}) override;
    engine::Var cue_industry_print(const engine::Dict& msg) override;
    bool cue_job_cancel_reply(const engine::Dict& msg) override;
    void observe_cues(const engine::Dict& snap_msg) override;
    void listen(const engine::Dict& losses, bool loss_receipt) override;
    engine::Dict observe_own_losses(const engine::Array& ships, const engine::Var& losses, bool compare) override;
    bool observe_job_audio(const engine::Array& jobs, const engine::Array& log, bool compare) override;
    void finish_cues() override;
    void cue_snapshot(const engine::Dict& snap) override;
    void arm_cues(const engine::Dict& sent) override;
    bool send_cued(const engine::Dict& op, const QString& cue, const QString& by, const std::function<bool()>& send) override;
    CueSystem& cues() { return cues_; }

private:
    RootCore& root_;
    QPointer<AvatarPicker> picker_;
    CueSystem cues_;
};

// Installs the session's calls on a root node (before its start-up).
RootSessionHooks& bind_root_session(RootCore& root);
