#pragma once
// A whole client (root and HUD) against the scripted peer, as the road tests start it.

#include "engine/json.h"
#include "main/hud/hud.h"
#include "main/root.h"
#include "main/scene_host.h"
#include "main/session/kit_binding.h"
#include "scripted_peer.h"

#include <QFile>
#include <QMainWindow>

#include <memory>

// The scripted world as the fixture holds it, without its timed loops.
inline engine::Dict scripted_world()
{
    QFile f(QStringLiteral(CORVAN_SOURCE_DIR "/tests/fixtures/world.json"));
    f.open(QIODevice::ReadOnly);
    engine::Dict world = engine::json::parse_object(f.readAll()).value_or(engine::Dict());
    world.erase(QStringLiteral("loops"));
    return world;
}

// Gives the peer its world, listens, and builds the client with its HUD in window at 1600x900.
inline std::unique_ptr<SceneHost> start_client(ScriptedPeer& peer, QMainWindow& window, const engine::Dict& world)
{
    QString error;
    if (!peer.apply_world(world, &error)) qWarning("world: %s", qPrintable(error));
    peer.listen(ScriptedPeer::Mode::Plain);
    const QStringList args{QStringLiteral("--server=127.0.0.1:%1").arg(peer.port()), QStringLiteral("--plain")};
    window.resize(1600, 900);
    auto scene = std::make_unique<SceneHost>(&window, args, [](Root& root) {
        bind_root(root);
        root.hooks.hud = std::make_unique<Hud>(root);
    });
    window.show();
    scene->build();
    return scene;
}
