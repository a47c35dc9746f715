#include "main/fleets/fleet_screens.h"

#include "fleets/ship_rows.h"
#include "main/fleets/fleet_hud.h"
#include "main/fleets/inspect_seat.h"
#include "main/hud/hud.h"
#include "main/map/root_map.h"
#include "main/root.h"
#include "map/hex_grid.h"
#include "main/workspace/root_workspace.h"

using engine::Array;
using engine::Dict;
using engine::Var;

FleetScreens::FleetScreens(Hud& hud) : hud_(hud) {}

void FleetScreens::build(QWidget* layer)
{
    layer_ = layer;
    auto seat = std::make_unique<InspectSeat>();
    seat->shows = [this] { return inspect_ && inspect_->isVisible(); };
    seat->open_on = [this](const QString& id, bool own) {
        auto* ws = dynamic_cast<RootWorkspace*>(&hud_.screens());
        if (ws) ws->open(QStringLiteral("inspect"), Dict{{"ship", id}, {"own", own}});
        else open_inspect(id, own);
    };
    seat->refresh_on = [this] {
        if (inspect_) inspect_->refresh(hud_.root().snap);
    };
    hud_.inspect = std::move(seat);
    auto* ws = dynamic_cast<RootWorkspace*>(&hud_.screens());
    if (!ws) return;
    ws->screens.bind(QStringLiteral("fleets"), [this, ws](const Dict& route, QWidget*) {
        _ensure();
        if (!panel_) return;
        ws->_show_centre(QStringLiteral("fleets"), route);
        panel_->refresh(hud_.root().snap);
        panel_->open_panel(route.get_bool(QStringLiteral("resume")));
    });
    ws->screens.bind(QStringLiteral("inspect"), [this, ws](const Dict& route, QWidget*) {
        const QString id = route.value(QStringLiteral("ship")).to_text();
        if (open_inspect(id, route.get_bool(QStringLiteral("own")))) ws->_show_centre(QStringLiteral("inspect"), route);
    });
}

// The sheets are made when first opened, in the HUD layer, and handed to the workspace then.
void FleetScreens::_ensure()
{
    if (panel_ || !layer_) return;
    panel_ = new FleetsPanel(layer_);
    panel_->send_order = [this](const Dict& op) { return hud_.send(op); };
    inspect_ = new ShipInspect(layer_);
    inspect_->scene = [this] {
        InspectWords::Scene s;
        s.view_wing = hud_.fleets && !hud_.fleets->view_wing().isEmpty();
        s.has_active = InspectWords::cell_of(ShipRows::active_ship(hud_.root().snap), &s.active_cell);
        return s;
    };
    QObject::connect(inspect_, &ShipInspect::take_asked, inspect_,
                     [this](const QString& id) { hud_.send(Dict{{"op", "take"}, {"ship", id}}); });
    QObject::connect(inspect_, &ShipInspect::attack_asked, inspect_, [this](const QString& id) {
        if (hud_.fleets) hud_.fleets->on_attack_asked(id, false);
    });
    // Show on map: the sheet has closed; the camera glides to the cell's centre.
    QObject::connect(inspect_, &ShipInspect::map_asked, inspect_, [this](const Array& cell) {
        Root& root = hud_.root();
        if (cell.size() < 2 || !cell[0].is_number() || !cell[1].is_number() || !root.hex || !root.map()) return;
        root.map()->camera_rig._glide_camera(root.hex->center(QPoint(int(cell[0].to_int()), int(cell[1].to_int()))));
    });
    if (auto* ws = dynamic_cast<RootWorkspace*>(&hud_.screens())) {
        ws->set_panel(QStringLiteral("fleets"), panel_);
        ws->set_panel(QStringLiteral("inspect"), inspect_);
    }
}

bool FleetScreens::open_inspect(const QString& id, bool own)
{
    _ensure();
    return inspect_ && inspect_->open(id, own, hud_.root().snap);
}

void FleetScreens::sync()
{
    if (panel_) panel_->refresh(hud_.root().snap);
}

void FleetScreens::refuse(const QString& reason)
{
    if (panel_) panel_->refuse(reason);
}
