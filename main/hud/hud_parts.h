#pragma once
// The parts of the HUD, each the state one share of the HUD owns. The HUD holds one of each
// and keeps the layout pass, the fan-out table and the named entry points; the families below
// it reach these parts through their seams only.

#include "hud/banner_rules.h"
#include "hud/capsule_rules.h"
#include "hud/combat_glow.h"
#include "hud/hangar_seam.h"
#include "hud/alert_notices.h"
#include "hud/ship_choice.h"
#include "hud/hud_cards.h"
#include "hud/hud_help.h"
#include "hud/hud_stash.h"
#include "hud/hud_wrecks.h"
#include "hud/input_stamp.h"
#include "hud/quest_side.h"
#include "hud/hud_goal_chip.h"
#include "hud/quest_sheet.h"
#include "kit/kit.h"
#include "main/hud/hud_command.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QPolygonF>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class BuyAllAsker;
class CombatState;
class ContactColumn;
class DockedState;
class FleetCorner;
class HangarHandoff;
class HudCard;
class HudCards;
class HudDockCamera;
class HudInspect;
class HudLayer;
class HudStructureMenu;
class HudTacticalMap;
class HudTracePanel;
class KeyPick;
class KitPanel;
class NewsTickerStrip;
class OnlineList;
class QLabel;
class QMenu;
class QScrollArea;
class SkillPolls;
class SkillSheet;
class StatusCapsule;
class HudTierCard;
class TipButton;
class TipLabel;
class TitanPanel;
class TopBar;
class UnclaimedInput;
class WelcomeCard;


// The shell and its drawers: the HUD layer, the glass columns with their heads and feet, the
// scrims, the nav row, the drawers and their tabs, the touch strip, the hint ring, and what the
// layout editor and the workspace hook into the shell.
struct HudShellPart {
    // Runs after the HUD placed a widget (nullptr: after every pin), so the layout editor
    // puts its stored placement back on an edited part before anything paints.
    std::function<void(QWidget* node)> placed_part;
    // The phone's touch strip, and whether it stands in its default place (not a layout's seat).
    QPointer<QWidget> touch_strip;
    bool touch_strip_default = true;
    // Where the pointer is in the HUD layer's coordinates (tests set it).
    std::function<std::optional<QPointF>()> pointer_at;
    // The ring as drawn last, in the overlay's coordinates; empty while hidden.
    QPolygonF hint_ring_drawn;
    double hint_opacity = 1.0;
    // Seconds since the client started (tests set it).
    std::function<double()> hint_clock;
    HudLayer* hud_layer = nullptr;
    QWidget* sheet_scrim = nullptr;
    QWidget* edge_glow = nullptr;
    QHash<QString, KitPanel*> shell_heads;
    QHash<QString, KitPanel*> shell_feet;
    QList<KitPanel*> shell_cols;
    QWidget* nav_row = nullptr;
    TipButton* workspace_recent_phone = nullptr;
    QWidget* hint_overlay_ = nullptr;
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
    // Panels lifted over the login screen (help, settings), dropped back at the next snapshot.
    QList<QPointer<QWidget>> lifted;
    // The panel behind a screen id, once the workspace knows its panels; none until then.
    std::function<QWidget*(const QString& id)> panel_of;
    // The pilot safety box's report form (made by the chat share) and the scrim that dims the
    // HUD behind it.
    QPointer<QWidget> pilot_safety;
    QPointer<QWidget> modal_scrim;
};

// The top bar and the texts it reads: place, danger, fight, shield and storm chips, the wallet and
// status labels, the chat pill, and the clocks its sync gate reads.
struct HudTopPart {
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
    // The clock the top bar's sync gate reads, in milliseconds (tests set it).
    std::function<qint64()> now_ms;
    TipLabel* layer_badge = nullptr;
    TipLabel* status_label = nullptr;
    TipLabel* drill_label = nullptr;
    TipLabel* chart_label = nullptr;
    TipLabel* ping_label = nullptr;
    TopBar* top_bar = nullptr;
    // The chat pill's text while the capsule is not built (the top bar reads it).
    QString chat_pill;
    QString chat_pill_tooltip;
    // Texts for parts built elsewhere: the capsule's place text, the power buttons' cooldowns
    // and the sensor button's word.
    QString capsule_place;
    QString reinforce_cool;
    QString jam_cool;
    QString sensor_word;
    QString region_seen;
    QString region_notice;  // the last crossing line, for the alert banner
    // The server clock these parts read, and whether the left button or a finger is down
    // (tests set them).
    std::function<double()> server_now;
    std::function<bool()> pointer_down;
};

// The status capsule, the banner row and its timers, the news ticker, the Titan panel, the online
// list, the report button and the combat glow.
struct HudCapsulePart {
    bool cap_tap_open = false;
    QPointer<QWidget> capsule;
    // The banners listed now and those the player dismissed.
    QStringList banner_keys;
    QSet<QString> banner_dismissed;
    StatusCapsule* cap = nullptr;
    NewsTickerStrip* news_ticker = nullptr;
    TitanPanel* titan_hud = nullptr;
    OnlineList* online_popup = nullptr;
    TipButton* online_button = nullptr;
    TipLabel* online_lag = nullptr;
    QWidget* banner_box = nullptr;
    QLabel* banner_tile = nullptr;
    TipLabel* banner_label = nullptr;
    TipButton* report_button = nullptr;
    BannerRules::Result banner;
    BannerRules::Timers banner_timers;
    bool banner_storming = false;
    QString cap_storm_text;
    bool cap_hover = false;
    double cap_hover_left = 0.0;
    bool cap_down_was = false;
    QSizeF cap_shown;
    QPointF cap_v;
    double cap_min_h = 40.0;
    double goal_rest_w = 0.0;
    CapsuleRules::HeldToast held_notice;
    bool alert_sound_due = false;
    QString alert_sound_cue = QStringLiteral("notice_info");
    QString shell_sector;
    // The notices toasted while held under a sheet (tests read them).
    QStringList held_toasts;
    // Own state of this share.
    CombatGlow glow_;
    bool cap_placed_ = false;
    double cap_step_ = 0.0;
    double lag_synced_ = -2.0;
    QString notice_slot_;
    QHash<QWidget*, double> row_fade_;
    int cap_rest_bottom_ = 0;
    // What the goal chip and the spool were last placed against: the frame's top column and
    // the dock bar's top.
    QRectF column_was_;
    double dock_foot_was_ = -1.0;
};

// The dock bar's side of the HUD: the hangar view and hand-off, the fleet corner, the dock camera
// and the entrance.
struct HudDockPart {
    // The key map waits for a key to bind (the key map installs it).
    std::function<bool()> key_capturing;
    QPointer<HangarSeam> hangar;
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
};

// The contact columns: threats, others, friendlies, police and the station and structure cards,
// the card maker, and the danger scan they share with the map.
struct HudContactsPart {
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
    QString contact_sort = QStringLiteral("lock");
    // The seams of the cards, the structure menu, the tactical map, the trace panel, the
    // skills sheet and the buy-all askers (the fleets, holdings, tactical map, skills,
    // industry and charter families connect theirs; null stand-ins or none until then).
    std::unique_ptr<HudCards> cards;
    HudCards* cards_made_by = nullptr;
    bool contacts_scroll_wired = false;
    std::unique_ptr<HudStructureMenu> structure_menu;
    std::unique_ptr<CombatState> combat;
    std::unique_ptr<DockedState> docked;
    std::unique_ptr<ContactColumn> contact_column;
    QSet<QPoint> danger_cells;
    QSet<QPoint> contact_cells;
    QHash<QString, engine::Var> contact_at;
    QString big_threat_id;
    engine::Array friendly_rows;
    engine::Array police_rows;
    std::vector<std::unique_ptr<HudCard>> friendly_cards;
    std::vector<std::unique_ptr<HudCard>> police_cards;
    std::unique_ptr<HudCard> station_card;
    engine::Dict station_row;
    QList<QPair<QString, std::shared_ptr<HudCard>>> structure_cards;
    QWidget* police_col = nullptr;
    TipLabel* police_head = nullptr;
    QScrollArea* police_scroll = nullptr;
    QWidget* police_box = nullptr;
    QPointer<QWidget> police_ask;
    // What the contact columns and the structure cards read last.
    InputStamp contacts_stamp;
    InputStamp structures_stamp;
};

// The strips: the duel and fireteam strips, the fleet column's head, strip, box and wing foot, and
// the command bar with its hold.
struct HudStripsPart {
    // Seconds the command bar stays wanted after an order.
    double command_left = 0.0;
    QPointer<QWidget> command_bar;
    std::unique_ptr<HudCommand> command = std::make_unique<HudCommand>();
    QWidget* duel_strip = nullptr;
    TipLabel* duel_label = nullptr;
    TipButton* duel_accept = nullptr;
    TipButton* duel_decline = nullptr;
    TipLabel* fleet_head = nullptr;
    TipLabel* fleet_strip = nullptr;
    TipButton* fleets_button = nullptr;
    QScrollArea* fleet_scroll = nullptr;
    QWidget* ship_box = nullptr;
    QWidget* wing_foot = nullptr;
    QString trade_seen;
    QWidget* team_strip = nullptr;
    TipLabel* team_label = nullptr;
};

// Screens, notices and Escape: the welcome card, the alert notice and its counters, the stash,
// wrecks and help seams, the ship card menu and its pending picks, the inspect, tier, tactical map
// and trace seams, the skills polls, and the report box.
struct HudSheetsPart {
    WelcomeCard* welcome = nullptr;
    std::unique_ptr<AlertNotices> notices;
    QString alert_kind;
    QColor alert_tone;
    QString alert_quest_tab = QStringLiteral("active");
    QString alert_quest_item;
    qint64 journal_unread = 0;
    bool journal_errors_new = false;
    bool journal_dot_on = false;
    std::unique_ptr<HudStash> stash = std::make_unique<HudStash>();
    std::unique_ptr<HudWrecks> wrecks;
    std::unique_ptr<HudHelp> help_panel = std::make_unique<HudHelp>();
    QMenu* card_menu = nullptr;
    QString card_menu_ship;
    // Picks and reinforce lines asked for and not yet in the snapshot.
    ShipChoice::Pending pending_choice;
    UnclaimedInput* unclaimed_ = nullptr;
    QWidget* alert_banner = nullptr;
    QWidget* alert_tile = nullptr;
    TipLabel* alert_text = nullptr;
    TipButton* notice_stash = nullptr;
    TipButton* notice_shut = nullptr;
    int shard_shown = -1;
    QPointer<QWidget> skill_xp_toast;
    std::unique_ptr<HudInspect> inspect;
    std::unique_ptr<HudTierCard> tier_card;
    // Makes the tier card on first use (the skills family sets it).
    std::function<std::unique_ptr<HudTierCard>()> make_tier_card;
    std::unique_ptr<HudTacticalMap> tac_map;
    std::unique_ptr<HudTracePanel> trace_panel;
    SkillSheet* skill_sheet = nullptr;
    BuyAllAsker* industry_buy = nullptr;
    BuyAllAsker* charter_buy = nullptr;
    std::unique_ptr<SkillPolls> skill_polls;
    std::unique_ptr<KeyPick> key_pick;
    // The alert notice's target ("alerts", "quests", "stash" or "region"), set by the alerts sync.
    QString alert_target = QStringLiteral("alerts");
    // Parts of other families, none until they are built: the help panel's loaded topics, the
    // report box's confused report, the map's sector faces under a rectangle, the placement and
    // dressing of the reward toasts, the popups of the command palette and the layout chooser,
    // and the report box itself (a modal card while it shows).
    std::function<QStringList()> help_topics;
    std::function<void(const QString& text, const QString& source)> send_confused;
    std::function<bool(const QRectF& rect)> sector_face_under;
    QPointer<QWidget> report_box;
    // The quick-jump spool (the tactical map family sets it); the chip sits under it while it shows.
    QPointer<QWidget> jump_spool;
};

// The quest sheet, the goal chip and its place, and the reward toasts.
struct HudQuestsPart {
    // The goal chip's tracked quest-line item (written by the goal chip).
    engine::Dict qline_tracked;
    bool goal_room_kept = false;
    std::unique_ptr<QuestSide> quest_side = std::make_unique<QuestSide>();
    std::unique_ptr<QuestSheet> quest_panel;
    QPointer<HudGoalChip> goal_chip;
    QWidget* qline_toasts = nullptr;
    engine::Dict quest_board_was;
    QString quest_notice;
    std::function<void()> place_qline_toasts;
    std::function<void(QWidget* toast)> dress_qline_toast;
    QuestSide* quests_made_by = nullptr;
};

// The game menu and the capsule's buttons that open screens, the workspace history menu, and the
// popups of the command palette and the layout chooser.
struct HudMenusPart {
    TipButton* shard_button = nullptr;
    TipButton* help_button = nullptr;
    TipButton* journal_button = nullptr;
    TipButton* menu_button = nullptr;
    QMenu* menu_node = nullptr;
    QPointer<QWidget> workspace_history_options;
    QPointer<QWidget> workspace_history_menu;
    std::function<QList<QPair<QString, QString>>(const QString& screen)> screen_tabs;
    QPointer<QWidget> command_palette;
    QPointer<QWidget> layout_chooser;
};
