// The map drawer at 1920x1080 on the scripted world's largest layer: (a) a full repaint of
// the back layer of a 28x28 layout with links; (b) an idle map frame (nothing moves but the
// clocks) and (c) a busy frame with 200 contacts outside fights, each timed frame by frame
// over 400 frames and reported as p50 and p95; (d) beside them the floor of the same run:
// filling one 1920x1080 picture and copying it. Each figure carries `floor_us` and its ratio
// to it (`p50_vs_floor`, `p95_vs_floor`, `vs_floor`). Run it on one core (taskset -c 0).

#include "frame_floor.h"
#include "bench_app.h"
#include "percentiles.h"

#include "engine/json.h"
#include "map/map_drawer.h"
#include "map/map_view.h"

#include <QFile>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

using bench::FillCopy;
using bench::floor_seconds;

namespace {

using bench::Percentiles;
using bench::percentiles;

using bench::ensure_app;
using engine::Array;
using engine::Dict;
using engine::Var;

const QSize HD(1920, 1080);
constexpr int FRAMES = 400;


Dict world_snap() {
    QFile f(QStringLiteral(CORVAN_SOURCE_DIR "/tests/fixtures/world.json"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const auto world = engine::json::parse_object(f.readAll());
    return world ? world->get_dict(QStringLiteral("snap")) : Dict();
}

// A 28x28 layout where every cell is linked to its east and south-east neighbours.
Dict layout_28() {
    Dict cells;
    Array links;
    for (int y = 1; y <= 28; ++y)
        for (int x = 1; x <= 28; ++x) {
            cells.insert(QStringLiteral("%1,%2").arg(x).arg(y), Var((x * 7 + y * 3) % 23 == 0 ? "debris" : "open"));
            if (x < 28) links << Var(x) << Var(y) << Var(x + 1) << Var(y);
            if (y < 28) links << Var(x) << Var(y) << Var(x) << Var(y + 1);
        }
    Dict layout;
    layout.insert("tag", Var("bench-28"));
    layout.insert("links_v", Var("1"));
    layout.insert("cells", Var(cells));
    layout.insert("links", Var(links));
    return layout;
}

// The scene of a 1080p frame over the whole layer: the camera on the layer's middle, zoomed
// to fit it, calm background, the star field and blobs of the client's start-up size.
MapDrawer::Scene scene_of(const Dict& snap, const MapDrawer& d) {
    MapDrawer::Scene s;
    s.snap = snap;
    s.view = QSizeF(HD);
    const int side = DrawLayout::box_side(snap);
    const QRectF box = d.grid().bounds_rect({1, 1}, {side, side});
    s.camera_pos = box.center();
    s.zoom = 0.86 * std::min(HD.width() / box.width(), HD.height() / box.height());
    std::mt19937 rng(20261017);
    std::uniform_real_distribution<double> ux(box.left() - 260, box.right() + 260), uy(box.top() - 260, box.bottom() + 260);
    for (int i = 0; i < 320; ++i) s.stars.append({QPointF(ux(rng), uy(rng)), i % 10 == 9 ? 1.7 : 0.7, 0.3 * i, 0.45});
    for (int i = 0; i < 7; ++i) s.blobs.append({QPointF(ux(rng), uy(rng)), 160.0 + 25 * i, i % 2});
    return s;
}

void report(benchmark::State& state, const std::vector<double>& times) {
    const double floor = floor_seconds();
    const Percentiles p = percentiles(times);
    state.counters["floor_us"] = floor * 1e6;
    state.counters["p50_us"] = p.p50 * 1e6;
    state.counters["p95_us"] = p.p95 * 1e6;
    state.counters["p50_vs_floor"] = p.p50 / floor;
    state.counters["p95_vs_floor"] = p.p95 / floor;
}

// One frame as the map's raster widget paints it: cleared, then drawn, on a worker of Qt's
// pool while this thread waits.
void frame(MapDrawer& d, QImage& target, const MapDrawer::Scene& s) {
    MapView::paint_aside(target, [&](QPainter& p) {
        p.fillRect(target.rect(), s.clear);
        d.paint(p, s);
    });
}

void BM_map_floor_fill_copy_1080p(benchmark::State& state) {
    ensure_app();
    FillCopy f;
    std::vector<double> times;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        f.run();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        benchmark::DoNotOptimize(f.screen.constBits());
    }
    report(state, times);
}
BENCHMARK(BM_map_floor_fill_copy_1080p)->Unit(benchmark::kMicrosecond)->Iterations(FRAMES);

void BM_map_back_repaint_28x28(benchmark::State& state) {
    ensure_app();
    floor_seconds();
    Dict snap = world_snap();
    snap.insert("size", Var(28));
    snap.insert("layout", Var(layout_28()));
    MapDrawer d;
    MapDrawer::Scene s = scene_of(snap, d);
    DrawLayout layout;
    layout.sync(snap, d.grid(), false, {});
    DrawBack back;
    DrawBack::Input in;
    in.snap = &s.snap;
    in.layout = &layout;
    in.grid = &d.grid();
    in.palette = DrawStyle::palette(snap);
    in.level = StarLayers::level(QStringLiteral("calm"));
    in.blobs = s.blobs;
    const QTransform T = MapDrawer::to_screen(s);
    std::vector<double> times;
    for (auto _ : state) {
        back.invalidate();
        const auto t0 = std::chrono::steady_clock::now();
        back.render(in, T, HD, 1.0);
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        benchmark::DoNotOptimize(back.version());
    }
    report(state, times);
    state.counters["links"] = double(layout.link_segments().size());
    state.counters["faces"] = double(layout.sectors().size());
}
BENCHMARK(BM_map_back_repaint_28x28)->Unit(benchmark::kMicrosecond)->Iterations(60);

// A frame after a snapshot that moves an own ship on the 28x28 layout, the camera still: its
// cell leaves the faces picture and the old one returns, so the picture is painted again
// around those two cells only (the wash under it and the rest of the faces are kept).
void BM_map_ship_move_frame_28x28(benchmark::State& state) {
    ensure_app();
    floor_seconds();
    Dict snap = world_snap();
    snap.insert("size", Var(28));
    snap.insert("layout", Var(layout_28()));
    Dict moved[2] = {snap, snap};
    for (int k = 0; k < 2; ++k) {
        Array ships = snap.get_array("ships");
        Dict first = ships.first().to_dict();
        first.insert("cell", Var(Array{Var(12 + k), Var(9)}));
        ships[0] = Var(first);
        moved[k].insert("ships", Var(ships));
    }
    MapDrawer d;
    MapDrawer::Scene s = scene_of(moved[0], d);
    QImage target(HD, QImage::Format_ARGB32_Premultiplied);
    // The camera has held still for a while: the layers are composed.
    for (int i = 0; i < 30; ++i) {
        s.clock += 1.0 / 60.0;
        frame(d, target, s);
    }
    std::vector<double> times;
    int k = 0;
    for (auto _ : state) {
        s.snap = moved[++k % 2];
        s.clock += 1.0 / 60.0;
        s.anim_t += 1.0 / 60.0;
        const auto t0 = std::chrono::steady_clock::now();
        frame(d, target, s);
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        benchmark::DoNotOptimize(target.constBits());
    }
    report(state, times);
    state.counters["back_repaints"] = double(d.back().repaints());
    state.counters["patches"] = double(d.back().patches());
    state.counters["washes"] = double(d.back().washes());
    state.counters["limit_us"] = 4000.0;
}
BENCHMARK(BM_map_ship_move_frame_28x28)->Unit(benchmark::kMicrosecond)->Iterations(60);

// Paints the first frame (the cached layers), then times one frame per iteration.
void run_frames(benchmark::State& state, MapDrawer& d, MapDrawer::Scene s) {
    QImage target(HD, QImage::Format_ARGB32_Premultiplied);
    frame(d, target, s);
    std::vector<double> times;
    for (auto _ : state) {
        s.anim_t += 1.0 / 60.0;
        s.clock += 1.0 / 60.0;
        const auto t0 = std::chrono::steady_clock::now();
        frame(d, target, s);
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        benchmark::DoNotOptimize(target.constBits());
    }
    report(state, times);
}

// The scripted world's surface as it comes: nothing moves but the pulse and the star drift.
void BM_map_idle_frame_1080p(benchmark::State& state) {
    ensure_app();
    floor_seconds();
    MapDrawer d;
    run_frames(state, d, scene_of(world_snap(), d));
    state.counters["back_repaints"] = double(d.back().repaints());
    state.counters["composes"] = double(d.composes());
}
BENCHMARK(BM_map_idle_frame_1080p)->Unit(benchmark::kMicrosecond)->Iterations(FRAMES);

// The same layer with 200 contacts on its cells, none in a fight: markers, soft rings,
// badges of crowded cells, and the danger cells of the hostile ones painted live.
void BM_map_busy_frame_1080p(benchmark::State& state) {
    ensure_app();
    floor_seconds();
    Dict snap = world_snap();
    Array blips;
    std::mt19937 rng(7);
    const char* relations[] = {"hostile", "npc", "neutral", "friendly", "kos", "fireteam"};
    const Dict cells = snap.get_dict("layout").get_dict("cells");
    QStringList keys = cells.keys();
    for (int i = 0; i < 200; ++i) {
        const QString key = keys[int(rng() % keys.size())];
        const QPoint c = DrawLayout::cell_of_key(key);
        Dict b;
        b.insert("id", Var(9000 + i));
        b.insert("cell", Var(Array{Var(c.x()), Var(c.y())}));
        b.insert("relation", Var(relations[rng() % 6]));
        b.insert("detail", Var(int(rng() % 2)));
        b.insert("class_id", Var(int(rng() % 6)));
        blips << Var(b);
    }
    snap.insert("blips", Var(blips));
    MapDrawer probe;
    MapDrawer::Scene s = scene_of(snap, probe);
    // Danger cells: the hostile contacts' cells.
    QVector<QPoint> danger;
    for (const Var& b : blips)
        if (b.get_text("relation") == QLatin1String("hostile") || b.get_text("relation") == QLatin1String("kos")) {
            const QPoint c = DrawLayout::cell_of(b.get("cell"), {});
            if (!danger.contains(c)) danger << c;
        }
    MapDrawer d;
    s.danger = danger;
    run_frames(state, d, s);
    state.counters["live_cells"] = double(danger.size());
}
BENCHMARK(BM_map_busy_frame_1080p)->Unit(benchmark::kMicrosecond)->Iterations(FRAMES);

// Resident memory of this process in bytes.
double rss_bytes() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) return 0.0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toDouble() * 4096.0 : 0.0;
}

// A wheel gesture at 1080p over the 28x28 layout: from the fitted zoom in to the closest zoom,
// out to the farthest and back, a wheel step every third frame (20 a second) (zoom toward a point right of
// the middle, as the wheel zooms toward the pointer), each limit held until the zoom settles.
// Every frame is timed (the whole frame: while the camera moves all of it is repainted); the
// counters give the cached layers' renders after each settle, the largest size of the caches,
// and the resident memory after the gesture less before it.
void BM_map_zoom_gesture_1080p(benchmark::State& state) {
    ensure_app();
    floor_seconds();
    Dict snap = world_snap();
    snap.insert("size", Var(28));
    snap.insert("layout", Var(layout_28()));
    MapDrawer d;
    MapDrawer::Scene s = scene_of(snap, d);
    QImage target(HD, QImage::Format_ARGB32_Premultiplied);
    const double fit = s.zoom;
    constexpr double STEP = 1.1, ZOOM_MIN = 0.35, ZOOM_MAX = 4.0;
    const QPointF anchor(HD.width() / 2.0 + 300.0, HD.height() / 2.0 - 100.0);
    auto tick = [&] {
        s.clock += 1.0 / 60.0;
        s.anim_t += 1.0 / 60.0;
    };
    auto zoom_to = [&](double z) {
        const QPointF world = s.camera_pos + (anchor - QPointF(HD.width() / 2.0, HD.height() / 2.0)) / s.zoom;
        s.zoom = z;
        s.camera_pos = world - (anchor - QPointF(HD.width() / 2.0, HD.height() / 2.0)) / s.zoom;
    };
    std::vector<double> times;
    double most_bytes = 0.0;
    int settle_renders = 0;
    double rss_before = 0.0, rss_after = 0.0;
    auto timed = [&] {
        tick();
        const auto t0 = std::chrono::steady_clock::now();
        frame(d, target, s);
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        most_bytes = std::max(most_bytes, double(d.bytes()));
    };
    auto hold = [&] {
        const int before = d.back().renders();
        for (int i = 0; i < 30; ++i) timed();
        settle_renders = std::max(settle_renders, d.back().renders() - before);
    };
    for (auto _ : state) {
        for (int i = 0; i < 30; ++i) {
            tick();
            frame(d, target, s);
        }
        rss_before = rss_bytes();
        for (const double limit : {ZOOM_MAX, ZOOM_MIN, fit}) {
            while (std::abs(s.zoom - limit) > 1e-9) {
                const double next = limit > s.zoom ? std::min(limit, s.zoom * STEP) : std::max(limit, s.zoom / STEP);
                zoom_to(next);
                timed();
                timed();
                timed();
            }
            hold();
        }
        rss_after = rss_bytes();
    }
    report(state, times);
    state.counters["frames"] = double(times.size());
    state.counters["limit_us"] = 16700.0;
    state.counters["renders_after_settle"] = double(settle_renders);
    state.counters["renders"] = double(d.back().renders());
    state.counters["cache_mb_max"] = most_bytes / 1048576.0;
    state.counters["rss_grow_mb"] = (rss_after - rss_before) / 1048576.0;
}
BENCHMARK(BM_map_zoom_gesture_1080p)->Unit(benchmark::kMicrosecond)->Iterations(1);

}  // namespace
