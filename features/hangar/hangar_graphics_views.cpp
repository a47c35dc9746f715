/*
 * Wraps the two 3D widgets behind the interfaces that the graphics preparation works with, and
 * answers its questions about quality and available hulls from the widgets' static functions. Each
 * wrapper owns its widget but watches it through a QPointer, as the parent can destroy it too.
 */
#include "hangar/hangar_graphics_views.h"

#include "facet/ship_view_3d.h"
#include "hangar/station_window_3d.h"

#include <QPointer>

namespace {

class StationWarm : public StationViewWarm {
public:
    explicit StationWarm(QWidget* parent) : window_(new StationWindow3D(parent)) {}
    // If the parent went first, the pointer is already null and nothing is deleted twice.
    ~StationWarm() override { delete window_.data(); }
    QWidget* widget() override { return window_; }
    void sync(const engine::Dict& snap, const engine::Dict& ship) override
    {
        if (window_) window_->sync(snap, ship);
    }
    // A window that is gone counts as not loading, so nobody waits for it.
    bool loading() const override { return window_ && window_->loading(); }

private:
    QPointer<StationWindow3D> window_;
};

class ShipWarm : public ShipViewWarm {
public:
    explicit ShipWarm(QWidget* parent) : view_(ShipView3D::make(parent)) {}
    ~ShipWarm() override { delete view_.data(); }
    QWidget* widget() override { return view_; }
    // False also when there is no view.
    bool show_ship(const engine::Dict& ship) override { return view_ && view_->show_ship(ship); }

private:
    QPointer<ShipView3D> view_;
};

}  // namespace

QString HangarGraphicsViews::station_quality() { return StationWindow3D::quality(); }

bool HangarGraphicsViews::ship_view_enabled() { return ShipView3D::enabled() && ShipView3D::has_renderer(); }

bool HangarGraphicsViews::ship_has_hull(const QString& faction, int class_id) { return ShipView3D::has_hull(faction, class_id); }

std::unique_ptr<StationViewWarm> HangarGraphicsViews::make_station_view(QWidget* parent)
{
    return std::make_unique<StationWarm>(parent);
}

std::unique_ptr<ShipViewWarm> HangarGraphicsViews::make_ship_view(QWidget* parent) { return std::make_unique<ShipWarm>(parent); }
