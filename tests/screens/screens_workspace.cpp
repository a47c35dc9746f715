// The workspace after a login to the scripted world: the rail, the search, paired screens and
// the tray; trackers, the timeline, a peeked contact and the layout editor; edits applied to
// the timeline, the command bar and a docked sheet; the timeline details and the layouts
// chooser. Taken in the standard contrast only.

#include "tests/screens/screens_client.h"
#include "tests/support/click_at.h"
#include "tests/screens/screen_check.h"

#include <algorithm>

#include "engine/settings.h"
#include "fleets/command_bar.h"
#include "hud/drawer_mode.h"
#include "main/hud/hud.h"
#include "main/root.h"
#include "main/workspace/root_workspace.h"

#include <QLineEdit>
#include <QMenu>

#include "kit/tip_button.h"
#include "tests/support/click_at.h"

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

void show_timeline(Client& c, RootWorkspace& ws)
{
    engine::settings().set(RootWorkspace::TIMELINE, true);
    c.settle(30);
    ws._sync_workspace_timeline();
    c.settle(4);
}

}  // namespace

class ScreensWorkspace : public ScreensCase {
    Q_OBJECT

public:
    ScreensWorkspace() : ScreensCase("the workspace pictures are taken in the standard contrast") {}

private Q_SLOTS:
    // ---------------------------------------------------------------- the workspace

    // The workspace after a login to the scripted world: the rail, the search popup with results,
    // and two screens paired with the divider between them and a third parked in the tray.
    void workspace_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QStringList>("named");
        QTest::newRow("rail_desktop") << "rail" << false
                                      << QStringList{"WorkspaceRail", "Search", "Fitting", "Fleets", "Market",
                                                     "Industry", "Help", "Settings", "IndustryPanel"};
        QTest::newRow("search_desktop") << "search" << false << QStringList{"WorkspaceSearch", "Results", "Close"};
        QTest::newRow("search_phone") << "search" << true << QStringList{"WorkspaceSearch", "Results", "Close"};
        QTest::newRow("pair_desktop") << "pair" << false
                                      << QStringList{"FittingPanel", "MarketWindow", "WorkspaceDivider",
                                                     "WorkspaceHistory", "WorkspaceTray", "ParkedChips"};
        // On a phone the tray stands in the open fleet drawer, under its tab.
        QTest::newRow("pair_phone") << "pair" << true << QStringList{"WorkspaceTray", "ParkedSummary"};
    }
    void workspace()
    {
        QFETCH(QString, state);
        QFETCH(bool, phone);
        QFETCH(QStringList, named);
        Client c(phone, {}, true, phone ? PHONE : QSize(1600, 900), true);
        QVERIFY(log_in_world(c));
        Hud* hud = c.hud();
        QVERIFY(hud);
        auto* ws = hud->workspace();
        QVERIFY(ws);
        c.settle(30);
        if (state == QLatin1String("rail")) {
            QVERIFY(ws->screens.open(QStringLiteral("industry"), Dict{{"tab", "blueprints"}}));
        } else if (state == QLatin1String("search")) {
            ws->_open_workspace_search();
            ws->search_popup()->field()->setText(QStringLiteral("ma"));
        } else {
            // Journal is parked in the tray; fitting stands with market beside it (alone on a phone).
            QVERIFY(ws->screens.open(QStringLiteral("journal")));
            c.settle(2);
            QVERIFY(ws->_park_workspace(QStringLiteral("journal")));
            // The park lands on the next frame.
            c.settle(2);
            if (phone) {
                hud->_open_drawer(QStringLiteral("fleet_col"), true);
            } else {
                QVERIFY(ws->screens.open(QStringLiteral("fitting")));
                QVERIFY(ws->_pin_workspace(QStringLiteral("fitting"), QStringLiteral("market"), false));
            }
            QVERIFY(ws->screens.retains(QStringLiteral("journal")));
            QCOMPARE(ws->workspace_parked_order, QStringList{QStringLiteral("journal")});
        }
        c.settle(40);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(hud->rects().phone, phone);
        const QImage picture = c.window.grab().toImage();
        QVERIFY(save(picture, QStringLiteral("workspace_%1_%2").arg(state, phone ? "phone" : "desktop")));
        const QStringList faults = check_client(c, named, picture);
        QVERIFY2(faults.isEmpty(), qPrintable(joined(faults)));
    }

    // ---------------------------------------------------------------- the workspace's popups

    // The history list held open from Back, the pair menu, the tracker picker (desktop and
    // phone), and the phone's Back and Search in a screen's head.
    void workspace_menus_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QStringList>("named");
        QTest::newRow("history_desktop") << "history" << false << QStringList{"WorkspaceHistoryOptions"};
        QTest::newRow("pair_desktop") << "pair" << false << QStringList{};
        QTest::newRow("picker_desktop") << "picker" << false
                                        << QStringList{"WorkspaceTrackerPicker", "TrackerChoice_job_job_plates", "Close"};
        QTest::newRow("picker_phone") << "picker" << true
                                      << QStringList{"WorkspaceTrackerPicker", "TrackerChoice_job_job_plates", "Close"};
        QTest::newRow("head_phone") << "head" << true << QStringList{"WorkspaceBack", "WorkspaceSearchButton"};
    }
    void workspace_menus()
    {
        QFETCH(QString, state);
        QFETCH(bool, phone);
        QFETCH(QStringList, named);
        Client c(phone, {}, true, phone ? PHONE : QSize(1600, 900), true);
        QVERIFY(log_in_world(c));
        Hud* hud = c.hud();
        auto* ws = hud->workspace();
        c.settle(30);
        QMenu* menu = nullptr;
        if (state == QLatin1String("history") || state == QLatin1String("head")) {
            for (const char* id : {"journal", "quests", "fleets"}) {
                QVERIFY(ws->screens.open(QString::fromLatin1(id)));
                c.settle(3);
            }
            if (state == QLatin1String("head")) {
                // The phone's Back and Search stand in the front screen's head.
                c.settle(20);
                QVERIFY(ws->back_button()->isVisible());
                const Shot shot = shoot(c, QStringLiteral("workspace_menus_head_phone"), named);
                QVERIFY(shot.saved);
                QVERIFY2(shot.faults.isEmpty(), qPrintable(joined(shot.faults)));
                return;
            }
            TipButton* back = ws->back_button();
            QTest::mousePress(back, Qt::LeftButton, {}, back->rect().center());
            c.settle(40);
            menu = ws->history_menu();
        } else if (state == QLatin1String("pair")) {
            QVERIFY(ws->screens.open(QStringLiteral("fitting")));
            c.settle(10);
            click_at(&c.window, centre_in(ws->pair_button(), &c.window));
            menu = ws->pair_menu();
        } else {
            ws->_open_workspace_layout_settings();
            c.settle(5);
            QVERIFY(ws->trackers_button() && ws->trackers_button()->isVisible());
            ws->trackers_button()->click();
            menu = ws->tracker_picker();
        }
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        c.settle(5);
        const QRect in_view(c.window.mapToGlobal(QPoint(0, 0)), c.window.size());
        QVERIFY2(in_view.contains(menu->geometry()), "the popup leaves the view");
        const QImage picture = menu->grab().toImage();
        QVERIFY(save(picture, QStringLiteral("workspace_menus_%1").arg(QString::fromLatin1(QTest::currentDataTag()))));
        const QStringList faults = check_screen(menu, named, picture);
        QVERIFY2(faults.isEmpty(), qPrintable(joined(faults)));
        menu->hide();
    }

    // ---------------------------------------------------------------- workspace parts

    // Trackers, the timeline strip, a peeked contact and the layout editor over the scripted
    // world, desktop and phone.
    void workspace_parts_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QStringList>("named");
        QTest::addColumn<bool>("prompt");  // the world's prompts (the loot roll's, a salvage ask) and calls up
        QTest::newRow("hud_desktop") << "hud" << false << QStringList{"WorkspaceTimeline", "Tracker_job_job_plates"} << true;
        // A phone's pill finds no clear spot beside the loot prompt and the calls row: it keeps off
        // them; with neither up it has its corner.
        QTest::newRow("hud_phone") << "hud" << true << QStringList{"WorkspaceTimeline", "TrackerPill"} << false;
        QTest::newRow("hud_phone_prompt") << "hud" << true << QStringList{"WorkspaceTimeline", "LootPrompt"} << true;
        QTest::newRow("peek_desktop") << "peek" << false << QStringList{"WorkspacePeekCard", "PeekIdentity"} << true;
        QTest::newRow("peek_phone") << "peek" << true << QStringList{"WorkspacePeekCard", "PeekIdentity"} << false;
        QTest::newRow("edit_desktop") << "edit" << false << QStringList{"WorkspaceEditOverlay", "EditLayoutTools"} << true;
        QTest::newRow("layouts_phone") << "layouts" << true << QStringList{"SettingsPanel", "SettingsGroup_Layouts", "PhoneLayoutEditor"}
                                       << true;
    }
    void workspace_parts()
    {
        QFETCH(QString, state);
        QFETCH(bool, phone);
        QFETCH(QStringList, named);
        QFETCH(bool, prompt);
        Client c(phone, [prompt](Dict& world) {
            if (prompt) return;
            Dict snap = world.get_dict("snap");
            Dict team = snap.get_dict("fireteam");
            team.erase("rolls");
            snap.insert("fireteam", Var(team));
            snap.erase("prompts");
            snap.erase("calls");
            world.insert("snap", Var(snap));
        }, true, phone ? PHONE : QSize(1600, 900), true);
        QVERIFY(log_in_world(c));
        Hud* hud = c.hud();
        QVERIFY(hud);
        auto* ws = hud->workspace();
        QVERIFY(ws);
        engine::settings().set(RootWorkspace::TIMELINE, true);
        c.settle(30);
        ws->_toggle_workspace_tracker(QStringLiteral("job:job_plates"));
        ws->_toggle_workspace_tracker(QStringLiteral("market:ord_ore"));
        c.settle(10);
        ws->_sync_workspace_timeline();
        c.settle(4);
        QVERIFY(ws->timeline()->isVisible());
        QVERIFY(!ws->timeline()->seated().isEmpty());
        if (state == QLatin1String("peek")) {
            QWidget* source = ws->trackers()->phone_face();
            if (!phone) source = ws->trackers()->card(QStringLiteral("job:job_plates"));
            QVERIFY(source && source->isVisible());
            WorkspacePeekCard::offer(source, QStringLiteral("contact:1"), [](QWidget*, const QString& token) {
                return Dict{{"token", token}, {"kind", "contact"}, {"name", "Raider Skiff"}, {"relation", "Hostile"},
                            {"where", "Cinder Verge"}, {"shield", Array{120, 300}}, {"hull", Array{640, 900}}};
            });
            QVERIFY(ws->peek_card()->show_for(source, WorkspacePeekCard::offered_token(source),
                                              WorkspacePeekCard::offered_reader(source)));
        } else if (state == QLatin1String("edit")) {
            QVERIFY(ws->_begin_workspace_edit(QStringLiteral("timeline")));
            ws->edit_overlay()->nudge(0, 1);
        } else if (state == QLatin1String("layouts")) {
            ws->_open_workspace_layout_settings();
        }
        c.settle(20);
        const Shot shot =
            shoot(c, QStringLiteral("workspace_parts_%1").arg(QString::fromLatin1(QTest::currentDataTag())), named);
        QVERIFY(shot.saved);
        engine::settings().set(RootWorkspace::TIMELINE, false);
        QStringList faults = shot.faults;
        if (state == QLatin1String("hud")) {
            // The trackers and the timeline stand clear of the HUD's parts (the loot prompt's
            // Need, the calls row, ...).
            const QStringList mine{"WorkspaceTimeline", "TrackerPill", "Tracker_job_job_plates", "Tracker_market_ord_ore"};
            for (const QString& f : check_overlaps(&c.window, mine + hud_parts(), hud_overlaps_allowed()))
                if (std::any_of(mine.begin(), mine.end(), [&f](const QString& m) { return f.startsWith(m + " (") || f.contains(" overlaps " + m + " ("); }))
                    faults << f;
        }
        QVERIFY2(faults.isEmpty(), qPrintable(joined(faults)));
    }

    // ---------------------------------------------------------------- layout edit mode

    // An applied edit of the timeline strip (moved, 110 %, 90 % opacity) with the parts chooser
    // open over it on a desktop; on a phone the same stored placement is not applied and the
    // strip keeps its own place.
    void workspace_edit_data()
    {
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QStringList>("named");
        QTest::newRow("chooser_desktop") << false << QStringList{"WorkspaceEditParts", "Edit_timeline", "WorkspaceTimeline"};
        QTest::newRow("placed_phone") << true << QStringList{"WorkspaceTimeline"};
    }
    void workspace_edit()
    {
        QFETCH(bool, phone);
        QFETCH(QStringList, named);
        Client c(phone, {}, true, phone ? PHONE : QSize(1600, 900), true);
        QVERIFY(log_in_world(c));
        Hud* hud = c.hud();
        QVERIFY(hud);
        RootWorkspace* ws = c.workspace();
        QVERIFY(ws);
        show_timeline(c, *ws);
        WorkspaceTimeline* strip = ws->timeline();
        QVERIFY(strip->isVisible());
        if (!phone) {
            QVERIFY(ws->_begin_workspace_edit(QStringLiteral("timeline")));
            WorkspaceEditOverlay* o = ws->edit_overlay();
            // Dragged from its corner into the open map on the right, clear of the chooser.
            const QRectF from = o->preview_rect();
            const QPointF to = from.center() + (QPointF(1240, 560) - from.topLeft());
            o->press_at(from.center());
            o->move_to(to, true);
            o->release_at(to);
            o->set_scale_percent(110);
            o->set_opacity_percent(90);
            o->press_apply();
            QVERIFY2(!o->isVisible(), qPrintable(o->status()));
            c.settle(4);
            QCOMPARE(strip->edit_scale(), 1.1);
            ws->_workspace_edit_from_key();
            QVERIFY(ws->edit_chooser()->isVisible());
        } else {
            QVERIFY(!ws->_begin_workspace_edit(QStringLiteral("timeline")));
            ws->workspace_layout_current.insert(
                "parts", Dict{{"timeline", Dict{{"x", 0.5}, {"y", 0.5}, {"scale", 1.1}, {"opacity", 0.9}}}});
            c.settle(4);
            QCOMPARE(strip->edit_scale(), 1.0);
        }
        c.settle(10);
        const Shot shot = shoot(c, QStringLiteral("workspace_edit_%1").arg(QString::fromLatin1(QTest::currentDataTag())), named);
        QVERIFY(shot.saved);
        const QStringList& faults = shot.faults;
        engine::settings().set(RootWorkspace::TIMELINE, false);
        QVERIFY2(faults.isEmpty(), qPrintable(joined(faults)));
    }

    // The command bar and, docked, the open fleets screen in the layout editor: the bar being
    // edited (moved up, 90 %), and the screen applied at 90 % and 90 % opacity on its stage, on a
    // desktop; on a phone the stored placement of the bar is not applied.
    void workspace_edit_parts_data()
    {
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QString>("part");
        QTest::addColumn<QStringList>("named");
        QTest::newRow("orders_desktop") << false << "orders" << QStringList{"EditLayoutTools", "WorkspaceEditOverlay", "CommandBar"};
        QTest::newRow("sheet_desktop") << false << "docked_sheet" << QStringList{"WorkspaceSheetStage"};
        QTest::newRow("orders_phone") << true << "orders" << QStringList{"CommandBar"};
    }
    void workspace_edit_parts()
    {
        QFETCH(bool, phone);
        QFETCH(QString, part);
        QFETCH(QStringList, named);
        Client c(phone, {}, true, phone ? PHONE : QSize(1600, 900), true);
        QVERIFY(log_in_world(c));
        Hud* hud = c.hud();
        RootWorkspace* ws = c.workspace();
        QVERIFY(hud && ws);
        c.settle(20);
        if (part == u"orders") {
            hud->strips().command_left = 3.0;
            c.settle(4);
            QVERIFY(hud->strips().command_bar && hud->strips().command_bar->isVisible());
            if (phone) {
                ws->workspace_layout_current.insert(
                    "parts", Dict{{"orders", Dict{{"x", 0.5}, {"y", 0.3}, {"scale", 0.9}, {"opacity", 0.9}}}});
                c.settle(4);
                QCOMPARE(qobject_cast<CommandBar*>(hud->strips().command_bar.data())->edit_scale(), 1.0);
            } else {
                QVERIFY(ws->_begin_workspace_edit(QStringLiteral("orders")));
                WorkspaceEditOverlay* o = ws->edit_overlay();
                const QRectF from = o->preview_rect();
                const QPointF to = from.center() + (QPointF(from.left(), 520) - from.topLeft());
                o->press_at(from.center());
                o->move_to(to, true);
                o->release_at(to);
                o->set_scale_percent(90);
                QVERIFY2(o->status().isEmpty(), qPrintable(o->status()));
            }
        } else {
            const int before = hud->refreshes;
            QVERIFY(c.scene->root()->_send(Dict{{"op", "dock"}}));
            QVERIFY(c.pump([&] { return hud->refreshes > before && c.scene->root()->snap.get_bool("docked"); }));
            hud->screens().open(QStringLiteral("fleets"), {});
            c.settle(20);
            QVERIFY(ws->_workspace_edit_offered().contains(part));
            QVERIFY(ws->_begin_workspace_edit(part));
            // The overlay takes the pointer: a capsule the pointer had opened closes after its
            // linger, as the player moves to the sheet.
            c.settle(30);
            WorkspaceEditOverlay* o = ws->edit_overlay();
            o->set_scale_percent(90);
            const QRectF from = o->preview_rect();
            const QPointF to = from.center() + QPointF(64, 48);
            o->press_at(from.center());
            o->move_to(to, true);
            o->release_at(to);
            o->set_opacity_percent(90);
            o->press_apply();
            QVERIFY2(!o->isVisible(), qPrintable(o->status()));
            QVERIFY(ws->sheet_stage() && ws->sheet_stage()->staged());
        }
        c.settle(10);
        const Shot shot =
            shoot(c, QStringLiteral("workspace_edit_parts_%1").arg(QString::fromLatin1(QTest::currentDataTag())), named);
        QVERIFY(shot.saved);
        QVERIFY2(shot.faults.isEmpty(), qPrintable(joined(shot.faults)));
    }

    // ---------------------------------------------------------------- timeline details and layouts

    // The timeline details popup opened from the strip, and the layouts chooser from the game
    // menu with one saved slot, desktop and phone.
    void workspace_popups_data()
    {
        part_rows({"details", "chooser"});
        // A phone wide enough for the Layouts button beside the capsule.
        QTest::newRow("chooser_wide_phone") << QStringLiteral("chooser_wide") << true;
    }
    void workspace_popups()
    {
        QFETCH(QString, part);
        QFETCH(bool, phone);
        const bool wide = part == QLatin1String("chooser_wide");
        Client c(phone, {}, true, wide ? QSize(1000, 560) : phone ? PHONE : QSize(1600, 900), true);
        QVERIFY(log_in_world(c));
        Hud* hud = c.hud();
        QVERIFY(hud);
        RootWorkspace* ws = c.workspace();
        QVERIFY(ws);
        QStringList named;
        if (part == QLatin1String("details")) {
            show_timeline(c, *ws);
            QVERIFY(ws->timeline()->isVisible());
            QVERIFY(!ws->timeline()->seated().isEmpty());
            ws->_open_timeline_details(ws->timeline()->seated().first());
            c.settle(10);
            QVERIFY(ws->timeline_details() && ws->timeline_details()->isVisible());
            named << "TimelineDetails" << "TimelineEvents";
        } else {
            c.settle(20);
            ws->_workspace_layout_save(QStringLiteral("build"));
            if (phone) {
                // On a phone the chooser opens from the button beside the open fleet drawer;
                // 800 px across leave it no room beside the capsule, and it gives way (the game
                // menu keeps Layouts).
                hud->_open_drawer(DrawerMode::FLEET, true);
                c.settle(20);
                QCOMPARE(ws->layout_phone_button() && ws->layout_phone_button()->isVisible(), wide);
                if (wide) QCOMPARE(click_at(&c.window, centre_in(ws->layout_phone_button(), &c.window)), ws->layout_phone_button());
                else hud->_on_menu(Hud::LAYOUTS_ID);
            } else {
                hud->_on_menu(Hud::LAYOUTS_ID);
            }
            c.settle(10);
            QVERIFY(ws->layout_chooser() && ws->layout_chooser()->isVisible());
            named << "WorkspaceLayouts" << "Layout_trade" << "Layout_build" << "Layout_fight";
        }
        const Shot shot = shoot(c, QStringLiteral("workspace_popups_%1").arg(QString::fromLatin1(QTest::currentDataTag())), named);
        QVERIFY(shot.saved);
        const QStringList& faults = shot.faults;
        engine::settings().set(RootWorkspace::TIMELINE, false);
        QVERIFY2(faults.isEmpty(), qPrintable(joined(faults)));
    }
};

int main(int argc, char** argv) { return screens_main<ScreensWorkspace>(argc, argv); }

#include "screens_workspace.moc"
