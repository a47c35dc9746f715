// The charter holdings after a login to the scripted world: the Claims tab at its Bastion, with
// a structure's fitting block unfolded, and the Bastion's deconstruct review; the Drydock tab;
// the structure menu of the outpost in the ship's sector; desktop and phone. Then what a
// newcomer does against the scripted peer: sets a Flags hour and asks for Provisions, deploys a
// Dreadnought and opens the structure menu.
// The Structures tab (wide on a desktop, narrow on a phone) with its build cards, your
// structures and a storehouse card, and a Build review; and a newcomer who reviews and builds a
// Garrison and stores goods.

#include "tests/screens/screen_check.h"
#include "tests/screens/screens_client.h"

#include "charter/charter_panel.h"
#include "holdings/claims_tab.h"
#include "holdings/structure_fitting_controls.h"
#include "holdings/structure_menu.h"
#include "hud/welcome_card.h"
#include "kit/review_box.h"
#include "kit/status_line.h"
#include "kit/tip_button.h"
#include "main/hud/hud.h"
#include "tests/support/click_at.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>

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

template <class T = QWidget>
T* shown(QWidget* in, const QString& name)
{
    for (T* w : in->findChildren<T*>(name))
        if (w->isVisible()) return w;
    return nullptr;
}

CharterPanel* claims_sheet(Client& c)
{
    if (!log_in_world(c)) return nullptr;
    c.settle(10);
    if (WelcomeCard* w = c.hud()->sheets().welcome; w && w->panel()->isVisible()) press(c, w->later_button());
    c.hud()->screens().open(QStringLiteral("charter"), Dict{{"tab", "claims"}}, nullptr);
    CharterPanel* s = nullptr;
    const bool ok = c.pump([&] {
        s = c.window.findChild<CharterPanel*>(QStringLiteral("CharterPanel"));
        return s && s->isVisible() && s->current_tab() == QLatin1String("claims") && shown(s, QStringLiteral("BastionCard"));
    });
    c.settle(10);
    return ok ? s : nullptr;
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

// Scrolls the sheet's body so that w's top sits at the top of the view.
void show_in(CharterPanel* s, QWidget* w)
{
    if (w) s->body_scroll()->verticalScrollBar()->setValue(w->mapTo(s->body(), QPoint(0, 0)).y() - 8);
}

}  // namespace

class ScreensHoldings : public ScreensCase {
    Q_OBJECT

public:
    ScreensHoldings() : ScreensCase("the holdings pictures are taken in the standard contrast") {}

private Q_SLOTS:
    void claims_data() { part_rows({"bastion", "claims", "deconstruct"}); }
    void claims()
    {
        QFETCH(QString, part);
        QFETCH(bool, phone);
        Client c(phone, {}, true, phone ? PHONE : QSize(1920, 1080), true);
        CharterPanel* s = claims_sheet(c);
        QVERIFY(s);
        auto* tab = shown<ClaimsTab>(s, QStringLiteral("ClaimsTab"));
        QVERIFY(tab && tab->live());
        QStringList named{"CharterPanel"};
        if (part == QLatin1String("bastion")) {
            QWidget* card = shown(tab, QStringLiteral("BastionCard"));
            QVERIFY(card);
            s->body_scroll()->ensureWidgetVisible(card, 0, 8);
            c.settle(6);
            named << "ClaimsTab" << "BastionCard";
        } else if (part == QLatin1String("claims")) {
            auto* block = shown<StructureFittingControls>(tab, QString());
            QVERIFY(block);
            QVERIFY(press(c, block->fold_button()));
            QVERIFY(block->is_open());
            QWidget* card = shown(tab, QStringLiteral("FittingCard"));
            QVERIFY(card);
            s->body_scroll()->ensureWidgetVisible(card, 0, 8);
            c.settle(6);
            named << "ClaimsTab" << "FittingCard";
        } else {
            QVERIFY(press(c, shown(tab, QStringLiteral("DeconstructBastion"))));
            QCOMPARE(s->review_kind(), QStringLiteral("deconstruct"));
            c.settle(6);
            named << "Review";
            if (!phone) named << "ClaimsTab";
            // On a phone the review takes the pane over the body.
            QCOMPARE(s->body_scroll()->isVisible(), !phone);
        }
        // Region and structure names are trimmed by design, the whole name in the tooltip.
        for (const char* trimmed : {"BastionName"})
            for (QWidget* w : s->findChildren<QWidget*>(QLatin1String(trimmed))) w->setProperty(MAY_ELIDE, !w->toolTip().isEmpty());
        const Shot shot = shoot(c, QStringLiteral("holdings_%1_%2").arg(part, phone ? "phone" : "desktop"), named);
        QVERIFY(shot.saved);
        QVERIFY2(shot.faults.isEmpty(), qPrintable(joined(shot.faults)));
    }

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
        // On a desktop it keeps clear of the Titan panel, the loot prompt and the calls row.
        if (!phone) {
            const QStringList clear = check_overlaps(m->parentWidget(), {"StructureMenu", "TitanPanel", "LootPrompt", "CallRow"},
                                                     {{"TitanPanel", "LootPrompt"}, {"TitanPanel", "CallRow"}, {"LootPrompt", "CallRow"}});
            QVERIFY2(clear.isEmpty(), qPrintable(joined(clear)));
        }
        // The menu keeps its place in the HUD's stack: under the chat dock, the strips, the top
        // bar, the capsule, the welcome and report cards and the hint ring; on a phone, opened
        // from the fleet drawer, over the drawer and under the hint ring only. Its buttons take
        // the pointer.
        QWidget* layer = m->parentWidget();
        QVERIFY(layer);
        const QObjectList& kids = layer->children();
        QStringList over_it{"HintOverlay"};
        if (!phone) over_it << "ChatDock" << "DuelStrip" << "TeamStrip" << "TopBar" << "StatusCapsule" << "WelcomeCard" << "ReportBox";
        int above = 0;
        for (const QString& name : over_it)
            if (auto* w = layer->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly)) {
                ++above;
                QVERIFY2(kids.indexOf(w) > kids.indexOf(m), qPrintable(name));
            }
        QVERIFY(above >= (phone ? 1 : 4));
        if (phone) {
            QWidget* drawer = c.hud()->shell().drawers.value(QStringLiteral("fleet_col"));
            QVERIFY(drawer && drawer->isVisible());
            if (drawer->parentWidget() == layer) QVERIFY(kids.indexOf(m) > kids.indexOf(drawer));
        }
        for (const char* name : {"Repair", "PackUp", "Close"}) {
            QWidget* b = m->findChild<QWidget*>(QString::fromLatin1(name));
            QVERIFY2(b && b->isVisible(), name);
            QWidget* hit = c.window.childAt(centre_in(b, &c.window));
            QVERIFY2(hit && (hit == b || b->isAncestorOf(hit)), name);
        }
    }

    // What a newcomer does, against the scripted peer: sets a Flags hour, which the server
    // confirms, and asks for Provisions in space, which it refuses.
    void newcomer_road()
    {
        Client c(false, {}, true, QSize(1600, 900), true);
        CharterPanel* s = claims_sheet(c);
        QVERIFY(s);
        auto* hours = shown<QComboBox>(s, QStringLiteral("WindowHour"));
        QVERIFY(hours);
        QCOMPARE(hours->currentText(), QStringLiteral("20:00 UTC"));
        hours->setCurrentIndex(21);
        QVERIFY(press(c, shown(s, QStringLiteral("SetWindow"))));
        QVERIFY(c.pump([&] { return s->status_line()->text() == QLatin1String("Flags window of Ashfall Reach set to 21:00 UTC."); }));
        QVERIFY(c.pump([&] {
            auto* h = shown<QComboBox>(s, QStringLiteral("WindowHour"));
            return h && h->currentText() == QLatin1String("21:00 UTC");
        }));
        QVERIFY(press(c, shown(s, QStringLiteral("MakeProvisions"))));
        QCOMPARE(s->review_kind(), QStringLiteral("make"));
        QVERIFY(press(c, s->review_box()->primary_button()));
        QVERIFY(c.pump([&] {
            auto* note = shown<QLabel>(s, QStringLiteral("ProvisionsNote"));
            return note && note->text() == QLatin1String("! Dock at Haven or at your charter's Drydock to make Provisions.");
        }));
    }

    // A newcomer, against the scripted peer: deploys the Dreadnought from the
    // Drydock, then opens the structure menu of the outpost beside the ship, reads it, and
    // closes it with Escape.
    void drydock_and_menu_road()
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

    void structures_data() { part_rows({"structures", "stores", "build_review"}); }
    void structures()
    {
        QFETCH(QString, part);
        QFETCH(bool, phone);
        Client c(phone, {}, true, phone ? PHONE : QSize(1920, 1080), true);
        QVERIFY(enter(c));
        QStringList named{"CharterPanel", "Close"};
        CharterPanel* s = open_sheet(c, QStringLiteral("structures"));
        QVERIFY(s);
        if (part == QLatin1String("structures")) {
            named << "StructuresTab" << "Kind_bastion";
            if (phone) named << "StructuresIntro" << "BastionHead";
            else named << "StructureTiles" << "Kind_garrison" << "YourStructures";
        }
        if (part == QLatin1String("stores")) {
            QWidget* store = shown(s, QStringLiteral("Store_st-2"));
            QVERIFY(store);
            show_in(s, store);
            c.settle(4);
            named << "StoreTitle" << "StoreTabs";
        }
        if (part == QLatin1String("build_review")) {
            QWidget* card = shown(s, QStringLiteral("Kind_garrison"));
            QVERIFY(card);
            QVERIFY(press(c, shown(card, QStringLiteral("BuildHere"))));
            QVERIFY(s->review_box()->is_open());
            QCOMPARE(s->review_kind(), QStringLiteral("build"));
            c.settle(6);
            named << "Review";
        }
        for (const char* trimmed : {"MineName", "MinePlace", "StoreMaterial", "StoreModule", "StoreBlueprint", "Hull", "BuildTime"})
            for (QWidget* w : s->findChildren<QWidget*>(QLatin1String(trimmed))) w->setProperty(MAY_ELIDE, !w->toolTip().isEmpty());
        c.settle(4);
        const Shot shot = shoot(c, QStringLiteral("holdings_%1_%2").arg(part, phone ? "phone" : "desktop"), named);
        QVERIFY(shot.saved);
        QVERIFY2(shot.faults.isEmpty(), qPrintable(joined(shot.faults)));
    }

    // A newcomer, against the scripted peer: reviews a Garrison and builds it, sees the new
    // row, and stores a Hematite in the storehouse.
    void build_and_store_road()
    {
        Client c(false, {}, true, QSize(1600, 900), true);
        QVERIFY(enter(c));
        CharterPanel* s = open_sheet(c, QStringLiteral("structures"));
        QVERIFY(s);
        QWidget* card = shown(s, QStringLiteral("Kind_garrison"));
        QVERIFY(card);
        QVERIFY(press(c, shown(card, QStringLiteral("BuildHere"))));
        QVERIFY(s->review_box()->is_open());
        QVERIFY(press(c, s->review_box()->primary_button()));
        QVERIFY(c.pump([&] { return s->status_line()->text() == QLatin1String("Garrison construction started at Ashfall Reach 12,9."); }));
        QVERIFY(c.pump([&] { return shown(s, QStringLiteral("Mine_st-4")) != nullptr; }));
        QWidget* store = shown(s, QStringLiteral("Store_st-2"));
        QVERIFY(store);
        auto* pick = qobject_cast<QComboBox*>(shown(store, QStringLiteral("MaterialPick")));
        QVERIFY(pick);
        QCOMPARE(pick->currentData().toString(), QStringLiteral("hematite"));
        QVERIFY(press(c, shown(store, QStringLiteral("Store"))));
        QVERIFY(c.pump([&] { return s->status_line()->text() == QLatin1String("Stored 1 Hematite in the Reach Storehouse."); }));
    }
};

int main(int argc, char** argv) { return screens_main<ScreensHoldings>(argc, argv); }
#include "screens_holdings.moc"
