// Sector styles by what happens in a cell, the layer palette, kind marks and the clocks.
#include "engine/json.h"
#include "kit/palette.h"
#include "map/draw_style.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

using engine::Dict;

namespace {

// The parse result is dereferenced with no check, so the text passed in must be a valid JSON
// object.
Dict snap(const char* json) { return *engine::json::parse_object(QByteArray(json)); }

// Counts every pixel with any alpha at all, so the image has to be filled with transparent before
// painting or the background would be counted too.
int drawn_pixels(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += qAlpha(img.pixel(x, y)) > 0;
    return n;
}

}  // namespace

// Qt Test pairs each slot with the `_data` slot of the same name and runs it once per row. Columns
// are fetched by name and type, so a change to an `addColumn` call must be matched in the `QFETCH`
// of the test.
class DrawStyleTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Later rules override earlier ones; each row names what wins.
    void styles_data()
    {
        QTest::addColumn<QPoint>("cell");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("flags");  // 1 charting, 2 mapped, 4 danger, 8 mine, 16 contact, 32 storm edge
        QTest::addColumn<QColor>("top");
        QTest::addColumn<QColor>("rim");
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("unvisited");
        const QColor filled = DrawStyle::filled_top();
        const QColor flare_fill = DrawStyle::state_fill(filled, Pal::FLARE, DrawStyle::NEW_CONTACT_MIX);
        // The expected colours are worked out for the pulse 0.5 and flicker 0.35 that `styles()`
        // passes in. Here the share is 0.5 + 0.15 * 0.5 = 0.575 of flare over the filled top;
        // changing either clock value there means changing these rows.
        const QColor danger_fill = DrawStyle::state_fill(filled, Pal::FLARE, 0.5 + 0.15 * 0.5);
        QTest::newRow("open, nothing charted") << QPoint(3, 3) << "open" << 0 << filled << DrawStyle::filled_rim() << 1.0 << false;
        QTest::newRow("charted elsewhere: unvisited") << QPoint(3, 3) << "open" << 1 << Pal::alpha(Pal::NEW_900, 0.2)
                                                      << DrawStyle::filled_rim() << 1.0 << true;
        QTest::newRow("charted and mapped") << QPoint(3, 3) << "open" << 3 << filled << DrawStyle::filled_rim() << 1.0 << false;
        // Debris with flag 1 alone meets the same condition as the unvisited row above, yet
        // `unvisited` is expected false: the kind's own fill takes the place of the faint
        // unvisited one.
        QTest::newRow("unvisited debris keeps the debris fill") << QPoint(3, 3) << "debris" << 1 << Pal::alpha(Pal::INK_900, 0.55)
                                                                << DrawStyle::filled_rim() << 1.0 << false;
        // The same flags at (3, 3) give a faint top and the plain rim, so this row pins a special
        // case that depends on the cell's coordinates alone.
        QTest::newRow("cell 8,8 unvisited: filled, pearl rim") << QPoint(8, 8) << "open" << 1 << filled
                                                               << Pal::alpha(Pal::PEARL, 0.6) << 1.0 << true;
        // The rim's alpha follows the pulse: 0.35 + 0.3 * 0.5 = 0.5.
        QTest::newRow("danger") << QPoint(3, 3) << "open" << 4 << danger_fill << Pal::alpha(Pal::FLARE, 0.35 + 0.3 * 0.5) << 1.6 << false;
        QTest::newRow("own ship") << QPoint(3, 3) << "open" << 8 << filled << Pal::alpha(Pal::SEA, 0.85) << 1.8 << false;
        QTest::newRow("contact wins over own ship") << QPoint(3, 3) << "open" << (8 | 16) << flare_fill
                                                    << Pal::alpha(Pal::FLARE, 0.6 + 0.4 * 0.5) << 2.6 << false;
        // The storm edge replaces the rim but not the fill. Rim alpha now follows the flicker, 0.3
        // + 0.6 * 0.35 = 0.51, and the width goes from danger's 1.6 up to 1.8.
        QTest::newRow("danger on the storm edge") << QPoint(3, 3) << "open" << (4 | 32) << danger_fill
                                                  << Pal::alpha(Pal::FLARE, 0.3 + 0.6 * 0.35) << 1.8 << false;
        // The rim comes from the storm edge (alpha 0.51, not the contact's 0.6 + 0.4 * 0.5 = 0.8),
        // while the wider contact line stays: the edge's 1.8 may raise a width but not lower it.
        QTest::newRow("contact on the storm edge keeps 2.6") << QPoint(3, 3) << "open" << (16 | 32) << flare_fill
                                                             << Pal::alpha(Pal::FLARE, 0.3 + 0.6 * 0.35) << 2.6 << false;
    }
    void styles()
    {
        QFETCH(QPoint, cell);
        QFETCH(QString, kind);
        QFETCH(int, flags);
        QFETCH(QColor, top);
        QFETCH(QColor, rim);
        QFETCH(double, width);
        QFETCH(bool, unvisited);
        DrawStyle::Marks m;
        // Unpacks the bits listed at the `flags` column; 24, for example, sets `mine` and
        // `contact` and leaves the rest false.
        m.charting = flags & 1;
        m.mapped = flags & 2;
        m.danger = flags & 4;
        m.mine = flags & 8;
        m.contact = flags & 16;
        m.storm_edge = flags & 32;
        const DrawStyle::Style s = DrawStyle::cell_style(cell, kind, m, 0.5, 0.35);
        // Colours are compared as 8-bit `rgba()` values because `QColor` equality also looks at
        // the colour spec and the 16-bit channels, where rounding alone could make two
        // equal-looking colours differ.
        QCOMPARE(s.top.rgba(), top.rgba());
        QCOMPARE(s.rim.rgba(), rim.rgba());
        QCOMPARE(s.width, width);
        QCOMPARE(s.unvisited, unvisited);
    }

    void state_fill_keeps_alpha()
    {
        // Half way from 0 to 200 is 100 and from 0 to 100 is 50. The alpha stays at the base
        // colour's 100 and is not mixed towards the second colour's 255.
        const QColor c = DrawStyle::state_fill(QColor(0, 0, 0, 100), QColor(200, 100, 0), 0.5);
        QCOMPARE(c.alpha(), 100);
        QCOMPARE(c.red(), 100);
        QCOMPARE(c.green(), 50);
        // Shares outside 0..1 are clamped.
        QCOMPARE(DrawStyle::state_fill(QColor(0, 0, 0), QColor(200, 100, 0), 3.0).red(), 200);
    }

    void palettes_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("row");
        // Rows count from 0, so tier N is expected at row N - 1: tier-3 gives 2, and belt-tier-4-2
        // gives 3 from the 4 inside its name.
        QTest::newRow("no layer: tier-1") << "{}" << 0;
        QTest::newRow("tier-3") << R"({"layer":"tier-3"})" << 2;
        QTest::newRow("belt of tier-4 takes its parent") << R"({"layer":"belt-tier-4-2"})" << 3;
        QTest::newRow("rift") << R"({"layer":"rift-7"})" << 7;
        QTest::newRow("titan pocket") << R"({"layer":"titan-raiders"})" << 5;
        QTest::newRow("unknown layer takes the region tier") << R"({"layer":"surface","region":{"tier":2}})" << 1;
        // A region tier of 9 is not clamped to the last tier; it falls back to row 0, the same as
        // having no layer.
        QTest::newRow("region tier out of range") << R"({"layer":"surface","region":{"tier":9}})" << 0;
    }
    void palettes()
    {
        QFETCH(QString, json);
        QFETCH(int, row);
        const DrawStyle::Palette p = DrawStyle::palette(snap(json.toUtf8().constData()));
        QCOMPARE(p.neb_a, Pal::LAYER[size_t(row)].colours[0]);
        QCOMPARE(p.edge, Pal::LAYER[size_t(row)].colours[2]);
    }

    // Kinds with a mark draw about the centre; "open" and unknown kinds draw nothing.
    void kind_marks_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("marked");
        QTest::newRow("debris") << "debris" << true;
        QTest::newRow("nebula") << "nebula" << true;
        QTest::newRow("ion") << "ion" << true;
        QTest::newRow("narrows") << "narrows" << true;
        QTest::newRow("open") << "open" << false;
        QTest::newRow("unknown") << "swamp" << false;
    }
    void kind_marks()
    {
        QFETCH(QString, kind);
        QFETCH(bool, marked);
        // A new `QImage` of a given size holds undefined pixels, so it is cleared before anything
        // is counted.
        QImage img(100, 100, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        {
            // The inner block destroys the painter, which ends painting before the pixels are
            // read.
            QPainter p(&img);
            DrawStyle::paint_kind(p, QPointF(50, 50), kind, 0.5, 0.0, 3);
        }
        // More than 20 painted pixels counts as a mark, so a few stray ones would not make a kind
        // pass as marked.
        QCOMPARE(drawn_pixels(img) > 20, marked);
    }

    // The nebula haze wanders with time; on a still map (time held at 0) it stands.
    void clocks()
    {
        QCOMPARE(DrawStyle::held_t(12.5, true), 0.0);
        // These two resting values are the pulse and flicker that `styles()` uses, so its rows
        // describe a map held at time 0.
        QCOMPARE(DrawStyle::pulse_at(0.0), 0.5);
        QCOMPARE(DrawStyle::flicker_at(0.0), 0.35);
        auto haze = [](double t) {
            QImage img(100, 100, QImage::Format_ARGB32_Premultiplied);
            img.fill(Qt::transparent);
            QPainter p(&img);
            DrawStyle::paint_kind(p, QPointF(50, 50), QStringLiteral("nebula"), 0.5, t, 1);
            // The painter is declared after the image and would still be active when the return
            // value is formed; `end()` finishes it first.
            p.end();
            return img;
        };
        QCOMPARE(haze(DrawStyle::held_t(3.0, true)), haze(0.0));
        // Only the time differs between the two calls, so any difference in the images comes from
        // the haze moving.
        QVERIFY(haze(3.0) != haze(0.0));
        // The factor falls as its argument rises, 2.2 at 0.25 and 2.0 at 0.5, and has come down to
        // 1.0 by 3.0.
        QCOMPARE(DrawStyle::grow(0.25), 2.2);
        QCOMPARE(DrawStyle::grow(3.0), 1.0);
        QCOMPARE(DrawStyle::grow(0.5), 2.0);
    }
};

QTEST_MAIN(DrawStyleTest)
#include "draw_style_test.moc"
