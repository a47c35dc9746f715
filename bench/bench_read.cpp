// One frame's read of a large compressed batch of `snap` lines (split, inflate, parse, merge,
// route) and a stub-heavy snapshot merge, each beside the bare parse of the same bytes. The
// full-path benchmarks report `vs_parse`: their time over the bare parse's time.

#include "engine/frame_loop.h"
#include "engine/json.h"
#include "engine/var.h"
#include "net/transport.h"
#include "tests/support/transport_fake.h"
#include "main/root.h"
#include "main/session/connection.h"
#include "main/session/session.h"
#include "main/session/snapshot_merge.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <memory>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

constexpr qsizetype BATCH_BYTES = qsizetype(4) << 20;
constexpr int SHIPS = 500;
constexpr int CONTACTS = 2000;

struct Lcg {
    quint64 state = 0x2545f4914f6cdd1dull;
    quint32 next() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return quint32(state >> 33);
    }
    int below(int n) { return int(next() % quint32(n)); }
    double unit() { return double(next()) / double(1u << 31); }
};

// Root is a widget: one application for the whole run, on the headless platform.
void ensure_app() {
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "corvan_bench";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    engine::FrameLoop::instance().set_manual(true);
}

Dict ship_row(Lcg& rng, int i) {
    Dict row;
    row.insert("id", i + 1);
    row.insert("name", QString("Wren %1").arg(i));
    row.insert("cell", Array{Var(1 + rng.below(28)), Var(1 + rng.below(28))});
    row.insert("hp", rng.below(1000));
    row.insert("in_space", rng.below(2) == 0);
    row.insert("alive", true);
    Array fitted;
    for (int m = 0; m < 8; ++m) {
        fitted.append(Dict{{"id", QString("m%1-%2").arg(i).arg(m)},
                           {"slot", QString("s%1").arg(m)},
                           {"kind", m % 2 ? "laser" : "shield"},
                           {"level", rng.below(6)}});
    }
    row.insert("fitted", fitted);
    Dict stats;
    for (const char* k : {"attack", "armour", "speed", "range", "cargo", "sensor", "evasion", "power"})
        stats.insert(k, rng.unit() * 100.0);
    row.insert("stats", stats);
    row.insert("slots", Array{Var("hi"), Var("hi"), Var("mid"), Var("lo"), Var("lo")});
    return row;
}

Dict contact_row(Lcg& rng, int i) {
    return Dict{{"id", QString("c%1").arg(i)},
                {"cell", Array{Var(1 + rng.below(28)), Var(1 + rng.below(28))}},
                {"relation", rng.below(3) ? "hostile" : "neutral"},
                {"hp", rng.unit()},
                {"name", QString("Contact %1").arg(i)}};
}

// A full snapshot: the state before the stub-heavy message.
Dict full_snapshot() {
    Lcg rng;
    Dict snap{{"type", "snap"}, {"name", "Ann"}, {"credits", 1200}, {"docked", false}};
    Array ships, npcs, blips;
    for (int i = 0; i < SHIPS; ++i) ships.append(ship_row(rng, i));
    for (int i = 0; i < CONTACTS * 3 / 4; ++i) npcs.append(contact_row(rng, i));
    for (int i = CONTACTS * 3 / 4; i < CONTACTS; ++i) blips.append(contact_row(rng, i));
    snap.insert("ships", ships);
    snap.insert("npcs", npcs);
    snap.insert("blips", blips);
    return snap;
}

// A delta where nearly every row is a stub; one row in twenty is sent again (ship rows
// without their heavy fields).
QByteArray stub_message() {
    Lcg rng;
    rng.state ^= 0x51ed;
    auto list = [&](const char* key, int from, int to, bool ship) {
        Array out;
        for (int i = from; i < to; ++i) {
            const Var id = ship ? Var(i + 1) : Var(QString("c%1").arg(i));
            if (rng.below(20) == 0)
                out.append(ship ? Var(Dict{{"id", id}, {"hp", rng.below(1000)}, {"in_space", true}})
                                : Var(contact_row(rng, i)));
            else
                out.append(Dict{{"same", 1}, {"id", id}});
        }
        return std::make_pair(QString(key), out);
    };
    Dict msg{{"type", "snap"}, {"credits", 1201}};
    for (auto [k, v] : {list("ships", 0, SHIPS, true), list("npcs", 0, CONTACTS * 3 / 4, false),
                        list("blips", CONTACTS * 3 / 4, CONTACTS, false)})
        msg.insert(k, v);
    return engine::json::write(Var(msg));
}

// About 4 MiB of `snap` lines, each a delta of a few hundred rows.
QByteArray batch_text() {
    Lcg rng;
    QByteArray out;
    int n = 0;
    while (out.size() < BATCH_BYTES) {
        Dict msg{{"type", "snap"}, {"tick", n++}};
        Array npcs;
        for (int i = 0; i < 150; ++i) npcs.append(contact_row(rng, i));
        msg.insert("npcs", npcs);
        Array ships;
        for (int i = 0; i < 6; ++i) ships.append(ship_row(rng, i));
        msg.insert("ships", ships);
        out += engine::json::write(Var(msg));
        out += '\n';
    }
    return out;
}

// The bytes as the server sends them after its marker: one zlib stream, sync-flushed.
QByteArray deflate_sync(const QByteArray& text) {
    z_stream z{};
    deflateInit(&z, Z_DEFAULT_COMPRESSION);
    QByteArray out(qsizetype(deflateBound(&z, uLong(text.size()))) + 64, Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.constData()));
    z.avail_in = uInt(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_SYNC_FLUSH);
    out.resize(out.size() - qsizetype(z.avail_out));
    deflateEnd(&z);
    return out;
}

const QByteArray& batch() {
    static const QByteArray text = batch_text();
    return text;
}

// Seconds per iteration of the bare parses, kept for the full paths that follow them.
double bare_batch_s = 0.0;
double bare_stub_s = 0.0;

double per_iteration(std::chrono::steady_clock::duration spent, const benchmark::State& state) {
    return std::chrono::duration<double>(spent).count() / double(std::max<benchmark::IterationCount>(1, state.iterations()));
}

void BM_batch_bare_parse(benchmark::State& state) {
    const QByteArray& text = batch();
    std::chrono::steady_clock::duration spent{};
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        qsizetype from = 0;
        int parsed = 0;
        while (from < text.size()) {
            qsizetype nl = text.indexOf('\n', from);
            if (nl < 0) nl = text.size();
            if (engine::json::parse_object(QByteArrayView(text).sliced(from, nl - from))) ++parsed;
            from = nl + 1;
        }
        benchmark::DoNotOptimize(parsed);
        spent += std::chrono::steady_clock::now() - t0;
    }
    bare_batch_s = per_iteration(spent, state);
    state.SetBytesProcessed(qint64(state.iterations()) * text.size());
}
BENCHMARK(BM_batch_bare_parse)->Unit(benchmark::kMillisecond);

// The frame's read: the transport inflates and splits, the session parses, merges each
// `snap` and spreads the snapshot once.
void BM_batch_read_frame(benchmark::State& state) {
    ensure_app();
    const QByteArray& text = batch();
    const QByteArray wire = QByteArray("{\"type\":\"deflate\"}\n") + deflate_sync(text);
    std::chrono::steady_clock::duration spent{};
    for (auto _ : state) {
        state.PauseTiming();
        auto root = std::make_unique<Root>();
        auto backend = std::make_unique<Transport::Fake>();
        Transport::Fake* fake = backend.get();
        root->connection()->state.link = std::make_unique<Transport>(std::move(backend));
        root->connection()->link()->dial("127.0.0.1", "127.0.0.1", 9770);
        fake->set_state(Transport::STATUS_CONNECTED);
        SessionState& s = root->session()->state;
        s.session_ok = s.logged = s.was_logged = true;
        fake->queue_binary(wire);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        root->session()->_read();
        spent += std::chrono::steady_clock::now() - t0;
        state.PauseTiming();
        if (root->connection()->link()->broke() || root->snap.get_int("tick", -1) < 0) {
            state.SkipWithError("the batch was not read");
            break;
        }
        root.reset();
        state.ResumeTiming();
    }
    if (bare_batch_s > 0.0) state.counters["vs_parse"] = per_iteration(spent, state) / bare_batch_s;
    state.SetBytesProcessed(qint64(state.iterations()) * text.size());
}
BENCHMARK(BM_batch_read_frame)->Unit(benchmark::kMillisecond);

void BM_stub_bare_parse(benchmark::State& state) {
    const QByteArray line = stub_message();
    std::chrono::steady_clock::duration spent{};
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        auto msg = engine::json::parse_object(line);
        benchmark::DoNotOptimize(msg);
        spent += std::chrono::steady_clock::now() - t0;
    }
    bare_stub_s = per_iteration(spent, state);
    state.SetBytesProcessed(qint64(state.iterations()) * line.size());
}
BENCHMARK(BM_stub_bare_parse)->Unit(benchmark::kMicrosecond);

// Parse and merge of the stub-heavy message into a snapshot of 500 ships and 2,000 contacts.
void BM_stub_parse_merge(benchmark::State& state) {
    const QByteArray line = stub_message();
    const Dict before = full_snapshot();
    std::chrono::steady_clock::duration spent{};
    for (auto _ : state) {
        Dict snap = before;  // shared until the merge writes
        const auto t0 = std::chrono::steady_clock::now();
        auto msg = engine::json::parse_object(line);
        const bool whole = msg && SnapshotMerge::merge(snap, *msg);
        spent += std::chrono::steady_clock::now() - t0;
        if (!whole) {
            state.SkipWithError("a stub did not resolve");
            break;
        }
        benchmark::DoNotOptimize(snap);
    }
    if (bare_stub_s > 0.0) state.counters["vs_parse"] = per_iteration(spent, state) / bare_stub_s;
    state.SetBytesProcessed(qint64(state.iterations()) * line.size());
}
BENCHMARK(BM_stub_parse_merge)->Unit(benchmark::kMicrosecond);

}  // namespace
