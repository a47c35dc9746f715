// The 3D ship view on the CPU side (the recording renderer): the first show of each of the 24
// standard hulls from a cold scene cache, beside the floor of reading that file's bytes; and a
// drifting frame's framing beside an empty frame tick. A first show over one frame (16 ms) says
// what holds it back (the import, the instance and strip, or the mount).
// With OpenGL (QT_QPA_PLATFORM=xcb under Xvfb with Mesa) the Qt Quick side of a first show: the
// surface (context, render control, QML scene) and the mirror, then the first picture, the first
// show of the process apart from later ones, beside the floor of a bare render control drawing
// an empty scene of the same size on a fresh context.

#include "bench_app.h"
#include "engine/facet_renderer.h"
#include "engine/frame_loop.h"
#include "engine/paths.h"
#include "facet/ship_view_3d.h"
#include "kit/facet_quick.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QQuickGraphicsDevice>
#include <QQuickItem>
#include <QQuickRenderControl>
#include <QQuickRenderTarget>
#include <QQuickWindow>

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

// A bare render control drawing an empty Qt Quick scene into a fresh framebuffer, read back.
double bare_quick_frame(const QSize& size)
{
    const auto t0 = Clock::now();
    QOpenGLContext context;
    if (!context.create()) return 0;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QQuickRenderControl control;
    QQuickWindow window(&control);
    window.setGraphicsDevice(QQuickGraphicsDevice::fromOpenGLContext(&context));
    if (!context.makeCurrent(&surface) || !control.initialize()) return 0;
    QOpenGLFramebufferObject fbo(size, QOpenGLFramebufferObject::CombinedDepthStencil);
    window.setRenderTarget(QQuickRenderTarget::fromOpenGLTexture(fbo.texture(), size));
    window.resize(size);
    QQuickItem item(window.contentItem());
    item.setSize(size);
    control.polishItems();
    control.beginFrame();
    control.sync();
    control.render();
    control.endFrame();
    benchmark::DoNotOptimize(fbo.toImage(true));
    context.doneCurrent();
    return seconds_since(t0);
}

void BM_first_show_gl(benchmark::State& state)
{
    bench::ensure_app();
    if (FacetQuick::renderer_kind() != QLatin1String("full")) {
        for (auto _ : state) {
        }
        state.SetLabel("skipped: no OpenGL display (run with QT_QPA_PLATFORM=xcb under Xvfb)");
        return;
    }
    ShipView3D::set_renderer_maker([] { return std::make_unique<FacetQuick>(); });
    const QSize size(640, 420);
    const Dict ship{{"class_id", 0}, {"faction", "humans"}};
    double first = 0, later = 0, surface = 0, picture = 0, floor = 0;
    int n = 0;
    for (auto _ : state) {
        QWidget top;
        top.resize(size);
        top.show();
        auto* view = new ShipView3D(&top);
        view->setGeometry(top.rect());
        view->show_ship(ship);
        const auto t0 = Clock::now();
        view->show();  // the surface: context, render control, QML scene and the mirror
        const double made = seconds_since(t0);
        auto* quick = static_cast<FacetQuick*>(view->renderer());
        while (quick->latest().isNull() && seconds_since(t0) < 30) QCoreApplication::processEvents();
        const double shown = seconds_since(t0);
        if (n == 0) first = shown;
        else {
            later += shown;
            surface += made;
            picture += shown - made;
        }
        state.PauseTiming();
        delete view;
        floor += bare_quick_frame(size);
        ++n;
        state.ResumeTiming();
    }
    const int warm = std::max(1, n - 1);
    state.counters["first_of_run_ms"] = first * 1e3;
    state.counters["show_ms"] = later / warm * 1e3;
    state.counters["surface_ms"] = surface / warm * 1e3;
    state.counters["picture_ms"] = picture / warm * 1e3;
    state.counters["floor_bare_quick_ms"] = floor / n * 1e3;
    state.counters["show_vs_floor"] = later / warm / std::max(1e-12, floor / n);
    state.SetLabel(later / warm > 0.016 ? (surface >= picture ? "over a frame: held back by the surface"
                                                               : "over a frame: held back by the first picture")
                                        : "within a frame");
}

}  // namespace

BENCHMARK(BM_first_show_gl)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_first_show)->ArgName("hull")->DenseRange(0, 23)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_drift_frame)->Unit(benchmark::kMicrosecond);
