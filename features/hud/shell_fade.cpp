/*
 * Both fades run through one linear ramp and hold no state: the caller passes in the last opacity
 * and keeps the result for the next frame.
 */
#include "hud/shell_fade.h"

#include "kit/kit.h"

#include <algorithm>

double ShellFade::toward(double value, double goal, double rate, double delta)
{
    // A negative delta counts as zero, so the value cannot step away from its goal.
    const double step = rate * std::max(0.0, delta);
    if (value < goal) return std::min(goal, value + step);
    return std::max(goal, value - step);
}

double ShellFade::scrim_step(double opacity, bool open, double delta, bool still)
{
    if (still) return open ? 1.0 : 0.0;
    return toward(opacity, open ? 1.0 : 0.0, 1.0 / Kit::QUICK, delta);
}

double ShellFade::command_step(double opacity, bool wanted, double delta, bool still)
{
    if (still) return wanted ? 1.0 : 0.0;
    return toward(opacity, wanted ? 1.0 : 0.0, COMMAND_RATE, delta);
}

bool ShellFade::command_wanted(const CommandInputs& in)
{
    if (in.docked || in.centre_open) return false;
    if (in.touch && in.has_ship) return true;
    if (!in.touch && in.pointer_known) {
        // Y grows downward, so the smaller top is the higher edge; a hidden bar's rectangle is
        // left out. With top at 500, the pointer reveals the bar from y 476 down.
        const double top = std::min(in.command.top(), in.bar_visible ? in.bar.top() : in.command.top());
        if (in.centre.contains(in.pointer) && in.pointer.y() >= top - REVEAL_ABOVE) return true;
        if (in.bar_visible &&
            in.bar.adjusted(-KEEP_AROUND, -KEEP_AROUND, KEEP_AROUND, KEEP_AROUND).contains(in.pointer))
            return true;
    }
    if (in.command_left > 0.0) return true;
    return in.hint_key == QLatin1String("command_bar");
}
