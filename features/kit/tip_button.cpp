/*
 * Passes the button's tooltip and the event's global position to TipCardHost.
 */
#include "kit/tip_button.h"

#include "kit/tip_card_host.h"

#include <QHelpEvent>

void TipButton::show_tooltip(QHelpEvent* event) { TipCardHost::show_tip(this, toolTip(), event->globalPos()); }
