#pragma once
// The quest waypoint on the map: set and cleared by its sources, hidden while the map is
// covered or the player asked for no goal chip, placed every frame on the map or as an arrow
// at the rim of the free map area, and centred on by request. Also the long press on the map,
// which shows the waypoint's tip on it or gives a context order.

#include "engine/settings.h"
#include "engine/var.h"
#include "skills/waypoint_marker.h"

#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <memory>

class RootCore;

class RootWaypoint {
public:
    static inline const engine::Setting<bool> GOAL_CHIP{"settings", "goal_chip", true};

    explicit RootWaypoint(RootCore& root) : root_(root) {}

    std::unique_ptr<WaypointMarker> goal_marker;

    // Makes the marker (the quests subsystem hands its own) and wires its centring.
    void _build_waypoint(std::unique_ptr<WaypointMarker> marker);
    void set_waypoint(const QString& layer, QPoint cell, const QString& label, const QString& source,
                      const engine::Dict& extra = {});
    void clear_waypoint(const QString& source);
    void centre_on_goal();
    bool _waypoint_hidden() const { return !_waypoint_hide_reason().isEmpty(); }
    // The first reason the waypoint is hidden: "snapshot", "docked", "sandbox", "goal_chip",
    // "tutorial", "login", "sheet", "drawer" or "chat"; "" when it shows.
    QString _waypoint_hide_reason() const;
    // The free map area in screen pixels, where the arrow sits at the rim.
    QRectF _waypoint_open_rect() const;
    void _tick_waypoint();
    void _on_touch_hold(QPointF at);

private:
    RootCore& root_;
};
