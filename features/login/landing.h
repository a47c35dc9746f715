#pragma once
// The login screen: the title scene with its Log in link, the login card, the login capsule
// with the link state, the news drawer and the guest age ask, laid out for desktop and phone.
// It never talks to the server: it emits what the player asks for, and the root node feeds it
// status lines, each hello, reset replies, refusals and the kept guest.

#include "engine/var.h"
#include "login/age_lock.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class AgeAsk;
class BirthPicks;
class LoginCapsule;
class LoginCard;
class LoginLink;
class NewsDrawer;
class QCheckBox;
class QLineEdit;
class RememberSwitch;
class TipLabel;
class TitleScene;

class Landing : public QWidget {
    Q_OBJECT
public:
    static constexpr double FADE_SECONDS = 0.24;
    static constexpr double RISE_PX = 8.0;
    static constexpr double ENTRANCE_END = 1.9;
    // The status line's room: a status (often the server's words) is one paragraph of at most
    // this many characters.
    static constexpr qsizetype STATUS_MAX = 300;

    // The soft keyboard and the intro player as the screen uses them; a desktop without them
    // by default.
    struct Keyboard {
        std::function<bool()> touch = [] { return false; };
        std::function<double(const QRectF&, double)> lift = [](const QRectF&, double) { return 0.0; };
        std::function<void()> hide = [] {};
    };
    struct Intro {
        std::function<bool()> wanted = [] { return false; };
        std::function<void()> start = [] {};
        std::function<bool()> running = [] { return false; };
        std::function<void()> skip = [] {};
    };

    // web: the browser's wording and bridge; no Quit button.
    explicit Landing(QWidget* parent = nullptr, bool web = false);
    ~Landing() override;

    Keyboard keyboard;
    Intro intro;

    // Fields the root node reads or sets (owned by the card).
    QLineEdit* server_edit = nullptr;
    QLineEdit* name_edit = nullptr;
    QLineEdit* pass_edit = nullptr;
    QLineEdit* email_edit = nullptr;
    QCheckBox* signup_check = nullptr;
    RememberSwitch* remember_check = nullptr;
    TipLabel* status = nullptr;
    engine::Dict guest_birth;

    // ---- the root node's calls ----
    void build(const QString& client_version, int protocol, const QString& address, const QString& account,
               const QString& password);
    void set_status(const QString& text, bool bad = false, bool open = false);
    void set_server(const engine::Dict& hello);
    void set_guest(const QString& guest_name);
    void set_signup(bool on);
    void set_forgot(const QString& step);
    void apply_reset(const engine::Dict& reply);
    void reset_refused(const QString& text);
    engine::Dict birth(bool guest) const;
    void age_refused();
    bool age_locked() const;
    bool back_step();
    void cover_with_sheet(QWidget* panel);
    void reload_notes();
    void play_entrance();
    void skip_entrance();
    // The per-frame work (connected to the frame loop).
    void tick(double delta);

    // ---- class-level ----
    static QString busy_phase(const QString& line);
    static bool is_older(const QString& a, const QString& b);
    static QString offline_summary(const QString& status_text);

    // ---- state, for the root node's layers and the checks ----
    bool card_open() const { return card_open_; }
    bool asked() const { return asked_; }
    bool card_shown() const;
    bool drawer_open() const;
    bool online() const { return online_; }
    bool link_lost() const { return link_lost_; }
    bool full() const { return full_; }
    QString phase() const { return phase_; }
    QString online_address() const { return online_address_; }
    QString status_text() const { return status_text_; }
    bool status_bad() const { return status_bad_; }
    bool covered() const { return covered_; }
    double entrance_time() const { return entrance_t_; }
    bool sheet_showing() const;
    void open_card(bool asked);
    void close_card();
    void open_drawer(bool open);
    // Runs the queued layout pass now (the checks and screenshots use it).
    void lay_out();
    void queue_layout();
    QRectF card_rest_rect() const { return card_rest_; }

    LoginCard* card() const { return card_; }
    TitleScene* scene() const { return scene_; }
    LoginLink* login_link() const { return link_; }
    LoginCapsule* capsule() const { return capsule_; }
    NewsDrawer* drawer() const { return drawer_; }
    AgeAsk* age_ask() const { return age_ask_; }

Q_SIGNALS:
    void login_asked();
    void guest_asked();
    void reset_asked(const engine::Dict& op);
    void help_asked();
    void settings_asked();
    void quit_asked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void set_link(bool on);
    void apply_phase(const QString& phase);
    void eval_head();
    void on_guest_pressed();
    void sync_card_visibility(bool animate);
    void apply_fade();
    void place_card();
    void apply_entrance();
    void eval_cover();
    void step_lift();
    bool handle_key(QKeyEvent* event);
    QString link_tooltip_online() const;
    QString busy_tooltip() const;

    bool web_ = false;
    QString version_;
    bool built_ = false;
    bool card_open_ = false;
    bool asked_ = false;
    QString status_text_;
    bool status_bad_ = false;
    QString phase_;
    bool online_ = false;
    bool link_lost_ = false;
    bool full_ = false;
    QString full_text_;
    QString online_address_;
    QString pilots_text_;
    bool pilots_known_ = false;
    qint64 pilots_ = 0;
    bool covered_ = false;
    bool layout_queued_ = false;

    // Card fade: opacity now and where it runs.
    double fade_ = 0.0;
    double fade_target_ = 0.0;
    double lift_ = 0.0;
    QRectF card_rest_;
    bool phone_ = false;
    bool fitted_ = false;

    // Entrance.
    double entrance_t_ = 0.0;
    bool entrance_running_ = false;
    bool entrance_done_ = false;

    AgeLock age_lock_;
    QList<QPointer<QWidget>> own_;
    QList<QPointer<QWidget>> sheets_;

    TitleScene* scene_ = nullptr;
    LoginLink* link_ = nullptr;
    LoginCard* card_ = nullptr;
    LoginCapsule* capsule_ = nullptr;
    NewsDrawer* drawer_ = nullptr;
    AgeAsk* age_ask_ = nullptr;
};
