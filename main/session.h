#pragma once
// Session family of the root node: reading and routing server lines, the snapshot merge of
// each `snap`, the send gate, and the login, sign-up, guest and re-login steps.

#include "engine/var.h"
#include "main/session_hooks.h"

#include <QString>
#include <QStringList>

#include <memory>

class Root;
class Transport;

class Session {
public:
    explicit Session(Root& root);
    virtual ~Session();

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
    // Routes one parsed message; false when the message ends the batch.
    bool route(const engine::Dict& msg);
    // Spreads a fresh snapshot over the interface (once per batch that merged a `snap`).
    void fan_out();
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
    bool _hold_quiet_login();
    void on_hello(const engine::Dict& msg);
    void on_bye(const engine::Dict& msg);
    void on_remember(const engine::Dict& msg);

    // True when version a is older than b; only the part before the first "-" counts.
    static bool is_older(const QString& a, const QString& b);
    // The address the session compares the server field with: "host:port".
    QString current_address() const;

    // Session state beyond the flags on the root node.
    bool guest_new = false;
    bool remember_sent = false;
    bool token_login_sent = false;
    bool guest_token_sent = false;
    bool update_noted = false;
    engine::Dict last_login_op;
    engine::Dict held_login_op;
    QString login_retry_address;
    LoginFields login_retry_fields;
    bool login_retry_kept = false;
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

protected:
    void print(const QString& line);
    void handle_error(const engine::Dict& msg);
    void on_market(const engine::Dict& msg);

    // What the session asks of the connection family.
    bool same_address_as(const QString& field) const;
    void take_address(const QString& field);
    void note_error(const QString& text);
    void note_local(const QString& text);
    void mark_log_error(const QString& text, bool add);

    Root& root_;
    std::unique_ptr<LoginScreenHooks> landing_;
    std::unique_ptr<SignInStore> sign_in_;
    std::unique_ptr<SessionHooks> hooks_;

    // Accumulators of one _read call.
    struct Batch {
        bool fresh = false;
        int jobs_done = 0;
        engine::Dict losses;
        bool loss_receipt = false;
    } batch_;
};
