#pragma once
// The waits of the fleets sheet's requests. Every send gets its own serial number, its own
// wait line and its own timer; a result line or a refusal answers the oldest open send, and a
// timer ends only the wait it was armed for. A send the root node did not take shows as
// refused at once.

#include "engine/var.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "kit/status_line.h"

class FleetWaits : public QObject {
    Q_OBJECT
public:
    static constexpr double LOG_WAIT_S = 5.0;

    explicit FleetWaits(QObject* parent = nullptr);
    void set_line(StatusLine* line) { line_ = line; }

    // Marks the log, posts the wait line and arms this send's timer; a send the sender did not
    // take posts the refusal instead. Returns the send's serial number.
    int sent(const QString& what, const engine::Dict& snap, bool taken);
    // Posts the first fresh log line for the oldest open send; true when a send was answered.
    bool take_log(const engine::Dict& snap);
    // The server refused the oldest open send: it ends and the reason shows as a warning.
    void refuse(const QString& reason);
    // The timer of that send ran out.
    void expire(int serial);
    // Forgets every wait and the log mark; the status line goes back to idle.
    void reset();

    bool waiting() const { return !open_.isEmpty(); }
    QList<int> open_serials() const;
    // The wait line of a send ("%s sent; waiting for the server.").
    static QString wait_text(const QString& what);
    static QString refused_text(const QString& what);

private:
    struct Open {
        int serial;
        QString text;
    };
    void post(const QString& text, const QString& kind, int serial);

    QPointer<StatusLine> line_;
    QList<Open> open_;
    QStringList mark_;
    int next_serial_ = 0;
    int shown_serial_ = 0;  // whose wait line the status line shows, 0 for none
};
