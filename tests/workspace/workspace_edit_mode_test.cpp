// The layout edit mode's parts: the room and keep-outs of each editable part and where its
// toolbar goes, placements snapped per part, the input gate that holds presses for the editor
// (on while the overlay shows, off otherwise), and painted parts that let the pointer through
// their surface while their hit areas take presses.

#include "workspace/workspace_edit_gate.h"
#include "workspace/workspace_edit_geometry.h"
#include "workspace/workspace_edit_overlay.h"
#include "workspace/workspace_edit_parts.h"
#include "workspace/workspace_painted_part.h"
#include "workspace/workspace_tracker_display.h"

#include <QPainter>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// The HUD of a 1600 x 900 view with a dock along the bottom.
const QRectF VIEW(0, 0, 1600, 900);
const QRectF DOCK(200, 840, 1200, 60);

QHash<QString, QRectF> hud()
{
    return {{"top_bar", QRectF(0, 0, 1600, 40)},     {"rail", QRectF(0, 40, 60, 300)},
            {"capsule", QRectF(600, 40, 400, 50)},   {"orders", QRectF(500, 760, 600, 60)},
            {"timeline", QRectF(400, 100, 800, 54)}, {"docked_sheet", QRectF(60, 200, 500, 400)}};
}

// Counts what reaches it: presses and wheel turns, and key presses.
struct Probe : QWidget {
    int presses = 0, keys = 0;
    using QWidget::QWidget;
    void mousePressEvent(QMouseEvent* e) override { ++presses, e->accept(); }
    void wheelEvent(QWheelEvent* e) override { ++presses, e->accept(); }
    void keyPressEvent(QKeyEvent* e) override { ++keys, e->accept(); }
};

// Watches the application ahead of everything installed before it (as the map's held-key
// watcher does): the key presses that arrive at a window.
struct WindowKeys : QObject {
    int seen = 0;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress && qobject_cast<QWindow*>(o)) ++seen;
        return false;
    }
};

}  // namespace

class WorkspaceEditModeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rooms_and_keepouts_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QRectF>("room");
        QTest::addColumn<QList<QRectF>>("keepouts");
        const QHash<QString, QRectF> h = hud();
        const auto grown = [&](const char* name) { return h.value(name).adjusted(-8, -8, 8, 8); };
        // The room stops 8 px over the dock; the part itself is never its own keep-out.
        QTest::newRow("orders") << "orders" << QRectF(8, 8, 1584, 824)
                                << QList<QRectF>{grown("top_bar"), grown("rail"), grown("capsule"), grown("timeline"),
                                                 grown("docked_sheet")};
        QTest::newRow("goal") << "goal" << QRectF(8, 8, 1584, 824)
                              << QList<QRectF>{grown("top_bar"), grown("rail"), grown("capsule"), grown("orders"),
                                               grown("timeline"), grown("docked_sheet")};
        QTest::newRow("timeline") << "timeline" << QRectF(8, 8, 1584, 824)
                                  << QList<QRectF>{grown("top_bar"), grown("rail"), grown("capsule"), grown("orders"),
                                                   grown("docked_sheet")};
        // The open screen takes the whole room down to the dock and keeps clear of the chrome only.
        QTest::newRow("open screen") << "docked_sheet" << QRectF(0, 0, 1600, 840)
                                     << QList<QRectF>{h.value("top_bar"), h.value("rail"), h.value("capsule")};
    }
    void rooms_and_keepouts()
    {
        QFETCH(QString, part);
        QFETCH(QRectF, room);
        QFETCH(QList<QRectF>, keepouts);
        QCOMPARE(WorkspaceEditParts::room(VIEW, DOCK, part), room);
        QCOMPARE(WorkspaceEditParts::keepouts(part, hud()), keepouts);
    }

    void room_edges()
    {
        // No dock: the inset all round; a dock above the view's foot never gives a negative room.
        QCOMPARE(WorkspaceEditParts::room(VIEW, QRectF(), "goal"), QRectF(8, 8, 1584, 884));
        QCOMPARE(WorkspaceEditParts::room(VIEW, QRectF(0, -20, 1600, 10), "goal").height(), 0.0);
        // Hidden or gone parts (empty rectangles) are no keep-outs.
        QHash<QString, QRectF> h{{"top_bar", QRectF(0, 0, 1600, 0)}, {"rail", QRectF()}};
        QVERIFY(WorkspaceEditParts::keepouts("goal", h).isEmpty());
    }

    void placement_per_part_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QPointF>("wanted");
        QTest::addColumn<QRectF>("placed");  // null: nothing fits
        QTest::addColumn<bool>("snapped");
        // Near the room's right edge: flush with it (the room ends 8 px in); the y on the
        // 8 px grid counted from the room's top.
        QTest::newRow("orders flush right") << "orders" << QSizeF(300, 60) << QPointF(1287, 500)
                                            << QRectF(1292, 504, 300, 60) << true;
        QTest::newRow("timeline flush right") << "timeline" << QSizeF(800, 54) << QPointF(789, 300)
                                              << QRectF(792, 304, 800, 54) << true;
        // The open screen's room has no inset: flush with the dock's top.
        QTest::newRow("open screen on the dock") << "docked_sheet" << QSizeF(500, 400) << QPointF(200, 437)
                                                 << QRectF(200, 440, 500, 400) << true;
        // The same place: clear for the open screen, inside the sheet's keep-out for the goal.
        QTest::newRow("open screen beside the rail") << "docked_sheet" << QSizeF(200, 50) << QPointF(100, 350)
                                                     << QRectF(104, 352, 200, 50) << true;
        QTest::newRow("goal over the open screen") << "goal" << QSizeF(200, 50) << QPointF(100, 350) << QRectF()
                                                   << false;
        // Over the command bar's edge: the timeline cannot sit there at all.
        QTest::newRow("timeline on the orders") << "timeline" << QSizeF(800, 54) << QPointF(400, 770) << QRectF()
                                                << false;
    }
    void placement_per_part()
    {
        QFETCH(QString, part);
        QFETCH(QSizeF, size);
        QFETCH(QPointF, wanted);
        QFETCH(QRectF, placed);
        QFETCH(bool, snapped);
        const QRectF room = WorkspaceEditParts::room(VIEW, DOCK, part);
        const QList<QRectF> keep = WorkspaceEditParts::keepouts(part, hud());
        const Dict p = WorkspaceEditGeometry::preview(room, size, wanted, 1.0, keep);
        if (placed.isNull()) {
            QVERIFY(p.empty());
            return;
        }
        const Dict r = p.get_dict("rect");
        QCOMPARE(QRectF(r.get_float("x"), r.get_float("y"), r.get_float("w"), r.get_float("h")), placed);
        QCOMPARE(p.get_bool("snapped"), snapped);
        // What is stored comes back to the same place, and is refused once that place is taken.
        QCOMPARE(WorkspaceEditGeometry::place(room, size, p.value("slot"), keep), placed);
        QVERIFY(WorkspaceEditGeometry::place(room, size, p.value("slot"), keep + QList<QRectF>{placed}).isNull());
    }

    void toolbar_place_data()
    {
        QTest::addColumn<QRectF>("target");
        QTest::addColumn<QList<QRectF>>("keepouts");
        QTest::addColumn<QRectF>("toolbar");
        const QRectF room(0, 0, 1000, 600);
        // The toolbar is 300 x 150.
        QTest::newRow("top-left") << QRectF(400, 400, 200, 50) << QList<QRectF>{} << QRectF(0, 0, 300, 150);
        QTest::newRow("target in the top-left") << QRectF(100, 100, 200, 50) << QList<QRectF>{}
                                                << QRectF(700, 0, 300, 150);
        // The target's 8 px margin counts: a target 4 px off the corner spot still blocks it.
        QTest::newRow("target near the corner") << QRectF(304, 10, 50, 50) << QList<QRectF>{}
                                                << QRectF(700, 0, 300, 150);
        QTest::newRow("top row taken") << QRectF(400, 400, 200, 50) << QList<QRectF>{QRectF(0, 0, 1000, 100)}
                                       << QRectF(0, 450, 300, 150);
        QTest::newRow("only the centre") << QRectF(450, 100, 100, 20)
                                         << QList<QRectF>{QRectF(0, 0, 1000, 60), QRectF(0, 500, 1000, 100)}
                                         << QRectF(350, 225, 300, 150);
        QTest::newRow("nowhere") << QRectF(400, 250, 200, 100)
                                 << QList<QRectF>{QRectF(0, 0, 1000, 60), QRectF(0, 500, 1000, 100)} << QRectF();
        // The open screen has no target: only the room and the keep-outs count.
        QTest::newRow("no target") << QRectF() << QList<QRectF>{} << QRectF(0, 0, 300, 150);
    }
    void toolbar_place()
    {
        QFETCH(QRectF, target);
        QFETCH(QList<QRectF>, keepouts);
        QFETCH(QRectF, toolbar);
        QCOMPARE(WorkspaceEditParts::toolbar(QRectF(0, 0, 1000, 600), QSizeF(300, 150), target, keepouts), toolbar);
    }

    void labels_and_lowest_scale()
    {
        QStringList labels;
        for (const QString& id : WorkspaceEditParts::ORDER) labels << WorkspaceEditParts::label(id);
        QCOMPARE(labels, (QStringList{"Orders", "Goal", "Timeline", "Open screen"}));
        QVERIFY(WorkspaceEditParts::label("trackers").isEmpty());
        // Touch-first platforms never shrink a part: a stored 90 % is not placed there.
        const QRectF room(0, 0, 400, 300);
        const Var slot(Dict{{"x", 0.0}, {"y", 0.0}, {"scale", 0.9}});
        QVERIFY(WorkspaceEditGeometry::place(room, QSizeF(100, 100), slot, {}, WorkspaceEditParts::lowest_scale(true))
                    .isNull());
        QCOMPARE(WorkspaceEditGeometry::place(room, QSizeF(100, 100), slot, {}, WorkspaceEditParts::lowest_scale(false)),
                 QRectF(0, 0, 90, 90));
    }

    void input_gate_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::newRow("editing") << true;
        QTest::newRow("not editing") << false;
    }
    void input_gate()
    {
        QFETCH(bool, editing);
        QWidget window;
        window.resize(1000, 700);
        auto* map = new Probe(&window);
        map->setGeometry(0, 0, 1000, 700);
        map->setFocusPolicy(Qt::StrongFocus);
        auto* layer = new QWidget(&window);
        layer->setGeometry(0, 0, 1000, 700);
        layer->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* overlay = new WorkspaceEditOverlay(&window);
        WindowKeys watcher;
        qApp->installEventFilter(&watcher);
        WorkspaceEditGate gate(overlay, [map](const QObject* o) { return o == map; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        const QRectF room(8, 8, 984, 684), part(104, 504, 300, 60);
        if (editing) {
            QVERIFY(overlay->begin("timeline", "Timeline", part, 1.0, room, {}, QRectF(QPointF(600, 8),
                                   QSizeF(overlay->toolbar_minimum())), 0.85, false, 1.0));
            gate.arm();
            QVERIFY(gate.holding());
        } else {
            map->setFocus();
            gate.arm();
            QVERIFY(!gate.holding());
        }
        QTest::keyClick(window.windowHandle(), Qt::Key_Right);
        // The edge the overlay leaves free: a press there falls on the map.
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(3, 3));
        if (editing) {
            // The arrow moved the preview (two grid steps) and nothing watching the window saw it.
            QCOMPARE(overlay->preview_rect().topLeft(), QPointF(120, 504));
            QCOMPARE(watcher.seen, 0);
            QCOMPARE(map->presses, 0);
            QCOMPARE(map->keys, 0);
            // Escape cancels; then the gate lets everything through again.
            QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
            QVERIFY(!overlay->isVisible());
            QVERIFY(!gate.holding());
            QTest::keyClick(window.windowHandle(), Qt::Key_Right);
            QCOMPARE(watcher.seen, 1);
        } else {
            QCOMPARE(watcher.seen, 1);
            QCOMPARE(map->keys, 1);
            QCOMPARE(map->presses, 1);
        }
        qApp->removeEventFilter(&watcher);
    }

    void tracker_card_lets_the_pointer_through()
    {
        QWidget layer;
        layer.resize(800, 600);
        auto* map = new Probe(&layer);
        map->setGeometry(0, 0, 800, 600);
        WorkspaceTrackerDisplay display(&layer);
        display.sync_rows(Array{Var(Dict{{"id", "job:a"}, {"label", "Plates"}, {"detail", "2 left"}})});
        layer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&layer));
        QWidget* card = display.card("job:a");
        card->move(100, 100);
        card->raise();
        QSignalSpy cause(&display, &WorkspaceTrackerDisplay::cause_asked);
        // The detail line under the title lets the press through to the map.
        QTest::mouseClick(layer.windowHandle(), Qt::LeftButton, {}, QPoint(150, 100 + 36));
        QCOMPARE(map->presses, 1);
        // The title takes it, through the window as the player's press goes.
        QTest::mouseClick(layer.windowHandle(), Qt::LeftButton, {}, QPoint(200, 114));
        QCOMPARE(cause.count(), 1);
        QCOMPARE(map->presses, 1);
        // Scaled by the editor, the hit areas follow: the title's right end moves out with it.
        auto* part = static_cast<WorkspacePaintedPart*>(card);
        part->set_edit_look(1.15, 1.0);
        QTest::mouseClick(layer.windowHandle(), Qt::LeftButton, {}, QPoint(100 + 190, 100 + 16));
        QCOMPARE(cause.count(), 2);
        // Passive cards take nothing.
        display.set_passive(true);
        QTest::mouseClick(layer.windowHandle(), Qt::LeftButton, {}, QPoint(200, 114));
        QCOMPARE(cause.count(), 2);
        QCOMPARE(map->presses, 2);
    }

    void raised_card_takes_the_press_data()
    {
        QTest::addColumn<QString>("raised");
        QTest::newRow("first raised") << "job:a";
        QTest::newRow("second raised") << "job:b";
    }
    void raised_card_takes_the_press()
    {
        QFETCH(QString, raised);
        QWidget layer;
        layer.resize(800, 600);
        WorkspaceTrackerDisplay display(&layer);
        display.sync_rows(Array{Var(Dict{{"id", "job:a"}, {"label", "A"}}), Var(Dict{{"id", "job:b"}, {"label", "B"}})});
        layer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&layer));
        // Two cards on one spot: the hit areas follow their card's raise.
        for (const QString& id : display.ids()) display.card(id)->move(100, 100);
        display.card(raised)->raise();
        QSignalSpy cause(&display, &WorkspaceTrackerDisplay::cause_asked);
        QTest::mouseClick(layer.windowHandle(), Qt::LeftButton, {}, QPoint(200, 114));
        QCOMPARE(cause.count(), 1);
        QCOMPARE(cause[0][0].toString(), raised);
        // A hidden card leaves no hit area behind.
        display.card(raised)->hide();
        QTest::mouseClick(layer.windowHandle(), Qt::LeftButton, {}, QPoint(200, 114));
        QCOMPARE(cause.count(), 2);
        QVERIFY(cause[1][0].toString() != raised);
    }
};

QTEST_MAIN(WorkspaceEditModeTest)
#include "workspace_edit_mode_test.moc"
