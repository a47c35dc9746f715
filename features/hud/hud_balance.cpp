/*
 * Hands out tuning numbers, asked for anew on each call and not stored here.
 */
#include "hud/hud_balance.h"

#include "art/balance_values.h"
#include "hud/combat_state.h"

#include <algorithm>
#include <cmath>

qint64 HudBalance::combat_linger_ms() { return CombatState::linger_ms(); }

double HudBalance::reinforce_ceiling()
{
    const double v = Balance::num(QStringLiteral("fleet.REINFORCE_LINE_MAX"), 0.95);
    // 0.95 becomes 9.5, is floored to 9 and gives 0.9; the tiny addend keeps a product just under
    // a whole number from losing a tenth.
    return std::max(0.0, std::floor(v * 10.0 + 0.000001) / 10.0);
}

double HudBalance::wave_warn_seconds()
{
    return Balance::num(QStringLiteral("rules.INCURSION_WAVE_WARN_SECONDS"), WAVE_WARN_SECONDS);
}

double HudBalance::storm_soon_seconds() { return Balance::num(QStringLiteral("storms.STORM_SOON_SECONDS"), 60.0); }
