// A stub-heavy `snap` (500 ships, 2,000 contacts, nearly every row a stub) read and merged into
// the snapshot the previous one left, beside the bare parse of the same bytes in the same
// benchmark, on one repeated message and on a set of varied ones. `vs_parse` is parse and merge
// over the bare parse.

#include "engine/json.h"
#include "engine/var.h"
#include "main/session/snapshot_merge.h"
#include "stub_world.h"

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <array>
#include <chrono>
#include <optional>
#include <vector>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

using namespace bench;

using Clock = std::chrono::steady_clock;
double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_stub_merge_pair(benchmark::State& state) {
    const bool varied = state.range(0) != 0;
    std::vector<simdjson::padded_string> lines;
    for (int i = 0; i < (varied ? 8 : 1); ++i) {
        const QByteArray text = stub_message(quint64(i));
        lines.emplace_back(text.constData(), size_t(text.size()));
    }
    Dict snap = full_snapshot();
    SnapshotMerge merger;  // as the session's: one per reader
    constexpr size_t KEEP = 2;
    std::array<std::optional<Dict>, KEEP> bare;
    std::array<std::optional<Dict>, KEEP> sent;
    Clock::duration bare_time{}, whole_time{}, merge_time{};
    size_t next = 0;
    for (auto _ : state) {
        const simdjson::padded_string& line = lines[next % lines.size()];
        const size_t slot = next % KEEP;
        ++next;
        const QByteArrayView bytes(line.data(), qsizetype(line.size()));

        auto t0 = Clock::now();
        bare[slot] = engine::json::parse_object_padded(bytes);
        auto t1 = Clock::now();
        benchmark::DoNotOptimize(bare[slot]);
        bare_time += t1 - t0;

        t0 = Clock::now();
        sent[slot] = engine::json::parse_object_padded(bytes);
        const auto parsed = Clock::now();
        const bool whole = sent[slot] && merger.apply(snap, *sent[slot]);
        t1 = Clock::now();
        whole_time += t1 - t0;
        merge_time += t1 - parsed;
        if (!whole) {
            state.SkipWithError("a stub did not resolve");
            break;
        }
        benchmark::DoNotOptimize(snap);
    }
    if (snap.get_array("ships").size() != SHIPS || snap.get_array("npcs").size() != NPCS)
        state.SkipWithError("the merged lists lost rows");
    const double n = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["parse_us"] = seconds(bare_time) / n * 1e6;
    state.counters["merge_us"] = seconds(merge_time) / n * 1e6;
    state.counters["rebuilds"] = merger.index_rebuilds();
    if (seconds(bare_time) > 0) state.counters["vs_parse"] = seconds(whole_time) / seconds(bare_time);
    state.SetLabel(std::string(varied ? "varied" : "repeated") + ", " + std::to_string(lines.front().size()) + " B");
}
BENCHMARK(BM_stub_merge_pair)->ArgName("varied")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
