// The peek card: where it goes beside its source, its identity and item faces, the active mark,
// and its dismissal by a hidden source, a stale or replaced offer and by source.

#include "workspace/workspace_peek_card.h"

#include <QLabel>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

// Drives WorkspacePeekCard over plain widgets in a 1000 x 600 layer and judges it by its geometry,
// the label texts of its face and the ACTIVE property it leaves on its source. The placement rows
// need no widget, since place_beside works on rectangles. The other tests hand show_for a source,
// a token and a reader; the reader answers with a Dict describing the subject, and its token must
// still match when the card refreshes. Each widget test builds its own layer and card, so no state
// passes between them.
class WorkspacePeekTest : public QObject {
    Q_OBJECT

    static QStringList lines(QWidget* face)
    {
        QStringList out;
        // findChildren searches the whole subtree, so labels inside nested containers count too.
        for (QLabel* l : face->findChildren<QLabel*>())
            out << l->text();
        return out;
    }

private Q_SLOTS:
    // Expected cards keep an 8 px gap to the anchor and are centred on it along the other axis.
    // First row: 900 px are free on the left against 50 on the right, so x = 900 - 8 - 200 = 692
    // and y = 270 - 50 = 220.
    void place_beside_data()
    {
        QTest::addColumn<QRectF>("anchor");
        QTest::addColumn<QRectF>("expected");
        // Room (0, 0, 1000 x 600); card 200 x 100.
        QTest::newRow("near the right edge goes left") << QRectF(900, 250, 50, 40) << QRectF(692, 220, 200, 100);
        // 475 px are free on either side and the tie goes right: x = 525 + 8 = 533.
        QTest::newRow("equal room goes right") << QRectF(475, 250, 50, 40) << QRectF(533, 220, 200, 100);
        // Either side leaves 100 px, too little for a 200 px card, so it drops to y = 140 + 8 =
        // 148 with x = 500 - 100 = 400.
        QTest::newRow("no side room goes below") << QRectF(100, 100, 800, 40) << QRectF(400, 148, 200, 100);
        // Only 50 px remain under the anchor, so y = 450 - 8 - 100 = 342.
        QTest::newRow("then above") << QRectF(100, 450, 800, 100) << QRectF(400, 342, 200, 100);
        // An anchor that fills the room gets an empty rectangle, not a card on top of it.
        QTest::newRow("nowhere") << QRectF(0, 0, 1000, 600) << QRectF();
    }
    void place_beside()
    {
        QFETCH(QRectF, anchor);
        QFETCH(QRectF, expected);
        QCOMPARE(WorkspacePeekCard::place_beside(anchor, QRectF(0, 0, 1000, 600), QSizeF(200, 100)), expected);
    }

    // The texts in want and never are compared as whole labels, so spacing counts: the hull line
    // has two spaces after the word.
    void faces_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QVariant>("hull");
        QTest::addColumn<QStringList>("want");
        QTest::addColumn<QStringList>("never");
        QTest::newRow("contact unscanned") << "contact" << QVariant() << QStringList{"Raider", "Hostile", "Not scanned"}
                                           << QStringList{"Hull"};
        QTest::newRow("hull empty") << "contact" << QVariant(QList<QVariant>{0, 900})
                                    << QStringList{"Hull  0 / 900"} << QStringList{"Not scanned"};
        // Capacity decides whether there is a reading: 0 of 900 above is one, 5 of 0 is not.
        QTest::newRow("capacity 0 is no reading") << "contact" << QVariant(QList<QVariant>{5, 0})
                                                  << QStringList{"Not scanned"} << QStringList{};
        // The pilot subject carries the same relation and hull keys as a contact, yet its face
        // shows neither.
        QTest::newRow("pilot") << "pilot" << QVariant(QList<QVariant>{5, 10}) << QStringList{"Raider"}
                               << QStringList{"Hostile", "Not scanned", "Hull  5 / 10"};
    }
    void faces()
    {
        QFETCH(QString, kind);
        QFETCH(QVariant, hull);
        QFETCH(QStringList, want);
        QFETCH(QStringList, never);
        QWidget layer;
        layer.resize(1000, 600);
        auto* source = new QWidget(&layer);
        source->setGeometry(400, 250, 60, 40);
        // Declared after layer so that it is destroyed first and leaves its parent's child list;
        // otherwise layer would delete an object on the stack.
        WorkspacePeekCard card(&layer);
        card.view_room = [&] { return QRectF(QPointF(0, 0), QSizeF(layer.size())); };
        layer.show();
        Dict subject{{"token", "contact:1"}, {"kind", kind}, {"name", "Raider"}, {"relation", "Hostile"}};
        // For the unscanned row the key is left out altogether, not set to an empty value.
        if (hull.isValid()) {
            const auto l = hull.toList();
            subject.insert("hull", Array{Var(l[0].toDouble()), Var(l[1].toDouble())});
        }
        QVERIFY(card.show_for(source, "contact:1", [&](QWidget*, const QString&) { return subject; }));
        const QStringList shown = lines(card.face());
        for (const QString& w : want)
            QVERIFY2(shown.contains(w), qPrintable(shown.join('|')));
        for (const QString& n : never)
            QVERIFY2(!shown.contains(n), qPrintable(shown.join('|')));
        // The card may lie over other controls, so it must let their mouse events through.
        QVERIFY(card.testAttribute(Qt::WA_TransparentForMouseEvents));
        QVERIFY(source->property(WorkspacePeekCard::ACTIVE).toBool());
        QVERIFY(!card.geometry().intersects(source->geometry()));
    }

    // One card goes through the ways of ending in turn, and each step starts from the state the
    // previous one left, so their order matters.
    void dismissal()
    {
        QWidget layer;
        layer.resize(1000, 600);
        auto* source = new QWidget(&layer);
        source->setGeometry(400, 250, 60, 40);
        auto* other = new QWidget(&layer);
        other->setGeometry(100, 100, 60, 40);
        WorkspacePeekCard card(&layer);
        card.view_room = [&] { return QRectF(QPointF(0, 0), QSizeF(layer.size())); };
        layer.show();
        int generation = 1;
        int reads = 0;
        // Captures generation by reference: raising it changes the token the reader returns
        // without a new offer.
        const auto reader = [&](QWidget*, const QString&) {
            ++reads;
            return Dict{{"token", QStringLiteral("contact:%1").arg(generation)}, {"kind", "contact"}, {"name", "Kite"}};
        };
        WorkspacePeekCard::offer(source, "contact:1", reader);
        QVERIFY(card.show_for(source, "contact:1", WorkspacePeekCard::offered_reader(source)));
        QWidget* face = card.face();
        // Same token and reader: only a refresh, the face stays.
        QVERIFY(card.show_for(source, "contact:1", WorkspacePeekCard::offered_reader(source)));
        QCOMPARE(card.face(), face);
        QVERIFY(card.owns_source(source));
        // dismiss_for_source ignores other controls.
        card.dismiss_for_source(other);
        QVERIFY(card.isVisible());
        // The contact moved on: the reader's token differs, the card goes at the next refresh.
        generation = 2;
        QVERIFY(!card.refresh());
        QVERIFY(!card.isVisible());
        // The mark is removed, not set to false: an unset dynamic property reads as an invalid
        // QVariant.
        QVERIFY(!source->property(WorkspacePeekCard::ACTIVE).isValid());
        // A replaced offer is no longer current.
        generation = 1;
        QVERIFY(card.show_for(source, "contact:1", WorkspacePeekCard::offered_reader(source)));
        // Token and reader are the same as before, yet a new offer ends the earlier one.
        WorkspacePeekCard::offer(source, "contact:1", reader);
        QVERIFY(!card.refresh());
        // A hidden source dismisses the card.
        QVERIFY(card.show_for(source, "contact:1", WorkspacePeekCard::offered_reader(source)));
        source->hide();
        QVERIFY(!card.isVisible());
        QVERIFY(!card.show_for(source, "contact:1", WorkspacePeekCard::offered_reader(source)));
        source->show();
        // No new offer was made since the hiding, so the offer itself outlived it.
        QVERIFY(card.show_for(source, "contact:1", WorkspacePeekCard::offered_reader(source)));
        card.dismiss_for_source(source);
        QVERIFY(!card.isVisible());
        // The source is visible and still has its offer, so the refusal comes from the empty
        // token.
        QVERIFY(!card.show_for(source, "", WorkspacePeekCard::offered_reader(source)));
    }

    void item_face_falls_back_to_short()
    {
        QWidget layer;
        layer.resize(1000, 600);
        auto* source = new QWidget(&layer);
        source->setGeometry(400, 250, 60, 40);
        WorkspacePeekCard card(&layer);
        card.view_room = [&] { return QRectF(QPointF(0, 0), QSizeF(layer.size())); };
        layer.show();
        Array stats;
        for (int i = 0; i < 12; ++i)
            stats << Var(Dict{{"label", QStringLiteral("Stat %1").arg(i)}, {"value", i}});
        const Dict item{{"id", "m1"}, {"name", "Pulse laser"}, {"kind", "laser"}, {"stats", stats}};
        // The reader echoes the token it is asked for, so the identity check cannot affect this
        // test.
        QVERIFY(card.show_for(source, "stash|m1|0", [&](QWidget*, const QString& t) {
            return Dict{{"token", t}, {"kind", "item"}, {"item", item}, {"note", "Fits slot 2"}};
        }));
        QVERIFY(card.face() != nullptr);
        QVERIFY(card.expanded());
        // An item without stats gets the item tooltip card.
        QVERIFY(card.show_for(source, "stash|m2|0", [&](QWidget*, const QString& t) {
            return Dict{{"token", t}, {"kind", "item"}, {"item", Dict{{"id", "m2"}, {"name", "Plate"}}}};
        }));
        // The same card now serves another token, and expanded has gone back from true to false
        // with the new face.
        QVERIFY(!card.expanded());
        // An unknown kind has no face.
        QVERIFY(!card.show_for(source, "x", [&](QWidget*, const QString& t) { return Dict{{"token", t}, {"kind", "ore"}}; }));
    }
};

// The class lives in a .cpp file, so its moc output has to be included below it.
QTEST_MAIN(WorkspacePeekTest)
#include "workspace_peek_test.moc"
