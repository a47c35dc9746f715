#include "engine/build.h"
#include "engine/paths.h"
#include "engine/settings.h"
#include "engine/var.h"
#include "kit/graphics_mode.h"
#include "art/item_tip.h"
#include "kit/platform.h"
#include "kit/kit.h"
#include "kit/kit_style.h"
#include "kit/kit_tip_route.h"
#include "kit/kit_window_fit.h"
#include "login/title_scene.h"
#include "main/session/kit_binding.h"
#include "main/hud/hud.h"
#include "main/report/root_report.h"
#include "main/map/root_input.h"
#include "main/root.h"
#include "main/scene_host.h"
#include "map/fight_bench.h"

#include <QApplication>
#include <QIcon>
#include <QMainWindow>
#include <QScreen>

int main(int argc, char** argv) {
    QApplication::setOrganizationName("corvan");
    QApplication::setApplicationName("corvan");
    // The interface scale is Qt's scale factor, fixed before the application starts.
    Kit::prime_scale(argc, argv);
    QApplication app(argc, argv);
    // 1280 by 720, or smaller with the same shape where the screen's free area is smaller.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize window_size = KitWindowFit::size_for(screen ? screen->availableGeometry() : QRect());
    // The login pictures decode on worker threads while the rest starts up.
    TitleScene::preload(int(window_size.height() * (screen ? screen->devicePixelRatio() : 1.0)));
    qRegisterMetaType<engine::Var>();
    qRegisterMetaType<engine::Dict>();
    // One copy of the settings for the whole run, kept across scene reloads; written on exit.
    engine::Settings settings;
    engine::Settings::install(&settings);
    // The renderer choice, before any 3D view or Quick window exists.
    GraphicsMode::launch();
    // Long tooltips of kit controls show as text cards.
    ItemTip::install();
    // Tooltips of stock widgets go through the same tooltip window, as plain text.
    KitTipRoute::install();
    // Development: --fight-bench measures the fight drawing's frame times and quits.
    if (engine::dev_build() && Platform::user_args().contains(QStringLiteral("--fight-bench"))) {
        KitStyle::install();
        return FightBench::run_flag();
    }

    QMainWindow window;
    window.setWindowTitle("Corvan");
    window.resize(window_size);
    // Logout and account deletion replace the root node with a fresh one in this window.
    SceneHost scene(&window, Platform::user_args(), [](Root& root) {
        bind_root(root);
        auto hud = std::make_unique<Hud>(root);
        bind_root_report(root, *hud);
        root.hooks.hud = std::move(hud);
    });
    // The first frame is the title scene's, shown before the rest is built; the root node
    // (the interface, the login screen, the intro) comes once that frame is on the screen.
    SceneHost::show_first_frame(&window, [&scene, &window] {
        window.setWindowIcon(QIcon(engine::content_path("assets/icon_app.png")));
        // Stock controls wear the kit's look.
        KitStyle::install();
        scene.build();
    });
    return app.exec();
}
