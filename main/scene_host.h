#pragma once
// Holds the window's root node. Reloading the scene (after a logout or an account deletion)
// destroys the root node with everything it owns, resets the kit's state that lives with the
// scene (Kit::reset_scene) and builds a fresh root in the same window, after the current frame;
// what lives for the whole run stays outside the root node.

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class QMainWindow;
class Root;

// Makes a new root node the kit's tree and installs the bindings of the families below the HUD:
// the kit's and the platform's, the session's, the map's and the input's.
void bind_root(Root& root);

class SceneHost : public QObject {
public:
    // setup runs on every new root node before its start-up (installing its parts).
    SceneHost(QMainWindow* window, QStringList args, std::function<void(Root&)> setup);
    ~SceneHost() override;

    // Shows the window with the title scene alone and calls then once that first frame is on
    // the screen (or, should the window never be drawn, shortly after), so that the first frame
    // comes before the interface is built. The root node built then replaces the scene.
    static void show_first_frame(QMainWindow* window, std::function<void()> then);

    // Builds the first root node and starts it.
    Root* build();
    // Asks for a fresh root node after this frame; repeated asks before it happens are one.
    void reload();
    Root* root() const { return root_.data(); }
    int reloads() const { return reloads_; }

private:
    void rebuild();

    QMainWindow* window_;
    QStringList args_;
    std::function<void(Root&)> setup_;
    QPointer<Root> root_;
    bool reload_due_ = false;
    int reloads_ = 0;
};
