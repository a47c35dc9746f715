// A stub-heavy `snap` (500 ships, 2,000 contacts, nearly every row a stub) read and merged into
// the snapshot the previous one left, beside the bare parse of the same bytes in the same
// benchmark, on one repeated message and on a set of varied ones. `vs_parse` is parse and merge
// over the bare parse.

#include "engine/json.h"
#include "engine/var.h"
#include "main/session/snapshot_merge.h"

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

constexpr int SHIPS = 500;
constexpr int CONTACTS = 2000;
constexpr int NPCS = CONTACTS * 3 / 4;

struct Rng {
    quint64 state;
    quint32 next() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return quint32(state >> 33);
    }
    int below(int n) { return int(next() % quint32(n)); }
    double unit() { return double(next()) / double(1u << 31); }
};

Dict ship_row(Rng& rng, int i, bool heavy) {
    Dict row{{"id", i + 1},
             {"name", QString("Wren %1").arg(i)},
             {"cell", Array{Var(1 + rng.below(28)), Var(1 + rng.below(28))}},
             {"hp", rng.below(1000)},
             {"in_space", rng.below(2) == 0},
             {"alive", true}};
    if (!heavy) return row;
    Array fitted;
    for (int m = 0; m < 8; ++m)
        fitted.append(Dict{{"id", QString("m%1-%2").arg(i).arg(m)}, {"slot", QString("s%1").arg(m)},
                           {"kind", m % 2 ? "laser" : "shield"}, {"level", rng.below(6)}});
    row.insert("fitted", fitted);
    Dict stats;
    for (const char* k : {"attack", "armour", "speed", "range", "cargo", "sensor", "evasion", "power"})
        stats.insert(k, rng.unit() * 100.0);
    row.insert("stats", stats);
    row.insert("slots", Array{Var("hi"), Var("hi"), Var("mid"), Var("lo"), Var("lo")});
    return row;
}

Dict contact_row(Rng& rng, int i) {
    return Dict{{"id", QString("c%1").arg(i)},
                {"cell", Array{Var(1 + rng.below(28)), Var(1 + rng.below(28))}},
                {"relation", rng.below(3) ? "hostile" : "neutral"},
                {"hp", rng.unit()},
                {"name", QString("Contact %1").arg(i)}};
}

Dict full_snapshot() {
    Rng rng{0x2545f4914f6cdd1dull};
    Dict snap{{"type", "snap"}, {"name", "Ann"}, {"credits", 1200}};
    Array ships, npcs, blips;
    for (int i = 0; i < SHIPS; ++i) ships.append(ship_row(rng, i, true));
    for (int i = 0; i < NPCS; ++i) npcs.append(contact_row(rng, i));
    for (int i = NPCS; i < CONTACTS; ++i) blips.append(contact_row(rng, i));
    snap.insert("ships", ships);
    snap.insert("npcs", npcs);
    snap.insert("blips", blips);
    return snap;
}

// Nearly every row a stub; one in twenty sent again (ships without their heavy fields).
QByteArray stub_message(quint64 seed) {
    Rng rng{0x51edull ^ (seed * 0x9e3779b97f4a7c15ull)};
    Dict msg{{"type", "snap"}, {"credits", 1200 + rng.below(100)}};
    auto list = [&](int from, int to, bool ship) {
        Array out;
        for (int i = from; i < to; ++i) {
            if (rng.below(20) == 0)
                out.append(ship ? ship_row(rng, i, false) : contact_row(rng, i));
            else
                out.append(Dict{{"same", 1}, {"id", ship ? Var(i + 1) : Var(QString("c%1").arg(i))}});
        }
        return out;
    };
    msg.insert("ships", list(0, SHIPS, true));
    msg.insert("npcs", list(0, NPCS, false));
    msg.insert("blips", list(NPCS, CONTACTS, false));
    return engine::json::write(Var(msg));
}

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
