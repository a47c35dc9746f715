#pragma once
// The quest waypoint as the map glue sees it: the goal with its source, its spot, whether it
// is on the current layer, the hit test and the placement the frame gives it. The quests
// subsystem's marker derives from it and draws; this base keeps the goal and the last
// placement, which is all the glue and its tests need.

#include "engine/var.h"

#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>

class WaypointMarker {
public:
    // The placement of one frame.
    struct Place {
        QString layer;
        bool hidden = true;
        double scale = 1.0;
        QPointF offset;
        QPointF world;
        QRectF area;
        int distance = 0;
        bool phone = false;
    };

    virtual ~WaypointMarker() = default;

    const engine::Dict& goal() const { return goal_; }
    const QString& source() const { return source_; }
    virtual void set_goal(const engine::Dict& raw, const QString& source);
    // Clears the goal of the same source, or any goal when source is empty.
    virtual void clear(const QString& source);
    // The goal's cell, else the centre of its area, else (-1, -1).
    QPoint spot() const;
    bool here(const QString& layer) const;
    // Within 22 px of its spot on screen while on the map.
    bool hit(QPointF screen) const;
    QString tip_text() const;
    virtual void sync(const Place& place);
    const Place& place() const { return place_; }
    bool visible = false;
    bool on_map = false;
    // The marker's arrow asks to centre on the goal.
    std::function<void()> centre_asked;

private:
    engine::Dict goal_;
    QString source_;
    Place place_;
};
