// One confirm pass of the confirmation cues: 20 open waits (fits on ships, stash actions and
// requests fingerprinted by their whole channel) over a snapshot of 40 ships and a 2,000-row
// stash, none of them proven, so every pass fingerprints all 20 again. Reports p50 and p95 over
// its passes beside the floor of the same run: writing that snapshot as compact JSON once. The
// second row reads an equal snapshot that shares no container with the first.
// Run it on one core (taskset -c 0).

#include "percentiles.h"
#include "engine/json.h"
#include "main/cues/cue_system.h"

#include <benchmark/benchmark.h>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

using bench::percentiles;
using bench::timed;

constexpr int SHIPS = 40;
constexpr int STASH = 2000;
constexpr int WAITS = 20;
constexpr int PASSES = 200;

Dict cue_snap()
{
    Array ships;
    for (int i = 0; i < SHIPS; ++i) {
        Array fitted;
        for (int m = 0; m < 6; ++m)
            fitted << Dict{{"id", QStringLiteral("f%1_%2").arg(i).arg(m)}, {"slot", "weapon"}, {"rank", m}};
        ships << Dict{{"id", QStringLiteral("s%1").arg(i)}, {"name", QStringLiteral("Ship %1").arg(i)}, {"fitted", fitted},
                      {"custom_name", ""}, {"insured", i % 2 == 0}, {"tempo", "cruise"}, {"in_space", i < 8},
                      {"selected", i == 0}, {"cell", Array{Var(i % 20), Var(i / 20)}}};
    }
    Array stash;
    for (int i = 0; i < STASH; ++i)
        stash << Dict{{"id", QStringLiteral("m%1").arg(i)}, {"slot", "shield"}, {"name", QStringLiteral("Module %1").arg(i)},
                      {"grade", "Common"}, {"quality", i % 100}, {"cell", i % 240}};
    return Dict{{"name", "Ann"}, {"ships", ships}, {"stash", stash}, {"materials", Dict{{"iron", 40}, {"tin", 7}}},
                {"hold", Array()}, {"blueprints", Array()}, {"fittings", Array()}, {"scrip", 1200}, {"log", Array()}};
}

// fresh: the pass reads an equal snapshot parsed anew (no container shared with the one the
// waits were taken on), so every comparison walks the values.
void run(benchmark::State& state, bool fresh)
{
    const Dict snap = cue_snap();
    const Dict seen = fresh ? *engine::json::parse_object(engine::json::write(Var(snap))) : snap;
    CueSystem cues{CueEnv{}};
    cues.env.has_sound = [] { return true; };
    cues.env.now = [] { return qint64(1000); };
    for (int i = 0; i < WAITS; ++i) {
        Dict op;
        if (i < 10) op = Dict{{"op", "fit"}, {"item", "x"}, {"ship", QStringLiteral("s%1").arg(i * 4)}};
        else if (i < 15) op = Dict{{"op", "reprocess"}, {"item", QStringLiteral("m%1").arg(i)}};
        else op = Dict{{"op", "stash_sort"}};
        cues.send_cued(op, QStringLiteral("fit"), QStringLiteral("goods"), snap, [] { return true; });
    }
    // The floor: the snapshot written as compact JSON once.
    const auto floor_runs = timed(PASSES, [&](int) { benchmark::DoNotOptimize(engine::json::write(Var(snap))); });
    for (auto _ : state) {
        const auto runs = timed(PASSES, [&](int) { cues.confirm(QStringLiteral("goods"), seen); });
        if (cues.waits().size() != WAITS) state.SkipWithError("a wait left the list");
        const bench::Percentiles p = percentiles(runs);
        const double floor = percentiles(floor_runs).p50;
        state.counters["p50_us"] = p.p50 * 1e6;
        state.counters["p95_us"] = p.p95 * 1e6;
        state.counters["floor_us"] = floor * 1e6;
        state.counters["p50_vs_floor"] = p.p50 / floor;
        state.counters["p95_vs_floor"] = p.p95 / floor;
    }
}

void BM_cue_confirm_pass_20_waits(benchmark::State& state) { run(state, false); }
void BM_cue_confirm_pass_20_waits_equal_copy(benchmark::State& state) { run(state, true); }

}  // namespace

BENCHMARK(BM_cue_confirm_pass_20_waits)->Iterations(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_cue_confirm_pass_20_waits_equal_copy)->Iterations(1)->Unit(benchmark::kMicrosecond);
