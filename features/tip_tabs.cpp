/*
 * Answers tooltip events itself, passing the tab's text to TipCardHost with a least width; other
 * events go to QTabBar.
 */
#include "features/tip_tabs.h"

#include "features/kit_phone_probe.h"
#include "features/tip_card_host.h"

#include <QHelpEvent>

#include <cmath>

int TipTabs::card_least_width()
{
    return KitPhoneProbe::phone() ? int(std::ceil(KitPhoneProbe::view_rect().width() * 0.5)) : 0;
}

bool TipTabs::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int index = tabAt(help->pos());
        // tabAt gives -1 off the tabs, so the text is empty there.
        const QString text = index >= 0 ? tabToolTip(index) : QString();
        TipCardHost::show_tip(this, text, help->globalPos(), card_least_width());
        return true;
    }
    return QTabBar::event(event);
}
