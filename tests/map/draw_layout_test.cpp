// The drawn shape of a layer: filled and hollow sectors, anchors outside the shape, travel
// links with and without a link list, debris without links, border ghosts and their
// demarcations, region edge labels and pockets, and phone faces.
#include "engine/json.h"
#include "map/draw_layout.h"
#include "map/hex_grid.h"
#include "map/layer_layout.h"
#include "map/map_drawer.h"

#include <QtTest>

using engine::Dict;

namespace {

Dict dict(const QString& json) { return *engine::json::parse_object(json.toUtf8()); }

// The border ghosts as the layer layout places them.
QList<DrawLayout::GhostCell> ghosts_of(const Dict& snap) {
    LayerLayout layout;
    layout.sync(snap);
    return MapDrawer::ghost_cells(layout);
}

QString sync(DrawLayout& l, const Dict& snap, const HexGrid& grid, bool phone) { return l.sync(snap, grid, phone, ghosts_of(snap)); }

// A 3x3 block 4..6 x 4..6 with a debris cell and a missing cell.
QString shape(const QString& extra = QString(), const QString& layout_extra = QString()) {
    return QStringLiteral(R"({"layer":"surface","size":10,
      "layout":{"tag":"t1","cells":{"4,4":"open","5,4":"open","6,4":"nebula","4,5":"open","5,5":"debris","6,5":"open",
                "4,6":"open","5,6":"missing","6,6":"open"}%2}%1})")
        .arg(extra, layout_extra);
}

bool has_link(const DrawLayout& l, const HexGrid& g, QPoint a, QPoint b) {
    const QPointF ca = g.center(a), cb = g.center(b);
    for (const QLineF& s : l.link_segments()) {
        const QPointF mid = (s.p1() + s.p2()) / 2;
        if (QLineF(mid, (ca + cb) / 2).length() < 0.5) return true;
    }
    return false;
}

}  // namespace

class DrawLayoutTest : public QObject {
    Q_OBJECT
    HexGrid grid_;

private Q_SLOTS:
    void sectors()
    {
        DrawLayout l;
        sync(l, dict(shape()), grid_, false);
        QCOMPARE(l.state({4, 4}), DrawLayout::FILLED);
        QCOMPARE(l.state({5, 5}), DrawLayout::FILLED);  // debris is a sector, drawn with rocks
        QVERIFY(!l.sector({5, 6}));                      // missing
        QVERIFY(!l.sector({7, 7}));                      // outside the shape
        QCOMPARE(l.kind({7, 7}), QString());
        QCOMPARE(l.drawn_kind({7, 7}), QStringLiteral("open"));
        // One mapped cell turns every other layout cell hollow.
        sync(l, dict(shape(R"(,"mapped_here":["4,4"])")), grid_, false);
        QCOMPARE(l.state({4, 4}), DrawLayout::FILLED);
        QCOMPARE(l.state({6, 6}), DrawLayout::HOLLOW);
    }

    void no_layout_fills_the_box()
    {
        DrawLayout l;
        sync(l, dict(R"({"size":6})"), grid_, false);
        QCOMPARE(l.sectors().size(), 36);
        QCOMPARE(l.kind({6, 6}), QStringLiteral("open"));
        QCOMPARE(l.kind({7, 6}), QStringLiteral("missing"));
        // Every pair of neighbours is linked once.
        QVERIFY(has_link(l, grid_, {1, 1}, {2, 1}));
        QVERIFY(!l.map_edge({3, 3}));
    }

    void anchors()
    {
        DrawLayout l;
        // A blip outside the shape makes a hollow sector; one on a missing cell does not.
        sync(l, dict(shape(R"(,"blips":[{"cell":[8,8]},{"cell":[5,6]}])")), grid_, false);
        QCOMPARE(l.state({8, 8}), DrawLayout::HOLLOW);
        QVERIFY(!l.sector({5, 6}));
    }

    void links()
    {
        DrawLayout l;
        sync(l, dict(shape()), grid_, false);
        QVERIFY(has_link(l, grid_, {4, 4}, {5, 4}));
        // Debris gets no links in either direction.
        for (const QPoint n : DrawLayout::neighbors({5, 5})) QVERIFY(!has_link(l, grid_, {5, 5}, n));
        // A link list: only listed pairs.
        sync(l, dict(shape(QString(), R"(,"links":[4,4,5,4, 6,4,6,5, 9])")), grid_, false);
        QCOMPARE(l.link_segments().size(), 2);
        QVERIFY(has_link(l, grid_, {4, 4}, {5, 4}));
        QVERIFY(!has_link(l, grid_, {4, 4}, {4, 5}));
        // Link ends sit on the face rims; phone faces shorten them.
        const double desk = l.link_segments().first().length();
        sync(l, dict(shape(QString(), R"(,"links":[4,4,5,4, 6,4,6,5, 9])")), grid_, true);
        QVERIFY(l.link_segments().first().length() < desk - 5);
    }

    void same_key_keeps_tables()
    {
        DrawLayout l;
        const QString k1 = sync(l, dict(shape()), grid_, false);
        const int builds = l.builds();
        QCOMPARE(sync(l, dict(shape()), grid_, false), k1);
        QCOMPARE(l.builds(), builds);
        sync(l, dict(shape(R"(,"mapped_here":["4,4"])")), grid_, false);
        QCOMPARE(l.builds(), builds + 1);
    }

    void ghosts()
    {
        const QString edges = R"(,"region":{"id":"r1","edges":[
            {"cell":[6,5],"to":"tier-3","to_cell":[1,5],"band":"nml","name":"Far Reach"},
            {"cell":[4,4],"to":"tier-2","to_cell":[9,9],"band":"governed"},
            {"cell":[5,6],"to":"tier-2","to_cell":[9,9],"band":"governed"},
            {"cell":[4,6],"band":"governed"}]})";
        DrawLayout l;
        sync(l, dict(shape(edges)), grid_, false);
        // The missing cell is no sector: no demarcation for it; the row without `to` is no edge.
        QCOMPARE(l.demarcations().size(), 2);
        QCOMPARE(l.edge_cells().size(), 3);
        for (const auto& g : l.demarcations()) {
            QVERIFY(g.link.has_value());
            QVERIFY(!l.sector(g.cell));
            QCOMPARE(DrawLayout::distance(g.cell, g.from), 1);
            QVERIFY(l.ghost(g.cell));
            QCOMPARE(DrawLayout::cell_of(g.edge.value("from"), {}), g.from);
            // The demarcation is the side the two cells share.
            const QPointF mid = (g.side.p1() + g.side.p2()) / 2;
            QVERIFY(QLineF(mid, (grid_.center(g.from) + grid_.center(g.cell)) / 2).length() < 1.0);
        }
        // With a border list, an unlisted edge keeps its demarcation but has no ghost.
        sync(l, dict(shape(edges, R"(,"border_links":[[6,5,"tier-3"]])")), grid_, false);
        QCOMPARE(l.demarcations().size(), 2);
        int drawn = 0;
        for (const auto& g : l.demarcations()) drawn += g.link.has_value();
        QCOMPARE(drawn, 1);
        // A pocket layer has no region edges at all.
        QString pocket = shape(edges);
        pocket.replace(QStringLiteral(R"("layer":"surface")"), QStringLiteral(R"("layer":"belt-surface-1")"));
        sync(l, dict(pocket), grid_, false);
        QVERIFY(l.edge_cells().isEmpty());
        QVERIFY(l.demarcations().isEmpty());
    }

    void map_edges()
    {
        DrawLayout l;
        sync(l, dict(shape()), grid_, false);
        QVERIFY(l.map_edge({4, 4}));
        QVERIFY(l.map_edge({6, 5}));
    }

    void cell_keys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QPoint>("cell");
        QTest::newRow("plain") << "3,14" << QPoint(3, 14);
        QTest::newRow("no comma") << "314" << QPoint(-1, -1);
        QTest::newRow("not numbers") << "a,b" << QPoint(-1, -1);
        QTest::newRow("empty part") << ",4" << QPoint(-1, -1);
    }
    void cell_keys()
    {
        QFETCH(QString, key);
        QFETCH(QPoint, cell);
        QCOMPARE(DrawLayout::cell_of_key(key), cell);
    }
};

QTEST_GUILESS_MAIN(DrawLayoutTest)
#include "draw_layout_test.moc"
