/*
 * Turns tooltip events into TipCardHost tips at the pointer, leaving other events to QWidget.
 */
#include "kit/tip_box.h"

#include "kit/tip_card_host.h"

#include <QHelpEvent>

bool TipBox::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        TipCardHost::show_tip(this, toolTip(), static_cast<QHelpEvent*>(event)->globalPos());
        return true;
    }
    return QWidget::event(event);
}
