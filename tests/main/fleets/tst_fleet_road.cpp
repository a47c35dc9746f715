// A newcomer in the scripted world, through the whole client against the scripted peer on
// 127.0.0.1: logs in, opens the fleets sheet, docks, renames a fleet, has a stow refused,
// moves a ship through the swap menu, restocks the fielded fleet through its review, then
// inspects an own ship and a scanned contact (from its card in the contacts column, whose
// peek offer stands).

#include "engine/frame_loop.h"
#include "engine/json.h"
#include "engine/settings.h"
#include "fleets/fleets_panel.h"
#include "fleets/ship_inspect.h"
#include "fleets/ship_tile.h"
#include "kit/kit.h"
#include "kit/kit_style.h"
#include "kit/platform.h"
#include "kit/review_box.h"
#include "kit/tip_button.h"
#include "kit/status_line.h"
#include "login/landing.h"
#include "login/login_card.h"
#include "main/fleets/fleet_hud.h"
#include "main/fleets/fleet_screens.h"
#include "main/hud/hud.h"
#include "main/session/kit_binding.h"
#include "main/root.h"
#include "main/scene_host.h"
#include "scripted_peer.h"
#include "kit/tip_card_host.h"
#include "tests/support/card_login.h"
#include "tests/support/click_at.h"
#include "tests/support/frame_pump.h"
#include "tests/support/peer_client.h"
#include "tests/support/test_user.h"
#include "workspace/workspace_peek_card.h"

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QScopeGuard>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

struct Client {
    ScriptedPeer peer;
    QMainWindow window;
    std::unique_ptr<SceneHost> scene;

    // tweak changes the scripted world's snapshot before the peer takes it.
    explicit Client(const std::function<void(Dict&)>& tweak = {})
    {
        auto& loop = engine::FrameLoop::instance();
        loop.reset();
        loop.set_manual(true);
        Dict world = scripted_world();
        // A scanned pilot in the active ship's sector, for its card, the inspect sheet and the peek.
        Dict snap = world.get_dict("snap");
        Array npcs = snap.get_array("npcs");
        npcs << Var(Dict{{"id", 5102}, {"name", "Vex Harrow"}, {"pilot", true}, {"relation", "hostile"},
                         {"faction", "raiders"}, {"class_id", 2}, {"detail", 2}, {"cell", Var(Array{Var(12), Var(9)})},
                         {"hull", 420}, {"hull_max", 600}, {"shield", 100}, {"shield_max", 240}, {"damage", "plasma"}});
        snap.insert("npcs", Var(npcs));
        if (tweak) tweak(snap);
        world.insert("snap", Var(snap));
        scene = start_client(peer, window, world);
    }
    ~Client()
    {
        scene.reset();
        engine::FrameLoop::instance().reset();
    }
    Root* root() const { return scene->root(); }
    Hud* hud() const { return dynamic_cast<Hud*>(root()->hooks.hud.get()); }
    bool pump(const std::function<bool()>& done, int frames = 600) { return pump_frames(done, frames); }
    bool log_in() { return log_in_by_card(*scene, hud() ? hud()->landing() : nullptr); }
};

QString fleet_name(Root* root, int at)
{
    const Var& rows = root->snap.get_dict("fleets").value("rows");
    return rows.is_array() && rows.array().size() > at ? rows.array()[at].get_text("name") : QString();
}

// The ids of a fleet row's ships in the snapshot.
QStringList fleet_ships(Root* root, int at)
{
    QStringList out;
    const Var& rows = root->snap.get_dict("fleets").value("rows");
    if (!rows.is_array() || rows.array().size() <= at) return out;
    for (const Var& s : rows.array()[at].get_array("ships")) out << s.get_text("id");
    return out;
}

}  // namespace

class TstFleetRoad : public QObject {
    Q_OBJECT
    TestUser user_;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(user_.point_client_here());
        Platform::set_user_args(QStringList());
        KitStyle::install();
        user_.open_settings(QStringLiteral("road_settings.cfg"));
    }
    void cleanupTestCase() { user_.close_settings(); }

    void a_newcomer_works_the_fleets()
    {
        Client c;
        QVERIFY(c.log_in());
        Root* root = c.root();
        Hud* hud = c.hud();
        QVERIFY(hud && hud->fleets && hud->fleets->screens());
        FleetScreens* screens = hud->fleets->screens();

        // The fleets sheet, from the registry.
        hud->screens().open(QStringLiteral("fleets"), {});
        QVERIFY(c.pump([&] { return screens->panel() && screens->panel()->isVisible(); }));
        FleetsPanel* panel = screens->panel();
        QVERIFY(c.pump([&] { return panel->findChild<QWidget*>("Fleet_1") != nullptr; }));
        StatusLine* line = panel->status_line();

        // Docked, the dock-gated controls come alive.
        QVERIFY(root->_send(Dict{{"op", "dock"}}));
        QVERIFY(c.pump([&] {
            auto* stow = panel->findChild<QAbstractButton*>("Stow");
            return stow && stow->isEnabled();
        }));

        // The fielded fleet renamed: the reply names that fleet, not another.
        panel->press_rename(0);
        auto* first = panel->findChild<QLineEdit*>("RenameField");
        QVERIFY(first);
        first->setText(QStringLiteral("Spearhead"));
        panel->press_rename(0);
        QVERIFY(c.pump([&] { return fleet_name(root, 0) == QStringLiteral("Spearhead"); }));
        QVERIFY(fleet_name(root, 1) != QStringLiteral("Spearhead"));
        QVERIFY(c.pump([&] { return line->text() == QStringLiteral("Fielded fleet renamed."); }));
        QVERIFY(c.pump([&] { return panel->findChild<QWidget*>("Fleet_1") != nullptr; }));

        // Rename the reserve fleet.
        panel->press_rename(1);
        auto* field = panel->findChild<QLineEdit*>("RenameField");
        QVERIFY(field);
        field->setText(QStringLiteral("Outriders"));
        panel->press_rename(1);
        QCOMPARE(line->text(), QStringLiteral("Rename sent; waiting for the server."));
        QVERIFY(c.pump([&] { return fleet_name(root, 1) == QStringLiteral("Outriders"); }));
        QVERIFY(c.pump([&] { return line->text() == QStringLiteral("Fleet renamed."); }));
        QVERIFY(c.pump([&] { return panel->findChild<QWidget*>("Fleet_1") != nullptr; }));

        // A refused stow comes back to the sheet as a warning and ends the wait.
        c.peer.set_reply(QStringLiteral("fleets_stow"),
                         {Dict{{"type", "error"}, {"op", "fleets_stow"}, {"error", "Kestrel is not berthed."}}});
        panel->findChild<QWidget*>("Fleet_0")->findChild<QWidget*>("Ship_1")->findChild<QAbstractButton*>("Stow")->click();
        QCOMPARE(line->text(), QStringLiteral("Stow sent; waiting for the server."));
        QVERIFY(c.pump([&] { return line->text() == QStringLiteral("Kestrel is not berthed."); }));
        QCOMPARE(line->kind(), QStringLiteral("warn"));
        QVERIFY(!panel->waits().waiting());

        // Cinder (place 4 of the fielded fleet) to the reserve fleet, which holds Heron: the swap
        // menu opens, and "Move here" sends the move.
        auto cinder_move = [&]() -> QAbstractButton* {
            QWidget* main = panel->findChild<QWidget*>("Fleet_0");
            QWidget* row = main ? main->findChild<QWidget*>("Ship_4") : nullptr;
            if (!row) return nullptr;
            for (QAbstractButton* b : row->findChildren<QAbstractButton*>("MoveTo"))
                if (b->text() == QStringLiteral("To Outriders")) return b;
            return nullptr;
        };
        QVERIFY(c.pump([&] { return cinder_move() && cinder_move()->isEnabled(); }));
        cinder_move()->click();
        QMenu* menu = panel->swap_menu();
        QVERIFY(menu);
        QCOMPARE(menu->actions().size(), 2);
        menu->actions()[0]->trigger();
        menu->close();
        QVERIFY(c.pump([&] { return fleet_ships(root, 1).contains(QStringLiteral("104")); }));
        QVERIFY(c.pump([&] { return line->text() == QStringLiteral("Cinder moved to Reserve."); }));

        // Restock the fielded fleet through its review.
        QVERIFY(c.pump([&] {
            auto* b = panel->findChild<QAbstractButton*>("Restock");
            return b && b->isEnabled();
        }));
        panel->findChild<QAbstractButton*>("Restock")->click();
        QVERIFY(panel->review_box()->is_open());
        QCOMPARE(panel->review_box()->title_text(), QStringLiteral("Restock Vanguard"));
        panel->review_box()->primary_button()->click();
        QVERIFY(c.pump([&] { return !panel->findChild<QAbstractButton*>("Restock"); }));
        QVERIFY(c.pump([&] { return line->text() == QStringLiteral("Restocked 1 lost slot of Vanguard."); }));

        // Inspect an own ship.
        hud->screens().open(QStringLiteral("inspect"), Dict{{"ship", "101"}, {"own", true}});
        QVERIFY(c.pump([&] { return screens->inspect() && screens->inspect()->isVisible(); }));
        ShipInspect* sheet = screens->inspect();
        QCOMPARE(sheet->row_id(), QStringLiteral("101"));
        QVERIFY(sheet->own());
        QVERIFY(!panel->isVisible());
        auto* take = sheet->findChild<QAbstractButton*>("Take");
        QVERIFY(take && !take->isEnabled());  // Kestrel is the active ship

        // Undock so the contacts column shows, then inspect the scanned pilot from its card.
        sheet->close_sheet();
        QVERIFY(root->_send(Dict{{"op", "undock"}}));
        ShipTile* card = nullptr;
        QVERIFY(c.pump([&] {
            card = nullptr;
            for (ShipTile* t : c.window.findChildren<ShipTile*>())
                if (t->row_id() == QStringLiteral("5102") && t->isVisible()) card = t;
            return card != nullptr;
        }));
        QVERIFY(card->inspectable());
        QVERIFY(!WorkspacePeekCard::offered_token(card).isEmpty());
        const Dict subject = WorkspacePeekCard::offered_reader(card)(card, WorkspacePeekCard::offered_token(card));
        QCOMPARE(subject.get_text("name"), QStringLiteral("Vex Harrow"));
        QTest::mouseClick(card, Qt::RightButton, {}, QPoint(60, 20));
        QVERIFY(c.pump([&] { return sheet->isVisible() && sheet->row_id() == QStringLiteral("5102"); }));
        QVERIFY(!sheet->own());
        QVERIFY(sheet->findChild<QWidget*>("Pools"));
        QVERIFY(sheet->findChild<QAbstractButton*>("Attack"));
    }

    // In space, as a newcomer meets the sheet: a press on the dock-gated Stow says why and sends
    // nothing, Escape in a rename box cancels the rename (and leaves the sheet open), and a move
    // button shows a long fleet name whole while its row has room.
    void in_space_the_sheet_answers_every_press()
    {
        Client c([](Dict& snap) {
            Dict fleets = snap.get_dict("fleets");
            Array rows = fleets.get_array("rows");
            Dict reserve = rows[1].to_dict();
            reserve.insert("name", "Cinder Station");
            rows[1] = Var(reserve);
            fleets.insert("rows", Var(rows));
            snap.insert("fleets", Var(fleets));
        });
        QVERIFY(c.log_in());
        // No part of the sheet ever shows as a window of its own (which takes the focus away).
        struct StrayWindows : QObject {
            QMainWindow* main = nullptr;
            QStringList seen;
            bool eventFilter(QObject* o, QEvent* e) override
            {
                auto* w = o->isWidgetType() ? static_cast<QWidget*>(o) : nullptr;
                if (e->type() == QEvent::Show && w && w != main && w->isWindow() &&
                    (w->windowType() == Qt::Widget || w->windowType() == Qt::Window))
                    seen << w->objectName() + ":" + w->metaObject()->className();
                return false;
            }
        } stray;
        stray.main = &c.window;
        qApp->installEventFilter(&stray);
        auto drop_spy = qScopeGuard([&stray] { qApp->removeEventFilter(&stray); });
        Hud* hud = c.hud();
        // The new pilot's welcome card waits for a word: Later puts it away.
        c.pump([&c] {
            QWidget* later = c.window.findChild<QWidget*>("WelcomeLater");
            return later && later->isVisible();
        }, 120);
        if (QWidget* later = c.window.findChild<QWidget*>("WelcomeLater"); later && later->isVisible()) {
            click_at(&c.window, centre_in(later, &c.window));
            c.pump([] { return false; }, 20);
        }
        FleetScreens* screens = hud->fleets->screens();
        hud->screens().open(QStringLiteral("fleets"), {});
        QVERIFY(c.pump([&] { return screens->panel() && screens->panel()->findChild<QWidget*>("Fleet_1"); }));
        FleetsPanel* panel = screens->panel();
        c.pump([] { return false; }, 10);
        QWidget* kestrel = panel->findChild<QWidget*>("Fleet_0")->findChild<QWidget*>("Ship_1");

        auto* stow = kestrel->findChild<QAbstractButton*>("Stow");
        QVERIFY(stow && stow->isVisible() && !stow->isEnabled());
        if (QWidget* later = c.window.findChild<QWidget*>("WelcomeLater"); later && later->isVisible()) {
            click_at(&c.window, centre_in(later, &c.window));
            c.pump([] { return false; }, 20);
        }
        TipCardHost::hide_card();
        QCOMPARE(click_at(&c.window, centre_in(stow, &c.window)), static_cast<QWidget*>(stow));
        QCOMPARE(TipCardHost::shown_text(), QStringLiteral("Stow: needs the pilot docked at Haven"));
        TipCardHost::hide_card();

        // The move button to "Cinder Station" shows the whole name.
        QAbstractButton* to = nullptr;
        for (QAbstractButton* b : kestrel->findChildren<QAbstractButton*>("MoveTo"))
            if (b->text() == QStringLiteral("To Cinder Station")) to = b;
        QVERIFY(to);
        QCOMPARE(static_cast<KitButton*>(to)->shown_text(), QStringLiteral("To Cinder Station"));

        // Rename opens a box; Escape in it closes the box and renames nothing.
        QWidget* reserve = panel->findChild<QWidget*>("Fleet_1");
        auto* rename = reserve->findChild<QAbstractButton*>("Rename");
        QVERIFY(rename);
        c.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&c.window));
        click_at(&c.window, centre_in(rename, &c.window));
        QLineEdit* field = nullptr;
        const bool came = c.pump([&] {
            field = panel->findChild<QLineEdit*>("RenameField");
            return field && field->hasFocus();
        });
        QVERIFY(came);
        QTest::keyClicks(field, QStringLiteral("Outriders"));
        QTest::keyClick(field, Qt::Key_Escape);
        QVERIFY(c.pump([&] { return !panel->findChild<QLineEdit*>("RenameField"); }));
        QVERIFY(panel->isVisible());
        c.pump([] { return false; }, 30);
        QVERIFY(c.peer.requests(QStringLiteral("fleets_rename")).isEmpty());
        QVERIFY(c.peer.requests(QStringLiteral("fleets_stow")).isEmpty());
        QCOMPARE(fleet_name(c.root(), 1), QStringLiteral("Cinder Station"));
        QVERIFY(!panel->findChild<QWidget*>("Fleet_1")->findChild<QLineEdit*>());
        QVERIFY2(stray.seen.isEmpty(), qPrintable(stray.seen.join(u' ')));
    }
};

QTEST_MAIN(TstFleetRoad)
#include "tst_fleet_road.moc"
