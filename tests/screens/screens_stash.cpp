// The stash after a login to the scripted world as the pilot with a Haven stash: a grid tab
// with a picked module and its unwanted row, a custom tab with its custom row and room row,
// Materials with the Sell all card, and Blueprints; desktop and phone. Taken in the standard
// contrast.

#include "tests/screens/screens_client.h"
#include "tests/screens/screen_check.h"

#include "hud/welcome_card.h"
#include "industry/account_menu.h"
#include "industry/stash_grid.h"
#include "industry/stash_grid_cell.h"
#include "kit/kit_picker.h"
#include "kit/tip_button.h"
#include "kit/tip_tabs.h"
#include "main/hud/hud.h"
#include "tests/support/click_at.h"

#include <QAbstractButton>
#include <QLabel>
#include <QScrollArea>

using engine::Dict;

namespace {

const QString PILOT = QStringLiteral("Odile Varga");

AccountMenu* menu_of(Client& c)
{
    return c.hud() ? c.window.findChild<AccountMenu*>(QStringLiteral("AccountMenu")) : nullptr;
}

bool press(Client& c, QWidget* w)
{
    if (!w || !w->isVisible()) return false;
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(p)) scroll->ensureWidgetVisible(w);
    QCoreApplication::sendPostedEvents();
    click_at(&c.window, centre_in(w, &c.window));
    c.settle(6);
    return true;
}

bool enter(Client& c)
{
    if (!log_in_world(c, PILOT)) return false;
    c.settle(10);
    if (WelcomeCard* w = c.hud()->sheets().welcome; w && w->panel()->isVisible()) press(c, w->later_button());
    return true;
}

// Picks a tab as a player does: the compact list on a phone, else the strips.
bool choose(Client& c, AccountMenu* m, const QString& head, int head_index, QTabBar* sub, int sub_index, const QString& compact)
{
    if (m->compact()) {
        KitPicker* pick = m->compact_pick();
        const int at = pick->findText(compact, Qt::MatchContains);
        if (at < 0) return false;
        pick->setCurrentIndex(at);
        Q_EMIT pick->activated(at);
        c.settle(8);
        return true;
    }
    (void)head;
    if (head_index >= 0) {
        QTabBar* heads = m->head_tabs();
        click_at(&c.window, heads->mapTo(&c.window, heads->tabRect(head_index).center()));
        c.settle(6);
    }
    if (sub && sub_index >= 0) {
        click_at(&c.window, sub->mapTo(&c.window, sub->tabRect(sub_index).center()));
        c.settle(6);
    }
    return true;
}

}  // namespace

class ScreensStash : public ScreensCase {
    Q_OBJECT

public:
    ScreensStash() : ScreensCase("the stash pictures are taken in the standard contrast") {}

private Q_SLOTS:
    void stash_data() { part_rows({"grid", "custom", "materials", "blueprints"}); }
    void stash()
    {
        QFETCH(QString, part);
        QFETCH(bool, phone);
        Client c(phone, {}, true, phone ? PHONE : QSize(1600, 900), true);
        QVERIFY(enter(c));
        c.hud()->screens().open(QStringLiteral("stash"), Dict{{"tab", "weapons"}}, nullptr);
        AccountMenu* m = nullptr;
        QVERIFY(c.pump([&] {
            m = menu_of(c);
            return m && m->isVisible() && m->current_tab() == QLatin1String("weapons") && m->grid().grid_widget();
        }));
        c.settle(20);
        QStringList named{"AccountMenu", "StashScroll"};
        // On a phone the head rows scroll with the content: the parts below them are named instead.
        if (!phone) named << "StashHeads";
        else if (part == QLatin1String("custom") || part == QLatin1String("blueprints")) named << "StashCompactTabs";
        if (part == QLatin1String("grid") || part == QLatin1String("custom")) {
            auto* cell = m->findChild<StashGridCell*>(QStringLiteral("StashModule_m302"));
            QVERIFY(cell);
            QVERIFY(press(c, cell));
            QVERIFY(c.pump([&] { return m->picks() == QStringList{"m302"}; }));
            c.settle(10);
            if (part == QLatin1String("grid")) {
                named << "StashGrid" << "StashPickedDetail" << "StashBreakDown" << "StashResearch";
                if (!m->compact()) named << "StashModuleTabs" << "StashRoomCount" << "StashBuyRow" << "StashMatchGrade";
            } else {
                QVERIFY(choose(c, m, "custom", 2, nullptr, -1, QStringLiteral("Custom")));
                QVERIFY(c.pump([&] { return m->current_tab() == QLatin1String("custom_1"); }));
                QCOMPARE(m->carried(), QStringLiteral("m302"));
                c.settle(10);
                named << "StashCustomRow" << "StashCustomTabs" << "StashTabName" << "StashRename" << "StashBuyTab";
                if (!phone) named << "StashRoomCount" << "StashBuyRow" << "StashGrid";
            }
        } else if (part == QLatin1String("materials")) {
            QVERIFY(choose(c, m, "goods", 1, m->goods_tabs(), 0, QStringLiteral("Materials")));
            QVERIFY(c.pump([&] { return m->current_tab() == QLatin1String("materials") && m->sell_all_button()->isVisible(); }));
            QVERIFY(press(c, m->sell_all_button()));
            QVERIFY(c.pump([&] { return m->findChild<QWidget*>(QStringLiteral("SellAllConfirm")); }));
            c.settle(10);
            named << "SellAllConfirm" << "SellAllTotal" << "SellAllGo";
            if (!phone) named << "StashSellAll" << "StashSell_copper";
        } else {
            QVERIFY(choose(c, m, "goods", 1, m->goods_tabs(), 2, QStringLiteral("Blueprints")));
            QVERIFY(c.pump([&] { return m->current_tab() == QLatin1String("blueprints"); }));
            c.settle(10);
            named << "StashBlueprints";
        }
        // The parts a player scrolls to.
        for (const QString& name : named)
            if (QWidget* w = m->findChild<QWidget*>(name); w && m->scroll() && m->scroll()->widget()->isAncestorOf(w))
                m->scroll()->ensureWidgetVisible(w, 0, 16);
        c.settle(4);
        const Shot shot = shoot(c, QStringLiteral("stash_%1_%2").arg(part, phone ? "phone" : "desktop"), named);
        QVERIFY(shot.saved);
        QVERIFY2(shot.faults.isEmpty(), qPrintable(joined(shot.faults)));
    }

    // What a newcomer does after login, against the scripted peer: moves a module to the custom
    // tab, picks matching modules, sells a stack to the Broker and buys a row; each answer is a
    // new snapshot from the peer.
    void newcomer_road()
    {
        Client c(false, {}, true, QSize(1600, 900), true);
        QVERIFY(enter(c));
        c.hud()->screens().open(QStringLiteral("stash"), Dict{{"tab", "weapons"}}, nullptr);
        AccountMenu* m = nullptr;
        QVERIFY(c.pump([&] {
            m = menu_of(c);
            return m && m->isVisible() && m->grid().grid_widget();
        }));
        c.settle(10);
        // Carry the Pulse Laser to Spares and drop it on cell 2.
        QVERIFY(press(c, m->findChild<StashGridCell*>(QStringLiteral("StashModule_m301"))));
        QVERIFY(choose(c, m, "custom", 2, nullptr, -1, QStringLiteral("Custom")));
        QVERIFY(c.pump([&] { return m->current_tab() == QLatin1String("custom_1"); }));
        QVERIFY(press(c, m->findChild<StashGridCell*>(QStringLiteral("StashCell_2"))));
        QVERIFY(c.pump([&] {
            auto* moved = m->findChild<StashGridCell*>(QStringLiteral("StashModule_m301"));
            return moved && moved->cell() == 2;
        }));
        // Pick matching on Weapons: every Common module the tab still shows.
        QVERIFY(choose(c, m, "modules", 0, m->module_tabs(), 0, QStringLiteral("Weapons")));
        QVERIFY(c.pump([&] { return m->current_tab() == QLatin1String("weapons"); }));
        KitPicker* grade = m->findChild<KitPicker*>(QStringLiteral("StashMatchGrade"));
        grade->setCurrentIndex(1);
        Q_EMIT grade->activated(1);
        c.settle(4);
        QVERIFY(press(c, m->findChild<TipButton*>(QStringLiteral("StashPickMatching"))));
        QCOMPARE(m->picks(), (QStringList{"m304", "m305"}));
        // Sell the Copper stack.
        QVERIFY(choose(c, m, "goods", 1, m->goods_tabs(), 0, QStringLiteral("Materials")));
        QVERIFY(c.pump([&] { return m->findChild<QWidget*>(QStringLiteral("StashSell_copper")); }));
        QWidget* sell = m->findChild<QWidget*>(QStringLiteral("StashSell_copper"));
        QVERIFY(press(c, sell));
        QVERIFY(press(c, sell));
        QVERIFY(c.pump([&] { return !m->findChild<QWidget*>(QStringLiteral("StashSell_copper")); }));
        // Buy a row for Spares.
        QVERIFY(choose(c, m, "custom", 2, nullptr, -1, QStringLiteral("Custom")));
        QVERIFY(c.pump([&] { return m->current_tab() == QLatin1String("custom_1"); }));
        QWidget* buy = m->findChild<QWidget*>(QStringLiteral("StashBuyRow"));
        QVERIFY(press(c, buy));
        QVERIFY(press(c, buy));
        QVERIFY(c.pump([&] {
            auto* count = m->findChild<QLabel*>(QStringLiteral("StashRoomCount"));
            return count && count->text().contains(QStringLiteral("3/10 rows unlocked"));
        }));
    }
};

int main(int argc, char** argv) { return screens_main<ScreensStash>(argc, argv); }
#include "screens_stash.moc"
