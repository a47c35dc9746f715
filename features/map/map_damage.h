#pragma once
// What the map's next frame must repaint. While a frame paints, the drawer notes the world
// areas of what animates: things that move every frame (glides, beams, the sonar's ring) and
// ambient animation (pulses, marching dashes, spinning marks). A later scene repaints all of
// the view when the look it is drawn from changed (snapshot, camera, view, the HUD's glass and
// keep-outs, the background), else only the hover's cells, what moves, and the ambient areas
// at a calmer rate, leaving those under other widgets for the next whole repaint.

#include "engine/var.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QRegion>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QTransform>
#include <QVector>

#include <optional>

class MapDamage {
public:
    static constexpr double AMBIENT_HZ = 20.0;

    struct Damage {
        bool full = false;
        QVector<QRect> rects;  // view pixels
        bool any() const { return full || !rects.isEmpty(); }
    };
    // What a frame is drawn from, beyond the clocks.
    struct Look {
        engine::Dict snap;
        QSizeF view;
        QTransform at;
        bool still = false, phone = false;
        QString detail;
        int epoch = 0;
        double storm_flash = 0.0;
        QVector<QRectF> marker_keepouts, label_keepouts, shell_dims;
        QRectF label_room;
        QString view_wing;
        QColor clear;
        qsizetype stars = 0, blobs = 0;
        std::optional<QVector<QPoint>> route;
        QPoint near_px;
        qint64 goal_key = 0;
        // The same look (the snapshot by identity); a storm flash is never the same.
        bool same(const Look& o) const;
    };

    // A frame begins: no notes yet.
    void begin() {
        moving_world_.clear();
        ambient_world_.clear();
    }
    void note(const QRectF& world, bool moving) { (moving ? moving_world_ : ambient_world_) << world; }
    // The frame is painted: its notes in view pixels (no ambient ones while the map holds
    // still), its look and the hover cell's world area (empty without one).
    void painted(const Look& look, const QRectF& hover);
    bool valid() const { return valid_; }
    const Look& look() const { return look_; }
    // For a later scene of the same look: the hover's old and new areas when it moved, what
    // moves, and the ambient areas outside hidden once AMBIENT_HZ allows (clock in seconds).
    Damage partial(const QRectF& hover, double clock, const QRegion& hidden);

private:
    QVector<QRect> to_px(const QVector<QRectF>& world) const;

    bool valid_ = false;
    Look look_;
    QRectF hover_;
    QVector<QRectF> moving_world_, ambient_world_;
    QVector<QRect> moving_px_, ambient_px_;
    double ambient_asked_ = -1.0;
};
