// The map in the whole client against the scripted peer's world over plain TCP: after a
// login the newcomer drags the map, zooms with the wheel and clicks a cell, and the move
// reaches the peer; a click on the border ghost travels to the world's second layer, which
// cross-fades, and its ghost leads back.

#include "engine/frame_loop.h"
#include "engine/json.h"
#include "kit/platform.h"
#include "login/landing.h"
#include "kit/tip_button.h"
#include "login/login_card.h"
#include "main/session/kit_binding.h"
#include "main/root.h"
#include "main/scene_host.h"
#include "main/session/login_binding.h"
#include "map/layer_layout.h"
#include "scripted_peer.h"
#include "tests/support/frame_pump.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

using engine::Dict;
using engine::Var;

class MapWorldTest : public QObject {
    Q_OBJECT
    QTemporaryDir user_;
    ScriptedPeer peer_;
    QMainWindow window_;
    std::unique_ptr<SceneHost> scene_;

    Root* root() const { return scene_->root(); }
    RootMap& map() const { return *root()->map(); }
    QWidget* view() const { return map().view()->widget(); }
    bool pump(const std::function<bool()>& done, int frames = 400) { return pump_frames(done, frames); }
    QPoint screen_of(QPoint cell) const {
        return map().camera_rig._screen_at(map().state.layout.hex().center(cell)).toPoint();
    }
    // The moves the peer got, as compact lines.
    QStringList moves() const {
        QStringList out;
        for (const Var& line : peer_.received())
            if (line.get_text("op") == QLatin1String("move")) out << engine::json::write_text(line);
        return out;
    }
    QPoint ghost_from(QPoint edge) const {
        for (const LayerLayout::Ghost& g : map().state.layout.border_ghosts())
            if (LayerLayout::cell_of(g.edge.value("from"), {}) == edge) return g.cell;
        return {-1, -1};
    }
    void click(QPoint at) {
        QTest::mousePress(view(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(view(), Qt::LeftButton, Qt::NoModifier, at);
    }

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void drag_zoom_and_click();
    void travel_and_back();
};

void MapWorldTest::initTestCase() {
    QVERIFY(user_.isValid());
    qputenv("CORVAN_USER_DATA", user_.path().toUtf8());
    Platform::set_user_args(QStringList());
    auto& loop = engine::FrameLoop::instance();
    loop.reset();
    loop.set_manual(true);
    QString error;
    QVERIFY2(peer_.load_world(QStringLiteral(CORVAN_SOURCE_DIR "/tests/fixtures/world.json"), &error),
             qPrintable(error));
    QVERIFY(peer_.listen(ScriptedPeer::Mode::Plain));
    const QStringList args{QStringLiteral("--server=127.0.0.1:%1").arg(peer_.port()), QStringLiteral("--plain")};
    window_.resize(1280, 720);
    scene_ = std::make_unique<SceneHost>(&window_, args, [](Root& root) {
        bind_root(root);
        root.hooks.hud = std::make_unique<LoginHud>();
    });
    window_.show();
    scene_->build();
    auto* hud = dynamic_cast<LoginHud*>(root()->hooks.hud.get());
    QVERIFY(hud && hud->landing());
    Landing* l = hud->landing();
    QVERIFY(pump([&] { return l->online(); }));
    l->open_card(true);
    l->name_edit->setText("Vessa Kade");
    l->pass_edit->setText("hunter22");
    l->card()->primary_button()->click();
    QVERIFY(pump([&] { return root()->logged() && root()->session_ok(); }));
    QVERIFY(pump([&] { return map().state.layout.tag() == QLatin1String("ashfall-surface:7"); }));
}

void MapWorldTest::cleanupTestCase() {
    scene_.reset();
    engine::FrameLoop::instance().reset();
}

void MapWorldTest::drag_zoom_and_click() {
    QVERIFY(root()->camera);
    // A middle drag pans: the map follows the mouse.
    const QPointF before = root()->camera->position;
    const QPoint at(640, 360);
    QTest::mousePress(view(), Qt::MiddleButton, Qt::NoModifier, at);
    QMouseEvent move(QEvent::MouseMove, QPointF(at + QPoint(-80, 0)), QPointF(), Qt::NoButton, Qt::MiddleButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view(), &move);
    QTest::mouseRelease(view(), Qt::MiddleButton, Qt::NoModifier, at + QPoint(-80, 0));
    QVERIFY(root()->camera->position.x() > before.x());
    QVERIFY(moves().isEmpty());
    // A wheel notch in eases the zoom up over the next frames.
    const double zoom = root()->camera->zoom.x();
    QWheelEvent wheel(QPointF(640, 360), view()->mapToGlobal(QPointF(640, 360)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view(), &wheel);
    QVERIFY(pump([&] { return !map().camera_rig.zoom_easing; }, 100));
    QVERIFY(root()->camera->zoom.x() > zoom);
    // A left click on a cell sends the fleet's move to the peer.
    click(screen_of({14, 12}));
    QVERIFY(pump([&] { return !moves().isEmpty(); }, 100));
    QCOMPARE(moves().last(), QStringLiteral(R"({"op":"move","goal":[14,12]})"));
    QCOMPARE(map().clicks.aim, QPoint(14, 12));
    QVERIFY(!map()._route().isEmpty());
}

void MapWorldTest::travel_and_back() {
    const QPoint ghost = ghost_from({22, 5});
    QVERIFY(ghost != QPoint(-1, -1));
    map().camera_rig._jump_camera(map().state.layout.hex().center(ghost));
    click(screen_of(ghost));
    bool faded = false;
    QVERIFY(pump([&] {
        faded = faded || map().travel.fading();
        return root()->snap.get_text("layer") == QLatin1String("deep");
    }));
    QCOMPARE(moves().last(), QStringLiteral(R"({"op":"move","goal":[2,9],"layer":"deep"})"));
    QCOMPARE(map().state.layout.tag(), QStringLiteral("underdeep:2"));
    QVERIFY(map().travel.fading());
    QCOMPARE(map().clicks.aim, QPoint(-1, -1));
    // The fade runs its 0.6 s and ends.
    QVERIFY(pump([&] { return !map().travel.fading(); }, 30));
    // The camera met the fleet on the new layer.
    const QPointF fleet = map().state.layout.hex().center({3, 9});
    QVERIFY(QLineF(root()->camera->position, fleet).length() < 1.0);
    // The deep layer's ghost leads back to the surface.
    const QPoint back = ghost_from({2, 9});
    QVERIFY(back != QPoint(-1, -1));
    click(screen_of(back));
    QVERIFY(pump([&] { return root()->snap.get_text("layer") == QLatin1String("surface"); }));
    QCOMPARE(moves().last(), QStringLiteral(R"({"op":"move","goal":[22,5],"layer":"surface"})"));
    QCOMPARE(map().state.layout.tag(), QStringLiteral("ashfall-surface:7"));
}

QTEST_MAIN(MapWorldTest)
#include "map_world_test.moc"
