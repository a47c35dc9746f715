// A stub-heavy `snap` (500 ships, 2,000 contacts, nearly every row a stub) read and merged into
// the snapshot the previous one left, beside the bare parse of the same bytes in the same
// benchmark, on one repeated message and on a set of varied ones. `vs_parse` is parse and merge
// over the bare parse.
// shown:1 is the client's case: panels keep the snapshot they last showed (the HUD, the
// workspace and the map each hold a copy until the next one), so every list the message
// replaces is shared and its rows are copied into the new list. shown:0 is a snapshot that
// nothing else holds, whose rows the merge moves instead; the client does not take that path
// while a panel holds the snapshot.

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

// With alternate, the bare parse and the whole path take turns at going first: after a large
// message (its freed blocks fill the thread's free lists) whichever of the two parses comes
// second in an iteration runs slower, so a fixed order charges that to one side.
void stub_merge_pair(benchmark::State& state, bool alternate) {
    const bool varied = state.range(0) != 0;
    const bool shown = state.range(1) != 0;
    std::vector<simdjson::padded_string> lines;
    for (int i = 0; i < (varied ? 8 : 1); ++i) {
        const QByteArray text = stub_message(quint64(i));
        lines.emplace_back(text.constData(), size_t(text.size()));
    }
    Dict snap = full_snapshot();
    Dict panel;            // the copy a panel keeps of the snapshot it showed last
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

        // The values this slot kept from a message before are freed untimed on both sides, so
        // that the floor is the parse alone, as in the reader's own benchmark.
        bare[slot].reset();
        sent[slot].reset();
        const bool bare_first = !alternate || (next / KEEP) % 2 == 0;
        auto parse_bare = [&] {
            const auto t0 = Clock::now();
            bare[slot] = engine::json::parse_object_padded(bytes);
            bare_time += Clock::now() - t0;
            benchmark::DoNotOptimize(bare[slot]);
        };
        if (bare_first) parse_bare();
        const auto t0 = Clock::now();
        sent[slot] = engine::json::parse_object_padded(bytes);
        const auto parsed = Clock::now();
        const bool whole = sent[slot] && merger.apply(snap, *sent[slot]);
        const auto t1 = Clock::now();
        whole_time += t1 - t0;
        merge_time += t1 - parsed;
        if (!bare_first) parse_bare();
        if (shown)
            panel = snap;  // untimed: the panel lets go of the one before as it takes this one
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
    state.SetLabel(std::string(varied ? "varied" : "repeated") + ", " + std::to_string(lines.front().size()) + " B, " +
                   (shown ? "rows shared with a panel (the client's case)" : "snapshot alone, rows moved") +
                   (alternate ? ", the two parses in turn first" : ""));
}
void BM_stub_merge_pair(benchmark::State& state) { stub_merge_pair(state, false); }
void BM_stub_merge_pair_alternating(benchmark::State& state) { stub_merge_pair(state, true); }
BENCHMARK(BM_stub_merge_pair)
    ->ArgNames({"varied", "shown"})
    ->Args({0, 1})->Args({1, 1})
    ->Args({0, 0})->Args({1, 0})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_stub_merge_pair_alternating)
    ->ArgNames({"varied", "shown"})
    ->Args({0, 1})->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
