#pragma once
// The audio settings and the buses they drive: the settings panel's sound port. Each slider
// runs from 0 to 1 in steps of 0.05 and is stored in section `settings`.

#include "engine/settings.h"

#include <QList>
#include <QString>

struct SfxLevel {
    const char* key;
    const char* bus;
    double fallback;
};

class SfxLevels {
public:
    static constexpr double STEP = 0.05;
    // master -> Master (0.8), music -> Music (0.7), effects -> Effects (1.0),
    // ui_sounds -> Interface (0.8), voice -> Voice (0.8).
    static const QList<SfxLevel>& table();
    static inline const engine::Setting<bool> FOCUS_MUTE{"settings", "focus_mute", true};
    // The stored value of a level key (its fallback when missing), clamped to 0..1.
    static double stored(const SfxLevel& level);
};
