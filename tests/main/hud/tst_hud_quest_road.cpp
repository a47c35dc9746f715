// A newcomer in the scripted world, through the whole client against the scripted peer on
// 127.0.0.1: reads the next goal on the chip (the tutorial tracker while Core is open, whose
// Locate marks the step on the map), and without the quest line the pinned Warrant; opens
// Quests at it with a press on the chip, browses the Haven board through the journal, and sees
// a contract's notice when the server reports it done, which opens Quests on Active.

#include "engine/frame_loop.h"
#include "engine/json.h"
#include "hud/welcome_card.h"
#include "kit/kit.h"
#include "kit/kit_style.h"
#include "kit/platform.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "kit/tip_tabs.h"
#include "main/hud/hud.h"
#include "main/map/root_map.h"
#include "main/map/root_waypoint.h"
#include "skills/waypoint_marker.h"
#include "main/workspace/root_workspace.h"
#include "main/root.h"
#include "main/scene_host.h"
#include "main/session/kit_binding.h"
#include "scripted_peer.h"
#include "skills/goal_chip.h"
#include "skills/quest_journal.h"
#include "skills/quest_journal_row.h"
#include "skills/quest_panel.h"
#include "tests/support/card_login.h"
#include "tests/support/click_at.h"
#include "tests/support/frame_pump.h"
#include "tests/support/peer_client.h"
#include "tests/support/test_user.h"

#include <QFile>
#include <QMainWindow>
#include <QScrollArea>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

struct Client {
    ScriptedPeer peer;
    QMainWindow window;
    std::unique_ptr<SceneHost> scene;

    explicit Client(bool with_qline)
    {
        auto& loop = engine::FrameLoop::instance();
        loop.reset();
        loop.set_manual(true);
        Dict world = scripted_world();
        if (!with_qline) {
            Dict snap = world.get_dict("snap");
            snap.erase("qline");
            world.insert("snap", snap);
        }
        scene = start_client(peer, window, world);
    }
    ~Client()
    {
        scene.reset();
        engine::FrameLoop::instance().reset();
    }
    Root* root() const { return scene->root(); }
    Hud* hud() const { return static_cast<Hud*>(root()->hooks.hud.get()); }
    GoalChip* chip() const { return dynamic_cast<GoalChip*>(hud()->quests().goal_chip.data()); }
    QuestPanel* sheet() const
    {
        return hud()->quests().quest_panel ? qobject_cast<QuestPanel*>(hud()->quests().quest_panel->panel()) : nullptr;
    }
    bool pump(const std::function<bool()>& done, int frames = 600) { return pump_frames(done, frames); }
    bool log_in()
    {
        if (!log_in_by_card(*scene, hud() ? hud()->landing() : nullptr, QStringLiteral("Vessa Kade"))) return false;
        pump([] { return false; }, 30);
        if (WelcomeCard* w = hud()->sheets().welcome; w && w->panel()->isVisible()) press(w->later_button());
        return pump([this] { return chip() && chip()->isVisible(); });
    }
    bool press(QWidget* w)
    {
        QCoreApplication::sendPostedEvents();
        if (!w || !w->isVisible()) return false;
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (auto* scroll = qobject_cast<QScrollArea*>(p)) scroll->ensureWidgetVisible(w);
        QCoreApplication::sendPostedEvents();
        click_at(&window, centre_in(w, &window));
        pump([] { return false; }, 4);
        return true;
    }
};

}  // namespace

class TstHudQuestRoad : public QObject {
    Q_OBJECT
    TestUser user_;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(user_.point_client_here());
        Platform::set_user_args(QStringList());
        KitStyle::install();
        Kit::set_reduce_motion(true);
        user_.open_settings(QStringLiteral("quest_road_settings.cfg"));
    }

    // While Core is open the chip is the tracker of its section; Locate marks the step on the
    // map with the source "quest"; a press opens Quests on the Tutorial tab at the section.
    void the_tracker_leads_the_way()
    {
        Client c(true);
        QVERIFY(c.log_in());
        GoalChip* chip = c.chip();
        QVERIFY(chip->panel_mode());
        QCOMPARE(chip->item().get_text("id"), QStringLiteral("ql:core.basics"));
        QVERIFY(c.press(chip->locate_button()));
        const WaypointMarker* marker = c.root()->map()->waypoint.goal_marker.get();
        QVERIFY(marker);
        QCOMPARE(marker->source(), QStringLiteral("quest"));
        QCOMPARE(marker->raw().get_array("cell"), (Array{Var(9), Var(8)}));
        QVERIFY(c.press(chip->panel()->findChild<QWidget*>(QStringLiteral("TrackerStep"))));
        QVERIFY(c.pump([&] { return c.sheet()->isVisible(); }));
        QCOMPARE(c.sheet()->current_tab(), QStringLiteral("tutorial"));
        QCOMPARE(c.sheet()->focus(), QStringLiteral("ql:core.basics"));
        // A centre sheet open: no chip.
        QVERIFY(c.pump([&] { return !chip->isVisible(); }));
    }

    // Without the quest line: the pinned Warrant on the chip; a press opens Quests on Active at
    // its card; the Haven tab's journal shows one card at a time.
    void the_chip_opens_quests_at_the_goal()
    {
        Client c(false);
        QVERIFY(c.log_in());
        GoalChip* chip = c.chip();
        QCOMPARE(chip->item().get_text("id"), QStringLiteral("w_morrow"));
        QVERIFY(chip->toolTip().contains(QStringLiteral("Pinned in Quests.")));
        QVERIFY(c.press(chip));
        QuestPanel* sheet = c.sheet();
        QVERIFY(c.pump([&] { return sheet->isVisible() && sheet->card_of(QStringLiteral("w_morrow")); }));
        QCOMPARE(sheet->current_tab(), QStringLiteral("active"));
        QCOMPARE(sheet->journal().selected(), QStringLiteral("w_morrow"));
        QVERIFY(sheet->card_of(QStringLiteral("w_morrow"))->card->isVisible());
        // The history keeps the tab and the item while it is the focus.
        QCOMPARE(c.hud()->workspace()->_workspace_context(QStringLiteral("quests"), {}), (Dict{{"tab", "active"}, {"item", "w_morrow"}}));
        // The Haven tab, then another contract from the journal.
        TipTabs* tabs = sheet->tab_strip();
        click_at(&c.window, tabs->mapTo(&c.window, tabs->tabRect(1).center()));
        QVERIFY(c.pump([&] { return sheet->current_tab() == u"haven" && sheet->journal().used(); }));
        QVERIFY(sheet->journal().column_shown());
        QVERIFY(c.press(sheet->findChild<QuestJournalRow*>(QStringLiteral("Journal_k_haul"))));
        QCOMPARE(sheet->journal().selected(), QStringLiteral("k_haul"));
        QCOMPARE(c.hud()->workspace()->_workspace_context(QStringLiteral("quests"), {}), (Dict{{"tab", "haven"}}));
        QWidget* card = sheet->card_of(QStringLiteral("k_haul"))->card;
        QVERIFY(card->isVisible());
        QVERIFY(!sheet->card_of(QStringLiteral("w_morrow"))->card->isVisible());
        auto* cargo = card->findChild<TipLabel*>(QStringLiteral("Cargo"));
        QVERIFY(cargo);
        QCOMPARE(cargo->text(), QStringLiteral("50 crates wait at the Haven dock"));
        // Every open contract's card was built: nothing new on the board.
        QCOMPARE(c.hud()->quests().quest_panel->board_value().value(1), QStringLiteral("6 open"));
    }

    // The server reports the daily done: the notice names it with its pay and the next goal;
    // pressing it opens Quests on Active.
    void a_contract_done_shows_its_notice()
    {
        Client c(false);
        QVERIFY(c.log_in());
        Dict board = c.root()->snap.get_dict("board");
        Array rows = board.get_array("rows");
        Dict ore = rows[0].dict();
        ore.insert("state", "done");
        rows[0] = ore;
        board.insert("rows", rows);
        QVERIFY(!c.peer.sessions().isEmpty());
        c.peer.send(c.peer.sessions().last(), Dict{{"type", "snap"}, {"board", board}});
        QWidget* banner = c.hud()->sheets().alert_banner;
        QVERIFY(c.pump([&] { return banner->isVisible(); }));
        QCOMPARE(c.hud()->sheets().alert_text->text(),
                 QStringLiteral("Daily done: +1,500 Scrip, +30 XP. Next: Hunt down Hask Morrow."));
        QVERIFY(c.press(banner));
        QVERIFY(c.pump([&] { return c.sheet()->isVisible(); }));
        QCOMPARE(c.sheet()->current_tab(), QStringLiteral("active"));
        // The same board again: no second notice.
        c.hud()->hide_alert_banner();
        c.peer.send(c.peer.sessions().last(), Dict{{"type", "snap"}, {"board", board}});
        c.pump([] { return false; }, 20);
        QVERIFY(!banner->isVisible());
    }
};

QTEST_MAIN(TstHudQuestRoad)
#include "tst_hud_quest_road.moc"
