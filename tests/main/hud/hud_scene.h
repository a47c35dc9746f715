#pragma once
// The client's window with the HUD family on a scripted link that stays connected and quiet,
// a screen registry that records what it is asked, and the scripted world's snapshot to enter
// the game with.

#include "engine/frame_loop.h"
#include "engine/json.h"
#include "hud/hud_cards.h"
#include "kit/kit.h"
#include "login/landing.h"
#include "main/hud/hud.h"
#include "main/hud/null_screens.h"
#include "main/session/kit_binding.h"
#include "main/root.h"
#include "main/scene_host.h"
#include "main/session/connection.h"
#include "main/session/session.h"
#include "map/map_view.h"
#include "net/transport.h"
#include "tests/support/transport_fake.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFile>
#include <QMainWindow>

#include <memory>

// The registry's records, with what is in front set by the test and every open recorded.
class RecordingScreens : public NullScreens {
public:
    QStringList opened;  // "id {params}"
    QString front;
    int closed = 0;
    void open(const QString& id, const engine::Dict& params, QWidget*) override
    {
        opened << id + " " + engine::json::write_text(engine::Var(params));
    }
    bool in_front(const QString& id) const override { return id == front; }
    bool centre_open() const override { return !front.isEmpty(); }
    bool close_centre() override
    {
        ++closed;
        const bool was = !front.isEmpty();
        front.clear();
        return was;
    }
};

// A chat dock that records what the HUD asks of it.
class RecordingChat : public HudChat {
public:
    bool open = false;
    bool low_on = false;
    QRectF room;
    QStringList asked;
    bool exists() const override { return true; }
    bool is_open() const override { return open; }
    bool typing_on = false;  // the dock's own field has the focus
    bool typing() const override { return typing_on; }
    void open_panel(bool focus) override
    {
        open = true;
        asked << QStringLiteral("open focus=%1").arg(focus);
    }
    void hide_panel() override
    {
        open = false;
        asked << QStringLiteral("hide");
    }
    bool low() const override { return low_on; }
    void set_low(bool on) override
    {
        low_on = on;
        asked << QStringLiteral("low=%1").arg(on);
    }
    QRectF phone_room() const override { return room; }
    void set_phone_room(const QRectF& r) override
    {
        room = r;
        asked << QStringLiteral("room %1x%2").arg(r.width()).arg(r.height());
    }
};

class HudScene {
public:
    static constexpr double FRAME = 1.0 / 60.0;

    // With workspace set the HUD opens screens through the workspace's own registry (screens
    // stays null then); with own_parts it also keeps its own chat dock and cards (chat stays
    // null then). plug runs on the new HUD before the scene starts, as a part registering itself.
    explicit HudScene(QSize size = QSize(1280, 720), bool workspace = false, bool own_parts = false,
                      std::function<void(Hud&)> plug = {})
    {
        auto& loop = engine::FrameLoop::instance();
        loop.reset();
        loop.set_manual(true);
        Kit::set_reduce_motion(true);
        window.resize(size);
        scene = std::make_unique<SceneHost>(&window, QStringList{QStringLiteral("--server=127.0.0.1:9770")},
                                            [this, workspace, own_parts, plug](Root& root) {
                                                bind_root(root);
                                                if (own_parts) {
                                                    root.hooks.hud = std::make_unique<Hud>(root);
                                                } else {
                                                    auto s = workspace ? nullptr : std::make_unique<RecordingScreens>();
                                                    screens = s.get();
                                                    auto c = std::make_unique<RecordingChat>();
                                                    chat = c.get();
                                                    // The card seam's stand-in: these checks read the rows cards were given.
                                                    root.hooks.hud = std::make_unique<Hud>(root, std::move(s), std::move(c),
                                                                                           std::make_unique<NullCards>());
                                                }
                                                if (plug) plug(*hud_of(root));
                                                root.transport_factory = Transport::Fake::factory(fake);
                                            });
        window.show();
        // The pointer rests outside the window until a test moves it, not on the HUD's corner.
        QCursor::setPos(window.mapToGlobal(QPoint(-40, -40)));
        scene->build();
        if (fake) fake->set_state(Transport::STATUS_CONNECTED);
        if (Landing* l = hud()->landing()) l->skip_entrance();
        settle();
    }
    ~HudScene()
    {
        scene.reset();
        engine::FrameLoop::instance().reset();
        Kit::set_reduce_motion(false);
    }

    Root* root() const { return scene->root(); }
    Hud* hud() const { return hud_of(*root()); }
    static Hud* hud_of(Root& root) { return static_cast<Hud*>(root.hooks.hud.get()); }

    static engine::Dict world_snap()
    {
        QFile f(QStringLiteral(CORVAN_SOURCE_DIR "/tests/fixtures/world.json"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        const auto world = engine::json::parse_object(f.readAll());
        return world ? world->get_dict(QStringLiteral("snap")) : engine::Dict();
    }

    // Logged in on the scripted world's snapshot, the login screen gone.
    void enter_game() { enter_game(world_snap()); }
    void enter_game(const engine::Dict& snap)
    {
        Root* r = root();
        SessionState& session = r->session()->state;
        session.session_ok = session.logged = session.was_logged = session.login_sent = true;
        r->snap = snap;
        r->session()->landing().hide_into_hud();
        settle();
    }

    void frame(double delta = FRAME)
    {
        root()->connection()->state.quiet = 0.0;
        engine::FrameLoop::instance().run_frame(delta);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    void settle(int frames = 10)
    {
        for (int i = 0; i < frames; ++i) frame();
    }

    QMainWindow window;
    std::unique_ptr<SceneHost> scene;
    Transport::Fake* fake = nullptr;
    RecordingScreens* screens = nullptr;
    RecordingChat* chat = nullptr;
};
