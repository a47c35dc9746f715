// JSON in and out on one large snapshot line: engine::json against QJsonDocument.

#include "engine/json.h"
#include "engine/var.h"

#include <QJsonDocument>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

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

QByteArray make_snapshot()
{
    Lcg rng;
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

void BM_engine_parse_object(benchmark::State& state)
{
    const QByteArray& line = snapshot_line();
    for (auto _ : state) {
        auto dict = engine::json::parse_object(line);
        if (!dict) {
            state.SkipWithError("parse failed");
            break;
        }
        benchmark::DoNotOptimize(dict);
    }
    state.SetBytesProcessed(qint64(state.iterations()) * line.size());
}
BENCHMARK(BM_engine_parse_object)->Unit(benchmark::kMicrosecond);

void BM_qt_from_json_to_variant(benchmark::State& state)
{
    const QByteArray& line = snapshot_line();
    for (auto _ : state) {
        QVariant v = QJsonDocument::fromJson(line).toVariant();
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(qint64(state.iterations()) * line.size());
}
BENCHMARK(BM_qt_from_json_to_variant)->Unit(benchmark::kMicrosecond);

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

// Console output as usual, keeping each benchmark's real time for the summary
// (the median when run with --benchmark_repetitions).
class Recorder : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> micros;
    std::map<std::string, bool> from_median;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const std::string name = run.run_name.function_name;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (median || (run.run_type == Run::RT_Iteration && !from_median[name])) {
                micros[name] = run.GetAdjustedRealTime();  // in the run's unit (microseconds)
                from_median[name] = median;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const QByteArray& line = snapshot_line();
    std::printf("snapshot line: %lld bytes\n", static_cast<long long>(line.size()));

    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();

    auto find = [&](const char* name) {
        auto it = recorder.micros.find(name);
        return it == recorder.micros.end() ? 0.0 : it->second;
    };
    const double ours = find("BM_engine_parse_object");
    const double qt = find("BM_qt_from_json_to_variant");
    const double write = find("BM_engine_write");
    if (ours > 0 && qt > 0)
        std::printf("\nparse_object: %.1f us   QJsonDocument+toVariant: %.1f us   ratio: %.2fx faster\n",
                    ours, qt, qt / ours);
    if (write > 0)
        std::printf("write: %.1f us\n", write);
    return 0;
}
