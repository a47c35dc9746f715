/*
 * Shows the button's tooltip through the shared tip host.
 */
#include "features/tip_button.h"

#include "features/tip_card_host.h"

#include <QHelpEvent>

void TipButton::show_tooltip(QHelpEvent* event) { TipCardHost::show_tip(this, toolTip(), event->globalPos()); }
