// The read path beside the bare parse of the same bytes, each pair timed in one benchmark:
// a large compressed batch of `snap` lines (inflate, split, parse, merge, route), one small
// delta line per frame, and a stub-heavy snapshot merge. Each reports `bare` and `read` (its
// time per iteration) and `vs_parse`, the read's time over the bare parse's.

#include "engine/frame_loop.h"
#include "engine/inflater.h"
#include "engine/json.h"
#include "engine/var.h"
#include "net/transport.h"
#include "tests/support/transport_fake.h"
#include "main/root.h"
#include "main/session/connection.h"
#include "main/session/session.h"
#include "main/session/snapshot_merge.h"
#include "bench_app.h"
#include "stub_world.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

using namespace bench;

constexpr qsizetype BATCH_BYTES = qsizetype(4) << 20;

// About 4 MiB of `snap` lines, each a delta of a few hundred rows.
QByteArray batch_text() {
    Rng rng;
    QByteArray out;
    int n = 0;
    while (out.size() < BATCH_BYTES) {
        Dict msg{{"type", "snap"}, {"tick", n++}};
        Array npcs;
        for (int i = 0; i < 150; ++i) npcs.append(contact_row(rng, i));
        msg.insert("npcs", npcs);
        Array ships;
        for (int i = 0; i < 6; ++i) ships.append(ship_row(rng, i, true));
        msg.insert("ships", ships);
        out += engine::json::write(Var(msg));
        out += '\n';
    }
    return out;
}

// One zlib stream, as the server writes it after its marker: every batch ends with a sync flush.
class Deflater {
public:
    Deflater() { deflateInit(&z_, Z_DEFAULT_COMPRESSION); }
    ~Deflater() { deflateEnd(&z_); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;
    QByteArray batch(const QByteArray& text) {
        QByteArray out(qsizetype(deflateBound(&z_, uLong(text.size()))) + 64, Qt::Uninitialized);
        z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.constData()));
        z_.avail_in = uInt(text.size());
        z_.next_out = reinterpret_cast<Bytef*>(out.data());
        z_.avail_out = uInt(out.size());
        deflate(&z_, Z_SYNC_FLUSH);
        out.resize(out.size() - qsizetype(z_.avail_out));
        return out;
    }

private:
    z_stream z_{};
};

const QByteArray MARKER = "{\"type\":\"deflate\"}\n";

const QByteArray& batch() {
    static const QByteArray text = batch_text();
    return text;
}

double per_iteration(std::chrono::steady_clock::duration spent, const benchmark::State& state) {
    return std::chrono::duration<double>(spent).count() / double(std::max<benchmark::IterationCount>(1, state.iterations()));
}

// A logged-in root node on the scripted backend, its stream switched to zlib.
struct ReadRig {
    std::unique_ptr<Root> root = std::make_unique<Root>();
    Transport::Fake* fake = nullptr;

    ReadRig() {
        root->connection()->state.link = Transport::Fake::make(fake);
        SessionState& s = root->session()->state;
        s.session_ok = s.logged = s.was_logged = true;
        redial();
    }
    Transport* link() const { return root->connection()->link(); }
    void redial() {
        link()->dial("127.0.0.1", "127.0.0.1", 9770);
        fake->set_state(Transport::STATUS_CONNECTED);
    }
    // Frames until everything that arrived has been read.
    int read_all() {
        int frames = 0;
        do {
            root->session()->_read();
            ++frames;
        } while (link()->pending() > 0 && !link()->broke());
        return frames;
    }
};

int bare_parse_lines(const QByteArray& text) {
    qsizetype from = 0;
    int parsed = 0;
    while (from < text.size()) {
        qsizetype nl = text.indexOf('\n', from);
        if (nl < 0) nl = text.size();
        if (engine::json::parse_object(QByteArrayView(text).sliced(from, nl - from))) ++parsed;
        from = nl + 1;
    }
    return parsed;
}

void report_pair(benchmark::State& state, std::chrono::steady_clock::duration bare,
                 std::chrono::steady_clock::duration full, double unit) {
    const double b = per_iteration(bare, state), f = per_iteration(full, state);
    state.counters["bare"] = b * unit;
    state.counters["read"] = f * unit;
    if (b > 0.0) state.counters["vs_parse"] = f / b;
}

// About 4 MiB of compressed `snap` lines: the bare parse of every line beside the whole read
// (the transport inflates and splits, the session parses, merges each `snap`, routes and
// spreads the snapshot), on the same bytes in the same iteration. bare and read in ms.
void BM_batch_read_vs_parse(benchmark::State& state) {
    ensure_app();
    const QByteArray& text = batch();
    const QByteArray wire = MARKER + Deflater().batch(text);
    std::chrono::steady_clock::duration bare{}, full{};
    int frames = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        const int parsed = bare_parse_lines(text);
        bare += std::chrono::steady_clock::now() - t0;
        benchmark::DoNotOptimize(parsed);

        state.PauseTiming();
        auto rig = std::make_unique<ReadRig>();
        rig->fake->queue_binary(wire);
        state.ResumeTiming();
        t0 = std::chrono::steady_clock::now();
        frames = rig->read_all();
        full += std::chrono::steady_clock::now() - t0;
        state.PauseTiming();
        if (rig->link()->broke() || rig->root->snap.get_int("tick", -1) != parsed - 1) {
            state.SkipWithError("the batch was not read");
            break;
        }
        benchmark::DoNotOptimize(rig->root->snap);
        rig.reset();
        state.ResumeTiming();
    }
    report_pair(state, bare, full, 1e3);
    state.counters["frames"] = frames;
    state.SetBytesProcessed(qint64(state.iterations()) * text.size());
}
BENCHMARK(BM_batch_read_vs_parse)->Unit(benchmark::kMillisecond);

// The inflate alone of the same compressed batch (the transport's inflater and output step,
// into a buffer kept across iterations) beside the bare parse of its lines: the share of the
// whole read's bound that the inflate takes by itself. bare and inflate in ms.
void BM_inflate_vs_bare_parse(benchmark::State& state) {
    ensure_app();
    const QByteArray& text = batch();
    const QByteArray z = Deflater().batch(text);
    QByteArray out;
    out.reserve(Transport::SLICE_BYTES + 2 * Transport::INFLATE_STEP);
    std::chrono::steady_clock::duration bare{}, inflate{};
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        const int parsed = bare_parse_lines(text);
        bare += std::chrono::steady_clock::now() - t0;
        benchmark::DoNotOptimize(parsed);

        out.resize(0);
        engine::Inflater inflater(Transport::INFLATE_STEP);
        t0 = std::chrono::steady_clock::now();
        qsizetype at = 0;
        do {
            const qsizetype taken = inflater.inflate_into(QByteArrayView(z).sliced(at), out, Transport::INFLATE_STEP);
            if (taken < 0) break;
            at += taken;
        } while (at < z.size() || inflater.has_output());
        inflate += std::chrono::steady_clock::now() - t0;
        if (out != text) {
            state.SkipWithError("the batch did not inflate to its text");
            break;
        }
    }
    const double b = per_iteration(bare, state), f = per_iteration(inflate, state);
    state.counters["bare"] = b * 1e3;
    state.counters["inflate"] = f * 1e3;
    if (b > 0.0) state.counters["inflate_vs_parse"] = f / b;
    state.SetBytesProcessed(qint64(state.iterations()) * text.size());
}
BENCHMARK(BM_inflate_vs_bare_parse)->Unit(benchmark::kMillisecond);

// One small delta line per frame: its bare parse beside the whole read path (inflate, split,
// parse, merge, route, fan-out). 512 different lines, each sent eight times over the run of
// one zlib stream. bare and read in us.
void BM_delta_read_vs_parse(benchmark::State& state) {
    ensure_app();
    constexpr int VARIED = 512;
    constexpr int REPEAT = 8;
    Rng rng;
    QList<QByteArray> lines;
    for (int i = 0; i < VARIED; ++i) {
        Dict msg{{"type", "snap"}, {"tick", i}, {"credits", 1200 + rng.below(100)}};
        msg.insert("npcs", Array{Var(contact_row(rng, rng.below(CONTACTS)))});
        lines.append(engine::json::write(Var(msg)));
    }
    // The order the lines arrive in, and each one's bytes on the one stream.
    QList<int> order;
    QList<QByteArray> chunks;
    Deflater z;
    for (int r = 0; r < REPEAT; ++r)
        for (int i = 0; i < VARIED; ++i) {
            const int at = (i * 7 + r * 131) % VARIED;
            order.append(at);
            chunks.append(z.batch(lines[at] + '\n'));
        }

    ReadRig rig;
    rig.fake->queue_text(MARKER);
    rig.root->session()->_read();
    std::chrono::steady_clock::duration bare{}, full{};
    qsizetype n = 0;
    for (auto _ : state) {
        if (n == chunks.size()) {
            state.PauseTiming();
            rig.redial();  // the stream starts again on a new connection
            rig.fake->queue_text(MARKER);
            rig.root->session()->_read();
            n = 0;
            state.ResumeTiming();
        }
        const QByteArray& line = lines[order[n]];
        auto t0 = std::chrono::steady_clock::now();
        auto msg = engine::json::parse_object(line);
        bare += std::chrono::steady_clock::now() - t0;
        benchmark::DoNotOptimize(msg);

        rig.fake->queue_binary(chunks[n]);
        t0 = std::chrono::steady_clock::now();
        rig.root->session()->_read();
        full += std::chrono::steady_clock::now() - t0;
        if (rig.link()->broke() || rig.root->snap.get_int("tick", -1) != order[n]) {
            state.SkipWithError("the line was not read");
            break;
        }
        ++n;
    }
    report_pair(state, bare, full, 1e6);
}
BENCHMARK(BM_delta_read_vs_parse)->Unit(benchmark::kMicrosecond);

// A stub-heavy delta (500 ships, 2,000 contacts): its bare parse beside parse and merge into
// the snapshot the message before left, as the session does, while a panel keeps the lists it
// was shown (so the merge shares rows rather than moving them). bare and read in us.
// With alternate the two take turns at going first (see BM_stub_merge_pair_alternating).
void stub_merge_vs_parse(benchmark::State& state, bool alternate) {
    const QByteArray line = stub_message(0);
    Dict snap = full_snapshot();
    SnapshotMerge merger;
    std::chrono::steady_clock::duration bare{}, full{};
    bool bare_first = true;
    for (auto _ : state) {
        std::optional<Dict> parsed;
        auto parse_bare = [&] {
            const auto t0 = std::chrono::steady_clock::now();
            parsed = engine::json::parse_object(line);
            bare += std::chrono::steady_clock::now() - t0;
            benchmark::DoNotOptimize(parsed);
        };
        if (bare_first) parse_bare();
        const Dict shown = snap;  // a panel's copy: every list shared
        const auto t0 = std::chrono::steady_clock::now();
        auto msg = engine::json::parse_object(line);
        const bool whole = msg && merger.apply(snap, *msg);
        full += std::chrono::steady_clock::now() - t0;
        if (!bare_first) parse_bare();
        if (alternate) bare_first = !bare_first;
        if (!whole) {
            state.SkipWithError("a stub did not resolve");
            break;
        }
        benchmark::DoNotOptimize(snap);
        benchmark::DoNotOptimize(shown);
    }
    report_pair(state, bare, full, 1e6);
    state.counters["rebuilds"] = merger.index_rebuilds();
    state.SetBytesProcessed(qint64(state.iterations()) * line.size());
    state.SetLabel(std::string("rows shared with a panel (the client's case)") +
                   (alternate ? ", the two parses in turn first" : ""));
}
void BM_stub_merge_vs_parse(benchmark::State& state) { stub_merge_vs_parse(state, false); }
void BM_stub_merge_vs_parse_alternating(benchmark::State& state) { stub_merge_vs_parse(state, true); }
BENCHMARK(BM_stub_merge_vs_parse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_stub_merge_vs_parse_alternating)->Unit(benchmark::kMicrosecond);

}  // namespace
