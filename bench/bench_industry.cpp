// The Industry sheet's paints: (a) Blueprints with 300 rows, (b) Refine with 60 materials,
// (c) a keystroke in the Blueprint shop's search over 500 rows (the key, the repaint it asks
// and the layout). Each reports p50 and p95 over its passes beside the floor of the same run:
// laying out 300 plain labels in a scroll area. Target: the keystroke's p95 within 16 ms. Run
// it on one core (taskset -c 0).

#include "bench_app.h"
#include "percentiles.h"
#include "engine/frame_loop.h"
#include "industry/industry_panel.h"
#include "kit/kit.h"

#include <benchmark/benchmark.h>

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <vector>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

using bench::Percentiles;
using bench::percentiles;
using bench::timed;

// Sample count behind each p50 and p95, shared by the floor and the three benchmarks.
constexpr int PASSES = 30;

// The floor: 300 plain labels laid out in a scroll area.
double floor_p50()
{
    // Zero stands for "not measured yet": the first report measures the floor and later calls in
    // the same process reuse it, so all benchmarks compare against one figure.
    static double floor = 0.0;
    if (floor > 0.0) return floor;
    QWidget host;
    host.resize(1100, 820);
    auto* scroll = new QScrollArea(&host);
    scroll->setGeometry(0, 0, 1100, 820);
    scroll->setWidgetResizable(true);
    host.show();
    const auto runs = timed(PASSES, [&](int i) {
        auto* box = new QWidget();
        auto* col = new QVBoxLayout(box);
        for (int k = 0; k < 300; ++k) col->addWidget(new QLabel(QStringLiteral("Label %1 of pass %2").arg(k).arg(i)));
        // The scroll area owns its widget and deletes the previous one here, so from the second
        // pass on a sample also includes destroying 300 labels.
        scroll->setWidget(box);
        QCoreApplication::sendPostedEvents();
        // Forces the layout now, inside the timed pass, instead of leaving it to a later event.
        box->layout()->activate();
    });
    floor = percentiles(runs).p50;
    return floor;
}

void report(benchmark::State& state, const std::vector<double>& runs)
{
    // Samples and floor are in seconds; 1e3 turns them into the milliseconds that the counter
    // names promise.
    bench::put_vs_floor(state, runs, floor_p50(), 1e3, "paint_p50_ms", "paint_p95_ms", "labels300_floor_ms");
}

Dict base_view()
{
    return Dict{{"type", "industry"}, {"at_haven", true}, {"scrip", 5000}};
}

// The sheet is a child of `host`, which deletes it, so the returned pointer is good only while the
// caller's `host` lives.
IndustryPanel* open_sheet(QWidget& host, const QString& tab)
{
    host.resize(1100, 820);
    auto* sheet = new IndustryPanel(&host);
    sheet->setGeometry(0, 0, 1100, 820);
    host.show();
    sheet->open_panel(tab);
    QCoreApplication::sendPostedEvents();
    return sheet;
}

// Delivers the queued events and then lays the sheet out at once. Timed passes end with it so that
// deferred work counts in the pass that caused it and does not spill into the next.
void settle(IndustryPanel* sheet)
{
    QCoreApplication::sendPostedEvents();
    sheet->layout()->activate();
}

void BM_industry_blueprints_paint_300(benchmark::State& state)
{
    bench::ensure_app();
    Kit::set_reduce_motion(true);
    QWidget host;
    IndustryPanel* sheet = open_sheet(host, QStringLiteral("blueprints"));
    Dict view = base_view();
    Array rows;
    // Kind and class both follow i % 3, which gives 100 originals, all of class 0, and 200 copies
    // of classes 1 and 2.
    for (int i = 0; i < 300; ++i)
        rows << Dict{{"id", QStringLiteral("b%1").arg(i)}, {"label", QStringLiteral("Blueprint %1").arg(i)},
                     {"kind", i % 3 ? "copy" : "original"}, {"runs", 3}, {"me", i % 11}, {"te", i % 7}, {"class_id", i % 3}, {"piece", "weapon"}};
    view.insert("blueprints", rows);
    for (auto _ : state) {
        const auto runs = timed(PASSES, [&](int) {
            sheet->apply(view);
            settle(sheet);
        });
        report(state, runs);
    }
}

void BM_industry_refine_paint_60(benchmark::State& state)
{
    bench::ensure_app();
    Kit::set_reduce_motion(true);
    QWidget host;
    IndustryPanel* sheet = open_sheet(host, QStringLiteral("refine"));
    Dict view = base_view();
    Dict mats, kinds;
    static const char* KINDS[] = {"ore", "element", "alloy", "component", "gas", "scrap"};
    // Ten materials of each kind, in amounts from 10 to 69. The recipes below rely on this cycle:
    // mat_0 is an ore, mat_1 an element, mat_2 an alloy and mat_4 a gas.
    for (int i = 0; i < 60; ++i) {
        mats.insert(QStringLiteral("mat_%1").arg(i), 10 + i);
        kinds.insert(QStringLiteral("mat_%1").arg(i), KINDS[i % 6]);
    }
    view.insert("materials", mats);
    view.insert("kinds", kinds);
    view.insert("refine", Array{Dict{{"ore", "mat_0"}, {"label", "Ore"}, {"have", 40}, {"out", Dict{{"mat_1", 30}}}}});
    view.insert("alloys", Array{Dict{{"id", "mat_2"}, {"inputs", Dict{{"mat_1", 10}, {"mat_4", 5}}}}});
    view.insert("sell_all", Dict{{"Ore", Dict{{"stacks", 10}, {"scrip", 1000}}}});
    for (auto _ : state) {
        const auto runs = timed(PASSES, [&](int) {
            sheet->apply(view);
            settle(sheet);
        });
        report(state, runs);
    }
}

void BM_industry_shop_keystroke_500(benchmark::State& state)
{
    bench::ensure_app();
    Kit::set_reduce_motion(true);
    engine::FrameLoop::instance().set_manual(true);
    QWidget host;
    IndustryPanel* sheet = open_sheet(host, QStringLiteral("shop"));
    sheet->set_shop_filter({"all", "", "", ""});
    Dict view = base_view();
    Array shop;
    // Every tenth row is a hull, so 50 hulls and 450 modules. Odd rows have the piece "shield";
    // every fourth row, always a "jam" one, has "shield" in its traits instead.
    for (int i = 0; i < 500; ++i)
        shop << Dict{{"id", QStringLiteral("s%1").arg(i)}, {"kind", i % 10 ? "module" : "hull"}, {"piece", i % 2 ? "shield" : "jam"},
                     {"class_id", i % 3}, {"label", QStringLiteral("Copy %1").arg(i)}, {"price", 100 + i},
                     {"what", "Builds an item."}, {"traits", Array{Var(i % 4 ? "plain" : "shield booster")}}};
    view.insert("shop", shop);
    // The 500 rows are applied and laid out before timing starts, so the samples hold keystrokes
    // and not the first fill.
    sheet->apply(view);
    settle(sheet);
    for (auto _ : state) {
        const auto runs = timed(PASSES, [&](int i) {
            // Looked up anew on each pass, so no pointer is kept across a repaint. If several
            // fields share the name, the last visible one wins; the first found is the fallback.
            QLineEdit* field = sheet->findChild<QLineEdit*>(QStringLiteral("ShopSearch"));
            for (QLineEdit* f : sheet->findChildren<QLineEdit*>(QStringLiteral("ShopSearch")))
                if (f->isVisible()) field = f;
            // Alternate a letter and a backspace: every key narrows or widens the 500 rows.
            const bool letter = i % 2 == 0;
            QKeyEvent press(QEvent::KeyPress, letter ? Qt::Key_S : Qt::Key_Backspace, Qt::NoModifier, letter ? QStringLiteral("s") : QString());
            // Sent straight to the field, so it needs no keyboard focus, and handled before the
            // call returns, so the frame below already sees the new text.
            QCoreApplication::sendEvent(field, &press);
            // Runs one frame by hand with no time elapsed; it must come after the key and before
            // the layout.
            engine::FrameLoop::instance().run_frame(0.0);
            settle(sheet);
        });
        report(state, runs);
    }
}

}  // namespace

// One iteration holds all 30 passes, so the benchmark's own time column covers the whole batch;
// the time per pass is in the counters.
BENCHMARK(BM_industry_blueprints_paint_300)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_industry_refine_paint_60)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_industry_shop_keystroke_500)->Iterations(1)->Unit(benchmark::kMillisecond);
