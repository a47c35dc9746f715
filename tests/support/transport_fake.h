#pragma once
// A scripted backend for checks: it dials nothing. open records the URL it would dial and
// reads as connecting; the check sets its state, queues frames and reads what was sent.

#include "net/transport.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class Transport::Fake : public Transport::Backend {
public:
    bool resolves_relays() const override { return relays_; }
    int open(const QString& name, const QString& target, int port) override;
    int poll() override { return state_; }
    int status() const override { return state_; }
    bool online() const override { return state_ == STATUS_CONNECTED; }
    qint64 pending() const override { return frames_.size(); }
    QByteArray take() override;
    int put(const QString& line) override;
    void close() override;
    void hang_up() override { close(); }

    // A transport over a new fake backend; `out` points at the backend.
    static std::unique_ptr<Transport> make(Fake*& out);
    // A root's transport factory that makes such a transport at each dial, pointing `out` at it.
    static std::function<std::unique_ptr<Transport>(bool, bool)> factory(Fake*& out);

    // Scripting.
    void set_state(int state) { state_ = state; }
    // Whether the caller resolves the host and passes one address as target (as Native does).
    void set_resolves_relays(bool on) { relays_ = on; }
    void queue_text(const QByteArray& bytes) { frames_.append({bytes, true}); }
    void queue_binary(const QByteArray& bytes) { frames_.append({bytes, false}); }
    const QString& url() const { return url_; }
    const QString& target() const { return target_; }
    int opens() const { return opens_; }
    // Every line sent, one per frame, in order.
    const QStringList& sent() const { return sent_; }

private:
    struct Frame {
        QByteArray bytes;
        bool text;
    };
    int state_ = STATUS_NONE;
    bool relays_ = false;
    QList<Frame> frames_;
    QString url_;
    QString target_;
    int opens_ = 0;
    QStringList sent_;
};
