// Dragging an attached panel by its top band, through a recording drive.
#include "engine/frame_loop.h"
#include "kit/kit_motion.h"
#include "kit/kit_sheet.h"
#include "kit/motion_drag.h"
#include "kit/panel_drag.h"
#include "kit/kit.h"

#include <QApplication>
#include <QMouseEvent>
#include <QtTest>

// A panel with its own close operation.
class ClosingPanel : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // Counts runs of hide_panel(), so a test can tell the panel's own close from a plain hide(),
    // which leaves the count at 0.
    int hides = 0;
    // Q_INVOKABLE lets Qt's meta-object system call this by name, without the caller knowing the
    // class.
    Q_INVOKABLE void hide_panel()
    {
        ++hides;
        hide();
    }
};

// A panel with only a closed signal.
class SignalPanel : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
Q_SIGNALS:
    // Nothing in the class emits this, so an emission that a spy counts comes from the code that
    // closes the panel.
    void closed();
};

// Records what the drag asks of the drive.
class RecordingDrive : public PanelDragDrive {
public:
    // Not owned: the panels in these tests are children of the window and die with it.
    QWidget* node = nullptr;
    bool moving = false;
    QRectF move_rect;
    double alpha_now = 1.0;
    QStringList calls;
    QWidget* panel() const override { return node; }
    bool workspace_running() const override { return moving; }
    QRectF workspace_rect() const override { return move_rect; }
    double panel_alpha() const override { return alpha_now; }
    // Clears the motion state inherited from the base as well as the workspace move. It leaves
    // rise, s0, icon and the trail alone, so a test that drags twice on one drive must not expect
    // those to be reset here.
    void rest() override
    {
        calls << "rest";
        moving = false;
        y = v = 0;
        drag = closing = fade_only = false;
        fade = -1;
        carry_k = 0;
    }
    // This and the next two only note the call. No frame steps the drive, so y and v keep the
    // values the drag gave them until rest() or another event changes them.
    void apply() override { calls << "apply"; }
    void join_hub() override { calls << "hub"; }
    void hand_over() override { calls << "hand_over"; }
};

namespace {

// Builds a left-button event at the panel's middle and hands it straight to the drag, past Qt's
// own delivery. local_y counts from the widget's top and may lie outside the panel. The recording
// drive never moves the widget, so a press at 10 and a move at 150 are 140 px of travel.
bool send(RecordingDrive& d, QEvent::Type type, double local_y, const QRectF& view)
{
    QWidget* p = d.node;
    const QPointF local(p->width() / 2.0, local_y);
    const QPointF global = QPointF(p->mapToGlobal(QPoint(0, 0))) + local;
    // Follows Qt's convention: buttons() is the state after the event, so a release no longer
    // holds the left button, and a move names no button as its cause.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, local, local, global, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                  Qt::NoModifier);
    return PanelDrag::handle(d, &e, view);
}

}  // namespace

// Each test gets a new window, while the frame loop is shared. Time passes for the drag when a
// test runs a frame, so the speeds below follow from the frame lengths.
class PanelDragTest : public QObject {
    Q_OBJECT

    QWidget* window = nullptr;
    // The window's area in global coordinates, the same space as the global positions that send()
    // puts in its events.
    QRectF view;

    // A panel with its own close, placed and shown in the window.
    ClosingPanel* shown_panel()
    {
        // The parent owns the panel, so tests never delete it. Its top at 120 in a view 720 high
        // leaves 600 px down to the bottom edge.
        auto* panel = new ClosingPanel(window);
        panel->setGeometry(100, 120, 600, 500);
        panel->show();
        return panel;
    }

private Q_SLOTS:
    void initTestCase() { engine::FrameLoop::instance().set_manual(true); }
    void init()
    {
        // Set again before each test because short_release_springs_back() leaves it on.
        Kit::reduce_motion = false;
        window = new QWidget();
        window->resize(1280, 720);
        window->show();
        view = QRectF(QPointF(window->mapToGlobal(QPoint(0, 0))), QSizeF(1280, 720));
    }
    void cleanup() { delete window; }

    // The band includes the top edge itself and still holds at 20 px. It has ended by 30 px, and
    // the exact limit between the two is left open.
    void band_data()
    {
        QTest::addColumn<double>("at");
        QTest::addColumn<bool>("starts");
        QTest::newRow("20 px below the top") << 20.0 << true;
        QTest::newRow("the top edge") << 0.0 << true;
        QTest::newRow("30 px below the top") << 30.0 << false;
    }
    void band()
    {
        QFETCH(double, at);
        QFETCH(bool, starts);
        ClosingPanel* panel = shown_panel();
        RecordingDrive d;
        d.node = panel;
        QCOMPARE(send(d, QEvent::MouseButtonPress, at, view), starts);
        QCOMPARE(d.drag, starts);
        // A refused press has no drag state to look at.
        if (!starts) return;
        // The rise is the distance from the panel's resting top to the bottom of the view, here
        // 720 - 120 = 600.
        QCOMPARE(d.rise, view.bottom() - PanelDrag::rest_rect(panel).top());
        QCOMPARE(d.carry_k, 0.0);
        QVERIFY(d.calls.contains("hub"));
        QCOMPARE(d.trail.size(), 1);
    }

    void closing_release_uses_the_panels_own_close()
    {
        ClosingPanel* panel = shown_panel();
        RecordingDrive d;
        d.node = panel;
        QVERIFY(send(d, QEvent::MouseButtonPress, 10, view));
        engine::FrameLoop::instance().run_frame(0.2);
        QVERIFY(send(d, QEvent::MouseMove, 10 + 20, view));
        engine::FrameLoop::instance().run_frame(0.1);
        QVERIFY(send(d, QEvent::MouseMove, 10 + 140, view));
        // Travel is measured from the press point, not from the panel's top: 150 - 10 = 140.
        QCOMPARE(d.y, 140.0);
        QVERIFY(send(d, QEvent::MouseButtonRelease, 10 + 140, view));
        QVERIFY(!d.drag);
        // The speed comes from the latest stretch of the drag: (140 - 20) px in 0.1 s is 1200
        // px/s. Averaged from the press it would be 140 / 0.3, about 467.
        QCOMPARE(d.v, 1200.0);
        QCOMPARE(panel->hides, 1);
        QVERIFY(panel->isHidden());
        QCOMPARE(d.calls.last(), QString("hand_over"));
    }

    void attached_panel_drags_on_its_motion_drive()
    {
        auto* panel = new ClosingPanel(window);
        panel->setGeometry(100, 120, 600, 500);
        KitMotion::attach(panel);
        QVERIFY(MotionDrag::hooked(panel));
        MotionDrag::hook(panel);  // a second hook does nothing
        panel->show();
        KitMotion::PanelRef drive = KitMotion::drive_of(panel);
        QVERIFY(drive);
        // Sends the event through QApplication, so it reaches the drag by way of the hook that
        // attach() installed and not by a direct call. The x of 300 is the middle of the 600 px
        // panel.
        auto at = [panel](QEvent::Type type, double local_y) {
            const QPointF local(300, local_y);
            const QPointF global = QPointF(panel->mapToGlobal(QPoint(0, 0))) + local;
            QMouseEvent e(type, local, local, global, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(panel, &e);
        };
        // A press 40 px down misses the band. It comes first, while no drag is running that could
        // hide a wrong start.
        at(QEvent::MouseButtonPress, 40);
        QVERIFY(!drive->drag);
        at(QEvent::MouseButtonPress, 10);
        QVERIFY(drive->drag);
        engine::FrameLoop::instance().run_frame(0.05);
        at(QEvent::MouseMove, 10 + 60);
        QCOMPARE(drive->y, 60.0);
        engine::FrameLoop::instance().run_frame(0.05);
        // Both stretches cover 60 px in 0.05 s, again 1200 px/s, fast enough to close although 120
        // px is a small part of the way down.
        at(QEvent::MouseMove, 10 + 120);
        at(QEvent::MouseButtonRelease, 10 + 120);
        QVERIFY(!drive->drag);
        QCOMPARE(panel->hides, 1);
        QVERIFY(panel->isHidden());
    }

    void panel_without_close_is_hidden_and_says_so()
    {
        auto* panel = new SignalPanel(window);
        panel->setGeometry(100, 120, 600, 500);
        panel->show();
        QSignalSpy closed(panel, &SignalPanel::closed);
        RecordingDrive d;
        d.node = panel;
        send(d, QEvent::MouseButtonPress, 10, view);
        engine::FrameLoop::instance().run_frame(0.1);
        send(d, QEvent::MouseMove, 10 + 300, view);
        send(d, QEvent::MouseButtonRelease, 10 + 300, view);
        // SignalPanel has no hide_panel(), so the drag must hide the widget itself and then raise
        // closed() once for whoever listens.
        QVERIFY(panel->isHidden());
        QCOMPARE(closed.count(), 1);
    }

    void short_release_springs_back()
    {
        ClosingPanel* panel = shown_panel();
        RecordingDrive d;
        d.node = panel;
        send(d, QEvent::MouseButtonPress, 10, view);
        engine::FrameLoop::instance().run_frame(0.2);
        send(d, QEvent::MouseMove, 10 + 220, view);
        engine::FrameLoop::instance().run_frame(0.1);
        // The pointer goes back up from 220 to 100 px of travel, so the release speed is (100 -
        // 220) / 0.1 = -1200 px/s. Upward speed at a short distance must not close the panel.
        send(d, QEvent::MouseMove, 10 + 100, view);
        // Cleared so that the comparison below sees just what the release asks for.
        d.calls.clear();
        send(d, QEvent::MouseButtonRelease, 10 + 100, view);
        QCOMPARE(panel->hides, 0);
        QCOMPARE(d.response, KitSheet::FLICK_RESPONSE);
        QCOMPARE(d.zeta, KitSheet::FLICK_DAMPING);
        QVERIFY(!d.closing);
        QCOMPARE(d.calls, QStringList{"hub"});

        // Under reduced motion the panel is back at its place at once.
        Kit::reduce_motion = true;
        // The spring was never stepped, so y is still 100 here. The second drag needs a clean
        // start.
        d.rest();
        QVERIFY(send(d, QEvent::MouseButtonPress, 10, view));
        engine::FrameLoop::instance().run_frame(0.2);
        send(d, QEvent::MouseMove, 10 + 50, view);
        d.calls.clear();
        send(d, QEvent::MouseButtonRelease, 10 + 50, view);
        // No "hub" here: the release asks for rest() alone and starts no spring.
        QCOMPARE(d.calls, QStringList{"rest"});
        QCOMPARE(d.y, 0.0);
    }

    void upward_drag_is_rubber()
    {
        ClosingPanel* panel = shown_panel();
        RecordingDrive d;
        d.node = panel;
        send(d, QEvent::MouseButtonPress, 10, view);
        send(d, QEvent::MouseMove, 10 - 100, view);
        // Upward travel is damped: 100 px of pointer moves the panel about half as far. The next
        // check shows that the damping grows with distance, as 5000 px still gives less than 500.
        QVERIFY(std::abs(d.y - (-49.55)) < 0.01);
        send(d, QEvent::MouseMove, 10 - 5000, view);
        QVERIFY(d.y > -500.0);
    }

    void grab_during_a_workspace_move_keeps_the_drawn_pose()
    {
        ClosingPanel* panel = shown_panel();
        const QRectF rest = PanelDrag::rest_rect(panel);
        RecordingDrive d;
        d.node = panel;
        d.moving = true;
        // The move draws the panel at 97 % size, 10 px lower, at alpha 0.5.
        d.move_rect = QRectF(rest.topLeft() + QPointF(9, 10), rest.size() * 0.97);
        d.alpha_now = 0.5;
        // 25 px below the resting top is 15 px below the top as drawn, since the move holds the
        // panel 10 px lower.
        QVERIFY(send(d, QEvent::MouseButtonPress, 10 + 15, view));
        // rest() ends the move, so the drawn rectangle and alpha have to be carried over into the
        // drag's own state, or the panel would jump under the pointer.
        QVERIFY(d.calls.startsWith("rest"));
        QVERIFY(d.calls.contains("apply"));
        // The fade resumes where the move's alpha was: 1 - (1 - t)^4 = 0.5.
        const double t = d.fade / Kit::QUICK;
        QVERIFY(std::abs((1.0 - std::pow(1.0 - t, 4.0)) - 0.5) < 1e-9);
        // The drawn pose is kept: the scale becomes a carry that decays.
        QCOMPARE(d.carry_k, 1.0);
        QVERIFY(std::abs(d.carry_s - 0.97) < 1e-9);
        const QPointF drawn_at = d.move_rect.topLeft() - rest.topLeft();
        // Scaling about the pivot shifts the top left corner by pivot * (1 - scale), here 3 % of
        // the pivot's coordinates. Together with the offset this must give the drawn shift of (9,
        // 10).
        const QPointF pose = d.vis_offset() + (d.pivot) * (1.0 - d.vis_scale());
        QVERIFY(std::abs(pose.x() - drawn_at.x()) < 1e-6);
        QVERIFY(std::abs(pose.y() - drawn_at.y()) < 1e-6);
        // The grab must leave no icon source and no start scale behind, so that the carry alone
        // accounts for the 0.97.
        QVERIFY(d.icon.isNull());
        QCOMPARE(d.s0, 1.0);
    }
};

// The Q_OBJECT classes are declared in this .cpp, so moc's output has to be included after them.
QTEST_MAIN(PanelDragTest)
#include "test_panel_drag.moc"
