// The search matcher: suggestions for an empty query, match scores, ranking by use (recency and
// frequency), the use memory's limit, and the sell, go-to and open-order commands. A sell row
// carries the quantity into the market's parameters and nothing else.

#include "workspace/workspace_search.h"

#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Without an effect the terms hold one empty text, so only the title is left to match. "suggest"
// marks the row as a screen for the empty query.
Dict screen(const QString& id, const QString& title, const QString& effect = QString())
{
    return Dict{{"key", "screen:" + id}, {"label", title}, {"route", id}, {"terms", Array{effect}}, {"suggest", "screen"}};
}

Array rail_screens()
{
    Array rows;
    // Stash stands last on purpose: with eleven rows and room for ten, the suggestions have to
    // drop exactly this one.
    for (const char* id : {"fitting", "fleets", "market", "industry", "charter", "quests", "skills", "journal", "help",
                           "settings", "stash"}) {
        QString title = id;
        title[0] = title[0].toUpper();
        rows.append(screen(id, title));
    }
    return rows;
}

// Shaped like a sell candidate. "command_value" is in lower case, so a typed "Iron  Ore" can match
// it whatever its case; "owned" caps the quantity; "searchable" false keeps the row out of plain
// searches. "rank_key" names the market book, so the form and the book share one use count.
Dict sell_row(const QString& key, const QString& name, qint64 owned)
{
    return Dict{{"key", "sell:" + key}, {"rank_key", "book:" + key}, {"label", name}, {"route", "market"},
                {"params", Dict{{"item", key}}}, {"command", "sell"}, {"command_value", name.toLower()},
                {"owned", owned}, {"searchable", false}};
}

QStringList keys(const Array& rows)
{
    QStringList out;
    for (const Var& r : rows) out << r.get_text("key");
    return out;
}

}  // namespace

// Every test makes its own WorkspaceSearch, because used() leaves a memory behind that would
// change the order in the next test.
class WorkspaceSearchTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void suggestions()
    {
        WorkspaceSearch s;
        Array rows = rail_screens();
        // Nothing recent and no place: the first ten screens, so stash (the eleventh) is left out.
        const Array plain = s.find("  ", rows);
        QCOMPARE(plain.size(), 10);
        QVERIFY(!keys(plain).contains("screen:stash"));
        // Six recents are added and five are expected, so recent:5 is cut. The screens are still
        // among the rows but give way once there are recents or a place, and Haven follows the
        // recents.
        for (int i = 0; i < 6; ++i)
            rows.append(Dict{{"key", QString("recent:%1").arg(i)}, {"label", "R"}, {"suggest", "recent"},
                             {"searchable", false}});
        rows.append(Dict{{"key", "place:haven"}, {"label", "Show Haven on map"}, {"suggest", "place"}});
        QCOMPARE(keys(s.find("", rows)),
                 QStringList({"recent:0", "recent:1", "recent:2", "recent:3", "recent:4", "place:haven"}));
    }

    void match_scores_order_results()
    {
        WorkspaceSearch s;
        // The candidates stand in nearly the reverse of the expected order, so the scores have to
        // do the sorting. "Market" equals the query, "Market Dust" begins with it, and "Trade" has
        // it only among its terms. "Market Ore" would match by prefix too, but its row is not
        // searchable.
        Array rows{Dict{{"key", "book:mat:market_dust"}, {"label", "Market Dust"}, {"terms", Array{"Market Market Dust"}}},
                   Dict{{"key", "tab:journal:trade:"}, {"label", "Trade"}, {"terms", Array{"Journal trade market"}}},
                   screen("market", "Market", "buy and sell with other players"),
                   sell_row("mat:ore", "Market Ore", 9)};
        // Exact title first, then prefixes, then word matches; the sell form is never listed.
        QCOMPARE(keys(s.find("MARKET", rows)), QStringList({"screen:market", "book:mat:market_dust", "tab:journal:trade:"}));
        // Found through the terms, as the title "Market" holds neither word.
        QCOMPARE(keys(s.find("other players", rows)), QStringList({"screen:market"}));
        // A query that starts like a command but is none finds nothing.
        QVERIFY(s.find("sell players", rows).isEmpty());
        QVERIFY(s.find("zzz", rows).isEmpty());
    }

    void use_ranks_equal_matches()
    {
        WorkspaceSearch s;
        // All three titles begin with "quest", so they match equally well and the candidate order
        // decides until something is used.
        const Array rows{screen("quests", "Quests"), screen("quests2", "Quest log"), screen("questx", "Quest board")};
        QCOMPARE(keys(s.find("quest", rows)).first(), QString("screen:quests"));
        for (int i = 0; i < 3; ++i) s.used("screen:questx");
        QCOMPARE(keys(s.find("quest", rows)).first(), QString("screen:questx"));
        // Used once each: the one used last wins.
        WorkspaceSearch t;
        // One use each makes the counts equal, which leaves recency to decide. After clear() the
        // candidate order counts again.
        t.used("screen:quests2");
        t.used("screen:questx");
        QCOMPARE(keys(t.find("quest", rows)).mid(0, 2), QStringList({"screen:questx", "screen:quests2"}));
        t.clear();
        QCOMPARE(keys(t.find("quest", rows)).first(), QString("screen:quests"));
    }

    void memory_forgets_the_oldest()
    {
        WorkspaceSearch s;
        // 33 keys are used and only k0 is lost, so the memory holds 32.
        for (int i = 0; i < 33; ++i) s.used(QString("k%1").arg(i));
        // An empty key must not take a place. If it did, k1 would be pushed out as well and the
        // expected order would start with k0.
        s.used("");
        const Array rows{Dict{{"key", "k0"}, {"label", "alpha"}}, Dict{{"key", "k1"}, {"label", "alpha"}},
                         Dict{{"key", "zz"}, {"label", "alpha"}}};
        // k0 was forgotten (it ranks like a never-used row, by candidate order); k1 is remembered.
        QCOMPARE(keys(s.find("alpha", rows)), QStringList({"k1", "k0", "zz"}));
    }

    void commands_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("found");
        // Three ore are held: 5 is refused, and 3, the whole holding, is allowed.
        QTest::newRow("sell more than held") << "sell 5 iron ore" << QStringList();
        QTest::newRow("sell what is held") << "sell 3 Iron  Ore" << QStringList({"sell:mat:iron"});
        QTest::newRow("sell zero") << "sell 0 iron ore" << QStringList();
        QTest::newRow("sell no number") << "sell iron ore" << QStringList();
        QTest::newRow("open order o7") << "open order o7" << QStringList({"order:o7"});
        // The number may be typed without the "o" of the id, but "07" in the next row does not
        // stand for 7.
        QTest::newRow("open order 7") << "open order 7" << QStringList({"order:o7"});
        QTest::newRow("open order 07") << "open order 07" << QStringList();
        QTest::newRow("go to haven") << "go to Haven" << QStringList({"place:haven"});
        QTest::newRow("go alone") << "go" << QStringList();
        QTest::newRow("plain search skips command rows") << "iron" << QStringList();
    }
    void commands()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, found);
        WorkspaceSearch s;
        const Array rows{sell_row("mat:iron", "Iron Ore", 3),
                         Dict{{"key", "order:o7"}, {"label", "Open order 7"}, {"command", "order"},
                              {"command_value", "o7"}, {"searchable", false}},
                         Dict{{"key", "place:haven"}, {"label", "Show Haven on map"}, {"command", "place"},
                              {"command_value", "haven"}, {"terms", Array{"Haven"}}},
                         screen("fleets", "Go to fleets")};
        QCOMPARE(keys(s.find(query, rows)), found);
    }

    void sell_row_fills_the_form_only()
    {
        WorkspaceSearch s;
        const Array rows{sell_row("mat:iron", "Iron Ore", 12)};
        const Array out = s.find("sell 5 iron ore", rows);
        QCOMPARE(out.size(), 1);
        const Dict row = out.first().dict();
        QCOMPARE(row.get_text("label"), QString("Sell 5 Iron Ore"));
        // The whole dictionary is compared, so one extra parameter in the row would fail the test.
        QCOMPARE(row.get_dict("params"), (Dict{{"item", "mat:iron"}, {"quantity", 5}}));
        QCOMPARE(row.get_text("route"), QString("market"));
        // Using the sell form counts towards the book's key and not "sell:mat:iron".
        QCOMPARE(WorkspaceSearch::result_rank_key(row), QString("book:mat:iron"));
        // Two sell rows for one name: nothing at all.
        const Array twice{sell_row("mat:iron", "Iron Ore", 12), sell_row("mat:iron2", "Iron Ore", 12)};
        QVERIFY(s.find("sell 5 iron ore", twice).isEmpty());
    }
};

QTEST_MAIN(WorkspaceSearchTest)
#include "workspace_search_test.moc"
