// The hangar with OpenGL (Mesa under Xvfb): docked in the scripted world on a large desktop,
// the flown ship stands as a hologram over the pad and the station shows through the window;
// and the station window alone at each camera quality.

#include "tests/screens/screens_client.h"
#include "tests/screens/screen_check.h"

#include "engine/frame_loop.h"
#include "facet/ship_view_3d.h"
#include "hangar/hangar_space.h"
#include "hangar/hangar_view.h"
#include "hangar/station_window_3d.h"
#include "hud/dock_bar.h"
#include "kit/facet_quick.h"
#include "kit/kit.h"
#include "main/hud/hud.h"
#include "main/root.h"
#include "tests/support/click_at.h"


using engine::Dict;
using engine::Var;

namespace {

const QString HANGAR_PILOT = QStringLiteral("Wren Haldane");

void no_titan(Dict& world)
{
    Dict snap = world.get_dict("snap");
    snap.erase("titan");
    world.insert("snap", Var(snap));
}

bool dock(Client& c)
{
    Hud* hud = c.hud();
    DockBar* bar = hud ? hud->dock_bar() : nullptr;
    if (!bar || !bar->button("dock") || !bar->button("dock")->isEnabled()) {
        qWarning("no Dock button to press");
        return false;
    }
    // On a display without a window manager the window takes input once it is made active.
    c.window.activateWindow();
    if (!QTest::qWaitForWindowActive(&c.window)) qWarning("the window is not active");
    c.settle(60);
    // The first press may come before the session takes requests on a slow display: a player
    // presses again.
    bool docked = false;
    for (int attempt = 0; attempt < 3 && !docked; ++attempt) {
        click_at(&c.window, centre_in(bar->button("dock"), &c.window));
        docked = c.pump([&] { return c.scene->root()->snap.get_bool("docked"); }, 200);
    }
    if (!docked) return false;
    c.settle(30);
    return hud->dock().hangar && hud->dock().hangar->isVisible();
}

// The window's picture: the 3D views draw their pictures as plain widgets.
QImage with_surfaces(QWidget* window)
{
    QCoreApplication::sendPostedEvents();
    return window->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

int lit_pixels(const QImage& img, const QRect& r)
{
    int n = 0;
    for (int y = r.top(); y < r.bottom(); y += 3)
        for (int x = r.left(); x < r.right(); x += 3) {
            const QRgb c = img.pixel(x, y);
            if (qGreen(c) + qBlue(c) > 2 * qRed(c) + 30 && qGreen(c) > 60) ++n;
        }
    return n;
}

}  // namespace

class ScreensHangarGl : public ScreensCase {
    Q_OBJECT

public:
    ScreensHangarGl() : ScreensCase("the HUD pictures are taken in the standard contrast") {}

private Q_SLOTS:
    void hologram_and_station()
    {
        if (FacetQuick::renderer_kind() == QLatin1String("none")) QSKIP("needs a display");
        Client c(false, no_titan, true, QSize(1920, 1080), true);
        QVERIFY(log_in_world(c, HANGAR_PILOT));
        QVERIFY(dock(c));
        auto* hangar = dynamic_cast<HangarView*>(c.hud()->dock().hangar.data());
        QVERIFY(hangar);
        if (!hangar->pad_on()) QSKIP("the pad needs the new look on a desktop");
        ShipView3D* view = hangar->view_3d();
        QVERIFY(view);
        QCOMPARE(view->objectName(), QStringLiteral("Hologram"));
        StationWindow3D* station = hangar->backdrop()->station();
        QVERIFY(station);
        QVERIFY(c.pump([&] { return station->render_ready(); }, 600));
        c.settle(40);
        // Dragging turns the ship.
        const float before = view->yaw();
        const QPoint at = centre_in(view, &c.window);
        QTest::mousePress(c.window.windowHandle(), Qt::LeftButton, {}, at);
        QTest::mouseMove(c.window.windowHandle(), at + QPoint(60, 0));
        QTest::mouseRelease(c.window.windowHandle(), Qt::LeftButton, {}, at + QPoint(60, 0));
        QVERIFY(std::abs(view->yaw() - before) > 0.3f);
        c.settle(60);
        const QImage picture = with_surfaces(&c.window);
        // The hologram's own picture holds the ship (not just the pad's glow beneath it).
        const QImage own = view->renderer()->picture();
        int drawn = 0;
        for (int y = 0; y < own.height(); y += 2)
            for (int x = 0; x < own.width(); x += 2) drawn += qAlpha(own.pixel(x, y)) > 40;
        QVERIFY2(drawn > 200, qPrintable(QString::number(drawn)));
        QVERIFY(save(picture, QStringLiteral("hangar_3d_1920x1080")));
        const QRect ship(view->mapTo(&c.window, QPoint(0, 0)), view->size());
        QVERIFY2(lit_pixels(picture, ship) > 40, "no hologram over the pad");
        // The chat's calls row stands over the pad: it is above the hologram in the stacking order,
        // and the 3D picture is a plain widget (no native window of its own to draw over it).
        for (QWidget* s : view->findChildren<QWidget*>(QStringLiteral("FacetSurface")))
            QVERIFY(!s->testAttribute(Qt::WA_NativeWindow) && !s->internalWinId());
        QWidget* calls = c.window.findChild<QWidget*>(QStringLiteral("CallRow"));
        QWidget* follow = calls ? calls->findChild<QWidget*>(QStringLiteral("FollowCalls")) : nullptr;
        if (follow && follow->isVisible() && ship.intersects(QRect(follow->mapTo(&c.window, QPoint(0, 0)), follow->size()))) {
            QWidget* top = widget_at(&c.window, centre_in(follow, &c.window));
            QVERIFY2(top == follow || follow->isAncestorOf(top), top ? qPrintable(top->objectName()) : "nothing");
        }
        QStringList named{"HangarDock", "HangarUndock", "Hologram", "StationView"};
        for (const char* key : {"fitting", "repair", "insurance", "market", "industry", "stash", "board"})
            named << QStringLiteral("Service_%1").arg(key);
        const QStringList faults = check_screen(hangar, named, picture);
        QVERIFY2(faults.isEmpty(), qPrintable(joined(faults)));
    }

    void station_per_quality_data()
    {
        QTest::addColumn<QString>("quality");
        for (const QString& q : StationWindow3D::QUALITIES) QTest::newRow(qPrintable(q)) << q;
    }
    void station_per_quality()
    {
        if (FacetQuick::renderer_kind() == QLatin1String("none")) QSKIP("needs a display");
        QFETCH(QString, quality);
        StationWindow3D::set_quality(quality);
        QWidget top;
        top.resize(960, 400);
        auto* space = new HangarSpace(&top);
        space->setGeometry(top.rect());
        top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&top));
        space->sync(Dict{{"region", Dict{{"tier", 1}}}}, Dict());
        StationWindow3D* station = space->station();
        for (int i = 0; i < 600 && station->loading(); ++i) {
            engine::FrameLoop::instance().run_frame(1.0 / 60.0);
            QTest::qWait(5);
        }
        QCOMPARE(station->render_ready(), quality != QLatin1String("still"));
        for (int i = 0; i < 20; ++i) {
            engine::FrameLoop::instance().run_frame(1.0 / 60.0);
            QTest::qWait(5);
        }
        const QImage picture = with_surfaces(&top);
        QVERIFY(save(picture, QStringLiteral("station_%1").arg(quality)));
        // Opaque all over: the void, the sky or the still picture.
        for (QPoint p : {QPoint(3, 3), QPoint(480, 200), QPoint(956, 396)}) QCOMPARE(qAlpha(picture.pixel(p)), 255);
        StationWindow3D::set_quality(QStringLiteral("high"));
    }
};

int main(int argc, char** argv) { return screens_main<ScreensHangarGl>(argc, argv); }
#include "screens_hangar_gl.moc"
