// The quests family after a login to the scripted world: the goal chip naming the pinned
// Warrant (the world's quest line left out), the tutorial tracker of the open Core section, the notice
// of a contract done; the quest sheet on its Active and Haven tabs, narrow, wide at 1920 and on
// a phone (the folds, the "Current" section, the weekly notice). Taken in the standard contrast.

#include "tests/screens/screens_client.h"
#include "tests/screens/screen_check.h"

#include "hud/welcome_card.h"
#include "kit/kit.h"
#include "kit/elide_label.h"
#include "kit/kit_picker.h"
#include "kit/tip_label.h"
#include "kit/tip_button.h"
#include "main/hud/hud.h"
#include "main/map/root_map.h"
#include "main/root.h"
#include "skills/waypoint_marker.h"
#include "main/workspace/root_workspace.h"
#include "skills/goal_chip.h"
#include "skills/quest_journal.h"
#include "skills/quest_panel.h"
#include "tests/support/click_at.h"

#include <QAbstractButton>
#include <QScrollArea>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

constexpr QSize WIDE{1920, 1080};
constexpr QSize PAIRED{1600, 900};

GoalChip* chip_of(Client& c) { return dynamic_cast<GoalChip*>(c.hud()->quests().goal_chip.data()); }
QuestPanel* sheet_of(Client& c) { return c.hud()->quests().quest_panel ? qobject_cast<QuestPanel*>(c.hud()->quests().quest_panel->panel()) : nullptr; }

// Clicks a control at its centre in the window, as a player does; false when it is not there.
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

// Logs in and sets the welcome card aside with its Later button.
bool enter(Client& c)
{
    if (!log_in_world(c)) return false;
    c.settle(10);
    if (WelcomeCard* w = c.hud()->sheets().welcome; w && w->panel()->isVisible()) press(c, w->later_button());
    return c.pump([&] { return chip_of(c) && chip_of(c)->isVisible(); });
}

// The world with its quest line back (the screens client leaves it out): the chip tracks the
// open Core section.
void with_qline(Dict& world)
{
    Dict snap = world.get_dict("snap");
    snap.insert("qline", fixture(QStringLiteral("world.json")).get_dict("snap").value("qline"));
    world.insert("snap", snap);
}

}  // namespace

class ScreensQuests : public ScreensCase {
    Q_OBJECT

public:
    ScreensQuests() : ScreensCase("the HUD pictures are taken in the standard contrast") {}

private Q_SLOTS:
    // The one-line chip, the tutorial tracker (tapped open on a phone) and a contract's notice.
    void chip_data() { part_rows({"line", "tracker", "notice"}); }
    void chip()
    {
        QFETCH(QString, part);
        QFETCH(bool, phone);
        const bool line = part != QLatin1String("tracker");
        Client c(phone, line ? std::function<void(Dict&)>() : std::function<void(Dict&)>(with_qline), true, phone ? PHONE : DESKTOP, true);
        QVERIFY(enter(c));
        GoalChip* chip = chip_of(c);
        QStringList named{"GoalChip"};
        if (part == QLatin1String("line")) {
            QCOMPARE(chip->line()->text(), QStringLiteral("Next: Hunt down Hask Morrow"));
            named << "GoalText";
            if (!phone) named << "GoalCount" << "GoalMarks";
        } else if (part == QLatin1String("tracker")) {
            // On a phone the section is the one-line chip until tapped.
            QCOMPARE(chip->panel_mode(), !phone);
            if (phone) named << "GoalText";
            else named << "TrackerHead" << "TrackerStep" << "TrackerMeter" << "Locate";
        } else {
            // The server reports the daily done: the notice names it and the next goal.
            Dict board = c.hud()->root().snap.get_dict("board");
            Array rows = board.get_array("rows");
            Dict ore = rows[0].dict();
            ore.insert("state", "done");
            ore.insert("have", 40);
            rows[0] = ore;
            board.insert("rows", rows);
            QVERIFY(!c.peer.sessions().isEmpty());
            c.peer.send(c.peer.sessions().last(), Dict{{"type", "snap"}, {"board", board}});
            QWidget* banner = c.hud()->sheets().alert_banner;
            QVERIFY(c.pump([&] { return banner && banner->isVisible(); }));
            c.settle(30);
            named << "Notice";
        }
        c.settle(40);
        const Shot shot = shoot(c, QStringLiteral("quests_chip_%1_%2").arg(part, phone ? "phone" : "desktop"), named);
        QVERIFY(shot.saved);
        QVERIFY2(shot.faults.isEmpty(), qPrintable(joined(shot.faults)));
    }

    // The sheet on Active and Haven; wide at 1920.
    void sheet_data() { part_rows({"active", "haven", "wide_active", "wide_haven", "weekly"}); }
    void sheet()
    {
        QFETCH(QString, part);
        QFETCH(bool, phone);
        const bool wide = part.startsWith(QLatin1String("wide"));
        if (wide && phone) QSKIP("the wide sheet is a desktop's");
        if (part == QLatin1String("weekly") && !phone) QSKIP("the weekly notice is the phone's");
        Client c(phone, {}, true, phone ? PHONE : (wide ? WIDE : PAIRED), true);
        QVERIFY(enter(c));
        const QString tab = part.endsWith(QLatin1String("active")) ? QStringLiteral("active") : QStringLiteral("haven");
        c.hud()->screens().open(QStringLiteral("quests"), Dict{{"tab", tab}}, nullptr);
        // Narrow on a desktop: the main pane beside the Market.
        if (!wide && !phone) QVERIFY(c.hud()->workspace()->_pin_workspace(QStringLiteral("quests"), QStringLiteral("market"), false));
        QuestPanel* sheet = sheet_of(c);
        QVERIFY(sheet);
        QVERIFY(c.pump([&] { return sheet->isVisible() && sheet->card_of(sheet->journal().selected()); }));
        c.settle(30);
        QCOMPARE(sheet->wide(), wide);
        QStringList named{"QuestPanel", "QuestTabs"};
        const QString first = sheet->journal().selected();
        named << QStringLiteral("Card_") + first;
        if (wide) named << "JournalColumn" << QStringLiteral("Journal_") + first;
        else named << "JournalPicker";
        if (tab == u"haven" && phone) {
            QVERIFY(sheet->section_head("current"));
            QCOMPARE(first, QStringLiteral("w_morrow"));
            // The picked card shows whole under its section's head, above the fold of the list.
            auto* scroll = c.window.findChild<QScrollArea*>(QStringLiteral("QuestScroll"));
            QWidget* card = sheet->card_of(first)->card;
            QVERIFY(scroll && card);
            const QRect view(scroll->viewport()->mapTo(&c.window, QPoint()), scroll->viewport()->size());
            const QRect at(card->mapTo(&c.window, QPoint()), card->size());
            QVERIFY2(view.contains(at), qPrintable(QStringLiteral("card %1,%2 %3x%4 in the list's view %5,%6 %7x%8")
                                                       .arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height())
                                                       .arg(view.x()).arg(view.y()).arg(view.width()).arg(view.height())));
        }
        if (part == QLatin1String("weekly")) {
            // The picker's weekly row shows the weekly notice above the list.
            KitPicker* picker = sheet->picker();
            const int at = picker->findData(QStringLiteral("k_raid"));
            QVERIFY(at >= 0);
            picker->setCurrentIndex(at);
            Q_EMIT picker->activated(at);
            c.settle(10);
            QVERIFY(sheet->weekly_notice()->isVisible());
            named.removeAll(QStringLiteral("Card_") + first);
            named << "Card_k_raid" << "WeeklyNotice" << "Fold_weekly";
        }
        const Shot shot = shoot(c, QStringLiteral("quests_%1_%2").arg(part, phone ? "phone" : "desktop"), named);
        QVERIFY(shot.saved);
        QVERIFY2(shot.faults.isEmpty(), qPrintable(joined(shot.faults)));
    }

    // The second share as Tess Quill (a Core-done quest line, goals, a Signal row, streaks, a
    // locked faction and the Fronts block): card buttons with one press waiting, the Tutorial and
    // Factions tabs narrow and wide, the streak box, and on the map the ring, the area and the
    // edge arrow.
    void second_data() { part_rows({"buttons", "tutorial", "wide_tutorial", "factions", "wide_factions", "streaks", "arrow", "ring", "area"}); }
    void second()
    {
        QFETCH(QString, part);
        QFETCH(bool, phone);
        const bool wide = part.startsWith(QLatin1String("wide"));
        if (wide && phone) QSKIP("the wide sheet is a desktop's");
        Client c(phone, {}, true, phone ? PHONE : (wide ? WIDE : PAIRED), true);
        if (!log_in_world(c, QStringLiteral("Tess Quill"))) QFAIL("no login");
        c.settle(10);
        if (WelcomeCard* w = c.hud()->sheets().welcome; w && w->panel()->isVisible()) press(c, w->later_button());
        QVERIFY(c.pump([&] { return chip_of(c) && chip_of(c)->isVisible(); }));
        const bool map = part == u"arrow" || part == u"ring" || part == u"area";
        QString tab = QStringLiteral("haven");
        if (part.endsWith(QLatin1String("tutorial"))) tab = QStringLiteral("tutorial");
        if (part.endsWith(QLatin1String("factions"))) tab = QStringLiteral("factions");
        QString item;
        if (part == u"buttons") item = QStringLiteral("w_morrow");
        if (part == u"arrow" || part == u"ring") item = QStringLiteral("d_ore");
        if (part == u"area") item = QStringLiteral("s_relay");
        if (part == u"factions") item = QStringLiteral("faction:sentries");
        c.hud()->screens().open(QStringLiteral("quests"), Dict{{"tab", tab}, {"item", item}}, nullptr);
        // Narrow on a desktop: the main pane beside the Market.
        if (!wide && !phone && !map) QVERIFY(c.hud()->workspace()->_pin_workspace(QStringLiteral("quests"), QStringLiteral("market"), false));
        QuestPanel* sheet = sheet_of(c);
        QVERIFY(sheet);
        QVERIFY(c.pump([&] { return sheet->isVisible() && sheet->repaints() > 0; }));
        c.settle(20);
        if (!map) QCOMPARE(sheet->wide(), wide);
        QStringList named{"QuestPanel", "QuestTabs"};
        if (part == u"buttons") {
            // Unpin has no scripted answer: it waits.
            QVERIFY(press(c, sheet->card_of("w_morrow")->buttons.value("pin")));
            QVERIFY(!sheet->card_of("w_morrow")->buttons.value("pin")->isEnabled());
            named << "Card_w_morrow" << "Btn_drop" << "Btn_waypoint" << "Btn_pin" << "Status";
        } else if (tab == u"tutorial") {
            // The ready finale stands first; on a phone it takes the view.
            named << "TutorialTop" << "Finale";
            if (!phone) named << "Cat_core" << "Cat_tutorial" << "Card_ql:tut.trade";
            if (wide) named << "RewardColumn";
        } else if (tab == u"factions") {
            named << "FrontsCard" << "Card_faction:sentries";
            if (wide) named << "FactionGrid";
        } else if (part == u"streaks") {
            QWidget* box = sheet->findChild<QWidget*>("StreakBox");
            QVERIFY(box);
            sheet->list_scroll()->ensureWidgetVisible(box);
            c.settle(6);
            named << "StreakBox";
        }
        if (map) {
            // The waypoint of the held row, then the sheet closed: the map shows it.
            QVERIFY(press(c, sheet->card_of(item)->buttons.value("waypoint")));
            QVERIFY(press(c, sheet->findChild<QWidget*>("Close")));
            QVERIFY(c.pump([&] { return !sheet->isVisible(); }));
            c.settle(10);
            WaypointMarker* marker = c.scene->root()->map()->waypoint.goal_marker.get();
            QVERIFY(marker && !marker->goal().empty());
            named = QStringList{};
            if (part == u"arrow") {
                QVERIFY(c.pump([&] { return marker->arrow()->isVisible(); }));
                named << "GoalArrow";
            } else {
                if (marker->arrow()->isVisible()) QVERIFY(press(c, marker->arrow()));
                c.settle(40);
                QVERIFY(marker->on_map);
            }
        }
        c.settle(20);
        const Shot shot = shoot(c, QStringLiteral("quests_%1_%2").arg(part, phone ? "phone" : "desktop"), named);
        QVERIFY(shot.saved);
        QVERIFY2(shot.faults.isEmpty(), qPrintable(joined(shot.faults)));
    }
};

int main(int argc, char** argv) { return screens_main<ScreensQuests>(argc, argv); }
#include "screens_quests.moc"
