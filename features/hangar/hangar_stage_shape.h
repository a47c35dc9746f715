#pragma once
// The stage's geometry: the projector pad on desktops, the floor ring on phones, where the
// ship's art stands on either, and where the 3D ship view goes with its focus. Pure
// functions of the cradle and the ruler, in the hangar's coordinates.

#include <QPointF>
#include <QRectF>
#include <QSizeF>

class HangarStageShape {
public:
    HangarStageShape() = delete;

    static constexpr double PHONE_RING_AT = 0.84;
    static constexpr double PHONE_RING_FLAT = 0.12;
    static constexpr double SPIN_S = 90.0;
    static constexpr double BREATHE_S = 6.0;
    static constexpr double SHIP_DROP = 40.0;
    static constexpr double PAD_FLAT = 0.3;
    static constexpr double PAD_DEPTH = 0.2;
    static constexpr double PAD_LIT = 0.78;
    static constexpr double PAD_TICK_RING = 1.14;
    static constexpr int PAD_TICKS = 96;
    static constexpr double VIEW_SIDE = 7.0;  // the 3D view's reach past the cradle on each side

    // Whether the stage draws at all: more than 4 px in either direction.
    static bool drawn(const QRectF& cradle);

    struct Ellipse {
        QPointF centre;
        double rx = 0.0;
        double ry = 0.0;
    };
    // The pad: its radii and centre. ship_y is the ruler's bottom plus SHIP_DROP.
    static Ellipse pad(const QRectF& cradle, double ship_y);
    // The area the pad draws into.
    static QRectF pad_area(const QRectF& cradle, const QRectF& ruler);
    // The floor ring of phones (old look: the desktop ring too).
    static Ellipse ring(const QRectF& cradle, bool phone);

    // Where art of the given bounds stands: on the phone ring, or over the pad (or, without
    // the pad, at 60 % of the cradle). Empty for empty bounds or an undrawn cradle.
    static QRectF hero_on_ring(const QRectF& cradle, const QSizeF& bounds);
    // ceiling: the art's top stays at or below it (the ruler's bottom), so that a tall cradle's
    // art never covers the ship's name.
    static QRectF hero_on_pad(const QRectF& cradle, const QSizeF& bounds, const QPointF& centre,
                              double ceiling = -1.0e9);

    // The 3D view's rectangle: from the ruler's bottom to the lower of the cradle's bottom and
    // the floor, the cradle's width plus VIEW_SIDE either side, at least 8 tall.
    static QRectF view_rect(const QRectF& cradle, const QRectF& ruler, double floor);
    // The focus in the view's own coordinates: the pad's centre raised by 1.1 × ry, its y kept
    // 8 px inside the view.
    static QPointF view_focus(const QRectF& view, const Ellipse& pad);
};
