#pragma once
// How a sheet room is cut into a main pane, a divider and a side pane, and which main share a
// dragged divider means (with the touch snap stops).

#include <QRectF>
#include <QSizeF>

class WorkspaceSplit {
public:
    WorkspaceSplit() = delete;

    static constexpr double GRIP = 24.0;
    static constexpr double TOUCH_TARGET = 44.0;
    static constexpr double TOUCH_STOPS[3] = {1.0 / 3.0, 0.5, 2.0 / 3.0};
    // How near (px) a touch drag must come to a stop to snap to it.
    static constexpr double SNAP_PX = 10.0;

    struct Split {
        bool split = false;
        QRectF main, side, divider, grip;
    };

    // minima: (least main width, least side width).
    static Split arrange(const QRectF& room, const QSizeF& minima, bool main_left, double share, bool touch,
                         double native_scale = 1.0);
    static double dragged_share(const QRectF& room, const QSizeF& minima, bool main_left, double pointer_x,
                                bool touch);
};
