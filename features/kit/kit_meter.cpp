/*
 * A share is turned into a row of blocks in one path: ratio() reduces value and max_value to 0..1,
 * and draw_blocks() splits that over the blocks. Painting takes its colour from tone(), while
 * set_value() refreshes both the tooltip and the drawing. Code that writes the public fields
 * directly has to refresh both itself.
 */
#include "kit/kit_meter.h"

#include "kit/palette.h"
#include "kit/tip_card_host.h"

#include <QHelpEvent>

#include <algorithm>
#include <cmath>

namespace {

// The whole part of a value, range-checked in double first (NaN counts as 0).
qint64 whole(double v)
{
    if (!std::isfinite(v)) return std::isnan(v) ? 0 : (v > 0 ? 999999999999LL : -999999999999LL);
    // Clamping happens while the value is still a double, because converting an out-of-range
    // double to an integer is undefined.
    return qint64(std::clamp(std::trunc(v), -999999999999.0, 999999999999.0));
}

// Bars wider than this many blocks are drawn with this many.
constexpr int MAX_BLOCKS = 256;

}  // namespace

KitMeter::KitMeter(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setToolTip(tip_text());
}

QSize KitMeter::sizeHint() const { return {BLOCKS * 6, int(HEIGHT)}; }
QSize KitMeter::minimumSizeHint() const { return {BLOCKS * 6, int(HEIGHT)}; }

void KitMeter::set_value(double next, double next_max)
{
    // A negative next_max, the default, keeps the present maximum; NaN fails the comparison and
    // does the same.
    if (next_max >= 0.0) max_value = next_max;
    value = next;
    setToolTip(tip_text());
    update();
}

double KitMeter::ratio() const
{
    // Written as a negation so that a NaN maximum gives 0 as well as a zero or negative one.
    if (!(max_value > 0.0)) return 0.0;
    const double r = value / max_value;
    return std::isnan(r) ? 0.0 : std::clamp(r, 0.0, 1.0);
}

int KitMeter::lit_blocks() const { return int(std::ceil(ratio() * std::clamp(blocks, 0, MAX_BLOCKS) - 0.001)); }

QColor KitMeter::tone() const
{
    if (kind == "hull") return Pal::hull(ratio());
    if (kind == "flare") return Pal::FLARE;
    if (kind == "pearl") return Pal::PEARL;
    if (kind == "sea") return Pal::SEA;
    if (kind == "lilac") return Pal::LILAC;
    return Pal::SHIELD;
}

QString KitMeter::tip_text() const
{
    const QString of = QStringLiteral("%1 of %2").arg(whole(value)).arg(whole(max_value));
    return item.isEmpty() ? of : QStringLiteral("%1: %2").arg(item, of);
}

void KitMeter::draw_blocks(QPainter& canvas, const QRectF& rect, double fraction, const QColor& colour,
                           int count)
{
    if (count <= 0 || !(rect.width() > 0.0) || !(rect.height() > 0.0)) return;
    count = std::min(count, MAX_BLOCKS);
    if (std::isnan(fraction)) fraction = 0.0;
    // The last block has no gap after it, so one gap is added before dividing: 58 wide with 10
    // blocks gives a step of 6 and blocks 4 wide.
    const double step = (rect.width() + GAP) / count;
    const double block_w = std::max(1.0, step - GAP);
    const double filled = std::clamp(fraction, 0.0, 1.0) * count;
    // Index of the last block with light in it: 3.5 filled gives 3, and an empty bar gives -1,
    // which matches no block.
    const int leading = int(std::ceil(filled - 0.001)) - 1;
    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < count; ++i) {
        const QRectF cell(rect.x() + std::floor(i * step), rect.y(), block_w, rect.height());
        canvas.fillRect(cell, Pal::alpha(Pal::VOID, 0.5));
        canvas.fillRect(QRectF(cell.x(), cell.y(), cell.width(), 1.0), Pal::alpha(Pal::VOID, 0.6));
        canvas.setPen(QPen(Pal::PEARL.alpha(0.06), 1.0));
        canvas.setBrush(Qt::NoBrush);
        canvas.drawRect(cell.adjusted(0.5, 0.5, -0.5, -0.5));
        const double share = std::clamp(filled - i, 0.0, 1.0);
        if (share <= 0.0) continue;
        QColor lit = colour;
        lit.setAlphaF(std::clamp(colour.alphaF() * (0.62 + 0.38 * double(i + 1) / count), 0.0, 1.0));
        const double lit_w = std::max(1.0, cell.width() * share);
        canvas.fillRect(QRectF(cell.x(), cell.y(), lit_w, cell.height()), lit);
        if (i == leading) {
            canvas.fillRect(QRectF(cell.x() + lit_w - 2.0, cell.y(), 2.0, cell.height()),
                            Pal::PEARL.alpha(0.55 * colour.alphaF()));
        }
    }
    canvas.restore();
}

void KitMeter::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const double bar_h = std::min(double(height()), HEIGHT);
    const QRectF bar(0, std::floor((height() - bar_h) * 0.5), width(), bar_h);
    draw_blocks(p, bar, ratio(), tone(), std::clamp(blocks, 1, MAX_BLOCKS));
}

bool KitMeter::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        TipCardHost::show_plain(this, toolTip(), static_cast<QHelpEvent*>(event)->globalPos());
        return true;
    }
    return QWidget::event(event);
}
