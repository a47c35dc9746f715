// Paired panes and the divider: the split geometry and its shares, touch stops, the pair state
// (configure, focus, maximize, swap) with its pane rooms, and the divider's drag, key steps,
// double-click and cancel on focus loss.

#include "workspace/workspace_divider.h"
#include "workspace/workspace_pair.h"
#include "workspace/workspace_split.h"

#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>

class WorkspacePairTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void split_widths_data()
    {
        QTest::addColumn<double>("share");
        QTest::addColumn<double>("main");
        QTest::addColumn<double>("side");
        QTest::newRow("even share meets the main minimum") << 0.5 << 530.0 << 446.0;
        QTest::newRow("0.54") << 0.54 << 530.0 << 446.0;
        QTest::newRow("0.55") << 0.55 << 536.0 << 440.0;
        QTest::newRow("all to main") << 1.0 << 536.0 << 440.0;
        QTest::newRow("not finite") << double(NAN) << 530.0 << 446.0;
    }
    void split_widths()
    {
        QFETCH(double, share);
        QFETCH(double, main);
        QFETCH(double, side);
        const auto s = WorkspaceSplit::arrange(QRectF(100, 50, 1000, 600), QSizeF(530, 440), true, share, false);
        QVERIFY(s.split);
        QCOMPARE(s.main.width(), main);
        QCOMPARE(s.side.width(), side);
        QCOMPARE(s.main.left(), 100.0);
        QCOMPARE(s.divider.left(), s.main.right());
        QCOMPARE(s.side.right(), 1100.0);
        QCOMPARE(s.grip.center().x(), s.divider.center().x());
    }

    void split_refuses_data()
    {
        QTest::addColumn<QRectF>("room");
        QTest::addColumn<QSizeF>("minima");
        QTest::addColumn<double>("scale");
        QTest::newRow("scaled view too narrow") << QRectF(0, 0, 1200, 600) << QSizeF(500, 440) << 0.8;
        QTest::newRow("zero minimum") << QRectF(0, 0, 2000, 600) << QSizeF(0, 440) << 1.0;
        QTest::newRow("no height") << QRectF(0, 0, 2000, 0) << QSizeF(400, 400) << 1.0;
    }
    void split_refuses()
    {
        QFETCH(QRectF, room);
        QFETCH(QSizeF, minima);
        QFETCH(double, scale);
        const auto s = WorkspaceSplit::arrange(room, minima, true, 0.5, false, scale);
        QVERIFY(!s.split);
        QCOMPARE(s.main, room);
        QVERIFY(s.divider.isEmpty());
        // With a view scale above 1 the readable width is the room's own.
        QVERIFY(WorkspaceSplit::arrange(QRectF(0, 0, 1200, 600), QSizeF(500, 440), true, 0.5, false, 1.5).split);
    }

    void touch_stops_data()
    {
        QTest::addColumn<double>("past_px");
        QTest::addColumn<bool>("snaps");
        QTest::newRow("9 px past a third snaps") << 9.0 << true;
        QTest::newRow("10 px past stays") << 10.0 << false;
    }
    void touch_stops()
    {
        QFETCH(double, past_px);
        QFETCH(bool, snaps);
        // 1044 px room with the 44 px touch divider: 1000 px to share.
        const QRectF room(0, 0, 1044, 600);
        const double x = 1000.0 / 3 + past_px + 22;
        const double share = WorkspaceSplit::dragged_share(room, QSizeF(300, 300), true, x, true);
        if (snaps) QCOMPARE(share, 1.0 / 3);
        else QVERIFY(std::abs(share - (1.0 / 3 + past_px / 1000)) < 1e-9);
        // The same pointer with the main pane on the right measures from the right edge.
        const double mirrored = WorkspaceSplit::dragged_share(room, QSizeF(300, 300), false, 1044 - x, true);
        if (snaps) QCOMPARE(mirrored, share);
    }

    void dragged_share_bounds()
    {
        const QRectF room(0, 0, 1044, 600);
        // A stop outside the minima is never snapped to: a third is below 400 / 1000.
        QCOMPARE(WorkspaceSplit::dragged_share(room, QSizeF(400, 300), true, 1000.0 / 3 + 22, true), 0.4);
        QCOMPARE(WorkspaceSplit::dragged_share(room, QSizeF(300, 300), true, double(INFINITY), false), 0.5);
        QCOMPARE(WorkspaceSplit::dragged_share(room, QSizeF(300, 300), true, 5000, true), 0.7);
    }

    void pair_state()
    {
        WorkspacePair p;
        QVERIFY(!p.configure("fitting", "fitting", false));
        QVERIFY(!p.configure("", "market", false));
        QVERIFY(p.configure("fitting", "market", false));
        QCOMPARE(p.focused_id, QString("fitting"));
        p.main_share = 0.6;
        QVERIFY(p.focus("market"));
        QVERIFY(p.toggle_maximize("market"));
        // The same pair on the other side keeps share, focus and the maximized pane.
        QVERIFY(p.configure("fitting", "market", true));
        QCOMPARE(p.main_share, 0.6);
        QCOMPARE(p.focused_id, QString("market"));
        QCOMPARE(p.maximized_id, QString("market"));
        // Focusing the other pane while one is maximized moves the maximized pane with it.
        QVERIFY(p.focus("fitting"));
        QCOMPARE(p.maximized_id, QString("fitting"));
        QVERIFY(!p.focus("journal"));
        QVERIFY(p.restore_pair());
        QVERIFY(!p.restore_pair());
        p.swap_sides();
        QVERIFY(!p.side_left);
        QCOMPARE(p.partner("market"), QString("fitting"));
        QCOMPARE(p.partner("journal"), QString());
        // Another pair starts afresh.
        QVERIFY(p.configure("industry", "market", false));
        QCOMPARE(p.main_share, 0.5);
        QCOMPARE(p.focused_id, QString("industry"));
        QVERIFY(p.maximized_id.isEmpty());
        p.clear();
        QVERIFY(!p.has_pair() && !p.contains("industry"));
    }

    void rooms_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QString>("maximized");
        QTest::addColumn<QStringList>("panes");
        QTest::addColumn<bool>("tabs");
        QTest::newRow("split") << 1200.0 << false << "" << QStringList({"fitting", "market"}) << false;
        QTest::newRow("too narrow: tabs") << 900.0 << false << "" << QStringList({"market"}) << true;
        QTest::newRow("maximized") << 1200.0 << false << "fitting" << QStringList({"fitting"}) << false;
        QTest::newRow("phone") << 1200.0 << true << "" << QStringList({"market"}) << false;
    }
    void rooms()
    {
        QFETCH(double, width);
        QFETCH(bool, phone);
        QFETCH(QString, maximized);
        QFETCH(QStringList, panes);
        QFETCH(bool, tabs);
        WorkspacePair p;
        p.configure("fitting", "market", true);
        p.focus("market");
        if (!maximized.isEmpty()) p.toggle_maximize(maximized);
        const QRectF room(76, 40, width, 600);
        const WorkspacePair::Rooms r = p.rooms(room, QSizeF(530, 440), false, phone);
        QStringList ids = r.panes.keys();
        ids.sort();
        QCOMPARE(ids, panes);
        QCOMPARE(r.tabs, tabs);
        QCOMPARE(r.divider.isEmpty(), panes.size() == 1);
        if (panes.size() == 2) QVERIFY(r.panes["market"].right() <= r.panes["fitting"].left());  // side on the left
        else QCOMPARE(r.panes.value(panes.first()), room);
        QVERIFY(WorkspacePair().rooms(room, QSizeF(530, 440), false, false).empty());
    }

    void divider_input()
    {
        QWidget parent;
        parent.resize(1200, 700);
        WorkspaceDivider d(&parent);
        parent.show();
        QSignalSpy preview(&d, &WorkspaceDivider::resize_preview);
        QSignalSpy commit(&d, &WorkspaceDivider::resize_committed);
        QSignalSpy cancel(&d, &WorkspaceDivider::resize_cancelled);
        QSignalSpy reset(&d, &WorkspaceDivider::reset_requested);
        d.place(QRectF(600, 40, 24, 600), QRectF(600, 40, 24, 600));
        QVERIFY(d.isVisible());
        // Pressed 4 px off the grip centre: the grab offset keeps the grip from jumping.
        QTest::mousePress(&d, Qt::LeftButton, {}, QPoint(8, 300));
        QTest::mouseMove(&d, QPoint(10, 300));
        QCOMPARE(preview.size(), 0);
        QTest::mouseMove(&d, QPoint(40, 300));
        QCOMPARE(preview.size(), 1);
        QCOMPARE(preview.last().at(0).toDouble(), 600.0 + 40 + 4);
        QTest::mouseRelease(&d, Qt::LeftButton, {}, QPoint(50, 300));
        QCOMPARE(commit.size(), 1);
        QCOMPARE(commit.last().at(0).toDouble(), 600.0 + 50 + 4);
        // A click without travel commits nothing.
        QTest::mouseClick(&d, Qt::LeftButton, {}, QPoint(12, 300));
        QCOMPARE(commit.size(), 1);
        // Keys step the grip centre by 16 px; Enter splits evenly.
        d.setFocus();
        QTest::keyClick(&d, Qt::Key_Left);
        QCOMPARE(commit.last().at(0).toDouble(), 612.0 - 16);
        QTest::keyClick(&d, Qt::Key_Right);
        QCOMPARE(commit.last().at(0).toDouble(), 612.0 + 16);
        QTest::keyClick(&d, Qt::Key_Return);
        QCOMPARE(reset.size(), 1);
        QTest::mouseDClick(&d, Qt::LeftButton, {}, QPoint(12, 300));
        QCOMPARE(reset.size(), 2);
        QCOMPARE(commit.size(), 3);
        // Losing the window during a drag cancels it once.
        QTest::mousePress(&d, Qt::LeftButton, {}, QPoint(12, 300));
        QTest::mouseMove(&d, QPoint(30, 300));
        QVERIFY(d.dragging());
        QEvent deactivate(QEvent::WindowDeactivate);
        QApplication::sendEvent(&d, &deactivate);
        QCOMPARE(cancel.size(), 1);
        QTest::mouseRelease(&d, Qt::LeftButton, {}, QPoint(30, 300));
        QCOMPARE(commit.size(), 3);
        // A grip outside the divider hides it.
        d.place(QRectF(600, 40, 24, 600), QRectF(700, 40, 24, 600));
        QVERIFY(!d.isVisible());
        QCOMPARE(cancel.size(), 1);
    }
};

QTEST_MAIN(WorkspacePairTest)
#include "workspace_pair_test.moc"
