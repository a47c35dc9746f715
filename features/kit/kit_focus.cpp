/*
 * Draws a ring as the difference of two rounded rectangles, and only while the shared keys flag is
 * set. draw_rect() gives the grown rectangle that draw() works in, whatever the flag says, so a
 * caller can tell how far the ring reaches.
 */
#include "kit/kit_focus.h"

#include "kit/palette.h"

#include <QPainter>
#include <QPainterPath>

KitFocus::KitFocus(QObject* parent) : BoxStyle(parent) { set_content_margin_all(0); }

KitFocus* KitFocus::setup(int radius, double grow)
{
    radius_ = radius;
    grow_ = grow;
    set_content_margin_all(0);
    Q_EMIT changed();
    return this;
}

QColor KitFocus::ring_colour() const { return Pal::PEARL.alpha(0.8); }

void KitFocus::draw(QPainter& painter, const QRectF& rect) const
{
    if (!keys) return;
    const QRectF ring = rect.adjusted(-grow_, -grow_, grow_, grow_);
    if (ring.width() <= 0 || ring.height() <= 0) return;
    // A 2-pixel border inside the grown rectangle, its corners of the ring's radius.
    QPainterPath outer;
    outer.addRoundedRect(ring, radius_, radius_);
    QPainterPath inner;
    // The inner radius is smaller by the border's 2 pixels, which keeps the band equally thick
    // round the corners: 9 gives 7, and 2 or less gives square inner corners.
    const double r_in = std::max(0.0, radius_ - 2.0);
    inner.addRoundedRect(ring.adjusted(2, 2, -2, -2), r_in, r_in);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(outer.subtracted(inner), ring_colour());
    painter.restore();
}

QRectF KitFocus::draw_rect(const QRectF& rect) const
{
    return rect.adjusted(-grow_, -grow_, grow_, grow_);
}
