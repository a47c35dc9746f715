#pragma once
// What the screens programs share: the whole client as main() builds it against the scripted
// peer serving tests/fixtures/world.json, logging in through the login card, and taking a
// picture of the window that is saved under test_output/screens and checked (screen_check.h).

#include "engine/frame_loop.h"
#include "engine/json.h"
#include "engine/var.h"
#include "kit/platform.h"
#include "login/landing.h"
#include "main/hud/hud.h"
#include "main/root.h"
#include "main/scene_host.h"
#include "main/session/kit_binding.h"
#include "main/workspace/root_workspace.h"
#include "scripted_peer.h"
#include "tests/support/frame_pump.h"

#include <QImage>
#include <QMainWindow>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

inline constexpr QSize DESKTOP{1280, 720};
inline constexpr QSize PHONE{800, 480};

QString out_dir();
QString contrast();
QString picture_path(const QString& name, const QString& which = contrast());
engine::Dict fixture(const QString& file);
// The run's own arguments (the contrast), kept when a screen sets its view.
QStringList& run_args();

// The whole client as main() builds it, against the scripted peer serving the test world. A
// phone screen forces the phone view the way "--view=" does.
struct Client {
    ScriptedPeer peer;
    QMainWindow window;
    std::unique_ptr<SceneHost> scene;

    // script adjusts the world before the peer serves it; reachable false leaves no server there.
    Client(bool phone, const std::function<void(engine::Dict&)>& script, bool reachable, QSize size = QSize(), bool hud = false)
    {
        auto& loop = engine::FrameLoop::instance();
        loop.reset();
        loop.set_manual(true);
        engine::Dict world = fixture(QStringLiteral("world.json"));
        // Pictures are stills: the world's timed fight would change them between frames.
        world.erase(QStringLiteral("loops"));
        // The newcomer's welcome card would stand over every in-game picture: the world's
        // quest line stays out unless a script puts it back.
        engine::Dict snap = world.get_dict(QStringLiteral("snap"));
        snap.erase(QStringLiteral("qline"));
        world.insert(QStringLiteral("snap"), engine::Var(snap));
        if (script) script(world);
        QString error;
        if (!peer.apply_world(world, &error)) qWarning("world: %s", qPrintable(error));
        peer.listen(ScriptedPeer::Mode::Plain);
        const quint16 port = peer.port();
        if (!reachable) peer.close();
        QStringList args = run_args();
        const QSize view = size.isValid() ? size : (phone ? PHONE : DESKTOP);
        if (phone) args << QStringLiteral("--view=%1x%2").arg(view.width()).arg(view.height());
        Platform::set_user_args(args);
        args << QStringLiteral("--server=127.0.0.1:%1").arg(port) << QStringLiteral("--plain");
        window.resize(view);
        scene = std::make_unique<SceneHost>(&window, args, [hud](Root& root) {
            bind_root(root);
            if (hud) root.hooks.hud = std::make_unique<Hud>(root);
            else root.hooks.hud = std::make_unique<LoginHud>();
        });
        window.show();
        scene->build();
    }
    ~Client()
    {
        scene.reset();
        engine::FrameLoop::instance().reset();
        Platform::set_user_args(run_args());
    }

    Landing* landing() const
    {
        auto* hud = scene->root() ? dynamic_cast<LoginHud*>(scene->root()->hooks.hud.get()) : nullptr;
        return hud ? hud->landing() : nullptr;
    }
    bool pump(const std::function<bool()>& done, int frames = 600) { return pump_frames(done, frames); }
    void settle(int frames) { pump([] { return false; }, frames); }
    Hud* hud() const { return scene->root() ? dynamic_cast<Hud*>(scene->root()->hooks.hud.get()) : nullptr; }
    RootWorkspace* workspace() const { return hud() ? hud()->workspace() : nullptr; }
};

QString joined(const QStringList& faults);
// Logs in to the scripted world through the login card, as a player would; true once the
// HUD shows.
bool log_in_world(Client& c);
bool save(const QImage& picture, const QString& name);
// The window's picture once the posted events are delivered, saved under the name and, when
// saved, checked for the named parts.
struct Shot {
    QImage picture;
    bool saved = false;
    QStringList faults;
};
Shot shoot(Client& c, const QString& name, const QStringList& named);
