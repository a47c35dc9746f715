// The music node's track switches: the main-thread part of a switch (the switch call, and the
// frame that builds the loaded track and starts it; the files load on a worker in between), p50
// and p95 beside the floor of the same run, one empty frame tick; and the memory after visiting
// every track the regions reach, then after visiting them all again (built tracks are cached per
// key, so the second round must not grow). Run it on one core (taskset -c 0).

#include "percentiles.h"
#include "engine/audio/audio_buses.h"
#include "engine/frame_loop.h"
#include "sound/music.h"
#include "sound/sfx.h"

#include <QFile>
#include <QRegularExpression>

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace {

using bench::percentiles;
using bench::timed;

// The resident set in kB.
double rss_kb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0.0;
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("VmRSS:\\s+(\\d+)")).match(QString::fromLatin1(f.readAll()));
    return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

// Every region key that reaches a distinct track with the shipped files (t1 to t6, the mastered
// Rift pair, the Titan's pursuit and the drift of any other key).
const char* const REGIONS[] = {"tier-1", "tier-2", "tier-3", "tier-4", "tier-5", "tier-6", "rift-a", "titan-a", "enclave"};

void BM_music_track_switch(benchmark::State& state)
{
    engine::AudioBuses::shared() = engine::AudioBuses::shipped();
    qint64 t = 1000;
    Sfx::Options o;
    o.clock = [&t] { return t; };
    o.device = false;
    o.follow_frames = false;
    Sfx sfx(o);
    sfx.enter();
    Music music(Music::Options{});
    auto& loop = engine::FrameLoop::instance();
    loop.set_manual(true);
    const auto floor_runs = timed(400, [&](int) { loop.run_frame(1.0 / 60.0); });
    const double before = rss_kb();
    std::vector<double> switches, attaches;
    double first_round = 0.0;
    for (auto _ : state) {
        for (int round = 0; round < 2; ++round) {
            music.play_launch();
            for (int i = 0; i < 5; ++i) music.tick(0.016);
            music.play_title();
            for (const char* region : REGIONS) {
                const auto t0 = std::chrono::steady_clock::now();
                music.play_layer(QString::fromLatin1(region), false);
                switches.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
                // Frames until the track plays; the one that starts it is the attach.
                for (int f = 0; f < 2000 && !music.front()->playing(); ++f) {
                    const auto a0 = std::chrono::steady_clock::now();
                    t += 16;
                    music.tick(0.016);
                    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - a0).count();
                    if (music.front()->playing()) attaches.push_back(took);
                    else std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                for (int f = 0; f < 10; ++f) {
                    t += 16;
                    music.tick(0.016);
                    sfx.tick();
                }
            }
            if (round == 0) first_round = rss_kb();
        }
    }
    const double floor = percentiles(floor_runs).p50;
    bench::put_vs_floor(state, switches, floor, 1e6, "switch_p50_us", "switch_p95_us", "floor_us");
    const bench::Percentiles a = percentiles(attaches);
    state.counters["attach_p50_us"] = a.p50 * 1e6;
    state.counters["attach_p95_us"] = a.p95 * 1e6;
    state.counters["attach_p50_vs_floor"] = a.p50 / floor;
    state.counters["cached_tracks"] = double(music.cached().size());
    state.counters["rss_after_every_track_kB"] = first_round - before;
    state.counters["rss_growth_second_round_kB"] = rss_kb() - first_round;
}

}  // namespace

BENCHMARK(BM_music_track_switch)->Iterations(1)->Unit(benchmark::kMicrosecond);
