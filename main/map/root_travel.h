#pragma once
// Following the fleet: once per snapshot the camera meets the fleet on a new layer, follows
// its moves (with the centre-on-jump setting) and clears the previewed move on a layer
// change; once per frame it runs the transit pull (the zoom closes in on the active ship
// just before a transit ends) and the 0.6 s cross-fade from the old layer's backdrop.

#include "engine/settings.h"

#include <QPoint>
#include <QString>

class QPainter;
class RootCore;

class RootTravel {
public:
    static constexpr double TRANSIT_GRACE = 1.0;
    static constexpr double PULL_ZOOM = 1.18;
    static constexpr int PULL_MS = 400;
    static constexpr double LAYER_FADE = 0.6;
    // The settings panel's switch: glide to the fleet after each of its moves.
    static inline const engine::Setting<bool> CENTRE_ON_JUMP{"settings", "centre_on_jump", true};

    struct Seen {
        QString layer;
        QString art;
        QPoint cell{-1, -1};
        bool transit = false;
    };

    explicit RootTravel(RootCore& root) : root_(root) {}

    bool has_seen = false;
    Seen travel_seen;
    qint64 transit_end_at = 0;
    double travel_pull = 0.0;
    QString layer_fade_key;
    double layer_fade_t = -1.0;
    bool layer_fade_shown = false;

    double _transit_left() const;
    bool _transit_on() const;
    void _sync_travel();
    void _tick_travel(double delta);
    void _layer_crossfade(const QString& old_key);
    // Paints the fade over the back layer while it runs.
    void _draw_layer_fade(QPainter& painter) const;
    bool fading() const { return layer_fade_t >= 0.0; }
    static QString _place_word(const QString& name);

private:
    bool centre_on_jump() const;
    RootCore& root_;
};
