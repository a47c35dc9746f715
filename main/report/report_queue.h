#pragma once
// A sent report's image on its way: waiting for the report's number (one slot, at most 30 s),
// then its `report_shot` parts, one a frame and at least 0.08 s apart, until the last goes, the
// link drops or the server answers for that report. Times come from the caller.

#include "engine/var.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class ReportQueue {
public:
    static constexpr double GAP = 0.08;
    static constexpr qint64 WAIT_MS = 30000;
    static inline const QString NOT_CONFIRMED = QStringLiteral("Screenshot not sent: the server did not confirm the report.");
    static inline const QString DROPPED =
        QStringLiteral("Screenshot not attached: the connection dropped while it was sending. The report itself was saved.");

    // The image of a report just written; replaces one still waiting.
    void hand_over(const QByteArray& jpg, qint64 now_ms);
    bool waiting() const { return !waiting_.isEmpty(); }
    qsizetype queued() const { return queue_.size(); }
    // The report's number: the waiting image becomes the queue (replacing one still going).
    void saved(qint64 id);
    // A new server log line; the number it names, or 0.
    static qint64 saved_in(const QString& line);

    struct Step {
        std::optional<engine::Dict> send;
        QStringList errors;
    };
    // One frame: the wait, then at most one part.
    Step tick(double delta, qint64 now_ms, bool link_up);

    struct Said {
        QString note;
        QString error;
    };
    // The server's answer for a report: the rest of its parts stop.
    Said answer(const engine::Dict& msg);

private:
    QByteArray waiting_;
    qint64 waiting_at_ = 0;
    engine::Array queue_;
    double gap_ = 0.0;
};
