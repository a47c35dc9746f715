// The kit's fonts, tooltip texts, small drawn parts, theme boxes and buttons.
#include "engine/frame_loop.h"
#include "kit/kit_after.h"
#include "kit/kit_button.h"
#include "kit/kit_focus.h"
#include "kit/kit_meter.h"
#include "kit/kit_ruler.h"
#include "kit/kit_scroll_fade.h"
#include "kit/kit_sweep.h"
#include "kit/tip_button.h"
#include "kit/tip_card_host.h"
#include "kit/tip_label.h"
#include "kit/kit.h"
#include "kit/kit_theme.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHelpEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolTip>
#include <QPointer>
#include <memory>
#include <QtTest>

// Calls the kit's helpers and small widgets directly, then checks the values they return, the
// pixels they paint into an image, or the state they leave after sent events. Several parts under
// test keep state for the whole process: the font folder, the keyboard focus flag, the phone flag,
// the held button and the tooltip card maker. Tests that change such a setting put it back at
// their end, since later slots run in the same process. Motion is stepped by hand, because main
// puts the frame loop in manual mode before the tests start.
class KitControlsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls this once before the first test, so the font checks find the faces in the
    // source tree whatever the working directory is.
    void initTestCase() { Kit::set_font_dir(QString(CORVAN_SOURCE_DIR) + "/assets/fonts"); }

    void new_font_path_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<int>("weight");
        QTest::addColumn<QString>("file");
        QTest::newRow("body 650") << "body" << 650 << "Barlow-SemiBold.ttf";
        QTest::newRow("body 300") << "body" << 300 << "Barlow-Regular.ttf";
        // Weight 0 stands for the role's own default: Medium for body, SemiBold for face.
        QTest::newRow("body default") << "body" << 0 << "Barlow-Medium.ttf";
        QTest::newRow("face 900") << "face" << 900 << "BarlowCondensed-Bold.ttf";
        QTest::newRow("face default") << "face" << 0 << "BarlowCondensed-SemiBold.ttf";
        // A weight below the lightest condensed face ends at that face: 100 gives Medium, as 550
        // does for the title role.
        QTest::newRow("face 100") << "face" << 100 << "BarlowCondensed-Medium.ttf";
        // The regular role ignores the weight, so even 700 gives the Regular file.
        QTest::newRow("regular 700") << "regular" << 700 << "Barlow-Regular.ttf";
        QTest::newRow("title role is a face") << "title" << 550 << "BarlowCondensed-Medium.ttf";
    }
    void new_font_path()
    {
        QFETCH(QString, role);
        QFETCH(int, weight);
        QFETCH(QString, file);
        QCOMPARE(QFileInfo(Kit::new_font_path(role, weight)).fileName(), file);
    }

    // Figures are tabular when each digit is as wide as the others, so a changing number does not
    // shift the text beside it. The width of "1" is the measure, as it is the digit most often
    // narrower in a proportional face.
    void shipped_faces_load_and_numerals_are_tabular()
    {
        QVERIFY(Kit::new_fonts_ready());
        QCOMPARE(QFileInfo(Kit::font_path("body", 650)).fileName(), QString("Barlow-SemiBold.ttf"));
        QCOMPARE(Kit::face().family(), QString("Barlow Condensed"));
        for (const QFont& f : {Kit::tabular_body_font(), Kit::numeral_font(), Kit::hero_value_font()}) {
            const QFontMetricsF fm(Kit::sized(f, 20));
            const double one = fm.horizontalAdvance("1");
            // If the font gave no widths, the digits would all be equal at 0 and the loop below
            // would pass for nothing.
            QVERIFY2(one > 0, qPrintable(f.family()));
            for (QChar c : QString("023456789")) QCOMPARE(fm.horizontalAdvance(c), one);
        }
        // The plain body font keeps its proportional figures.
        const QFontMetricsF body(Kit::sized(Kit::body_font(), 20));
        QVERIFY(body.horizontalAdvance("1") < body.horizontalAdvance("0"));
    }

    // The new faces are taken as a set. Only Barlow-SemiBold is left out of the folder, yet the
    // face role also goes back to Chakra Petch although its three condensed files are present.
    // This keeps old and new faces from mixing on one screen.
    void missing_new_face_falls_back_to_older_files()
    {
        QTemporaryDir dir;
        const QString src = QString(CORVAN_SOURCE_DIR) + "/assets/fonts/";
        // Every file but one of the six new faces.
        for (const char* f : {"Barlow-Regular.ttf", "Barlow-Medium.ttf", "BarlowCondensed-Medium.ttf",
                              "BarlowCondensed-SemiBold.ttf", "BarlowCondensed-Bold.ttf", "InterVariable.ttf",
                              "ChakraPetch-Regular.ttf", "ChakraPetch-SemiBold.ttf"}) {
            // QFile::copy returns false when a source file is absent, so a renamed font stops the
            // test here and not at a confusing comparison later.
            QVERIFY(QFile::copy(src + f, dir.filePath(f)));
        }
        Kit::set_font_dir(dir.path());
        QVERIFY(!Kit::new_fonts_ready());
        QCOMPARE(QFileInfo(Kit::font_path("body", 600)).fileName(), QString("InterVariable.ttf"));
        QCOMPARE(QFileInfo(Kit::font_path("face")).fileName(), QString("ChakraPetch-SemiBold.ttf"));
        // The fallback still heeds the weight: face at 500 gives the Regular file, while its
        // default gives SemiBold.
        QCOMPARE(QFileInfo(Kit::font_path("face", 500)).fileName(), QString("ChakraPetch-Regular.ttf"));
        QCOMPARE(QFileInfo(Kit::font_path("regular")).fileName(), QString("ChakraPetch-Regular.ttf"));
        QCOMPARE(Kit::face().family(), QString("Chakra Petch"));
        // The temporary folder is deleted when this function ends, so the kit must point back at
        // the real fonts before that; the check below shows that readiness is worked out again for
        // each folder.
        Kit::set_font_dir(src);
        QVERIFY(Kit::new_fonts_ready());
    }

    void tip_forms_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("effect");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("no key") << "Back" << "returns to the topic you read before." << ""
                                << "Back: returns to the topic you read before.";
        QTest::newRow("key") << "Back" << "returns to the topic you read before." << "Esc"
                             << "Back: returns to the topic you read before. (Esc)";
        // Only an empty key drops the brackets. A single space counts as a key and is printed as
        // it is.
        QTest::newRow("blank key") << "Harden" << "raises shields." << " " << "Harden: raises shields. ( )";
        // The parts are joined untouched: " item " and ": " and " effect " and " (Alt+Left)" give
        // two spaces after the colon and two before the bracket.
        QTest::newRow("nothing trimmed") << " item " << " effect " << "Alt+Left" << " item :  effect  (Alt+Left)";
    }
    void tip_forms()
    {
        QFETCH(QString, item);
        QFETCH(QString, effect);
        QFETCH(QString, key);
        QFETCH(QString, text);
        QCOMPARE(Kit::tip(item, effect, key), text);
    }

    void text_sizes_and_corners()
    {
        // With the flag set, 13 becomes 12 and 12 becomes 11, but 11 stays, so small text does not
        // shrink further. Without the flag the size passes through.
        QCOMPARE(Kit::text_px(11, true), 11);
        QCOMPARE(Kit::text_px(12, true), 11);
        QCOMPARE(Kit::text_px(13, true), 12);
        QCOMPARE(Kit::text_px(13, false), 13);
        // Cuts move to set steps, some up and some down: 14 gives 16 and 8 gives 10, but 4 gives 2
        // and 2 gives 0. Huge values of either sign end at 16 and 0, and NaN counts as 0, because
        // converting such doubles straight to int is undefined.
        QCOMPARE(Kit::safe_cut(14), 16);
        QCOMPARE(Kit::safe_cut(8), 10);
        QCOMPARE(Kit::safe_cut(4), 2);
        QCOMPARE(Kit::safe_cut(2), 0);
        QCOMPARE(Kit::safe_cut(std::nan("")), 0);
        QCOMPARE(Kit::safe_cut(1e300), 16);
        QCOMPARE(Kit::safe_cut(-1e300), 0);
        QCOMPARE(Kit::ink(Pal::INK_100), QColor(Pal::NEW_TEXT));
        QCOMPARE(Kit::ink(Pal::INK_400), QColor(Pal::NEW_DIM));
        // A colour without a newer counterpart comes back unchanged, unlike the two above.
        QCOMPARE(Kit::ink(Pal::INK_500), Pal::INK_500);
        QCOMPARE(Kit::card_box()->edge(), QColor(Pal::NEW_LINE));
        // A colour passed in replaces the default edge of the box.
        QCOMPARE(Kit::card_box(Pal::SEA)->edge(), QColor(Pal::SEA));
    }

    // A theme lives as long as the widgets that wear it: it goes with the last of them; the
    // kit's own theme stays.
    void a_theme_goes_with_its_last_wearer()
    {
        // QPointer only watches the theme and turns null when the object is deleted, so the checks
        // below can ask whether it is alive without keeping it so.
        QPointer<KitTheme> t = Kit::theme();
        {
            auto a = std::make_unique<QWidget>();
            auto b = std::make_unique<QWidget>();
            t->use(a.get());
            t->use(b.get());
            a.reset();
            // Objects given to deleteLater go only when their DeferredDelete event is delivered.
            // Delivering those events here brings out a theme that was dropped too early, while b
            // still wears it.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(t);
            QCOMPARE(t->users(), 1);
        }
        // Leaving the block destroyed b, the last wearer, so the count fell from 1 to 0 and the
        // theme's own deletion is now due.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!t);
        QPointer<KitTheme> own = Kit::_own_theme();
        // Having the application as its parent, the kit's own theme lives until the application is
        // destroyed, whatever widgets come and go.
        QVERIFY(own && own->parent() == qApp);
    }

    void theme_density()
    {
        KitTheme* t = Kit::theme();
        QCOMPARE(t->box("Card", "panel")->content_margins(), QMarginsF(8, 6, 8, 6));
        QCOMPARE(t->box("LineEdit", "normal")->content_margins(), QMarginsF(6, 5, 6, 5));
        QCOMPARE(t->box("Button", "hover")->content_margins(), QMarginsF(6, 3, 6, 3));
        QCOMPARE(t->box("TooltipPanel", "panel")->content_margins(), QMarginsF(8, 5, 8, 5));
        // Pressed and hover-pressed share one box, changed once.
        QCOMPARE(t->box("Button", "pressed"), t->box("Button", "hover_pressed"));
        QCOMPARE(t->constant("BoxContainer", "separation"), 3);
        QCOMPARE(t->constant("GridContainer", "v_separation"), 3);
        QCOMPARE(t->default_font_size, 13);
        QCOMPARE(t->font_size("TitleLabel"), 17);
        QCOMPARE(t->font_size("CapsTitle"), 19);
        QCOMPARE(t->font_size("SectionHead"), 11);
        QCOMPARE(t->font_size("DisplayNumeral"), 40);
        QCOMPARE(t->colour("QuietButton", "font_color"), QColor(Pal::NEW_MID));
        QCOMPARE(t->colour("QuietButton", "font_hover_color"), QColor(Pal::PEARL));  // from Button
        // The theme is listed as soon as it is made; no widget has been given it in this test.
        QVERIFY(Kit::themes().contains(t));
    }

    void check_icons()
    {
        const QImage on = Kit::check_icon(true), off = Kit::check_icon(false), off_dim = Kit::check_icon(false, true);
        QCOMPARE(on.size(), QSize(16, 16));
        QCOMPARE(on.pixelColor(0, 0).alpha(), 0);                // outside the rounded square
        QVERIFY(on.pixelColor(3, 12).alphaF() > 0.9);             // a pearl face
        QVERIFY(on.pixelColor(7, 10).red() < 80);                 // the tick is dark
        QVERIFY(off.pixelColor(8, 8).alphaF() > 0.5 && off.pixelColor(8, 8).alphaF() < 0.7);  // the well
        // The dimmed icon has 0.45 of the normal opacity: a well at 0.60 would drop to 0.27. The
        // margin of 0.02 takes in the rounding of alpha to 8 bits.
        QVERIFY(std::abs(off_dim.pixelColor(8, 8).alphaF() - 0.45 * off.pixelColor(8, 8).alphaF()) < 0.02);
    }

    void meter_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("max");
        QTest::addColumn<int>("lit");
        // A maximum of 0 has no share to work out, so no block is lit and nothing is divided by
        // it.
        QTest::newRow("max 0") << 5.0 << 0.0 << 0;
        QTest::newRow("above max") << 12.0 << 10.0 << 10;
        // A block that is partly reached counts as lit: 0.25 of ten blocks is 2.5, which gives 3.
        QTest::newRow("quarter") << 0.25 << 1.0 << 3;
        // 3 of 10 falls right on a block's edge and must stay 3; a rounding error just above it
        // would light a fourth.
        QTest::newRow("exact share") << 3.0 << 10.0 << 3;
    }
    void meter()
    {
        QFETCH(double, value);
        QFETCH(double, max);
        QFETCH(int, lit);
        KitMeter m;
        m.set_value(value, max);
        QCOMPARE(m.lit_blocks(), lit);
    }

    void meter_draws_lit_share_and_tells_it()
    {
        // The width fits ten blocks exactly: ten of 8 pixels and nine gaps of 2 make 98, so the
        // columns read below fall on whole pixels.
        QImage img(98, 8, QImage::Format_ARGB32);
        img.fill(Qt::black);
        QPainter p(&img);
        KitMeter::draw_blocks(p, QRectF(0, 0, 98, 8), 0.25, QColor(255, 0, 0), 10);
        p.end();
        // Step 10, block 8 wide: blocks 0 and 1 lit, block 2 (x 20 to 27) lit over its left half
        // (x 20 to 23) ending in the strip (x 22 and 23).
        QVERIFY(img.pixelColor(15, 4).red() > 120);
        QVERIFY(img.pixelColor(15, 4).green() < 40);
        QVERIFY(img.pixelColor(21, 4).red() > 120);
        QVERIFY(img.pixelColor(21, 4).green() < 40);
        QVERIFY(img.pixelColor(23, 4).green() > 100);  // the pearl leading strip
        QVERIFY(img.pixelColor(25, 4).red() < 40);     // the dark half of the leading block
        QVERIFY(img.pixelColor(29, 4).red() < 40);     // the gap
        QVERIFY(img.pixelColor(34, 4).red() < 40);
        // Blocks grow brighter toward the right.
        QVERIFY(img.pixelColor(1, 4).red() < img.pixelColor(15, 4).red());

        KitMeter m;
        m.kind = "hull";
        m.set_value(7.9, 10);
        // The tip gives the whole part and does not round up: 7.9 reads as 7, so the player is not
        // told of more than there is.
        QCOMPARE(m.toolTip(), QString("7 of 10"));
        QCOMPARE(m.tone(), QColor(Pal::MOSS));
        // Without a second argument the maximum stays at 10, so the share is now 0.29 and the hull
        // tone turns from moss to flare.
        m.set_value(2.9);
        QCOMPARE(m.tone(), QColor(Pal::FLARE));
        m.item = "Battery";
        m.set_value(7.9);
        QCOMPARE(m.toolTip(), QString("Battery: 7 of 10"));
        // Values out of any whole range are held in range, never undefined.
        m.item.clear();
        // A NaN value reads as 0, and the huge maximum is held at twelve nines, which still prints
        // as a plain whole number.
        m.set_value(qQNaN(), 1e300);
        QCOMPARE(m.toolTip(), QString("0 of 999999999999"));
        QCOMPARE(m.lit_blocks(), 0);
        m.set_value(-qInf(), qQNaN());  // a NaN maximum is no maximum: the old one stays
        QCOMPARE(m.toolTip(), QString("-999999999999 of 999999999999"));
        // The tip may show a negative number, but the share that drives the drawing is held at 0.
        QCOMPARE(m.ratio(), 0.0);
    }

    void sweep_shapes()
    {
        // A radius of 30 does not fit a box 20 high, so it is cut to half the shorter side. The
        // bounding box must still be the full rectangle.
        const QPolygonF clip = KitSweep::rounded_rect(QRectF(0, 0, 40, 20), 30);
        QCOMPARE(clip.size(), 28);
        QCOMPARE(clip.boundingRect(), QRectF(0, 0, 40, 20));  // radius cut to 10
        QImage img(40, 40, QImage::Format_ARGB32);
        // The helper repaints the shared image white before each drawing, so no shade is left over
        // from the call before. The checks read img itself, not the returned copy.
        auto shade = [&](double remaining, double rect_side) {
            img.fill(Qt::white);
            QPainter p(&img);
            KitSweep::draw_on(p, QRectF(0, 0, rect_side, rect_side), remaining, 4, Qt::black);
            return img;
        };
        shade(0.5, 40);
        QVERIFY(img.pixelColor(10, 20).red() < 200);  // the left half is shaded
        QCOMPARE(img.pixelColor(30, 20).red(), 255);   // the right half is clear
        shade(1.0, 40);
        QVERIFY(img.pixelColor(30, 20).red() < 200);
        shade(0.0, 40);
        QCOMPARE(img.pixelColor(10, 20).red(), 255);
        // A square of 2 pixels is too small for a shade, so even a full share leaves it white.
        shade(1.0, 2);
        QCOMPARE(img.pixelColor(1, 1).red(), 255);
        // Shares out of range are held in double first: NaN is nothing left, huge is all of it.
        shade(std::nan(""), 40);
        QCOMPARE(img.pixelColor(10, 20).red(), 255);
        shade(1e300, 40);
        QVERIFY(img.pixelColor(30, 20).red() < 200);
        const QRectF rect(0, 0, 40, 40);
        // Shares that cannot be drawn give the same shape as the nearest end of the range, NaN
        // going with 0, so the shape's points stay finite.
        QCOMPARE(KitSweep::wedge(rect, std::nan("")), KitSweep::wedge(rect, 0.0));
        QCOMPARE(KitSweep::wedge(rect, 1e300), KitSweep::wedge(rect, 1.0));
        QCOMPARE(KitSweep::wedge(rect, -1e300), KitSweep::wedge(rect, 0.0));
        QCOMPARE(KitSweep::wedge(rect, 1.0).size(), 50);
    }

    void ruler_ticks()
    {
        KitRuler r;
        r.tone = Qt::white;
        // Minor ticks stand every 8 pixels and tall ones every 40. A width of 81 makes column 80
        // the last one, so the closing tall tick is still inside.
        r.resize(81, 7);
        QImage img(r.size(), QImage::Format_ARGB32);
        img.fill(Qt::black);
        // DrawChildren without DrawWindowBackground keeps the widget from filling its own
        // background, so pixels it does not paint stay exactly black.
        r.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
        for (int x : {0, 40, 80}) QVERIFY2(img.pixelColor(x, 0).red() > 100, qPrintable(QString::number(x)));
        for (int x : {8, 16, 48, 72}) {
            QCOMPARE(img.pixelColor(x, 0).red(), 0);        // minor ticks are short
            QVERIFY(img.pixelColor(x, 6).red() > 40);       // and stand on the bottom
        }
        QCOMPARE(img.pixelColor(4, 6).red(), 0);
        r.ticks = false;
        r.line = Qt::white;
        img.fill(Qt::black);
        r.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
        // With ticks off, a single line runs along row 3, the middle of the 7 rows.
        QCOMPARE(img.pixelColor(30, 3).red(), 255);
        QCOMPARE(img.pixelColor(30, 2).red(), 0);
    }

    void edge_fade_data()
    {
        QTest::addColumn<int>("content");
        QTest::addColumn<int>("scroll_to");  // -1: the end
        QTest::addColumn<bool>("top");
        QTest::addColumn<bool>("bottom");
        // Content 80 high fits the area of 100, so nothing is cut at either end and neither fade
        // shows.
        QTest::newRow("fits") << 80 << 0 << false << false;
        QTest::newRow("at the top") << 400 << 0 << false << true;
        // 400 of content in a view of 100 scrolls from 0 to 300, so at 100 there is more both
        // above and below.
        QTest::newRow("in the middle") << 400 << 100 << true << true;
        QTest::newRow("at the end") << 400 << -1 << true << false;
    }
    void edge_fade()
    {
        QFETCH(int, content);
        QFETCH(int, scroll_to);
        QFETCH(bool, top);
        QFETCH(bool, bottom);
        QScrollArea area;
        area.setFrameShape(QFrame::NoFrame);
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* inner = new QWidget;
        inner->setFixedSize(100, content);
        area.setWidget(inner);
        area.resize(120, 100);
        // Qt holds back the resize event of a hidden widget until it is shown. The scroll range
        // follows that event, so the area must be shown before the bar's maximum is used.
        area.show();
        KitScrollFade* fade = Kit::edge_fade(&area);
        QCOMPARE(Kit::edge_fade(&area), fade);  // one per area
        QScrollBar* bar = area.verticalScrollBar();
        bar->setValue(scroll_to < 0 ? bar->maximum() : scroll_to);
        QCOMPARE(fade->clipped(), qMakePair(top, bottom));
        // The depth follows the height of the area: 25 is a quarter of 100. At 400 a quarter would
        // be 100, but the depth is held at 36.
        QCOMPARE(fade->depth(), 25.0);
        // The flag is static and changes the depth at once for a fade that already exists, so it
        // is set back before the next check.
        KitScrollFade::phone = true;
        QCOMPARE(fade->depth(), 12.0);
        KitScrollFade::phone = false;
        area.resize(120, 400);
        QCOMPARE(fade->depth(), 36.0);
        // The strength depends on the colour's own alpha: 77 of 255 gives 0.55, while an opaque
        // colour gives 0.8 and not a full cover.
        QCOMPARE(KitScrollFade::edge_alpha(QColor(0, 0, 0, 77)), 0.55);
        QCOMPARE(KitScrollFade::edge_alpha(QColor(0, 0, 0)), 0.8);
    }

    // The fade draws above the area's children, a child of a higher draw order (the fitting
    // panel's own bar, ON_TOP + 1) above the fade, whenever either was added.
    void the_fade_keeps_its_draw_order()
    {
        QScrollArea area;
        area.resize(120, 100);
        area.show();
        // This child comes before the fade and the other two after it, so both orders of arrival
        // are tried.
        auto* early = new QWidget(&area);
        early->setProperty("kit_z", KitScrollFade::ON_TOP + 1);
        KitScrollFade* fade = Kit::edge_fade(&area);
        auto* plain = new QWidget(&area);
        auto* bar = new QWidget(&area);
        bar->setProperty("kit_z", KitScrollFade::ON_TOP + 1);
        QCoreApplication::processEvents();
        // Qt paints siblings in the order of this list, the last on top, so a higher index means
        // drawn above.
        const QObjectList& kids = area.children();
        const qsizetype layer = kids.indexOf(fade->layer());
        QVERIFY(kids.indexOf(plain) < layer);
        QVERIFY(kids.indexOf(bar) > layer);
        QVERIFY(kids.indexOf(early) > layer);
    }

    void focus_ring_follows_keys()
    {
        auto ring = Kit::key_ring();
        QCOMPARE(ring->radius(), 6);
        // The ring stands 3 pixels outside the control on each side: 20 wide at 10 becomes 26 wide
        // at 7.
        QCOMPARE(ring->draw_rect(QRectF(10, 10, 20, 20)), QRectF(7, 7, 26, 26));
        QImage img(40, 40, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        KitFocus::keys = false;
        {
            // The block ends the painter before the image is read, and before a second painter is
            // opened on the same image.
            QPainter p(&img);
            ring->draw(p, QRectF(10, 10, 20, 20));
        }
        // Column 8 lies outside the control but inside the ring, so it shows the ring alone;
        // without keyboard use it must stay empty.
        QCOMPARE(img.pixelColor(8, 20).alpha(), 0);
        KitFocus::keys = true;
        {
            QPainter p(&img);
            ring->draw(p, QRectF(10, 10, 20, 20));
        }
        QVERIFY(img.pixelColor(8, 20).alpha() > 100);
        KitFocus::keys = false;
    }

    void primary_button_renders()
    {
        TipButton* b = Kit::button("Launch", Kit::tip("Launch", "starts the job."), "primary");
        QCOMPARE(b->draw_font().pixelSize(), 14);
        b->resize(120, 36);
        QImage img(b->size(), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        // Leaving out the window background keeps the cut corner transparent, which the alpha
        // checks below rely on.
        b->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
        // Drawn bounds: the face fills the button but for its cut top-right corner.
        QCOMPARE(img.pixelColor(0, 0).alpha(), 255);
        QCOMPARE(img.pixelColor(119, 0).alpha(), 0);
        QCOMPARE(img.pixelColor(119, 35).alpha(), 255);
        // Pearl face with dark text across the middle.
        const QColor face = img.pixelColor(4, 18);
        QVERIFY(std::abs(face.red() - QColor(Pal::PEARL).red()) < 4);
        // Dark pixels are counted along one row, as the exact place and smoothing of the letters
        // depend on the platform's text drawing.
        int dark = 0;
        for (int x = 20; x < 100; ++x) dark += img.pixelColor(x, 18).lightness() < 90 ? 1 : 0;
        QVERIFY2(dark > 5, qPrintable(QString::number(dark)));
        // The buttons here are made without a parent, so nothing else deletes them.
        delete b;

        TipButton* quiet = Kit::button("Close", "", "quiet");
        QCOMPARE(quiet->draw_font().pixelSize(), 13);
        QVERIFY(!quiet->isCheckable());
        TipButton* plain = Kit::button("Go", "", "");
        // An empty kind falls back to the plain Button look.
        QCOMPARE(plain->variation, QString("Button"));
        QVERIFY(!plain->isCheckable());
        TipButton* toggle = Kit::button("Auto", "", "toggle");
        QVERIFY(toggle->isCheckable());
        toggle->setText("Automatic repeat");
        Kit::_fit_toggle(toggle);
        QVERIFY(toggle->minimumWidth() >= Kit::pick_width(toggle));
        toggle->setText("A");
        Kit::_fit_toggle(toggle);
        // The fitted width also goes down again: after the long text, "A" must not keep the old
        // minimum.
        QCOMPARE(toggle->minimumWidth(), Kit::pick_width(toggle));
        // The owner's own least width is kept as the floor; the text widens past it.
        toggle->setMinimumWidth(90);
        Kit::_fit_toggle(toggle);
        QCOMPARE(toggle->minimumWidth(), 90);
        toggle->setText("A much longer toggle text than ninety pixels");
        Kit::_fit_toggle(toggle);
        QCOMPARE(toggle->minimumWidth(), Kit::pick_width(toggle));
        QVERIFY(toggle->minimumWidth() > 90);
        toggle->setText("B");
        Kit::_fit_toggle(toggle);
        // Going from 90 to the long text and back to 90 shows that the owner's floor is remembered
        // apart from the fitted width, which overwrites the same Qt property.
        QCOMPARE(toggle->minimumWidth(), 90);
        delete quiet;
        delete plain;
        delete toggle;
    }

    void missing_icon_gives_none()
    {
        // An unknown icon name still gives a working button, only without a picture.
        TipButton* b = Kit::button("Go", "", "quiet", nullptr, "no-such-icon");
        QVERIFY(b->icon_image().isNull());
        // A name that leads out to another folder finds no icon, while the plain name below does.
        QVERIFY(Kit::icon("../fonts/Barlow-Regular").isNull());
        QVERIFY(!Kit::icon("x").isNull());
        delete b;
    }

    void press_motion_and_held_button()
    {
        TipButton* b = Kit::button("Hold", "", "quiet");
        b->resize(80, 30);
        b->show();
        QVERIFY(QTest::qWaitForWindowExposed(b));
        QTest::mousePress(b, Qt::LeftButton);
        // The button is remembered as a number, its address, so comparing it never touches the
        // object itself.
        QCOMPARE(Kit::held_button, reinterpret_cast<quintptr>(b));
        // Down to 0.96 in 0.06 s on the frame tick.
        engine::FrameLoop::instance().advance(0.03, 0.01);
        // Half of the 0.06 s has passed, so the scale must be strictly between its two ends; the
        // second step of 0.03 completes the motion.
        QVERIFY(b->press_scale() < 1.0 && b->press_scale() > 0.96);
        engine::FrameLoop::instance().advance(0.03, 0.01);
        QVERIFY(qFuzzyCompare(b->press_scale(), 0.96));
        // A disabled button gets no release event from the mouse, so the hold has to end another
        // way: after a repaint and one frame it is cleared and the scale is back at 1.
        b->setEnabled(false);
        b->repaint();
        engine::FrameLoop::instance().run_frame(0.016);
        QCOMPARE(Kit::held_button, quintptr(0));
        QCOMPARE(b->press_scale(), 1.0);
        b->setEnabled(true);
        QTest::mousePress(b, Qt::LeftButton);
        QVERIFY(Kit::held_button != 0);
        // Hiding ends the hold at once, with no frame needed in between.
        b->hide();
        QCOMPARE(Kit::held_button, quintptr(0));
        delete b;
    }

    void outside_text_stays_plain()
    {
        const QString markup = "<b>x</b>";
        TipLabel* l = Kit::label(markup);
        QCOMPARE(l->textFormat(), Qt::PlainText);
        // The property keeps the nominal size of 13, while the font really set is 12, the same
        // step down that text_px makes with its flag set.
        QCOMPARE(l->property("kit_px").toInt(), 13);
        QCOMPARE(l->font().pixelSize(), 12);
        QCOMPARE(Kit::label("x", Pal::LABEL_PX)->font().pixelSize(), 11);

        TipButton* b = Kit::button(markup, markup);
        b->resize(100, 30);
        b->show();
        // The help event is made by hand and sent straight to the button, so the test need not
        // hover and wait out the tooltip delay.
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), b->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(b, &help);
        QCOMPARE(TipCardHost::shown_text(), markup);
        auto* shown = TipCardHost::shown_window()->findChild<QLabel*>("TipText");
        QVERIFY(shown);
        // A QLabel left on its default format would detect the tags and show a bold x instead of
        // the text as written.
        QCOMPARE(shown->textFormat(), Qt::PlainText);
        TipCardHost::hide_card();
        QVERIFY(TipCardHost::shown_text().isEmpty());
        KitButton* c = Kit::chip(markup);
        QCOMPARE(c->toolTip(), QString("Filter: shows only <b>x</b>."));
        delete c;
        delete b;
        delete l;
    }

    void long_tips_become_cards_but_never_on_chips()
    {
        int asked = 0;
        // The maker gives a card only for text with a line break and null otherwise, and counts
        // how often it is asked. It holds a reference to the local counter, so it must be taken
        // out before this function returns.
        TipCardHost::set_card_maker([&asked](const QString& text) -> QWidget* {
            ++asked;
            return text.contains('\n') ? new QLabel(text) : nullptr;
        });
        TipButton* b = Kit::button("Go", "Go: first line.\nsecond line.");
        b->resize(60, 30);
        b->show();
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), b->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(b, &help);
        QVERIFY(TipCardHost::shown_card() != nullptr);
        TipCardHost::hide_card();
        KitButton* c = Kit::chip("Line\nbreak");
        c->setToolTip("Filter: shows\nonly this.");
        c->show();
        // The button above has already used the maker, so the count starts afresh. It must stay 0:
        // the chip's tip also has a line break, but a chip does not even ask.
        asked = 0;
        QApplication::sendEvent(c, &help);
        QCOMPARE(asked, 0);
        QVERIFY(TipCardHost::shown_card() == nullptr);
        QToolTip::hideText();
        TipCardHost::set_card_maker({});
        delete c;
        delete b;
    }

    void after_and_dots()
    {
        QWidget host;
        host.resize(50, 20);
        bool fired = false;
        // Without an owner there is nothing to tie the timer's life to, so no timer is made.
        QVERIFY(Kit::after(nullptr, 0, [] {}) == nullptr);
        KitAfter* t = Kit::after(&host, 0, [&fired] { fired = true; });
        QVERIFY(t);
        QCOMPARE(t->interval(), 1);
        QTRY_VERIFY(fired);
        QCOMPARE(Kit::after(&host, qQNaN(), [] {})->interval(), 1);
        // The delay is given in seconds but kept as whole milliseconds in an int. A huge delay
        // must be held in range, or the conversion could give a negative interval.
        QVERIFY(Kit::after(&host, 1e300, [] {})->interval() > 0);

        // A node queued for deletion gets no timer.
        auto* doomed = new QObject(&host);
        doomed->deleteLater();
        bool doomed_fired = false;
        QVERIFY(Kit::after(doomed, 0, [&doomed_fired] { doomed_fired = true; }) == nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A delay of 0 becomes 1 ms, so 5 ms is long enough for a wrongly made timer to fire and
        // be noticed.
        QTest::qWait(5);
        QVERIFY(!doomed_fired);

        Kit::dot(&host, true);
        // Asking twice must not add a second dot, so callers may repeat the current state freely;
        // the same holds for taking it away.
        Kit::dot(&host, true);
        QCOMPARE(host.findChildren<QWidget*>("NewDot").size(), 1);
        // The dot's left edge sits 10 pixels in from the right side of the host: 50 less 10 is 40.
        QCOMPARE(host.findChild<QWidget*>("NewDot")->pos(), QPoint(40, 2));
        Kit::dot(&host, false);
        Kit::dot(&host, false);
        QCOMPARE(host.findChildren<QWidget*>("NewDot").size(), 0);

        QTabBar tabs;
        tabs.addTab("A");
        // There is only tab 0, so index 1 is out of range and the call must pass without effect.
        Kit::tab_dot(&tabs, 1, true);
        Kit::tab_dot(&tabs, 0, true);
        QVERIFY(!tabs.tabIcon(0).isNull());
        Kit::tab_dot(&tabs, 0, false);
        QVERIFY(tabs.tabIcon(0).isNull());
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // In manual mode frames run only when a test steps them, so the press motion does not depend
    // on real time.
    engine::FrameLoop::instance().set_manual(true);
    KitControlsTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "kit_controls_test.moc"
