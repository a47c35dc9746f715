#pragma once
// One running tween of the kit's motion: a number eased from one value to another over a time,
// advanced by the motion hub on the frame tick. The tween lives as a child of its owner, so the
// owner's death ends it without a last call. Made by KitMotion::tween(); a new tween with the
// same owner and key replaces the running one.

#include <QByteArray>
#include <QObject>

#include <functional>

class KitTween : public QObject {
    Q_OBJECT

public:
    // The easings: quartic out (the kit's own), quartic in and in-out, and the few curves that
    // single motions keep (the press's quadratic and overshoot, the frame's quintic rise).
    enum class Ease { Out, In, InOut, Linear, OutQuad, OutQuint, OutBack };
    // When the tween jumps to its end: under the still interface (reduced motion or instant),
    // only under the instant interface (the tween is itself a still form, a fade), or never.
    enum class Still { Reduced, Instant, Never };

    struct Style {
        Ease ease = Ease::Out;
        Still still = Still::Reduced;
        // Seconds waited before the value moves; a still tween still waits.
        double delay = 0.0;
        // Tweens of one owner with different keys run side by side.
        QByteArray key = {};
    };

    static double eased(Ease ease, double u);

    KitTween(QObject* owner, double seconds, double from, double to, std::function<void(double)> on_value,
             std::function<void()> on_done, const Style& style);

    double seconds() const { return seconds_; }
    double delay() const { return delay_; }
    double elapsed() const { return elapsed_; }
    const QByteArray& key() const { return key_; }
    double value() const { return value_; }
    bool running() const { return state_ == State::Running; }
    bool paused() const { return state_ == State::Paused; }
    bool done() const { return state_ == State::Done; }

    // Holds the tween where it is, and lets it go on.
    void pause();
    void play();
    // Ends the tween without its last value or its done call.
    void stop();
    // Jumps to the end: the last value, then the done call.
    void finish();
    // Moves the tween on by delta seconds (the hub calls it each frame).
    void advance(double delta);

private:
    enum class State { Running, Paused, Done };
    void show(double u);

    double seconds_;
    double delay_;
    double from_;
    double to_;
    Ease ease_;
    QByteArray key_;
    double elapsed_ = 0.0;
    double value_;
    State state_ = State::Running;
    std::function<void(double)> on_value_;
    std::function<void()> on_done_;
};
