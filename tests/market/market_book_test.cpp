// The figures of a book and the rules of its cards: own-only sells, the owned original, a broker
// equal to a player, sorting and where the broker joins, the best row, tallies and texts.

#include "engine/json.h"
#include "market/market_book.h"

#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Small JSON books go through MarketBook's static functions, and the figures, row orders and
// sentences are compared, with no window involved. Rows take one path: sorted() orders the
// players' orders, with_broker() joins the broker's standing price as one more row, and
// best_index() and pickable() read the joined list. figures() works from the book itself and has
// to agree with that list on who offers the best price. The cases share only constant sample data.
Dict jd(const char* json) { return engine::json::parse(QByteArray(json))->to_dict(); }

// Shows order and origin in one list: the broker's row gets a "B" before its price, so a broker at
// 40 ahead of two players reads B40, 50, 60.
QStringList prices(const Array& rows)
{
    QStringList out;
    for (const Var& v : rows) out << (v.get_bool(QStringLiteral("broker")) ? QStringLiteral("B") : QString()) + QString::number(v.get_int(QStringLiteral("price")));
    return out;
}

// The prices come as 120, 100, 110, which is neither ascending nor descending, so an unsorted
// result cannot pass for a sorted one. The third order has no durability, to test where a missing
// value sorts.
const char* SELLS = R"({"sells":[{"id":"a","price":120,"left":5,"quality":60,"durability":80},
                                 {"id":"b","price":100,"left":2,"quality":90,"durability":50},
                                 {"id":"c","price":110,"left":9,"quality":70}]})";

}  // namespace

class MarketBookTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void own_only_sells()
    {
        const MarketBook::Figures f = MarketBook::figures(jd(R"({"sells":[{"price":50,"left":1,"mine":true}],"buys":[{"price":40,"left":2,"mine":true}]})"));
        // The pilot's own orders are no market for the pilot, so a book holding nothing else has
        // no ask and no bid, and -1 stands for none.
        QCOMPARE(f.ask, -1);
        QCOMPARE(f.bid, -1);
        QVERIFY(MarketBook::ask_tip(f).endsWith(QStringLiteral("nobody else is selling yet.")));
    }

    // A blueprint original the pilot owns: the broker's 40 and the owned listing at 50 are left out.
    void owned_original()
    {
        const Dict book = jd(R"({"owned":true,"broker":{"sell":40},
            "sells":[{"id":"x","price":50,"left":1,"owned":true},{"id":"y","price":60,"left":1}]})");
        const MarketBook::Figures f = MarketBook::figures(book);
        QCOMPARE(f.ask, 60);
        QVERIFY(!f.broker_ask);
        QCOMPARE(f.ask_qty, 1);
        const Array rows = MarketBook::with_broker(book.get_array(QStringLiteral("sells")), true, 40, QString());
        QCOMPARE(prices(rows), (QStringList{"B40", "50", "60"}));
        // The broker and the owned listing stay visible in the list but cannot be bought again, so
        // the best row is the first one that can be picked: index 2, at 60.
        QCOMPARE(MarketBook::best_index(rows, true, true), 2);
        QVERIFY(!MarketBook::pickable(rows.at(0).to_dict(), true, true));
        QVERIFY(!MarketBook::pickable(rows.at(1).to_dict(), true, true));
        QVERIFY(MarketBook::pickable(rows.at(2).to_dict(), true, true));
    }

    // A broker at a player's price: the player's order stays the ask and comes first.
    void broker_equal_to_a_player()
    {
        const Dict book = jd(R"({"broker":{"sell":100,"buy":70},"sells":[{"id":"a","price":100,"left":3},{"id":"b","price":130,"left":1}],
                                  "buys":[{"id":"c","price":70,"left":4}]})");
        const MarketBook::Figures f = MarketBook::figures(book);
        QCOMPARE(f.ask, 100);
        QVERIFY(!f.broker_ask);
        // Only the 3 units at the best price count. The one at 130 is not added, and neither is
        // the broker's supply.
        QCOMPARE(f.ask_qty, 3);
        QCOMPARE(f.bid, 70);
        QVERIFY(!f.broker_bid);
        const Array sells = MarketBook::with_broker(book.get_array(QStringLiteral("sells")), true, 100, QString());
        QCOMPARE(prices(sells), (QStringList{"100", "B100", "130"}));
        QCOMPARE(MarketBook::best_index(sells, true, false), 0);
        const Array buys = MarketBook::with_broker(book.get_array(QStringLiteral("buys")), false, 70, QString());
        // Bids follow the same tie rule as offers: at 70 each, the player's row stays ahead of the
        // broker's.
        QCOMPARE(prices(buys), (QStringList{"70", "B70"}));
    }

    void sorting_data()
    {
        QTest::addColumn<QString>("sort_key");
        QTest::addColumn<bool>("dur_shown");
        QTest::addColumn<QStringList>("order");
        // In server order the scan stops at the first row dearer than 105. That is the leading
        // 120, so the broker goes to the front even though a 100 follows.
        QTest::newRow("server order") << "" << true << QStringList{"B105", "120", "100", "110"};
        QTest::newRow("price asc") << "price:asc" << true << QStringList{"100", "B105", "110", "120"};
        QTest::newRow("price desc") << "price:desc" << true << QStringList{"120", "110", "B105", "100"};
        // The quantities 2, 5 and 9 put the prices in the order 100, 120, 110. The broker has no
        // quantity to compare and goes last, as it also does for quality and durability.
        QTest::newRow("qty asc: broker last") << "qty:asc" << true << QStringList{"100", "120", "110", "B105"};
        QTest::newRow("quality desc") << "quality:desc" << true << QStringList{"100", "110", "120", "B105"};
        // The order at 110 has no durability and sorts as the lowest, before 50 and 80.
        QTest::newRow("dur asc") << "dur:asc" << true << QStringList{"110", "100", "120", "B105"};
        QTest::newRow("dur without the column") << "dur:asc" << false << QStringList{"B105", "120", "100", "110"};
        QTest::newRow("junk sort_key") << "size:asc" << true << QStringList{"B105", "120", "100", "110"};
    }
    // Unsorted, the broker joins before the first row it beats (the server sends price order).
    void sorting()
    {
        QFETCH(QString, sort_key);
        QFETCH(bool, dur_shown);
        QFETCH(QStringList, order);
        const Array rows = MarketBook::sorted(jd(SELLS).get_array(QStringLiteral("sells")), true, sort_key, dur_shown);
        QString placed = sort_key;
        // Rows are left unsorted when the durability column is hidden, so the broker must be
        // placed by the unsorted rule too. Passing the key on would send it to the end of a list
        // that was never sorted that way.
        if (MarketBook::key_column(sort_key) == QLatin1String("dur") && !dur_shown) placed.clear();
        QCOMPARE(prices(MarketBook::with_broker(rows, true, 105, placed)), order);
    }

    // A dur sort_key leaves the Buyers card in the server's order.
    void dur_on_buyers()
    {
        // The durabilities 10 and 5 would swap the two rows if the key were applied, so an
        // unchanged order shows it was ignored.
        const Array buys = jd(R"({"b":[{"price":70,"left":1,"durability":10},{"price":90,"left":1,"durability":5}]})").get_array(QStringLiteral("b"));
        QCOMPARE(prices(MarketBook::sorted(buys, false, QStringLiteral("dur:asc"), true)), (QStringList{"70", "90"}));
        QCOMPARE(prices(MarketBook::sorted(buys, false, QStringLiteral("price:desc"), true)), (QStringList{"90", "70"}));
    }

    // The first choice of a column sorts ascending, and choosing it again switches between the two
    // directions without returning to unsorted. Another column starts at ascending whatever the
    // last direction was.
    void sort_cycle()
    {
        QString sort_key;
        sort_key = MarketBook::next_sort_key(sort_key, QStringLiteral("price"));
        QCOMPARE(sort_key, QStringLiteral("price:asc"));
        sort_key = MarketBook::next_sort_key(sort_key, QStringLiteral("price"));
        QCOMPARE(sort_key, QStringLiteral("price:desc"));
        sort_key = MarketBook::next_sort_key(sort_key, QStringLiteral("price"));
        QCOMPARE(sort_key, QStringLiteral("price:asc"));
        QCOMPARE(MarketBook::next_sort_key(sort_key, QStringLiteral("qty")), QStringLiteral("qty:asc"));
    }

    void texts()
    {
        // The largest whole unit is shown and the rest is cut off, so 5 seconds over three days is
        // still 3 d. Below a minute the text stays at 1 min rather than 0.
        QCOMPARE(MarketBook::time_left(86400 * 3 + 5), QStringLiteral("3 d"));
        QCOMPARE(MarketBook::time_left(3600 * 5), QStringLiteral("5 h"));
        QCOMPARE(MarketBook::time_left(20), QStringLiteral("1 min"));
        QCOMPARE(MarketBook::tally(Array(), true, true, true), QStringLiteral("No player offers"));
        QCOMPARE(MarketBook::tally(Array(), false, true, true), QStringLiteral("No player bids"));
        // The tally adds up units, not orders: 5 + 2 + 9 = 16.
        QCOMPARE(MarketBook::tally(jd(SELLS).get_array(QStringLiteral("sells")), true, false, true), QStringLiteral("16 listed"));
        const QString tip = MarketBook::row_tip(jd(R"({"price":1200,"left":2,"quality":80,"durability":90,"class_id":1,"expires_in":7200})"), true, false);
        QVERIFY2(tip.contains(QStringLiteral("2 at 1,200 Scrip each, quality 80, durability 90, Medium (fits a Frigate or larger), listed Anywhere, expires in 2 h. Click to buy")), qPrintable(tip));
        QVERIFY(MarketBook::row_tip(jd(R"({"price":5,"left":1,"mine":true})"), false, false).contains(QStringLiteral("This one is yours.")));
        QCOMPARE(MarketBook::broker_tip(jd(R"({"sell":40,"buy":20})")),
                 QStringLiteral("Broker: a standing price: it buys at 20 and sells at 40 Scrip, without tax, and never runs out or expires."));
        const MarketBook::Figures f = MarketBook::figures(jd(R"({"sells":[{"price":10,"left":1}],
            "history":[{"day":"2026-12-01","low":8,"high":12},{"day":"2026-12-03T00:00","low":7,"high":15}]})"));
        // The span counts calendar days with both ends included, so 1 to 3 December is 3 although
        // only two days have rows. The time part of the second date does not disturb this.
        QCOMPARE(f.span, 3);
        QCOMPARE(f.lo, 7);
        QCOMPARE(f.hi, 15);
        QVERIFY(MarketBook::ask_tip(f, true).endsWith(QStringLiteral(" Over the 3 days shown: low 7, high 15.")));
    }
};

// Supplies main(), which runs each private slot as a case and gives the process a failing exit
// code when a case fails.
QTEST_MAIN(MarketBookTest)
#include "market_book_test.moc"
