// The root node's timeline details popup and the roads to saved layouts: the layouts chooser,
// the layout rows of search, applying a slot the player asked for, and the answers to the layout
// controls' requests.

#include "main/workspace/root_workspace.h"

#include "engine/frame_loop.h"
#include "hud/drawer_mode.h"
#include "hud/hud_menus.h"
#include "hud/hud_tac.h"
#include "kit/kit.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "main/map/root_map.h"
#include "main/map/strip_seat.h"
#include "main/core/root_core.h"
#include "map/keymap.h"
#include "workspace/workspace_layout_state.h"
#include "workspace/workspace_timeline_model.h"
#include "kit/review_box.h"

#include <QKeyEvent>

#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;
using Result = WorkspaceLayoutStore::Result;

// ---------------------------------------------------------------- timeline details

WorkspaceTimelineGates::State RootWorkspace::_timeline_state() const
{
    // Gathers in one place the facts that the enabled, room and details gates judge, so the three
    // cannot disagree about the same moment. It is built afresh on each call and holds nothing
    // between calls.
    WorkspaceTimelineGates::State s;
    const Dict tutorial = root_.snap.get_dict("tutorial");
    s.session = Pal::new_look() && _history_enabled() && root_.session_ok() && !root_.snap.empty();
    s.setting_on = engine::settings().get(TIMELINE);
    // A tutorial counts as running while the snapshot has a step and does not mark it retired: a
    // step with no retired flag gives true, a step with retired set gives false, and no step gives
    // false.
    s.tutorial = tutorial.contains("step") && !tutorial.get_bool("retired");
    s.centre_open = centre_open();
    s.report_sheet = hud_->report_open();
    // These facts come from parts the hud has only once it is built. Until then the fields keep
    // the defaults of State, while the report sheet above is asked either way.
    if (hud_->built()) {
        s.drawer_open = !hud_->drawer_open().isEmpty();
        s.modal_up = hud_->modal_up();
        s.chat_open = hud_->chat_open();
        HudTacticalMap* tac = hud_->tac_map();
        s.tac_map = tac && tac->shown();
        s.combat = hud_->in_combat();
        s.fight_busy = root_.hooks.hud->fight_busy();
    }
    s.typing = root_.map() && root_.map()->_typing();
    s.review_box = ReviewBox::showing();
    s.focus_popup = _focus_popup_open();
    return s;
}

bool RootWorkspace::_timeline_room_blocked() const { return WorkspaceTimelineGates::room_blocked(_timeline_state()); }

// Callers that act while the popup is already up (a cause asked from it, a sync of it) pass
// own_window as true. Those about to open it or to give the focus back leave the default.
bool RootWorkspace::_timeline_details_allowed(bool own_window) const
{
    return WorkspaceTimelineGates::details_allowed(_timeline_state(), own_window);
}

// Decides whether an event leads anywhere. The popup gets this test as a callback, and
// _open_timeline_cause asks it again before acting, so a new source needs a branch in both
// methods.
bool RootWorkspace::_timeline_can_route(const Dict& event) const
{
    const QString source = event.get_text("source");
    if (source == u"ship" || source == u"job" || source == u"board") return true;
    // The market is asked about the same open_order command that _open_timeline_cause later sends.
    // The two must stay alike, or a route could be offered that the market then turns down.
    if (source == u"market")
        return market_->can_workspace(Dict{{"kind", "open_order"}, {"order", event.get_text("subject")}});
    if (source == u"quick_jump" || source == u"storm") {
        HudTacticalMap* tac = hud_->tac_map();
        return tac && !root_.snap.get_dict("tac").empty();
    }
    return false;
}

void RootWorkspace::_open_timeline_details(const QString& event_id, QWidget* button)
{
    QWidget* layer = _layer();
    // A null button is accepted, but a button that was given and is hidden stops the opening.
    if (!layer || !timeline_ || (button && button->isHidden()) || !_timeline_details_allowed()) return;
    const QList<Dict> rows = _current_timeline_rows();
    // The rows are built anew here, so an event that has left the list since the strip was last
    // synced opens nothing.
    if (std::none_of(rows.begin(), rows.end(), [&](const Dict& r) { return r.get_text("id") == event_id; })) return;
    // The same 4 px inset is used by _fit_timeline_details. With different insets the popup would
    // change size on the first fit after it opens.
    const QRectF room = _timeline_safe_view().adjusted(4, 4, -4, -4);
    if (!WorkspaceTimelineGates::details_room(room)) return;
    // The popup is made on first use and then kept, so its two signals are connected once and not
    // again at each opening.
    if (!timeline_details_) {
        timeline_details_ = new WorkspaceTimelineDetails(layer);
        connect(timeline_details_, &WorkspaceTimelineDetails::cause_asked, this, &RootWorkspace::_open_timeline_cause);
        connect(timeline_details_, &WorkspaceTimelineDetails::closed, this, &RootWorkspace::_timeline_details_hidden);
    }
    _dismiss_workspace_peek();
    // Remembers which event the popup was opened from. _timeline_details_hidden reads it to give
    // the focus back to that event in the strip.
    timeline_details_from_ = event_id;
    timeline_details_->present(rows, event_id, room, _phone(), [this](const Dict& e) { return _timeline_can_route(e); });
}

void RootWorkspace::_timeline_details_hidden()
{
    // Takes the id and clears it in one step, so a second closed signal finds it empty and does
    // nothing. It is also empty after _dismiss_timeline_details, which is how that road skips the
    // focus return.
    const QString id = std::exchange(timeline_details_from_, QString());
    if (id.isEmpty()) return;
    // The focus goes back in a later step, not inside the closed signal. The guarded pointer
    // covers the case where the root node is gone by then.
    engine::defer([guard = QPointer<RootWorkspace>(this), id] {
        if (guard) guard->_restore_timeline_focus(id);
    });
}

void RootWorkspace::_restore_timeline_focus(const QString& event_id)
{
    // This runs deferred, so the gates are asked again: combat or a dialog may have come up since
    // the popup closed.
    if (!timeline_ || !_timeline_details_allowed()) return;
    // The strip gets the current rows first, so restore_focus looks for the id among rows that are
    // up to date.
    timeline_->sync(_current_timeline_rows(), false, true);
    timeline_->restore_focus(event_id);
}

void RootWorkspace::_open_timeline_cause(const QString& event_id)
{
    if (!_timeline_details_allowed(true)) return;
    // Looks the event up in fresh rows by its id. There is no early exit, so if two rows shared an
    // id the later one would win.
    Dict event;
    for (const Dict& e : _current_timeline_rows())
        if (e.get_text("id") == event_id) event = e;
    // The route is tested again, because the order or the map data may have changed since the
    // popup offered it.
    if (event.empty() || !_timeline_can_route(event)) return;
    // The popup goes before the screen opens. This way of closing clears the remembered id, so no
    // deferred focus return pulls the keyboard away from the new screen.
    _dismiss_timeline_details();
    const QString source = event.get_text("source");
    const QString subject = event.get_text("subject");
    if (source == u"ship") open(QStringLiteral("fitting"), Dict{{"ship", subject}});
    else if (source == u"job") open(QStringLiteral("industry"), Dict{{"tab", "overview"}});
    else if (source == u"board") open(QStringLiteral("quests"), Dict{{"tab", "haven"}});
    else if (source == u"market")
        open(QStringLiteral("market"), Dict{{"command", Dict{{"kind", "open_order"}, {"order", subject}}}});
    else if (HudTacticalMap* tac = hud_->tac_map(); tac && (source == u"quick_jump" || source == u"storm")) {
        // A map that is already up is left as it is; opening takes the current snapshot.
        if (!tac->shown()) tac->open(root_.snap);
        bool found = false;
        // The search may return other regions too, so only a match whose id equals the subject is
        // followed, and its map goes along with it. When none of the ten results is exact, the
        // region is picked directly below.
        for (const WorkspaceRegionPort::Match& m : regions_->find_matches(subject, 10))
            if (m.id == subject) {
                regions_->find_go(m.id, m.map);
                found = true;
                break;
            }
        if (!found) tac->pick_region(subject);
    }
}

void RootWorkspace::_sync_timeline_details(const QList<Dict>& events)
{
    // Called with the rows the strip has just received, so popup and strip show the same events. A
    // popup that is not showing needs no work.
    if (!timeline_details_ || !timeline_details_->isVisible()) return;
    if (_timeline_details_allowed(true)) timeline_details_->sync(events);
    else _dismiss_timeline_details();
}

void RootWorkspace::_fit_timeline_details()
{
    // Reached on each tick through _fit_workspace_timeline, so the cheap visibility test comes
    // first.
    if (!timeline_details_ || !timeline_details_->isVisible()) return;
    if (!_timeline_enabled() || _timeline_room_blocked()) {
        _dismiss_timeline_details();
        return;
    }
    // The room may have changed since present, for instance after a window resize, so it is
    // measured again here.
    timeline_details_->fit_room(_timeline_safe_view().adjusted(4, 4, -4, -4));
}

void RootWorkspace::_dismiss_timeline_details()
{
    // Dismissed by the root node: the focus does not go back to the strip.
    timeline_details_from_.clear();
    // The id above is cleared before this call: if dismissing raises the closed signal,
    // _timeline_details_hidden already finds nothing to return to.
    if (timeline_details_) timeline_details_->dismiss();
}

// ---------------------------------------------------------------- the layouts chooser

void RootWorkspace::_build_workspace_layout_chooser(QWidget* layer)
{
    // May be called again at no cost, since an existing chooser ends it. Under the old look
    // nothing is built, and _open_workspace_layout_chooser tries again later.
    if (!Pal::new_look() || layout_chooser_ || !layer) return;
    layout_chooser_ = new WorkspaceLayoutChooser(layer);
    connect(layout_chooser_, &WorkspaceLayoutChooser::chosen, this,
            [this](const QString& slot) { _workspace_layout_apply_from_input(slot); });
    connect(layout_chooser_, &WorkspaceLayoutChooser::settings_asked, this, [this] { _open_workspace_layout_settings(); });
    QWidget* drawer = hud_->drawer(DrawerMode::FLEET);
    // The button becomes a child of the fleet drawer when there is one, and of the layer
    // otherwise.
    layout_phone_button_ = WorkspaceLayoutChooser::make_phone_button(drawer ? drawer : layer);
    connect(layout_phone_button_, &QAbstractButton::clicked, this,
            [this] { _open_workspace_layout_chooser(layout_phone_button_); });
}

void RootWorkspace::_fit_workspace_layout_phone_button()
{
    TipButton* b = layout_phone_button_;
    QWidget* layer = _layer();
    if (!b || !hud_->built() || !layer) return;
    QWidget* tab = hud_->drawer_tab(DrawerMode::FLEET);
    // The button shows only on a phone with the fleet drawer open and its tab in view. In all
    // other cases spot stays null, and the branch below hides the button.
    const bool wanted = _workspace_actions_allowed() && _phone() && hud_->drawer_open() == DrawerMode::FLEET && tab &&
                        tab->isVisible() && !hud_->modal_up();
    QRect spot;
    if (wanted) {
        const Kit::Rects rects = Kit::layout();
        // Tab and tray are measured in layer coordinates, the same ones as the view and the dock,
        // so the four can be compared.
        const QRectF tab_at(tab->mapTo(layer, QPoint(0, 0)), QSizeF(tab->size()));
        QRectF tray_at;
        if (tray_ && tray_->isVisible()) tray_at = QRectF(tray_->mapTo(layer, QPoint(0, 0)), QSizeF(tray_->size()));
        const QRectF dock = rects["dock"];
        // Without a dock the foot of the view takes its place as the lower limit.
        const double dock_top = dock.isNull() ? rects.view.bottom() : dock.top();
        spot = WorkspaceLayoutChooser::phone_button_spot(rects.view, tab_at, tray_at, dock_top);
        // It does not fit where it would lie under the capsule (the game menu keeps Layouts).
        if (!spot.isEmpty() && !hud_->capsule_clears(QRectF(spot))) spot = QRect();
    }
    if (spot.isEmpty()) {
        // isHidden is the button's own flag. A closed drawer makes the button invisible without
        // setting it, so hide still runs once in that case.
        if (!b->isHidden()) b->hide();
        return;
    }
    // The button rides in the drawer, whose rest place is the whole layer: it slides with it.
    if (b->geometry() != spot) b->setGeometry(spot);
    b->show();
    b->raise();
}

QString RootWorkspace::_workspace_layout_current_slot() const
{
    // Finds the slot to mark as current. The slot applied in this session wins while it is still
    // saved, with no comparison of arrangements; comparing is the fallback below.
    const Dict current = workspace_layout_profile.get_dict("current");
    const Dict slots = workspace_layout_profile.get_dict("slots");
    if (slots.contains(workspace_layout_slot_in_use)) return workspace_layout_slot_in_use;
    // After a restart: the slot whose arrangement the stored current still is.
    if (current.empty() || current == WorkspaceLayoutState::default_arrangement(workspace_layout_device)) return {};
    // If two slots hold the same arrangement, the first in the order of SLOTS is named.
    for (const QString& slot : WorkspaceLayoutState::SLOTS)
        if (slots.contains(slot) && slots.get_dict(slot) == current) return slot;
    return {};
}

void RootWorkspace::_open_workspace_layout_chooser(QWidget* anchor)
{
    // Catches up when the parts were built at a time the chooser could not be.
    if (!layout_chooser_ && built_) _build_workspace_layout_chooser(_layer());
    // Combat and the settings screen both keep it shut.
    if (!layout_chooser_ || !_workspace_layout_can_present(false) || screens.in_front(QStringLiteral("settings"))) return;
    // The profile is read before its slots and labels are used, so the chooser lists what is
    // stored for this device now.
    _workspace_layout_read();
    QStringList saved;
    for (const QString& slot : workspace_layout_profile.get_dict("slots").keys()) saved << slot;
    _dismiss_workspace_peek();
    // The chooser is filled before it is placed, because the spot is worked out from the size its
    // content wants.
    layout_chooser_->fill(workspace_layout_profile.get_dict("labels"), saved, _workspace_layout_current_slot(), _phone());
    layout_chooser_->open_at(_workspace_layout_chooser_spot(anchor));
}

QRect RootWorkspace::_workspace_layout_chooser_spot(QWidget* anchor) const
{
    QWidget* layer = _layer();
    const Kit::Rects rects = Kit::layout();
    // With no visible anchor, the popup hangs from a 1 by 1 px point at the top right corner of
    // the view, one edge margin in.
    QRectF at = rects.view.adjusted(Kit::EDGE, Kit::EDGE, -Kit::EDGE, -Kit::EDGE);
    if (anchor && layer && anchor->isVisible())
        at = QRectF(anchor->mapTo(layer, QPoint(0, 0)), QSizeF(anchor->size()));
    else
        at = QRectF(at.right() - 1, at.top(), 1, 1);
    if (!_phone()) {
        // At least 240 by 200, and tall enough that the three rows show without scrolling.
        const QSize content = layout_chooser_->wanted();
        const QSizeF want(std::max(WorkspaceLayoutChooser::DESKTOP_W, content.width()),
                          std::max(WorkspaceLayoutChooser::DESKTOP_H, content.height()));
        return HudMenus::anchor_popup(rects.view, at, want, at.bottom(), true);
    }
    // On a phone the width still has the desktop minimum, but the height is just what the content
    // wants, and the dock edge limits it.
    const QSize content = layout_chooser_->wanted();
    const double want_w = std::max(double(WorkspaceLayoutChooser::DESKTOP_W), double(content.width()));
    const double want_h = content.height();
    const QRectF dock = rects["dock"];
    const double dock_edge = dock.isNull() ? rects.view.bottom() : dock.top() - 8;
    QRect spot = HudMenus::anchor_popup(rects.view, at, QSizeF(std::ceil(want_w), std::ceil(want_h)), at.bottom(), false,
                                        dock_edge);
    const QRectF capsule = rects["capsule"];
    if (!capsule.isNull()) {
        // Pushes the popup below the capsule and shortens it to end above the dock. With a capsule
        // foot at 60.5 the edge is 69; a popup at top 50, 300 high, with the dock edge at 340,
        // moves to 69 and becomes 271 high. If the dock edge lies above the capsule edge, it stays
        // as anchored.
        const int capsule_edge = int(std::ceil(capsule.bottom() + 8));
        if (spot.top() < capsule_edge && dock_edge > capsule_edge) {
            spot.moveTop(capsule_edge);
            spot.setHeight(std::min(spot.height(), int(std::floor(dock_edge)) - capsule_edge));
        }
    }
    return spot;
}

// ---------------------------------------------------------------- applying a slot

bool RootWorkspace::_workspace_layout_apply_from_input(const QString& slot, bool owns_submit)
{
    // The flag holds for this one apply and is then put back to its former value, so a nested call
    // cannot leave its own setting behind.
    const bool was = layout_submit_owned_;
    layout_submit_owned_ = owns_submit;
    const Result r = _workspace_layout_apply(slot);
    layout_submit_owned_ = was;
    // A skipped apply counts as accepted: the player gets no refusal and the caller gets true.
    if (r != Result::Ok && r != Result::Skipped) {
        root_._note_local(QStringLiteral("That layout is unavailable."));
        return false;
    }
    // The slot is applied, but its pair still waits for screens that have not been opened, so the
    // player is told what is left to do. The result stays true.
    if (!workspace_layout_pending_pair.empty())
        root_._note_local(QStringLiteral("Open the saved screens once to finish arranging this layout."));
    return true;
}

QString RootWorkspace::_workspace_key(const QKeyEvent& event) const
{
    // While the player types no key is taken as an action, so letters reach the text field.
    if (!_history_enabled() || (root_.hooks.input && root_.hooks.input->typing())) return {};
    // The list is searched in order: screens, palette, layout editing, then slots. If two actions
    // share a key, the earlier one runs.
    QStringList actions = WorkspaceRegistry::workspace_keys();
    actions << QStringLiteral("palette") << QStringLiteral("layout_edit");
    for (const auto& [action, slot] : WORKSPACE_LAYOUT_KEYS) actions << action;
    for (const QString& action : actions)
        if (Keymap::pressed(action, &event)) return action;
    return {};
}

bool RootWorkspace::_run_workspace_key(const QKeyEvent& event)
{
    const QString action = _workspace_key(event);
    if (action.isEmpty()) return false;
    // The key counts as used once an action matches, even when that action is then refused.
    _run_workspace_action(action);
    return true;
}

void RootWorkspace::_run_workspace_action(const QString& action)
{
    if (action == QLatin1String("layout_edit")) {
        _workspace_edit_from_key();
        return;
    }
    for (const auto& [key, slot] : WORKSPACE_LAYOUT_KEYS) {
        // A slot key goes through the same road as a click in the chooser, with the same notes to
        // the player.
        if (key != action) continue;
        _workspace_layout_apply_from_input(slot);
        return;
    }
    if (action == QLatin1String("palette")) {
        _open_workspace_search();
        return;
    }
    // A screen key: the screen in front closes, any other opens.
    const QString id = WorkspaceRegistry::id_of_key(action);
    // An action that belongs to no screen ends here without effect.
    if (id.isEmpty()) return;
    open(id, Dict{{"toggle", true}});
    // Fitting opened by its key: the stat details take the keyboard focus.
    if (id == QLatin1String("fitting") && screens.in_front(id))
        engine::defer([guard = QPointer<RootWorkspace>(this)] {
            // Asked again when the deferred step runs, since fitting may have been closed or
            // covered by then and must not take the focus from behind.
            if (guard && guard->screens.in_front(QStringLiteral("fitting"))) guard->fitting_port().focus_stat_details();
        });
}

Array RootWorkspace::_workspace_layout_search_rows() const
{
    Array rows;
    if (workspace_layout_profile.empty()) return rows;
    const Dict slots = workspace_layout_profile.get_dict("slots");
    const Dict labels = workspace_layout_profile.get_dict("labels");
    for (const auto& [action, slot] : WORKSPACE_LAYOUT_KEYS) {
        // Empty slots get no row, so search offers only layouts that can be applied.
        if (!slots.contains(slot)) continue;
        const QString label = WorkspaceLayoutState::slot_label(slot, labels.value(slot));
        const QString key = QStringLiteral("layout:") + slot;
        // A slot labelled Raid, for example, is found by "layout" and by "apply Raid". The key is
        // built from the slot and not the label, so renaming does not change it. Without a keymap
        // the shortcut is empty.
        rows.append(Dict{{"key", key}, {"rank_key", key}, {"label", label}, {"detail", "Saved layout"}, {"icon", "list"},
                         {"shortcut", root_.hooks.keymap ? root_.hooks.keymap->label(action) : QString()},
                         {"route", "layout"}, {"params", Dict{{"slot", slot}}},
                         {"terms", Array{"layout", "apply " + label}}});
    }
    return rows;
}

// ---------------------------------------------------------------- the layout controls

void RootWorkspace::_workspace_layout_settings_result(Result result, const QString& caption, const QString& renamed)
{
    // Skipped counts as saved here, so no warning appears for it.
    const bool saved = result == Result::Ok || result == Result::Skipped;
    // A skipped write (layout work paused) posts no result: only a write that went through says so.
    if (layout_host_) {
        if (result == Result::Ok && !caption.isEmpty()) layout_host_->result(caption, QStringLiteral("ok"), renamed);
        else if (!saved) layout_host_->result(QStringLiteral("The layout could not be saved."), QStringLiteral("warn"), QString());
        // A posted result carries the renamed slot to the host. A skipped write posts none, so the
        // rename is finished directly.
        if (result == Result::Skipped && !renamed.isEmpty() && layout_settings_) layout_settings_->finish_rename(renamed);
    } else if (saved) {
        if (result == Result::Ok && !caption.isEmpty()) root_.hooks.hud->set_status(caption);
        if (!renamed.isEmpty() && layout_settings_) layout_settings_->finish_rename(renamed);
    } else {
        root_.hooks.hud->set_status(QStringLiteral("! The layout could not be saved."));
    }
    // Runs after failures too: the controls are filled again from the stored profile and do not
    // keep showing a change that was not written.
    _present_workspace_layout_settings();
}

Result RootWorkspace::_workspace_layout_rename(const QString& slot, const QString& label)
{
    // Only the slot's name is checked, so a slot with nothing saved in it can be named as well.
    if (!_workspace_actions_allowed() || !WorkspaceLayoutState::SLOTS.contains(slot)) return Result::Failed;
    _workspace_layout_read();
    // Changes one label in a copy of the whole profile and writes that, so slots, situations and
    // other labels pass through untouched.
    Dict profile = workspace_layout_profile;
    Dict labels = profile.get_dict("labels");
    labels.insert(slot, label);
    profile.insert("labels", labels);
    return _workspace_layout_write(profile);
}

QString RootWorkspace::_workspace_phone_preset_requested(const QString& preset, double scale)
{
    // The answer is a line for the player: a leading "! " marks a refusal, and an empty line means
    // there is nothing to say.
    const QString refused = QStringLiteral("! The layout could not be saved.");
    const bool panel = layout_panel_ && layout_panel_->isVisible();
    _workspace_layout_read();
    // isfinite is needed because NaN fails both comparisons and would slip through the range. The
    // 1e-9 of slack lets 0.9 and 1.1 pass when they arrive with a rounding error.
    if (!panel || !_phone() || workspace_layout_device != u"phone" || !_workspace_layout_can_present(false) ||
        !WorkspaceLayoutState::PHONE_PRESETS.contains(preset) || !std::isfinite(scale) || scale < 0.9 - 1e-9 ||
        scale > 1.1 + 1e-9)
        return refused;
    // A preset other than the stock one must leave the touch strip a seat at this size.
    if (preset != u"standard" || std::abs(scale - 1.0) > 1e-9) {
        // Without touch input, a map or its shell there is nothing to seat the strip in, so the
        // answer is that it does not fit.
        bool fits = root_.hooks.input->has_touch() && root_.map() && root_.map()->shell;
        if (fits) {
            MapShell& shell = *root_.map()->shell;
            const StripSeat stock;
            const auto metrics = StripSeat::strip_metrics(preset, scale, stock.stock_face, stock.stock_gap, {},
                                                          StripSeat::TAP, stock.stock_columns);
            fits = !StripSeat::seat(shell.rects(Kit::layout().view), preset, metrics, shell.touch_strip()).isEmpty();
        }
        if (!fits) return QStringLiteral("! This phone layout does not fit at the current size.");
    }
    if (workspace_layout_profile.empty()) return {};
    const Dict stored = workspace_layout_profile.get_dict("current");
    // Missing values read as the stock ones, so an arrangement that names neither preset nor scale
    // equals a request for standard at 1.0.
    auto same = [&](const Dict& a) {
        return a.get_text("preset", "standard") == preset && std::abs(a.get_float("scale", 1.0) - scale) < 1e-9;
    };
    // Both the stored and the live arrangement must match before the work is skipped. If only one
    // does, the request still goes through and brings them together.
    if (same(stored) && same(workspace_layout_current)) return {};
    Dict next = stored;
    next.insert("preset", preset);
    next.insert("scale", scale);
    Dict profile = workspace_layout_profile;
    profile.insert("current", next);
    const Result r = _workspace_layout_write(profile);
    // A skipped write is not a refusal: the live arrangement below still changes, but the line
    // saying it was applied is kept for Ok.
    if (r == Result::Failed || r == Result::BadDevice) return refused;
    workspace_layout_current.insert("preset", preset);
    workspace_layout_current.insert("scale", scale);
    workspace_layout_pending_situation.clear();
    workspace_layout_loaded_current = true;
    // The hud is laid out in a later step, after this request has returned to the control that
    // sent it.
    engine::defer([guard = QPointer<RootWorkspace>(this)] {
        if (guard) guard->hud_->layout_hud();
    });
    return r == Result::Ok ? QStringLiteral("Phone layout applied.") : QString();
}
