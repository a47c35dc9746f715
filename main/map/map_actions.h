#pragma once
// What the map asks the key map: the action of a mouse button or wheel notch, the drag
// button, the zoom step and the held pan keys. The defaults are the stock bindings; the key
// map installs its own on the map family (RootMap::actions).

#include <QPointF>
#include <QString>

#include <algorithm>
#include <cmath>

class MapActions {
public:
    virtual ~MapActions() = default;
    // The action a mouse button press runs ("" for none).
    virtual QString action_of_button(int button, Qt::KeyboardModifiers mods) {
        if (button == Qt::LeftButton) return QStringLiteral("move");
        if (button == Qt::RightButton) return QStringLiteral("context_order");
        return {};
    }
    virtual QString action_of_wheel(bool up) { return up ? QStringLiteral("zoom_in") : QStringLiteral("zoom_out"); }
    // The mouse button that drags the map; 0 when the drag is on a key.
    virtual int drag_button() { return Qt::MiddleButton; }
    virtual bool drag_key_down() { return false; }
    // The zoom factor of one step in or out for an event factor.
    virtual double zoom_multiplier(bool zoom_in, double factor, bool wheel) {
        const double f = std::pow(1.1, std::clamp(factor, 0.05, 3.0));
        return zoom_in ? f : 1.0 / f;
    }
    virtual bool smooth_zoom() { return true; }
    // The held pan keys: x from left (-1) and right (+1), y from up (-1) and down (+1).
    virtual QPointF pan_push() { return {}; }
    // A binding is being captured: no action runs from keys.
    virtual bool capturing() { return false; }
};
