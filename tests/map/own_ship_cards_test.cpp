// Own ship cards in a fleet column: one card per ship row with an id, labels and number keys
// written into the rows, wing order after the column's other cards, cards of ships that left
// freed in the same snapshot, and the contact and beacon flags.

#include "main/map/null_ship_card.h"
#include "tests/map/map_rig.h"

#include <QBoxLayout>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

Var ship(const Var& id, const QString& wing, const QString& name = QString(), const QString& custom = QString()) {
    Dict row{{"wing", wing}, {"cell", Var(Array{Var(5), Var(5)})}};
    if (!id.is_null()) row.insert("id", id);
    if (!name.isEmpty()) row.insert("name", name);
    if (!custom.isNull()) row.insert("custom_name", custom);
    return Var(row);
}

// The column's ship cards in order, by id.
QStringList order(QWidget* column) {
    QStringList out;
    auto* box = static_cast<QBoxLayout*>(column->layout());
    for (int i = 0; i < box->count(); ++i)
        if (auto* c = qobject_cast<NullShipCard*>(box->itemAt(i)->widget())) out << c->id();
    return out;
}

}  // namespace

class OwnShipCardsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keys_and_labels();
    void order_and_leaving();
    void contact_and_beacon();
};

void OwnShipCardsTest::keys_and_labels() {
    MapRig m;
    QWidget column;
    QHash<QString, QPointer<QWidget>> tiles;
    Array rows;
    rows << ship(Var(), "1", "Ghost");  // no id: no card, no key
    for (int i = 1; i <= 11; ++i) rows << ship(Var(i), "1", QStringLiteral("S%1").arg(i));
    rows << ship(Var("x7"), "2", QString(), QString(""));
    rows << ship(Var("x8"), "2", "Hull", "Lady Grey");
    m.map().ship_cards._sync_tiles(&column, rows, tiles);
    QCOMPARE(tiles.size(), 13);
    QVERIFY(!rows[0].dict().contains("key"));
    QCOMPARE(rows[1].get_int("key"), 1);
    QCOMPARE(rows[9].get_int("key"), 9);
    QCOMPARE(rows[10].get_int("key"), 0);
    QCOMPARE(rows[11].get_int("key"), 1);  // the eleventh ship wraps round
    QCOMPARE(rows[12].get_text("label"), QStringLiteral("Ship"));
    QCOMPARE(rows[13].get_text("label"), QStringLiteral("Lady Grey"));
    QCOMPARE(rows[2].get_text("label"), QStringLiteral("S2"));
    auto* card = qobject_cast<NullShipCard*>(tiles.value("x8").data());
    QVERIFY(card);
    QCOMPARE(card->text(), QStringLiteral("Lady Grey"));
    QCOMPARE(card->row().get_int("key"), 3);
}

void OwnShipCardsTest::order_and_leaving() {
    MapRig m;
    QWidget column;
    auto* box = new QVBoxLayout(&column);
    auto* station = new QLabel("station", &column);
    box->addWidget(station);
    QHash<QString, QPointer<QWidget>> tiles;
    Array rows{ship(Var(1), "2"), ship(Var(2), "0"), ship(Var(3), "1")};
    m.map().ship_cards._sync_tiles(&column, rows, tiles);
    QCOMPARE(box->itemAt(0)->widget(), station);
    QCOMPARE(order(&column), (QStringList{"3", "1", "2"}));
    // Ship 1 leaves, ship 4 joins wing 1: its card goes to its wing's place, not the end.
    QPointer<QWidget> gone = tiles.value("1");
    rows = Array{ship(Var(2), "0"), ship(Var(3), "1"), ship(Var(4), "1")};
    m.map().ship_cards._sync_tiles(&column, rows, tiles);
    QVERIFY(gone.isNull());
    QVERIFY(!tiles.contains("1"));
    QCOMPARE(order(&column), (QStringList{"3", "4", "2"}));
    QCOMPARE(box->itemAt(0)->widget(), station);
    // The same snapshot again moves and makes nothing.
    QPointer<QWidget> three = tiles.value("3");
    m.map().ship_cards._sync_tiles(&column, rows, tiles);
    QCOMPARE(tiles.value("3").data(), three.data());
    QCOMPARE(order(&column), (QStringList{"3", "4", "2"}));
}

void OwnShipCardsTest::contact_and_beacon() {
    MapRig m;
    // The world's fireteam blip sits at (12, 11).
    QWidget column;
    QHash<QString, QPointer<QWidget>> tiles;
    Dict near = ship(Var(1), "1").dict();
    near.insert("cell", Var(Array{Var(12), Var(11)}));
    Dict docked = near;
    docked.insert("id", 2);
    docked.insert("in_space", false);
    Dict dread = ship(Var(3), "1").dict();
    dread.insert("dreadnought", true);
    Array rows{Var(near), Var(docked), Var(dread)};
    m.map().ship_cards._sync_tiles(&column, rows, tiles);
    QCOMPARE(rows[0].get_bool("contact"), true);
    QCOMPARE(rows[1].get_bool("contact"), false);
    QCOMPARE(rows[2].get_bool("contact"), false);
    QCOMPARE(rows[2].get_bool("beacon_ready"), false);
    m.set("materials", Var(Dict{{"beacon_sentries", 1}}));
    m.map().ship_cards._sync_tiles(&column, rows, tiles);
    QCOMPARE(rows[2].get_bool("beacon_ready"), true);
    QCOMPARE(rows[0].get_bool("beacon_ready"), false);
}

QTEST_MAIN(OwnShipCardsTest)
#include "own_ship_cards_test.moc"
