#pragma once
// The size the client's window opens at: the design size of 1280 by 720 logical pixels, scaled
// down with its shape kept until it fits the screen's free area less the window frame.

#include <QRect>
#include <QSize>

class KitWindowFit {
public:
    KitWindowFit() = delete;

    static constexpr QSize DESIGN{1280, 720};
    // Room kept for the window's frame and title bar.
    static constexpr QSize FRAME{16, 48};
    // The smallest window it opens at, even on a smaller screen.
    static constexpr QSize LEAST{480, 270};

    // The size for a screen's available geometry (logical pixels); the design size when the
    // geometry is empty (no screen known).
    static QSize size_for(const QRect& available);
};
