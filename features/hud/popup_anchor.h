#pragma once
// Where a popup list opens from the control that opened it: under it (right edges aligned, or
// left edges where that leaves the view), else over it, else cut to scroll, else beside it;
// always inside the visible view less the edge margin, and above a floor when one is given.

#include <QRect>
#include <QRectF>
#include <QSizeF>

class PopupAnchor {
public:
    static constexpr double EDGE = 8.0;         // margin kept from the view's edges
    static constexpr double GAP = 4.0;          // between the anchor and the popup
    static constexpr double TAP_PX = 44.0;      // one row of tap height
    static constexpr double SCROLL_ROWS = 3.0;  // rows a scrolling popup must keep

    // view: the visible view; anchor: the opener's rectangle; want: the popup's size; below:
    // a lower edge the popup must start under (negative: none); floor_y: a bottom limit
    // (negative: none).
    static QRect place(const QRectF& view, const QRectF& anchor, const QSizeF& want, double below = -1.0,
                       bool scrolls = false, double floor_y = -1.0);
};
