#pragma once
// The storm watch: warns once per layout tag shortly before a listed storm hits, and tells
// the player when the shape of the layer they are on was remade under them. Also formats a
// server time as a local clock text for the HUD's banners.

#include "engine/var.h"

#include <QString>

#include <functional>

class RootCore;

class StormWatch {
public:
    static constexpr double SOON_FALLBACK = 60.0;
    static constexpr double REDUCED_FLASH = 0.35;

    explicit StormWatch(RootCore& root);

    QString storm_tag;
    QString storm_layer;
    QString storm_minute_warned;

    // Where the watch speaks; the defaults play through the session's sounds and raise the
    // refusal toast. The sound player's volume is the second argument of play.
    std::function<void(const QString& name, double volume)> play;
    std::function<void(const QString& text)> alarm_toast;
    // The news ticker is on (the HUD sets it); toasts wait on it.
    std::function<bool()> news_on;

    // Once per snapshot.
    void _sync_storm();
    // Whole seconds until the storm's `at`, rounded up, never negative; 999 without `at`.
    static int _storm_left(const engine::Var& storm);
    // A storm is listed and hits within the threshold.
    bool _storm_soon() const;
    static double _storm_soon_seconds();
    // A server time as a local clock text ("3 PM", "3:05 PM").
    static QString _clock_local(qint64 unix);
    static QString _clock_local(qint64 unix, int bias_minutes);

private:
    engine::Dict storm() const;
    RootCore& root_;
};
