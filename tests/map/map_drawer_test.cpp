// The map drawer's frame: the cached back layer is painted again only when its key changes
// (a new layout tag, phone faces, the background level) and around live cells that changed,
// a zoom paints the cached layers again once it settles, the caches stay bounded, what the
// next frame must repaint, wormholes once per cell, incursion marks and labels clear of the
// HUD, and what a frame shows.
#include "engine/json.h"
#include "kit/palette.h"
#include "map/draw_marks.h"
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

// n frames, the scene's clock running at 60 frames a second.
void frames(MapDrawer& d, MapDrawer::Scene& s, int n, QImage* out = nullptr, qreal dpr = 1.0) {
    QImage img((s.view * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    for (int i = 0; i < n; ++i) {
        s.clock += 1.0 / 60.0;
        QPainter p(&img);
        d.paint(p, s);
    }
    if (out) *out = img;
}
void frames(MapDrawer& d, const MapDrawer::Scene& s, int n) {
    MapDrawer::Scene copy = s;
    frames(d, copy, n);
}

// Why two pictures differ, or empty when they match within a level of blending.
QString mismatch(const QImage& a, const QImage& b) {
    int differ = 0, worst = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                if (!differ) first = QPoint(x, y);
                ++differ;
                const QColor ca = a.pixelColor(x, y), cb = b.pixelColor(x, y);
                worst = std::max({worst, std::abs(ca.red() - cb.red()), std::abs(ca.green() - cb.green()), std::abs(ca.blue() - cb.blue())});
            }
    if (worst <= 2 && differ < a.width() * a.height() / 100) return {};
    return QStringLiteral("%1 pixels differ, by up to %2, first at %3,%4").arg(differ).arg(worst).arg(first.x()).arg(first.y());
}

}  // namespace

class MapDrawerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void back_layer_cache()
    {
        MapDrawer d;
        MapDrawer::Scene s = scene_of(big_layer("a"));
        frames(d, s, 20);
        QCOMPARE(d.back().repaints(), 1);
        QCOMPARE(d.composes(), 1);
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
        // A pan within the picture's margin only moves it (composed once the camera holds);
        // a zoom renders it again once the zoom has settled. Neither is a repaint by key.
        const int before_pan = d.composes();
        s.camera_pos += QPointF(40, 0);
        frames(d, s, 3);
        QCOMPARE(d.back().renders(), 2);
        QCOMPARE(d.composes(), before_pan + 1);
        s.zoom = 0.6;
        frames(d, s, 3);
        QCOMPARE(d.back().renders(), 2);
        frames(d, s, 30);
        QCOMPARE(d.back().repaints(), 2);
        QCOMPARE(d.back().renders(), 3);
    }

    // What the next frame asks to repaint: the rectangles of what animates, ambient ones at
    // their own rate and not under other widgets; all of it once the look changes.
    void repaint_asks()
    {
        MapDrawer d;
        MapDrawer::Scene s = scene_of(big_layer("a"));
        s.reduced_flash = false;  // the own ship's cell pulses
        s.background_detail = QStringLiteral("off");
        frames(d, s, 20);
        const QRect view(QPoint(0, 0), s.view.toSize());
        s.clock += 1.0 / 60.0;
        MapDamage::Damage a = d.take_damage(s);
        QVERIFY(!a.full);
        QVERIFY(!a.rects.isEmpty());
        QRegion asked;
        for (const QRect& r : a.rects) asked += r;
        const QPoint ship = MapDrawer::to_screen(s).map(d.grid().center({10, 10})).toPoint();
        QVERIFY(asked.contains(ship));
        QVERIFY(asked.boundingRect().width() < view.width() / 2);
        // A frame later the ambient rate holds it back; 50 ms later it asks again, but not
        // where other widgets cover the view.
        s.clock += 1.0 / 60.0;
        QVERIFY(d.take_damage(s).rects.isEmpty());
        s.clock += 0.05;
        QVERIFY(d.take_damage(s, QRegion(view)).rects.isEmpty());
        s.clock += 0.05;
        QVERIFY(!d.take_damage(s).rects.isEmpty());
        // Held still, nothing animates.
        MapDrawer::Scene still = s;
        still.reduced_flash = true;
        frames(d, still, 2);
        still.clock += 0.1;
        QVERIFY(!d.take_damage(still).any());
        // A camera move or a new snapshot repaints it all.
        MapDrawer::Scene moved = still;
        moved.camera_pos += QPointF(10, 0);
        QVERIFY(d.take_damage(moved).full);
        MapDrawer::Scene fresh = still;
        fresh.snap = big_layer("a");
        QVERIFY(d.take_damage(fresh).full);
    }

    // A wheel gesture in and out: while it moves the cached layers are drawn scaled (painted
    // again only where a picture stops covering the view), and once it settles they are
    // painted again once, showing what a fresh drawer shows at that zoom.
    void zoom_gesture_settles_once_data()
    {
        QTest::addColumn<double>("factor");
        QTest::addColumn<int>("steps");
        QTest::newRow("in to the closest zoom") << 1.1 << 23;
        QTest::newRow("out to the farthest zoom") << 1.0 / 1.1 << 4;
    }
    void zoom_gesture_settles_once()
    {
        QFETCH(double, factor);
        QFETCH(int, steps);
        MapDrawer d;
        MapDrawer::Scene s = scene_of(big_layer("a"));
        s.background_detail = QStringLiteral("calm");
        s.view = QSizeF(960, 540);
        frames(d, s, 20);
        const int before = d.back().renders();
        const int rescales = d.stars().rescales();
        for (int i = 0; i < steps; ++i) {
            s.zoom = std::clamp(s.zoom * factor, 0.35, 4.0);
            frames(d, s, 2);
        }
        const int during = d.back().renders() - before;
        QVERIFY2(during <= steps / 3 + 1, qPrintable(QStringLiteral("%1 renders in %2 steps").arg(during).arg(steps)));
        QCOMPARE(d.stars().rescales(), rescales);
        QVERIFY(d.settle_at());
        QImage settled;
        frames(d, s, 30, &settled);
        QCOMPARE(d.back().renders() - before, during + 1);
        QCOMPARE(d.stars().rescales(), rescales + 1);
        QVERIFY(!d.settle_at());
        MapDrawer fresh;
        MapDrawer::Scene again = s;
        QImage direct;
        frames(fresh, again, 30, &direct);
        const QString why = mismatch(settled, direct);
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }

    // At the zoom limits, at pixel ratio 2 on a 1080p view, the caches stay under a bound that
    // holds for every zoom, view and pixel ratio.
    void caches_bounded_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::newRow("closest") << 4.0;
        QTest::newRow("farthest") << 0.35;
    }
    void caches_bounded()
    {
        QFETCH(double, zoom);
        MapDrawer d;
        MapDrawer::Scene s = scene_of(big_layer("a"));
        s.background_detail = QStringLiteral("full");
        s.view = QSizeF(1920, 1080);
        s.zoom = zoom;
        frames(d, s, 20, nullptr, 2.0);
        QVERIFY(!d.settle_at());
        QVERIFY2(d.bytes() <= MapDrawer::BYTES_MAX, qPrintable(QString::number(d.bytes())));
        QVERIFY(MapDrawer::BYTES_MAX < 160LL << 20);
        // Zooming there and back leaves them no larger than at the start.
        MapDrawer back;
        MapDrawer::Scene t = scene_of(big_layer("a"));
        t.view = QSizeF(1920, 1080);
        frames(back, t, 20);
        const qint64 start = back.bytes();
        t.zoom = zoom;
        frames(back, t, 20);
        t.zoom = 0.5;
        frames(back, t, 20);
        QVERIFY2(back.bytes() <= start + (1 << 20), qPrintable(QStringLiteral("%1 then %2").arg(start).arg(back.bytes())));
    }

    // A frame after a pan within the margin shows what a fresh drawer shows for that camera.
    void panned_picture_matches()
    {
        MapDrawer moved, fresh;
        MapDrawer::Scene s = scene_of(big_layer("a"));
        s.background_detail = QStringLiteral("off");
        QImage a(s.view.toSize(), QImage::Format_ARGB32_Premultiplied), b = a;
        frames(moved, s, 1, &a);
        s.camera_pos += QPointF(60, -30);  // 30 and 15 px at zoom 0.5
        frames(moved, s, 1, &a);
        frames(fresh, s, 1, &b);
        QCOMPARE(moved.back().renders(), 1);
        // Blending rounds a level apart in a few pixels; a misplaced picture differs widely.
        const QString why = mismatch(a, b);
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }

    void back_layer_keys_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<int>("repaints");
        QTest::addColumn<int>("patches");
        QTest::newRow("own ship moves (a live cell)") << 0 << 1 << 1;
        QTest::newRow("phone faces toggle") << 1 << 2 << 0;
        QTest::newRow("background level changes") << 2 << 2 << 0;
        QTest::newRow("background epoch stays") << 3 << 1 << 0;
    }
    void back_layer_keys()
    {
        QFETCH(int, change);
        QFETCH(int, repaints);
        QFETCH(int, patches);
        MapDrawer d;
        MapDrawer::Scene s = scene_of(big_layer("a"));
        s.zoom = 0.9;
        frames(d, s, 20);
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
        QImage shown;
        frames(d, s, 5, &shown);
        QCOMPARE(d.back().repaints(), repaints);
        QCOMPARE(d.back().patches(), patches);
        // The faces picture painted again around the two cells shows what a fresh drawer
        // shows: the live cell left off it, the one it left put back.
        if (change == 0) {
            MapDrawer fresh;
            QImage direct;
            frames(fresh, s, 5, &direct);
            const QString why = mismatch(shown, direct);
            QVERIFY2(why.isEmpty(), qPrintable(why));
        }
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

    // The label is placed after the ships and contacts of its cells are drawn, clear of their
    // badges; without badges it stays at its usual place above the cell.
    void an_incursion_label_keeps_clear_of_the_badges()
    {
        MapDrawer d;
        const Dict snap = dict(R"({"size":20,"layer":"tier-2","incursions":[{"faction":"raiders","cells":[[9,8]]}],
            "ships":[{"id":1,"cell":[12,12],"selected":true,"layer":"tier-2"},
                     {"id":2,"cell":[9,8],"layer":"tier-2","wing":"2","order":"hold"},
                     {"id":3,"cell":[9,8],"layer":"tier-2","wing":"2","order":"follow"},
                     {"id":4,"cell":[9,8],"layer":"tier-2","wing":"3","order":"hold"}],
            "blips":[{"id":"a","cell":[9,8],"relation":"hostile"},{"id":"b","cell":[9,8],"relation":"hostile"},
                     {"id":"c","cell":[9,8],"relation":"hostile"}]})");
        MapDrawer::Scene s = scene_of(snap);
        s.view = QSizeF(1280, 720);
        s.zoom = 1.0;
        s.camera_pos = d.grid().center({9, 9});
        s.label_room = QRectF(200, 60, 880, 600);
        frames(d, s, 1);
        QCOMPARE(d.raid_labels().size(), 1);
        QVERIFY(!d.badges().isEmpty());
        const QRectF label = d.raid_labels().first();
        for (const QRectF& b : d.badges())
            QVERIFY2(!label.intersects(b), qPrintable(QStringLiteral("label %1,%2 %3x%4 under badge %5,%6 %7x%8")
                                                         .arg(label.x()).arg(label.y()).arg(label.width()).arg(label.height())
                                                         .arg(b.x()).arg(b.y()).arg(b.width()).arg(b.height())));
        // The same cell with nothing drawn on it keeps the usual place above.
        const Dict bare = dict(R"({"size":20,"layer":"tier-2","incursions":[{"faction":"raiders","cells":[[9,8]]}]})");
        s.snap = bare;
        frames(d, s, 1);
        QCOMPARE(d.raid_labels().size(), 1);
        const QPointF c = MapDrawer::to_screen(s).map(d.grid().center({9, 8}));
        QVERIFY(d.raid_labels().first().bottom() < c.y() - 20);
    }

    // A region reached from a run of neighbouring edge cells is named once, not once per cell;
    // another region, or the same one further along the border, gets its own name.
    void a_region_beyond_is_named_once_per_run()
    {
        MapDrawer d;
        const Dict snap = dict(R"({"size":10,"layer":"surface","region":{"name":"Here","edges":[
            {"cell":[5,3],"to":"deep","name":"Ashen Gate"},{"cell":[5,4],"to":"deep","name":"Ashen Gate"},
            {"cell":[5,5],"to":"tier-3","name":"Vesper Drift"},{"cell":[8,3],"to":"deep","name":"Ashen Gate"},
            {"cell":[5,6],"to":"tier-3","name":"Vesper Drift"}]}})");
        MapDrawer::Scene s = scene_of(snap);
        s.camera_pos = d.grid().center({5, 5});
        frames(d, s, 1);
        const QVector<QPair<QString, QPoint>> want{
            {"Ashen Gate", QPoint(5, 3)}, {"Vesper Drift", QPoint(5, 5)}, {"Ashen Gate", QPoint(8, 3)}};
        QCOMPARE(d.edge_labels(), want);
    }

    // Steps and goals across a region edge are shown toward the ghost cell of the crossing.
    void hop_rule()
    {
        const Dict snap = dict(R"({"layer":"surface","size":10,
          "layout":{"tag":"t1","cells":{"4,4":"open","5,4":"open","6,4":"open","4,5":"open","5,5":"open","6,5":"open",
                    "4,6":"open","5,6":"missing","6,6":"open"}},
          "region":{"id":"r1","edges":[{"cell":[6,5],"to":"tier-3","to_cell":[1,5],"band":"nml"},
                                       {"cell":[5,6],"to":"tier-2","to_cell":[9,9],"band":"governed"}]},
          "ships":[{"id":1,"cell":[6,5],"wing":"1","selected":true,"path":[[1,5]],"layer":"surface"}],
          "fleet":{"wings":{"1":{"present":1,"cell":[6,5]}}}})");
        MapDrawer d;
        frames(d, scene_of(snap), 1);
        QCOMPARE(d.layout().demarcations().size(), 1);
        const QPoint ghost = d.layout().demarcations().first().cell;
        // Next-door steps and steps that are no crossing stay as they are.
        QCOMPARE(d.across({6, 5}, {6, 4}), QPoint(6, 4));
        QCOMPARE(d.across({6, 5}, {1, 9}), QPoint(1, 9));
        QCOMPARE(d.across({6, 5}, {1, 5}), ghost);
        // A crossing without a ghost (its cell is no sector) shows nothing.
        QCOMPARE(d.across({5, 6}, {9, 9}), QPoint(-1, -1));
        const Dict ship = snap.get_array("ships").first().to_dict();
        QCOMPARE(DrawLayout::cell_of(d.hop_row(ship).get_array("path").first(), {}), ghost);
        Dict stuck = ship;
        stuck.insert("cell", *engine::json::parse("[5,6]"));
        stuck.insert("path", *engine::json::parse("[[9,9]]"));
        QVERIFY(d.hop_row(stuck).get_array("path").isEmpty());
        Dict plain = ship;
        plain.insert("path", *engine::json::parse("[[6,4]]"));
        QCOMPARE(d.hop_row(plain).get_array("path"), plain.get_array("path"));
        // A wing goal across the edge is drawn at the ghost; the route covers it only for the
        // active ship's own wing.
        QCOMPARE(d.goal_shown(snap, "1", {6, 5}, {1, 5}), ghost);
        QCOMPARE(d.goal_shown(snap, "1", {4, 4}, {6, 6}), QPoint(6, 6));
        QVERIFY(d.route_covers(snap, "1", {1, 5}, {QPoint(6, 5)}));
        QVERIFY(d.route_covers(snap, "1", {6, 6}, {QPoint(5, 5), QPoint(6, 6)}));
        QVERIFY(!d.route_covers(snap, "2", {6, 6}, {QPoint(5, 5), QPoint(6, 6)}));
        QVERIFY(!d.route_covers(snap, "1", {6, 6}, {}));
    }

    void contact_buckets_data()
    {
        QTest::addColumn<QString>("blips");
        QTest::addColumn<QString>("relation");
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("class_id");
        QTest::newRow("most urgent colours the spot")
            << R"([{"cell":[3,3],"relation":"npc"},{"cell":[3,3],"relation":"hostile"},{"cell":[3,3],"relation":"fireteam"}])"
            << "hostile" << QStringList{"npc", "hostile", "fireteam"} << 3 << -1;
        QTest::newRow("unknown after neutral keeps neutral")
            << R"([{"cell":[3,3],"relation":"neutral"},{"cell":[3,3],"relation":"odd"}])" << "neutral"
            << QStringList{"neutral", "odd"} << 2 << -1;
        QTest::newRow("unknown first stays chosen")
            << R"([{"cell":[3,3],"relation":"odd"},{"cell":[3,3],"relation":"neutral"}])" << "odd"
            << QStringList{"odd", "neutral"} << 2 << -1;
        QTest::newRow("class known only with detail")
            << R"([{"cell":[3,3],"class_id":4},{"cell":[3,3],"class_id":2,"detail":1}])" << "npc" << QStringList{"npc"} << 2 << 2;
        QTest::newRow("waiting incursion ships join the cell")
            << R"([{"cell":[3,3],"relation":"npc"}])" << "npc" << QStringList{"npc"} << 6 << -1;
    }
    void contact_buckets()
    {
        QFETCH(QString, blips);
        QFETCH(QString, relation);
        QFETCH(QStringList, kinds);
        QFETCH(int, count);
        QFETCH(int, class_id);
        MapDrawer d;
        const Dict snap = dict(QStringLiteral(R"({"size":10,"blips":%1,"incursions":[{"waiting":[[3,3,5],[4,4,2],[3]]}]})")
                                   .arg(blips));
        MapDrawer::Scene s = scene_of(snap);
        // Without the incursion row in the table's first rows, no ships wait.
        if (count != 6) s.snap.insert("incursions", Var(Array{}));
        const auto buckets = d.contact_buckets(s);
        QCOMPARE(buckets.size(), 1);
        QCOMPARE(buckets[0].cell, QPoint(3, 3));
        QCOMPARE(buckets[0].relation, relation);
        QCOMPARE(buckets[0].kinds, kinds);
        QCOMPARE(buckets[0].count, count);
        QCOMPARE(buckets[0].class_id, class_id);
    }

    // Two or three ships in a cell stand in a row; more stand on a ring around the lead.
    void own_ship_places()
    {
        MapDrawer d;
        const Dict snap = dict(R"({"size":10,"layer":"l","ships":[
            {"id":1,"cell":[5,5],"layer":"l"},{"id":2,"cell":[5,5],"layer":"l","active":true},
            {"id":3,"cell":[5,5],"layer":"l"},{"id":4,"cell":[5,5],"layer":"l"},
            {"id":5,"cell":[2,2],"layer":"l"},{"id":6,"cell":[2,2],"layer":"l"},
            {"id":7,"cell":[3,3],"layer":"other"},{"id":8,"cell":[3,3],"layer":"l","in_space":false}]})");
        frames(d, scene_of(snap), 1);
        const auto& places = d.own_places();
        QCOMPARE(places.size(), 6);
        const QPointF c = d.grid().center({5, 5});
        const double ring = 19.0 * DrawMarks::HULL_SPACE;
        // The lead in the middle, the others at the top, lower right and lower left.
        QCOMPARE(places[1].spot, c);
        QVERIFY(places[1].lead);
        for (const auto& pl : places.mid(0, 4)) QCOMPARE(pl.scale, 0.62);
        auto near = [](QPointF a, QPointF b) { return QLineF(a, b).length() < 1e-6; };
        QVERIFY(near(places[0].spot, c + QPointF(0, -ring)));
        QVERIFY(near(places[2].spot, c + ring * QPointF(std::cos(M_PI / 6), std::sin(M_PI / 6))));
        QVERIFY(near(places[3].spot, c + ring * QPointF(std::cos(5 * M_PI / 6), std::sin(5 * M_PI / 6))));
        // Two ships stand in a row, 13 px (times the hull spacing) apart about the centre.
        const QPointF c2 = d.grid().center({2, 2});
        QVERIFY(places[4].in_row && places[5].in_row);
        QVERIFY(near(places[4].spot, c2 - QPointF(6.5 * DrawMarks::HULL_SPACE, 0)));
        QVERIFY(near(places[5].spot, c2 + QPointF(6.5 * DrawMarks::HULL_SPACE, 0)));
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

    // Warrant rows name the squad from the captain, else the faction; the hunt's tag counts the
    // minutes since it was seen from the first whole minute.
    void warrant_rows_data()
    {
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QString>("tip");
        QTest::newRow("captain record") << R"({"id":"w1","cell":[3,4],"faction":"raiders","captain":{"name":"Hask <b>Morrow</b>"}})"
                                        << "Warrant: Hask <b>Morrow</b>'s squad. Clear it to finish the contract.";
        QTest::newRow("raiders") << R"({"id":"w1","cell":[3,4],"faction":"raiders"})"
                                 << "Warrant: the marked Raider squad. Clear it to finish the contract.";
        QTest::newRow("unknown faction") << R"({"id":7,"cell":[3,4],"faction":"drifters"})"
                                         << "Warrant: the marked Drifters squad. Clear it to finish the contract.";
        QTest::newRow("no faction") << R"({"id":"w1","cell":[3,4]})" << "Warrant: the marked squad. Clear it to finish the contract.";
        QTest::newRow("captain text") << R"({"id":"w1","cell":[3,4],"captain":"Grel","captain_name":"Other"})"
                                      << "Warrant: Grel's squad. Clear it to finish the contract.";
        QTest::newRow("captain name") << R"({"id":"w1","cell":[3,4],"captain_name":"Sable"})"
                                      << "Warrant: Sable's squad. Clear it to finish the contract.";
    }
    void warrant_rows()
    {
        QFETCH(QString, mark);
        QFETCH(QString, tip);
        const Dict snap = dict(QStringLiteral(R"({"warrant_marks":[%1]})").arg(mark));
        const engine::Array rows = MapDrawer::warrant_rows(snap);
        QCOMPARE(rows.size(), 1);
        const Dict row = rows[0].dict();
        QCOMPARE(row.get_text(QStringLiteral("label")), QStringLiteral("Warrant"));
        QCOMPARE(row.get_text(QStringLiteral("tip")), tip);
        QCOMPARE(row.get_array(QStringLiteral("cell")).size(), 2);
    }

    void warrant_rows_skip_what_they_cannot_read()
    {
        QVERIFY(MapDrawer::warrant_rows(dict(R"({"warrant_marks":{"id":"w1"}})")).isEmpty());
        const engine::Array rows = MapDrawer::warrant_rows(
            dict(R"({"warrant_marks":[5,{"id":"a","cell":[1]},{"id":"b","cell":["x",2]},{"id":"c","cell":[2,2]}]})"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].dict().get_text(QStringLiteral("id")), QStringLiteral("c"));
    }

    void hunt_tags_data()
    {
        QTest::addColumn<QString>("hunt");
        QTest::addColumn<QString>("tag");
        QTest::newRow("seen 150 s ago") << R"({"dev":"Vex","seen_at":850})" << "DEV Vex · 2 min ago";
        QTest::newRow("seen 59 s ago") << R"({"dev":"Vex","seen_at":941})" << "DEV Vex";
        QTest::newRow("never seen") << R"({"dev":"Vex"})" << "DEV Vex";
    }
    void hunt_tags()
    {
        QFETCH(QString, hunt);
        QFETCH(QString, tag);
        QCOMPARE(MapDrawer::hunt_tag(dict(hunt), 1000.0), tag);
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
