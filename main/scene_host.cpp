#include "main/scene_host.h"

#include "kit/kit.h"
#include "login/title_scene.h"
#include "main/map/map_binding.h"
#include "main/map/root_input.h"
#include "main/map/root_map.h"
#include "main/cues/cue_place.h"
#include "main/cues/root_sound.h"
#include "main/map/root_map_draw.h"
#include "main/root.h"
#include "main/session/kit_binding.h"
#include "main/session/session.h"
#include "main/session/session_binding.h"

#include <QEvent>
#include <QMainWindow>
#include <QMetaObject>
#include <QTimer>

void bind_root(Root& root) {
    // The kit lays out, measures and switches phone mode over this root node's tree.
    Kit::set_tree(&root);
    bind_root_kit(root.hooks);
    root.hooks.map_draw = std::make_unique<RootMapDraw>();
    root.hooks.sound = std::make_unique<RootSound>();
    RootSessionHooks& session = bind_root_session(root);
    // Cues sound where their cell is on the map.
    Root* r = &root;
    session.cues().env.place = [r](const engine::Var& cell) { return CuePlace::of(*r, cell, r->map()->_box_fit_zoom()); };
    // The map's input hooks first: the key input wraps the hooks it finds.
    bind_root_map(root);
    bind_root_input(root);
}

SceneHost::SceneHost(QMainWindow* window, QStringList args, std::function<void(Root&)> setup)
    : window_(window), args_(std::move(args)), setup_(std::move(setup)) {}

SceneHost::~SceneHost() = default;

namespace {

// Calls then once, after the first paint of the watched scene has gone to the window (queued
// calls run after the flush), or after the wait when no paint comes.
class FirstFrame : public QObject {
public:
    FirstFrame(QWidget* scene, std::function<void()> then) : QObject(scene), then_(std::move(then)) {
        scene->installEventFilter(this);
        QTimer::singleShot(WAIT_MS, this, [this] { go(); });
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            QMetaObject::invokeMethod(this, [this] { go(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    static constexpr int WAIT_MS = 500;
    void go() {
        if (!then_) return;
        auto then = std::move(then_);
        then_ = nullptr;
        then();  // may replace the scene, and this with it
    }
    std::function<void()> then_;
    bool painted_ = false;
};

}  // namespace

void SceneHost::show_first_frame(QMainWindow* window, std::function<void()> then) {
    auto* scene = new TitleScene;
    window->setCentralWidget(scene);
    new FirstFrame(scene, std::move(then));
    window->show();
}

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
    // The old root goes first with all it owns; then the kit's state that lived with it starts
    // afresh, and the new root finds the defaults.
    delete window_->takeCentralWidget();
    Kit::reset_scene();
    build();
}
