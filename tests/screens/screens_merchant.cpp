// The merchant panel after a login to the scripted world, opened as the rail opens it: the Sentry
// Quests (active quest and offers), the Raider Quests (the way back), the Breaker Quests (the
// locked card), the Shop with a picked card asking to confirm and the rumour, and Standing;
// desktop and phone.
// Taken in the standard contrast only.

#include "tests/screens/screens_client.h"
#include "tests/screens/screen_check.h"

#include "main/hud/hud.h"
#include "market/merchant_panel.h"
#include "tests/support/click_at.h"

#include <QAbstractButton>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>

using engine::Dict;

namespace {

// Runs a client window through the merchant panel: logs in to the scripted world, opens the panel
// for one faction and clicks its controls at window coordinates. The slots check the panel's own
// state (tab, faction, pick, confirm) before a picture is judged, so a wrong screen fails on a
// plain comparison first. The helpers return false or null when a control is absent or a wait runs
// out, and the slots wrap them in QVERIFY to stop there. Slots share no client, so they can run in
// any order.
MerchantPanel* panel_of(Client& c) { return c.window.findChild<MerchantPanel*>(QStringLiteral("MerchantPanel")); }

// Presses a control of the window where the player sees it.
bool press(Client& c, QWidget* w)
{
    // Null and hidden both give false, so callers can pass a findChild result straight in and let
    // QVERIFY report the missing control.
    if (!w || !w->isVisible()) return false;
    // Goes through all the ancestors rather than stopping at the first scroll area, so a control
    // inside nested areas is brought into view in each of them.
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* s = qobject_cast<QScrollArea*>(p)) s->ensureWidgetVisible(w);
    // The scroll moves the control, so its centre is measured only after this wait. True at the
    // end means that the click was sent, not that the panel acted on it; callers compare the state
    // themselves.
    c.settle(2);
    click_at(&c.window, centre_in(w, &c.window));
    c.settle(6);
    return true;
}

// Clicks the tab of that index on the panel's tab strip.
bool press_tab(Client& c, MerchantPanel* p, int index)
{
    auto* tabs = p->findChild<QTabBar*>(QStringLiteral("MerchantTabs"));
    if (!tabs || !tabs->isVisible()) return false;
    // tabRect is in the tab strip's own coordinates, while the click goes to the window, hence the
    // mapTo. In this panel index 1 is the Shop and 2 is Standing.
    click_at(&c.window, tabs->mapTo(&c.window, tabs->tabRect(index).center()));
    c.settle(6);
    return true;
}

// The world without its incursion warning, whose top-bar notice has no room on a phone.
void quiet(Dict& world)
{
    // Edits the snapshot as a local Dict and puts it back under the same key, leaving its other
    // entries as they were.
    Dict snap = world.get_dict(QStringLiteral("snap"));
    snap.erase(QStringLiteral("incursion_warning"));
    world.insert(QStringLiteral("snap"), engine::Var(snap));
}

// Returns the panel only once it is visible and shows the asked faction; null when it is not found
// or the wait fails.
MerchantPanel* open_merchant(Client& c, const QString& faction)
{
    c.hud()->screens().open(QStringLiteral("merchant"), Dict{{"faction", faction}}, nullptr);
    MerchantPanel* p = panel_of(c);
    if (!p || !c.pump([&] { return p->isVisible() && p->faction() == faction; })) return nullptr;
    c.settle(10);
    return p;
}

}  // namespace

// Qt Test pairs slots by name: quests_data and shop_and_standing_data supply the rows for quests
// and shop_and_standing, which run once per row. The other two slots run once.
class ScreensMerchant : public ScreensCase {
    Q_OBJECT

public:
    ScreensMerchant() : ScreensCase("the merchant's pictures are taken in the standard contrast") {}

private Q_SLOTS:
    void quests_data()
    {
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QString>("faction");
        QTest::addColumn<QString>("name");
        // Object names passed to shoot along with the picture; they differ by faction because each
        // one shows a different state of the Quests tab.
        QTest::addColumn<QStringList>("named");
        const QStringList sentries{"MerchantPanel", "Title", "ActiveCard", "Offers", "Chips"};
        const QStringList raiders{"MerchantPanel", "Title", "WayBack", "Offers", "Greeting"};
        const QStringList breakers{"MerchantPanel", "Title", "Locked", "LockedHint", "Greeting"};
        QTest::newRow("active desktop") << false << "sentries" << "merchant_quests_desktop" << sentries;
        QTest::newRow("active phone") << true << "sentries" << "merchant_quests_phone" << sentries;
        QTest::newRow("way back desktop") << false << "raiders" << "merchant_way_back_desktop" << raiders;
        // The phone row drops "Offers" from the raiders' list, so it asks for four names where the
        // desktop row asks for five.
        QTest::newRow("way back phone") << true << "raiders" << "merchant_way_back_phone" << QStringList{"MerchantPanel", "Title", "WayBack", "Greeting"};
        QTest::newRow("locked desktop") << false << "breakers" << "merchant_locked_desktop" << breakers;
        QTest::newRow("locked phone") << true << "breakers" << "merchant_locked_phone" << breakers;
    }
    void quests()
    {
        QFETCH(bool, phone);
        QFETCH(QString, faction);
        QFETCH(QString, name);
        QFETCH(QStringList, named);
        // The empty std::function is spelled out because both arms of the conditional need a
        // common type; a bare {} would not compile there. Only the phone run has its world edited
        // by quiet.
        Client c(phone, phone ? quiet : std::function<void(Dict&)>(), true, phone ? PHONE : QSize(1600, 900), true);
        QVERIFY(log_in_world(c));
        MerchantPanel* p = open_merchant(c, faction);
        QVERIFY(p);
        // No tab was asked for in open_merchant, so this also checks that the panel opens on
        // Quests by default.
        QCOMPARE(p->tab(), QStringLiteral("quests"));
        QCOMPARE(p->phone_arranged(), phone);
        const Shot shot = shoot(c, name, named);
        QVERIFY(shot.saved);
        QVERIFY2(shot.faults.isEmpty(), qPrintable(joined(shot.faults)));
    }

    // The Shop with the Jammer copy picked and its purchase asking to confirm, then Standing.
    void shop_and_standing_data() { phone_rows(); }
    void shop_and_standing()
    {
        QFETCH(bool, phone);
        const QString side = phone ? QStringLiteral("phone") : QStringLiteral("desktop");
        Client c(phone, phone ? quiet : std::function<void(Dict&)>(), true, phone ? PHONE : QSize(1600, 900), true);
        QVERIFY(log_in_world(c));
        MerchantPanel* p = open_merchant(c, QStringLiteral("sentries"));
        QVERIFY(p);
        QVERIFY(press_tab(c, p, 1));
        QCOMPARE(p->tab(), QStringLiteral("shop"));
        QStringList shop_named{"MerchantPanel", "Rumours", "RumourBuy"};
        // These four names are asked of the desktop only; the phone picture is checked for the
        // panel and the rumour controls.
        if (!phone) shop_named << "ShopFilters" << "ClassFilter" << "Goods" << "Shop_titan";
        Shot shot = shoot(c, QStringLiteral("merchant_shop_") + side, shop_named);
        QVERIFY(shot.saved);
        QVERIFY2(shot.faults.isEmpty(), qPrintable(joined(shot.faults)));

        QWidget* jam = nullptr;
        // The rows share one object name, so the merchant_row property tells them apart. With no
        // match jam stays null and the press below fails the test.
        for (QWidget* w : p->findChildren<QWidget*>(QStringLiteral("ShopRow")))
            if (w->property("merchant_row").toString() == QLatin1String("r:sentries:jam")) jam = w;
        QVERIFY(press(c, jam));
        QCOMPARE(p->pick(), QStringLiteral("r:sentries:jam"));
        // Buy only raises the question: confirm() becomes "buy". Confirm itself is not pressed in
        // this slot.
        QVERIFY(press(c, p->findChild<QWidget*>(QStringLiteral("Buy"))));
        QCOMPARE(p->confirm(), QStringLiteral("buy"));
        // The presses may have scrolled the list down to Buy; back at the top, the picture starts
        // from the same place on each run.
        if (auto* s = p->findChild<QScrollArea*>(QStringLiteral("MerchantScroll"))) s->verticalScrollBar()->setValue(0);
        c.settle(4);
        shot = shoot(c, QStringLiteral("merchant_shop_confirm_") + side, {"MerchantPanel", "PickedCard", "PickedTitle", "BuyAsk", "Confirm", "Back", "Pin"});
        QVERIFY(shot.saved);
        QVERIFY2(shot.faults.isEmpty(), qPrintable(joined(shot.faults)));

        QVERIFY(press_tab(c, p, 2));
        QCOMPARE(p->tab(), QStringLiteral("standing"));
        shot = shoot(c, QStringLiteral("merchant_standing_") + side, {"MerchantPanel", "StandingCard", "ChangesCard", "Standing_raiders", "Standing_breakers"});
        QVERIFY(shot.saved);
        QVERIFY2(shot.faults.isEmpty(), qPrintable(joined(shot.faults)));
    }

    // On a phone, a press on another faction's pick retitles the open sheet: the head shows the
    // new merchant whole, not the one it opened with.
    void phone_pick_retitles()
    {
        Client c(true, quiet, true, PHONE, true);
        QVERIFY(log_in_world(c));
        MerchantPanel* p = open_merchant(c, QStringLiteral("raiders"));
        QVERIFY(p);
        // The pointer is taken before the pick and read again after it, so the test needs this
        // same label to change its text.
        auto* title = p->findChild<QLabel*>(QStringLiteral("Title"));
        QVERIFY(title);
        QCOMPARE(title->text(), QStringLiteral("RAIDER MERCHANT"));
        QVERIFY(press(c, p->findChild<QWidget*>(QStringLiteral("Pick_sentries"))));
        QCOMPARE(p->faction(), QStringLiteral("sentries"));
        c.settle(10);
        QCOMPARE(title->text(), QStringLiteral("SENTRY MERCHANT"));
        // Checks a fresh grab directly instead of going through shoot, since only the head's
        // layout matters here.
        const QStringList faults = check_client(c, {"MerchantPanel", "Title"}, c.window.grab().toImage());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }

    // A newcomer's round: Sentry Quests, abandon the active quest and take an offer, buy a lot of
    // goods and pin a copy as the goal, each answered by the scripted world; then Escape closes.
    void newcomer_round()
    {
        Client c(false, {}, true, QSize(1600, 900), true);
        QVERIFY(log_in_world(c));
        MerchantPanel* p = open_merchant(c, QStringLiteral("raiders"));
        QVERIFY(p);
        QVERIFY(press(c, p->findChild<QWidget*>(QStringLiteral("Pick_sentries"))));
        QCOMPARE(p->faction(), QStringLiteral("sentries"));
        // Looks the control up anew on each call and skips hidden ones of the same name, so a wait
        // sees the panel as it is after the server's answer.
        const auto find = [&](const QString& name) -> QWidget* {
            for (QWidget* w : p->findChildren<QWidget*>(name))
                if (w->isVisible()) return w;
            return nullptr;
        };
        QVERIFY(press(c, find(QStringLiteral("Abandon"))));
        QVERIFY(press(c, find(QStringLiteral("AbandonConfirm"))));
        // First the request must reach the scripted server, then the panel must show the result;
        // the count after both waits catches a press that sent twice.
        QVERIFY(c.pump([&] { return !c.peer.requests(QStringLiteral("quest_abandon")).isEmpty(); }));
        QVERIFY(c.pump([&] { return find(QStringLiteral("NoActiveQuest")) != nullptr; }));
        QCOMPARE(c.peer.requests(QStringLiteral("quest_abandon")).size(), 1);
        QVERIFY(press(c, find(QStringLiteral("Accept"))));
        QVERIFY(c.pump([&] { return find(QStringLiteral("ActiveCard")) != nullptr; }));
        // find takes the first visible Accept, so the request must carry the first offer's id,
        // o-s1.
        QCOMPARE(c.peer.requests(QStringLiteral("quest_accept")).value(0).get_text("offer"), QStringLiteral("o-s1"));

        QVERIFY(press_tab(c, p, 1));
        QCOMPARE(c.hud()->_workspace_back_label(Dict{{"id", "merchant"}, {"params", Dict{{"tab", "shop"}}}}), QStringLiteral("Merchant \u00b7 Shop"));
        const auto row = [&](const QString& id) -> QWidget* {
            for (QWidget* w : p->findChildren<QWidget*>(QStringLiteral("ShopRow")))
                if (w->isVisible() && w->property("merchant_row").toString() == id) return w;
            return nullptr;
        };
        QVERIFY(press(c, row(QStringLiteral("r:sentries:impact_coil"))));
        QVERIFY(press(c, find(QStringLiteral("Buy"))));
        QVERIFY(press(c, find(QStringLiteral("Confirm"))));
        // The row is fetched again on every turn of the wait, and "OWN 1" appears on its mark once
        // the purchase has been answered.
        QVERIFY(c.pump([&] {
            QWidget* r = row(QStringLiteral("r:sentries:impact_coil"));
            auto* mark = r ? r->findChild<QLabel*>(QStringLiteral("Mark")) : nullptr;
            return mark && mark->text() == QLatin1String("OWN 1");
        }));
        QCOMPARE(c.peer.requests(QStringLiteral("merchant_buy")).size(), 1);
        QVERIFY(press(c, row(QStringLiteral("r:sentries:jam"))));
        QVERIFY(press(c, find(QStringLiteral("Pin"))));
        // The same button carries both states, so its changed text is the sign that the pin took
        // hold.
        QVERIFY(c.pump([&] {
            auto* pin = qobject_cast<QAbstractButton*>(find(QStringLiteral("Pin")));
            return pin && pin->text() == QLatin1String("Unpin goal");
        }));

        QTest::keyClick(&c.window, Qt::Key_Escape);
        QVERIFY(c.pump([&] { return !p->isVisible(); }));
    }
};

int main(int argc, char** argv) { return screens_main<ScreensMerchant>(argc, argv); }

#include "screens_merchant.moc"
