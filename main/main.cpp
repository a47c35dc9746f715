#include "engine/paths.h"
#include "engine/var.h"
#include "features/platform.h"
#include "features/ui_kit.h"
#include "main/kit_binding.h"
#include "main/login_binding.h"
#include "main/root.h"

#include <QApplication>
#include <QIcon>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication::setOrganizationName("corvan");
    QApplication::setApplicationName("corvan");
    // The interface scale is Qt's scale factor, fixed before the application starts.
    Kit::prime_scale(argc, argv);
    QApplication app(argc, argv);
    qRegisterMetaType<engine::Var>();
    qRegisterMetaType<engine::Dict>();

    QMainWindow window;
    window.setWindowTitle("Corvan");
    window.setWindowIcon(QIcon(engine::content_path("assets/icon_app.png")));
    auto* root = new Root(&window);
    root->user_args = Platform::user_args();
    bind_root_kit(root->hooks);
    root->hooks.hud = std::make_unique<LoginHud>();
    window.setCentralWidget(root);
    window.resize(1280, 720);
    window.show();
    root->start();
    return app.exec();
}
