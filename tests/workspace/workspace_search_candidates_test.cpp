// The search's destinations as a player meets them: a query goes through the candidates and the
// ranking to the rows shown. Suggestions, typed commands (sell, open order, go to) with ten-digit
// numbers, Haven against a region of that name, own ships by either name, contacts that are
// never offered, and the snapshot's market standing in for the market window.

#include "main/workspace/workspace_search_candidates.h"
#include "workspace/workspace_search.h"

#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Hands back whatever the test last put in items and orders, so a test decides what is held and
// which orders are open. The members are public for that reason, and init() refills them before
// every data row.
class FakeMarket : public WorkspaceMarketPort {
public:
    Array items, orders;
    Array workspace_items() const override { return items; }
    Array workspace_open_orders() const override { return orders; }
};

// Three fixed regions, one of them named Haven so that it clashes with the station in world().
// "deep" is an id and also part of the name "The Underdeep".
class FakeRegions : public WorkspaceRegionPort {
public:
    QList<Match> all{{"surface", "Ashfall Reach", "main"}, {"haven", "Haven", "main"}, {"deep", "The Underdeep", "deep"}};
    bool exists() const override { return true; }
    QList<Match> find_matches(const QString& text, int limit) const override
    {
        // The text is compared as given against a lower-cased name, so the caller has to pass it
        // in lower case. Any part of a name counts: "ashfall" returns Ashfall Reach here, and yet
        // "go to ashfall" must end with no row, so the whole-name rule has to be applied to these
        // matches afterwards.
        QList<Match> out;
        for (const Match& m : all)
            if (!text.isEmpty() && (m.name.toLower().contains(text) || m.id.contains(text))) out << m;
        return out.mid(0, limit);
    }
};

// The starting snapshot: a Haven station on the same layer as the player, in a region with another
// name. Ship 101 has a hull name and a custom name, ship 102 a hull name alone, and the third has
// an empty id. Tests change a copy by inserting over "station" or "region".
Dict world()
{
    return Dict{{"layer", "surface"},
                {"station", Dict{{"name", "Haven"}, {"cell", Array{12, 9}}, {"layer", "surface"}}},
                {"region", Dict{{"name", "Ashfall Reach"}}},
                {"ships", Array{Dict{{"id", 101}, {"name", "Kestrel"}, {"custom_name", "Falcon"}},
                                Dict{{"id", 102}, {"name", "Marrow"}}, Dict{{"id", ""}, {"name", "Nobody"}}}}};
}

// Keeps the row order, so a comparison with an expected list checks the ranking as well as which
// rows were found.
QStringList keys(const Array& rows)
{
    QStringList out;
    for (const Var& r : rows) out << r.get_text("key");
    return out;
}

}  // namespace

class WorkspaceSearchCandidatesTest : public QObject {
    Q_OBJECT

    FakeMarket market_;
    FakeRegions regions_;
    // One matcher serves all the tests in this class. None of them calls used(), so no remembered
    // use tilts the order from one row to the next.
    WorkspaceSearch search_;

    // Gathers what build() reads. The market and regions go in as pointers to members of the test
    // object, so they outlive each search.
    WorkspaceSearchCandidates::Sources sources(const Dict& snap, const QStringList& recents = {})
    {
        WorkspaceSearchCandidates::Sources s;
        s.snap = snap;
        s.recents = recents;
        // Only the action "ws_market" has a key. That is where the "F8" expected on the iron row
        // comes from.
        s.key_label = [](const QString& action) { return action == QLatin1String("ws_market") ? QStringLiteral("F8") : QString(); };
        s.market = &market_;
        s.regions = &regions_;
        // One contact for each case: a pilot, then detail 1, 2 and 0. The query "contact" must
        // give c1 and c2 only; c3 stays out even though its name is the very word typed.
        s.contacts = Array{Dict{{"id", "c1"}, {"label", "Vessa Kade"}, {"pilot", true}},
                           Dict{{"id", "c2"}, {"name", "Raider"}, {"detail", 1}},
                           Dict{{"id", "c3"}, {"name", "Contact"}, {"detail", 2}},
                           Dict{{"id", "c4"}, {"name", "Drifter"}, {"detail", 0}}};
        return s;
    }
    // The query is used twice, first to build the candidates and then to rank them, so both steps
    // must get the same text.
    Array run(const QString& query, const Dict& snap, const QStringList& recents = {})
    {
        return search_.find(query, WorkspaceSearchCandidates::build(query, sources(snap, recents)));
    }

private Q_SLOTS:
    void init()
    {
        // Scrap is held at 10000000000, the first eleven-digit number. "sell 10000000000 scrap" is
        // therefore covered by the holding, and its empty result must come from the limit on
        // digits.
        market_.items = Array{Dict{{"key", "mat:iron"}, {"label", "Iron"}, {"available", 40}},
                              Dict{{"key", "mat:scrap"}, {"label", "Scrap"}, {"available", qint64(10000000000)}},
                              Dict{{"key", "mod:laser"}, {"label", "Pulse Laser, Small"}, {"available", 0}}};
        // 4294967297 is 2 to the power 32 plus 1. Cut to 32 bits it would become 1, so finding
        // this order shows that the number survives whole.
        market_.orders = Array{Dict{{"id", "o12"}, {"label", "Iron"}}, Dict{{"id", "o4294967297"}, {"label", "Scrap"}}};
    }

    void queries_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("free_port");
        QTest::addColumn<QStringList>("expected");
        // queries() passes "market" as a recent for every row, but recent:market is expected only
        // here, for the empty query.
        QTest::newRow("suggestions: recent, then Haven") << "" << false
                                                         << QStringList{"recent:market", "place:haven"};
        QTest::newRow("market finds screen and books, no order") << "market" << false
                                                                  << QStringList{"screen:market", "book:mat:iron",
                                                                                 "book:mat:scrap", "book:mod:laser"};
        // 40 iron are held, so 5 passes; the next row asks for 41, one too many.
        QTest::newRow("sell what is held") << "sell 5 iron" << false << QStringList{"sell:mat:iron"};
        QTest::newRow("sell more than held") << "sell 41 iron" << false << QStringList{};
        QTest::newRow("sell zero") << "sell 0 iron" << false << QStringList{};
        QTest::newRow("sell ten digits") << "sell 9999999999 scrap" << false << QStringList{"sell:mat:scrap"};
        QTest::newRow("sell eleven digits") << "sell 10000000000 scrap" << false << QStringList{};
        QTest::newRow("a module book has no sell form") << "sell 1 pulse laser, small" << false << QStringList{};
        QTest::newRow("open order by number") << "open order 12" << false << QStringList{"order:o12"};
        QTest::newRow("open order with o") << "Open Order o12" << false << QStringList{"order:o12"};
        QTest::newRow("open order ten digits") << "open order 4294967297" << false << QStringList{"order:o4294967297"};
        // The order's id is "o12". "012" is not read as the number 12, so it names no order.
        QTest::newRow("open order leading zero") << "open order 012" << false << QStringList{};
        QTest::newRow("open order alone") << "open order" << false << QStringList{};
        // A station and a region both answer to "haven" here, and only the station's row may come
        // back. In the next row the player's region is Haven itself with a "free_port" entry, and
        // the region's row is expected instead.
        QTest::newRow("go to haven: the station, not the region") << "go to haven" << false << QStringList{"place:haven"};
        QTest::newRow("go to haven in a free port: the region") << "go to Haven" << true << QStringList{"region:haven"};
        QTest::newRow("go to a name's beginning") << "go to ashfall" << false << QStringList{};
        // Doubled spaces and letter case make no difference, but the name must be complete, unlike
        // in the row before.
        QTest::newRow("go to a whole name") << "go to  ashfall   reach" << false << QStringList{"region:surface"};
        QTest::newRow("go alone") << "go haven" << false << QStringList{};
        QTest::newRow("ship by custom name") << "ship falcon" << false << QStringList{"ship:101"};
        QTest::newRow("ship by hull name") << "ship kestrel" << false << QStringList{"ship:101"};
        QTest::newRow("contacts: pilots and scanned only") << "contact" << false
                                                           << QStringList{"contact:c1", "contact:c2"};
        QTest::newRow("industry tab") << "industry refine" << false << QStringList{"tab:industry:refine:"};
    }
    // Inserting "region" replaces the one from world(), while the station stays as it was. The
    // free port case thus differs from the plain one in the region alone.
    void queries()
    {
        QFETCH(QString, query);
        QFETCH(bool, free_port);
        QFETCH(QStringList, expected);
        Dict snap = world();
        if (free_port) snap.insert("region", Dict{{"name", "Haven"}, {"free_port", Array{"iron"}}});
        QCOMPARE(keys(run(query, snap, {"market"})), expected);
    }

    void rows_read_as_the_player_sees_them()
    {
        const Array sell = run("sell 9999999999 Scrap", world());
        QCOMPARE(sell.size(), 1);
        QCOMPARE(sell[0].get_text("label"), QString("Sell 9999999999 Scrap"));
        // The quantity is compared as a 64-bit number, since 9999999999 does not fit in 32 bits.
        QCOMPARE(sell[0].get_dict("params").get_int("quantity"), qint64(9999999999));
        const Array ship = run("ship falcon", world());
        QCOMPARE(ship[0].get_text("label"), QString("Falcon"));
        // The label takes the custom name and the detail adds the hull name. Marrow has no custom
        // name, so its detail stops at "Your ship".
        QCOMPARE(ship[0].get_text("detail"), QString("Your ship · Kestrel"));
        const Array plain = run("ship marrow", world());
        QCOMPARE(plain[0].get_text("detail"), QString("Your ship"));
        QCOMPARE(run("open order 12", world())[0].get_text("label"), QString("Open order 12"));
        QCOMPARE(run("iron", world())[0].get_text("shortcut"), QString("F8"));
    }

    // Without recents or Haven the rail's ten screens are suggested; Stash is found by typing.
    void screens_suggested_only_without_recents_or_haven()
    {
        Dict snap = world();
        // The name and cell still fit, but the station is on "deep" while the snapshot's layer is
        // "surface". That alone makes haven() return (-1, -1), its answer for no Haven.
        snap.insert("station", Dict{{"name", "Haven"}, {"cell", Array{12, 9}}, {"layer", "deep"}});
        QCOMPARE(WorkspaceSearchCandidates::haven(snap), QPoint(-1, -1));
        const QStringList suggested = keys(run("", snap));
        QCOMPARE(suggested.size(), 10);
        QCOMPARE(suggested.first(), QString("screen:fitting"));
        QVERIFY(!suggested.contains("screen:stash"));
        QVERIFY(keys(run("stash", snap)).contains("screen:stash"));
    }

    // Each refused row changes one thing about a good station: an enclave, another name, or a cell
    // with one coordinate instead of two. The first row also shows that the name matches in lower
    // case.
    void haven_is_offered_data()
    {
        QTest::addColumn<Dict>("station");
        QTest::addColumn<bool>("offered");
        const Array cell{12, 9};
        QTest::newRow("haven") << Dict{{"name", "haven"}, {"cell", cell}, {"layer", "surface"}} << true;
        QTest::newRow("enclave") << Dict{{"name", "Haven"}, {"cell", cell}, {"layer", "surface"}, {"enclave", "e1"}} << false;
        QTest::newRow("another station") << Dict{{"name", "Gate"}, {"cell", cell}, {"layer", "surface"}} << false;
        QTest::newRow("no cell") << Dict{{"name", "Haven"}, {"cell", Array{12}}, {"layer", "surface"}} << false;
    }
    void haven_is_offered()
    {
        QFETCH(Dict, station);
        QFETCH(bool, offered);
        Dict snap = world();
        snap.insert("station", station);
        QCOMPARE(WorkspaceSearchCandidates::haven(snap) == QPoint(12, 9), offered);
    }

    // The snapshot's market: its books are the materials held, its orders "my_orders", and a
    // command runs only with a whole quantity it holds or an order it lists.
    void snapshot_market_answers_commands()
    {
        SnapMarketPort m;
        // With 10000000000 iron held, 9999999999 may be sold and 10000000001, one over, may not.
        // 2.5 is well within the holding, so it can fail only for not being whole.
        m.set_snap(Dict{{"materials", Dict{{"iron", qint64(10000000000)}}},
                        {"material_info", Dict{{"iron", Dict{{"label", "Iron"}}}}},
                        {"my_orders", Array{Dict{{"id", "o7"}}}}});
        QCOMPARE(m.workspace_items().size(), 1);
        QVERIFY(m.can_workspace(Dict{{"kind", "sell"}, {"item", "mat:iron"}, {"qty", qint64(9999999999)}}));
        QVERIFY(!m.can_workspace(Dict{{"kind", "sell"}, {"item", "mat:iron"}, {"qty", qint64(10000000001)}}));
        QVERIFY(!m.can_workspace(Dict{{"kind", "sell"}, {"item", "mat:iron"}, {"qty", 2.5}}));
        QVERIFY(!m.can_workspace(Dict{{"kind", "sell"}, {"item", "mat:copper"}, {"qty", 1}}));
        QVERIFY(m.can_workspace(Dict{{"kind", "open_order"}, {"order", "o7"}}));
        QVERIFY(!m.can_workspace(Dict{{"kind", "open_order"}, {"order", "o8"}}));
    }
};

QTEST_GUILESS_MAIN(WorkspaceSearchCandidatesTest)
#include "workspace_search_candidates_test.moc"
