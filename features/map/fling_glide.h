#pragma once
// The glide after a finger flick: a speed in scroll units per second that decays by e^(-5 t),
// carried as an exact position and applied to the scroll in whole pixels. It stops when the
// speed falls under GLIDE_STOP or the content reached its end (the scroll did not move although
// the step was at least a pixel). Also the smoothed finger speed that starts it.

#include <QtGlobal>

#include <functional>

class FlingGlide {
public:
    static constexpr double FLICK_MIN = 300.0;
    static constexpr double FLICK_MAX = 4000.0;
    static constexpr qint64 FLICK_RECENT_MS = 80;
    static constexpr double GLIDE_DECAY = 5.0;
    static constexpr double GLIDE_STOP = 30.0;

    // ---- the finger's speed ----
    // Starts sampling at a coordinate and time.
    void begin_samples(double coord, qint64 ms);
    // One sample: the travel since the last one per elapsed time; the first is taken as it is,
    // later ones blend in as 0.4 old + 0.6 new. Samples without elapsed time are skipped.
    void sample(double coord, qint64 ms);
    double finger_speed() const { return finger_speed_; }
    // Whether a lift at ms starts a glide: a fresh sample and a fast enough finger.
    bool flick_at(qint64 ms) const;

    // ---- the glide ----
    // Starts at a scroll position with the content moving against the finger.
    void start(double scroll, double finger_speed);
    void stop() { on_ = false; }
    bool gliding() const { return on_; }
    double speed() const { return speed_; }
    // One frame: advances the exact position, writes it rounded through write (which answers
    // the scroll as it stands after the write) and decays the speed. Stops when slow, or when the
    // scroll stayed at current although the step was a pixel or more (the content's end).
    void step(double dt, int current, const std::function<int(int target)>& write);

private:
    double finger_speed_ = 0.0;
    double last_coord_ = 0.0;
    qint64 last_ms_ = -1;
    int samples_ = 0;

    bool on_ = false;
    double speed_ = 0.0;
    double exact_ = 0.0;
};
