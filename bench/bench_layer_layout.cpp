// The layer layout on the scripted world's surface: a snapshot that keeps the layout (the
// caches stay), one with a new tag (every cache rebuilt), a frame's worth of cell kinds and
// link reads as the map drawer makes them, and the path preview around the debris wall.

#include "engine/json.h"
#include "map/layer_layout.h"

#include <QFile>

#include <benchmark/benchmark.h>

using engine::Dict;
using engine::Var;

namespace {

Dict surface() {
    QFile f(QStringLiteral(CORVAN_SOURCE_DIR "/tests/fixtures/world.json"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return engine::json::parse_object(f.readAll()).value_or(Dict{}).get_dict(QStringLiteral("snap"));
}

void BM_LayoutSyncKept(benchmark::State& state) {
    const Dict snap = surface();
    LayerLayout l;
    l.sync(snap);
    for (auto _ : state) {
        l.sync(snap);
        benchmark::DoNotOptimize(l.shape_rect());
    }
}
BENCHMARK(BM_LayoutSyncKept);

void BM_LayoutSyncReshaped(benchmark::State& state) {
    Dict a = surface(), b = a;
    Dict layout = b.get_dict(QStringLiteral("layout"));
    layout.insert(QStringLiteral("tag"), Var("ashfall-surface:8"));
    // A fresh copy of the cells, as a new snapshot brings.
    layout.insert(QStringLiteral("cells"), Var(Dict(layout.get_dict(QStringLiteral("cells")))));
    b.insert(QStringLiteral("layout"), Var(layout));
    LayerLayout l;
    bool flip = false;
    for (auto _ : state) {
        l.sync(flip ? a : b);
        flip = !flip;
        benchmark::DoNotOptimize(l.shape_rect());
    }
}
BENCHMARK(BM_LayoutSyncReshaped);

void BM_LayoutFrameReads(benchmark::State& state) {
    LayerLayout l;
    l.sync(surface());
    for (auto _ : state) {
        int open = 0;
        for (int y = 1; y <= HexGrid::BOX_MAX; ++y) {
            for (int x = 1; x <= HexGrid::BOX_MAX; ++x) {
                const QString& kind = l.cell_kind({x, y});
                if (LayerLayout::enterable_kind(kind, 0) && l.linked({x, y}, {x + 1, y})) ++open;
            }
        }
        benchmark::DoNotOptimize(open);
    }
}
BENCHMARK(BM_LayoutFrameReads);

void BM_LayoutPreview(benchmark::State& state) {
    LayerLayout l;
    l.sync(surface());
    for (auto _ : state) benchmark::DoNotOptimize(l.preview_path({12, 9}, {6, 9}, 0));
}
BENCHMARK(BM_LayoutPreview);

}  // namespace
