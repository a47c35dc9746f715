#pragma once
// The map family of the root node: the map-view state, the camera and star-field builds,
// the zoom helpers, and the map's own widget that the map drawer paints each frame.

#include "main/map/map_state.h"
#include "map/map_view.h"

#include <memory>

class QImage;
class QString;
class Root;

class RootMap : private MapView::Drawer {
public:
    explicit RootMap(Root& root);
    ~RootMap() override;

    MapState state;

    // The map's widget under the root node's other children.
    MapView* view() const { return view_.get(); }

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

private:
    QColor clear_colour() const override;
    void draw(QPainter& painter) override;

    Root& root_;
    std::unique_ptr<MapView> view_;
};
