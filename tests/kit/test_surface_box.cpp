// The surface box drawn offscreen into images: bounds, colours, the cut, shadows and glass.

#include "kit/palette.h"
#include "kit/surface_box.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>

namespace {

// Draws at one pixel per unit, so the rectangle's numbers are pixel positions in the tests. With
// lit_only it calls draw_lit alone, which shows the lit edge without the body. The copy returned
// stores straight colours, not ones multiplied by alpha, for comparing with a QColor.
QImage render(const SurfaceBox& box, const QRectF& rect, QSize size = QSize(200, 160), bool lit_only = false)
{
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the alpha checks need a clear ground.
    img.fill(Qt::transparent);
    QPainter p(&img);
    if (lit_only) box.draw_lit(p, rect);
    else box.draw(p, rect);
    // The painter must let go of the image before it is converted.
    p.end();
    return img.convertToFormat(QImage::Format_ARGB32);
}

// Bounding box of the pixels with an alpha above the threshold.
QRect drawn_bounds(const QImage& img, int threshold = 8)
{
    // Uniting with a null rectangle gives the other one, so the first hit sets the bounds. If
    // nothing was drawn the result stays null, which lit_edge tests for. A threshold of 0 counts
    // even the faintest pixel.
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) > threshold) r = r.united(QRect(x, y, 1, 1));
    return r;
}

// Alpha is compared along with the colours, so a half-clear pixel of the right hue does not pass.
// The small tolerance allows for rounding in blending.
bool near(QRgb got, const QColor& want, int tol = 3)
{
    return std::abs(qRed(got) - want.red()) <= tol && std::abs(qGreen(got) - want.green()) <= tol &&
           std::abs(qBlue(got) - want.blue()) <= tol && std::abs(qAlpha(got) - want.alpha()) <= tol;
}

QString describe(QRgb c) { return QStringLiteral("rgba(%1,%2,%3,%4)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c)).arg(qAlpha(c)); }

// Everything but fill and edge keeps the values that defaults() pins down. Tests pass a clear edge
// when only the body or the keyline matters.
std::unique_ptr<SurfaceBox> plain_box(const QColor& fill, const QColor& edge)
{
    auto b = std::make_unique<SurfaceBox>();
    b->set_fill(fill);
    b->set_edge(edge);
    return b;
}

}  // namespace

// Most tests draw a box into a small image and read single pixels or the bounds of what was
// painted; others ask for the outline, the edge width or the drawing reach as plain numbers. The
// boxes are local to each test, but SurfaceBox::solid and SurfaceBox::epoch are static and shared
// by all of them, so a test that changes solid affects later ones unless it is put back.
class TestSurfaceBox : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        // The glass test ends with solid still on; left so, glass boxes in later tests would be
        // drawn opaque.
        SurfaceBox::solid = false;
    }

    void defaults()
    {
        SurfaceBox b;
        // rgb() leaves the alpha out, so colour and alpha are checked apart.
        QCOMPARE(b.fill().rgb(), Pal::INK_900.rgb());
        QVERIFY(std::abs(b.fill().alphaF() - 0.97) < 0.01);
        QCOMPARE(b.edge().rgb(), Pal::INK_500.rgb());
        QVERIFY(std::abs(b.edge().alphaF() - 0.7) < 0.01);
        QCOMPARE(b.radius(), 8);
        QCOMPARE(b.shadow_size(), 28);
        QCOMPARE(b.shadow_drop(), 10.0);
        QCOMPARE(b.glow_size(), 10);
        QCOMPARE(b.glow().alpha(), 0);
        QCOMPARE(b.keyline().alpha(), 0);
        QCOMPARE(b.cut(), 0);
        // margins() returns the box itself, so calls can be chained. Its first number is for left
        // and right, the second for top and bottom.
        QCOMPARE(&b.margins(10, 4), &b);
        QCOMPARE(b.content_margins(), QMarginsF(10, 4, 10, 4));
    }

    void assigning_a_field_notifies()
    {
        SurfaceBox b;
        QSignalSpy spy(&b, &BoxStyle::changed);
        b.set_cut(6);
        b.set_cut(6);
        b.set_fill(Pal::INK_700);
        b.set_glass(true);
        // Four calls, three signals: setting the cut to the 6 it already has is silent.
        QCOMPARE(spy.count(), 3);
    }

    void angular_box_bounds_and_colours()
    {
        auto b = plain_box(Pal::INK_700, QColor(255, 0, 0));
        // The chamfer runs from (104, 20) to (120, 36), the line where x - y is 84.
        b->set_cut(16);
        const QRectF rect(20, 20, 100, 60);
        const QImage img = render(*b, rect);
        // The cut takes only the corner, so the bounds still span the whole rectangle.
        QCOMPARE(drawn_bounds(img), QRect(20, 20, 100, 60));
        QVERIFY2(near(img.pixel(70, 50), Pal::INK_700), qPrintable(describe(img.pixel(70, 50))));
        // The one-pixel edge on the left, top and bottom.
        QVERIFY(near(img.pixel(20, 50), QColor(255, 0, 0)));
        QVERIFY(near(img.pixel(60, 20), QColor(255, 0, 0)));
        QVERIFY(near(img.pixel(60, 79), QColor(255, 0, 0)));
        // Sampled at y 60, well under the chamfer, which ends at y 36 on this side.
        QVERIFY(near(img.pixel(119, 60), QColor(255, 0, 0)));
        // The top-right corner is cut away; the other corners are square.
        QCOMPARE(qAlpha(img.pixel(117, 22)), 0);
        // Just outside the chamfer: 108 - 21 = 87 is more than 84. The pixel above, at 95, lies
        // far outside.
        QCOMPARE(qAlpha(img.pixel(108, 21)), 0);
        QVERIFY(qAlpha(img.pixel(21, 21)) == 255);
        QVERIFY(qAlpha(img.pixel(118, 78)) == 255);
        // Below the chamfer's foot the right side is whole.
        QVERIFY(qAlpha(img.pixel(118, 40)) == 255);
    }

    void rounded_box_bounds()
    {
        auto b = plain_box(Pal::INK_700, QColor(0, 0, 0, 0));
        b->set_radius(10);
        const QImage img = render(*b, QRectF(30, 30, 80, 50));
        // The sides still reach the full rectangle although its corners are empty.
        QCOMPARE(drawn_bounds(img), QRect(30, 30, 80, 50));
        QVERIFY(near(img.pixel(70, 55), Pal::INK_700));
        QCOMPARE(qAlpha(img.pixel(30, 30)), 0);  // rounded corner
        // One drawing of a body without shadow or keyline leaves one cached layer.
        QCOMPARE(b->cached_layer_count(), 1);
    }

    void shadow_reaches_below_and_keyline_outside()
    {
        auto b = plain_box(Pal::INK_700, Pal::INK_500);
        b->set_shadow(true);
        b->set_shadow_size(12);
        b->set_shadow_drop(10);
        b->set_shadow_alpha(0.6);
        b->set_cut(8);
        const QRectF rect(40, 20, 80, 50);
        const QImage img = render(*b, rect);
        // A low threshold, as the rim of a shadow is very faint.
        const QRect bounds = drawn_bounds(img, 2);
        // The body ends at 70 and the shadow sits 10 lower, so something must show below 80. Its
        // spread of 12 ends it by 92.
        QVERIFY2(bounds.bottom() > 70 + 10, qPrintable(QString::number(bounds.bottom())));
        QVERIFY(bounds.bottom() <= 70 + 10 + 12);
        // The drop moves the shadow down only, so on the left it reaches the spread of 12 and no
        // further.
        QVERIFY(bounds.left() < 40 && bounds.left() >= 40 - 12);
        // What draw_rect promises must hold all that was really painted.
        QVERIFY(b->draw_rect(rect).contains(QRectF(bounds)));

        auto k = plain_box(Pal::INK_700, QColor(0, 0, 0, 0));
        k->set_keyline(QColor(0, 255, 0));
        k->set_cut(8);
        const QImage ki = render(*k, rect);
        // The keyline lies one pixel outside the box on each side: 80 by 50 becomes 82 by 52.
        QCOMPARE(drawn_bounds(ki), QRect(39, 19, 82, 52));
        QVERIFY(near(ki.pixel(39, 45), QColor(0, 255, 0)));
    }

    void shadow_foot_stays_above_the_bottom()
    {
        // The low box is barely taller than the drop of 20, the high one leaves plenty of shadow
        // under the body.
        for (double height : {25.0, 60.0}) {
            SurfaceBox b;
            b.set_fill(QColor(0, 0, 0, 0));  // see through to the shadow under the body
            b.set_edge(QColor(0, 0, 0, 0));
            b.set_shadow(true);
            b.set_shadow_foot(true);
            b.set_shadow_drop(20);
            b.set_shadow_size(12);
            b.set_cut(16);
            const QRectF rect(40, 20, 100, height);
            const QImage img = render(b, rect);
            // QRectF::bottom() is y plus height, so row 45 already lies past a body of 25. The
            // loop starts one row further down.
            const int bottom = int(rect.bottom());
            for (int y = bottom + 1; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    QVERIFY2(qAlpha(img.pixel(x, y)) == 0, qPrintable(QString("pixel %1,%2 below the body").arg(x).arg(y)));
            // 25 high with drop 20 and cut 16: only the ring, nothing filled under the body.
            const int alpha = qAlpha(img.pixel(90, bottom - 2));
            // With the low box the dropped shadow starts at y 40 and has 5 units left before the
            // foot, less than the cut. The high box has 40 left, and its centre shows the default
            // shadow alpha of 0.45, about 114 of 255.
            if (height == 25.0) QCOMPARE(alpha, 0);
            else QVERIFY2(std::abs(alpha - int(0.45 * 255)) <= 3, qPrintable(QString::number(alpha)));
        }
    }

    void glass_turns_opaque_while_solid()
    {
        // Once with round corners and once with the cut outline, so both shapes are covered.
        for (int cut : {0, 8}) {
            SurfaceBox b;
            b.set_fill(QColor::fromRgbF(0.2f, 0.4f, 0.6f, 0.34f));
            b.set_edge(QColor(0, 0, 0, 0));
            b.set_glass(true);
            b.set_cut(cut);
            const QRectF rect(10, 10, 60, 40);
            // 0.34 * 255 is about 87.
            QVERIFY(std::abs(qAlpha(render(b, rect).pixel(40, 30)) - 87) <= 2);
            SurfaceBox::solid = true;
            // solid is a plain static and sends no signal, so in this loop the epoch goes up with
            // each flip, before the box is drawn again.
            ++SurfaceBox::epoch;
            QCOMPARE(b.drawn_fill().alphaF(), 1.0f);
            QCOMPARE(qAlpha(render(b, rect).pixel(40, 30)), 255);
            SurfaceBox::solid = false;
            ++SurfaceBox::epoch;
            // The box's own fill was never overwritten: its alpha returns as soon as solid is off.
            QVERIFY(std::abs(b.drawn_fill().alphaF() - 0.34f) < 0.01f);
            QVERIFY(std::abs(qAlpha(render(b, rect).pixel(40, 30)) - 87) <= 2);
        }
        // A box that is not glass ignores solid.
        SurfaceBox plain;
        plain.set_fill(QColor::fromRgbF(0.2f, 0.4f, 0.6f, 0.34f));
        SurfaceBox::solid = true;
        QVERIFY(plain.drawn_fill().alphaF() < 0.5f);
    }

    void gradient_bands()
    {
        const QColor top(255, 0, 0), mid(0, 255, 0), low(0, 0, 255);
        SurfaceBox b;
        // A clear edge keeps the first and last rows free for the gradient's end colours.
        b.set_edge(QColor(0, 0, 0, 0));
        b.set_crisp(true);
        b.set_fill(top);
        b.set_fill_low(low);
        const QRectF rect(0, 0, 40, 100);
        QImage img = render(b, rect, QSize(40, 100));
        // One band straight from the fill to fill_low.
        const QRgb quarter = img.pixel(20, 25);
        // A quarter of the way down, red is 255 * 0.75 = 191 and blue 64. Green stays near zero
        // because no middle colour is set yet.
        QVERIFY2(std::abs(qRed(quarter) - 191) <= 6 && std::abs(qBlue(quarter) - 64) <= 6 && qGreen(quarter) < 4,
                 qPrintable(describe(quarter)));
        QVERIFY(qRed(img.pixel(20, 1)) > 245);
        QVERIFY(qBlue(img.pixel(20, 98)) > 245);

        // With a middle colour: that colour at 34% of the height.
        b.set_fill_mid(mid);
        img = render(b, rect, QSize(40, 100));
        const QRgb at_mid = img.pixel(20, 34);
        QVERIFY2(qGreen(at_mid) > 240 && qRed(at_mid) < 12 && qBlue(at_mid) < 12, qPrintable(describe(at_mid)));
        const QRgb lower = img.pixel(20, 67);
        // Row 67 is halfway between the middle stop at 34 and the bottom at 100, so green and blue
        // are both near 128.
        QVERIFY2(std::abs(qGreen(lower) - 128) <= 8 && std::abs(qBlue(lower) - 128) <= 8, qPrintable(describe(lower)));

        // A transparent fill_low means a plain fill.
        b.set_fill_low(QColor(0, 0, 0, 0));
        img = render(b, rect, QSize(40, 100));
        // The middle colour is still set, yet row 90 shows the top colour: a clear fill_low
        // switches off the whole gradient.
        QVERIFY(near(img.pixel(20, 90), top));
    }

    // A middle stop at a fractional row: the fill covers that row in full (the card's backdrop
    // showed through it as a faint line).
    void gradient_leaves_no_seam_data()
    {
        QTest::addColumn<double>("height");
        QTest::newRow("stop on a whole row") << 100.0;
        // 0.34 * 499 = 169.66, so the middle stop falls inside row 169.
        QTest::newRow("stop between rows") << 499.0;
    }
    void gradient_leaves_no_seam()
    {
        QFETCH(double, height);
        SurfaceBox b;
        b.set_edge(QColor(0, 0, 0, 0));
        b.set_cut(12);
        b.set_fill(QColor(20, 20, 30));
        b.set_fill_mid(QColor(30, 30, 40));
        b.set_fill_low(QColor(10, 10, 20));
        const QImage img = render(b, QRectF(0, 0, 40, height), QSize(40, int(height)));
        // Starts under the foot of the 12-unit cut and leaves out the last row, so no outline
        // pixel is mistaken for a seam.
        for (int y = 13; y < int(height) - 1; ++y)
            QVERIFY2(qAlpha(img.pixel(20, y)) == 255, qPrintable(QStringLiteral("row %1: %2").arg(y).arg(describe(img.pixel(20, y)))));
    }

    void cut_outline_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<double>("corner");
        QTest::addColumn<double>("grow");
        QTest::addColumn<double>("cut");
        QTest::newRow("plain") << QRectF(0, 0, 100, 50) << 10.0 << 0.0 << 10.0;
        // The cut is held to the shorter side: 16 asked for, 10 given.
        QTest::newRow("cut larger than the box") << QRectF(0, 0, 40, 10) << 16.0 << 0.0 << 10.0;
        // Growing by 4 lengthens the cut by 4 * (2 - sqrt 2), about 2.34. Adding the full 4 would
        // push the slanted side out by less than the straight ones.
        QTest::newRow("grown keeps the chamfer parallel") << QRectF(0, 0, 100, 50) << 10.0 << 4.0 << 10.0 + 4.0 * (2.0 - std::sqrt(2.0));
        // A negative or NaN corner counts as no cut, which leaves a plain rectangle.
        QTest::newRow("negative corner") << QRectF(0, 0, 100, 50) << -5.0 << 0.0 << 0.0;
        QTest::newRow("NaN corner") << QRectF(0, 0, 100, 50) << std::nan("") << 0.0 << 0.0;
    }

    void cut_outline()
    {
        QFETCH(QRectF, rect);
        QFETCH(double, corner);
        QFETCH(double, grow);
        QFETCH(double, cut);
        // Five points clockwise from the top left; the second and third are the two ends of the
        // chamfer.
        const auto pts = SurfaceBox::cut_outline(rect, corner, grow);
        const QRectF g = rect.adjusted(-grow, -grow, grow, grow);
        QCOMPARE(pts[0], g.topLeft());
        // qFuzzyCompare is relative and useless near zero, so 1 is added to both sides.
        QVERIFY(qFuzzyCompare(pts[1].x() + 1, g.right() - cut + 1));
        QCOMPARE(pts[1].y(), g.top());
        QCOMPARE(pts[2].x(), g.right());
        QVERIFY(qFuzzyCompare(pts[2].y() + 1, g.top() + cut + 1));
        QCOMPARE(pts[3], g.bottomRight());
        QCOMPARE(pts[4], g.bottomLeft());
        if (grow > 0) {
            // Parallel: the grown chamfer lies grow away from the original one.
            const auto inner = SurfaceBox::cut_outline(rect, corner, 0);
            // Along the chamfer x - y is constant, and two such lines lie apart by the difference
            // over sqrt 2. For the grown row that is 90 inside and about 95.66 outside: 5.66 /
            // 1.414 = 4.
            const double k_in = inner[1].x() - inner[1].y();
            const double k_out = pts[1].x() - pts[1].y();
            QVERIFY(std::abs((k_out - k_in) / std::sqrt(2.0) - grow) < 1e-9);
        }
    }

    void drawn_cut_is_clamped()
    {
        auto b = plain_box(Pal::INK_700, QColor(0, 0, 0, 0));
        b->set_cut(16);
        const QImage img = render(*b, QRectF(0, 0, 40, 10), QSize(40, 10));
        // A cut of 10: the right edge is empty from the top to the bottom row.
        QCOMPARE(qAlpha(img.pixel(38, 1)), 0);
        // The clamped chamfer is the line where x - y is 30. This pixel, at 27, is inside it; the
        // one above, at 37, is outside.
        QVERIFY(qAlpha(img.pixel(28, 1)) > 200);
        QVERIFY(qAlpha(img.pixel(1, 9)) > 200);
    }

    void edge_px_at_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("px");
        // Below a scale of 1 the edge is 1 over the scale, so it still covers a full device pixel;
        // from 1 upwards it stays at one unit. The sign does not matter, and 0 and NaN fall back
        // to 1 and not to an endless width.
        QTest::newRow("0.9") << 0.9 << 1.0 / 0.9;
        QTest::newRow("0.5") << 0.5 << 2.0;
        QTest::newRow("1") << 1.0 << 1.0;
        QTest::newRow("1.8") << 1.8 << 1.0;
        QTest::newRow("negative 0.5") << -0.5 << 2.0;
        QTest::newRow("0") << 0.0 << 1.0;
        QTest::newRow("NaN") << std::nan("") << 1.0;
    }

    void edge_px_at()
    {
        QFETCH(double, scale);
        QFETCH(double, px);
        QVERIFY(std::abs(SurfaceBox::edge_px_at(scale) - px) < 1e-12);
    }

    void edge_thickens_when_drawn_smaller()
    {
        auto b = plain_box(QColor(0, 0, 0, 0), QColor(255, 0, 0));
        b->set_crisp(true);
        QImage img(100, 100, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.scale(0.5, 0.5);
        // This overload takes the scale from the painter's own transform.
        QCOMPARE(SurfaceBox::edge_px_at(p), 2.0);
        b->draw(p, QRectF(20, 20, 100, 100));
        p.end();
        // Two units at half scale: one device pixel.
        QVERIFY(qAlpha(img.pixel(10, 30)) > 200);
        // The box starts at 20 units, device column 10. Its fill is clear, so column 11 shows that
        // the edge is no wider than one pixel.
        QCOMPARE(qAlpha(img.pixel(11, 30)), 0);
    }

    void lit_edge()
    {
        SurfaceBox b;
        b.set_radius(8);
        b.set_lit(0.8);
        b.set_lit_fade(true);
        // Narrower than twice the radius plus 4: nothing.
        QVERIFY(drawn_bounds(render(b, QRectF(10, 10, 19, 30), QSize(60, 60), true), 0).isNull());
        const QRect wide = drawn_bounds(render(b, QRectF(10, 10, 100, 30), QSize(140, 60), true), 0);
        QVERIFY(!wide.isNull());
        // One row, a pixel inside the top of the box at 10.
        QCOMPARE(wide.top(), 11);
        QCOMPARE(wide.height(), 1);
        // The faded line keeps off the round corners: 10 + 8 on the left, 110 - 8 on the right.
        QVERIFY(wide.left() >= 18 && wide.right() <= 102);
        // Without fade it follows the corners, inside the box.
        b.set_lit_fade(false);
        const QRect round = drawn_bounds(render(b, QRectF(10, 10, 100, 30), QSize(140, 60), true), 0);
        QVERIFY(!round.isNull());
        QVERIFY(QRect(10, 10, 100, 30).contains(round));
        b.set_lit(0.0);
        // No strength, no drawing, even though the box is wide enough.
        QVERIFY(drawn_bounds(render(b, QRectF(10, 10, 100, 30), QSize(140, 60), true), 0).isNull());
    }

    void drawing_reach()
    {
        const QRectF r(10, 10, 50, 30);
        SurfaceBox b;
        QCOMPARE(b.draw_rect(r), r);
        b.set_keyline(QColor(1, 2, 3));
        QCOMPARE(b.draw_rect(r), r.adjusted(-1, -1, 1, 1));
        b.set_glow(QColor(255, 255, 255, 40));
        b.set_glow_size(8);
        // The widest reach counts, not the sum: a glow of 8 over a keyline of 1 gives 8.
        QCOMPARE(b.draw_rect(r), r.adjusted(-8, -8, 8, 8));
        b.set_shadow(true);
        b.set_shadow_size(20);
        b.set_shadow_drop(5);
        // The shadow's 20 now outdoes the glow. The drop of 5 is added at the bottom only, and the
        // top keeps the full 20.
        QCOMPARE(b.draw_rect(r), r.adjusted(-20, -20, 20, 25));
    }
};

QTEST_MAIN(TestSurfaceBox)
#include "test_surface_box.moc"
