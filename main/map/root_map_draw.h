#pragma once
// The root node's map drawer: hands the map drawer the root node's snapshot, camera, hovered
// cell, clocks and the HUD's keep-outs each frame. The back and star layers are cached
// pictures inside the drawer, so the frame's one call paints them as well.

#include "main/root_hooks.h"
#include "map/fight_paint.h"
#include "map/map_drawer.h"

class RootMapDraw : public MapDrawHooks {
public:
    void create(Root& root) override;
    void draw_map(QPainter& painter) override;
    // The back layer is part of the drawer's cached picture, painted by draw_map.
    void draw_back(QPainter& painter) override {}
    void mount_stars() override;
    void drift_stars() override {}

    MapDrawer drawer;
    // Formations, stacks and fight effects, plugged into the drawer.
    FightPaint fights;
    // The scene of the last frame.
    const MapDrawer::Scene& scene() const { return scene_; }
    // Danger and contact cells of a snapshot: cells of hostile contacts, and those of them
    // that share a cell with an own ship.
    static void danger_cells(const engine::Dict& snap, QVector<QPoint>& danger, QVector<QPoint>& contact);

private:
    void fill_scene();

    Root* root_ = nullptr;
    MapDrawer::Scene scene_;
    engine::Dict cells_of_;
};
