#pragma once
// The per-frame tick: frame time in seconds, a frame counter, a monotonic millisecond clock,
// calls deferred to the end of the frame and calls waiting for the next frame.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <vector>

namespace engine {

class FrameLoop : public QObject {
    Q_OBJECT
public:
    static FrameLoop& instance();

    // Real mode: a precise ~16 ms timer drives frames. Manual mode (tests): nothing runs
    // until run_frame() or advance(); the clock only moves when the test moves it.
    void start();
    void stop();
    bool running() const { return timer_.isActive(); }
    void set_manual(bool manual);
    bool manual() const { return manual_; }
    // Frame interval of real mode in milliseconds.
    void set_interval_ms(int ms);

    // Runs one frame now with the given frame time (manual mode advances the clock by it).
    void run_frame(double delta);
    // Manual mode: advances the clock by seconds, running frames of at most step seconds.
    void advance(double seconds, double step = 1.0 / 60.0);

    qint64 frame() const { return frame_; }
    // Monotonic milliseconds since the loop was created (manual mode: the test's clock).
    qint64 msec() const;
    double delta() const { return delta_; }
    bool in_frame() const { return in_frame_; }

    // Runs fn after this frame's tick (or after the next frame's tick when no frame runs).
    // Calls deferred by deferred calls run in the same frame, up to a few rounds; the rest
    // wait for the next frame.
    void defer(std::function<void()> fn);
    // Runs fn at the start of the next frame, before its tick.
    void next_frame(std::function<void()> fn);

    // Drops every queued call (used when a test or a scene reload starts afresh).
    void reset();

Q_SIGNALS:
    void tick(double delta);

private:
    FrameLoop();
    void on_timer();

    QTimer timer_;
    QElapsedTimer clock_;
    bool manual_ = false;
    qint64 manual_ms_ = 0;
    double manual_ms_frac_ = 0.0;
    qint64 last_ms_ = -1;
    qint64 last_ns_ = -1;    // real clock at the last timer frame
    qint64 offset_ms_ = 0;   // keeps msec() monotonic when leaving manual mode
    quint64 resets_ = 0;     // a reset() during a frame also drops the calls it was running
    qint64 frame_ = 0;
    double delta_ = 0.0;
    bool in_frame_ = false;
    std::vector<std::function<void()>> deferred_;
    std::vector<std::function<void()>> next_;
};

inline void defer(std::function<void()> fn) { FrameLoop::instance().defer(std::move(fn)); }
inline qint64 now_msec() { return FrameLoop::instance().msec(); }
inline qint64 frame_count() { return FrameLoop::instance().frame(); }

// While on, link joins the frame tick to fn in context (joined once); off, it is cut.
void follow_ticks(QMetaObject::Connection& link, bool on, QObject* context, std::function<void(double)> fn);

}  // namespace engine
