// The charter sheet with 200 members and 500 book lines, on its Treasury tab: (a) an identical
// refresh (the same snapshot again: the stamp's parts keep their identity, nothing is written or
// rebuilt), (b) a refresh where one member's `online` changed (the stamp is written again; the
// Treasury shows only the members' names, so it is not rebuilt). Each reports p50 and p95 over
// its passes beside the floor of the same run: writing the charter view as compact JSON once.
// `rebuilds` counts each row's rebuilds (target: 0 for both). Run it on one core (taskset -c 0).

#include "bench_app.h"
#include "percentiles.h"
#include "charter/charter_panel.h"
#include "engine/json.h"
#include "kit/kit.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

using bench::percentiles;
using bench::timed;

constexpr int MEMBERS = 200;
constexpr int BOOKS = 500;
constexpr int PASSES = 40;

Dict charter_snap(int online_flip)
{
    Array members;
    for (int i = 0; i < MEMBERS; ++i)
        members << Dict{{"name", QStringLiteral("Pilot %1").arg(i)},
                        {"online", (i == 0) ? (online_flip % 2 == 1) : (i % 3 == 0)},
                        {"role", "member"},
                        {"role_label", "Member"},
                        {"level", 10 + i % 30},
                        {"contribution", 9 + i % 30},
                        {"days_away", i % 7}};
    Array books;
    for (int i = 0; i < BOOKS; ++i)
        books << Dict{{"kind", i % 2 ? "deposit" : "pay"},
                      {"at", 1767225600 + i * 60},
                      {"text", QStringLiteral("Pilot %1 moved Scrip.").arg(i % MEMBERS)},
                      {"scrip", i % 2 ? 1000 : -500},
                      {"treasury", 2000000 + i}};
    const Dict charter{{"id", "c1"},       {"name", "Lantern Reach"}, {"my_role", "lead"}, {"members", members},
                       {"treasury", 2450000}, {"tax", 8},           {"tax_max", 100},   {"books", books},
                       {"books_total", BOOKS}, {"can_pay", true},   {"can_tax", true}};
    return Dict{{"name", "Pilot 0"}, {"scrip", 48250}, {"log", Array{Var("a")}}, {"charter", charter}};
}

double floor_p50()
{
    static double floor = 0.0;
    if (floor > 0.0) return floor;
    const Dict snap = charter_snap(0);
    const Var& view = snap.value(QStringLiteral("charter"));
    std::vector<double> runs;
    for (int k = 0; k < 60; ++k) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(engine::json::write(view));
        runs.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    floor = percentiles(runs).p50;
    return floor;
}

void report(benchmark::State& state, const std::vector<double>& runs)
{
    bench::put_vs_floor(state, runs, floor_p50(), 1e6, "p50_us", "p95_us", "floor_us");
}

CharterPanel* open_sheet(QWidget& host, const Dict& snap)
{
    host.resize(1280, 900);
    auto* sheet = new CharterPanel(&host);
    sheet->setGeometry(0, 0, 1280, 900);
    host.show();
    sheet->open_panel(snap, false, QStringLiteral("treasury"));
    QCoreApplication::sendPostedEvents();
    return sheet;
}

void BM_charter_identical_refresh(benchmark::State& state)
{
    bench::ensure_app();
    Kit::set_reduce_motion(true);
    QWidget host;
    const Dict snap = charter_snap(0);
    CharterPanel* sheet = open_sheet(host, snap);
    for (auto _ : state) {
        const int rebuilds = sheet->rebuilds();
        const auto runs = timed(PASSES, [&](int) { sheet->refresh(snap); });
        state.counters["rebuilds"] = sheet->rebuilds() - rebuilds;
        report(state, runs);
    }
}

void BM_charter_member_online_changed(benchmark::State& state)
{
    bench::ensure_app();
    Kit::set_reduce_motion(true);
    QWidget host;
    // A fresh snapshot each pass, as a new line from the server brings, parsed before timing.
    std::vector<Dict> snaps;
    for (int i = 0; i < PASSES; ++i) snaps.push_back(engine::json::parse_object(engine::json::write(charter_snap(i + 1))).value());
    CharterPanel* sheet = open_sheet(host, charter_snap(0));
    for (auto _ : state) {
        const int rebuilds = sheet->rebuilds();
        const auto runs = timed(PASSES, [&](int i) {
            sheet->refresh(snaps[size_t(i)]);
            QCoreApplication::sendPostedEvents();
        });
        state.counters["rebuilds"] = sheet->rebuilds() - rebuilds;
        report(state, runs);
    }
}

}  // namespace

BENCHMARK(BM_charter_identical_refresh)->Iterations(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_charter_member_online_changed)->Iterations(1)->Unit(benchmark::kMicrosecond);
