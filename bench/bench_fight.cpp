// The fight drawing at 1920x1080, one core, offscreen raster: stacks, formation, beams and
// effects for 10 to 3000 contacts in one fight cell and its neighbours at zoom 3.0 and 1.0, a
// new snapshot every 12 frames. Each run reports `p95_ms` (95th-percentile frame time over 240
// frames), `mean_ms`, and beside them `floor_ms`, the fill and copy of one frame in the same
// run, `vs_floor` (p95 over the floor), and `bare_p95_ms`, the same frames with the fights
// unplugged (every contact a plain map contact), which is what the map drawer costs alone.

#include "bench_app.h"
#include "kit/palette.h"
#include "map/fight_bench.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

void BM_fight_frames(benchmark::State& state) {
    bench::ensure_app();
    Pal::test_new_look(true);
    const int contacts = int(state.range(0));
    const double zoom = state.range(1) / 10.0;
    FightBench::Result r;
    FightBench::Result bare;
    for (auto _ : state) {
        r = FightBench::measure(contacts, zoom);
        bare = FightBench::measure(contacts, zoom, FightBench::FRAMES, {1920, 1080}, false);
    }
    state.counters["bare_p95_ms"] = bare.p95_ms;
    state.counters["p95_ms"] = r.p95_ms;
    state.counters["mean_ms"] = r.mean_ms;
    state.counters["floor_ms"] = r.floor_ms;
    state.counters["vs_floor"] = r.p95_ms / std::max(r.floor_ms, 1e-6);
    state.counters["limit_ms"] = contacts <= 200 ? 8.0 : 16.7;
    state.SetLabel(r.p95_ms <= (contacts <= 200 ? 8.0 : 16.7) ? "meets target" : "over target");
}
BENCHMARK(BM_fight_frames)
    ->ArgsProduct({{10, 50, 200, 1000, 3000}, {30, 10}})
    ->ArgNames({"contacts", "zoom_x10"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
