#pragma once
// The HUD family of the root node: builds the whole interface over the map (the HUD layer with
// its widgets, the login screen above it), lays it out with pins on the kit's HUD rectangles,
// and keeps the shell in step each frame. Fills the root node's HUD seams.

#include "hud/banner_rules.h"
#include "hud/capsule_rules.h"
#include "hud/combat_glow.h"
#include "hud/hangar_seam.h"
#include "hud/alert_notices.h"
#include "hud/escape_ladder.h"
#include "hud/ship_choice.h"
#include "hud/hud_cards.h"
#include "hud/hud_help.h"
#include "hud/hud_pins.h"
#include "hud/hud_stash.h"
#include "hud/hud_wrecks.h"
#include "hud/input_stamp.h"
#include "hud/panel_wiring.h"
#include "hud/quest_side.h"
#include "kit/kit.h"
#include "main/hud/hud_chat.h"
#include "main/hud/hud_command.h"
#include "main/workspace/hud_screens.h"
#include "main/hud/hud_parts.h"
#include "main/hud/hud_slots.h"
#include "main/session/login_binding.h"

#include <QHash>
#include <QList>
#include <QPixmap>
#include <QPolygonF>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class BuyAllAsker;
class CombatState;
class ContactColumn;
class DockedState;
class HudCard;
class HudCards;
class HudInspect;
class FleetHud;
class HudLayer;
class UnclaimedInput;
class WelcomeCard;
class HudStructureMenu;
class HudTacticalMap;
class HudTracePanel;
class KeyPick;
class SkillPolls;
class SkillSheet;
class HudTierCard;
class ElideLabel;
class QComboBox;
class QPainter;
class HudLayer;
class NewsTickerStrip;
class OnlineList;
class StatusCapsule;
class TitanPanel;
class KitPanel;
class QLabel;
class QMenu;
class QScrollArea;
class QVBoxLayout;
class TipButton;
class TipLabel;
class TopBar;
class DockBar;
class FleetCorner;
class HangarHandoff;
class HudDockCamera;
class DockBarSeam;
class FleetSide;
class RootWorkspace;

class Hud : public LoginHud, public PanelWiring::Sink {
public:
    static constexpr int TOP_SYNC_MS = 200;
    static constexpr double DRAWER_DOCK_MIN = 420.0;
    static constexpr double DRAWER_BAND_MIN = 360.0;
    static constexpr int SCROLL_BAR_W = 12;
    static constexpr int WING_FOOT_GAP = 4;
    static constexpr int FOOT_CLEAR = 10;
    static constexpr int DUEL_LABEL_W = 300;
    // The fireteam invite's place below the frame's top.
    static constexpr double TEAM_STRIP_DOWN = 40.0;
    // Game-menu ids of the registered entries start here; the first is Layouts.
    static constexpr int MENU_SLOT_BASE = 11;
    static constexpr int LAYOUTS_ID = MENU_SLOT_BASE;

    // Without a card maker the HUD's cards are the fleets family's ship tiles.
    explicit Hud(RootCore& root, std::unique_ptr<HudScreens> screens = nullptr, std::unique_ptr<HudChat> chat = nullptr,
                 std::unique_ptr<HudCards> card_maker = nullptr);
    ~Hud() override;

    // ---- the root node's HUD seams ----
    void build_interface(RootCore& root) override;
    void set_status(const QString& text) override;
    bool centre_open() override;
    QRectF notice_rect() override;
    void hide_alert_banner() override;
    void tick_shell(double delta) override;
    void back_to_login() override;
    // A `blocks` message: the pilot safety box and a shown identity card follow it.
    void apply_blocks(const engine::Dict& msg) override;
    // The market window's replies, through the handlers its plug registered.
    bool market_exists() override;
    void market_apply(const engine::Dict& msg) override;
    void market_refused_hidden() override;
    // The Industry sheet's replies, through the handlers its plug registered.
    void industry_apply(const engine::Dict& msg) override;
    bool industry_visible() override { return sheet_visible(Sheet::Industry); }
    void apply_workbench(const engine::Dict& msg) override;
    // The settings panel's account answers (main/hud/hud_settings.cpp).
    void settings_link(const engine::Dict& msg) override;
    bool settings_delete_pending() override;
    bool settings_delete_open() override;
    void settings_delete(const QString& note, bool refused) override;
    void settings_email(const engine::Dict& msg) override;
    void settings_email_refused(const QString& text) override;
    bool settings_email_pending() override;
    void settings_iron(const engine::Dict& msg) override;
    void settings_iron_refused(const QString& text) override;
    bool settings_exists() override;
    bool settings_visible() override;
    void settings_login_sheet(QWidget* panel) override;

    RootCore& root() const { return root_; }
    HudScreens& screens() const { return *screens_; }
    // The workspace's screen registry, when it is the one the HUD asks (none with a stand-in).
    RootWorkspace* workspace() const { return workspace_; }
    // The fleets family's view of this HUD.
    FleetSide& fleet_side() const { return *fleet_side_; }
    // Where parts plug in: fan-out steps, screen rows, menu entries, Escape steps, refusal
    // sheets, chips and buttons.
    HudSlots& slots() { return slots_; }

    // ---- the HUD's parts (main/hud/hud_parts.h) ----
    HudShellPart& shell() { return shell_; }
    const HudShellPart& shell() const { return shell_; }
    HudTopPart& top() { return top_; }
    const HudTopPart& top() const { return top_; }
    HudCapsulePart& caps() { return caps_; }
    const HudCapsulePart& caps() const { return caps_; }
    HudDockPart& dock() { return dock_; }
    const HudDockPart& dock() const { return dock_; }
    HudContactsPart& contacts() { return contacts_; }
    const HudContactsPart& contacts() const { return contacts_; }
    HudStripsPart& strips() { return strips_; }
    const HudStripsPart& strips() const { return strips_; }
    HudSheetsPart& sheets() { return sheets_; }
    const HudSheetsPart& sheets() const { return sheets_; }
    HudQuestsPart& quests() { return quests_; }
    const HudQuestsPart& quests() const { return quests_; }
    HudMenusPart& menus() { return menus_; }
    const HudMenusPart& menus() const { return menus_; }
    HudChat& chat() const { return *chat_; }

    // ---- building (_build_ui and its steps) ----
    void _build_ui();
    void _build_shell(QWidget* layer);
    void _build_top_bar(QWidget* layer);
    void _build_drawers(QWidget* layer);
    void _stack_hud(QWidget* layer);
    // The HUD's stacking, bottom to top, of the parts it names; _restack applies it.
    QList<QWidget*> stack_order() const;
    void _restack();
    void _bind_login_hud_hover();

    // ---- layout, pins and rectangles ----
    const Kit::Rects& rects();
    void _pin(QWidget* node, HudPins::Place place, bool min_too = false);
    void _repin(QWidget* node);
    void _layout_hud();
    // The docked-workspace flag (the hangar sync): closes any open drawer, then re-lays out.
    void _set_docked_workspace(bool on);
    // The dock bar's lift in combat; re-lays out when it changes.
    void _set_dock_lifted(bool on);
    // One more re-layout at the end of this frame's shell tick (after a layout preset).
    void _layout_hud_later() { layout_due_ = true; }
    QRectF _fleet_list_rect(const Kit::Rects& r);
    QRectF _drawer_band(const QRectF& band);
    // Converts the camera's zoom when the phone mode changed.
    void _sync_camera_phone();
    void _cycle_sort();
    // How many re-layouts ran (tests count them).
    int layouts() const { return layouts_; }
    const HudPins& pins() const { return pins_; }

    // ---- top bar ----
    void _sync_top_bar(bool force = false);
    engine::Dict top_info() const;
    bool _top_shown() const;
    // The lower edge of the top chrome (the capsule, else the desktop shell's top).
    double _cap_foot() const;
    // The danger scan of the snapshot: top_near, top_raids and the scanner tooltip.
    void _sync_danger();
    // Hostile, NPC and kill-on-sight blips (police left out) exactly one cell from an own ship
    // in space on the snapshot's layer.
    static qint64 near_count(const engine::Dict& snap);
    // The place word: "Docked at %s" while docked, else "In space".
    static QString place_word_of(const engine::Dict& snap);
    static QString fight_text(qint64 threats);
    static QString wallet_tip(qint64 quanta, qint64 renown);
    // The online button's tooltip, with the round trip once there is an estimate.
    static QString ping_tip(double ms);
    // Touch input exists and the last pointer was a finger or the view is a phone.
    bool _fingers_first();
    void _on_place_pressed();
    void _on_notice_pressed();
    // The alert notice is up (the capsule decides whether its row shows).
    bool alert_visible() const { return sheets_.alert_banner && !sheets_.alert_banner->isHidden(); }

    // ---- shell glass and drawers ----
    void _sync_shell_glass();
    void _open_drawer(const QString& key, bool fold_immediately = false);
    void _sync_drawers(bool fold_immediately = false);
    void _set_drawer_shown(const QString& key, bool shown, bool immediate = false);
    QString drawer_open() const { return drawer_open_; }

    // ---- shell tick and chat ----
    void _on_chat_unread(qint64 count);
    static QString chat_pill_text(qint64 count);
    static QString chat_pill_tip(qint64 count);
    void _open_chat(bool on, bool focus);
    void _chat_pill_pressed();
    // Gives the chat dock its room on a phone (an empty one elsewhere).
    void _fit_chat_room();
    double scrim_opacity() const { return scrim_opacity_; }
    // The hint key of the tracked quest-line step; empty when there is none.
    QString _hint_key() const;
    // Quest-line step id -> hint key.
    static const QHash<QString, QString>& qline_ring();
    // One frame of the command bar's fade (once the command bar exists).
    void _fade_command_bar(double delta);
    double command_opacity() const { return command_opacity_; }
    // On a phone with a compact command bar, the chat dock and the More chip exclude each other:
    // the one opened last stays.
    void _chat_or_more(bool chat_first);

    // ---- panel wiring (PanelWiring::Sink) ----
    bool send(const engine::Dict& op) override;
    bool send_cued(const engine::Dict& op, const QString& cue, const QString& by) override;
    void open(const QString& screen, const engine::Dict& params) override;
    bool call(const QString& handler, const engine::Dict& args) override;
    // A panel's signal, routed through the wiring table: whether its sends went out and its
    // handlers were known. A signal with no row, or a handler the HUD does not have, is said.
    bool wire(const QString& panel, const QString& signal, const engine::Dict& args = {});

    // ---- text helpers ----
    static QString thousands(qint64 value);
    static QString short_count(qint64 value);
    static QString cell_text(const engine::Var& cell);
    // A line for a rich-text label: the text escaped, in the colour.
    static QString rich_line(const QString& text, const QColor& colour);
    // The ping label's text from the latency sample; written only when it changes.
    void _sync_ping();

    // ---- the welcome card, notices and counters (hud.screens.cpp) ----
    void _build_screens_share();
    void _sync_welcome();
    void _notice_look(const QString& target, const QString& kind);
    void _show_notice(const AlertNotices::Notice& notice);
    // Alerts, the stash and legacy quests done, from the fan-out.
    void _sync_notices();
    void _open_notice();
    void _sync_journal_dot();
    void _sync_fleet_strip();
    // The HUD's own rows of the one screen table and its other registrations
    // (hud.slots.cpp); the screens of subsystems not built yet keep the placeholder.
    void _plug_own_parts();
    bool sheet_visible(Sheet sheet) override;
    void sheet_refuse(Sheet sheet, const QString& reason) override;
    // The toast stack (hud_toast_stack.cpp).
    bool toast_stack() override;
    void refusal_toast(const QString& text) override;
    void alarm_toast(const QString& text) override;
    void radio_said(const QString& name, const QString& caption, double seconds) override;
    void qline_tick(const engine::Dict& tick) override;
    bool sheet_claims(Sheet sheet, const QString& op) override;
    // Sends journal_open, then shows the journal.
    void _open_journal(const engine::Dict& route);
    // False when the stash refused the tab and group; the status line says so then.
    bool _open_stash(bool resume, const QString& tab, const QString& group);
    // A toggle: a shown wrecks window hides (false then); else it opens with the snapshot.
    bool _open_loot();
    // The wreck chip follows wrecks_here; a shown wrecks window closes out of space.
    void _sync_wrecks();
    void _place_wreck_chip();
    // The Shard block's share of step 30: the skills sheet and the help panel learn the
    // snapshot; the Shard button draws its emblem left of its text.
    static constexpr int SHARD_ART_W = 28;
    void _sync_shard_panels();
    void _draw_shard_button(QPainter& painter);
    // The hint ring (hud.hint.cpp): drawn on the hint overlay around the control that the
    // tracked quest-line step needs, or the tab of the drawer that holds it.
    void _build_hint();
    void _draw_hint();
    QWidget* _hint_target() const;
    QWidget* _drawer_tab_for(QWidget* target) const;
    QPolygonF _hint_ring(const QRectF& rect) const;
    double _hint_pulse() const;
    int hint_updates = 0;  // repaints asked of the overlay

    // ---- the ship card's menu (hud.choice.cpp) ----
    void _on_card_menu(const QString& id);
    void _on_card_menu_item(int item);

    // ---- Escape steps, Back and unclaimed keys (hud.input.cpp) ----
    void _build_input();
    EscapeLadder::Situation _escape_situation() const;
    // One step of the ladder; true when one acted. Back walks the screen history too.
    bool _escape_steps(bool use_history);
    bool _has_cancel() const;
    // An Escape press (menu) or the touch strip's Cancel: the ladder, then the game menu, then
    // the request cancel; nothing without a session.
    void _escape_step(bool menu);
    void _go_back();
    // Closes the topmost popup or window over the client's (the quit question too); true when
    // it closed one.
    bool _close_top_popup();
    bool _editing_layout() const;

    // The game menu's chosen ids (tests read them); the menu's own handler.
    void _on_menu(int id);


    // ---- the snapshot fan-out and what follows the snapshot (hud.refresh.cpp, hud.contacts.cpp,
    // hud.strips.cpp, hud.replies.cpp, hud.surfaces.cpp) ----
    // HudHooks: the session runs it once per batch of lines that merged a `snap`.
    void refresh() override { _refresh(); }
    bool route_buy_all(const engine::Dict& msg) override;
    void on_trace_reply(const engine::Dict& msg) override;
    void tac_clear_pending() override;
    // Handed to the parts that registered a "show_preview" handler.
    void show_preview(const engine::Dict& msg) override { call(QStringLiteral("show_preview"), msg); }
    bool skills_pending() override;
    void skill_poll_sent() override;
    void skill_poll_refused(const QString& op) override;
    void reset_skill_polls() override;
    void skills_reply(const engine::Dict& msg) override;
    void tier_reply(const engine::Dict& msg) override;
    bool skills_by_doing() override;
    // The fan-out: its steps in their fixed order, each writing widgets only when its input
    // changed. step_seen (tests) hears each step's name as it runs.
    void _refresh();
    std::function<void(const QString& step)> step_seen;
    int refreshes = 0;
    void _sync_one_map();
    void _sync_place();
    void _sync_corner_share();
    void _sync_duel();
    void _sync_team_invite();
    void _sync_station();
    void _sync_structures();
    void _sync_tier_entry();
    void _sync_reduced_flash();
    void _sync_contacts_share();
    void _sync_contacts_virtual(const engine::Array& rows);
    void _bind_contacts();
    // The contact list's window: the contact box, down to the contact foot while no sector card
    // stands under it, ending on a whole row.
    QRectF _contact_list_rect(const Kit::Rects& r) const;
    void _sync_log_share();
    void _sync_trade_watch();
    void _sync_power_cools();
    void _sync_combat_danger();
    void _sync_docked();
    void _sync_back();
    void _sync_layer_badge();
    void _on_structure_card(const QString& id);
    // Step 30: the skill progress poll and the Shard button.
    void _sync_shard_share();
    void _sync_shard_skills(const engine::Var& block);
    // The wave part of the banner row: adds its key and text, gives the chip back.
    QString _wave_banner(QStringList& keys, QStringList& parts, const QString& chip);
    bool fight_busy() override;
    // Requests of the fitting panel, the call row and the trace panel.
    bool _send_fit_preview(const QString& ship, const QString& item, const QString& swaps_id);
    bool _send_fit_swap(const QString& item, const QString& ship, const QString& swaps_id);
    void _arm_call(const QString& kind);
    bool _trace_start(const QString& row_id);
    // A contact picked as the focus: `order` {kind "focus", target}.
    bool _focus_on(const QString& id);
    // The tactical map: a shown map closes; without tactical data nothing opens.
    void _toggle_tac_map();
    // A clicked news row: skill rows toggle the skills screen, region rows the tactical map
    // (when it has data), others open the journal's alerts.
    void _open_news(const engine::Dict& row);
    // A new balance generation: the visible skills sheet asks for its whole view again.
    void balance_changed() override;
    void help_reload() override;
    void session_ended() override;
    // A new server log line: "Skill XP: +" lines become a notice once the session's first log
    // was taken (the news ticker takes them with its share; until then a toast).
    void _skill_xp_notice(const QString& text);
    // The registry's openers of "skills" and "inspect", and the test tier card.
    void _open_skills(bool resume);
    void _open_inspect(const QString& id, bool own);
    void _sync_inspect();
    void _open_tier_card();
    bool _close_tier_card();
    // The ship card menu in the HUD's sizes (tap-sized rows on a phone), kept inside the view.
    void _nl_card_menu_fit(QMenu* menu);
    // Solid backs behind the phone drawers; none on a desktop.
    void _solid_phone_fleet(const Kit::Rects& r);
    QRect _view_box() const;
    void _on_attack_asked(bool solo, const QString& id);
    // Picking by key.
    void _cycle_wing(int step);
    void _cycle_ship(int step);
    void _select_index(int index);
    // Texts of the fan-out.
    static QString place_text(const engine::Dict& snap, double transit_left);
    static QString cool_text(const engine::Dict& ship, const QString& key);
    // Drops the cards of an earlier card maker when another one was connected.
    void _check_cards();
    std::function<qint64()> clock_ms;  // the process clock of the combat window (tests set it)
    engine::Array _view_contacts();
    static constexpr double REGION_NOTICE_S = 3.0;
    static constexpr int TIER_MENU_ID = 10;
    void _build_follow_share(QWidget* layer);
    // ---- status capsule, banners, news ticker, Titan panel, online list, combat glow ----
    // (hud.capsule.cpp, hud.banners.cpp)
    void _build_online(QWidget* layer);
    void _build_capsule(QWidget* layer);
    void _build_news_ticker();
    // The snapshot's share of these parts: the capsule's location, the Titan panel, the online
    // list, the banner, the danger line. The snapshot fan-out calls it once per new snapshot.
    void _refresh_capsule();
    void _sync_capsule_status(const QString& layer_word, const QString& cell, const QString& place);
    // One frame of the capsule: the hover and the tap, the banner timers, the latency, then the
    // placement (from the shell tick).
    void _tick_capsule(double delta);
    void _place_capsule();
    void _flow_plate() { _place_capsule(); }
    // The frame's top left holds a column under the capsule at rest: the duel strip, the
    // fireteam invite, the loot prompt at its own place, then the Titan panel. The place of
    // part (one of these), wanted at want by its own rule, moved down clear of the capsule and
    // of the shown parts before it.
    QRectF _frame_slot(QWidget* part, const QRectF& want) const;
    // Moves the strips and the Titan panel to their places in that column (each frame).
    void _stack_frame_top();
    // The shown parts of that column, top down, and as one block (empty while none shows).
    QList<QRectF> _frame_parts() const;
    QRectF _frame_column() const;
    // The room across for what stacks under the capsule: the band, as wide as the capsule
    // while it shows.
    QRectF _under_capsule_room(const QRectF& band) const;
    // The frame for what stands over the dock on a phone (the loot prompt, the calls row):
    // beside an open fleet drawer where the room is left; the frame itself otherwise.
    QRectF _phone_foot_frame(const Kit::Rects& r) const;
    // On a phone, what those keep clear of: the Titan panel while it shows; else empty.
    QRectF _phone_keep_out(const Kit::Rects& r) const;
    // That panel and the calls row standing under it, as one block (the loot prompt's keep-out).
    QRectF _phone_titan_block(const Kit::Rects& r) const;
    bool _cap_pointer(const std::optional<QPointF>& mouse, bool down);
    bool _news_on() const;
    void _place_news_ticker();
    void _sync_banner();
    void _fit_banner();
    void _dismiss_banner();
    static QString _faction_word(const QString& faction);
    QList<BannerRules::Warning> _warning_rows() const;
    void _sync_online();
    void _fill_online();
    QRect _online_spot();
    void _open_online();
    void _sync_titan();
    void _on_combat(bool on);
    void _set_combat_mix(double value);
    void _draw_edge_glow(QPainter& painter);
    void _sync_combat_line();
    // On a phone in the Fitting screen, an alert notice for the Journal's alerts stands in the
    // capsule's top row in place of the location; whether it stands there now.
    bool _seat_fitting_notice(bool on);
    // Escape's game menu: with the Menu button inside the closed capsule, the capsule is set
    // hovered (with its linger) and placed first, so that the button can anchor the menu.
    void _open_game_menu();
    // The open game menu's rectangle under the Menu button, inside the view.
    QRect _place_game_menu();
    // The lower of foot and the Report button's bottom while that shows in the capsule.
    double _capsule_row_foot(double foot) const;
    // The one rule of every popup of the HUD: anchored under (or beside) its control, cut to
    // the view, tap-sized rows and above the dock on a phone. Sizes the popup; its rectangle on
    // the HUD layer. _popup_menu pops a menu up there.
    QRect _place_popup(QWidget* popup, const QRectF& anchor, double below = -1.0, int min_width = 0);
    void _popup_menu(QMenu* menu, QWidget* from);
    QRect _anchor_popup(const QRectF& anchor, const QSizeF& want, double lower, bool scrolls, double floor = 0.0);
    QRect _phone_haven_menu(QWidget* menu, const QRectF& anchor, int min_width = 0);
    // Fits a picker's list with _phone_haven_menu each time it opens (on a phone).
    void _fit_haven_picker(QComboBox* picker);
    double _phone_goal_top(double top, bool hangar_shows = false, const QRectF& caption = QRectF());
    bool _help_streaks() const;
    double combat_mix() const { return caps_.glow_.mix(); }
    // The workspace history menu's entries (hud.history.cpp): the workspace manager makes the
    // menu and its list of options; the panels with tabs give their (key, name) tables.
    QString _workspace_back_label(const engine::Dict& entry) const;
    TipButton* _add_workspace_history_choice(const QString& label, std::function<void(const QRectF&)> action,
                                             const QString& icon, bool thumbnail = false);
    void _add_workspace_history_thumbnail(TipButton* choice, const QString& icon);
    QRectF _workspace_popup_source(const QWidget* control) const;
    // ---- dock bar, hangar hand-off, HUD entrance and fleet corner (hud.dock.cpp, hud.hangar.cpp) ----
    // The snapshot fan-out calls, in this order: _sync_corner(), _sync_dock(), _sync_hangar().
    void tick_cools() override;
    void set_offline() override;
    void sync_clock() override;
    DockBar* dock_bar() const;
    void _build_dock(QWidget* layer);
    void _build_dock_powers();
    void _sync_dock();
    void _dock_fit();
    // A dock bar press that the root node handles.
    void _dock_press(const QString& id, bool solo);
    // A bound power key from the key map's action runner; true when it sent.
    bool _run_power_key(const QString& action);
    engine::Dict _active_ship() const;
    void _on_undock();
    void _on_dock();
    void _on_deploy();
    void _on_hangar_service(const QString& key);
    // The Beacon button of an own ship card: picks the ship first when needed.
    void _on_beacon_card(const engine::Var& ship_id);
    void _build_hangar(QWidget* layer);
    void _sync_hangar();
    void _build_corner(QWidget* layer);
    void _sync_corner();
    // The entrance at the end of the frame in which the login screen gave way.
    void _form_hud(const QPixmap& frame, const QRectF& rect);
    bool _motion_reduced() const;
    // The camera's eased zoom, one frame.
    void _tick_dock_zoom(double delta);
    void _tick_dock(double delta);
    bool _close_like_button(QWidget* panel);
    void _lift(QWidget* panel);
    void _drop_lifted();
    void _on_login_help();
    void _on_login_settings();
    void _sync_modal_scrim();

private:
    TipLabel* _header(QWidget* parent, const QPointF& at, const QString& text);
    QWidget* _column(QWidget* parent, const QRectF& rect, QScrollArea** scroll);
    TipButton* _nav_item(QWidget* row, const HudScreens::Record& record, std::function<bool()> shown);
    void _size_heads(bool phone);
    void _spread();
    void _sync_shell_state();
    void _place_drawer_tabs(const Kit::Rects& r);
    void _stack_drawers(bool drawer_mode);

    HudShellPart shell_;
    HudTopPart top_;
    HudCapsulePart caps_;
    HudStripsPart strips_;
    HudSheetsPart sheets_;
    HudContactsPart contacts_;
    HudDockPart dock_;
    HudMenusPart menus_;
    RootCore& root_;
    HudSlots slots_;
    std::unique_ptr<HudScreens> screens_;
    RootWorkspace* workspace_ = nullptr;
    DockBarSeam* dock_seam_ = nullptr;
    std::unique_ptr<FleetSide> fleet_side_;
    std::unique_ptr<HudChat> chat_;
    HudPins pins_;
    Kit::Rects shell_rects_;
    bool have_rects_ = false;
    Kit::Rects drawer_rects_;
    bool have_drawer_rects_ = false;
    int layouts_ = 0;
    bool built_ = false;
    bool last_phone_ = false;
    qint64 top_synced_at_ = -1000000;
    double scrim_opacity_ = 0.0;
    double command_opacity_ = 0.0;
    bool layout_due_ = false;
    QString drawer_open_;
    QHash<QString, bool> drawer_targets_;
    QString drawer_stack_ = QStringLiteral("desk");
    engine::Dict spread_of_;
    bool spread_once_ = false;
    QObject* watch_ = nullptr;

public:
    // ---- fleets: the fleet cards, the command bar and the own-ship strip ----
    std::unique_ptr<FleetHud> fleets;

private:
    HudQuestsPart quests_;

public:

    // ---- the quest sheet, the goal chip and its place (hud.quests.cpp) ----
    // Makes (or, with another maker, makes again) the sheet and the hidden chip and wires them.
    void _build_quests(QWidget* layer);
    void _sync_quests();
    bool _in_tutorial() const;
    bool _goal_chip_wanted();
    bool _modal_card_up() const;
    bool _danger_under(const QRectF& rect, bool include_fight) const;
    QRectF _own_hex_screen() const;
    void _place_goal_chip(bool from_toggle = false);
    QPointF _phone_tracker_position(double top, const QSizeF& size, const QRectF& band, double foot);
    QPointF _clear_of_menu(const QPointF& at, const QSizeF& size, const QRectF& band, bool phone);
    QPointF _clear_of_list(const QPointF& at, const QSizeF& size, const QRectF& band, bool phone, const QRectF& list);
    QPointF _clear_of_titan(const QPointF& at, const QSizeF& size, const QRectF& band);
    void _open_goal_quest(const QString& item_id, const QString& tab);
    // The top of the dock bar, raised to the powers bar while that shows.
    double _dock_foot();
    // Gives back the room the chip keeps over the docked hangar, when it keeps any.
    void _release_goal_room();
};
