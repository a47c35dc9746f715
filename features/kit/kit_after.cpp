#include "kit/kit_after.h"

#include <algorithm>
#include <cmath>

KitAfter::KitAfter(QObject* node, double secs, std::function<void()> fn) : QTimer(node), fn_(std::move(fn))
{
    setObjectName("KitAfter");
    setSingleShot(true);
    setTimerType(Qt::PreciseTimer);
    // A QTimer runs whatever the game's pause state is.
    // Waits at least a millisecond; NaN and waits past a QTimer's reach are held in range.
    const double wait = std::isnan(secs) ? 0.001 : std::clamp(secs, 0.001, 2.0e6);
    setInterval(int(std::ceil(wait * 1000.0)));
    connect(this, &QTimer::timeout, this, [this] {
        auto call = std::move(fn_);
        deleteLater();
        if (call) call();
    });
    start();
}
