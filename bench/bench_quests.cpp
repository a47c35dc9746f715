// The quest sheet: (a) a repaint of the Haven tab with 100 board rows (the board changes
// between passes, so every pass rebuilds the cards and the journal) and (b) a refresh with an
// unchanged board (a fresh copy of the same snapshot: no card, no widget is made). Each reports
// p50 and p95 over its passes beside the floor of the same run: laying out 100 plain labels in
// a column. `widgets_made` counts the widgets an unchanged refresh created (target: 0). Run it
// on one core (taskset -c 0).

#include "bench_app.h"
#include "percentiles.h"
#include "engine/json.h"
#include "kit/kit.h"
#include "skills/quest_panel.h"

#include <benchmark/benchmark.h>

#include <QLabel>
#include <QVBoxLayout>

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

constexpr int ROWS = 100;
constexpr int PASSES = 60;

Dict board_snap(int pin)
{
    static const char* SRC[] = {"daily", "weekly", "warrant", "supply"};
    static const char* STATE[] = {"held", "offer", "done"};
    Array rows;
    for (int i = 0; i < ROWS; ++i)
        rows << Dict{{"id", QStringLiteral("r%1").arg(i)},
                     {"src", SRC[i % 4]},
                     {"label", "Contract"},
                     {"state", STATE[i % 3]},
                     {"text", QStringLiteral("Bring %1 crates of ore to the Haven dock").arg(1000 + i)},
                     {"why", "The refinery buys all it can get."},
                     {"have", i % 7},
                     {"need", 10},
                     {"mins", 5},
                     {"pay", Dict{{"scrip", 1500 + i}, {"xp", 20}}},
                     {"layer_name", "Meridian Surface"}};
    return Dict{{"board", Dict{{"pin", QStringLiteral("r%1").arg(pin)}, {"rows", rows}}}};
}

// The floor: 100 plain labels made and laid out in a column, then freed.
double floor_p50()
{
    static double floor = 0.0;
    if (floor > 0.0) return floor;
    QWidget host;
    host.resize(700, 900);
    const auto runs = timed(PASSES, [&](int) {
        auto* box = new QWidget(&host);
        auto* col = new QVBoxLayout(box);
        for (int i = 0; i < ROWS; ++i) col->addWidget(new QLabel(QStringLiteral("Bring %1 crates of ore").arg(i)));
        box->resize(700, 900);
        col->activate();
        delete box;
    });
    floor = percentiles(runs).p50;
    return floor;
}

void report(benchmark::State& state, const std::vector<double>& runs)
{
    bench::put_vs_floor(state, runs, floor_p50(), 1e6, "p50_us", "p95_us", "floor_us");
}

QuestPanel* open_sheet(QWidget& host)
{
    host.resize(1000, 900);
    auto* panel = new QuestPanel(&host);
    panel->setGeometry(0, 0, 1000, 900);
    host.show();
    panel->refresh(board_snap(0));
    panel->open_at(QStringLiteral("haven"), QString(), false);
    engine::FrameLoop::instance().run_frame(1.0 / 60);
    return panel;
}

void BM_quests_haven_repaint_100(benchmark::State& state)
{
    bench::ensure_app();
    Kit::set_reduce_motion(true);
    QWidget host;
    QuestPanel* panel = open_sheet(host);
    std::vector<Dict> snaps;
    for (int i = 0; i < 2; ++i) snaps.push_back(board_snap(i + 1));
    for (auto _ : state) {
        const int before = panel->repaints();
        const auto runs = timed(PASSES, [&](int i) {
            panel->refresh(snaps[size_t(i % 2)]);
            QCoreApplication::sendPostedEvents();
        });
        benchmark::DoNotOptimize(panel->repaints() - before);
        report(state, runs);
    }
}

void BM_quests_unchanged_refresh_100(benchmark::State& state)
{
    bench::ensure_app();
    Kit::set_reduce_motion(true);
    QWidget host;
    QuestPanel* panel = open_sheet(host);
    const QByteArray text = engine::json::write(Var(board_snap(0)));
    for (auto _ : state) {
        // A fresh copy of the same snapshot each pass: equal text, another identity.
        std::vector<Dict> copies;
        for (int i = 0; i < PASSES; ++i) copies.push_back(*engine::json::parse_object(text));
        const int widgets = int(panel->findChildren<QWidget*>().size());
        const int repaints = panel->repaints();
        const auto runs = timed(PASSES, [&](int i) { panel->refresh(copies[size_t(i)]); });
        state.counters["widgets_made"] = int(panel->findChildren<QWidget*>().size()) - widgets;
        state.counters["repaints"] = panel->repaints() - repaints;
        report(state, runs);
    }
}

}  // namespace

BENCHMARK(BM_quests_haven_repaint_100)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_quests_unchanged_refresh_100)->Unit(benchmark::kMillisecond)->Iterations(1);
