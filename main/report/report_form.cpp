/*
 * Turns a kind index and a text into the words on screen and the message to send, with no state
 * beyond a constant table. A caller builds where() first and hands it to request(). on_send() then
 * weighs that result against the link to decide whether it goes out.
 */
#include "main/report/report_form.h"

#include <algorithm>

using engine::Dict;

const QList<ReportForm::Kind>& ReportForm::kinds()
{
    // The row's position is the kind number, so CONFUSED (2) relies on the third row staying
    // third.
    static const QList<Kind> table{
        {QStringLiteral("Bug"), QStringLiteral("bug"), QStringLiteral("Posted publicly in the community chat (#bugs)."),
         QStringLiteral("Send publicly")},
        {QStringLiteral("Suggestion"), QStringLiteral("suggestion"), QStringLiteral("Posted publicly in the community chat (#ideas)."),
         QStringLiteral("Send publicly")},
        {QStringLiteral("Confused"), QStringLiteral("confused"),
         QStringLiteral("With no text it goes to Vesk only; with text it is posted publicly in the community chat."),
         QStringLiteral("Send")},
    };
    return table;
}

// An index of 7 becomes 2 and -1 becomes 0, which keeps at() within the table.
int ReportForm::held(int kind) { return std::clamp(kind, 0, int(kinds().size()) - 1); }

QString ReportForm::notice(int kind) { return held(kind) == CONFUSED ? CONFUSED_NOTICE : PUBLIC_NOTICE; }

QString ReportForm::thanks(qint64 id) { return QStringLiteral("Report %1 received by the server. Thank you.").arg(id); }

Dict ReportForm::where(const QString& source, const QString& panel, bool phone, bool touch, const QString& platform,
                       const QString& hint, qint64 hint_age)
{
    Dict w{{"source", source}, {"panel", panel}, {"phone", phone}, {"touch", touch}, {"platform", platform}};
    // Without a hint both keys are absent, so an age never goes out alone.
    if (!hint.isEmpty()) {
        w.insert(QStringLiteral("hint"), hint);
        w.insert(QStringLiteral("hint_age"), hint_age);
    }
    return w;
}

QString ReportForm::platform(bool web, bool phone)
{
    if (web) return QStringLiteral("web");
    return phone ? QStringLiteral("phone") : QStringLiteral("desktop");
}

std::optional<Dict> ReportForm::request(int kind, const QString& text, const Dict& where, const QString& version)
{
    const int k = held(kind);
    const QString said = text.trimmed();
    if (k != CONFUSED && said.isEmpty()) return std::nullopt;
    Dict op{{"op", "report"}, {"kind", kinds().at(k).wire}, {"text", said}};
    if (k == CONFUSED) op.insert(QStringLiteral("where"), where);
    op.insert(QStringLiteral("version"), version);
    return op;
}

ReportForm::Action ReportForm::on_send(const std::optional<Dict>& request, bool session_open, bool link_up)
{
    // Tested before the link, so a blank Bug pressed while offline does nothing instead of showing
    // the not-sent line.
    if (!request) return Action::Nothing;
    if (!session_open || !link_up) return Action::NotSent;
    return Action::Send;
}

bool ReportForm::thanks_due(bool sent, qint64 sent_ms, qint64 now_ms, qint64 id)
{
    return sent && now_ms - sent_ms < REPLY_MS && id > 0;
}
