#pragma once
// The root node's seams to the parts that are built on top of it: the map drawer, the dock
// bar, the camera motion, pointer and touch input, sound and music, the HUD, telemetry, the
// report box, the key map, the graphics preparation, the waypoint and the journal. The login
// screen, sounds and cues are reached through the session's hooks (main/session_hooks.h).
// Each base class does nothing; the part that owns the behaviour derives from it and is
// installed on the root node before start-up.

#include "engine/var.h"

#include <QRegion>
#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QPainter;
class QWidget;
class RootCore;

// Interface kit and platform services the root node calls.
class KitHooks {
public:
    virtual ~KitHooks() = default;
    // The look choice, fixed before anything is styled.
    virtual bool new_look() { return true; }
    // --view= applied to the window.
    virtual void apply_view_arg(QWidget* window, const QStringList& args) {}
    // The forced content scale; 0 when none.
    virtual double scale_arg(const QStringList& args) { return 0.0; }
    virtual void set_content_scale(QWidget* window, double factor) {}
    virtual bool phone() { return false; }
    virtual bool touch_available() { return false; }
    virtual bool is_web() { return false; }
    // Web builds: calls handler when the page is hidden; false when the page is out of reach.
    virtual bool hook_page_hide(std::function<void()> handler) { return false; }
    // The visible rectangle of the view; empty means "use the root node's own size".
    virtual QRectF view_rect() { return {}; }
    // The server clock correction from a latency reply.
    virtual void note_server_now(const engine::Var& now, double trip_seconds, bool smooth) {}
};

// The map drawer: created with the root node, draws the map and its backdrop.
class MapDrawHooks {
public:
    virtual ~MapDrawHooks() = default;
    virtual void create(RootCore& root) {}
    virtual void draw_map(QPainter& painter) {}
    virtual void draw_back(QPainter& painter) {}
    virtual void mount_stars() {}
    virtual void drift_stars() {}
    // The snapshot's share of the back layer: its key, asking for a repaint when it changed.
    virtual QString sync_back() { return {}; }
    // On the main thread before each paint of the map: what the drawing reads of the root.
    virtual void prepare() {}
    // What the next frame must repaint, in the root node's coordinates: none for all of it,
    // an empty region for nothing (asked once a tick). Ambient animation under hidden (the
    // parts of the map under other widgets) may wait.
    virtual std::optional<QRegion> damage(const QRegion& hidden) { return std::nullopt; }
};

class DockBarHooks {
public:
    virtual ~DockBarHooks() = default;
    virtual void create(RootCore& root) {}
};

// Camera motion each frame: key panning, glide, zoom easing, following travel.
class CameraHooks {
public:
    virtual ~CameraHooks() = default;
    virtual void tick(double delta) {}
};

// The map pointer and the touch input.
class InputHooks {
public:
    virtual ~InputHooks() = default;
    // Creates the map pointer with its clicked and panned wiring.
    virtual void create_pointer(RootCore& root) {}
    virtual bool has_pointer() { return false; }
    virtual void set_pointer_key_down(bool down) {}
    virtual void poll_pointer(bool drag_button_down) {}
    virtual bool drag_button_down() { return false; }
    virtual bool typing() { return false; }
    virtual void build_touch(RootCore& root) {}
    virtual bool has_touch() { return false; }
    virtual void poll_touch() {}
    virtual void sync_touch_strip() {}
    // The mouse pointer in the root node's coordinates; none when unknown.
    virtual std::optional<QPointF> mouse_in_view() { return std::nullopt; }
};

class KeyMapHooks {
public:
    virtual ~KeyMapHooks() = default;
    // Resets the bindings and loads the player's from the settings file.
    virtual void setup(const QString& settings_path) {}
    virtual int version() { return 0; }
    virtual bool drag_key_down() { return false; }
    virtual void refresh_key_labels() {}
    // The key bound to an action as shown to the player; empty when unbound.
    virtual QString label(const QString& action) { return {}; }
};

// The sound and music players (playing sounds and the cue watchers go through the session's
// hooks).
class SoundHooks {
public:
    virtual ~SoundHooks() = default;
    // Creates the sound player (with its radio captions) and the music player.
    virtual void create_sfx(RootCore& root) {}
    virtual void create_music(RootCore& root) {}
    virtual void sync_music() {}
    // The sound node exists.
    virtual bool has_sfx() const { return false; }
    // Plays a cue on the sound node; a place with x below 0 is no place.
    virtual void play(const QString& name, double pitch = 1.0, double trim_db = 0.0, QPointF place = {-1.0, -1.0}) {}
    // The radio says a voice line.
    virtual void say(const QString& name) {}
    // A chat line from another pilot arrived: the snapshot audio watchers pick "chat" or
    // "chat_mention" for it.
    virtual void chat_heard(const engine::Dict& snap) {}
};

// Sheets that take refusals by the refused op's prefix.
// Stash takes no refusal by prefix: it claims the ops it sent (sheet_claims).
enum class Sheet { Market, Charter, Fleets, Quests, Journal, Skills, Industry, Fitting, Stash };

// The HUD: building the interface and its per-frame pieces.
class HudHooks {
public:
    virtual ~HudHooks() = default;
    virtual void build_interface(RootCore& root) {}
    // The HUD's one-line status text.
    virtual void set_status(const QString& text) {}
    virtual bool search_open() { return false; }
    virtual void hide_search() {}
    virtual void fit_search() {}
    virtual bool fight_busy() { return false; }
    virtual void sync_clock() {}
    virtual void tick_cools() {}
    virtual bool centre_open() { return false; }
    virtual QRectF notice_rect() { return {}; }
    virtual void hide_alert_banner() {}
    virtual void tick_shell(double delta) {}
    virtual bool hint_overlay() { return false; }
    virtual void redraw_hint() {}
    // Disables the power and station buttons that must not be pressed offline.
    virtual void set_offline() {}
    // After a drop of a logged-in run: close centre sheets, show the login screen.
    virtual void back_to_login() {}
    // The snapshot fan-out, once per batch of lines that merged a `snap`.
    virtual void refresh() {}
    // Buy-all replies and refusals (true: consumed), `trace` replies, and the skill polls.
    virtual bool route_buy_all(const engine::Dict& msg) { return false; }
    virtual void on_trace_reply(const engine::Dict& msg) {}
    // An error reply while logged in: the tactical map's Shortcuts wish is no longer pending.
    virtual void tac_clear_pending() {}
    // A fit_preview reply from the server, for the fitting sheet whether it shows or not.
    virtual void show_preview(const engine::Dict& msg) {}
    virtual bool skills_pending() { return false; }
    virtual void skill_poll_sent() {}
    virtual void skill_poll_refused(const QString& op) {}
    virtual void reset_skill_polls() {}
    // A `skills` reply (the skills sheet, then the tier card), a `tier` reply (the tier card),
    // and whether the skills sheet runs skills by doing.
    virtual void skills_reply(const engine::Dict& msg) {}
    virtual void tier_reply(const engine::Dict& msg) {}
    virtual bool skills_by_doing() { return false; }
    // A balance block of a new generation arrived.
    virtual void balance_changed() {}
    // New help or gear content was stored: the help panel loads it again.
    virtual void help_reload() {}
    // A logged-in link dropped, or the server said bye.
    virtual void session_ended() {}
    // The sheet that takes the refusals of its own requests, while it shows.
    virtual bool sheet_visible(Sheet sheet) { return false; }
    virtual void sheet_refuse(Sheet sheet, const QString& reason) {}
    // Whether the sheet sent the refused op (it frees what waited for the answer).
    virtual bool sheet_claims(Sheet sheet, const QString& op) { return false; }
    // The toast stack: whether it exists, a refusal card ("! " and the reason, once while the same
    // one shows) and an alarm card ("! " and the text).
    virtual bool toast_stack() { return false; }
    virtual void refusal_toast(const QString& text) {}
    virtual void alarm_toast(const QString& text) {}
    // A voice line started: its caption shows while it plays.
    virtual void radio_said(const QString& name, const QString& caption, double seconds) {}
    // A `qline_tick` message: the quest line takes the tick, a reward shows as a card.
    virtual void qline_tick(const engine::Dict& tick) {}
    // A `blocks` message (the blocked pilots' names and the list's capacity).
    virtual void apply_blocks(const engine::Dict& msg) {}
    // The market window: whether there is one, a `market` reply for it, and a refusal of a
    // market op while it is hidden (its pending request ends; the toast says why).
    virtual bool market_exists() { return false; }
    virtual void market_apply(const engine::Dict& msg) {}
    virtual void market_refused_hidden() {}
    // The Industry sheet: an `industry` reply, whether it shows, and the workbench replies.
    virtual void industry_apply(const engine::Dict& msg) {}
    virtual bool industry_visible() { return false; }
    virtual void apply_workbench(const engine::Dict& msg) {}
    // The settings panel's account answers: a `discord_link` message, and the deletion
    // dialog's wait, state and answer.
    virtual void settings_link(const engine::Dict& msg) {}
    virtual bool settings_delete_pending() { return false; }
    virtual bool settings_delete_open() { return false; }
    virtual void settings_delete(const QString& note, bool refused) {}
    // The e-mail rows: an `email` message, a refusal of an e-mail ask, whether one waits.
    virtual void settings_email(const engine::Dict& msg) {}
    virtual void settings_email_refused(const QString& text) {}
    virtual bool settings_email_pending() { return false; }
    // The Ironman rows: an `iron` message, a refusal of `iron_make`.
    virtual void settings_iron(const engine::Dict& msg) {}
    virtual void settings_iron_refused(const QString& text) {}
    // Whether the settings panel exists, and shows.
    virtual bool settings_exists() { return false; }
    virtual bool settings_visible() { return false; }
    // The login page took this panel as one of its sheets.
    virtual void settings_login_sheet(QWidget* panel) {}
};

class TelemetryHooks {
public:
    virtual ~TelemetryHooks() = default;
    virtual void tick(double delta) {}
    virtual void note_drop(const QString& kind) {}
    // A round trip of the latency probe, in milliseconds.
    virtual void note_rtt(double ms) {}
};

class ReportHooks {
public:
    virtual ~ReportHooks() = default;
    // Keeps the report box above the soft keyboard and advances its screenshot queue.
    virtual void tick(double delta) {}
    // A new server log line, while a report's screenshot waits for its number.
    virtual void server_line(const QString& line) {}
    // The `report` and `report_shot` replies, taken before any error handling.
    virtual void reply(const engine::Dict& msg) {}
    virtual void shot_reply(const engine::Dict& msg) {}
};

// The graphics preparation waited for at start-up.
class GraphicsPrepHooks {
public:
    virtual ~GraphicsPrepHooks() = default;
    // Calls done once the preparation has finished (at once when there is nothing to do).
    virtual void prepare(RootCore& root, std::function<void()> done) { done(); }
};

class WaypointHooks {
public:
    virtual ~WaypointHooks() = default;
    virtual void tick() {}
};

// One row of the game log as the journal shows it.
struct LogRow {
    QString text;
    int count = 1;
    bool error = false;
    bool operator==(const LogRow&) const = default;
};

// The journal, the chat dock and the HUD's notices fed by the game log.
class JournalHooks {
public:
    virtual ~JournalHooks() = default;
    // Whether the interface exists (the chat dock is built).
    virtual bool ready() { return false; }
    virtual void set_log(const QList<LogRow>& rows, bool repaint) {}
    virtual void sync_journal_dot() {}
    virtual void chat_update(const engine::Dict& snap) {}
    virtual void skill_xp_notice(const QString& line) {}
    // The journal's replies (`combat_log`, `craft_history`, `leaders`, ...), by type.
    virtual void apply(const QString& kind, const engine::Dict& msg) {}
    // On `bye` and on the first snapshot of a login: one pilot's replies never show to the next.
    virtual void clear_crafts() {}
    // Every `refused` message, shown or hidden.
    virtual void take_refused(const QString& op, const QString& note) {}
};

// Server balance values, cleared at every dial.
class BalanceHooks {
public:
    virtual ~BalanceHooks() = default;
    virtual void clear() {}
};

// The set of seams of one root node; every member is present (a do-nothing part by default).
struct RootHooks {
    std::unique_ptr<KitHooks> kit = std::make_unique<KitHooks>();
    std::unique_ptr<MapDrawHooks> map_draw = std::make_unique<MapDrawHooks>();
    std::unique_ptr<DockBarHooks> dock_bar = std::make_unique<DockBarHooks>();
    std::unique_ptr<CameraHooks> camera = std::make_unique<CameraHooks>();
    std::unique_ptr<InputHooks> input = std::make_unique<InputHooks>();
    std::unique_ptr<KeyMapHooks> keymap = std::make_unique<KeyMapHooks>();
    std::unique_ptr<SoundHooks> sound = std::make_unique<SoundHooks>();
    std::unique_ptr<HudHooks> hud = std::make_unique<HudHooks>();
    std::unique_ptr<TelemetryHooks> telemetry = std::make_unique<TelemetryHooks>();
    std::unique_ptr<ReportHooks> report = std::make_unique<ReportHooks>();
    std::unique_ptr<GraphicsPrepHooks> graphics_prep = std::make_unique<GraphicsPrepHooks>();
    std::unique_ptr<WaypointHooks> waypoint = std::make_unique<WaypointHooks>();
    std::unique_ptr<JournalHooks> journal = std::make_unique<JournalHooks>();
    std::unique_ptr<BalanceHooks> balance = std::make_unique<BalanceHooks>();
};
