// The merchant panel: a refresh with an unchanged stamp (a fresh copy of the same snapshot each
// pass: nothing is rebuilt) on a merchant of 100 rows and a standing log of 50, beside the floor
// of the same run: one JSON encoding of the same inputs. Target: p50 at most 2x the floor.
// `widgets_made` counts the widgets an unchanged refresh created (target: 0).

#include "bench_app.h"
#include "percentiles.h"
#include "engine/json.h"
#include "kit/kit.h"
#include "market/merchant_panel.h"

#include <benchmark/benchmark.h>

#include <vector>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

using bench::percentiles;
using bench::timed;

constexpr int ROWS = 100;
constexpr int LOG = 50;
constexpr int PASSES = 200;

Dict merchant_snap()
{
    static const char* KIND[] = {"module", "hull", "part", "alloy"};
    Array rows;
    for (int i = 0; i < ROWS; ++i)
        rows << Dict{{"id", QStringLiteral("r:raiders:%1").arg(i)}, {"kind", KIND[i % 4]},
                     {"label", QStringLiteral("Raider Part %1 copy").arg(i)}, {"standing", 0.1 * (i % 30)},
                     {"fee", 1000 + 250 * i}, {"piece", "weapon"}, {"class_id", i % 5},
                     {"material", QStringLiteral("mat_%1").arg(i)}, {"lot", 1 + i % 10},
                     {"what", "A part the raiders sell."}, {"traits", Array{Var("Sturdy"), Var("Light")}}};
    Array log;
    for (int i = 0; i < LOG; ++i)
        log << Dict{{"at", 1767225600 + 60 * i}, {"delta", (i % 2 ? -0.1 : 0.2)}, {"reason", "Hunt handed in"}, {"faction", "raiders"}};
    Dict views;
    for (const char* f : {"raiders", "sentries", "breakers"})
        views.insert(QString::fromLatin1(f), Dict{{"standing", 3.2}, {"level", "Neutral"}, {"docked", true}});
    Dict mats;
    for (int i = 0; i < 40; ++i) mats.insert(QStringLiteral("mat_%1").arg(i), i);
    return Dict{{"scrip", 250000},
                {"materials", mats},
                {"blueprints", Array{}},
                {"factions", Dict{{"factions", views}, {"goal", Dict{{"faction", "raiders"}, {"standing", 4.0}, {"id", "r:raiders:3"}}},
                                  {"kinds", Dict{{"hunt", "Hunt"}}}, {"log", log}}},
                {"merchant", Dict{{"raiders", rows}}},
                {"rumour", Dict{{"price", 25000}, {"held", 1}, {"cap", 3}, {"why", ""}}}};
}

// The floor: one JSON encoding of the inputs the stamp holds.
double floor_p50(const Dict& snap)
{
    const Dict fac = snap.get_dict("factions");
    const auto runs = timed(PASSES, [&](int) {
        Array parts{fac.value("factions"), fac.value("goal"), fac.value("log"), fac.value("kinds"),
                    Var(snap.get_dict("merchant").get_array("raiders")), snap.value("scrip"), snap.value("materials"),
                    snap.value("blueprints"), snap.value("rumour")};
        benchmark::DoNotOptimize(engine::json::write(Var(parts)));
    });
    return percentiles(runs).p50;
}

void BM_merchant_unchanged_refresh_100(benchmark::State& state)
{
    bench::ensure_app();
    Kit::set_reduce_motion(true);
    QWidget host;
    host.resize(1000, 900);
    auto* panel = new MerchantPanel(&host);
    panel->setGeometry(0, 0, 1000, 900);
    host.show();
    const Dict snap = merchant_snap();
    panel->refresh(snap);
    panel->open_for(QStringLiteral("raiders"), QStringLiteral("shop"));
    engine::FrameLoop::instance().run_frame(1.0 / 60);
    QCoreApplication::sendPostedEvents();
    const QByteArray text = engine::json::write(Var(snap));
    for (auto _ : state) {
        std::vector<Dict> copies;
        for (int i = 0; i < PASSES; ++i) copies.push_back(*engine::json::parse_object(text));
        const int widgets = int(panel->findChildren<QWidget*>().size());
        const auto runs = timed(PASSES, [&](int i) { panel->refresh(copies[size_t(i)]); });
        state.counters["widgets_made"] = int(panel->findChildren<QWidget*>().size()) - widgets;
        bench::put_vs_floor(state, runs, floor_p50(snap), 1e6, "p50_us", "p95_us", "floor_us");
    }
}

}  // namespace

BENCHMARK(BM_merchant_unchanged_refresh_100)->Unit(benchmark::kMillisecond)->Iterations(1);
