#pragma once
// Where the fitting stage draws: the projector pad's centre and radii in each arrangement
// (standard, side by side on a phone, compact beside the head), the 3D view's rectangle and
// focus point, the hero picture's rectangle on the pad, and which picture a ship row shows.

#include "engine/var.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>

class StageGeometry {
public:
    StageGeometry() = delete;

    static constexpr double PAD = 14.0;
    static constexpr double FLAT = 0.3;
    static constexpr double COMPACT_FLOOR = 84.0;

    struct Input {
        double width = 0.0;         // the stage's width
        QRectF floor;               // the floor in the stage's coordinates
        double column_top = 0.0;    // the column's top
        double tray_top = 0.0;      // the tray's top (on a phone the floor's bottom)
        bool side_by_side = false;  // the floor stands in the top row
        bool compact = false;       // a low floor off a phone
        double head_right = 0.0;    // the head's widest line's right edge
        double insure_bottom = 0.0;
    };
    struct Pad {
        QPointF centre;
        double rx = 0.0;
        double ry = 0.0;
        QRectF area;
    };
    struct ViewPlace {
        QRectF rect;
        QPointF focus;  // inside rect
    };

    static Pad pad(const Input& in);
    static ViewPlace view_place(const Pad& pad, const Input& in);
    // The drawn rectangle of a picture's used part standing on the pad; empty for a picture
    // whose used part has no area.
    static QRectF hero_rect(const Pad& pad, const QRectF& used);

    // The faction a row's pictures are drawn for: its own, its stats', else humans; one the
    // palette does not name reads humans.
    static QString faction_of(const engine::Dict& row);
    static bool titan(const engine::Dict& row);
    // The hero picture of a row: the faction's titan picture, else the hull's portrait.
    static QImage hero(const engine::Dict& row);
};
