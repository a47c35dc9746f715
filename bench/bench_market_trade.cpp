// The market's trading share beside the floor of the same run (filling and copying one
// 1920x1080 frame, frame_floor.h): (a) a 1200x170 price chart's rows set and painted over 365 days, (b) a scrub
// across all 365 days (a pointer move and a paint per day) with the allocations it makes per
// day beyond those of a 30-day scrub (target: 0, nothing allocated per day), and (c) a paint of
// My orders with 100 orders. Run it on one core (taskset -c 0).

#include "bench_app.h"
#include "frame_floor.h"
#include "percentiles.h"
#include "kit/kit.h"
#include "market/market_chart.h"
#include "market/market_window.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTabBar>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <vector>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

bool g_counting = false;
long g_allocs = 0;

}  // namespace

// Counts allocations only while a scrub is measured.
void* operator new(std::size_t n)
{
    if (g_counting) ++g_allocs;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using Clock = std::chrono::steady_clock;

Array history(int days)
{
    Array rows;
    const QDate start(2026, 1, 1);
    for (int i = 0; i < days; ++i)
        rows.append(Dict{{"day", start.addDays(i).toString("yyyy-MM-dd")}, {"avg", 1000 + (i * 37) % 400}, {"low", 900}, {"high", 1500},
                         {"volume", 10 + (i * 13) % 90}});
    return rows;
}

double median(std::vector<double> v)
{
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

struct ChartRig {
    MarketChart chart;
    QImage image;
    Array rows;
    explicit ChartRig(int days) : image(1200, 170, QImage::Format_ARGB32_Premultiplied), rows(history(days))
    {
        chart.resize(image.size());
        chart.set_history(rows);
        paint();
    }
    // A book page's chart: its rows set, then its first paint draws every day.
    void full_paint()
    {
        chart.set_history(rows);
        paint();
    }
    void paint()
    {
        QPainter p(&image);
        chart.render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    // A pointer move over each day, each followed by the paint it asks for.
    void scrub()
    {
        for (double x : std::vector<double>(chart.xs().begin(), chart.xs().end())) {
            QMouseEvent move(QEvent::MouseMove, QPointF(x, 60), QPointF(x, 60), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&chart, &move);
            paint();
        }
    }
};

void BM_market_chart(benchmark::State& state)
{
    bench::ensure_app();
    const double floor = bench::floor_seconds();
    ChartRig rig(365);
    std::vector<double> paints, scrubs;
    for (auto _ : state) {
        auto t0 = Clock::now();
        rig.full_paint();
        paints.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
        rig.paint();
        t0 = Clock::now();
        rig.scrub();
        scrubs.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    // Allocations of a whole scrub over 365 and over 30 days: the difference is what a day costs.
    ChartRig small(30);
    auto allocs = [](ChartRig& r) {
        r.scrub();  // warm: lists at their size
        g_allocs = 0;
        g_counting = true;
        r.scrub();
        g_counting = false;
        return double(g_allocs) / double(r.chart.xs().size());
    };
    const double per_day_365 = allocs(rig);
    const double per_day_30 = allocs(small);
    const double a365 = per_day_365 * 365, a30 = per_day_30 * 30;
    state.counters["chart_paint_ms"] = median(paints) * 1e3;
    state.counters["scrub_ms"] = median(scrubs) * 1e3;
    state.counters["frame_floor_ms"] = floor * 1e3;
    state.counters["chart_paint_vs_frame"] = median(paints) / floor;
    state.counters["scrub_day_vs_frame"] = median(scrubs) / 365 / floor;
    // Each move paints once; what a paint allocates (its texts) should not grow with the days.
    state.counters["allocs_per_paint_365"] = a365 / 365;
    state.counters["allocs_per_paint_30"] = a30 / 30;
}

void BM_market_my_orders(benchmark::State& state)
{
    bench::ensure_app();
    const double floor = bench::floor_seconds();
    QWidget window;
    window.resize(1400, 900);
    auto* w = new MarketWindow(&window);
    w->setGeometry(window.rect());
    window.show();
    Array mine;
    for (int i = 0; i < 100; ++i)
        mine.append(Dict{{"id", QStringLiteral("o%1").arg(i)}, {"side", i % 3 ? "sell" : "buy"}, {"type", "mat:iron"},
                         {"label", QStringLiteral("Order item %1").arg(i)}, {"price", 100 + i}, {"left", 1 + i}, {"mine", true},
                         {"expires_in", 3600 * (i + 1)}});
    const Dict reply{{"type", "market"}, {"tree", Array{Var(Dict{{"label", "Materials"}, {"types", Array{Var(Dict{{"type", "mat:iron"}, {"label", "Iron"}})}}})}},
                     {"mine", mine}, {"scrip", 5000}, {"fee", 1000}, {"tax", 0.05}};
    w->open_panel();
    w->apply(reply);
    w->state().set_tab(QStringLiteral("mine"));
    std::vector<double> times;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        w->state().repaint(false);
        QCoreApplication::sendPostedEvents();
        times.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    state.counters["mine_paint_ms"] = median(times) * 1e3;
    state.counters["frame_floor_ms"] = floor * 1e3;
    state.counters["mine_paint_vs_frame"] = median(times) / floor;
    state.counters["rows"] = double(w->findChildren<QWidget*>(QStringLiteral("CancelOrder")).size());
}

}  // namespace

BENCHMARK(BM_market_chart)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_market_my_orders)->Iterations(20)->Unit(benchmark::kMillisecond);
