// Buy all under the charter's bills, driven at points of the window: what the Dreadnought bill
// still misses, the bill block in the server's key order, the replies the sheet takes or leaves
// (and what its Buy all and card show after each), one ask over all bills, and the root's
// routing between the charter sheet and the industry sheet's ask: the earliest ask wins.

#include "tests/charter/charter_rig.h"
#include "charter/charter_bills.h"
#include "charter/charter_hosted_tab.h"
#include "charter/charter_tab_registry.h"
#include "hud/buy_all_route.h"
#include "kit/review_box.h"
#include "kit/tip_button.h"
#include "market/buy_all_ask.h"
#include "market/buy_all_card.h"
#include "tests/support/json_obj.h"

#include <QVBoxLayout>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

const char* SNAP = R"({"name":"Vessa Kade","scrip":2400,"log":[],"materials":{"zinc_bar":8},
  "charter":{"id":"c1","name":"Lantern Reach","my_role":"lead","members":[{"name":"Vessa Kade","online":true,"role":"lead"}],
    "hangar":{"build":{"state":"bill","need":{"zinc_bar":20,"alloy":2,"cell":3},"have":{"zinc_bar":8,"alloy":1,"cell":3}}}},
  "structures":{"kinds":[{"type":"depot","bill":{"iron":5}}]}})";

// The dread quote: the bill's missing units, counted per market key.
const char* QUOTE = R"({"type":"buy_all","quote":true,"total":100,"scrip":2400,"lines":[
  {"key":"mat:zinc_bar","name":"Zinc Bar","want":4,"can":4,"cost":40},{"key":"mat:alloy","name":"Alloy","want":1,"can":1,"cost":60}]})";

// A tab that shows the Dreadnought bill and a structure bill, each with its Buy all row.
class BillsProbe : public CharterHostedTab {
public:
    void build(const Build& b) override
    {
        auto* column = new QVBoxLayout(this);
        const Dict bill = b.snap.get_dict("charter").get_dict("hangar").get_dict("build");
        const Dict need = bill.get_dict("need"), gave = bill.get_dict("have");
        QStringList open;
        for (const auto& [key, n] : need)
            if (gave.get_int(key) < n.to_int()) open << key;
        auto* dread = new QWidget();
        dread->setObjectName("DreadBill");
        new QVBoxLayout(dread);
        column->addWidget(dread);
        bills->buy_row(dread, CharterBills::dread_missing(open, need, gave, b.snap.value("materials")), "dread");
        const Dict kind = b.snap.get_dict("structures").get_array("kinds").value(0).dict();
        auto* depot = new QWidget();
        depot->setObjectName("DepotBill");
        new QVBoxLayout(depot);
        column->addWidget(depot);
        CharterBills::bill_lines(depot, kind.get_dict("bill"), -1);
        bills->buy_row(depot, BuyAllCard::missing_bill(kind.get_dict("bill"), b.snap.get_dict("materials")), "build:depot");
    }
};

struct Rig : CharterRig {
    int rebuilt = 0;

    Rig() : CharterRig(1100, 900)
    {
        CharterTabRegistry::set("structures", [] { return new BillsProbe(); });
        open(obj(SNAP), "structures");
    }
    ~Rig() { CharterTabRegistry::remove("structures"); }
    BuyAllAsk& ask() { return sheet->bills().ask(); }
    QWidget* bill(const char* name) const { return find<QWidget>(name); }
    TipButton* buy_all(const char* in = "DreadBill") const { return find<TipButton>("BuyAll", bill(in)); }
    ReviewBox* card(const char* in = "DreadBill") const { return find<ReviewBox>("BuyAllConfirm", bill(in)); }
    int asks() const
    {
        int n = 0;
        for (const Dict& op : ops) n += op.get_text("op") == QLatin1String("market_buy_all");
        return n;
    }
    void route(const Dict& msg, BuyAllAsker* industry = nullptr)
    {
        BuyAllRoute::route(msg, industry, &ask());
        settle();
    }
    // A snapshot that rebuilds the tab without touching the bills.
    void nudge()
    {
        snap.insert("standings", Dict{{"n", ++rebuilt}});
        sheet->refresh(snap);
        settle();
    }
};

Dict with(const char* json, const Dict& extra)
{
    Dict d = obj(json);
    for (const auto& [k, v] : extra) d.insert(k, v);
    return d;
}

}  // namespace

class CharterBillsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void dread_missing_data()
    {
        QTest::addColumn<QString>("need");
        QTest::addColumn<QString>("gave");
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("missing");
        QTest::newRow("given and held count") << R"({"iron":100})" << R"({"iron":60})" << R"({"iron":30})" << "iron:10";
        QTest::newRow("held covers it") << R"({"iron":100})" << R"({"iron":60})" << R"({"iron":40})" << "";
        QTest::newRow("materials not a dictionary") << R"({"iron":10,"gas":2})" << R"({})" << "[]" << "iron:10,gas:2";
        QTest::newRow("server order kept") << R"({"zinc":3,"alloy":2})" << R"({"zinc":1})" << R"({})" << "zinc:2,alloy:2";
    }
    void dread_missing()
    {
        QFETCH(QString, need);
        QFETCH(QString, gave);
        QFETCH(QString, held);
        QFETCH(QString, missing);
        const Dict n = obj(qPrintable(need));
        const Var materials = held.startsWith('{') ? Var(obj(qPrintable(held))) : Var(Array{});
        QStringList out;
        for (const Var& row : CharterBills::dread_missing(n.keys(), n, obj(qPrintable(gave)), materials))
            out << row.get_text("key") + ':' + QString::number(row.get_int("qty"));
        QCOMPARE(out.join(','), missing);
    }

    // The bill block keeps the server's key order; a negative Scrip leaves the treasury line out.
    void bill_block()
    {
        QWidget host;
        new QVBoxLayout(&host);
        QWidget* block = CharterBills::bill_lines(&host, obj(R"({"zinc_bar":5,"alloy":1200,"CORE_cell":2})"), 2450000);
        QStringList lines;
        for (QWidget* row : block->findChildren<QWidget*>("BillLine"))
            lines << row->findChild<QLabel*>("BillName")->text() + '=' + row->findChild<QLabel*>("BillAmount")->text();
        QCOMPARE(lines, (QStringList{"Zinc Bar=5", "Alloy=1,200", "Core Cell=2", "From the treasury=2,450,000 Scrip"}));
        QWidget* bare = CharterBills::bill_lines(&host, obj(R"({"iron":5})"), -1);
        QCOMPARE(bare->findChildren<QWidget*>("BillLine").size(), 1);
    }

    // Each reply after a quote ask of the dread bill: whether the ask still waits, whether the card
    // shows under the bill, whether Buy all is live at once and after the 8 s wait.
    void replies_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<Dict>("reply");
        QTest::addColumn<bool>("waiting");
        QTest::addColumn<bool>("card");
        QTest::addColumn<QString>("refused");
        const Dict quote = obj(QUOTE);
        Dict other = quote;
        other.insert("lines", obj(R"({"l":[{"key":"mat:zinc_bar","want":3}]})").get_array("l"));
        Dict purchase = quote;
        purchase.erase("quote");
        const Dict error = obj(R"({"type":"error","op":"market_buy_all","error":"Market closed."})");
        QTest::newRow("matching quote") << "" << quote << false << true << "";
        QTest::newRow("other lines") << "" << other << true << false << "";
        QTest::newRow("other quote flag") << "" << purchase << true << false << "";
        QTest::newRow("error") << "" << error << false << false << "";
        QTest::newRow("after suspension") << "suspend" << quote << false << false << "";
        QTest::newRow("second press within 8 s") << "press again" << quote << false << true << "";
        QTest::newRow("refused purchase") << "confirm" << with(QUOTE, Dict{{"quote", false}, {"refused", "Prices moved."}})
                                          << false << true << "! Prices moved.";
        QTest::newRow("accepted purchase")
            << "confirm" << with(QUOTE, Dict{{"quote", false}, {"bought", Array{Dict{{"key", "mat:zinc_bar"}, {"qty", 4}}}}})
            << false << false << "";
    }
    void replies()
    {
        QFETCH(QString, before);
        QFETCH(Dict, reply);
        QFETCH(bool, waiting);
        QFETCH(bool, card);
        QFETCH(QString, refused);
        Rig r;
        QVERIFY(r.buy_all()->isEnabled());
        r.press(r.buy_all());
        QCOMPARE(r.asks(), 1);
        // The quote asks for the missing units in the bill's own order.
        QCOMPARE(Var(r.ops.last()), Var(obj(R"({"op":"market_buy_all",
            "items":[{"key":"zinc_bar","qty":4},{"key":"alloy","qty":1}],"quote":true})")));
        QVERIFY(!r.buy_all()->isEnabled());
        QVERIFY(r.buy_all("DepotBill")->toolTip().contains("asking the Market for prices."));
        if (before == QLatin1String("press again")) {
            // The other bill's button waits too; a press there sends nothing.
            QVERIFY(!r.buy_all("DepotBill")->isEnabled());
            r.press(r.buy_all("DepotBill"));
            QCOMPARE(r.asks(), 1);
        }
        if (before == QLatin1String("suspend")) {
            r.press(r.sheet->close_button());
            r.sheet->open_panel(r.snap, true, "structures");
            r.settle();
        }
        if (before == QLatin1String("confirm")) {
            r.route(obj(QUOTE));
            QVERIFY(r.card());
            r.press(r.card()->primary_button());
            QCOMPARE(r.asks(), 2);
            QCOMPARE(r.ops.last().get_int("max_total"), 100);
            QVERIFY(!r.card());
        }
        r.route(reply);
        QCOMPARE(r.ask().in_flight(), waiting);
        QCOMPARE(bool(r.card()), card);
        QVERIFY(!r.card("DepotBill"));
        if (!refused.isEmpty()) QCOMPARE(r.card()->findChild<QLabel*>("BuyAllRefused")->text(), refused);
        QCOMPARE(r.buy_all()->isEnabled(), !waiting);
        // Past the wait the ask has ended and Buy all is live again.
        engine::FrameLoop::instance().advance(8.1, 0.5);
        r.nudge();
        QVERIFY(r.buy_all()->isEnabled());
        QVERIFY(!r.ask().buy_matches(obj(QUOTE)));
        if (before == QLatin1String("suspend")) {
            // The next ask shows its quote again.
            r.press(r.buy_all());
            r.route(obj(QUOTE));
            QVERIFY(r.card());
        }
    }

    // A held card goes when its bill's missing units change, with a matching purchase that no
    // ask took and with another bill's ask; cancel drops it; with nothing missing there is no
    // Buy all row.
    void held_card()
    {
        Rig r;
        r.press(r.buy_all());
        r.route(obj(QUOTE));
        QVERIFY(r.card());
        r.press(r.card()->cancel_button());
        QVERIFY(!r.card());
        QCOMPARE(r.asks(), 1);
        r.press(r.buy_all());
        r.route(obj(QUOTE));
        QVERIFY(r.card());
        // A purchase of the same lines that matched no ask drops the card.
        r.route(with(QUOTE, Dict{{"quote", false}, {"bought", Array{1}}}));
        QVERIFY(!r.card());
        r.press(r.buy_all());
        r.route(obj(QUOTE));
        QVERIFY(r.card());
        // Another bill's ask drops the held card at once; its own quote shows under it.
        r.press(r.buy_all("DepotBill"));
        QVERIFY(!r.card());
        QVERIFY(!r.ask().has_quote());
        r.route(obj(R"({"type":"buy_all","quote":true,"total":50,"scrip":2400,"lines":[{"key":"mat:iron","name":"Iron","want":5,"can":5,"cost":50}]})"));
        QVERIFY(r.card("DepotBill"));
        QVERIFY(!r.card());
        r.press(r.card("DepotBill")->cancel_button());
        r.press(r.buy_all());
        r.route(obj(QUOTE));
        QVERIFY(r.card());
        r.snap.insert("materials", Dict{{"zinc_bar", 9}});
        r.sheet->refresh(r.snap);
        r.settle();
        QVERIFY(!r.card());
        QVERIFY(!r.ask().has_quote());
        r.snap.insert("materials", Dict{{"zinc_bar", 20}, {"alloy", 5}});
        r.sheet->refresh(r.snap);
        r.settle();
        QVERIFY(!r.find<QWidget>("BuyAllRow", r.bill("DreadBill")));
        QVERIFY(r.find<QWidget>("BuyAllRow", r.bill("DepotBill")));
        // The Market shutting shuts Buy all at once, with its reason.
        r.snap.insert("sandbox", true);
        r.sheet->refresh(r.snap);
        r.settle();
        QVERIFY(!r.buy_all("DepotBill")->isEnabled());
        QVERIFY(r.buy_all("DepotBill")->toolTip().contains(BuyAllCard::SANDBOX_WHY));
    }

    // The industry sheet's ask and the charter sheet's wait on the same bill: the one that asked
    // first takes the first reply, the other the next; an error ends both.
    void routing_data()
    {
        QTest::addColumn<bool>("industry_first");
        QTest::newRow("industry asked first") << true;
        QTest::newRow("charter asked first") << false;
    }
    void routing()
    {
        QFETCH(bool, industry_first);
        Rig r;
        BuyAllAsk industry;
        QList<Dict> industry_sent;
        industry.send = [&](const Dict& op) { industry_sent << op; };
        const Dict ask = BuyAllCard::quote_op(obj(R"({"l":[{"key":"zinc_bar","qty":4},{"key":"alloy","qty":1}]})").get_array("l"));
        if (industry_first) industry.ask("job:bp1|x", ask);
        engine::FrameLoop::instance().advance(0.5, 0.5);
        r.press(r.buy_all());
        engine::FrameLoop::instance().advance(0.5, 0.5);
        if (!industry_first) industry.ask("job:bp1|x", ask);
        QCOMPARE(industry_sent.size(), 1);
        r.route(obj(QUOTE), &industry);
        QCOMPARE(industry.has_quote(), industry_first);
        QCOMPARE(bool(r.card()), !industry_first);
        r.route(obj(QUOTE), &industry);
        QVERIFY(industry.has_quote());
        QVERIFY(r.card());
        QVERIFY(!industry.in_flight() && !r.ask().in_flight());
        // Both ask again; an error on the op ends both asks at once.
        r.press(r.card()->cancel_button());
        industry.drop_quote();
        engine::FrameLoop::instance().advance(8.1, 0.5);
        industry.ask("job:bp1|x", ask);
        r.press(r.buy_all());
        r.route(obj(R"({"type":"error","op":"market_buy_all","error":"Market closed."})"), &industry);
        QVERIFY(!industry.in_flight() && !r.ask().in_flight());
        QVERIFY(r.buy_all()->isEnabled());
    }
};

QTEST_MAIN(CharterBillsTest)
#include "charter_bills_test.moc"
