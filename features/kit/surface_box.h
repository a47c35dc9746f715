#pragma once
// The kit's own box style: a rounded surface of stacked flat layers, or an angular surface
// with a cut top-right corner and a vertical gradient. Both can carry a glow, a drop shadow,
// a keyline and an edge; the rounded one also a lit top edge. A glass surface draws opaque
// while the kit runs in solid mode.

#include "kit/box_style.h"
#include "kit/palette.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>

#include <array>
#include <memory>

class SurfaceBox : public BoxStyle {
    Q_OBJECT
public:
    explicit SurfaceBox(QObject* parent = nullptr);

    // The gradient's middle stop.
    static constexpr double CUT_MID = 0.34;

    // Glass is drawn opaque while solid is set; epoch rises by one at each change of solid.
    // Both follow the comfort choices and the slow-frame latch, and live for the run.
    static inline bool solid = false;
    static inline int epoch = 0;

    // Sets the left and right content margins to horizontal, top and bottom to vertical.
    SurfaceBox& margins(qreal horizontal, qreal vertical);

    // fill with alpha 1 when the box is glass and solid is set; otherwise fill.
    QColor drawn_fill() const;

    void draw(QPainter& painter, const QRectF& rect) const override;
    // Only the lit top edge (rounded shape).
    void draw_lit(QPainter& painter, const QRectF& rect) const;
    QRectF draw_rect(const QRectF& rect) const override;

    // Outline of rect grown by grow with the top-right corner cut: top-left, (right - cut, top),
    // (right, top + cut), bottom-right, bottom-left.
    static std::array<QPointF, 5> cut_outline(const QRectF& rect, double corner, double grow = 0.0);
    // Edge thickness that stays one screen pixel when the interface is drawn smaller.
    static double edge_px();
    static double edge_px_at(double scale);
    static double edge_px_at(const QPainter& painter);

    // ---- fields (assigning one drops the caches and emits changed) ----
    QColor fill() const { return fill_; }
    void set_fill(const QColor& v);
    QColor edge() const { return edge_; }
    void set_edge(const QColor& v);
    int radius() const { return radius_; }
    void set_radius(int v);
    double lit() const { return lit_; }
    void set_lit(double v);
    bool lit_fade() const { return lit_fade_; }
    void set_lit_fade(bool v);
    QColor keyline() const { return keyline_; }
    void set_keyline(const QColor& v);
    bool shadow() const { return shadow_; }
    void set_shadow(bool v);
    double shadow_alpha() const { return shadow_alpha_; }
    void set_shadow_alpha(double v);
    int shadow_size() const { return shadow_size_; }
    void set_shadow_size(int v);
    double shadow_drop() const { return shadow_drop_; }
    void set_shadow_drop(double v);
    bool shadow_hollow() const { return shadow_hollow_; }
    void set_shadow_hollow(bool v);
    bool glass() const { return glass_; }
    void set_glass(bool v);
    QColor glow() const { return glow_; }
    void set_glow(const QColor& v);
    int glow_size() const { return glow_size_; }
    void set_glow_size(int v);
    int cut() const { return cut_; }
    void set_cut(int v);
    QColor fill_mid() const { return fill_mid_; }
    void set_fill_mid(const QColor& v);
    QColor fill_low() const { return fill_low_; }
    void set_fill_low(const QColor& v);
    bool shadow_foot() const { return shadow_foot_; }
    void set_shadow_foot(bool v);
    bool crisp() const { return crisp_; }
    void set_crisp(bool v);

    // The cached rounded layers (built on the first draw after a change).
    struct Layer {
        std::shared_ptr<FlatBox> box;
        double grow = 0.0;  // how far the layer's rectangle extends past the box's rectangle
    };
    int cached_layer_count() const { return int(layers_.size()); }

private:
    void touch();
    void build_layers() const;
    void draw_rounded(QPainter& p, const QRectF& rect) const;
    void draw_angular(QPainter& p, const QRectF& rect) const;
    QColor fill_at(double t) const;

    QColor fill_;
    QColor edge_;
    int radius_ = 8;
    double lit_ = 0.0;
    bool lit_fade_ = false;
    QColor keyline_;
    bool shadow_ = false;
    double shadow_alpha_ = 0.45;
    int shadow_size_ = 28;
    double shadow_drop_ = 10.0;
    bool shadow_hollow_ = false;
    bool glass_ = false;
    QColor glow_;
    int glow_size_ = 10;
    int cut_ = 0;
    QColor fill_mid_;
    QColor fill_low_;
    bool shadow_foot_ = false;
    bool crisp_ = false;

    mutable QList<Layer> layers_;
    mutable int layers_epoch_ = -1;
    mutable bool layers_built_ = false;
};
