// The stash with 1,000 modules: (a) an identical refresh (the same snapshot again: the stamp
// pieces keep their identity, nothing is rebuilt), (b) a changed stamp rebuilding a 12 x 20
// tab, (c) fitting the module grid on a resize. Each reports p50 and p95 over its passes beside
// the floor of the same run: one pass reading id, tab and cell of the 1,000 rows.
// `widgets_made` counts the widgets the identical refresh created (target: 0). Run it on one
// core (taskset -c 0).

#include "bench_app.h"
#include "percentiles.h"
#include "industry/account_menu.h"
#include "industry/stash_grid.h"
#include "industry/stash_rules.h"
#include "kit/kit.h"

#include <benchmark/benchmark.h>

#include <QLayout>

#include <algorithm>
#include <chrono>
#include <vector>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

using bench::Percentiles;
using bench::percentiles;
using bench::timed;

constexpr int MODULES = 1000;
constexpr int PASSES = 40;

Dict stash_snap(int shift)
{
    static const char* SLOTS[] = {"weapon", "hardener", "reactor", "jam", "shield"};
    Array stash;
    for (int i = 0; i < MODULES; ++i)
        stash << Dict{{"id", QStringLiteral("m%1").arg(i)},
                      {"slot", SLOTS[i % 5]},
                      {"name", QStringLiteral("Module %1").arg(i)},
                      {"grade", "Common"},
                      {"quality", i % 100},
                      {"cell", (i / 5 + shift) % 240},
                      {"lines", Array{Var("A module line.")}}};
    return Dict{{"docked", true},
                {"station", Dict{{"here", true}}},
                {"stash", stash},
                {"stash_size", Dict{{"weapons", Array{Var(12), Var(20)}}}}};
}

// The floor: one pass reading id, tab and cell of the 1,000 rows.
double floor_p50()
{
    static double floor = 0.0;
    if (floor > 0.0) return floor;
    const Dict snap = stash_snap(0);
    std::vector<double> runs;
    for (int k = 0; k < 200; ++k) {
        const auto t0 = std::chrono::steady_clock::now();
        qint64 sum = 0;
        for (const Var& m : snap.get_array(QStringLiteral("stash"))) {
            sum += m.get_text(QStringLiteral("id")).size() + m.get_text(QStringLiteral("tab")).size() +
                   m.get_int(QStringLiteral("cell"), -1);
        }
        benchmark::DoNotOptimize(sum);
        runs.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    floor = percentiles(runs).p50;
    return floor;
}

void report(benchmark::State& state, const std::vector<double>& runs)
{
    bench::put_vs_floor(state, runs, floor_p50(), 1e6, "p50_us", "p95_us", "floor_us");
}

AccountMenu* open_menu(QWidget& host, const Dict& snap)
{
    host.resize(1100, 900);
    auto* menu = new AccountMenu(&host);
    menu->setGeometry(0, 0, 1100, 900);
    host.show();
    menu->open_stash(false);
    menu->refresh(snap, false);
    menu->show_workspace_tab(QStringLiteral("weapons"), QString());
    QCoreApplication::sendPostedEvents();
    return menu;
}

void BM_stash_identical_refresh_1000(benchmark::State& state)
{
    bench::ensure_app();
    Kit::set_reduce_motion(true);
    QWidget host;
    const Dict snap = stash_snap(0);
    AccountMenu* menu = open_menu(host, snap);
    for (auto _ : state) {
        const int widgets = int(menu->findChildren<QWidget*>().size());
        const int rebuilds = menu->rebuilds();
        const auto runs = timed(PASSES, [&](int) { menu->refresh(snap, false); });
        state.counters["widgets_made"] = int(menu->findChildren<QWidget*>().size()) - widgets;
        state.counters["rebuilds"] = menu->rebuilds() - rebuilds;
        report(state, runs);
    }
}

void BM_stash_rebuild_12x20_1000(benchmark::State& state)
{
    bench::ensure_app();
    Kit::set_reduce_motion(true);
    QWidget host;
    std::vector<Dict> snaps{stash_snap(1), stash_snap(2)};
    AccountMenu* menu = open_menu(host, stash_snap(0));
    for (auto _ : state) {
        const auto runs = timed(PASSES, [&](int i) {
            menu->refresh(snaps[size_t(i % 2)], false);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
        report(state, runs);
    }
}

void BM_stash_fit_grid_1000(benchmark::State& state)
{
    bench::ensure_app();
    Kit::set_reduce_motion(true);
    QWidget host;
    AccountMenu* menu = open_menu(host, stash_snap(0));
    for (auto _ : state) {
        // A pane that narrows and widens again: the columns wrap (12, then fewer) and the side changes.
        const auto runs = timed(PASSES, [&](int i) {
            const int w = i % 2 ? 420 : 1100;
            menu->set_workspace_width(w);
            menu->resize(w, 900);
            if (QLayout* l = menu->layout()) l->activate();
            if (QWidget* g = menu->grid().grid_widget()) menu->grid().fit(g);
        });
        report(state, runs);
    }
}

}  // namespace

BENCHMARK(BM_stash_identical_refresh_1000)->Iterations(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_stash_rebuild_12x20_1000)->Iterations(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_stash_fit_grid_1000)->Iterations(1)->Unit(benchmark::kMicrosecond);
