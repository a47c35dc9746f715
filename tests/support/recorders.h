/*
 * Lets a test run the session against in-memory parts and then read back what it asked of them.
 * The landing and the hooks share one Record by reference, so their lines stand in a single list
 * in the order of the calls, and that Record must outlive them both. The sign-in store writes no
 * lines and is checked through its fields. Answers that the session asks for come from public
 * fields, which the test sets beforehand.
 */
#pragma once
// Recording stand-ins for the parts the session hands to: each call of interest is written
// to one shared list as a short line, so a test compares the whole road a message took.

#include "main/session/session_hooks.h"

#include <QSet>
#include <QStringList>

#include <memory>

struct Record {
    QStringList calls;
    void add(const QString& line) { calls.append(line); }
    void clear() { calls.clear(); }
};

class RecLanding : public LoginScreenHooks {
public:
    explicit RecLanding(Record& r) : r_(r) {}
    bool exists() const override { return true; }
    bool visible() const override { return shown; }
    // Leaves no line, unlike hiding, so a test sees a return to the landing through the flag.
    void show() override { shown = true; }
    void hide_into_hud() override {
        shown = false;
        r_.add("landing.hide");
    }
    void set_status(const QString& text, bool bad, bool open) override {
        status = text;
        // The flags become suffixes: the text "Wrong" with bad set and open clear gives
        // "status:Wrong|bad". All three arguments go in at one pass, so a percent sign and digit
        // inside the text are not filled in.
        r_.add(QStringLiteral("status:%1%2%3").arg(text, bad ? "|bad" : "", open ? "|open" : ""));
    }
    // The line tells that the call came, not what the server block held.
    void set_server(const engine::Dict&) override { r_.add("landing.server"); }
    void set_guest(const QString& name) override { r_.add("landing.guest:" + name); }
    void reset_refused(const QString& text) override { r_.add("reset_refused:" + text); }
    void age_refused() override { r_.add("age_refused"); }
    QString server_text() const override { return server; }
    QString name_text() const override { return name; }
    QString password_text() const override { return password; }
    bool signup_ticked() const override { return signup; }
    bool remember_ticked() const override { return remember; }
    void set_signup(bool on) override { signup = on; }
    void set_name_text(const QString& t) override { name = t; }
    void set_password_text(const QString& t) override { password = t; }
    void set_remember(bool on) override { remember = on; }
    engine::Dict birth(bool guest) const override { return guest ? guest_birth : engine::Dict{}; }
    void clear_guest_birth() override { guest_birth.clear(); }

    bool shown = true;
    QString status, server, name, password;
    bool signup = false, remember = false;
    engine::Dict guest_birth;

private:
    Record& r_;
};

// An in-memory sign-in store (the file itself belongs to its own class).
class RecStore : public SignInStore {
public:
    // The match trims the asked name and ignores case: with "Vessa" stored, " vessa " gets the
    // token. The stored name was trimmed when it was saved.
    QString _account_token(const QString& account) const override {
        return account.trimmed().compare(remember_name, Qt::CaseInsensitive) == 0 ? remember_token : QString();
    }
    // The account's own token goes first; the guest's is a fallback, for a name that matches the
    // guest slot.
    QString _remembered_token(const QString& account) const override {
        const QString t = _account_token(account);
        if (!t.isEmpty()) return t;
        return _is_guest_name(account) ? guest_token : QString();
    }
    void _store_token(const QString& account, const QString& token) override {
        remember_name = account.trimmed();
        remember_token = token;
    }
    void _forget_token() override { remember_name.clear(), remember_token.clear(); }
    // The token decides whether the slot is filled, so a guest name without a token reads as no
    // guest.
    engine::Dict _guest_slot() const override {
        if (guest_token.isEmpty()) return {};
        return engine::Dict{{"name", guest_name}, {"token", guest_token}};
    }
    void _store_guest(const QString& account, const QString& token) override {
        guest_name = account.trimmed();
        guest_token = token;
    }
    void _forget_guest() override { guest_name.clear(), guest_token.clear(); }
    // A blank name is ruled out first, because it would otherwise equal an empty guest_name.
    bool _is_guest_name(const QString& account) const override {
        return !account.trimmed().isEmpty() && !guest_token.isEmpty() &&
               account.trimmed().compare(guest_name, Qt::CaseInsensitive) == 0;
    }
    QString remember_name, remember_token, guest_name, guest_token;
};

class RecHooks : public SessionHooks {
public:
    explicit RecHooks(Record& r) : r_(r) {}
    bool has_sound() const override { return true; }
    void play(const QString& name) override { r_.add("play:" + name); }
    bool sheet_visible(Sheet s) const override { return visible.contains(int(s)); }
    bool skills_by_doing() const override { return by_doing; }
    void sheet_refuse(Sheet s, const QString& reason) override {
        // Indexed by the enumerator's value, so the order here must follow that of Sheet, and a
        // new sheet needs its name in the list.
        static const char* names[] = {"market", "charter", "fleets", "quests", "journal", "skills", "industry", "fitting"};
        r_.add(QStringLiteral("sheet:%1:%2").arg(names[int(s)], reason));
    }
    bool toast_stack() const override { return true; }
    void refusal_toast(const QString& text) override { r_.add("toast:" + text); }
    bool picker_pending() const override { return picker; }
    void picker_refuse(const QString& text) override { r_.add("picker:" + text); }
    void refresh() override { r_.add("refresh"); }
    void report_reply(const engine::Dict& m) override { r_.add(QStringLiteral("report:%1").arg(m.get_int("id"))); }
    void drop_buy_all_presses() override { r_.add("buy_all_drop"); }
    void end_workspace_session() override { r_.add("workspace_end"); }
    // Wants each kind whose offered version is not empty and differs from the held one. With help
    // held at "1", an offer of help "2" and no notes or gear gives just "help". A kind missing
    // from held compares as empty, so a first offer is wanted too.
    QStringList content_wanted(const engine::Var& versions) override {
        QStringList out;
        for (const QString k : {"help", "notes", "gear"}) {
            const QString v = versions.get_text(k);
            if (!v.isEmpty() && v != held.value(k)) out.append(k);
        }
        return out;
    }
    bool shift_held() const override { return shift; }
    bool skills_pending() const override { return skills_wait; }

    // Sheets as their enumerator values, to match the cast in sheet_visible.
    QSet<int> visible;
    bool by_doing = false, picker = false, shift = false, skills_wait = false;
    QHash<QString, QString> held;

private:
    Record& r_;
};
