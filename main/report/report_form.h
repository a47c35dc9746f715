#pragma once
// What the report box sends and says: the three kinds with their words, the notices and lines,
// the `report` request for a kind and a text (with `where` for a Confused report), what Send
// does for the state of the link, and the thank-you toast's rule. Pure.

#include "engine/var.h"

#include <QList>
#include <QString>

#include <optional>

class ReportForm {
public:
    ReportForm() = delete;

    static constexpr int CONFUSED = 2;
    static constexpr qint64 REPLY_MS = 20000;

    struct Kind {
        QString label;
        QString wire;
        QString sub;
        QString send_word;
    };
    static const QList<Kind>& kinds();
    // The kind index held within the table.
    static int held(int kind);

    static inline const QString TITLE = QStringLiteral("Report to Vesk");
    static inline const QString PUBLIC_NOTICE = QStringLiteral(
        "Your report is posted publicly in the community chat (#bugs or #ideas) with your pilot name, this text and any "
        "image you attach. Your location, ships and log stay private. Leave out anything you would not post in public.");
    static inline const QString CONFUSED_NOTICE = QStringLiteral(
        "A Confused report with no text goes to Vesk only, with where you are. With text it is posted like a bug report.");
    static inline const QString FIELD_PROMPT = QStringLiteral("What happened, or what would make it better?");
    static inline const QString DRAFT_LINE = QStringLiteral("Your text is kept as a draft until you send it.");
    static inline const QString OFFLINE_LINE =
        QStringLiteral("You are offline. You can keep writing; Send works once you are back online.");
    static inline const QString NOT_SENT = QStringLiteral(
        "! Not sent: not connected. Your text and image are kept here; send again once you are back online.");
    static QString notice(int kind);
    static QString thanks(qint64 id);

    // Where the player is, for a Confused report. hint empty: none shown this run.
    static engine::Dict where(const QString& source, const QString& panel, bool phone, bool touch, const QString& platform,
                              const QString& hint = QString(), qint64 hint_age = 0);
    // "web" in a browser (a phone's included), else "phone" on a phone build, else "desktop".
    static QString platform(bool web, bool phone);
    // The request for a kind and a text: always for Confused, for the others only with text.
    static std::optional<engine::Dict> request(int kind, const QString& text, const engine::Dict& where,
                                               const QString& version);

    // What Send does.
    enum class Action { Nothing, NotSent, Send };
    static Action on_send(const std::optional<engine::Dict>& request, bool session_open, bool link_up);
    // Whether a confirmation shows the thank-you toast.
    static bool thanks_due(bool sent, qint64 sent_ms, qint64 now_ms, qint64 id);
};
