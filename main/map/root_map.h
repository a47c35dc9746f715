#pragma once
// The map family of the root node: the map-view state, the camera and star-field builds,
// the zoom helpers, and the map's own widget that the map drawer paints each frame.

#include "main/map/map_actions.h"
#include "main/map/map_orders.h"
#include "main/map/map_shell.h"
#include "main/core/map_state.h"
#include "main/map/root_focus.h"
#include "main/map/root_waypoint.h"
#include "main/map/own_ship_cards.h"
#include "main/map/ship_card_parts.h"
#include "main/map/root_camera.h"
#include "main/map/root_clicks.h"
#include "main/map/root_travel.h"
#include "main/map/storm_watch.h"
#include "map/map_pointer.h"
#include "map/map_view.h"

#include <QList>
#include <QPoint>
#include <QPointF>

#include <memory>
#include <optional>

class QImage;
class QString;
class RootCore;

class RootMap : private MapView::Drawer {
public:
    explicit RootMap(RootCore& root);
    ~RootMap() override;

    // The map view's state, kept on the root node.
    MapState& state;
    // The key map's answers and the HUD's side of map actions (stock stand-ins until their
    // parts install their own).
    std::unique_ptr<MapActions> actions = std::make_unique<MapActions>();
    std::unique_ptr<MapOrders> orders = std::make_unique<MapOrders>();
    std::unique_ptr<MapShell> shell = std::make_unique<MapShell>();
    std::unique_ptr<ShipCardParts> card_parts = std::make_unique<ShipCardParts>();
    MapPointer pointer;
    RootCamera camera_rig;
    RootClicks clicks;
    RootTravel travel;
    StormWatch storm;
    OwnShipCards ship_cards;
    RootWaypoint waypoint;
    RootFocus focus;
    // When a key was last typed into a text field (the root's first input handler sets it).
    qint64 typed_at_ms = -1000000;

    // The map's widget under the root node's other children.
    MapView* view() const { return view_.get(); }
    // Asks the map's widget to repaint what changed since its last frame (once a tick).
    void _request_frame();

    void _load_ship();
    void _load_station();
    void _build_camera();
    void _build_stars();
    // The map's side in cells: the snapshot's size (15 when absent), or the layout box's
    // third value when that is larger.
    int _box_side() const;
    double _box_fit_zoom() const;
    double _phone_tap_zoom() const;
    double _phone_zoom_to(double z, bool to_phone);

    // Once per snapshot: the layout, the storm watch, then travel.
    void _sync_snapshot();
    // Wires the pointer to the clicks and the camera and feeds it the map widget's mouse.
    void _build_pointer();
    // The player is typing: a binding capture, a focused text field, or a key typed into one
    // less than 400 ms ago.
    bool _typing() const;
    // at when it is not (0, 0); else the cursor when given; else the mouse in the view.
    QPointF _at_cursor(QPointF at, std::optional<QPointF> cursor = std::nullopt) const;
    // The route the map draws for the active ship: the server's path, else the preview.
    QList<QPoint> _route();

private:
    QColor clear_colour() const override;
    void prepare() override;
    void draw(QPainter& painter) override;

    RootCore& root_;
    std::unique_ptr<MapView> view_;
    std::unique_ptr<QObject> mouse_;
};
