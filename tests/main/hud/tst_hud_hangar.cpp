// The docked hangar inside the whole HUD, on the scripted world docked at Haven: a docked
// player can always undock (from the hangar, and from the dock bar while a screen stands over
// it), the capsule's presses and Tab reach the link as their requests, the cards open their
// screens, and the item card opens at its pin and sends what its buttons ask.

#include "tests/main/hud/hud_scene.h"

#include "hangar/hangar_dock.h"
#include "hangar/hangar_view.h"
#include "hangar/item_inspector.h"
#include "hangar/service_card.h"
#include "hud/dock_bar.h"
#include "hud/hangar_handoff.h"
#include "hud/power_button.h"
#include "kit/kit_list_filter.h"
#include "kit/platform.h"
#include "kit/tip_button.h"
#include "main/hud/hud_item_card.h"
#include "fitting/fitting_panel.h"
#include "hud/hud_layer.h"
#include "fitting/slot_well.h"
#include "main/workspace/root_workspace.h"
#include "tests/support/click_at.h"
#include "tests/support/menu_at.h"
#include "tests/support/test_user.h"

#include <QAction>
#include <QMenu>
#include <QScrollArea>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// The scripted world after its answer to Dock.
Dict docked_world()
{
    QFile f(QStringLiteral(CORVAN_SOURCE_DIR "/tests/fixtures/world.json"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const auto world = engine::json::parse_object(f.readAll());
    if (!world) return {};
    Dict snap = world->get_dict("snap");
    // The docking of the world's hangar pilot.
    const Dict pilot = world->get_dict("pilots").get_dict("Wren Haldane");
    for (const Var& line : pilot.get_dict("replies").get_array("dock")) {
        if (line.get_text("type") != QLatin1String("snap")) continue;
        for (const auto& [key, value] : line.dict())
            if (key != QLatin1String("type")) snap.insert(key, value);
    }
    return snap;
}

QList<Dict> sent_since(const Transport::Fake* fake, qsizetype from)
{
    QList<Dict> out;
    const QStringList& lines = fake->sent();
    for (qsizetype i = from; i < lines.size(); ++i)
        if (const auto d = engine::json::parse_object(lines[i].trimmed().toUtf8())) out << *d;
    return out;
}

HangarView* hangar_of(HudScene& s) { return dynamic_cast<HangarView*>(s.hud()->dock().hangar.data()); }

void press(HudScene& s, QWidget* w)
{
    QVERIFY(w && w->isVisible());
    click_at(&s.window, centre_in(w, &s.window));
    s.settle(2);
}

}  // namespace

class TstHudHangar : public QObject {
    Q_OBJECT
    TestUser user_;

private Q_SLOTS:
    void init() { user_.open_settings(QStringLiteral("corvan_settings.cfg"), true); }
    void cleanup()
    {
        Platform::set_user_args(QStringList{});
        user_.close_settings();
    }

    // The arrows and Tab take the ship the filter's step names; Deposit hold and the More
    // menu's entries go out as their requests; Fleet and the cards open their screens.
    void the_capsule_reaches_the_link()
    {
        HudScene s;
        s.enter_game(docked_world());
        HangarView* hangar = hangar_of(s);
        QVERIFY(hangar && hangar->isVisible());
        HangarDock* dock = hangar->dock();
        qsizetype from = s.fake->sent().size();
        press(s, dock->next_button());
        press(s, dock->prev_button());
        QCOMPARE(sent_since(s.fake, from), (QList<Dict>{Dict{{"op", "take"}, {"ship", 102}}, Dict{{"op", "take"}, {"ship", 104}}}));
        // Frigates only: Tab steps past the Destroyer Marrow to Tallow, Shift+Tab back to Cinder.
        dock->filter()->pick(QStringLiteral("1"));
        dock->refresh_arrows();
        from = s.fake->sent().size();
        if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
        QTest::keyClick(s.window.windowHandle(), Qt::Key_Tab);
        s.settle(2);
        QTest::keyClick(s.window.windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
        s.settle(2);
        QCOMPARE(sent_since(s.fake, from), (QList<Dict>{Dict{{"op", "take"}, {"ship", 103}}, Dict{{"op", "take"}, {"ship", 104}}}));
        from = s.fake->sent().size();
        press(s, dock->deposit_button());
        for (const char* entry : {"Deploy", "Travel to Raider Enclave", "Travel to Glasswater Enclave"}) {
            QVERIFY2(choose_in_menu(&s.window, dock->more_button(), dock->menu(), QString::fromLatin1(entry)), entry);
            s.settle(2);
        }
        QCOMPARE(sent_since(s.fake, from),
                 (QList<Dict>{Dict{{"op", "deposit"}}, Dict{{"op", "deploy"}}, Dict{{"op", "enclave_travel"}, {"faction", "raiders"}},
                              Dict{{"op", "enclave_travel"}, {"faction", "sentries"}}}));
        s.screens->opened.clear();
        press(s, dock->fleet_button());
        press(s, hangar->card("board"));
        press(s, hangar->card("fitting"));
        QCOMPARE(s.screens->opened, (QStringList{"fleets {}", R"(quests {"tab":"haven","via":"hangar_board"})", "fitting {}"}));
    }

    // Docked with the hangar hidden, Tab steps one row, unfiltered.
    void tab_steps_unfiltered_under_a_screen()
    {
        HudScene s;
        s.enter_game(docked_world());
        HangarView* hangar = hangar_of(s);
        hangar->dock()->filter()->pick(QStringLiteral("1"));
        hangar->dock()->refresh_arrows();
        s.screens->front = QStringLiteral("market");
        s.root()->snap.insert("tick", 1);
        s.settle(3);
        QVERIFY(hangar->isHidden());
        const qsizetype from = s.fake->sent().size();
        s.hud()->_cycle_wing(1);
        QCOMPARE(sent_since(s.fake, from), (QList<Dict>{Dict{{"op", "take"}, {"ship", 102}}}));
    }

    // The fitting panel's inspect ask opens the card at its pin; its presses go out through the
    // wiring; it follows the snapshot and hides when the module leaves.
    void the_item_card()
    {
        HudScene s(QSize(1280, 720));
        s.enter_game(docked_world());
        Hud* hud = s.hud();
        ItemInspector* card = HudItemCard::card(*hud);
        QVERIFY(card && card->isHidden());
        HudItemCard::call(*hud, QStringLiteral("inspector_open_item"), Dict{{"item_id", "m201"}, {"ship_id", 101}});
        s.settle(3);
        QVERIFY(card->isVisible());
        const QRectF frame = hud->rects()["frame"];
        QCOMPARE(card->pos(), QPoint(int(frame.right() - 340 - 8), int(frame.top() + 8)));
        qsizetype from = s.fake->sent().size();
        TipButton* fit = nullptr;
        for (TipButton* b : card->findChildren<TipButton*>(QStringLiteral("Fit")))
            if (b->isVisible()) fit = b;
        press(s, fit);
        QCOMPARE(sent_since(s.fake, from), QList<Dict>{(Dict{{"op", "fit"}, {"item", "m201"}, {"ship", 101}})});
        // The module leaves the stash: the card hides.
        s.root()->snap.insert("stash", Array());
        s.root()->snap.insert("tick", 3);
        hud->_refresh();
        QVERIFY(card->isHidden());
        // The fitting panel closing hides an open card.
        s.root()->snap = docked_world();
        HudItemCard::call(*hud, QStringLiteral("inspector_open_item"), Dict{{"item_id", "m105"}, {"ship_id", 101}});
        s.settle(2);
        QVERIFY(card->isVisible());
        HudItemCard::call(*hud, QStringLiteral("inspector_hide"), {});
        QVERIFY(card->isHidden());
        // Another full screen in front hides it at the next frame.
        HudItemCard::call(*hud, QStringLiteral("inspector_open_item"), Dict{{"item_id", "m105"}, {"ship_id", 101}});
        s.settle(2);
        QVERIFY(card->isVisible());
        s.screens->front = QStringLiteral("market");
        s.settle(2);
        QVERIFY(card->isHidden());
    }

    // In the client the fitting sheet opens the card: a press on a filled well shows it inside
    // the sheet's room, clear of the stat column, and closing the sheet hides it.
    void the_fitting_sheet_opens_the_card()
    {
        HudScene s(QSize(1920, 1080), true);
        s.enter_game();
        ItemInspector* card = HudItemCard::card(*s.hud());
        QVERIFY(card && card->isHidden());
        s.hud()->workspace()->open(QStringLiteral("fitting"), {});
        s.settle();
        auto* panel = s.hud()->shell().hud_layer->findChild<FittingPanel*>(QStringLiteral("FittingPanel"));
        QVERIFY(panel && panel->isVisible());
        SlotWell* filled = nullptr;
        for (SlotWell* w : panel->wells())
            if (!w->empty()) filled = w;
        QVERIFY(filled);
        click_at(&s.window, centre_in(filled, &s.window));
        s.settle(4);
        QVERIFY(card->isVisible());
        const QRectF room = panel->inspector_room();
        const QRectF at(QPointF(card->mapTo(&s.window, QPoint())), QSizeF(card->size()));
        QVERIFY2(at.left() >= room.left() - 0.5 && at.right() <= room.right() + 1.0,
                 qPrintable(QStringLiteral("card %1..%2, room %3..%4").arg(at.left()).arg(at.right()).arg(room.left()).arg(room.right())));
        const QRectF column(QPointF(panel->stats_scroll()->mapTo(&s.window, QPoint())), QSizeF(panel->stats_scroll()->size()));
        QVERIFY(!at.intersects(column));
        panel->hide_panel();
        s.settle(2);
        QVERIFY(card->isHidden());
    }

    // Last: the phone row's forced view stays with the kit for the rest of the run.
    void a_docked_player_can_always_undock_data()
    {
        QTest::addColumn<bool>("phone");
        QTest::newRow("desktop") << false;
        QTest::newRow("phone") << true;
    }
    void a_docked_player_can_always_undock()
    {
        QFETCH(bool, phone);
        if (phone) Platform::set_user_args(QStringList{QStringLiteral("--view=800x480")});
        HudScene s(phone ? QSize(800, 480) : QSize(1280, 720));
        s.enter_game(docked_world());
        HangarView* hangar = hangar_of(s);
        QVERIFY(hangar && hangar->isVisible());
        // In the hangar: its own Undock, the dock bar's powers out of the way.
        qsizetype from = s.fake->sent().size();
        press(s, hangar->dock()->undock_button());
        QCOMPARE(sent_since(s.fake, from), (QList<Dict>{Dict{{"op", "undock"}}}));
        // A screen over the station: the hangar leaves and the dock bar's Undock stands.
        s.screens->front = QStringLiteral("market");
        s.root()->snap.insert("tick", 1);
        s.settle(3);
        QVERIFY(hangar->isHidden());
        PowerButton* undock = s.hud()->dock_bar()->button("undock");
        QVERIFY(undock && undock->isVisible());
        from = s.fake->sent().size();
        press(s, undock);
        QCOMPARE(sent_since(s.fake, from), (QList<Dict>{Dict{{"op", "undock"}}}));
        // The screen closes: the hangar and its Undock come back.
        s.screens->front.clear();
        s.root()->snap.insert("tick", 2);
        s.settle(3);
        QVERIFY(hangar->isVisible());
        QVERIFY(hangar->dock()->undock_button()->isVisible());
    }
};

QTEST_MAIN(TstHudHangar)
#include "tst_hud_hangar.moc"
