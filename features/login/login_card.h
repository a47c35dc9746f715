#pragma once
// The login card: log in, create an account, or reset a password in two steps, plus the guest
// button and the birth picks. It checks only what it must, then asks through signals; the
// server's refusals come back as status lines. The login screen owns its status line.

#include "engine/var.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class AgeLock;
class BirthPicks;
class QCheckBox;
class QGridLayout;
class QLineEdit;
class RememberSwitch;
class SurfaceBox;
class TipButton;
class TipLabel;

class LoginCard : public QWidget {
    Q_OBJECT
public:
    enum class Mode { Login, Signup, ResetName, ResetCode };

    static constexpr qint64 RESET_LAPSE_MS = 20000;
    static inline const QString TAGLINE = QStringLiteral("Space is shared. Territory is earned. Bring your crew.");
    static inline const QString NO_NAME = QStringLiteral("Type your pilot name first.");
    static inline const QString NO_CODE = QStringLiteral("Type the code from the email first.");
    static inline const QString NO_ANSWER = QStringLiteral("No answer from the server. Check that you are online, then try again.");
    static inline const QString NO_BIRTH = QStringLiteral("Pick your birth month and year to create an account.");

    explicit LoginCard(QWidget* parent = nullptr);
    ~LoginCard() override;

    // Fields the root node reads and sets.
    QLineEdit* server_edit;
    QLineEdit* name_edit;
    QLineEdit* pass_edit;
    QLineEdit* email_edit;
    QLineEdit* code_edit;
    QLineEdit* new_pass_edit;
    QCheckBox* signup_check;
    RememberSwitch* remember_check;
    BirthPicks* birth_picks;
    // The head slot's pieces (the login screen decides which show).
    TipLabel* title_label;
    QWidget* busy_line;
    TipLabel* busy_label;
    QWidget* busy_bar;
    TipLabel* status_label;
    TipLabel* offline_summary;

    // What the card asks of its screen.
    std::function<QString()> online_address = [] { return QString(); };
    // Whether a typed field names another server than the one in use. The root node sets the
    // session's own comparison, so the card and the session never disagree; unset, the field is
    // compared with the online address.
    std::function<bool(const QString& field)> moves_server;
    AgeLock* age_lock = nullptr;
    std::function<void()> hide_keyboard = [] {};
    std::function<bool()> keyboard_touch = [] { return false; };

    Mode mode() const;
    QString forgot_step() const { return forgot_step_; }
    bool reset_pending() const { return reset_pending_; }
    bool signup() const;
    void set_signup(bool on);
    // The card glass's blur: its level and its spread in pixels (the glass's own at rest; the
    // fade scales them). Drawn as the frost along the card's inner edge.
    static constexpr double BLUR_LEVEL = 3.5;
    static constexpr double BLUR_SPREAD = 7.0;
    void set_blur(double level, double spread);
    double blur_level() const { return blur_level_; }
    double blur_spread() const { return blur_spread_; }
    void set_forgot(const QString& step);
    void apply_reset(const engine::Dict& reply);
    void reset_refused(const QString& text);
    // Refuses a reset left without answer for more than 20 s (checked every frame).
    void check_reset_lapse();
    // The primary press or Enter in a field.
    void submit();
    void set_guest(const QString& guest_name);
    QString guest_name() const { return guest_name_; }

    // The server row.
    bool server_shown() const { return server_shown_; }
    void set_server_shown(bool shown, bool focus = true);
    // The last field of the mode (Shift+Tab from the server toggle).
    QLineEdit* last_field() const;

    // Layout: tightness, phone arrangement and phone sign-up rows.
    void arrange(double tight, bool phone, bool signup_rows);
    bool phone() const { return phone_; }
    bool signup_rows() const { return signup_rows_; }
    // Busy look: the primary button wears the quiet look while a waiting phase runs.
    void set_busy_look(bool quiet);
    bool busy_look() const { return busy_look_; }

    // Controls, for the screen and the checks.
    TipButton* primary_button() const;
    TipButton* swap_button() const { return swap_; }
    TipButton* guest_button() const { return guest_; }
    TipButton* forgot_button() const { return forgot_; }
    TipButton* close_button() const { return close_; }
    TipButton* server_toggle() const { return server_toggle_; }
    QWidget* head_slot() const { return head_; }
    // The height of the close button's row (the phone head rule compares with it).
    int close_row_h() const;

Q_SIGNALS:
    void login_asked();
    void reset_asked(const engine::Dict& op);
    void guest_pressed();
    void close_pressed();
    // A status line from the card itself (warnings are marked by the screen).
    void status_wanted(const QString& text, bool bad);
    void status_clear();
    void server_row_changed(bool shown);
    void server_edited(const QString& text);
    void name_edited(const QString& text);
    void layout_wanted();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double blur_level_ = BLUR_LEVEL;
    double blur_spread_ = BLUR_SPREAD;
    void sync_mode();
    void rebuild();
    void sync_tab_order();
    void sync_server_toggle();
    void sync_primary();
    void refuse_reset(const QString& text);
    QLineEdit* make_field(const QString& hint, const QString& tip, bool masked);
    TipLabel* make_label(const QString& text);

    QString forgot_step_;
    bool reset_pending_ = false;
    qint64 reset_sent_ms_ = 0;
    QString guest_name_;
    bool server_shown_ = false;
    QString server_hidden_text_;
    double tight_ = 0.0;
    bool phone_ = false;
    bool signup_rows_ = false;
    bool busy_look_ = false;

    TipButton* primary_;
    TipButton* primary_quiet_;
    TipButton* swap_;
    TipButton* guest_;
    TipButton* forgot_;
    TipButton* close_;
    TipButton* server_toggle_;
    QWidget* head_;
    TipLabel* server_label_;
    TipLabel* name_label_;
    TipLabel* pass_label_;
    TipLabel* email_label_;
    TipLabel* code_label_;
    TipLabel* new_pass_label_;
    std::shared_ptr<SurfaceBox> glass_;
};
