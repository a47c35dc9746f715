#include "main/scene_host.h"

#include "main/root.h"
#include "main/session/session.h"

#include <QMainWindow>
#include <QMetaObject>

SceneHost::SceneHost(QMainWindow* window, QStringList args, std::function<void(Root&)> setup)
    : window_(window), args_(std::move(args)), setup_(std::move(setup)) {}

SceneHost::~SceneHost() = default;

Root* SceneHost::build() {
    auto* root = new Root(window_);
    root->user_args = args_;
    if (setup_) setup_(*root);
    root->session()->reload_scene = [this] { reload(); };
    root_ = root;
    window_->setCentralWidget(root);
    root->start();
    return root;
}

void SceneHost::reload() {
    if (reload_due_) return;
    reload_due_ = true;
    // Never from inside the root node's own call: the old root is destroyed after this frame.
    QMetaObject::invokeMethod(this, [this] { rebuild(); }, Qt::QueuedConnection);
}

void SceneHost::rebuild() {
    reload_due_ = false;
    reloads_ += 1;
    // setCentralWidget deletes the previous central widget: the old root and all it owns.
    build();
}
