/*
 * Takes an image through two stages: waiting_ holds the JPEG until saved() gets the report's
 * number, then queue_ holds the messages made from it. tick() runs both timers and hands back what
 * to send or show, and the caller acts on it.
 */
#include "main/report/report_queue.h"

#include "chat/report_shot.h"

#include <QRegularExpression>

using engine::Array;
using engine::Dict;
using engine::Var;

void ReportQueue::hand_over(const QByteArray& jpg, qint64 now_ms)
{
    waiting_ = jpg;
    waiting_at_ = now_ms;
}

void ReportQueue::saved(qint64 id)
{
    // A number that comes twice finds waiting_ empty the second time and leaves the running queue
    // alone.
    if (waiting_.isEmpty() || id <= 0) return;
    queue_ = ReportShot::ops(id, ReportShot::parts(waiting_));
    waiting_.clear();
    gap_ = 0.0;
}

qint64 ReportQueue::saved_in(const QString& line)
{
    static const QRegularExpression SAVED(QStringLiteral("^(?:Bug report |Suggestion )([0-9]{1,15}) saved\\."));
    const QRegularExpressionMatch m = SAVED.match(line);
    return m.hasMatch() ? m.captured(1).toLongLong() : 0;
}

ReportQueue::Step ReportQueue::tick(double delta, qint64 now_ms, bool link_up)
{
    Step step;
    if (!waiting_.isEmpty() && now_ms - waiting_at_ > WAIT_MS) {
        waiting_.clear();
        step.errors << NOT_CONFIRMED;
    }
    if (queue_.isEmpty()) return step;
    // With frames of 0.05 s, a gap of 0.08 falls to 0.03 and then below zero, so a part goes every
    // second frame.
    gap_ -= delta;
    if (gap_ > 0.0) return step;
    if (!link_up) {
        queue_.clear();
        step.errors << DROPPED;
        return step;
    }
    gap_ = GAP;
    step.send = queue_.takeFirst().dict();
    return step;
}

ReportQueue::Said ReportQueue::answer(const Dict& msg)
{
    const qint64 id = msg.get_int(QStringLiteral("id"));
    Array kept;
    for (const Var& v : queue_)
        if (v.dict().get_int(QStringLiteral("id")) != id) kept << v;
    queue_ = kept;
    Said said;
    if (msg.get_bool(QStringLiteral("ok"))) {
        said.note = QStringLiteral("Screenshot attached to report %1.").arg(id);
        return said;
    }
    QString why = msg.get_text(QStringLiteral("why"));
    if (why.isEmpty()) why = QStringLiteral("refused");
    // The sentence below adds its own full stop.
    if (why.endsWith(QLatin1Char('.'))) why.chop(1);
    said.error = QStringLiteral("Screenshot not attached to report %1: %2. The report itself was saved.").arg(id).arg(why);
    return said;
}
