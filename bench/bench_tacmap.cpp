// The tactical map on a 200-region main map whose regions chart 64 sectors each: the sliced
// layout build (total, longest slice of the lattice and of the land pieces, slices), an idle
// open frame and a pan frame with region names at 1920x1080 (p50_us, p95_us), each beside the
// floor of the same run: filling one 1920x1080 picture and copying it (floor_us).
// Targets: no slice past 4000 us (plus one 256-step chunk); pan p95 under 16 ms.
// Run on one core: taskset -c 2 ./corvan_bench --benchmark_filter=TacMap

#include "bench_app.h"
#include "frame_floor.h"
#include "percentiles.h"

#include "engine/var.h"
#include "tactical/tac_land.h"
#include "tactical/tac_lattice.h"
#include "tactical/tac_map.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <chrono>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Feeds one generated snapshot through the map code in two ways. The build benchmark carries the
// rows and links of a synced TacModel into TacLattice by hand, steps it until done, then lets
// TacLand work from the finished geometry, timing each slice. The idle and pan benchmarks go
// through TacMap instead: the Open fixture syncs, opens and finishes building the map before
// timing, so the samples hold frame and render work. NOW serves as the clock throughout, so time
// never moves between calls.
constexpr int REGIONS = 200;
constexpr int SIDE = 8;
constexpr double NOW = 1'800'000'000.0;

Dict big_map()
{
    Array regions, links;
    Dict cells, owners;
    for (int i = 0; i < REGIONS; ++i) {
        const QString id = QStringLiteral("r%1").arg(i);
        const int x = i % 20, y = i / 20;
        // Regions sit in 20 columns and 10 rows, with odd rows shifted by 5. Region 21 has x = 1,
        // y = 1 and lands at (15, 9); region 41 has x = 1, y = 2 and lands at (10, 18).
        Dict row{{"id", id}, {"name", QStringLiteral("Region %1").arg(i)}, {"pos", Var(Array{Var(x * 10 + (y % 2) * 5), Var(y * 9)})},
                 {"box", SIDE}, {"band", i % 3 == 0 ? "nml" : i % 3 == 1 ? "disputed" : "governed"}, {"tier", 1 + i % 6}};
        // One region in four gets an owner, alternating between the two names: 1 is raiders, 5 is
        // sentries, 9 is raiders again. The others carry no owner key at all.
        if (i % 4 == 1) row.insert("owner", i % 8 == 1 ? "raiders" : "sentries");
        if (i % 9 == 0) row.insert("claim_colour", i % 12);
        if (i % 17 == 0) row.insert("contested", true);
        regions << Var(row);
        // Each region links only to its right and lower neighbours, so no pair is listed twice:
        // 190 + 180 = 370 links. The x test stops region 19 from linking to 20, which starts the
        // next row.
        if (x < 19) links << Var(Array{Var(id), Var(QStringLiteral("r%1").arg(i + 1))});
        if (y < 9) links << Var(Array{Var(id), Var(QStringLiteral("r%1").arg(i + 20))});
        Array flat;
        for (int cy = 0; cy < SIDE; ++cy)
            for (int cx = 0; cx < SIDE; ++cx) flat << Var(cx) << Var(cy);
        cells.insert(id, Var(Dict{{"cells", Var(flat)}, {"box", SIDE}}));
    }
    for (int c = 0; c < 12; ++c)
        owners.insert(QStringLiteral("ch%1").arg(c), Var(Dict{{"kind", "charter"}, {"name", QStringLiteral("Charter %1").arg(c)}, {"colour_key", c}}));
    return Dict{{"tac", Var(Dict{{"v", 1}, {"map", "main"}, {"me", "r41"}, {"regions", Var(regions)}, {"links", Var(links)}})},
                {"tac_cells", Var(cells)},
                {"tac_owners", Var(owners)}};
}

double us_since(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

void floor_counters(benchmark::State& state) { state.counters["floor_us"] = bench::floor_seconds() * 1e6; }

void BM_TacMapBuild(benchmark::State& state)
{
    bench::ensure_app();
    const Dict snap = big_map();
    TacModel model;
    model.sync(snap, NOW);
    TacLattice::Input in;
    in.map = model.shown_map();
    // Lattice links are row numbers while the model's links are region ids, so the rows must be
    // filled first. QHash::value gives 0 for an unknown id, which is also the first row, so every
    // linked id has to be in order().
    QHash<QString, int> index;
    for (const QString& id : model.order()) {
        const Dict row = model.rows().value(id);
        index.insert(id, int(in.rows.size()));
        in.rows << TacLattice::Row{id, TacModel::_pos(row), row.value("box"), TacModel::_is_core(row), row.value("cells")};
    }
    for (const auto& [a, b] : model.links()) in.links << QPair<int, int>{index.value(a), index.value(b)};
    in.tac_cells = model.shown().value("tac_cells");
    // The two maxima run over all iterations and slices is averaged at the end, but total is
    // overwritten and so reports the last iteration.
    double total = 0, lattice_max = 0, land_max = 0;
    int slices = 0;
    for (auto _ : state) {
        TacLattice lat;
        TacLand land;
        const auto start = std::chrono::steady_clock::now();
        lat.start(in);
        bool done = false;
        // step returns true when the lattice is finished, while build_looks below returns true
        // while work is left; the two loops test opposite senses.
        while (!done) {
            const auto t0 = std::chrono::steady_clock::now();
            done = lat.step(4000);
            lattice_max = std::max(lattice_max, us_since(t0));
            ++slices;
        }
        // The looks need the finished lattice geometry. This call and find_lands count towards
        // total_us but towards neither the slice count nor land_slice_max_us.
        land.take_looks(model, lat.geo(), NOW);
        bool left = true;
        bool first = true;
        while (left) {
            const auto t0 = std::chrono::steady_clock::now();
            // The second argument is false on the first call and true on each later one.
            left = land.build_looks(lat.geo(), !first, true, 4000);
            first = false;
            land_max = std::max(land_max, us_since(t0));
            ++slices;
        }
        land.find_lands(lat.geo());
        total = us_since(start);
        benchmark::DoNotOptimize(land.lands().size());
    }
    state.counters["total_us"] = total;
    state.counters["lattice_slice_max_us"] = lattice_max;
    state.counters["land_slice_max_us"] = land_max;
    state.counters["slices"] = slices / double(state.iterations());
    floor_counters(state);
}
BENCHMARK(BM_TacMapBuild)->Iterations(3)->Unit(benchmark::kMillisecond);

struct Open {
    // Members are initialised in declaration order, so this one creates the application before
    // window; Qt cannot construct a QWidget without one.
    bool app = (bench::ensure_app(), true);
    QWidget window;
    TacMap* map = nullptr;
    QImage frame{1920, 1080, QImage::Format_ARGB32_Premultiplied};
    Open()
    {
        bench::ensure_app();
        window.resize(1920, 1080);
        map = new TacMap(&window);
        map->save_layers = false;
        map->server_clock = [] { return NOW; };
        window.show();
        map->sync(big_map());
        map->open();
        // The cap of 400 frames keeps a build that never ends from hanging the setup. A build
        // needing more would run on into the timed frames.
        for (int i = 0; i < 400 && map->building(); ++i) map->frame(1.0 / 60.0);
        map->frame(1.0 / 60.0);
    }
    void draw()
    {
        QPainter p(&frame);
        map->render(&p);
    }
};

void BM_TacMapIdleFrame(benchmark::State& state)
{
    Open o;
    std::vector<double> us;
    for (auto _ : state) {
        us = bench::timed(200, [&](int) {
            o.map->frame(1.0 / 60.0);
            o.draw();
        });
    }
    const bench::Percentiles p = bench::percentiles(us);
    state.counters["p50_us"] = p.p50 * 1e6;
    state.counters["p95_us"] = p.p95 * 1e6;
    floor_counters(state);
}
BENCHMARK(BM_TacMapIdleFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TacMapPanFrame(benchmark::State& state)
{
    Open o;
    o.map->zoom_at(QPointF(960, 540), 2.4);  // region names show from zoom 2.2
    std::vector<double> us;
    for (auto _ : state) {
        us = bench::timed(200, [&](int i) {
            // Twenty steps right, then twenty left: the horizontal moves cancel every 40 frames,
            // while the vertical ones add up to 400 over the 200 frames.
            o.map->pan_by(QPointF(i % 40 < 20 ? 6 : -6, 2));
            o.map->frame(1.0 / 60.0);
            o.draw();
        });
    }
    const bench::Percentiles p = bench::percentiles(us);
    state.counters["p50_us"] = p.p50 * 1e6;
    state.counters["p95_us"] = p.p95 * 1e6;
    floor_counters(state);
}
BENCHMARK(BM_TacMapPanFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
