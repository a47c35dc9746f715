// The contact column's pass over a snapshot's contacts (sort, tops, binding the card pool) and
// a scroll step (binding alone), with 20 and 2,000 contacts: the cards made stay one window's
// worth, so the binding costs the same for both, while the sort grows with the rows.

#include "bench_app.h"
#include "hud/contact_column.h"
#include "hud/contact_sort.h"
#include "hud/hud_cards.h"

#include <benchmark/benchmark.h>

#include <QWidget>

using engine::Array;
using engine::Dict;

namespace {

Array crowd(int n)
{
    Array rows;
    for (int i = 0; i < n; ++i)
        rows.append(Dict{{"id", 90000 + i}, {"name", QStringLiteral("Drone %1").arg((i * 7919) % n)},
                         {"hull", (i * 37) % 1000}, {"hull_max", 1000}, {"pilot", i % 3 == 0},
                         {"relation", i % 3 == 0 ? "neutral" : "npc"}, {"cell", engine::Array{12, 9}}});
    return rows;
}

void BM_contact_pass(benchmark::State& state)
{
    bench::ensure_app();
    const int n = int(state.range(0));
    const Array rows = crowd(n);
    QWidget box;
    NullCards cards;
    ContactColumn column(&box, cards);
    ContactSort::Context c;
    c.sort = QStringLiteral("hull");
    c.in_combat = true;
    for (auto _ : state) {
        const Array sorted = ContactSort::sorted(rows, c);
        std::vector<bool> threat(size_t(sorted.size()));
        for (qsizetype i = 0; i < sorted.size(); ++i) threat[size_t(i)] = ContactSort::is_threat(sorted[i].dict());
        column.set_rows(sorted, threat, std::vector<bool>(size_t(sorted.size())), true);
        column.bind(0, 600);
        benchmark::DoNotOptimize(column.bound().size());
    }
    state.counters["cards"] = column.cards_made();
}

void BM_contact_scroll(benchmark::State& state)
{
    bench::ensure_app();
    const int n = int(state.range(0));
    const Array rows = crowd(n);
    QWidget box;
    NullCards cards;
    ContactColumn column(&box, cards);
    column.set_rows(rows, std::vector<bool>(size_t(n)), std::vector<bool>(size_t(n)), false);
    const double room = std::max(0.0, column.row_tops().last() - 600);
    double at = 0;
    for (auto _ : state) {
        at += 46 * 3;
        if (at > room) at = 0;
        column.bind(at, 600);
        benchmark::DoNotOptimize(column.bound().size());
    }
    state.counters["cards"] = column.cards_made();
}

}  // namespace

BENCHMARK(BM_contact_pass)->Arg(20)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_contact_scroll)->Arg(20)->Arg(2000)->Unit(benchmark::kMicrosecond);
