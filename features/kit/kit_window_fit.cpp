#include "kit/kit_window_fit.h"

#include <algorithm>
#include <cmath>

QSize KitWindowFit::size_for(const QRect& available) {
    if (available.isEmpty()) return DESIGN;
    const double room_w = available.width() - FRAME.width();
    const double room_h = available.height() - FRAME.height();
    // An area of 976 by 768 leaves 960 by 720, so fit is 0.75 and the window 960 by 540. Below
    // 0.375 the least size wins.
    const double fit = std::min({1.0, room_w / DESIGN.width(), room_h / DESIGN.height()});
    const double least = double(LEAST.width()) / DESIGN.width();
    const double k = std::max(fit, least);
    return QSize(int(std::floor(DESIGN.width() * k)), int(std::floor(DESIGN.height() * k)));
}
