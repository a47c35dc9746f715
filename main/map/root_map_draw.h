#pragma once
// The root node's map drawer: hands the map drawer the root node's snapshot, camera, hovered
// cell, clocks and the HUD's keep-outs each frame: draw_back paints the kept star and back
// layer pictures, draw_map the per-frame layer over them.

#include "main/core/root_hooks.h"
#include "map/fight_paint.h"
#include "map/map_drawer.h"

class RootMapDraw : public MapDrawHooks {
public:
    void create(RootCore& root) override;
    void draw_map(QPainter& painter) override;
    void draw_back(QPainter& painter) override;
    void mount_stars() override;
    void drift_stars() override {}
    QString sync_back() override;
    void prepare() override;
    std::optional<QRegion> damage(const QRegion& hidden) override;

    MapDrawer drawer;
    // Formations, stacks and fight effects, plugged into the drawer.
    FightPaint fights;
    // The scene of the last frame.
    const MapDrawer::Scene& scene() const { return scene_; }

private:
    void fill_scene();
    // The scene is filled once a frame of the loop, for the tick's question and the paint.
    qint64 filled_frame_ = -1;
    bool prepared_ = false;

    RootCore* root_ = nullptr;
    bool back_drawn_ = false;
    MapDrawer::Scene scene_;
    engine::Dict cells_of_;
};
