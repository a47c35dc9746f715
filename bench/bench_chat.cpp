// The chat family on one core: preparing a report image (a 2400x1350 PNG of flat blocks and a
// 6000x4000 JPEG) and rebuilding the chat dock for a 500-line channel, each reported as p50 and
// p95 in milliseconds beside the floor of the same run: decoding the same file, and writing the
// same channel as JSON text. A preparation over 16 ms runs on a worker in the client (the
// report box hands it to one), so the figure here is the worker's time.

#include "bench_app.h"

#include "chat/chat_dock.h"
#include "chat/report_shot.h"
#include "engine/json.h"

#include <QBuffer>
#include <QImage>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

QByteArray encoded(const QImage& picture, const char* format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    picture.save(&buf, format, quality);
    return bytes;
}

QImage blocks(int w, int h)
{
    QImage picture(w, h, QImage::Format_RGB32);
    quint32 seed = 11;
    for (int by = 0; by < h; by += 10)
        for (int bx = 0; bx < w; bx += 10) {
            seed = seed * 1664525u + 1013904223u;
            const int noise = int(seed >> 27);
            const QRgb c = qRgb((bx * 255 / w + noise) % 256, (by * 255 / h + noise) % 256, (bx + by) % 256);
            for (int y = by; y < std::min(h, by + 10); ++y) {
                QRgb* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
                for (int x = bx; x < std::min(w, bx + 10); ++x) line[x] = c;
            }
        }
    return picture;
}

const QByteArray& png_2400()
{
    static const QByteArray bytes = encoded(blocks(2400, 1350), "PNG");
    return bytes;
}

const QByteArray& jpeg_6000()
{
    static const QByteArray bytes = encoded(blocks(6000, 4000), "JPEG", 90);
    return bytes;
}

struct Spread {
    double p50 = 0.0;
    double p95 = 0.0;
};

Spread spread(std::vector<double> ms)
{
    if (ms.empty()) return {};
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms[std::min(ms.size() - 1, size_t(q * double(ms.size() - 1) + 0.5))]; };
    return {at(0.50), at(0.95)};
}

double time_ms(const std::function<void()>& run)
{
    const auto t0 = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Runs the subject and its floor alternately, one of each per iteration, and reports both.
void pair(benchmark::State& state, const std::function<void()>& subject, const std::function<void()>& floor)
{
    std::vector<double> mine, base;
    for (auto _ : state) {
        mine.push_back(time_ms(subject));
        base.push_back(time_ms(floor));
    }
    const Spread m = spread(mine), f = spread(base);
    state.counters["p50_ms"] = m.p50;
    state.counters["p95_ms"] = m.p95;
    state.counters["floor_p50_ms"] = f.p50;
    state.counters["floor_p95_ms"] = f.p95;
    state.counters["vs_floor"] = m.p50 / std::max(f.p50, 1e-6);
}

void BM_chat_prepare_png(benchmark::State& state)
{
    const QByteArray& bytes = png_2400();
    pair(
        state,
        [&] {
            const ReportShot::Prepared p = ReportShot::prepare(bytes);
            benchmark::DoNotOptimize(p.jpg.size());
        },
        [&] {
            const QImage decoded = QImage::fromData(bytes, "PNG");
            benchmark::DoNotOptimize(decoded.width());
        });
}

void BM_chat_prepare_jpeg(benchmark::State& state)
{
    const QByteArray& bytes = jpeg_6000();
    pair(
        state,
        [&] {
            const ReportShot::Prepared p = ReportShot::prepare(bytes);
            benchmark::DoNotOptimize(p.jpg.size());
        },
        [&] {
            const QImage decoded = QImage::fromData(bytes, "JPEG");
            benchmark::DoNotOptimize(decoded.width());
        });
}

// A rebuild of the dock's shown lines after one new line in a 500-line channel, against
// writing that channel as JSON text.
void BM_chat_rebuild_500(benchmark::State& state)
{
    bench::ensure_app();
    ChatDock dock;
    dock.resize(440, 240);
    Array rows;
    for (int i = 1; i <= 500; ++i)
        rows << Var(Dict{{"id", i},
                         {"from", i % 3 ? QStringLiteral("Orrin Vale") : QStringLiteral("Tamsin Roe")},
                         {"text", QStringLiteral("line %1 <b>with</b> [brackets] & @vessa kade").arg(i)},
                         {"at", QStringLiteral("12:%1").arg(i % 60, 2, 10, QLatin1Char('0'))},
                         {"avatar", Dict()}});
    qint64 next = 501;
    Dict snap{{"name", "Vessa Kade"}, {"chat", Dict{{"layer", rows}}}};
    dock.update_from(snap);
    dock.open_panel();
    pair(
        state,
        [&] {
            rows.removeFirst();
            rows << Var(Dict{{"id", next}, {"from", "Orrin Vale"}, {"text", QStringLiteral("new %1").arg(next)}, {"at", "13:00"}});
            ++next;
            snap.insert("chat", Dict{{"layer", rows}});
            dock.update_from(snap);
        },
        [&] {
            const QString text = engine::json::write_text(Var(rows));
            benchmark::DoNotOptimize(text.size());
        });
    state.counters["rebuilds"] = dock.rebuilds();
}

}  // namespace

BENCHMARK(BM_chat_prepare_png)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_chat_prepare_jpeg)->Iterations(6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_chat_rebuild_500)->Iterations(200)->Unit(benchmark::kMillisecond);
