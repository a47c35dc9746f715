#include "hud/shell_fade.h"

#include "kit/kit.h"

#include <algorithm>

double ShellFade::toward(double value, double goal, double rate, double delta)
{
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
