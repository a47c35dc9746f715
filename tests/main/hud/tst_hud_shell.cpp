// The HUD family on a whole client window: what the interface build makes and in which order,
// the game menu, the pointer while the login screen is up, pins and re-layout, drawers, the
// top bar's sync gate, the shell tick and idle frames.

#include "tests/main/hud/hud_scene.h"

#include "sound/sfx.h"
#include "tests/support/click_at.h"

#include "hud/fleet_corner.h"
#include "hud/hud_layer.h"
#include "hud/shell_fade.h"
#include "hud/status_capsule.h"
#include "hud/top_bar.h"
#include "hud/titan_panel.h"
#include "hud/dock_bar.h"
#include "kit/kit_box_label.h"
#include "kit/platform.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QDateTime>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include "fleets/command_bar.h"
#include "fleets/command_chip.h"
#include "main/fleets/fleet_hud.h"
#include "kit/sound_sink.h"
#include "engine/node.h"
#include <QScrollArea>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QtTest>

using engine::Dict;

namespace {

QStringList child_names(QWidget* layer)
{
    QStringList out;
    for (QObject* o : layer->children())
        if (auto* w = qobject_cast<QWidget*>(o)) out << w->objectName();
    return out;
}

// Counts paints, moves and resizes in a widget tree.
class Activity : public QObject {
public:
    int paints = 0;
    int geometry = 0;
    QStringList painted;
    void watch_tree(QWidget* w)
    {
        w->installEventFilter(this);
        for (QWidget* c : w->findChildren<QWidget*>()) c->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            ++paints;
            painted << o->objectName() + ":" + o->metaObject()->className();
        }
        if (e->type() == QEvent::Move || e->type() == QEvent::Resize || e->type() == QEvent::LayoutRequest) ++geometry;
        return false;
    }
};

}  // namespace

class TstHudShell : public QObject {
    Q_OBJECT
    QTemporaryDir user_;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(user_.isValid());
        qputenv("CORVAN_USER_DATA", user_.path().toUtf8());
    }
    void cleanup() { Platform::set_user_args(QStringList{}); }

    void the_build_stacks_the_hud_layer_in_order()
    {
        HudScene s;
        Hud* hud = s.hud();
        QVERIFY(hud && hud->shell().hud_layer);
        // The layer is one widget over the map widget; the login screen is a sibling above it.
        const QObjectList& top = s.root()->children();
        QWidget* map = s.root()->map()->view()->widget();
        QVERIFY(top.indexOf(map) < top.indexOf(hud->shell().hud_layer));
        QVERIFY(top.indexOf(hud->shell().hud_layer) < top.indexOf(hud->landing()));
        QCOMPARE(hud->shell().hud_layer->geometry(), s.root()->rect());
        // The parts the stacking names, bottom to top; the hangar lowest and everything else
        // beneath the edge glow in the order it was made.
        const QStringList named{"EdgeGlow", "SheetScrim", "ShipStrip", "CapsuleDock", "PowersRow", "StructureMenu", "DuelStrip", "TeamStrip", "TopBar", "StatusCapsule",
                                "WelcomeScrim", "WelcomeCard", "HintOverlay"};
        const QStringList kids = child_names(hud->shell().hud_layer);
        QCOMPARE(kids.first(), QStringLiteral("Hangar"));
        QCOMPARE(kids.mid(kids.indexOf("EdgeGlow")), named);
        // The status texts, the notice, the banner and the HUD buttons stand in the capsule's rows.
        QCOMPARE(child_names(hud->caps().cap->notice_row), QStringList{"Notice"});
        QCOMPARE(child_names(hud->caps().cap->banner_row), QStringList{"EventBanner"});
        QCOMPARE(child_names(hud->caps().cap->line1), (QStringList{"StatusLabel", "ChartLabel"}));
        QCOMPARE(child_names(hud->caps().cap->line2), (QStringList{"DrillLabel", "OnlineButton", "OnlineLag"}));
        QCOMPARE(child_names(hud->caps().cap->line3),
                 (QStringList{"ShardButton", "HelpButton", "JournalButton", "MenuButton", "ReportButton"}));
        QStringList fleet = child_names(hud->shell().drawers.value("fleet_col"));
        QCOMPARE(fleet, (QStringList{"FleetColumn", "FleetFoot", "FleetHead", "FleetStrip", "FleetsButton", "FleetList",
                                     "WingFoot", "PilotBadge", "PilotName", "WalletScrip", "WalletRest", "GuestChip",
                                     "Hold", "ClockUtc"}));
        QCOMPARE(child_names(hud->shell().drawers.value("contact_col")),
                 (QStringList{"ContactColumn", "ContactFoot", "ContactsHead", "ThreatHead", "SortButton", "WreckChip",
                              "ContactList", "FriendlyColumn", "PoliceColumn", "ContactsEmpty", "Nav", "SectorCard", "ContactFootLine"}));
        // The nav row: the recent-screens button first, then the four screens in order.
        QStringList nav;
        QLayout* row = hud->shell().nav_row->layout();
        for (int i = 0; i < row->count(); ++i) {
            QWidget* w = row->itemAt(i)->widget();
            auto* b = qobject_cast<TipButton*>(w);
            if (!b) b = w->findChild<TipButton*>();
            nav << b->objectName();
        }
        QCOMPARE(nav, (QStringList{"RecentScreens", "Fitting", "Industry", "Market", "Charter"}));
    }

    // The whole client's HUD layer: the stacking's named parts stand on top in its order (the
    // fifteen screens in the registry's order, the rail and the ship strip, the dock bar's tray
    // and row, the structure menu, the duel strip, the top bar, the capsule, the welcome card and the hint
    // overlay; then the history row and the pair controls); the rest lies beneath the glow.
    void the_client_stacks_its_parts_as_laid_down_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("desktop") << QSize(1280, 720);
        QTest::newRow("phone") << QSize(800, 480);
    }
    void the_client_stacks_its_parts_as_laid_down()
    {
        QFETCH(QSize, size);
        HudScene s(size, true, true);
        const QStringList named{
            "EdgeGlow", "SheetScrim", "JournalPanel", "MarketWindow", "FittingPanel",
            "HelpPanel", "FleetsPanel", "CharterPanel", "IndustryPanel", "SettingsPanel",
            "AccountMenu", "MerchantPanel", "SkillsPanel", "QuestPanel", "LootWindow",
            "ShipInspect", "WorkspaceRail", "ShipStrip", "CapsuleDock", "PowersRow", "StructureMenu", "ChatDock", "DuelStrip", "TeamStrip", "TopBar",
            "StatusCapsule", "WelcomeScrim", "WelcomeCard", "HintOverlay", "WorkspaceHistory", "WorkspacePaneFocus",
            "WorkspaceDivider"};
        for (int pass = 0; pass < 2; ++pass) {
            const QStringList kids = child_names(s.hud()->shell().hud_layer);
            QCOMPARE(kids.first(), QStringLiteral("Hangar"));
            QStringList top = kids.mid(kids.indexOf("EdgeGlow"));
            // The drawers, their scrim and tabs follow the drawer mode by their own sync; in
            // drawer mode the structure menu comes to the front over the tabs.
            QStringList want = named;
            if (size == QSize(800, 480)) {
                QVERIFY(kids.indexOf("StructureMenu") > kids.indexOf("FleetTab"));
                top.removeAll("StructureMenu");
                want.removeAll("StructureMenu");
            }
            for (const char* drawer : {"DrawerScrim", "FleetDrawer", "ContactDrawer", "FleetTab", "ContactTab"})
                top.removeAll(drawer);
            // A screen brought to the front stands at the top of the screens.
            if (pass > 0) want.move(want.indexOf("MarketWindow"), want.indexOf("ShipInspect"));
            // Once a screen has shown, the history bar sits in its head row, off the layer.
            if (pass > 0) want.removeAll("WorkspaceHistory");
            // The goal chip, once placed, stands over the map's parts and beneath the front
            // group (the structure menu, the chat dock, the strips, the top bar, the capsule,
            // the welcome card and the hint overlay): it never covers the welcome card.
            if (top.contains("GoalChip")) want.insert(want.indexOf("PowersRow") + 1, "GoalChip");
            // The drawers' sync brings the hint overlay to the very front.
            if (top.last() == QLatin1String("HintOverlay")) {
                want.removeAll("HintOverlay");
                want << "HintOverlay";
            }
            QCOMPARE(top, want);
            // A screen opened and closed keeps its place under the rail and the chrome.
            s.enter_game();
            s.hud()->screens().open(QStringLiteral("market"), {});
            s.settle(3);
            const QStringList open = child_names(s.hud()->shell().hud_layer);
            QVERIFY(open.indexOf("MarketWindow") < open.indexOf("WorkspaceRail"));
            QVERIFY(open.indexOf("MarketWindow") < open.indexOf("StatusCapsule"));
            s.hud()->screens().close_centre();
            s.settle(3);
            if (size.width() < 1000) s.hud()->_open_drawer(QStringLiteral("fleet_col"), true);
            s.settle(3);
        }
    }

    // The client runs the panel wiring: the command bar's chips, pressed at the window, go out
    // through the table (an order with the press sound, a wing pick), and a handler the HUD
    // does not have is said, not dropped.
    void the_client_runs_the_panel_wiring()
    {
        HudScene s(QSize(1280, 720), true, true);
        s.enter_game();
        Platform::set_headless_override(false);
        auto quiet = qScopeGuard([] { Platform::set_headless_override(std::nullopt); });
        // The root's sound node, in the group the kit asks.
        auto* sfx = qobject_cast<Sfx*>(engine::Groups::first(Sfx::GROUP));
        QVERIFY(sfx && sfx->parent() == s.root());
        auto clicking = [sfx] {
            for (const SfxMix::Slot& slot : sfx->slots())
                if (slot.busy && slot.cue == QLatin1String("ui_click")) return true;
            return false;
        };
        QVERIFY(!clicking());
        Hud* hud = s.hud();
        CommandBar* bar = hud->fleets->bar();
        QVERIFY(bar);
        // The bar stands up while an order was given lately.
        hud->strips().command_left = 3.0;
        s.settle(3);
        QVERIFY(bar->isVisible());
        auto* follow = bar->findChild<QWidget*>(QStringLiteral("Order_follow"));
        QVERIFY(follow && follow->isVisible());
        qsizetype from = s.fake->sent().size();
        QCOMPARE(click_at(&s.window, centre_in(follow, &s.window)), follow);
        s.settle(2);
        QStringList sent = s.fake->sent().mid(from);
        QVERIFY2(sent.size() == 1 && sent[0].contains(QStringLiteral("\"op\":\"order\"")), qPrintable(sent.join('|')));
        // The press sound: the interface click at the press kind's trim.
        QVERIFY(clicking());
        QWidget* wing = bar->wing_chip(QStringLiteral("2"));
        QVERIFY(wing && wing->isVisible());
        from = s.fake->sent().size();
        QCOMPARE(click_at(&s.window, centre_in(wing, &s.window)), wing);
        s.settle(2);
        sent = s.fake->sent().mid(from);
        QVERIFY2(sent.size() == 1 && sent[0].contains(QStringLiteral("\"wing_select\"")) &&
                     sent[0].contains(QStringLiteral("\"slot\":\"2\"")),
                 qPrintable(sent.join('|')));
        QTest::ignoreMessage(QtWarningMsg, "HUD no handler no_such_handler");
        QVERIFY(!hud->call(QStringLiteral("no_such_handler"), {}));
        QTest::ignoreMessage(QtWarningMsg, "HUD no wiring for command_bar.no_such_signal");
        QVERIFY(!hud->wire(QStringLiteral("command_bar"), QStringLiteral("no_such_signal")));
    }

    // On a phone a click on Menu opens the list by the popup rule: inside the view, rows of a
    // tap target, above the dock; on a desktop under the button.
    void the_game_menu_opens_by_the_popup_rule_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("phone");
        QTest::newRow("narrow 390x844") << QSize(390, 844) << false;
        QTest::newRow("phone 800x480") << QSize(800, 480) << true;
        QTest::newRow("desktop 1280x720") << QSize(1280, 720) << false;
    }
    void the_game_menu_opens_by_the_popup_rule()
    {
        QFETCH(QSize, size);
        QFETCH(bool, phone);
        Platform::set_user_args(QStringList{QStringLiteral("--view=%1x%2").arg(size.width()).arg(size.height())});
        HudScene s(size);
        s.enter_game();
        Hud* hud = s.hud();
        QCOMPARE(hud->rects().phone, phone);
        // The Menu button stands in the open capsule.
        hud->caps().cap_hover = true;
        hud->caps().cap_hover_left = 10.0;
        s.settle(2);
        QWidget* button = hud->menus().menu_button;
        QVERIFY(button->isVisible());
        // A click on Menu where the window shows it; else Escape opens the same list.
        if (s.window.rect().contains(centre_in(button, &s.window)))
            QCOMPARE(click_at(&s.window, centre_in(button, &s.window)), button);
        else
            QTest::keyClick(&s.window, Qt::Key_Escape);
        QMenu* menu = hud->menus().menu_node;
        QVERIFY(menu->isVisible());
        const QRect placed = hud->_place_game_menu();
        const QRect shown(hud->shell().hud_layer->mapFromGlobal(menu->geometry().topLeft()), menu->size());
        // The menu stands where the rule placed it, unless the test screen (smaller than some
        // windows here) keeps it on itself.
        const QRect screen = menu->screen()->geometry();
        const QRect placed_global(hud->shell().hud_layer->mapToGlobal(placed.topLeft()), menu->size());
        if (screen.contains(placed_global)) QCOMPARE(shown.x(), placed.x());
        else QCOMPARE(menu->geometry().right(), std::min(placed_global.right(), screen.right()));
        QVERIFY2(shown.left() >= 8 && shown.right() <= size.width() - 8, qPrintable(QStringLiteral("%1..%2").arg(shown.left()).arg(shown.right())));
        QVERIFY(shown.width() >= button->width());
        if (phone) {
            QVERIFY(placed.bottom() <= hud->_dock_foot() - 8);
            for (QAction* a : menu->actions())
                if (a->isVisible() && !a->isSeparator())
                    QVERIFY2(menu->actionGeometry(a).height() >= 44, qPrintable(a->text()));
        } else if (placed.bottom() < size.height() - 8) {
            QVERIFY(placed.top() >= button->mapTo(hud->shell().hud_layer, QPoint(0, button->height())).y());
        }
        menu->hide();
        Platform::set_user_args(QStringList{});
    }

    void the_game_menu_keeps_its_ids_and_order()
    {
        for (const QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
            HudScene s(size);
            Hud* hud = s.hud();
            QStringList entries;
            for (QAction* a : hud->menus().menu_node->actions()) entries << QStringLiteral("%1=%2").arg(a->text()).arg(a->data().toInt());
            QCOMPARE(entries, (QStringList{"Settings=1", "Quests=2", "Journal=3", "Fitting=4", "Industry=5", "Market=6",
                                           "Charter=7", "Fleets=8", "Help=9", "Layouts=11"}));
            hud->menus().menu_node->actions().first()->trigger();
            QCOMPARE(s.screens->opened, QStringList{"settings {\"via\":\"menu\"}"});
            hud->_on_menu(42);
            QCOMPARE(s.screens->opened.last(), QStringLiteral("help {\"via\":\"menu\"}"));
        }
    }

    void no_hud_widget_takes_the_pointer_under_the_login_screen()
    {
        HudScene s;
        Hud* hud = s.hud();
        QVERIFY(hud->landing()->isVisible());
        QVERIFY(hud->shell().hud_layer->blocked());
        // Even with the login screen let through, nothing of the HUD is found under the pointer.
        hud->landing()->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        const QPoint over_sort = hud->contacts().sort_button->mapTo(s.root(), hud->contacts().sort_button->rect().center());
        QWidget* hit = s.root()->childAt(over_sort);
        QVERIFY(!hit || !hud->shell().hud_layer->isAncestorOf(hit));
        hud->landing()->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        // Nor does the keyboard's Tab walk into it.
        for (QWidget* w : hud->shell().hud_layer->findChildren<QWidget*>())
            if (w->isVisibleTo(hud->shell().hud_layer) && w->isEnabled())
                QVERIFY2(!(w->focusPolicy() & Qt::TabFocus), qPrintable(w->objectName() + " " + w->metaObject()->className()));

        s.enter_game();
        QVERIFY(!hud->shell().hud_layer->blocked());
        const QPoint at_sort = hud->contacts().sort_button->mapTo(s.root(), hud->contacts().sort_button->rect().center());
        QCOMPARE(s.root()->childAt(at_sort), hud->contacts().sort_button);
        // A press on the layer where no widget stands goes on to the map.
        QWidget* map = s.root()->map()->view()->widget();
        struct Presses : QObject {
            int n = 0;
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::MouseButtonPress) ++n;
                return false;
            }
        } presses;
        map->installEventFilter(&presses);
        QTest::mouseClick(hud->shell().hud_layer, Qt::LeftButton, {}, QPoint(s.root()->width() / 2, s.root()->height() / 2));
        QCOMPARE(presses.n, 1);
        QTest::mouseClick(hud->contacts().sort_button, Qt::LeftButton);
        QCOMPARE(presses.n, 1);
        // Back on the login screen the HUD is off again.
        s.root()->session()->landing().show();
        QVERIFY(hud->shell().hud_layer->blocked());
    }

    void a_scene_reload_starts_the_hud_afresh()
    {
        HudScene s;
        s.enter_game();
        QVERIFY(s.hud()->top().top_bar->isVisible());
        QCOMPARE(Kit::shell_top, Kit::TOP_BAR_H);
        QPointer<QWidget> old_layer = s.hud()->shell().hud_layer;
        s.scene->reload();
        s.settle(5);
        QVERIFY(!old_layer);
        Hud* hud = s.hud();
        QVERIFY(hud && hud->shell().hud_layer);
        QVERIFY(hud->landing()->isVisible());
        QVERIFY(hud->shell().hud_layer->blocked());
        QVERIFY(!hud->top().top_bar->isVisible());
        QCOMPARE(Kit::shell_top, 0.0);
    }

    void the_contact_sort_cycles_back_to_lock()
    {
        HudScene s;
        s.enter_game();
        Hud* hud = s.hud();
        QStringList seen;
        for (int i = 0; i < 3; ++i) {
            QTest::mouseClick(hud->contacts().sort_button, Qt::LeftButton);
            seen << hud->contacts().sort_button->text();
        }
        QCOMPARE(seen, (QStringList{"By hull", "By name", "By lock"}));
        QCOMPARE(hud->contacts().contact_sort, QStringLiteral("lock"));
        // The button stays at the right end of the head line.
        const QRectF col = hud->rects()["contact_col"];
        QCOMPARE(hud->contacts().sort_button->geometry().right() + 1, int(col.right() - 10));
    }

    void a_phone_switch_replaces_every_pin_in_one_pass()
    {
        HudScene s;
        s.enter_game();
        Hud* hud = s.hud();
        QVERIFY(!hud->rects().phone);
        const int before = hud->layouts();
        s.root()->camera->zoom = QPointF(1.0, 1.0);
        Platform::set_user_args(QStringList{QStringLiteral("--view=800x480")});
        s.window.resize(800, 480);
        QCoreApplication::sendPostedEvents();
        s.frame();
        QVERIFY(hud->rects().phone);
        QVERIFY(hud->layouts() > before);
        const Kit::Rects r = Kit::layout();
        // The fleet list takes its box, less the new-wing footer's room above the hold box.
        const QRect list = hud->strips().fleet_scroll->geometry();
        const QRect box = r["fleet_box"].toRect();
        QWidget* foot = hud->strips().wing_foot;
        if (foot && !foot->isHidden()) {
            QCOMPARE(QRect(list.topLeft(), QSize(list.width(), 1)), QRect(box.topLeft(), QSize(box.width(), 1)));
            QVERIFY(list.bottom() <= box.bottom() && list.bottom() < foot->geometry().top());
            QVERIFY(!foot->geometry().intersects(r["hold"].toRect()));
        } else {
            QCOMPARE(list, box);
        }
        QCOMPARE(hud->contacts().npc_scroll->geometry(), r["contact_box"].toRect());
        const QRectF c = r["contact_col"];
        QCOMPARE(hud->shell().nav_row->geometry(), QRectF(c.x(), c.y(), c.width(), 50).toRect());
        // On a phone the columns become drawers behind their tabs; the top bar is gone.
        QVERIFY(hud->shell().drawer_tabs.value("fleet_col")->isVisible());
        QVERIFY(!hud->shell().drawers.value("fleet_col")->isVisible());
        QVERIFY(!hud->top().top_bar->isVisible());
        // The camera's zoom took its phone form, and goes back on a desktop.
        QVERIFY(s.root()->camera_phone);
        const double phone_zoom = s.root()->camera->zoom.x();
        QVERIFY(phone_zoom > 1.0);
        QCOMPARE(s.root()->camera->zoom.y(), phone_zoom);
        Platform::set_user_args(QStringList{});
        s.window.resize(1280, 720);
        QCoreApplication::sendPostedEvents();
        QVERIFY(!hud->rects().phone);
        QCOMPARE(s.root()->camera->zoom.x(), 1.0);
    }

    // The layout pass gives the tree the sizes of the view it decides on: tap-sized controls
    // and phone text on a phone view, their own sizes again back on a desktop.
    void the_window_size_switches_the_tree_to_phone_sizes()
    {
        HudScene s;
        s.enter_game();
        Hud* hud = s.hud();
        QWidget* sort = hud->contacts().sort_button;
        QVERIFY(sort);
        const QSize desktop_min = sort->minimumSize();
        QVERIFY(desktop_min.width() < 44 || desktop_min.height() < 44);
        QVERIFY(!Kit::phone_sizes());
        Platform::set_user_args(QStringList{QStringLiteral("--view=800x480")});
        s.window.resize(800, 480);
        QCoreApplication::sendPostedEvents();
        s.frame();
        QVERIFY(hud->rects().phone);
        QVERIFY(Kit::phone_sizes());
        QVERIFY(sort->minimumWidth() >= 44 && sort->minimumHeight() >= 44);
        // A control that enters the tree on the phone view gets its tap size by the next frame.
        auto* late = new QPushButton(QStringLiteral("Late"), hud->shell().hud_layer);
        late->setMinimumSize(30, 20);
        s.frame();
        QCOMPARE(late->minimumSize(), QSize(44, 44));
        Platform::set_user_args(QStringList{});
        s.window.resize(1280, 720);
        QCoreApplication::sendPostedEvents();
        s.frame();
        QVERIFY(!hud->rects().phone);
        QVERIFY(!Kit::phone_sizes());
        QCOMPARE(sort->minimumSize(), desktop_min);
        QCOMPARE(late->minimumSize(), QSize(30, 20));
    }

    void the_fleet_drawer_variant_needs_its_room_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("moved");
        // dock_room ends 8 px from the right; the fleet column ends at 286, the room starts at 294.
        QTest::newRow("420 px of room") << 722 << true;
        QTest::newRow("419 px of room") << 721 << false;
    }
    void the_fleet_drawer_variant_needs_its_room()
    {
        QFETCH(int, width);
        QFETCH(bool, moved);
        Platform::set_user_args(QStringList{QStringLiteral("--view=%1x400").arg(width)});
        HudScene s(QSize(width, 400));
        s.enter_game();
        Hud* hud = s.hud();
        QVERIFY(hud->rects().phone);
        const QRectF plain = hud->rects()["dock_room"];
        hud->_open_drawer("fleet_col");
        QCOMPARE(hud->drawer_open(), QStringLiteral("fleet_col"));
        const QRectF variant = hud->rects()["dock_room"];
        const double left = hud->rects()["fleet_col"].right() + Kit::EDGE;
        QCOMPARE(variant.right(), plain.right());
        QCOMPARE(variant.left(), moved ? left : plain.left());
        // The capsule band beside the drawer: 360 px of room.
        QCOMPARE(hud->_drawer_band(QRectF(60, 8, left + 360 - 60, 40)).left(), left);
        QCOMPARE(hud->_drawer_band(QRectF(60, 8, left + 359 - 60, 40)).left(), 60.0);
        hud->_open_drawer(QString());
        QCOMPARE(hud->rects()["dock_room"], plain);
        QCOMPARE(hud->_drawer_band(QRectF(60, 8, left + 360 - 60, 40)).left(), 60.0);
    }

    // A phone's fight: the Titan panel in its compact form (its full form back on a desktop);
    // the dock tray beside an open fleet drawer, not under its hold box, as soon as it opens.
    void a_phone_fight_makes_room_for_the_dock_and_the_titan_panel()
    {
        Platform::set_user_args(QStringList{QStringLiteral("--view=800x480")});
        auto reset = qScopeGuard([] { Platform::set_user_args(QStringList{}); });
        HudScene s(QSize(800, 480));
        s.enter_game();
        Hud* hud = s.hud();
        for (int i = 0; i < 4; ++i) s.frame();
        QVERIFY(hud->rects().phone);
        TitanPanel* titan = hud->caps().titan_hud;
        QVERIFY(titan && titan->isVisible());
        QVERIFY(titan->compact());
        const int compact_h = titan->height();
        DockBar* bar = hud->dock_bar();
        QVERIFY(bar && bar->tray() && bar->tray()->isVisible());
        QWidget* tab = hud->shell().drawer_tabs.value("fleet_col");
        click_at(&s.window, centre_in(tab, &s.window));
        QCOMPARE(hud->drawer_open(), QStringLiteral("fleet_col"));
        QVERIFY(bar->tray()->geometry().left() > hud->rects()["fleet_col"].right());
        click_at(&s.window, centre_in(tab, &s.window));
        QCOMPARE(hud->drawer_open(), QString());
        Platform::set_user_args(QStringList{});
        s.window.resize(1280, 720);
        QCoreApplication::sendPostedEvents();
        for (int i = 0; i < 4; ++i) s.frame();
        QVERIFY(!hud->rects().phone);
        QVERIFY(!titan->compact());
        QVERIFY(titan->height() > compact_h);
    }

    void one_drawer_at_a_time_and_the_scrim_closes_it()
    {
        Platform::set_user_args(QStringList{QStringLiteral("--view=800x480")});
        HudScene s(QSize(800, 480));
        s.enter_game();
        Hud* hud = s.hud();
        QWidget* fleet = hud->shell().drawers.value("fleet_col");
        QWidget* contact = hud->shell().drawers.value("contact_col");
        QTest::mouseClick(hud->shell().drawer_tabs.value("fleet_col"), Qt::LeftButton);
        QCOMPARE(hud->drawer_open(), QStringLiteral("fleet_col"));
        QVERIFY(fleet->isVisible() && !contact->isVisible());
        QVERIFY(hud->shell().drawer_scrim->isVisible());
        QVERIFY(hud->shell().drawer_tabs.value("fleet_col")->isChecked());
        QTest::mouseClick(hud->shell().drawer_tabs.value("contact_col"), Qt::LeftButton);
        QCOMPARE(hud->drawer_open(), QStringLiteral("contact_col"));
        QVERIFY(!fleet->isVisible() && contact->isVisible());
        QVERIFY(!hud->shell().drawer_tabs.value("fleet_col")->isChecked());
        // The open drawer's tab closes it; a press on the scrim does too.
        QTest::mouseClick(hud->shell().drawer_tabs.value("contact_col"), Qt::LeftButton);
        QCOMPARE(hud->drawer_open(), QString());
        QVERIFY(!hud->shell().drawer_scrim->isVisible());
        hud->_open_drawer("fleet_col");
        QTest::mousePress(hud->shell().drawer_scrim, Qt::LeftButton, {}, QPoint(700, 300));
        QCOMPARE(hud->drawer_open(), QString());
        QVERIFY(!fleet->isVisible() && !contact->isVisible());
    }

    void drawers_open_nowhere_on_a_desktop()
    {
        HudScene s;
        s.enter_game();
        Hud* hud = s.hud();
        hud->_open_drawer("fleet_col");
        QCOMPARE(hud->drawer_open(), QString());
        QVERIFY(hud->shell().drawers.value("fleet_col")->isVisible());
        QVERIFY(hud->shell().drawers.value("contact_col")->isVisible());
        QVERIFY(!hud->shell().drawer_tabs.value("fleet_col")->isVisible());
    }

    // A desktop window too narrow for both columns beside the centre shows them as drawers
    // behind their tabs; a wide window shows them as columns again.
    void a_cramped_desktop_keeps_its_columns_in_drawers()
    {
        HudScene s(QSize(800, 600));
        s.enter_game();
        Hud* hud = s.hud();
        QVERIFY(!hud->rects().phone);
        QVERIFY(hud->rects().cramped);
        QWidget* tab = hud->shell().drawer_tabs.value("fleet_col");
        QVERIFY(tab->isVisible());
        QVERIFY(!hud->shell().drawers.value("fleet_col")->isVisible());
        click_at(&s.window, centre_in(tab, &s.window));
        QCOMPARE(hud->drawer_open(), QStringLiteral("fleet_col"));
        QVERIFY(hud->shell().drawers.value("fleet_col")->isVisible());
        s.window.resize(1280, 720);
        QCoreApplication::sendPostedEvents();
        s.frame();
        QVERIFY(!hud->rects().cramped);
        QCOMPARE(hud->drawer_open(), QString());
        QVERIFY(!tab->isVisible());
        QVERIFY(hud->shell().drawers.value("fleet_col")->isVisible());
        QVERIFY(hud->shell().drawers.value("contact_col")->isVisible());
    }

    void the_top_bar_syncs_at_most_every_200_ms()
    {
        HudScene s;
        s.enter_game();
        Hud* hud = s.hud();
        QVERIFY(hud->top().top_bar->isVisible());
        qint64 now = 1000000;
        hud->top().now_ms = [&now] { return now; };
        hud->_sync_top_bar(true);
        auto* scrip = hud->top().top_bar->wallet_label("scrip");
        QCOMPARE(scrip->text(), QStringLiteral("48,250"));
        s.root()->snap.insert("scrip", 1234567);
        now += 150;
        hud->_sync_top_bar();
        QCOMPARE(scrip->text(), QStringLiteral("48,250"));
        hud->_sync_top_bar(true);
        QCOMPARE(scrip->text(), QStringLiteral("1,234,567"));
        s.root()->snap.insert("scrip", 5);
        now += 199;
        hud->_sync_top_bar();
        QCOMPARE(scrip->text(), QStringLiteral("1,234,567"));
        now += 1;
        hud->_sync_top_bar();
        QCOMPARE(scrip->text(), QStringLiteral("5"));
        // The place, the region's tier and the wallet come from the snapshot.
        QCOMPARE(hud->top().top_bar->name_label()->text(), QStringLiteral("Ashfall Reach"));
        QCOMPARE(hud->top().top_bar->cell_label()->text(), QStringLiteral("12·09"));
        QCOMPARE(hud->top().top_bar->wallet_label("renown")->text(), QStringLiteral("14.2k"));
    }

    void the_sheet_scrim_fades_with_the_frame_loop()
    {
        Kit::set_reduce_motion(false);
        HudScene s;
        Kit::set_reduce_motion(false);
        s.enter_game();
        Hud* hud = s.hud();
        QVERIFY(!hud->shell().sheet_scrim->isVisible());
        s.screens->front = QStringLiteral("market");
        s.frame(0.06);
        QVERIFY(hud->shell().sheet_scrim->isVisible());
        s.frame(0.06);
        QVERIFY(hud->scrim_opacity() > 0.3 && hud->scrim_opacity() < 1.0);
        s.frame(0.07);
        QCOMPARE(hud->scrim_opacity(), 1.0);
        // The nav row's pressed look follows what is in front, without a press.
        QVERIFY(hud->shell().hud_layer->findChild<TipButton*>("Market")->isChecked());
        s.screens->front.clear();
        s.frame(0.1);
        QVERIFY(hud->shell().sheet_scrim->isVisible());
        s.frame(0.1);
        QCOMPARE(hud->scrim_opacity(), 0.0);
        QVERIFY(!hud->shell().sheet_scrim->isVisible());
        QVERIFY(!hud->shell().hud_layer->findChild<TipButton*>("Market")->isChecked());
        // With reduced motion it shows and hides at once.
        Kit::set_reduce_motion(true);
        s.screens->front = QStringLiteral("market");
        s.frame(0.001);
        QCOMPARE(hud->scrim_opacity(), 1.0);
        s.screens->front.clear();
        s.frame(0.001);
        QVERIFY(!hud->shell().sheet_scrim->isVisible());
    }

    void a_nav_item_in_front_closes_its_screen()
    {
        HudScene s;
        s.enter_game();
        Hud* hud = s.hud();
        auto* fitting = hud->shell().hud_layer->findChild<TipButton*>("Fitting");
        QTest::mouseClick(fitting, Qt::LeftButton);
        QCOMPARE(s.screens->opened, QStringList{"fitting {\"toggle\":true}"});
        QVERIFY(!fitting->isChecked());  // a press alone never flips it
        s.screens->front = QStringLiteral("fitting");
        s.frame();
        QVERIFY(fitting->isChecked());
        QTest::mouseClick(fitting, Qt::LeftButton);
        QCOMPARE(s.screens->closed, 1);
        QCOMPARE(s.screens->opened.size(), 1);
    }

    void the_chat_pill_texts()
    {
        QCOMPARE(Hud::chat_pill_text(0), QString());
        QCOMPARE(Hud::chat_pill_text(4), QStringLiteral("4"));
        QVERIFY(Hud::chat_pill_tip(4).endsWith(QStringLiteral("Global channels. 4 unread. (Enter)")));
        QVERIFY(Hud::chat_pill_tip(0).endsWith(QStringLiteral("Global channels. (Enter)")));
        // The top bar reads the pill's count.
        HudScene s;
        s.enter_game();
        Hud* hud = s.hud();
        hud->wire("chat_dock", "unread_changed", Dict{{"count", 3}});
        hud->_sync_top_bar(true);
        QCOMPARE(hud->top().top_bar->chat_button()->text(), QStringLiteral("Chat 3"));
    }

    void the_chat_dock_follows_the_shell()
    {
        HudScene s;
        s.enter_game();
        Hud* hud = s.hud();
        s.chat->asked.clear();
        // The pill (and the top bar's Chat button) opens the dock unfocused; a second press closes it.
        QTest::mouseClick(hud->top().top_bar->chat_button(), Qt::LeftButton);
        hud->_chat_pill_pressed();
        QCOMPARE(s.chat->asked, (QStringList{"open focus=0", "hide"}));
        s.chat->asked.clear();
        // Low under an open centre screen, written once; outside the phone layout no room is set.
        s.screens->front = QStringLiteral("market");
        s.settle(5);
        s.screens->front.clear();
        s.settle(5);
        QCOMPARE(s.chat->asked, (QStringList{"low=1", "low=0"}));
        QVERIFY(s.chat->room.isEmpty());
        // On a phone the dock's room is the view.
        s.chat->asked.clear();
        Platform::set_user_args(QStringList{QStringLiteral("--view=800x480")});
        s.window.resize(800, 480);
        QCoreApplication::sendPostedEvents();
        s.settle(5);
        QCOMPARE(s.chat->asked, QStringList{"room 800x480"});
        QCOMPARE(s.chat->room, QRectF(0, 0, 800, 480));
    }

    void the_chat_room_on_a_phone_data()
    {
        QTest::addColumn<bool>("strip");
        QTest::addColumn<bool>("seated");
        QTest::addColumn<bool>("bar");
        QTest::addColumn<QRectF>("room");
        QTest::newRow("nothing in the way") << false << false << false << QRectF(0, 0, 800, 480);
        QTest::newRow("the strip cuts the left") << true << false << false << QRectF(68, 0, 732, 480);
        QTest::newRow("a seated strip does not") << true << true << false << QRectF(0, 0, 800, 480);
        QTest::newRow("the command bar cuts the foot") << false << false << true << QRectF(0, 0, 800, 392);
        QTest::newRow("both") << true << false << true << QRectF(68, 0, 732, 392);
    }

    void the_chat_room_on_a_phone()
    {
        QFETCH(bool, strip);
        QFETCH(bool, seated);
        QFETCH(bool, bar);
        Platform::set_user_args(QStringList{QStringLiteral("--view=800x480")});
        HudScene s(QSize(800, 480));
        s.enter_game();
        Hud* hud = s.hud();
        QWidget touch(hud->shell().hud_layer), command(hud->shell().hud_layer);
        touch.setGeometry(0, 100, 60, 200);
        touch.setVisible(strip);
        command.setGeometry(200, 400, 400, 60);
        hud->shell().touch_strip = &touch;
        hud->shell().touch_strip_default = !seated;
        // Shown for good: an order keeps it wanted, and the fade is instant here.
        hud->strips().command_bar = &command;
        hud->shell().pointer_at = [] { return std::optional<QPointF>(); };
        hud->strips().command_left = bar ? 60.0 : 0.0;
        s.settle(2);
        QCOMPARE(command.isVisible(), bar);
        QTEST(s.chat->room, "room");
        // Unchanged frames write nothing.
        s.chat->asked.clear();
        s.settle(3);
        QVERIFY(s.chat->asked.isEmpty());
        hud->strips().command_bar = nullptr;
        hud->shell().touch_strip = nullptr;
    }

    void the_chat_dock_and_the_more_chip_data()
    {
        QTest::addColumn<QString>("signal");   // which one opened last
        QTest::addColumn<bool>("phone");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<bool>("chat_open");
        QTest::addColumn<bool>("more_open");
        QTest::newRow("chat last: More folds") << "chat_dock.visibility_changed" << true << true << true << false;
        QTest::newRow("More last: chat closes") << "command_bar.more_toggled" << true << true << false << true;
        QTest::newRow("a full command bar keeps both") << "command_bar.more_toggled" << true << false << true << true;
        QTest::newRow("a desktop keeps both") << "chat_dock.visibility_changed" << false << true << true << true;
    }

    void the_chat_dock_and_the_more_chip()
    {
        struct Command : HudCommand {
            bool small = true, more = true;
            bool compact() const override { return small; }
            bool more_pressed() const override { return more; }
            void set_more(bool on) override { more = on; }
        };
        QFETCH(QString, signal);
        QFETCH(bool, phone);
        QFETCH(bool, compact);
        if (phone) Platform::set_user_args(QStringList{QStringLiteral("--view=800x480")});
        HudScene s(phone ? QSize(800, 480) : QSize(1280, 720));
        s.enter_game();
        Hud* hud = s.hud();
        auto cmd = std::make_unique<Command>();
        Command* c = cmd.get();
        c->small = compact;
        hud->strips().command = std::move(cmd);
        s.chat->open = true;
        const QStringList parts = signal.split('.');
        hud->wire(parts[0], parts[1]);
        QTEST(s.chat->open, "chat_open");
        QTEST(c->more, "more_open");
    }

    void outside_text_stays_plain()
    {
        // The rich-text labels (the ping label, the fleet strip's coloured parts) escape what
        // they show.
        QCOMPARE(Hud::rich_line(QStringLiteral("<b>12</b> ms"), QColor(0, 255, 0)),
                 QStringLiteral("<span style=\"color:#00ff00\">&lt;b&gt;12&lt;/b&gt; ms</span>"));
        HudScene s;
        Dict snap = HudScene::world_snap();
        Dict region = snap.get_dict("region");
        region.insert("name", "<i>Ash</i>fall");
        snap.insert("region", region);
        s.enter_game();
        s.root()->snap = snap;
        Hud* hud = s.hud();
        hud->_sync_top_bar(true);
        QLabel* place = hud->top().top_bar->name_label();
        QCOMPARE(place->text(), QStringLiteral("<i>Ash</i>fall"));
        QCOMPARE(place->textFormat(), Qt::PlainText);
        for (TipLabel* l : hud->shell().hud_layer->findChildren<TipLabel*>())
            if (l != hud->top().ping_label && l != hud->strips().fleet_strip)
                QVERIFY2(l->textFormat() == Qt::PlainText, qPrintable(l->objectName()));
    }

    void the_near_count_data()
    {
        // Own ship at 12·09; 13·09 and 12·08 touch it, 14·09 is two cells out.
        QTest::addColumn<Dict>("blip");
        QTest::addColumn<Dict>("ship");
        QTest::addColumn<qint64>("near");
        const Dict ship{{"cell", engine::Array{12, 9}}, {"layer", "surface"}, {"in_space", true}};
        auto blip = [](const QString& relation, int x, int y, const QString& faction = "raiders") {
            Dict b{{"cell", engine::Array{x, y}}, {"faction", faction}};
            if (!relation.isEmpty()) b.insert("relation", relation);
            return b;
        };
        Dict deep = ship;
        deep.insert("layer", "deep");
        Dict docked = ship;
        docked.insert("in_space", false);
        QTest::newRow("hostile one out") << blip("hostile", 13, 9) << ship << qint64(1);
        QTest::newRow("no relation counts as npc") << blip("", 12, 8) << ship << qint64(1);
        QTest::newRow("kill on sight") << blip("kos", 12, 8) << ship << qint64(1);
        QTest::newRow("police left out") << blip("npc", 13, 9, "constabulary") << ship << qint64(0);
        QTest::newRow("friendly left out") << blip("friendly", 13, 9) << ship << qint64(0);
        QTest::newRow("same cell is not near") << blip("hostile", 12, 9) << ship << qint64(0);
        QTest::newRow("two cells out") << blip("hostile", 14, 9) << ship << qint64(0);
        QTest::newRow("ship on another layer") << blip("hostile", 13, 9) << deep << qint64(0);
        QTest::newRow("docked ship") << blip("hostile", 13, 9) << docked << qint64(0);
    }

    void the_near_count()
    {
        QFETCH(Dict, blip);
        QFETCH(Dict, ship);
        QFETCH(qint64, near);
        const Dict snap{{"layer", "surface"}, {"ships", engine::Array{ship}}, {"blips", engine::Array{blip}}};
        QCOMPARE(Hud::near_count(snap), near);
        // A second ship in the blip's own cell makes it a fight there, not a warning.
        const Dict sharing{{"layer", "surface"},
                           {"ships", engine::Array{ship, Dict{{"cell", blip.value("cell")}, {"layer", "surface"}}}},
                           {"blips", engine::Array{blip}}};
        QCOMPARE(Hud::near_count(sharing), qint64(0));
    }

    void the_top_bar_follows_the_snapshot_data()
    {
        QTest::addColumn<Dict>("change");
        QTest::addColumn<bool>("combat");
        QTest::addColumn<qint64>("threats");
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("filled");
        QTest::addColumn<QString>("risk");
        const engine::Array raid{Dict{{"faction", "raiders"}, {"left", 4}}};
        const engine::Array near_blip{Dict{{"relation", "hostile"}, {"faction", "raiders"}, {"cell", engine::Array{14, 9}}}};
        QTest::newRow("in space") << Dict{} << false << qint64(0) << "In space" << false << "";
        QTest::newRow("docked") << Dict{{"docked", true}} << false << qint64(0) << "Docked at Haven" << false << "";
        QTest::newRow("fight, none listed") << Dict{} << true << qint64(0) << "Under attack" << true << "";
        QTest::newRow("fight, two listed") << Dict{} << true << qint64(2) << "Under attack · 2 hostile" << true << "";
        QTest::newRow("near and a raid") << Dict{{"blips", near_blip}, {"incursions", raid}} << false << qint64(0)
                                         << "In space" << false << "! 1 near · 1 incursion";
    }

    void the_top_bar_follows_the_snapshot()
    {
        QFETCH(Dict, change);
        QFETCH(bool, combat);
        QFETCH(qint64, threats);
        HudScene s;
        s.enter_game();
        Hud* hud = s.hud();
        Dict snap = s.root()->snap;
        for (const auto& [key, value] : change) snap.insert(key, value);
        s.root()->snap = snap;
        if (combat) Q_EMIT s.root()->combat_changed(true);
        hud->top().threat_count = threats;
        s.frame();
        hud->_sync_top_bar(true);
        KitBoxLabel* state = hud->top().top_bar->chip("StateChip");
        QTEST(state->text(), "state");
        QTEST(state->property("hud_filled").toBool(), "filled");
        KitBoxLabel* risk = hud->top().top_bar->chip("RiskChip");
        QTEST(risk->isVisibleTo(hud->top().top_bar) ? risk->text() : QString(), "risk");
        if (!risk->text().isEmpty()) {
            QVERIFY(risk->toolTip().contains(QStringLiteral("Raider incursion, 4 ships.")));
            QVERIFY(risk->toolTip().contains(QStringLiteral("1 contact one sector out.")));
        }
        // The wallet's tooltip carries both amounts in full; the ping's is the online button's.
        QVERIFY(hud->top().top_bar->wallet_label("quanta")->toolTip().contains(QStringLiteral(" Quanta, ")));
        QCOMPARE(hud->top().top_bar->ping_label()->toolTip(), Hud::ping_tip(s.root()->latency_ms()));
    }

    void the_wallet_and_ping_tips()
    {
        QVERIFY(Hud::wallet_tip(12345, 1200).contains(QStringLiteral("12,345 Quanta, 1,200 Renown; Quanta pay")));
        QVERIFY(!Hud::ping_tip(-1).contains(QStringLiteral("Round trip")));
        QVERIFY(Hud::ping_tip(41.6).endsWith(QStringLiteral("\nRound trip to the server: 42 ms.")));
    }

    void the_place_and_the_notice_presses()
    {
        HudScene s;
        s.enter_game();
        Hud* hud = s.hud();
        // Without touch input hovering opens the capsule's detail; a press changes nothing.
        Q_EMIT hud->top().top_bar->place_pressed();
        QVERIFY(!hud->caps().cap_tap_open);
        s.root()->touch_built = true;
        Platform::set_user_args(QStringList{QStringLiteral("--view=800x480")});
        s.window.resize(800, 480);
        QCoreApplication::sendPostedEvents();
        s.settle(3);
        hud->_on_place_pressed();
        QVERIFY(hud->caps().cap_tap_open);
        hud->_on_place_pressed();
        QVERIFY(!hud->caps().cap_tap_open);
        // A notice press with no alert up dismisses every banner listed then, at once.
        hud->caps().banner_keys = QStringList{"storm:3", "wave:1"};
        Q_EMIT hud->top().top_bar->notice_pressed();
        QCOMPARE(hud->caps().banner_dismissed, (QSet<QString>{"storm:3", "wave:1"}));
        hud->caps().banner_keys = QStringList{"wave:2"};
        hud->sheets().alert_banner->show();
        QVERIFY(hud->alert_visible());
        Q_EMIT hud->top().top_bar->notice_pressed();
        QVERIFY(!hud->caps().banner_dismissed.contains("wave:2"));
    }

    void the_top_chrome_foot()
    {
        HudScene s;
        QCOMPARE(s.hud()->_cap_foot(), 0.0);  // no shell, no capsule
        s.enter_game();
        Hud* hud = s.hud();
        // The scripted world's news and warnings show the capsule under the top bar; with
        // nothing to carry it hides and the foot is the top bar's.
        QVERIFY(hud->caps().cap->isVisible());
        QCOMPARE(hud->_cap_foot(), double(hud->caps().cap->geometry().bottom() + 1));
        hud->shell().pointer_at = [] { return std::optional<QPointF>(); };
        for (const char* key : {"events", "incursion_warning", "titan", "online"}) s.root()->snap.erase(key);
        s.settle(30);  // past the hover's linger
        QVERIFY(!hud->caps().cap->isVisible());
        QCOMPARE(hud->_cap_foot(), double(Kit::TOP_BAR_H));
        QWidget capsule(hud->shell().hud_layer);
        capsule.setGeometry(400, 6, 300, 44);
        hud->caps().capsule = &capsule;
        capsule.show();
        QCOMPARE(hud->_cap_foot(), 50.0);
        capsule.hide();
        QCOMPARE(hud->_cap_foot(), double(Kit::TOP_BAR_H));
    }

    void the_command_bar_fade_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("shown");
        QTest::newRow("pointer far away") << "" << false;
        QTest::newRow("after an order") << "order" << true;
        QTest::newRow("order while docked") << "order docked" << false;
        QTest::newRow("order under a centre screen") << "order centre" << false;
        QTest::newRow("pointer just above the bar") << "pointer" << true;
        QTest::newRow("the tutorial points at it") << "hint" << true;
        QTest::newRow("an unknown step") << "hint other" << false;
        QTest::newRow("touch with a ship") << "touch" << true;
    }

    void the_command_bar_fade()
    {
        QFETCH(QString, setup);
        Kit::set_reduce_motion(false);
        HudScene s;
        Kit::set_reduce_motion(false);
        s.enter_game();
        Hud* hud = s.hud();
        QWidget bar(hud->shell().hud_layer);
        const QRectF command = hud->rects()["command"];
        bar.setGeometry(command.toRect());
        bar.hide();
        hud->strips().command_bar = &bar;
        hud->shell().pointer_at = [] { return std::optional<QPointF>(QPointF(5, 5)); };
        Dict snap = s.root()->snap;
        if (setup.contains("order")) hud->strips().command_left = ShellFade::KEEP_AFTER_ORDER;
        if (setup.contains("docked")) snap.insert("docked", true);
        if (setup.contains("centre")) s.screens->front = QStringLiteral("market");
        if (setup.contains("pointer")) {
            const QPointF at(command.center().x(), command.top() - 20);
            hud->shell().pointer_at = [at] { return std::optional<QPointF>(at); };
        }
        if (setup.contains("hint")) {
            snap.insert("qline", Dict{});
            hud->quests().qline_tracked = Dict{{"step", Dict{{"id", setup.contains("other") ? "core.side.1" : "core.basics.2"}}}};
        }
        if (setup.contains("touch")) s.root()->touch_built = true;
        s.root()->snap = snap;
        // A full fade in takes 1/6 s: half way after 1/12 s.
        s.frame(1.0 / 12.0);
        QFETCH(bool, shown);
        QCOMPARE(hud->command_opacity(), shown ? 0.5 : 0.0);
        s.frame(1.0 / 12.0);
        QCOMPARE(bar.isVisible(), shown);
        QCOMPARE(hud->command_opacity(), shown ? 1.0 : 0.0);
        hud->strips().command_bar = nullptr;
        Kit::set_reduce_motion(true);
    }

    void the_order_keep_runs_out()
    {
        HudScene s;
        s.enter_game();
        Hud* hud = s.hud();
        QWidget bar(hud->shell().hud_layer);
        bar.setGeometry(hud->rects()["command"].toRect());
        hud->strips().command_bar = &bar;
        hud->shell().pointer_at = [] { return std::optional<QPointF>(); };
        hud->strips().command_left = ShellFade::KEEP_AFTER_ORDER;
        s.frame(2.5);
        QVERIFY(bar.isVisible());
        QCOMPARE(hud->strips().command_left, 0.5);
        s.frame(0.6);
        QCOMPARE(hud->strips().command_left, 0.0);
        QVERIFY(!bar.isVisible());  // a still interface jumps
        hud->strips().command_bar = nullptr;
    }

    void relayout_follows_the_docked_flag_the_lift_and_presets()
    {
        HudScene s;
        s.enter_game();
        Hud* hud = s.hud();
        int layouts = hud->layouts();
        const QRectF dock = hud->rects()["dock_top"];
        hud->_set_dock_lifted(true);
        QCOMPARE(hud->layouts(), ++layouts);
        QVERIFY(hud->rects()["dock_top"] != dock);
        hud->_set_dock_lifted(true);  // no change, no pass
        QCOMPARE(hud->layouts(), layouts);
        hud->_set_docked_workspace(true);
        QCOMPARE(hud->layouts(), ++layouts);
        hud->_set_docked_workspace(true);
        QCOMPARE(hud->layouts(), layouts);
        // Presets ask twice in a frame; one pass runs at the end of it.
        hud->_layout_hud_later();
        hud->_layout_hud_later();
        QCOMPARE(hud->layouts(), layouts);
        s.frame();
        QCOMPARE(hud->layouts(), ++layouts);
        s.settle(3);
        QCOMPARE(hud->layouts(), layouts);
    }

    void the_hint_key_data()
    {
        QTest::addColumn<bool>("qline");
        QTest::addColumn<engine::Var>("step");
        QTest::addColumn<QString>("key");
        QTest::newRow("command bar") << true << engine::Var(Dict{{"id", "core.basics.2"}}) << "command_bar";
        QTest::newRow("dock twice") << true << engine::Var(Dict{{"id", "core.basics.6"}}) << "dock";
        QTest::newRow("fitting") << true << engine::Var(Dict{{"id", "core.basics.7"}}) << "fitting";
        QTest::newRow("no entry") << true << engine::Var(Dict{{"id", "core.basics.1"}}) << "";
        QTest::newRow("step not a dictionary") << true << engine::Var("core.basics.2") << "";
        QTest::newRow("no quest line") << false << engine::Var(Dict{{"id", "core.basics.2"}}) << "";
    }

    void the_hint_key()
    {
        QFETCH(bool, qline);
        QFETCH(engine::Var, step);
        HudScene s;
        s.enter_game();
        Hud* hud = s.hud();
        if (qline) s.root()->snap.insert("qline", Dict{});
        else s.root()->snap.erase("qline");
        hud->quests().qline_tracked = Dict{{"step", step}};
        QTEST(hud->_hint_key(), "key");
    }

    void an_idle_hud_frame_writes_nothing()
    {
        HudScene s;
        s.enter_game();
        Hud* hud = s.hud();
        s.settle(30);
        // The map's own redraw is left out: only what the HUD itself asks for counts. So is the
        // UTC clock, which writes its seconds once a second.
        s.root()->map()->view()->widget()->hide();
        hud->dock().corner->clock_utc->hide();
        s.settle(5);
        Activity activity;
        activity.watch_tree(hud->shell().hud_layer);
        const int layouts = hud->layouts();
        qint64 now = QDateTime::currentMSecsSinceEpoch() + 1000;
        hud->top().now_ms = [&now] { return now; };
        for (int i = 0; i < 10; ++i) {
            now += 250;  // the top bar's sync runs in these frames too
            s.frame();
        }
        QCOMPARE(activity.geometry, 0);
        QVERIFY2(activity.paints == 0, qPrintable(activity.painted.join(", ")));
        QCOMPARE(hud->layouts(), layouts);
        // A changed snapshot shows on the next top bar sync, and only what changed repaints.
        s.root()->snap.insert("scrip", 50000);
        now += 250;
        s.frame();
        QCOMPARE(hud->top().top_bar->wallet_label("scrip")->text(), QStringLiteral("50,000"));
    }
};

QTEST_MAIN(TstHudShell)
#include "tst_hud_shell.moc"
