/*
 * Lists the volume levels with their buses and defaults, and reads a level's saved value, held
 * within 0..1 whatever the settings contain.
 */
#include "sound/sfx_levels.h"

#include <algorithm>

const QList<SfxLevel>& SfxLevels::table()
{
    static const QList<SfxLevel> levels{
        {"master", "Master", 0.8}, {"music", "Music", 0.7},   {"effects", "Effects", 1.0},
        {"ui_sounds", "Interface", 0.8}, {"voice", "Voice", 0.8},
    };
    return levels;
}

double SfxLevels::stored(const SfxLevel& level)
{
    const engine::Setting<double> s{"settings", level.key, level.fallback};
    return std::clamp(engine::settings().get(s), 0.0, 1.0);
}
