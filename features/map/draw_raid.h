#pragma once
// Placing the incursion marks and their "INCURSION" labels clear of the HUD: marks are left
// out where a keep-out covers them; a label goes above or below its cell inside the label
// room, or to the nearest free spot within 80 px, or nowhere.

#include <QPointF>
#include <QRectF>
#include <QVector>

class DrawRaid {
public:
    static constexpr double LABEL_GAP = 4.0;
    static constexpr double LABEL_SHIFT = 80.0;

    // False for no points; else whether their box grown by 1 px meets no keep-out.
    static bool marker_clear(const QVector<QPointF>& points, const QVector<QRectF>& keepouts);
    static bool anchor_visible(QPointF point, const QRectF& room, const QVector<QRectF>& keepouts);
    // The label's place in screen pixels; empty when there is none.
    static QRectF label_rect(const QRectF& above, const QRectF& below, const QRectF& room,
                             const QVector<QRectF>& keepouts);
};
