// The fitting sheet's refresh with 20 fitted modules and a 500-row stash, unchanged (the
// stamp's comparison alone) and rebuilding (every snapshot moves a module), each beside the
// floor of the same run: writing the stamp's JSON text of the same inputs. And the power grid
// bar of 1,000 cells painted beside filling its rectangle. And a hover in and out over a module
// with a kept preview of 20 rows, Show all on (the stat column rebuilt each time), p50 and p95
// beside the floor of laying out as many plain labels.

#include "bench_app.h"
#include "engine/json.h"
#include "fitting/fitting_panel.h"
#include "fitting/grid_meter.h"
#include "kit/kit.h"

#include <QAbstractButton>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

using Clock = std::chrono::steady_clock;

const QStringList KINDS{"weapon", "shield", "armor", "drive", "hold", "hardener", "reactor", "jam", "sensor", "thruster"};

Dict module(const QString& id, int i)
{
    return Dict{{"id", id},
                {"slot", KINDS[i % KINDS.size()]},
                {"name", QStringLiteral("Module %1").arg(i)},
                {"grade", i % 3 ? "Common" : "Rare"},
                {"class_id", i % 3},
                {"faction", "humans"},
                {"quality", (i * 37) % 100},
                {"tab", i % 2 ? "t1" : "t2"},
                {"stats", Var(Array{Var(Dict{{"key", "grid"}, {"value", 1 + i % 4}, {"text", "grid"}})})},
                {"lines", Var(Array{Var(QStringLiteral("line %1").arg(i))})}};
}

Dict snapshot(int shift)
{
    Array fitted, stash;
    for (int i = 0; i < 20; ++i) fitted << Var(module(QStringLiteral("f%1").arg(i), i + shift));
    for (int i = 0; i < 500; ++i) stash << Var(module(QStringLiteral("s%1").arg(i), i));
    const Dict ship{{"id", "101"},
                    {"name", "Kestrel"},
                    {"class_id", 2},
                    {"in_space", false},
                    {"selected", true},
                    {"slots", Dict{{"weapon", 4}, {"defence", 4}, {"offence", 4}, {"utility", 4}, {"drive", 1}, {"armor", 1}, {"shield", 1}, {"hold", 1}}},
                    {"stats", Dict{{"grid", 40}, {"grid_max", 48}, {"sustain", 120}, {"hull_max", 2000}, {"shield_max", 900}}},
                    {"fitted", Var(fitted)}};
    return Dict{{"name", "Vessa Kade"},
                {"scrip", 50000},
                {"ships", Var(Array{Var(ship)})},
                {"stash", Var(stash)},
                {"stash_tabs", Dict{{"tabs", Var(Array{Var(Dict{{"id", "t1"}, {"kind", "grid"}, {"name", "A"}, {"used", 250}})})}}},
                {"fittings", Var(Array{Var(Dict{{"id", "x"}, {"name", "Brawler"}, {"count", 8}})})}};
}

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The floor: the stamp's JSON text of the same inputs, the median of a few runs.
double stamp_floor(const Dict& snap)
{
    const Dict ship = snap.get_array("ships").first().dict();
    std::vector<double> runs;
    for (int i = 0; i < 31; ++i) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(engine::json::write_text(Var(FittingPanel::stamp_of(snap, ship, QString(), Dict()))).size());
        runs.push_back(seconds(Clock::now() - t0));
    }
    std::nth_element(runs.begin(), runs.begin() + runs.size() / 2, runs.end());
    return runs[runs.size() / 2];
}

void BM_fitting_refresh(benchmark::State& state)
{
    bench::ensure_app();
    const bool rebuild = state.range(0) != 0;
    QWidget window;
    window.resize(1920, 1080);
    Kit::set_tree(&window);
    window.show();
    auto* panel = new FittingPanel(&window);
    const Dict a = snapshot(0), b = snapshot(1);
    panel->refresh(a);
    panel->open_panel();
    Kit::apply(panel, Kit::layout());
    engine::FrameLoop::instance().run_frame(1.0 / 60);
    QCoreApplication::processEvents();
    const int before = panel->rebuilds();
    bool flip = false;
    Clock::duration spent{};
    for (auto _ : state) {
        const Dict& snap = rebuild && (flip = !flip) ? b : a;
        const auto t0 = Clock::now();
        panel->refresh(snap);
        spent += Clock::now() - t0;
        if (rebuild) {
            // What the frame does after a rebuild: deferred passes and the freed widgets.
            state.PauseTiming();
            engine::FrameLoop::instance().run_frame(1.0 / 60);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            state.ResumeTiming();
        }
    }
    const double n = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    const double floor = stamp_floor(a);
    state.counters["refresh_us"] = seconds(spent) / n * 1e6;
    state.counters["floor_us"] = floor * 1e6;
    state.counters[rebuild ? "rebuild_vs_stamp" : "unchanged_vs_stamp"] = seconds(spent) / n / floor;
    state.counters["rebuilds"] = double(panel->rebuilds() - before) / n;
    delete panel;
    Kit::set_tree(nullptr);
}

// The bar of 1,000 whole cells in 300 px (too narrow for gaps: drawn as spans, so its cost does
// not grow with its cells), eight modules using 640 and a change to 700, beside filling its
// rectangle.
void BM_grid_bar(benchmark::State& state)
{
    bench::ensure_app();
    const Dict grid{{"used", 640}, {"pool", 1000}, {"free", 360}, {"after_used", 700}};
    QList<double> costs;
    for (int i = 0; i < 8; ++i) costs << 80;
    const QSize size(300, int(GridMeter::BAR_H + 4));
    QImage target(size, QImage::Format_ARGB32_Premultiplied);
    // What the bar's paint does: work out the bar for its width and draw it; and the floor,
    // filling the same rectangle. Both timed the same way: the median of batches.
    auto paint_bar = [&] {
        QPainter p(&target);
        GridMeter::paint(p, GridMeter::bar(grid, costs, size.width()), 1.0, 2);
    };
    int shade = 0;
    auto fill = [&] {
        QPainter p(&target);
        p.fillRect(QRect(QPoint(0, 0), size), QColor(10, 10, 18 + ++shade % 8));
    };
    auto median_of = [](const std::function<void()>& run) {
        constexpr int BATCH = 50;
        std::vector<double> batches;
        for (int k = 0; k < 41; ++k) {
            const auto t0 = Clock::now();
            for (int i = 0; i < BATCH; ++i) run();
            batches.push_back(seconds(Clock::now() - t0) / BATCH);
        }
        std::nth_element(batches.begin(), batches.begin() + batches.size() / 2, batches.end());
        return batches[batches.size() / 2];
    };
    double bar = 0, floor = 0;
    for (auto _ : state) {
        bar = median_of(paint_bar);
        floor = median_of(fill);
    }
    state.counters["bar_us"] = bar * 1e6;
    state.counters["floor_us"] = floor * 1e6;
    state.counters["bar_vs_fill"] = bar / floor;
    state.counters["pieces"] = double(GridMeter::bar(grid, costs, size.width()).pieces.size());
}

// A kept reply of 20 rows for the stash module s0.
Dict preview_of(const QString& item)
{
    Array rows;
    for (int i = 0; i < 20; ++i)
        rows << Var(Dict{{"key", QStringLiteral("stat_%1").arg(i)}, {"label", QStringLiteral("Stat %1").arg(i)},
                         {"group", i % 2 ? "offense" : "defense"}, {"now_text", QString::number(100 + i)},
                         {"after_text", QString::number(110 + i)}, {"delta_text", "+10"}, {"better", i % 3 != 0}});
    return Dict{{"type", "fit_preview"}, {"item", item}, {"ship", "101"}, {"rows", rows}, {"verdict", "mixed"}, {"unchanged", 12},
                {"groups", Array{Var(Dict{{"group", "offense"}, {"better", 7}, {"worse", 3}})}}, {"replaces", Var()}};
}

double percentile(std::vector<double> v, double q)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(q * double(v.size())))];
}

void BM_fitting_hover(benchmark::State& state)
{
    bench::ensure_app();
    QWidget window;
    window.resize(1920, 1080);
    Kit::set_tree(&window);
    window.show();
    auto* panel = new FittingPanel(&window);
    const Dict snap = snapshot(0);
    panel->refresh(snap);
    panel->open_panel();
    Kit::apply(panel, Kit::layout());
    engine::FrameLoop::instance().run_frame(1.0 / 60);
    QCoreApplication::processEvents();
    FitPreview& fp = panel->previews();
    fp._start_dwell("s0");
    panel->show_preview(preview_of("s0"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QWidget* column = panel->stats_scroll()->widget();
    if (auto* all = column->findChild<QAbstractButton*>("ShowAll")) all->click();
    engine::FrameLoop::instance().run_frame(1.0 / 60);
    QCoreApplication::processEvents();
    // One step: the hover changes and the column is rebuilt and laid out.
    double build_s = 0;
    auto step = [&](const QString& id) {
        const auto t0 = Clock::now();
        fp._start_dwell(id);
        build_s += seconds(Clock::now() - t0);
        column->layout()->activate();
        QCoreApplication::sendPostedEvents(column, QEvent::LayoutRequest);
        const double s = seconds(Clock::now() - t0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return s;
    };
    std::vector<double> times;
    int widgets = 0;
    for (auto _ : state) {
        times.push_back(step("s0"));
        widgets = std::max(widgets, int(column->findChildren<QWidget*>().size()));
        times.push_back(step(QString()));
    }
    // The floor: as many plain labels laid out in one column, built and laid out the same way.
    std::vector<double> floors;
    for (int k = 0; k < 21; ++k) {
        QWidget box(&window);
        auto* lay = new QVBoxLayout(&box);
        const auto t0 = Clock::now();
        for (int i = 0; i < widgets; ++i) lay->addWidget(new QLabel(QStringLiteral("Stat %1").arg(i)));
        box.resize(256, 2000);
        lay->activate();
        floors.push_back(seconds(Clock::now() - t0));
    }
    const double floor = percentile(floors, 0.5);
    state.counters["p50_ms"] = percentile(times, 0.5) * 1e3;
    state.counters["p95_ms"] = percentile(times, 0.95) * 1e3;
    state.counters["floor_ms"] = floor * 1e3;
    state.counters["p95_vs_floor"] = percentile(times, 0.95) / floor;
    state.counters["widgets"] = widgets;
    state.counters["build_ms"] = build_s / double(times.size()) * 1e3;
    delete panel;
    Kit::set_tree(nullptr);
}

}  // namespace

BENCHMARK(BM_fitting_refresh)->ArgName("rebuild")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_grid_bar)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_fitting_hover)->Iterations(60)->Unit(benchmark::kMillisecond);
