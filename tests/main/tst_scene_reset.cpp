// A scene reload through the scene host starts the state that lives with the scene afresh and
// keeps what lives for the run.

#include "art/balance_values.h"
#include "engine/frame_loop.h"
#include "engine/var.h"
#include "kit/kit.h"
#include "kit/kit_motion.h"
#include "kit/scene_jobs.h"
#include "login/intro_player.h"
#include "main/root.h"
#include "main/scene_host.h"

#include <QMainWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

// A piece of class-level state: how to move it off its default, and whether it is there.
struct Held {
    const char* name;
    // Moves the value off its default. The test checks that it did, because a row that changes
    // nothing would pass without proving anything.
    std::function<void()> set;
    // Reads the state without changing it. It is asked both before and after the reload.
    std::function<bool()> at_default;
};

// State that must be back at its default once the scene is reloaded. A new piece of class-level
// state that belongs to the scene gets a row here, and the test picks it up by itself.
const QList<Held>& scene_state()
{
    static const QList<Held> rows{
        {"motion press source",
         [] {
             // Static, so the recorded pointer does not dangle when the lambda returns. It is
             // created on the first call, when the application object already exists, as a QWidget
             // requires.
             static QWidget pressed;
             KitMotion::note_press(&pressed);
         },
         [] { return KitMotion::_source_at == -100000 && !KitMotion::_source; }},
        {"phone mode", [] { Kit::_phone_on = true; }, [] { return !Kit::_phone_on; }},
        {"shell state",
         [] {
             Kit::shell_top = 40.0;
             Kit::rail_w = 64.0;
             Kit::docked_workspace = true;
             Kit::dock_lifted = true;
         },
         [] { return Kit::shell_top == 0.0 && Kit::rail_w == 0.0 && !Kit::docked_workspace && !Kit::dock_lifted; }},
        {"held button", [] { Kit::held_button = 7; }, [] { return Kit::held_button == 0; }},
        {"server clock",
         [] { Kit::note_server_now(engine::Var(1.0e9), 0.1, false); },
         [] { return Kit::server_offset == 0.0 && Kit::trip_avg == -1.0; }},
        {"scene jobs", [] { SceneJobs::_ensure_pump(); }, [] { return !SceneJobs::pump(); }},
        {"balance block (added by the art library)",
         [] {
             // Any generation other than -1 and any value for x will do, as the default shows as
             // generation -1 and a lookup that falls back.
             BalanceValues::update(engine::Var(engine::Dict{{"gen", engine::Var(3)},
                                                            {"values", engine::Var(engine::Dict{{"x", engine::Var(2)}})}}));
         },
         [] { return BalanceValues::gen() == -1 && BalanceValues::num("x", -1.0) == -1.0; }},
    };
    return rows;
}

// State that must survive a reload. These rows expect at_default() to stay false.
const QList<Held>& run_state()
{
    static const QList<Held> rows{
        {"reduced motion", [] { Kit::reduce_motion = true; }, [] { return !Kit::reduce_motion; }},
        {"the intro played", [] { IntroPlayer::played = true; }, [] { return !IntroPlayer::played; }},
    };
    return rows;
}

}  // namespace

// Each row runs the same steps on its own window and scene host: build, change one value, reload,
// then see whether the value was reset or kept.
class TstSceneReset : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("CORVAN_USER_DATA", data_.path().toUtf8());
        engine::FrameLoop::instance().set_manual(true);
    }

    // The column holds an index, not the row itself, so Held needs no registration with Qt's meta
    // types. The flag tells which of the two lists it indexes.
    void a_reload_resets_the_scene_state_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("resets");
        for (int i = 0; i < scene_state().size(); ++i) QTest::newRow(scene_state()[i].name) << i << true;
        for (int i = 0; i < run_state().size(); ++i) QTest::newRow(run_state()[i].name) << i << false;
    }
    void a_reload_resets_the_scene_state()
    {
        QFETCH(int, row);
        QFETCH(bool, resets);
        const Held& held = resets ? scene_state()[row] : run_state()[row];
        QMainWindow window;
        SceneHost scene(&window, {}, {});
        QPointer<Root> first = scene.build();
        // Set after the first build, so that only the reload can be what puts the value back.
        held.set();
        QVERIFY(!held.at_default());
        scene.reload();
        // The reload is finished from the event loop and not inside reload(), so the test has to
        // wait for the count.
        QTRY_COMPARE(scene.reloads(), 1);
        // The QPointer clears itself when the old root is destroyed, which proves that it was not
        // just hidden.
        QVERIFY(!first);
        QVERIFY(scene.root());
        QCOMPARE(held.at_default(), resets);
        // A run-long value is this test's own to put back.
        Kit::reduce_motion = false;
        IntroPlayer::played = false;
    }

private:
    // A member, so the folder named in the environment exists for all rows and is removed with the
    // test object.
    QTemporaryDir data_;
};

QTEST_MAIN(TstSceneReset)
#include "tst_scene_reset.moc"
