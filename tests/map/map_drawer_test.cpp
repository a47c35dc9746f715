// The map drawer's frame: the cached back layer is painted again only when its key changes
// (a new layout tag, a live cell, phone faces, the background level), wormholes once per
// cell, incursion marks and labels clear of the HUD, and what a frame shows.
#include "engine/json.h"
#include "kit/palette.h"
#include "map/map_drawer.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

Dict dict(const QString& json) { return *engine::json::parse_object(json.toUtf8()); }

// A 28x28 layout with links between row neighbours.
Dict big_layer(const QString& tag) {
    Dict cells;
    Array links;
    for (int y = 1; y <= 28; ++y)
        for (int x = 1; x <= 28; ++x) {
            cells.insert(QStringLiteral("%1,%2").arg(x).arg(y), Var(QStringLiteral("open")));
            if (x < 28) links << Var(x) << Var(y) << Var(x + 1) << Var(y);
        }
    Dict layout;
    layout.insert("tag", Var(tag));
    layout.insert("cells", Var(cells));
    layout.insert("links", Var(links));
    Dict snap = dict(R"({"layer":"tier-2","size":28,"ships":[{"id":1,"cell":[10,10],"selected":true,"layer":"tier-2"}]})");
    snap.insert("layout", Var(layout));
    return snap;
}

MapDrawer::Scene scene_of(const Dict& snap) {
    MapDrawer::Scene s;
    s.snap = snap;
    s.view = QSizeF(640, 360);
    s.camera_pos = QPointF(900, 900);
    s.zoom = 0.5;
    s.reduced_flash = true;  // nothing drifts
    return s;
}

void frames(MapDrawer& d, const MapDrawer::Scene& s, int n) {
    QImage img(s.view.toSize(), QImage::Format_ARGB32_Premultiplied);
    for (int i = 0; i < n; ++i) {
        QPainter p(&img);
        d.paint(p, s);
    }
}

}  // namespace

class MapDrawerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void back_layer_cache()
    {
        MapDrawer d;
        MapDrawer::Scene s = scene_of(big_layer("a"));
        frames(d, s, 1);
        QCOMPARE(d.back().repaints(), 1);
        // A hundred frames without a change: no repaint, not even a render or a compose.
        const int composes = d.composes();
        s.anim_t = 3.0;
        s.hover = QPoint(5, 5);
        frames(d, s, 100);
        QCOMPARE(d.back().repaints(), 1);
        QCOMPARE(d.back().renders(), 1);
        QCOMPARE(d.composes(), composes);
        // A fresh snapshot with the same contents keeps the key.
        s.snap = big_layer("a");
        frames(d, s, 10);
        QCOMPARE(d.back().repaints(), 1);
        // A new layout tag: exactly one repaint.
        s.snap = big_layer("b");
        frames(d, s, 50);
        QCOMPARE(d.back().repaints(), 2);
        // A moving camera renders the picture again but is no repaint by key.
        s.camera_pos += QPointF(10, 0);
        frames(d, s, 3);
        QCOMPARE(d.back().repaints(), 2);
        QCOMPARE(d.back().renders(), 3);
    }

    void back_layer_keys_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<int>("repaints");
        QTest::newRow("own ship moves (a live cell)") << 0 << 2;
        QTest::newRow("phone faces toggle") << 1 << 2;
        QTest::newRow("background level changes") << 2 << 2;
        QTest::newRow("background epoch stays") << 3 << 1;
    }
    void back_layer_keys()
    {
        QFETCH(int, change);
        QFETCH(int, repaints);
        MapDrawer d;
        MapDrawer::Scene s = scene_of(big_layer("a"));
        frames(d, s, 2);
        if (change == 0) {
            Dict snap = big_layer("a");
            snap.insert("ships", *engine::json::parse(R"([{"id":1,"cell":[11,10],"selected":true,"layer":"tier-2"}])"));
            s.snap = snap;
        } else if (change == 1) {
            s.phone = true;
        } else if (change == 2) {
            s.background_epoch += 1;
            s.background_detail = QStringLiteral("off");
        }
        frames(d, s, 5);
        QCOMPARE(d.back().repaints(), repaints);
        // The live cell is left off the back layer.
        if (change == 0) QVERIFY(!d.back().anim().contains(QPoint(11, 10)));
    }

    void wormholes_once_per_cell()
    {
        MapDrawer d;
        const Dict snap = dict(R"({"size":10,"wormholes":[{"cell":[3,3],"code":"A"},{"cell":[3,3],"code":"B"},
                                  {"cell":[12,3],"code":"C"},{"cell":[4,4],"code":"D"},{"cell":[4]}]})");
        frames(d, scene_of(snap), 1);
        const auto holes = d.wormholes(snap);
        QCOMPARE(holes.size(), 2);
        QCOMPARE(holes[0].second.get_text("code"), QStringLiteral("A"));
        QCOMPARE(holes[1].first, QPoint(4, 4));
    }

    // Marks under a marker keep-out are left out whole; each incursion gets at most one label,
    // inside the room and clear of every keep-out.
    void incursions_clear_of_hud()
    {
        MapDrawer d;
        const Dict snap = dict(R"({"size":20,"incursions":[
            {"faction":"raiders","cells":[[8,8],[9,8],[10,8]]},
            {"faction":"sentries","cells":[[8,12]]}]})");
        MapDrawer::Scene s = scene_of(snap);
        s.view = QSizeF(1280, 720);
        s.zoom = 1.0;
        s.camera_pos = d.grid().center({9, 9});
        const QTransform T = MapDrawer::to_screen(s);
        // The command bar covers cell (8, 8); the chat dock sits over (9, 8) and its label places.
        const QPointF c8 = T.map(d.grid().center({8, 8}));
        const QPointF c9 = T.map(d.grid().center({9, 8}));
        s.marker_keepouts = {QRectF(c8 - QPointF(40, 40), QSizeF(80, 80))};
        s.label_keepouts = {QRectF(c9 - QPointF(45, 60), QSizeF(90, 120))};
        s.label_room = QRectF(200, 60, 880, 600);
        frames(d, s, 1);
        QVERIFY(!d.raid_marks().contains(QPoint(8, 8)));
        QVERIFY(d.raid_marks().contains(QPoint(9, 8)));
        QVERIFY(d.raid_marks().contains(QPoint(8, 12)));
        QCOMPARE(d.raid_labels().size(), 2);
        for (const QRectF& r : d.raid_labels()) {
            QVERIFY(s.label_room.contains(r));
            for (const QRectF& k : s.marker_keepouts + s.label_keepouts) QVERIFY(!r.adjusted(-3.9, -3.9, 3.9, 3.9).intersects(k));
        }
        // The first label sits by (10, 8), the first candidate where it fits.
        const QPointF c10 = T.map(d.grid().center({10, 8}));
        QVERIFY(QLineF(d.raid_labels()[0].center(), c10).length() < 60);
        // Under the command bar entirely: no marks and no label.
        s.marker_keepouts = {QRectF(0, 0, 1280, 720)};
        frames(d, s, 1);
        QVERIFY(d.raid_marks().isEmpty());
        QVERIFY(d.raid_labels().isEmpty());
    }

    void warnings_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("cells");
        QTest::addColumn<double>("left");
        QTest::newRow("one row") << R"({"incursion_warning":{"faction":"raiders","at":1030,"cells":[[3,3],{"x":4,"y":4},[5],"x"]}})"
                                 << 1 << 2 << 30.0;
        QTest::newRow("sectors as fallback") << R"({"incursion_warning":[{"at":900,"sectors":[[3,3]]},7]})" << 1 << 1 << 0.0;
        QTest::newRow("none") << R"({"incursion_warning":"soon"})" << 0 << 0 << 0.0;
    }
    void warnings()
    {
        QFETCH(QString, json);
        QFETCH(int, rows);
        QFETCH(int, cells);
        QFETCH(double, left);
        const auto w = MapDrawer::warning_rows(dict(json), 1000.0);
        QCOMPARE(w.size(), rows);
        if (rows) {
            QCOMPARE(w[0].cells.size(), cells);
            QCOMPARE(w[0].left, left);
        }
    }

    void structure_lines_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("line");
        QTest::newRow("own fob under construction")
            << R"({"type":"berth","fob":true,"mine":true,"charter":"Iron Tide","state":"building","label":"Dock"})"
            << "FOB · Iron Tide · Yours · building";
        QTest::newRow("plain hostile") << R"({"type":"garrison","relation":"hostile","state":"online"})" << "garrison · Hostile";
        QTest::newRow("unknown relation") << R"({"type":"post","relation":"odd","label":"<i>Post</i>"})" << "<i>Post</i> · Neutral";
    }
    void structure_lines()
    {
        QFETCH(QString, json);
        QFETCH(QString, line);
        QCOMPARE(MapDrawer::structure_line(dict(json)), line);
    }

    void structure_hues()
    {
        QCOMPARE(MapDrawer::structure_hue(dict(R"({"colour":3,"relation":"hostile"})")), Pal::CHARTER[3]);
        QCOMPARE(MapDrawer::structure_hue(dict(R"({"colour":12})")), QColor(Pal::INK_300));
        QCOMPARE(MapDrawer::structure_hue(dict(R"({"mine":true})")), Pal::relation("own"));
    }

    void label_sizes()
    {
        QCOMPARE(MapDrawer::warrant_px(0.5, false), 22);
        QCOMPARE(MapDrawer::warrant_px(0.5, true), 26);
        QCOMPARE(MapDrawer::warrant_px(2.0, false), 11);
        QCOMPARE(MapDrawer::warrant_px(2.0, true), 13);
    }

    // The storm flash covers the box and 900 px around it.
    void storm_flash()
    {
        MapDrawer d;
        MapDrawer::Scene s = scene_of(dict(R"({"size":10})"));
        s.background_detail = QStringLiteral("off");
        s.camera_pos = d.grid().center({1, 1}) - QPointF(700, 700);
        s.zoom = 1.0;
        QImage img(s.view.toSize(), QImage::Format_ARGB32_Premultiplied);
        {
            QPainter p(&img);
            d.paint(p, s);
        }
        const QRgb dark = img.pixel(320, 180);
        s.storm_flash = 1.0;
        {
            QPainter p(&img);
            d.paint(p, s);
        }
        QVERIFY(qGray(img.pixel(320, 180)) > qGray(dark) + 50);
    }
};

QTEST_MAIN(MapDrawerTest)
#include "map_drawer_test.moc"
