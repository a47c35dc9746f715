#pragma once
// The server-tunable numbers the HUD reads from the balance block, each with its fallback.

#include <QtGlobal>

class HudBalance {
public:
    static constexpr double WAVE_WARN_SECONDS = 60.0;
    // "gear_powers.COMBAT_WINDOW" (5 s) in ms, rounded, never below 0.
    static qint64 combat_linger_ms();
    // "fleet.REINFORCE_LINE_MAX" (0.95) cut down to one decimal, never below 0.
    static double reinforce_ceiling();
    // "rules.INCURSION_WAVE_WARN_SECONDS" (60).
    static double wave_warn_seconds();
    // "storms.STORM_SOON_SECONDS" (60).
    static double storm_soon_seconds();
};
