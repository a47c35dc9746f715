// Idle frames of the client's window at 1080p: the login screen at rest (reduced motion), and
// the empty map under an empty HUD layer once logged in; for comparison, the login screen
// with its title scene drifting and the map under a HUD layer of 40 still panels. Each frame is the frame loop's tick and the
// paint pass it asks for. Beside each, the floor of the same run: filling a 1920x1080 picture
// and copying it, the cheapest frame there can be. The frame benchmarks report `floor_us`,
// `vs_floor` (their time over the floor's), `paints` (paint events per frame, every widget)
// and `map_frames` (frames the map's widget drew, per frame). Headless the map is raster; on
// a display with OpenGL (QT_QPA_PLATFORM=xcb) it is the OpenGL surface.

#include "frame_floor.h"
#include "bench_app.h"
#include "tests/map/idle_scene.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

using bench::FillCopy;
using bench::floor_seconds;

namespace {

using bench::ensure_app;

const QSize HD(1920, 1080);

// The settings file of the scenes goes to a folder of this run.
void ensure_user_data() {
    static QTemporaryDir dir;
    static bool set = false;
    if (set) return;
    set = true;
    qputenv("CORVAN_USER_DATA", dir.path().toUtf8());
}

// Paint events of every widget of the application.
class PaintTally : public QObject {
public:
    PaintTally() { qApp->installEventFilter(this); }
    ~PaintTally() override { qApp->removeEventFilter(this); }
    qint64 paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};


void BM_fill_copy_1080p(benchmark::State& state) {
    ensure_app();
    FillCopy f;
    for (auto _ : state) {
        f.run();
        benchmark::DoNotOptimize(f.screen.constBits());
    }
    state.counters["floor_us"] = floor_seconds() * 1e6;
}
BENCHMARK(BM_fill_copy_1080p)->Unit(benchmark::kMicrosecond);

void run_frames(benchmark::State& state, IdleScene& scene) {
    PaintTally tally;
    const int drawn = scene.map_view()->frames();
    std::chrono::steady_clock::duration spent{};
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        scene.frame();
        spent += std::chrono::steady_clock::now() - t0;
    }
    const double n = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    const double floor = floor_seconds();
    state.counters["floor_us"] = floor * 1e6;
    state.counters["vs_floor"] = std::chrono::duration<double>(spent).count() / n / floor;
    state.counters["paints"] = double(tally.paints) / n;
    state.counters["map_frames"] = double(scene.map_view()->frames() - drawn) / n;
    state.SetLabel(scene.map_view()->opengl() ? "opengl" : "raster");
}

void BM_idle_login_1080p(benchmark::State& state) {
    ensure_app();
    ensure_user_data();
    floor_seconds();
    IdleScene scene(HD);
    if (!scene.landing() || !scene.landing()->isVisible()) {
        state.SkipWithError("no login screen");
        return;
    }
    run_frames(state, scene);
}
BENCHMARK(BM_idle_login_1080p)->Unit(benchmark::kMicrosecond);

// The login screen with motion on, its title scene drifting: past the entrance and the
// scene's fade-in (4 s of frames), then one whole light-sweep cycle of 7 s at 60 frames a
// second, so that the figure is the resting screen's average and not its first seconds.
void BM_login_drift_1080p(benchmark::State& state) {
    ensure_app();
    ensure_user_data();
    floor_seconds();
    IdleScene scene(HD, false);
    scene.settle(240);
    run_frames(state, scene);
}
BENCHMARK(BM_login_drift_1080p)->Unit(benchmark::kMicrosecond)->Iterations(420);

void BM_idle_map_1080p(benchmark::State& state) {
    ensure_app();
    ensure_user_data();
    floor_seconds();
    IdleScene scene(HD);
    scene.enter_map();
    if (scene.landing()->isVisible() || !scene.root()->logged()) {
        state.SkipWithError("not on the map");
        return;
    }
    run_frames(state, scene);
}
BENCHMARK(BM_idle_map_1080p)->Unit(benchmark::kMicrosecond);

// The map under a HUD layer of 40 translucent panels that paint themselves (a glass fill, a
// rim and a caption), none of which changes: raster recomposes them over every map frame,
// OpenGL composes the map under their kept picture.
class Panel : public QWidget {
public:
    Panel(QWidget* parent, int i) : QWidget(parent), caption_(QStringLiteral("Panel %1").arg(i)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(18, 18, 29, 190));
        p.setPen(QPen(QColor(110, 110, 148, 200), 1.0));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        p.setPen(QColor(232, 230, 240));
        p.drawText(rect().adjusted(12, 8, -12, -8), Qt::AlignLeft | Qt::AlignTop, caption_);
    }

private:
    QString caption_;
};

void BM_busy_hud_map_1080p(benchmark::State& state) {
    ensure_app();
    ensure_user_data();
    floor_seconds();
    IdleScene scene(HD);
    QWidget* hud = scene.enter_map();
    for (int i = 0; i < 40; ++i) {
        auto* panel = new Panel(hud, i);
        panel->setGeometry(20 + (i % 8) * 235, 20 + (i / 8) * 210, 220, 190);
        panel->show();
    }
    scene.settle();
    run_frames(state, scene);
}
BENCHMARK(BM_busy_hud_map_1080p)->Unit(benchmark::kMicrosecond);

}  // namespace
