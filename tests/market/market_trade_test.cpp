// The trading figures without widgets: estimates and legs on a fixture book, the Buy button's
// reasons, the sell and bid figures and reviews, the cancel rows and how an order ended, time
// left, the orders' sort, and the chart's scale, ticks, bars and the history card's texts.

#include "engine/json.h"
#include "market/market_chart.h"
#include "market/market_history_card.h"
#include "market/market_orders.h"
#include "market/market_row_trim.h"
#include "market/market_trade.h"

#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// The parse result is dereferenced at once, so every fixture string has to be well-formed JSON.
// Going through the engine's own parser gives expected ops the same Var types as the values under
// test.
Var jv(const QByteArray& json) { return *engine::json::parse(json); }
Dict jd(const QByteArray& json) { return jv(json).to_dict(); }
Array ja(const QByteArray& json) { return jv(json).to_array(); }

// Sells 100 x 2 and 120 x 5, the pilot's own at 50 x 1.
const QByteArray BOOK = R"({"type":"mat:ore","label":"Test ore","sells":[
  {"id":"s1","price":100,"left":2},{"id":"s2","price":120,"left":5},{"id":"o1","price":50,"left":1,"mine":true}],
  "buys":[{"id":"b1","price":90,"left":4}]})";
// Five legs: four sells and the broker.
const QByteArray FIVE = R"({"type":"mat:ore","label":"Test ore","broker":{"sell":200},"sells":[
  {"id":"a","price":10,"left":1},{"id":"b","price":11,"left":1},{"id":"c","price":12,"left":1},{"id":"d","price":13,"left":1}]})";

// Flattens review rows into one string so a whole dialog can be compared in one go. A row that is
// an array becomes "name=value" from its first two entries, so it must hold at least two; any
// other row is taken as plain text.
QString lines_of(const Array& rows)
{
    QStringList out;
    for (const Var& r : rows)
        out << (r.is_array() ? r.array().at(0).text() + "=" + r.array().at(1).text() : r.text());
    return out.join(" | ");
}

}  // namespace

// Qt Test calls each private slot in turn, and a slot named x_data fills the table whose rows x
// then fetches one at a time. The class has no fields, so the tests share nothing but the constant
// fixtures and can run in any order or alone.
class MarketTradeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cost_and_legs_data()
    {
        QTest::addColumn<QByteArray>("book");
        QTest::addColumn<qint64>("qty");
        QTest::addColumn<QString>("pick");
        QTest::addColumn<qint64>("cost");
        QTest::addColumn<qint64>("units");
        QTest::addColumn<QString>("line");
        // The player's own order at 50 is the lowest price in the book, so a cost of 100 shows
        // that it was skipped and not merely sorted late.
        QTest::newRow("one, own sell left out") << BOOK << qint64(1) << "" << qint64(100) << qint64(1) << "Cheapest first: 1 × 100.";
        QTest::newRow("across two") << BOOK << qint64(4) << "" << qint64(440) << qint64(4) << "Cheapest first: 2 × 100 + 2 × 120.";
        // Asking for 9 when others list 7 fills what there is: 2 × 100 + 5 × 120 = 800. The units
        // report 7, not the 9 asked for, which lets a caller notice the shortfall.
        QTest::newRow("capped at the book") << BOOK << qint64(9) << "" << qint64(800) << qint64(7) << "Cheapest first: 2 × 100 + 5 × 120.";
        // With a pick, the cheaper s1 at 100 is ignored and the unit is priced from s2 alone.
        QTest::newRow("from the pick") << BOOK << qint64(1) << "s2" << qint64(120) << qint64(1) << "From the picked order only: 1 × 120.";
        // A cost of -1 means nothing could be filled, which keeps it apart from a real sum. The
        // units are then 0 and the line is empty.
        QTest::newRow("nobody selling") << QByteArray(R"({"sells":[]})") << qint64(3) << "" << qint64(-1) << qint64(0) << "";
        // The four sells give one unit each, 10 + 11 + 12 + 13 = 46, and the broker supplies the
        // other three at 200, so the total is 646. The line spells out three legs and only counts
        // the rest, here d and the broker.
        QTest::newRow("five legs, broker last") << FIVE << qint64(7) << "" << qint64(10 + 11 + 12 + 13 + 3 * 200) << qint64(7)
                                                << "Cheapest first: 1 × 10 + 1 × 11 + 1 × 12 + 2 more orders.";
        // The broker entry has a price but no stock figure, so it covers the full quantity: 3 ×
        // 1,500 = 4,500.
        QTest::newRow("broker covers all") << QByteArray(R"({"broker":{"sell":1500},"sells":[]})") << qint64(3) << "" << qint64(4500)
                                           << qint64(3) << "Cheapest first: 3 × 1,500 (Broker).";
    }
    void cost_and_legs()
    {
        QFETCH(QByteArray, book);
        QFETCH(qint64, qty);
        QFETCH(QString, pick);
        QFETCH(qint64, cost);
        QFETCH(qint64, units);
        QFETCH(QString, line);
        // Both calls get the same book, quantity and pick, so each row checks that the figure and
        // the sentence explaining it agree.
        const MarketTrade::Fill f = MarketTrade::cost(jd(book), qty, pick);
        QCOMPARE(f.cost, cost);
        QCOMPARE(f.units, units);
        QCOMPARE(MarketTrade::legs_line(jd(book), qty, pick), line);
    }

    // In these rows the effect is only the start of the expected text, while the warning must
    // match in full. The two are separate: a warning can show while the button stays on.
    void buy_off_data()
    {
        QTest::addColumn<QByteArray>("book");
        QTest::addColumn<qint64>("wallet");
        QTest::addColumn<qint64>("qty");
        QTest::addColumn<QString>("pick");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("effect");
        QTest::addColumn<QString>("warning");
        QTest::newRow("fine") << BOOK << qint64(1000) << qint64(1) << "" << false << true << "buys the quantity from the cheapest sellers" << "";
        QTest::newRow("nobody selling") << QByteArray(R"({"sells":[]})") << qint64(1000) << qint64(1) << "" << false << false
                                        << "nobody is selling yet; place a buy order below." << "Only 0 for sale";
        // The wallet is one short of the cheapest unit at 100, so not even a part of the order
        // could be bought and the button goes off.
        QTest::newRow("first unit over the wallet") << BOOK << qint64(99) << qint64(1) << "" << false << false
                                                    << "you have 99 Scrip and the first unit costs 100." << "Short by 1 Scrip";
        // Four units cost 440 against a wallet of 300, hence short by 140. The first unit at 100
        // still fits, so the button stays on and the shortage is only a warning.
        QTest::newRow("short but the first fits") << BOOK << qint64(300) << qint64(4) << "" << false << true << "buys" << "Short by 140 Scrip";
        // The price of 10 is well within the wallet, so ownership alone turns the button off. The
        // next row has the same book with a pick, which turns it on again and clears the warning.
        QTest::newRow("owned without a pick") << QByteArray(R"({"owned":true,"sells":[{"id":"s1","price":10,"left":1}]})") << qint64(1000)
                                              << qint64(1) << "" << false << false << MarketTrade::OWNED_TIP << MarketBook::OWNED_WARN;
        QTest::newRow("owned with a pick") << QByteArray(R"({"owned":true,"sells":[{"id":"s1","price":10,"left":1}]})") << qint64(1000)
                                           << qint64(1) << "s1" << false << true << "buys the quantity from the picked order" << "";
        // Same input as the first row except for the pending flag, which alone is enough to turn
        // the button off and replace the effect text.
        QTest::newRow("pending") << BOOK << qint64(1000) << qint64(1) << "" << true << false << MarketTrade::WAITING << "";
        // The 7 units on offer cost 800 and the wallet holds 5,000, so the stock warning appears
        // without a wallet warning.
        QTest::newRow("more than listed") << BOOK << qint64(5000) << qint64(9) << "" << false << true << "buys" << "Only 7 for sale";
    }
    void buy_off()
    {
        QFETCH(QByteArray, book);
        QFETCH(qint64, wallet);
        QFETCH(qint64, qty);
        QFETCH(QString, pick);
        QFETCH(bool, pending);
        QFETCH(bool, on);
        QFETCH(QString, effect);
        QFETCH(QString, warning);
        MarketTrade::BuyIn in;
        in.book = jd(book);
        // The figures are worked out from the book just stored in the input, so this has to follow
        // that assignment; otherwise they would describe an empty book.
        in.figures = MarketBook::figures(in.book);
        in.qty = qty;
        in.pick = pick;
        in.wallet = wallet;
        in.tax = 0.05;
        in.pending = pending;
        const MarketTrade::Buy b = MarketTrade::buy(in);
        QCOMPARE(b.on, on);
        // Only the beginning is compared, which leaves the rest of the sentence free to change. On
        // failure the full text is printed.
        QVERIFY2(b.effect.startsWith(effect), qPrintable(b.effect));
        QCOMPARE(b.warning, warning);
    }

    void buy_review()
    {
        const Dict book = jd(BOOK);
        QCOMPARE(lines_of(MarketTrade::buy_rows(book, 2, 200, 1000, "")),
                 QStringLiteral("Quantity=2 | Estimated total=200 Scrip | Wallet=1,000 Scrip | Cheapest first: 2 × 100. | ") + MarketTrade::CAVEAT);
        // The estimate is 440 and the wallet 300, so the review has to state the gap of 140.
        QCOMPARE(lines_of(MarketTrade::buy_rows(book, 4, 440, 300, "")).contains("Short by 140 Scrip."), true);
        // Without a pick the op still carries the order key, with an empty string as its value.
        QCOMPARE(Var(MarketTrade::buy_op(book, "", 2)), jv(R"({"op":"market_buy","type":"mat:ore","order":"","qty":2})"));
        QCOMPARE(MarketTrade::buy_title(2, "Test ore"), QStringLiteral("Buy 2 Test ore?"));
    }

    // Every row uses the fee of 1,000 and the 5% tax set in the test body. A bid of -1 means there
    // is no buyer.
    void sell_figures_data()
    {
        QTest::addColumn<qint64>("price");
        QTest::addColumn<qint64>("units");
        QTest::addColumn<qint64>("bid");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("last");
        // Three at 100 bring 300; less 15 tax leaves 285, and less the fee of 1,000 gives −715.
        // The sign is the typographic minus, not a hyphen, so the expected text must use it too.
        QTest::newRow("lists 3 at 100") << qint64(100) << qint64(3) << qint64(-1) << "List for sale" << "Fee 1,000 now · tax 15 · you get 285"
                                        << "Over the order's life: −715.";
        // A price equal to the top bid already counts as meeting it. The button, the note and the
        // last line then all turn conditional, because the fee is due only if the order lists.
        QTest::newRow("crosses the top buyer") << qint64(90) << qint64(1) << qint64(90) << "Sell or list"
                                               << "To the top buyer at 90 if it meets their order, else it lists · fee 1,000"
                                               << "Listing fee if it lists: 1,000.";
        // The bid of 10 is far under the asking price, so this simply lists: 2,000 less 100 tax is
        // 1,900, less the fee of 1,000 is +900. A gain carries an explicit plus sign.
        QTest::newRow("gain over the life") << qint64(2000) << qint64(1) << qint64(10) << "List for sale" << "Fee 1,000 now · tax 100 · you get 1,900"
                                            << "Over the order's life: +900.";
    }
    void sell_figures()
    {
        QFETCH(qint64, price);
        QFETCH(qint64, units);
        QFETCH(qint64, bid);
        QFETCH(QString, button);
        QFETCH(QString, phone);
        QFETCH(QString, last);
        const MarketTrade::Sell s = MarketTrade::sell(price, units, bid, 1000, 0.05);
        QCOMPARE(s.button, button);
        QCOMPARE(s.phone_note, phone);
        // Only the closing desktop line is checked, since it is the one that sums up the fee, the
        // tax and the proceeds.
        QCOMPARE(s.desktop_lines.last(), last);
    }

    void sell_and_bid_texts()
    {
        // 5% of 10 is 0.5, which rounds to 1, and the negative amount rounds to -1: halves go away
        // from zero, so both signs give the same size of tax.
        QCOMPARE(MarketTrade::tax_amount(10, 0.05), qint64(1));
        QCOMPARE(MarketTrade::tax_amount(-10, 0.05), qint64(-1));
        QCOMPARE(MarketTrade::tax_percent(0.05), QStringLiteral("5%"));
        const MarketTrade::Sell s = MarketTrade::sell(90, 1, 90, 1000, 0.05);
        QCOMPARE(MarketTrade::sell_title(s, 1, "Test ore", 90), QStringLiteral("Sell or list 1 Test ore at 90?"));
        QVERIFY(lines_of(MarketTrade::sell_rows(s, 90, 90, 1000, 0.05)).contains("Listing fee if any lists=1,000 Scrip"));
        // A null item id produces an op with a quantity. With an id, as in the next check, the op
        // names the item and leaves the quantity out.
        QCOMPARE(Var(MarketTrade::sell_op("mat:ore", 90, 1, QString())), jv(R"({"op":"market_sell","type":"mat:ore","price":90,"qty":1})"));
        QCOMPARE(Var(MarketTrade::sell_op("mod:x", 500, 0, "m1")), jv(R"({"op":"market_sell","type":"mod:x","price":500,"item":"m1"})"));
        QVERIFY(MarketTrade::top_buyer_effect(-1, 1000).startsWith("nobody is buying this yet"));
        QVERIFY(MarketTrade::sell_effect("hull", true, 1000, 0.05).startsWith("you have no spare hull of this kind to sell."));
        // The same arguments go to both kinds. For "mat" the minimum quality of 40 is replaced by
        // 0 and the quantity of 3 is kept; for "mod" the quality is kept and the quantity becomes
        // 1.
        QCOMPARE(Var(MarketTrade::bid_op("mat:ore", "mat", 95, 3, 40)),
                 jv(R"({"op":"market_bid","type":"mat:ore","price":95,"qty":3,"min_quality":0})"));
        QCOMPARE(Var(MarketTrade::bid_op("mod:x", "mod", 95, 3, 40)),
                 jv(R"({"op":"market_bid","type":"mod:x","price":95,"qty":1,"min_quality":40})"));
        // Escrow is price times quantity, 95 × 3 = 285. The order fee has its own row and is not
        // part of that sum.
        QCOMPARE(lines_of(MarketTrade::bid_rows("mat", 95, 3, 0, 1000, 0.05)),
                 QStringLiteral("Price each=95 Scrip | Quantity=3 | Escrow now=285 Scrip | Order fee if it rests=1,000 Scrip | "
                                "Sellers fill it and pay the 5% tax; Cancel in My orders returns the escrow left."));
        // Default figures have no ask to work from, so the starting prices fall back to 1,000 for
        // a sale and 1 for a bid. Once an ask of 100 is known, the bid starts one below it, at 99.
        MarketBook::Figures f;
        QCOMPARE(MarketTrade::sell_price_start(f), qint64(1000));
        QCOMPARE(MarketTrade::bid_price_start(f), qint64(1));
        f.ask = 100;
        QCOMPARE(MarketTrade::bid_price_start(f), qint64(99));
    }

    void orders()
    {
        const Dict buy = jd(R"({"id":"o9","side":"buy","type":"mat:ore","label":"Test ore","price":16,"left":1000})");
        // The escrow returned is what is left times the price, 1000 × 16 = 16,000. The count in
        // the first row has no thousands separator, but the sum in the second does.
        QCOMPARE(lines_of(MarketOrders::cancel_rows(buy)),
                 QStringLiteral("Test ore: 1000 left × 16 Scrip each. | 16,000 Scrip of escrow comes back to your wallet."));
        Dict partial = buy;
        // After a partial fill only the remaining 700 count: 700 × 16 = 11,200.
        partial.insert("left", 700);
        QVERIFY(lines_of(MarketOrders::cancel_rows(partial)).contains("11,200 Scrip"));
        // Canceling a sell returns goods, not money. The prefix of the type picks the place, stash
        // for this "mat" and hangar for the "hull" below, and the verb follows the count, "1
        // comes" but "3 come".
        QCOMPARE(MarketOrders::cancel_rows(jd(R"({"side":"sell","type":"mat:ore","label":"X","price":1,"left":1})")).at(1).text(),
                 QStringLiteral("1 comes back to your stash."));
        QCOMPARE(MarketOrders::cancel_rows(jd(R"({"side":"sell","type":"hull:kestrel","label":"X","price":1,"left":3})")).at(1).text(),
                 QStringLiteral("3 come back to your hangar."));
        QCOMPARE(Var(MarketOrders::cancel_op("o9", "mat:ore")), jv(R"({"op":"market_cancel","order":"o9","type":"mat:ore"})"));
    }

    // An order's end is looked up by id in the view's closed list. When the list is missing, has
    // the wrong shape or does not hold the id, the answer stays the vague "filled or expired" and
    // claims neither.
    void closed_end_data()
    {
        QTest::addColumn<QByteArray>("view");
        QTest::addColumn<QString>("end");
        QTest::newRow("no list") << QByteArray("{}") << "filled or expired";
        QTest::newRow("filled") << QByteArray(R"({"closed":[{"id":"o9","end":"filled"}]})") << "filled";
        QTest::newRow("expired") << QByteArray(R"({"closed":[{"id":"o9","end":"expired"}]})") << "expired";
        // Unlike the other two ends, this one gains a "was" so that it reads properly in the
        // sentence around it.
        QTest::newRow("canceled") << QByteArray(R"({"closed":[{"id":"o9","end":"canceled"}]})") << "was canceled";
        QTest::newRow("another id") << QByteArray(R"({"closed":[{"id":"o8","end":"filled"}]})") << "filled or expired";
        // The id matches, but the value is an object where a list is expected, so it must not
        // count as a hit.
        QTest::newRow("not a list") << QByteArray(R"({"closed":{"id":"o9"}})") << "filled or expired";
    }
    void closed_end()
    {
        QFETCH(QByteArray, view);
        QFETCH(QString, end);
        QCOMPARE(MarketOrders::closed_end(jd(view), "o9"), end);
    }

    // Times are cut down to whole units, never rounded up to the next: 3599 seconds is 59 min and
    // 86399 is 23 h. Anything under a minute, including zero and negative times, shows as 1 min.
    // The rows sit on both sides of the hour and day limits.
    void span_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("59") << qint64(59) << "1 min";
        QTest::newRow("3599") << qint64(3599) << "59 min";
        QTest::newRow("3600") << qint64(3600) << "1 h";
        QTest::newRow("86399") << qint64(86399) << "23 h";
        QTest::newRow("86400") << qint64(86400) << "1 d";
        QTest::newRow("0") << qint64(0) << "1 min";
        QTest::newRow("-5") << qint64(-5) << "1 min";
    }
    void span()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(MarketOrders::span(seconds), text);
    }

    void orders_sort()
    {
        // The three orders rank differently by label, price and expiry, so sorting by the wrong
        // column gives a different string of ids.
        const Array rows = ja(R"([{"id":"a","label":"Iron","price":30,"expires_in":5},{"id":"b","label":"Argon","price":10,"expires_in":9},
                                  {"id":"c","label":"Copper","price":20,"expires_in":1}])");
        auto ids = [](const Array& a) {
            QString s;
            for (const Var& v : a) s += v.get_text("id");
            return s;
        };
        // An empty key leaves the rows in the order they came.
        QCOMPARE(ids(MarketOrders::sorted(rows, "")), QStringLiteral("abc"));
        // The first choice of a column sorts ascending and choosing it again flips to descending.
        // The key is a plain "column:direction" string, passed from call to call.
        QString key = MarketOrders::next_sort("", "price");
        QCOMPARE(key, QStringLiteral("price:asc"));
        QCOMPARE(ids(MarketOrders::sorted(rows, key)), QStringLiteral("bca"));
        // The last argument selects the shorter form, which drops the dot between the name and the
        // direction.
        QCOMPARE(MarketOrders::chip_text("Price", "price", key, false), QStringLiteral("Price · asc"));
        key = MarketOrders::next_sort(key, "price");
        QCOMPARE(ids(MarketOrders::sorted(rows, key)), QStringLiteral("acb"));
        QCOMPARE(MarketOrders::chip_text("Price", "price", key, true), QStringLiteral("Price desc"));
        // Moving to another column starts ascending again. Had the descending direction carried
        // over, the ids would read "acb". The "item" column sorts by label: Argon, Copper, Iron.
        key = MarketOrders::next_sort(key, "item");
        QCOMPARE(ids(MarketOrders::sorted(rows, key)), QStringLiteral("bca"));
        QCOMPARE(ids(MarketOrders::sorted(rows, "expiry:asc")), QStringLiteral("cab"));
    }

    // The grid lines are evenly spaced and reach beyond the lowest and highest average in every
    // row. Equal averages have no spread of their own, so they still need a range around them: 46
    // to 54 for 50, and -1 to 1 for zeros.
    void chart_scale_data()
    {
        QTest::addColumn<QList<double>>("avgs");
        QTest::addColumn<QList<double>>("lines");
        QTest::newRow("one day at 50") << QList<double>{50} << QList<double>{46, 48, 50, 52, 54};
        QTest::newRow("100 and 120") << QList<double>{100, 120} << QList<double>{90, 100, 110, 120, 130};
        QTest::newRow("all 0") << QList<double>{0, 0} << QList<double>{-1, 0, 1};
        QTest::newRow("1000 and 1500") << QList<double>{1000, 1500} << QList<double>{800, 1000, 1200, 1400, 1600};
    }
    void chart_scale()
    {
        QFETCH(QList<double>, avgs);
        QFETCH(QList<double>, lines);
        QCOMPARE(MarketChart::scale(avgs).lines, lines);
    }

    void chart_texts()
    {
        // In these five cases the step goes into the span at most four times. For 41 the step is
        // 20, because 10 would go in 4.1 times.
        QCOMPARE(MarketChart::nice(7), 2.0);
        QCOMPARE(MarketChart::nice(27.2), 10.0);
        QCOMPARE(MarketChart::nice(41), 20.0);
        QCOMPARE(MarketChart::nice(100), 25.0);
        QCOMPARE(MarketChart::nice(4), 1.0);
        QCOMPARE(MarketChart::short_price(12000), QStringLiteral("12k"));
        QCOMPARE(MarketChart::short_price(12345), QStringLiteral("12.3k"));
        QCOMPARE(MarketChart::short_price(10000), QStringLiteral("10k"));
        // The switch to the "k" form looks at the value before rounding: 9999.6 is still under
        // 10,000, so it is written out in full even though it rounds up to that number.
        QCOMPARE(MarketChart::short_price(9999.6), QStringLiteral("10,000"));
        QCOMPARE(MarketChart::short_price(1500), QStringLiteral("1,500"));
        QCOMPARE(MarketChart::short_price(950), QStringLiteral("950"));
        QCOMPARE(MarketChart::short_price(-250), QStringLiteral("-250"));
        // Ticks are counted back from the last day in equal steps, here of 4, so the newest day
        // gets a label and any uneven remainder falls at the old end.
        QCOMPARE(MarketChart::calendar_ticks(29, 600, 40), (QList<int>{29, 25, 21, 17, 13, 9, 5, 1}));
        QCOMPARE(MarketChart::month_day("2026-03-07"), QStringLiteral("Mar 7"));
        // A date without two-digit month and day is not accepted: the text comes back unchanged,
        // and its day number is 0. Day numbers count from 1970-01-01, and a time after the date
        // does no harm.
        QCOMPARE(MarketChart::month_day("2026-3-7"), QStringLiteral("2026-3-7"));
        QCOMPARE(MarketChart::day_number("2026-3-7"), qint64(0));
        QCOMPARE(MarketChart::day_number("1970-01-02T00:00"), qint64(1));
    }

    void chart_bars()
    {
        // Builds n consecutive days with a volume of 50 each, except day index 3, which has none,
        // and the optional tiny_at day, which gets 0.001. The default of -1 matches no index.
        auto days = [](int n, double tiny_at = -1) {
            Array rows;
            for (int i = 0; i < n; ++i)
                rows.append(Dict{{"day", QDate(2026, 1, 1).addDays(i).toString("yyyy-MM-dd")}, {"avg", 10},
                                 {"volume", i == tiny_at ? 0.001 : (i == 3 ? 0.0 : 50.0)}});
            return rows;
        };
        // Inner width 600 over 30 days: the chart is 600 + 2 insets + the scale wide.
        const QList<QRectF> wide = MarketChart::volume_bars(days(31, 5), QSizeF(600 + 20 + MarketChart::AXIS_W, 150));
        QCOMPARE(wide.size(), 30);  // the day with volume 0 has none
        // 31 days span 30 gaps, so 600 pixels give 20 per day, and a bar takes 6 of them.
        QCOMPARE(wide.first().width(), 6.0);
        // 0.001 against a peak of 50 would be far less than a pixel high. The bar is held at 1, so
        // a day with any trade can be told from a day with none.
        bool tiny = false;
        for (const QRectF& r : wide) tiny = tiny || r.height() == 1.0;
        QVERIFY(tiny);
        const QList<QRectF> narrow = MarketChart::volume_bars(days(91), QSizeF(100 + 20 + MarketChart::AXIS_W, 150));
        // 100 pixels over 90 gaps is about 1.1 per day, yet the bars keep a width of 2 and do not
        // shrink out of sight.
        QCOMPARE(narrow.first().width(), 2.0);
        QVERIFY(MarketChart::volume_bars(Array(), QSizeF(300, 150)).isEmpty());
    }

    void row_trim()
    {
        // A view 200 tall: a row from 190 to 230 is cut by 12; rows wholly in or out are not.
        QCOMPARE(MarketRowTrim::cut_of({{0, 40}, {190, 40}, {210, 30}}, 200), 12);
        // One row ends exactly at the edge and the next begins there; touching the edge does not
        // count as being cut.
        QCOMPARE(MarketRowTrim::cut_of({{0, 40}, {160, 40}, {200, 40}}, 200), 0);
        // Two rows cross the edge here. The one starting higher decides: 200 - 150 = 50, plus 2,
        // which also takes the row at 195 out of view.
        QCOMPARE(MarketRowTrim::cut_of({{150, 60}, {195, 20}}, 200), 52);
    }

    void history_texts()
    {
        QCOMPARE(MarketHistoryCard::history_caption(Array()),
                 QStringLiteral("Average trade price per day (Scrip); no trades recorded yet."));
        QCOMPARE(MarketHistoryCard::readout(Array(), -1).figure, QStringLiteral("—"));
        QVERIFY(!MarketHistoryCard::trend(Array()).shown);
        const Array one = ja(R"([{"day":"2026-12-18","avg":35,"low":31,"high":40,"volume":10}])");
        QCOMPARE(MarketHistoryCard::history_caption(one),
                 QStringLiteral("Average trade price per day (Scrip), the one day with trades: Dec 18 to Dec 18"));
        QCOMPARE(MarketHistoryCard::span_caption(one), QStringLiteral("in 1 day"));
        // A trend compares two days, so a single day shows none.
        QVERIFY(!MarketHistoryCard::trend(one).shown);
        const Array flat = ja(R"([{"day":"2026-12-18","avg":35},{"day":"2026-12-19","avg":35}])");
        QCOMPARE(MarketHistoryCard::trend(flat).text, QStringLiteral("+0.0%"));
        // No change counts as rising, which agrees with the plus sign in "+0.0%".
        QVERIFY(MarketHistoryCard::trend(flat).rising);
        // Dec 1 to Dec 10 is 10 calendar days counting both ends, though only 3 had trades. The
        // trend runs from the first average to the last, 100 to 80, so -20.0%. The middle day has
        // no low, high or volume.
        const Array spread = ja(R"([{"day":"2026-12-01","avg":100,"low":90.7,"high":110,"volume":3},{"day":"2026-12-05","avg":90},
                                    {"day":"2026-12-10","avg":80,"low":70,"high":1500.9,"volume":7}])");
        QCOMPARE(MarketHistoryCard::span_caption(spread), QStringLiteral("in 10 days"));
        QVERIFY(MarketHistoryCard::span_tip(spread).contains("3 days with trades"));
        QCOMPARE(MarketHistoryCard::trend(spread).text, QStringLiteral("-20.0%"));
        // Index -1 stands for no chosen day and falls back to the last row.
        const MarketHistoryCard::Readout last = MarketHistoryCard::readout(spread, -1);
        QCOMPARE(last.caption, QStringLiteral("Average price · Dec 10"));
        // The high of 1500.9 shows as 1,500, so the fraction is cut off and not rounded.
        QCOMPARE(last.line, QStringLiteral("Dec 10 · Low 70 · High 1,500 · Vol 7"));
        QVERIFY(last.figure_tip.contains("last 2026-12-10  low 70  avg 80  high 1,500  vol 7"));
        // With a day chosen, the tip leaves out the "last" part that it has at index -1.
        QVERIFY(!MarketHistoryCard::readout(spread, 0).figure_tip.contains("last "));
    }
};

// Supplies main() and runs the slots. The moc include after it is needed because the Q_OBJECT
// class is defined in a .cpp; without it the class's meta-object code would be missing at link
// time.
QTEST_MAIN(MarketTradeTest)
#include "market_trade_test.moc"
