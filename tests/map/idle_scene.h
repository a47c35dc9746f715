#pragma once
// The client's window as main() builds it (scene host, kit and session bindings, the login
// screen) on a scripted link that stays connected and quiet, for counting and timing idle
// frames: the login screen at rest, or the empty map under an empty HUD layer once the
// session counts as logged in.

#include "engine/frame_loop.h"
#include "kit/kit.h"
#include "login/landing.h"
#include "main/session/kit_binding.h"
#include "main/root.h"
#include "main/scene_host.h"
#include "main/session/login_binding.h"
#include "main/session/connection.h"
#include "main/session/session.h"
#include "map/map_view.h"
#include "net/transport.h"
#include "tests/support/transport_fake.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class IdleScene {
public:
    static constexpr double FRAME = 1.0 / 60.0;

    // still: the player's reduced motion, so that the title scene does not drift.
    explicit IdleScene(QSize size = QSize(1280, 720), bool still = true,
                       std::function<std::unique_ptr<LoginHud>()> make_hud = {}) {
        auto& loop = engine::FrameLoop::instance();
        loop.reset();
        loop.set_manual(true);
        Kit::set_reduce_motion(still);
        window.resize(size);
        scene = std::make_unique<SceneHost>(&window, QStringList{QStringLiteral("--server=127.0.0.1:9770")},
                                            [this, make_hud](Root& root) {
                                                bind_root(root);
                                                root.hooks.hud = make_hud ? make_hud() : std::make_unique<LoginHud>();
                                                root.transport_factory = Transport::Fake::factory(fake);
                                            });
        window.show();
        scene->build();
        if (fake) fake->set_state(Transport::STATUS_CONNECTED);
        if (Landing* l = landing()) l->skip_entrance();
        settle();
    }
    ~IdleScene() {
        scene.reset();
        engine::FrameLoop::instance().reset();
        Kit::set_reduce_motion(false);
    }

    Root* root() const { return scene->root(); }
    MapView* map_view() const { return root()->map()->view(); }
    Landing* landing() const {
        auto* hud = dynamic_cast<LoginHud*>(root()->hooks.hud.get());
        return hud ? hud->landing() : nullptr;
    }

    // The state after a login with an empty snapshot: the login screen gone, an empty HUD
    // layer over the map.
    QWidget* enter_map() {
        Root* r = root();
        SessionState& session = r->session()->state;
        session.session_ok = session.logged = session.was_logged = session.login_sent = true;
        r->session()->landing().hide_into_hud();
        hud = new QWidget(r);
        hud->setObjectName(QStringLiteral("hud"));
        hud->setAttribute(Qt::WA_TransparentForMouseEvents);
        hud->setGeometry(r->rect());
        hud->show();
        settle();
        return hud;
    }

    // One frame of the loop and the paint pass it asked for.
    void frame(double delta = FRAME) {
        // The link stays quiet: no stall watch ever fires.
        root()->connection()->state.quiet = 0.0;
        engine::FrameLoop::instance().run_frame(delta);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    // Frames until the window has taken its first pictures and deferred work.
    void settle(int frames = 10) {
        for (int i = 0; i < frames; ++i) frame();
    }

    QMainWindow window;
    std::unique_ptr<SceneHost> scene;
    Transport::Fake* fake = nullptr;
    QPointer<QWidget> hud;
};
