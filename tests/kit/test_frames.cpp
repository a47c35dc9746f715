// Frames, glass, bars, toasts and brackets.

#include "engine/frame_loop.h"
#include "kit/glass_layer.h"
#include "kit/kit_box_label.h"
#include "kit/kit_brackets.h"
#include "kit/kit_ghost.h"
#include "kit/kit_tween.h"
#include "kit/kit_panel.h"
#include "kit/kit_value_bar.h"
#include "kit/platform.h"
#include "kit/kit.h"

#include <QScrollArea>
#include <QGraphicsEffect>
#include <QVBoxLayout>
#include <QtTest>

// The picture that stands in for a frame while its opening runs.
KitGhost* opening_ghost(QWidget* frame)
{
    // Ghosts that were released with deleteLater() still hang on the window until their delete
    // event is handled. Handling those events first keeps the search from returning the ghost of
    // an earlier opening.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The search covers the direct children of the window, because a ghost sits beside the frame's
    // ancestors and not inside the frame. Several ghosts may exist at once, so the kit_ghost_of
    // property decides which one belongs to this frame.
    for (KitGhost* g : frame->window()->findChildren<KitGhost*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (g->property("kit_ghost_of").value<QObject*>() == frame) return g;
    }
    // Null tells the caller that no opening picture exists for this frame.
    return nullptr;
}

// Checks how Kit builds and moves its widgets: frames and their dressed boxes, the opening motion,
// glass, bars, toasts and brackets. Colours and transparency are checked on rendered images, other
// things through widget properties and child object names. Motion is driven by hand through the
// frame loop. A KitTween is found through a property on its widget, the loop is advanced by a
// known time, and the alpha or offset is compared at that moment.
class TestFrames : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // In manual mode the frame loop moves when a test calls run_frame() or advance(), so the
    // checks on fades and offsets do not depend on the speed of the machine.
    void initTestCase()
    {
        engine::FrameLoop::instance().set_manual(true);
        Platform::set_user_args(QStringList{});
    }
    // Runs after each test, also after one that failed. A failing QVERIFY returns from the test at
    // once, so settings restored at the end of a test could otherwise leak into the next one.
    void cleanup()
    {
        Platform::set_headless_override(std::nullopt);
        Kit::reduce_motion = false;
        Platform::set_user_args(QStringList{});
    }

    void safe_radius_data()
    {
        QTest::addColumn<double>("margin");
        QTest::addColumn<int>("want");
        // The result runs from 4 to 6. A margin of 0 is lifted to 4, and one of 10 is held at 6.
        QTest::newRow("0") << 0.0 << 4;
        QTest::newRow("4") << 4.0 << 4;
        // The formula reaches 6 from a margin of about 4.59.
        QTest::newRow("4.5") << 4.5 << 5;
        QTest::newRow("4.6") << 4.6 << 6;
        QTest::newRow("10") << 10.0 << 6;
        // NaN compares false with everything, so a plain minimum and maximum could let it through
        // to the conversion to int. It has to come out as the lower end, 4.
        QTest::newRow("NaN") << std::nan("") << 4;
        // Both huge values lie far outside the range of int, so they must be held within 4 and 6
        // before they are converted.
        QTest::newRow("1e300") << 1e300 << 6;
        QTest::newRow("-1e300") << -1e300 << 4;
    }
    void safe_radius()
    {
        QFETCH(double, margin);
        QFETCH(int, want);
        QCOMPARE(Kit::safe_radius(margin), want);
    }

    void flat_box_becomes_frame_box()
    {
        auto* panel = new KitPanel();
        auto flat = Pal::box(QColor(10, 10, 20), QColor(40, 40, 60), 4, 1);
        // A margin of 10 on the flat box lets the checks below see it become 8 through dressing.
        flat->set_content_margin_all(10);
        panel->set_box(flat);
        Kit::_dress(panel, false);
        // The cast gives null while the panel still holds the plain box, so this proves that
        // _dress() put a SurfaceBox in its place.
        auto surface = std::dynamic_pointer_cast<SurfaceBox>(panel->box());
        QVERIFY(surface);
        QCOMPARE(surface->cut(), 14);
        QCOMPARE(surface->content_margins(), QMarginsF(8, 8, 8, 8));
        // The box's margins must also reach the widget, since the contents margins are what a
        // layout inside the panel goes by.
        QCOMPARE(panel->contentsMargins(), QMargins(8, 8, 8, 8));
        // Dressing twice does nothing more.
        Kit::_dress(panel, false);
        QCOMPARE(surface->content_margins(), QMarginsF(8, 8, 8, 8));
        delete panel;
    }

    // The scrolling body draws no fill of its own, so a frame's dark surface shows behind its text,
    // and the theme gives the toolkit's container fills a dark colour too.
    void scroll_body_shows_the_frame()
    {
        KitPanel* f = Kit::frame("Cargo", QSize(400, 300));
        Kit::theme()->use(f);
        QVERIFY(f->palette().color(QPalette::Window).lightness() < 60);
        QVERIFY(f->palette().color(QPalette::Base).lightness() < 60);
        auto* column = qobject_cast<QVBoxLayout*>(f->findChild<QWidget*>("Body")->layout());
        QVERIFY(column);
        QWidget* box = Kit::scroll_body(nullptr);
        // scroll_body() returns the widget that holds the content. Its parent is the scroll area's
        // viewport and the viewport's parent is the scroll area, hence two steps up.
        auto* scroll = qobject_cast<QScrollArea*>(box->parentWidget()->parentWidget());
        QVERIFY(scroll);
        column->addWidget(scroll);
        Kit::head("Wing 2", box);
        f->show();
        // Lets the layouts settle, since the sizes used below are not final before that.
        QCoreApplication::processEvents();
        // The samples are taken 6 pixels above the bottom edge. A height above 40 keeps that point
        // away from the heading at the top and proves that the area was laid out at all.
        QVERIFY(scroll->height() > 40);
        QImage clear(scroll->size(), QImage::Format_ARGB32_Premultiplied);
        clear.fill(Qt::transparent);
        // Draws the scroll area and its children, without a window background, onto a clear image.
        // If any of them filled its area, the sampled pixel would no longer have alpha 0.
        scroll->render(&clear, QPoint(), QRegion(), QWidget::DrawChildren);
        QCOMPARE(qAlpha(clear.pixel(clear.width() / 2, clear.height() - 6)), 0);
        const QImage shot = f->grab().toImage();
        // The same spot in the frame's coordinates. Here the whole frame is drawn, so the pixel
        // shows what lies behind the clear scroll area, and it must be dark.
        const QPoint at = scroll->mapTo(f, QPoint(scroll->width() / 2, scroll->height() - 6));
        QVERIFY(QColor(shot.pixel(at)).lightness() < 60);
        delete f;
    }

    // A frame's picture (what its moving ghost shows) keeps the cut corner see-through.
    void picture_keeps_the_cut_corner_clear()
    {
        KitPanel* f = Kit::frame("Cargo", QSize(400, 300));
        Kit::theme()->use(f);
        f->show();
        QCoreApplication::processEvents();
        const QImage pic = KitGhost::picture_of(f).toImage();
        QCOMPARE(pic.size(), f->size());
        // Outside the cut only the frame's faint drop shadow shows.
        const QColor corner = pic.pixelColor(pic.width() - 2, 1);
        QVERIFY(corner.alpha() < 128);
        QVERIFY(corner.lightness() < 40);
        // The centre has to be opaque, otherwise a picture that is clear all over would pass the
        // corner checks.
        QCOMPARE(qAlpha(pic.pixel(pic.width() / 2, pic.height() / 2)), 255);
        delete f;
    }

    void header_line_only_near_the_top()
    {
        KitPanel* f = Kit::frame("Quests", QSize(400, 300));
        f->show();
        QCoreApplication::processEvents();
        const double bottom = Kit::_header_bottom(f);
        QVERIFY(bottom > 2.0);
        // The header has to end within the top 40 percent, which is 120 of the 300 pixels.
        QVERIFY(bottom < 300 * 0.4);
        auto* top = f->findChild<QWidget*>("Top");
        QVERIFY(top);
        QVERIFY(f->findChild<QWidget*>("Close"));
        QCOMPARE(f->findChild<QWidget*>("Close")->minimumSize(), QSize(34, 34));
        // A panel whose first row is not a row with a label has no header.
        auto* bare = new KitPanel();
        auto* col = new QWidget(bare);
        auto* box = new QVBoxLayout(col);
        // The first row is a plain widget without a label, so no header is recognised and the
        // result is 0.
        box->addWidget(new QWidget());
        QCOMPARE(Kit::_header_bottom(bare), 0.0);
        delete bare;
        delete f;
    }

    void opening_motion_timing()
    {
        // Fixes the answer to whether there is a display, so that the motion does not depend on
        // where the test runs.
        Platform::set_headless_override(false);
        auto& loop = engine::FrameLoop::instance();
        QWidget window;
        window.resize(800, 600);
        window.show();
        KitPanel* f = Kit::frame("Help", QSize(300, 200), QPoint(10, 10), &window);
        f->show();
        // The first show always runs the motion.
        QVERIFY(f->property("kit_open_tween").isValid());
        // While the picture moves, the real frame carries a graphics effect. It goes when the
        // tween ends, and an effect left behind would keep changing how the frame is drawn.
        QVERIFY(f->graphicsEffect());
        auto* first = qobject_cast<KitTween*>(f->property("kit_open_tween").value<QObject*>());
        QVERIFY(first);
        QVERIFY(opening_ghost(f));
        // Jumps to the end of the tween, so the next part starts from a frame that is fully open.
        first->finish();
        QVERIFY(!f->graphicsEffect());

        f->hide();
        loop.advance(0.03);
        // Clears the property by hand, so that a tween found after show() must come from this show
        // and not from an earlier one.
        f->setProperty("kit_open_tween", QVariant());
        f->show();
        // Hidden for 0.03 s, the frame comes back without a motion. After 0.06 s, as below, the
        // motion runs again, so the limit lies between the two. A quick hide and show therefore
        // does not flicker.
        QVERIFY(!f->property("kit_open_tween").isValid());

        f->hide();
        loop.advance(0.06);
        f->show();
        auto* again = qobject_cast<KitTween*>(f->property("kit_open_tween").value<QObject*>());
        QVERIFY(again);
        QCOMPARE(again->seconds(), 0.22);
        // The picture starts 8 pixels low and clear; it is opaque at 0.16 s and risen at 0.22 s.
        KitGhost* rising = opening_ghost(f);
        QVERIFY(rising);
        QCOMPARE(rising->offset(), QPointF(0, Kit::OPEN_RISE));
        QCOMPARE(rising->alpha(), 0.0);
        loop.advance(0.16, 0.04);
        QCOMPARE(rising->alpha(), 1.0);
        // At 0.16 of 0.22 s an even rise would still be 8 * 0.06 / 0.22, about 2.2 pixels low.
        // Less than 1 pixel means that the rise slows down towards its end.
        QVERIFY(rising->offset().y() > 0.0 && rising->offset().y() < 1.0);
        // The picture is already opaque, but the effect on the real frame has to stay until the
        // rise is over as well.
        QVERIFY(f->graphicsEffect());
        // 0.16 + 0.06 reaches the full 0.22 s, where the picture has arrived and both the effect
        // and the property are cleared.
        loop.advance(0.06, 0.02);
        QCOMPARE(rising->offset(), QPointF(0, 0));
        QVERIFY(!f->graphicsEffect());
        QVERIFY(!f->property("kit_open_tween").isValid());

        // Reduced motion only fades, over 0.18 s.
        Kit::reduce_motion = true;
        f->hide();
        loop.advance(0.1);
        f->show();
        auto* fade = qobject_cast<KitTween*>(f->property("kit_open_tween").value<QObject*>());
        QVERIFY(fade);
        QCOMPARE(fade->seconds(), 0.18);
        KitGhost* fading = opening_ghost(f);
        QVERIFY(fading);
        QCOMPARE(fading->offset(), QPointF(0, 0));
        loop.advance(0.09, 0.03);
        // Halfway through, at 0.09 of 0.18 s, the alpha is 0.5, so this fade runs evenly.
        QVERIFY(std::abs(fading->alpha() - 0.5) < 1e-6);
        QCOMPARE(fading->offset(), QPointF(0, 0));
        fade->finish();

        // The reduced-flash or self-test interface shows at once.
        Kit::reduce_motion = false;
        Platform::set_user_args(QStringList{"--self-test"});
        // Clears any earlier tween from the property, so the check after show() speaks for this
        // show alone.
        f->setProperty("kit_open_tween", QVariant());
        f->hide();
        loop.advance(0.1);
        f->show();
        QVERIFY(!f->property("kit_open_tween").isValid());
        QVERIFY(!f->graphicsEffect());
    }

    void glass_mix()
    {
        auto* panel = new KitPanel();
        panel->set_box(Kit::hud_box());
        auto surface = std::dynamic_pointer_cast<SurfaceBox>(panel->box());
        // A mix above 1 is held at 1, so 2.0 and 1.0 must give the same edge colour.
        Kit::set_glass_mix(panel, 2.0);
        const QColor at_two = surface->edge();
        Kit::set_glass_mix(panel, 1.0);
        QCOMPARE(surface->edge(), at_two);
        QVERIFY(panel->property("kit_glass_alert").toBool());
        // The alert flag switches at one half: 0.5 still counts as alert and 0.4 does not.
        Kit::set_glass_mix(panel, 0.5);
        QVERIFY(panel->property("kit_glass_alert").toBool());
        Kit::set_glass_mix(panel, 0.4);
        QVERIFY(!panel->property("kit_glass_alert").toBool());
        Kit::set_glass_alert(panel, false);
        // With the alert off, the edge is back at the normal line colour.
        QCOMPARE(surface->edge(), QColor(Pal::NEW_LINE));
        delete panel;
    }

    void glass_only_behind_translucent_frames()
    {
        auto* panel = new KitPanel();
        panel->resize(200, 120);
        auto clear = Kit::surface(Pal::alpha(Pal::NEW_900, 0.5), Pal::NEW_LINE, 4);
        panel->set_box(clear);
        Kit::_dress(panel, false);
        // The layer comes into being when the panel is painted, and grab() forces a paint without
        // showing the panel. That is why each change below is followed by another grab().
        panel->grab();
        QVERIFY(GlassLayer::live(panel));
        // Solid mode drops the layer through the watch's dropper.
        GlassLayer::drop(panel);
        QVERIFY(!GlassLayer::live(panel));
        // An opaque fill draws no glass.
        clear->set_fill(Pal::NEW_900);
        // The box was changed in place through the shared pointer, so this paint is the first to
        // see the opaque fill.
        panel->grab();
        QVERIFY(!GlassLayer::live(panel));
        // A control marked through glass() needs a box marked glass as well.
        auto* hud = new KitPanel();
        hud->resize(100, 40);
        auto hud_box = Kit::surface(Pal::alpha(Pal::NEW_900, 0.5), Pal::NEW_LINE, 3);
        hud->set_box(hud_box);
        Kit::glass(hud);
        hud->grab();
        // The fill is half clear and glass() was called, yet no layer appears, because the box
        // itself is not marked yet.
        QVERIFY(!GlassLayer::live(hud));
        hud_box->set_glass(true);
        hud->grab();
        QVERIFY(GlassLayer::live(hud));
        delete hud;
        delete panel;
    }

    void bar_tips()
    {
        // Fractions are cut off and not rounded, so 12.7 reads as 12 and 9.9 as 9. An empty name
        // also drops the colon.
        QCOMPARE(Kit::bar_tip("", 12.7, 40), QString("12 of 40"));
        QCOMPARE(Kit::bar_tip("Hull", 5, 9.9), QString("Hull: 5 of 9"));
        // Out-of-range values are held in double before any whole-number conversion.
        QCOMPARE(Kit::bar_tip("", 1e300, -1e300), QString("999999999999 of -999999999999"));
        // NaN and infinity are both shown as 0. Infinity is not held at the largest number, as the
        // finite 1e300 is.
        QCOMPARE(Kit::bar_tip("", std::nan(""), qInf()), QString("0 of 0"));
        QWidget* row = Kit::bar(3, 10, Pal::SHIELD, nullptr, "Shield");
        auto* meter = row->findChild<KitValueBar*>("Meter");
        QVERIFY(meter);
        QCOMPARE(meter->value(), 3);
        // One call has to update the meter, the number and the tip together. The name Shield was
        // given when the bar was made, and it must survive the update.
        Kit::set_bar(row, 7.9, 20);
        QCOMPARE(meter->value(), 7);
        QCOMPARE(meter->maximum(), 20);
        QCOMPARE(row->findChild<QLabel*>("Number")->text(), QString("7"));
        QCOMPARE(row->toolTip(), QString("Shield: 7 of 20"));
        // A null row is accepted and ignored.
        Kit::set_bar(nullptr, 1, 2);
        delete row;
    }

    void toast_icons_data()
    {
        QTest::addColumn<QColor>("tone");
        QTest::addColumn<QString>("icon");
        // Both good tones share the check mark, the warning tone gets the x, and a tone without a
        // meaning of its own falls back to the flag.
        QTest::newRow("moss") << QColor(Pal::MOSS) << "check";
        QTest::newRow("sea") << QColor(Pal::SEA) << "check";
        QTest::newRow("warn") << QColor(Pal::WARN) << "x";
        QTest::newRow("plain") << QColor(Pal::INK_100) << "flag";
    }
    void toast_icons()
    {
        QFETCH(QColor, tone);
        QFETCH(QString, icon);
        QCOMPARE(Kit::toast_icon(tone), icon);
    }

    void toast_widths()
    {
        QWidget wide;
        // The parent gets a layout before toast() is called, as in the other toast tests.
        new QVBoxLayout(&wide);
        wide.resize(400, 300);
        KitBoxLabel* short_toast = Kit::toast(&wide, "Saved.");
        QVERIFY(!short_toast->wordWrap());
        const QMarginsF m = short_toast->box()->content_margins();
        QCOMPARE(m.left(), 35.0);
        // The width of the text is rounded up so that no fraction is lost, then come the left
        // margin of 35, another 10 and 2 more pixels. Without enough room the text would be cut or
        // wrapped.
        const double natural = std::ceil(QFontMetricsF(short_toast->font()).horizontalAdvance("Saved.")) + 35 + 10 + 2;
        QCOMPARE(short_toast->minimumWidth(), int(natural));

        // Six repeats make 174 characters, far wider than 400 pixels, so the width is held at the
        // parent's width and the text wraps.
        const QString long_text = QString("a long toast line that wraps ").repeated(6);
        KitBoxLabel* long_toast = Kit::toast(&wide, long_text);
        QCOMPARE(long_toast->minimumWidth(), 400);
        QVERIFY(long_toast->wordWrap());

        QWidget narrow;
        new QVBoxLayout(&narrow);
        narrow.resize(80, 300);
        KitBoxLabel* tight = Kit::toast(&narrow, long_text);
        // 120 is the lower limit and wins over the parent's 80, so a toast may be wider than a
        // very narrow parent.
        QCOMPARE(tight->minimumWidth(), 120);
        QVERIFY(tight->wordWrap());

        // Outside text never reads as markup.
        KitBoxLabel* markup = Kit::toast(&wide, "<b>pilot</b>");
        QCOMPARE(markup->textFormat(), Qt::PlainText);
    }

    void toast_pause_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<int>("pause_ms");
        QTest::newRow("3 s") << 3.0 << 3000;
        QTest::newRow("negative") << -2.0 << 0;
        QTest::newRow("NaN") << std::nan("") << 0;
        // Times too long are held at 2000000000 ms, which still fits a signed 32-bit int (largest
        // value 2147483647). Infinity ends there too, while NaN and negative times give no pause
        // at all.
        QTest::newRow("1e300") << 1e300 << 2000000000;
        QTest::newRow("inf") << qInf() << 2000000000;
    }
    void toast_pause()
    {
        QFETCH(double, seconds);
        QFETCH(int, pause_ms);
        QWidget parent;
        new QVBoxLayout(&parent);
        KitBoxLabel* t = Kit::toast(&parent, "Saved.", Pal::INK_100, seconds);
        auto* life = qobject_cast<KitTween*>(t->property(Kit::TOAST_TWEEN).value<QObject*>());
        QVERIFY(life);
        // The delay is stored in seconds. Rounding to the nearest millisecond keeps a tiny
        // floating-point error from turning 3000 into 2999.
        QCOMPARE(int(std::lround(life->delay() * 1000.0)), pause_ms);
    }

    void phone_toast()
    {
        QWidget wide;
        new QVBoxLayout(&wide);
        wide.resize(400, 300);
        Kit::_phone_on = true;
        KitBoxLabel* t = Kit::toast(&wide, "Docked.");
        // Switched back before the first check, because a failing check leaves the test at once
        // and cleanup() does not restore this flag.
        Kit::_phone_on = false;
        auto* card = dynamic_cast<Kit::ToastCard*>(t->box().get());
        QVERIFY(card);
        QCOMPARE(card->glyph_px, 16.0);
        // The left margin is 37 here, against 35 for an ordinary toast, so the larger icon does
        // not run into the text.
        QCOMPARE(card->content_margins().left(), 37.0);
        // The width is measured at the phone body size at least.
        const double natural =
            std::ceil(QFontMetricsF(Kit::sized(t->font(), 16)).horizontalAdvance("Docked.")) + 37 + 10 + 2;
        QCOMPARE(t->minimumWidth(), int(natural));
    }

    void toast_life()
    {
        QWidget parent;
        new QVBoxLayout(&parent);
        auto& loop = engine::FrameLoop::instance();
        KitBoxLabel* t = Kit::toast(&parent, "Hello", Pal::MOSS, 3.0);
        auto* life = qobject_cast<KitTween*>(t->property(Kit::TOAST_TWEEN).value<QObject*>());
        QVERIFY(life);
        // The 3.0 s pause is followed by a fade of 0.6 s, 3.6 s in all.
        QCOMPARE(life->delay() + life->seconds(), 3.6);
        loop.run_frame(0.0);  // the life starts at the next frame
        loop.advance(2.9);
        QCOMPARE(t->alpha(), 1.0);
        loop.advance(0.4);
        // 2.9 + 0.4 = 3.3 s, which is 0.3 s into the fade of 0.6 s, so half the alpha is left.
        QVERIFY(qAbs(t->alpha() - 0.5) < 0.01);
        // The toast deletes itself at the end of its life. The QPointer turns null at that point,
        // where the plain pointer would dangle.
        QPointer<KitBoxLabel> guard(t);
        loop.advance(0.29);
        // At 3.59 s any pending deletes are carried out, and the toast must survive that. Another
        // 0.02 s passes the end at 3.6 s, and then it must be gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(guard);
        loop.advance(0.02);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!guard);

        // A stack's toast waits with its life held until its owner plays it.
        QWidget stack;
        new QVBoxLayout(&stack);
        // The mark has to be on the parent before toast() is called, since it decides whether the
        // life of the new toast is held.
        stack.setProperty(Kit::TOAST_STACK_TIMING, true);
        KitBoxLabel* waiting = Kit::toast(&stack, "Quest done", Pal::SEA, 4.0);
        auto* tween = qobject_cast<KitTween*>(waiting->property(Kit::TOAST_TWEEN).value<QObject*>());
        QVERIFY(tween);
        QVERIFY(tween->paused());
        // Five seconds are longer than the whole life of 4.6 s, so a toast that was not held would
        // have ended here.
        loop.advance(5.0);
        QVERIFY(tween->paused());
        QCOMPARE(tween->elapsed(), 0.0);
        tween->play();
        // Counted from play(): 4.3 s is the pause of 4.0 s plus half of the fade.
        loop.advance(4.3);
        QVERIFY(qAbs(waiting->alpha() - 0.5) < 0.01);

        // Any other parent's toast starts at the next frame.
        KitBoxLabel* plain = Kit::toast(&parent, "Later");
        auto* plain_life = qobject_cast<KitTween*>(plain->property(Kit::TOAST_TWEEN).value<QObject*>());
        // Right after its creation even a plain toast is paused, and one frame is enough to set it
        // running.
        QVERIFY(plain_life->paused());
        loop.run_frame(1.0 / 60);
        QVERIFY(plain_life->running());
    }

    void brackets_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("ends");
        QTest::addColumn<int>("strips");
        // Each bracket arm is 9 long, so two arms side by side need a width of 18. At 17 nothing
        // is drawn, so that the arms do not overlap.
        QTest::newRow("17 wide") << QSize(17, 40) << "all" << 0;
        // With one end there is a single arm along the height, and 9 is enough. With both ends the
        // height would have to hold two arms, so the next row draws nothing.
        QTest::newRow("18 wide, 9 high, top") << QSize(18, 9) << "top" << 4;
        QTest::newRow("18 wide, 9 high, all") << QSize(18, 9) << "all" << 0;
        // Each corner has two strips, which makes 8 for four corners and 4 for one end.
        QTest::newRow("all") << QSize(40, 40) << "all" << 8;
        QTest::newRow("bottom") << QSize(40, 40) << "bottom" << 4;
    }
    void brackets()
    {
        QFETCH(QSize, size);
        QFETCH(QString, ends);
        QFETCH(int, strips);
        QWidget w;
        w.resize(size);
        Kit::brackets(&w, Pal::INK_200, 9.0, 0.0, ends);
        auto* layer = w.findChild<KitBrackets*>("KitBrackets");
        QVERIFY(layer);
        QCOMPARE(layer->strips(QSizeF(size)).size(), strips);
        // A second call replaces the settings on the same layer.
        Kit::brackets(&w, Pal::INK_200, 4.0, 0.0, ends);
        // A second layer would draw over the first, so repeated calls have to reuse the one that
        // is there.
        QCOMPARE(w.findChildren<KitBrackets*>().size(), 1);
        QCOMPARE(layer->length, 4.0);
    }

    void typography()
    {
        TipLabel* head = Kit::column_head("cargo");
        QCOMPARE(head->text(), QString("CARGO"));
        QCOMPARE(head->property("kit_variation").toString(), QString("ColumnHead"));
        QWidget* r = Kit::reading("12", "km");
        QVERIFY(r->findChild<QLabel*>("Value"));
        QVERIFY(r->findChild<QLabel*>("Unit"));
        // Neither widget was given a parent, so the test has to free both.
        delete head;
        delete r;
    }
};

// These tests make widgets, so they need the main that creates a QApplication.
QTEST_MAIN(TestFrames)
#include "test_frames.moc"
