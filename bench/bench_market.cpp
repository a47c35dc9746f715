// The market window on a catalogue of 2,000 rows, a book of 40 sells and 40 buys and a stash of
// 200 items: (a) `apply` of an unchanged reply (a fresh copy of the same text each pass: nothing
// repaints), (b) a full desktop paint of the book page, (c) building the catalogue tree plain
// and (d) while searching. Each reports p50 and p95 over its passes beside the floor of the same
// run: one JSON encoding of the reply (target for (a): at most twice the floor). Run it on one
// core (taskset -c 0).

#include "bench_app.h"
#include "percentiles.h"
#include "engine/json.h"
#include "kit/kit.h"
#include "market/market_browse.h"
#include "market/market_window.h"

#include <benchmark/benchmark.h>

#include <QLineEdit>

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

// Shared by the floor and by each measurement, so both percentiles come from equally many samples.
// At 40 samples the p95 rests on the slowest few passes and is noisier than the p50.
constexpr int PASSES = 40;

// Built from loop counters alone, so two calls give equal content. The unchanged-reply benchmark
// depends on that: `Open` applies one result and the passes apply parsed copies of another. A
// random or time-based field here would turn each pass into a real change.
Dict big_reply()
{
    Array mats;
    for (int i = 0; i < 500; ++i) mats << Dict{{"type", QStringLiteral("mat:m%1").arg(i)}, {"label", QStringLiteral("Material %1").arg(i)}};
    Array slots;
    const char* grades[] = {"Common", "Uncommon", "Rare"};
    // 15 slots x 5 sizes x 3 grades x 7 factions give 1,575 module types, which with the 500
    // materials make 2,075 distinct catalogue rows.
    for (int s = 0; s < 15; ++s) {
        Array sizes;
        for (int c = 0; c < 5; ++c) {
            Array groups;
            for (int g = 0; g < 3; ++g) {
                Array types;
                for (int f = 0; f < 7; ++f)
                    types << Dict{{"type", QStringLiteral("mod:slot%1:fac%2:%3:c-%4").arg(s).arg(f).arg(grades[g]).arg(c)},
                                  {"label", QStringLiteral("%1 Faction %2 Shield %3, Size %4").arg(grades[g]).arg(f).arg(s).arg(c)}};
                groups << Dict{{"label", grades[g]}, {"types", types}};
            }
            sizes << Dict{{"label", QStringLiteral("Size %1").arg(c)}, {"class_id", c}, {"groups", groups}};
        }
        // The slot's own `groups` repeats those of its first size, so 21 types per slot appear
        // twice in the encoded reply. Even slots go to Offence (8 of them), odd ones to Defence
        // (7).
        slots << Dict{{"label", QStringLiteral("Slot %1").arg(s)}, {"section", s % 2 ? "Defence" : "Offence"}, {"sizes", sizes},
                      {"groups", sizes.first().get_array(QStringLiteral("groups"))}};
    }
    Array tree{Var(Dict{{"label", "Materials"}, {"types", mats}}),
               Var(Dict{{"label", "Modules"}, {"sections", Array{Var("Offence"), Var("Defence")}}, {"slots", slots}})};
    Array sells, buys;
    // Sells rise from 100 to 139 and buys fall from 90 to 51, so both lists start at their best
    // price and the two sides never cross.
    for (int i = 0; i < 40; ++i) {
        sells << Dict{{"id", QStringLiteral("s%1").arg(i)}, {"price", 100 + i}, {"left", 1 + i % 9}, {"quality", 50 + i % 40},
                      {"where", i % 3 ? "Haven" : "Kessel Reach"}, {"expires_in", 3600 * (1 + i)}};
        buys << Dict{{"id", QStringLiteral("b%1").arg(i)}, {"price", 90 - i}, {"left", 2 + i % 5}, {"min_quality", i % 60},
                     {"expires_in", 7200}};
    }
    Array hist;
    for (int d = 0; d < 30; ++d)
        hist << Dict{{"day", QStringLiteral("2026-11-%1").arg(d + 1, 2, 10, QLatin1Char('0'))}, {"avg", 100}, {"low", 90}, {"high", 112}, {"volume", 20}};
    Dict book{{"type", "mat:m3"}, {"label", "Material 3"}, {"broker", Dict{{"sell", 150}, {"buy", 60}}},
              {"sells", sells}, {"buys", buys}, {"sells_total", 120}, {"history", hist}};
    // Only materials m0 to m299 are listed: 200 materials and all the modules stay out, so the
    // catalogue holds both kinds of row.
    Array listed;
    for (int i = 0; i < 300; ++i) listed << Var(QStringLiteral("mat:m%1").arg(i));
    return Dict{{"type", "market"}, {"tree", tree}, {"book", book}, {"listed_types", listed}, {"scrip", 50000}};
}

// Slots, factions and classes cycle within the catalogue's ranges. Slot and faction repeat
// together after 105 items, so the last 95 of the 200 match earlier ones in all but id and name.
Dict big_snap()
{
    Array stash;
    for (int i = 0; i < 200; ++i)
        stash << Dict{{"id", QStringLiteral("m%1").arg(i)}, {"name", QStringLiteral("Module %1").arg(i)}, {"slot", QStringLiteral("slot%1").arg(i % 15)},
                      {"faction", QStringLiteral("fac%1").arg(i % 7)}, {"grade", "Common"}, {"class_id", i % 5}, {"quality", 60}};
    Dict mats;
    for (int i = 0; i < 100; ++i) mats.insert(QStringLiteral("m%1").arg(i), Var(i));
    return Dict{{"scrip", 50000}, {"stash", stash}, {"materials", mats}};
}

// The floor: one JSON encoding of the reply.
double floor_p50()
{
    // Zero means not measured yet. The first report pays for the measurement and later ones reuse
    // it, so all the benchmarks of a run are compared with the same number.
    static double floor = 0.0;
    if (floor > 0.0) return floor;
    const Dict reply = big_reply();
    const auto runs = timed(PASSES, [&](int) { benchmark::DoNotOptimize(engine::json::write(Var(reply))); });
    floor = percentiles(runs).p50;
    return floor;
}

void report(benchmark::State& state, const std::vector<double>& runs)
{
    bench::put_vs_floor(state, runs, floor_p50(), 1e6, "p50_us", "p95_us", "floor_us");
}

// `host` owns the window as its Qt parent and deletes it, so `w` needs no delete of its own.
struct Open {
    QWidget host;
    MarketWindow* w = nullptr;
    Open()
    {
        Kit::set_reduce_motion(true);
        host.resize(1920, 1080);
        w = new MarketWindow(&host);
        w->setGeometry(0, 0, 1920, 1080);
        host.show();
        w->set_snap(big_snap());
        w->open_panel();
        w->apply(big_reply());
        // Opening work is run through here, frames first and then posted events, so that it does
        // not land in the first timed pass.
        for (int i = 0; i < 3; ++i) engine::FrameLoop::instance().run_frame(1.0 / 60);
        QCoreApplication::sendPostedEvents();
    }
};

void BM_market_apply_unchanged(benchmark::State& state)
{
    bench::ensure_app();
    Open o;
    const QByteArray text = engine::json::write(Var(big_reply()));
    for (auto _ : state) {
        std::vector<Dict> copies;
        // Parsed ahead of the timing, one copy per pass, so `apply` is charged for neither the
        // parsing nor the freeing of a reply.
        for (int i = 0; i < PASSES; ++i) copies.push_back(*engine::json::parse_object(text));
        const int paints = o.w->state().paints();
        const auto runs = timed(PASSES, [&](int i) { o.w->apply(copies[size_t(i)]); });
        // The total over all 40 passes, not a figure per pass.
        state.counters["paints"] = o.w->state().paints() - paints;
        report(state, runs);
    }
}

void BM_market_book_paint(benchmark::State& state)
{
    bench::ensure_app();
    Open o;
    for (auto _ : state) {
        const auto runs = timed(PASSES, [&](int) {
            // The posted events are delivered inside the timed pass, so work that the repaint
            // queues is charged to the pass that caused it.
            o.w->state().repaint(false);
            QCoreApplication::sendPostedEvents();
        });
        report(state, runs);
    }
}

void BM_market_fill_tree(benchmark::State& state)
{
    bench::ensure_app();
    Open o;
    const bool searching = state.range(0) != 0;
    // Set before the timing, so whatever the text change itself sets off is not counted. "Shield
    // 1" begins the number in the labels of slots 1 and 10 to 14, which is 630 of the 1,575
    // modules.
    o.w->browse()->search()->setText(searching ? QStringLiteral("shield 1") : QString());
    for (auto _ : state) {
        const auto runs = timed(PASSES, [&](int) { o.w->browse()->refill(); });
        report(state, runs);
    }
}

}  // namespace

// One iteration already holds all the passes. The library's own time also covers the parsing of
// the copies, so read the counters instead.
BENCHMARK(BM_market_apply_unchanged)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_market_book_paint)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_market_fill_tree)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
