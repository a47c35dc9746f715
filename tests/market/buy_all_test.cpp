// Buy all: shortfalls, bills and ops as tables; the confirm card's texts for partial, none and
// full supply and short Scrip; and two test sheets keeping the ask contract under the routing
// (the oldest ask wins, an error frees both, the wait lapses), driven by clicks on their buttons.

#include "engine/frame_loop.h"
#include "engine/json.h"
#include "hud/buy_all_route.h"
#include "kit/kit.h"
#include "kit/review_box.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "market/buy_all_ask.h"
#include "market/buy_all_card.h"
#include "tests/support/click_at.h"

#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Data tables feed BuyAllCard's static functions with JSON and compare the lines, bills, ops and
// texts that come back; later cases click through real widgets. TestSheet plays a sheet: each
// paint() turns its bill into missing lines and a source key, lets its BuyAllAsk drop a stale
// quote, then builds the button and card anew. Ops leave through ask.send into a list, and replies
// are handed in through BuyAllRoute::route() or apply_buy_all(). Time is a local variable that the
// sheets read through a function, so the age of an ask is exact. The frame loop is set to manual
// first, so a click is followed by frames() before its result is read.
Var jv(const QByteArray& json) { return *engine::json::parse(json); }
Array ja(const QByteArray& json) { return jv(json).to_array(); }
Dict jd(const QByteArray& json) { return jv(json).to_dict(); }

// Each pass runs one frame and then the Qt events it posted. Several passes let work that hops
// between the two settle before a check reads the widgets.
void frames(int n = 3)
{
    for (int i = 0; i < n; ++i) {
        engine::FrameLoop::instance().run_frame(1.0 / 60.0);
        QCoreApplication::processEvents();
    }
}

// The cast comes first because findChildren() does not include the widget itself, so a row that is
// a bare label would otherwise give an empty text. A row with a name and a price reads as "4 of 10
// Iron | 400".
QString row_text(QWidget* row)
{
    QStringList parts;
    if (auto* l = qobject_cast<QLabel*>(row)) return l->text();
    for (QLabel* l : row->findChildren<QLabel*>()) parts << l->text();
    return parts.join(QStringLiteral(" | "));
}

// A sheet with one bill row: the button, and the card under it when the quote is this row's.
class TestSheet : public QWidget {
public:
    // The clock is a function rather than a number, so a case can move its own variable after the
    // sheet is built and the ask sees the new time. The three hooks are set before the first
    // paint(), which already calls into ask.
    TestSheet(const QString& base, Array bill, std::function<qint64()> clock) : ask(clock), base_(base), bill_(bill)
    {
        resize(520, 600);
        auto* outer = new QVBoxLayout(this);
        scroll_ = new QScrollArea(this);
        scroll_->setWidgetResizable(true);
        outer->addWidget(scroll_);
        // Ops are only recorded. Nothing answers them, so a case decides when a reply arrives and
        // to whom.
        ask.send = [this](const Dict& op) { sent.append(op); };
        ask.repaint = [this] { paint(); };
        ask.shown = [this] { return isVisible(); };
        paint();
    }
    void paint()
    {
        ++paints;
        auto* body = new QWidget();
        auto* col = new QVBoxLayout(body);
        const Array lines = BuyAllCard::missing_lines(bill_);
        const QString source = BuyAllCard::source_key(base_, lines);
        // This must run before add_card(). The source holds the current shortfall, so a quote
        // fetched for an older bill is gone before a card could be built from it.
        ask.check_stale(base_, source);
        button = ask.add_button(body, source, lines, closed);
        card = ask.add_card(body, source);
        col->addStretch(1);
        scroll_->setWidget(body);  // frees the old body
        // A widget given to a scroll area that is already on screen stays hidden until it is shown
        // explicitly, which matters for each repaint after the first show().
        body->show();
    }
    // Repaints within the call, so a case can check the effect on an open quote right after it
    // without running a frame.
    void set_bill(Array bill)
    {
        bill_ = bill;
        paint();
    }
    BuyAllAsk ask;
    QList<Dict> sent;
    // Both pointers go null by themselves when their widget is destroyed with an old body, so a
    // case can test for a missing card with a plain null check.
    QPointer<TipButton> button;
    QPointer<ReviewBox> card;
    QString closed;
    int paints = 0;

private:
    QString base_;
    Array bill_;
    QScrollArea* scroll_ = nullptr;
};

// The bill asks for "plate" while the quote below answers with "mat:iron". They match only because
// the bill is normalized: plate is an alias of mat:iron, and 5 equals 5.
const QByteArray IRON_BILL = R"([{"key":"plate","need":5,"have":0}])";
// The 900 Scrip held covers the total of 500, so the confirm button of a card built from this
// quote is enabled and can be clicked.
const QByteArray IRON_QUOTE =
    R"({"type":"buy_all","quote":true,"lines":[{"key":"mat:iron","name":"Iron","want":5,"can":5,"cost":500}],"total":500,"scrip":900})";

}  // namespace

class BuyAllTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { engine::FrameLoop::instance().set_manual(true); }

    void missing_data()
    {
        QTest::addColumn<QByteArray>("bill");
        QTest::addColumn<QByteArray>("want");
        // Iron gives 5 - 2 = 3. Copper has 3 of the 1 needed, the third entry has no key, and the
        // bare 7 is not an object, so none of them makes a line.
        QTest::newRow("one shortfall, empty key and surplus skipped")
            << QByteArray(R"([{"key":"iron","need":5,"have":2},{"key":"copper","need":1,"have":3},{"key":"","need":4,"have":0},7])")
            << QByteArray(R"([{"key":"iron","qty":3}])");
        // Tin without "have" is short by 2 - 0 = 2. Gas lacks both numbers, so its shortfall is 0
        // and it is dropped.
        QTest::newRow("missing numbers count 0") << QByteArray(R"([{"key":"tin","need":2},{"key":"gas"}])")
                                                 << QByteArray(R"([{"key":"tin","qty":2}])");
    }
    // Qt Test runs this once for each row of missing_data(), paired by name. Comparing as Var
    // checks the whole array, so an extra line or member fails too.
    void missing()
    {
        QFETCH(QByteArray, bill);
        QFETCH(QByteArray, want);
        QCOMPARE(Var(BuyAllCard::missing_lines(ja(bill))), jv(want));
    }

    void limits_and_ops()
    {
        Array bill;
        // Each of the 45 entries is short by one, so the cut to 40 comes from the limit alone. The
        // first 40 are kept in bill order: k39 is last, and k40 to k44 are dropped.
        for (int i = 0; i < 45; ++i) bill.append(Dict{{"key", QStringLiteral("k%1").arg(i)}, {"need", 2}, {"have", 1}});
        const Array lines = BuyAllCard::missing_lines(bill);
        QCOMPARE(lines.size(), qsizetype(40));
        QCOMPARE(lines.at(39).get_text("key"), QStringLiteral("k39"));
        // Here needs and stock come as two objects keyed by item: a is 3 - 1 = 2, and b is absent
        // from the stock, so all of its 1 is missing.
        QCOMPARE(Var(BuyAllCard::missing_bill(jd(R"({"a":3,"b":1})"), jd(R"({"a":1})"))),
                 jv(R"([{"key":"a","qty":2},{"key":"b","qty":1}])"));
        QCOMPARE(Var(BuyAllCard::quote_op(ja(R"([{"key":"iron","qty":3}])"))),
                 jv(R"({"op":"market_buy_all","items":[{"key":"iron","qty":3}],"quote":true})"));
        // Lines wanting nothing go; lines the Market cannot supply stay; the ceiling is the total.
        QCOMPARE(Var(BuyAllCard::buy_op(jd(R"({"lines":[{"key":"mat:iron","want":10,"can":4,"cost":400},
            {"key":"mat:tin","want":0,"can":3,"cost":30},{"key":"mat:gas","want":2,"can":0,"cost":0}],"total":400})"))),
                 jv(R"({"op":"market_buy_all","items":[{"key":"mat:iron","qty":10,"can":4,"cost":400},
                     {"key":"mat:gas","qty":2,"can":0,"cost":0}],"max_total":400})"));
    }

    void normalized_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QByteArray>("want");
        // The alias becomes mat:iron and the stray leading space of the second key is trimmed, so
        // both land on one key with 2 + 3 = 5.
        QTest::newRow("alias and market key merge") << QByteArray(R"([{"key":"plate","qty":2},{"key":" mat:iron","qty":3}])")
                                                    << "qty" << QByteArray(R"([["mat:iron",5]])");
        // An original counts once however many are wanted, so 7 becomes 1, while the copy keeps
        // its 3. Gas gains the "mat:" prefix, and the result is ordered by key, not by input.
        QTest::newRow("original counts 1, copy keeps, sorted")
            << QByteArray(R"([{"key":"bp:original:humans:weapon:0","want":7},{"key":"bp:copy:humans:weapon:0","want":3},{"key":"gas","want":1}])")
            << "want" << QByteArray(R"([["bp:copy:humans:weapon:0",3],["bp:original:humans:weapon:0",1],["mat:gas",1]])");
        QTest::newRow("other aliases are not mapped") << QByteArray(R"([{"key":"alloy_1","qty":1}])") << "qty"
                                                      << QByteArray(R"([["mat:alloy_1",1]])");
    }
    // The field names the member holding the count: "qty" in an ask's items, "want" in a quote's
    // lines. Both reduce to the same sorted pairs, which makes the two comparable.
    void normalized()
    {
        QFETCH(QByteArray, lines);
        QFETCH(QString, field);
        QFETCH(QByteArray, want);
        QCOMPARE(Var(BuyAllCard::normalized_bill(ja(lines), field)), jv(want));
    }

    void texts()
    {
        QCOMPARE(BuyAllCard::grouped(999), QStringLiteral("999"));
        QCOMPARE(BuyAllCard::grouped(1000), QStringLiteral("1,000"));
        QCOMPARE(BuyAllCard::grouped(1234567), QStringLiteral("1,234,567"));
        QCOMPARE(BuyAllCard::grouped(-45000), QStringLiteral("-45,000"));
        // The lowest 64-bit number has no positive counterpart in the same type, so grouping must
        // not simply negate its input before placing the commas.
        QCOMPARE(BuyAllCard::grouped(std::numeric_limits<qint64>::min()), QStringLiteral("-9,223,372,036,854,775,808"));
        const QString a = BuyAllCard::source_key("job:bp1", ja(R"([{"key":"iron","qty":3}])"));
        const QString b = BuyAllCard::source_key("job:bp1", ja(R"([{"key":"iron","qty":4}])"));
        QVERIFY(a.startsWith("job:bp1|") && a != b);
        QCOMPARE(a, BuyAllCard::source_key("job:bp1", ja(R"([{"key":"iron","qty":3}])")));
        // The arguments are the quote's source, the base being painted and that row's current
        // source. An empty first argument stands for no open quote, so nothing can be stale.
        QVERIFY(!BuyAllCard::stale("", "job:bp1", a));
        QVERIFY(!BuyAllCard::stale(a, "job:bp1", a));
        QVERIFY(BuyAllCard::stale(b, "job:bp1", a));
        // "job:bp" is a prefix of "job:bp1", yet the quote belongs to another row. Comparing the
        // base without its "|" separator would let one row's paint drop a neighbour's quote.
        QVERIFY(!BuyAllCard::stale(b, "job:bp", a));
        // Several reasons can hold at once and one is shown: the sandbox comes before the
        // tutorial. In the checks below, a retired tutorial no longer closes buying, so the next
        // reason shows.
        QCOMPARE(BuyAllCard::closed_reason(jd(R"({"sandbox":true,"tutorial":{"step":1}})")), BuyAllCard::SANDBOX_WHY);
        QCOMPARE(BuyAllCard::closed_reason(jd(R"({"tutorial":{"step":1}})")), BuyAllCard::TUTORIAL_WHY);
        QCOMPARE(BuyAllCard::closed_reason(jd(R"({"tutorial":{"step":1,"retired":true},"identity":{"verified":false}})")),
                 BuyAllCard::VERIFY_WHY);
        // Only an explicit "verified": false closes buying. An identity object without that member
        // leaves it open.
        QCOMPARE(BuyAllCard::closed_reason(jd(R"({"identity":{}})")), QString());
    }

    void card_data()
    {
        QTest::addColumn<QByteArray>("quote");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("go");
        QTest::addColumn<QString>("note");
        // Missing are 10 - 4 = 6 iron and 2 - 0 = 2 tin, and the total line counts 4 + 0 of 10 + 2
        // units. Tin gets no row of its own since none of it can be bought.
        QTest::newRow("partial")
            << QByteArray(R"({"lines":[{"key":"mat:iron","name":"Iron","want":10,"can":4,"cost":400},{"key":"mat:tin","name":"Tin","want":2,"can":0,"cost":0}],"total":400,"scrip":5000})")
            << "Buy what the Market has"
            << QStringList{"BuyAllRow_mat_iron=4 of 10 Iron | 400", "BuyAllMissing=! Not bought, the Market has no more: 6 Iron, 2 Tin",
                           "BuyAllTotal=Total for 4 of 12 units | 400 Scrip", "BuyAllScrip=You have | 5,000 Scrip"}
            << "Buy 4 for 400 Scrip" << "";
        QTest::newRow("none")
            << QByteArray(R"({"lines":[{"key":"mat:tin","name":"Tin","want":2,"can":0,"cost":0}],"total":0,"scrip":50})")
            << "Buy what the Market has"
            << QStringList{"BuyAllMissing=! Not bought, the Market has no more: 2 Tin", "BuyAllTotal=Total for 0 of 2 units | 0 Scrip",
                           "BuyAllScrip=You have | 50 Scrip"}
            << "Confirm 0 Scrip" << "! The Market sells none of these now.";
        // Markup in a refusal or a name must appear as typed. Scrip equal to the total, 1,200 of
        // 1,200, is enough, so the note stays empty.
        QTest::newRow("full, refused, plain text")
            << QByteArray(R"({"refused":"<b>Busy</b>","lines":[{"key":"mat:iron","name":"<i>Iron</i>","want":3,"can":3,"cost":1200}],"total":1200,"scrip":1200})")
            << "Buy what is missing"
            << QStringList{"BuyAllRefused=! <b>Busy</b>", "BuyAllRow_mat_iron=3 <i>Iron</i> | 1,200", "BuyAllTotal=Total | 1,200 Scrip",
                           "BuyAllScrip=You have | 1,200 Scrip"}
            << "Confirm 1,200 Scrip" << "";
        // One Scrip short is the nearest failing case: 1000 - 999 = 1.
        QTest::newRow("short scrip")
            << QByteArray(R"({"lines":[{"key":"mat:iron","name":"Iron","want":1,"can":1,"cost":1000}],"total":1000,"scrip":999})")
            << "Buy what is missing"
            << QStringList{"BuyAllRow_mat_iron=1 Iron | 1,000", "BuyAllTotal=Total | 1,000 Scrip", "BuyAllScrip=You have | 999 Scrip"}
            << "Confirm 1,000 Scrip" << "! You need 1 more Scrip.";
    }
    void card()
    {
        QFETCH(QByteArray, quote);
        QFETCH(QString, title);
        QFETCH(QStringList, rows);
        QFETCH(QString, go);
        QFETCH(QString, note);
        QWidget parent;
        new QVBoxLayout(&parent);
        Dict sent;
        ReviewBox* box = BuyAllCard::card(&parent, jd(quote), [&](const Dict& op) { sent = op; }, {});
        QCOMPARE(box->objectName(), QStringLiteral("BuyAllConfirm"));
        QCOMPARE(box->title_text(), title);
        QStringList got;
        QWidget* holder = box->findChild<QWidget*>("Rows");
        for (int i = 0; i < holder->layout()->count(); ++i) {
            QWidget* r = holder->layout()->itemAt(i)->widget();
            // The object name goes in front of the text, so one list checks which rows exist,
            // their order and their words. A row's name carries its item key with the colon turned
            // into an underscore.
            got << r->objectName() + "=" + row_text(r);
            for (QLabel* l : r->findChildren<QLabel*>()) QCOMPARE(l->textFormat(), Qt::PlainText);
        }
        QCOMPARE(got, rows);
        QCOMPARE(box->primary_button()->text(), go);
        QCOMPARE(box->primary_button()->objectName(), QStringLiteral("BuyAllGo"));
        // A note is the reason the purchase cannot go ahead, so the button is enabled exactly when
        // there is none.
        QCOMPARE(box->primary_button()->isEnabled(), note.isEmpty());
        QCOMPARE(box->note_text(), note);
        // The last label of this row is the amount, the part that turns to the warning colour. It
        // does so only when Scrip is strictly below the total.
        auto* scrip = holder->findChild<QWidget*>("BuyAllScrip")->findChildren<QLabel*>().last();
        const bool short_of = jd(quote).get_int("scrip") < jd(quote).get_int("total");
        QCOMPARE(scrip->palette().color(QPalette::WindowText) == QColor(Pal::FLARE), short_of);
    }

    // Two sheets ask; the oldest ask takes the reply, the industry sheet on a tie; a refusal
    // frees both; a lapsed ask matches nothing and its button is active again.
    void sheets_under_routing()
    {
        qint64 clock = 1000;
        auto now = [&clock] { return clock; };
        // Both sheets get the same bill, so a single quote fits either ask and only the time of
        // asking can decide between them.
        TestSheet industry("job:bp1", ja(IRON_BILL), now);
        TestSheet charter("build:depot", ja(IRON_BILL), now);
        industry.show();
        charter.show();
        QVERIFY(QTest::qWaitForWindowExposed(&industry));
        QVERIFY(industry.button->isEnabled());
        QCOMPARE(industry.button->objectName(), QStringLiteral("BuyAll"));

        clock = 2000;
        click_at(&charter, centre_in(charter.button, &charter));
        clock = 2500;
        click_at(&industry, centre_in(industry.button, &industry));
        click_at(&industry, centre_in(industry.button, &industry));  // disabled: nothing more
        frames();
        QCOMPARE(industry.sent.size(), 1);
        QCOMPARE(Var(industry.sent.first()), jv(R"({"op":"market_buy_all","items":[{"key":"plate","qty":5}],"quote":true})"));
        QVERIFY(!industry.button->isEnabled());
        QVERIFY(industry.button->toolTip().contains("asking the Market for prices."));

        // The same bill from both: the charter sheet asked first and takes it.
        BuyAllRoute::route(jd(IRON_QUOTE), &industry.ask, &charter.ask);
        QVERIFY(charter.card && charter.card->isVisible());
        QVERIFY(!industry.card);
        QVERIFY(industry.ask.asking());
        // The charter sheet now holds its quote and no longer asks for one, so an identical second
        // reply goes to the ask still waiting.
        BuyAllRoute::route(jd(IRON_QUOTE), &industry.ask, &charter.ask);
        QVERIFY(industry.card);

        // Confirm on the charter card sends the purchase with the ceiling, once.
        frames();
        click_at(&charter, centre_in(charter.card->primary_button(), &charter));
        frames();
        // The first op was the request for prices and the second is the purchase. A second
        // purchase from the same card would make three.
        QCOMPARE(charter.sent.size(), 2);
        QCOMPARE(charter.sent.last().get_int("max_total"), 500);
        QVERIFY(!charter.ask.has_quote());
        QVERIFY(!charter.card);

        // An error on the op frees the asking button.
        BuyAllRoute::route(jd(R"({"op":"market_buy_all","error":"Market closed."})"), &industry.ask, &charter.ask);
        QVERIFY(charter.button->isEnabled());

        // Cancel drops the open quote; a new ask lapses after the wait.
        click_at(&industry, centre_in(industry.card->cancel_button(), &industry));
        frames();
        QVERIFY(!industry.card && !industry.ask.has_quote());
        click_at(&industry, centre_in(industry.button, &industry));
        frames();
        QCOMPARE(industry.sent.size(), 2);
        // The clock moves by exactly the wait, from 2500 to 2500 plus ASK_WAIT_MS, and the ask
        // already counts as lapsed at that point, not one step later.
        clock += BuyAllCard::ASK_WAIT_MS;
        QVERIFY(!industry.ask.buy_matches(jd(IRON_QUOTE)));
        // Time passing repaints nothing here, so the sheet is painted by hand to build a button
        // from the lapsed ask.
        industry.paint();
        QVERIFY(industry.button->isEnabled());
        QCOMPARE(BuyAllRoute::first(jd(IRON_QUOTE), &industry.ask, &charter.ask), nullptr);
    }

    void tie_and_stale_quote()
    {
        qint64 clock = 5000;
        auto now = [&clock] { return clock; };
        TestSheet industry("job:bp1", ja(IRON_BILL), now);
        TestSheet charter("build:depot", ja(IRON_BILL), now);
        // Both asks are placed directly, without clicks, while the clock stands at 5000, so their
        // times are equal and the order of the arguments below decides.
        industry.ask.ask("x", BuyAllCard::quote_op(BuyAllCard::missing_lines(ja(IRON_BILL))));
        charter.ask.ask("y", BuyAllCard::quote_op(BuyAllCard::missing_lines(ja(IRON_BILL))));
        QCOMPARE(BuyAllRoute::first(jd(IRON_QUOTE), &industry.ask, &charter.ask), &industry.ask);
        // A quote for another flag does not match.
        QVERIFY(!industry.ask.buy_matches(jd(R"({"lines":[{"key":"mat:iron","want":5}]})")));

        // An open quote whose bill changed under the same base goes at the next paint.
        TestSheet sheet("job:bp1", ja(IRON_BILL), now);
        sheet.show();
        click_at(&sheet, centre_in(sheet.button, &sheet));
        frames();
        QVERIFY(sheet.ask.apply_buy_all(jd(IRON_QUOTE)));
        QVERIFY(sheet.card);
        // The shortfall goes from 5 to 6 under the base "job:bp1", so the source differs and the
        // paint inside set_bill() drops the quote.
        sheet.set_bill(ja(R"([{"key":"plate","need":6,"have":0}])"));
        QVERIFY(!sheet.card && !sheet.ask.has_quote());

        // Leaving the sheet while asking: the quote is taken, not shown.
        click_at(&sheet, centre_in(sheet.button, &sheet));
        frames();
        sheet.ask.suspend();
        // The reply matches the pending ask for 6, so the call still returns true and the reply
        // counts as consumed. Only the opening of a card is held back.
        QVERIFY(sheet.ask.apply_buy_all(jd(R"({"type":"buy_all","quote":true,"lines":[{"key":"mat:iron","want":6,"can":6,"cost":600}],"total":600,"scrip":900})")));
        QVERIFY(!sheet.ask.has_quote() && !sheet.card);
    }
};

// Supplies main() with the application object the widgets need. The moc file is included below
// because the test class, with its Q_OBJECT, is declared in a source file rather than a header.
QTEST_MAIN(BuyAllTest)
#include "buy_all_test.moc"
