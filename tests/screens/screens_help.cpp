// The help screen after a login to the scripted world: its home topic with the tools in the
// reader's row (in the title row's well on a phone), a narrow pane beside the quests sheet, a
// search with its Best match, the licences page, and the gear guide.

#include "tests/screens/screens_client.h"
#include "tests/screens/screen_check.h"

#include "journal/gear_guide.h"
#include "journal/help_panel.h"
#include "kit/tip_label.h"
#include "main/hud/hud.h"
#include "main/workspace/root_workspace.h"
#include "tests/support/click_at.h"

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
