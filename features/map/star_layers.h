#pragma once
// The two star layers behind the map: the far one (star texture and the star field's dots)
// moves with the camera at 0.8, the near one (star texture) at 0.55 plus a slow drift. Each
// layer's tile is made once per background level; a frame only places them.

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <QVector>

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

    // Drops the tiles (a new background level or new stars).
    void invalidate() { made_ = false; }
    // Paints both layers for the world-to-screen transform; pan is the camera position less
    // the centre of cell (8, 8).
    void paint(QPainter& p, const QTransform& to_screen, const HexGrid& grid, const QVector<Star>& stars,
               const Level& level, QPointF pan, double anim_t, bool still);
    int renders() const { return renders_; }

private:
    void make(const QVector<Star>& stars, const Level& level);

    bool made_ = false;
    QImage far_tile_;
    QImage near_tile_;
    // The far layer's dots at a scale (world pixels times scale).
    QImage paint_dots(double scale) const;

    QVector<Star> dot_stars_;
    double dot_level_ = 0.0;
    QRectF dots_area_;
    // The tiles and dots at the scale last painted.
    double scaled_at_ = 0.0;
    QImage far_px_;
    QImage near_px_;
    QImage dots_px_;
    int renders_ = 0;
};
