/*
 * Draws one table row behind its cells and turns a left click into pressed_row. The mouse and
 * hover handlers only set down_ and hover_ and ask for a repaint; paintEvent derives the look from
 * them and from the flags fixed at construction.
 */
#include "market/market_row.h"

#include "art/market_parts.h"
#include "kit/kit.h"
#include "kit/palette.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

MarketRow::MarketRow(bool pickable, bool best, bool picked, bool below, QWidget* parent)
    : QWidget(parent), pickable_(pickable), best_(best), picked_(picked), below_(below)
{
    setMinimumHeight(int(MarketParts::ROW_H));
    cells_ = new QHBoxLayout(this);
    cells_->setContentsMargins(6, 0, 6, 0);
    cells_->setSpacing(8);
    if (pickable) setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover, pickable);
}

void MarketRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    double a = (best_ || picked_) ? 0.04 : 0.0;
    // A plain row gets 0.03 under the pointer and 0.06 while pressed; a best or picked row stays
    // at 0.04 and rises to 0.07.
    if (pickable_ && (hover_ || down_)) a = std::max(a, 0.03) + (down_ ? 0.03 : 0.0);
    if (a > 0) p.fillRect(rect(), Pal::alpha(Pal::PEARL, a));
    if (picked_) {
        p.fillRect(QRect(0, 0, 2, height()), Pal::PEARL);
    } else if (below_) {
        p.setPen(QPen(Kit::hairline(), 1));
        p.drawLine(0, 0, width(), 0);
    }
}

void MarketRow::mousePressEvent(QMouseEvent* event)
{
    if (!pickable_ || event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    down_ = true;
    update();
}

void MarketRow::mouseReleaseEvent(QMouseEvent* event)
{
    if (!pickable_ || event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    // A press that is dragged off the row and released outside does not count.
    const bool inside = down_ && rect().contains(event->position().toPoint());
    down_ = false;
    update();
    // Emitted last, after the row's own state is settled, since a listener may rebuild the page.
    if (inside) Q_EMIT pressed_row();
}

void MarketRow::enterEvent(QEnterEvent*)
{
    hover_ = true;
    if (pickable_) update();
}

void MarketRow::leaveEvent(QEvent*)
{
    hover_ = false;
    if (pickable_) update();
}
