#pragma once
// The 3D views that the start-up graphics preparation warms: a station window for Haven and a
// ship view of the standard class-1 human hull, rendered off screen once.

#include "kit/graphics_preparation.h"

class HangarGraphicsViews : public GraphicsViews {
public:
    QString station_quality() override;
    bool ship_view_enabled() override;
    bool ship_has_hull(const QString& faction, int class_id) override;
    std::unique_ptr<StationViewWarm> make_station_view(QWidget* parent) override;
    std::unique_ptr<ShipViewWarm> make_ship_view(QWidget* parent) override;
};
