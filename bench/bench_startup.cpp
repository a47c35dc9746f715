// Start-up and memory. The star tiles made against the same tiles loaded from PNG; the time from
// launch to the first frame that shows something against a bare Qt window's; the resident memory
// once the intro has played and the login screen idles. The last two run this program again as
// a fresh child process (see startup_child), one process per measure.

#include "startup_child.h"

#include "art/item_tip.h"
#include "engine/frame_loop.h"
#include "engine/settings.h"
#include "engine/var.h"
#include "kit/graphics_mode.h"
#include "kit/kit.h"
#include "kit/kit_style.h"
#include "kit/kit_tip_route.h"
#include "kit/kit_window_fit.h"
#include "kit/platform.h"
#include "login/intro_player.h"
#include "login/title_scene.h"
#include "main/hud/hud.h"
#include "main/session/kit_binding.h"
#include "main/root.h"
#include "main/scene_host.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QMainWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// ---------------------------------------------------------------- star tiles

// Each iteration makes both tiles afresh and decodes both from their PNG bytes.
void BM_star_tiles(benchmark::State& state) {
    std::vector<QByteArray> png;
    for (const QImage& tile : TitleScene::make_star_tiles()) {
        QByteArray bytes;
        QBuffer out(&bytes);
        out.open(QIODevice::WriteOnly);
        tile.save(&out, "PNG");
        png.push_back(bytes);
    }
    Clock::duration made{}, loaded{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        std::array<QImage, 2> tiles = TitleScene::make_star_tiles();
        const auto t1 = Clock::now();
        QImage a = QImage::fromData(png[0], "PNG");
        QImage b = QImage::fromData(png[1], "PNG");
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(tiles);
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        made += t1 - t0;
        loaded += t2 - t1;
    }
    const double n = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["made_ms"] = seconds(made) / n * 1e3;
    state.counters["loaded_ms"] = seconds(loaded) / n * 1e3;
    state.counters["made_over_loaded"] = seconds(made) / seconds(loaded);
    state.SetLabel("both tiles, " + std::to_string(png[0].size() + png[1].size()) + " PNG bytes");
}
BENCHMARK(BM_star_tiles)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- child processes

std::string self_path() {
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, size_t(n)) : std::string();
}

struct ChildRun {
    double seconds = 0.0;  // from the spawn to the child's line
    double second_seconds = 0.0;  // to its second line, when one was asked for
    std::string line;
    bool ok = false;
};

// Runs this program as `--child=<mode>` and reads the line it prints (two with lines = 2).
ChildRun run_child(const std::string& mode, int lines = 1) {
    ChildRun run;
    int fds[2];
    if (pipe(fds) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const std::string exe = self_path();
    const std::string arg = "--child=" + mode;
    char* argv[] = {const_cast<char*>(exe.c_str()), const_cast<char*>(arg.c_str()), nullptr};
    pid_t pid = 0;
    const auto t0 = Clock::now();
    const int failed = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (failed) {
        close(fds[0]);
        return run;
    }
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') run.line.push_back(c);
    run.seconds = seconds(Clock::now() - t0);
    if (lines > 1) {
        std::string second;
        while (read(fds[0], &c, 1) == 1 && c != '\n') second.push_back(c);
        run.second_seconds = seconds(Clock::now() - t0);
        if (second.empty()) run.line.clear();
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.ok = !run.line.empty() && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// Launch to first frame, the client's screen against a bare window's, one child each per
// iteration, taken in turns so that both see the same machine; beside them (pictured_s) launch
// to the login screen's scene drawn with its pictures, which come after its first frame.
void BM_startup_first_frame(benchmark::State& state) {
    double bare = 0.0, client = 0.0, pictured = 0.0;
    std::string shown;
    for (auto _ : state) {
        const ChildRun b = run_child("bare");
        const ChildRun c = run_child("client", 2);
        if (!b.ok || !c.ok) {
            state.SkipWithError("a start-up child failed");
            return;
        }
        bare += b.seconds;
        client += c.seconds;
        pictured += c.second_seconds;
        shown = c.line;
    }
    const double n = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["bare_s"] = bare / n;
    state.counters["client_s"] = client / n;
    state.counters["pictured_s"] = pictured / n;  // the login screen drawn with its pictures
    state.counters["startup_vs_bare"] = client / bare;
    state.SetLabel(shown);
}
BENCHMARK(BM_startup_first_frame)->Unit(benchmark::kMillisecond)->Iterations(5);

// Resident memory of the client with the login screen idle, after the intro has played and
// without an intro at all.
void BM_rss_login_idle(benchmark::State& state) {
    std::string label;
    for (auto _ : state) {
        const ChildRun with = run_child("rss");
        const ChildRun without = run_child("rss-no-intro");
        if (!with.ok || !without.ok) {
            state.SkipWithError("a memory child failed");
            return;
        }
        double kib = 0.0, bare_kib = 0.0;
        char played[64] = "";
        std::sscanf(with.line.c_str(), "%lf %63s", &kib, played);
        std::sscanf(without.line.c_str(), "%lf", &bare_kib);
        state.counters["rss_mib"] = kib / 1024.0;
        state.counters["rss_no_intro_mib"] = bare_kib / 1024.0;
        label = std::string("intro ") + played + ", beside a run without it";
    }
    state.SetLabel(label);
}
BENCHMARK(BM_rss_login_idle)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---------------------------------------------------------------- the children

double vm_rss_kib() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0.0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toDouble();
    return 0.0;
}

// Calls done once the first paint of a widget it takes has gone to the screen.
class FirstFrame : public QObject {
public:
    std::function<bool(QObject*)> takes;
    std::function<void(QObject*)> done;
    FirstFrame() { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Paint && !fired_ && takes(watched)) {
            fired_ = true;
            qApp->removeEventFilter(this);
            // The paint is flushed to the window before queued calls run.
            QTimer::singleShot(0, qApp, [this, watched] { done(watched); });
        }
        return false;
    }

private:
    bool fired_ = false;
};

void say(const QByteArray& line) {
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// What main.cpp does up to the login screen.
struct Client {
    engine::Settings settings;
    QMainWindow window;
    std::optional<SceneHost> scene;
    Client() {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QSize window_size = KitWindowFit::size_for(screen ? screen->availableGeometry() : QRect());
        TitleScene::preload(int(window_size.height() * (screen ? screen->devicePixelRatio() : 1.0)));
        qRegisterMetaType<engine::Var>();
        qRegisterMetaType<engine::Dict>();
        engine::Settings::install(&settings);
        GraphicsMode::launch();
        ItemTip::install();
        KitTipRoute::install();
        window.setWindowTitle("Corvan");
        window.resize(window_size);
        scene.emplace(&window, Platform::user_args(), [](Root& root) {
            bind_root(root);
            root.hooks.hud = std::make_unique<Hud>(root);
        });
    }
    // The title scene's first frame, then the rest (then runs once the root node is started).
    void show(std::function<void()> then = nullptr) {
        SceneHost::show_first_frame(&window, [this, then] {
            KitStyle::install();
            scene->build();
            if (then) then();
        });
    }
};

}  // namespace

namespace bench {

int startup_child(int argc, char** argv) {
    std::string mode;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--child=", 8) == 0) mode = argv[i] + 8;
    if (mode.empty()) return -1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir user_data;
    qputenv("CORVAN_USER_DATA", user_data.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("CORVAN_CONTENT_DIR")) qputenv("CORVAN_CONTENT_DIR", CORVAN_SOURCE_DIR);
    QApplication::setOrganizationName("corvan");
    QApplication::setApplicationName("corvan");

    if (mode == "bare") {
        QApplication app(argc, argv);
        QMainWindow window;
        window.resize(1280, 720);
        auto* central = new QWidget;
        window.setCentralWidget(central);
        FirstFrame first;
        first.takes = [central](QObject* o) { return o == central; };
        first.done = [](QObject*) {
            say("bare window");
            QCoreApplication::exit(0);
        };
        window.show();
        return app.exec();
    }
    if (mode == "idle-window") {
        // The real-window measure's floor: a bare window of the client's size whose loop
        // ticks at the frame rate and draws nothing; it runs until it is stopped.
        QApplication app(argc, argv);
        QMainWindow window;
        window.resize(1280, 720);
        window.setCentralWidget(new QWidget);
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        quint64 ticks = 0;
        QObject::connect(&tick, &QTimer::timeout, &app, [&ticks] { ++ticks; });
        tick.start(16);
        window.show();
        return app.exec();
    }
    if (mode == "client") {
        Kit::prime_scale(argc, argv);
        QApplication app(argc, argv);
        Client client;
        FirstFrame first;
        first.takes = [](QObject* o) { return qobject_cast<TitleScene*>(o) || qobject_cast<IntroPlayer*>(o); };
        // Then, on a second line, when the login screen's own scene has drawn its pictures.
        FirstFrame* pictured = nullptr;
        first.done = [&client, &pictured](QObject* o) {
            say(QByteArray("first frame: ") + o->metaObject()->className() + " on " +
                QGuiApplication::platformName().toUtf8());
            pictured = new FirstFrame;
            pictured->takes = [&client](QObject* w) {
                auto* scene = qobject_cast<TitleScene*>(w);
                return scene && scene->pictured() && client.scene->root() && client.scene->root()->isAncestorOf(scene);
            };
            pictured->done = [](QObject*) {
                say("login screen pictured");
                QCoreApplication::exit(0);
            };
        };
        client.show();
        return app.exec();
    }
    if (mode == "rss" || mode == "rss-no-intro") {
        Kit::prime_scale(argc, argv);
        QApplication app(argc, argv);
        // Without a display the intro is not tried: here it plays with the real decoder all
        // the same, its frames going nowhere.
        if (mode == "rss") Platform::set_headless_override(false);
        else IntroPlayer::played = true;
        Client client;
        client.show();
        // The intro ends (at most its length and the stall rule), then the screen idles 2 s. The
        // intro's player may come after the first frames: with the intro, the idle waits for it.
        const bool with_intro = mode == "rss";
        auto* poll = new QTimer(&app);
        const auto start = Clock::now();
        QObject::connect(poll, &QTimer::timeout, &app, [&client, start, with_intro, poll] {
            static std::optional<Clock::time_point> idle_from;
            static bool seen = false;
            bool running = false;
            for (IntroPlayer* player : client.window.findChildren<IntroPlayer*>()) {
                seen = seen || player->media_player();
                running = running || (player->isVisible() && !player->over());
            }
            const bool waiting = running || (with_intro && !seen);
            if (waiting && seconds(Clock::now() - start) < 15.0) return;
            if (!idle_from) idle_from = Clock::now();
            if (seconds(Clock::now() - *idle_from) < 2.0) return;
            poll->stop();
            say(QByteArray::number(vm_rss_kib(), 'f', 0) + (seen ? (running ? " still-running" : " played")
                                                                  : " not-played"));
            QCoreApplication::exit(0);
        });
        poll->start(50);
        return app.exec();
    }
    std::fprintf(stderr, "unknown child mode %s\n", mode.c_str());
    return 2;
}

}  // namespace bench
