// The tactical map's snapshot model and the sector card on a snapshot that does not change: a
// model sync of a 200-region map whose regions chart 64 sectors each, and a card sync whose
// stamp equals the last one (only its live labels are rewritten). Each reports p50_us and
// p95_us of single calls, and beside them the floor of the same run: reading every number of
// that tac_cells once (floor_p50_us, floor_p95_us), and vs_floor (p95 over the floor's p95).
// Run on one core: taskset -c 2 ./corvan_bench --benchmark_filter=Tac

#include "bench_app.h"

#include "engine/var.h"
#include "tactical/sector_card.h"
#include "tactical/tac_model.h"

#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Times repeated syncs of an unchanged snapshot, once through TacModel and once through
// SectorCard. Both benchmarks make one untimed sync first, so the samples hold only repeats, and
// both pass the same Dict with the clock fixed at NOW. sample turns single calls into percentiles
// for the measured work and for the read_cells floor alike, and report puts the two side by side.
constexpr int REGIONS = 200;
constexpr int SIDE = 8;  // 64 sectors a region
constexpr double NOW = 1'800'000'000.0;

Dict big_map()
{
    Array regions;
    Dict cells;
    Dict owners;
    for (int i = 0; i < REGIONS; ++i) {
        const QString id = QStringLiteral("r%1").arg(i);
        // The owner is null for multiples of 4, raiders for odd regions and sentries for the
        // remaining even ones. Region 1 comes out as disputed, tier 2, owned by raiders.
        regions << Var(Dict{{"id", id}, {"name", QStringLiteral("Region %1").arg(i)}, {"pos", Var(Array{Var(i % 20 * 10), Var(i / 20 * 10)})},
                            {"box", SIDE}, {"band", i % 3 == 0 ? "nml" : i % 3 == 1 ? "disputed" : "governed"}, {"tier", 1 + i % 6},
                            {"owner", i % 4 == 0 ? Var() : Var(i % 2 ? "raiders" : "sentries")}, {"front", i % 5}});
        Array flat, links;
        for (int y = 0; y < SIDE; ++y)
            for (int x = 0; x < SIDE; ++x) {
                flat << Var(x) << Var(y);
                // A link is four numbers, x and y of both ends, and joins horizontal neighbours
                // only: 7 in each of 8 rows, so 56 links or 224 numbers a region.
                if (x + 1 < SIDE) links << Var(x) << Var(y) << Var(x + 1) << Var(y);
            }
        cells.insert(id, Var(Dict{{"cells", Var(flat)}, {"box", SIDE}, {"links", Var(links)}}));
    }
    for (int c = 0; c < 12; ++c)
        owners.insert(QStringLiteral("ch%1").arg(c), Var(Dict{{"kind", "charter"}, {"name", QStringLiteral("Charter %1").arg(c)}, {"colour_key", c}}));
    Array border;
    // Each entry joins the last column of one region to the first column of the next, both in row
    // 3. Stopping one short gives 199 entries and keeps the second id within the map.
    for (int i = 0; i + 1 < REGIONS; ++i)
        border << Var(Array{Var(QStringLiteral("r%1").arg(i)), Var(7), Var(3), Var(QStringLiteral("r%1").arg(i + 1)), Var(0), Var(3)});
    Array fronts;
    for (int f = 0; f < 5; ++f) fronts << Var(Dict{{"front", f}, {"at", NOW + 600 * (f + 1)}});
    // The region entry repeats what the loop made for r1, the region named by me, so the two
    // descriptions agree; change them together. The ship and the node share cell (3, 3). The war
    // went live 100 before NOW and criminal_until lies 90 after it, which stays true under the
    // fixed clock.
    return Dict{{"tac", Var(Dict{{"v", 7}, {"map", "main"}, {"me", "r1"}, {"regions", Var(regions)}, {"fronts", Var(fronts)}})},
                {"tac_cells", Var(cells)},
                {"tac_border_links", Var(border)},
                {"tac_owners", Var(owners)},
                {"wars", Var(Array{Var(Dict{{"with", "Charter 3"}, {"live_at", NOW - 100}})})},
                {"region", Var(Dict{{"id", "r1"}, {"name", "Region 1"}, {"tier", 2}, {"band", "disputed"}, {"owner", "raiders"},
                                    {"free_port", Var(Array{})}, {"free_port_hull", 3000}, {"free_port_hull_max", 6000}})},
                {"law", Var(Dict{{"pirate", 0.2}, {"criminal_until", NOW + 90}})},
                {"ships", Var(Array{Var(Dict{{"id", 1}, {"active", true}, {"cell", Var(Array{Var(3), Var(3)})}})})},
                {"nodes", Var(Array{Var(Dict{{"id", "n"}, {"cell", Var(Array{Var(3), Var(3)})}, {"kind", "belt"}, {"units", 40}})})}};
}

// Reads every number of tac_cells once.
qint64 read_cells(const Dict& snap)
{
    // A region holds 128 cell numbers, 224 link numbers and its box, 353 in all, so one pass reads
    // 70,600. The sum is returned so that the caller can keep the reads from being optimised away.
    qint64 sum = 0;
    for (const auto& [id, entry] : snap.get_dict("tac_cells")) {
        for (const Var& n : entry.get("cells").array()) sum += n.to_int();
        for (const Var& n : entry.get("links").array()) sum += n.to_int();
        sum += entry.get("box").to_int();
    }
    return sum;
}

struct Pct {
    double p50 = 0.0;
    double p95 = 0.0;
};

// Times each call on its own, in microseconds, and picks from the sorted samples: with n = 2000
// the p50 is index 1000 and the p95 index 1900. n must be above zero, since an empty vector has no
// element to pick.
template <typename Fn> Pct sample(int n, Fn&& fn)
{
    std::vector<double> us;
    us.reserve(n);
    for (int i = 0; i < n; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        fn();
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(us.begin(), us.end());
    return {us[us.size() / 2], us[std::min(us.size() - 1, us.size() * 95 / 100)]};
}

void report(benchmark::State& state, const Pct& mine, const Pct& floor)
{
    state.counters["p50_us"] = mine.p50;
    state.counters["p95_us"] = mine.p95;
    state.counters["floor_p50_us"] = floor.p50;
    state.counters["floor_p95_us"] = floor.p95;
    // The lower bound on the divisor avoids dividing by zero when the floor is too short for the
    // clock to register.
    state.counters["vs_floor"] = mine.p95 / std::max(floor.p95, 1e-9);
}

void BM_TacModelSyncUnchanged(benchmark::State& state)
{
    const Dict snap = big_map();
    TacModel model;
    model.sync(snap, NOW);
    Pct mine, floor;
    for (auto _ : state) {
        // Every iteration replaces both results, so the report shows the last of the three, with
        // work and floor taken right after one another.
        mine = sample(2000, [&] { benchmark::DoNotOptimize(model.sync(snap, NOW)); });
        floor = sample(2000, [&] { benchmark::DoNotOptimize(read_cells(snap)); });
    }
    report(state, mine, floor);
}
BENCHMARK(BM_TacModelSyncUnchanged)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_TacCardSyncEqualStamp(benchmark::State& state)
{
    bench::ensure_app();
    const Dict snap = big_map();
    QWidget window;
    window.resize(1280, 720);
    auto* card = new SectorCard(&window);
    // Fixed answers, all set before the first sync, so nothing the card asks for differs between
    // syncs.
    card->area = [] { return QRectF(1000, 100, 262, 580); };
    card->clock = [] { return NOW; };
    card->tac_binding = [] { return QStringLiteral("B"); };
    card->tac_key = [] { return QStringLiteral("B"); };
    card->phone = [] { return false; };
    card->sync(snap);
    Pct mine, floor;
    for (auto _ : state) {
        mine = sample(2000, [&] { card->sync(snap); });
        floor = sample(2000, [&] { benchmark::DoNotOptimize(read_cells(snap)); });
    }
    // The one rebuild allowed is that of the untimed first sync. A higher count means some timed
    // calls measured a rebuild, and zero means the card was never built, so either voids the
    // figures.
    if (card->rebuilds() != 1) state.SkipWithError("the card rebuilt on an equal stamp");
    report(state, mine, floor);
}
BENCHMARK(BM_TacCardSyncEqualStamp)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
