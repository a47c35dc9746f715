// The trading forms in the market window, driven at points of the window: Buy now and its
// review kept in step with the quantity and the pick, the exact market_buy once, the waiting
// look; the Sell card's Top buyer, its review closing on a change, market_sell; the Buy order
// card's review and market_bid; My orders' cancel review through a partial fill and the order
// leaving, and the exact market_cancel.

#include "engine/frame_loop.h"
#include "engine/json.h"
#include "engine/settings.h"
#include "kit/kit.h"
#include "kit/kit_list_filter.h"
#include "kit/kit_picker.h"
#include "kit/kit_style.h"
#include "kit/review_box.h"
#include "kit/tip_button.h"
#include "kit/kit_panel.h"
#include "market/market_number_field.h"
#include "market/market_row_trim.h"
#include "market/market_trade.h"
#include "market/market_window.h"
#include "tests/support/click_at.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// A real MarketWindow is filled with JSON replies, clicked and typed into at points of its host
// window, and judged by its labels, its review box and the ops it emits. Win holds that setup: it
// opens the ore book, records every op except market_view and runs frames on demand. No server
// answers, so a case calls apply() with reply() to end a wait or change the book under an open
// review. Each case gets its own settings file, and the frame loop is manual, so repaints happen
// when frames() is called.
Var jv(const QByteArray& json) { return *engine::json::parse(json); }
Dict jd(const QByteArray& json) { return jv(json).to_dict(); }

const QByteArray TREE = R"([{"label":"Materials","types":[{"type":"mat:ore","label":"Test ore"}]},
  {"label":"Blueprints","types":[{"type":"bp:copy:humans:weapon:0","label":"Gun copy"}]},
  {"label":"Ships","types":[{"type":"hull:kestrel","label":"Kestrel"}]}])";
// The 8 ore held here set the Sell card's opening quantity and its upper bound.
const QByteArray SNAP = R"({"scrip":5000,"materials":{"ore":8},"material_info":{"ore":{"kind":"ore","label":"Test ore"}}})";
// The pilot's own offer at 50 is the cheapest in the book on purpose: buying must pass over it and
// start at s1 for 100. The bid at 90 is the price that Top buyer picks up.
const QByteArray BOOK = R"({"type":"mat:ore","label":"Test ore","sells":[
  {"id":"s1","price":100,"left":2,"quality":50},{"id":"s2","price":120,"left":5,"quality":50},{"id":"o1","price":50,"left":1,"quality":50,"mine":true}],
  "buys":[{"id":"b1","price":90,"left":4,"min_quality":0}]})";

// Builds the reply by joining text, so the parts must fit as JSON: "mine" is a whole array, and
// "extra" goes in just before the closing brace and has to begin with a comma. An empty book
// leaves the member out altogether.
Dict reply(const QByteArray& book, const QByteArray& mine = "[]", const QByteArray& extra = "")
{
    Dict r = jd("{\"type\":\"market\",\"tree\":" + TREE + ",\"scrip\":5000,\"fee\":1000,\"tax\":0.05,\"mine\":" + mine + extra + "}");
    if (!book.isEmpty()) r.insert(QStringLiteral("book"), Var(jd(book)));
    return r;
}

struct Win {
    QWidget window;
    MarketWindow* w = nullptr;
    QList<Dict> sent;

    Win()
    {
        window.resize(1400, 900);
        w = new MarketWindow(&window);
        // The host window has no layout, so the market window's size is set by hand, here and
        // again when a case resizes the host.
        w->setGeometry(QRect(QPoint(0, 0), window.size()));
        QObject::connect(w, &MarketWindow::order_asked, w, [this](const Dict& op) {
            // View requests go out as the window opens and changes books. Leaving them out lets a
            // case count orders alone and expect exactly one.
            if (op.get_text("op") != QLatin1String("market_view")) sent << op;
        });
        window.show();
        w->set_snap(jd(SNAP));
        w->open_panel(false, QStringLiteral("mat:ore"));
        w->apply(reply(BOOK));
        frames(3);
    }
    // Runs a frame and then delivers the events it posted, such as layout requests, so that
    // positions are current before the next click.
    static void frames(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            engine::FrameLoop::instance().run_frame(1.0 / 60);
            QCoreApplication::sendPostedEvents();
        }
    }
    template <class T = QWidget> T* find(const QString& name) const { return w->findChild<T*>(name); }
    // Returns false for a missing or hidden widget, so the caller's check fails at its own line.
    // The click goes to a point of the window rather than to the widget, so something lying on top
    // would receive it.
    bool press(QWidget* c)
    {
        QCoreApplication::sendPostedEvents();
        if (!c || !c->isVisible()) return false;
        // Every scroll area around the widget is moved, since the widget may sit in nested ones
        // and a click outside the visible part would miss it.
        for (QWidget* p = c->parentWidget(); p; p = p->parentWidget())
            if (auto* s = qobject_cast<QScrollArea*>(p)) s->ensureWidgetVisible(c);
        // Scrolling can post further layout work, which has to be done before the centre point is
        // computed.
        QCoreApplication::sendPostedEvents();
        click_at(&window, centre_in(c, &window));
        frames(2);
        return true;
    }
    // Selecting everything first makes the typed text replace the old value. No frame runs
    // afterwards, so a caller can tell what happens on the edit itself from what waits for a
    // repaint.
    void type(const QString& field, const QString& text)
    {
        auto* f = find<MarketNumberField>(field);
        QVERIFY2(f, qPrintable(field));
        for (QWidget* p = f->parentWidget(); p; p = p->parentWidget())
            if (auto* s = qobject_cast<QScrollArea*>(p)) s->ensureWidgetVisible(f);
        click_at(&window, centre_in(f, &window));
        f->selectAll();
        QTest::keyClicks(f, text);
    }
    ReviewBox* review() const { return w->review(); }
};

}  // namespace

class MarketFormsTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    std::unique_ptr<engine::Settings> settings_;
    // Declared after the settings it refers to, because members are destroyed in reverse order and
    // this one has to go first.
    std::unique_ptr<engine::Settings::Use> use_;
    int run_ = 0;

private Q_SLOTS:
    void initTestCase()
    {
        KitStyle::install();
        Kit::set_reduce_motion(true);
        engine::FrameLoop::instance().set_manual(true);
    }
    // Each case starts from settings of its own: saved sorts and filter picks stay inside it.
    void init()
    {
        // The old use ends before its settings object is replaced, as it was built from a
        // reference to that object.
        use_.reset();
        // The running number gives each case a new file name, so nothing saved by an earlier case
        // is read.
        settings_ = std::make_unique<engine::Settings>(dir_.filePath(QStringLiteral("corvan_settings_%1.cfg").arg(++run_)));
        use_ = std::make_unique<engine::Settings::Use>(*settings_);
    }

    void buying()
    {
        Win s;
        QVERIFY(s.find("BuyNowCard"));
        QCOMPARE(s.find<QLabel>("FillLine")->text(), QStringLiteral("Cheapest first: 1 × 100."));
        // The caveat may appear as a line of its own or, when that line is hidden, in the total's
        // tooltip. Either place passes, but it must be in one of them.
        QVERIFY(s.find<QLabel>("BuyCaveat")->isVisible() || s.find("BuyTotal")->toolTip().contains(MarketTrade::CAVEAT));
        QVERIFY(s.press(s.find("BuyButton")));
        QVERIFY(s.review()->is_open());
        QCOMPARE(s.review()->title_text(), QStringLiteral("Buy 1 Test ore?"));
        // Quantity 2 keeps the review open, retitled, its rows with the leg.
        s.type("buy_qty", "2");
        s.frames(2);
        QVERIFY(s.review()->is_open());
        QCOMPARE(s.review()->title_text(), QStringLiteral("Buy 2 Test ore?"));
        QVERIFY(s.review()->findChild<QWidget*>("Rows")->findChildren<QLabel*>().size() > 0);
        bool leg = false;
        QStringList seen;
        // All labels are collected along the way so that a failure prints what the review really
        // said.
        for (QLabel* l : s.review()->findChildren<QLabel*>()) {
            leg = leg || l->text() == QStringLiteral("Cheapest first: 2 × 100.");
            seen << l->text();
        }
        QVERIFY2(leg, qPrintable(seen.join(" | ")));
        // A pick closes it with its sentence.
        QVERIFY(s.press(s.find("Order_s2")));
        QVERIFY(!s.review()->is_open());
        QCOMPARE(s.w->state().status_text(), MarketTrade::PICK_CHANGED);
        // A picked order replaces the cheapest-first rule: both units come from s2 at 120 although
        // s1 still has two at 100. The quantity of 2 outlives the pick.
        QCOMPARE(s.find<QLabel>("FillLine")->text(), QStringLiteral("From the picked order only: 2 × 120."));
        QVERIFY(s.press(s.find("BuyButton")));
        QVERIFY(s.press(s.review()->primary_button()));
        QCOMPARE(s.sent.size(), 1);
        // With a pick the op names the order, so the purchase is tied to s2 rather than to
        // whatever is cheapest on arrival.
        QCOMPARE(Var(s.sent.first()), jv(R"({"op":"market_buy","type":"mat:ore","order":"s2","qty":2})"));
        s.frames(2);
        auto* buy = s.find<QAbstractButton>("BuyButton");
        // After sending, the button stays off until a reply is applied, which keeps a second press
        // from sending the order twice.
        QVERIFY(!buy->isEnabled());
        QVERIFY(buy->toolTip().contains(MarketTrade::WAITING));
        // The answer ends the wait; a review whose pick left the book closes with its own sentence.
        s.w->apply(reply(BOOK, "[]", ",\"note\":\"Bought 2.\""));
        s.frames(2);
        QVERIFY(s.find<QAbstractButton>("BuyButton")->isEnabled());
        QVERIFY(s.press(s.find("BuyButton")));
        QVERIFY(s.review()->is_open());
        QByteArray gone = BOOK;
        // Cuts s2 out of the book text together with its comma, so the rest remains valid JSON.
        // The piece has to match the constant character for character.
        gone.replace(R"({"id":"s2","price":120,"left":5,"quality":50},)", "");
        s.w->apply(reply(gone));
        s.frames(2);
        QVERIFY(!s.review()->is_open());
        QCOMPARE(s.w->state().status_text(), MarketTrade::PICK_LEFT);
        // The pick is cleared along with the review. Left in place, it would point the next
        // purchase at an order that is gone.
        QVERIFY(s.w->state().selected_sell.isEmpty());
        // A typed million stays until the next paint, which brings it back to 999,999.
        s.type("buy_qty", "1,000,000");
        QCOMPARE(s.find<MarketNumberField>("buy_qty")->value(), qint64(1000000));
        s.w->state().repaint(false);
        s.frames(1);
        QCOMPARE(s.find<MarketNumberField>("buy_qty")->value(), qint64(999999));
    }

    void selling_and_bids()
    {
        Win s;
        QCOMPARE(s.find<QAbstractButton>("SellButton")->text(), QStringLiteral("List for sale"));
        QCOMPARE(s.find<MarketNumberField>("SellQuantity")->value(), qint64(8));
        QVERIFY(s.press(s.find("TopBuyer")));
        QCOMPARE(s.find<MarketNumberField>("sell_price")->value(), qint64(90));
        // The price now meets the bid at 90, so part or all may sell at once and the rest be
        // listed. The wording changes from plain listing to cover both.
        QCOMPARE(s.find<QAbstractButton>("SellButton")->text(), QStringLiteral("Sell or list"));
        s.type("SellQuantity", "1");
        QVERIFY(s.press(s.find("SellButton")));
        QVERIFY(s.review()->is_open());
        QCOMPARE(s.review()->title_text(), QStringLiteral("Sell or list 1 Test ore at 90?"));
        s.type("sell_price", "95");
        // No frame has run since the typing, so the review closes on the edit itself. This differs
        // from Buy now, where a new quantity keeps the review open and retitles it.
        QVERIFY(!s.review()->is_open());
        QCOMPARE(s.w->state().status_text(), MarketTrade::SELL_CHANGED);
        s.type("sell_price", "90");
        // Typing the old price back does not reopen the review. The seller has to ask for it again
        // and see the current terms.
        QVERIFY(s.press(s.find("SellButton")));
        QVERIFY(s.press(s.review()->primary_button()));
        QCOMPARE(s.sent.size(), 1);
        QCOMPARE(Var(s.sent.first()), jv(R"({"op":"market_sell","type":"mat:ore","price":90,"qty":1})"));
        s.frames(2);
        QVERIFY(!s.find<QAbstractButton>("SellButton")->isEnabled());
        // A reply is needed here to end the wait left by the sale before the buy order is tried.
        s.w->apply(reply(BOOK));
        s.frames(2);

        // One unit at 90 puts 90 in escrow, and the fee of 1,000 comes from the reply.
        QVERIFY(s.find<QLabel>("BidNote")->text().startsWith("Escrow 90 · fee 1,000"));
        s.type("bid_qty", "3");
        // The escrow follows the quantity at once, 3 × 90 = 270, while the fee does not grow with
        // it.
        QCOMPARE(s.find<QLabel>("BidNote")->text(), QStringLiteral("Escrow 270 · fee 1,000 if it rests"));
        QVERIFY(s.press(s.find("PlaceBuyOrder")));
        QVERIFY(s.review()->is_open());
        bool escrow = false;
        for (QLabel* l : s.review()->findChildren<QLabel*>()) escrow = escrow || l->text() == QLatin1String("Escrow now");
        QVERIFY(escrow);
        QVERIFY(s.press(s.review()->primary_button()));
        QCOMPARE(Var(s.sent.last()), jv(R"({"op":"market_bid","type":"mat:ore","price":90,"qty":3,"min_quality":0})"));
    }

    // At rest the page scroll never ends in a part of a row: the trim under it takes the rest.
    void page_ends_on_whole_rows()
    {
        Win s;
        QByteArray orders = "[";
        // Twenty orders make a list long enough to reach past the bottom of the page at the
        // heights tried.
        for (int i = 0; i < 20; ++i)
            orders += QStringLiteral("%1{\"id\":\"o%2\",\"side\":\"sell\",\"type\":\"mat:ore\",\"label\":\"Ore\",\"price\":30,"
                                     "\"left\":1,\"mine\":true,\"expires_in\":600}")
                          .arg(i ? QStringLiteral(",") : QString())
                          .arg(i)
                          .toUtf8();
        s.w->apply(reply(BOOK, orders + "]"));
        s.w->state().set_tab(QStringLiteral("mine"));
        int cut_seen = 0;
        // Steps of 23 pixels move the bottom edge to a different place within a row from one
        // height to the next, so many cut positions are met in one run.
        for (int h = 600; h <= 900; h += 23) {
            s.window.resize(1400, h);
            s.w->setGeometry(s.window.rect());
            s.frames(2);
            QTest::qWait(10);
            auto* scroll = s.find<QScrollArea>("PageScroll");
            QVERIFY(scroll);
            QList<QPair<int, int>> rows;
            for (QWidget* w : scroll->widget()->findChildren<QWidget*>()) {
                auto* box = qobject_cast<QBoxLayout*>(w->layout());
                // A row is recognised by its build, a panel or a left-to-right box. The height
                // range leaves out hairlines and whole cards, which may well be cut by the edge.
                const bool row = qobject_cast<KitPanel*>(w) || (box && box->direction() == QBoxLayout::LeftToRight);
                if (w->isVisible() && row && w->height() >= 16 && w->height() <= 72)
                    rows.append({w->mapTo(scroll->viewport(), QPoint(0, 0)).y(), w->height()});
            }
            // A cut row either loses at most its last pixel (the row before the one the trim
            // cut, a hairline above it) or shows at most a sliver within the column's spacing
            // (a cut the spacer cannot take). Never a half-shown row.
            const int view = scroll->height();
            for (const auto& [top, height] : rows) {
                // Rows entirely below the edge or ending at or above it are whole or out of sight,
                // so only those crossing it are measured.
                if (top >= view || top + height <= view) continue;
                // With a view of 590 pixels, a row from 560 to 600 hides 10 and shows 30. It would
                // fail, since it loses more than one pixel and shows more than eight.
                const int hidden = top + height - view, visible = view - top;
                QVERIFY2(hidden <= 1 || visible <= 8, qPrintable(QStringLiteral("%1 of %2 px shown at height %3").arg(visible).arg(height).arg(h)));
            }
            const QWidget* trim = s.find("RowTrim");
            if (trim->isVisible()) ++cut_seen;
        }
        QVERIFY(cut_seen > 0);  // some heights would have cut a row
    }

    // The Sell card by book kind: blueprint copies bound the runs, a hull without spares, a
    // workspace sell preset, the highest buyer moving under an open review.
    void sell_kinds()
    {
        Win s;
        // A workspace sell of 5 of the 8 held: the card opens at 5, bounded by 8.
        s.w->open_panel(false, QString(), Dict{{"kind", "sell"}, {"item", "mat:ore"}, {"qty", 5}});
        s.w->apply(reply(BOOK));
        s.frames(3);
        auto* qty = s.find<MarketNumberField>("SellQuantity");
        QCOMPARE(qty->value(), qint64(5));
        QCOMPARE(qty->hi(), qint64(8));
        // A review open when the highest buyer rises past the price closes on the next paint.
        s.type("sell_price", "100");
        QVERIFY(s.press(s.find("SellButton")));
        // At 100 the price is above the highest bid of 90, so nothing would sell at once and the
        // review speaks of listing only.
        QCOMPARE(s.review()->title_text(), QStringLiteral("List 5 Test ore for sale?"));
        QByteArray higher = BOOK;
        // The bid moves to 105, above the asked 100, so the same order would now sell at once. The
        // open review promised a listing and may not be confirmed on those terms.
        higher.replace(R"("price":90,"left":4)", R"("price":105,"left":4)");
        s.w->apply(reply(higher));
        s.frames(2);
        QVERIFY(!s.review()->is_open());
        QCOMPARE(s.w->state().status_text(), MarketTrade::BUYER_MOVED);

        // Blueprint copies of 5 and 1 runs: the runs field bounded by the pick.
        s.w->set_snap(jd(R"({"scrip":5000,"blueprints":[{"id":"c1","name":"Gun copy","kind":"copy","faction":"humans","piece":"weapon","class_id":0,"runs":5},
                                                          {"id":"c2","name":"Gun copy","kind":"copy","faction":"humans","piece":"weapon","class_id":0,"runs":1}]})"));
        s.w->open_panel(false, QStringLiteral("bp:copy:humans:weapon:0"));
        s.w->apply(reply(R"({"type":"bp:copy:humans:weapon:0","label":"Gun copy","sells":[],"buys":[]})"));
        s.frames(3);
        auto* runs = s.find<MarketNumberField>("SellRuns");
        QVERIFY2(runs, qPrintable(s.w->state().type() + " " + QString::number(s.find("SellCard") != nullptr) + " " +
                                  QString::number(s.find("SellPicker") != nullptr)));
        // The first copy is picked by default and has 5 runs, which is the most that can be
        // offered from it.
        QCOMPARE(runs->hi(), qint64(5));
        auto* picker = s.find<QComboBox>("SellPicker");
        QVERIFY(picker);
        click_at(&s.window, centre_in(picker, &s.window));
        // The keys go to the opened list rather than to the box, moving down one entry and
        // accepting it as a user would.
        QTest::keyClick(picker->view(), Qt::Key_Down);
        QTest::keyClick(picker->view(), Qt::Key_Return);
        s.frames(2);
        QCOMPARE(s.w->state().sell_pick, QStringLiteral("c2"));
        // The bound follows the new pick at the next repaint: c2 has a single run left.
        QCOMPARE(s.find<MarketNumberField>("SellRuns")->hi(), qint64(1));

        // A hull book without spares: nothing to sell, no Buy order card.
        s.w->open_panel(false, QStringLiteral("hull:kestrel"));
        s.w->apply(reply(R"({"type":"hull:kestrel","label":"Kestrel","sells":[],"buys":[]})"));
        s.frames(3);
        auto* sell = s.find<QAbstractButton>("SellButton");
        QVERIFY(!sell->isEnabled());
        // The snapshot set for the blueprints lists no hulls, so the button is disabled and its
        // tooltip gives the reason.
        QVERIFY(sell->toolTip().contains("you have no spare hull of this kind to sell."));
        QVERIFY(!s.find("BuyOrderCard"));
        QVERIFY(!s.find<QAbstractButton>("TopBuyer")->isEnabled());
    }

    // The sort chips: Price ascending, then descending, then Item; the choice survives a restart.
    void mine_sort()
    {
        const QByteArray orders = R"([{"id":"a","side":"sell","type":"mat:ore","label":"Iron","price":30,"left":1,"mine":true,"expires_in":60},
                                      {"id":"b","side":"buy","type":"mat:ore","label":"Argon","price":10,"left":1,"mine":true,"expires_in":90}])";
        // Reads the names in the order their labels were created, which is how the cases see the
        // order of the rows.
        auto names = [](Win& s) {
            QStringList out;
            for (QLabel* l : s.find("MyOrders")->findChildren<QLabel*>("OrderName")) out << l->text();
            return out.join(",");
        };
        {
            Win s;
            s.w->apply(reply(BOOK, orders));
            auto* tabs = s.find<QTabBar>("MarketTabs");
            // The tabs of a QTabBar are not widgets of their own, so the click point is worked out
            // from the rectangle of the second tab.
            click_at(&s.window, tabs->mapTo(&s.window, tabs->tabRect(1).center()));
            s.frames(2);
            // Before any chip is pressed, the orders stand as the reply listed them. Iron costs 30
            // and Argon 10, so ascending price has to swap them.
            QCOMPARE(names(s), QStringLiteral("Iron,Argon"));
            QVERIFY(s.press(s.find("Sort_price")));
            QCOMPARE(s.find<QAbstractButton>("Sort_price")->text(), QStringLiteral("Price · asc"));
            QCOMPARE(names(s), QStringLiteral("Argon,Iron"));
            QVERIFY(s.press(s.find("Sort_price")));
            QCOMPARE(names(s), QStringLiteral("Iron,Argon"));
            QVERIFY(s.press(s.find("Sort_item")));
            QCOMPARE(names(s), QStringLiteral("Argon,Iron"));
        }
        // The first window is destroyed by now, and this one is built on the same settings, since
        // init() runs once per case. The sort can therefore only have come from what was saved.
        Win s;
        s.w->apply(reply(BOOK, orders));
        s.w->state().set_tab(QStringLiteral("mine"));
        s.frames(2);
        QCOMPARE(s.find<QAbstractButton>("Sort_item")->text(), QStringLiteral("Item · asc"));
        QCOMPARE(names(s), QStringLiteral("Argon,Iron"));
    }

    // A filter pick that keeps no order shows the filter's own sentence, not the empty state.
    void mine_filter()
    {
        Win s;
        const QByteArray two = R"([{"id":"a","side":"sell","type":"mat:ore","label":"Ore","price":30,"left":1,"mine":true,"expires_in":60},
                                   {"id":"h","side":"sell","type":"hull:kestrel","label":"Kestrel","price":900,"left":1,"mine":true,"expires_in":90}])";
        s.w->apply(reply(BOOK, two));
        auto* tabs = s.find<QTabBar>("MarketTabs");
        click_at(&s.window, tabs->mapTo(&s.window, tabs->tabRect(1).center()));
        s.frames(2);
        auto* filter = s.find<KitListFilter>("MineFilter");
        QVERIFY(filter && filter->cat_pick);
        // findText() gives -1 when no entry matches. The check below then prints all entries with
        // their data to show what the filter offered.
        const int ships = filter->cat_pick->findText(QStringLiteral("Ships"));
        QStringList items;
        for (int i = 0; i < filter->cat_pick->count(); ++i) items << filter->cat_pick->itemText(i) + "=" + filter->cat_pick->itemData(i).toString();
        QVERIFY2(ships >= 0, qPrintable(items.join(",")));
        click_at(&s.window, centre_in(filter->cat_pick, &s.window));
        // The entry is marked in the opened list and accepted with Return, because setting the
        // box's index directly would not go through a user's choice.
        filter->cat_pick->view()->setCurrentIndex(filter->cat_pick->model()->index(ships, 0));
        QTest::keyClick(filter->cat_pick->view(), Qt::Key_Return);
        s.frames(3);
        QCOMPARE(s.find("MyOrders")->findChildren<QLabel*>("OrderName").size(), 1);
        // The only ship order leaves while the filter still stands on Ships. One order remains in
        // the reply, so the list is empty because of the filter and not because there are no
        // orders.
        s.w->apply(reply(BOOK, R"([{"id":"a","side":"sell","type":"mat:ore","label":"Ore","price":30,"left":1,"mine":true,"expires_in":60}])"));
        s.frames(3);
        QVERIFY(!s.find("MineEmpty"));
        auto* none = s.find<QLabel>("MineFiltered");
        QVERIFY(none && none->isVisible());
        QVERIFY2(none->text().startsWith("No orders in"), qPrintable(none->text()));
    }

    void my_orders()
    {
        Win s;
        const QByteArray order = R"([{"id":"o9","side":"buy","type":"mat:ore","label":"Test ore","price":16,"left":1000,"mine":true,"expires_in":3600}])";
        s.w->apply(reply(BOOK, order));
        s.frames(2);
        auto* tabs = s.find<QTabBar>("MarketTabs");
        click_at(&s.window, tabs->mapTo(&s.window, tabs->tabRect(1).center()));
        s.frames(2);
        QVERIFY(s.find("MyOrders"));
        QVERIFY(s.press(s.find("CancelOrder")));
        QVERIFY(s.review()->is_open());
        QCOMPARE(s.review()->title_text(), QStringLiteral("Cancel this buy order?"));
        auto texts = [&s] {
            QStringList t;
            for (QLabel* l : s.review()->findChild<QWidget*>("Rows")->findChildren<QLabel*>()) t << l->text();
            return t.join(" | ");
        };
        // The escrow is what the buy order still holds: 1000 × 16 = 16,000.
        QCOMPARE(texts(), QStringLiteral("Test ore: 1000 left × 16 Scrip each. | 16,000 Scrip of escrow comes back to your wallet."));
        QByteArray partial = order;
        partial.replace("1000", "700");
        s.w->apply(reply(BOOK, partial));
        s.frames(2);
        QVERIFY(s.review()->is_open());
        // A partial fill keeps the review open and rewrites its numbers: 700 × 16 = 11,200.
        QVERIFY(texts().contains("700 left") && texts().contains("11,200"));
        // The order leaves while the review is open: nothing left to cancel, the notice once.
        s.w->apply(reply(BOOK, R"([{"id":"o3","side":"sell","type":"mat:ore","label":"Other","price":1,"left":1,"mine":true,"expires_in":60}])"));
        s.frames(2);
        QVERIFY(s.review()->is_open());
        // The review stays open to explain what happened, but its confirm button is disabled, so
        // no cancel can be sent for an order that is gone.
        QVERIFY(!s.review()->primary_button()->isEnabled());
        QVERIFY(s.review()->note_text().contains("Nothing is left"));
        QCOMPARE(texts(), QStringLiteral("Test ore: this order filled or expired while the review was open. Nothing is left to cancel."));
        QCOMPARE(s.w->state().status_text(), QStringLiteral("Your Test ore order has left My orders: it filled or expired."));
        s.w->state().clear_status();
        // The same reply comes again after the status was cleared. The departure was already
        // reported, so the notice must not return at each refresh.
        s.w->apply(reply(BOOK, R"([{"id":"o3","side":"sell","type":"mat:ore","label":"Other","price":1,"left":1,"mine":true,"expires_in":60}])"));
        s.frames(2);
        QVERIFY(s.w->state().status_text().isEmpty());
        QVERIFY(s.press(s.review()->cancel_button()));
        // Closing a review with its cancel button sends nothing to the server.
        QVERIFY(s.sent.isEmpty());

        s.w->apply(reply(BOOK, order));
        s.frames(2);
        QVERIFY(s.press(s.find("CancelOrder")));
        QVERIFY(s.press(s.review()->primary_button()));
        QCOMPARE(s.sent.size(), 1);
        QCOMPARE(Var(s.sent.first()), jv(R"({"op":"market_cancel","order":"o9","type":"mat:ore"})"));
        s.frames(2);
        // The cancel is awaiting its answer, so the order's button is off and cannot send it
        // again.
        QVERIFY(!s.find<QAbstractButton>("CancelOrder")->isEnabled());
        QCOMPARE(s.w->state().status_text(), MarketState::SENT);
    }
};

// Supplies main() with the application the window needs. init() runs before each case, while
// initTestCase() runs once before them all.
QTEST_MAIN(MarketFormsTest)
#include "market_forms_test.moc"
