#pragma once
// The workspace family of the root node: holds the one screen registry and answers the HUD's
// screen opens through it, binds an opener per screen (a placeholder sheet for the screens of
// subsystems not in this build), watches the screen panels so that a shown screen is retained
// and a hidden one suspended, and runs the paired panes with their divider, the rail, the tray
// of parked screens, search with its popup, the workspace bar (back, forward, pair, park,
// layouts), the layouts per situation and the browser history bridge.

#include "engine/settings.h"
#include "engine/var.h"
#include "kit/kit.h"
#include "main/workspace/hud_screens.h"
#include "main/workspace/screen_table.h"
#include "main/workspace/workspace_hud.h"
#include "main/workspace/workspace_ports.h"
#include "main/workspace/workspace_timeline_gates.h"
#include "main/workspace/workspace_shell_state.h"
#include "workspace/page_history_port.h"
#include "workspace/workspace_layout_store.h"
#include "workspace/workspace_pair.h"
#include "workspace/workspace_registry.h"
#include "workspace/workspace_search.h"
#include "workspace/workspace_browser_history.h"
#include "workspace/workspace_divider.h"
#include "workspace/workspace_rail.h"
#include "workspace/workspace_search_popup.h"
#include "workspace/workspace_tray_strip.h"
#include "workspace/workspace_placeholder.h"
#include "workspace/workspace_edit_gate.h"
#include "workspace/workspace_edit_overlay.h"
#include "workspace/workspace_layout_settings.h"
#include "workspace/workspace_peek_card.h"
#include "workspace/workspace_timeline.h"
#include "workspace/workspace_timeline_details.h"
#include "workspace/workspace_layout_chooser.h"
#include "workspace/workspace_tracker_display.h"
#include "workspace/workspace_sheet_stage.h"

#include <QMenu>

#include <QHash>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QMarginsF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QKeyEvent;
class QLabel;
class QWidgetAction;
class RootCore;
class TipButton;

class RootWorkspace : public QObject, public HudScreens {
    Q_OBJECT
public:
    static constexpr double BAR_H = 34.0;

    explicit RootWorkspace(RootCore& root, std::unique_ptr<PageHistoryPort> page = nullptr);
    ~RootWorkspace() override;

    // The HUD this workspace places its screens in (a stock side with no HUD until then).
    void set_hud(std::unique_ptr<WorkspaceHud> hud);
    WorkspaceHud& hud() const { return *hud_; }

    // ---- HudScreens ----
    QList<Record> records() const override;
    void open(const QString& id, const engine::Dict& params, QWidget* from = nullptr) override;
    bool in_front(const QString& id) const override { return screens.in_front(id); }
    bool centre_open() const override;
    bool close_centre() override;
    bool history_moves() const override { return !screens.history_target(-1).isEmpty(); }
    bool walk_back() override { return screens.walk_history(-1); }
    void build_widgets() override { _build(); }
    QRectF front_sheet() const override;
    Stack stack() const override;

    // ---- the registry and its panels ----
    WorkspaceRegistry screens;
    // The screen table: every screen's panel maker and opener, read when the workspace is
    // built (rows added later are not bound). None: every screen has the placeholder.
    void set_screen_table(const ScreenTable* table);
    const ScreenTable* screen_table() const { return table_; }
    // Gives a screen its panel and the panel's workspace hooks.
    void set_panel(const QString& id, QWidget* panel, WorkspaceScreen* hooks = nullptr);
    QWidget* panel_of(const QString& id) const { return panels_.value(id); }
    // The workspace hooks of a screen's panel; none when it has none.
    WorkspaceScreen* screen_hooks(const QString& id) const;
    WorkspaceScreen* screen_hooks_of(const QWidget* panel) const;
    // Builds the panels, the rail, the tray and the bar once the HUD layer exists.
    void _build();
    // Brings a screen panel to the front of the screens (beneath the rail).
    void _raise_panel(QWidget* panel);
    void _raise_top_group();
    bool built() const { return built_; }
    void _bind_screens();
    void _watch_workspace_mounts();
    void _workspace_visibility(QWidget* panel, const QString& id);
    engine::Dict _workspace_context(const QString& id, const engine::Dict& requested) const;
    void _hide_centre(QWidget* keep = nullptr);
    void _show_centre(const QString& id, const engine::Dict& route);
    // The help screen's route: a topic chosen when none is asked for.
    engine::Dict _help_route(const engine::Dict& route) const;
    void _end_workspace_session();
    QString _front_workspace_id() const;

    // ---- gates ----
    bool _workspace_actions_allowed() const;
    bool _shell_on() const;
    bool _history_enabled() const;
    bool _phone() const;

    // ---- pairs ----
    WorkspacePair workspace_pair;
    bool workspace_pair_transition = false;
    // Stands side beside main (the side pane on the left when left is set); false when the
    // registry's pairing rule refuses them or a pane cannot be shown.
    bool _pin_workspace(const QString& main, const QString& side, bool left);
    void _clear_workspace_pair(const QString& keep);
    // The screens that may stand beside the front one as its side pane, in registry order.
    QStringList _pair_choices(const QString& front) const;
    void _workspace_pair_choice(const QString& action, const QString& main = QString(), const QString& side = QString(),
                                bool left = false);
    // Shows the pair button for the front screen (tools: pair tools may show); whether it shows.
    bool _sync_workspace_pair_controls(const QString& front, bool tools);
    void _reflow_workspace_pair(bool reveal);
    // The main's and the side's least widths.
    QSizeF _pair_minima() const;
    // Tells the panel its pane width, then places it on the pane (an empty pane: back on its
    // ordinary HUD rectangle).
    void _assign_workspace_pane(QWidget* panel, const QRectF& room, const Kit::Rects& rects);
    // Shows a retained panel, restarting what its suspend stopped; nothing when it shows.
    void _show_retained_workspace(QWidget* panel);
    // The last rooms the pair was given (empty without a pair).
    WorkspacePair::Rooms workspace_pair_rooms;
    // The share the pair had when the present divider drag began; -1 without a drag.
    double workspace_drag_share = -1.0;
    // Whether the divider moved from where the share previous put it.
    bool _workspace_split_changed(double previous) const;
    bool _focus_arranged_workspace(const QString& id);
    void _resize_workspace_pair(double pointer_x, bool commit);
    void _cancel_workspace_pair_resize();
    void _reset_workspace_pair();
    // The sheet room that the screens share, below the workspace bar.
    QRectF _pane_room() const;
    // The workspace bar's height: a tap target tall on a phone or a touch-first device.
    double _bar_h() const;
    // An open screen takes the desktop shell's whole sheet beside the rail.
    void _sync_shell_sheet();
    // The shell sync, every frame: the shell state, the rail, the Esc hints and the tray.
    void _sync_workspace_rail();
    WorkspaceShellState _workspace_shell_state() const;
    bool _rail_wanted(bool sheet_open) const;
    void _refit_open_sheet();
    void _sync_esc_hints();

    // ---- tray ----
    // Parked screen id -> its park record ({slot} or the pair it came from).
    QHash<QString, engine::Dict> workspace_parked;
    QStringList workspace_parked_order;
    // The screen whose park waits for the next frame; empty when none.
    QString workspace_park_pending;
    bool _can_park_workspace(const QString& id) const;
    // Starts parking the front screen (done at the next frame unless motion is still); false
    // when it may not be parked.
    bool _park_workspace(const QString& expected = QString());
    bool _restore_parked_workspace(const QString& id, const QRectF& source = QRectF());
    void _sync_workspace_tray();
    void _fit_workspace_tray();
    engine::Array _tray_rows() const;

    // ---- history, search and the bar ----
    static constexpr int HOLD_MS = 550;
    static constexpr double HOLD_SLOP_PX = 6.0;
    // Every press of Back and every cancel raises it; a long press checks it is still current.
    int workspace_hold = 0;
    bool workspace_hold_opened = false;
    std::optional<QPointF> workspace_hold_origin;
    void _build_workspace_history(QWidget* layer);
    void _sync_workspace_history();
    void _workspace_history_changed();
    void _press_workspace_back();
    void _hold_workspace_back(const QPointF& global);
    void _cancel_workspace_hold();
    bool _workspace_hold_near(const QPointF& global) const;
    void _workspace_back_motion(const QPointF& global);
    void _tick_workspace_hold();
    void _open_workspace_history_menu(QWidget* anchor, bool from_back = false);
    void _clear_workspace_history_choices();
    void _reset_workspace_history_list();
    void _fill_workspace_recents();
    QString _workspace_back_label(const engine::Dict& entry) const;
    QMenu* history_menu() const { return history_menu_; }
    bool history_thumbnails() const { return history_thumbnails_; }
    TipButton* back_button() const { return back_; }
    TipButton* forward_button() const { return forward_; }
    TipButton* park_button() const { return park_button_; }
    TipButton* pair_button() const { return pair_button_; }
    QWidget* pair_tabs() const { return pair_tabs_; }
    TipButton* pair_tab(bool side) const { return side ? pair_tab_side_ : pair_tab_main_; }
    void _open_palette() { _open_workspace_search(); }
    void _open_workspace_search();
    bool _workspace_search_open() const;
    engine::Array _workspace_search_candidates(const QString& query) const;
    void _fill_workspace_search(const QString& query);
    void _submit_workspace_search(const QString& query);
    void _choose_workspace_search(const QString& key, QWidget* trigger);
    bool _run_workspace_search_result(const engine::Dict& row, QWidget* trigger);
    // The label of a key map action's binding; empty when it is no action or unbound.
    QString _ws_key(const QString& id) const;
    WorkspaceSearch workspace_search;

    // ---- the screens outside this family (stand-ins until they fill them) ----
    void set_market_port(std::unique_ptr<WorkspaceMarketPort> port);
    void set_fitting_port(std::unique_ptr<WorkspaceFittingPort> port);
    void set_tabs_port(std::unique_ptr<WorkspaceTabsPort> port);
    void set_region_port(std::unique_ptr<WorkspaceRegionPort> port);
    // The reader and writer of the layout state (none: the layout store itself).
    void set_layout_config_port(std::unique_ptr<WorkspaceLayoutConfigPort> port) { layout_config_ = std::move(port); }
    // The settings panel hosts the layout controls from here on; the interim layouts panel goes.
    void set_layout_host(std::unique_ptr<WorkspaceLayoutHost> host);
    // The page whose session history mirrors the screen history (none on this desktop: a page
    // without a window). A bridge already running is stopped and starts over on the new page.
    void set_page_port(std::unique_ptr<PageHistoryPort> page);
    WorkspaceMarketPort& market_port() const { return *market_; }
    WorkspaceFittingPort& fitting_port() const { return *fitting_; }
    WorkspaceRegionPort& region_port() const { return *regions_; }

    // ---- layouts (root_workspace_layout.cpp) ----
    QString workspace_layout_device;
    engine::Dict workspace_layout_profile;
    engine::Dict workspace_layout_current;
    engine::Dict workspace_layout_pending_pair;
    engine::Array workspace_layout_pending_tray;
    bool workspace_layout_loaded_current = false;
    QString workspace_layout_situation;
    QString workspace_layout_pending_situation;
    bool workspace_layout_automatic_applied = false;
    bool workspace_layout_manual_passive = false;
    // The slot last saved or applied this session (empty after a reset).
    QString workspace_layout_slot_in_use;
    // Layout access pauses in development captures (nothing is read or written).
    bool _layout_paused() const;
    void _workspace_layout_read();
    engine::Dict _workspace_layout_snapshot() const;
    WorkspaceLayoutStore::Result _workspace_layout_write(const engine::Dict& candidate);
    void _workspace_layout_save_settled();
    WorkspaceLayoutStore::Result _workspace_layout_save(const QString& slot);
    WorkspaceLayoutStore::Result _workspace_layout_apply(const QString& slot);
    WorkspaceLayoutStore::Result _workspace_layout_configure_situation(const QString& situation, const QString& slot);
    WorkspaceLayoutStore::Result _workspace_layout_automatic(bool on);
    WorkspaceLayoutStore::Result _workspace_layout_reset();
    void _workspace_layout_present(const engine::Dict& arrangement, bool automatic);
    bool _workspace_layout_restore_pair();
    void _workspace_layout_fill_tray(const QString& id);
    bool _workspace_layout_can_mount(const QString& id) const;
    bool _workspace_layout_can_present(bool allow_combat) const;
    engine::Dict _workspace_layout_context(const QString& id, const engine::Dict& requested) const;
    QString _workspace_layout_effective_situation() const;
    void _workspace_layout_update();
    void _workspace_layout_tick();
    void _workspace_layout_end_session();
    // Posts the result of a layout action the player asked for.
    void _post_layout_result(WorkspaceLayoutStore::Result result, const QString& ok_text);
    static WorkspaceLayoutState::PairRule pair_rule();

    // ---- parts (built by _build) ----
    WorkspaceRail* rail() const { return rail_; }
    WorkspaceTrayStrip* tray() const { return tray_; }
    WorkspaceDivider* divider() const { return divider_; }
    WorkspaceSearchPopup* search_popup() const { return popup_; }
    QWidget* bar() const { return bar_; }
    WorkspaceBrowserHistory* browser_history() const { return bridge_.get(); }
    QMenu* pair_menu() const { return pair_menu_; }
    QMenu* layout_menu() const { return layout_menu_; }

    // The per-frame update (joined to the frame tick).
    void _tick(double delta);

    // ---- trackers, timeline, peek and layout editing (root_workspace_parts.cpp) ----
    static inline const engine::Setting<bool> TIMELINE{"settings", "workspace_timeline", false};
    QStringList workspace_tracker_ids;
    QHash<QString, QPointF> workspace_tracker_positions;  // id -> fraction of the tracker room
    QList<engine::Dict> workspace_tracker_rows;
    // The open orders (the snapshot's, until the market window exists) and the goal chip's pick.
    engine::Array _workspace_private_orders() const;
    engine::Dict _workspace_goal_pick() const;
    void _build_workspace_parts(QWidget* layer);
    void _sync_workspace_trackers(bool force = false);
    void _fit_workspace_trackers();
    void _toggle_workspace_tracker(const QString& id);
    void _build_workspace_tracker_picker(QWidget* layer);
    void _open_workspace_tracker_picker(QWidget* source);
    void _paint_workspace_tracker_picker();
    void _sync_workspace_tracker_picker_buttons();
    void _choose_workspace_tracker(const QString& id);
    QMenu* tracker_picker() const { return tracker_menu_; }
    TipButton* trackers_button() const { return trackers_button_; }
    // While a card is dragged: {id, offset, start}; else empty.
    engine::Dict workspace_tracker_drag;
    QList<engine::Dict> _current_workspace_tracker_rows() const;
    bool _workspace_tracker_input_allowed() const;
    void _workspace_tracker_cause(const QString& id);
    QRectF _workspace_tracker_room() const;
    QList<QRectF> _workspace_tracker_keepouts() const;
    bool _workspace_tracker_clear(const QRectF& at, const QRectF& room, const QList<QRectF>& keepouts) const;
    void _workspace_tracker_drag_started(const QString& id, const QPointF& pointer);
    void _workspace_tracker_drag_moved(const QString& id, const QPointF& pointer);
    void _workspace_tracker_drag_finished(const QString& id, const QPointF& pointer, bool cancelled);
    // A tracker card's rectangle on the HUD layer; empty while it is hidden.
    QRectF _workspace_tracker_rect(const QString& id) const;
    bool _timeline_enabled() const;
    void _sync_workspace_timeline();
    void _fit_workspace_timeline();
    void _clear_workspace_timeline();
    void _open_workspace_layout_settings();
    void _present_workspace_layout_settings();
    // ---- layout editing (root_workspace_edit.cpp) ----
    QString workspace_edit_target;
    QRectF workspace_edit_room;
    void _build_workspace_layout_editor(QWidget* layer);
    WorkspaceEditable* _workspace_edit_part(const QString& part) const;
    bool _workspace_edit_allowed(bool in_settings = false) const;
    double _workspace_edit_lowest() const;
    QRectF _workspace_edit_room(const QString& part) const;
    QList<QRectF> _workspace_edit_keepouts(const QString& part) const;
    QStringList _workspace_edit_offered() const;
    void _workspace_edit_capture_sheet();
    // Makes a screen (or none) the captured sheet, on a stage of its own.
    void _workspace_edit_take_sheet(QWidget* panel);
    // The screen stands where the layout editor placed it: its room does not hold it.
    bool _workspace_sheet_placed(const QWidget* panel) const;
    void _workspace_edit_from_key();
    void _workspace_edit_from_settings(QWidget* source);
    void _open_workspace_edit_chooser(const QRectF& anchor);
    bool _begin_workspace_edit(const QString& part);
    void _apply_workspace_edit(const QString& part, const engine::Dict& raw);
    void _cancel_workspace_edit();
    bool _workspace_edit_active() const;
    void _place_workspace_edit_part(const QString& part, WorkspaceEditable* control);
    void _reset_workspace_edit_part(WorkspaceEditable* control);
    void _layout_workspace_edited_parts();
    // Puts the stored placements back on the HUD's parts (nullptr: all of them).
    void _place_hud_edited_parts(QWidget* node);
    void _tick_workspace_edit();
    QWidget* edit_chooser() const { return edit_chooser_; }
    WorkspaceEditGate* edit_gate() const { return edit_gate_; }
    // ---- the early input step and the peek (root_workspace_parts.cpp) ----
    bool workspace_peek_pending = false;
    // Source checks run (one per frame at most).
    int peek_checks() const { return peek_checks_; }
    bool peek_held() const { return peek_held_; }
    bool _workspace_peek_allowed() const;
    void _observe_workspace_peek(QEvent* event);
    void _queue_workspace_peek();
    void _sync_workspace_peek_source(int generation);
    void _refresh_workspace_peek();
    void _workspace_peek_source_retired(QWidget* source);
    void _dismiss_workspace_peek();
    bool _workspace_history_key(QEvent* event);
    bool _workspace_pair_input(QEvent* event);
    bool _workspace_pair_owns_focus() const;
    bool _restore_workspace_pair();
    bool _maximize_workspace(const QString& id);
    void _tick_workspace_parts();
    bool eventFilter(QObject* watched, QEvent* event) override;
    WorkspaceTimeline* timeline() const { return timeline_; }
    WorkspaceTrackerDisplay* trackers() const { return trackers_; }
    WorkspacePeekCard* peek_card() const { return peek_; }
    WorkspaceLayoutSettings* layout_settings() const { return layout_settings_; }
    QWidget* layout_settings_panel() const { return layout_panel_; }
    WorkspaceEditOverlay* edit_overlay() const { return edit_overlay_; }
    WorkspaceSheetStage* sheet_stage() const { return sheet_stage_.get(); }

    // ---- timeline details, the layouts chooser, layout search rows and the settings glue
    // (root_workspace_layouts.cpp) ----
    // Key action -> slot, in the order the search rows follow.
    static inline const QList<std::pair<QString, QString>> WORKSPACE_LAYOUT_KEYS{
        {"layout_trade", "trade"}, {"layout_build", "build"}, {"layout_fight", "fight"}};
    bool _timeline_room_blocked() const;
    // Whether the details may open or stay open (own_window: asked on behalf of the open popup).
    bool _timeline_details_allowed(bool own_window = false) const;
    WorkspaceTimelineGates::State _timeline_state() const;
    bool _timeline_can_route(const engine::Dict& event) const;
    QList<engine::Dict> _current_timeline_rows() const;
    void _open_timeline_details(const QString& event_id, QWidget* button = nullptr);
    void _timeline_details_hidden();
    void _restore_timeline_focus(const QString& event_id);
    void _open_timeline_cause(const QString& event_id);
    void _sync_timeline_details(const QList<engine::Dict>& events);
    void _fit_timeline_details();
    void _dismiss_timeline_details();
    WorkspaceTimelineDetails* timeline_details() const { return timeline_details_; }
    void _build_workspace_layout_chooser(QWidget* layer);
    void _open_workspace_layout_chooser(QWidget* anchor);
    QRect _workspace_layout_chooser_spot(QWidget* anchor) const;
    // The saved slot whose arrangement is the stored current (empty when none).
    QString _workspace_layout_current_slot() const;
    // Applies a slot the player asked for and logs what stops it; owns_submit: the ask came from
    // the search field's own submit, which passes the typing test.
    bool _workspace_layout_apply_from_input(const QString& slot, bool owns_submit = false);
    // The workspace action a key press names (the screen keys, the search, the layout editor
    // and the saved layouts, tried in that order), or "" while logged out, behind the login
    // screen or typing.
    QString _workspace_key(const QKeyEvent& event) const;
    // Runs the action that the press names; whether it named one.
    bool _run_workspace_key(const QKeyEvent& event);
    void _run_workspace_action(const QString& action);
    engine::Array _workspace_layout_search_rows() const;
    // A settings request's outcome: caption on success, else the save warning; then the controls
    // are shown again (renamed: the slot whose rename box closes).
    void _workspace_layout_settings_result(WorkspaceLayoutStore::Result result, const QString& caption,
                                           const QString& renamed = QString());
    WorkspaceLayoutStore::Result _workspace_layout_rename(const QString& slot, const QString& label);
    // The phone preset and size from the controls; the line it posts, empty when none.
    QString _workspace_phone_preset_requested(const QString& preset, double scale);
    WorkspaceLayoutChooser* layout_chooser() const { return layout_chooser_; }
    // The phone "Layouts" button in the fleet drawer; placed whenever the drawers are laid out.
    void _fit_workspace_layout_phone_button();
    TipButton* layout_phone_button() const { return layout_phone_button_; }

    // The view less the display's unsafe edges (the whole view on this desktop; tests give an inset).
    QRectF _timeline_safe_view() const;
    QMarginsF safe_inset;
    // The quest-line toasts' rectangle, kept by the part that places them.
    void set_timeline_toast_rect(const QRectF& rect);

private:
    QWidget* _layer() const;
    bool _focus_popup_open() const;
    QRectF _active_cell_rect() const { return hud_->own_cell(); }
    QRectF timeline_toast_rect_;
    // Each sheet's Esc hint (none when it has no Close button in a row); guarded.
    QHash<QWidget*, QPointer<QLabel>> esc_hints_;
    void _build_bar(QWidget* layer);
    void _fill_pair_menu();
    void _fill_layout_menu();
    void _place_single(QWidget* panel);
    void _browser_changed(int position, bool new_entry);
    void _watch(const QString& id, QWidget* panel);

    RootCore& root_;
    std::unique_ptr<WorkspaceHud> hud_ = std::make_unique<WorkspaceHud>();
    std::unique_ptr<PageHistoryPort> page_;
    std::unique_ptr<WorkspaceMarketPort> market_;
    std::unique_ptr<WorkspaceLayoutConfigPort> layout_config_;
    std::unique_ptr<WorkspaceLayoutHost> layout_host_;
    std::unique_ptr<WorkspaceFittingPort> fitting_;
    std::unique_ptr<WorkspaceTabsPort> tabs_;
    std::unique_ptr<WorkspaceRegionPort> regions_;
    std::unique_ptr<WorkspaceBrowserHistory> bridge_;
    QHash<QString, QPointer<QWidget>> panels_;
    QHash<QString, WorkspaceScreen*> hooks_;
    const ScreenTable* table_ = nullptr;
    QHash<QString, QPointer<WorkspacePlaceholder>> placeholders_;
    QList<QPointer<QObject>> watchers_;
    bool built_ = false;
    bool was_logged_ = false;
    QString pair_stamp_;
    engine::Dict layout_seen_snap_;
    QMetaObject::Connection tick_link_;
    QPointer<WorkspaceRail> rail_;
    QPointer<WorkspaceTrayStrip> tray_;
    QPointer<WorkspaceDivider> divider_;
    QPointer<QWidget> ring_;
    QPointer<WorkspaceSearchPopup> popup_;
    QPointer<QWidget> bar_;
    QPointer<TipButton> back_;
    QPointer<TipButton> forward_;
    QPointer<TipButton> search_button_;
    QPointer<TipButton> pair_button_;
    QPointer<QWidget> pair_tabs_;
    QPointer<TipButton> pair_tab_main_;
    QPointer<TipButton> pair_tab_side_;
    QPointer<TipButton> park_button_;
    QPointer<TipButton> layout_button_;
    QPointer<QMenu> pair_menu_;
    QPointer<QMenu> layout_menu_;
    QPointer<QMenu> history_menu_;
    QPointer<QWidget> history_options_;
    QPointer<QWidgetAction> history_holder_;
    bool history_thumbnails_ = false;
    QPointer<QWidget> hold_head_;
    qint64 hold_from_ms_ = -1;
    QPointF hold_pointer_;
    int hold_count_ = 0;
    QPointer<WorkspaceTimeline> timeline_;
    WorkspaceTrackerDisplay* trackers_ = nullptr;
    QPointer<WorkspacePeekCard> peek_;
    QPointer<QWidget> layout_panel_;
    QPointer<WorkspaceLayoutSettings> layout_settings_;
    QPointer<QMenu> tracker_menu_;
    QPointer<QWidget> tracker_choices_;
    QPointer<TipButton> trackers_button_;
    QHash<QString, QPointer<TipButton>> picker_buttons_;
    QStringList picker_ids_;
    QPointer<WorkspaceEditOverlay> edit_overlay_;
    QPointer<QWidget> edit_chooser_;
    QPointer<WorkspaceEditGate> edit_gate_;
    QPointer<QWidget> workspace_edit_sheet_;
    std::unique_ptr<WorkspaceSheetStage> sheet_stage_;
    enum { NEXT = 0, CONSUME = 1, END = 2 };
    int _input_layout_editor(QObject* watched, QEvent* event);
    int _input_peek(QObject* watched, QEvent* event);
    int _input_history(QObject* watched, QEvent* event);
    int _input_pair(QObject* watched, QEvent* event);
    int _input_typing(QObject* watched, QEvent* event);
    void _lost_workspace_focus();
    int peek_checks_ = 0;
    void _put_workspace_edit_part(WorkspaceEditable* control, const QRectF& rect, double scale, double opacity);
    QString _workspace_panel_id(const QWidget* panel) const;
    engine::Dict parts_seen_snap_;
    bool peek_held_ = false;
    int peek_generation_ = 0;
    QPointer<WorkspaceTimelineDetails> timeline_details_;
    QString timeline_details_from_;
    QPointer<WorkspaceLayoutChooser> layout_chooser_;
    QPointer<TipButton> layout_phone_button_;
    bool layout_submit_owned_ = false;
};
