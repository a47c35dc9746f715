/*
 * Collects what the client reports about itself and hands it out as `tel` requests. record()
 * accepts an event when its name stands in event_table(), keeps the listed properties and queues
 * it with the current time. tick() files frame times in bins and, once the countdown has run out
 * for a logged-in player, returns the queue through take_batch(); an empty map means there is
 * nothing to send. record_perf() turns the bins and the round-trip samples into one event and
 * empties both.
 */
#include "main/session/telemetry.h"

#include "engine/frame_loop.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <unistd.h>

using engine::Array;
using engine::Dict;
using engine::Var;

const QStringList Telemetry::REDIAL_WHY{QStringLiteral("drop"), QStringLiteral("stall"),
                                        QStringLiteral("login_timeout")};

namespace {

// Kept properties by event: 's' text, 'f' number, 'b' true or false.
const QHash<QString, QHash<QString, char>>& event_table() {
    static const QHash<QString, QHash<QString, char>> table{
        {QStringLiteral("client_perf"),
         {{"fps_p50", 'f'}, {"frame_p95_ms", 'f'}, {"rtt_p50_ms", 'f'}, {"rtt_p95_ms", 'f'}, {"mem_mb", 'f'},
          {"view", 's'}, {"phone", 'b'}, {"touch", 'b'}, {"scale", 'f'}, {"renderer", 's'}}},
        {QStringLiteral("panel_opened"), {{"panel", 's'}, {"tab", 's'}, {"via", 's'}}},
        {QStringLiteral("client_redialed"), {{"why", 's'}, {"waited", 'f'}}},
    };
    return table;
}

// Rounded to 1/per (per 100: two decimals), written as the nearest double of the short form.
double round_to(double v, double per) { return std::round(v * per) / per; }

}  // namespace

Telemetry::Telemetry() {
    clock = [] { return engine::now_msec(); };
    memory_bytes = [] { return statm_bytes(); };
}

double Telemetry::statm_bytes() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) return 0.0;
    const QList<QByteArray> fields = f.readLine().simplified().split(' ');
    if (fields.size() < 2) return 0.0;
    // The second field counts resident pages, so 25600 pages of 4096 bytes give 104857600, which
    // record_perf() reports as 100 MB.
    return fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE));
}

qint64 Telemetry::now() const { return clock ? clock() : engine::now_msec(); }

void Telemetry::set_enabled(bool on) {
    enabled = on;
    if (!on) clear();
}

void Telemetry::set_guest(bool on) {
    // Clears on the step from pilot to guest; repeating the same value leaves the queue and the
    // countdowns as they are.
    if (on && !guest) clear();
    guest = on;
}

void Telemetry::set_account_off(bool on) {
    if (on && !account_off) clear();
    account_off = on;
}

void Telemetry::clear() {
    queue_.clear();
    dropped_ = 0;
    bins_.fill(0);
    rtt_.clear();
    drop_at_ = -1;
    drop_why_.clear();
    batch_left_ = FLUSH_EVERY;
    perf_left_ = PERF_EVERY;
}

bool Telemetry::record(const QString& name, const Dict& props) {
    if (!active() || account_off) return false;
    const auto table = event_table().constFind(name);
    if (table == event_table().constEnd()) return false;
    if (queue_.size() >= QUEUE_MAX) {
        dropped_ += 1;
        return false;
    }
    Dict kept;
    for (auto it = props.begin(); it != props.end(); ++it) {
        // A property the table doesn't list gets type 0 and matches no branch below, so it is left
        // out, as is a value of another type than the table asks for. The event itself is still
        // queued.
        const char type = table->value(it->first, 0);
        const Var& v = it->second;
        if (type == 's' && v.is_text())
            kept.insert(it->first, Var(v.text().left(STR_MAX)));
        else if (type == 'f' && v.is_number() && std::isfinite(v.to_float()))
            kept.insert(it->first, Var(round_to(v.to_float(), 100.0)));
        else if (type == 'b' && v.is_bool())
            kept.insert(it->first, v);
    }
    queue_.append(Event{name, now(), kept});
    return true;
}

Dict Telemetry::take_batch(qint64 now_ms) {
    if (now_ms < 0) now_ms = now();
    Array entries;
    for (const Event& e : queue_) {
        const double ago = round_to(std::max(0.0, double(now_ms - e.at) / 1000.0), 10.0);
        if (ago > AGO_MAX) {
            dropped_ += 1;
            continue;
        }
        entries.append(Dict{{"n", Var(e.name)}, {"ago", Var(ago)}, {"p", Var(e.props)}});
    }
    queue_.clear();
    if (entries.isEmpty() && dropped_ == 0) return {};
    Dict batch{{"op", Var("tel")}, {"ev", Var(entries)}};
    if (dropped_ > 0) batch.insert("drop", Var(dropped_));
    dropped_ = 0;
    return batch;
}

Dict Telemetry::tick(double delta, bool logged) {
    if (!active() || account_off) return {};
    // Bin i counts frames from i up to i + 1 ms: 0.0167 s lands in bin 16. The last bin takes
    // frames of 255 ms and longer, and a negative delta counts in bin 0.
    const int bin = int(std::clamp(std::floor(delta * 1000.0), 0.0, double(FRAME_BINS - 1)));
    bins_[size_t(bin)] += 1;
    if (logged) perf_left_ -= delta;
    batch_left_ -= delta;
    if (batch_left_ > 0.0 || !logged) return {};
    batch_left_ = FLUSH_EVERY;
    return take_batch();
}

int Telemetry::frames() const {
    int n = 0;
    for (int c : bins_) n += c;
    return n;
}

int Telemetry::percentile_bin(double q) const {
    const int n = frames();
    if (n == 0) return -1;
    // Ten frames at q 0.95 give ceil(9.5) = 10, so the answer is the bin of the slowest frame.
    const int target = int(std::ceil(double(n) * q));
    int run = 0;
    for (int i = 0; i < FRAME_BINS; ++i) {
        run += bins_[size_t(i)];
        if (run >= target) return i;
    }
    return FRAME_BINS - 1;
}

void Telemetry::record_perf(const Dict& device) {
    perf_left_ = PERF_EVERY;
    Dict props = device;
    if (frames() > 0) {
        // The middle of a bin stands for its frames: bin 16 means 16.5 ms, about 60.6 fps. The
        // floor of 1 ms holds bin 0 at 1000 fps.
        props.insert("fps_p50", Var(1000.0 / std::max(percentile_bin(0.5) + 0.5, 1.0)));
        props.insert("frame_p95_ms", Var(percentile_bin(0.95) + 0.5));
    }
    if (!rtt_.isEmpty()) {
        QList<double> sorted = rtt_;
        std::sort(sorted.begin(), sorted.end());
        const qsizetype n = sorted.size();
        props.insert("rtt_p50_ms", Var(sorted.at(qsizetype(std::floor(double(n - 1) * 0.5)))));
        props.insert("rtt_p95_ms", Var(sorted.at(qsizetype(std::floor(double(n - 1) * 0.95)))));
    }
    if (memory_bytes) props.insert("mem_mb", Var(memory_bytes() / 1048576.0));
    bins_.fill(0);
    rtt_.clear();
    record(QStringLiteral("client_perf"), props);
}

void Telemetry::note_rtt(double ms) {
    if (!active() || !std::isfinite(ms) || ms < 0.0) return;
    if (rtt_.size() >= RTT_MAX) rtt_.removeFirst();
    rtt_.append(ms);
}

void Telemetry::watch(const QList<QPair<QString, bool>>& panels) {
    for (const auto& [id, visible] : panels) {
        if (visible && !seen_.value(id, false)) record(QStringLiteral("panel_opened"), Dict{{"panel", Var(id)}});
        // Noted even when record() refused the event, so a panel that opened while telemetry was
        // off isn't reported later as newly opened.
        seen_.insert(id, visible);
    }
}

void Telemetry::note_drop(const QString& why) {
    if (!active()) return;
    drop_at_ = now();
    drop_why_ = REDIAL_WHY.contains(why) ? why : QStringLiteral("drop");
}

void Telemetry::note_login() {
    const qint64 at = drop_at_;
    const QString why = drop_why_;
    // The queue is emptied before the redial is recorded, so events from before the login are
    // dropped and the redial becomes the first entry of the new session. Its wait runs from
    // note_drop() to this call.
    queue_.clear();
    dropped_ = 0;
    bins_.fill(0);
    rtt_.clear();
    batch_left_ = FLUSH_EVERY;
    perf_left_ = PERF_EVERY;
    if (at >= 0)
        record(QStringLiteral("client_redialed"),
               Dict{{"why", Var(why)}, {"waited", Var(double(now() - at) / 1000.0)}});
    drop_at_ = -1;
    drop_why_.clear();
}
