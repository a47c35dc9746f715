// The 3D ship view on the CPU side (the recording renderer): the first show of each of the 24
// standard hulls from a cold scene cache, beside the floor of reading that file's bytes; and a
// drifting frame's framing beside an empty frame tick. A first show over one frame (16 ms) says
// what holds it back (the import, the instance and strip, or the mount).

#include "bench_app.h"
#include "engine/facet_renderer.h"
#include "engine/frame_loop.h"
#include "engine/paths.h"
#include "facet/ship_view_3d.h"

#include <benchmark/benchmark.h>

#include <QFile>

#include <chrono>

using engine::Dict;

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

void recording()
{
    bench::ensure_app();
    ShipView3D::set_renderer_maker([] { return std::make_unique<engine::RecordingRenderer>(); });
}

void BM_first_show(benchmark::State& state)
{
    recording();
    const QString faction = ShipView3D::FACTIONS[int(state.range(0)) / 6];
    const int class_id = int(state.range(0)) % 6;
    const QString path = ShipView3D::hull_path(faction, class_id);
    const QString file = engine::content_path(path);
    double show = 0, read = 0, import = 0, strip = 0;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ShipView3D::_clear_cache();
        ShipView3D view;
        view.resize(640, 420);
        state.ResumeTiming();
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(view.show_ship(Dict{{"class_id", class_id}, {"faction", faction}}));
        show += seconds_since(t0);
        state.PauseTiming();
        // The floor and the parts, untimed by the benchmark's own clock.
        auto t1 = Clock::now();
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        const QByteArray bytes = f.readAll();
        read += seconds_since(t1);
        t1 = Clock::now();
        auto scene = engine::import_glb(bytes, path);
        import += seconds_since(t1);
        t1 = Clock::now();
        auto inst = scene->root->clone();
        ShipView3D::_strip_fit(*inst);
        strip += seconds_since(t1);
        ++n;
        state.ResumeTiming();
    }
    state.counters["show_ms"] = show / n * 1e3;
    state.counters["floor_read_ms"] = read / n * 1e3;
    state.counters["show_vs_read"] = show / std::max(1e-12, read);
    const double mount = std::max(0.0, show - import - strip);
    if (show / n > 0.016) {
        const char* most = import >= strip && import >= mount ? "import" : strip >= mount ? "instance+strip" : "mount";
        state.SetLabel(QStringLiteral("%1 %2 over a frame: held back by %3").arg(faction).arg(class_id + 1).arg(most).toStdString());
    } else {
        state.SetLabel(QStringLiteral("%1 %2").arg(faction).arg(class_id + 1).toStdString());
    }
}

void BM_drift_frame(benchmark::State& state)
{
    recording();
    ShipView3D view;
    view.resize(640, 420);
    view.show_ship(Dict{{"class_id", 2}});
    QObject idle;
    double frame = 0, tick = 0;
    int n = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        view.advance(1.0 / 60.0);
        frame += seconds_since(t0);
        state.PauseTiming();
        const auto t1 = Clock::now();
        engine::FrameLoop::instance().run_frame(1.0 / 60.0);
        tick += seconds_since(t1);
        ++n;
        state.ResumeTiming();
    }
    state.counters["frame_us"] = frame / n * 1e6;
    state.counters["floor_tick_us"] = tick / n * 1e6;
    state.counters["frame_vs_tick"] = frame / std::max(1e-12, tick);
}

}  // namespace

BENCHMARK(BM_first_show)->ArgName("hull")->DenseRange(0, 23)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_drift_frame)->Unit(benchmark::kMicrosecond);
