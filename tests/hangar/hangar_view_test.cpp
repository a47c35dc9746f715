// The hangar screen as a player meets it: service cards pressed at their place (the Merchant
// at an Enclave), the capsule's arrows stepping through what the ship filter keeps, Deposit
// hold, the More menu with its travel entries (rebuilt only when they change), and the writes
// of the arrows only on a change.

#include "engine/frame_loop.h"
#include "hangar/hangar_dock.h"
#include "hangar/hangar_view.h"
#include "hangar/service_card.h"
#include "hud/power_button.h"
#include "kit/kit.h"
#include "kit/kit_list_filter.h"
#include "kit/kit_picker.h"
#include "kit/tip_button.h"
#include "tests/support/click_at.h"
#include "tests/support/menu_at.h"
#include "tests/support/test_user.h"

#include <QAction>
#include <QMenu>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

Array fleet(int flown)
{
    const QList<std::pair<int, const char*>> rows{{1, "humans"}, {2, "raiders"}, {1, "raiders"}, {2, "humans"}};
    Array out;
    for (int i = 0; i < rows.size(); ++i) {
        Dict d{{"id", 101 + i}, {"name", QStringLiteral("f%1").arg(i + 1)}, {"class_id", rows[i].first},
               {"faction", rows[i].second}};
        if (i == flown) d.insert("selected", true);
        out << Var(d);
    }
    return out;
}

Dict docked(int flown = 0)
{
    return Dict{{"docked", true},
                {"ships", fleet(flown)},
                {"scrip", 48250},
                {"hold", Dict{{"ferrite", 3}, {"scrap", 4}, {"items", Array{Dict(), Dict()}}}},
                {"enclave_routes", Dict{{"ready", true}, {"found", Array{Dict{{"faction", "raiders"}}}}}}};
}

struct Rig {
    QWidget window;
    HangarView* hangar = nullptr;
    QStringList asked;
    Rig()
    {
        window.resize(1280, 720);
        hangar = new HangarView(&window);
        hangar->setGeometry(0, 0, 1280, 720);
        hangar->service_asked = [this](const QString& k) { asked << "service " + k; };
        hangar->switch_ship_asked = [this](int step) { asked << QStringLiteral("switch %1").arg(step); };
        hangar->undock_asked = [this] { asked << "undock"; };
        hangar->open_fleet_asked = [this] { asked << "fleet"; };
        window.show();
        QCoreApplication::processEvents();
    }
    void sync(const Dict& snap)
    {
        hangar->sync(snap, HangarStatus::flown_ship(snap));
        engine::FrameLoop::instance().run_frame(1.0 / 60.0);
        QCoreApplication::processEvents();
    }
    void click(QWidget* w) { click_at(&window, centre_in(w, &window)); }
};

}  // namespace

class HangarViewTest : public QObject {
    Q_OBJECT
    TestUser user_;

private Q_SLOTS:
    void init()
    {
        user_.open_settings(QStringLiteral("corvan_settings.cfg"), true);
        engine::FrameLoop::instance().reset();
        engine::FrameLoop::instance().set_manual(true);
        Kit::set_reduce_motion(true);
    }
    void cleanup()
    {
        Kit::set_reduce_motion(false);
        user_.close_settings();
    }

    void cards_press_their_service_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<bool>("enclave");
        QTest::addColumn<QString>("asked");
        for (const char* key : {"fitting", "repair", "insurance", "market", "industry", "stash", "board"})
            QTest::newRow(key) << key << false << QStringLiteral("service %1").arg(key);
        QTest::newRow("industry at an enclave") << "industry" << true << "service merchant";
    }
    void cards_press_their_service()
    {
        QFETCH(QString, card);
        QFETCH(bool, enclave);
        QFETCH(QString, asked);
        Rig rig;
        Dict snap = docked();
        if (enclave) snap.insert("station", Dict{{"enclave", "raiders"}});
        rig.sync(snap);
        ServiceCard* c = rig.hangar->card(card);
        QVERIFY(c && c->isVisible() && c->isEnabled());
        rig.click(c);
        QCOMPARE(rig.asked, QStringList{asked});
        if (enclave) {
            QCOMPARE(c->title(), QStringLiteral("Merchant"));
            QVERIFY(c->toolTip().startsWith(Kit::tip("Merchant", "the faction's own merchant at this station.")));
        }
    }

    // A bare ship row: the cards show their titles alone and stay enabled.
    void a_bare_ship_row_leaves_titles_alone()
    {
        Rig rig;
        rig.hangar->sync(Dict{{"docked", true}}, Dict{{"id", 5}});
        for (const char* key : {"fitting", "repair", "insurance"}) {
            ServiceCard* c = rig.hangar->card(key);
            QVERIFY(c->line().isEmpty());
            QVERIFY(c->isEnabled());
            QVERIFY(!c->toolTip().contains(QLatin1Char('\n')));
        }
        rig.hangar->board_status = {"No contracts open.", ""};
        rig.hangar->sync(Dict{{"docked", true}}, Dict{{"id", 5}});
        QVERIFY(rig.hangar->card("board")->line().isEmpty());
    }

    // The arrows step through what the filter keeps; a press of a shut arrow asks nothing.
    void arrows_follow_the_filter()
    {
        Rig rig;
        rig.sync(docked(0));
        HangarDock* dock = rig.hangar->dock();
        QVERIFY(dock->next_button()->isEnabled());
        rig.click(dock->next_button());
        rig.click(dock->prev_button());
        QCOMPARE(rig.asked, (QStringList{"switch 1", "switch -1"}));
        // Frigates only, flying f1: both arrows step two rows to f3.
        dock->filter()->pick(QStringLiteral("1"));
        dock->refresh_arrows();
        rig.asked.clear();
        rig.click(dock->next_button());
        rig.click(dock->prev_button());
        QCOMPARE(rig.asked, (QStringList{"switch 2", "switch -2"}));
        QCOMPARE(rig.hangar->filtered_step(1), 2);
        // Raider frigates keep only the flown f3: both arrows shut with the filter's own words.
        rig.sync(docked(2));
        dock->filter()->pick(QStringLiteral("1"), QStringLiteral("raiders"));
        dock->refresh_arrows();
        QVERIFY(!dock->next_button()->isEnabled());
        QVERIFY(!dock->prev_button()->isEnabled());
        QVERIFY(dock->next_button()->toolTip().contains(dock->filter()->empty_text()));
        QVERIFY(!dock->next_button()->toolTip().contains(QStringLiteral("only one ship")));
        rig.asked.clear();
        rig.click(dock->next_button());
        QVERIFY(rig.asked.isEmpty());
        QCOMPARE(rig.hangar->filtered_step(1), 0);
    }

    // The arrows write their state and tooltips only when these change; the filter says what it
    // does and that the arrows follow it.
    void arrows_write_only_on_change()
    {
        Rig rig;
        rig.sync(docked(0));
        HangarDock* dock = rig.hangar->dock();
        const int writes = dock->arrow_writes();
        rig.sync(docked(0));
        rig.sync(docked(0));
        QCOMPARE(dock->arrow_writes(), writes);
        rig.sync(Dict{{"docked", true}, {"ships", Array{fleet(0)[0]}}});
        QCOMPARE(dock->arrow_writes(), writes + 2);
        QCOMPARE(dock->next_button()->toolTip(), Kit::tip("Next ship", "only one ship is in this fleet."));
        QCOMPARE(dock->filter()->toolTip(),
                 Kit::tip("Ship filter", "limits which ships the arrows and Tab step through."));
        rig.sync(docked(0));
        QVERIFY(dock->filter()->cat_pick->toolTip().contains(QStringLiteral("The ship arrows and Tab step only")));
    }

    void deposit_hold_counts_every_hold()
    {
        Rig rig;
        rig.sync(docked());
        PowerButton* deposit = rig.hangar->dock()->deposit_button();
        QCOMPARE(deposit->text(), QStringLiteral("Deposit hold (9)"));
        QVERIFY(deposit->isEnabled());
        rig.click(deposit);
        QCOMPARE(rig.asked, QStringList{"service deposit"});
        // The text changes the capsule's width: the hangar lays itself out again after the frame.
        const int layouts = rig.hangar->layouts();
        Dict empty = docked();
        empty.insert("hold", Dict());
        rig.sync(empty);
        QCOMPARE(deposit->text(), QStringLiteral("Deposit hold"));
        QVERIFY(!deposit->isEnabled());
        QCOMPARE(deposit->toolTip(), Kit::tip("Deposit hold", "the holds are empty."));
        QVERIFY(rig.hangar->layouts() > layouts);
    }

    // The More menu: Deploy or Build hull first, then the travel entries, rebuilt only when
    // they change; each entry asks its service.
    void the_more_menu()
    {
        Rig rig;
        rig.sync(docked());
        HangarDock* dock = rig.hangar->dock();
        QMenu* menu = dock->menu();
        QStringList texts;
        for (QAction* a : menu->actions()) texts << (a->isSeparator() ? QStringLiteral("|") : a->text());
        QCOMPARE(texts, (QStringList{"Deploy", "|", "Travel to Raider Enclave"}));
        QCOMPARE(dock->more_button()->toolTip(),
                 Kit::tip("More", "Deploy a spare hull, or travel to an Enclave you have found."));
        const int builds = dock->menu_builds();
        rig.sync(docked());
        Dict no_spare = docked();
        no_spare.insert("hangar", 0);
        rig.sync(no_spare);
        QCOMPARE(dock->menu_builds(), builds);
        QCOMPARE(menu->actions().first()->text(), QStringLiteral("Build hull"));
        Dict home = docked();
        home.insert("enclave_routes", Dict{{"home", true}});
        rig.sync(home);
        QCOMPARE(dock->menu_builds(), builds + 1);
        QCOMPARE(menu->actions().size(), 3);
        QCOMPARE(menu->actions().last()->text(), QStringLiteral("Travel to Haven"));
        QCOMPARE(dock->more_button()->toolTip(), Kit::tip("More", "Deploy a spare hull, or travel back to Haven."));
        // A press of More opens the menu over its button.
        rig.click(dock->more_button());
        QTRY_VERIFY(menu->isVisible());
        QVERIFY(menu->geometry().bottom() < dock->more_button()->mapToGlobal(QPoint(0, 0)).y());
        menu->hide();
        QTRY_VERIFY(!menu->isVisible());
        // The entries, chosen in the open menu, ask their services.
        QVERIFY(choose_in_menu(&rig.window, dock->more_button(), menu, QStringLiteral("Deploy")));
        QVERIFY(choose_in_menu(&rig.window, dock->more_button(), menu, QStringLiteral("Travel to Haven")));
        rig.sync(docked());
        QVERIFY(choose_in_menu(&rig.window, dock->more_button(), menu, QStringLiteral("Travel to Raider Enclave")));
        QCOMPARE(rig.asked, (QStringList{"service deploy", "service enclave:home", "service enclave:raiders"}));
    }

    void undock_and_fleet()
    {
        Rig rig;
        rig.sync(docked());
        rig.click(rig.hangar->dock()->undock_button());
        rig.click(rig.hangar->dock()->fleet_button());
        QCOMPARE(rig.asked, (QStringList{"undock", "fleet"}));
    }
};

QTEST_MAIN(HangarViewTest)
#include "hangar_view_test.moc"
