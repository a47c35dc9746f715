/*
 * Makes the two sheets on first demand, feeds them the root node's snapshot and turns their
 * signals into HUD orders. build has to run first, because it supplies the layer without which
 * _ensure makes nothing; after that, whichever maker or opener is called first creates both sheets
 * together. sync feeds the stored fleets panel alone, while the inspect sheet gets its snapshot on
 * opening and then through the seat that build hands to the HUD.
 */
#include "main/fleets/fleet_screens.h"

#include "fleets/ship_rows.h"
#include "main/fleets/fleet_hud.h"
#include "main/fleets/fleet_side.h"
#include "main/fleets/inspect_seat.h"
#include "main/map/root_map.h"
#include "main/core/root_core.h"
#include "map/hex_grid.h"

using engine::Array;
using engine::Dict;
using engine::Var;

FleetScreens::FleetScreens(FleetSide& hud, FleetHud& fleets) : hud_(hud), fleets_(fleets) {}

void FleetScreens::build(QWidget* layer)
{
    layer_ = layer;
    auto seat = std::make_unique<InspectSeat>();
    // The seat's lambdas read inspect_ at each call, since the sheet need not exist yet when build
    // runs.
    seat->shows = [this] { return inspect_ && inspect_->isVisible(); };
    seat->open_on = [this](const QString& id, bool own) {
        // The keys match those open_inspect_route reads. Without the workspace the registry opens
        // nothing, so the sheet is opened directly.
        if (hud_.workspace_built()) hud_.open(QStringLiteral("inspect"), Dict{{"ship", id}, {"own", own}});
        else open_inspect(id, own);
    };
    seat->refresh_on = [this] {
        if (inspect_) inspect_->refresh(hud_.root().snap);
    };
    hud_.set_inspect(std::move(seat));
}

FleetsPanel* FleetScreens::make_panel()
{
    _ensure();
    return panel_;
}

ShipInspect* FleetScreens::make_inspect()
{
    _ensure();
    return inspect_;
}

void FleetScreens::open_fleets(const Dict& route)
{
    _ensure();
    if (!panel_) return;
    panel_->refresh(hud_.root().snap);
    panel_->open_panel(route.get_bool(QStringLiteral("resume")));
}

bool FleetScreens::open_inspect_route(const Dict& route)
{
    return open_inspect(route.value(QStringLiteral("ship")).to_text(), route.get_bool(QStringLiteral("own")));
}

// The sheets are made when first asked for, in the HUD layer.
void FleetScreens::_ensure()
{
    // panel_ stands for both sheets, which are made in one go; a null layer_ leaves both null, so
    // callers test them afterwards.
    if (panel_ || !layer_) return;
    panel_ = new FleetsPanel(layer_);
    panel_->send_order = [this](const Dict& op) {
        return hud_.wire(QStringLiteral("fleets_panel"), QStringLiteral("order_asked"), Dict{{"op", Var(op)}});
    };
    inspect_ = new ShipInspect(layer_);
    inspect_->scene = [this] {
        InspectWords::Scene s;
        s.view_wing = !fleets_.view_wing().isEmpty();
        s.has_active = InspectWords::cell_of(ShipRows::active_ship(hud_.root().snap), &s.active_cell);
        return s;
    };
    // With the sheet as context object, the connection ends when the sheet is destroyed.
    QObject::connect(inspect_, &ShipInspect::take_asked, inspect_,
                     [this](const QString& id) { hud_.send(Dict{{"op", "take"}, {"ship", id}}); });
    QObject::connect(inspect_, &ShipInspect::attack_asked, inspect_,
                     [this](const QString& id) { fleets_.on_attack_asked(id, false); });
    // Show on map: the sheet has closed; the camera glides to the cell's centre.
    QObject::connect(inspect_, &ShipInspect::map_asked, inspect_, [this](const Array& cell) {
        RootCore& root = hud_.root();
        // A short cell such as [3], or one holding text, is dropped, as is a request made while
        // the grid or map is absent.
        if (cell.size() < 2 || !cell[0].is_number() || !cell[1].is_number() || !root.hex || !root.map()) return;
        root.map()->camera_rig._glide_camera(root.hex->center(QPoint(int(cell[0].to_int()), int(cell[1].to_int()))));
    });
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
