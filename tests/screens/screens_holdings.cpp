// The charter's holdings after a login to the scripted world: the Drydock tab and the
// structure menu of the outpost in the ship's sector, desktop and phone. Then what a newcomer
// does against the scripted peer: deploys a Dreadnought and opens the structure menu.

#include "tests/screens/screen_check.h"
#include "tests/screens/screens_client.h"

#include "charter/charter_panel.h"
#include "holdings/structure_menu.h"
#include "kit/status_line.h"
#include "hud/welcome_card.h"
#include "kit/tip_button.h"
#include "main/hud/hud.h"
#include "tests/support/click_at.h"

#include <QScrollArea>

using engine::Dict;

namespace {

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
    if (!log_in_world(c)) return false;
    c.settle(10);
    if (WelcomeCard* w = c.hud()->sheets().welcome; w && w->panel()->isVisible()) press(c, w->later_button());
    return true;
}

CharterPanel* open_sheet(Client& c, const QString& tab)
{
    c.hud()->screens().open(QStringLiteral("charter"), Dict{{"tab", tab}}, nullptr);
    CharterPanel* s = nullptr;
    const bool ok = c.pump([&] {
        s = c.window.findChild<CharterPanel*>(QStringLiteral("CharterPanel"));
        return s && s->isVisible() && s->current_tab() == tab;
    });
    c.settle(10);
    return ok ? s : nullptr;
}

QWidget* shown(QWidget* in, const QString& name)
{
    for (QWidget* w : in->findChildren<QWidget*>(name))
        if (w->isVisible()) return w;
    return nullptr;
}

StructureMenu* menu_of(Client& c) { return c.window.findChild<StructureMenu*>(QStringLiteral("StructureMenu")); }

// Opens the menu from the first structure card, as a player presses it.
StructureMenu* open_menu(Client& c, bool phone)
{
    Hud* hud = c.hud();
    if (!c.pump([&] { return !hud->contacts().structure_cards.isEmpty(); })) return nullptr;
    if (phone) {
        hud->_open_drawer(QStringLiteral("fleet_col"), true);
        c.settle(40);
    }
    if (!press(c, hud->contacts().structure_cards[0].second->widget())) return nullptr;
    StructureMenu* m = menu_of(c);
    return m && c.pump([m] { return m->visible(); }) ? m : nullptr;
}

}  // namespace

class ScreensHoldings : public ScreensCase {
    Q_OBJECT

public:
    ScreensHoldings() : ScreensCase("the holdings pictures are taken in the standard contrast") {}

private Q_SLOTS:
    void drydock_data() { phone_rows(); }
    void drydock()
    {
        QFETCH(bool, phone);
        Client c(phone, {}, true, phone ? PHONE : QSize(1920, 1080), true);
        QVERIFY(enter(c));
        CharterPanel* s = open_sheet(c, QStringLiteral("hangar"));
        QVERIFY(s);
        QStringList named{"CharterPanel", "DrydockTab", "HangarHead", "Fuel", "Growth", "Cooldown", "Dread_dn-1", "DeployTo", "Deploy"};
        if (phone) {
            // The bill is under the Dreadnought card: the picture shows its contribute row scrolled into view.
            s->body_scroll()->ensureWidgetVisible(shown(s, QStringLiteral("Contribute")), 0, 16);
            c.settle(4);
            named = QStringList{"CharterPanel", "BillCard", "BuyAllRow", "GivePick", "GiveQty", "Contribute"};
        } else {
            named << "TrustCard" << "BillCard" << "BillMeter" << "GivePick" << "Contribute";
        }
        const Shot shot = shoot(c, QStringLiteral("holdings_drydock_%1").arg(phone ? "phone" : "desktop"), named);
        QVERIFY(shot.saved);
        QVERIFY2(shot.faults.isEmpty(), qPrintable(joined(shot.faults)));
    }

    void menu_data() { phone_rows(); }
    void menu()
    {
        QFETCH(bool, phone);
        Client c(phone, {}, true, phone ? PHONE : DESKTOP, true);
        QVERIFY(enter(c));
        StructureMenu* m = open_menu(c, phone);
        QVERIFY(m);
        QCOMPARE(m->structure_id(), QStringLiteral("op-3"));
        // The head is cut with an ellipsis by design; its tooltip holds the name and charter.
        for (QWidget* w : m->findChildren<QWidget*>(QStringLiteral("Title"))) w->setProperty(MAY_ELIDE, !w->toolTip().isEmpty());
        c.settle(6);
        const Shot shot = shoot(c, QStringLiteral("holdings_menu_%1").arg(phone ? "phone" : "desktop"),
                                {"StructureMenu", "Title", "Status", "HullBar", "Repair", "Jump", "Vision", "PackUp", "Close"});
        QVERIFY(shot.saved);
        QVERIFY2(shot.faults.isEmpty(), qPrintable(joined(shot.faults)));
    }

    // What a newcomer does, against the scripted peer: deploys the Dreadnought from the
    // Drydock, then opens the structure menu of the outpost beside the ship, reads it, and
    // closes it with Escape.
    void newcomer_road()
    {
        Client c(false, {}, true, QSize(1600, 900), true);
        QVERIFY(enter(c));
        CharterPanel* s = open_sheet(c, QStringLiteral("hangar"));
        QVERIFY(s);
        QVERIFY(press(c, shown(s, QStringLiteral("Deploy"))));
        QVERIFY(c.pump([&] { return s->status_line()->text() == QLatin1String("The Dreadnought dn-1 flies out at Lantern Post."); }));
        QVERIFY(c.pump([&] { return shown(s, QStringLiteral("Recall")) != nullptr; }));
        QVERIFY(!shown(s, QStringLiteral("Recall"))->isEnabled());
        c.hud()->screens().close_centre();
        c.settle(10);
        StructureMenu* m = open_menu(c, false);
        QVERIFY(m);
        QStringList jumps;
        for (TipButton* b : m->findChildren<TipButton*>(QStringLiteral("Jump")))
            if (b->isVisible()) jumps << b->text();
        QCOMPARE(jumps, (QStringList{"Jump: Lantern Post", "Jump: Ember Watch"}));
        QTest::keyClick(&c.window, Qt::Key_Escape);
        c.settle(4);
        QVERIFY(!m->visible());
    }
};

int main(int argc, char** argv) { return screens_main<ScreensHoldings>(argc, argv); }
#include "screens_holdings.moc"
