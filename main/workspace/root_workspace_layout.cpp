// The layouts per situation: reading the device's profile, capturing the live workspace into
// an arrangement, quiet saves after the player changes it, saving and applying slots,
// presenting an arrangement (what cannot stand yet waits for its screens), the automatic switch
// between space, docked and combat, and the saved tab handed to a screen's opener.

#include "main/workspace/root_workspace.h"

#include "engine/frame_loop.h"
#include "kit/kit.h"
#include "kit/palette.h"
#include "kit/platform.h"
#include "login/landing.h"
#include "main/core/root_core.h"
#include "workspace/workspace_screen.h"

using engine::Array;
using engine::Dict;
using engine::Var;
using Result = WorkspaceLayoutStore::Result;

// The single test of which two screens may pair, handed to the store and the state functions so
// that reading, cleaning and writing judge a pair alike.
WorkspaceLayoutState::PairRule RootWorkspace::pair_rule()
{
    return [](const QString& main, const QString& side) { return WorkspaceRegistry::pair_allowed(main, side); };
}

// Any of the three flags pauses the store, which gets the answer on both read and write. A
// layout_config_ set in its place is not told.
bool RootWorkspace::_layout_paused() const { return root_.shot || root_.tour_shot || root_.motion_shot; }

void RootWorkspace::_post_layout_result(Result result, const QString& ok_text)
{
    const QString text = WorkspaceLayoutStore::result_text(result, ok_text);
    // An empty text means there is nothing to say, and the status line keeps what it shows.
    if (!text.isEmpty()) root_.hooks.hud->set_status(text);
}

void RootWorkspace::_workspace_layout_read()
{
    // The profile is read once and kept until _workspace_layout_end_session empties it, so the
    // methods here can call this first without reading again.
    if (!workspace_layout_profile.empty()) return;
    // Both tests must agree on a phone. The answer is fixed with the read, so a later change of
    // screen size does not switch profiles within a session.
    workspace_layout_device = Platform::is_phone() && _phone() ? QStringLiteral("phone") : QStringLiteral("desktop");
    const Dict state = layout_config_ ? layout_config_->workspace_layout_config()
                                      : WorkspaceLayoutStore::read(pair_rule(), _layout_paused());
    workspace_layout_profile = state.get_dict(workspace_layout_device);
    workspace_layout_current = workspace_layout_profile.get_dict("current");
    workspace_layout_pending_pair = Dict();
    // An empty situation differs from every real one, so with automatic switching on the first
    // tick counts as a change and can apply a slot.
    workspace_layout_situation.clear();
    workspace_layout_pending_situation.clear();
}

// Captures the live workspace on top of the current arrangement, so whatever is not live now keeps
// its saved value. Nothing is stored here.
Dict RootWorkspace::_workspace_layout_snapshot() const
{
    Dict a = workspace_layout_current;
    const bool desktop = workspace_layout_device != QLatin1String("phone");
    // A phone has no pair of its own to record, so its pair and share are carried over untouched.
    if (desktop) {
        if (workspace_pair.has_pair()) {
            a.insert("pair", Dict{{"main", workspace_pair.main_id}, {"side", workspace_pair.side_id},
                                  {"edge", workspace_pair.side_left ? "left" : "right"}});
            a.insert("share", workspace_pair.main_share);
        } else if (!workspace_layout_pending_pair.empty()) {
            // A saved pair still waiting for its screens counts as the pair; otherwise a save
            // before they arrive would erase it. The share also stays as saved.
            a.insert("pair", workspace_layout_pending_pair);
        } else {
            a.insert("pair", Dict());
            a.insert("share", 0.5);
        }
    }
    Array tray;
    for (const QString& id : workspace_parked_order) {
        // A parked id whose screen is no longer retained is left out, as there is nothing to bring
        // back.
        if (!screens.retains(id)) continue;
        const Dict record = workspace_parked.value(id);
        // A screen goes to the side slot when its record names it as the side or carries that
        // slot. On a phone the slot is always main.
        const bool side = desktop && (record.get_text("side") == id || record.get_text("slot") == QLatin1String("side"));
        tray.append(Dict{{"screen", id}, {"slot", side ? "side" : "main"}});
    }
    // Entries still waiting for their screens follow the live ones, so a save in between does not
    // lose them.
    for (const Var& e : workspace_layout_pending_tray) tray.append(e);
    a.insert("tray", tray);
    Dict contexts = a.get_dict("screens");
    // Only screens that are retained or in front refresh their context; the others keep the tab
    // and filter saved before.
    for (const QString& id : WorkspaceLayoutState::SCREENS)
        if (screens.retains(id) || screens.in_front(id)) contexts.insert(id, _workspace_context(id, {}));
    a.insert("screens", contexts);
    // The cleaned form is returned, which lets _workspace_layout_save_settled compare it with the
    // stored one.
    return WorkspaceLayoutState::clean_arrangement(workspace_layout_device, Var(a), pair_rule());
}

Result RootWorkspace::_workspace_layout_write(const Dict& candidate)
{
    // Starting from an empty state puts the candidate through the same checks as a whole file and
    // then takes out this device's part.
    const Dict profile = WorkspaceLayoutState::with_profile(Var(), workspace_layout_device, Var(candidate), pair_rule())
                             .get_dict(workspace_layout_device);
    const Result r = layout_config_ ? layout_config_->write_workspace_layout_config(workspace_layout_device, profile)
                                    : WorkspaceLayoutStore::write(workspace_layout_device, profile, pair_rule(), _layout_paused());
    // The profile in memory changes only after a successful write. Callers edit a copy, so a
    // failure leaves the last stored profile in force.
    if (r == Result::Ok) workspace_layout_profile = profile;
    return r;
}

void RootWorkspace::_workspace_layout_save_settled()
{
    // Until the saved layout has had its turn on screen, a capture would show the bare start state
    // and overwrite the saved one.
    if (workspace_layout_profile.empty() || !workspace_layout_loaded_current || !_workspace_actions_allowed()) return;
    const Dict stored = workspace_layout_profile.get_dict("current");
    // While the stored layout is still the default, changes are not saved quietly. Saving or
    // applying a slot is what can move it off the default.
    if (stored == WorkspaceLayoutState::default_arrangement(workspace_layout_device)) return;
    const Dict capture = _workspace_layout_snapshot();
    // Equal captures write nothing, so frequent calls cost no storage.
    if (capture == stored) return;
    Dict profile = workspace_layout_profile;
    profile.insert("current", capture);
    const Result r = _workspace_layout_write(profile);
    if (r == Result::Ok) workspace_layout_current = capture;
    else if (r != Result::Skipped) root_._note_error(QStringLiteral("The layout change could not be saved."));
}

Result RootWorkspace::_workspace_layout_save(const QString& slot)
{
    if (!_workspace_actions_allowed() || !WorkspaceLayoutState::SLOTS.contains(slot)) return Result::Failed;
    _workspace_layout_read();
    const Dict capture = _workspace_layout_snapshot();
    Dict profile = workspace_layout_profile;
    // The capture becomes both the current layout and the slot's content, so the slot just saved
    // is also the one in use.
    profile.insert("current", capture);
    Dict slots = profile.get_dict("slots");
    slots.insert(slot, capture);
    profile.insert("slots", slots);
    const Result r = _workspace_layout_write(profile);
    if (r == Result::Ok) {
        workspace_layout_current = capture;
        workspace_layout_loaded_current = true;
        workspace_layout_slot_in_use = slot;
    }
    return r;
}

Result RootWorkspace::_workspace_layout_configure_situation(const QString& situation, const QString& slot)
{
    if (!_workspace_actions_allowed() || !WorkspaceLayoutState::SITUATIONS.contains(situation)) return Result::Failed;
    _workspace_layout_read();
    Dict profile = workspace_layout_profile;
    Dict situations = profile.get_dict("situations");
    // An empty slot removes the link. A slot that was never saved is refused before anything is
    // written, so a link cannot be made to nothing.
    if (slot.isEmpty()) situations.erase(situation);
    else if (!profile.get_dict("slots").contains(slot)) return Result::Failed;
    else situations.insert(situation, slot);
    profile.insert("situations", situations);
    // Linking changes nothing on screen; _workspace_layout_tick looks the link up when a situation
    // is next handled.
    return _workspace_layout_write(profile);
}

Result RootWorkspace::_workspace_layout_automatic(bool on)
{
    if (!_workspace_actions_allowed()) return Result::Failed;
    _workspace_layout_read();
    Dict profile = workspace_layout_profile;
    profile.insert("auto", on);
    const Result r = _workspace_layout_write(profile);
    if (r == Result::Ok) {
        // Switching on never switches at once: the next change of situation does.
        workspace_layout_pending_situation.clear();
        // The present situation is marked as already seen. Switched on while docked, the tick
        // finds "docked" again and does nothing; leaving the dock gives "space" and counts as a
        // change.
        workspace_layout_situation = _workspace_layout_effective_situation();
    }
    return r;
}

Result RootWorkspace::_workspace_layout_apply(const QString& slot)
{
    // A slot cannot be applied in a fight, during a divider drag, in an unfinished tutorial or
    // while the player types.
    if (!_workspace_layout_can_present(false)) return Result::Failed;
    _workspace_layout_read();
    const Dict arrangement = workspace_layout_profile.get_dict("slots").get_dict(slot);
    if (arrangement.empty()) return Result::Failed;
    Dict profile = workspace_layout_profile;
    profile.insert("current", arrangement);
    const Result r = _workspace_layout_write(profile);
    // Only these two results stop here. After a skipped write the layout is still presented,
    // though the stored profile is unchanged.
    if (r == Result::Failed || r == Result::BadDevice) return r;
    workspace_layout_pending_situation.clear();
    workspace_layout_loaded_current = true;
    // The layout is now the player's own choice. With automatic switching off, the tick then has
    // nothing to undo and leaves it alone.
    workspace_layout_automatic_applied = workspace_layout_manual_passive = false;
    workspace_layout_slot_in_use = slot;
    KitMotion::workspace_audio_passive([&] { _workspace_layout_present(arrangement, false); });
    return r;
}

Result RootWorkspace::_workspace_layout_reset()
{
    if (!_workspace_layout_can_present(false)) return Result::Failed;
    _workspace_layout_read();
    const Dict arrangement = WorkspaceLayoutState::default_arrangement(workspace_layout_device);
    Dict profile = workspace_layout_profile;
    profile.insert("current", arrangement);
    // Automatic switching goes off as well, or the next change of situation could replace the
    // default at once. Saved slots and their links stay in the profile.
    profile.insert("auto", false);
    const Result r = _workspace_layout_write(profile);
    if (r == Result::Failed || r == Result::BadDevice) return r;
    workspace_layout_pending_situation.clear();
    workspace_layout_loaded_current = true;
    workspace_layout_automatic_applied = workspace_layout_manual_passive = false;
    workspace_layout_slot_in_use.clear();
    _workspace_layout_present(arrangement, false);
    return r;
}

void RootWorkspace::_workspace_layout_present(const Dict& arrangement, bool automatic)
{
    // Set before anything else, because restoring the pair reads the share and the saved tabs from
    // it.
    workspace_layout_current = arrangement;
    // An automatic change during combat stops at the current arrangement and leaves the standing
    // pair and tray as they are.
    if (automatic && _workspace_layout_effective_situation() == QLatin1String("combat")) return;
    workspace_layout_pending_pair = arrangement.get_dict("pair");
    workspace_layout_pending_tray = arrangement.get_array("tray");
    if (workspace_layout_pending_pair.empty()) {
        if (workspace_pair.has_pair()) _clear_workspace_pair(_front_workspace_id());
    } else {
        // The result is not needed: a pair that cannot stand yet stays in
        // workspace_layout_pending_pair for a later try.
        _workspace_layout_restore_pair();
    }
    workspace_parked.clear();
    workspace_parked_order.clear();
    // A copy is walked because _workspace_layout_fill_tray removes entries from the pending list.
    // What it cannot place stays pending.
    const Array entries = workspace_layout_pending_tray;
    for (const Var& e : entries) _workspace_layout_fill_tray(e.get_text("screen"));
    _sync_workspace_tray();
}

// A screen can stand in a pair if it has a panel and is retained. Industry and market need no
// earlier visit once there is a snapshot to fill them from.
bool RootWorkspace::_workspace_layout_can_mount(const QString& id) const
{
    if (!panels_.value(id)) return false;
    return screens.retains(id) ||
           ((id == QLatin1String("industry") || id == QLatin1String("market")) && !root_.snap.empty());
}

bool RootWorkspace::_workspace_layout_restore_pair()
{
    const Dict pair = workspace_layout_pending_pair;
    // Every early return leaves the pending pair in place, so a later call can try again.
    if (pair.empty() || !_workspace_layout_can_present(false) || !_shell_on() || _phone()) return false;
    const QString main = pair.get_text("main");
    const QString side = pair.get_text("side");
    if (!WorkspaceRegistry::pair_allowed(main, side)) return false;
    if (!_workspace_layout_can_mount(main) || !_workspace_layout_can_mount(side)) return false;
    for (const QString& id : {main, side})
        if (WorkspaceScreen* s = screen_hooks(id)) s->workspace_cache_only();
    bool ok = false;
    KitMotion::workspace_audio_passive([&] {
        // The old value is put back afterwards, so a restore inside another transition does not
        // end that one early.
        const bool was = workspace_pair_transition;
        workspace_pair_transition = true;
        _clear_workspace_pair(QString());
        workspace_pair.configure(main, side, pair.get_text("edge") == QLatin1String("left"));
        workspace_pair.main_share = workspace_layout_current.get_float("share", 0.5);
        _hide_centre(panels_.value(main));
        for (const QString& id : {main, side}) {
            QWidget* p = panels_.value(id);
            // Only a hidden pane resumes its layout, and it does so before it is shown; a pane
            // already up is left as it is.
            if (p && p->isHidden()) {
                if (WorkspaceScreen* s = screen_hooks(id)) s->workspace_resume_layout();
                p->show();
            }
        }
        // Industry as the main pane shows the snapshot on the saved tab and filter; the market
        // shows it from either pane.
        const Dict saved = workspace_layout_current.get_dict("screens");
        if (main == QLatin1String("industry"))
            if (WorkspaceScreen* s = screen_hooks(main))
                s->workspace_present_cache(root_.snap, saved.get_dict(main).get_text("tab"), saved.get_dict(main).get_dict("filter"));
        for (const QString& id : {main, side})
            if (id == QLatin1String("market"))
                if (WorkspaceScreen* s = screen_hooks(id)) s->workspace_present_cache(root_.snap, QString(), Dict());
        _reflow_workspace_pair(true);
        workspace_pair_transition = was;
        // Success is judged by the result: after the reflow the main screen must really be in
        // front.
        ok = screens.in_front(main);
    });
    // A pair that did not come up is taken down again. It stays pending, since only the success
    // path below clears it.
    if (!ok) {
        _clear_workspace_pair(QString());
        return false;
    }
    screens.visit_visible(main);
    workspace_layout_pending_pair = Dict();
    return true;
}

// Moves one waiting entry into the tray once its screen is retained and not in front. Other ids
// stay pending in their order.
void RootWorkspace::_workspace_layout_fill_tray(const QString& id)
{
    if (workspace_layout_pending_tray.isEmpty() || !screens.retains(id) || screens.in_front(id)) return;
    for (qsizetype i = 0; i < workspace_layout_pending_tray.size(); ++i) {
        const Dict e = workspace_layout_pending_tray[i].dict();
        if (e.get_text("screen") != id) continue;
        workspace_layout_pending_tray.removeAt(i);
        workspace_parked.insert(id, Dict{{"slot", e.get_text("slot")}});
        // An id already in the order is removed first, so it appears once and at the end.
        workspace_parked_order.removeAll(id);
        workspace_parked_order.append(id);
        engine::defer([guard = QPointer<RootWorkspace>(this)] {
            if (guard) guard->_sync_workspace_tray();
        });
        // One entry is taken per call. Going on would also skip an item, because removeAt shifts
        // the rest down by one.
        return;
    }
}

// Tells whether the layout may change right now. Only the tick passes true and so gets through
// during a fight; the other conditions hold for it too.
bool RootWorkspace::_workspace_layout_can_present(bool allow_combat) const
{
    const bool fight = hud_->in_combat() || root_.hooks.hud->fight_busy();
    if (!Pal::new_look() || !_history_enabled() || !root_.session_ok()) return false;
    if (fight && !allow_combat) return false;
    if (divider_ && divider_->dragging()) return false;
    const Dict tutorial = root_.snap.get_dict("tutorial");
    // A tutorial with a current step blocks changes until it is retired.
    if (tutorial.contains("step") && !tutorial.get_bool("retired")) return false;
    // Typing blocks a change, except while layout_submit_owned_ is set.
    return layout_submit_owned_ || !root_.hooks.input->typing();
}

Dict RootWorkspace::_workspace_layout_context(const QString& id, const Dict& requested) const
{
    // A request to resume goes through unchanged, as does any request when there is no
    // arrangement.
    if (workspace_layout_current.empty() || requested.get_bool("resume")) return requested;
    const Dict saved = workspace_layout_current.get_dict("screens").get_dict(id);
    if (saved.empty()) return requested;
    // A screen may refuse its saved context through its own restorable test; the request then
    // stands alone.
    if (const ScreenRow* row = table_ ? table_->find(id) : nullptr; row && row->restorable && !row->restorable(saved))
        return requested;
    for (const QString& key : {QStringLiteral("tab"), QStringLiteral("topic"), QStringLiteral("group"),
                               QStringLiteral("filter")}) {
        const Var& v = requested.value(key);
        if (v.is_null()) continue;
        // Asking for a definite tab, topic, group or filter beats the saved one. An empty text or
        // empty dictionary does not count as asking, while a value of any other type does.
        if ((v.is_text() && !v.text().isEmpty()) || (v.is_dict() && !v.dict().empty())) return requested;
        if (!v.is_text() && !v.is_dict()) return requested;
    }
    // Saved values win and the request only fills gaps. Saved {tab: "a"} with requested {tab: "",
    // from: "x"} gives {tab: "a", from: "x"}.
    Dict out = saved;
    for (const auto& [key, value] : requested)
        if (!out.contains(key)) out.insert(key, value);
    return out;
}

QString RootWorkspace::_workspace_layout_effective_situation() const
{
    // Combat is tested first, so a fight while docked counts as combat.
    if (hud_->in_combat() || root_.hooks.hud->fight_busy()) return QStringLiteral("combat");
    if (root_.snap.get_bool("docked")) return QStringLiteral("docked");
    return QStringLiteral("space");
}

void RootWorkspace::_workspace_layout_update()
{
    if (!Pal::new_look() || !_history_enabled() || !root_.session_ok() || root_.snap.empty()) return;
    _workspace_layout_read();
    // The saved layout is presented once per session, at the first moment that allows it. Until
    // then each update tries again.
    if (!workspace_layout_loaded_current && _workspace_layout_can_present(false)) {
        workspace_layout_loaded_current = true;
        // The tick may already have put up an automatic layout, which must not be replaced here. A
        // default layout needs no presenting.
        if (!workspace_layout_automatic_applied &&
            workspace_layout_current != WorkspaceLayoutState::default_arrangement(workspace_layout_device))
            _workspace_layout_present(workspace_layout_current, true);
    }
    _workspace_layout_tick();
}

void RootWorkspace::_workspace_layout_tick()
{
    if (workspace_layout_profile.empty() || !root_.logged() || !root_.session_ok() || root_.snap.empty()) return;
    if (_workspace_edit_active()) return;  // the situation waits for the layout editor
    const bool auto_on = workspace_layout_profile.get_bool("auto");
    // With automatic switching off, the tick has work only while an automatic layout still has to
    // be undone.
    if (!auto_on && !workspace_layout_automatic_applied) return;
    const QString now = _workspace_layout_effective_situation();
    // Switching automatic off forces a pass even without a change of situation.
    // workspace_layout_manual_passive stops that from repeating each tick during combat.
    if (now != workspace_layout_situation || (!auto_on && !workspace_layout_manual_passive)) {
        workspace_layout_situation = now;
        workspace_layout_pending_situation = now;
    }
    // The situation stays pending until it can be presented. If it changes again meanwhile, the
    // newer one takes its place.
    if (workspace_layout_pending_situation.isEmpty() || !_workspace_layout_can_present(true)) return;
    const QString target =
        auto_on ? workspace_layout_profile.get_dict("situations").get_text(workspace_layout_pending_situation) : QString();
    const QString situation = workspace_layout_pending_situation;
    workspace_layout_pending_situation.clear();
    const Dict slot = workspace_layout_profile.get_dict("slots").get_dict(target);
    // A situation with no link, or one whose slot is empty, falls through to the player's own
    // layout below.
    if (!target.isEmpty() && !slot.empty()) {
        workspace_layout_automatic_applied = true;
        workspace_layout_manual_passive = false;
        workspace_layout_slot_in_use = target;
        _workspace_layout_present(slot, true);
        return;
    }
    if (!workspace_layout_automatic_applied) return;
    const bool combat = situation == QLatin1String("combat");
    if (combat && workspace_layout_manual_passive) return;
    // Outside combat both flags drop and the stored layout is presented in full. In combat
    // presenting stops early, so both stay set. When the fight ends, "space" differs from
    // "combat", and the next pass clears them and finishes the return.
    workspace_layout_automatic_applied = workspace_layout_manual_passive = combat;
    workspace_layout_slot_in_use.clear();
    _workspace_layout_present(workspace_layout_profile.get_dict("current"), true);
}

void RootWorkspace::_workspace_layout_end_session()
{
    workspace_layout_pending_pair = Dict();
    workspace_layout_pending_tray.clear();
    workspace_layout_current = Dict();
    // The empty profile is what makes the next _workspace_layout_read load again, with the device
    // judged anew.
    workspace_layout_profile = Dict();
    workspace_layout_situation.clear();
    workspace_layout_pending_situation.clear();
    workspace_layout_slot_in_use.clear();
    workspace_layout_loaded_current = workspace_layout_automatic_applied = workspace_layout_manual_passive = false;
}
