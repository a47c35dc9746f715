#pragma once
// The combat look of the HUD: the glow's blend (eased in over 0.45 s, out over 0.9 s along a
// sine ease-out through the kit's tween), the sixteen flare rings it draws while the blend is
// above 0.01, and the combat line with the danger chip's text.

#include "engine/var.h"

#include <QList>
#include <QObject>
#include <QRectF>
#include <QString>

#include <functional>

class QPainter;

class CombatGlow {
public:
    static constexpr double IN_S = 0.45;
    static constexpr double OUT_S = 0.9;
    static constexpr int RINGS = 16;
    static constexpr double RING_STEP = 1.6;
    static constexpr double DRAW_FROM = 0.01;

    struct Ring {
        QRectF rect;
        double alpha;
    };

    // The blend now, 0 (calm) to 1 (combat).
    double mix() const { return mix_; }
    // Sets the blend at once.
    void set_mix(double value);
    // Moves the blend toward combat (on) or calm; at once when instant. A flip during a
    // move continues from the blend reached.
    void start(QObject* owner, bool on, bool instant);
    // Called with each new blend.
    std::function<void(double)> on_mix;

    static QList<Ring> rings(const QRectF& full, double blend);
    static void draw(QPainter& painter, const QRectF& full, double blend);

    // "%d hostile(s) engaging", "%d hostile(s) near", or "Hostiles near".
    static QString count_text(qint64 threats, qint64 near_cells);
    static QString chip_text(qint64 threats);
    static QString chip_tip(qint64 threats, qint64 near_cells);
    // The combat line: the count, the most hurt ship in space, and Reinforce when ready.
    static QString line(const engine::Array& ships, qint64 threats, qint64 near_cells, bool reinforce_ready);

private:
    double mix_ = 0.0;
};
