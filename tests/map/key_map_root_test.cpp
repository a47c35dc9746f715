// The key map and touch seams on the running client: a key rebound in the bindings tab works
// at once and again after a restart; the map drag key is held while pressed in the window;
// Tab runs its action before Qt's focus chain while the map holds the focus; with --touch the
// touch input and the strip are built and the strip's tooltips follow a rebinding.
#include "engine/frame_loop.h"
#include "engine/settings.h"
#include "kit/platform.h"
#include "kit/tip_button.h"
#include "main/session/kit_binding.h"
#include "main/map/root_input.h"
#include "main/root.h"
#include "main/scene_host.h"
#include "main/session/login_binding.h"
#include "map/bindings_tab.h"
#include "map/keymap.h"
#include "map/soft_keyboard.h"
#include "map/touch_input.h"
#include "map/touch_strip.h"
#include "net/transport.h"
#include "tests/support/transport_fake.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The client's window as main() builds it, on a quiet scripted link.
struct Client {
    QMainWindow window;
    Transport::Fake* fake = nullptr;
    std::unique_ptr<SceneHost> scene;

    explicit Client(const QStringList& args = {})
    {
        auto& loop = engine::FrameLoop::instance();
        loop.reset();
        loop.set_manual(true);
        window.resize(1280, 720);
        scene = std::make_unique<SceneHost>(&window, args + QStringList{"--server=127.0.0.1:9770"}, [this](Root& root) {
            bind_root(root);
            root.hooks.hud = std::make_unique<LoginHud>();
            root.transport_factory = Transport::Fake::factory(fake);
        });
        window.show();
        scene->build();
        loop.advance(0.1);
    }
    ~Client()
    {
        scene.reset();
        engine::FrameLoop::instance().reset();
    }
    Root& root() const { return *scene->root(); }
    RootInput& input() const { return *dynamic_cast<RootInput*>(root().hooks.input.get()); }
    QWindow* handle() { return window.windowHandle(); }
};

}  // namespace

class KeyMapRootTest : public QObject {
    Q_OBJECT
    QTemporaryDir user_;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(user_.isValid());
        qputenv("CORVAN_USER_DATA", user_.path().toUtf8());
    }

    // Rebind in the running client; the binding works now and after a restart.
    void rebinding_survives_a_restart()
    {
        const QString file = user_.filePath("restart.cfg");
        {
            engine::Settings settings(file);
            engine::Settings::Use use(settings);
            Client c;
            QCOMPARE(Keymap::binding("follow"), QStringLiteral("Key:F"));
            const int seen = c.root().hooks.keymap->version();
            BindingsTab tab;
            tab.show();
            tab.now_ms = 0;
            tab.begin_capture("follow");
            tab.now_ms = 500;
            const QKeyEvent j(QEvent::KeyPress, Qt::Key_J, Qt::NoModifier);
            QCOMPARE(tab.feed(&j), QStringLiteral("bound"));
            QVERIFY(c.root().hooks.keymap->version() != seen);
            QCOMPARE(c.root().hooks.keymap->label("follow"), QStringLiteral("J"));
            QCOMPARE(Keymap::action_of(&j), QStringLiteral("follow"));
        }
        Keymap::reset_all();
        engine::Settings settings(file);
        engine::Settings::Use use(settings);
        Client again;
        QCOMPARE(Keymap::binding("follow"), QStringLiteral("Key:J"));
        QCOMPARE(again.root().hooks.keymap->label("layout_edit"), QString());
    }

    // Keys pressed in the window hold the map drag; Tab runs its action only while no control
    // holds the focus.
    void keys_in_the_window()
    {
        engine::Settings settings(user_.filePath("keys.cfg"));
        engine::Settings::Use use(settings);
        Client c;
        Keymap::set_binding("pan_drag", "Key:Space");
        QVERIFY(!c.root().hooks.keymap->drag_key_down());
        QTest::keyPress(c.handle(), Qt::Key_Space);
        QVERIFY(c.root().hooks.keymap->drag_key_down());
        QTest::keyRelease(c.handle(), Qt::Key_Space);
        QVERIFY(!c.root().hooks.keymap->drag_key_down());

        QStringList ran;
        c.input().run_key_action = [&](const QString& action, const QKeyEvent&) { ran << action; };
        if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
        QTest::keyClick(c.handle(), Qt::Key_Tab);
        QCOMPARE(ran, QStringList{"ship_next"});
        Keymap::capturing = true;
        QTest::keyClick(c.handle(), Qt::Key_Tab);
        Keymap::capturing = false;
        QCOMPARE(ran.size(), 1);
        Keymap::reset_all();
    }

    void touch_built_with_the_flag()
    {
        engine::Settings settings(user_.filePath("touch.cfg"));
        engine::Settings::Use use(settings);
        {
            Client desk;
            QVERIFY(!desk.input().has_touch());
            QVERIFY(!TouchInput::current());
        }
        Client c({"--touch"});
        QVERIFY(c.root().touch_built);
        QVERIFY(c.input().has_touch());
        QCOMPARE(TouchInput::current(), c.input().touch());
        TouchStrip* strip = c.input().strip();
        QVERIFY(strip);
        QVERIFY(strip->button("center")->toolTip().contains("(C)"));
        Keymap::set_binding("center", "Key:V");
        engine::FrameLoop::instance().advance(0.05);
        QVERIFY(strip->button("center")->toolTip().contains("(V)"));
        Keymap::reset_all();

        // A password field that takes the focus on a touch client hands the platform the
        // hidden, no-prediction hints.
        Platform::set_user_args(QStringList{"--touch"});
        auto* pass = new QLineEdit(&c.root());
        pass->setEchoMode(QLineEdit::Password);
        pass->show();
        QApplication::setActiveWindow(&c.window);
        pass->setFocus(Qt::MouseFocusReason);
        QVERIFY(pass->hasFocus());
        QVERIFY(pass->property(SoftKeyboard::META).toBool());
        QVERIFY(pass->inputMethodHints().testFlag(Qt::ImhHiddenText));
        QVERIFY(pass->inputMethodHints().testFlag(Qt::ImhNoPredictiveText));
        QVERIFY(SoftKeyboard::up);
        pass->clearFocus();
        QVERIFY(!SoftKeyboard::up);
        // A field that asks for the e-mail, number or web address keyboard gets it.
        const QList<std::pair<Qt::InputMethodHints, SoftKeyboard::Type>> kinds{
            {Qt::ImhEmailCharactersOnly, SoftKeyboard::Type::Email},
            {Qt::ImhDigitsOnly, SoftKeyboard::Type::Number},
            {Qt::ImhUrlCharactersOnly, SoftKeyboard::Type::Url},
            {Qt::ImhNone, SoftKeyboard::Type::Default}};
        for (const auto& [hints, type] : kinds) {
            auto* field = new QLineEdit(&c.root());
            field->setInputMethodHints(hints);
            field->show();
            field->setFocus(Qt::MouseFocusReason);
            QVERIFY(field->property(SoftKeyboard::META).toBool());
            QCOMPARE(field->property("soft_keyboard_type").toInt(), int(type));
            QCOMPARE(SoftKeyboard::type_of(field), type);
            field->clearFocus();
        }
        Platform::set_user_args(std::nullopt);
    }
};

QTEST_MAIN(KeyMapRootTest)
#include "key_map_root_test.moc"
