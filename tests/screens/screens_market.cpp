// The market after a login to the scripted world: the Iron book at 1920 in columns, the book
// folded at 1000, a paired pane under 560 px, the phone's list and book page, and the cached
// page a saved layout shows before any view came. Taken in the standard contrast only.

#include "tests/screens/screens_client.h"
#include "kit/kit.h"
#include "tests/screens/screen_check.h"

#include "main/hud/hud.h"
#include "main/workspace/root_workspace.h"
#include "workspace/workspace_search_popup.h"
#include "market/market_browse.h"
#include "market/market_window.h"
#include "tests/support/click_at.h"
#include "kit/review_box.h"
#include "market/buy_all_ask.h"
#include "market/buy_all_card.h"
#include "market/market_chart.h"

#include <QLineEdit>
#include <QTabBar>
#include <QVBoxLayout>
#include <QScrollArea>
#include <QTreeWidget>

using engine::Dict;

namespace {

MarketWindow* market_of(Client& c) { return c.window.findChild<MarketWindow*>(QStringLiteral("MarketWindow")); }

// Opens the market as the rail does and waits for the catalogue.
MarketWindow* open_market(Client& c)
{
    c.hud()->screens().open(QStringLiteral("market"), Dict{{"toggle", true}}, nullptr);
    MarketWindow* w = market_of(c);
    if (!w || !c.pump([&] { return w->isVisible() && w->state().built_tree(); })) return nullptr;
    c.settle(10);
    return w;
}

// Picks a book in the tree by its key, as the player clicks it, and waits for its page.
bool pick_book(Client& c, MarketWindow* w, const QString& key)
{
    QTreeWidget* tree = w->browse()->tree();
    QTreeWidgetItem* row = w->browse()->row_of(key);
    if (!row) return false;
    for (QTreeWidgetItem* p = row->parent(); p; p = p->parent()) p->setExpanded(true);
    tree->scrollToItem(row);
    QCoreApplication::sendPostedEvents();
    click_at(&c.window, tree->viewport()->mapTo(&c.window, tree->visualItemRect(row).center()));
    if (!c.pump([&] { return w->state().book().get_text(QStringLiteral("type")) == key && !w->state().listing(); })) return false;
    c.settle(12);
    return true;
}

// The world without its incursion warning, whose top-bar notice has no room on a narrow desktop.
void quiet(Dict& world)
{
    Dict snap = world.get_dict(QStringLiteral("snap"));
    snap.erase(QStringLiteral("incursion_warning"));
    world.insert(QStringLiteral("snap"), engine::Var(snap));
}

// Closes the window with its Close button.
bool press_close(Client& c, MarketWindow* w)
{
    QWidget* close = w->findChild<QWidget*>(QStringLiteral("Close"));
    if (!close || !close->isVisible()) return false;
    click_at(&c.window, centre_in(close, &c.window));
    return c.pump([&] { return !w->isVisible(); });
}

// Presses a control of the window where the player sees it.
bool press(Client& c, QWidget* w)
{
    if (!w || !w->isVisible()) return false;
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* s = qobject_cast<QScrollArea*>(p)) s->ensureWidgetVisible(w);
    c.settle(2);
    click_at(&c.window, centre_in(w, &c.window));
    c.settle(6);
    return true;
}

}  // namespace

class ScreensMarket : public ScreensCase {
    Q_OBJECT

public:
    ScreensMarket() : ScreensCase("the market's pictures are taken in the standard contrast") {}

private Q_SLOTS:
    // The Iron book in each desktop arrangement and on a phone.
    void book_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QString>("name");
        QTest::newRow("columns") << QSize(1920, 1080) << false << "market_book_columns";
        QTest::newRow("folded") << QSize(1000, 720) << false << "market_book_1000";
        QTest::newRow("phone") << PHONE << true << "market_book_phone";
    }
    void book()
    {
        QFETCH(QSize, size);
        QFETCH(bool, phone);
        QFETCH(QString, name);
        Client c(phone, size.width() < 1280 ? quiet : std::function<void(Dict&)>(), true, size, true);
        QVERIFY(log_in_world(c));
        MarketWindow* w = open_market(c);
        QVERIFY(w);
        QVERIFY(pick_book(c, w, QStringLiteral("mat:iron")));
        QStringList named{"MarketWindow", "Title"};
        if (phone) {
            // The price card leads the page; the banner follows the book.
            named << "PriceCard" << "Back" << "ArtWell" << "Figure_Lowest_seller";
            QCOMPARE(w->arrangement(), QStringLiteral("stack"));
            QVERIFY(!w->browse()->isVisible());
            // The list's filters are not on the page: no Filters toggle in the head.
            QVERIFY(Kit::filters_toggle(w) && !Kit::filters_toggle(w)->isVisible());
        } else if (size.width() >= 1920) {
            named << "Hero" << "AskFigure" << "MarketTree" << "Sellers" << "Buyers" << "Order_o7" << "WalletLine" << "VendorBanner";
            QCOMPARE(w->arrangement(), QStringLiteral("columns"));
        } else {
            named << "Hero" << "AskFigure" << "MarketTree" << "Purse";
            QVERIFY2(w->folded(), qPrintable(w->arrangement()));
        }
        const Shot shot = shoot(c, name, named);
        QVERIFY(shot.saved);
        QVERIFY2(shot.faults.isEmpty(), qPrintable(joined(shot.faults)));
    }

    // The Iron book with Buy now's review open, the Sell and Buy order cards, and a scrubbed chart.
    void trading()
    {
        Client c(false, {}, true, QSize(1920, 1080), true);
        QVERIFY(log_in_world(c));
        MarketWindow* w = open_market(c);
        QVERIFY(w);
        QVERIFY(pick_book(c, w, QStringLiteral("mat:iron")));
        QVERIFY(press(c, w->findChild<QWidget*>(QStringLiteral("BuyButton"))));
        QVERIFY(w->review()->is_open());
        auto* chart = w->findChild<MarketChart*>(QStringLiteral("MarketChart"));
        QVERIFY(chart && chart->xs().size() > 5);
        QTest::mouseMove(&c.window, chart->mapTo(&c.window, QPoint(int(chart->xs()[5]), chart->height() / 2)));
        c.settle(4);
        QCOMPARE(chart->hover(), 5);
        const Shot shot = shoot(c, QStringLiteral("market_trading"), {"MarketWindow", "BuyNowCard", "Review", "SellCard", "BuyOrderCard", "MarketChart"});
        QVERIFY(shot.saved);
        QVERIFY2(shot.faults.isEmpty(), qPrintable(joined(shot.faults)));
    }

    // My orders in columns, compact beside another sheet, and on a phone.
    void my_orders_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<bool>("paired");
        QTest::addColumn<QString>("name");
        QTest::newRow("columns") << QSize(1600, 900) << false << false << "market_mine_columns";
        QTest::newRow("compact") << QSize(1100, 720) << false << true << "market_mine_compact";
        QTest::newRow("phone") << PHONE << true << false << "market_mine_phone";
    }
    void my_orders()
    {
        QFETCH(QSize, size);
        QFETCH(bool, phone);
        QFETCH(bool, paired);
        QFETCH(QString, name);
        Client c(phone, size.width() < 1280 ? quiet : std::function<void(Dict&)>(), true, size, true);
        QVERIFY(log_in_world(c));
        MarketWindow* w = open_market(c);
        QVERIFY(w);
        if (paired) {
            QVERIFY(c.workspace()->_pin_workspace(QStringLiteral("market"), QStringLiteral("quests"), false));
            c.settle(40);
            QVERIFY2(w->width() < 560, qPrintable(QString::number(w->width())));
        }
        auto* tabs = w->findChild<QTabBar*>(QStringLiteral("MarketTabs"));
        QVERIFY(tabs && tabs->isVisible());
        click_at(&c.window, tabs->mapTo(&c.window, tabs->tabRect(1).center()));
        c.settle(10);
        QWidget* cancel = w->findChild<QWidget*>(QStringLiteral("CancelOrder"));
        QVERIFY(cancel);
        QStringList named{"MarketWindow", "CancelOrder", "SideTag", "MineSort"};
        if (!phone) named << "MyOrders";
        if (!phone && !paired) named << "MineColumns";
        const Shot shot = shoot(c, name, named);
        QVERIFY(shot.saved);
        QVERIFY2(shot.faults.isEmpty(), qPrintable(joined(shot.faults)));
    }

    // The buy-all confirm card on a test sheet: a partial supply, desktop and phone.
    void buy_all_data()
    {
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QString>("name");
        QTest::newRow("desktop") << false << "market_buy_all";
        QTest::newRow("phone") << true << "market_buy_all_phone";
    }
    void buy_all()
    {
        QFETCH(bool, phone);
        QFETCH(QString, name);
        Client c(phone, {}, true, phone ? PHONE : QSize(1280, 800), true);
        QVERIFY(log_in_world(c));
        auto* sheet = new QWidget(&c.window);
        sheet->setObjectName(QStringLiteral("TestSheet"));
        sheet->setAutoFillBackground(true);
        sheet->setGeometry(phone ? QRect(20, 60, 760, 400) : QRect(200, 120, 520, 560));
        auto* outer = new QVBoxLayout(sheet);
        auto* scroll = new QScrollArea();
        scroll->setWidgetResizable(true);
        outer->addWidget(scroll);
        auto* body = new QWidget();
        auto* col = new QVBoxLayout(body);
        BuyAllAsk ask;
        const engine::Array bill = engine::Array{engine::Var(Dict{{"key", "plate"}, {"need", 10}, {"have", 0}}),
                                                 engine::Var(Dict{{"key", "copper"}, {"need", 4}, {"have", 2}})};
        const engine::Array lines = BuyAllCard::missing_lines(bill);
        const QString source = BuyAllCard::source_key(QStringLiteral("job:bp1"), lines);
        ask.add_button(body, source, lines, QString());
        const Dict quote{{"type", "buy_all"}, {"quote", true}, {"total", 760}, {"scrip", 48250},
                         {"lines", engine::Array{engine::Var(Dict{{"key", "mat:iron"}, {"name", "Iron"}, {"want", 10}, {"can", 6}, {"cost", 720}}),
                                                 engine::Var(Dict{{"key", "mat:copper"}, {"name", "Copper"}, {"want", 2}, {"can", 2}, {"cost", 40}})}}};
        BuyAllCard::card(body, quote, {}, {});
        col->addStretch(1);
        scroll->setWidget(body);
        sheet->show();
        sheet->raise();
        c.settle(10);
        const Shot shot = shoot(c, name, {"TestSheet", "BuyAll", "BuyAllConfirm", "BuyAllGo", "BuyAllMissing", "BuyAllTotal"});
        QVERIFY(shot.saved);
        QVERIFY2(shot.faults.isEmpty(), qPrintable(joined(shot.faults)));
    }

    // The phone's list of item types, with the Modules open.
    void phone_list()
    {
        Client c(true, {}, true, PHONE, true);
        QVERIFY(log_in_world(c));
        MarketWindow* w = open_market(c);
        QVERIFY(w);
        QTreeWidgetItem* modules = w->browse()->tree()->topLevelItem(1);
        QVERIFY(modules);
        modules->setExpanded(true);
        c.settle(6);
        // A phone folds the search and filters behind the head's Filters toggle.
        QAbstractButton* filters = Kit::filters_toggle(w);
        QVERIFY(filters && filters->isVisible());
        QVERIFY(!w->findChild<QWidget*>(QStringLiteral("MarketSearch"))->isVisible());
        QVERIFY(press(c, filters));
        QVERIFY(w->findChild<QWidget*>(QStringLiteral("MarketSearch"))->isVisible());
        const Shot shot = shoot(c, QStringLiteral("market_list_phone"), {"MarketWindow", "MarketTree", "MarketSearch", "MarketTabs", "Filters"});
        QVERIFY(shot.saved);
        QVERIFY2(shot.faults.isEmpty(), qPrintable(joined(shot.faults)));
    }

    // Paired with the quests sheet, the market's pane is under 560 px and keeps its tabs under the head.
    void paired()
    {
        Client c(false, quiet, true, QSize(1100, 720), true);
        QVERIFY(log_in_world(c));
        MarketWindow* w = open_market(c);
        QVERIFY(w);
        QVERIFY(pick_book(c, w, QStringLiteral("mat:iron")));
        QVERIFY(c.workspace()->_pin_workspace(QStringLiteral("market"), QStringLiteral("quests"), false));
        c.settle(40);
        QVERIFY2(w->width() < 560, qPrintable(QString::number(w->width())));
        QVERIFY(w->findChild<QWidget*>(QStringLiteral("BarRow"))->isVisible());
        const Shot shot = shoot(c, QStringLiteral("market_pane"), {"MarketWindow", "MarketTabs", "MarketTree", "Hero"});
        QVERIFY(shot.saved);
        QVERIFY2(shot.faults.isEmpty(), qPrintable(joined(shot.faults)));
        // The quests pane beside it is compact too: its tabs leave the head, whose workspace
        // controls keep their whole captions.
        QWidget* history = nullptr;
        for (QWidget* h : c.window.findChildren<QWidget*>(QStringLiteral("WorkspaceHistory")))
            if (h->isVisible()) history = h;
        QVERIFY(history);
        for (QAbstractButton* b : history->findChildren<QAbstractButton*>())
            if (b->isVisible())
                QVERIFY2(b->width() >= b->sizeHint().width(),
                         qPrintable(QStringLiteral("%1 cut: %2 of %3").arg(b->text()).arg(b->width()).arg(b->sizeHint().width())));
    }

    // Focused in a pane under 560 px, the market's head takes the workspace's history controls
    // beside its title: the title gives way (cut with an ellipsis), the controls keep their size.
    void paired_history_beside_title()
    {
        Client c(false, quiet, true, QSize(1100, 720), true);
        QVERIFY(log_in_world(c));
        MarketWindow* w = open_market(c);
        QVERIFY(w);
        QVERIFY(c.workspace()->_pin_workspace(QStringLiteral("market"), QStringLiteral("quests"), false));
        // The market's pane at its narrowest share.
        c.workspace()->workspace_pair.main_share = 0.3;
        c.workspace()->_reflow_workspace_pair(true);
        c.settle(40);
        QVERIFY(press(c, w->findChild<QWidget*>(QStringLiteral("Title"))));
        c.settle(20);
        QWidget* history = w->findChild<QWidget*>(QStringLiteral("WorkspaceHistory"));
        QVERIFY(history && history->isVisible());
        QVERIFY(w->findChild<QWidget*>(QStringLiteral("BarRow"))->isVisible());
        const Shot shot = shoot(c, QStringLiteral("market_pane_history"), {"MarketWindow", "Title", "WorkspaceHistory", "Close", "MarketTabs"});
        QVERIFY(shot.saved);
        QVERIFY2(shot.faults.isEmpty(), qPrintable(joined(shot.faults)));
    }

    // The workspace search finds the market's books once it knows them: typing "Iron" and Enter opens the book.
    void from_search()
    {
        Client c(false, {}, true, QSize(1600, 900), true);
        QVERIFY(log_in_world(c));
        MarketWindow* w = open_market(c);
        QVERIFY(w);
        QVERIFY(press_close(c, w));
        RootWorkspace* ws = c.workspace();
        ws->_open_workspace_search();
        c.settle(4);
        QLineEdit* field = ws->search_popup()->field();
        QVERIFY(field && field->isVisible());
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("Market Iron"));
        c.settle(4);
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(c.pump([&] { return w->isVisible() && w->state().book().get_text(QStringLiteral("type")) == QLatin1String("mat:iron"); }));
        c.settle(10);
        const Shot shot = shoot(c, QStringLiteral("market_from_search"), {"MarketWindow", "Hero", "Sellers"});
        QVERIFY(shot.saved);
        QVERIFY2(shot.faults.isEmpty(), qPrintable(joined(shot.faults)));
    }

    // A saved layout shows the market from its cache before any view: one card asks to load it.
    void cached()
    {
        Client c(false, {}, true, QSize(1600, 900), true);
        QVERIFY(log_in_world(c));
        MarketWindow* w = open_market(c);
        QVERIFY(w);
        w->workspace_release();
        w->workspace_present_cache(c.hud()->root().snap);
        c.settle(10);
        const Shot shot = shoot(c, QStringLiteral("market_cached"), {"MarketWindow", "CachedPage", "LoadMarket"});
        QVERIFY(shot.saved);
        QVERIFY2(shot.faults.isEmpty(), qPrintable(joined(shot.faults)));
    }
};

int main(int argc, char** argv) { return screens_main<ScreensMarket>(argc, argv); }

#include "screens_market.moc"
