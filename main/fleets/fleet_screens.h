#pragma once
// The fleets family's screens in the HUD: the stored fleets sheet (screen "fleets") and the
// inspect sheet (screen "inspect"), made in the HUD layer for the screen table's rows, fed
// every snapshot while shown, with their requests sent through the root node.

#include "engine/var.h"
#include "fleets/fleets_panel.h"
#include "fleets/ship_inspect.h"

#include <QPointer>

class FleetHud;
class FleetSide;
class QWidget;

class FleetScreens {
public:
    FleetScreens(FleetSide& hud, FleetHud& fleets);
    void build(QWidget* layer);
    // The screen table's makers and openers: the sheets (made on first use), and what opening
    // each screen does with its route.
    FleetsPanel* make_panel();
    ShipInspect* make_inspect();
    void open_fleets(const engine::Dict& route);
    // False when the route names no row of the snapshot (the screen stays shut then).
    bool open_inspect_route(const engine::Dict& route);
    // A new snapshot for whichever sheet shows.
    void sync();

    FleetsPanel* panel() const { return panel_; }
    ShipInspect* inspect() const { return inspect_; }
    bool fleets_visible() const { return panel_ && panel_->isVisible(); }
    void refuse(const QString& reason);
    // Opens the inspect sheet on a row; false when the row is not in the snapshot.
    bool open_inspect(const QString& id, bool own);

private:
    void _ensure();

    FleetSide& hud_;
    FleetHud& fleets_;
    QPointer<QWidget> layer_;
    QPointer<FleetsPanel> panel_;
    QPointer<ShipInspect> inspect_;
};
