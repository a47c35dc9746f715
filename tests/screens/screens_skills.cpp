// The skills family after a login to the scripted world: the rank sheet with its hull grid and
// queue, a press waiting for the server, the phone's Queue tab; as the world's by-doing pilot the
// skill cards with an unlock review and the wide page at 1920; and the test tier card. Taken in
// the standard contrast only.

#include "tests/screens/screens_client.h"
#include "tests/screens/screen_check.h"

#include "kit/kit.h"
#include "kit/review_box.h"
#include "kit/tip_button.h"
#include "kit/tip_tabs.h"
#include "main/hud/hud.h"
#include "main/workspace/root_workspace.h"
#include "main/root.h"
#include "skills/skills_panel.h"
#include "skills/tier_card.h"
#include "tests/support/click_at.h"

#include <QAbstractButton>
#include <QScrollArea>

using engine::Dict;

namespace {

const QString DOING = QStringLiteral("Ilse Marrow");
// A desktop whose top bar has room for its notices.
constexpr QSize SHEET_DESKTOP{1600, 900};

SkillsPanel* skills_of(Hud* hud) { return dynamic_cast<SkillsPanel*>(hud->sheets().skill_sheet); }

// Opens the skills screen as the rail and the key do, and waits for the server's sheet.
SkillsPanel* open_skills(Client& c)
{
    Hud* hud = c.hud();
    hud->screens().open(QStringLiteral("skills"), Dict{{"toggle", true}}, nullptr);
    SkillsPanel* panel = skills_of(hud);
    if (!panel || !c.pump([&] { return panel->isVisible() && panel->model().has_rows(); })) return nullptr;
    c.settle(20);
    return panel;
}

// Clicks a control at its centre in the window, as a player does; false when it is not there.
bool press(Client& c, QWidget* w)
{
    if (!w || !w->isVisible()) return false;
    if (auto* scroll = qobject_cast<QScrollArea*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
        scroll->ensureWidgetVisible(w);
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(p)) scroll->ensureWidgetVisible(w);
    QCoreApplication::sendPostedEvents();
    click_at(&c.window, centre_in(w, &c.window));
    c.settle(4);
    return true;
}

// Clicks the tab of a strip at its centre.
bool press_tab(Client& c, TipTabs* tabs, int index)
{
    if (!tabs || index >= tabs->count()) return false;
    click_at(&c.window, tabs->mapTo(&c.window, tabs->tabRect(index).center()));
    c.settle(6);
    return tabs->currentIndex() == index;
}

}  // namespace

class ScreensSkills : public ScreensCase {
    Q_OBJECT

public:
    ScreensSkills() : ScreensCase("the HUD pictures are taken in the standard contrast") {}

private Q_SLOTS:
    // The rank sheet: the Combat tab on the hull grid (the two drop-downs on a phone) beside the
    // queue; a press waiting for the server on the Defence family; the phone's Queue tab.
    void rank_data() { part_rows({"hulls", "waiting", "queue"}); }
    void rank()
    {
        QFETCH(QString, part);
        QFETCH(bool, phone);
        if (part == QLatin1String("queue") && !phone) QSKIP("the Queue tab is the phone's");
        Client c(phone, {}, true, phone ? PHONE : SHEET_DESKTOP, true);
        QVERIFY(log_in_world(c));
        SkillsPanel* panel = open_skills(c);
        QVERIFY(panel);
        QVERIFY(!panel->by_doing());
        QStringList named{"SkillsPanel", "RoleTabs"};
        if (part == QLatin1String("hulls")) {
            QCOMPARE(panel->current_family(), QStringLiteral("hulls"));
            // On a phone the family chips and the row's buttons are tap-sized.
            if (phone)
                for (const char* name : {"Fam_hulls", "Buy", "HullFaction"}) {
                    QWidget* w = panel->findChild<QWidget*>(QString::fromLatin1(name));
                    QVERIFY2(w && w->height() >= 44, name);
                }
            named << "Row_hull_raider_patrol" << "HullFaction";
            if (phone) named << "HullClass";
            else named << "HullGrid" << "Cell_hull_raider_frigate" << "QueueColumn" << "Queued_0" << "Spend" << "WeekBar";
        } else if (part == QLatin1String("waiting")) {
            QVERIFY(press(c, panel->findChild<QWidget*>(QStringLiteral("Fam_defence"))));
            QCOMPARE(panel->current_family(), QStringLiteral("defence"));
            // The server holds its answer: the press waits.
            c.peer.faults().stall = true;
            QWidget* row = panel->findChild<QWidget*>(QStringLiteral("Row_shield_harmonics"));
            QVERIFY(row);
            QVERIFY(press(c, row->findChild<QWidget*>(QStringLiteral("Buy"))));
            QCOMPARE(panel->pending(), QStringLiteral("buy"));
            named << "Row_shield_harmonics" << "Row_hull_plating" << "Buy";
        } else {
            QVERIFY(panel->queue_on_tab());
            QVERIFY(press_tab(c, panel->tab_strip(), 3));
            QVERIFY(panel->queue_current());
            named << "QueueColumn" << "QueueHead" << "Queued_0" << "Queued_2";
        }
        const Shot shot = shoot(c, QStringLiteral("skills_%1_%2").arg(part, phone ? "phone" : "desktop"), named);
        QVERIFY(shot.saved);
        QVERIFY2(shot.faults.isEmpty(), qPrintable(joined(shot.faults)));
    }

    // As the by-doing pilot: the Economy tab's Mining card, locked at its gate, with its unlock
    // review open; and the wide page at 1920 on the Defence family with a skill at the top.
    void doing_data() { part_rows({"review", "wide"}); }
    void doing()
    {
        QFETCH(QString, part);
        QFETCH(bool, phone);
        if (part == QLatin1String("wide") && phone) QSKIP("the wide page is a desktop's");
        const bool wide = part == QLatin1String("wide");
        Client c(phone, {}, true, phone ? PHONE : (wide ? QSize(1920, 1080) : SHEET_DESKTOP), true);
        QVERIFY(log_in_world(c, DOING));
        SkillsPanel* panel = open_skills(c);
        QVERIFY(panel);
        QVERIFY(panel->by_doing());
        if (!wide && !phone) {
            // On a desktop the cards show in a pane paired with the quests sheet.
            QVERIFY(c.workspace()->_pin_workspace(QStringLiteral("skills"), QStringLiteral("quests"), false));
            c.settle(30);
        }
        QCOMPARE(panel->wide_set(), wide);
        QStringList named{"SkillsPanel", "Status"};
        if (!wide) {
            QVERIFY(press_tab(c, panel->tab_strip(), 2));
            QCOMPARE(panel->current_family(), QStringLiteral("gathering"));
            QWidget* row = panel->findChild<QWidget*>(QStringLiteral("Row_gather_mining"));
            QVERIFY(row);
            QVERIFY(press(c, row->findChild<QWidget*>(QStringLiteral("Unlock"))));
            QVERIFY(panel->review() && panel->review()->is_open());
            c.settle(10);
            named << "Row_gather_mining" << "Review_unlock" << "RoleTabs";
        } else {
            QVERIFY(press(c, panel->findChild<QWidget*>(QStringLiteral("Item_defence"))));
            QCOMPARE(panel->current_family(), QStringLiteral("defence"));
            named << "WideNav" << "NavTotal" << "Row_shield_harmonics" << "Detail_shield_harmonics" << "PrestigeBox"
                  << "Item_gathering";
        }
        const Shot shot = shoot(c, QStringLiteral("skills_doing_%1_%2").arg(part, phone ? "phone" : "desktop"), named);
        QVERIFY(shot.saved);
        QVERIFY2(shot.faults.isEmpty(), qPrintable(joined(shot.faults)));
    }

    // The test tier card, opened from the sheet's Tiers button, with the server's tier rows.
    void tier_data() { phone_rows(); }
    void tier()
    {
        QFETCH(bool, phone);
        Client c(phone, {}, true, phone ? PHONE : SHEET_DESKTOP, true);
        QVERIFY(log_in_world(c));
        SkillsPanel* panel = open_skills(c);
        QVERIFY(panel);
        QVERIFY(press(c, panel->findChild<QWidget*>(QStringLiteral("Tiers"))));
        auto* card = c.window.findChild<TierCard*>(QStringLiteral("TierCard"));
        QVERIFY(card);
        QVERIFY(c.pump([&] { return card->isVisible() && card->current() == QLatin1String("basic"); }));
        c.settle(10);
        QVERIFY(!panel->isVisible());
        const Shot shot = shoot(c, QStringLiteral("skills_tier_%1").arg(phone ? "phone" : "desktop"),
                                {"TierCard", "TierHeading", "Pick_free", "Pick_premium", "Pick_basic", "TierScrim", "BannerLine"});
        QVERIFY(shot.saved);
        QVERIFY2(shot.faults.isEmpty(), qPrintable(joined(shot.faults)));
    }
};

int main(int argc, char** argv) { return screens_main<ScreensSkills>(argc, argv); }

#include "screens_skills.moc"
