// One comparison of the snapshot audio watchers (`SnapshotAudio::listen`) over a snapshot of 40
// own ships and 200 contacts, two snapshots taking turns so that hulls, shields, locks, weapon
// cycles and contacts change at every pass. Reports p50 and p95 beside the floor of the same
// run: one empty frame tick of the frame loop. Run it on one core (taskset -c 0).

#include "percentiles.h"
#include "engine/frame_loop.h"
#include "kit/kit.h"
#include "main/cues/cue_system.h"

#include <benchmark/benchmark.h>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

using bench::percentiles;
using bench::timed;

constexpr int SHIPS = 40;
constexpr int CONTACTS = 200;
constexpr int PASSES = 400;

Dict watch_snap(int turn)
{
    Array ships;
    for (int i = 0; i < SHIPS; ++i)
        ships << Dict{{"id", QStringLiteral("s%1").arg(i)}, {"name", QStringLiteral("Ship %1").arg(i)}, {"class_id", i % 6},
                      {"in_space", i < 20}, {"selected", i == 0}, {"layer", "tier-2"}, {"cell", Array{Var(i % 20), Var(i / 20)}},
                      {"hull", 900 - 10 * turn}, {"hull_max", 1000}, {"shield", 300 - 5 * turn}, {"shield_max", 400},
                      {"pool_t", 5000.0 + turn}, {"locked", turn % 2 == 1}, {"firing", true}, {"cycle_at", 5000.0 + 3 * turn},
                      {"cycle_total", 3.0}, {"lock_target", turn % 2 ? QStringLiteral("n%1").arg(i) : QString()},
                      {"stats", Dict{{"damage_type", "plasma"}}}};
    Array npcs, blips;
    for (int i = 0; i < CONTACTS; ++i) {
        npcs << Dict{{"id", QStringLiteral("n%1").arg(i)}, {"cell", Array{Var((i + turn) % 20), Var(i % 3)}}, {"pilot", i % 10 == 0}};
        blips << Dict{{"id", QStringLiteral("b%1").arg(i + turn)}, {"pilot", i % 4 == 0}, {"cell", Array{Var(i % 20), Var(i % 7)}}};
    }
    return Dict{{"name", "Ann"}, {"layer", "tier-2"}, {"docked", false}, {"ships", ships}, {"npcs", npcs}, {"blips", blips},
                {"ping_at", 5000.0 + 10 * turn}, {"hold_used", turn}, {"quests", Array()}, {"incursions", Array{Dict{{"id", "i1"}}}}};
}

void BM_snapshot_listen_40_ships_200_contacts(benchmark::State& state)
{
    Kit::test_now = 5000.0;
    const Dict snaps[2] = {watch_snap(0), watch_snap(1)};
    CueSystem cues{CueEnv{}};
    cues.env.has_sound = [] { return true; };
    cues.env.session_open = [] { return true; };
    cues.env.now = [] { return qint64(1000); };
    cues.env.server_now = [] { return Kit::test_now; };
    int played = 0;
    cues.env.play = [&played](const QString&, SfxMix::Place) { ++played; };
    cues.watch.listen(snaps[1], Dict(), false);
    auto& loop = engine::FrameLoop::instance();
    loop.set_manual(true);
    // The floor: one empty frame tick.
    const auto floor_runs = timed(PASSES, [&](int) { loop.run_frame(1.0 / 60.0); });
    for (auto _ : state) {
        const auto runs = timed(PASSES, [&](int i) { cues.watch.listen(snaps[i % 2], Dict(), false); });
        if (played == 0) state.SkipWithError("no pass heard a change");
        const bench::Percentiles p = percentiles(runs);
        const double floor = percentiles(floor_runs).p50;
        state.counters["p50_us"] = p.p50 * 1e6;
        state.counters["p95_us"] = p.p95 * 1e6;
        state.counters["floor_us"] = floor * 1e6;
        state.counters["p50_vs_floor"] = p.p50 / floor;
        state.counters["p95_vs_floor"] = p.p95 / floor;
    }
    Kit::test_now = 0.0;
}

}  // namespace

BENCHMARK(BM_snapshot_listen_40_ships_200_contacts)->Iterations(1)->Unit(benchmark::kMicrosecond);
