#pragma once
// Session family of the root node: reading and routing server lines, the snapshot merge of
// each `snap`, the send gate, and the login, sign-up, guest and re-login steps.

#include "engine/settings.h"
#include "engine/var.h"
#include "login/guest_save.h"
#include "main/session/session_hooks.h"
#include "main/session/session_state.h"
#include "main/session/telemetry.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class RootCore;
struct ConnectionState;
class Transport;
class LogoutAsk;

class Session {
public:
    explicit Session(RootCore& root);
    virtual ~Session();

    // The family's state; the connection family reads and writes it too.
    SessionState state;

    // The parts the session hands to; do-nothing ones until they are set.
    LoginScreenHooks& landing() { return *landing_; }
    SignInStore& sign_in() { return *sign_in_; }
    SessionHooks& hooks() { return *hooks_; }
    void set_landing(std::unique_ptr<LoginScreenHooks> landing);
    void set_sign_in(std::unique_ptr<SignInStore> store);
    void set_hooks(std::unique_ptr<SessionHooks> hooks);

    // ---- reading ----
    // Reads and routes the lines that arrived since the last call; only while the link is up.
    void _read();
    // Spreads a fresh snapshot over the interface (once per batch that merged a `snap`).
    void fan_out();

    // ---- routing (session_route.cpp) ----
    // Routes one parsed message by its kind (its type, or its op for a reply known by it) to
    // one handler of the routing table; false when the message ends the batch (`full`,
    // `account_deleted`, `bye`).
    bool route(const engine::Dict& msg);
    // Refusal routing: the visible sheet that owns the op's prefix, else a "! " toast.
    void _toast_refusal(const QString& reason, const QString& op);
    // The sheet that takes a refusal of op while visible (first match in sheet order).
    bool _sheet_refuse(const QString& reason, const QString& op);

    // ---- snapshot ----
    void on_snap(const engine::Dict& msg);
    // Rows of a stub list resolved against the previous rows; asks for `full` when broken.
    engine::Array _merge_stubs(const engine::Array& rows, const engine::Var& old_rows);
    // A stub without a previous row: the protocol line once per run, `full` at most once a second.
    void _stub_miss();

    // ---- sending ----
    // The send gate. The map may gain `queue` (an order sent with Shift held).
    bool _send(engine::Dict& op);
    bool _send(const engine::Dict& op);
    static bool allowed_before_session(const QString& op);

    // ---- login ----
    struct LoginFields {
        QString name;
        QString password;
        bool signup = false;
        bool remember = false;
        bool operator==(const LoginFields& o) const {
            return name == o.name && password == o.password && signup == o.signup && remember == o.remember;
        }
    };
    void _hello_on(Transport* link);
    void _tick_login();
    void _on_login(bool automatic);
    void _on_guest();
    void _on_reset_asked(const engine::Dict& op);
    engine::Dict _login_op(bool signing);
    engine::Dict _next_login_op(bool signing);
    LoginFields _login_fields() const;
    void _clear_login_retry();
    bool _login_socket_drop(const QString& stalled);
    // A login in flight that a break left without an answer: a login or guest request is held
    // to go out again unchanged on the next link; a sign-up is never resent, the player is asked
    // to press again. Called by every break (drop, broken stream, server full).
    void _hold_login_press();
    bool _hold_quiet_login();
    // The HUD layer follows the login screen: while it shows, no HUD control takes the pointer.
    void _bind_login_hud_hover(QWidget* hud_layer);
    void _sync_login_hud_hover();
    // A panel lifted over the login screen covers it as a sheet.
    void _prepare_login_sheet(QWidget* panel);
    // The live content requests it asks for, then the server greeting and the update note.
    void on_hello(const engine::Dict& msg);
    void on_bye(const engine::Dict& msg);
    void on_remember(const engine::Dict& msg);

    // The address the session compares the server field with: "host:port".
    QString current_address() const;
    // Whether the login screen's server field names another server than the current address
    // (engine::ServerAddress::moves); the login card asks the same.
    bool moves_to(const QString& field) const;

    // Login bookkeeping.
    bool guest_new = false;
    bool remember_sent = false;
    bool token_login_sent = false;
    bool guest_token_sent = false;
    bool update_noted = false;
    engine::Dict last_login_op;
    engine::Dict held_login_op;
    QString login_retry_address;
    LoginFields login_retry_fields;
    // The website named by the update note when the hello gives no update_url.
    QString website = QStringLiteral("https://corvan.space");

    // Stub bookkeeping: the protocol line is printed once per run; `full` at most once a second.
    static constexpr qint64 STUB_FULL_GAP_MS = 1000;
    bool stub_line_printed = false;
    qint64 last_full_ms = -1;
    // Set by `bye`: the next snapshot starts from an empty one.
    bool snap_stale = false;

    // Lines printed for diagnosis ("NET ..."); kept for checks, never holding a secret.
    QStringList printed;

    // ---- leaving: logout and account deletion (session_exit.cpp) ----
    static QString logout_warning(int out, int seconds);
    void _log_out_asked();
    void _ask_logout(int out, int seconds);
    bool _logout_forgets() const;
    void _log_out();
    void _forget_deleted(const QString& pilot);
    void _on_account_deleted(const QString& pilot);
    // Destroys this root node with everything it owns and builds a new one in the same window;
    // set by the scene host. Asked at most once per root node.
    std::function<void()> reload_scene;
    void ask_reload();
    bool reload_asked() const { return reload_asked_; }
    LogoutAsk* logout_ask() const { return logout_ask_.get(); }

    // ---- guest save and nudges (session_guest.cpp) ----
    static inline const QStringList GUEST_GRADES{QStringLiteral("Rare"), QStringLiteral("Legendary"),
                                                 QStringLiteral("Ultimate")};
    static QString guest_nudge_text(const QString& kind);
    void _open_guest_save();
    void _on_saved_pilot(const QString& pilot);
    void _sync_guest();
    void _guest_due(const QString& kind);
    bool _guest_nudged(const QString& kind) const;
    void _offer_guest_nudge();
    // The nudge card, made when the interface is built.
    void set_nudge(GuestNudge* nudge);
    GuestNudge* nudge() const { return nudge_.data(); }
    GuestSave* guest_save() const { return guest_save_.data(); }
    QStringList guest_due;
    struct GuestSeen {
        bool have = false;
        bool core_open = false;
        int rare = 0;
        int ships = 0;
        double top_class = 0.0;
    } guest_seen;
    bool guest_chip = false;
    // A new-guest request is out: only then may a guest `remember` token be kept.
    bool guest_new_sent = false;

    // ---- telemetry (session_telemetry.cpp) ----
    Telemetry tel;
    // The settings panel's "Share usage data", read once at start.
    static inline const engine::Setting<bool> SHARE_USAGE{"settings", "share_usage", true};
    static inline const QStringList TEL_PANELS{"journal", "market", "fitting", "help", "fleets", "charter",
                                               "industry", "settings", "menu", "merchant", "skills"};
    void _tel_tick(double delta);
    void _on_share_usage(bool on);
    void _on_play_stats(bool on);
    bool _play_stats_open() const;
    // The properties of the device for a performance event.
    engine::Dict device_props() const;

    // ---- music (session_telemetry.cpp) ----
    void _sync_music();
    engine::Dict _hostiles_here() const;

protected:
    void print(const QString& line);
    void handle_error(const engine::Dict& msg);

    // ---- handlers of the routing table, one per message kind (session_route.cpp) ----
    void on_full(const engine::Dict& msg);
    void on_report(const engine::Dict& msg);
    void on_report_shot(const engine::Dict& msg);
    void on_saved_pilot(const engine::Dict& msg);
    void on_account_deleted(const engine::Dict& msg);
    void on_buy_all(const engine::Dict& msg);
    // `iron`, and an error reply of `iron_make`.
    void on_iron(const engine::Dict& msg);
    void on_reset(const engine::Dict& msg);
    void on_email(const engine::Dict& msg);
    // Any other reply with an `error`: reset and e-mail refusals, else the error road.
    void on_error_reply(const engine::Dict& msg);
    void on_market(const engine::Dict& msg);
    void on_industry(const engine::Dict& msg);
    // `workbench`, `workbench_quote` and `workbench_candidate`.
    void on_workbench(const engine::Dict& msg);
    // `combat_log`, `craft_history`, `leaders`, `collection` and `hiscores`.
    void on_journal_view(const engine::Dict& msg);
    void on_tier(const engine::Dict& msg);
    void on_skills(const engine::Dict& msg);
    void on_refused(const engine::Dict& msg);
    void on_qline_tick(const engine::Dict& msg);
    void on_trace(const engine::Dict& msg);
    void on_fit_preview(const engine::Dict& msg);
    void on_tel_opt(const engine::Dict& msg);
    void on_blocks(const engine::Dict& msg);
    void on_discord_link(const engine::Dict& msg);
    void on_latency(const engine::Dict& msg);
    // Asks for each live content kind whose version differs from the one held.
    void on_content_versions(const engine::Dict& msg);
    void on_content(const engine::Dict& msg);

    // What the session asks of the connection family.
    ConnectionState& connection_state() const;
    void take_address(const QString& field);
    void note_error(const QString& text);
    void note_local(const QString& text);
    void mark_log_error(const QString& text, bool add);

    RootCore& root_;
    QPointer<GuestSave> guest_save_;
    QPointer<GuestNudge> nudge_;
    std::unique_ptr<LogoutAsk> logout_ask_;
    bool reload_asked_ = false;
    bool tel_panels_fixed_ = false;
    QPointer<QWidget> hud_layer_;
    std::unique_ptr<QObject> hover_watch_;
    std::unique_ptr<LoginScreenHooks> landing_;
    std::unique_ptr<SignInStore> sign_in_;
    std::unique_ptr<SessionHooks> hooks_;

    // Accumulators of one _read call.
    struct Batch {
        bool fresh = false;
        int jobs_done = 0;
        engine::Dict losses;
        bool loss_receipt = false;
        // Set by the handler of a message that ends the batch.
        bool ended = false;
    } batch_;
};
