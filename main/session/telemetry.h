#pragma once
// Usage telemetry: a small bounded queue of the few events the client may report about itself
// (performance, panels opened, redials), sent in batches. Active only while the player's switch
// is on and the pilot is not a guest; nothing is recorded while the account has it off.

#include "engine/var.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class Telemetry {
public:
    static constexpr double FLUSH_EVERY = 30.0;
    static constexpr int QUEUE_MAX = 50;
    static constexpr double AGO_MAX = 3600.0;
    static constexpr int STR_MAX = 32;
    static constexpr double PERF_EVERY = 300.0;
    static constexpr int RTT_MAX = 300;
    static constexpr int FRAME_BINS = 256;
    static const QStringList REDIAL_WHY;

    Telemetry();

    bool enabled = false;
    bool guest = false;
    bool account_off = false;
    bool server_takes = false;

    bool active() const { return enabled && !guest; }
    void set_enabled(bool on);
    // Becoming a guest clears everything.
    void set_guest(bool on);
    // The account switching it off clears everything.
    void set_account_off(bool on);
    void clear();

    bool record(const QString& name, const engine::Dict& props);
    // The `tel` request, or an empty map when there is nothing to send.
    engine::Dict take_batch(qint64 now_ms = -1);
    engine::Dict tick(double delta, bool logged);
    bool perf_due() const { return perf_left_ <= 0.0; }
    void record_perf(const engine::Dict& device);
    void note_rtt(double ms);
    // Ids with whether each panel is visible now.
    void watch(const QList<QPair<QString, bool>>& panels);
    void note_drop(const QString& why);
    void note_login();

    // Inspection.
    int queued() const { return int(queue_.size()); }
    int dropped() const { return dropped_; }
    int frames() const;
    int rtt_samples() const { return int(rtt_.size()); }
    double batch_left() const { return batch_left_; }
    double perf_left() const { return perf_left_; }
    // The first bin at which the running count reaches ceil(frames * q); -1 without frames.
    int percentile_bin(double q) const;

    // The local millisecond clock; the frame loop's by default.
    std::function<qint64()> clock;
    // The process's memory in bytes; from /proc/self/statm by default.
    std::function<double()> memory_bytes;
    static double statm_bytes();

private:
    struct Event {
        QString name;
        qint64 at = 0;
        engine::Dict props;
    };
    qint64 now() const;

    QList<Event> queue_;
    int dropped_ = 0;
    double batch_left_ = FLUSH_EVERY;
    double perf_left_ = PERF_EVERY;
    std::array<int, FRAME_BINS> bins_{};
    QList<double> rtt_;
    QHash<QString, bool> seen_;
    qint64 drop_at_ = -1;
    QString drop_why_;
};
