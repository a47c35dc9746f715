/*
 * Builds real Qt layouts through KitBoxes and checks where the name, margins and spacing end up.
 * With an owner, the box becomes the owner's layout and the owner gets the name; without one, the
 * box keeps the name and can be nested in another layout. Two labels of fixed size show that the
 * numbers also reach the children's geometry. Plain Qt layouts serve as the yardstick for
 * style-given spacing.
 */
#include "kit/kit_boxes.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

class TestKitBoxes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A box on an owner lays the owner out with the asked spacing and margins, and names it.
    void box_on_owner_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("spacing");
        QTest::addColumn<QMargins>("margins");
        QTest::newRow("zero-margin column") << "column" << 6 << QMargins();
        // Four different margins, so a swap of two sides would show in the contentsMargins()
        // compare.
        QTest::newRow("padded row") << "row" << 8 << QMargins(16, 4, 10, 4);
        QTest::newRow("tight grid") << "grid" << 2 << QMargins(0, 1, 2, 3);
        QTest::newRow("no spacing") << "column" << 0 << QMargins(30, 0, 30, 0);
    }
    void box_on_owner() {
        QFETCH(QString, kind);
        QFETCH(int, spacing);
        QFETCH(QMargins, margins);
        QWidget owner;
        QLayout* box = nullptr;
        if (kind == "column")
            box = KitBoxes::column(&owner, spacing, margins, QStringLiteral("Stats"));
        else if (kind == "row")
            box = KitBoxes::row(&owner, spacing, margins, QStringLiteral("Stats"));
        else
            box = KitBoxes::grid(&owner, spacing, margins, QStringLiteral("Stats"));
        QCOMPARE(owner.layout(), box);
        QCOMPARE(box->contentsMargins(), margins);
        QCOMPARE(box->spacing(), spacing);
        QCOMPARE(owner.objectName(), QStringLiteral("Stats"));
        // The name goes to the owner alone; a named box would leave two objects answering to
        // "Stats".
        QVERIFY(box->objectName().isEmpty());

        // The margins and the gap are what the children get.
        auto* a = new QLabel("a", &owner);
        auto* b = new QLabel("b", &owner);
        // Fixed sizes keep the labels' own hints and the font out of the sums below.
        a->setFixedSize(20, 10);
        b->setFixedSize(20, 10);
        if (auto* grid = qobject_cast<QGridLayout*>(box)) {
            grid->addWidget(a, 0, 0);
            grid->addWidget(b, 0, 1);
        } else {
            box->addWidget(a);
            box->addWidget(b);
        }
        // The owner is never shown, so no layout pass comes by itself: it gets its hinted size,
        // then activate() places the labels.
        owner.resize(owner.sizeHint());
        box->activate();
        QCOMPARE(a->geometry().topLeft(), QPoint(margins.left(), margins.top()));
        const QPoint gap = b->geometry().topLeft() - a->geometry().topLeft();
        // For the padded row, a sits at x 16 and b at 16 + 20 + 8 = 44, a gap of 28. For the
        // zero-margin column the gap is 10 + 6 = 16 downwards.
        QCOMPARE(kind == "column" ? gap.y() : gap.x(), (kind == "column" ? 10 : 20) + spacing);
    }

    // Without an owner the box is free to nest and takes the name itself; a name left out
    // leaves the owner's own.
    void free_box_and_names() {
        QHBoxLayout* free = KitBoxes::row(nullptr, 4, QMargins(), QStringLiteral("Head"));
        QVERIFY(free->parent() == nullptr);
        QCOMPARE(free->objectName(), QStringLiteral("Head"));
        QCOMPARE(free->spacing(), 4);
        QWidget owner;
        owner.setObjectName(QStringLiteral("Card"));
        auto* outer = new QVBoxLayout(&owner);
        outer->addLayout(free);
        // addLayout() takes over a layout only if it has no parent yet, which is why the free box
        // must start without one.
        QCOMPARE(free->parent(), static_cast<QObject*>(outer));

        QWidget other;
        other.setObjectName(QStringLiteral("Kept"));
        KitBoxes::column(&other, 3);
        QCOMPARE(other.objectName(), QStringLiteral("Kept"));
    }

    // STYLE_SPACING (also the default) leaves the gap the style gives any box; margins are
    // zero unless given.
    void style_spacing() {
        QWidget plain_owner, kit_owner, default_owner;
        auto* plain = new QVBoxLayout(&plain_owner);
        // The style's own margins must differ from zero here, or the zero margins of the bare box
        // below would prove nothing.
        QVERIFY(plain->contentsMargins() != QMargins());
        auto* kit = KitBoxes::column(&kit_owner, KitBoxes::STYLE_SPACING, QMargins(20, 18, 20, 18));
        QCOMPARE(kit->spacing(), plain->spacing());
        QCOMPARE(kit->contentsMargins(), QMargins(20, 18, 20, 18));
        auto* bare = KitBoxes::row(&default_owner);
        // A row is compared with a column here, so this also relies on the style giving both
        // directions the same gap.
        QCOMPARE(bare->spacing(), plain->spacing());
        QCOMPARE(bare->contentsMargins(), QMargins());
    }
};

QTEST_MAIN(TestKitBoxes)
#include "test_kit_boxes.moc"
