// Finger scrolling with fling: the glide's decay and stop speeds, a flick that is too old, a
// finger drag over a button in a scroll area (no click), list taps and list drags, and the
// controls a finger never scrolls.
#include "engine/scroll_notice.h"
#include "kit/kit.h"
#include "kit/tip_button.h"
#include "map/fling_glide.h"
#include "map/touch_input.h"
#include "map/touch_scroll.h"

#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QVBoxLayout>
#include <QLabel>
#include <QScroller>
#include <QtTest>

namespace {

// One mouse event as a finger makes it, at a point of the root.
QMouseEvent finger(QWidget* root, QEvent::Type type, QPointF at)
{
    // The test roots are top-level windows, so one point serves as both the widget position and
    // the window position, and just the global one needs mapping.
    const QPointF global = root->mapToGlobal(at);
    // Follows Qt's convention: a move names no button of its own but keeps Left in the held set,
    // while a release names Left and leaves the held set empty.
    const Qt::MouseButton b = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    // The synthesized source is what tells this event from the plain one that the "mouse" row of
    // never_scrolls() builds.
    return QMouseEvent(type, at, at, global, b, held, Qt::NoModifier, Qt::MouseEventSynthesizedBySystem);
}

}  // namespace

// The tests hand events straight to observe(), and those that depend on time set now_ms or call
// step() and tick() themselves. Speeds and glides thus come from the numbers in the test and not
// from how fast the machine runs.
class FlingTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // 1000 px/s falls under the stop speed after about 0.7 s.
    void glide_decays()
    {
        // The start speed is signed and speed() gives its size. The t < 5 limit in the loop makes
        // a glide that never stops fail the check below instead of hanging the run.
        FlingGlide g;
        g.start(0, -1000);  // finger up: the content moves on toward its end
        QCOMPARE(g.speed(), 1000.0);
        int scroll = 0;
        double t = 0;
        while (g.gliding() && t < 5) {
            // The callback receives the wanted position and returns the one really reached. Here
            // nothing limits it, so every target is accepted.
            g.step(1.0 / 60, scroll, [&](int target) { return scroll = target; });
            t += 1.0 / 60;
        }
        // Time advances in whole frames, so the window accepts a glide that ends after 40 to 44
        // steps of 1/60 s.
        QVERIFY2(t > 0.66 && t < 0.74, qPrintable(QString::number(t)));
        // The whole glide travels about speed / decay.
        QVERIFY(std::abs(scroll - 1000 / FlingGlide::GLIDE_DECAY) < 15);
    }

    void glide_stops_at_the_end()
    {
        FlingGlide g;
        g.start(100, -2000);
        const int end = 100;
        // The callback answers 100 whatever is asked, as a bar at its maximum would. At 2000 px/s
        // a frame is worth about 33 px, so the missing movement can't be mistaken for rounding,
        // and a single step must end the glide.
        g.step(1.0 / 60, end, [&](int) { return end; });
        QVERIFY(!g.gliding());
    }

    // Each row gives the finger's speed, the wait between the last sample and the lift, and
    // whether a glide may follow. The 80 and 81 ms rows fix the age limit to the millisecond; the
    // slow row is fresh, so speed alone must refuse it.
    void flick_data()
    {
        QTest::addColumn<double>("speed_px_s");
        QTest::addColumn<int>("lift_after_ms");
        QTest::addColumn<bool>("glides");
        QTest::newRow("fast and fresh") << 1200.0 << 10 << true;
        QTest::newRow("fresh, 80 ms") << 1200.0 << 80 << true;
        QTest::newRow("81 ms old") << 1200.0 << 81 << false;
        QTest::newRow("too slow") << 240.0 << 10 << false;
    }
    void flick()
    {
        QFETCH(double, speed_px_s);
        QFETCH(int, lift_after_ms);
        QFETCH(bool, glides);
        FlingGlide g;
        g.begin_samples(0, 0);
        // Samples fall at 16, 32, 48 and 64 ms. At 1200 px/s that puts the finger at 19.2, 38.4,
        // 57.6 and 76.8 px, an even motion whose measured speed must match the input.
        for (int ms = 16; ms <= 64; ms += 16) g.sample(speed_px_s * ms / 1000.0, ms);
        QVERIFY(std::abs(g.finger_speed() - speed_px_s) < 1e-6);
        // The age runs from the last sample at 64 ms, so the 80 ms row lifts at 144 and still
        // glides, while the 81 ms row lifts at 145 and does not.
        QCOMPARE(g.flick_at(64 + lift_after_ms), glides);
    }

    // A finger on a button inside a scroll area scrolls it once past the dead zone, without a
    // jump, never clicks the button, and a fast lift glides on.
    void drag_over_button()
    {
        QWidget root;
        root.resize(300, 300);
        auto* area = new QScrollArea(&root);
        area->setGeometry(0, 0, 300, 300);
        // Made without a parent; setWidget() below hands it to the scroll area, which deletes it
        // together with the root.
        auto* content = new QWidget;
        content->resize(280, 3000);
        auto* button = new QPushButton("Press", content);
        button->setGeometry(10, 100, 200, 60);
        area->setWidget(content);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        QSignalSpy clicks(button, &QPushButton::clicked);
        // Declared after the root so that it is destroyed first, while the widgets it works on
        // still exist.
        TouchScroll scroll(&root);
        scroll.own_every_press = true;
        scroll.now_ms = 0;

        QMouseEvent press = finger(&root, QEvent::MouseButtonPress, {50, 120});
        // The false answer leaves the press to the button, unlike the press on a list row in
        // list_tap_and_drag(), which is answered with true.
        QVERIFY(!scroll.observe(&press));
        // observe() delivers nothing to the button, so its own press is sent separately. The
        // button sits at (10, 100), which makes (40, 20) inside it the same spot as (50, 120) in
        // the root.
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(40, 20));
        QVERIFY(button->isDown());
        scroll.now_ms = 16;
        // This move is 8 px from the press and must not start a drag; the next one is 12 px away
        // and must. The dead zone therefore ends somewhere between the two.
        QMouseEvent small = finger(&root, QEvent::MouseMove, {50, 112});
        scroll.observe(&small);
        QVERIFY(!scroll.dragging());
        QMouseEvent past = finger(&root, QEvent::MouseMove, {50, 108});
        scroll.observe(&past);
        QVERIFY(scroll.dragging());
        // The move that leaves the dead zone only starts the drag. Its 12 px are not applied to
        // the bar, which would show as a jump.
        QCOMPARE(area->verticalScrollBar()->value(), 0);
        // Taking the drag also lifts the button's pressed state, so the release sent to it later
        // finds nothing to click.
        QVERIFY(!button->isDown());
        for (int i = 1; i <= 3; ++i) {
            scroll.now_ms = 16 + 16 * i;
            // Three moves of 20 px, to y = 88, 68 and 48, are counted from the 108 where the drag
            // began, so the bar must read exactly 60.
            QMouseEvent m = finger(&root, QEvent::MouseMove, {50, 108.0 - 20 * i});
            scroll.observe(&m);
        }
        QCOMPARE(area->verticalScrollBar()->value(), 60);
        // The clock still stands at the last move, 64 ms, so the flick is fresh, and 20 px per 16
        // ms makes 1250 px/s.
        QMouseEvent release = finger(&root, QEvent::MouseButtonRelease, {50, 48});
        scroll.observe(&release);
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(40, 20));
        QCOMPARE(clicks.size(), 0);
        QVERIFY(scroll.gliding());
        scroll.tick(1.0 / 60);
        QVERIFY(area->verticalScrollBar()->value() > 60);
        // A new press stops the glide.
        QMouseEvent again = finger(&root, QEvent::MouseButtonPress, {50, 120});
        scroll.observe(&again);
        QVERIFY(!scroll.gliding());
    }

    // A finger that takes a container tells it and everything in it (a kit button held in it
    // lets go of its press) and tells it again at the lift; a container with its own scroller
    // on a touch screen follows the finger by itself: the node leaves it, and tells nothing.
    void notices_and_the_assist_mode()
    {
        // Records the notices by object name, in order of arrival. Returning false lets each event
        // go on to its target, so the button can still react to it.
        struct Heard : QObject {
            QStringList seen;
            bool eventFilter(QObject* o, QEvent* e) override
            {
                if (e->type() == engine::scroll_begin_notice()) seen << o->objectName() + " begin";
                if (e->type() == engine::scroll_end_notice()) seen << o->objectName() + " end";
                return false;
            }
        };
        for (const bool assist : {false, true}) {
            QWidget root;
            root.resize(300, 300);
            auto* area = new QScrollArea(&root);
            area->setObjectName("Area");
            area->setGeometry(0, 0, 300, 300);
            auto* content = new QWidget;
            content->setObjectName("Content");
            content->resize(280, 3000);
            auto* label = new QLabel("rows", content);
            label->setObjectName("Label");
            label->setGeometry(10, 200, 200, 40);
            auto* button = Kit::button("Hold", "Hold: waits.", "quiet", content);
            button->setObjectName("Held");
            button->setGeometry(10, 100, 200, 60);
            area->setWidget(content);
            // This gives the container its own scroller and is the only difference in setup
            // between the two passes.
            if (assist) QScroller::grabGesture(area->viewport(), QScroller::TouchGesture);
            root.show();
            QVERIFY(QTest::qWaitForWindowExposed(&root));
            Heard heard;
            for (QObject* o : QList<QObject*>{area, content, label, button}) o->installEventFilter(&heard);
            // The value is static and so shared by every TouchScroll. It goes back to -1 before
            // the result checks below, since a failed check returns from the test at once.
            TouchScroll::touchscreen = 1;
            TouchScroll scroll(&root);
            scroll.own_every_press = true;
            scroll.now_ms = 0;
            QMouseEvent press = finger(&root, QEvent::MouseButtonPress, {50, 210});
            scroll.observe(&press);
            // The finger at (50, 210) is on the label, not on the button. Pressing the button by
            // hand shows that a drag frees held buttons elsewhere in the container too.
            button->setDown(true);
            for (int i = 1; i <= 3; ++i) {
                scroll.now_ms = 16 * i;
                QMouseEvent m = finger(&root, QEvent::MouseMove, {50, 210.0 - 20 * i});
                scroll.observe(&m);
            }
            QVERIFY(scroll.dragging());
            // Both passes count as dragging; assisting() is what tells whether the container is
            // left to its own scroller.
            QCOMPARE(scroll.assisting(), assist);
            QMouseEvent release = finger(&root, QEvent::MouseButtonRelease, {50, 150});
            scroll.observe(&release);
            TouchScroll::touchscreen = -1;
            if (assist) {
                QVERIFY(heard.seen.isEmpty());
                QCOMPARE(area->verticalScrollBar()->value(), 0);
                QVERIFY(button->isDown());
            } else {
                // The begin notice reaches the area first and then its contents, while the end
                // notice is seen at the area alone. The comparison fixes this order as well as the
                // names.
                QCOMPARE(heard.seen, (QStringList{"Area begin", "Content begin", "Label begin", "Held begin", "Area end"}));
                QVERIFY(area->verticalScrollBar()->value() > 0);
                QVERIFY(!button->isDown());
            }
        }
    }

    // A tap on a list row selects it on the next frame; a drag scrolls and selects nothing.
    void list_tap_and_drag()
    {
        QWidget root;
        root.resize(300, 300);
        auto* list = new QListWidget(&root);
        list->setGeometry(0, 0, 300, 300);
        for (int i = 0; i < 200; ++i) list->addItem(QStringLiteral("Row %1").arg(i));
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        TouchScroll scroll(&root);
        scroll.own_every_press = true;
        const QRect row = list->visualItemRect(list->item(2));
        // visualItemRect() answers in viewport coordinates, so the row's centre is mapped from the
        // viewport and not from the list.
        const QPointF at = list->viewport()->mapTo(&root, row.center());

        QMouseEvent press = finger(&root, QEvent::MouseButtonPress, at);
        QVERIFY(scroll.observe(&press));
        QMouseEvent release = finger(&root, QEvent::MouseButtonRelease, at);
        QVERIFY(scroll.observe(&release));
        // Both events were taken, yet nothing is selected until tick() runs; this check keeps the
        // tap from being delivered early.
        QVERIFY(list->selectedItems().isEmpty());
        scroll.tick(1.0 / 60);
        QCOMPARE(list->currentRow(), 2);

        list->clearSelection();
        // clearSelection() leaves the current row as it is, so it is reset as well. Otherwise the
        // last check would see row 2 from the tap.
        list->setCurrentRow(-1);
        QMouseEvent p2 = finger(&root, QEvent::MouseButtonPress, at);
        QVERIFY(scroll.observe(&p2));
        // First 11 px to start the drag, then 30 more to scroll. A list's bar may count rows
        // instead of pixels, so the check below asks just for movement.
        QMouseEvent m = finger(&root, QEvent::MouseMove, at - QPointF(0, 11));
        QVERIFY(scroll.observe(&m));
        QMouseEvent m2 = finger(&root, QEvent::MouseMove, at - QPointF(0, 41));
        QVERIFY(scroll.observe(&m2));
        QVERIFY(list->verticalScrollBar()->value() > 0);
        QMouseEvent r2 = finger(&root, QEvent::MouseButtonRelease, at - QPointF(0, 41));
        scroll.observe(&r2);
        // The tap above took effect in a tick, so one is run here too, to show that the drag left
        // no selection waiting.
        scroll.tick(1.0 / 60);
        QCOMPARE(list->currentRow(), -1);
    }

    // Sliders, opted-out controls and presses that a control deferred never scroll.
    void never_scrolls_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("slider") << "slider";
        QTest::newRow("touch_drags") << "opted_out";
        QTest::newRow("deferred press") << "deferred";
        QTest::newRow("a real mouse") << "mouse";
    }
    void never_scrolls()
    {
        QFETCH(QString, what);
        QWidget root;
        root.resize(300, 300);
        auto* area = new QScrollArea(&root);
        area->setGeometry(0, 0, 300, 300);
        auto* content = new QWidget;
        content->resize(280, 3000);
        QWidget* target = new QWidget(content);
        if (what == "slider") target = new QSlider(Qt::Horizontal, content);
        target->setGeometry(10, 100, 200, 40);
        // The mark is set on the content, not on the widget under the finger, so the opt-out has
        // to be found on a parent.
        if (what == "opted_out") content->setProperty(TouchScroll::DRAGS_META, true);
        area->setWidget(content);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        TouchInput touch;
        TouchInput::set_current(&touch);
        TouchScroll scroll(&root);
        // The mouse row needs both halves: this switch off and, below, an event without the
        // synthesized source.
        scroll.own_every_press = what != "mouse";
        QMouseEvent press = what == "mouse" ? QMouseEvent(QEvent::MouseButtonPress, {50, 120}, {50, 120},
                                                          root.mapToGlobal(QPointF(50, 120)), Qt::LeftButton,
                                                          Qt::LeftButton, Qt::NoModifier)
                                            : finger(&root, QEvent::MouseButtonPress, {50, 120});
        scroll.observe(&press);
        // The press is deferred after observe() has already seen it, so the refusal has to take
        // effect by the time of the move.
        if (what == "deferred") QVERIFY(TouchInput::defer(&press, [](QMouseEvent*) {}));
        // A single move of 60 px, well past the 12 px that start a drag over a button, so the dead
        // zone can't be the reason for the stillness.
        QMouseEvent m = finger(&root, QEvent::MouseMove, {50, 60});
        scroll.observe(&m);
        QVERIFY(!scroll.dragging());
        QCOMPARE(area->verticalScrollBar()->value(), 0);
        // The current touch input is a static pointer to a local object, so it is cleared before
        // that object goes away.
        TouchInput::set_current(nullptr);
    }
};

// Creates the QApplication that the widgets in these tests need.
QTEST_MAIN(FlingTest)
#include "fling_test.moc"
