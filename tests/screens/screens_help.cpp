// The help screen after a login to the scripted world: its home topic with the tools in the
// reader's row (in the title row's well on a phone), a narrow pane beside the quests sheet, a
// search with its Best match, the licences page, and the gear guide. Then each onboarding hint in
// its place, as a newcomer meets it: the contact hint in space with raiders near, the sell hint
// docked with materials the Broker bids for, and the disabled hint with a ship down at 0 hull.

#include "tests/screens/screens_client.h"
#include "tests/screens/screen_check.h"

#include "engine/paths.h"
#include "journal/gear_guide.h"
#include "journal/help_panel.h"
#include "journal/onboard_hints.h"
#include "kit/tip_label.h"
#include "main/hud/hud.h"
#include "main/workspace/root_workspace.h"
#include "tests/support/click_at.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QScrollArea>

using engine::Dict;

namespace {

HelpPanel* open_help(Client& c, const QString& topic)
{
    c.hud()->screens().open(QStringLiteral("help"), Dict{{"topic", topic}}, nullptr);
    auto* panel = qobject_cast<HelpPanel*>(c.workspace()->panel_of(QStringLiteral("help")));
    if (!panel || !c.pump([&] { return panel->isVisible(); })) return nullptr;
    c.settle(20);
    return panel;
}

}  // namespace

class ScreensHelp : public ScreensCase {
    Q_OBJECT

public:
    ScreensHelp() : ScreensCase("the HUD pictures are taken in the standard contrast") {}

private Q_SLOTS:
    void hint_data() { part_rows({"disabled", "contact", "sell"}); }
    void hint()
    {
        QFETCH(QString, part);
        QFETCH(bool, phone);
        // A newcomer: no hint seen yet in this run's user data folder.
        QFile::remove(QDir(engine::user_data_dir()).filePath(OnboardHints::FILE_NAME));
        Client c(phone, {}, true, phone ? PHONE : QSize(1600, 900), true);
        // The contact hint: a newcomer whose one ship has no wing yet, so the contacts column lists
        // the raiders near (one in the pilot's sector is a fight, and no hint shows in a fight);
        // the sell hint docked at Haven with materials the Broker bids for; the disabled hint: a
        // pilot whose ship is down at 0 hull where it is kept safe.
        const QString pilot = part == QLatin1String("sell")       ? QStringLiteral("Odile Varga")
                              : part == QLatin1String("disabled") ? QStringLiteral("Bram Tiller")
                                                                  : QStringLiteral("Nell Ashby");
        QVERIFY(log_in_world(c, pilot));
        OnboardHints* box = c.window.findChild<OnboardHints*>(QStringLiteral("OnboardHint"));
        QVERIFY(box);
        QVERIFY(c.pump([&] { return box->isVisible(); }));
        QCOMPARE(box->current(), part);
        c.settle(10);
        // "Press Attack on its card": the card is there, the column is not empty.
        if (part == QLatin1String("contact")) QVERIFY(!c.hud()->contacts().contacts_empty->isVisible());
        QStringList named{"OnboardHint", "HintWords", "HintGotIt"};
        if (!phone) {
            // In its place: beside the column it speaks of, covering none of it (the Fleets button
            // still takes a click at its point).
            const QRect at(box->mapTo(&c.window, QPoint()), box->size());
            if (part == QLatin1String("disabled")) {
                QVERIFY(at.left() >= int(Kit::layout()["fleet_col"].right()));
                auto* fleets = c.window.findChild<QWidget*>(QStringLiteral("FleetsButton"));
                QVERIFY(fleets && fleets->isVisible());
                QWidget* hit = c.window.childAt(centre_in(fleets, &c.window));
                QVERIFY(hit && (hit == fleets || fleets->isAncestorOf(hit)));
            } else {
                QVERIFY(at.right() < int(Kit::layout()["contact_col"].left()));
            }
        }
        // On a desktop the box stands just left of the contacts column.
        if (part == QLatin1String("contact") && !phone) named << "ContactList";
        // The disabled hint stands just right of the fleet column.
        if (part == QLatin1String("disabled") && !phone) named << "FleetStrip";
        const Shot shot = shoot(c, QStringLiteral("hint_%1_%2").arg(part, phone ? "phone" : "desktop"),
                                named);
        QVERIFY(shot.saved);
        QVERIFY2(shot.faults.isEmpty(), qPrintable(joined(shot.faults)));
        // Once: "Got it" at its point folds it, and it does not come back on later spreads.
        click_at(&c.window, centre_in(box->got_it(), &c.window));
        QVERIFY(c.pump([&] { return !box->isVisible(); }));
        c.settle(120);
        QVERIFY(box->current() != part);
        QVERIFY(box->shown_ids().contains(part));
    }

    void help_data() { part_rows({"home", "narrow", "search", "licenses", "gear"}); }
    void help()
    {
        QFETCH(QString, part);
        QFETCH(bool, phone);
        if (part == QLatin1String("narrow") && phone) QSKIP("panes pair on a desktop");
        // The narrow pane: a window where quests and help just split.
        const QSize desktop = part == QLatin1String("narrow") ? QSize(1100, 800) : QSize(1600, 900);
        Client c(phone, {}, true, phone ? PHONE : desktop, true);
        QVERIFY(log_in_world(c));
        if (part == QLatin1String("narrow")) {
            QVERIFY(c.workspace()->screens.open(QStringLiteral("quests")));
            c.settle(10);
            QVERIFY(c.workspace()->_pin_workspace(QStringLiteral("quests"), QStringLiteral("help"), false));
            c.settle(30);
        }
        HelpPanel* panel = open_help(c, QStringLiteral("welcome"));
        QVERIFY(panel);
        QStringList named{"HelpPanel", "HelpSearch", "HelpHeader", "HelpArticle"};
        if (part == QLatin1String("home")) {
            named << (phone ? "HelpToolWell" : "HelpToolRow") << "HelpCategory";
            if (phone) named.removeAll("HelpCategory");
        } else if (part == QLatin1String("narrow")) {
            // Help at its least width beside quests: one of the two tool places shows.
            QCOMPARE(panel->width(), 480);
            QVERIFY(panel->tool_row()->isVisible() != panel->tool_well()->isVisible());
            named << (panel->tool_row()->isVisible() ? "HelpToolRow" : "HelpToolWell") << "QuestPanel";
        } else if (part == QLatin1String("search")) {
            click_at(&c.window, centre_in(panel->search_box(), &c.window));
            QTest::keyClicks(panel->search_box(), QStringLiteral("log"));
            c.settle(10);
            named << "HelpCount" << "HelpGroup" << "HelpClear";
        } else if (part == QLatin1String("gear")) {
            // The gear guide: chips while they fit the reader, else drop-downs.
            c.hud()->screens().open(QStringLiteral("help"), Dict{{"topic", "gear_guide"}}, nullptr);
            c.settle(20);
            QVERIFY(panel->gear_guide() && panel->gear_scroller()->isVisible());
            named.removeAll("HelpArticle");
            // A phone's short reader scrolls down to the card.
            panel->gear_scroller()->ensureWidgetVisible(panel->gear_guide()->stat_label());
            c.settle(4);
            named << "GearGuide" << "GearStat" << "GearTitle";
            if (!phone) named << (panel->gear_guide()->wide() ? "ChipsModule" : "DropModule");
        } else {
            QWidget* row = nullptr;
            for (QWidget* w : panel->list()->findChildren<QWidget*>())
                if (w->property("help_topic").toString() == QLatin1String("licenses") && w->isVisible()) row = w;
            QVERIFY(row);
            for (QWidget* p = row->parentWidget(); p; p = p->parentWidget())
                if (auto* scroll = qobject_cast<QScrollArea*>(p)) scroll->ensureWidgetVisible(row);
            c.settle(2);
            click_at(&c.window, centre_in(row, &c.window));
            c.settle(10);
            QCOMPARE(panel->current_topic(), QString("licenses"));
        }
        const Shot shot = shoot(c, QStringLiteral("help_%1_%2").arg(part, phone ? "phone" : "desktop"), named);
        QVERIFY(shot.saved);
        QVERIFY2(shot.faults.isEmpty(), qPrintable(joined(shot.faults)));
    }
};

int main(int argc, char** argv) { return screens_main<ScreensHelp>(argc, argv); }
#include "screens_help.moc"
