#pragma once
// The HUD family of the root node: builds the whole interface over the map (the HUD layer with
// its widgets, the login screen above it), lays it out with pins on the kit's HUD rectangles,
// and keeps the shell in step each frame. Fills the root node's HUD seams.

#include "hud/hangar_view.h"
#include "hud/hud_pins.h"
#include "hud/panel_wiring.h"
#include "kit/kit.h"
#include "main/hud/hud_chat.h"
#include "main/hud/hud_command.h"
#include "main/hud/hud_screens.h"
#include "main/session/login_binding.h"

#include <QHash>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class HudLayer;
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

class Hud : public LoginHud, public PanelWiring::Sink {
public:
    static constexpr int TOP_SYNC_MS = 200;
    static constexpr double DRAWER_DOCK_MIN = 420.0;
    static constexpr double DRAWER_BAND_MIN = 360.0;
    static constexpr int SCROLL_BAR_W = 12;
    static constexpr int WING_FOOT_GAP = 4;
    static constexpr int FOOT_CLEAR = 10;
    static constexpr int DUEL_LABEL_W = 300;
    static constexpr int LAYOUTS_ID = 11;

    explicit Hud(Root& root, std::unique_ptr<HudScreens> screens = nullptr, std::unique_ptr<HudChat> chat = nullptr);
    ~Hud() override;

    // ---- the root node's HUD seams ----
    void build_interface(Root& root) override;
    void set_status(const QString& text) override;
    bool centre_open() override;
    QRectF notice_rect() override;
    void hide_alert_banner() override;
    void tick_shell(double delta) override;
    void back_to_login() override;

    Root& root() const { return root_; }
    HudScreens& screens() const { return *screens_; }
    HudChat& chat() const { return *chat_; }

    // ---- building (_build_ui and its steps) ----
    void _build_ui();
    void _build_shell(QWidget* layer);
    void _build_top_bar(QWidget* layer);
    void _build_drawers(QWidget* layer);
    void _stack_hud(QWidget* layer);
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
    // Written by the snapshot fan-out and the parts that own them; read by the top bar.
    qint64 top_near = 0;
    qint64 top_raids = 0;
    QString risk_tip;
    QString place_word;
    bool in_combat = false;
    qint64 threat_count = 0;
    QString combat_line;
    engine::Array shield_chip;  // text, tooltip; empty while no shield is up
    engine::Array storm_chip;   // text, tooltip; empty unless a storm or warning banner is up
    bool cap_tap_open = false;
    QPointer<QWidget> capsule;
    // The banners listed now and those the player dismissed.
    QStringList banner_keys;
    QSet<QString> banner_dismissed;
    bool alert_visible() const { return alert_banner && alert_banner->isVisible(); }
    // The clock the top bar's sync gate reads, in milliseconds (tests set it).
    std::function<qint64()> now_ms;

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
    // Seconds the command bar stays wanted after an order.
    double command_left = 0.0;
    QPointer<QWidget> command_bar;
    std::unique_ptr<HudCommand> command = std::make_unique<HudCommand>();
    // On a phone with a compact command bar, the chat dock and the More chip exclude each other:
    // the one opened last stays.
    void _chat_or_more(bool chat_first);
    // The phone's touch strip, and whether it stands in its default place (not a layout's seat).
    QPointer<QWidget> touch_strip;
    bool touch_strip_default = true;
    // The goal chip's tracked quest-line item (written by the goal chip).
    engine::Dict qline_tracked;
    // Where the pointer is in the HUD layer's coordinates (tests set it).
    std::function<std::optional<QPointF>()> pointer_at;

    // ---- panel wiring (PanelWiring::Sink) ----
    bool send(const engine::Dict& op) override;
    bool send_cued(const engine::Dict& op, const QString& cue, const QString& by) override;
    void open(const QString& screen, const engine::Dict& params) override;
    void call(const QString& handler, const engine::Dict& args) override;
    // A panel's signal, routed through the wiring table.
    bool wire(const QString& panel, const QString& signal, const engine::Dict& args = {});

    // ---- text helpers ----
    static QString thousands(qint64 value);
    static QString short_count(qint64 value);
    static QString cell_text(const engine::Var& cell);
    // A line for a rich-text label: the text escaped, in the colour.
    static QString rich_line(const QString& text, const QColor& colour);
    // The ping label's text from the latency sample; written only when it changes.
    void _sync_ping();

    // ---- widgets ----
    HudLayer* hud_layer = nullptr;
    QWidget* sheet_scrim = nullptr;
    QWidget* edge_glow = nullptr;
    QHash<QString, KitPanel*> shell_heads;
    QHash<QString, KitPanel*> shell_feet;
    QList<KitPanel*> shell_cols;
    TipLabel* layer_badge = nullptr;
    TipLabel* status_label = nullptr;
    TipLabel* drill_label = nullptr;
    TipLabel* chart_label = nullptr;
    TipLabel* ping_label = nullptr;
    QWidget* duel_strip = nullptr;
    TipLabel* duel_label = nullptr;
    TipButton* duel_accept = nullptr;
    TipButton* duel_decline = nullptr;
    TipLabel* fleet_head = nullptr;
    TipLabel* fleet_strip = nullptr;
    TipButton* fleets_button = nullptr;
    QScrollArea* fleet_scroll = nullptr;
    QWidget* ship_box = nullptr;
    TipLabel* contacts_head = nullptr;
    QWidget* threat_head = nullptr;
    TipLabel* threat_count_label = nullptr;
    TipButton* sort_button = nullptr;
    TipButton* wreck_chip = nullptr;
    QScrollArea* npc_scroll = nullptr;
    QWidget* npc_box = nullptr;
    TipLabel* others_head = nullptr;
    QWidget* friendly_col = nullptr;
    TipLabel* friendly_head = nullptr;
    QWidget* friendly_box = nullptr;
    QScrollArea* friendly_scroll = nullptr;
    TipLabel* contacts_empty = nullptr;
    QWidget* nav_row = nullptr;
    TipButton* workspace_recent_phone = nullptr;
    TipButton* shard_button = nullptr;
    TipButton* help_button = nullptr;
    TipButton* journal_button = nullptr;
    TipButton* menu_button = nullptr;
    QMenu* menu_node = nullptr;
    QWidget* alert_banner = nullptr;
    QWidget* alert_tile = nullptr;
    TipLabel* alert_text = nullptr;
    TipButton* notice_stash = nullptr;
    TipButton* notice_shut = nullptr;
    QWidget* wing_foot = nullptr;
    QWidget* hint_overlay_ = nullptr;
    TopBar* top_bar = nullptr;
    QHash<QString, QWidget*> drawers;
    QHash<QString, TipButton*> drawer_tabs;
    QWidget* drawer_scrim = nullptr;
    QHash<QString, QPointer<QWidget>> hint_targets;
    QList<QPointer<TipLabel>> new_look_heads;
    struct NavItem {
        QPointer<TipButton> button;
        std::function<bool()> shown;
    };
    QList<NavItem> nav_items;
    QString contact_sort = QStringLiteral("lock");
    // The game menu's chosen ids (tests read them); the menu's own handler.
    void _on_menu(int id);

    // The chat pill's text while the capsule is not built (the top bar reads it).
    QString chat_pill;
    QString chat_pill_tooltip;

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
    void _cycle_ship(int step);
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
    // The key map waits for a key to bind (the key map installs it).
    std::function<bool()> key_capturing;
    QPointer<HangarView> hangar;
    std::unique_ptr<HangarHandoff> handoff;
    std::unique_ptr<FleetCorner> corner;
    std::unique_ptr<HudDockCamera> dock_camera;
    QPixmap entrance_frame;
    QRectF entrance_rect;
    bool entrance_due = false;
    // Frames the entrance waits, so that it starts from the HUD as the login left it laid out.
    int entrance_wait = 0;
    engine::Dict dock_synced_of;
    bool dock_synced_once = false;
    // Panels lifted over the login screen (help, settings), dropped back at the next snapshot.
    QList<QPointer<QWidget>> lifted;
    // The panel behind a screen id, once the workspace knows its panels; none until then.
    std::function<QWidget*(const QString& id)> panel_of;
    bool _close_like_button(QWidget* panel);
    void _lift(QWidget* panel);
    void _drop_lifted();
    void _on_login_help();
    void _on_login_settings();
    // The pilot safety box (made by the chat share) and the scrim that dims the HUD behind it.
    QPointer<QWidget> pilot_safety;
    QPointer<QWidget> modal_scrim;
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

    Root& root_;
    std::unique_ptr<HudScreens> screens_;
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
};
