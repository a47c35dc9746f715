// Market row parts: the money text, notches, rules, glyph buttons and flat boxes.
#include "kit/kit_button.h"
#include "art/market_parts.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "kit/kit.h"

#include <QPainter>
#include <QVBoxLayout>
#include <QtTest>

#include <limits>

class MarketPartsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the other tests, so the fonts are in place before the first label is built.
    void initTestCase() { Kit::set_font_dir(QString(CORVAN_SOURCE_DIR) + "/assets/fonts"); }

    // The rows sit at the edges of grouping: 999 gets no comma and 1000 gets one. The minus sign
    // is not counted as a digit, so -5 stays "-5". The smallest qint64 has no positive counterpart
    // in the type, so code that simply negates the amount would fail on that row.
    void money_data()
    {
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << "0";
        QTest::newRow("999") << qint64(999) << "999";
        QTest::newRow("1000") << qint64(1000) << "1,000";
        QTest::newRow("1000000") << qint64(1000000) << "1,000,000";
        QTest::newRow("-1000000") << qint64(-1000000) << "-1,000,000";
        QTest::newRow("-5") << qint64(-5) << "-5";
        QTest::newRow("-1234567") << qint64(-1234567) << "-1,234,567";
        QTest::newRow("int64 max") << std::numeric_limits<qint64>::max() << "9,223,372,036,854,775,807";
        QTest::newRow("int64 min") << std::numeric_limits<qint64>::min() << "-9,223,372,036,854,775,808";
    }
    void money()
    {
        QFETCH(qint64, amount);
        QFETCH(QString, text);
        QCOMPARE(Parts::money(amount), text);
        QWidget host;
        // The layout and the label both belong to host, which deletes them when the test ends.
        new QVBoxLayout(&host);
        TipLabel* d = Parts::digits(amount, 15, Pal::MOSS, &host);
        QCOMPARE(d->text(), text);
        QCOMPARE(d->parentWidget(), &host);
        // The given size of 15 is not used as it stands: the label's pixel size has to follow
        // Kit::text_px for the current compact setting.
        QCOMPARE(d->font().pixelSize(), Kit::text_px(15, Kit::compact()));
    }

    void notches_data()
    {
        QTest::addColumn<QString>("grade");
        QTest::addColumn<int>("lit");
        QTest::newRow("Common") << "Common" << 1;
        QTest::newRow("Legendary") << "Legendary" << 4;
        QTest::newRow("unknown") << "Mythic" << 0;
    }
    void notches()
    {
        QFETCH(QString, grade);
        QFETCH(int, lit);
        QWidget host;
        QWidget* n = Parts::notches(grade, &host);
        QCOMPARE(n->size(), QSize(28, 12));
        // Filled with black so that a pixel left unpainted cannot pass for the grade colour. The
        // last of the five notches is sampled at x = 26, still inside the width of 28. For
        // Legendary the pixels at 2, 8, 14 and 20 must match and the one at 26 must not.
        QImage img(28, 12, QImage::Format_ARGB32);
        img.fill(Qt::black);
        n->render(&img);
        // The middle of notch i (x = 6i + 2) is the grade colour exactly when i is lit.
        for (int i = 0; i < 5; ++i) QCOMPARE(img.pixelColor(6 * i + 2, 6) == Pal::rarity(grade), i < lit);
    }

    void rule_heights()
    {
        QWidget host;
        // A height of 0 still gives a widget one pixel high, with the line at its middle, 0.5.
        // Without the argument the rule is 25 high.
        QCOMPARE(Parts::rule(&host, 0)->height(), 1);
        QCOMPARE(Parts::rule(&host, 0)->property("rule_y").toDouble(), 0.5);
        QCOMPARE(Parts::rule(&host)->height(), 25);
    }

    void round_buttons()
    {
        QWidget host;
        TipButton* back = Parts::round_button("Back: returns.", "back", &host);
        back->resize(36, 36);
        QImage img(36, 36, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        // DrawWindowBackground is left out of the flags, so the image stays transparent wherever
        // the button paints nothing.
        back->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
        // The chevron stays inside the middle 14 by 14 pixels.
        int outside = 0, inside = 0;
        // Counts only pixels of exactly INK_200, so softened edge pixels count on neither side.
        // The middle runs from 11 to 24 both ways, as (36 - 14) / 2 = 11.
        for (int y = 0; y < 36; ++y) {
            for (int x = 0; x < 36; ++x) {
                if (img.pixelColor(x, y) != QColor(Pal::INK_200) && img.pixelColor(x, y).alpha() < 200) continue;
                if (img.pixelColor(x, y) != QColor(Pal::INK_200)) continue;
                (x >= 11 && x < 25 && y >= 11 && y < 25 ? inside : outside) += 1;
            }
        }
        // Without this check a button that draws no chevron would pass, since nothing would lie
        // outside either.
        QVERIFY(inside > 0);
        QCOMPARE(outside, 0);
        QCOMPARE(back->toolTip(), QString("Back: returns."));
        QVERIFY(back->minimumWidth() >= 36 && back->minimumHeight() >= 36);
        TipButton* close = Parts::round_button("Close: closes.", "x", &host);
        QVERIFY(!close->icon_image().isNull());
    }

    void flat_boxes()
    {
        KitButton b;
        // A line colour with alpha 0 must give a border of 0 and not an invisible border that
        // takes up room. The list at the end limits the change to the named states, so "pressed"
        // gets no box of its own.
        Parts::flat(&b, Pal::NEW_800, Pal::alpha(Pal::INK_100, 0.0), 3, {"normal", "hover"});
        auto* normal = dynamic_cast<FlatBox*>(b.box("normal").get());
        QVERIFY(normal);
        QCOMPARE(normal->border(), 0);
        QCOMPARE(normal->corner_detail(), 4);
        QVERIFY(b.has_own_box("hover"));
        QVERIFY(!b.has_own_box("pressed"));
        Parts::flat(&b, Pal::NEW_800, Pal::NEW_LINE);
        // The box is fetched again, as the pointer in normal was taken before the second call. An
        // opaque line colour now gives a border of 1.
        QCOMPARE(dynamic_cast<FlatBox*>(b.box("normal").get())->border(), 1);
    }
};

// These tests build and render widgets, so they need the full application object.
QTEST_MAIN(MarketPartsTest)
#include "market_parts_test.moc"
