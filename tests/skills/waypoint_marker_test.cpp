// The waypoint marker: the normalised goal, setting and clearing by source, the glow, the edge
// arrow's text and place on each edge of the open area, and the ring drawn only on the map.
#include "engine/frame_loop.h"
#include "kit/kit.h"
#include "kit/kit_style.h"
#include "map/hex_grid.h"
#include "skills/goal_arrow.h"
#include "skills/waypoint_marker.h"
#include "tests/support/click_at.h"
#include "tests/support/json_obj.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

using engine::Dict;

namespace {

// The area spans x 100 to 700 and y 100 to 500, with its centre at (400, 300). The goals and edge
// checks below are picked against these numbers.
const QRectF OPEN(100, 100, 600, 400);

// Builds a view in which only the goal's position and distance vary. The layer matches the goals
// that name "surface", so a case that wants the goal out of view has to change a field itself.
WaypointMarker::Place place_at(QPointF screen, int distance = 3)
{
    WaypointMarker::Place p;
    p.layer = "surface";
    p.hidden = false;
    p.world = screen;  // the identity transform
    p.open = OPEN;
    p.distance = distance;
    return p;
}

}  // namespace

class WaypointMarkerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        KitStyle::install();
        // With the loop in manual mode time moves only when a test advances it, which the exact
        // glow values depend on.
        engine::FrameLoop::instance().set_manual(true);
    }

    // In the expected columns (-1, -1) stands for no cell and a radius of -1 for no area, while a
    // radius of 0 belongs to a real area of one cell.
    void normalize_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QPoint>("cell");
        QTest::addColumn<QPoint>("area");
        QTest::addColumn<int>("r");
        QTest::addColumn<QString>("label");
        QTest::newRow("cell beats area") << R"({"cell":[5,7],"area":{"cell":[2,2],"r":3}})" << QPoint(5, 7) << QPoint(2, 2) << 3 << "";
        QTest::newRow("r -3 is 0") << R"({"area":{"cell":[4,4],"r":-3}})" << QPoint(-1, -1) << QPoint(4, 4) << 0 << "";
        // One coordinate makes no cell, so the whole area is dropped and its radius of 2 goes with
        // it.
        QTest::newRow("a one-element area") << R"({"area":{"cell":[4],"r":2}})" << QPoint(-1, -1) << QPoint(-1, -1) << -1 << "";
        // An oversized coordinate rejects the cell, but an oversized radius only falls to 0 and
        // the area's own cell is kept.
        QTest::newRow("cells out of range") << R"({"cell":[1e300,3],"area":{"cell":[2,2],"r":1e300}})" << QPoint(-1, -1) << QPoint(2, 2) << 0 << "";
        QTest::newRow("a long cell list") << R"({"cell":[6,8,1]})" << QPoint(6, 8) << QPoint(-1, -1) << -1 << "";
        QTest::newRow("captain gets the word") << R"({"kind":"captain","label":"Vex","cell":[1,1]})" << QPoint(1, 1) << QPoint(-1, -1) << -1 << "Captain Vex";
        // The word is looked for anywhere in the label and in capitals too, so it isn't put in
        // front a second time.
        QTest::newRow("captain keeps its own") << R"({"kind":"captain","label":"The CAPTAIN of Rust","cell":[1,1]})" << QPoint(1, 1) << QPoint(-1, -1) << -1
                                               << "The CAPTAIN of Rust";
        QTest::newRow("captain without a label") << R"({"kind":"captain","cell":[1,1]})" << QPoint(1, 1) << QPoint(-1, -1) << -1 << "Captain";
    }
    void normalize()
    {
        QFETCH(QString, raw);
        QFETCH(QPoint, cell);
        QFETCH(QPoint, area);
        QFETCH(int, r);
        QFETCH(QString, label);
        const WaypointGoal g = WaypointMarker::normalize(obj(raw.toUtf8().constData()));
        QCOMPARE(g.cell, cell);
        QCOMPARE(g.area_cell, area);
        QCOMPARE(g.area_r, r);
        QCOMPARE(g.label, label);
    }

    // Set and cleared by source; `shown` follows; an equal goal keeps the glow's start.
    void sources_shown_and_glow()
    {
        WaypointMarker m;
        m.set_goal(obj(R"({"layer":"surface","cell":[5,7],"label":"Ore"})"), "quest");
        QCOMPARE(WaypointMarker::shown().cell, QPoint(5, 7));
        // The clock has not moved since the goal was set, so the glow is still exactly at its full
        // 1.0. Passing true as the second argument gives 0 at the same moment.
        const qint64 t0 = engine::now_msec();
        QCOMPARE(m.glow_at(t0, false), 1.0);
        QCOMPARE(m.glow_at(t0, true), 0.0);
        engine::FrameLoop::instance().advance(0.1);
        m.set_goal(obj(R"({"layer":"surface","cell":[5,7],"label":"Ore"})"), "quest");
        // Had the equal goal restarted the glow, this would read 1.0 again; 0.1 seconds after the
        // first start it is already below half.
        QVERIFY(m.glow_at(engine::now_msec(), false) < 0.5);
        // A clear that names another source leaves the quest's goal alone, while a clear without a
        // source removes it whoever set it.
        m.clear("tutorial");
        QVERIFY(!m.goal().empty());
        m.clear();
        QVERIFY(m.goal().empty());
        QVERIFY(WaypointMarker::shown().empty());
        QCOMPARE(m.spot(), QPoint(-1, -1));
        m.set_goal(obj(R"({"cell":[3,3]})"), "quest");
        // A goal that names no layer counts as being on whichever layer is asked about.
        QVERIFY(m.here("anything"));
        QCOMPARE(m.tip_text(), QStringLiteral("Quest goal: the goal."));
        m.set_goal({}, "quest");
        QVERIFY(m.goal().empty());
    }

    void arrow_text_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<int>("distance");
        QTest::addColumn<QString>("text");
        QTest::newRow("one") << R"({"cell":[5,5]})" << 1 << "1 sector";
        QTest::newRow("none") << R"({"cell":[5,5]})" << 0 << "0 sectors";
        QTest::newRow("never below 0") << R"({"cell":[5,5]})" << -2 << "0 sectors";
        // A journey shows the name of its destination, and the distance of 9 is left out.
        QTest::newRow("a journey") << R"({"kind":"travel","to_name":"Bramble","cell":[5,5]})" << 9 << "Bramble";
    }
    void arrow_text()
    {
        QFETCH(QString, raw);
        QFETCH(int, distance);
        QFETCH(QString, text);
        QWidget layer;
        WaypointMarker m(&layer);
        m.set_goal(obj(raw.toUtf8().constData()), "quest");
        // x 900 lies 200 pixels beyond the right edge at 700, so an arrow is due. The layer itself
        // is never shown, hence the checks use isHidden(), as isVisible() would be false either
        // way.
        m.sync(place_at({900, 300}, distance));
        QCOMPARE(m.arrow_text(), text);
        QVERIFY(!m.arrow()->isHidden());
        // Without a layer the arrow never shows as a window of its own.
        WaypointMarker loose;
        loose.set_goal(obj(raw.toUtf8().constData()), "quest");
        loose.sync(place_at({900, 300}, distance));
        QVERIFY(loose.arrow()->isHidden());
    }

    // The arrow sits against the edge the goal lies beyond, and hides once the goal is inside.
    void arrow_on_each_edge_data()
    {
        QTest::addColumn<QPointF>("goal");
        QTest::addColumn<QString>("edge");
        QTest::newRow("right") << QPointF(1500, 300) << "right";
        QTest::newRow("left") << QPointF(-800, 300) << "left";
        QTest::newRow("above") << QPointF(400, -900) << "top";
        QTest::newRow("below") << QPointF(400, 1500) << "bottom";
    }
    void arrow_on_each_edge()
    {
        QFETCH(QPointF, goal);
        QFETCH(QString, edge);
        QWidget layer;
        layer.resize(800, 600);
        WaypointMarker m(&layer);
        layer.show();
        m.set_goal(obj(R"({"layer":"surface","cell":[5,5]})"), "quest");
        m.sync(place_at(goal));
        const QRect g = m.arrow()->geometry();
        QVERIFY(!m.arrow()->isHidden());
        // One pixel of slack on each side allows for rounding to whole pixels.
        QVERIFY2(OPEN.toAlignedRect().adjusted(-1, -1, 1, 1).contains(g), qPrintable(QString("%1,%2 %3x%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height())));
        if (edge == u"right") {
            // QRect::right() is the last pixel inside, one less than left plus width, so 1 is
            // added before comparing with the QRectF edge at 700. The bottom edge needs the same.
            QVERIFY(std::abs(g.right() + 1 - OPEN.right()) <= 1);
            QVERIFY(std::abs(g.center().y() - OPEN.center().y()) <= 1);
        } else if (edge == u"left") {
            QVERIFY(std::abs(g.left() - OPEN.left()) <= 1);
        } else if (edge == u"top") {
            QVERIFY(std::abs(g.top() - OPEN.top()) <= 1);
        } else {
            QVERIFY(std::abs(g.bottom() + 1 - OPEN.bottom()) <= 1);
        }
        // A press asks to centre.
        int asked = 0;
        connect(&m, &WaypointMarker::centre_asked, &m, [&] { ++asked; });
        click_at(&layer, g.center());
        QCOMPARE(asked, 1);
        // Inside the open area: no arrow, still on the map.
        m.sync(place_at(OPEN.center()));
        QVERIFY(m.arrow()->isHidden());
        QVERIFY(m.on_map);
        QVERIFY(m.hit(OPEN.center() + QPointF(10, 10)));
    }

    // The ring is drawn on the map's picture only while the goal is on the map.
    void ring_only_on_the_map()
    {
        HexGrid hex;
        WaypointMarker m;
        m.set_goal(obj(R"({"layer":"surface","cell":[3,3]})"), "quest");
        // Syncs and paints the marker into a small picture around its cell and returns how many
        // pixels are no longer black. Each call syncs a fresh place, so the cases don't depend on
        // their order.
        auto lit = [&](bool hidden, const QString& layer) {
            WaypointMarker::Place p = place_at(hex.center({3, 3}));
            p.hidden = hidden;
            p.layer = layer;
            m.sync(p);
            // A default QSizeF is -1 by -1, so the box comes out 159 pixels a side (-1 + 160),
            // with the goal 80 pixels in from its left and top.
            const QRectF box = QRectF(hex.center({3, 3}), QSizeF()).adjusted(-80, -80, 80, 80);
            QImage img(box.size().toSize(), QImage::Format_ARGB32);
            img.fill(Qt::black);
            QPainter p2(&img);
            // Moves the box's top left corner to the picture's origin, since the marker paints in
            // map coordinates.
            p2.translate(-box.topLeft());
            m.paint(p2, hex, 1.0, Kit::body_font(), true);
            p2.end();
            int n = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (img.pixel(x, y) != qRgb(0, 0, 0)) ++n;
            return n;
        };
        QVERIFY(lit(false, "surface") > 100);
        // Each of the last two cases breaks one condition alone, first the hidden flag and then
        // the layer, and either is enough to leave the picture untouched.
        QCOMPARE(lit(true, "surface"), 0);
        QCOMPARE(lit(false, "deep"), 0);
    }
};

QTEST_MAIN(WaypointMarkerTest)
#include "waypoint_marker_test.moc"
