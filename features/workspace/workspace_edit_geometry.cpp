/*
 * Converts placements both ways: preview turns a wanted corner and scale into a rectangle and a
 * slot to store, and place turns a slot back into a rectangle. Both express the position as a
 * fraction of the free travel, which is the room's size less the part's, and both give a result
 * only if clear passes it. Nothing is kept between calls, and failure comes back as an empty value
 * or a scale of 0. outside_view works on live widgets instead.
 */
#include "workspace/workspace_edit_geometry.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

using engine::Dict;
using engine::Var;

namespace {

bool finite(const QRectF& r)
{
    return std::isfinite(r.left()) && std::isfinite(r.top()) && std::isfinite(r.right()) &&
           std::isfinite(r.bottom());
}

// A size equal to the room still fits; the travel is then zero.
bool fits(const QRectF& room, const QSizeF& size)
{
    return finite(room) && room.width() > 0 && room.height() > 0 && std::isfinite(size.width()) &&
           std::isfinite(size.height()) && size.width() > 0 && size.height() > 0 && size.width() <= room.width() &&
           size.height() <= room.height();
}

double fraction(double offset, double travel)
{
    // Without travel each offset means the same place, so 0 is stored and the division by zero is
    // avoided.
    return travel > 0 ? std::clamp(offset / travel, 0.0, 1.0) : 0.0;
}

}  // namespace

double WorkspaceEditGeometry::allowed_scale(double requested, double minimum)
{
    // A minimum above MAX_SCALE leaves no range, and std::clamp is undefined when its bounds are
    // crossed.
    if (!std::isfinite(requested) || !std::isfinite(minimum) || minimum > MAX_SCALE)
        return 0.0;
    return std::clamp(requested, std::max(MIN_SCALE, minimum), MAX_SCALE);
}

double WorkspaceEditGeometry::snap_axis(double v, double lo, double hi)
{
    // Edges win over the grid, and the nearer edge wins, with lo on a tie. For lo 0 and hi 100, 8
    // gives 0, 93 gives 100, and 45 takes the grid step 48.
    if (v - lo <= EDGE_SNAP_PX || hi - v <= EDGE_SNAP_PX)
        return (v - lo) <= (hi - v) ? lo : hi;
    const double stepped = lo + std::floor((v - lo) / GRID_PX + 0.5) * GRID_PX;
    return std::clamp(stepped, lo, hi);
}

bool WorkspaceEditGeometry::clear(const QRectF& room, const QRectF& rect, const QList<QRectF>& keepouts)
{
    // Written as a negated test so that a NaN coordinate fails it too.
    if (!(rect.left() >= room.left() && rect.top() >= room.top() && rect.right() <= room.right() &&
          rect.bottom() <= room.bottom()))
        return false;
    for (const QRectF& k : keepouts) {
        // A keep-out that is not finite refuses every rectangle, while one without area blocks
        // nothing.
        if (!finite(k))
            return false;
        if (k.width() <= 0 || k.height() <= 0)
            continue;
        // The strict comparisons allow a rectangle to touch a keep-out's edge.
        if (rect.left() < k.right() && k.left() < rect.right() && rect.top() < k.bottom() && k.top() < rect.bottom())
            return false;
    }
    return true;
}

Dict WorkspaceEditGeometry::preview(const QRectF& view, const QSizeF& unscaled_size, const QPointF& wanted,
                                    double requested_scale, const QList<QRectF>& keepouts, double minimum_scale)
{
    const double scale = allowed_scale(requested_scale, minimum_scale);
    if (scale <= 0)
        return {};
    const QSizeF size = unscaled_size * scale;
    if (!fits(view, size) || !std::isfinite(wanted.x()) || !std::isfinite(wanted.y()))
        return {};
    // fits has passed, so neither travel is negative and the clamps below have ordered bounds.
    const double tx = view.width() - size.width(), ty = view.height() - size.height();
    const QPointF raw(std::clamp(wanted.x(), view.left(), view.left() + tx),
                      std::clamp(wanted.y(), view.top(), view.top() + ty));
    const QPointF aligned(snap_axis(raw.x(), view.left(), view.left() + tx),
                          snap_axis(raw.y(), view.top(), view.top() + ty));
    const QPointF x_only(aligned.x(), raw.y()), y_only(raw.x(), aligned.y());
    QList<QPointF> candidates{aligned};
    // If the point snapped on both axes is blocked, the axis with the smaller shift is tried alone
    // first. A raw point of 45, 50 aligned to 48, 48 shifts by 3 and 2, so 45, 48 comes before 48,
    // 50.
    if (std::abs(aligned.y() - raw.y()) < std::abs(aligned.x() - raw.x()))
        candidates << y_only << x_only;
    else
        candidates << x_only << y_only;
    candidates << raw;
    // The first clear candidate wins. No other spot is searched for, so a part wanted on top of a
    // keep-out may end with an empty result.
    for (const QPointF& p : candidates) {
        const QRectF rect(p, size);
        if (!clear(view, rect, keepouts))
            continue;
        Dict slot{{QStringLiteral("x"), fraction(p.x() - view.left(), tx)},
                  {QStringLiteral("y"), fraction(p.y() - view.top(), ty)},
                  {QStringLiteral("scale"), scale}};
        Dict rect_d{{QStringLiteral("x"), rect.x()}, {QStringLiteral("y"), rect.y()},
                    {QStringLiteral("w"), rect.width()}, {QStringLiteral("h"), rect.height()}};
        return Dict{{QStringLiteral("rect"), rect_d}, {QStringLiteral("slot"), slot},
                    {QStringLiteral("snapped"), p != raw}};
    }
    return {};
}

QRectF WorkspaceEditGeometry::place(const QRectF& view, const QSizeF& unscaled_size, const Var& slot,
                                    const QList<QRectF>& keepouts, double minimum_scale)
{
    const Var& x = slot[QStringLiteral("x")];
    const Var& y = slot[QStringLiteral("y")];
    const Var& s = slot[QStringLiteral("scale")];
    if (!x.is_number() || !y.is_number() || !s.is_number() || !std::isfinite(minimum_scale))
        return {};
    const double fx = x.to_float(NAN), fy = y.to_float(NAN), scale = s.to_float(NAN);
    // Stored values out of range are refused here, not clamped as preview does with wanted ones;
    // the negated form also catches NaN.
    if (!(fx >= 0 && fx <= 1 && fy >= 0 && fy <= 1) ||
        !(scale >= std::max(minimum_scale, MIN_SCALE) && scale <= MAX_SCALE))
        return {};
    const QSizeF size = unscaled_size * scale;
    if (!fits(view, size))
        return {};
    // In a room 1000 wide starting at 0, a part 200 wide with fraction 0.5 lands at 800 * 0.5 =
    // 400.
    const QRectF rect(view.left() + (view.width() - size.width()) * fx, view.top() + (view.height() - size.height()) * fy,
                      size.width(), size.height());
    return clear(view, rect, keepouts) ? rect : QRectF();
}

QList<QWidget*> WorkspaceEditGeometry::outside_view(QWidget* part, const QRectF& view)
{
    QList<QWidget*> out;
    if (!part)
        return out;
    const QRectF room = view.adjusted(-1, -1, 1, 1);
    for (QWidget* w : part->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(part) || !part->isVisible() || w->isWindow())
            continue;
        // Global coordinates are used from here on, so view has to be given in them as well.
        QRectF r(w->mapToGlobal(QPoint(0, 0)), QSizeF(w->size()));
        // Every widget clips its children, so each ancestor, the part's own ones too, cuts the
        // rectangle, up to the window.
        for (QWidget* up = w->parentWidget(); up && r.width() > 0 && r.height() > 0; up = up->parentWidget()) {
            r = r.intersected(QRectF(up->mapToGlobal(QPoint(0, 0)), QSizeF(up->size())));
            if (up->isWindow())
                break;
        }
        // A widget its ancestors clip away entirely shows nothing and so is not reported.
        if (r.width() <= 0 || r.height() <= 0)
            continue;
        if (!(r.left() >= room.left() && r.top() >= room.top() && r.right() <= room.right() &&
              r.bottom() <= room.bottom()))
            out << w;
    }
    return out;
}
