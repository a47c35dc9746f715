// The HUD after a login to the scripted world: the shell on a large desktop and on a phone, the
// dock bar in its states, the entrance frame by frame, the status capsule, the Titan panel and
// the online list, the HUD following the world's replies, the welcome card, notices and menus,
// and the counters. Taken in the standard contrast only.

#include "tests/screens/screens_client.h"
#include "tests/screens/screen_check.h"

#include "hud/dock_bar.h"
#include "hud/hud_layer.h"
#include "hud/online_list.h"
#include "hud/status_capsule.h"
#include "hud/top_bar.h"
#include "hud/welcome_card.h"
#include "kit/kit.h"
#include "kit/platform.h"
#include "kit/tip_label.h"
#include "login/landing.h"
#include "login/login_card.h"
#include "main/hud/hud.h"
#include "main/root.h"
#include "tests/support/click_at.h"

#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>

using engine::Array;
using engine::Dict;
using engine::Var;

class ScreensHud : public ScreensCase {
    Q_OBJECT

public:
    ScreensHud() : ScreensCase("the HUD pictures are taken in the standard contrast") {}

private Q_SLOTS:
    // ---------------------------------------------------------------- the HUD

    // The HUD shell after a login to the scripted world, on a large desktop and on a phone.
    void hud_data()
    {
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QStringList>("named");
        QTest::newRow("desktop") << false << QSize(1920, 1080)
                                 << QStringList{"TopBar", "TopPlace", "TopCell", "TierChip", "StateChip", "TopScrip",
                                                "TopQuanta", "TopRenown", "TopShard", "TopPing", "TopSearch",
                                                "TopReport", "TopChat", "FleetColumn", "ContactColumn", "FleetHead",
                                                "FleetStrip", "FleetsButton", "ContactsHead", "SortButton", "Nav",
                                                "Fitting", "Industry", "Market", "Charter"};
        QTest::newRow("phone") << true << PHONE
                               << QStringList{"FleetTab", "ContactTab", "FleetDrawer", "FleetColumn", "FleetHead",
                                              "FleetStrip", "FleetsButton", "DrawerScrim"};
    }
    void hud()
    {
        QFETCH(bool, phone);
        QFETCH(QSize, size);
        QFETCH(QStringList, named);
        Client c(phone, {}, true, size, true);
        QVERIFY(log_in_world(c));
        Root* root = c.scene->root();
        Hud* hud = c.hud();
        QVERIFY(hud);
        // A latency reply has come back.
        QVERIFY(c.pump([&] { return root->latency_ms() >= 0; }, 900));
        c.settle(30);
        if (phone) {
            // The phone shows its columns as drawers: the picture has the fleet drawer open.
            hud->_open_drawer(QStringLiteral("fleet_col"), true);
            c.settle(40);
        }
        hud->_sync_top_bar(true);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(hud->rects().phone, phone);
        QCOMPARE(hud->top().top_bar->isVisible(), !phone);

        const QImage picture = c.window.grab().toImage();
        const QString name = QStringLiteral("hud_%1").arg(phone ? "phone" : "desktop");
        QVERIFY(save_still(picture, name));
        QCOMPARE(picture.size(), size);
        const QStringList faults = check_client(c, named, picture);
        QVERIFY2(faults.isEmpty(), qPrintable(joined(faults)));
    }

    // The HUD in smaller desktop windows: every part whole, in the view and clear of the others;
    // what has no room gives way whole.
    void hud_small_windows_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1194x672") << QSize(1194, 672);
        QTest::newRow("1024x600") << QSize(1024, 600);
        QTest::newRow("800x600") << QSize(800, 600);
    }
    void hud_small_windows()
    {
        QFETCH(QSize, size);
        Client c(false, {}, true, size, true);
        QVERIFY(log_in_world(c));
        Hud* hud = c.hud();
        QVERIFY(hud);
        c.settle(60);
        hud->_sync_top_bar(true);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(hud->rects().phone, false);
        const QImage picture = c.window.grab().toImage();
        QVERIFY(save_still(picture, QStringLiteral("hud_%1x%2").arg(size.width()).arg(size.height())));
        // Too narrow for both columns beside the centre, the columns wait in drawers.
        const bool drawers = hud->rects().cramped;
        QVERIFY(drawers == (size.width() < 1000));
        QStringList named{"TopBar", "TopPlace", "TopSearch", "TopReport", "TopChat", "PowersRow", "CapsuleDock"};
        named << (drawers ? QStringList{"FleetTab", "ContactTab"} : QStringList{"FleetColumn", "ContactColumn"});
        QStringList faults = check_client(c, named, picture);
        faults << check_apart(&c.window,
                              {"CapsuleDock", "CommandBar", "EventBanner", "Notice", "Nav", "FleetHead", "FleetsButton",
                               "ContactsHead", "SortButton", "MenuButton", "HelpButton", "JournalButton", "ReportButton",
                               "FleetTab", "ContactTab", "StatusCapsule", "ContactsEmpty", "SectorCard"},
                              {"TopBar", "PowersRow", "Nav"});
        // The dock bar stands in the centre between the columns, one row high.
        QWidget* tray = hud->dock_bar()->tray();
        const QRect at(tray->mapTo(&c.window, QPoint(0, 0)), tray->size());
        for (const char* column : {"FleetColumn", "ContactColumn"})
            if (QWidget* col = c.window.findChild<QWidget*>(column); col && col->isVisible()) {
                const QRect side(col->mapTo(&c.window, QPoint(0, 0)), col->size());
                if (side.intersects(at)) faults << QStringLiteral("the dock bar runs into %1").arg(column);
            }
        if (tray->height() > 2 * Kit::BAR_H) faults << QStringLiteral("the dock bar stands %1 px tall").arg(tray->height());
        QVERIFY2(faults.isEmpty(), qPrintable(joined(faults)));
    }

    // The calls row where the map has no clear place for it (a 1024x600 window in a Titan fight,
    // with a spool running and the goal chip up) gives way whole, and stands clear again, whole
    // in the window and taking a press, once the window grows.
    void calls_row_gives_way()
    {
        Client c(false, {}, true, QSize(1024, 600), true);
        QVERIFY(log_in_world(c));
        c.settle(60);
        QWidget* row = c.window.findChild<QWidget*>(QStringLiteral("CallRow"));
        QVERIFY(row);
        QVERIFY(!row->isVisible());
        c.window.resize(1194, 672);
        QVERIFY(c.pump([&] { return row->isVisible(); }, 120));
        c.settle(10);
        QCoreApplication::sendPostedEvents();
        const QRect at(row->mapTo(&c.window, QPoint(0, 0)), row->size());
        QVERIFY(c.window.rect().contains(at));
        QWidget* call = row->findChild<QWidget*>(QStringLiteral("CallButton"));
        QVERIFY(call);
        QCOMPARE(c.window.childAt(centre_in(call, &c.window)), call);
        const QImage picture = c.window.grab().toImage();
        const QStringList faults = check_client(c, {"CallRow"}, picture);
        QVERIFY2(faults.isEmpty(), qPrintable(joined(faults)));
        c.window.resize(1024, 600);
        QVERIFY(c.pump([&] { return !row->isVisible(); }, 120));
    }

    // ---------------------------------------------------------------- the dock bar

    // The dock bar after a login to the scripted world: in space, docked with a screen over the
    // station, in combat with its tray opened (the split) and in space with the tray opened.
    void dock_bar_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("phone");
        for (const char* state : {"space", "docked", "combat_split", "tray_open"})
            for (bool phone : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1_%2").arg(state, phone ? "phone" : "desktop")))
                    << QString::fromLatin1(state) << phone;
    }
    void dock_bar()
    {
        QFETCH(QString, state);
        QFETCH(bool, phone);
        const bool docked = state == QLatin1String("docked");
        Client c(phone, [docked](Dict& world) {
            if (!docked) return;
            // Cargo aboard, so that Deposit hold stands at rest once docked.
            Dict snap = world.get_dict("snap");
            snap.insert("hold", Dict{{"ore_ferrite", 24}, {"scrap_alloy", 14}});
            world.insert("snap", snap);
        }, true, QSize(), true);
        QVERIFY(log_in_world(c));
        Root* root = c.scene->root();
        Hud* hud = c.hud();
        QVERIFY(hud);
        c.settle(30);
        DockBar* bar = hud->dock_bar();
        QVERIFY(bar && bar->built());
        QStringList named{"CapsuleDock", "PowersRow"};
        if (docked) {
            // The picked ship sits on Haven's cell: Dock goes to the peer, whose answer docks.
            QVERIFY(bar->button("dock")->isEnabled());
            QTest::mouseClick(bar->button("dock"), Qt::LeftButton);
            QVERIFY(c.pump([&] { return root->snap.get_bool("docked"); }));
            QCOMPARE(c.peer.requests(QStringLiteral("dock")).size(), 1);
            c.settle(30);
            QVERIFY(!hud->dock().hangar->isHidden());
            // With a screen over the station the docked buttons stand where the hangar was.
            bar->tray()->show();
            bar->row()->show();
            named << "Service_undock" << "Service_deposit" << "Service_market";
        } else {
            named << "Power_reinforce" << "Power_harden";
        }
        if (state == QLatin1String("combat_split")) {
            Q_EMIT root->combat_changed(true);
            bar->toggle_pinned();
            QVERIFY(bar->split());
        }
        if (state == QLatin1String("tray_open")) {
            bar->toggle_pinned();
            named << "Power_burn" << "Power_jam";
        }
        c.settle(10);
        QCoreApplication::sendPostedEvents();
        const QImage picture = c.window.grab().toImage();
        QVERIFY(save(picture, QStringLiteral("dock_bar_%1_%2").arg(state, phone ? "phone" : "desktop")));
        QStringList faults = check_client(c, named, picture);
        // Every shown button lies inside the tray, and on a phone is a whole tap target.
        const QRect tray = bar->tray()->geometry();
        for (PowerButton* b : bar->row()->findChildren<PowerButton*>()) {
            if (b->isHidden()) continue;
            const QRect at(b->mapTo(bar->tray()->parentWidget(), QPoint(0, 0)), b->size());
            if (!tray.contains(at)) faults << b->objectName() + " lies outside the tray";
            if (phone && (b->width() < 44 || b->height() < 44)) faults << b->objectName() + QStringLiteral(" is under 44 px %1x%2 min %3x%4 sizes %5").arg(b->width()).arg(b->height()).arg(b->minimumWidth()).arg(b->minimumHeight()).arg(Kit::phone_sizes());
        }
        QVERIFY2(faults.isEmpty(), qPrintable(joined(faults)));
    }

    // The HUD's entrance after a login, frame by frame: the login screen fades as a picture and
    // the HUD's elements slide in by region.
    void hud_entrance()
    {
        Client c(false, {}, true, QSize(), true);
        Landing* landing = c.landing();
        QVERIFY(landing);
        QVERIFY(c.pump([&] { return landing->online(); }));
        landing->skip_entrance();
        open_card(c);
        c.landing()->pass_edit->setText(QStringLiteral("secret pw"));
        Kit::set_reduce_motion(false);
        Platform::set_headless_override(false);
        c.landing()->card()->primary_button()->click();
        Root* root = c.scene->root();
        const bool entered = c.pump([&] { return root->logged() && !landing->isVisible(); });
        QList<QImage> frames;
        for (int i = 0; entered && i < 8; ++i) {
            QCoreApplication::sendPostedEvents();
            frames << c.window.grab().toImage();
            c.settle(4);
        }
        Platform::set_headless_override(std::nullopt);
        QVERIFY(entered);
        for (int i = 0; i < frames.size(); ++i) {
            QVERIFY(save(frames[i], QStringLiteral("hud_entrance_%1").arg(i + 1, 2, 10, QLatin1Char('0'))));
            QVERIFY2(check_not_flat(frames[i]).isEmpty(), qPrintable(QString::number(i + 1)));
        }
        // The first frames move on from each other; by the last no picture stands in for the HUD.
        QVERIFY(frames[0] != frames[1]);
        QVERIFY(frames[1] != frames[2]);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(c.window.findChildren<QWidget*>(QStringLiteral("LoginGhost")).isEmpty());
        QVERIFY(c.window.findChildren<QWidget*>(QStringLiteral("VisualFade")).isEmpty());
    }

    // ---------------------------------------------------------------- the HUD's capsule, Titan and online list

    // The HUD over the scripted world with the status capsule open in full (the alert notice,
    // the banner row, the combat alert row and the news ticker), with the Titan fight panel,
    // and with the online popover open; on a desktop and on a phone.
    void hud_capsule_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QStringList>("named");
        const QStringList full{"StatusCapsule", "NoticeRow", "BannerRow", "EventBanner", "NewsTicker", "Full", "AlertRow",
                               "OnlineButton", "JournalButton"};
        const QStringList titan{"TitanPanel", "TitanTitle", "RingMeter", "HullMeter"};
        const QStringList online{"OnlinePopover", "Caption", "OnlineRow", "OnlineButton"};
        QTest::newRow("capsule_full_desktop") << "full" << false << full;
        QTest::newRow("capsule_full_phone") << "full" << true << full;
        QTest::newRow("titan_desktop") << "titan" << false << titan;
        QTest::newRow("titan_phone") << "titan" << true << titan;
        QTest::newRow("online_desktop") << "online" << false << online;
        QTest::newRow("online_phone") << "online" << true << online;
    }
    void hud_capsule()
    {
        QFETCH(QString, view);
        QFETCH(bool, phone);
        QFETCH(QStringList, named);
        Client c(phone, {}, true, phone ? PHONE : QSize(1600, 900), true);
        QVERIFY(log_in_world(c));
        Root* root = c.scene->root();
        Hud* hud = c.hud();
        QVERIFY(hud && hud->caps().cap);
        QVERIFY(c.pump([&] { return root->latency_ms() >= 0; }, 900));
        // The pointer rests over the capsule for the open card, away from it otherwise.
        const bool over = view != QLatin1String("titan");
        hud->shell().pointer_at = [hud, over]() -> std::optional<QPointF> {
            if (!over) return QPointF(-100, -100);
            return QRectF(hud->caps().cap->geometry()).center();
        };
        hud->top().pointer_down = [] { return false; };
        if (view == QLatin1String("full")) {
            hud->sheets().alert_text->setText(QStringLiteral("Hold moved to stash: 3 items"));
            hud->sheets().alert_banner->show();
            Q_EMIT root->combat_changed(true);
        }
        c.settle(40);
        if (view == QLatin1String("online")) {
            QVERIFY(hud->caps().online_button->isVisible());
            hud->caps().online_button->click();
            c.settle(10);
            QVERIFY(hud->caps().online_popup->isVisible());
            const QRect spot = hud->caps().online_popup->geometry();
            QVERIFY(spot.width() >= 150);
            QVERIFY(QRect(QPoint(0, 0), c.window.size()).adjusted(8, 8, -8, -8).contains(spot));
        }
        QCoreApplication::sendPostedEvents();
        const QImage picture = c.window.grab().toImage();
        const QString name = QStringLiteral("hud_%1").arg(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(save_still(picture, name));
        QStringList faults = check_client(c, named, picture);
        // The open popover stands over the parts it reaches (on a phone the loot prompt's top),
        // whole and opaque, as a popup does.
        if (view == QLatin1String("online"))
            faults << check_on_top(&c.window, QStringLiteral("OnlinePopover"), hud_parts()) << check_opaque(hud->caps().online_popup, 16);
        QVERIFY2(faults.isEmpty(), qPrintable(joined(faults)));
    }

    // ---------------------------------------------------------------- the HUD following the world

    // The HUD after the scripted world's replies to the named ops arrived: a long contact
    // column, a tracked threat grown into the threat card, a duel offer with a fireteam invite,
    // and the station card with the structures in the active ship's cell.
    void hud_follow_data()
    {
        QTest::addColumn<QStringList>("ops");
        QTest::addColumn<QStringList>("named");
        QTest::newRow("contact_column") << QStringList{"crowd"}
                                        << QStringList{"ContactList", "ThreatHead", "PoliceColumn", "FriendlyColumn",
                                                       "ContactCard"};
        QTest::newRow("threat_card") << QStringList{"crowd", "track"} << QStringList{"ContactList", "ThreatHead", "ContactCard"};
        QTest::newRow("duel_offer") << QStringList{"duel_offer"} << QStringList{"DuelStrip", "TeamStrip", "TeamLabel"};
        QTest::newRow("station_card") << QStringList{"at_station"} << QStringList{"FleetList", "StationCard"};
    }
    void hud_follow()
    {
        QFETCH(QStringList, ops);
        QFETCH(QStringList, named);
        const QSize size(1920, 1080);
        Client c(false, {}, true, size, true);
        QVERIFY(log_in_world(c));
        Root* root = c.scene->root();
        Hud* hud = c.hud();
        QVERIFY(hud);
        for (const QString& op : ops) {
            const int before = hud->refreshes;
            QVERIFY(root->_send(Dict{{"op", op}}));
            QVERIFY2(c.pump([&] { return hud->refreshes > before; }), qPrintable(op));
        }
        c.settle(30);
        hud->_sync_top_bar(true);
        QCoreApplication::sendPostedEvents();
        const QImage picture = c.window.grab().toImage();
        const QString name = QStringLiteral("hud_%1").arg(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(save_still(picture, name));
        const QStringList faults = check_client(c, named, picture);
        QVERIFY2(faults.isEmpty(), qPrintable(joined(faults)));
    }

    // ---------------------------------------------------------------- the HUD's screens share

    // After a login on the scripted world: the welcome card of a new pilot, a notice on the
    // banner, the game menu and a ship card's menu (popups are pictured on their own).
    void hud_screens_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<bool>("phone");
        for (const char* part : {"welcome", "notice", "game_menu", "card_menu"})
            for (bool phone : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1_%2").arg(part, phone ? "phone" : "desktop"))) << part << phone;
    }
    void hud_screens()
    {
        QFETCH(QString, part);
        QFETCH(bool, phone);
        const QSize size = phone ? QSize(800, 480) : QSize(1920, 1080);
        Client c(phone, {}, true, size, true);
        QVERIFY(log_in_world(c));
        Root* root = c.scene->root();
        Hud* hud = c.hud();
        QVERIFY(hud);
        c.settle(30);
        auto put = [&](const QString& key, const Var& value) {
            Dict snap = root->snap;
            snap.insert(key, value);
            root->snap = snap;
            hud->_refresh();
            c.settle(20);
        };
        const QString name = QStringLiteral("hud_%1_%2").arg(part, phone ? "phone" : "desktop");
        if (part == QLatin1String("welcome") || part == QLatin1String("notice")) {
            QStringList named;
            if (part == QLatin1String("welcome")) {
                put("qline", Dict{{"cats", Var(Array{Var(Dict{{"id", "core"}, {"done", 0}, {"total", 7}})})}});
                named = {"WelcomeCard", "WelcomeTitle", "WelcomeBody", "WelcomeLater", "WelcomeStart"};
                if (phone) named << "WelcomeScrim";
            } else {
                // Ids past the scripted world's own alerts.
                auto alerts = [](Array rows) { return Var(Dict{{"rows", Var(rows)}, {"seen", 101}}); };
                put("alerts", alerts({Var(Dict{{"id", 101}, {"kind", "info"}, {"text", "Welcome back."}})}));
                put("alerts", alerts({Var(Dict{{"id", 101}, {"kind", "info"}, {"text", "Welcome back."}}),
                                      Var(Dict{{"id", 102}, {"kind", "band"}, {"text", "Raiders were seen two sectors out."}})}));
                QVERIFY(hud->alert_visible());
                named = {"Notice"};
            }
            QCoreApplication::sendPostedEvents();
            const QImage picture = c.window.grab().toImage();
            QVERIFY(save(picture, name));
            const QStringList faults = check_client(c, named, picture);
            QVERIFY2(faults.isEmpty(), qPrintable(joined(faults)));
            return;
        }
        QMenu* menu = nullptr;
        if (part == QLatin1String("game_menu")) {
            hud->_open_game_menu();
            menu = hud->menus().menu_node;
        } else {
            // The menu opens where the player's right-click was: over the view.
            QCursor::setPos(c.window.mapToGlobal(QPoint(c.window.width() / 3, c.window.height() / 3)));
            hud->_on_card_menu(QStringLiteral("101"));
            menu = hud->sheets().card_menu;
        }
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        c.settle(10);
        // Inside the view, and every row readable.
        const QRect in_view(c.window.mapToGlobal(QPoint(0, 0)), c.window.size());
        QVERIFY2(in_view.contains(menu->geometry()), "the popup leaves the view");
        QVERIFY(menu->actions().size() >= 4);
        const QImage picture = menu->grab().toImage();
        QVERIFY(save(picture, name));
        QStringList faults = check_screen(menu, {}, picture);
        // A titled separator reads as a row of the menu: its title starts where a plain item's
        // text does, in a row with room around its text.
        const double scale = picture.width() / double(menu->width());
        auto ink_left = [&](const QRect& row) {
            for (int x = 0; x < row.width(); ++x)
                for (int y = row.top(); y <= row.bottom(); ++y)
                    if (picture.pixelColor(QPointF(x * scale, y * scale).toPoint()).lightness() > 90) return x;
            return -1;
        };
        QAction* plain = nullptr;
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && !a->isCheckable() && !plain) plain = a;
        for (QAction* a : menu->actions()) {
            if (!a->isSeparator() || a->text().isEmpty() || !plain) continue;
            const QRect title = menu->actionGeometry(a).adjusted(0, 1, 0, -1);
            const QRect item = menu->actionGeometry(plain).adjusted(0, 1, 0, -1);
            if (std::abs(ink_left(title) - ink_left(item)) > 3 || title.height() < menu->fontMetrics().height() + 6)
                faults << QStringLiteral("the title \"%1\" (%2 px tall, text at x %3) is not laid as the row \"%4\" (%5 px, x %6)")
                              .arg(a->text()).arg(title.height()).arg(ink_left(title)).arg(plain->text()).arg(item.height()).arg(ink_left(item));
        }
        QVERIFY2(faults.isEmpty(), qPrintable(joined(faults)));
        menu->hide();
    }

    // ---------------------------------------------------------------- HUD counters

    // The wreck chip with two wrecks where the fleet is, and the hint ring around the contact
    // list that the tracked tutorial step needs (the phone's contact drawer open).
    void hud_counters_data()
    {
        phone_rows();
    }
    void hud_counters()
    {
        QFETCH(bool, phone);
        Client c(phone, {}, true, phone ? QSize(800, 480) : QSize(1920, 1080), true);
        QVERIFY(log_in_world(c));
        Root* root = c.scene->root();
        Hud* hud = c.hud();
        QVERIFY(hud);
        // The wrecks window's count, as the loot family will give it.
        struct TwoWrecks : HudWrecks {
            qint64 wrecks_here(const Dict&) const override { return 2; }
        };
        hud->sheets().wrecks = std::make_unique<TwoWrecks>();
        Dict snap = root->snap;
        snap.insert("qline", Dict{{"cats", Var(Array())}});
        root->snap = snap;
        hud->_refresh();
        hud->quests().qline_tracked = Dict{{"step", Dict{{"id", "core.basics.4"}}}};
        if (phone) hud->_open_drawer(QStringLiteral("contact_col"), true);
        c.settle(20);
        QVERIFY(hud->contacts().wreck_chip->isVisible());
        QCOMPARE(hud->contacts().wreck_chip->text(), QStringLiteral("Wrecks 2"));
        QCOMPARE(hud->_hint_target(), static_cast<QWidget*>(hud->contacts().npc_scroll));
        QVERIFY(!hud->shell().hint_ring_drawn.isEmpty());
        const Shot shot = shoot(c, QStringLiteral("hud_counters_%1").arg(phone ? "phone" : "desktop"), {"WreckChip", "HintOverlay"});
        QVERIFY(shot.saved);
        const QStringList& faults = shot.faults;
        QVERIFY2(faults.isEmpty(), qPrintable(joined(faults)));
        const QImage& picture = shot.picture;
        // The ring is drawn: pearl pixels just outside the contact list's top edge.
        const QRectF list(QPointF(hud->shell().hud_layer->mapTo(&c.window, hud->contacts().npc_scroll->mapTo(hud->shell().hud_layer, QPoint(0, 0)))),
                          QSizeF(hud->contacts().npc_scroll->size()));
        const double scale = picture.width() / double(c.window.width());
        int lightest = 0;
        for (int dy = -7; dy <= -1; ++dy)
            lightest = std::max(lightest, picture.pixelColor(QPointF(list.center().x() * scale, (list.top() + dy) * scale).toPoint()).lightness());
        QVERIFY2(lightest > 140, qPrintable(QString::number(lightest)));  // the pulse dims it to 0.7 at least
    }

    // The scripted world's pilot has played no step of Core: the welcome card greets them right
    // after the login, with no help from the test.
    void world_welcome_data()
    {
        phone_rows();
    }
    void world_welcome()
    {
        QFETCH(bool, phone);
        auto script = [](Dict& world) {
            Dict snap = world.get_dict(QStringLiteral("snap"));
            snap.insert(QStringLiteral("qline"), fixture(QStringLiteral("world.json")).get_dict(QStringLiteral("snap")).value(QStringLiteral("qline")));
            world.insert(QStringLiteral("snap"), Var(snap));
        };
        Client c(phone, script, true, phone ? PHONE : QSize(1920, 1080), true);
        QVERIFY(log_in_world(c));
        Hud* hud = c.hud();
        QVERIFY(hud && hud->sheets().welcome);
        c.settle(30);
        QVERIFY(hud->sheets().welcome->panel()->isVisible());
        QVERIFY(hud->sheets().welcome->body()->text().contains(QStringLiteral("first 7 steps")));
        QStringList named{"WelcomeCard", "WelcomeTitle", "WelcomeBody", "WelcomeLater", "WelcomeStart"};
        if (phone) named << "WelcomeScrim";
        const Shot shot = shoot(c, QStringLiteral("hud_world_welcome_%1").arg(phone ? "phone" : "desktop"), named);
        QVERIFY(shot.saved);
        const QStringList& faults = shot.faults;
        QVERIFY2(faults.isEmpty(), qPrintable(joined(faults)));
    }
};

int main(int argc, char** argv) { return screens_main<ScreensHud>(argc, argv); }

#include "screens_hud.moc"
