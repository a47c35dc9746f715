/*
 * Plays the network in memory: a dial is noted and rests at connecting until a check sets another
 * state. Queued frames wait for take, which empties the queue in one go, and lines are kept just
 * while connected.
 */
#include "tests/support/transport_fake.h"

int Transport::Fake::open(const QString& name, const QString& target, int port) {
    ++opens_;
    url_ = Wire::web_url(name, port);
    target_ = target;
    // Frames queued before a dial are lost, so a check queues them afterwards.
    frames_.clear();
    state_ = STATUS_CONNECTING;
    return OK;
}

QByteArray Transport::Fake::take() {
    QByteArray out;
    for (const Frame& f : frames_)
        Wire::append_frame(out, f.bytes, f.text);
    frames_.clear();
    return out;
}

int Transport::Fake::put(const QString& line) {
    if (!online())
        return ERR_UNAVAILABLE;
    sent_.append(line);
    return OK;
}

void Transport::Fake::close() {
    state_ = STATUS_NONE;
    frames_.clear();
}

std::unique_ptr<Transport> Transport::Fake::make(Fake*& out) {
    auto backend = std::make_unique<Fake>();
    // The transport owns the backend; the caller's pointer is for scripting and dies with it.
    out = backend.get();
    return std::make_unique<Transport>(std::move(backend));
}

std::function<std::unique_ptr<Transport>(bool, bool)> Transport::Fake::factory(Fake*& out) {
    // Holds a reference to the caller's pointer, which must outlive the returned function.
    return [&out](bool, bool) { return make(out); };
}
