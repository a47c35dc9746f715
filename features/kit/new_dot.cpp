/*
 * Draws a small image at the parent's top-right corner and follows the parent's width by filtering
 * its resize events.
 */
#include "kit/new_dot.h"

#include "kit/tip_card_host.h"

#include <QHelpEvent>
#include <QPainter>

NewDot::NewDot(const QImage& dot, QWidget* parent) : QWidget(parent), dot_(dot)
{
    setObjectName("NewDot");
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setFixedSize(8, 8);
    if (parent) parent->installEventFilter(this);
}

void NewDot::place()
{
    // The dot is 8 wide, so in a parent 100 wide it spans 90 to 98.
    if (parentWidget()) move(parentWidget()->width() - 10, 2);
}

bool NewDot::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) place();
    // Never consumes the event, so the parent still handles its own resize.
    return false;
}

void NewDot::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(rect(), dot_);
}

bool NewDot::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        TipCardHost::show_plain(this, toolTip(), static_cast<QHelpEvent*>(event)->globalPos());
        return true;
    }
    return QWidget::event(event);
}
