// The layer layout: cell kinds with and without a shape, the link rule, enterable kinds, the
// path preview on the scripted world's surface layer (a debris wall, narrows, a fault line of
// cut links, holes), border ghosts and the cache keys.

#include "engine/json.h"
#include "map/layer_layout.h"

#include <QFile>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;
using Cells = QList<QPoint>;
Q_DECLARE_METATYPE(Cells)

namespace {

// The source folder macro must be a string literal, since it is joined to the path at compile
// time. A file that cannot be opened or parsed gives an empty snapshot, which initTestCase()
// catches by looking for the layout.
Dict world_snap() {
    QFile f(QStringLiteral(CORVAN_SOURCE_DIR "/tests/fixtures/world.json"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return engine::json::parse_object(f.readAll()).value_or(Dict{}).get_dict(QStringLiteral("snap"));
}

Var arr(std::initializer_list<int> v) {
    Array a;
    for (int x : v) a.append(Var(x));
    return Var(a);
}

// Takes the snapshot by value, so the caller's own copy stays as it was. A layout already in it is
// replaced as a whole.
Dict with_layout(Dict snap, const Dict& layout) {
    snap.insert(QStringLiteral("layout"), Var(layout));
    return snap;
}

// Every step is a neighbour of the one before, enterable and linked.
bool walkable(const LayerLayout& l, QPoint start, const Cells& path, int class_id) {
    // A preview path leaves out its starting cell, so the first step is measured from start. An
    // empty path passes, which is why preview() checks for that first.
    QPoint prev = start;
    for (const QPoint& c : path) {
        if (HexGrid::distance(prev, c) != 1) return false;
        if (!LayerLayout::enterable_kind(l.cell_kind(c), class_id)) return false;
        if (!l.linked(prev, c)) return false;
        prev = c;
    }
    return true;
}

}  // namespace

// The fixture and the layout built from it are loaded once and then only read. Tests that change a
// layout work on copies and sync a LayerLayout of their own, so they do not affect each other.
class LayerLayoutTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void box_side_data();
    void box_side();
    void no_shape();
    void links();
    void enterable_data();
    void enterable();
    void fixture_kinds();
    void preview_data();
    void preview();
    void preview_narrows();
    void ghosts_and_shape_rect();
    void cache_keys();
    void active_ship_and_haven();

private:
    Dict world_;
    LayerLayout surface_;
};

void LayerLayoutTest::initTestCase() {
    world_ = world_snap();
    // If a check fails here, QtTest runs none of the test functions. A missing or broken fixture
    // then shows up as one failure at its source.
    QVERIFY(world_.contains(QStringLiteral("layout")));
    surface_.sync(world_);
    QVERIFY(surface_.has_shape());
}

void LayerLayoutTest::box_side_data() {
    QTest::addColumn<Var>("size");
    QTest::addColumn<Var>("box");
    QTest::addColumn<int>("side");
    // A null value stands for a key that is left out of the snapshot. With neither key present the
    // side is 15.
    QTest::newRow("defaults") << Var() << Var() << 15;
    // The larger of the two wins: the box reaches 20 while the size says 15, so the side is 20.
    // The row with size 24 shows the opposite case.
    QTest::newRow("box raises the side") << Var(15) << arr({1, 1, 20, 20}) << 20;
    // A box needs four numbers. With three it is ignored as a whole, and the size alone counts.
    QTest::newRow("box of three values") << Var(15) << arr({1, 1, 20}) << 15;
    QTest::newRow("size larger than box") << Var(24) << arr({1, 1, 20, 20}) << 24;
    // Text is not converted to a number, so "22" is treated like a missing size and the default
    // applies.
    QTest::newRow("size as text") << Var("22") << Var() << 15;
}

void LayerLayoutTest::box_side() {
    QFETCH(Var, size);
    QFETCH(Var, box);
    QFETCH(int, side);
    Dict snap;
    // Leaves the key out instead of storing a null under it, so the row tests a key that is really
    // absent.
    if (!size.is_null()) snap.insert(QStringLiteral("size"), size);
    Dict layout;
    if (!box.is_null()) layout.insert(QStringLiteral("box"), box);
    LayerLayout l;
    l.sync(with_layout(snap, layout));
    QCOMPARE(l.box_side(), side);
}

void LayerLayoutTest::no_shape() {
    LayerLayout l;
    // Without a layout the layer is a full square of open cells, counted from 1 to the size. Both
    // 0 and 13 therefore lie outside a size of 12.
    l.sync(Dict{{"size", 12}});
    QVERIFY(!l.has_shape());
    QCOMPARE(l.cell_kind({1, 1}), LayerLayout::OPEN);
    QCOMPARE(l.cell_kind({12, 12}), LayerLayout::OPEN);
    QCOMPARE(l.cell_kind({13, 5}), LayerLayout::MISSING);
    QCOMPARE(l.cell_kind({0, 5}), LayerLayout::MISSING);
    QVERIFY(!l.link_map());
    // Without a link map each pair counts as linked, even cells that are far apart. linked() does
    // not check for neighbours, so walkable() tests the distance separately.
    QVERIFY(l.linked({3, 3}, {9, 9}));
    QCOMPARE(l.preview_path({2, 2}, {7, 5}, 0), HexGrid::shortest_path({2, 2}, {7, 5}));
    QVERIFY(l.map_edge({12, 6}));
    QVERIFY(!l.map_edge({6, 6}));
}

void LayerLayoutTest::links() {
    LayerLayout l;
    // Nine numbers: two links, the ninth ignored.
    Dict layout{{"cells", Var(Dict{{"1,1", "open"}, {"2,1", "open"}, {"1,2", "open"}})},
                {"links", arr({1, 1, 2, 1, 2, 1, 3, 1, 7})}};
    l.sync(with_layout({}, layout));
    QVERIFY(l.link_map());
    // The map has one entry for each cell that has a link, not one for each link. Two links that
    // meet in (2, 1) touch three cells, and each link can be looked up from both ends.
    QCOMPARE(l.link_map()->size(), 3);
    QVERIFY(l.linked({1, 1}, {2, 1}));
    QVERIFY(l.linked({2, 1}, {1, 1}));
    QVERIFY(l.linked({3, 1}, {2, 1}));
    // Both cells are listed as open, but once a link map exists only the listed links count.
    QVERIFY(!l.linked({1, 1}, {1, 2}));
    // A cell is linked to itself even when, like this one, it appears in no link.
    QVERIFY(l.linked({1, 2}, {1, 2}));
    // The fixture's fault line: (4, 12) and (4, 13) are neighbours without a link.
    QCOMPARE(HexGrid::distance({4, 12}, {4, 13}), 1);
    QVERIFY(!surface_.linked({4, 12}, {4, 13}));
    QVERIFY(surface_.linked({4, 13}, {4, 14}));
}

void LayerLayoutTest::enterable_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("class_id");
    QTest::addColumn<bool>("in");
    QTest::newRow("open") << "open" << 5 << true;
    QTest::newRow("nebula") << "nebula" << 5 << true;
    QTest::newRow("ion") << "ion" << 5 << true;
    QTest::newRow("narrows, class 0") << "narrows" << 0 << true;
    QTest::newRow("narrows, class 2") << "narrows" << 2 << true;
    // Hull classes 0 to 2 fit through narrows and class 3 is the first that does not. The class
    // makes no difference in the other rows.
    QTest::newRow("narrows, class 3") << "narrows" << 3 << false;
    QTest::newRow("debris") << "debris" << 0 << false;
    QTest::newRow("missing") << "missing" << 0 << false;
    QTest::newRow("empty") << "" << 0 << false;
    // Kinds that are not known are closed, so a new kind in the data blocks movement until it is
    // added to the rule.
    QTest::newRow("unknown kind") << "lava" << 0 << false;
}

void LayerLayoutTest::enterable() {
    QFETCH(QString, kind);
    QFETCH(int, class_id);
    QFETCH(bool, in);
    QCOMPARE(LayerLayout::enterable_kind(kind, class_id), in);
}

void LayerLayoutTest::fixture_kinds() {
    QCOMPARE(surface_.box_side(), 22);
    QCOMPARE(surface_.tag(), QStringLiteral("ashfall-surface:7"));
    QCOMPARE(surface_.cell_kind({12, 9}), LayerLayout::OPEN);
    QCOMPARE(surface_.cell_kind({9, 8}), LayerLayout::DEBRIS);
    QCOMPARE(surface_.cell_kind({17, 16}), LayerLayout::NEBULA);
    QCOMPARE(surface_.cell_kind({4, 4}), LayerLayout::ION);
    QCOMPARE(surface_.cell_kind({19, 6}), LayerLayout::NARROWS);
    // A hole is listed in the layout with a kind of its own. This differs from a cell without an
    // entry, which gives an empty kind in the checks below, and the path preview treats the two
    // differently.
    QCOMPARE(surface_.cell_kind({5, 17}), LayerLayout::MISSING);
    // Cut corners and cells past the box have no entry.
    QCOMPARE(surface_.cell_kind({1, 1}), QString());
    QCOMPARE(surface_.cell_kind({22, 22}), QString());
    QCOMPARE(surface_.cell_kind({23, 5}), QString());
    // Rim: next to a hole, next to the outside; an inner cell is not.
    QVERIFY(surface_.map_edge({6, 18}));
    QVERIFY(surface_.map_edge({22, 8}));
    QVERIFY(!surface_.map_edge({12, 9}));
    // The fixture has two border links, and ghosts_and_shape_rect() expects one ghost for each.
    QCOMPARE(surface_.border_links().size(), 2);
    QCOMPARE(surface_.border_links().first(), (LayerLayout::BorderLink{QPoint(22, 5), QStringLiteral("deep")}));
}

void LayerLayoutTest::preview_data() {
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<QPoint>("goal");
    QTest::addColumn<int>("length");  // -1: a walkable path that is longer than the distance
    QTest::addColumn<QPoint>("last");
    QTest::newRow("open ground: as short as the distance") << QPoint(12, 9) << QPoint(16, 5) << 6 << QPoint(16, 5);
    QTest::newRow("around the debris wall") << QPoint(12, 9) << QPoint(6, 9) << -1 << QPoint(6, 9);
    // The two cells touch, so the distance is 1, but the link between them is cut. The path has to
    // go round through cells that are linked.
    QTest::newRow("around the fault line") << QPoint(4, 12) << QPoint(4, 13) << -1 << QPoint(4, 13);
    // Start and goal are the same, so there are no steps. The last column is not read for this
    // row.
    QTest::newRow("to itself") << QPoint(12, 9) << QPoint(12, 9) << 0 << QPoint();
    // Goals that cannot be reached give the straight line cut before the first block.
    QTest::newRow("goal is debris: stops before the wall") << QPoint(12, 8) << QPoint(9, 8) << 2 << QPoint(10, 8);
    QTest::newRow("goal in a hole") << QPoint(8, 17) << QPoint(5, 17) << 1 << QPoint(7, 17);
    // Cells without an entry do not block the line, so it runs through to the goal. Debris does
    // block it, as the row below shows.
    QTest::newRow("goal outside the shape: line passes empty cells") << QPoint(20, 19) << QPoint(22, 21) << 3
                                                                     << QPoint(22, 21);
    QTest::newRow("goal outside, wall on the way") << QPoint(11, 6) << QPoint(1, 1) << 2 << QPoint(10, 5);
}

void LayerLayoutTest::preview() {
    QFETCH(QPoint, start);
    QFETCH(QPoint, goal);
    QFETCH(int, length);
    QFETCH(QPoint, last);
    const Cells path = surface_.preview_path(start, goal, 0);
    if (length == 0) {
        QVERIFY(path.isEmpty());
        return;
    }
    QVERIFY2(!path.isEmpty(), "no preview");
    QCOMPARE(path.last(), last);
    if (length < 0) {
        // A path longer than the plain distance proves that it took a detour, without fixing the
        // exact route that the search picks.
        QVERIFY(int(path.size()) > HexGrid::distance(start, goal));
        QVERIFY(walkable(surface_, start, path, 0));
    } else {
        QCOMPARE(int(path.size()), length);
    }
}

void LayerLayoutTest::preview_narrows() {
    // Through the narrows column at x = 19 for small hulls, around it for class 3.
    const QPoint a(18, 6), b(20, 6);
    // Two steps is the plain distance, so the small hull goes straight through the narrows cell
    // between the two points.
    const Cells small = surface_.preview_path(a, b, 0);
    QCOMPARE(int(small.size()), 2);
    QCOMPARE(surface_.cell_kind(small.first()), LayerLayout::NARROWS);
    const Cells big = surface_.preview_path(a, b, 3);
    QVERIFY(walkable(surface_, a, big, 3));
    QCOMPARE(big.last(), b);
    for (const QPoint& c : big) QVERIFY(surface_.cell_kind(c) != LayerLayout::NARROWS);
    // A class 3 hull aimed into the narrows gets the line cut before them.
    QVERIFY(surface_.preview_path(a, QPoint(19, 6), 3).isEmpty());
}

void LayerLayoutTest::ghosts_and_shape_rect() {
    // Kept as a reference because ghost_at() is compared by address below. A copy of the list
    // would hold other addresses and the comparison would fail.
    const auto& ghosts = surface_.border_ghosts();
    QCOMPARE(ghosts.size(), 2);
    QSet<QPoint> from;
    for (const LayerLayout::Ghost& g : ghosts) {
        QVERIFY2(!surface_.in_box(g.cell), "a ghost inside the box");
        QCOMPARE(surface_.cell_kind(g.cell), QString());
        // The fallback lies off the grid, so a missing or malformed cell fails the distance check
        // on the next line.
        const QPoint edge = LayerLayout::cell_of(g.edge.value(QStringLiteral("from")), QPoint(-1, -1));
        QCOMPARE(HexGrid::distance(edge, g.cell), 1);
        QCOMPARE(g.edge.get_text(QStringLiteral("to")), QStringLiteral("deep"));
        from.insert(edge);
        QCOMPARE(surface_.ghost_at(g.cell), &g);
        QVERIFY(surface_.shape_rect().contains(surface_.hex().center(g.cell)));
    }
    QCOMPARE(from, (QSet<QPoint>{{22, 5}, {22, 6}}));
    QCOMPARE(surface_.ghost_at({12, 9}), nullptr);
    // The rectangle covers the shape and its neighbours, not the far cut corner.
    const QRectF r = surface_.shape_rect();
    QVERIFY(r.contains(surface_.hex().center({2, 2})));
    QVERIFY(r.contains(surface_.hex().center({22, 19})));
    QVERIFY(!r.contains(surface_.hex().center({26, 27})));
    // A pocket layer has no ghosts.
    Dict pocket = world_;
    // Only the layer named by the region changes, while the layout stays the same. The ghosts
    // therefore depend on both parts of the snapshot.
    Dict region = pocket.get_dict(QStringLiteral("region"));
    region.insert(QStringLiteral("layer"), Var("elsewhere"));
    pocket.insert(QStringLiteral("region"), Var(region));
    LayerLayout l;
    l.sync(pocket);
    QVERIFY(l.border_ghosts().isEmpty());
}

void LayerLayoutTest::cache_keys() {
    LayerLayout l;
    l.sync(world_);
    const QString link_key = l.link_key();
    QVERIFY(l.linked({12, 9}, {13, 9}));
    // Same tag, version and count: the link map is kept even though its numbers moved.
    Dict layout = world_.get_dict(QStringLiteral("layout"));
    Array links = layout.get_array(QStringLiteral("links"));
    // Each link now joins (1, 1) to itself while the count stays the same. A rebuild would lose
    // the link between (12, 9) and (13, 9), so the check below shows whether the old map was kept.
    for (Var& v : links) v = Var(1);
    layout.insert(QStringLiteral("links"), Var(links));
    l.sync(with_layout(world_, layout));
    QCOMPARE(l.link_key(), link_key);
    QVERIFY(l.linked({12, 9}, {13, 9}));
    // A new version rebuilds it.
    layout.insert(QStringLiteral("links_v"), Var("4"));
    l.sync(with_layout(world_, layout));
    QVERIFY(l.link_key() != link_key);
    // The map was now built from the changed numbers, in which this pair no longer occurs.
    QVERIFY(!l.linked({12, 9}, {13, 9}));
    // Links leaving the layout lift the link rule.
    layout.erase(QStringLiteral("links"));
    l.sync(with_layout(world_, layout));
    QVERIFY(!l.link_map());
    // This is the cut pair of the fault line. It counts as linked again because there is no link
    // map left to forbid it.
    QVERIFY(l.linked({4, 12}, {4, 13}));
    // A reshaped layer (new tag) gets a new shape key and ghost key.
    const QString shape_key = l.shape_key(), ghost_key = l.ghost_key();
    layout.insert(QStringLiteral("tag"), Var("ashfall-surface:8"));
    l.sync(with_layout(world_, layout));
    QVERIFY(l.shape_key() != shape_key);
    QVERIFY(l.ghost_key() != ghost_key);
}

void LayerLayoutTest::active_ship_and_haven() {
    QCOMPARE(LayerLayout::active_ship(world_).get_int(QStringLiteral("id")), 101);
    // The selected ship wins although it is second in the list. With no selection, as in the rows
    // below, the first ship is used.
    Array rows{Var(Dict{{"id", 1}}), Var(Dict{{"id", 2}, {"selected", true}})};
    QCOMPARE(LayerLayout::active_ship(Dict{{"ships", Var(rows)}}).get_int(QStringLiteral("id")), 2);
    rows = Array{Var(Dict{{"id", 1}}), Var(Dict{{"id", 2}})};
    QCOMPARE(LayerLayout::active_ship(Dict{{"ships", Var(rows)}}).get_int(QStringLiteral("id")), 1);
    QVERIFY(LayerLayout::active_ship(Dict{}).empty());
    // The station follows the snapshot's haven; the fallback only when the key is missing.
    QCOMPARE(LayerLayout::haven(world_), std::optional<QPoint>(QPoint(14, 14)));
    QCOMPARE(LayerLayout::haven(Dict{}), std::optional<QPoint>(QPoint(8, 8)));
    // An empty array is a statement that there is no station, so it must not fall back to (8, 8)
    // as a missing key does.
    QCOMPARE(LayerLayout::haven(Dict{{"haven", Var(Array{})}}), std::optional<QPoint>());
    // Only the first two numbers are used and extra ones are ignored. An array that is too short,
    // or a text, gives the fallback passed by the caller.
    QCOMPARE(LayerLayout::cell_of(arr({3, 4, 5}), {8, 8}), QPoint(3, 4));
    QCOMPARE(LayerLayout::cell_of(arr({3}), {8, 8}), QPoint(8, 8));
    QCOMPARE(LayerLayout::cell_of(Var("3,4"), {0, 0}), QPoint(0, 0));
}

// Runs without an application object, since the layout is plain calculation and needs neither a
// window nor an event loop.
QTEST_APPLESS_MAIN(LayerLayoutTest)
#include "layer_layout_test.moc"
