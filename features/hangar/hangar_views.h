#pragma once
// The hangar's seams for the 3D share: the 3D ship view that floats over the projector pad
// and the space backdrop seen through the window. Each is made through a maker that the 3D
// share sets when it lands; until then the makers answer with none and the hangar goes on
// without them (the ship's portrait stands on the pad; the window shows its glass).

#include "engine/var.h"

#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <functional>

// The 3D ship view: shows one ship row with its fitted modules, placed by the hangar.
class ShipViewSeam : public QWidget {
public:
    explicit ShipViewSeam(QWidget* parent = nullptr) : QWidget(parent) {}
    // Shows the ship; false when it cannot.
    virtual bool show_ship(const engine::Dict& ship) = 0;
    // Puts the view at a position and size in its parent's coordinates and frames the model
    // about a focus point in the view's own coordinates.
    virtual void place(const QPointF& at, const QSizeF& area, const QPointF& focus) = 0;
};

// The backdrop through the window: follows the snapshot and the active ship.
class BackdropSeam : public QWidget {
public:
    explicit BackdropSeam(QWidget* parent = nullptr) : QWidget(parent) {}
    virtual void sync(const engine::Dict& snap, const engine::Dict& ship) = 0;
};

class HangarViews {
public:
    HangarViews() = delete;

    // Whether a 3D model can be shown for a ship row; unset: never.
    static inline std::function<bool(const engine::Dict& ship)> available;
    // A new 3D ship view under the parent; unset or none: no view.
    static inline std::function<ShipViewSeam*(QWidget* parent)> make_ship_view;
    // A new backdrop under the parent; unset or none: the window shows its glass.
    static inline std::function<BackdropSeam*(QWidget* parent)> make_backdrop;

    static bool ship_available(const engine::Dict& ship) { return available && available(ship); }
};
