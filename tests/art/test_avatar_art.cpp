// Avatar looks, their drawing, initials and the avatar view.

#include "art/avatar_art.h"
#include "art/avatar_view.h"
#include "kit/palette.h"
#include "tests/support/recording_device.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

using engine::Dict;
using engine::Var;

namespace {

// Nothing is checked here, so the tests can also build looks with unknown glyphs, frames or tones.
Dict look(const QString& glyph, const QString& frame, const QString& tone)
{
    return Dict{{"glyph", glyph}, {"frame", frame}, {"tone", tone}};
}

// Draws on a transparent square that the avatar fills completely. With the usual side of 200 the
// centre is (100, 100) and the radius 100, which the pixel checks below rely on.
QImage render(const Var& l, bool dim = false, int side = 200)
{
    QImage img(side, side, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    AvatarArt::draw(p, QRectF(0, 0, side, side), l, "Pilot", dim);
    return img;
}

// Mean y of the pixels of exactly this colour.
double centroid_y(const QImage& img, const QColor& colour)
{
    double sum = 0;
    int n = 0;
    // Only exact matches count, so the blended pixels along smoothed edges are left out and cannot
    // shift the mean.
    const QRgb want = colour.rgba();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) == want) {
                sum += y;
                ++n;
            }
    // Rows start at 0, so -1 cannot be a real mean and stands for "this colour does not occur".
    return n ? sum / n : -1.0;
}

}  // namespace

// Checks the avatar code in three ways: by pixels of a rendered image where colour and position
// matter, by the commands a RecordingDevice collects where only the strokes matter, and through
// the AvatarView widget for its size, redraws and badge.
class TestAvatarArt : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tables()
    {
        QCOMPARE(AvatarArt::GLYPHS.size(), 24);
        QCOMPARE(AvatarArt::TONES.size(), 8);
        QCOMPARE(AvatarArt::FRAMES.size(), 5);
        QCOMPARE(AvatarArt::glyph_name("corvan"), QString("Corvan"));
        QCOMPARE(AvatarArt::tone("frost"), Pal::faction("sentries"));
        QCOMPARE(AvatarArt::tone("sea"), QColor(Pal::SEA));
        // "gold" is not a known tone, so it gets the neutral INK_200 instead of an invalid colour.
        QCOMPARE(AvatarArt::tone("gold"), QColor(Pal::INK_200));
    }

    void validity_data()
    {
        QTest::addColumn<Var>("value");
        QTest::addColumn<bool>("ok");
        QTest::newRow("full look") << Var(look("comet", "shield", "sea")) << true;
        QTest::newRow("empty") << Var(Dict()) << false;
        QTest::newRow("unknown glyph") << Var(look("dragon", "shield", "sea")) << false;
        QTest::newRow("unknown tone") << Var(look("comet", "shield", "gold")) << false;
        QTest::newRow("unknown frame") << Var(look("comet", "oval", "sea")) << false;
        // All three fields are required; a look without a frame is refused and not completed with
        // a default.
        QTest::newRow("missing field") << Var(Dict{{"glyph", "comet"}, {"tone", "sea"}}) << false;
        // A field of the wrong type makes the look invalid, even when the other two are good.
        QTest::newRow("number field") << Var(Dict{{"glyph", 3}, {"frame", "hex"}, {"tone", "sea"}}) << false;
        QTest::newRow("not a dictionary") << Var("comet") << false;
        QTest::newRow("null") << Var() << false;
    }
    void validity()
    {
        QFETCH(Var, value);
        QFETCH(bool, ok);
        QCOMPARE(AvatarArt::valid(value), ok);
        if (!ok)
            QCOMPARE(AvatarArt::describe(value), QString("initials"));
    }

    void describe()
    {
        // The text uses display names, which can differ from the keys: "sea" reads Sea-glass, and
        // "square" in the next check reads Plate.
        QCOMPARE(AvatarArt::describe(Var(look("comet", "shield", "sea"))), QString("Comet in a Shield, Sea-glass"));
        QCOMPARE(AvatarArt::describe(Var(look("gear", "square", "steel"))), QString("Gear in a Plate, Steel"));
    }

    void initials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("want");
        QTest::newRow("plain") << "nova" << "NO";
        QTest::newRow("leading spaces") << "   kestrel " << "KE";
        QTest::newRow("one letter") << "q" << "Q";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("blank") << "   " << "";
        QTest::newRow("accent") << QString::fromUtf8("élan") << QString::fromUtf8("ÉL");
        // The letter e and the combining accent are two code points but one visible character, so
        // the initials still take the r as the second one.
        QTest::newRow("combining accent") << QString::fromUtf8("e\u0301ra") << QString::fromUtf8("E\u0301R");
        QTest::newRow("emoji first") << QString::fromUtf8("🚀nova") << QString::fromUtf8("🚀N");
        // The satellite is followed by an invisible variation selector that belongs to it. Both
        // emoji count as one character each, so the x is left out.
        QTest::newRow("two emoji") << QString::fromUtf8("🚀🛰️x") << QString::fromUtf8("🚀🛰️");
        // A flag is made of two code points, each a surrogate pair; cutting after the first would
        // break it, so it counts as one character and the a follows.
        QTest::newRow("flag") << QString::fromUtf8("🇫🇷ab") << QString::fromUtf8("🇫🇷A");
        QTest::newRow("one emoji") << QString::fromUtf8("🚀") << QString::fromUtf8("🚀");
    }
    void initials()
    {
        QFETCH(QString, name);
        QFETCH(QString, want);
        const QString got = AvatarArt::initials(name);
        QCOMPARE(got, want);
        // Never half of a surrogate pair.
        if (!got.isEmpty())
            QVERIFY(!got.back().isHighSurrogate());
    }

    void frame_points()
    {
        QCOMPARE(AvatarArt::frame_points(QPointF(0, 0), 10, "hex").size(), 6);
        // The first corner points straight up, as y grows downwards, and sits at 0.97 of the
        // radius: 10 gives -9.7. The diamond below uses 0.98, and its second corner points right.
        QCOMPARE(AvatarArt::frame_points(QPointF(0, 0), 10, "hex")[0], QPointF(0, -9.7));
        QCOMPARE(AvatarArt::frame_points(QPointF(0, 0), 10, "shield").size(), 5);
        QCOMPARE(AvatarArt::frame_points(QPointF(0, 0), 10, "diamond")[1], QPointF(9.8, 0));
        // The square and any unknown frame are the octagon.
        QCOMPARE(AvatarArt::frame_points(QPointF(0, 0), 10, "square").size(), 8);
        QCOMPARE(AvatarArt::frame_points(QPointF(0, 0), 10, "blob"), AvatarArt::frame_points(QPointF(0, 0), 10, "square"));
    }

    void colours()
    {
        // The sun's disc sits at the centre: in its tone, or in dim ink while pending.
        const QImage bright = render(Var(look("sun", "hex", "moss")));
        QCOMPARE(bright.pixelColor(100, 100), QColor(Pal::MOSS));
        const QImage dim = render(Var(look("sun", "hex", "moss")), true);
        const QColor got = dim.pixelColor(100, 100);
        const QColor ink = Pal::INK_300, back = AvatarArt::BACK;
        // A pending avatar is drawn in dim ink at 90 percent over the background colour, so each
        // channel is 0.9 of the ink plus 0.1 of the background. The margin of 2 allows for
        // rounding in the blend.
        QVERIFY(std::abs(got.red() - (0.9 * ink.red() + 0.1 * back.red())) <= 2);
        QVERIFY(std::abs(got.blue() - (0.9 * ink.blue() + 0.1 * back.blue())) <= 2);
        QVERIFY(centroid_y(dim, Pal::MOSS) < 0);  // nothing in the tone
    }

    void shield_lift()
    {
        const double hex = centroid_y(render(Var(look("sun", "hex", "azure"))), Pal::AZURE);
        const double shield = centroid_y(render(Var(look("sun", "shield", "azure"))), Pal::AZURE);
        QVERIFY(hex > 0 && shield > 0);
        // The glyph sits higher in a shield than in a hexagon by 0.08 of the radius, which is 8
        // pixels at radius 100. Subtracting the shield's mean gives a positive number because y
        // grows downwards.
        QVERIFY2(std::abs((hex - shield) - 0.08 * 100) < 1.0, qPrintable(QString::number(hex - shield)));
    }

    void small_details_data()
    {
        QTest::addColumn<QString>("glyph");
        // The fine strokes in the background colour are drawn from a size of 8 upwards, with 8
        // itself included; the rows on either side of that limit pin it down.
        QTest::addColumn<double>("g");
        QTest::addColumn<int>("back_lines");
        QTest::newRow("diamond at 8") << "diamond" << 8.0 << 2;
        QTest::newRow("diamond below 8") << "diamond" << 7.9 << 0;
        QTest::newRow("leaf at 8") << "leaf" << 8.0 << 1;
        QTest::newRow("leaf below 8") << "leaf" << 7.9 << 0;
    }
    void small_details()
    {
        QFETCH(QString, glyph);
        QFETCH(double, g);
        QFETCH(int, back_lines);
        RecordingDevice device;
        {
            // The painter lives in its own block so that it has ended before the recorded lines
            // are read.
            QPainter p(&device);
            AvatarArt::draw_glyph(p, QPointF(50, 50), g, glyph, Pal::PEARL);
        }
        int n = 0;
        for (const auto& line : device.engine.lines)
            if (line.pen.color().rgb() == AvatarArt::BACK.rgb())
                ++n;
        QCOMPARE(n, back_lines);
    }

    void every_glyph_draws()
    {
        for (const QString& g : AvatarArt::GLYPHS) {
            RecordingDevice device;
            {
                QPainter p(&device);
                // Size 20 is well above the limit for fine details, and any recorded fill, line or
                // ellipse is enough to show that the glyph key has drawing code.
                AvatarArt::draw_glyph(p, QPointF(50, 50), 20, g, Pal::PEARL);
            }
            QVERIFY2(device.engine.fills.size() + device.engine.lines.size() + device.engine.ellipses.size() > 0,
                     qPrintable(g));
        }
    }

    void view_make_and_set()
    {
        QWidget parent;
        // The parent owns the view and deletes it, so the test must not delete it itself.
        AvatarView* view = AvatarView::make(40, Var(look("star", "circle", "lilac")), "Nova", &parent);
        QCOMPARE(view->parentWidget(), &parent);
        QCOMPARE(view->size(), QSize(40, 40));
        QCOMPARE(view->minimumSize(), QSize(40, 40));
        // Clicks pass through to the widget behind, so an avatar placed on a button or row does
        // not swallow them.
        QVERIFY(view->testAttribute(Qt::WA_TransparentForMouseEvents));
        QVERIFY(view->has_emblem());
        const int before = view->redraws();
        view->set_look(Var(look("star", "circle", "lilac")), "Nova");
        // Setting the same look, name and dim state again must not cause a redraw; changing only
        // the dim state causes exactly one.
        QCOMPARE(view->redraws(), before);
        view->set_look(Var(look("star", "circle", "lilac")), "Nova", true);
        QCOMPARE(view->redraws(), before + 1);
        view->set_look(Var("star"), "Nova");
        QVERIFY(!view->has_emblem());
        // An invalid look is stored as an empty dictionary and not as the value given, so later
        // code can test look.empty() alone.
        QVERIFY(view->look.empty());
        QVERIFY(AvatarView::new_badge(Var(view->look)));
        QCOMPARE(AvatarView::badge_ink(true), QColor(Pal::NEW_DIM));
        QCOMPARE(AvatarView::badge_ink(false), QColor(Pal::NEW_TEXT));
    }

    void view_drawing()
    {
        AvatarView view;
        view.resize(32, 32);
        view.set_look(Var(), "Nova");
        auto shot = [&] {
            QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
            img.fill(Qt::transparent);
            // Passing only DrawChildren leaves out the window background, which the default flags
            // would paint. Without this, untouched pixels would not stay transparent and blank()
            // could not work.
            view.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
            return img;
        };
        auto blank = [](const QImage& img) {
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (qAlpha(img.pixel(x, y)) != 0)
                        return false;
            return true;
        };
        // The initials badge in the new look: the badge face fills the square.
        QVERIFY(!blank(shot()));
        // The pixel is close to the left edge at half height, away from the letters in the middle,
        // so it shows the badge's face colour.
        QCOMPARE(shot().pixelColor(2, 16), QColor(Pal::NEW_800));
        // Initials off and no emblem: nothing at all.
        view.initials = false;
        QVERIFY(blank(shot()));
        // An emblem shows whatever the initials switch says.
        view.set_look(Var(look("sun", "hex", "moss")), "Nova");
        // The sun's disc covers the centre of the 32 pixel square, so its tone shows there
        // although initials is still false from the step before.
        QCOMPARE(shot().pixelColor(16, 16), QColor(Pal::MOSS));
    }
};

// The widget tests need a QApplication, which QTEST_MAIN creates when the Qt widgets module is
// linked.
QTEST_MAIN(TestAvatarArt)
#include "test_avatar_art.moc"
