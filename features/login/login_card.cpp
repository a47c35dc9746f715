/*
 * Builds the login card and runs its four modes: log in, sign up, ask for a reset code, set a new
 * password. The mode is not stored; mode() derives it from the reset step and a hidden check box,
 * and a change of either has to be followed by sync_mode(), which refreshes texts, layout and tab
 * order and then asks the owner for a new layout. rebuild() makes the card's layout afresh from
 * the mode, the server row's state and the geometry given to arrange(). Nothing here talks to the
 * server: submit() checks the input and emits login_asked or reset_asked, and the answer to a
 * reset comes back through apply_reset() or reset_refused().
 */
#include "login/login_card.h"

#include "engine/frame_loop.h"
#include "engine/server_address.h"
#include "login/age_lock.h"
#include "login/birth_picks.h"
#include "login/login_layout.h"
#include "kit/palette.h"
#include "login/remember_switch.h"
#include "kit/surface_box.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/platform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Gives the primary buttons their capitals; their tooltips are built from the mixed-case wording.
QString spaced(const QString& text) { return text.toUpper(); }

// A quiet button without a frame that lights faintly on hover.
void frameless(TipButton* b) {
    // The three boxes share the margins 10 and 2, so a change of state swaps the fill and leaves
    // the text where it is.
    auto clear = Kit::surface(QColor(0, 0, 0, 0), QColor(0, 0, 0, 0), Kit::CONTROL_RADIUS);
    clear->margins(10, 2);
    auto lit = Kit::surface(Pal::alpha(Pal::PEARL, 0.06), QColor(0, 0, 0, 0), Kit::CONTROL_RADIUS);
    lit->margins(10, 2);
    auto down = Kit::surface(Pal::alpha(Pal::PEARL, 0.10), QColor(0, 0, 0, 0), Kit::CONTROL_RADIUS);
    down->margins(10, 2);
    b->set_box("normal", clear);
    b->set_box("disabled", clear);
    b->set_box("focus", clear);
    b->set_box("hover", lit);
    b->set_box("pressed", down);
    b->set_box("hover_pressed", down);
    b->set_text_colour("normal", Pal::INK_200);
    b->set_text_colour("hover", Pal::PEARL);
}

// The busy line's bar: indeterminate while running, standing at 35 % under reduced motion.
class BusyBar : public QWidget {
public:
    // At 96 px wide, the moving part is 96 * 0.35 = 33.6 px.
    explicit BusyBar(QWidget* parent) : QWidget(parent) { setFixedSize(96, 4); }

protected:
    // The bar drives itself: a moving frame ends with update(), which queues the next one, so no
    // timer is needed. Under reduced motion the early return skips that call and the bar stands
    // still.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Pal::alpha(Pal::PEARL, 0.14));
        if (Kit::reduce_motion) {
            p.fillRect(QRectF(0, 0, width() * 0.35, height()), QColor(Pal::PEARL));
            return;
        }
        // One sweep lasts 1.4 s and t runs from 0 up to 1. At 2100 ms the remainder is 0.7 s, so t
        // is 0.5 and x is -33.6 + 129.6 * 0.5 = 31.2. At t = 0 the part lies wholly left of the
        // bar, and near 1 it has left on the right, so the jump back is not seen.
        const double t = std::fmod(double(engine::now_msec()) / 1000.0, 1.4) / 1.4;
        const double w = width() * 0.35;
        const double x = -w + (width() + w) * t;
        p.fillRect(QRectF(x, 0, w, height()).intersected(QRectF(rect())), QColor(Pal::PEARL));
        update();
    }
};

}  // namespace

// Creates the controls once, as children of the card, which therefore deletes them. Apart from the
// contents of the head slot nothing is placed here; the sync_mode() call at the end makes the
// first layout.
LoginCard::LoginCard(QWidget* parent) : QWidget(parent) {
    setObjectName("LoginCard");
    glass_ = Kit::glass_box(Kit::FRAME_RADIUS, true);

    // Head slot.
    head_ = new QWidget(this);
    // The head slot has a layout of its own. rebuild() deletes the card's layout only, so the
    // title, busy line, status and offline summary keep their arrangement.
    auto* head_box = KitBoxes::column(head_, 6);
    title_label = Kit::label(TAGLINE, Pal::HEAD_PX, head_);
    title_label->setWordWrap(true);
    // Plain text keeps a label from detecting markup in its text and rendering it; the status and
    // offline labels below are set the same way.
    title_label->setTextFormat(Qt::PlainText);
    head_box->addWidget(title_label);
    busy_line = new QWidget(head_);
    auto* busy_row = KitBoxes::row(busy_line, 10);
    busy_label = Kit::caps(QString(), busy_line, Pal::PEARL);
    busy_row->addWidget(busy_label);
    busy_bar = new BusyBar(busy_line);
    busy_row->addWidget(busy_bar, 0, Qt::AlignVCenter);
    busy_row->addStretch(1);
    busy_line->hide();
    head_box->addWidget(busy_line);
    status_label = Kit::label(QString(), Pal::BODY_PX, head_);
    status_label->setWordWrap(true);
    status_label->setTextFormat(Qt::PlainText);
    status_label->hide();
    head_box->addWidget(status_label);
    offline_summary = Kit::label(QString(), Pal::BODY_PX, head_);
    offline_summary->setTextFormat(Qt::PlainText);
    offline_summary->hide();
    head_box->addWidget(offline_summary);

    close_ = Kit::button(QString(), Kit::tip("Close", "returns to the start screen.", "Esc"), "quiet", this, "x");
    // Without a focus policy, a click on the button leaves the keyboard focus in the field being
    // typed in.
    close_->setFocusPolicy(Qt::NoFocus);
    connect(close_, &QAbstractButton::clicked, this, &LoginCard::close_pressed);

    // Fields.
    server_label_ = make_label(QStringLiteral("Server"));
    server_edit = make_field(QStringLiteral("Address, for example 203.0.113.5:9770"),
                             Kit::tip("Server", "the address from the playtest guide; it is remembered after a login."), false);
    name_label_ = make_label(QStringLiteral("Pilot name"));
    name_edit = make_field(QString(), Kit::tip("Pilot name", "the name you log in with; a new pilot picks 3 to 16 letters, digits, - or _."), false);
    pass_label_ = make_label(QStringLiteral("Password"));
    pass_edit = make_field(QString(), Kit::tip("Password", "your account password; it is hidden as you type and never saved."), true);
    email_label_ = make_label(QStringLiteral("Email"));
    email_edit = make_field(QStringLiteral("Optional"),
                            Kit::tip("Email", "optional: a verified email unlocks trading and charters and can reset a lost password; you can add one later in Settings."),
                            false);
    code_label_ = make_label(QStringLiteral("Code"));
    code_edit = make_field(QStringLiteral("From the email"), Kit::tip("Code", "the code in the reset email sent to this pilot's verified email."), false);
    new_pass_label_ = make_label(QStringLiteral("Password"));
    new_pass_edit = make_field(QStringLiteral("New password"),
                               Kit::tip("New password", "the password you log in with from now on; it is hidden as you type and never saved."), true);
    // The on-screen keyboard each field asks for: a web address, an e-mail, a number.
    server_edit->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
    email_edit->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
    code_edit->setInputMethodHints(Qt::ImhDigitsOnly);
    // textEdited fires for the player's typing but not for setText(), so the name that
    // apply_reset() fills in does not raise name_edited.
    connect(server_edit, &QLineEdit::textEdited, this, &LoginCard::server_edited);
    connect(name_edit, &QLineEdit::textEdited, this, &LoginCard::name_edited);

    // Not a visible control: it holds the sign-up flag that signup() reads. rebuild() does not
    // place it, so it stays hidden.
    signup_check = new QCheckBox(this);
    signup_check->hide();
    remember_check = new RememberSwitch(this);
    birth_picks = new BirthPicks(this);

    // Buttons.
    primary_ = Kit::button(QString(), QString(), "primary", this);
    // The quiet twin of the primary button. Both carry the same text, state and action; rebuild()
    // places the one primary_button() names and hides the other.
    primary_quiet_ = Kit::button(QString(), QString(), "quiet", this);
    swap_ = Kit::button(QString(), QString(), "quiet", this);
    guest_ = Kit::button(QString(), QString(), "quiet", this);
    forgot_ = Kit::button(QStringLiteral("Forgot password"),
                          Kit::tip("Forgot password", "resets it with a code sent to the email this pilot verified."), "quiet", this);
    server_toggle_ = Kit::button(QString(), QString(), "quiet", this);
    for (TipButton* b : {primary_, primary_quiet_, swap_, guest_, forgot_}) b->setFocusPolicy(Qt::NoFocus);
    for (TipButton* b : {swap_, guest_, forgot_, close_}) frameless(b);
    // The server toggle is the one button here that is given keyboard focus, and sync_tab_order()
    // puts it last, after the fields.
    server_toggle_->setFocusPolicy(Qt::StrongFocus);
    for (TipButton* b : {primary_, primary_quiet_}) {
        connect(b, &QAbstractButton::clicked, this, [this] {
            hide_keyboard();
            submit();
        });
    }
    // One button leads two ways. During a reset it returns to login, and the status is cleared
    // here because set_signup(false) does not do so. Otherwise it flips between login and sign-up.
    connect(swap_, &QAbstractButton::clicked, this, [this] {
        if (!forgot_step_.isEmpty()) {
            Q_EMIT status_clear();
            set_signup(false);
        } else {
            set_signup(!signup());
        }
    });
    connect(forgot_, &QAbstractButton::clicked, this, [this] { set_forgot(QStringLiteral("name")); });
    connect(guest_, &QAbstractButton::clicked, this, &LoginCard::guest_pressed);
    connect(server_toggle_, &QAbstractButton::clicked, this, [this] { set_server_shown(!server_shown_, true); });

    // Both calls need the controls above to exist. sync_mode() comes last because rebuild() also
    // places the guest button, whose text and width are set first.
    set_guest(QString());
    sync_mode();
}

LoginCard::~LoginCard() = default;

// The 18 px inset brings the caption roughly in line with the field's text, which starts 17 px in.
TipLabel* LoginCard::make_label(const QString& text) {
    auto* label = Kit::caps(text, this, Pal::INK_300);
    label->setContentsMargins(18, 0, 0, 0);
    return label;
}

// Return in a field takes the same path as a press of the primary button, so the checks in
// submit() hold for both. Input past 256 characters is cut off by the field.
QLineEdit* LoginCard::make_field(const QString& hint, const QString& tip, bool masked) {
    auto* edit = new QLineEdit(this);
    edit->setPlaceholderText(hint);
    edit->setToolTip(tip);
    edit->setFont(Kit::sized(Kit::body_font(), Pal::BODY_PX + 1));
    // The text starts 17 px in, past the field's frame.
    edit->setTextMargins(15, 0, 15, 0);
    if (masked) edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(256);
    connect(edit, &QLineEdit::returnPressed, this, [this] {
        hide_keyboard();
        submit();
    });
    return edit;
}

// ---------------------------------------------------------------- modes

bool LoginCard::signup() const { return signup_check->isChecked(); }

// The reset step outranks the check box: with the step "name" the mode is ResetName even if the
// box is ticked. An empty step leaves the choice to the box.
LoginCard::Mode LoginCard::mode() const {
    if (forgot_step_ == QLatin1String("name")) return Mode::ResetName;
    if (forgot_step_ == QLatin1String("code")) return Mode::ResetCode;
    return signup() ? Mode::Signup : Mode::Login;
}

// Leaves a reset as well, whichever way the flag goes: the step is emptied and a pending request
// is no longer waited for, so check_reset_lapse() will not report it later. The status is cleared
// on entering sign-up only, which lets a message survive the return to login.
void LoginCard::set_signup(bool on) {
    signup_check->setChecked(on);
    forgot_step_.clear();
    reset_pending_ = false;
    if (on) Q_EMIT status_clear();
    sync_mode();
}

// An empty step means back to login. The status is cleared when the reset is entered from outside,
// not when one step follows another, so a message about the running reset stays up.
void LoginCard::set_forgot(const QString& step) {
    if (step.isEmpty()) {
        set_signup(false);
        return;
    }
    signup_check->setChecked(false);
    if (forgot_step_.isEmpty()) Q_EMIT status_clear();
    forgot_step_ = step;
    reset_pending_ = false;
    sync_mode();
}

// An empty name offers a new guest, any other name the guest kept on this device. The text has to
// be set before the width below is measured from it.
void LoginCard::set_guest(const QString& guest_name) {
    guest_name_ = guest_name;
    if (guest_name.isEmpty()) {
        guest_->setText(QStringLiteral("Play as guest"));
        guest_->setToolTip(Kit::tip("Play as guest", "starts at once with a made-up pilot name and no password; save the pilot later to keep it anywhere."));
    } else {
        const QString text = QStringLiteral("Continue as %1").arg(guest_name);
        guest_->setText(text);
        guest_->setToolTip(Kit::tip(text, "logs back in as the guest pilot kept on this device."));
    }
    // The name shows whole: the button is held as wide as its new text.
    Kit::tap_min(guest_, QSize(guest_->minimumSizeHint().width(), 0));
    guest_->updateGeometry();
    Q_EMIT layout_wanted();
}

// Writes to both primary buttons, so set_busy_look() can swap them without touching texts. While a
// request is pending both are disabled and the reset wording tells that it is under way.
void LoginCard::sync_primary() {
    const Mode m = mode();
    QString text, item, effect;
    switch (m) {
    case Mode::Login:
        text = QStringLiteral("Log in");
        item = QStringLiteral("Log in");
        effect = QStringLiteral("logs in with the name and password above.");
        break;
    case Mode::Signup:
        text = QStringLiteral("Create account");
        item = QStringLiteral("Create account");
        effect = QStringLiteral("creates the account with the name and password above.");
        break;
    case Mode::ResetName:
        text = reset_pending_ ? QStringLiteral("Sending...") : QStringLiteral("Send code");
        item = QStringLiteral("Send code");
        effect = reset_pending_ ? QStringLiteral("waiting for the server's answer.")
                                : QStringLiteral("mails a reset code to the email this pilot verified.");
        break;
    case Mode::ResetCode:
        text = reset_pending_ ? QStringLiteral("Setting...") : QStringLiteral("Set password");
        item = QStringLiteral("Set password");
        effect = reset_pending_ ? QStringLiteral("waiting for the server's answer.")
                                : QStringLiteral("sets the new password with the code from the email.");
        break;
    }
    for (TipButton* b : {primary_, primary_quiet_}) {
        b->setText(spaced(text));
        b->setToolTip(Kit::tip(item, effect));
        b->setEnabled(!reset_pending_);
    }
}

// The one place that brings the card in line with mode(). Texts come first, because the layout
// made in rebuild() measures them; layout_wanted goes out last, so that a listener finds the new
// layout in place.
void LoginCard::sync_mode() {
    const Mode m = mode();
    switch (m) {
    case Mode::Login: title_label->setText(TAGLINE); break;
    case Mode::Signup: title_label->setText(QStringLiteral("Create an account")); break;
    case Mode::ResetName:
    case Mode::ResetCode: title_label->setText(QStringLiteral("Reset your password")); break;
    }
    QPalette pal = title_label->palette();
    // The tagline is dimmed to 68 % on the login card; the titles of the other modes stand in full
    // pearl.
    pal.setColor(QPalette::WindowText, m == Mode::Login ? Pal::alpha(Pal::INK_200, 0.68) : QColor(Pal::PEARL));
    title_label->setPalette(pal);
    swap_->setText(m == Mode::Login ? QStringLiteral("Create account") : QStringLiteral("Back to login"));
    swap_->setToolTip(Kit::tip(swap_->text(), m == Mode::Login ? "switches this card to creating an account." : "returns to the login card."));
    sync_primary();
    rebuild();
    sync_tab_order();
    Q_EMIT layout_wanted();
}

// ---------------------------------------------------------------- submitting and resets

void LoginCard::submit() {
    // An empty step means login or sign-up: local checks may refuse, otherwise login_asked goes
    // out and the fields are read elsewhere. With a step set, the reset request is built further
    // down.
    if (forgot_step_.isEmpty()) {
        // The press moves to another server only once a hello named the address in use:
        // before it, an empty online address never counts as a move. A field that does not
        // parse names no server and never moves.
        const QString field = server_edit->text();
        const QString online = online_address();
        bool moves = false;
        if (!online.isEmpty()) {
            if (moves_server) {
                // The hook, when set, decides alone. Without it the field is compared with the
                // parsed address in use, and an address that does not parse counts as no move.
                moves = moves_server(field);
            } else {
                const bool web = Platform::is_web();
                const auto in_use = engine::ServerAddress::parse(online, engine::ServerAddress::default_port(web), web);
                moves = in_use && engine::ServerAddress::moves(field, *in_use, web);
            }
        }
        // These refusals concern sign-up alone; a login goes straight on. If no age lock is set,
        // the lock check is passed over.
        if (signup()) {
            // The lock is the device's, whatever server the field names.
            if (age_lock && age_lock->locked()) {
                Q_EMIT status_wanted(AgeLock::AGE_UNDER, true);
                return;
            }
            // The birth date is demanded only when the account is to be made on the server in use.
            // A press that moves to another server goes through without it.
            if (!moves && birth_picks->value().empty()) {
                Q_EMIT status_wanted(NO_BIRTH, true);
                return;
            }
        }
        Q_EMIT login_asked();
        return;
    }
    // Return in a field still arrives here while the buttons are disabled, so a second request has
    // to be stopped at this point.
    if (reset_pending_) return;
    const QString name = name_edit->text().trimmed();
    if (name.isEmpty()) {
        refuse_reset(NO_NAME);
        return;
    }
    engine::Dict op;
    if (forgot_step_ == QLatin1String("name")) {
        op = engine::Dict{{QStringLiteral("op"), QStringLiteral("reset_request")}, {QStringLiteral("name"), name}};
    } else {
        const QString code = code_edit->text().trimmed();
        if (code.isEmpty()) {
            refuse_reset(NO_CODE);
            return;
        }
        // Name and code are trimmed because blanks around them carry no meaning. The password goes
        // out as typed, since a blank may be part of it.
        op = engine::Dict{{QStringLiteral("op"), QStringLiteral("reset_confirm")},
                          {QStringLiteral("name"), name},
                          {QStringLiteral("code"), code},
                          {QStringLiteral("password"), new_pass_edit->text()}};
    }
    // The pending flag and the start time are set before reset_asked is emitted. A listener that
    // answers at once through apply_reset() or reset_refused() then clears the flag; set
    // afterwards, it would stay on and keep the buttons disabled.
    reset_pending_ = true;
    reset_sent_ms_ = engine::now_msec();
    sync_primary();
    hide_keyboard();
    Q_EMIT reset_asked(op);
}

// The common way out of a failed reset, whether refused here, by the server or by lapse of time.
// The step and the typed text stay, and clearing the flag before sync_primary() enables the
// buttons for another try.
void LoginCard::refuse_reset(const QString& text) {
    reset_pending_ = false;
    sync_primary();
    Q_EMIT status_wanted(text, true);
}

void LoginCard::reset_refused(const QString& text) { refuse_reset(text); }

// The step "done" ends the reset; any other value, a missing one included, leads to entering the
// code. The note is emitted after the mode change, so it is shown on the card it belongs to.
void LoginCard::apply_reset(const engine::Dict& reply) {
    reset_pending_ = false;
    const QString note = reply.get_text(QStringLiteral("note"));
    if (reply.get_text(QStringLiteral("step")) == QLatin1String("done")) {
        const QString name = reply.get_text(QStringLiteral("name"));
        if (!name.isEmpty()) name_edit->setText(name);
        // The old password, the used code and the new password are all removed, so the player logs
        // in by typing the new one.
        pass_edit->clear();
        code_edit->clear();
        new_pass_edit->clear();
        set_signup(false);
    } else {
        forgot_step_ = QStringLiteral("code");
        signup_check->setChecked(false);
        sync_mode();
    }
    Q_EMIT status_wanted(note, false);
    // The field the player types in next: the code from the email, or the new password in the
    // emptied password field under the name the reply filled in.
    if (!keyboard_touch()) {
        // After "done", set_signup(false) has emptied the step, so this picks the password field;
        // otherwise it is "code" and picks the code field.
        QLineEdit* next = forgot_step_ == QLatin1String("code") ? code_edit : pass_edit;
        // Visibility is asked relative to the card, so the test also holds while the card itself
        // is hidden.
        if (next->isVisibleTo(this)) next->setFocus(Qt::OtherFocusReason);
    }
}

// There is no timer here: the owner has to call this repeatedly for a silent server to be noticed.
// Without a pending request it does nothing.
void LoginCard::check_reset_lapse() {
    if (reset_pending_ && engine::now_msec() - reset_sent_ms_ > RESET_LAPSE_MS) refuse_reset(NO_ANSWER);
}

// ---------------------------------------------------------------- server row

void LoginCard::sync_server_toggle() {
    // The tooltip of the hidden state quotes the address as it stands at this call; a later change
    // to the field shows up only after another call.
    if (server_shown_) {
        server_toggle_->setText(QStringLiteral("Server \u2039"));
        server_toggle_->setToolTip(Kit::tip("Server", "hides the server address field."));
    } else {
        server_toggle_->setText(QStringLiteral("Server \u203A"));
        server_toggle_->setToolTip(
            Kit::tip("Server", QStringLiteral("shows the server address field (%1).").arg(server_edit->text().trimmed())));
    }
}

// The rebuild has to precede the focus change, because it makes the server field visible. On
// hiding, the focus goes to the name field, as the server field can no longer hold it.
void LoginCard::set_server_shown(bool shown, bool focus) {
    server_shown_ = shown;
    sync_server_toggle();
    rebuild();
    sync_tab_order();
    if (focus && !keyboard_touch()) (shown ? server_edit : name_edit)->setFocus(Qt::TabFocusReason);
    Q_EMIT server_row_changed(shown);
    Q_EMIT layout_wanted();
}

// Has to agree with sync_tab_order(): this is the field that stands just before the server toggle
// in each mode's chain.
QLineEdit* LoginCard::last_field() const {
    switch (mode()) {
    case Mode::ResetCode: return new_pass_edit;
    case Mode::ResetName: return name_edit;
    case Mode::Signup: return email_edit;
    case Mode::Login: break;
    }
    return pass_edit;
}

void LoginCard::sync_tab_order() {
    const Mode m = mode();
    QList<QWidget*> chain;
    if (server_shown_) chain.append(server_edit);
    chain.append(name_edit);
    switch (m) {
    case Mode::Login: chain.append(pass_edit); break;
    case Mode::Signup: chain << pass_edit << email_edit; break;
    case Mode::ResetName: break;
    case Mode::ResetCode: chain << code_edit << new_pass_edit; break;
    }
    chain.append(server_toggle_);
    // Links neighbours in pairs. Login with the server row open gives server, name, password,
    // toggle: four entries, three links. Name and toggle are present in every mode, so there is at
    // least one pair.
    for (qsizetype i = 0; i + 1 < chain.size(); ++i) QWidget::setTabOrder(chain.at(i), chain.at(i + 1));
    // Only the text fields and the server toggle take keyboard focus.
    for (QLineEdit* e : {server_edit, name_edit, pass_edit, email_edit, code_edit, new_pass_edit})
        e->setFocusPolicy(chain.contains(e) ? Qt::StrongFocus : Qt::NoFocus);
}

// ---------------------------------------------------------------- layout

void LoginCard::set_busy_look(bool quiet) {
    // Swaps which primary button is placed. Unlike a mode change it does not emit layout_wanted.
    if (busy_look_ == quiet) return;
    busy_look_ = quiet;
    rebuild();
}

TipButton* LoginCard::primary_button() const { return busy_look_ ? primary_quiet_ : primary_; }

// Follows the sizes rebuild() gives the close button, 44 px on a phone and 32 px elsewhere, unless
// its size hint is taller.
int LoginCard::close_row_h() const { return std::max(close_->sizeHint().height(), phone_ ? 44 : 32); }

// Unchanged values return early, which spares a full rebuild. No layout_wanted is emitted, so a
// listener that answers that signal by calling arrange() does not set off a loop.
void LoginCard::arrange(double tight, bool phone, bool signup_rows) {
    if (std::abs(tight - tight_) < 1e-6 && phone == phone_ && signup_rows == signup_rows_) return;
    tight_ = tight;
    phone_ = phone;
    signup_rows_ = signup_rows;
    rebuild();
}

// Deleting the layout frees its nested layouts but not the controls, which belong to the card. It
// has to go first, since a widget accepts no second layout while it has one.
void LoginCard::rebuild() {
    // The layout is made afresh from the state; the controls keep their text and focus.
    delete layout();
    const Mode m = mode();
    const bool ph = phone_;
    const bool rows = signup_rows_;
    auto gap = [this, ph, rows](const char* name) { return LoginLayout::gap(QString::fromLatin1(name), tight_, ph, rows); };
    const int field_h = LoginLayout::height("field", tight_, ph);
    const int server_h = LoginLayout::height("server", tight_, ph);
    const int primary_h = LoginLayout::height("primary", tight_, ph);
    const int quiet_h = LoginLayout::height("quiet", tight_, ph);

    // Collects the controls that get a place in this pass; the sweep at the end shows these and
    // hides the rest. A new control needs an entry here and in the list of that sweep.
    QList<QWidget*> placed;
    auto* col = KitBoxes::column(this, 0, {30, 0, 30, 0});
    col->addSpacing(gap("top"));

    // Head row.
    close_->setFixedSize(ph ? 44 : 32, ph ? 44 : 32);
    if (ph) {
        auto* head_row = new QHBoxLayout;
        head_row->setSpacing(0);
        head_row->addWidget(head_, 1);
        head_row->addSpacing(gap("close"));
        head_row->addWidget(close_, 0, Qt::AlignTop);
        col->addLayout(head_row);
    } else {
        auto* close_row = new QHBoxLayout;
        close_row->addStretch(1);
        close_row->addWidget(close_);
        // The close button stands the `close` gap from the card's edge, inside its side room.
        close_row->addSpacing(gap("close") - 30);
        col->addLayout(close_row);
        col->addWidget(head_);
    }
    placed << head_ << close_;
    col->addSpacing(gap("head"));

    // Sets the field's height, marks caption and field as placed, and returns a layout without a
    // parent, which the caller must add to another one. On a phone the caption stands beside the
    // field, elsewhere above it.
    auto field_row = [&](TipLabel* label, QLineEdit* edit, int h) -> QLayout* {
        edit->setFixedHeight(h);
        placed << label << edit;
        if (ph) {
            auto* row = new QHBoxLayout;
            row->setSpacing(0);
            label->setFixedWidth(int(LoginLayout::PHONE_LABEL_W));
            row->addWidget(label);
            row->addWidget(edit, 1);
            return row;
        }
        // Undoes the fixed width of the phone form. Without this a caption would keep that width
        // after a change from phone to the wide form.
        label->setMinimumWidth(0);
        label->setMaximumWidth(QWIDGETSIZE_MAX);
        auto* box = new QVBoxLayout;
        box->setSpacing(0);
        box->addWidget(label);
        box->addSpacing(gap("label"));
        box->addWidget(edit);
        return box;
    };

    if (server_shown_) {
        col->addLayout(field_row(server_label_, server_edit, server_h));
        col->addSpacing(gap("server"));
    }
    const bool with_pass = m == Mode::Login || m == Mode::Signup;
    // Name and password share a line only in the modes that have both; a reset takes the other
    // branch even when rows is set.
    if (rows && with_pass) {
        auto* pair = new QHBoxLayout;
        pair->setSpacing(16);
        pair->addLayout(field_row(name_label_, name_edit, field_h), 1);
        pair->addLayout(field_row(pass_label_, pass_edit, field_h), 1);
        col->addLayout(pair);
    } else {
        col->addLayout(field_row(name_label_, name_edit, field_h));
        // Asking for a code shows the name alone, so no gap follows. In the code step this gap
        // separates the name from the code field added further down.
        if (m != Mode::ResetName) col->addSpacing(gap("field"));
        if (with_pass) col->addLayout(field_row(pass_label_, pass_edit, field_h));
    }
    if (m == Mode::Signup) {
        col->addSpacing(gap("field"));
        if (rows) {
            auto* email_row = new QHBoxLayout;
            email_row->setSpacing(8);
            email_row->addLayout(field_row(email_label_, email_edit, field_h), 1);
            // The captioned email field is taller than the picks, so bottom alignment sets them
            // level with the field and not with its caption.
            email_row->addWidget(birth_picks, 1, Qt::AlignBottom);
            placed << birth_picks;
            col->addLayout(email_row);
        } else {
            col->addLayout(field_row(email_label_, email_edit, field_h));
        }
    }
    if (m == Mode::ResetCode) {
        col->addLayout(field_row(code_label_, code_edit, field_h));
        col->addSpacing(gap("field"));
        col->addLayout(field_row(new_pass_label_, new_pass_edit, field_h));
    }

    // The row of Remember me: the toggle, the birth picks in sign-up, Forgot password on a
    // phone and the server toggle.
    server_toggle_->setFixedHeight(ph ? 44 : 30);
    // With rows set this line is left out: Remember me is not placed, the birth picks already
    // stand beside the email, and on a phone the server toggle joins the action buttons.
    if (!rows) {
        col->addSpacing(gap("row"));
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        row->addSpacing(gap("indent"));
        if (m == Mode::Login) {
            row->addWidget(remember_check);
            placed << remember_check;
        }
        if (m == Mode::Signup) {
            row->addWidget(birth_picks, 1);
            // The picks keep the indent's room from the server toggle.
            row->addSpacing(gap("indent"));
            placed << birth_picks;
        } else {
            row->addStretch(1);
        }
        if (ph && m == Mode::Login) {
            forgot_->setFixedHeight(44);
            row->addWidget(forgot_);
            placed << forgot_;
        }
        row->addWidget(server_toggle_);
        row->addSpacing(gap("tail"));
        placed << server_toggle_;
        col->addLayout(row);
    }

    // Action buttons.
    col->addSpacing(gap("enter"));
    TipButton* primary = primary_button();
    primary->setFixedHeight(primary_h);
    for (TipButton* b : {swap_, guest_, forgot_}) b->setFixedHeight(quiet_h);
    const bool guest_shown = m == Mode::Login;
    const bool forgot_shown = m == Mode::Login;
    if (ph) {
        auto* row = new QHBoxLayout;
        row->setSpacing(gap("swap"));
        // The stretches share the width 3 : 2, or 3 : 2 : 2 with the guest button, as far as the
        // buttons' minimum widths allow.
        row->addWidget(primary, 3);
        row->addWidget(swap_, 2);
        if (guest_shown) row->addWidget(guest_, 2);
        if (rows) {
            row->addWidget(server_toggle_);
            placed << server_toggle_;
        }
        col->addLayout(row);
    } else {
        col->addWidget(primary);
        col->addSpacing(gap("swap"));
        col->addWidget(swap_);
        if (guest_shown) {
            col->addSpacing(gap("swap"));
            col->addWidget(guest_);
        }
        if (forgot_shown) {
            col->addSpacing(gap("swap"));
            col->addWidget(forgot_);
            placed << forgot_;
        }
    }
    placed << primary << swap_;
    if (guest_shown) placed << guest_;
    col->addSpacing(gap("bottom"));

    // Controls left out of the new layout would otherwise stay visible at their old position. In
    // login mode, for example, this hides the email, code and new password rows and the unused
    // primary button.
    for (QWidget* w : QList<QWidget*>{server_label_, server_edit, name_label_, name_edit, pass_label_, pass_edit,
                                      email_label_, email_edit, code_label_, code_edit, new_pass_label_, new_pass_edit,
                                      remember_check, birth_picks, primary_, primary_quiet_, swap_, guest_, forgot_,
                                      server_toggle_, head_, close_})
        w->setVisible(placed.contains(w));
    // Applies the geometry at once instead of on the next pass of the event loop, so code running
    // after rebuild() sees the final positions.
    col->activate();
}

// Level and spread affect painting alone, so a repaint is enough and the layout stays as it is.
void LoginCard::set_blur(double level, double spread) {
    if (std::abs(level - blur_level_) < 1e-6 && std::abs(spread - blur_spread_) < 1e-6) return;
    blur_level_ = level;
    blur_spread_ = spread;
    update();
}

void LoginCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    glass_->draw(p, QRectF(rect()));
    // The glass's frost: a soft band along the inner edge, as deep as the spread and as strong
    // as the level.
    if (blur_level_ > 0.0 && blur_spread_ >= 1.0) {
        // The depth is capped at half the shorter side so that the two bands cannot overlap: with
        // a spread of 50 on a card 60 px high it is 30. The frost's opacity is 0.05 at BLUR_LEVEL
        // and 0.025 at half of it.
        const QRectF r(rect());
        const double depth = std::min(blur_spread_, std::min(r.width(), r.height()) / 2.0);
        const QColor frost = Pal::alpha(Pal::PEARL, 0.05 * blur_level_ / BLUR_LEVEL);
        auto band = [&](QPointF from, QPointF to, const QRectF& area) {
            QLinearGradient g(from, to);
            g.setColorAt(0.0, frost);
            g.setColorAt(1.0, Pal::alpha(Pal::PEARL, 0.0));
            p.fillRect(area, g);
        };
        // One band runs down from the top edge and one up from the bottom edge, each fading to
        // nothing at its depth.
        band(r.topLeft(), r.topLeft() + QPointF(0, depth), QRectF(r.left(), r.top(), r.width(), depth));
        band(r.bottomLeft(), r.bottomLeft() - QPointF(0, depth), QRectF(r.left(), r.bottom() - depth, r.width(), depth));
    }
    // Four corner brackets, 16 px in, arms 12 px, one device pixel thick.
    if (width() < 56 || height() < 56) return;
    // One device pixel in widget units: at a ratio of 2 this is 0.5. The lower bound keeps the
    // division away from zero.
    const double px = 1.0 / std::max(devicePixelRatioF(), 0.01);
    const QColor tone = Pal::alpha(Pal::PEARL, 0.34);
    // Inset and arm explain the size test above: 2 * (16 + 12) = 56, and on a smaller card the
    // arms of facing brackets would overlap.
    const double in = 16.0, arm = 12.0;
    const QRectF r = QRectF(rect()).adjusted(in, in, -in, -in);
    // Without antialiasing the thin bars stay crisp and do not blur over two pixels.
    p.setRenderHint(QPainter::Antialiasing, false);
    // The corners run top left, top right, bottom left, bottom right. On a 400 by 300 card at
    // ratio 1 the inset frame spans 16 to 384 and 16 to 284. For c = 3, x is 383 and y is 283; the
    // arms start at 372 and 272 and end flush with the frame, meeting in the corner pixel.
    for (int c = 0; c < 4; ++c) {
        const bool right = c % 2 == 1, bottom = c >= 2;
        const double x = right ? r.right() - px : r.left();
        const double y = bottom ? r.bottom() - px : r.top();
        p.fillRect(QRectF(right ? x - arm + px : x, y, arm, px), tone);
        p.fillRect(QRectF(x, bottom ? y - arm + px : y, px, arm), tone);
    }
}
