// The layout edit overlay: the refusals of begin, drag with the 4 px threshold and snapping,
// a blocked drag snapping back, scale and opacity bounds, Apply and its answer, Cancel.

#include "kit/tip_button.h"
#include "workspace/workspace_edit_overlay.h"

#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

using engine::Dict;

class WorkspaceEditOverlayTest : public QObject {
    Q_OBJECT

    QWidget layer_;
    const QRectF room_{0, 0, 1200, 800};
    const QRectF part_{200, 600, 300, 60};
    QRectF tools_;

    void start(WorkspaceEditOverlay& o, const QList<QRectF>& keepouts = {})
    {
        tools_ = QRectF(QPointF(700, 40), QSizeF(o.toolbar_minimum()).expandedTo(QSizeF(300, 150)));
        QVERIFY(o.begin("timeline", "Timeline", part_, 1.0, room_, keepouts, tools_));
    }

private Q_SLOTS:
    void initTestCase()
    {
        layer_.resize(1200, 800);
        layer_.show();
    }

    void begin_refusals_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QRectF>("original");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("opacity");
        QTest::addColumn<bool>("phone");
        QTest::newRow("no id") << "" << QRectF(200, 600, 300, 60) << 1.0 << 1.0 << false;
        QTest::newRow("outside the room") << "goal" << QRectF(1100, 600, 300, 60) << 1.0 << 1.0 << false;
        QTest::newRow("under the toolbar") << "goal" << QRectF(750, 60, 100, 40) << 1.0 << 1.0 << false;
        QTest::newRow("scale too small") << "goal" << QRectF(200, 600, 300, 60) << 0.8 << 1.0 << false;
        QTest::newRow("opacity too low") << "goal" << QRectF(200, 600, 300, 60) << 1.0 << 0.5 << false;
        QTest::newRow("phone profile") << "goal" << QRectF(200, 600, 300, 60) << 1.0 << 1.0 << true;
    }
    void begin_refusals()
    {
        QFETCH(QString, id);
        QFETCH(QRectF, original);
        QFETCH(double, scale);
        QFETCH(double, opacity);
        QFETCH(bool, phone);
        WorkspaceEditOverlay o(&layer_);
        const QRectF tools(QPointF(700, 40), QSizeF(o.toolbar_minimum()).expandedTo(QSizeF(300, 150)));
        QVERIFY(!o.begin(id, "Goal", original, scale, room_, {}, tools, 0.85, phone, opacity));
        QVERIFY(!o.isVisible());
    }

    void drag_and_apply()
    {
        WorkspaceEditOverlay o(&layer_);
        start(o);
        QVERIFY(o.isVisible());
        QVERIFY(!o.apply_button()->isEnabled());
        QSignalSpy asked(&o, &WorkspaceEditOverlay::apply_asked);
        // Under 4 px nothing is proposed.
        o.press_at(QPointF(210, 610));
        o.move_to(QPointF(212, 612), true);
        o.release_at(QPointF(212, 612));
        QCOMPARE(o.preview_rect(), part_);
        // A drag to 13 px from the left lands on the grid at 16; near the bottom it snaps flush.
        o.press_at(QPointF(210, 610));
        o.move_to(QPointF(23, 745), true);
        o.release_at(QPointF(23, 745));
        QCOMPARE(o.preview_rect(), QRectF(16, 740, 300, 60));
        QVERIFY(o.apply_button()->isEnabled());
        o.press_apply();
        QCOMPARE(asked.count(), 1);
        const Dict slot = asked[0][1].value<Dict>();
        QCOMPARE(slot.get_float("y"), 1.0);
        QCOMPARE(slot.get_bool("snap_cue"), true);
        QCOMPARE(slot.get_float("opacity"), 1.0);
        // A refusal keeps it open with the reason.
        o.finish_apply(false, "  ");
        QVERIFY(o.isVisible());
        QCOMPARE(o.status(), QStringLiteral("This layout does not fit."));
        o.press_apply();
        o.finish_apply(true);
        QVERIFY(!o.isVisible());
    }

    void blocked_drag_and_bounds()
    {
        WorkspaceEditOverlay o(&layer_);
        start(o, {QRectF(600, 500, 200, 200)});
        QSignalSpy cancelled(&o, &WorkspaceEditOverlay::cancel_asked);
        o.press_at(QPointF(210, 610));
        o.move_to(QPointF(650, 610), true);
        QVERIFY(!o.status().isEmpty());
        o.release_at(QPointF(650, 610));
        QCOMPARE(o.preview_rect(), part_);  // back to where the drag began
        // Scale is bounded at 115 %, and scaling into a keep-out restores the slider.
        o.set_scale_percent(140);
        QCOMPARE(o.preview_rect().width(), 345.0);
        // An arrow step moves two grid steps; one that would enter the keep-out is refused.
        o.nudge(1, 0);
        QCOMPARE(o.preview_rect().left(), 216.0);
        o.set_opacity_percent(50);
        QCOMPARE(o.opacity(), 0.85);
        // Moving with the button released cancels the gesture.
        const QRectF at = o.preview_rect();
        o.press_at(at.center());
        o.move_to(at.center() + QPointF(40, 0), false);
        QCOMPARE(o.preview_rect(), at);
        o.ask_cancel();
        QCOMPARE(cancelled.count(), 1);
        QVERIFY(!o.isVisible());
    }
};

QTEST_MAIN(WorkspaceEditOverlayTest)
#include "workspace_edit_overlay_test.moc"
