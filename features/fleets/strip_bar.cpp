/*
 * Paints a share as a filled strip; a changed share schedules a repaint, and painting picks the
 * colour afresh.
 */
#include "fleets/strip_bar.h"

#include "kit/palette.h"

#include <QPainter>

#include <cmath>

StripBar::StripBar(const QColor& tone, bool hull, QWidget* parent) : QWidget(parent), tone_(tone), hull_(hull)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedHeight(4);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void StripBar::set_share(double share)
{
    if (share == share_) return;
    share_ = share;
    update();
}

// The test is strict: a hull share of exactly 0.35 keeps its tone, 0.34 turns to FLARE.
QColor StripBar::fill() const { return hull_ && share_ < LOW ? QColor(Pal::FLARE) : tone_; }

void StripBar::paintEvent(QPaintEvent*)
{
    ++paints_;
    QPainter p(this);
    p.fillRect(rect(), QColor(Pal::NEW_WELL));
    // Rounds down to whole pixels: half of 101 px fills 50.
    if (share_ > 0) p.fillRect(QRectF(0, 0, std::floor(width() * share_), height()), fill());
}
