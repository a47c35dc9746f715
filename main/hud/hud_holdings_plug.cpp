#include "main/hud/hud_holdings_plug.h"

#include "charter/charter_tab_registry.h"
#include "holdings/claims_tab.h"
#include "main/hud/hud.h"

void HudHoldingsPlug::plug(Hud& hud)
{
    // Each holdings tab registers its maker here, one line per tab key.
    (void)hud;
    CharterTabRegistry::set(QStringLiteral("claims"), [] { return new ClaimsTab(); });
}
