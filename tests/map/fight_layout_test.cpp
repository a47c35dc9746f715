// The formation view's planning: slots and ranks for one to ten ships, facing, spatial and tier
// scale, ship sizes, the count badge and hull dots, lock-target points, structure fans and the
// sites beside a formation.
#include "engine/json.h"
#include "kit/palette.h"
#include "map/fight_layout.h"
#include "map/hex_grid.h"

#include <QtTest>

#include <cmath>

using engine::Dict;
using engine::Var;

namespace {
// Exercises FightLayout by feeding it plain numbers or small JSON snapshots and comparing the
// returned slots, sizes, angles and plans with literal values. Pure functions such as slots and
// facing are checked directly. The later tests follow a snapshot through target_spots into plan,
// where callbacks supply the drawn points. The look setting is shared by the whole run, so a test
// that switches it off must switch it on again for the slots after it.
Dict dict(const char* json) { return *engine::json::parse_object(QByteArray(json)); }
// The default tolerance suits expected values written to two decimals: they are off by at most
// 0.005, so 0.011 accepts them. Exact results pass a tighter eps.
bool near(double a, double b, double eps = 0.011) { return std::abs(a - b) <= eps; }
// Distinct x offsets in first-seen order.
QVector<double> rank_xs(const QVector<QPointF>& slots) {
    // Each x is compared only with the last one kept, so this relies on slots arriving rank by
    // rank. An x that came back later would be listed twice.
    QVector<double> xs;
    for (const QPointF p : slots)
        if (xs.isEmpty() || !near(xs.last(), p.x(), 1e-6)) xs << p.x();
    return xs;
}
// Every ship stands in cell 5,5 with class ids cycling 0, 1, 2. Ship 0 is the only damaged one, at
// hull 20 of 100. The extra text lands inside each ship object after hull_max, so it must start
// with a comma.
QString ships_json(int n, const char* extra = "") {
    QStringList rows;
    for (int i = 0; i < n; ++i)
        rows << QStringLiteral(R"({"id":"s%1","cell":[5,5],"class_id":%2,"hull":%3,"hull_max":100%4})")
                    .arg(i).arg(i % 3).arg(i == 0 ? 20 : 90).arg(QString::fromLatin1(extra));
    return QStringLiteral(R"({"layer":"tier-1","ships":[%1]})").arg(rows.join(','));
}
}  // namespace

class FightLayoutTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this once before the other slots. Without it the zoom checks below, such as
    // active_at(2.0), would depend on whatever look is the default.
    void initTestCase() { Pal::test_new_look(true); }

    void slots_by_count_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<double>("lane");
        // Ships per rank, front rank first. Their sum is the number of slots expected, which can
        // be less than n.
        QTest::addColumn<QVector<int>>("ranks");
        QTest::addColumn<QVector<double>>("xs");
        QTest::newRow("1") << 1 << 26.22 << QVector<int>{1} << QVector<double>{-17.48};
        QTest::newRow("2") << 2 << 20.39 << QVector<int>{2} << QVector<double>{-17.48};
        QTest::newRow("3") << 3 << 20.39 << QVector<int>{3} << QVector<double>{-17.48};
        QTest::newRow("4") << 4 << 14.57 << QVector<int>{4} << QVector<double>{-17.48};
        // Ranks stand 0.8 of a lane apart: 14.57 * 0.8 is about 11.65, the step from -14.57 to
        // -26.22.
        QTest::newRow("5 two ranks") << 5 << 14.57 << QVector<int>{4, 1} << QVector<double>{-14.57, -26.22};
        QTest::newRow("6 two ranks") << 6 << 14.57 << QVector<int>{4, 2} << QVector<double>{-14.57, -26.22};
        QTest::newRow("7 two ranks") << 7 << 10.49 << QVector<int>{4, 3} << QVector<double>{-15.38, -23.77};
        // With three ranks the middle one sits at -17.48, the x a single rank uses, and the others
        // lie 8.39 to either side.
        QTest::newRow("8") << 8 << 10.49 << QVector<int>{4, 3, 1} << QVector<double>{-9.09, -17.48, -25.87};
        QTest::newRow("9") << 9 << 10.49 << QVector<int>{4, 3, 2} << QVector<double>{-9.09, -17.48, -25.87};
        // Four ranks have no middle one, but their mean stays put: (-4.89 - 30.07) / 2 = -17.48.
        QTest::newRow("10") << 10 << 10.49 << QVector<int>{4, 3, 2, 1} << QVector<double>{-4.89, -13.28, -21.68, -30.07};
        // Ranks 4, 3, 2 and 1 hold ten ships, so ships eleven and twelve get no slot and the
        // layout equals that for ten.
        QTest::newRow("12 capped") << 12 << 10.49 << QVector<int>{4, 3, 2, 1} << QVector<double>{-4.89, -13.28, -21.68, -30.07};
    }
    void slots_by_count() {
        QFETCH(int, n);
        QFETCH(double, lane);
        QFETCH(QVector<int>, ranks);
        QFETCH(QVector<double>, xs);
        const QVector<QPointF> s = FightLayout::slots(n, 46.0);
        int total = 0;
        for (int k : ranks) total += k;
        // A failed QCOMPARE leaves the slot at once, so this size check keeps the indexing by rank
        // below within range.
        QCOMPARE(int(s.size()), total);
        const QVector<double> got = rank_xs(s);
        QCOMPARE(got.size(), xs.size());
        for (int i = 0; i < xs.size(); ++i) QVERIFY2(near(got[i], xs[i]), qPrintable(QString::number(got[i])));
        // Each rank is centred on the row and spaced one lane apart, top to bottom.
        int at = 0;
        for (int k : ranks) {
            double sum = 0;
            for (int i = 0; i < k; ++i) sum += s[at + i].y();
            QVERIFY(near(sum, 0.0, 1e-6));
            // A rank of one has no neighbour to measure, so the lane given for one ship is not
            // checked. The signed difference also proves that y grows along the rank.
            if (k > 1) QVERIFY(near(s[at + 1].y() - s[at].y(), lane));
            at += k;
        }
    }

    void scales_and_sizes() {
        QVERIFY(near(FightLayout::spatial_scale(46.0), 0.97111, 1e-5));
        // The scale is linear in its argument: 0.97111 * 1.3 = 1.26244.
        QVERIFY(near(FightLayout::spatial_scale(46.0 * 1.3), 1.26244, 1e-5));
        // The pairs sit on the edges of each step: 0.9 up to one ship, 0.7 up to three, 0.5 up to
        // six, then 0.36 however many follow.
        const QVector<QPair<int, double>> tiers{{0, 0.9}, {1, 0.9}, {2, 0.7}, {3, 0.7}, {4, 0.5}, {6, 0.5}, {7, 0.36}, {10, 0.36}, {40, 0.36}};
        for (const auto& [n, t] : tiers) QCOMPARE(FightLayout::tier_scale(n), t);
        // Each class is 3.4 larger than the one before, for classes 0 to 4.
        const double sizes[] = {27.19, 30.59, 33.99, 37.39, 40.79};
        for (int c = 0; c < 5; ++c) QVERIFY(near(FightLayout::ship_px(c, 1.0), sizes[c]));
        // Class ids outside 0 to 4 are clamped to the nearest end: 9 is drawn as class 4 and -3 as
        // class 0. The second argument multiplies the size, so 27.19 becomes about 13.6.
        QVERIFY(near(FightLayout::ship_px(9, 1.0), sizes[4]));
        QVERIFY(near(FightLayout::ship_px(-3, 0.5), sizes[0] * 0.5));
        // Phone faces spread the slots but keep the ship sizes.
        QVERIFY(FightLayout::slots(4, 46 * 1.3)[0].y() < FightLayout::slots(4, 46)[0].y());
    }

    // Angles are radians clockwise from straight up, with y growing downward. West is 3π/2 and not
    // -π/2.
    void facing_data() {
        QTest::addColumn<QPointF>("target");
        QTest::addColumn<double>("angle");
        const double nan = std::nan("");
        QTest::newRow("east") << QPointF(30, 0) << M_PI / 2;
        QTest::newRow("up") << QPointF(0, -30) << 0.0;
        QTest::newRow("west") << QPointF(-30, 0) << 3 * M_PI / 2;
        QTest::newRow("unknown keeps fallback") << QPointF(nan, nan) << 0.25;
        // The offset is only about 0.36 long, too short to give a dependable direction, so the
        // caller's fallback of 0.25 comes back.
        QTest::newRow("too close keeps fallback") << QPointF(0.3, 0.2) << 0.25;
    }
    void facing() {
        QFETCH(QPointF, target);
        QFETCH(double, angle);
        QVERIFY(near(FightLayout::facing({0, 0}, target, 0.25), angle, 1e-9));
    }

    // Ships a and c share class 2 and keep their input order. Ship b has no class_id and still
    // comes out ahead of d, so a missing class sorts no later than class 0.
    void order_keeps_equal_classes() {
        const QVector<Dict> rows{dict(R"({"id":"a","class_id":2})"), dict(R"({"id":"b"})"), dict(R"({"id":"c","class_id":2})"),
                                 dict(R"({"id":"d","class_id":0})")};
        QStringList ids;
        for (const Dict& r : FightLayout::order(rows)) ids << r.get_text("id");
        QCOMPARE(ids, (QStringList{"b", "d", "a", "c"}));
    }

    // The badge, hull dots and the eleventh ship.
    void plan_cells_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("active");
        QTest::addColumn<int>("placed");
        QTest::addColumn<bool>("badge");
        QTest::addColumn<int>("dots");
        QTest::newRow("3 no badge, all dots") << 3 << true << 3 << false << 3;
        // From four ships on, only the damaged ship keeps its dot, and the badge needs an active
        // ship.
        QTest::newRow("4 active shows badge") << 4 << true << 4 << true << 1;
        QTest::newRow("4 idle no badge") << 4 << false << 4 << false << 1;
        // Eleven ships exceed the ten slots, so the badge appears even with no active ship. The
        // damaged ship has class 0, so it is ordered early and is still among the ten placed.
        QTest::newRow("11 badge without lead") << 11 << false << 10 << true << 1;
    }
    void plan_cells() {
        QFETCH(int, n);
        QFETCH(bool, active);
        QFETCH(int, placed);
        QFETCH(bool, badge);
        QFETCH(int, dots);
        Dict snap = *engine::json::parse_object(ships_json(n, active ? "" : R"(,"active":false)").toUtf8());
        // Only ship 1 becomes active. The edited array goes back under the same key so that plan
        // sees the change.
        if (active) {
            engine::Array ships = snap.get_array("ships");
            ships[1].dict_ref().insert("active", Var(true));
            snap.insert("ships", Var(ships));
        }
        HexGrid grid;
        FightLayout::Plan plan;
        FightLayout::plan(snap, grid, false, [&](const Dict& r) { return grid.center({5, 5}); }, {}, plan);
        QCOMPARE(plan.cells.size(), 1);
        // The count covers all ships in the cell, including those that got no slot.
        QCOMPARE(plan.cells[0].count, n);
        QCOMPARE(int(plan.ships.size()), placed);
        QCOMPARE(plan.cells[0].badge, badge);
        int d = 0;
        for (const auto& s : plan.ships) d += s.dot ? 1 : 0;
        QCOMPARE(d, dots);
        // The smallest classes take the front (east) rank.
        for (int i = 1; i < plan.ships.size(); ++i)
            QVERIFY(plan.ships[i - 1].row.get_int("class_id") <= plan.ships[i].row.get_int("class_id"));
        QVERIFY(plan.ships[0].spot.x() >= plan.ships.last().spot.x());
    }

    // Lock targets: a contact's drawn point, a structure's fan place, else the travel heading.
    void targets_and_heading() {
        // The four ships cover the aiming cases: a contact, a structure written with the "s:"
        // prefix, a target that is nowhere in the snapshot but with a path to follow, and neither
        // target nor path.
        const Dict snap = dict(R"({"layer":"tier-1",
            "ships":[{"id":"a","cell":[5,5],"lock_target":"b1","firing":true},
                     {"id":"b","cell":[5,5],"lock_target":"s:k2","firing":true},
                     {"id":"c","cell":[5,5],"lock_target":"gone","firing":true,"path":[[6,5]]},
                     {"id":"d","cell":[5,5]}],
            "blips":[{"id":"b1","cell":[5,5]},{"id":"b2","cell":[6,5]}],
            "structures":{"here":[{"id":"k1","cell":[5,5],"type":"post"},{"id":"k2","cell":[5,5],"type":"bastion"}]}})");
        HexGrid grid;
        const QPointF contact(1000, 1000);
        const QHash<QString, QPointF> t = FightLayout::target_spots(snap, grid, [&](const Dict&) { return contact; });
        // Only locked targets that can be found get a point: b1 and s:k2. Contact b2 is locked by
        // nobody and "gone" does not exist.
        QCOMPARE(t.size(), 2);
        QCOMPARE(t.value("b1"), contact);
        // The bastion is big and takes the centre; the post sits on the first fan place.
        QCOMPARE(t.value("s:k2"), grid.center({5, 5}));
        const QHash<QString, QPointF> fan = FightLayout::structure_fan(grid, snap.get_dict("structures").get_array("here"));
        const QPointF off = fan.value("k1") - grid.center({5, 5});
        QVERIFY(off.x() > 0 && off.y() > 0 && near(off.x(), off.y(), 1e-6));
        FightLayout::Plan plan;
        FightLayout::plan(snap, grid, false, [&](const Dict&) { return grid.center({5, 5}); }, t, plan);
        QHash<QString, FightLayout::Ship> by;
        for (const auto& s : plan.ships) by.insert(s.id, s);
        QVERIFY(by["a"].shot && by["b"].shot);
        // Ship c is firing, but its target has no point, so no shot is planned and it turns along
        // its path.
        QVERIFY(!by["c"].shot);
        QVERIFY(near(by["c"].angle, M_PI / 2, 1e-9));  // toward (6,5), east
        QVERIFY(near(by["d"].angle, 0.0, 1e-9));
        // The angle is measured from the ship's own spot in the formation, not from the cell
        // centre, so ships with the same target can point in slightly different directions.
        QVERIFY(near(by["a"].angle, FightLayout::facing(by["a"].spot, contact, 0), 1e-9));
        QVERIFY(near(by["b"].angle, FightLayout::facing(by["b"].spot, grid.center({5, 5}), 0), 1e-9));
    }

    void sites_beside_formation() {
        // No ships: the 60 px site is drawn at 24.
        QCOMPARE(FightLayout::site_px(60, {}, 46), 24.0);
        // 24 is a ceiling, so a site that is already smaller keeps its size.
        QCOMPARE(FightLayout::site_px(10, {}, 46), 10.0);
        // A crowd at the centre shrinks it, never below 12 (or below today when smaller).
        const QVector<int> crowd{4, 4, 4, 4, 4, 4, 4, 4, 4, 4};
        const double crowded = FightLayout::site_px(60, crowd, 46, QVector<double>(10, 1.3));
        QVERIFY(crowded >= 12.0 && crowded < 24.0);
        QCOMPARE(FightLayout::site_px(8, crowd, 46, QVector<double>(10, 1.3)), 8.0);
        // With no ships nothing limits the room, and infinity lets callers take a plain minimum.
        QVERIFY(std::isinf(FightLayout::formation_room({}, 46)));
        const Dict snap = *engine::json::parse_object(ships_json(10).toUtf8());
        // Below zoom 2 the formation view is off and the site keeps its full 60. At 2.5 it is held
        // to 24, or less where ships share the cell.
        QCOMPARE(FightLayout::site_side(snap, 1.5, false, {5, 5}, 60), 60.0);
        QVERIFY(FightLayout::site_side(snap, 2.5, false, {5, 5}, 60) <= 24.0);
        QCOMPARE(FightLayout::site_side(snap, 2.5, false, {7, 7}, 60), 24.0);
        Pal::test_new_look(false);
        QCOMPARE(FightLayout::site_side(snap, 3.0, false, {5, 5}, 60), 60.0);
        QVERIFY(!FightLayout::active_at(3.0));
        // hull_foot runs after this and needs the look on to get a finite answer.
        Pal::test_new_look(true);
        QVERIFY(FightLayout::active_at(2.0) && !FightLayout::active_at(1.99));
    }

    // How far down a formation reaches on screen, for the camera on a phone.
    void hull_foot() {
        HexGrid grid;
        const Dict snap = *engine::json::parse_object(ships_json(5).toUtf8());
        const QPointF at = grid.center({5, 5});
        // Infinity means there is no formation to measure, either because the zoom is below 2 or
        // because the cell holds no ships.
        QVERIFY(std::isinf(FightLayout::hull_foot(snap, grid, 1.5, {5, 5}, at, 800)));
        QVERIFY(std::isinf(FightLayout::hull_foot(snap, grid, 3.0, {6, 6}, at, 800)));
        const double foot = FightLayout::hull_foot(snap, grid, 3.0, {5, 5}, at, 800);
        // The camera looks at the cell centre, so that point falls at half the 800 px view, 400.
        // The foot lies below it by less than 46 * 3 = 138 px.
        QVERIFY(foot > 400 && foot < 400 + 46 * 3);
        // Looking further down moves the foot up by the zoomed distance.
        QVERIFY(near(FightLayout::hull_foot(snap, grid, 3.0, {5, 5}, at + QPointF(0, 10), 800), foot - 30, 1e-6));
    }
};

// The class is declared in a .cpp file, so its moc output has to be included here for Q_OBJECT to
// link.
QTEST_MAIN(FightLayoutTest)
#include "fight_layout_test.moc"
