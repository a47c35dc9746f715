// Hex geometry: cube round trips, distances, neighbours at the edges, lines against paths,
// picking cells from world points, outlines and the fit zoom.

#include "map/hex_grid.h"

#include <QtTest>

#include <cmath>

using Cells = QList<QPoint>;
// Lets the list type travel through QVariant, which addColumn() and QFETCH use for the table
// columns.
Q_DECLARE_METATYPE(Cells)

class HexGridTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cube_round_trip();
    // Qt Test does not run a slot ending in _data as a test; it calls it to fill the table, then
    // runs the slot of the same name once per row.
    void centres_data();
    void centres();
    void distance_data();
    void distance();
    void neighbors_data();
    void neighbors();
    void path_and_line_data();
    void path_and_line();
    void path_is_as_long_as_distance();
    void cell_at_centres_and_corners();
    void bounds();
    void fit_zoom_data();
    void fit_zoom();
    void phone_faces();
};

void HexGridTest::cube_round_trip() {
    // Every cell of a 28x28 box and a rim of pairs with zero or negative parts.
    for (int y = -3; y <= 31; ++y) {
        for (int x = -3; x <= 31; ++x) {
            const HexGrid::Cube c = HexGrid::cube_of({x, y});
            // Cube coordinates must sum to zero. The distance and line rules of cube grids rest on
            // this, also for cells outside the grid.
            QCOMPARE(c.q + c.r + c.s, 0);
            QCOMPARE(HexGrid::cell_of_cube(c), QPoint(x, y));
        }
    }
    QCOMPARE(HexGrid::cube_of({1, 1}), (HexGrid::Cube{0, 0, 0}));
    // Cells count from 1, so (1, 1) is the cube origin. Two rows straight down give r = 2, and q
    // drops to -1 because each row down leans half a cell to the right along the r axis.
    QCOMPARE(HexGrid::cube_of({1, 3}), (HexGrid::Cube{-1, 2, -1}));
}

// The pitch between columns is 98.796178 and rows lie 85.56 apart, which is the pitch times
// sqrt(3) / 2. Even rows shift right by half a pitch, 49.398089, so the third row is back at the
// first row's x.
void HexGridTest::centres_data() {
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<QPointF>("centre");
    QTest::newRow("(1,1)") << QPoint(1, 1) << QPointF(77.398089, 85.04);
    QTest::newRow("(2,1) one pitch right") << QPoint(2, 1) << QPointF(77.398089 + 98.796178, 85.04);
    QTest::newRow("(1,2) half a pitch right, shifted row") << QPoint(1, 2) << QPointF(77.398089 + 49.398089, 170.60);
    QTest::newRow("(1,3) straight below") << QPoint(1, 3) << QPointF(77.398089, 256.16);
}

void HexGridTest::centres() {
    QFETCH(QPoint, cell);
    QFETCH(QPointF, centre);
    HexGrid hex;
    const QPointF got = hex.center(cell);
    // The expected values carry six decimals at most, so the tolerance sits just above their
    // rounding.
    QVERIFY2(std::abs(got.x() - centre.x()) < 1e-5 && std::abs(got.y() - centre.y()) < 1e-5,
             qPrintable(QStringLiteral("%1,%2").arg(got.x(), 0, 'f', 6).arg(got.y(), 0, 'f', 6)));
}

void HexGridTest::distance_data() {
    QTest::addColumn<QPoint>("a");
    QTest::addColumn<QPoint>("b");
    QTest::addColumn<int>("d");
    QTest::newRow("same") << QPoint(5, 5) << QPoint(5, 5) << 0;
    QTest::newRow("east") << QPoint(5, 5) << QPoint(6, 5) << 1;
    QTest::newRow("shifted row below") << QPoint(2, 2) << QPoint(3, 3) << 1;
    QTest::newRow("two rows straight") << QPoint(1, 1) << QPoint(1, 3) << 2;
    // Going 27 rows down moves 13.5 pitches right on the way. The target is 27.5 pitches away, as
    // row 28 is a shifted one, so 14 steps east remain: 27 + 14 = 41.
    QTest::newRow("corner to corner") << QPoint(1, 1) << QPoint(28, 28) << 41;
    QTest::newRow("symmetric") << QPoint(28, 28) << QPoint(1, 1) << 41;
}

void HexGridTest::distance() {
    QFETCH(QPoint, a);
    QFETCH(QPoint, b);
    QFETCH(int, d);
    QCOMPARE(HexGrid::distance(a, b), d);
}

void HexGridTest::neighbors_data() {
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<Cells>("out");
    // The lists are compared in order: east, north-east, north-west, west, south-west, south-east.
    // Cells off the grid are dropped without a gap, so this corner keeps east and south-east only.
    QTest::newRow("top-left corner") << QPoint(1, 1) << Cells{{2, 1}, {1, 2}};
    QTest::newRow("shifted row") << QPoint(2, 2) << Cells{{3, 2}, {3, 1}, {2, 1}, {1, 2}, {2, 3}, {3, 3}};
    QTest::newRow("inner row") << QPoint(5, 5) << Cells{{6, 5}, {5, 4}, {4, 4}, {4, 5}, {4, 6}, {5, 6}};
    QTest::newRow("bottom-right corner") << QPoint(28, 28) << Cells{{28, 27}, {27, 28}};
    QTest::newRow("left edge of a shifted row") << QPoint(1, 2) << Cells{{2, 2}, {2, 1}, {1, 1}, {1, 3}, {2, 3}};
}

void HexGridTest::neighbors() {
    QFETCH(QPoint, cell);
    QFETCH(Cells, out);
    QCOMPARE(HexGrid::neighbors(cell), out);
}

void HexGridTest::path_and_line_data() {
    QTest::addColumn<QPoint>("a");
    QTest::addColumn<QPoint>("b");
    QTest::addColumn<Cells>("path");
    QTest::addColumn<Cells>("line");
    // Both results leave out the start and include the goal. They have the same length but may
    // choose different cells, so neither can stand in for the other in callers that depend on the
    // exact route.
    QTest::newRow("diagonal") << QPoint(1, 1) << QPoint(3, 3) << Cells{{2, 1}, {2, 2}, {3, 3}}
                              << Cells{{1, 2}, {2, 2}, {3, 3}};
    QTest::newRow("straight up") << QPoint(5, 5) << QPoint(5, 1) << Cells{{5, 4}, {6, 3}, {5, 2}, {5, 1}}
                                 << Cells{{5, 4}, {5, 3}, {5, 2}, {5, 1}};
    QTest::newRow("to itself") << QPoint(4, 4) << QPoint(4, 4) << Cells{} << Cells{};
    // A path needs both ends on the grid and comes back empty otherwise, while a line is pure
    // geometry and still reaches (0, 1).
    QTest::newRow("goal off the grid: no path, a line") << QPoint(1, 1) << QPoint(0, 1) << Cells{} << Cells{{0, 1}};
    QTest::newRow("start off the grid") << QPoint(29, 5) << QPoint(28, 5) << Cells{} << Cells{{28, 5}};
}

void HexGridTest::path_and_line() {
    QFETCH(QPoint, a);
    QFETCH(QPoint, b);
    QFETCH(Cells, path);
    QFETCH(Cells, line);
    QCOMPARE(HexGrid::shortest_path(a, b), path);
    QCOMPARE(HexGrid::line(a, b), line);
}

void HexGridTest::path_is_as_long_as_distance() {
    const QList<QPair<QPoint, QPoint>> pairs{
        {{1, 1}, {28, 28}}, {{28, 1}, {1, 28}}, {{14, 3}, {2, 25}}, {{7, 7}, {8, 20}}};
    for (const auto& [a, b] : pairs) {
        const Cells path = HexGrid::shortest_path(a, b);
        // No route can have fewer steps than the distance, so equal length proves that the path is
        // a shortest one.
        QCOMPARE(int(path.size()), HexGrid::distance(a, b));
        QCOMPARE(path.last(), b);
        // The path leaves out its start, so the walk begins at a. Each cell must then be one step
        // from the cell before it, which catches gaps and repeats.
        QPoint prev = a;
        for (const QPoint& c : path) {
            QVERIFY(HexGrid::on_grid(c));
            QCOMPARE(HexGrid::distance(prev, c), 1);
            prev = c;
        }
        QCOMPARE(int(HexGrid::line(a, b).size()), HexGrid::distance(a, b));
    }
}

void HexGridTest::cell_at_centres_and_corners() {
    HexGrid hex;
    // The loop runs past the grid on all sides: picking must name the cell outside and not clamp
    // to the edge.
    for (int y = -1; y <= 30; ++y)
        for (int x = -1; x <= 30; ++x) QCOMPARE(hex.cell_at(hex.center({x, y})), QPoint(x, y));
    // Row 0 is a shifted row, so the centre of (0, 0) lies at about (28, -0.52). The origin is 28
    // away from it, well within the half pitch of 49.4.
    QCOMPARE(hex.cell_at(QPointF(0, 0)), QPoint(0, 0));
    // Just inside each corner of (10, 10) stays in it; just outside falls to a neighbour.
    const QPoint cell(10, 10);
    const QPointF c = hex.center(cell);
    const Cells around = HexGrid::neighbors(cell);
    for (const QPointF& corner : hex.corners(cell)) {
        const QPointF in = c + (corner - c) * 0.98;
        // Three cells meet at a corner, so a point just beyond it may fall to either of two
        // neighbours. The check accepts any cell from the neighbour list.
        const QPointF out = c + (corner - c) * 1.02;
        QCOMPARE(hex.cell_at(in), cell);
        QVERIFY(around.contains(hex.cell_at(out)));
    }
}

void HexGridTest::bounds() {
    HexGrid hex;
    // The outline of the reference block starts at (28, 28) before the grow of 8.
    const QRectF b = hex.bounds();
    // The centre of (1, 1) is (77.398, 85.04). Less the half width 49.398 and the radius 57.04
    // this gives (28, 28), and the grow of 8 makes it 20 on both sides.
    QVERIFY(std::abs(b.left() - 20.0) < 1e-6 && std::abs(b.top() - 20.0) < 1e-6);
    // An empty list falls back to the block from (1, 1) to (15, 15) and not to an empty rectangle.
    QCOMPARE(hex.bounds_of({}), hex.bounds_rect({1, 1}, {15, 15}));
    const QRectF one = hex.bounds_of({{5, 5}});
    QVERIFY(one.contains(hex.center({5, 5})));
    QVERIFY(!one.contains(hex.center({6, 5})));
    const QRectF two = hex.bounds_of({{5, 5}, {9, 12}});
    // (7, 8) is not in the list but lies between the two cells, so the result has to be one box
    // around both.
    QVERIFY(two.contains(hex.center({9, 12})) && two.contains(hex.center({7, 8})));
}

void HexGridTest::fit_zoom_data() {
    QTest::addColumn<QSizeF>("view");
    QTest::addColumn<QRectF>("shape");
    QTest::addColumn<double>("least");
    QTest::addColumn<double>("zoom");
    // The floor is the least size of one pitch on the screen, so a floor of 3 * pitch means a zoom
    // of 3. It holds even when the view is empty.
    const double pitch = HexGrid::pitch();
    QTest::newRow("empty view, no floor") << QSizeF(0, 0) << QRectF(0, 0, 100, 100) << 0.0 << 1.0;
    QTest::newRow("empty view, floor") << QSizeF(0, 0) << QRectF(0, 0, 100, 100) << 3 * pitch << 3.0;
    QTest::newRow("empty shape") << QSizeF(800, 600) << QRectF() << 0.0 << 1.0;
    // The width would allow 800 / 400 = 2 but the height just 600 / 1200 = 0.5, and the smaller
    // one wins. In the next row 600 / 4000 = 0.15 gives way to the floor of 2.
    QTest::newRow("fits the tighter side") << QSizeF(800, 600) << QRectF(0, 0, 400, 1200) << 0.0 << 0.5;
    QTest::newRow("floor wins") << QSizeF(800, 600) << QRectF(0, 0, 4000, 4000) << 2 * pitch << 2.0;
}

void HexGridTest::fit_zoom() {
    QFETCH(QSizeF, view);
    QFETCH(QRectF, shape);
    QFETCH(double, least);
    QFETCH(double, zoom);
    QVERIFY(std::abs(HexGrid::fit_zoom(view, shape, least) - zoom) < 1e-9);
}

void HexGridTest::phone_faces() {
    HexGrid hex;
    const QPoint cell(6, 7);
    // These values are taken before the flag is set, as the later calls on the same grid are
    // compared with them.
    const auto inset = hex.corners_inset(cell, HexGrid::FACE_INSET);
    const auto outline = hex.corners(cell);
    const double rim = hex.rim_distance(cell, QPointF(1, 0), HexGrid::FACE_INSET);
    const QPoint picked = hex.cell_at(hex.center(cell) + QPointF(30, 10));
    // The rim along +x of a pointy-top face is its inner radius.
    QVERIFY(std::abs(rim - HexGrid::HEX_R * HexGrid::FACE_INSET * std::sqrt(3.0) / 2.0) < 1e-9);
    hex.phone_faces = true;
    const auto inset_phone = hex.corners_inset(cell, HexGrid::FACE_INSET);
    const QPointF c = hex.center(cell);
    for (int i = 0; i < 6; ++i) {
        const QPointF a = inset[i] - c, b = inset_phone[i] - c;
        // Phone faces grow by 1.3 around the cell's centre, so offsets from the centre are
        // compared and not world points.
        QVERIFY(std::abs(b.x() - a.x() * 1.3) < 1e-9 && std::abs(b.y() - a.y() * 1.3) < 1e-9);
        // Only the drawn face grows. The outline and, further down, the picked cell must stay as
        // they were, or taps would land on other cells.
        QCOMPARE(hex.corners(cell)[i], outline[i]);
    }
    QVERIFY(std::abs(hex.rim_distance(cell, QPointF(1, 0), HexGrid::FACE_INSET) - rim * 1.3) < 1e-9);
    QCOMPARE(hex.cell_at(hex.center(cell) + QPointF(30, 10)), picked);
}

// The tests are plain geometry, so no application object is created.
QTEST_APPLESS_MAIN(HexGridTest)
#include "hex_grid_test.moc"
