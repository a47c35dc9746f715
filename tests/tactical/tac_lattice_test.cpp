// The tactical map's layout and land: the fixed noise hash, the lattice of a synthetic 30-region
// map (a golden digest of its spots, cells and loops; spots near their cells; no holes; a build
// sliced at 1 us equal to an unsliced one), sizes bounded before they allocate, and the land
// pieces of hand-made maps (band, strong, contest, war, faction space, patches, insets).

#include "engine/json.h"
#include "kit/palette.h"
#include "tactical/tac_land.h"
#include "tactical/tac_lattice.h"
#include "tactical/tac_model.h"

#include <QtTest>

#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// One fixed time in seconds for every sync and look. Against it the wars' live_at 1 and ends 2 lie
// in the past and live_at 1e12 in the future, whatever the machine's clock says.
constexpr double NOW = 1'800'000'000.0;

Dict obj(const QString& json)
{
    auto d = engine::json::parse_object(json.toUtf8());
    if (!d) qFatal("bad test JSON: %s", qPrintable(json));
    return *d;
}

// Thirty regions on a 6 by 5 grid ten units apart, linked to their right and lower neighbours;
// every third charted with a ring of sectors.
Dict thirty()
{
    Array regions, links;
    for (int i = 0; i < 30; ++i) {
        const int x = i % 6, y = i / 6;
        Dict row{{"id", QStringLiteral("g%1").arg(i)},
                 {"pos", Var(Array{Var(x * 10.0), Var(y * 10.0)})},
                 {"box", 8 + (i % 3) * 4},
                 {"band", i % 4 == 0 ? "governed" : i % 4 == 1 ? "disputed" : "nml"},
                 {"tier", 1 + i % 6}};
        if (i % 3 == 0) {
            Array cells;
            // In this branch i % 3 is 0, so n is 8, like the row's box. That gives a = 0, 2, 4, 6
            // and b = 0, 3, 6: twelve pairs in one flat list, all inside the box.
            const int n = 8 + (i % 3) * 4;
            for (int a = 0; a < n; a += 2)
                for (int b = 0; b < n; b += 3) cells << Var(a) << Var(b);
            row.insert("cells", Var(cells));
        }
        if (i % 5 == 1) row.insert("owner", "raiders");
        regions << Var(row);
        // Each link is written once, from its left or upper end: 25 across and 24 down. Without x
        // < 5, g5 would link to g6 at the start of the next row.
        if (x < 5) links << Var(Array{Var(QStringLiteral("g%1").arg(i)), Var(QStringLiteral("g%1").arg(i + 1))});
        if (y < 4) links << Var(Array{Var(QStringLiteral("g%1").arg(i)), Var(QStringLiteral("g%1").arg(i + 6))});
    }
    return Dict{{"tac", Dict{{"v", 1}, {"map", "main"}, {"me", "g0"}, {"regions", Var(regions)}, {"links", Var(links)}}}};
}

TacLattice::Input input_of(const TacModel& m)
{
    // Rows keep the model's order, and the tests rely on it: index i in spots, disp or adj means
    // region i of the snapshot.
    TacLattice::Input in;
    in.map = m.shown_map();
    QHash<QString, int> index;
    for (const QString& id : m.order()) {
        const Dict row = m.rows().value(id);
        index.insert(id, int(in.rows.size()));
        in.rows << TacLattice::Row{id, TacModel::_pos(row), row.value("box"), TacModel::_is_core(row), row.value("cells")};
    }
    // Links become pairs of row indexes. QHash::value gives 0 for an id it does not hold, so the
    // links must name ids from order(), or they would attach to the first row.
    for (const auto& [a, b] : m.links()) in.links << QPair<int, int>{index.value(a), index.value(b)};
    in.tac_cells = m.shown().value("tac_cells");
    in.border_links = m.shown().value("tac_border_links");
    return in;
}

TacLattice::Geo built(const Dict& snap, qint64 budget = 0, int* slices = nullptr)
{
    // Takes a snapshot through model and lattice to a finished geometry. A budget of 0 builds
    // without slicing; slices, when given, receives the number of slices used.
    TacModel m;
    m.sync(snap, NOW);
    TacLattice lat;
    lat.start(input_of(m));
    while (!lat.step(budget)) {
    }
    if (slices) *slices = lat.slices();
    return lat.geo();
}

quint32 digest(const TacLattice::Geo& g)
{
    QByteArray bytes;
    // Coordinates go in as whole millionths, 0.1234567 as 123457, to keep tiny rounding noise out
    // of the digest. The comma keeps neighbours apart: without it 1 then 23 and 12 then 3 would
    // give the same bytes.
    auto put = [&](double v) { bytes += QByteArray::number(qint64(std::llround(v * 1e6))) + ','; };
    for (const auto& list : g.spots)
        for (const QPointF& p : list) put(p.x()), put(p.y());
    for (const auto& cells : g.cells)
        for (const int c : cells) bytes += QByteArray::number(c) + ';';
    for (const auto& loops : g.loops)
        for (const QPolygonF& loop : loops)
            for (const QPointF& p : loop) put(p.x()), put(p.y());
    return TacLattice::fnv1a(bytes);
}

// Land of a hand-made map: rows laid out and every piece built at once.
struct Built {
    TacModel model;
    TacLattice::Geo geo;
    TacLand land;
};

Built land_of(const Dict& snap)
{
    Built b;
    // The order matters: the lattice needs the synced model, take_looks reads both the model and
    // the finished geometry, and build_looks makes the pieces from those looks.
    b.model.sync(snap, NOW);
    TacLattice lat;
    lat.start(input_of(b.model));
    while (!lat.step(0)) {
    }
    b.geo = lat.geo();
    b.land.take_looks(b.model, b.geo, NOW);
    b.land.build_looks(b.geo, false, false, 0);
    b.land.find_lands(b.geo);
    return b;
}

// Two regions side by side, one unit apart.
Dict pair(const QString& a, const QString& b, const QString& extra = QString())
{
    // a and b are JSON members put into the two rows; extra lands at the top level behind
    // tac_owners, so it must start with its own comma. Region a is row 0 and the own region, b is
    // row 1. Claims in the tests use the colours given here: 2 for mine, 5 for foe.
    return obj(QStringLiteral(R"({"tac":{"v":1,"map":"main","me":"a","regions":[{"id":"a","pos":[0,0],"box":8,%1},{"id":"b","pos":[1,0],"box":8,%2}],
                                   "links":[["a","b"]]},"tac_owners":{"mine":{"kind":"charter","name":"Ours","colour_key":2},
                                   "foe":{"kind":"charter","name":"Foe","colour_key":5}}%3})")
                   .arg(a, b, extra));
}

int kind_count(const TacLand& land, int kind) { return int(land.sides()[size_t(kind)].entries.size()); }

}  // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// the test of the same name. No fields are shared, so each test builds its own map.
class TacLatticeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The noise is a fixed FNV-1a of "id#salt": the same on every run and machine.
    void noise_is_a_fixed_hash()
    {
        QCOMPARE(TacLattice::fnv1a("abc"), 0x1a47e90bu);
        QCOMPARE(TacLattice::noise("surface", 1), 0.4119325551232166);
        QCOMPARE(TacLattice::noise(QStringLiteral("région"), 2), 0.3053788052185855);
    }

    void thirty_regions_give_the_same_land()
    {
        const TacLattice::Geo g = built(thirty());
        QCOMPARE(g.ids.size(), 30);
        QVERIFY(!g.refused && g.wide > 0);
        QCOMPARE(digest(g), 547725111u);  // golden: the land may change only on purpose
        // A second build in the same run: if only the golden value fails, the land has changed; if
        // this fails, the build does not repeat itself.
        QCOMPARE(digest(built(thirty())), digest(g));
    }

    void spots_lie_within_a_tenth_of_their_cell()
    {
        const TacLattice::Geo g = built(thirty());
        int n = 0;
        for (const auto& list : g.spots)
            for (const QPointF& s : list) {
                // A round trip: axial finds the cell a spot falls in and centre_of gives that
                // cell's middle, from which the spot may lie a tenth of the hex size. The 1e-9
                // allows for rounding.
                const QPointF c = TacLattice::centre_of(TacLattice::axial(s, g.hex), g.hex);
                QVERIFY2(std::hypot(s.x() - c.x(), s.y() - c.y()) <= 0.1 * g.hex + 1e-9, "a spot off its cell");
                // The cell of a spot is never trimmed away: it belongs to its region.
                ++n;
            }
        QVERIFY(n > 100);
        for (int i = 0; i < g.spots.size(); ++i)
            for (const QPointF& s : g.spots.at(i)) QCOMPARE(g.land.at(g.index_of(TacLattice::axial(s, g.hex))), i);
    }

    void the_land_has_no_holes()
    {
        const TacLattice::Geo g = built(thirty());
        // Every empty cell is reached from the rectangle's first cell over empty cells.
        QVector<char> seen(g.land.size(), 0);
        // q is the queue of a flood fill and grows while the loop walks it by index; the walk ends
        // once no new cell is added.
        QList<int> q{0};
        seen[0] = 1;
        for (int i = 0; i < q.size(); ++i) {
            const int c = q.at(i), cq = c % g.wide, cr = c / g.wide;
            for (const QPoint d : TacLattice::DIRS) {
                const int nq = cq + d.x(), nr = cr + d.y();
                // Tested on column and row, not on the joined index: at 10 wide, a step left from
                // column 0 of row 2 would give 19, the last cell of row 1, and the fill would leak
                // across the edge.
                if (nq < 0 || nr < 0 || nq >= g.wide || nr >= g.high) continue;
                const int nb = nr * g.wide + nq;
                if (seen.at(nb) || g.land.at(nb) >= 0) continue;
                seen[nb] = 1;
                q << nb;
            }
        }
        for (int c = 0; c < g.land.size(); ++c)
            if (g.land.at(c) < 0) QVERIFY2(seen.at(c), "an empty cell enclosed by land");
        // Every region with cells has an outline.
        for (int i = 0; i < g.cells.size(); ++i)
            if (!g.cells.at(i).isEmpty()) QVERIFY(!g.loops.at(i).isEmpty());
    }

    void a_sliced_build_equals_an_unsliced_one()
    {
        int slices = 0;
        const TacLattice::Geo sliced = built(thirty(), 1, &slices);
        // Proves that the tiny budget really cut the build up; otherwise two whole builds would be
        // compared.
        QVERIFY(slices > 10);
        const TacLattice::Geo whole = built(thirty());
        QCOMPARE(digest(sliced), digest(whole));
        // sig and adj do not go into the digest, so they are compared by themselves.
        QCOMPARE(sliced.sig, whole.sig);
        QCOMPARE(sliced.adj, whole.adj);
    }

    void positions_jitter_but_the_core()
    {
        Dict snap = thirty();
        Dict tac = snap.get_dict("tac");
        Array rows = tac.get_array("regions");
        Dict first = rows.at(0).dict();
        first.insert("core", true);
        rows[0] = Var(first);
        tac.insert("regions", Var(rows));
        snap.insert("tac", Var(tac));
        const TacLattice::Geo g = built(snap);
        QCOMPARE(g.disp.at(0), QPointF(0, 0));
        for (int i = 1; i < 30; ++i) {
            const QPointF pos((i % 6) * 10.0, (i / 6) * 10.0);
            QVERIFY(std::hypot(g.disp.at(i).x() - pos.x(), g.disp.at(i).y() - pos.y()) <= 0.1 * g.unit + 1e-9);
        }
    }

    // Server sizes are bounded: a huge box caps at 64; a near-zero link would need a lattice of
    // billions of cells, which is refused (marks and names stay, without land).
    void huge_sizes_are_refused()
    {
        const TacLattice::Geo boxed = built(obj(R"({"tac":{"v":1,"map":"main","regions":[{"id":"a","pos":[0,0],"box":1e12},
                                                   {"id":"b","pos":[10,0],"box":8}],"links":[["a","b"]]}})"));
        QCOMPARE(TacLattice::box_side(Var(1e12)), TacLattice::BOX_MAX);
        QVERIFY(!boxed.refused);
        QVERIFY(qint64(boxed.land.size()) <= TacLattice::CELLS_MAX);
        // Cells fine enough for the 0.002 link would have to span 5000 units each way, 2.5 million
        // link lengths.
        const TacLattice::Geo tiny = built(obj(R"({"tac":{"v":1,"map":"main","regions":[{"id":"a","pos":[0,0]},{"id":"b","pos":[0.002,0]},
                                                  {"id":"c","pos":[5000,5000]}],"links":[["a","b"]]}})"));
        QVERIFY(tiny.refused);
        QVERIFY(tiny.land.isEmpty());
        QCOMPARE(tiny.disp.size(), 3);  // the regions keep their spots
    }

    void an_odd_cells_list_drops_its_last_value()
    {
        // The list is read in pairs: (1,1) and (2,2) make two sectors, and the 3 has no partner.
        const TacLattice::Geo g = built(obj(R"({"tac":{"v":1,"map":"main","regions":[{"id":"a","pos":[0,0],"box":8,"cells":[1,1,2,2,3]}]}})"));
        QCOMPARE(g.sectors.value(0), 2);
        QCOMPARE(g.dot_total, 2);
    }

    // ---- land pieces ----

    void zone_lines_by_the_bands_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("alpha");
        QTest::newRow("governed beside disputed") << R"("band":"governed")" << R"("band":"disputed")" << int(TacLand::T_STRONG) << 1.0;
        QTest::newRow("disputed beside nml") << R"("band":"disputed")" << R"("band":"nml")" << int(TacLand::T_BAND) << 0.8;
    }
    void zone_lines_by_the_bands()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, kind);
        QFETCH(double, alpha);
        const Built m = land_of(pair(a, b));
        const auto& entries = m.land.sides()[size_t(kind)].entries;
        QVERIFY(!entries.isEmpty());
        QVERIFY(std::abs(entries.first().colour.alphaF() - alpha) < 0.01);
        // The land's outer edge is a plain band line.
        QVERIFY(kind_count(m.land, TacLand::T_BAND) > 0);
    }

    void a_contested_rim_carries_only_the_contest_line()
    {
        // Only a is contested. Its contest line replaces its owner line and no war line joins it,
        // while its neighbour b keeps its own owner line on the same border.
        const Built m = land_of(pair(R"("band":"disputed","owner":"raiders","contested":true)", R"("band":"disputed","owner":"sentries")"));
        QVERIFY(kind_count(m.land, TacLand::T_CONTEST) > 0);
        QVERIFY(m.land.pieces().at(0).sides[TacLand::T_OWN].isEmpty());
        QVERIFY(m.land.pieces().at(0).sides[TacLand::T_WAR].isEmpty());
        QVERIFY(!m.land.pieces().at(1).sides[TacLand::T_OWN].isEmpty());
    }

    void war_fronts_only_on_own_claims_against_live_wars_data()
    {
        QTest::addColumn<QString>("charter");
        QTest::addColumn<QString>("wars");
        QTest::addColumn<bool>("fronts");
        // The war names its opponent by the name Foe from tac_owners, while b's claim_owner holds
        // the key foe. Each row below changes one condition, so a front needs our charter, a
        // started war and no past end.
        const QString live = R"(,"wars":[{"with":"Foe","live_at":1}])";
        QTest::newRow("own claim, live war") << R"(,"charter":{"id":"mine","colour":2})" << live << true;
        QTest::newRow("not our claim") << QString() << live << false;
        QTest::newRow("war not live yet") << R"(,"charter":{"id":"mine","colour":2})" << R"(,"wars":[{"with":"Foe","live_at":1e12}])" << false;
        QTest::newRow("war ended") << R"(,"charter":{"id":"mine","colour":2})" << R"(,"wars":[{"with":"Foe","live_at":1,"ends":2}])" << false;
    }
    void war_fronts_only_on_own_claims_against_live_wars()
    {
        QFETCH(QString, charter);
        QFETCH(QString, wars);
        QFETCH(bool, fronts);
        const Built m = land_of(pair(R"("band":"disputed","claim_colour":2,"claim_owner":"mine")", R"("band":"disputed","claim_colour":5,"claim_owner":"foe")",
                                     charter + wars));
        QCOMPARE(!m.land.pieces().at(0).sides[TacLand::T_WAR].isEmpty(), fronts);
        QVERIFY(m.land.pieces().at(1).sides[TacLand::T_WAR].isEmpty());
    }

    void faction_space_is_a_wedge_without_land()
    {
        const Built m = land_of(pair(R"("band":"nml","npc_faction":"raiders")", R"("band":"nml")"));
        QVERIFY(!m.land.pieces().at(0).sides[TacLand::T_WEDGE].isEmpty());
        // The limit is 0.1 * 0.45 + 0.01 = 0.055: faction space gets a very faint fill, and it
        // does not count as owned land.
        QVERIFY(m.land.pieces().at(0).fill_hues.first().alphaF() < 0.1 * 0.45 + 0.01);
        QVERIFY(m.land.lands().isEmpty());
    }

    void an_owner_of_two_patches_gets_the_larger()
    {
        // The link joins a and b into a patch of two; c has the same owner but no link and lies 8
        // units further on, a patch of one that gets no entry.
        const Built m = land_of(obj(R"({"tac":{"v":1,"map":"main","regions":[
            {"id":"a","pos":[0,0],"box":8,"band":"disputed","owner":"raiders"},
            {"id":"b","pos":[1,0],"box":8,"band":"disputed","owner":"raiders"},
            {"id":"c","pos":[9,0],"box":8,"band":"disputed","owner":"raiders"}],"links":[["a","b"]]}})"));
        QCOMPARE(m.land.lands().size(), 1);
        QCOMPARE(m.land.lands().first().ids, (QStringList{"a", "b"}));
    }

    void near_lines_never_cover_a_dot()
    {
        const Built m = land_of(thirty());
        const double fit = 20.0;
        QCOMPARE(m.land.spill_count(m.geo, fit * 3.6, fit), 0);
        QCOMPARE(m.land.spill_count(m.geo, 0.0, fit), 0);
    }

    void sides_keep_within_four_percent()
    {
        Built m = land_of(thirty());
        QVERIFY(m.land.sync_sides(m.geo, 40.0, 1.0, 20.0));
        QVERIFY(!m.land.sync_sides(m.geo, 41.2, 1.0, 20.0));  // 3 %
        // The change is measured from the last size built, not the last one asked for: 42 is 5 %
        // over 40 and rebuilds, though it is under 2 % over the refused 41.2.
        QVERIFY(m.land.sync_sides(m.geo, 42.0, 1.0, 20.0));
        // An owner change rebuilds the pieces of the region and its neighbours only.
        const int before = m.land.pieces_built();
        Dict snap = thirty();
        Dict tac = snap.get_dict("tac");
        Array rows = tac.get_array("regions");
        Dict r = rows.at(14).dict();
        r.insert("owner", "sentries");
        rows[14] = Var(r);
        tac.insert("regions", Var(rows));
        tac.insert("v", 2);
        snap.insert("tac", Var(tac));
        m.model.sync(snap, NOW);
        // The old geometry still fits, because an owner is no part of the lattice's input. The
        // lower bound below catches a change that rebuilds nothing, the upper one a rebuild of the
        // whole map.
        m.land.take_looks(m.model, m.geo, NOW);
        m.land.build_looks(m.geo, false, false, 0);
        const int rebuilt = m.land.pieces_built() - before;
        QVERIFY(rebuilt >= 1 && rebuilt <= 1 + m.geo.adj.at(14).size());
    }
};

QTEST_MAIN(TacLatticeTest)
#include "tac_lattice_test.moc"
