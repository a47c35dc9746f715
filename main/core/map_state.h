#pragma once
// What the map family keeps of the map view: the hex geometry, the camera and its phone
// zoom, the backdrop and its star field, the hovered cell, the fallback pictures and the
// clear colour.

#include "main/core/map_backdrop.h"
#include "main/core/map_camera.h"
#include "map/hex_grid.h"
#include "map/layer_layout.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <QVector>

#include <memory>

struct MapState {
    struct Star {
        QPointF pos;
        double radius = 0.0;
        double phase = 0.0;
        double rate = 0.0;
        double brightness = 0.0;
        bool operator==(const Star&) const = default;
    };
    struct Nebula {
        QPointF pos;
        double radius = 0.0;
        int kind = 0;
        bool operator==(const Nebula&) const = default;
    };

    std::unique_ptr<HexGrid> hex;
    // Children of the root node, made by the camera build.
    MapCamera* camera = nullptr;
    MapBackdrop* map_back = nullptr;
    // The cell under the mouse pointer; (-1, -1) when none.
    QPoint hover_cell{-1, -1};
    QVector<Star> star_field;
    QVector<QPointF> stars;
    QVector<Nebula> nebula;
    bool camera_phone = false;
    double camera_phone_mult = 1.0;
    QImage ship_tex;
    QImage station_tex;
    // The colour the map is cleared with (invalid until start-up sets it).
    QColor clear_colour;
    // The current layer's layout, read once per snapshot.
    LayerLayout layout;
    // The wing whose sector the camera and the contacts follow, "" for the active ship's.
    QString view_wing;
    // The danger and contact cells of the last snapshot, as the HUD's danger scan found them
    // (the map draws these), and the last key of the map's back layer.
    QVector<QPoint> danger_cells;
    QVector<QPoint> contact_cells;
    QString back_key;
};
