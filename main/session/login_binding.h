#pragma once
// Binds the login screen to the session: the session's view of the screen (fields, status,
// greeting, resets, guests) and the start of the interface build that creates the screen on
// the root node and connects its requests.

#include "main/core/root_hooks.h"
#include "main/session/session_hooks.h"

#include "login/intro_player.h"
#include "login/landing.h"

#include <QPointer>

class LandingScreen : public LoginScreenHooks {
public:
    explicit LandingScreen(Landing* landing) : landing_(landing) {}

    bool exists() const override;
    bool visible() const override;
    void show() override;
    void hide_into_hud() override;
    void set_status(const QString& text, bool bad = false, bool open = false) override;
    void set_server(const engine::Dict& hello) override;
    void set_guest(const QString& guest_name) override;
    void set_signup(bool on) override;
    void age_refused() override;
    void apply_reset(const engine::Dict& msg) override;
    void reset_refused(const QString& text) override;
    void reload_notes() override;
    QString server_text() const override;
    QString name_text() const override;
    QString password_text() const override;
    QString email_text() const override;
    bool signup_ticked() const override;
    bool remember_ticked() const override;
    void set_name_text(const QString& text) override;
    void set_password_text(const QString& text) override;
    void set_password_placeholder(const QString& text) override;
    void set_remember(bool on) override;
    engine::Dict birth(bool guest) const override;
    void clear_guest_birth() override;

private:
    QPointer<Landing> landing_;
};

// The interface build as far as it exists: the login screen over the root node.
class LoginHud : public HudHooks {
public:
    void build_interface(RootCore& root) override;
    // Creates the login screen over the root node and connects its requests.
    void build_login(RootCore& root);
    void set_status(const QString& text) override { status_ = text; }
    const QString& status() const { return status_; }
    Landing* landing() const { return landing_; }

private:
    // The intro's way back to the login screen's entrance.
    class IntroEnd : public IntroHost {
    public:
        QPointer<Landing> landing;
        void play_entrance() override {
            if (landing) landing->play_entrance();
        }
        void skip_entrance() override {
            if (landing) landing->skip_entrance();
        }
    };

    QString status_;
    QPointer<Landing> landing_;
    QPointer<IntroPlayer> intro_;
    IntroEnd intro_end_;
};
