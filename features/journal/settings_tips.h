#pragma once
// The tooltips of the settings panel's device rows: an item and an effect that names the row's
// current state, made by the kit's tip form; and the pickers' item captions with their
// " (restart required)" mark.

#include "journal/settings_section.h"

#include <QString>

class SettingsTips {
public:
    SettingsTips() = delete;

    static inline const QString RESTART_MARK = QStringLiteral(" (restart required)");
    static inline const QString CONTRAST_EFFECT = QStringLiteral(
        "High contrast brightens text, edges and accents and darkens the panels behind them. Restart after a change");
    static inline const QString SCALE_EFFECT = QStringLiteral(
        "sizes the whole game screen: the HUD, the side columns and every panel, with their text and controls");
    static inline const QString GRAPHICS_FAILED = QStringLiteral("Could not save this choice. Check storage access.");

    // What the tips name besides the values.
    struct Context {
        // The colours of this run.
        bool run_high_contrast = false;
        // The Interface size items' captions.
        QStringList size_captions{QStringLiteral("100%")};
        // "Compatibility" or "Modern": the renderer running now.
        QString renderer = QStringLiteral("Modern");
        // The last Graphics mode save failed.
        bool graphics_failed = false;
    };

    // The tooltip of the row with that settings key ("master" ... "news_ticker", "graphics").
    static QString tip(const QString& key, const SettingsSection::Values& v, const Context& c);
    // The Colors item's caption, marked when it is the picked one and differs from this run's colours.
    static QString contrast_caption(int index, int picked, bool run_high);
    // A Graphics mode item's caption, marked when it is the picked one and differs from the choice
    // the run started with.
    static QString graphics_caption(int index, int picked, const QString& startup_choice);
    static QString on_off(bool on) { return on ? QStringLiteral("on") : QStringLiteral("off"); }
};
