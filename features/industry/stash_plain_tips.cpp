/*
 * Takes over tooltip events and shows the tip as a kit card.
 */
#include "industry/stash_plain_tips.h"

#include "kit/tip_card_host.h"
#include "workspace/workspace_peek_card.h"

#include <QHelpEvent>
#include <QWidget>

void StashPlainTips::watch(QWidget* widget)
{
    if (!widget) return;
    widget->installEventFilter(new StashPlainTips(widget));
}

bool StashPlainTips::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ToolTip) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w) return false;
    if (!w->property(WorkspacePeekCard::ACTIVE).toBool() && !w->toolTip().isEmpty())
        TipCardHost::show_tip(w, w->toolTip(), static_cast<QHelpEvent*>(event)->globalPos());
    // Returns true even when no card was shown; otherwise the event would go on and Qt would show
    // its own tip.
    return true;
}
