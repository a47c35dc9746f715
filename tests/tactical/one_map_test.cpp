// The region view's texts and rules without widgets: wait texts, owner, tier, law and crossing
// lines, the shield chip, the ghost cells beyond the border, and the owner flips and banner rows
// on a test clock.

#include "art/place_names.h"
#include "engine/json.h"
#include "map/hex_grid.h"
#include "tactical/one_map_view.h"

#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// A fixed moment; the literal times in the rows below are counted from it, so 1800000100 is 100 s
// ahead and 1799999000 is 1000 s past.
constexpr double NOW = 1'800'000'000.0;

// Ends the run on a bad literal, so a typing slip can't pass as an empty record.
Dict obj(const QString& json)
{
    auto d = engine::json::parse_object(json.toUtf8());
    if (!d) qFatal("bad test JSON: %s", qPrintable(json));
    return *d;
}

// A shape of whole rows: columns x0..x1 on rows y0..y1, all open.
Dict block(int x0, int y0, int x1, int y1)
{
    // Keys are "column,row" with both ends included: block(3, 3, 8, 8) makes 6 by 6, or 36 cells.
    Dict shape;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) shape.insert(QStringLiteral("%1,%2").arg(x).arg(y), "open");
    return shape;
}

// The mean of the cell centres, in the grid's own drawing units. It divides by the number of
// cells, so the shape must not be empty.
QPointF middle_of(const HexGrid& hex, const Dict& shape)
{
    QPointF m;
    for (const auto& [key, kind] : shape) m += hex.center({key.section(',', 0, 0).toInt(), key.section(',', 1, 1).toInt()});
    return m / double(shape.size());
}

// Squared distances rank the same as true ones, so no root is taken.
double dist2(QPointF a, QPointF b) { return QPointF::dotProduct(a - b, a - b); }

// A tac block whose regions carry an owner and a band each.
Dict tac_snap(const QString& map, const QList<QStringList>& rows)
{
    // Each row is id, owner and band, and the id serves as the name as well. Rows must have all
    // three.
    Array regions;
    for (const QStringList& r : rows) regions << Var(Dict{{"id", r[0]}, {"name", r[0]}, {"owner", r[1]}, {"band", r[2]}});
    return Dict{{"tac", Dict{{"map", map}, {"me", "a"}, {"regions", Var(regions)}}}};
}

}  // namespace

class OneMapTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void wait_text_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        // A wait already over is held at zero.
        QTest::newRow("negative") << -5.0 << "0:00";
        // Under 600 s the text counts minutes and seconds, then whole minutes, and from 3600 s
        // hours with two-digit minutes.
        QTest::newRow("599") << 599.0 << "9:59";
        QTest::newRow("600") << 600.0 << "10 min";
        // Rounds down: 59 min 59 s stays at 59 min and does not reach the hour.
        QTest::newRow("3599") << 3599.0 << "59 min";
        QTest::newRow("3600") << 3600.0 << "1 h 00 min";
        // 3725 s is 1 h 2 min 5 s; the seconds are dropped and the minutes padded.
        QTest::newRow("3725") << 3725.0 << "1 h 02 min";
    }
    void wait_text()
    {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(OneMap::wait_text(seconds), text);
    }

    void owner_line_data()
    {
        QTest::addColumn<QString>("owner");
        QTest::addColumn<bool>("contested");
        QTest::addColumn<QString>("band");
        QTest::addColumn<QString>("challenger");
        QTest::addColumn<QString>("npc");
        QTest::addColumn<QString>("line");
        QTest::newRow("contested, no owner") << "" << true << "disputed" << "" << "" << "Contested, no owner";
        // With neither an owner nor a contest the band adds nothing to the line.
        QTest::newRow("no owner") << "" << false << "governed" << "" << "" << "No owner";
        // Faction ids turn into two forms, "Raider" before "space" and "Sentries" for the
        // challenger.
        QTest::newRow("contested by") << "raiders" << true << "disputed" << "sentries" << "" << "Raider space, contested by the Sentries";
        QTest::newRow("contested alone") << "raiders" << true << "disputed" << "" << "" << "Raider space, contested";
        // In this band the owner field is passed over, even when it is set; the npc faction alone
        // can give the space a name.
        QTest::newRow("nml without npc, owner set") << "raiders" << false << "nml" << "" << "" << "No faction owns No Man's Land";
        QTest::newRow("nml npc") << "" << false << "nml" << "" << "breakers" << "Breaker space";
        // An id without an entry of its own is made readable from its parts: "void_kin" becomes
        // "Void Kin".
        QTest::newRow("unknown faction") << "void_kin" << false << "governed" << "" << "" << "Void Kin space";
    }
    void owner_line()
    {
        QFETCH(QString, owner);
        QFETCH(bool, contested);
        QFETCH(QString, band);
        QFETCH(QString, challenger);
        QFETCH(QString, npc);
        QFETCH(QString, line);
        QCOMPARE(OneMap::owner_line(owner, contested, band, challenger, npc), line);
    }

    void crossing_line_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("line");
        // The parts come in the order name, tier, band, holder, with a dot between them.
        QTest::newRow("owner in disputed") << R"({"name":"Ash","tier":2,"band":"disputed","owner":"raiders"})"
                                           << "Ash · Tier 2 · Disputed · Raiders";
        // Both owner and npc faction are set here, and neither may show.
        QTest::newRow("nml names no owner nor npc") << R"({"name":"Rim","tier":5,"band":"nml","owner":"raiders","npc_faction":"breakers"})"
                                                    << "Rim · Tier 5 · No Man's Land";
        // A charter's claim does show in this band. The row has no tier, and that part drops out
        // without leaving an empty gap.
        QTest::newRow("claim in nml") << R"({"name":"Rim","band":"nml","claim":{"charter":"Iron Compact","colour":3}})"
                                      << "Rim · No Man's Land · Iron Compact";
        QTest::newRow("none") << "" << "";
    }
    void crossing_line()
    {
        QFETCH(QString, region);
        QFETCH(QString, line);
        // An empty cell in the table stands for a snapshot with no region at all, not for an empty
        // region.
        const Dict snap = region.isEmpty() ? Dict{} : Dict{{"region", obj(region)}};
        QCOMPARE(OneMap::crossing_line(snap), line);
    }

    void tier_line()
    {
        const Dict nml{{"region", obj(R"({"name":"Rim","tier":5,"band":"nml","npc_faction":"raiders"})")}};
        // The list holds the text, its longer explanation and a key for the look. The flag picks
        // the short form of the text.
        const QStringList s = OneMap::tier_line(nml, true);
        // Read with value(), which gives an empty string past the end, so a short list fails the
        // comparison and does not stop the run.
        QCOMPARE(s.value(0), QStringLiteral("! T5 NML"));
        QCOMPARE(s.value(2), QStringLiteral("nml"));
        const QStringList l = OneMap::tier_line(nml, false);
        QCOMPARE(l.value(0), QStringLiteral("! Tier 5 · Raider space · Rim"));
        QVERIFY(l.value(1).startsWith(QStringLiteral("Rim: tier 5 of 6.")));
        QVERIFY(l.value(1).contains(QStringLiteral("Raider space: the Raiders spawn here")));
        const QStringList g = OneMap::tier_line(Dict{{"region", obj(R"({"tier":1,"band":"governed"})")}}, true);
        QCOMPARE(g.value(0), QStringLiteral("T1 Governed"));
        // A region without a name is called "This region" in the explanation.
        QVERIFY(g.value(1).startsWith(QStringLiteral("This region: tier 1")));
        // Without a tier there is nothing to show, whatever the name and band.
        QVERIFY(OneMap::tier_line(Dict{{"region", obj(R"({"name":"Ash","band":"nml"})")}}, true).isEmpty());
    }

    void law_line_data()
    {
        QTest::addColumn<QString>("law");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("warning");
        // Both states hold here, with 100 s of the criminal time left; outlaw wins and no
        // countdown shows.
        QTest::newRow("outlaw before criminal") << R"({"outlaw":true,"criminal_until":1800000100,"pirate":-1.5})"
                                                << "! Outlaw · Pirate standing -1.50" << true;
        // 95.2 s are left and part of a second counts as a whole one: 96 s is 1:36. Rounding up
        // keeps the count from reading zero while time remains.
        QTest::newRow("criminal counts up") << R"({"criminal_until":1800000095.2,"pirate":0})" << "! Criminal 1:36 · Pirate standing +0.00"
                                            << true;
        // Once the time has passed, the line is the standing alone, with its sign and two
        // decimals. The label takes the place of "Pirate standing".
        QTest::newRow("past criminal is plain") << R"({"criminal_until":1799999000,"pirate":0.25,"label":"Buccaneer"})"
                                                << "Buccaneer +0.25" << false;
        // A null time reads as no criminal state, and a missing standing as zero.
        QTest::newRow("null criminal") << R"({"criminal_until":null})" << "Pirate standing +0.00" << false;
    }
    void law_line()
    {
        QFETCH(QString, law);
        QFETCH(QString, text);
        QFETCH(bool, warning);
        const OneMap::LawLine l = OneMap::law_line(Dict{{"law", obj(law)}}, NOW);
        QCOMPARE(l.text, text);
        QCOMPARE(l.warning, warning);
        // No law block at all gives an empty line, not a standing of zero.
        QVERIFY(OneMap::law_line(Dict{}, NOW).text.isEmpty());
    }

    void shield_chip_data()
    {
        QTest::addColumn<double>("left");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("span");
        // At the very end of the shield nothing is left to show, so the chip is empty.
        QTest::newRow("ends now") << 0.0 << false << "" << "";
        // 90000 s is one day of 86400 s and one hour of 3600 s.
        QTest::newRow("90000 s") << 90000.0 << false << "New-pilot shield" << "for 1 d 1 h more";
        // 599.5 s rounds up to 600 before the form is chosen, so it reads "10 min" and not
        // "10:00".
        QTest::newRow("phone") << 599.5 << true << "Shielded" << "for 10 min more";
        // 59.2 s rounds up to 60, written as 1:00.
        QTest::newRow("under ten minutes") << 59.2 << false << "New-pilot shield" << "for 1:00 more";
    }
    void shield_chip()
    {
        QFETCH(double, left);
        QFETCH(bool, phone);
        QFETCH(QString, chip);
        QFETCH(QString, span);
        const QStringList c = OneMap::shield_chip(Dict{{"new_pilot_shield", NOW + left}}, NOW, phone);
        QCOMPARE(c.value(0), chip);
        // The row without a shield leaves the span empty, and just its chip is compared.
        if (!span.isEmpty()) QVERIFY2(c.value(1).contains(span), qPrintable(c.value(1)));
    }

    void flag_rows_and_fronts()
    {
        const auto rows = OneMap::flag_rows(obj(R"({"flags":{"bea":["war"],"Ann":["crim","odd"],"Zed":[],"Cy":"crim"}})"));
        // An empty list and a bare string in place of a list both give no row, so Zed and Cy drop
        // out. The two left are sorted, though "bea" stands first in the input.
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].first, QStringLiteral("Ann"));
        QCOMPARE(rows[1].first, QStringLiteral("bea"));
        // The bare id in capitals serves as the word for this flag.
        QCOMPARE(OneMap::flag_word(QStringLiteral("odd")), QStringLiteral("ODD"));
        QVERIFY(!OneMap::fronts_on(Var(Array{})));
        // A front row that names a layer but no regions does not count; the next line has regions
        // and does.
        QVERIFY(!OneMap::fronts_on(obj(R"({"r":[{"front":1,"layer":"x"}]})").value("r")));
        QVERIFY(OneMap::fronts_on(obj(R"({"r":[{"front":1,"regions":["a"]}]})").value("r")));
    }

    // One edge: its ghost is the free neighbour farthest out from the middle.
    void ghost_of_one_edge_lies_outward()
    {
        HexGrid hex;
        const Dict shape = block(3, 3, 8, 8);
        // The edge cell sits on the right border of the block, so it has neighbours both inside
        // the shape and beyond it.
        const Dict snap{{"region", obj(R"({"id":"r","edges":[{"cell":[8,4],"to":"far","to_cell":[1,5]}]})")}};
        const QList<OneMap::Ghost> g = OneMap::ghost_cells(snap, hex, shape);
        QCOMPARE(g.size(), 1);
        const QPoint inside(8, 4);
        QCOMPARE(HexGrid::distance(g[0].cell, inside), 1);
        QVERIFY(!shape.contains(QStringLiteral("%1,%2").arg(g[0].cell.x()).arg(g[0].cell.y())));
        const QPointF mid = middle_of(hex, shape);
        // Every free neighbour is measured against the choice. The chosen cell meets itself in
        // this loop, hence the >= below.
        for (const QPoint n : HexGrid::neighbors(inside))
            if (!shape.contains(QStringLiteral("%1,%2").arg(n.x()).arg(n.y())))
                QVERIFY(dist2(hex.center(g[0].cell), mid) >= dist2(hex.center(n), mid));
        // The ghost's edge carries the inside cell as "from", which leads back from the ghost to
        // the crossing it belongs to.
        QCOMPARE(g[0].edge.get_array("from"), (Array{Var(8), Var(4)}));
        QCOMPARE(g[0].edge.get_text("to"), QStringLiteral("far"));
    }

    // Two edges leaving one cell get two ghosts, each leaning toward its own far side.
    void two_edges_of_one_cell_go_apart()
    {
        HexGrid hex;
        // The shared cell is the block's upper right corner, which leaves more than one free
        // neighbour to share out.
        const Dict shape = block(3, 3, 8, 8);
        const Dict snap{{"region", obj(R"({"id":"r","edges":[{"cell":[8,3],"to":"n","to_cell":[5,10]},
                                                           {"cell":[8,3],"to":"e","to_cell":[1,5]}]})")}};
        const QList<OneMap::Ghost> g = OneMap::ghost_cells(snap, hex, shape);
        QCOMPARE(g.size(), 2);
        // Both edges start from the same cell and would meet on one neighbour if each were placed
        // without regard to the other.
        QVERIFY(g[0].cell != g[1].cell);
        for (const auto& ghost : g) QCOMPARE(HexGrid::distance(ghost.cell, QPoint(8, 3)), 1);
        // The far side of "n" lies below, so its ghost lies above the cell; "e"'s to the right.
        QVERIFY(hex.center(g[0].cell).y() < hex.center({8, 3}).y());
        QVERIFY(hex.center(g[1].cell).x() > hex.center({8, 3}).x());
    }

    // An edge without a far sector gets no ghost, but its inside cell still blocks one.
    void an_edge_without_to_cell_blocks()
    {
        HexGrid hex;
        const Dict shape = block(3, 3, 8, 8);
        const Dict open_snap{{"region", obj(R"({"id":"r","edges":[{"cell":[8,4],"to":"far","to_cell":[1,5]}]})")}};
        // A first pass finds the cell the ghost would take; the second snapshot then puts another
        // edge's inside cell right there.
        const QPoint first = OneMap::ghost_cells(open_snap, hex, shape).value(0).cell;
        const Dict snap{{"region", obj(QStringLiteral(R"({"id":"r","edges":[{"cell":[8,4],"to":"far","to_cell":[1,5]},
                                                                          {"cell":[%1,%2],"to":"far"}]})")
                                           .arg(first.x())
                                           .arg(first.y()))}};
        const QList<OneMap::Ghost> g = OneMap::ghost_cells(snap, hex, shape);
        // One ghost for two edges: the edge without a far sector adds none of its own.
        QCOMPARE(g.size(), 1);
        QVERIFY(g[0].cell != first);
        // Pushed off its first choice, the ghost still has to touch its edge cell.
        QCOMPARE(HexGrid::distance(g[0].cell, QPoint(8, 4)), 1);
    }

    void a_box_or_a_pocket_leaves_no_ghost()
    {
        HexGrid hex;
        const Dict shape = block(3, 3, 8, 8);
        // The shape ends at column 8 but the layout's box reaches column 10, so the neighbours
        // beyond the border fall inside the box and none may be a ghost.
        Dict snap{{"region", obj(R"({"id":"r","edges":[{"cell":[8,5],"to":"far","to_cell":[1,5]}]})")},
                  {"layout", obj(R"({"box":[1,1,10,10]})")}};
        QVERIFY(OneMap::ghost_cells(snap, hex, shape).isEmpty());
        // Now the box ends with the shape at column 8, and a cell to the right of it is free
        // again.
        snap.insert("layout", obj(R"({"box":[1,1,8,10]})"));
        const QList<OneMap::Ghost> boxed = OneMap::ghost_cells(snap, hex, shape);
        QCOMPARE(boxed.size(), 1);
        QVERIFY(boxed[0].cell.x() > 8);
        // A layer turns the same snapshot into a pocket, where the region's border edges do not
        // apply: no ghosts, no edge cells and no edges at a cell that had one before.
        snap.insert("layer", "belt-1");
        QVERIFY(OneMap::in_pocket(snap));
        QVERIFY(OneMap::ghost_cells(snap, hex, shape).isEmpty());
        QVERIFY(OneMap::edge_cells(snap).isEmpty());
        QVERIFY(OneMap::edges_at(snap, {8, 5}).isEmpty());
    }

    // The first call is a baseline; only disputed flips on one map are noted, for 600 s.
    void note_flips()
    {
        QList<OneMap::Flip> flips;
        // The returned record is what the next call compares against, so it must be handed on each
        // time. The list of flips is changed in place.
        Dict seen = OneMap::note_flips({}, tac_snap("main", {{"a", "raiders", "disputed"}, {"b", "humans", "governed"}}), NOW, flips);
        QVERIFY(flips.isEmpty());
        // Both owners change here, but "b" is governed, so "a" alone is noted, with its new owner
        // and the time.
        seen = OneMap::note_flips(seen, tac_snap("main", {{"a", "sentries", "disputed"}, {"b", "raiders", "governed"}}), NOW + 10, flips);
        QCOMPARE(flips, (QList<OneMap::Flip>{{"a", "sentries", NOW + 10}}));
        // The map differs from the last one, so the changed owner of "a" is a new baseline and not
        // a flip. The flip noted earlier stays.
        seen = OneMap::note_flips(seen, tac_snap("rift", {{"a", "", "disputed"}}), NOW + 20, flips);
        QCOMPARE(flips.size(), 1);
        // The flip dates from NOW + 10, so it is exactly 600 s old here and still kept; one second
        // more drops it.
        seen = OneMap::note_flips(seen, tac_snap("rift", {{"a", "", "disputed"}}), NOW + 610, flips);
        QCOMPARE(flips.size(), 1);
        seen = OneMap::note_flips(seen, tac_snap("rift", {{"a", "", "disputed"}}), NOW + 611, flips);
        QVERIFY(flips.isEmpty());
        // Without a tac block nothing changes.
        QCOMPARE(OneMap::note_flips(seen, Dict{}, NOW + 700, flips), seen);
    }

    void banners_data()
    {
        QTest::addColumn<double>("front_in");
        QTest::addColumn<bool>("storm");
        QTest::addColumn<bool>("shows");
        // The banner opens at exactly five minutes before the front arrives; one second earlier it
        // is still hidden.
        QTest::newRow("at 300 s") << 300.0 << false << true;
        QTest::newRow("at 301 s") << 301.0 << false << false;
        QTest::newRow("passed") << -1.0 << false << false;
        // A storm in the events hides the front's banner, though 120 s is well within its time.
        QTest::newRow("storm building") << 120.0 << true << false;
    }
    void banners()
    {
        QFETCH(double, front_in);
        QFETCH(bool, storm);
        QFETCH(bool, shows);
        Dict snap = obj(QStringLiteral(R"({"tac":{"map":"main","me":"a","regions":[{"id":"a","name":"Ash","front":2}],
                                                  "fronts":[{"front":2,"at":%1}]}})")
                            .arg(qint64(NOW + front_in)));
        if (storm) snap.insert("events", obj(R"({"storm":{"name":"Squall"}})"));
        // This table is shared by the whole process, so the entry stays for the tests that run
        // after this one.
        Names::regions.insert("a", "Ash");
        const QList<OneMap::Flip> flips{{"a", "raiders", NOW - 5}, {"a", "", NOW - 1}};
        const QList<OneMap::Banner> rows = OneMap::banners(snap, NOW, flips);
        // Region, new owner and time all go into the key, so a second flip of the same region gets
        // a banner of its own.
        QCOMPARE(rows.value(0).key, QStringLiteral("om:flip:a:raiders:%1").arg(qint64(NOW - 5)));
        QCOMPARE(rows.value(1).text, QStringLiteral("Ash has no owner now"));
        // The two flips show in each case; the front, when it shows, comes after them as the
        // third.
        QCOMPARE(rows.size(), shows ? 3 : 2);
        if (shows) {
            QCOMPARE(rows[2].key, QStringLiteral("om!front:a:%1").arg(qint64(NOW + front_in)));
            // The row that shows has 300 s left, which the wait text writes as 5:00.
            QCOMPARE(rows[2].text, QStringLiteral("A storm front reshapes Ash in 5:00"));
        }
    }

    void rift_banner()
    {
        // Both objectives are occupied, but the second has 2 remaining, so the hold counts 1 of 2.
        // The seconds are written with one decimal each.
        const Dict snap = obj(QStringLiteral(R"({"region":{"id":"r","rift_encounter":{"id":"e1","status":"holding","tier":3,"wave":2,"waves":3,
                                 "objectives":[{"occupied":true,"remaining":0},{"occupied":true,"remaining":2}],"hold_elapsed":4.3,"hold_seconds":30}}})"));
        const QList<OneMap::Banner> rows = OneMap::banners(snap, NOW, {});
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].key, QStringLiteral("om:rift:e1"));
        QCOMPARE(rows[0].text, QStringLiteral("Rift T3 · Wave 2/3 · Hold 1/2 · 4.3/30.0s · Objectives in Fireteam chat"));
        Dict cleared = snap;
        // The region is changed as a record of its own and has to be put back, or the snapshot
        // would keep the old encounter.
        Dict region = cleared.get_dict("region");
        region.insert("rift_encounter", obj(R"({"id":"e1","status":"cleared"})"));
        cleared.insert("region", Var(region));
        // A cleared encounter gives no banner, even though its record is still in the region.
        QVERIFY(OneMap::banners(cleared, NOW, {}).isEmpty());
    }
};

// Texts, rules and grid geometry need no widgets, so the run starts without a GUI application.
QTEST_GUILESS_MAIN(OneMapTest)
#include "one_map_test.moc"
