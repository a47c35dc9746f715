/*
 * Moves a button between plain, armed and waiting. _pressed() arms it or runs the action, the
 * timer disarms it, and _plain() restores text, tooltip and enabled state after a failed send or a
 * refusal.
 */
#include "kit/kit_twice.h"

#include "kit/kit.h"
#include "kit/palette.h"

#include <algorithm>

KitTwice::KitTwice(const QString& label, const QString& item, const QString& effect, const QString& armed_text,
                   std::function<bool()> action, QWidget* parent)
    : TipButton(parent),
      label_(label),
      item_(item),
      armed_text_(armed_text.isEmpty() ? QStringLiteral("Sure? Press again") : armed_text),
      action_(std::move(action))
{
    tip_ = Kit::tip(item, effect);
    // Compared without the leading space, so an effect that is just "Press twice." is not given it
    // again.
    if (!effect.endsWith(PRESS_TWICE.trimmed())) tip_ += PRESS_TWICE;
    variation = QStringLiteral("QuietButton");
    setProperty("kit_kind", QStringLiteral("quiet"));
    set_icon_tints(Pal::NEW_MID, Pal::PEARL);
    Kit::press_motion(this);
    setText(label_);
    setToolTip(tip_);
    setFocusPolicy(Qt::NoFocus);
    setMinimumWidth(std::max(MIN_W, minimumSizeHint().width()));
    disarm_.setSingleShot(true);
    disarm_.setTimerType(Qt::PreciseTimer);
    disarm_.setInterval(ARM_MS);
    connect(&disarm_, &QTimer::timeout, this, [this] {
        armed_ = false;
        setText(label_);
    });
    connect(this, &QAbstractButton::clicked, this, [this] { _pressed(); });
}

void KitTwice::_pressed()
{
    if (waiting_ || !allowed_) return;
    if (!armed_) {
        armed_ = true;
        setText(armed_text_);
        disarm_.start();
        return;
    }
    armed_ = false;
    // Set before the action runs, so a refused() called from within it already finds the button
    // waiting and resets it.
    waiting_ = true;
    setEnabled(false);
    setToolTip(Kit::tip(item_, SENT));
    // A missing action counts as not sent.
    const bool went = action_ ? action_() : false;
    if (!went) _plain();
}

void KitTwice::_plain()
{
    disarm_.stop();
    armed_ = false;
    waiting_ = false;
    setText(label_);
    setToolTip(tip_);
    // Takes up a set_allowed() that came while waiting, which was only stored then.
    setEnabled(allowed_);
}

void KitTwice::refused()
{
    if (waiting_ || armed_) _plain();
}

void KitTwice::set_allowed(bool on)
{
    allowed_ = on;
    if (!waiting_) setEnabled(on);
}
