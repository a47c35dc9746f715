/*
 * Shades the remaining share of a rounded rect. draw_on() cuts the pie from wedge() to the outline
 * from rounded_rect() and fills what is left.
 */
#include "kit/kit_sweep.h"

#include "kit/palette.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {
constexpr double TURN = 2.0 * M_PI;
}

void KitSweep::draw_on(QPainter& on, const QRectF& rect, double remaining, double radius,
                       const QColor& tone)
{
    // NaN counts as nothing left.
    const double frac = std::isnan(remaining) ? 0.0 : std::clamp(remaining, 0.0, 1.0);
    if (frac <= 0.0 || rect.width() <= 2.0 || rect.height() <= 2.0) return;
    QColor shade = tone.isValid() ? tone : QColor(Pal::VOID);
    // Replaces whatever alpha the caller's tone had.
    shade.setAlphaF(SHADE);
    const QPolygonF clip = rounded_rect(rect, radius);
    on.save();
    on.setRenderHint(QPainter::Antialiasing, true);
    on.setPen(Qt::NoPen);
    on.setBrush(shade);
    // A nearly full share covers the whole outline, so the cut is skipped.
    if (frac >= 0.999) {
        on.drawPolygon(clip);
    } else {
        QPainterPath clip_path;
        clip_path.addPolygon(clip);
        clip_path.closeSubpath();
        QPainterPath wedge_path;
        wedge_path.addPolygon(wedge(rect, frac));
        wedge_path.closeSubpath();
        // The cut can leave several pieces, each drawn by itself.
        for (const QPolygonF& poly : wedge_path.intersected(clip_path).toFillPolygons()) {
            if (poly.size() >= 3) on.drawPolygon(poly);
        }
    }
    on.restore();
}

QPolygonF KitSweep::wedge(const QRectF& rect, double share)
{
    // Held in range before any conversion to a point count.
    const double frac = std::isnan(share) ? 0.0 : std::clamp(share, 0.0, 1.0);
    const QPointF centre = rect.center();
    // The full diagonal is twice the distance to a corner, so the wedge's outer edge stays outside
    // the rect.
    const double reach = std::hypot(rect.width(), rect.height());
    // A share of 0.25 gives 13 points from nine o'clock to twelve. At least two are needed, as the
    // loop divides by points - 1.
    const int points = std::max(2, int(std::ceil(STEPS * frac)) + 1);
    const double start = (1.0 - frac) * TURN;
    QPolygonF out;
    out.reserve(points + 1);
    out << centre;
    for (int i = 0; i < points; ++i) {
        const double a = start + (TURN - start) * double(i) / double(points - 1);
        // Sine for x and minus cosine for y put angle 0 at the top and turn clockwise on screen.
        out << centre + QPointF(std::sin(a), -std::cos(a)) * reach;
    }
    return out;
}

QPolygonF KitSweep::rounded_rect(const QRectF& rect, double radius)
{
    const double r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) * 0.5);
    const QPointF centres[4] = {
        {rect.left() + r, rect.top() + r},
        {rect.right() - r, rect.top() + r},
        {rect.right() - r, rect.bottom() - r},
        {rect.left() + r, rect.bottom() - r},
    };
    // Each corner's quarter turn starts where the previous one ended, keeping the outline in one
    // direction.
    const double starts[4] = {M_PI, M_PI * 1.5, 0.0, M_PI * 0.5};
    QPolygonF out;
    out.reserve(28);
    for (int c = 0; c < 4; ++c) {
        for (int k = 0; k <= 6; ++k) {
            const double a = starts[c] + (M_PI * 0.5) * double(k) / 6.0;
            out << centres[c] + QPointF(std::cos(a), std::sin(a)) * r;
        }
    }
    return out;
}
