// Reading bytes into Var beside the floors of the same bytes: a bare simdjson DOM parse and
// QJsonDocument::fromJson().toVariant(), each pair timed in one benchmark over the same padded
// bytes, for a large snapshot, a 4 MiB line and a small delta, each on one repeated line and
// on a set of varied lines. Every parse's result is kept until its slot comes round again, so
// a value's teardown is paid as in the client, where each message replaces an older one.
// Also JSON out, and main(): `--quick` for a short run, and a summary of every ratio.

#include "startup_child.h"

#include "engine/json.h"
#include "engine/var.h"

#include <QJsonDocument>
#include <QVariant>

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Small deterministic generator, so every run parses the same bytes.
struct Lcg {
    quint64 state = 0x9e3779b97f4a7c15ull;
    quint32 next()
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return quint32(state >> 33);
    }
    int below(int n) { return int(next() % quint32(n)); }
    double unit() { return double(next()) / double(1u << 31); }
    QString pick(std::initializer_list<const char*> items)
    {
        auto it = items.begin() + below(int(items.size()));
        return QString::fromUtf8(*it);
    }
};

Dict contact(Lcg& rng, int i, const char* prefix)
{
    Dict row;
    row.insert("id", QString("%1-%2").arg(prefix).arg(i, 4, 10, QChar('0')));
    row.insert("cell", Array{Var(rng.below(160)), Var(rng.below(120))});
    row.insert("faction", rng.pick({"Vaskar Union", "Free Traders", "Helix Combine", "Pirates", "Wardens"}));
    row.insert("relation", rng.pick({"hostile", "neutral", "friendly", "allied"}));
    row.insert("class_id", rng.pick({"frigate_mk2", "hauler", "corvette", "drone_swarm", "cruiser_ix"}));
    row.insert("hp", rng.unit());
    row.insert("hp_max", double(200 + rng.below(1800)));
    row.insert("shield", rng.unit() * 0.5);
    row.insert("name", rng.pick({"Rusted Wren", "Silent Tern", "Brass Heron", "Old Magpie", "Nine Crows"}) +
                           QString(" %1").arg(rng.below(100)));
    row.insert("moving", rng.below(2) == 0);
    return row;
}

Dict ship(Lcg& rng, int i)
{
    Dict row;
    row.insert("id", QString("ship-%1").arg(i));
    row.insert("name", QString::fromUtf8("Aurora \xC3\xA9 %1").arg(i));
    row.insert("cell", Array{Var(rng.below(160)), Var(rng.below(120))});
    row.insert("class_id", rng.pick({"frigate_mk2", "hauler", "corvette", "cruiser_ix"}));
    Array modules;
    for (int m = 0; m < 10; ++m) {
        Dict module;
        module.insert("id", QString("mod-%1-%2").arg(i).arg(m));
        module.insert("kind", rng.pick({"laser", "railgun", "shield", "thruster", "scanner", "cargo"}));
        module.insert("level", rng.below(6));
        module.insert("health", rng.unit());
        module.insert("active", rng.below(3) != 0);
        modules.append(module);
    }
    row.insert("modules", modules);
    Dict stats;
    for (const char* key : {"attack", "defense", "speed", "range", "cargo", "crew", "fuel", "sensor",
                            "evasion", "repair", "power", "heat"})
        stats.insert(key, rng.below(3) == 0 ? Var(rng.unit() * 100.0) : Var(rng.below(500)));
    row.insert("stats", stats);
    Array slots;
    for (int s = 0; s < 6; ++s)
        slots.append(rng.below(4) == 0 ? Var() : Var(QString("mod-%1-%2").arg(i).arg(rng.below(10))));
    row.insert("slots", slots);
    row.insert("orders", Array{Var("move"), Var("patrol")});
    return row;
}

QByteArray make_snapshot(quint64 seed = 0)
{
    Lcg rng;
    rng.state ^= seed;
    Dict world;
    world.insert("cols", 160);
    world.insert("rows", 120);
    world.insert("seed", qint64(88172635412));
    Array npcs, blips;
    for (int i = 0; i < 200; ++i)
        npcs.append(contact(rng, i, "npc"));
    for (int i = 0; i < 100; ++i)
        blips.append(contact(rng, i, "blip"));
    world.insert("npcs", npcs);
    world.insert("blips", blips);

    Array ships;
    for (int i = 0; i < 40; ++i)
        ships.append(ship(rng, i));

    Array log;
    for (int i = 0; i < 500; ++i)
        log.append(QString("[%1] %2 reached sector %3; \"cargo\" %4 t")
                       .arg(10000 + i)
                       .arg(rng.pick({"Rusted Wren", "Aurora", "Silent Tern"}))
                       .arg(rng.below(400))
                       .arg(rng.unit() * 40.0, 0, 'f', 2));

    Array market;
    for (int i = 0; i < 360; ++i) {
        Dict row;
        row.insert("good", rng.pick({"ore", "fuel", "food", "alloys", "medicine", "parts", "luxuries"}));
        row.insert("station", QString("st-%1").arg(rng.below(30)));
        row.insert("buy", double(rng.below(10000)) / 100.0);
        row.insert("sell", double(rng.below(10000)) / 100.0);
        row.insert("stock", rng.below(5000));
        row.insert("trend", rng.below(3) - 1);
        market.append(row);
    }

    Dict snapshot;
    snapshot.insert("type", "snapshot");
    snapshot.insert("tick", qint64(123456));
    snapshot.insert("world", world);
    snapshot.insert("ships", ships);
    snapshot.insert("log", log);
    snapshot.insert("market", market);
    return engine::json::write(Var(snapshot));
}

const QByteArray& snapshot_line()
{
    static const QByteArray line = make_snapshot();
    return line;
}

// One `snap` line of about 4 MiB: contacts in the hundreds of thousands of fields.
QByteArray make_big_line(quint64 seed)
{
    Lcg rng;
    rng.state ^= seed;
    Array npcs;
    Dict msg{{"type", "snap"}, {"tick", qint64(seed)}};
    qsizetype bytes = 0;
    for (int i = 0; bytes < (qsizetype(4) << 20); ++i) {
        Dict row = contact(rng, i, "npc");
        bytes += engine::json::write(Var(row)).size() + 1;
        npcs.append(row);
    }
    msg.insert("npcs", npcs);
    return engine::json::write(Var(msg));
}

// A small delta as the server sends many a second: a few changed values and a stub or two.
QByteArray make_delta(quint64 seed)
{
    Lcg rng;
    rng.state ^= seed * 0x2545f4914f6cdd1dull;
    Dict msg{{"type", "snap"}, {"tick", qint64(100000 + seed)}, {"credits", rng.below(100000)}};
    Array ships;
    for (int i = 0; i < 2; ++i)
        ships.append(Dict{{"id", 1 + rng.below(40)}, {"hp", rng.below(1000)},
                          {"cell", Array{Var(rng.below(160)), Var(rng.below(120))}}, {"in_space", true}});
    ships.append(Dict{{"same", 1}, {"id", 41}});
    msg.insert("ships", ships);
    msg.insert("npcs", Array{Var(contact(rng, rng.below(200), "npc")), Var(Dict{{"same", 1}, {"id", "npc-0007"}})});
    msg.insert("log", Array{Var(QString("[%1] Silent Tern docked at st-%2").arg(seed).arg(rng.below(30)))});
    return engine::json::write(Var(msg));
}

// Padded copies of lines (simdjson reads up to PADDING bytes past the end), made once.
struct Lines {
    std::vector<simdjson::padded_string> padded;
    qsizetype bytes = 0;

    static Lines of(const std::vector<QByteArray>& lines)
    {
        Lines out;
        for (const QByteArray& line : lines) {
            out.padded.emplace_back(line.constData(), size_t(line.size()));
            out.bytes += line.size();
        }
        return out;
    }
};

enum Fixture { SNAPSHOT, BIG_LINE, DELTA };
constexpr int VARIED[] = {8, 3, 64};  // lines in each varied set

const Lines& lines(Fixture f, bool varied)
{
    static std::map<int, Lines> made;
    const int key = int(f) * 2 + int(varied);
    auto it = made.find(key);
    if (it != made.end())
        return it->second;
    std::vector<QByteArray> texts;
    const int n = varied ? VARIED[f] : 1;
    for (int i = 0; i < n; ++i) {
        const quint64 seed = quint64(i) * 7919u;
        texts.push_back(f == SNAPSHOT ? make_snapshot(seed) : f == BIG_LINE ? make_big_line(seed) : make_delta(seed));
    }
    return made.emplace(key, Lines::of(texts)).first->second;
}

using Clock = std::chrono::steady_clock;
double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Each iteration reads the next line three ways: a bare DOM parse, Var, and QJsonDocument
// to QVariant. Results stay alive in slots of KEEP, one set per way.
void BM_read_pair(benchmark::State& state)
{
    const auto fixture = Fixture(state.range(0));
    const bool varied = state.range(1) != 0;
    const Lines& set = lines(fixture, varied);
    constexpr size_t KEEP = 2;
    std::array<simdjson::dom::parser, KEEP> parsers;
    std::array<simdjson::dom::element, KEEP> doms;
    std::array<std::optional<Dict>, KEEP> vars;
    std::array<QVariant, KEEP> qts;
    Clock::duration dom_time{}, var_time{}, free_time{}, qt_time{};
    size_t next = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        const simdjson::padded_string& line = set.padded[next % set.padded.size()];
        const size_t slot = next % KEEP;
        ++next;
        bytes += qint64(line.size());

        auto t0 = Clock::now();
        auto dom = parsers[slot].parse(line.data(), line.size(), false);
        auto t1 = Clock::now();
        if (dom.error()) {
            state.SkipWithError("simdjson refused the line");
            break;
        }
        doms[slot] = dom.value_unsafe();
        benchmark::DoNotOptimize(doms[slot]);
        dom_time += t1 - t0;

        // Freeing the result this slot kept is timed on its own: the DOM parser above reuses
        // its memory and frees nothing.
        t0 = Clock::now();
        vars[slot].reset();
        t1 = Clock::now();
        free_time += t1 - t0;
        t0 = Clock::now();
        vars[slot] = engine::json::parse_object_padded(QByteArrayView(line.data(), qsizetype(line.size())));
        t1 = Clock::now();
        if (!vars[slot]) {
            state.SkipWithError("the line did not read");
            break;
        }
        benchmark::DoNotOptimize(vars[slot]);
        var_time += t1 - t0;

        qts[slot] = QVariant();  // freed untimed, as the Var result is
        t0 = Clock::now();
        qts[slot] = QJsonDocument::fromJson(QByteArray::fromRawData(line.data(), qsizetype(line.size()))).toVariant();
        t1 = Clock::now();
        benchmark::DoNotOptimize(qts[slot]);
        qt_time += t1 - t0;
    }
    const double n = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["dom_us"] = seconds(dom_time) / n * 1e6;
    state.counters["var_us"] = seconds(var_time) / n * 1e6;
    state.counters["free_us"] = seconds(free_time) / n * 1e6;
    state.counters["qt_us"] = seconds(qt_time) / n * 1e6;
    if (seconds(dom_time) > 0)
        state.counters["vs_dom"] = seconds(var_time) / seconds(dom_time);
    if (seconds(var_time) > 0)
        state.counters["qt_over_var"] = seconds(qt_time) / seconds(var_time);
    state.SetBytesProcessed(bytes);
    state.SetLabel(std::string(fixture == SNAPSHOT ? "snapshot" : fixture == BIG_LINE ? "4 MiB line" : "small delta") +
                   (varied ? ", varied" : ", repeated") + ", " + std::to_string(set.bytes / qsizetype(set.padded.size())) +
                   " B a line");
}
BENCHMARK(BM_read_pair)
    ->ArgNames({"fixture", "varied"})
    ->Args({SNAPSHOT, 0})->Args({SNAPSHOT, 1})
    ->Args({BIG_LINE, 0})->Args({BIG_LINE, 1})
    ->Args({DELTA, 0})->Args({DELTA, 1})
    ->Unit(benchmark::kMicrosecond);

void BM_engine_write(benchmark::State& state)
{
    const Var value(*engine::json::parse_object(snapshot_line()));
    qint64 bytes = 0;
    for (auto _ : state) {
        QByteArray out = engine::json::write(value);
        bytes += out.size();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_engine_write)->Unit(benchmark::kMicrosecond);

// Console output as usual, keeping each run's counters for the summary (the median's when run
// with --benchmark_repetitions).
class Recorder : public benchmark::ConsoleReporter {
public:
    struct Row {
        std::string label;
        std::map<std::string, double> counters;
        bool median = false;
    };
    std::vector<std::string> order;
    std::map<std::string, Row> rows;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const std::string name = run.run_name.str();
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            std::string key = name;
            if (median)
                key = name.substr(0, name.rfind("_median"));
            auto it = rows.find(key);
            if (it == rows.end()) {
                order.push_back(key);
                it = rows.emplace(key, Row()).first;
            }
            if (median || (run.run_type == Run::RT_Iteration && !it->second.median)) {
                it->second.label = run.report_label;
                it->second.median = median;
                it->second.counters.clear();
                for (const auto& [counter, value] : run.counters)
                    it->second.counters[counter] = value.value;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

struct Target {
    const char* counter;
    const char* what;
    double bound;
    bool at_most;  // the ratio must stay at or under bound (else at or over)
    const char* unit = "x";
    // The benchmark the row speaks of (a name prefix); other benchmarks' counters of the same
    // name take the row without one.
    const char* only = nullptr;
};

const Target TARGETS[] = {
    {"vs_dom", "Var over bare simdjson DOM", 2.0, true},
    {"qt_over_var", "QJsonDocument+toVariant over Var", 4.0, false},
    {"vs_parse", "whole path over its bare parse", 0.0, true},
    {"inflate_vs_parse", "the inflate alone over the bare parse", 0.0, true},
    {"made_over_loaded", "star tiles made over loaded from PNG", 1.0, true},
    {"startup_vs_bare", "launch to first frame over a bare window's", 2.0, true},
    {"rss_mib", "RSS after the intro, login idle", 110.0, true, " MiB"},
    {"rss_no_intro_mib", "RSS of the login idle, no intro", 0.0, true, " MiB"},
    {"unchanged_vs_stamp", "fitting refresh, unchanged, over the stamp text", 1.5, true},
    {"rebuild_vs_stamp", "fitting refresh, rebuilding, over the stamp text", 0.0, true},
    {"bar_vs_fill", "grid bar of 1,000 cells over filling its rect", 4.0, true},
    {"p95_ms", "fitting hover in and out over a kept preview, p95", 8.0, true, " ms", "BM_fitting_hover"},
    {"floor_ms", "the floor: as many plain labels laid out", 0.0, true, " ms", "BM_fitting_hover"},
    {"p95_ms", "p95 of the measured step", 0.0, true, " ms"},
    {"floor_ms", "the floor of the same run", 0.0, true, " ms"},
    {"search_p95_ms", "workspace search keystroke over 1,000 books, p95", 8.0, true, " ms"},
    {"search_floor_p95_ms", "the floor: prefix-matching the same labels, p95", 0.0, true, " ms"},
    {"frame_floor_ms", "the floor: filling and copying one 1920x1080 frame", 0.0, true, " ms"},
    {"chart_paint_vs_frame", "market chart paint, 365 days, over the frame floor", 0.0, true},
    {"scrub_day_vs_frame", "market chart scrub, one day's move and paint, over it", 0.0, true},
    {"allocs_per_paint_365", "allocations per scrub paint, 365 days", 0.0, true, ""},
    {"allocs_per_paint_30", "allocations per scrub paint, 30 days", 0.0, true, ""},
    {"mine_paint_vs_frame", "My orders paint, 100 orders, over the frame floor", 0.0, true},
};

bool speaks_of(const Target& t, const std::string& name)
{
    return name.rfind(t.only, 0) == 0;
}

// Whether target t is the row for this counter of benchmark name: the one naming it, else the
// one naming no benchmark.
bool row_for(const Target& t, const std::string& name)
{
    if (t.only)
        return speaks_of(t, name);
    for (const Target& other : TARGETS) {
        if (other.only && std::strcmp(other.counter, t.counter) == 0 && speaks_of(other, name))
            return false;
    }
    return true;
}

// The bound of a whole path over its bare parse, by benchmark.
double whole_path_target(const std::string& name)
{
    if (name.find("stub") != std::string::npos)
        return 1.2;
    if (name.find("batch") != std::string::npos)
        return 1.3;
    return 0.0;
}

}  // namespace

int main(int argc, char** argv)
{
    // A measured child process of the start-up and memory rows.
    if (const int code = bench::startup_child(argc, argv); code >= 0)
        return code;
    // --quick: a short run of the whole bench (well under a minute).
    std::vector<char*> args(argv, argv + argc);
    static char quick_time[] = "--benchmark_min_time=0.05";
    for (auto it = args.begin(); it != args.end(); ++it) {
        if (std::strcmp(*it, "--quick") == 0) {
            *it = quick_time;
            break;
        }
    }
    int count = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;

    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();

    std::printf("\nRatios (target in brackets; ! marks a miss)\n");
    for (const std::string& name : recorder.order) {
        const Recorder::Row& row = recorder.rows[name];
        for (const Target& t : TARGETS) {
            auto it = row.counters.find(t.counter);
            if (it == row.counters.end() || !row_for(t, name))
                continue;
            const double bound = t.bound > 0 ? t.bound : whole_path_target(name);
            const bool met = bound <= 0 || (t.at_most ? it->second <= bound : it->second >= bound);
            char target[32] = "";
            if (bound > 0)
                std::snprintf(target, sizeof target, "%s %.2f%s", t.at_most ? "<=" : ">=", bound, t.unit);
            std::printf("%s %-44s %-42s %6.2f%s  [%s]  %s\n", met ? " " : "!", name.c_str(), t.what, it->second,
                        t.unit, target, row.label.c_str());
        }
    }
    return 0;
}
