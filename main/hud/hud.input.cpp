// Escape steps, Back and unclaimed keys: what one Escape press closes, what Back walks, and
// the root's handler for keys no control took.

#include "main/hud/hud.h"

#include "fleets/command_bar.h"
#include "art/avatar_picker.h"
#include "hud/escape_ladder.h"
#include "hud/fleet_corner.h"
#include "hud/hud_tac.h"
#include "hud/skill_polls.h"
#include "login/landing.h"
#include "main/fleets/fleet_hud.h"
#include "main/hud/hud_map_seams.h"
#include "main/hud/unclaimed_input.h"
#include "main/map/root_map.h"
#include "main/core/root_core.h"
#include "main/session/session.h"
#include "main/workspace/root_workspace.h"
#include "map/soft_keyboard.h"
#include "workspace/workspace_search_popup.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

using engine::Array;
using engine::Dict;
using engine::Var;

// Decides what one Escape press, one Back press or an unclaimed key does. UnclaimedInput reaches
// the HUD through the callbacks wired here, and Escape and Back share _escape_steps, which handles
// at most one thing per call and reports whether it did. Escape runs it without history and falls
// through to the game menu or a cancel order. Back first deals with layout editing, popups, the
// avatar picker and the landing page, then runs it with history and ends in the quit question. The
// map must exist before this wiring runs.
void Hud::_build_input()
{
    // The map asks the HUD for its rectangles, the Escape and Back steps and the orders.
    root_.map()->shell = std::make_unique<HudMapShell>(*this);
    root_.map()->orders = std::make_unique<HudMapOrders>(*this);
    sheets_.unclaimed_ = new UnclaimedInput(
        root_, {[this] { return _editing_layout(); },
                [this](bool menu) { _escape_step(menu); },
                [this] { _open_chat(true, true); },
                [this](const QKeyEvent& key) {
                    // The workspace is looked up at each key press, so it may be set after this
                    // wiring; while it is null the key stays unclaimed.
                    auto* ws = workspace_;
                    return ws && ws->_run_workspace_key(key);
                },
                [this] { strips_.command_left = std::max(strips_.command_left, UnclaimedInput::COMMAND_HOLD_S); },
                [this] {
                    auto* ws = workspace_;
                    return ws && ws->screens.in_front(QStringLiteral("fitting")) && ws->fitting_port().activate_focused_stat();
                }});
}

// Flattens the live widgets into plain flags so that the ladder can choose a step without touching
// them. Optional parts that are null read as false, while the map, the chat and the screens must
// already exist.
EscapeLadder::Situation Hud::_escape_situation() const
{
    EscapeLadder::Situation now;
    now.history_menu = menus_.workspace_history_menu && menus_.workspace_history_menu->isVisible();
    now.tactical_map = sheets_.tac_map && sheets_.tac_map->shown();
    now.drawer_open = !drawer_open_.isEmpty();
    now.typing = root_.map()->_typing();
    now.chat_open = chat_->is_open();
    now.typing_in_chat = now.chat_open && chat_->typing();
    now.tier_card = sheets_.tier_card && sheets_.tier_card->visible();
    // The report box counts as a sheet when it says so or the workspace shell is on.
    if (sheets_.report_box && sheets_.report_box->isVisible()) {
        auto* ws = workspace_;
        now.report_sheet = sheets_.report_box->property("workspace_shell").toBool() || (ws && ws->_shell_on());
    }
    now.history_moves = screens_->history_moves();
    now.pair_restorable = screens_->pair_restorable();
    now.centre_open = screens_->centre_open();
    now.attack_armed = root_.map()->clicks.arm_attack;
    now.call_armed = !root_.map()->clicks.call_armed.isEmpty();
    // True only with a command bar present, which is why the DisarmCommandBar case uses the bar
    // without another check.
    now.command_armed = fleets && fleets->bar() && (fleets->bar()->gather_armed() || fleets->bar()->assign_armed());
    now.viewing_wing = fleets && !fleets->view_wing().isEmpty();
    return now;
}

// Tries registered steps that name no place first, then registered steps due before the chosen
// built-in step, then that step itself. Returning true means the press is used up.
bool Hud::_escape_steps(bool use_history)
{
    using Step = EscapeLadder::Step;
    // The registered steps come right before the built-in step they name; the first one that
    // finds its part open acts.
    auto registered = [this](std::optional<Step> before) {
        for (const HudSlots::EscapeStep& s : slots_.escape_steps())
            if (s.before == before && s.open && s.open()) {
                // An open step without a close callback still uses up the press.
                if (s.close) s.close();
                return true;
            }
        return false;
    };
    if (registered(std::nullopt)) return true;
    // Holds a meaningful step only when built_in is true.
    Step step{};
    // The wing selection as last asked: a clear already sent lets the next press go on.
    const bool built_in =
        EscapeLadder::first(_escape_situation(), sheets_.pending_choice.overlay(root_.snap), use_history, &step);
    for (const HudSlots::EscapeStep& s : slots_.escape_steps()) {
        // The enum's numeric order is the ladder order here. If the chosen step had value 5,
        // registered steps naming 5 or less would get their chance first and one naming 6 would be
        // skipped. With no built-in step, every named one is tried.
        if (!s.before || (built_in && int(*s.before) > int(step))) continue;
        if (s.open && s.open()) {
            if (s.close) s.close();
            return true;
        }
    }
    if (!built_in) return false;
    switch (step) {
    case Step::HideHistoryMenu: menus_.workspace_history_menu->hide(); break;
    case Step::CloseTacticalMap: sheets_.tac_map->close(); break;
    case Step::CloseDrawers: _open_drawer(QString()); break;
    case Step::ReleaseFocus:
        if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
        break;
    case Step::CloseChat: _open_chat(false, false); break;
    case Step::CloseTierCard: _close_tier_card(); break;
    case Step::HideReportSheet: sheets_.report_box->hide(); break;
    case Step::RestorePair: screens_->restore_pair(); break;
    case Step::WalkHistoryBack: screens_->walk_back(); break;
    case Step::CloseCentrePanel: screens_->close_centre(); break;
    case Step::DisarmAttack:
        // The armed state is kept on the map and shown on the bar, so both are reset; the bar may
        // be absent while the map is armed.
        root_.map()->clicks.arm_attack = false;
        if (fleets && fleets->bar()) fleets->bar()->set_armed(QString());
        break;
    case Step::DropCall:
        root_.map()->clicks.call_armed.clear();
        root_._note_local(QStringLiteral("Call dropped."));
        break;
    case Step::DisarmCommandBar: fleets->bar()->disarm(); break;
    case Step::ReturnView:
        if (fleets) fleets->return_view();
        break;
    case Step::ClearWingSelection: send(EscapeLadder::request(step)); break;
    }
    return true;
}

bool Hud::_has_cancel() const { return EscapeLadder::has_cancel(root_.snap); }

void Hud::_escape_step(bool menu)
{
    // Passing false keeps Escape from asking for the history steps that Back may take.
    if (_escape_steps(false)) return;
    // With no session there is nothing to cancel, and the send gate would refuse it.
    const bool in_game = root_.logged() && !root_.snap.empty() && !(landing() && landing()->isVisible());
    // If something can be cancelled, the order below goes out even when the menu was asked for,
    // and the menu waits for a later press.
    if (menu && !_has_cancel() && in_game) {
        _open_game_menu();
        return;
    }
    if (in_game) send(Dict{{"op", "cancel"}});
}

bool Hud::_editing_layout() const
{
    auto* ws = workspace_;
    return ws && ws->_workspace_edit_active();
}

bool Hud::_close_top_popup()
{
    // A soft keyboard over the search goes before the search itself.
    if (auto* ws = workspace_) {
        WorkspaceSearchPopup* search = ws->search_popup();
        // The focus test leaves a keyboard raised for some other field alone.
        if (search && search->isVisible() && SoftKeyboard::up && search->field()->hasFocus()) {
            SoftKeyboard::hide();
            return true;
        }
    }
    // The open popup first (a menu), then any other window over the client's, then the quit
    // question; tooltips never count.
    QWidgetList windows;
    // Listed first so that it closes before its parent window; the contains test below keeps it
    // from being added twice.
    if (QWidget* popup = QApplication::activePopupWidget()) windows << popup;
    const QWidget* main = root_.window();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != main && !windows.contains(w) && w->windowType() != Qt::ToolTip && w->windowType() != Qt::Desktop)
            windows << w;
    if (QWidget* ask = root_.map()->focus.quit_ask()) windows << ask;
    for (QWidget* w : std::as_const(windows)) {
        if (!w->isVisible()) continue;
        w->close();
        // A window may refuse close(), so it is hidden instead; otherwise each Back press would
        // stop at the same window.
        if (w->isVisible()) w->hide();
        return true;
    }
    return false;
}

void Hud::_go_back()
{
    // A true result also proves that workspace_ is not null.
    if (_editing_layout()) {
        workspace_->_cancel_workspace_edit();
        return;
    }
    if (_close_top_popup()) return;
    // The picker has no flag in _escape_situation, so the ladder cannot close it.
    if (dock_.corner && dock_.corner->avatar_picker && dock_.corner->avatar_picker->isVisible()) {
        dock_.corner->avatar_picker->hide();
        return;
    }
    // While the landing page shows, the ladder is bypassed: its own back step comes first, then
    // leaving a text field, then the centre panel, then the quit question.
    if (landing() && landing()->isVisible()) {
        if (landing()->back_step()) return;
        if (root_.map()->_typing()) {
            if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
            return;
        }
        if (!screens_->close_centre()) root_.map()->focus._ask_quit();
        return;
    }
    if (!_escape_steps(true)) root_.map()->focus._ask_quit();
}
