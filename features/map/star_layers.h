#pragma once
// The two star layers behind the map: the far one (star texture and the star field's dots)
// moves with the camera at 0.8, the near one (star texture) at 0.55 plus a slow drift. Each
// layer's tile is made once per background level and scaled to the zoom once it settles;
// while the zoom moves the tiles and dots of the last settled zoom are drawn scaled, at a
// third of the resolution. Every picture is bounded in size at any zoom and pixel ratio.

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <QVector>

#include <cmath>

class QPainter;
class HexGrid;

class StarLayers {
public:
    static constexpr double STAR_FAR = 0.8;
    static constexpr double STAR_NEAR = 0.55;
    static constexpr double DRIFT_X = 4.0;
    static constexpr double DRIFT_Y = 1.5;
    static constexpr double TILE_FAR = 300.0;
    static constexpr double TILE_NEAR = 620.0;
    // The largest side of a scaled tile in device pixels; past it the tile is drawn scaled up.
    static constexpr int TILE_MAX_PX = 2560;
    // The picture the layers are drawn into while the zoom moves: its part of the view's
    // resolution, and its size at most (device pixels).
    static constexpr double MOTION_SCALE = 0.34;
    static constexpr qint64 MOTION_MAX_PX = 1920LL * 1080LL;
    // The bytes the layers' pictures hold at most, at any zoom and pixel ratio.
    static constexpr qint64 BYTES_MAX = 4LL * (2LL * TILE_MAX_PX * TILE_MAX_PX + 620LL * 620LL + 300LL * 300LL + MOTION_MAX_PX) + (1 << 20);
    // Drift steps per second: the near layer's drift moves the whole view, at a calm rate.
    static constexpr double DRIFT_RATE = 4.0;

    struct Star {
        QPointF pos;
        double radius = 0.0;
        double phase = 0.0;
        double brightness = 0.0;
    };
    // Alphas of one background level: nebula, wash, far, near, dots.
    struct Level {
        double nebula = 0.42, wash = 0.022, far = 0.46, near = 0.64, dots = 0.85;
    };
    static Level level(const QString& detail);

    // The layer offsets for a camera: far, near (world pixels).
    static QPointF far_offset(QPointF pan, bool still);
    static QPointF near_offset(QPointF pan, double anim_t, bool still);
    // The animation time the drift is drawn at: held between drift steps.
    static double drift_t(double anim_t) { return std::floor(anim_t * DRIFT_RATE) / DRIFT_RATE; }

    // Drops the tiles (a new background level or new stars).
    void invalidate() { made_ = false; }
    // Paints both layers for the world-to-screen transform; pan is the camera position less
    // the centre of cell (8, 8).
    // While the zoom is not settled, tiles and dots made at another zoom are drawn scaled.
    void paint(QPainter& p, const QTransform& to_screen, const HexGrid& grid, const QVector<Star>& stars,
               const Level& level, QPointF pan, double anim_t, bool still, bool settled = true);
    int renders() const { return renders_; }
    // Tiles and dot pictures scaled so far.
    int rescales() const { return rescales_; }
    // Whether the tiles are scaled for this device scale (or none are needed).
    bool at_scale(double device_scale) const { return !made_ || scaled_at_ == device_scale; }
    qint64 bytes() const;

private:
    void make(const QVector<Star>& stars, const Level& level);

    bool made_ = false;
    QImage far_tile_;
    QImage near_tile_;
    void rescale(double scale);
    // The far layer's dots: one small picture per size tier, stamped at each star.
    void paint_dots(QPainter& p, const QTransform& device, QPointF far, const QRectF& view) const;

    QVector<Star> dot_stars_;
    double dot_level_ = 0.0;
    // The tiles and dot stamps at the device scale last settled on.
    double scaled_at_ = 0.0;
    QImage far_px_;
    QImage near_px_;
    QVector<double> stamp_radius_;
    QVector<QImage> stamps_;
    // The layers at a part of the resolution while the zoom moves.
    QImage motion_;
    int renders_ = 0;
    int rescales_ = 0;
};
