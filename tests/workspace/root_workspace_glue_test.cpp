// The workspace glue in the client, driven at points of the window: a park lands a frame later
// and a second one waits, the front changing abandons it, fight business hides the tray; the
// history bar sits in the front screen's head and Back's long press lists previous screens;
// Ctrl+Tab switches panes; workspace keys with extra modifiers or right after typing do nothing;
// the shell lays the HUD out once per change; one peek check per frame, none for Alt+Ctrl;
// Alt+Left closes a popup first; the timeline's details need their least room.

#include "engine/settings.h"
#include "kit/kit.h"
#include "kit/kit_box_label.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "main/core/root_core.h"
#include "main/hud/hud.h"
#include "main/map/root_map.h"
#include "main/workspace/root_workspace.h"
#include "map/keymap.h"
#include "tests/support/click_at.h"
#include "tests/workspace/memory_page.h"
#include "tests/workspace/workspace_client.h"
#include "workspace/workspace_peek_card.h"
#include "workspace/workspace_rail.h"
#include "workspace/workspace_tray_strip.h"
#include "workspace/workspace_timeline.h"
#include "workspace/workspace_timeline_details.h"

#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QtTest>

using engine::Dict;

namespace {

using Client = WorkspaceClient;

class RecordingFitting : public WorkspaceFittingPort {
public:
    int focused = 0;
    void focus_stat_details() override { ++focused; }
};

}  // namespace

class RootWorkspaceGlueTest : public QObject {
    Q_OBJECT

    WorkspaceSettingsFile settings_;

private Q_SLOTS:
    void init() { QVERIFY(settings_.open_empty()); }
    void cleanup() { settings_.close(); }

    void parking_waits_a_frame_and_guards_itself()
    {
        Client c;
        c.enter_game();
        RootWorkspace* ws = c.ws();
        QVERIFY(ws->screens.open(QStringLiteral("journal")));
        c.settle();
        // Journal pairs: the pair menu carries its park choice.
        TipButton* pair = ws->pair_button();
        QVERIFY(pair && pair->isVisible());
        QVERIFY(!ws->park_button()->isVisible());
        QCOMPARE(click_at(&c.window, centre_in(pair, &c.window)), static_cast<QWidget*>(pair));
        QMenu* menu = ws->pair_menu();
        QTRY_VERIFY(menu->isVisible());
        QAction* park = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == QLatin1String("Park Journal")) park = a;
        QVERIFY(park);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(park).center());
        // Headless motion is still: the park lands at once.
        c.frame();
        QVERIFY(!c.shown("journal"));
        QCOMPARE(ws->workspace_parked_order, QStringList{"journal"});
        QCOMPARE(ws->tray()->ids(), QStringList{"journal"});
        // In space the tray stands in the top bar.
        QVERIFY(ws->tray()->isVisible());
        QCOMPARE(ws->tray()->parentWidget()->objectName(), QString("TopBarTrayHost"));
        // A park while another is pending does nothing.
        QVERIFY(ws->screens.open(QStringLiteral("quests")));
        c.settle();
        ws->workspace_park_pending = QStringLiteral("fleets");
        QVERIFY(!ws->_park_workspace());
        QVERIFY(c.shown("quests"));
        ws->workspace_park_pending.clear();
        // Fight business hides the tray; the screen stays parked.
        c.hud()->top().in_combat = true;
        c.settle();
        QVERIFY(!ws->tray()->isVisible());
        QVERIFY(!ws->_park_workspace());
        c.hud()->top().in_combat = false;
        c.settle();
        QVERIFY(ws->tray()->isVisible());
        QVERIFY(ws->_restore_parked_workspace(QStringLiteral("journal")));
        c.settle();
        QVERIFY(c.shown("journal"));
        QVERIFY(ws->workspace_parked_order.isEmpty());
    }

    // A pane parked out of its pair comes back beside its partner with the same sides, share
    // and focus.
    void restore_brings_back_the_pair()
    {
        Client c;
        c.enter_game();
        RootWorkspace* ws = c.ws();
        QVERIFY(ws->screens.open(QStringLiteral("fitting")));
        QVERIFY(ws->_pin_workspace(QStringLiteral("fitting"), QStringLiteral("market"), true));
        c.settle();
        QCOMPARE(ws->workspace_pair.focused_id, QString("market"));
        ws->workspace_pair.main_share = 0.6;
        QVERIFY(ws->_park_workspace(QStringLiteral("market")));
        c.settle();
        QVERIFY(!ws->workspace_pair.has_pair());
        QVERIFY(c.shown("fitting") && !c.shown("market"));
        QVERIFY(ws->_restore_parked_workspace(QStringLiteral("market")));
        c.settle();
        QVERIFY(ws->workspace_pair.has_pair());
        QVERIFY(ws->workspace_pair.side_left);
        QCOMPARE(ws->workspace_pair.main_share, 0.6);
        QCOMPARE(ws->workspace_pair.focused_id, QString("market"));
        QVERIFY(c.shown("fitting") && c.shown("market"));
        // Ctrl+Tab moves the focus to the other pane, and back; not while typing.
        QTest::keyClick(&c.window, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(ws->workspace_pair.focused_id, QString("fitting"));
        QTest::keyClick(&c.window, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(ws->workspace_pair.focused_id, QString("market"));
        c.root()->map()->typed_at_ms = engine::now_msec();
        QTest::keyClick(&c.window, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(ws->workspace_pair.focused_id, QString("market"));
    }

    void history_bar_and_long_press()
    {
        Client c;
        c.enter_game();
        RootWorkspace* ws = c.ws();
        for (const char* id : {"journal", "quests", "fleets"}) {
            QVERIFY(ws->screens.open(QString::fromLatin1(id)));
            c.settle();
        }
        TipButton* back = ws->back_button();
        QVERIFY(back && back->isVisible());
        // Seated in the front screen's head, naming the screen it goes back to.
        QVERIFY(ws->panel_of("fleets")->isAncestorOf(back));
        QCOMPARE(back->text(), QString("‹ Quests"));
        QCOMPARE(back->accessibleName(), QString("Back to Quests"));
        // A press released before 0.55 s is a plain Back.
        const QPoint at = centre_in(back, &c.window);
        QTest::mousePress(widget_at(&c.window, at), Qt::LeftButton, {}, back->mapFrom(&c.window, at));
        c.settle(12);
        QVERIFY(!ws->history_menu()->isVisible());
        QTest::mouseRelease(back, Qt::LeftButton, {}, back->rect().center());
        c.settle();
        QVERIFY(c.shown("quests"));
        // Held 0.55 s: the previous screens, nearest first.
        back = ws->back_button();
        const QPoint again = centre_in(back, &c.window);
        QCOMPARE(widget_at(&c.window, again), static_cast<QWidget*>(back));
        QTest::mousePress(back, Qt::LeftButton, {}, back->rect().center());
        c.settle(40);
        QTRY_VERIFY(ws->history_menu()->isVisible());
        QVERIFY(ws->history_thumbnails());
        QStringList labels;
        for (TipButton* b : ws->history_menu()->findChildren<TipButton*>())
            if (b->isVisible()) labels << b->text();
        QCOMPARE(labels, QStringList{"Journal · Alerts"});
        // The release after the list opened does nothing more.
        QTest::mouseRelease(back, Qt::LeftButton, {}, back->rect().center());
        c.settle();
        QVERIFY(c.shown("quests"));
        ws->history_menu()->hide();
    }

    void workspace_keys_take_exact_modifiers_and_wait_after_typing()
    {
        Client c;
        c.enter_game();
        RootWorkspace* ws = c.ws();
        auto fitting = std::make_unique<RecordingFitting>();
        RecordingFitting* port = fitting.get();
        ws->set_fitting_port(std::move(fitting));
        QTest::keyClick(&c.window, Qt::Key_F6, Qt::ShiftModifier);
        c.settle();
        QVERIFY(!c.shown("fitting"));
        QTest::keyClick(&c.window, Qt::Key_F6);
        c.settle();
        QVERIFY(c.shown("fitting"));
        QCOMPARE(port->focused, 1);
        QTest::keyClick(&c.window, Qt::Key_F6);
        c.settle();
        QVERIFY(!c.shown("fitting"));
        // A key typed into a field: the workspace keys wait 400 ms.
        ws->_open_workspace_search();
        ws->search_popup()->field()->setFocus();
        QTest::keyClick(ws->search_popup()->field(), Qt::Key_A);
        ws->search_popup()->hide();
        c.settle(3);
        QTest::keyClick(&c.window, Qt::Key_F6);
        c.settle();
        QVERIFY(!c.shown("fitting"));
        c.settle(30);
        QTest::keyClick(&c.window, Qt::Key_F6);
        c.settle();
        QVERIFY(c.shown("fitting"));
    }

    // The first sheet adds the ship strip with one HUD layout; idle frames lay out nothing.
    void shell_lays_out_once_per_change()
    {
        Client c;
        c.enter_game();
        RootWorkspace* ws = c.ws();
        c.settle(10);
        const int before = c.hud()->layouts();
        c.settle(10);
        QCOMPARE(c.hud()->layouts(), before);
        ws->open(QStringLiteral("industry"), {});
        c.settle(10);
        QCOMPARE(Kit::strip_w, 58.0);
        QCOMPARE(c.hud()->layouts(), before + 1);
        QVERIFY(ws->close_centre());
        c.settle(10);
        QCOMPARE(Kit::strip_w, 0.0);
        QCOMPARE(c.hud()->layouts(), before + 2);
    }

    void peek_checks_once_a_frame()
    {
        Client c;
        c.enter_game();
        RootWorkspace* ws = c.ws();
        c.settle();
        QWidget* target = ws->rail();
        const int before = ws->peek_checks();
        QTest::keyPress(target, Qt::Key_Alt, Qt::AltModifier);
        for (int i = 0; i < 5; ++i) QTest::mouseMove(target, QPoint(10 + i, 20));
        QVERIFY(ws->peek_held());
        c.frame();
        QCOMPARE(ws->peek_checks(), before + 1);
        QTest::keyRelease(target, Qt::Key_Alt);
        QVERIFY(!ws->peek_held());
        // Alt with Ctrl never raises the peek.
        QTest::keyPress(target, Qt::Key_Alt, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(!ws->peek_held());
        c.frame();
        QCOMPARE(ws->peek_checks(), before + 1);
        QTest::keyRelease(target, Qt::Key_Alt);
    }

    void alt_left_closes_a_popup_first()
    {
        Client c;
        c.enter_game();
        RootWorkspace* ws = c.ws();
        for (const char* id : {"journal", "quests"}) {
            QVERIFY(ws->screens.open(QString::fromLatin1(id)));
            c.settle();
        }
        // The rail's Recent list is up: the first Alt+Left only closes it.
        QCOMPARE(click_at(&c.window, centre_in(ws->rail()->recents_button(), &c.window)),
                 static_cast<QWidget*>(ws->rail()->recents_button()));
        QTRY_VERIFY(ws->history_menu()->isVisible());
        QTest::keyClick(ws->panel_of("quests"), Qt::Key_Left, Qt::AltModifier);
        c.settle();
        QVERIFY(!ws->history_menu()->isVisible());
        QVERIFY(c.shown("quests"));
        QTest::keyClick(ws->panel_of("quests"), Qt::Key_Left, Qt::AltModifier);
        c.settle();
        QVERIFY(c.shown("journal"));
        QTest::keyClick(ws->panel_of("journal"), Qt::Key_Right, Qt::AltModifier);
        c.settle();
        QVERIFY(c.shown("quests"));
    }

    // Details need 250 by 164 px of safe room; closed by combat, they give no focus back.
    void timeline_details_need_their_room()
    {
        constexpr double NOW = 1'767'225'600.0;
        Client c({.stamps_from = NOW, .test_now = NOW});
        c.enter_game();
        RootWorkspace* ws = c.ws();
        engine::settings().set(RootWorkspace::TIMELINE, true);
        ws->_sync_workspace_timeline();
        c.settle();
        QVERIFY(ws->timeline()->isVisible());
        const QString first = ws->timeline()->rows().first().get_text("id");
        const QRectF view = Kit::layout().view;
        ws->safe_inset = QMarginsF(0, view.height() - 160, 0, 0);
        ws->_open_timeline_details(first);
        c.settle(2);
        QVERIFY(!ws->timeline_details() || !ws->timeline_details()->isVisible());
        ws->safe_inset = QMarginsF(0, 40, 0, 0);
        ws->_open_timeline_details(first);
        c.settle(2);
        QVERIFY(ws->timeline_details()->isVisible());
        QVERIFY(ws->timeline_details()->geometry().top() >= 40);
        c.hud()->top().in_combat = true;
        ws->_sync_workspace_timeline();
        c.settle(2);
        QVERIFY(!ws->timeline_details()->isVisible());
        QVERIFY(ws->timeline()->focused().isEmpty());
        c.hud()->top().in_combat = false;
        engine::settings().set(RootWorkspace::TIMELINE, false);
    }

    // The quest-line toasts' column, wherever it stands while it shows a toast, is kept clear
    // by the timeline; once its toasts are gone the timeline takes the room back.
    void the_timeline_keeps_clear_of_the_quest_toasts()
    {
        constexpr double NOW = 1'767'225'600.0;
        Client c({.stamps_from = NOW, .test_now = NOW});
        c.enter_game();
        RootWorkspace* ws = c.ws();
        engine::settings().set(RootWorkspace::TIMELINE, true);
        ws->_sync_workspace_timeline();
        c.settle();
        QVERIFY(ws->timeline()->isVisible());
        const QRect free_at = ws->timeline()->geometry();
        QWidget* column = c.hud()->quests().qline_toasts;
        QVERIFY(column);
        QPointer<QWidget> toast(Kit::toast(column, QStringLiteral("+40 scrip"), Pal::MOSS, 30.0));
        column->setGeometry(free_at.adjusted(-4, -4, 4, 4));
        column->show();
        c.settle();
        QVERIFY(toast && toast->isVisible());
        QVERIFY2(!ws->timeline()->isVisible() || !ws->timeline()->geometry().intersects(column->geometry()),
                 "the timeline stands under the quest toasts");
        delete toast;
        c.settle();
        QVERIFY(ws->timeline()->isVisible());
        QCOMPARE(ws->timeline()->geometry(), free_at);
        engine::settings().set(RootWorkspace::TIMELINE, false);
    }

    // The page's Back and Forward mirror the screen history: the search popup closes first,
    // then the history list, then a maximized pair comes back, and only then does the history
    // walk; whatever the press did, the page ends on the screen history's position.
    void the_page_history_follows_the_screens()
    {
        auto owned = std::make_unique<MemoryPage>();
        MemoryPage* page = owned.get();
        Client c({.plug = [&owned](Hud& hud) { hud.workspace()->set_page_port(std::move(owned)); }});
        c.enter_game();
        RootWorkspace* ws = c.ws();
        const auto page_at = [page] { return page->entries[page->at].get_int("corvanWorkspacePosition", -1); };
        for (const char* id : {"journal", "quests", "fitting"}) {
            QVERIFY(ws->screens.open(QString::fromLatin1(id)));
            c.settle();
        }
        QVERIFY(ws->browser_history());
        QCOMPARE(ws->screens.history_position(), 2);
        QCOMPARE(page_at(), 2);

        page->press(-1);
        c.settle();
        QVERIFY(c.shown("quests") && !c.shown("fitting"));
        QCOMPARE(page_at(), 1);
        page->press(1);
        c.settle();
        QVERIFY(c.shown("fitting"));
        QCOMPARE(page_at(), 2);

        click_at(&c.window, centre_in(ws->rail()->search_button(), &c.window));
        c.settle();
        QVERIFY(ws->search_popup()->isVisible());
        page->press(-1);
        c.settle();
        QVERIFY(!ws->search_popup()->isVisible());
        QVERIFY(c.shown("fitting"));
        QCOMPARE(page_at(), 2);

        click_at(&c.window, centre_in(ws->rail()->recents_button(), &c.window));
        QTRY_VERIFY(ws->history_menu()->isVisible());
        page->press(-1);
        c.settle();
        QVERIFY(!ws->history_menu()->isVisible());
        QVERIFY(c.shown("fitting"));
        QCOMPARE(page_at(), 2);

        QVERIFY(ws->_pin_workspace(QStringLiteral("fitting"), QStringLiteral("market"), false));
        c.settle();
        QVERIFY(ws->_maximize_workspace(QStringLiteral("market")));
        c.settle();
        QVERIFY(c.shown("market") && !c.shown("fitting"));
        const int before = ws->screens.history_position();
        QCOMPARE(page_at(), before);
        page->press(-1);
        c.settle();
        QVERIFY(c.shown("fitting") && c.shown("market"));
        QVERIFY(ws->workspace_pair.maximized_id.isEmpty());
        QCOMPARE(ws->screens.history_position(), before);
        QCOMPARE(page_at(), before);

        // Without the pair's maximize the press walks again.
        page->press(-1);
        c.settle();
        QCOMPARE(ws->screens.history_position(), before - 1);
        QCOMPARE(page_at(), before - 1);
    }
};

QTEST_MAIN(RootWorkspaceGlueTest)
#include "root_workspace_glue_test.moc"
