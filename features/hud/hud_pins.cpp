/*
 * Stores placement functions and runs them against the current rectangles, touching a widget only
 * where its geometry differs; with several pins on one widget, the later one wins.
 */
#include "hud/hud_pins.h"

void HudPins::pin(QWidget* node, Place place, bool min_too, const Kit::Rects& now)
{
    pins_.push_back(Pin{QPointer<QWidget>(node), std::move(place), min_too});
    apply_pin(pins_.back(), now);
}

void HudPins::repin(QWidget* node, const Kit::Rects& rects) const
{
    for (const Pin& p : pins_)
        if (p.node == node) apply_pin(p, rects);
}

int HudPins::apply_all(const Kit::Rects& rects) const
{
    int applied = 0;
    for (const Pin& p : pins_) {
        if (!p.node) continue;
        apply_pin(p, rects);
        ++applied;
    }
    return applied;
}

void HudPins::apply_pin(const Pin& pin, const Kit::Rects& rects)
{
    QWidget* w = pin.node;
    if (!w || !pin.place) return;
    const QRect r = pin.place(rects).toRect();
    if (r.width() != 0 || r.height() != 0) {
        // The minimum goes first, since resize cannot go below it: an old minimum of 200 would
        // hold back a new width of 150.
        if (pin.min_too && w->minimumSize() != r.size()) w->setMinimumSize(r.size());
        if (w->size() != r.size()) w->resize(r.size());
    }
    if (w->pos() != r.topLeft()) w->move(r.topLeft());
}
