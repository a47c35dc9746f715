#include "engine/frame_loop.h"

#include <QCoreApplication>

#include <cmath>

namespace engine {

namespace {

// Rounds of deferred calls one frame drains; calls queued in the last round wait a frame.
constexpr int DEFER_ROUNDS = 8;
// Frame time used when the clock did not move (or moved back).
constexpr double MIN_DELTA = 1e-6;
// Longest frame time taken; keeps the manual clock's milliseconds within range.
constexpr double MAX_DELTA = 1e6;

}  // namespace

FrameLoop& FrameLoop::instance()
{
    static FrameLoop loop;
    return loop;
}

FrameLoop::FrameLoop()
{
    clock_.start();
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(16);
    connect(&timer_, &QTimer::timeout, this, &FrameLoop::on_timer);
}

void FrameLoop::start()
{
    if (manual_ || timer_.isActive())
        return;
    last_ns_ = -1;
    timer_.start();
    // The timer must not outlive the application's event dispatcher.
    if (auto* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &FrameLoop::stop, Qt::UniqueConnection);
}

void FrameLoop::stop()
{
    timer_.stop();
}

void FrameLoop::set_manual(bool manual)
{
    if (manual == manual_)
        return;
    if (manual) {
        manual_ms_ = msec();
        manual_ms_frac_ = 0.0;
        timer_.stop();
        manual_ = true;
    } else {
        manual_ = false;
        offset_ms_ = std::max<qint64>(offset_ms_, manual_ms_ - clock_.elapsed());
        last_ns_ = -1;
    }
}

void FrameLoop::set_interval_ms(int ms)
{
    timer_.setInterval(std::max(1, ms));
}

qint64 FrameLoop::msec() const
{
    return manual_ ? manual_ms_ : clock_.elapsed() + offset_ms_;
}

void FrameLoop::on_timer()
{
    if (manual_)
        return;
    const qint64 now = clock_.nsecsElapsed();
    const double delta = last_ns_ < 0 ? timer_.interval() / 1000.0 : double(now - last_ns_) / 1e9;
    last_ns_ = now;
    last_ms_ = now / 1000000;
    run_frame(delta);
}

void FrameLoop::run_frame(double delta)
{
    if (in_frame_)
        return;  // a frame started from inside a frame is ignored
    if (!(delta > MIN_DELTA))  // also catches NaN
        delta = MIN_DELTA;
    else if (delta > MAX_DELTA)  // also catches infinity
        delta = MAX_DELTA;

    struct InFrame {
        bool& flag;
        explicit InFrame(bool& f) : flag(f) { flag = true; }
        ~InFrame() { flag = false; }
    } guard(in_frame_);

    if (manual_) {
        const double total = manual_ms_frac_ + delta * 1000.0;
        // The small bias keeps steps like 1/60 s from losing a millisecond to rounding.
        const double whole = std::floor(total + 1e-6);
        manual_ms_ += qint64(whole);
        manual_ms_frac_ = total - whole;
    }
    ++frame_;
    delta_ = delta;

    // Calls queued for this frame; next_frame() calls made by them wait for the frame after.
    auto run = [this](std::vector<std::function<void()>>& calls) {
        const quint64 resets = resets_;
        for (auto& fn : calls) {
            if (resets_ != resets)
                return;
            if (fn)
                fn();
        }
    };
    std::vector<std::function<void()>> calls;
    calls.swap(next_);
    run(calls);

    Q_EMIT tick(delta);

    for (int round = 0; round < DEFER_ROUNDS && !deferred_.empty(); ++round) {
        calls.clear();
        calls.swap(deferred_);
        run(calls);
    }
}

void FrameLoop::advance(double seconds, double step)
{
    if (!(step > 0.0))
        step = 1.0 / 60.0;
    double left = seconds;
    while (left > 1e-9) {
        const double d = std::min(step, left);
        run_frame(d);
        left -= d;
    }
}

void FrameLoop::defer(std::function<void()> fn)
{
    if (fn)
        deferred_.push_back(std::move(fn));
}

void FrameLoop::next_frame(std::function<void()> fn)
{
    if (fn)
        next_.push_back(std::move(fn));
}

void FrameLoop::reset()
{
    deferred_.clear();
    next_.clear();
    ++resets_;
}

void follow_ticks(QMetaObject::Connection& link, bool on, QObject* context, std::function<void(double)> fn)
{
    if (on && !link) {
        link = QObject::connect(&FrameLoop::instance(), &FrameLoop::tick, context, std::move(fn));
    } else if (!on && link) {
        QObject::disconnect(link);
        link = {};
    }
}

}  // namespace engine
