/*
 * Tracks requests that still wait for the server and shows their state on the status line. sent
 * opens a wait and starts its timer; take_log, refuse, expire or reset ends it. Log lines are
 * matched to waits by order alone, and shown_serial_ tells whose wait line is visible.
 */
#include "fleets/fleet_waits.h"

#include "fleets/fleet_book.h"
#include "kit/status_line.h"

#include <QTimer>

using engine::Dict;

FleetWaits::FleetWaits(QObject* parent) : QObject(parent) {}

QString FleetWaits::wait_text(const QString& what) { return QStringLiteral("%1 sent; waiting for the server.").arg(what); }

QString FleetWaits::refused_text(const QString& what)
{
    return QStringLiteral("%1 was not sent: no connection to the server.").arg(what);
}

int FleetWaits::sent(const QString& what, const Dict& snap, bool taken)
{
    const int serial = ++next_serial_;
    if (!taken) {
        post(refused_text(what), QStringLiteral("warn"), 0);
        return serial;
    }
    // Marked only for the first open send; moving the mark while others wait would skip a log line
    // that answers them.
    if (open_.isEmpty()) mark_ = FleetBook::log_lines(snap);
    open_.append({serial, wait_text(what)});
    post(wait_text(what), QStringLiteral("info"), serial);
    QTimer::singleShot(int(LOG_WAIT_S * 1000), this, [this, serial] { expire(serial); });
    return serial;
}

bool FleetWaits::take_log(const Dict& snap)
{
    if (open_.isEmpty() || !snap.contains(QStringLiteral("log"))) return false;
    const QStringList now = FleetBook::log_lines(snap);
    const QStringList fresh = FleetBook::new_log_lines(mark_, now);
    if (fresh.isEmpty()) return false;
    mark_ = now;
    // One fresh line per open send, oldest first; the last answer stays on the line.
    QString shown;
    // With two open sends and three fresh lines, the second line is the one shown and the third is
    // passed over.
    for (const QString& line : fresh) {
        if (open_.isEmpty()) break;
        open_.removeFirst();
        shown = line;
    }
    post(shown, QStringLiteral("info"), 0);
    return true;
}

void FleetWaits::refuse(const QString& reason)
{
    if (!open_.isEmpty()) open_.removeFirst();
    post(reason, QStringLiteral("warn"), 0);
}

void FleetWaits::expire(int serial)
{
    // A send answered earlier has left the list, so its late timer changes nothing.
    for (qsizetype i = 0; i < open_.size(); ++i) {
        if (open_[i].serial != serial) continue;
        open_.removeAt(i);
        // A message posted since then stays, as it changed shown_serial_.
        if (shown_serial_ == serial && line_) {
            shown_serial_ = 0;
            line_->clear();
        }
        return;
    }
}

void FleetWaits::reset()
{
    open_.clear();
    mark_.clear();
    shown_serial_ = 0;
    if (line_) line_->clear();
}

QList<int> FleetWaits::open_serials() const
{
    QList<int> out;
    for (const Open& o : open_) out << o.serial;
    return out;
}

void FleetWaits::post(const QString& text, const QString& kind, int serial)
{
    shown_serial_ = serial;
    if (line_) line_->post(text, kind);
}
