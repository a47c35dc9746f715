/*
 * Turns elapsed time into an eased value and hands it to a callback. advance() adds up frame
 * times, waits out the delay, then either shows the value for the present share of the time or
 * calls finish(). Done is final: stop() and finish() both enter it and queue the deletion, and
 * later calls then do nothing.
 */
#include "kit/kit_tween.h"

#include <algorithm>
#include <cmath>

double KitTween::eased(Ease ease, double u)
{
    if (!(u < 1.0)) return 1.0;  // also NaN
    if (u <= 0.0) return 0.0;
    switch (ease) {
    case Ease::Out: return 1.0 - std::pow(1.0 - u, 4);
    case Ease::In: return std::pow(u, 4);
    // The halves meet in the middle: 8 * 0.5^4 is 0.5 from either side.
    case Ease::InOut: return u < 0.5 ? 8.0 * std::pow(u, 4) : 1.0 - 8.0 * std::pow(1.0 - u, 4);
    case Ease::Linear: return u;
    case Ease::OutQuad: return u * (2.0 - u);
    case Ease::OutQuint: return 1.0 - std::pow(1.0 - u, 5);
    case Ease::OutBack: {
        // The common overshoot of 1.70158: about a tenth past the end before settling.
        constexpr double s = 1.70158;
        const double t = u - 1.0;
        return t * t * ((s + 1.0) * t + s) + 1.0;
    }
    }
    return u;
}

KitTween::KitTween(QObject* owner, double seconds, double from, double to, std::function<void(double)> on_value,
                   std::function<void()> on_done, const Style& style)
    : QObject(owner),
      seconds_(std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0),
      delay_(std::isfinite(style.delay) ? std::max(0.0, style.delay) : 0.0),
      from_(from),
      to_(to),
      ease_(style.ease),
      key_(style.key),
      value_(from),
      on_value_(std::move(on_value)),
      on_done_(std::move(on_done))
{
    setObjectName(QStringLiteral("KitTween"));
}

void KitTween::pause()
{
    if (state_ == State::Running) state_ = State::Paused;
}

void KitTween::play()
{
    if (state_ == State::Paused) state_ = State::Running;
}

void KitTween::stop()
{
    if (state_ == State::Done) return;
    state_ = State::Done;
    deleteLater();
}

void KitTween::finish()
{
    if (state_ == State::Done) return;
    elapsed_ = delay_ + seconds_;
    // Set before the callbacks, so a stop() or finish() called from inside them returns at once.
    state_ = State::Done;
    // The last value or the done call may free the owner, and this tween with it.
    auto done = std::move(on_done_);
    // Queued before show(), because no member may be touched once a callback has run.
    deleteLater();
    show(1.0);
    if (done) done();
}

void KitTween::advance(double delta)
{
    if (state_ != State::Running) return;
    elapsed_ += std::isfinite(delta) ? std::max(0.0, delta) : 0.0;
    // Frame times summed to the tween's length end it, whatever their rounding.
    constexpr double SLACK = 1e-9;
    if (elapsed_ < delay_ - SLACK) return;
    // With a delay of 0.2 and a length of 0.5, an elapsed time of 0.45 gives u = 0.5. A zero
    // length goes straight to the end.
    const double u = seconds_ > 0.0 ? (elapsed_ - delay_) / seconds_ : 1.0;
    if (elapsed_ >= delay_ + seconds_ - SLACK) {
        finish();
        return;
    }
    show(u);
}

void KitTween::show(double u)
{
    value_ = from_ + (to_ - from_) * eased(ease_, u);
    if (on_value_) on_value_(value_);
}
