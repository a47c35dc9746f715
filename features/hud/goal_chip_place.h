#pragma once
// Where the goal chip may sit: its width limit, moved clear of open popup lists and of the
// Titan panel, and on a phone in space a free top corner of the map room; the on-screen box of
// a map cell. An infinite x means no place.

#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

#include <functional>
#include <limits>

class HexGrid;

class GoalChipPlace {
public:
    static constexpr double LIST_GAP = 8.0;
    static constexpr double LIST_SLACK = 4.0;
    static constexpr double PHONE_EDGE = 190.0;  // kept inside both edges of the view on phones
    static constexpr double UNDER_GAP = 6.0;
    static constexpr double TITAN_DOCK_GAP = 12.0;
    static constexpr double BESIDE_GAP = 8.0;  // the chip beside the Titan panel
    static constexpr double COLUMN_GAP = 4.0;  // the gap between the parts of the column
    static constexpr double TOP_GAP = 6.0;        // under the capsule's foot
    static constexpr double ROOM_SIDE = 190.0;    // the phone overlay room leaves this on the left and right
    static constexpr double ROOM_END = 8.0;       // and this at the top and bottom
    static constexpr double SPACE_SHARE = 0.28;   // of the view's width, in space on a phone
    static constexpr double SIDE_MIN = 132.0;     // three 44 px taps beside the own hex
    static constexpr double LINE_MIN_W = 240.0;   // the one-line chip on a desktop
    static constexpr double FOOT_GAP = 8.0;

    // The view less 190 px on the left and right and 8 px at the top and bottom.
    static QRectF overlay_room(const QRectF& view);

    // What the width limit depends on.
    struct Width {
        QRectF band;               // the capsule's rectangle
        QRectF view;
        bool phone = false;
        bool in_space = false;     // phone layout, not docked
        bool in_hangar = false;    // phone layout, docked, the hangar showing
        QRectF own_hex;            // on screen; empty when none
        double hangar_w = 0.0;     // the hangar's tracker width
        bool panel = false;        // the tracker panel shows (desktop)
        double panel_w = 300.0;
        double rest_w = 0.0;       // the capsule's width at rest
    };
    static double width_limit(const Width& in);

    // The on-screen box that a cell's centre and six corners span under the map's transform.
    static QRectF cell_box(const HexGrid& hex, QPoint cell, const QTransform& to_screen);
    // Whether any of the cells' boxes meets the rectangle (which must have area).
    static bool cells_under(const HexGrid& hex, const QList<QPoint>& cells, const QTransform& to_screen,
                            const QRectF& rect);
    // Clear of each open list in turn; the search stops once there is no place.
    static QPointF clear_of_lists(QPointF at, const QSizeF& size, const QRectF& band, bool phone,
                                  const QList<QRectF>& lists, const QRectF& view, double dock_top);

    static QPointF none() { return {std::numeric_limits<double>::infinity(), 0.0}; }
    static bool placed(const QPointF& at) { return std::isfinite(at.x()); }

    // Clear of one open list: left of it, else right of it, else (phones) under it when it then
    // ends 6 px above the dock; else no place.
    static QPointF clear_of_list(const QPointF& at, const QSizeF& size, const QRectF& band, bool phone,
                                 const QRectF& list, const QRectF& view, double dock_top);
    // Clear of the parts of the frame's top column (strips, prompt, Titan panel), level by
    // level from at's top down: at its own place when that meets none, else gap right of the
    // parts it meets at that height while that stays inside the band; the next level is gap
    // under one of the parts. none() when no level takes it.
    static QPointF beside_column(const QPointF& at, const QSizeF& size, const QRectF& band, const QList<QRectF>& parts,
                                 double gap = BESIDE_GAP);
    // Clear of the Titan panel: right of it inside the band, else 12 px over the dock when that
    // is 6 px under the panel, else 6 px under it.
    static QPointF clear_of_titan(const QPointF& at, const QSizeF& size, const QRectF& band, const QRectF& titan,
                                  double dock_top);
    // The phone corner: the right edge of the view, then the left, each at the top; a place is
    // kept only when it passes the test (inside the view, above the foot, off the own hex...).
    static QPointF phone_corner(const QRectF& view, double top, const QSizeF& size,
                                const std::function<QPointF(const QPointF&)>& clear,
                                const std::function<bool(const QRectF&)>& free);
};
