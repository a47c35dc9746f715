/*
 * Puts the landing screen between the player and the session. Session code reads and changes the
 * screen through LandingScreen, whose methods do nothing or give an empty or false answer while
 * there is no landing. In the other direction, build_login connects the landing's signals to the
 * session's handlers. It also prepares the intro callbacks, then fills in the stored address and
 * account and shows the screen last.
 */
#include "main/session/login_binding.h"

#include "login/birth_picks.h"
#include "login/landing.h"
#include "login/login_card.h"
#include "kit/platform.h"
#include "login/remember_switch.h"
#include "main/core/root_core.h"
#include "main/session/connection.h"
#include "main/session/session.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>

bool LandingScreen::exists() const { return landing_ != nullptr; }
// Qt counts a widget as visible only while its ancestors are visible too, so an existing landing
// can still give false here.
bool LandingScreen::visible() const { return landing_ && landing_->isVisible(); }

void LandingScreen::show() {
    if (!landing_) return;
    landing_->show();
    landing_->raise();
}

// Focus held outside the landing is left alone. Clearing comes before hiding because Qt may pass
// the focus of a widget being hidden on to another one.
void LandingScreen::hide_into_hud() {
    if (!landing_) return;
    // The login fields give up the focus with the screen, so keys reach the game.
    if (QWidget* focus = QApplication::focusWidget(); focus && landing_->isAncestorOf(focus)) focus->clearFocus();
    landing_->hide();
}

void LandingScreen::set_status(const QString& text, bool bad, bool open) {
    if (landing_) landing_->set_status(text, bad, open);
}

void LandingScreen::set_server(const engine::Dict& hello) {
    if (landing_) landing_->set_server(hello);
}

void LandingScreen::set_guest(const QString& guest_name) {
    if (landing_) landing_->set_guest(guest_name);
}

void LandingScreen::set_signup(bool on) {
    if (landing_) landing_->set_signup(on);
}

void LandingScreen::age_refused() {
    if (landing_) landing_->age_refused();
}

void LandingScreen::apply_reset(const engine::Dict& msg) {
    if (landing_) landing_->apply_reset(msg);
}

void LandingScreen::reset_refused(const QString& text) {
    if (landing_) landing_->reset_refused(text);
}

void LandingScreen::reload_notes() {
    if (landing_) landing_->reload_notes();
}

// Server, password and email are returned exactly as typed; only the name is trimmed. "  Ada "
// therefore arrives as "Ada", while a blank in a password counts.
QString LandingScreen::server_text() const { return landing_ ? landing_->server_edit->text() : QString(); }
// The pilot name without the blanks around it, as the password reset sends it too.
QString LandingScreen::name_text() const { return landing_ ? landing_->name_edit->text().trimmed() : QString(); }
QString LandingScreen::password_text() const { return landing_ ? landing_->pass_edit->text() : QString(); }
QString LandingScreen::email_text() const { return landing_ ? landing_->email_edit->text() : QString(); }
bool LandingScreen::signup_ticked() const { return landing_ && landing_->signup_check->isChecked(); }
bool LandingScreen::remember_ticked() const { return landing_ && landing_->remember_check->isChecked(); }

void LandingScreen::set_name_text(const QString& text) {
    if (landing_) landing_->name_edit->setText(text);
}

void LandingScreen::set_password_text(const QString& text) {
    if (landing_) landing_->pass_edit->setText(text);
}

void LandingScreen::set_password_placeholder(const QString& text) {
    if (landing_) landing_->pass_edit->setPlaceholderText(text);
}

// The box emits toggled only when its state really changes, so setting the same value twice is
// silent the second time.
void LandingScreen::set_remember(bool on) {
    if (landing_) landing_->remember_check->setChecked(on);
}

engine::Dict LandingScreen::birth(bool guest) const { return landing_ ? landing_->birth(guest) : engine::Dict(); }

void LandingScreen::clear_guest_birth() {
    if (landing_) landing_->guest_birth.clear();
}

void LoginHud::build_interface(RootCore& root) { build_login(root); }

void LoginHud::build_login(RootCore& root) {
    auto* landing = new Landing(&root, Platform::is_web());
    landing_ = landing;
    landing->setGeometry(root.rect());
    Session* session = root.session();
    // The session takes ownership of the adapter, not of the widget behind it. The callbacks below
    // keep the plain session pointer, so the session must live as long as they can be called.
    session->set_landing(std::make_unique<LandingScreen>(landing));
    // The card tells a move to another server exactly as the session does.
    landing->card()->moves_server = [session](const QString& field) { return session->moves_to(field); };
    // With root as the context object, Qt drops these connections once root is destroyed.
    QObject::connect(landing, &Landing::login_asked, &root, [session] { session->_on_login(false); });
    QObject::connect(landing, &Landing::guest_asked, &root, [session] { session->_on_guest(); });
    QObject::connect(landing, &Landing::reset_asked, &root, [session](const engine::Dict& op) { session->_on_reset_asked(op); });
    QObject::connect(landing, &Landing::quit_asked, qApp, &QApplication::quit);

    // The intro plays before the entrance, once per run.
    auto* intro = new IntroPlayer(landing);
    // A child widget that was not hidden explicitly appears together with its parent, so without
    // this the landing's show() below would bring up the intro before its start.
    intro->hide();
    intro_ = intro;
    intro_end_.landing = landing;
    // The guarded pointer turns null when the player is destroyed; start and skip then do nothing
    // and running gives false.
    QPointer<IntroPlayer> player(intro);
    landing->intro.wanted = [] { return IntroPlayer::wanted(); };
    // This passes the address of a member, so the LoginHud must outlive both the callback and the
    // playing intro.
    landing->intro.start = [this, player] {
        if (player) player->start(&intro_end_);
    };
    landing->intro.running = [player] { return player && player->isVisible() && !player->over(); };
    landing->intro.skip = [player] {
        if (player) player->skip();
    };

    const QString address = session->current_address();
    const QString account = engine::settings().get(Connection::NAME).to_text();
    landing->build(QString::fromLatin1(RootCore::CLIENT_VERSION), RootCore::PROTOCOL, address, account, QString());
    // An empty account skips the token lookup. For a stored "Ada" with a token, the box is ticked
    // and only the placeholder changes; the token is not written into the password field.
    if (!account.isEmpty() && !session->sign_in()._remembered_token(account).isEmpty()) {
        landing->remember_check->setChecked(true);
        landing->pass_edit->setPlaceholderText(QStringLiteral("Remembered on this device"));
    }
    landing->set_guest(session->sign_in()._guest_slot().get_text(QStringLiteral("name")));
    landing->show();
    landing->raise();
}
