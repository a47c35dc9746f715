#pragma once
// The fleets family's screens in the HUD: the stored fleets sheet (screen "fleets") and the
// inspect sheet (screen "inspect"), handed to the workspace in place of their placeholders,
// fed every snapshot while shown, with their requests sent through the root node.

#include "engine/var.h"
#include "fleets/fleets_panel.h"
#include "fleets/ship_inspect.h"

#include <QPointer>

class Hud;
class QWidget;

class FleetScreens {
public:
    explicit FleetScreens(Hud& hud);
    void build(QWidget* layer);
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

    Hud& hud_;
    QPointer<QWidget> layer_;
    QPointer<FleetsPanel> panel_;
    QPointer<ShipInspect> inspect_;
};
