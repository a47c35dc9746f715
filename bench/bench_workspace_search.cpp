// The workspace search, one keystroke: the candidates built afresh for the query (1,000 market
// books from a fake market, 20 own ships, 50 contacts) and ranked by the search index. Reports
// p50 and p95 over the keystrokes of a few typed words beside the floor of the same run: one
// pass prefix-matching the same labels. Target: p95 at most 8 ms. Run it on one core
// (taskset -c 0).

#include "main/workspace/workspace_search_candidates.h"
#include "workspace/workspace_search.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

using engine::Array;
using engine::Dict;

namespace {

// Replays typed queries one letter at a time against a generated world and times each keystroke.
// world() fills a static World once, and BookMarket hands its items and orders to the candidate
// builder through the market port. The search and the floor both run through typed, so their
// percentiles come from the same sequence of queries.
class BookMarket : public WorkspaceMarketPort {
public:
    Array items;
    Array orders;
    Array workspace_items() const override { return items; }
    Array workspace_open_orders() const override { return orders; }
};

struct World {
    BookMarket market;
    Dict snap;
    Array contacts;
    QStringList labels;
};

World& world()
{
    static World w;
    // snap is assigned last in the filling below, so a non-empty snap means the whole world is
    // ready. Being static, it also keeps the market pointer taken by the benchmark valid.
    if (!w.snap.empty()) return w;
    static const char* WORDS[] = {"Iron", "Copper", "Pulse", "Laser", "Shield", "Booster", "Cargo", "Rack", "Scrap", "Ferrite"};
    for (int i = 0; i < 1000; ++i) {
        // Item 123 becomes "Laser Pulse 123" with key mat:123, as 123 divides by 3; item 124 gets
        // a mod: key. The number keeps labels unique although the word pairs repeat every 100
        // items.
        const QString label = QStringLiteral("%1 %2 %3").arg(WORDS[i % 10], WORDS[(i / 10) % 10]).arg(i);
        const QString key = (i % 3 ? QStringLiteral("mod:") : QStringLiteral("mat:")) + QString::number(i);
        w.market.items.append(Dict{{"key", key}, {"label", label}, {"available", i}});
        w.labels << label;
    }
    for (int i = 0; i < 30; ++i) w.market.orders.append(Dict{{"id", QStringLiteral("o%1").arg(i + 1)}, {"label", "Iron"}});
    Array ships;
    for (int i = 0; i < 20; ++i) {
        // Odd ships also carry the custom name Falcon, which the query "ship falcon" types. The
        // floor's labels hold only the Kestrel names.
        ships.append(Dict{{"id", 100 + i}, {"name", QStringLiteral("Kestrel %1").arg(i)}, {"custom_name", i % 2 ? "Falcon" : ""}});
        w.labels << QStringLiteral("Kestrel %1").arg(i);
    }
    for (int i = 0; i < 50; ++i) {
        w.contacts.append(Dict{{"id", QStringLiteral("c%1").arg(i)}, {"name", QStringLiteral("Raider %1").arg(i)}, {"detail", 1}});
        w.labels << QStringLiteral("Raider %1").arg(i);
    }
    w.snap = Dict{{"layer", "surface"},
                  {"station", Dict{{"name", "Haven"}, {"cell", Array{12, 9}}, {"layer", "surface"}}},
                  {"ships", ships}};
    return w;
}

// Types every word from its first letter to its full length, three times over: 64 prefixes a pass,
// 192 samples in seconds. The prefix is cut before the clock starts. The result is sorted because
// at() picks by position.
std::vector<double> typed(const std::function<void(const QString&)>& keystroke)
{
    static const QStringList WORDS{"iron laser", "sell 5 iron iron 0", "ship falcon", "raider 4", "market", "go to haven"};
    std::vector<double> out;
    for (int pass = 0; pass < 3; ++pass)
        for (const QString& word : WORDS)
            for (int n = 1; n <= word.size(); ++n) {
                const QString q = word.left(n);
                const auto t0 = std::chrono::steady_clock::now();
                keystroke(q);
                out.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
            }
    std::sort(out.begin(), out.end());
    return out;
}

// Needs a sorted, non-empty vector. For 192 samples, p50 is index 96 and p95 is 192 * 95 / 100 =
// 182.
double at(const std::vector<double>& v, int percent) { return v[std::min(v.size() - 1, v.size() * size_t(percent) / 100)]; }

void BM_workspace_search_keystroke(benchmark::State& state)
{
    World& w = world();
    WorkspaceSearch search;
    // Marks item 0 as used before timing; its label is "Iron Iron 0", which the sell query spells
    // out.
    search.used(QStringLiteral("book:mat:0"));
    WorkspaceSearchCandidates::Sources from;
    from.snap = w.snap;
    from.actions_allowed = true;
    from.recents = {"market", "fitting"};
    from.key_label = [](const QString& action) { return action.isEmpty() ? QString() : QStringLiteral("F8"); };
    from.market = &w.market;
    from.contacts = w.contacts;
    for (auto _ : state) {
        const auto runs = typed([&](const QString& q) {
            // Building the candidates is part of the timed keystroke, while the sources they come
            // from are prepared once outside it.
            benchmark::DoNotOptimize(search.find(q, WorkspaceSearchCandidates::build(q, from)));
        });
        // The floor: one pass prefix-matching the same labels.
        const auto floor = typed([&](const QString& q) {
            const QString needle = q.toLower();
            int hits = 0;
            // Lowercases all 1,070 labels on every keystroke; each match adds 1.
            for (const QString& label : w.labels) hits += label.toLower().startsWith(needle);
            benchmark::DoNotOptimize(hits);
        });
        state.counters["search_p50_ms"] = at(runs, 50) * 1e3;
        state.counters["search_p95_ms"] = at(runs, 95) * 1e3;
        state.counters["search_floor_p50_ms"] = at(floor, 50) * 1e3;
        state.counters["search_floor_p95_ms"] = at(floor, 95) * 1e3;
    }
}

}  // namespace

// One iteration is enough, since it already holds 192 timed keystrokes for the search and as many
// for the floor.
BENCHMARK(BM_workspace_search_keystroke)->Unit(benchmark::kMillisecond)->Iterations(1);
