#pragma once
// The keyboard-only focus ring: a box style that outlines the focused control only while
// the player navigates with the keyboard.

#include "kit/box_style.h"

#include <QColor>

class KitFocus : public BoxStyle {
    Q_OBJECT
public:
    explicit KitFocus(QObject* parent = nullptr);

    // Whether the player is navigating with the keyboard (the kit's input watch sets it); lives
    // for the run.
    static inline bool keys = false;

    // Sets the ring's corner radius and how far it reaches outside the control; returns itself.
    KitFocus* setup(int radius = 9, double grow = 3.0);

    void draw(QPainter& painter, const QRectF& rect) const override;
    QRectF draw_rect(const QRectF& rect) const override;

    int radius() const { return radius_; }
    double grow() const { return grow_; }
    QColor ring_colour() const;

private:
    int radius_ = 9;
    double grow_ = 3.0;
};
