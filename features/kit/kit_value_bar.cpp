/*
 * Paints a progress bar as two plain rectangles, the track and over it the reached share in tone.
 */
#include "kit/kit_value_bar.h"

#include "kit/palette.h"

#include <QPainter>

#include <algorithm>

KitValueBar::KitValueBar(QWidget* parent) : QProgressBar(parent), tone(Pal::SHIELD), track(Pal::NEW_LINE)
{
    setTextVisible(false);
}

void KitValueBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRectF r(rect());
    p.fillRect(r, track);
    const double span = double(maximum()) - double(minimum());
    // 25 in 0 to 100 fills a quarter; an empty range shows track alone.
    const double k = span > 0 ? std::clamp((double(value()) - minimum()) / span, 0.0, 1.0) : 0.0;
    if (k > 0) p.fillRect(QRectF(r.x(), r.y(), r.width() * k, r.height()), tone);
}
