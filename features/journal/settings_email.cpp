/*
 * Decides what a press on an e-mail button sends, and turns identity views and notes into the
 * short texts the panel shows. A press goes through ask, which sets pending and sent_at together
 * whenever it returns a request. From then on further asks come back empty and reason gives a
 * waiting text, until answered or lapse clears both fields. The view and text helpers keep nothing
 * between calls.
 */
#include "journal/settings_email.h"

#include "journal/settings_panel.h"

using engine::Dict;

SettingsEmail::State SettingsEmail::state_of(const Dict& view)
{
    // The address is tested first, so a view without one is Empty even when email_verified is set.
    if (view.get_text(QStringLiteral("email")).isEmpty()) return State::Empty;
    return view.get_bool(QStringLiteral("email_verified")) ? State::Verified : State::Pending;
}

QString SettingsEmail::word(State s)
{
    switch (s) {
    case State::Empty: return QStringLiteral("Not verified");
    case State::Pending: return QStringLiteral("Code sent");
    case State::Verified: break;
    }
    return QStringLiteral("Verified");
}

SettingsEmail::Ask SettingsEmail::ask(const QString& kind, const QString& field, const QString& code, const Dict& view,
                                      bool guest, bool logged_in, qint64 now)
{
    Ask a;
    if (!pending.isEmpty() || !logged_in) return a;
    if (kind == u"email_set") {
        const QString addr = field.trimmed();
        // A guest may send an empty address. Any other pilot gets the warning, and pending stays
        // clear so the next press works at once.
        if (addr.isEmpty() && !guest) {
            a.warning = QStringLiteral("Type an email address first.");
            return a;
        }
        a.op = Dict{{"op", "email_set"}, {"addr", addr}};
    } else if (kind == u"email_resend") {
        // To the server a resend is another email_set, with the address taken from the view
        // instead of the field; only pending tells the two apart.
        a.op = Dict{{"op", "email_set"}, {"addr", view.get_text(QStringLiteral("email"))}};
    } else if (kind == u"email_verify") {
        const QString c = code.trimmed();
        if (c.isEmpty()) {
            a.warning = QStringLiteral("Type the code from the email first.");
            return a;
        }
        a.op = Dict{{"op", "email_verify"}, {"code", c}};
    } else if (kind == u"email_remove") {
        a.op = Dict{{"op", "email_remove"}};
    } else {
        return a;
    }
    pending = kind;
    sent_at = now;
    return a;
}

bool SettingsEmail::lapse(qint64 now)
{
    // The limit itself still waits: an ask sent at 1000 is kept at 21000 and lapses at 21001.
    if (pending.isEmpty() || sent_at < 0 || now - sent_at <= LAPSE_MS) return false;
    answered();
    return true;
}

QString SettingsEmail::reason(bool logged_in, const QString& binding) const
{
    if (!logged_in) return QStringLiteral("log in first; the email belongs to a pilot.");
    if (!pending.isEmpty()) return QStringLiteral("waiting for the server's answer.");
    return binding;
}

std::optional<Dict> SettingsEmail::identity_of(const Dict& reply)
{
    Dict view;
    for (const QString& k : IDENTITY_KEYS)
        if (reply.contains(k)) view.insert(k, reply.value(k));
    if (view.empty()) return std::nullopt;
    return view;
}

QString SettingsEmail::note_text(const QString& text, bool warning)
{
    if (!warning || text.isEmpty() || text.startsWith(u'!')) return text;
    return QStringLiteral("! ") + text;
}

QString SettingsEmail::status_text(const QString& text, bool warning)
{
    QString t = text;
    // The mark belongs to the note alone: "! Wrong code. Try again." becomes "Wrong code." here.
    if (warning && t.startsWith(u'!')) t = t.mid(1);
    return SettingsPanel::first_sentence(t.trimmed());
}
