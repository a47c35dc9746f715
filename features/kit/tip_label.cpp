/*
 * Sends tooltip events to TipCardHost and leaves the rest to QLabel.
 */
#include "kit/tip_label.h"

#include "kit/tip_card_host.h"

#include <QHelpEvent>

TipLabel::TipLabel(const QString& text, QWidget* parent) : QLabel(parent)
{
    // Set before the text, so markup is never interpreted.
    setTextFormat(Qt::PlainText);
    setText(text);
}

bool TipLabel::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        TipCardHost::show_tip(this, toolTip(), static_cast<QHelpEvent*>(event)->globalPos());
        return true;
    }
    return QLabel::event(event);
}
