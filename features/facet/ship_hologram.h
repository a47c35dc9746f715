#pragma once
// The ship view's hologram (new look): every standard surface of the hull and its modules is
// redrawn by the `holo` or `holo_glass` shader with the source's colours and finish, a Sea
// spot light shines up from under the hull, and each new ship scans in bottom to top over half
// a second.

#include "engine/facet_renderer.h"
#include "engine/facet_scene.h"

#include <QColor>
#include <QHash>
#include <QSize>
#include <QVector4D>

class ShipHologram {
public:
    static constexpr float HOLO_LINE_PX = 3.0f;
    static constexpr float PROJECTOR_ENERGY = 2.2f;
    static constexpr float PROJECTOR_ANGLE = 60.0f;
    static constexpr float PROJECTOR_DROP = 0.8f;
    static constexpr float PROJECTOR_RANGE = 3.0f;
    static constexpr float SCAN_TIME = 0.5f;

    // sRGB to linear light, channel by channel; alpha unchanged.
    static QVector4D facet_tone(const QVector4D& colour);
    static QColor facet_tone(const QColor& colour);
    static QVector4D channel_mask(const QString& channel);

    explicit ShipHologram(bool new_look);
    bool on() const { return on_; }

    // Repaints every standard surface override of the subtree with its hologram material.
    void paint(engine::FacetNode& subtree);
    // Heights for new bounds (height of the ship's bounds); restart: the scan plays again.
    void set_heights(float bounds_height, float radius, bool restart);
    void start_scan();
    // Before the view's own frame work; true when shader values changed.
    bool advance(double dt, const QSize& target, int control_height);
    void prune(engine::FacetNode& hull);
    void forget();

    float scan() const { return scan_; }
    void set_scan(float s);
    float scan_low() const { return low_; }
    float scan_high() const { return high_; }
    int line_px() const { return line_px_; }
    int materials() const { return int(table_.size()); }
    // The projector light for the current heights (new look only).
    engine::FacetLight projector() const;
    // The hologram material made for a source material, or null.
    engine::MaterialRef material_for(const engine::FacetMaterial* source) const;

private:
    engine::MaterialRef make(const engine::MaterialRef& source);
    void hand_over();

    bool on_;
    QHash<const engine::FacetMaterial*, std::shared_ptr<engine::FacetMaterial>> table_;
    float scan_ = 1, time_ = 0, low_ = -1, high_ = 1, radius_ = 1;
    int line_px_ = 3;
    QSize handed_;
};
