#pragma once
// The seam of the hangar's 3D ship view: a control that renders a ship's hull and fitted
// modules and shows the picture in its own rectangle. The class-level operations (whether a
// row can show in 3D, the 3D switch's epoch, making a view) are the hangar's to fill; until it
// does, no row is ever available, the epoch stays 0 and no view is made, so stages paint the
// flat hero picture.

#include "engine/var.h"

#include <QPointF>
#include <QSizeF>
#include <QWidget>

#include <functional>

class ShipView3D : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // Loads the row's hull, mounts its fitted modules and frames the camera; false, with no
    // hull shown, when the hull does not load or instance.
    virtual bool show_ship(const engine::Dict& row) = 0;
    // The view's position and size in its parent and the point it centres the ship on.
    virtual void place(const QPointF& at, const QSizeF& size, const QPointF& focus) = 0;
    // While set, showing the view again does not replay its hologram scan.
    bool hold_scan_on_reparent = false;

    // The class-level operations, as the hangar installs them.
    struct Maker {
        std::function<bool(const engine::Dict& row)> available;
        std::function<int()> epoch;
        std::function<ShipView3D*(QWidget* parent)> make;
    };
    static void install(Maker maker);
    // Back to the null stand-in.
    static void uninstall();
    static bool available(const engine::Dict& row);
    static int epoch();
    static ShipView3D* make(QWidget* parent);

private:
    static Maker& maker();
};
