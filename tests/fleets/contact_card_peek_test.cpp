// The contact cards the HUD gets from the fleets family, hooked into the workspace peek: the
// offer's token per generation, the reader's answers, the inspect press, and a peek card
// dismissed when the offer changes.

#include "tests/main/hud/hud_scene.h"
#include "tests/support/test_user.h"

#include "fleets/ship_tile.h"
#include "main/fleets/contact_card_peek.h"
#include "main/fleets/fleet_cards.h"
#include "workspace/workspace_peek_card.h"

#include <QSignalSpy>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

Dict contact(int id, int detail, int hull = 300)
{
    return Dict{{"id", id},          {"name", QStringLiteral("Skiff %1").arg(id)}, {"faction", "raiders"},
                {"relation", "hostile"}, {"class_id", 0},      {"detail", detail},
                {"cell", Var(Array{Var(15), Var(8)})}, {"hull", hull}, {"hull_max", 900}};
}

void put_npcs(Root* root, const QList<Dict>& rows)
{
    Array npcs;
    for (const Dict& r : rows) npcs << Var(r);
    root->snap.insert(QStringLiteral("npcs"), Var(npcs));
}

// A contact card of the fleets family, shown in a column of the HUD's window, in the game.
struct CardRig {
    HudScene s;
    std::unique_ptr<FleetCards> cards;
    std::unique_ptr<QWidget> column;
    std::unique_ptr<HudCard> card;

    CardRig()
    {
        s.enter_game();
        cards = std::make_unique<FleetCards>(s.hud()->fleet_side());
        column = std::make_unique<QWidget>(&s.window);
        column->show();
        card = cards->make_card(column.get());
        card->widget()->show();
    }
};

}  // namespace

class ContactCardPeekTest : public QObject {
    Q_OBJECT
    TestUser user_;

private Q_SLOTS:
    void initTestCase() { QVERIFY(user_.point_client_here()); }

    // One card over many snapshots: the same contact keeps its first token, another contact or
    // a hide and show gives the next one; a card that cannot be inspected offers nothing.
    void peek_tokens_per_generation_data()
    {
        QTest::addColumn<QList<int>>("steps");  // contact id per step; 0 hides the card, -1 shows it, -2 a detail 0 row
        QTest::addColumn<QStringList>("tokens");
        QTest::newRow("same contact") << QList<int>{5001, 5001, 5001} << QStringList{"contact:1", "contact:1", "contact:1"};
        QTest::newRow("another contact") << QList<int>{5001, 5002, 5001}
                                         << QStringList{"contact:1", "contact:2", "contact:3"};
        QTest::newRow("hidden and shown") << QList<int>{5001, 0, -1} << QStringList{"contact:1", "", "contact:3"};
        QTest::newRow("not scanned") << QList<int>{-2, 5001, -2} << QStringList{"", "contact:1", ""};
    }
    void peek_tokens_per_generation()
    {
        QFETCH(QList<int>, steps);
        QFETCH(QStringList, tokens);
        CardRig r;
        auto* tile = qobject_cast<ShipTile*>(r.card->widget());
        QVERIFY(tile);
        for (int i = 0; i < steps.size(); ++i) {
            const int step = steps[i];
            if (step == 0) r.column->hide();
            else if (step == -1) r.column->show();
            else {
                const Dict row = step == -2 ? contact(5009, 0) : contact(step, 1);
                put_npcs(r.s.root(), {row});
                r.card->set_tile(row, false, false);
            }
            QCOMPARE(WorkspacePeekCard::offered_token(tile), tokens[i]);
        }
    }

    // The reader answers for the current token with the contact as the snapshot holds it, and
    // with nothing for a stale token, a row that changed or left, or a row without a cell.
    void reader_answers_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("answers");
        QTest::newRow("current") << "" << true;
        QTest::newRow("with the columns' derived keys") << "derived" << true;
        QTest::newRow("stale token") << "token" << false;
        QTest::newRow("row changed") << "hull" << false;
        QTest::newRow("row left") << "gone" << false;
        QTest::newRow("card hidden") << "hide" << false;
    }
    void reader_answers()
    {
        QFETCH(QString, change);
        QFETCH(bool, answers);
        CardRig r;
        QWidget* tile = r.card->widget();
        const Dict row = contact(5001, 1, 0);
        put_npcs(r.s.root(), {row});
        Dict given = row;
        if (change == "derived") {
            given.insert("marked", false);
            given.insert("locking", true);
        }
        r.card->set_tile(given, false, false);
        QString token = WorkspacePeekCard::offered_token(tile);
        WorkspacePeekReader reader = WorkspacePeekCard::offered_reader(tile);
        QVERIFY(reader);
        if (change == "token") token = QStringLiteral("contact:0");
        if (change == "hull") put_npcs(r.s.root(), {contact(5001, 1, 10)});
        if (change == "gone") put_npcs(r.s.root(), {});
        if (change == "hide") r.column->hide();
        const Dict subject = reader(tile, token);
        QCOMPARE(!subject.empty(), answers);
        if (!answers) return;
        QCOMPARE(subject.get_text("kind"), QStringLiteral("contact"));
        QCOMPARE(subject.get_text("name"), QStringLiteral("Skiff 5001"));
        QCOMPARE(subject.get_array("hull"), (Array{Var(0.0), Var(900.0)}));
        QVERIFY(!subject.contains("shield"));
    }

    // A right press on an inspectable card asks for the inspect sheet; a left press, a contact at
    // detail 0 (a pilot too) or a blip does not.
    void inspect_press_data()
    {
        QTest::addColumn<Dict>("row");
        QTest::addColumn<bool>("right");
        QTest::addColumn<bool>("asks");
        Dict pilot = contact(5003, 0);
        pilot.insert("pilot", true);
        Dict blip = contact(5004, 1);
        blip.insert("blip", true);
        QTest::newRow("scanned, right") << contact(5001, 1) << true << true;
        QTest::newRow("scanned, left") << contact(5001, 1) << false << false;
        QTest::newRow("detail 0") << contact(5002, 0) << true << false;
        QTest::newRow("pilot at detail 0") << pilot << true << false;
        QTest::newRow("blip") << blip << true << false;
    }
    void inspect_press()
    {
        QFETCH(Dict, row);
        QFETCH(bool, right);
        QFETCH(bool, asks);
        CardRig r;
        int asked = 0;
        r.card->on_inspect = [&asked] { ++asked; };
        put_npcs(r.s.root(), {row});
        r.card->set_tile(row, false, false);
        QTest::mouseClick(r.card->widget(), right ? Qt::RightButton : Qt::LeftButton, {}, QPoint(60, 20));
        QCOMPARE(asked, asks ? 1 : 0);
    }

    // A peek card that shows for a card goes when the card's offer changes.
    void a_changed_offer_dismisses_the_peek_card()
    {
        QWidget window;
        window.resize(600, 400);
        Dict snap;
        auto* tile = ShipTile::make_contact(&window);
        auto* peek_card = new WorkspacePeekCard(&window);
        peek_card->view_room = [] { return QRectF(0, 0, 600, 400); };
        auto* hook = new ContactCardPeek(tile, [&snap]() -> const Dict& { return snap; }, [peek_card] { return peek_card; });
        QSignalSpy changed(hook, &ContactCardPeek::changed);
        window.show();
        const Dict first = contact(5001, 1);
        snap.insert("npcs", Var(Array{Var(first)}));
        tile->set_tile(first, false, false);
        hook->shown_row(first);
        QCOMPARE(changed.count(), 1);
        QVERIFY(peek_card->show_for(tile, WorkspacePeekCard::offered_token(tile), WorkspacePeekCard::offered_reader(tile)));
        QVERIFY(peek_card->owns_source(tile));
        hook->shown_row(first);  // the same contact: the card stays
        QVERIFY(peek_card->owns_source(tile));
        const Dict second = contact(5002, 1);
        snap.insert("npcs", Var(Array{Var(second)}));
        tile->set_tile(second, false, false);
        hook->shown_row(second);
        QCOMPARE(changed.count(), 2);
        QVERIFY(!peek_card->isVisible());
        QVERIFY(!peek_card->source());
    }
};

QTEST_MAIN(ContactCardPeekTest)
#include "contact_card_peek_test.moc"
