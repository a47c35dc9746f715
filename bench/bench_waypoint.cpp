// The quest waypoint in a 1080p map frame: each frame syncs the marker (the goal outside the
// open area, so the edge arrow shows) and paints it with the map, (a) for a cell goal and
// (b) for an area goal, timed over 400 frames as p50 and p95 beside the floor of the same
// run: the same empty map frame without a waypoint. Run it on one core (taskset -c 0).

#include "bench_app.h"
#include "percentiles.h"

#include "engine/frame_loop.h"
#include "engine/json.h"
#include "kit/kit.h"
#include "map/map_drawer.h"
#include "map/map_view.h"
#include "skills/waypoint_marker.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

using bench::ensure_app;
using bench::percentiles;
using engine::Dict;

const QSize HD(1920, 1080);
constexpr int FRAMES = 400;

MapDrawer::Scene empty_scene()
{
    MapDrawer::Scene s;
    s.snap = Dict{{"layer", "surface"}};
    s.view = QSizeF(HD);
    s.camera_pos = QPointF(0, 0);
    s.zoom = 1.0;
    return s;
}

void frame(MapDrawer& d, QImage& target, const MapDrawer::Scene& s)
{
    MapView::paint_aside(target, [&](QPainter& p) {
        p.fillRect(target.rect(), s.clear);
        d.paint(p, s);
    });
}

// Times frames; with a marker, each frame syncs it first and the drawer paints it.
std::vector<double> run(WaypointMarker* marker, const Dict& goal)
{
    MapDrawer d;
    MapDrawer::Scene s = empty_scene();
    s.camera_pos = d.grid().center({14, 14});
    s.zoom = 0.7;
    const QFont font = Kit::sized(Kit::body_font(), Kit::text_px(11));
    WaypointMarker::Place place;
    if (marker) {
        marker->set_goal(goal, "quest");
        d.paint_goal = [marker, &font](QPainter& p, const HexGrid& grid, double zoom) { marker->paint(p, grid, zoom, font, false); };
        place.layer = "surface";
        place.hidden = false;
        place.to_screen = MapDrawer::to_screen(s);
        place.world = d.grid().center(marker->spot());
        // The open area leaves the goal outside: the arrow shows.
        place.open = QRectF(QPointF(0, 0), QSizeF(HD)).adjusted(300, 80, -700, -120);
        place.distance = 12;
    }
    QImage target(HD, QImage::Format_ARGB32_Premultiplied);
    frame(d, target, s);
    std::vector<double> times;
    for (int i = 0; i < FRAMES; ++i) {
        s.anim_t += 1.0 / 60.0;
        s.clock += 1.0 / 60.0;
        const auto t0 = std::chrono::steady_clock::now();
        if (marker) {
            marker->sync(place);
            s.goal_key = marker->draw_key(engine::now_msec(), false);
        }
        frame(d, target, s);
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        benchmark::DoNotOptimize(target.constBits());
    }
    return times;
}

double floor_seconds()
{
    static double floor = 0.0;
    if (floor <= 0.0) floor = percentiles(run(nullptr, {})).p50;
    return floor;
}

void report(benchmark::State& state, const std::vector<double>& runs, const WaypointMarker& m)
{
    bench::put_vs_floor(state, runs, floor_seconds(), 1e6, "p50_us", "p95_us", "floor_us");
    state.counters["arrow_shown"] = m.arrow() && !m.arrow()->isHidden() ? 1.0 : 0.0;
}

void BM_waypoint_cell_frame_1080p(benchmark::State& state)
{
    ensure_app();
    floor_seconds();
    QWidget layer;
    layer.resize(HD);
    WaypointMarker m(&layer);
    std::vector<double> runs;
    for (auto _ : state) runs = run(&m, Dict{{"layer", "surface"}, {"cell", engine::Array{engine::Var(25), engine::Var(4)}}, {"label", "Ore field"}});
    report(state, runs, m);
}
BENCHMARK(BM_waypoint_cell_frame_1080p)->Unit(benchmark::kMicrosecond)->Iterations(1);

void BM_waypoint_area_frame_1080p(benchmark::State& state)
{
    ensure_app();
    floor_seconds();
    QWidget layer;
    layer.resize(HD);
    WaypointMarker m(&layer);
    std::vector<double> runs;
    const Dict area{{"cell", engine::Array{engine::Var(24), engine::Var(14)}}, {"r", 2}};
    for (auto _ : state) runs = run(&m, Dict{{"layer", "surface"}, {"area", area}, {"label", "Survey camp"}});
    report(state, runs, m);
}
BENCHMARK(BM_waypoint_area_frame_1080p)->Unit(benchmark::kMicrosecond)->Iterations(1);

}  // namespace
