/*
 * Works out, from the cradle and ruler rectangles alone, where the stage's pad, ring, ship art and
 * 3D view go. The ellipses come first: view_focus() needs a finished pad and hero_on_pad() a
 * centre, while hero_on_ring() computes its own phone ring. An empty rectangle from the two hero
 * functions means there is nothing to draw.
 */
#include "hangar/hangar_stage_shape.h"

#include <algorithm>
#include <cmath>

bool HangarStageShape::drawn(const QRectF& cradle) { return cradle.width() > 4.0 && cradle.height() > 4.0; }

HangarStageShape::Ellipse HangarStageShape::pad(const QRectF& cradle, double ship_y)
{
    Ellipse e;
    // Dividing by 1.2 leaves a margin around the pad. A 400 by 300 cradle gives min(163.3, 270),
    // so rx is 163.3, and PAD_TICK_RING times that is 186, still inside the half width of 200.
    e.rx = std::max(20.0, std::min((cradle.width() / 2.0 - 4.0) / 1.2, cradle.height() * 0.9));
    e.ry = e.rx * PAD_FLAT;
    e.centre = QPointF(cradle.center().x(),
                       std::min(ship_y + e.rx * PAD_FLAT * 1.1, cradle.top() + 0.6 * cradle.height()));
    return e;
}

QRectF HangarStageShape::pad_area(const QRectF& cradle, const QRectF& ruler)
{
    const double top = std::min(cradle.top(), ruler.top() + 16.0);
    return QRectF(cradle.left(), top, cradle.width(), cradle.bottom() - top);
}

HangarStageShape::Ellipse HangarStageShape::ring(const QRectF& cradle, bool phone)
{
    Ellipse e;
    const double at = phone ? PHONE_RING_AT : 0.6;
    e.centre = QPointF(cradle.center().x(), cradle.top() + at * cradle.height());
    e.rx = cradle.width() / 2.0 - 2.0;
    e.ry = phone ? std::max(8.0, cradle.height() * PHONE_RING_FLAT) : std::max(10.0, cradle.height() * 0.27);
    return e;
}

QRectF HangarStageShape::hero_on_ring(const QRectF& cradle, const QSizeF& bounds)
{
    if (!drawn(cradle) || bounds.width() <= 0.0 || bounds.height() <= 0.0) return {};
    const Ellipse r = ring(cradle, true);
    const double feet = r.centre.y() + 0.2 * r.ry;
    const double scale = std::min(0.9 * cradle.width() / bounds.width(), (feet - cradle.top()) / bounds.height());
    if (scale <= 0.0) return {};
    const QSizeF s = bounds * scale;
    return QRectF(r.centre.x() - s.width() / 2.0, feet - s.height(), s.width(), s.height());
}

QRectF HangarStageShape::hero_on_pad(const QRectF& cradle, const QSizeF& bounds, const QPointF& centre, double ceiling)
{
    if (!drawn(cradle) || bounds.width() <= 0.0 || bounds.height() <= 0.0) return {};
    double scale = std::min(0.94 * cradle.width() / bounds.width(), 0.86 * cradle.height() / bounds.height());
    // 62 % of the art stands above the centre, so this caps the scale where its top meets the
    // ceiling: 124 px of room and art 100 tall give 124 / 62 = 2.
    if (centre.y() > ceiling) scale = std::min(scale, (centre.y() - ceiling) / (0.62 * bounds.height()));
    const QSizeF s = bounds * scale;
    return QRectF(centre.x() - s.width() / 2.0, centre.y() - 0.62 * s.height(), s.width(), s.height());
}

QRectF HangarStageShape::view_rect(const QRectF& cradle, const QRectF& ruler, double floor)
{
    const double top = ruler.bottom();
    const double bottom = std::max(cradle.bottom(), floor);
    return QRectF(cradle.left() - VIEW_SIDE, top, cradle.width() + 2.0 * VIEW_SIDE, std::max(8.0, bottom - top));
}

QPointF HangarStageShape::view_focus(const QRectF& view, const Ellipse& pad)
{
    const double y = pad.centre.y() - 1.1 * pad.ry - view.top();
    // std::clamp needs lo <= hi, which a view under 16 px tall would otherwise break.
    const double lo = 8.0, hi = std::max(lo, view.height() - 8.0);
    return QPointF(pad.centre.x() - view.left(), std::clamp(y, lo, hi));
}
