// The fleets in the scripted world's HUD: one card per ship in the fleet column in wing order,
// the "+ New wing" button last, the command bar replacing its stand-in, and the requests that
// taking, picking, grouping into wings and ordering ships send on the link.

#include "tests/main/hud/hud_scene.h"

#include "fleets/command_bar.h"
#include "fleets/command_chip.h"
#include "fleets/new_wing_button.h"
#include "fleets/ship_tile.h"
#include "main/fleets/fleet_hud.h"

#include "hud/hud_layer.h"
#include "kit/kit_panel.h"
#include "kit/platform.h"
#include "kit/tip_button.h"

#include <QLayout>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// The lines sent since the mark, as JSON texts without their line ends.
QStringList sent_since(Transport::Fake* fake, int mark)
{
    QStringList out;
    for (int i = mark; i < fake->sent().size(); ++i) out << fake->sent()[i].trimmed();
    return out;
}

bool has(const QStringList& lines, const QString& op)
{
    for (const QString& l : lines)
        if (l.contains(op)) return true;
    return false;
}

}  // namespace

class FleetHudTest : public QObject {
    Q_OBJECT
    QTemporaryDir user_;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(user_.isValid());
        qputenv("CORVAN_USER_DATA", user_.path().toUtf8());
    }
    void cleanup() { Platform::set_user_args(QStringList{}); }

    void the_fleet_column_shows_the_world()
    {
        HudScene s;
        s.enter_game();
        Hud* hud = s.hud();
        QVERIFY(hud->fleets);
        QCOMPARE(hud->strips().command_bar.data(), static_cast<QWidget*>(hud->fleets->bar()));
        QLayout* column = hud->strips().ship_box->layout();
        QStringList order;
        for (int i = 0; i < column->count(); ++i) {
            QWidget* w = column->itemAt(i)->widget();
            if (auto* t = qobject_cast<ShipTile*>(w); t && t->is_fleet_card()) order << t->row_id();
            else if (qobject_cast<NewWingButton*>(w)) order << "new wing";
        }
        // Wing 1 (101, 102), then Wing 2 (103, 104), then the button.
        QCOMPARE(order, (QStringList{"101", "102", "103", "104", "new wing"}));
        ShipTile* first = hud->fleets->card("101");
        QVERIFY(first->active());
        QVERIFY(first->head());
        QCOMPARE(first->badge_text(), QStringLiteral("W1"));
        QVERIFY(first->has_badge());
        QVERIFY(hud->fleets->card("103")->head());
        QVERIFY(!hud->fleets->card("104")->head());
    }

    void presses_reach_the_link()
    {
        HudScene s;
        s.enter_game();
        Hud* hud = s.hud();
        FleetHud* fleets = hud->fleets.get();
        const int mark = s.fake->sent().size();
        // Taking a ship, picking one, a wing tap, a drop into another wing, an order.
        ShipTile* marrow = fleets->card("102");
        marrow->show();
        QTest::mouseClick(marrow, Qt::LeftButton, {}, QPoint(120, 40));
        QTest::mouseClick(marrow, Qt::LeftButton, Qt::ShiftModifier, QPoint(120, 40));
        fleets->on_wing("2", "select");
        fleets->bar()->move_to_wing("102", "2");
        fleets->bar()->order_chip("follow")->click();
        for (int i = 0; i < 8; ++i) s.frame();
        const QStringList lines = sent_since(s.fake, mark);
        QVERIFY2(lines.contains(R"({"op":"take","ship":"102"})"), qPrintable(lines.join('\n')));
        QVERIFY2(lines.contains(R"({"op":"pick","ships":["102"]})"), qPrintable(lines.join('\n')));
        QVERIFY2(lines.contains(R"({"op":"wing_select","slot":"2"})"), qPrintable(lines.join('\n')));
        QVERIFY2(lines.contains(R"({"op":"wing_set","slot":"2","ships":["102"]})"), qPrintable(lines.join('\n')));
        QVERIFY2(has(lines, R"("op":"order","kind":"follow")"), qPrintable(lines.join('\n')));
    }

    void cards_follow_the_snapshot()
    {
        HudScene s;
        s.enter_game();
        Hud* hud = s.hud();
        QPointer<ShipTile> gone = hud->fleets->card("104");
        Dict snap = s.root()->snap;
        Array ships = snap.get_array("ships");
        ships.removeLast();
        Dict renamed = ships[0].to_dict();
        renamed.insert("custom_name", QStringLiteral("Kite\u202E\n"));
        ships[0] = Var(renamed);
        snap.insert("ships", Var(ships));
        s.root()->snap = snap;
        s.settle(4);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!gone);
        QCOMPARE(hud->fleets->cards().size(), 3);
        QCOMPARE(hud->fleets->card("101")->info().get_text("label"), QStringLiteral("Kite"));
    }

    // A contact card wired by the HUD asks before attacking a police ship; Attack sends the
    // lock, Cancel sends nothing.
    void a_police_contact_asks_first()
    {
        HudScene s;
        Dict snap = HudScene::world_snap();
        Array npcs = snap.get_array("npcs");
        npcs << Var(Dict{{"id", "cop"}, {"faction", "constabulary"}, {"detail", 1}});
        snap.insert("npcs", Var(npcs));
        s.enter_game();
        s.root()->snap = snap;
        s.settle(2);
        Hud* hud = s.hud();
        auto* card = ShipTile::make_contact(static_cast<QWidget*>(hud->shell().hud_layer));
        hud->fleets->wire_contact(card);
        card->set_tile(Dict{{"id", "cop"}, {"faction", "constabulary"}}, false, false);
        card->show();
        for (bool attack : {false, true}) {
            const int mark = s.fake->sent().size();
            QTest::mouseClick(card->attack_button(), Qt::LeftButton);
            auto* ask = hud->shell().hud_layer->findChild<KitPanel*>("ConstabularyAsk");
            QVERIFY(ask && ask->isVisible());
            s.settle(2);
            QVERIFY(sent_since(s.fake, mark).isEmpty());
            QTest::mouseClick(ask->findChild<TipButton*>(attack ? "Primary" : "Quiet"), Qt::LeftButton);
            s.settle(4);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            const QStringList lines = sent_since(s.fake, mark);
            if (attack) QCOMPARE(lines, (QStringList{R"({"op":"attack","target":"cop"})"}));
            else QVERIFY(lines.isEmpty());
        }
        // Any other contact attacks at once.
        const int mark = s.fake->sent().size();
        card->set_tile(Dict{{"id", 5001}, {"faction", "raiders"}}, false, false);
        QTest::mouseClick(card->attack_button(), Qt::RightButton);
        s.settle(2);
        QCOMPARE(sent_since(s.fake, mark), (QStringList{R"({"op":"attack","target":"5001","solo":true})"}));
    }

    // A folded wing stays folded through later snapshots, and a press on its head unfolds it.
    void folds_survive_snapshots()
    {
        HudScene s;
        s.enter_game();
        Hud* hud = s.hud();
        ShipTile* head = hud->fleets->card("103");
        ShipTile* mate = hud->fleets->card("104");
        QVERIFY(head->head() && mate->isVisible());
        QTest::mouseClick(head, Qt::LeftButton, {}, QPoint(100, 5));
        s.settle(2);
        QVERIFY(head->folded() && head->isVisible() && !mate->isVisible());
        Dict snap = s.root()->snap;
        snap.insert("scrip", 1);
        s.root()->snap = snap;
        s.settle(3);
        QVERIFY(!mate->isVisible());
        QTest::mouseClick(head, Qt::LeftButton, {}, QPoint(100, 5));
        s.settle(2);
        QVERIFY(!head->folded() && mate->isVisible());
        ShipTile::set_wing_folded(2, false);
    }

    // On a phone the button stands in a footer row under the fleet list; on a desktop it is the
    // list's last item.
    void the_new_wing_button_on_a_phone()
    {
        Platform::set_user_args(QStringList{QStringLiteral("--view=800x480")});
        HudScene s(QSize(800, 480));
        s.enter_game();
        Hud* hud = s.hud();
        QVERIFY(hud->rects().phone);
        NewWingButton* button = hud->fleets->bar()->new_wing_button();
        QCOMPARE(button->parentWidget(), hud->strips().wing_foot);
        QVERIFY(!hud->strips().wing_foot->isHidden());
        QVERIFY(!hud->strips().wing_foot->testAttribute(Qt::WA_TransparentForMouseEvents));
        const QRect list = hud->strips().fleet_scroll->geometry();
        QVERIFY2(hud->strips().wing_foot->geometry().top() >= list.bottom(), "the footer stands under the list");
        // A fleet without wings hides the button, and its footer with it.
        Dict snap = s.root()->snap;
        snap.insert("fleet", Var(Dict{}));
        s.root()->snap = snap;
        s.settle(3);
        QVERIFY(button->isHidden());
        QVERIFY(hud->strips().wing_foot->isHidden());
    }
};

QTEST_MAIN(FleetHudTest)
#include "fleet_hud_test.moc"
