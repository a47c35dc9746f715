// The bottom sheet: its release rule and drag maths, its spring, its drag and the Escape hint.
#include "engine/frame_loop.h"
#include "kit/kit_motion.h"
#include "kit/kit_sheet.h"
#include "kit/root_flags.h"
#include "kit/tip_button.h"
#include "kit/tip_tabs.h"
#include "kit/kit.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A test sets the plain field, and code that asks the provider sees the new answer at its next
// question.
struct Flags : RootFlags {
    bool flash = false;
    bool reduced_flash() const override { return flash; }
};

// Takes small steps instead of one long frame, so the motion passes through its middle states. Two
// seconds are about 120 frames, and any time above zero gives at least one.
void frames(double seconds)
{
    for (double t = 0; t < seconds; t += 1.0 / 60.0) engine::FrameLoop::instance().run_frame(1.0 / 60.0);
}

// Sends a mouse event to the sheet at a global height (x at the sheet's middle).
void mouse(KitSheet* sheet, QEvent::Type type, int global_y)
{
    // The height is global because the sheet moves under the pointer during a drag. The local
    // place is worked out anew for each event.
    const QPoint global(sheet->mapToGlobal(QPoint(sheet->width() / 2, 0)).x(), global_y);
    const QPointF local = sheet->mapFromGlobal(QPointF(global));
    // Follows Qt's own mouse events: a move has no button of its own but the left one held, and a
    // release names the left button with none held any more.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, local, local, QPointF(global), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                  Qt::NoModifier);
    // The event is handled inside this call, so a test can check the sheet on the next line.
    QApplication::sendEvent(sheet, &e);
}

}  // namespace

class BottomSheetTest : public QObject {
    Q_OBJECT

    QWidget* window = nullptr;
    // A child of window, so deleting the window in cleanup() deletes it as well.
    KitSheet* sheet = nullptr;
    Flags flags;
    // The global height of the sheet's top at rest, measured in init(). Drags count from here and
    // not from where the sheet is drawn at the moment.
    int top_global = 0;

    // Drags from the sheet's top by the given steps of [milliseconds later, pixels down].
    void drag(const QList<QPoint>& steps)
    {
        mouse(sheet, QEvent::MouseButtonPress, top_global + 10);
        QVERIFY(sheet->dragging());
        for (const QPoint& s : steps) {
            // The clock moves first, so the mouse move gets the later time. Times count from the
            // step before, distances from the press: {200, 70}, {100, 100} is 70 down after 200 ms
            // and 100 down after 300 ms.
            engine::FrameLoop::instance().run_frame(s.x() / 1000.0);
            mouse(sheet, QEvent::MouseMove, top_global + 10 + s.y());
        }
        mouse(sheet, QEvent::MouseButtonRelease, top_global + 10 + steps.last().y());
    }

private Q_SLOTS:
    void initTestCase()
    {
        engine::FrameLoop::instance().set_manual(true);
        RootFlags::set_provider(&flags);
    }
    void init()
    {
        // These switches outlive a single test, so they are set back here in case the test before
        // stopped halfway.
        flags.flash = false;
        Kit::reduce_motion = false;
        window = new QWidget();
        window->resize(1280, 720);
        Kit::set_tree(window);
        window->show();
        sheet = Kit::sheet("Trade", window);
        // The sheet rests 200 below the top of a 720 high window and is 500 high. The rise of 520
        // and the half height of 250 in the tests come from these numbers.
        sheet->setGeometry(100, 200, 600, 500);
        sheet->setFixedSize(600, 500);
        top_global = sheet->mapToGlobal(QPoint(0, 0)).y();
    }
    void cleanup()
    {
        delete window;
        Kit::set_tree(nullptr);
        // Lets work still queued for later frames run now, with the window gone, instead of inside
        // the next test.
        frames(0.05);
    }

    void release_rule_data()
    {
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("v");
        QTest::addColumn<bool>("closes");
        // The resting place is projected as y + 0.499 * v and compared with half of 500. At 300
        // px/s that is 249.7, just short of 250, and at 301 px/s it is 250.2.
        QTest::newRow("300 px/s projects short") << 100.0 << 300.0 << false;
        QTest::newRow("301 px/s projects past half") << 100.0 << 301.0 << true;
        QTest::newRow("901 px/s closes anywhere") << 0.0 << 901.0 << true;
        QTest::newRow("fast upward flick") << 100.0 << -1200.0 << false;
        QTest::newRow("far enough at rest") << 260.0 << 0.0 << true;
    }
    void release_rule()
    {
        QFETCH(double, y);
        QFETCH(double, v);
        QFETCH(bool, closes);
        QCOMPARE(KitSheet::release_closes(y, v, 500.0), closes);
    }

    void drag_maths()
    {
        QVERIFY(std::abs(KitSheet::projected(100, 300) - 249.7) < 1e-9);
        // Both results fit 500 * a / (1 + a) with a = 0.55 * pull / 500. A pull of 100 gives a =
        // 0.11 and 49.55, and 5000 gives a = 5.5 and 423.08. The sheet nears its own height but
        // does not reach it.
        QVERIFY(std::abs(KitSheet::rubber(-100, 500) - (-49.55)) < 0.005);
        QVERIFY(std::abs(KitSheet::rubber(-5000, 500) - (-423.08)) < 0.005);
        QVERIFY(KitSheet::rubber(-1e9, 500) > -500.0);
        // Only the latest samples count: 40 pixels in the last 40 ms are 1000 px/s. From the
        // sample at 50 ms it would be 80 pixels in 110 ms, about 727.
        QCOMPARE(KitSheet::trail_velocity({{0, 0}, {50, 20}, {120, 60}, {160, 100}}), 1000.0);
        QCOMPARE(KitSheet::trail_velocity({{0, 0}}), 0.0);
        // Two samples at the same moment have no time between them, and the answer is 0 instead of
        // a division by zero.
        QCOMPARE(KitSheet::trail_velocity({{10, 0}, {10, 40}}), 0.0);
    }

    void spring_steps_are_bounded()
    {
        // 0.1 s gives 24 parts, which is 240 per second. A frame of 30 s would need 7200, so the
        // count stops at 60.
        QCOMPARE(KitMotion::Spring::substeps(0.1), 24);
        QCOMPARE(KitMotion::Spring::substeps(30.0), 60);
        const auto [x, v] = KitMotion::Spring::step(500.0, 0.0, 0.0, KitSheet::RESPONSE, 1.0, 30.0);
        QVERIFY(std::isfinite(x) && std::isfinite(v));
        // After the capped steps the value has moved towards 0 and has not shot past it by a
        // pixel.
        QVERIFY(x < 500.0 && x > -1.0);
    }

    void opens_from_below_and_settles()
    {
        QSignalSpy closed(sheet, &KitSheet::closed);
        QVERIFY(sheet->isHidden());
        sheet->open();
        QVERIFY(sheet->isVisible());
        // The way from the resting place to the bottom edge of the window, so an opening sheet
        // starts just out of sight at y = 720.
        QCOMPARE(sheet->rise(), 720.0 - 200.0);
        QCOMPARE(sheet->drawn_y(), sheet->rise());
        QCOMPARE(sheet->progress(), 0.0);
        QCOMPARE(sheet->y(), 200 + 520);
        frames(0.1);
        QVERIFY(sheet->drawn_y() < 520.0 && sheet->drawn_y() > 0.0);
        QVERIFY(sheet->scrim_alpha() > 0.0 && sheet->scrim_alpha() < KitSheet::SCRIM);
        frames(2.0);
        QCOMPARE(sheet->drawn_y(), 0.0);
        // A settled sheet asks for no more frames, so an idle one costs nothing.
        QVERIFY(!sheet->processing());
        QCOMPARE(sheet->y(), 200);
        QCOMPARE(sheet->scrim_alpha(), KitSheet::SCRIM);
        QCOMPARE(closed.count(), 0);
    }

    void a_layout_pass_mid_motion_moves_the_resting_place()
    {
        sheet->open();
        frames(0.1);
        const double drawn = sheet->drawn_y();
        QVERIFY(drawn > 1.0);
        sheet->setGeometry(100, 250, 600, 500);
        // drawn_y() is an offset from the resting place. The layout moves that place from 200 to
        // 250, and the offset in progress is kept, rounded to whole pixels.
        QCOMPARE(sheet->y(), 250 + int(std::lround(drawn)));
        frames(2.0);
        QCOMPARE(sheet->y(), 250);
        QCOMPARE(sheet->drawn_y(), 0.0);
    }

    void a_stalled_frame_does_not_freeze()
    {
        sheet->open();
        engine::FrameLoop::instance().run_frame(30.0);
        QVERIFY(std::isfinite(sheet->drawn_y()));
        QVERIFY(sheet->drawn_y() < sheet->rise());
        frames(2.0);
        QCOMPARE(sheet->drawn_y(), 0.0);
    }

    void closing_emits_once_and_hides()
    {
        sheet->open();
        frames(2.0);
        QSignalSpy closed(sheet, &KitSheet::closed);
        sheet->hide_panel();
        // The first call reported closed at once and set closing, so this second one has no
        // effect. The sheet stays visible until its slide down is over.
        sheet->hide_panel();
        QCOMPARE(closed.count(), 1);
        QVERIFY(sheet->closing);
        QVERIFY(sheet->isVisible());
        frames(2.0);
        QVERIFY(sheet->isHidden());
        QVERIFY(!sheet->closing);
        // The offset is cleared when the sheet hides, so its geometry is the true resting place
        // again for the next open().
        QCOMPARE(sheet->drawn_y(), 0.0);
        QCOMPARE(sheet->y(), 200);
        sheet->hide_panel();
        QCOMPARE(closed.count(), 1);
    }

    void instant_interface_hides_in_the_same_call()
    {
        sheet->open();
        frames(2.0);
        // Set only after a normal opening, so the test covers the switch being turned on while a
        // sheet is up. Opening afterwards skips the slide as well.
        flags.flash = true;
        QSignalSpy closed(sheet, &KitSheet::closed);
        sheet->hide_panel();
        QVERIFY(sheet->isHidden());
        QCOMPARE(closed.count(), 1);
        sheet->open();
        QCOMPARE(sheet->drawn_y(), 0.0);
        QVERIFY(!sheet->processing());
    }

    void grab_band()
    {
        sheet->open();
        frames(2.0);
        const int top = top_global;
        // A press 30 below the top is outside the band that starts a drag, and one at 20 is inside
        // it.
        mouse(sheet, QEvent::MouseButtonPress, top + 30);
        QVERIFY(!sheet->dragging());
        mouse(sheet, QEvent::MouseButtonRelease, top + 30);
        mouse(sheet, QEvent::MouseButtonPress, top + 20);
        QVERIFY(sheet->dragging());
        mouse(sheet, QEvent::MouseButtonRelease, top + 20);
        QVERIFY(!sheet->dragging());
        // No press starts a drag while the sheet closes.
        sheet->hide_panel();
        // The sheet may already have moved, so the press is aimed 10 below its present top. It
        // would be inside the band if the sheet were not closing.
        mouse(sheet, QEvent::MouseButtonPress, sheet->mapToGlobal(QPoint(0, 10)).y());
        QVERIFY(!sheet->dragging());
    }

    void dragging_up_meets_resistance()
    {
        sheet->open();
        frames(2.0);
        mouse(sheet, QEvent::MouseButtonPress, top_global + 10);
        mouse(sheet, QEvent::MouseMove, top_global + 10 - 100);
        QVERIFY(std::abs(sheet->drawn_y() - (-49.55)) < 0.01);
        // The offset of -49.55 is rounded to -50 when the widget is placed.
        QCOMPARE(sheet->y(), 200 - 50);
        mouse(sheet, QEvent::MouseMove, top_global + 10 - 5000);
        QVERIFY(std::abs(sheet->drawn_y() - (-423.08)) < 0.01);
        mouse(sheet, QEvent::MouseButtonRelease, top_global + 10 - 5000);
        frames(2.0);
        QCOMPARE(sheet->drawn_y(), 0.0);
    }

    void releases_data()
    {
        QTest::addColumn<QList<QPoint>>("steps");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<double>("response");
        QTest::addColumn<double>("zeta");
        // The last 30 pixels in 100 ms are 300 px/s, so from 100 the sheet is projected to 249.7,
        // just short of half its height.
        QTest::newRow("slow and short springs back") << QList<QPoint>{{200, 70}, {100, 100}} << false
                                                     << KitSheet::RESPONSE << 1.0;
        // Here the last 120 pixels in 100 ms make 1200 px/s, so 140 down is enough to close. The
        // next row is already past half the height when it is let go.
        QTest::newRow("fast down closes") << QList<QPoint>{{200, 20}, {100, 140}} << true << KitSheet::CLOSE_RESPONSE
                                          << 1.0;
        QTest::newRow("far down closes") << QList<QPoint>{{200, 250}, {100, 300}} << true << KitSheet::CLOSE_RESPONSE
                                         << 1.0;
        // 120 pixels up in 100 ms are -1200 px/s, which counts as a flick and gets a spring of its
        // own. The row below has -800 px/s and gets the usual one.
        QTest::newRow("fast flick up") << QList<QPoint>{{200, 220}, {100, 100}} << false << KitSheet::FLICK_RESPONSE
                                       << KitSheet::FLICK_DAMPING;
        QTest::newRow("slower move up") << QList<QPoint>{{200, 180}, {100, 100}} << false << KitSheet::RESPONSE
                                        << 1.0;
    }
    void releases()
    {
        QFETCH(QList<QPoint>, steps);
        QFETCH(bool, closes);
        QFETCH(double, response);
        QFETCH(double, zeta);
        sheet->open();
        frames(2.0);
        QSignalSpy closed(sheet, &KitSheet::closed);
        drag(steps);
        QVERIFY(!sheet->dragging());
        QCOMPARE(closed.count(), closes ? 1 : 0);
        QCOMPARE(sheet->closing, closes);
        // Checked before any frame runs, because the release itself chooses the spring.
        QCOMPARE(sheet->response(), response);
        QCOMPARE(sheet->zeta(), zeta);
        QVERIFY(sheet->processing());
        frames(2.0);
        QCOMPARE(sheet->isHidden(), closes);
    }

    void reduced_motion_release_settles_at_once()
    {
        sheet->open();
        frames(2.0);
        Kit::reduce_motion = true;
        // The same drag as the row that springs back, so the sheet would need several frames here
        // without reduced motion.
        drag({{200, 70}, {100, 100}});
        QCOMPARE(sheet->drawn_y(), 0.0);
        QVERIFY(!sheet->processing());
        QVERIFY(sheet->isVisible());
    }

    void escape_hint_follows_the_room()
    {
        QWidget row_host;
        auto* row = new QHBoxLayout(&row_host);
        auto* title = new QLabel("Market");
        TipButton* close = Kit::button("", "Close: closes this panel (Esc)", "quiet");
        close->setFixedSize(34, 34);
        // By default a layout keeps its window from shrinking below the row's least size. Without
        // this line the resize to 90 further down could not squeeze the hint.
        row->setSizeConstraint(QLayout::SetNoConstraint);
        row->addWidget(title, 1);
        row->addWidget(close);
        row_host.resize(600, 40);
        row_host.show();
        QLabel* hint = KitSheet::esc_hint(close);
        QVERIFY(hint);
        QCOMPARE(hint->objectName(), QString("EscHint"));
        // The hint stands directly before the close button. Asking again for the same button gives
        // the same label and adds no second one.
        QCOMPARE(row->indexOf(hint), row->indexOf(close) - 1);
        QVERIFY(!hint->isHidden());
        QCOMPARE(KitSheet::esc_hint(close), hint);

        // The resize alone hides the hint and shows it again, with no call from the test.
        row_host.resize(90, 40);
        QVERIFY(hint->isHidden());
        row_host.resize(600, 40);
        QVERIFY(!hint->isHidden());
        Kit::_phone_on = true;
        // Changing the phone flag resizes nothing, so the hint has to be told to look again.
        KitSheet::sync_esc_hint(hint);
        QVERIFY(hint->isHidden());
        Kit::_phone_on = false;

        // A close button outside a horizontal row gets no hint.
        QWidget loose;
        TipButton* lone = Kit::button("", "", "quiet", &loose);
        QVERIFY(!KitSheet::esc_hint(lone));
    }

    void natural_width_of_a_row_sums_its_parts()
    {
        QWidget host;
        auto* row = new QHBoxLayout(&host);
        auto* a = new QLabel("Alpha");
        auto* b = new QLabel("Beta");
        row->addWidget(a);
        row->addWidget(b);
        // The plain width of the two texts, the least the row can need. Margins and spacing may
        // add to it, so the check is "at least", with a little slack for rounding.
        const double want = QFontMetricsF(a->font()).horizontalAdvance("Alpha") +
                            QFontMetricsF(b->font()).horizontalAdvance("Beta");
        QVERIFY(KitSheet::natural_width(&host) >= want - 0.01);
        // A hidden part no longer counts, so the width falls below that of both texts together.
        b->hide();
        QVERIFY(KitSheet::natural_width(&host) < want);
    }

    void inline_tabs_join_the_head_row()
    {
        auto* body = sheet->findChild<QWidget*>("Body");
        auto* top = sheet->findChild<QWidget*>("Top");
        QVERIFY(body && top);
        auto* column = static_cast<QBoxLayout*>(body->layout());
        TipTabs* strip = Kit::tabs({"Buy", "Sell"});
        // Puts the strip into the body's column, below its first item, where it stays until the
        // sheet is open.
        column->insertWidget(1, strip);
        KitSheet::inline_tabs(sheet);  // a hidden sheet keeps its tabs apart
        QCOMPARE(strip->parentWidget(), body);
        sheet->open();
        KitSheet::inline_tabs(sheet);
        QCOMPARE(strip->parentWidget(), top);
        auto* row = static_cast<QBoxLayout*>(top->layout());
        // Once the sheet is visible, the strip moves to the head row and takes the place right
        // after the title.
        QCOMPARE(row->indexOf(strip), row->indexOf(sheet->findChild<QWidget*>("Title")) + 1);
    }
};

QTEST_MAIN(BottomSheetTest)
#include "test_bottom_sheet.moc"
