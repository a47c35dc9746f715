#pragma once
// The rules of the settings panel's e-mail rows: the state an identity view is in, the one ask
// that may wait at a time with its 20 second lapse, what each ask sends or why it sends
// nothing, and the texts of the rows and notes.

#include "engine/var.h"

#include <QString>
#include <QStringList>

#include <optional>

class SettingsEmail {
public:
    static constexpr qint64 LAPSE_MS = 20000;
    static inline const QString NO_ANSWER =
        QStringLiteral("No answer from the server. Check that you are online, then try again.");
    static inline const QStringList IDENTITY_KEYS{"verified", "email", "email_verified", "discord", "mail"};

    enum class State { Empty, Pending, Verified };
    static State state_of(const engine::Dict& view);
    static QString word(State s);

    // The ask waiting for its answer: "email_set", "email_verify", "email_resend", "email_remove"
    // or "" when none; and when it was sent.
    QString pending;
    qint64 sent_at = -1;

    // What a press asks: the request to send, or the warning note to show instead (both empty
    // when nothing happens).
    struct Ask {
        engine::Dict op;
        QString warning;
    };
    Ask ask(const QString& kind, const QString& field, const QString& code, const engine::Dict& view, bool guest,
            bool logged_in, qint64 now);
    // The waiting ask lapsed; it is cleared then.
    bool lapse(qint64 now);
    // An answer or a refusal came: nothing waits any more.
    void answered()
    {
        pending.clear();
        sent_at = -1;
    }

    // Why every e-mail button is shut ("" when none).
    QString reason(bool logged_in, const QString& binding) const;
    // The view an `email` message makes: its identity fields alone; none when it carries none.
    static std::optional<engine::Dict> identity_of(const engine::Dict& reply);
    // The note as shown ("! " before a warning) and the status line's first sentence.
    static QString note_text(const QString& text, bool warning);
    static QString status_text(const QString& text, bool warning);
};
