// Panel motion and workspace motion: same-frame rules, press sources, still forms and what the
// player hears, with a recording sound node.

#include "engine/frame_loop.h"
#include "engine/node.h"
#include "kit/kit_ghost.h"
#include "kit/kit_motion.h"
#include "kit/platform.h"
#include "kit/sound_sink.h"
#include "kit/kit.h"

#include <QtTest>

namespace {

// Being a QObject lets it join a node group, where the kit's sounds can reach it. Both kinds of
// call go into one list, so the order between them can be checked too.
class RecordingSink : public QObject, public SoundSink {
public:
    QStringList heard;
    void ui(const QString& kind) override { heard << "ui:" + kind; }
    // The answer matters to the caller: for "back", "pin" and "park" it is true and the tests
    // expect no "ui:" sound beside it. For "open" it is false and the plain "ui:open" is expected
    // to follow.
    bool workspace_ui(const QString& action) override
    {
        heard << "ws:" + action;
        return action == "back" || action == "pin" || action == "park";
    }
};

}  // namespace

// The sink and the frame loop live through the whole run, while the window and the motion state
// are new for each test. Tests therefore clear the sink themselves before the step they want to
// hear.
class TestPanels : public QObject {
    Q_OBJECT

private:
    QWidget* window_ = nullptr;
    RecordingSink sink_;
    engine::FrameLoop& loop() { return engine::FrameLoop::instance(); }

    // Makes a hidden child of the window, in window coordinates. Hiding it explicitly leaves the
    // first show() to the test, after the panel has been attached.
    QWidget* panel(const QRect& at)
    {
        auto* p = new QWidget(window_);
        p->setGeometry(at);
        p->hide();
        return p;
    }
    // One step of 1/60 s. Closing is decided on the frame after hide(), so tests run this before
    // they look for a close sound or a ghost.
    void frame() { loop().run_frame(1.0 / 60); }
    // A widget passed to deleteLater() stays among its parent's children until the event loop
    // handles the request. The tests do not return to that loop in between, so a finished ghost
    // would still be counted without this.
    void flush_deletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // Finds ghosts by object name among the window's descendants. The pointers are borrowed and
    // dangle once flush_deletes() removes the ghosts.
    QList<KitGhost*> ghosts(const QString& name)
    {
        QList<KitGhost*> out;
        for (KitGhost* g : window_->findChildren<KitGhost*>(name)) out << g;
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        loop().set_manual(true);
        // Lets motion run even where the tests have no real screen. cleanupTestCase() takes the
        // override away again.
        Platform::set_headless_override(false);
        Platform::set_user_args(QStringList{});
        engine::Groups::add(&sink_, "sfx");
    }
    void init()
    {
        window_ = new QWidget();
        window_->resize(1280, 720);
        window_->show();
        // The kit gets this test's window before the motion state is reset, so nothing refers to
        // the window of the test before.
        Kit::set_tree(window_);
        KitMotion::_reset();
        Kit::reduce_motion = false;
        sink_.heard.clear();
    }
    void cleanup()
    {
        // Motion state goes before the window, because drives and ghosts refer to widgets that the
        // delete destroys.
        KitMotion::_reset();
        Kit::set_tree(nullptr);
        delete window_;
        window_ = nullptr;
        // Restored here and not in the tests, since QtTest runs cleanup() even after a failed
        // check has left a test early.
        Platform::set_user_args(QStringList{});
        Kit::reduce_motion = false;
        frame();
    }
    void cleanupTestCase() { Platform::set_headless_override(std::nullopt); }

    void opens_and_leaves_a_ghost()
    {
        QWidget* a = panel(QRect(300, 60, 600, 500));
        KitMotion::attach(a);
        a->show();
        // The open sound is heard within show() itself, without a frame in between, unlike the
        // close sound further down.
        QCOMPARE(sink_.heard, QStringList{"ui:open"});
        QVERIFY(KitMotion::hub()->drives.contains(KitMotion::drive_of(a)));
        // The panel keeps its geometry while its picture moves.
        QCOMPARE(a->geometry(), QRect(300, 60, 600, 500));
        QVERIFY(a->graphicsEffect());
        QList<KitGhost*> stand_in = ghosts("MotionStandIn");
        QCOMPARE(stand_in.size(), 1);
        QVERIFY(!stand_in.first()->picture().isNull());
        const double start_offset = stand_in.first()->offset().y();
        QVERIFY(start_offset > 100);
        loop().advance(0.1);
        QVERIFY(stand_in.first()->offset().y() < start_offset);
        // A control inside the moving panel is found where it is drawn.
        auto* inner = new QWidget(a);
        inner->setGeometry(0, 0, 10, 10);
        inner->show();
        // The inner widget sits at the panel's own corner, so its drawn top must equal the panel's
        // drawn top.
        QCOMPARE(KitMotion::visual_source(inner).y(),
                 KitMotion::drive_of(a)->visual_rect(QRectF(300, 60, 600, 500)).y());
        QVERIFY(KitMotion::visual_source(inner).y() > 60);
        // Two seconds are ample for the opening to settle. A settled drive leaves the hub, so it
        // costs nothing per frame.
        loop().advance(2.0);
        QVERIFY(!KitMotion::hub()->drives.contains(KitMotion::drive_of(a)));
        QVERIFY(!a->graphicsEffect());
        flush_deletes();
        QCOMPARE(ghosts("MotionStandIn").size(), 0);
        // At rest the source is the plain window position again: 300 + 0 and 60 + 0.
        QCOMPARE(KitMotion::visual_source(inner), QRectF(300, 60, 10, 10));

        sink_.heard.clear();
        a->hide();
        // hide() alone neither plays nor leaves anything yet. The next frame finds the panel still
        // hidden and makes the sound and the ghost.
        frame();
        QCOMPARE(sink_.heard, QStringList{"ui:close"});
        QCOMPARE(ghosts("SheetGhost").size(), 1);
        loop().advance(2.0);
        flush_deletes();
        QCOMPARE(ghosts("SheetGhost").size(), 0);
    }

    // One 30 s frame after a stall moves the opening on; it neither freezes nor jumps past rest.
    void long_frame_does_not_freeze()
    {
        QWidget* a = panel(QRect(300, 60, 600, 500));
        KitMotion::attach(a);
        a->show();
        const KitMotion::PanelRef d = KitMotion::drive_of(a);
        const double start = d->y;
        loop().run_frame(30.0);
        // A spring stepped by 30 s in one go can blow up to infinity or NaN, so this is checked
        // first. The two checks after it bound y between its start and 1 px past rest.
        QVERIFY(std::isfinite(d->y));
        QVERIFY(d->y < start);
        QVERIFY(d->y > -1.0);
        loop().advance(2.0);
        QVERIFY(!KitMotion::hub()->drives.contains(d));
    }

    void hidden_and_shown_in_one_frame()
    {
        QWidget* a = panel(QRect(300, 60, 600, 500));
        KitMotion::attach(a);
        a->show();
        loop().advance(1.0);
        sink_.heard.clear();
        // By the time the frame looks, the panel is visible again, so the pair counts as no
        // change: no sound, no ghost.
        a->hide();
        a->show();
        frame();
        QVERIFY(sink_.heard.isEmpty());
        QCOMPARE(ghosts("SheetGhost").size(), 0);
    }

    // A panel hidden and shown again after a short gap is taken as rebuilt, not reopened. The
    // limit lies somewhere between 30 and 80 ms.
    void rebuild_window_data()
    {
        QTest::addColumn<double>("gap");
        QTest::addColumn<bool>("opens");
        QTest::newRow("30 ms") << 0.03 << false;
        QTest::newRow("80 ms") << 0.08 << true;
    }
    void rebuild_window()
    {
        QFETCH(double, gap);
        QFETCH(bool, opens);
        QWidget* a = panel(QRect(300, 60, 600, 500));
        KitMotion::attach(a);
        a->show();
        loop().advance(1.0);
        a->hide();
        loop().advance(gap, gap);
        // After 80 ms the close may already have been heard, so the list is emptied to leave just
        // what show() adds.
        sink_.heard.clear();
        a->show();
        QCOMPARE(sink_.heard.contains("ui:open"), opens);
        QCOMPARE(KitMotion::hub()->drives.contains(KitMotion::drive_of(a)), opens);
    }

    void replaced_in_one_frame()
    {
        QWidget* a = panel(QRect(300, 60, 600, 500));
        QWidget* b = panel(QRect(300, 60, 600, 500));
        KitMotion::attach(a);
        KitMotion::attach(b);
        a->show();
        loop().advance(1.0);
        sink_.heard.clear();
        a->hide();
        b->show();
        frame();
        // The second panel takes the first one's place within the frame, so the first gets neither
        // a close sound nor a ghost.
        QCOMPARE(sink_.heard, QStringList{"ui:open"});
        QCOMPARE(ghosts("SheetGhost").size(), 0);
    }

    // A noted press explains an opening for a limited time, which ends between 1.4 and 1.6 s. A
    // later press elsewhere ends it at once.
    void press_source_data()
    {
        QTest::addColumn<double>("wait");
        QTest::addColumn<bool>("other_press");
        QTest::addColumn<bool>("from_button");
        QTest::newRow("1.4 s") << 1.4 << false << true;
        QTest::newRow("1.6 s") << 1.6 << false << false;
        QTest::newRow("another press") << 0.2 << true << false;
    }
    void press_source()
    {
        QFETCH(double, wait);
        QFETCH(bool, other_press);
        QFETCH(bool, from_button);
        auto* button = new QWidget(window_);
        button->setGeometry(20, 600, 80, 40);
        button->show();
        QWidget* a = panel(QRect(300, 60, 600, 500));
        KitMotion::attach(a);
        KitMotion::note_press(button);
        loop().advance(wait, 0.1);
        // This press goes through Qt and not through note_press(), at a point outside the button,
        // so the motion code has to notice it by itself.
        if (other_press) QTest::mousePress(window_, Qt::LeftButton, {}, QPoint(5, 5));
        a->show();
        const KitMotion::PanelRef d = KitMotion::drive_of(a);
        // With a source the panel grows from ICON_SCALE out of the button's rectangle. Without one
        // it keeps full size and comes from straight below, by its rise.
        QCOMPARE(d->s0, from_button ? KitMotion::ICON_SCALE : 1.0);
        if (!from_button) QCOMPARE(d->from, QPointF(0, d->rise));
        if (from_button) QCOMPARE(d->icon, QRectF(20, 600, 80, 40));
    }

    void source_inside_the_panel_is_no_source()
    {
        QWidget* a = panel(QRect(300, 60, 600, 500));
        auto* inner = new QWidget(a);
        inner->setGeometry(10, 10, 50, 20);
        KitMotion::attach(a);
        a->show();
        loop().advance(1.0);
        a->hide();
        // Longer than the 80 ms that already counts as a real opening, so the next show() does
        // choose a source. A child of the panel must not be chosen, as it moves with the panel.
        loop().advance(0.2);
        KitMotion::note_press(inner);
        a->show();
        QCOMPARE(KitMotion::drive_of(a)->s0, 1.0);
    }

    void still_forms()
    {
        QWidget* a = panel(QRect(300, 60, 600, 500));
        KitMotion::attach(a);
        Kit::reduce_motion = true;
        a->show();
        // Reduced motion still has a drive, but one that fades with no travel. The self-test run
        // further down has no drive and no effect at all.
        QVERIFY(KitMotion::drive_of(a)->fade_only);
        QCOMPARE(KitMotion::drive_of(a)->y, 0.0);
        loop().advance(1.0);
        a->hide();
        loop().advance(0.2);
        Kit::reduce_motion = false;
        Platform::set_user_args(QStringList{"--self-test"});
        a->show();
        QVERIFY(!KitMotion::hub()->drives.contains(KitMotion::drive_of(a)));
        QVERIFY(!a->graphicsEffect());
        bool done = false;
        // Without motion no flight widget is made, yet the callback runs before fly() returns, so
        // a caller that waits for it is not left hanging.
        QCOMPARE(KitMotion::fly(QPixmap(10, 10), QRectF(0, 0, 10, 10), QRectF(50, 50, 10, 10), 0.3,
                                [&done] { done = true; }),
                 nullptr);
        QVERIFY(done);
    }

    // Under reduced motion a panel fades in at rest within 0.18 s and its ghost fades in place.
    void reduced_motion_fades_in_place()
    {
        QWidget* a = panel(QRect(300, 60, 600, 500));
        KitMotion::attach(a);
        Kit::reduce_motion = true;
        a->show();
        const KitMotion::PanelRef d = KitMotion::drive_of(a);
        QVERIFY(d->alpha() < 0.5);
        // Half of the 0.18 s, so the alpha must lie strictly between its ends. The next step
        // brings the total to 0.21 s, past the end of the fade.
        loop().advance(0.09);
        QCOMPARE(d->y, 0.0);
        QVERIFY(d->alpha() > 0.0 && d->alpha() < 1.0);
        loop().advance(0.12);
        QVERIFY(!KitMotion::hub()->drives.contains(d));
        a->hide();
        frame();
        const QList<KitGhost*> left = ghosts("SheetGhost");
        QCOMPARE(left.size(), 1);
        const double first = left.first()->alpha();
        loop().advance(0.09);
        // The ghost may lose alpha but must not slide or shrink, which would be the very movement
        // the setting turns off.
        QCOMPARE(left.first()->offset(), QPointF());
        QCOMPARE(left.first()->scale(), 1.0);
        QVERIFY(left.first()->alpha() < first);
        loop().advance(0.2);
        flush_deletes();
        QCOMPARE(ghosts("SheetGhost").size(), 0);
    }

    void capture_bounds()
    {
        // One pixel of width is too little for a picture, whatever the height.
        QVERIFY(!KitMotion::capture(QRectF(10, 10, 1, 50)).valid());
        const KitMotion::Shot part = KitMotion::capture(QRectF(1200, 700, 200, 100));
        QVERIFY(part.valid());
        // The shot is cut to the window: 1280 - 1200 = 80 wide and 720 - 700 = 20 high, and the
        // rect reports the cut size.
        QCOMPARE(part.rect, QRectF(1200, 700, 80, 20));
    }

    // The first column picks the branch in the test below, and the second lists the sounds in the
    // order they must come.
    void what_the_player_hears_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QStringList>("heard");
        QTest::newRow("opens, no intent") << "open" << QStringList{"ws:open", "ui:open"};
        QTest::newRow("step back reaches its screen") << "back" << QStringList{"ws:back"};
        QTest::newRow("pin reaches its screen") << "pin" << QStringList{"ws:pin"};
        QTest::newRow("closes, nothing in its place") << "close" << QStringList{"ws:close", "ui:close"};
        // The order is deliberate: the new panel is heard opening while the callback runs, and the
        // player's close is reported after it.
        QTest::newRow("player closes, another in front") << "close_swap_player"
                                                         << QStringList{"ws:open", "ui:open", "ws:close"};
        QTest::newRow("closes, another in front") << "close_swap" << QStringList{"ws:open", "ui:open"};
        QTest::newRow("parked") << "park" << QStringList{"ws:park"};
        QTest::newRow("passive run") << "passive" << QStringList{};
        QTest::newRow("scheduled before a reset") << "reset" << QStringList{};
    }
    void what_the_player_hears()
    {
        QFETCH(QString, event);
        QFETCH(QStringList, heard);
        QWidget* a = panel(QRect(300, 60, 600, 500));
        QWidget* b = panel(QRect(300, 60, 600, 500));
        KitMotion::workspace_attach(a);
        KitMotion::workspace_attach(b);
        QVERIFY(KitMotion::workspace_enabled(a));
        // The other events start from an open panel, so it is shown and given time to settle. Its
        // opening sounds are cleared before the event.
        if (event != "open" && event != "back" && event != "pin") {
            a->show();
            loop().advance(0.5);
        }
        sink_.heard.clear();
        if (event == "open") {
            a->show();
        } else if (event == "back" || event == "pin") {
            // The intent holds the sound back until the step is known to have succeeded. Neither
            // show() nor finish_workspace_open() may play it.
            KitMotion::Intent intent = KitMotion::workspace_audio_intent(event);
            KitMotion::prepare_workspace_open(a, nullptr, event == "back", QRectF(), false, intent);
            a->show();
            KitMotion::finish_workspace_open(a);
            QVERIFY(sink_.heard.isEmpty());
            KitMotion::commit_workspace_audio(intent);
            // A second commit of the same intent must stay silent, as the expected list has a
            // single entry.
            KitMotion::commit_workspace_audio(intent);
        } else if (event == "close") {
            a->hide();
        } else if (event == "close_swap_player") {
            KitMotion::workspace_audio_close(a, [&] {
                a->hide();
                b->show();
            });
        } else if (event == "close_swap") {
            a->hide();
            b->show();
        } else if (event == "park") {
            // Has to come before hide(), which would otherwise be taken as an ordinary close.
            KitMotion::prepare_workspace_park(a, QRectF(10, 650, 60, 40));
            a->hide();
        } else if (event == "passive") {
            KitMotion::workspace_audio_passive([&] {
                a->hide();
                b->show();
            });
        } else if (event == "reset") {
            a->hide();
            // The hide has scheduled a close for the coming frame, and the reset must drop it
            // before that frame runs.
            KitMotion::workspace_reset();
        }
        frame();
        QCOMPARE(sink_.heard, heard);
    }

    void workspace_ghosts()
    {
        QWidget* a = panel(QRect(300, 60, 600, 500));
        KitMotion::workspace_attach(a);
        a->show();
        loop().advance(0.5);
        a->hide();
        frame();
        QCOMPARE(ghosts("WorkspaceSheetGhost").size(), 1);
        // Showing it again takes over from the ghost's pose and drops the ghost.
        a->show();
        flush_deletes();
        QCOMPARE(ghosts("WorkspaceSheetGhost").size(), 0);
        // The panel goes on from where the ghost was, so the move must be running and not already
        // at its end.
        QVERIFY(KitMotion::workspace_of(a)->running);
        loop().advance(0.5);
        QCOMPARE(KitMotion::workspace_progress(a), 1.0);

        // A park flies to the tray slot.
        KitMotion::prepare_workspace_park(a, QRectF(10, 650, 60, 40));
        a->hide();
        frame();
        QCOMPARE(ghosts("WorkspaceParkGhost").size(), 1);
        // The panel is hidden by now, but its progress follows the park that the ghost is still
        // drawing.
        QVERIFY(KitMotion::workspace_progress(a) < 1.0);
        loop().advance(1.0);
        flush_deletes();
        QCOMPARE(ghosts("WorkspaceParkGhost").size(), 0);

        // A gate that says no hands the panel back to panel motion.
        QWidget* gated = panel(QRect(300, 60, 600, 500));
        KitMotion::workspace_attach(gated, [] { return false; });
        QVERIFY(!KitMotion::workspace_enabled(gated));
    }

    void one_panel_two_drives()
    {
        // With workspace motion on, the panel's workspace drive moves it and its spring stays still.
        bool workspace = true;
        QWidget* a = panel(QRect(300, 60, 600, 500));
        // The flag is captured by reference, and flipping it later changes which drive the next
        // show() uses. The gate is thus asked again and not just once when attaching.
        KitMotion::workspace_attach(a, [&workspace] { return workspace; });
        const QRectF rest = KitMotion::rest_rect(a);
        a->show();
        const KitMotion::PanelRef spring = KitMotion::drive_of(a);
        const KitMotion::WorkspaceRef move = KitMotion::workspace_of(a);
        QVERIFY(move->running);
        QVERIFY(KitMotion::hub()->drives.contains(move));
        // The two drives must not both be in the hub, or each would move the same panel in every
        // frame.
        QVERIFY(!KitMotion::hub()->drives.contains(spring));
        frame();
        QCOMPARE(KitMotion::pose_of(a), move->rect());
        QVERIFY(KitMotion::pose_of(a) != rest);
        loop().advance(0.5);
        QVERIFY(!move->running);
        QCOMPARE(KitMotion::pose_of(a), rest);
        a->hide();
        // Lets the closing ghost finish, so the next opening does not take over its pose.
        loop().advance(0.5);
        flush_deletes();

        // With it off, the same panel opens on its spring from the bottom of the view.
        workspace = false;
        loop().advance(0.1);
        a->show();
        QVERIFY(KitMotion::hub()->drives.contains(spring));
        QVERIFY(!move->running);
        QVERIFY(KitMotion::pose_of(a).y() > rest.y());
        QCOMPARE(KitMotion::pose_of(a), spring->visual_rect(rest));
        loop().advance(1.0);
        QCOMPARE(KitMotion::pose_of(a), rest);
    }

    void item_flight()
    {
        QWidget* a = panel(QRect(300, 60, 600, 500));
        KitMotion::workspace_attach(a);
        a->show();
        QPixmap pic(20, 20);
        pic.fill(Qt::red);
        // The call gives back the flying widget, or null when there is nothing to fly. The last
        // check gets null because its start rectangle is empty.
        QWidget* f = KitMotion::workspace_fly(a, pic, QRectF(10, 10, 20, 20), QRectF(400, 100, 40, 40), "ore");
        QVERIFY(f);
        QCOMPARE(f->objectName(), QString("WorkspaceItemGhost"));
        // The same key continues the flight with the same picture.
        QCOMPARE(KitMotion::workspace_fly(a, pic, QRectF(10, 10, 20, 20), QRectF(500, 100, 40, 40), "ore"), f);
        // An opening of another panel leaves the item flight alone.
        QWidget* b = panel(QRect(300, 60, 600, 500));
        KitMotion::attach(b);
        b->show();
        QVERIFY(KitMotion::_workspace_shared);
        // A flight belongs to the panel it was started for: cancelling for b leaves it running,
        // and cancelling for a ends it.
        KitMotion::cancel_workspace_fly(b);
        QVERIFY(KitMotion::_workspace_shared);
        KitMotion::cancel_workspace_fly(a);
        QVERIFY(!KitMotion::_workspace_shared);
        QCOMPARE(KitMotion::workspace_fly(a, pic, QRectF(), QRectF(1, 1, 2, 2)), nullptr);
    }
};

QTEST_MAIN(TestPanels)
#include "test_panels.moc"
