// Idle frames of the client's window on a realized window: the map's widget is the one part
// repainted, and only when something on it changed; the root node, the login screen and the
// HUD layer are not. The map's surface is chosen when the map first shows: raster headless and
// on a software renderer, OpenGL when the setting forces it. The same program runs headless
// and on a display with Mesa's software OpenGL (MAP_FRAMES_GL).

#include "kit/graphics_mode.h"
#include "login/title_scene.h"
#include "main/session/connection.h"
#include "tests/map/idle_scene.h"

#include <QHash>
#include <QImage>
#include <QOpenGLWidget>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#ifndef MAP_FRAMES_GL
#define MAP_FRAMES_GL 0
#endif

namespace {

constexpr int FRAMES = 24;
const QColor MARK(255, 0, 200);
const QRect MARK_RECT(40, 40, 60, 60);

// Counts the paint events of the widgets it watches.
class PaintCount : public QObject {
public:
    void watch(QWidget* w) { w->installEventFilter(this); }
    void watch_tree(QWidget* w) {
        watch(w);
        for (QWidget* c : w->findChildren<QWidget*>()) watch(c);
    }
    int of(QWidget* w) const { return counts_.value(w); }
    // Every widget of the tree that painted, with its count.
    QStringList painted_in(QWidget* tree) const {
        QStringList out;
        QList<QWidget*> all = tree->findChildren<QWidget*>();
        all.prepend(tree);
        for (QWidget* w : all)
            if (of(w) > 0) out.append(QStringLiteral("%1=%2").arg(w->metaObject()->className()).arg(of(w)));
        return out;
    }
    void clear() { counts_.clear(); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint) counts_[o] += 1;
        return false;
    }

private:
    QHash<QObject*, int> counts_;
};

// The login screen's HUD stand-in, counting the shell's ticks.
struct CountingHud : LoginHud {
    int shell_ticks = 0;
    void tick_shell(double) override { ++shell_ticks; }
};

// A map drawer that marks one square, to see the seam's drawing in the window.
struct MarkDrawer : MapDrawHooks {
    int backs = 0;
    void draw_back(QPainter&) override { ++backs; }
    void draw_map(QPainter& p) override { p.fillRect(MARK_RECT, MARK); }
};

QColor pixel(QWidget& window, QPoint at) {
    const QImage img = window.grab().toImage();
    const qreal ratio = img.devicePixelRatio();
    return img.pixelColor(QPoint(int(at.x() * ratio), int(at.y() * ratio)));
}

}  // namespace

class TstMapFrames : public QObject {
    Q_OBJECT
    QTemporaryDir user_;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(user_.isValid());
        qputenv("CORVAN_USER_DATA", user_.path().toUtf8());
    }

    // Under the login screen no surface is chosen and no OpenGL widget exists. Once the map
    // shows: raster headless and on the software renderer, unless the setting forces OpenGL
    // (taken on a display); the choice and its reason reach the game log once.
    void surface_chosen_when_the_map_shows_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("opengl");
        QTest::addColumn<QString>("reason");
        QTest::newRow("automatic") << "auto" << false << (MAP_FRAMES_GL ? "software OpenGL renderer" : "no display");
        QTest::newRow("raster forced") << "raster" << false << "set in the graphics settings";
        QTest::newRow("opengl forced") << "opengl" << bool(MAP_FRAMES_GL)
                                       << (MAP_FRAMES_GL ? "set in the graphics settings" : "no display");
    }
    void surface_chosen_when_the_map_shows() {
        QFETCH(QString, setting);
        QFETCH(bool, opengl);
        QFETCH(QString, reason);
        engine::settings().set(GraphicsMode::MAP_SURFACE, setting);
        IdleScene s;
        engine::settings().set(GraphicsMode::MAP_SURFACE, QStringLiteral("auto"));
        QVERIFY(QTest::qWaitForWindowExposed(&s.window));
        for (int i = 0; i < FRAMES; ++i) s.frame();
        QVERIFY(!s.map_view()->chosen());
        QVERIFY(s.window.findChildren<QOpenGLWidget*>().isEmpty());
        s.enter_map();
        s.root()->_build_camera();
        for (int i = 0; i < FRAMES; ++i) s.frame();
        QVERIFY(s.map_view()->chosen());
        QCOMPARE(s.map_view()->opengl(), opengl);
        QCOMPARE(s.window.findChildren<QOpenGLWidget*>().size(), opengl ? 1 : 0);
        const QString line = s.map_view()->choice()->line();
        QVERIFY2(line.contains(reason), qPrintable(line));
        QCOMPARE(s.root()->connection()->game_log.history.filter(QStringLiteral("Map drawing:")), QStringList{line});
    }

    // The choice itself: a forced surface wins, AUTO takes OpenGL only on a hardware renderer.
    void surface_choice_data() {
        QTest::addColumn<int>("wanted");
        QTest::addColumn<bool>("display");
        QTest::addColumn<QString>("renderer");
        QTest::addColumn<bool>("opengl");
        const int AUTO = int(MapView::Surface::AUTO), RASTER = int(MapView::Surface::RASTER), GL = int(MapView::Surface::OPENGL);
        QTest::newRow("hardware") << AUTO << true << "Mesa Intel(R) UHD Graphics 620 (KBL GT2)" << true;
        QTest::newRow("llvmpipe") << AUTO << true << "llvmpipe (LLVM 15.0.6, 256 bits)" << false;
        QTest::newRow("softpipe") << AUTO << true << "softpipe" << false;
        QTest::newRow("swrast") << AUTO << true << "Software Rasterizer" << false;
        QTest::newRow("no context") << AUTO << true << "" << false;
        QTest::newRow("no display") << AUTO << false << "NVIDIA GeForce RTX 3060" << false;
        QTest::newRow("raster wins on hardware") << RASTER << true << "NVIDIA GeForce RTX 3060" << false;
        QTest::newRow("opengl wins on software") << GL << true << "llvmpipe (LLVM 15.0.6, 256 bits)" << true;
        QTest::newRow("opengl needs a context") << GL << true << "" << false;
    }
    void surface_choice() {
        QFETCH(int, wanted);
        QFETCH(bool, display);
        QFETCH(QString, renderer);
        QFETCH(bool, opengl);
        const std::optional<QString> found = renderer.isEmpty() ? std::nullopt : std::optional<QString>(renderer);
        const MapView::Choice c = MapView::decide(MapView::Surface(wanted), display, found);
        QCOMPARE(c.opengl, opengl);
        QVERIFY(!c.reason.isEmpty());
    }

    void login_screen_data() {
        QTest::addColumn<bool>("still");
        QTest::newRow("at rest") << true;
        QTest::newRow("title drifting") << false;
    }
    // The login screen covers the map: the map neither asks for frames nor draws, and at
    // rest nothing in the window is repainted.
    void login_screen() {
        QFETCH(bool, still);
        IdleScene s(QSize(1280, 720), still);
        QVERIFY(QTest::qWaitForWindowExposed(&s.window));
        QVERIFY(s.landing() && s.landing()->isVisible());
        QVERIFY(s.map_view()->covered());
        PaintCount count;
        count.watch_tree(&s.window);
        const int before = s.map_view()->frames();
        for (int i = 0; i < FRAMES; ++i) s.frame();
        QCOMPARE(count.of(s.root()), 0);
        QCOMPARE(s.map_view()->frames() - before, 0);
        if (still) QCOMPARE(count.painted_in(&s.window), QStringList());
        // Headless the intro is skipped and the title scene drifts at once.
        else if (!MAP_FRAMES_GL) QVERIFY(count.of(s.landing()->scene()) > 0);
    }

    // The HUD shell is not ticked while the login screen hides it; once the player is in, it
    // ticks every frame.
    void shell_rests_behind_the_login_screen() {
        CountingHud* hud = nullptr;
        IdleScene s(QSize(1280, 720), true, [&hud] {
            auto h = std::make_unique<CountingHud>();
            hud = h.get();
            return h;
        });
        QVERIFY(hud);
        QVERIFY(s.landing()->isVisible());
        const int before = hud->shell_ticks;
        for (int i = 0; i < FRAMES; ++i) s.frame();
        QCOMPARE(hud->shell_ticks, before);
        s.enter_map();
        const int in = hud->shell_ticks;
        for (int i = 0; i < FRAMES; ++i) s.frame();
        QCOMPARE(hud->shell_ticks - in, FRAMES);
    }

    // An empty map under the HUD layer shows once, then asks for no frame: nothing on it
    // changes, and nothing else in the window paints.
    void empty_map_under_the_hud() {
        IdleScene s;
        QVERIFY(QTest::qWaitForWindowExposed(&s.window));
        s.enter_map();
        QVERIFY(!s.landing()->isVisible());
        QVERIFY(!s.map_view()->covered());
        // The first frames show the map once.
        int before = s.map_view()->frames();
        for (int i = 0; i < FRAMES; ++i) s.frame();
        QVERIFY(s.map_view()->frames() - before <= 1);
        PaintCount count;
        count.watch_tree(&s.window);
        before = s.map_view()->frames();
        for (int i = 0; i < FRAMES; ++i) s.frame();
        QCOMPARE(s.map_view()->frames() - before, 0);
        QCOMPARE(count.painted_in(&s.window), QStringList());
    }

    // The drawer's picture is the window's background: under the login screen, shown once
    // the screen goes; the view fills the root through resizes and stays under later children.
    void view_fills_the_root_under_its_children() {
        IdleScene s;
        QVERIFY(QTest::qWaitForWindowExposed(&s.window));
        auto* drawer = new MarkDrawer;
        s.root()->hooks.map_draw.reset(drawer);
        s.frame();
        QVERIFY(pixel(s.window, s.root()->mapTo(&s.window, MARK_RECT.center())) != MARK);
        s.enter_map();
        s.frame();
        QCOMPARE(pixel(s.window, s.root()->mapTo(&s.window, MARK_RECT.center())), MARK);
        QVERIFY(drawer->backs > 0);
        const QPoint clear_at = s.root()->mapTo(&s.window, QPoint(s.root()->width() - 5, s.root()->height() - 5));
        QCOMPARE(pixel(s.window, clear_at), s.root()->clear_colour);

        QWidget* view = s.map_view()->widget();
        QCOMPARE(view->geometry(), s.root()->rect());
        s.window.resize(900, 600);
        QCoreApplication::processEvents();
        QCOMPARE(s.root()->size(), s.window.centralWidget()->size());
        QCOMPARE(view->geometry(), s.root()->rect());
        auto* late = new QWidget(s.root());
        late->setGeometry(0, 0, 50, 50);
        late->show();
        QWidgetList stack;
        for (QObject* o : s.root()->children())
            if (auto* w = qobject_cast<QWidget*>(o)) stack.append(w);
        QCOMPARE(stack.first(), view);
        // Pointer input reaches the root node, never the map's widget.
        QVERIFY(s.root()->childAt(MARK_RECT.center()) != view);
    }
};

QTEST_MAIN(TstMapFrames)
#include "tst_map_frames.moc"
