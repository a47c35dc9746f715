#include "engine/var.h"
#include "main/root.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication::setOrganizationName("corvan");
    QApplication::setApplicationName("corvan");
    QApplication app(argc, argv);
    qRegisterMetaType<engine::Var>();
    qRegisterMetaType<engine::Dict>();

    QMainWindow window;
    window.setWindowTitle("Corvan");
    auto* root = new Root(&window);
    root->user_args = QCoreApplication::arguments().mid(1);
    window.setCentralWidget(root);
    window.resize(1280, 800);
    window.show();
    root->start();
    return app.exec();
}
