#pragma once
// The sound port of the settings panel: the bus levels, the focus mute and the music mute. The
// sound subsystem fills it; until then the panel runs on the null port, which keeps nothing.

#include <QString>
#include <QStringList>

class SettingsSound {
public:
    static inline const QStringList BUSES{"Master", "Music", "Effects", "Interface", "Voice"};

    virtual ~SettingsSound() = default;
    // The bus's level from 0 to 1; a level of 0 mutes the bus.
    virtual void set_level(const QString& bus, double level) = 0;
    // Fades the sound out while the game window is not in front.
    virtual void set_focus_mute(bool on) = 0;
    // Mutes the music player.
    virtual void set_music_muted(bool on) = 0;
};

// Does nothing: for a panel built without the HUD, as in tests.
class NullSettingsSound : public SettingsSound {
public:
    void set_level(const QString&, double) override {}
    void set_focus_mute(bool) override {}
    void set_music_muted(bool) override {}
};
