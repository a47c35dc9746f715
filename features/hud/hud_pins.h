#pragma once
// The HUD's placement rules: each pin is a widget and a function from the HUD rectangles to
// one rectangle. A rectangle of zero width and height only moves the widget. Pins are kept in
// registration order and never removed; a pin whose widget was freed is skipped.

#include "kit/kit.h"

#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <vector>

class HudPins {
public:
    using Place = std::function<QRectF(const Kit::Rects&)>;

    struct Pin {
        QPointer<QWidget> node;
        Place place;
        bool min_too = false;
    };

    // Registers a pin and applies it at once with the given rectangles.
    void pin(QWidget* node, Place place, bool min_too, const Kit::Rects& now);
    // Applies every pin of that widget again.
    void repin(QWidget* node, const Kit::Rects& rects) const;
    // Applies every pin in registration order; returns how many were applied.
    int apply_all(const Kit::Rects& rects) const;
    static void apply_pin(const Pin& pin, const Kit::Rects& rects);

    int size() const { return int(pins_.size()); }
    const std::vector<Pin>& pins() const { return pins_; }

private:
    std::vector<Pin> pins_;
};
