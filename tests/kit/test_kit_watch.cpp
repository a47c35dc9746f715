// The kit's comfort switches, the slow-frame latch, the input watch and interface sounds.

#include "engine/build.h"
#include "engine/settings.h"
#include "engine/frame_loop.h"
#include "engine/node.h"
#include "kit/glass_layer.h"
#include "kit/kit_focus.h"
#include "kit/palette.h"
#include "kit/platform.h"
#include "kit/root_flags.h"
#include "kit/sound_sink.h"
#include "kit/surface_box.h"
#include "kit/kit.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A sound node that writes down what the kit asked of it.
class RecordingSound : public QObject, public SoundSink {
public:
    // Kinds are written down unfiltered, so the tests see exactly what reached the node.
    void ui(const QString& kind) override { heard << QStringLiteral("ui:") + kind; }
    bool workspace_ui(const QString& action) override
    {
        // Each request is noted before it is answered, so a refused action is in asked but not in
        // heard.
        asked << action;
        if (action == QLatin1String("snap") || action == QLatin1String("park")) {
            heard << QStringLiteral("ws:") + action;
            return true;
        }
        // False means the node has no sound of its own for the action, which is the kit's cue to
        // play the fallback, if one was given.
        return false;
    }
    QStringList heard;
    QStringList asked;
};

// Stands in for a root that reports a screenshot run.
class ShotFlags : public RootFlags {
public:
    bool shot() const override { return true; }
};

int g_fallback_lines = 0;
QString g_last_line;
// The handler that was in place before the tests; other messages are passed on to it, and it is
// put back at the end.
QtMessageHandler g_previous = nullptr;
void count_lines(QtMsgType type, const QMessageLogContext& ctx, const QString& msg)
{
    // Only the fixed start of the line is matched, as the frame time follows it. Matching lines
    // are counted and kept out of the log; the rest go on to the previous handler.
    if (msg.startsWith(QLatin1String("KIT glass: solid fallback, frames at "))) {
        ++g_fallback_lines;
        g_last_line = msg;
    } else if (g_previous) {
        g_previous(type, ctx, msg);
    }
}

// A shown control that holds a live glass layer.
QWidget* glass_control(QWidget* parent)
{
    auto* w = new QWidget(parent);
    w->setGeometry(10, 10, 120, 80);
    // Sets both the meta flag and the group membership, so the control counts as live glass
    // without a real glass layer being built.
    engine::meta::set(w, "kit_glass", true);
    engine::Groups::add(w, QStringLiteral("kit_glass"));
    w->show();
    return w;
}

}  // namespace

class TestKitWatch : public QObject {
    Q_OBJECT

private:
    // Holds settings.cfg for the whole run; init() deletes that file before each test.
    QTemporaryDir data_;
    std::unique_ptr<QWidget> window_;
    // Controls handed to the glass dropper since init(), in order of the calls.
    QList<QWidget*> dropped_;

    std::unique_ptr<engine::Settings> settings_;

    // Saves a level under the key the kit reads. It needs the settings object made in init(), and
    // matters only before the kit's first read of the level.
    void write_settings(const QString& level)
    {
        settings_->set_value("settings", "background_detail", engine::Var(level));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(data_.isValid());
        qputenv("CORVAN_USER_DATA", data_.path().toUtf8());
        g_previous = qInstallMessageHandler(count_lines);
        // Frames now come only from advance(), so the slow-frame tests count simulated seconds and
        // do not depend on the speed of the machine.
        engine::FrameLoop::instance().set_manual(true);
        // Replaces the real dropping of a glass layer with a note of which control was asked to
        // drop it.
        GlassLayer::set_dropper([this](QWidget* w) { dropped_ << w; });
    }

    void cleanupTestCase()
    {
        GlassLayer::set_dropper({});
        qInstallMessageHandler(g_previous);
    }

    void init()
    {
        // The kit keeps its state in statics, so a latched fallback or a level already read would
        // otherwise leak from one data row into the next.
        Kit::_reset_watch();
        engine::Groups::clear();
        Platform::set_headless_override(std::nullopt);
        // An empty list stands for a run without arguments; nullopt in cleanup() takes the
        // override away altogether.
        Platform::set_user_args(QStringList{});
        RootFlags::set_provider(nullptr);
        // The file has to go before the Settings object is built on its path, so that the object
        // starts with nothing saved.
        QFile::remove(data_.filePath("settings.cfg"));
        settings_ = std::make_unique<engine::Settings>(data_.filePath("settings.cfg"));
        engine::Settings::install(settings_.get());
        g_fallback_lines = 0;
        dropped_.clear();
        window_ = std::make_unique<QWidget>();
        window_->resize(320, 240);
        window_->show();
        // The latch looks for glass on screen, so the window must really be exposed before a test
        // starts.
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    void cleanup()
    {
        window_.reset();
        settings_.reset();
        Kit::_reset_watch();
        Platform::set_headless_override(std::nullopt);
        Platform::set_user_args(std::nullopt);
        RootFlags::set_provider(nullptr);
        // The sounds test may have switched to the older mix; the tests that follow expect the new
        // one.
        Pal::test_new_mix(true);
    }

    // ---- background detail ----

    void background_detail_data()
    {
        QTest::addColumn<QString>("saved");  // empty: no settings file
        QTest::addColumn<QString>("level");
        QTest::newRow("no settings file") << "" << "calm";
        QTest::newRow("saved full") << "full" << "full";
        QTest::newRow("saved off") << "off" << "off";
        QTest::newRow("saved unknown") << "medium" << "calm";
        // Levels are matched by exact case, so "Full" is as unknown as "medium" and both end as
        // "calm".
        QTest::newRow("saved other case") << "Full" << "calm";
    }

    void background_detail()
    {
        QFETCH(QString, saved);
        QFETCH(QString, level);
        // For the empty row nothing is written, so the level comes from the default.
        if (!saved.isEmpty()) write_settings(saved);
        QCOMPARE(Kit::background_detail(), level);
        // Read once: a later change of the file is not seen.
        write_settings(level == "off" ? "full" : "off");
        QCOMPARE(Kit::background_detail(), level);
        // Reading a level, even for the first time, is no change and leaves the epoch alone.
        QCOMPARE(Kit::background_epoch, 0);
    }

    void set_background_detail_counts_changes()
    {
        write_settings("off");
        // An unknown level is set as "calm". With "off" still in the file, the result also shows
        // that the setter wins over the saved value.
        Kit::set_background_detail("medium");
        QCOMPARE(Kit::background_detail(), QString("calm"));  // set before any read: the file is not read
        QCOMPARE(Kit::background_epoch, 1);
        Kit::set_background_detail("calm");
        // The level was already "calm", so the epoch stays at 1; it counts changes, not calls.
        QCOMPARE(Kit::background_epoch, 1);
        Kit::set_background_detail("full");
        Kit::set_background_detail("full");
        QCOMPARE(Kit::background_epoch, 2);
        QCOMPARE(Kit::background_detail(), QString("full"));
        Kit::set_background_detail("bright");
        QCOMPARE(Kit::background_detail(), QString("calm"));
        // From "full" to an unknown level is a real change to "calm", so the count goes 1, 2, 3.
        QCOMPARE(Kit::background_epoch, 3);
    }

    // ---- solid glass ----

    void reduced_transparency_turns_glass_solid()
    {
        QWidget* glass = glass_control(window_.get());
        // The epoch is compared relative to its value here, since only differences matter.
        const int epoch = SurfaceBox::epoch;
        Kit::set_reduce_transparency(true);
        QVERIFY(SurfaceBox::solid);
        QCOMPARE(SurfaceBox::epoch, epoch + 1);
        QCOMPARE(dropped_, QList<QWidget*>{glass});
        Kit::set_reduce_transparency(true);
        // Setting the same value again must not raise the epoch.
        QCOMPARE(SurfaceBox::epoch, epoch + 1);
        Kit::set_reduce_transparency(false);
        QVERIFY(!SurfaceBox::solid);
        QCOMPARE(SurfaceBox::epoch, epoch + 2);
        QCOMPARE(dropped_.size(), 1);  // turning glass back on drops nothing
    }

    // ---- slow-frame latch ----

    void slow_frames_data()
    {
        QTest::addColumn<double>("step");
        QTest::addColumn<bool>("glass_on_screen");
        QTest::addColumn<bool>("reduced");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<bool>("solid");
        // This row and the next bracket the time limit: slow frames must add up to more than 2.9 s
        // and at most 3.1 s before the glass turns solid.
        QTest::newRow("40 ms with glass, 3.1 s") << 0.040 << true << false << 3.1 << true;
        QTest::newRow("40 ms with glass, 2.9 s") << 0.040 << true << false << 2.9 << false;
        QTest::newRow("40 ms, no glass on screen") << 0.040 << false << false << 10.0 << false;
        QTest::newRow("30 ms is not slow") << 0.030 << true << false << 10.0 << false;
        // Fifty frames of 600 ms are far over the slow line, yet each is taken as a pause and left
        // out.
        QTest::newRow("600 ms frames are pauses") << 0.6 << true << false << 30.0 << false;
        QTest::newRow("reduced transparency counts nothing") << 0.040 << true << true << 10.0 << false;
    }

    void slow_frames()
    {
        QFETCH(double, step);
        QFETCH(bool, glass_on_screen);
        QFETCH(bool, reduced);
        QFETCH(double, seconds);
        QFETCH(bool, solid);
        // The watch does not run without a display, so the test claims one even on a headless
        // platform.
        Platform::set_headless_override(false);
        QWidget* glass = glass_control(window_.get());
        // The control stays in the glass group but is hidden, so this checks visibility and not
        // just membership.
        if (!glass_on_screen) glass->hide();
        Kit::set_reduce_transparency(reduced);
        Kit::watch_frames();
        // Plays frames of the given step until the seconds are used up; 3.1 s at 40 ms is about 77
        // frames.
        engine::FrameLoop::instance().advance(seconds, step);
        QCOMPARE(Kit::slow(), solid);
        QCOMPARE(g_fallback_lines, solid ? 1 : 0);
        // Reduced transparency makes the surfaces solid by itself. It has to be lifted first, so
        // that a solid surface afterwards could only come from the latch.
        if (reduced) {
            Kit::set_reduce_transparency(false);
            QVERIFY(!SurfaceBox::solid);
        } else {
            QCOMPARE(SurfaceBox::solid, solid);
        }
        if (solid) {
            // With equal frames the average is the frame time itself, hence 40 ms in the line.
            QCOMPARE(g_last_line, QString("KIT glass: solid fallback, frames at 40 ms"));
            QCOMPARE(dropped_, QList<QWidget*>{glass});
            // Latched for the run: more frames print nothing more.
            engine::FrameLoop::instance().advance(5.0, step);
            QCOMPARE(g_fallback_lines, 1);
        }
    }

    void one_long_frame_changes_nothing()
    {
        Platform::set_headless_override(false);
        glass_control(window_.get());
        // Feeds frames in directly, past the frame loop, so the average and the slow time can be
        // read after each one.
        Kit::_watch_frame(0.040, 1);
        const double avg = Kit::_frame_avg;
        const double slow = Kit::_slow_time;
        QVERIFY(slow > 0.0);
        Kit::_watch_frame(0.6, 2);
        QCOMPARE(Kit::_frame_avg, avg);
        QCOMPARE(Kit::_slow_time, slow);
        // Zero, negative and NaN times must be turned away before the average is updated. NaN
        // compares false with everything and, once mixed in, would stay in the average for good.
        Kit::_watch_frame(0.0, 3);
        Kit::_watch_frame(-1.0, 4);
        Kit::_watch_frame(std::nan(""), 5);
        QCOMPARE(Kit::_frame_avg, avg);
        QCOMPARE(Kit::_slow_time, slow);
    }

    void a_fast_frame_resets_the_slow_time()
    {
        glass_control(window_.get());
        Kit::_watch_frame(0.040, 1);
        QVERIFY(Kit::_slow_time > 0.0);
        // The average moves slowly: many fast frames pull it under the line.
        for (int i = 2; i < 200 && Kit::_frame_avg > Kit::SLOW_FRAME; ++i) Kit::_watch_frame(0.010, i);
        QVERIFY(Kit::_frame_avg <= Kit::SLOW_FRAME);
        // The slow time falls to zero at once and does not run down, so slow spells on either side
        // of a fast one are not added together.
        QCOMPARE(Kit::_slow_time, 0.0);
    }

    void fallback_outlasts_reduced_transparency()
    {
        Platform::set_headless_override(false);
        glass_control(window_.get());
        Kit::watch_frames();
        engine::FrameLoop::instance().advance(3.2, 0.040);
        QVERIFY(SurfaceBox::solid);
        // Solid glass has two causes, the setting and the latch. Switching the setting on and off
        // again must not clear the latch.
        Kit::set_reduce_transparency(true);
        Kit::set_reduce_transparency(false);
        QVERIFY(SurfaceBox::solid);
    }

    void no_watch_without_a_display()
    {
        Platform::set_headless_override(true);
        glass_control(window_.get());
        Kit::watch_frames();
        // Five seconds at 40 ms would be enough to latch with a display, so the false results
        // below come from the headless override.
        engine::FrameLoop::instance().advance(5.0, 0.040);
        QVERIFY(!Kit::slow());
        QVERIFY(!SurfaceBox::solid);
    }

    // ---- input watch ----

    void keys_show_the_ring_and_a_click_hides_it()
    {
        auto* a = new QLineEdit(window_.get());
        auto* b = new QLineEdit(window_.get());
        a->setGeometry(10, 10, 100, 24);
        b->setGeometry(10, 40, 100, 24);
        a->show();
        b->show();
        window_->activateWindow();
        a->setFocus();
        Kit::watch_input();
        // Giving focus from code does not count as keyboard use, so the ring starts hidden.
        QVERIFY(!KitFocus::keys);
        // Watching input also wires the hover light of fields, those there and those to come.
        QVERIFY(a->property("kit_field_hover").toBool());
        // Made after watch_input() to check that new fields are picked up without a second call.
        auto* later = new QLineEdit(window_.get());
        later->show();
        QVERIFY(later->property("kit_field_hover").toBool());

        QTest::keyClick(a, Qt::Key_A);
        QVERIFY(!KitFocus::keys);  // typing is not navigating
        QTest::keyClick(a, Qt::Key_Tab);
        QVERIFY(KitFocus::keys);
        QTest::mouseClick(b, Qt::LeftButton);
        QVERIFY(!KitFocus::keys);
        // Arrow keys count as navigation like Tab, even inside a text field.
        QTest::keyClick(b, Qt::Key_Down);
        QVERIFY(KitFocus::keys);
        QTest::mouseMove(a);  // a move is no press
        QVERIFY(KitFocus::keys);
        QTest::mouseClick(a, Qt::LeftButton);
        QVERIFY(!KitFocus::keys);
        // Mouse events alone must not be taken for touch.
        QVERIFY(!Kit::input_touch());
    }

    // ---- interface sounds ----

    void sounds_data()
    {
        QTest::addColumn<bool>("headless");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("shot");
        QTest::addColumn<bool>("new_mix");
        // An empty part after the last colon means no fallback was given.
        QTest::addColumn<QString>("call");  // "ui:kind" or "ws:action:fallback"
        QTest::addColumn<QStringList>("heard");

        const QStringList none;
        QTest::newRow("press") << false << none << false << true << "ui:press" << QStringList{"ui:press"};
        QTest::newRow("any kind goes to the node") << false << none << false << true << "ui:whoosh" << QStringList{"ui:whoosh"};
        QTest::newRow("no display: quiet") << true << none << false << true << "ui:press" << none;
        QTest::newRow("self-test: quiet") << false << QStringList{"--self-test"} << false << true << "ui:press"
                                          << (engine::dev_build() ? none : QStringList{"ui:press"});
        QTest::newRow("screenshot run: quiet") << false << none << true << true << "ui:toggle"
                                               << (engine::dev_build() ? none : QStringList{"ui:toggle"});
        // The recording node refuses "open", so the kit goes on to ui() with the fallback name.
        QTest::newRow("workspace open falls back") << false << none << false << true << "ws:open:open" << QStringList{"ui:open"};
        QTest::newRow("workspace snap plays its click") << false << none << false << true << "ws:snap:" << QStringList{"ws:snap"};
        QTest::newRow("workspace park, fallback unused") << false << none << false << true << "ws:park:close" << QStringList{"ws:park"};
        QTest::newRow("no own sound, no fallback") << false << none << false << true << "ws:close:" << none;
        // In the older mix the node is not asked about "snap", though it could play it; the
        // fallback is heard instead.
        QTest::newRow("older mix plays the fallback") << false << none << false << false << "ws:snap:toggle" << QStringList{"ui:toggle"};
        QTest::newRow("older mix, no fallback") << false << none << false << false << "ws:snap:" << none;
        QTest::newRow("workspace without a display") << true << none << false << true << "ws:snap:open" << none;
    }

    void sounds()
    {
        QFETCH(bool, headless);
        QFETCH(QStringList, args);
        QFETCH(bool, shot);
        QFETCH(bool, new_mix);
        QFETCH(QString, call);
        QFETCH(QStringList, heard);
        Platform::set_headless_override(headless);
        Platform::set_user_args(args);
        // Lives on the stack while the kit holds a plain pointer to it, so the provider is taken
        // away at the end. If a check fails and returns early, cleanup() does that.
        ShotFlags flags;
        if (shot) RootFlags::set_provider(&flags);
        Pal::test_new_mix(new_mix);
        RecordingSound sound;
        // The kit finds its sound node through this group, so joining it is all the wiring needed.
        engine::Groups::add(&sound, "sfx");

        // Empty parts are kept: "ws:snap:" gives "ws", "snap" and "", so parts[2] exists even
        // without a fallback.
        const QStringList parts = call.split(':');
        if (parts[0] == "ui") Kit::ui_sound(parts[1]);
        else Kit::workspace_sound(parts[1], parts[2]);
        QCOMPARE(sound.heard, heard);
        // Tells a node that was never asked from one that was asked and refused.
        if (!new_mix) QVERIFY(sound.asked.isEmpty());
        RootFlags::set_provider(nullptr);
    }

    void sound_node_is_found_and_let_go()
    {
        Platform::set_headless_override(false);
        // In the group but without the SoundSink interface. It stays first in the group for the
        // whole test, so the lookup must step over it each time.
        QObject not_a_sink;
        engine::Groups::add(&not_a_sink, "sfx");
        Kit::ui_sound("press");  // nothing that plays: silent

        auto first = std::make_unique<RecordingSound>();
        RecordingSound second;
        engine::Groups::add(first.get(), "sfx");
        engine::Groups::add(&second, "sfx");
        Kit::ui_sound("press");
        // Of two nodes that can play, the one that joined first is used, and only that one.
        QCOMPARE(first->heard, QStringList{"ui:press"});
        QVERIFY(second.heard.isEmpty());

        // A node that left the group is not used any more; the next one is found.
        engine::Groups::remove(first.get(), "sfx");
        Kit::ui_sound("open");
        QCOMPARE(first->heard, QStringList{"ui:press"});
        QCOMPARE(second.heard, QStringList{"ui:open"});

        // A freed node is let go.
        engine::Groups::remove(&second, "sfx");
        engine::Groups::add(first.get(), "sfx");
        Kit::ui_sound("close");
        // Freed while still in the group and right after use, so neither a remembered pointer nor
        // the group entry may be followed in the two calls below.
        first.reset();
        Kit::ui_sound("press");
        Kit::workspace_sound("snap", "open");
        // The second node left the group earlier, so its list must still hold only the one sound
        // from before.
        QCOMPARE(second.heard, QStringList{"ui:open"});
    }
};

QTEST_MAIN(TestKitWatch)
#include "test_kit_watch.moc"
