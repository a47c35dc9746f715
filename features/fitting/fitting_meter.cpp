/*
 * Paints one pool as a row of blocks and lays over it what a module would add or take away.
 * setup() cleans and stores the numbers and asks for a repaint; paintEvent() works from that
 * stored state alone, so it can divide by max_ without a check. Fill and change are both measured
 * in blocks.
 */
#include "fitting/fitting_meter.h"

#include "kit/kit.h"
#include "kit/kit_meter.h"
#include "kit/palette.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

FittingMeter::FittingMeter(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PoolMeter"));
    setMinimumSize(40, HEIGHT);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QString FittingMeter::tip_for(double now, double after, double top, const QString& caption)
{
    top = std::max(top, 0.001);
    QString effect = QStringLiteral("%1 of %2").arg(qint64(std::llround(now))).arg(qint64(std::llround(top)));
    // The rounded values are compared, so a change from 50.2 to 50.4 adds no words.
    if (after >= 0.0 && std::llround(after) != std::llround(now))
        effect += QStringLiteral(", %1 with this module").arg(qint64(std::llround(after)));
    return Kit::tip(caption, effect);
}

void FittingMeter::setup(double now, double after, double top, const QColor& tone, const QString& caption)
{
    value_ = std::isfinite(now) ? now : 0.0;
    // An infinite or NaN after value becomes -1, which paintEvent() takes as no change.
    after_ = std::isfinite(after) ? after : -1.0;
    max_ = std::max(std::isfinite(top) ? top : 0.0, 0.001);
    tone_ = tone;
    item_ = caption;
    setToolTip(tip_for(value_, after_, max_, caption));
    update();
}

QList<FittingMeter::Span> FittingMeter::blocks(double width)
{
    QList<Span> out;
    const int n = KitMeter::BLOCKS;
    // One gap is added to the width because the last block has none after it: with ten blocks and
    // a gap of 2, a width of 118 gives steps of 12 and blocks of 10.
    const double step = (width + KitMeter::GAP) / n;
    const double bw = std::max(1.0, step - KitMeter::GAP);
    for (int i = 0; i < n; ++i) out << Span{std::floor(step * i), bw};
    return out;
}

void FittingMeter::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const double y = (height() - HEIGHT) / 2.0;
    const QList<Span> bl = blocks(width());
    const int n = bl.size();
    for (const Span& s : bl) p.fillRect(QRectF(s.x, y, s.w, HEIGHT), QColor(Pal::NEW_LINE));
    auto to_blocks = [this, n](double v) { return std::clamp(v / max_, 0.0, 1.0) * n; };
    const double fill = to_blocks(value_);
    for (int i = 0; i < n; ++i) {
        const double part = std::clamp(fill - i, 0.0, 1.0);
        if (part <= 0.0) break;
        QColor c = tone_;
        c.setAlphaF(std::clamp(tone_.alphaF() * (0.62 + 0.38 * (i + 1) / n), 0.0, 1.0));
        p.fillRect(QRectF(bl[i].x, y, std::max(1.0, bl[i].w * part), HEIGHT), c);
    }
    if (after_ < 0.0 || std::abs(after_ - value_) < 0.5) return;
    // The change runs from the lower to the higher value in blocks: 50 to 75 of 100 over ten
    // blocks covers 5.0 to 7.5, so two full blocks and half of the next.
    const double lo = to_blocks(std::min(value_, after_)), hi = to_blocks(std::max(value_, after_));
    const bool gain = after_ > value_;
    for (int i = 0; i < n; ++i) {
        const double a = std::max(lo, double(i)), b = std::min(hi, double(i + 1));
        if (b <= a) continue;
        const QRectF r(bl[i].x + (a - i) * bl[i].w, y, std::max(1.0, (b - a) * bl[i].w), HEIGHT);
        if (gain) {
            QColor c = tone_;
            c.setAlphaF(0.3);
            p.fillRect(r, c);
            p.setPen(QPen(Pal::MOSS.alpha(0.9), 1.0));
            p.setBrush(Qt::NoBrush);
            p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
        } else {
            p.fillRect(r, Pal::alpha(Pal::VOID, 0.5));
            p.fillRect(r, Pal::FLARE.alpha(0.5));
        }
    }
}
