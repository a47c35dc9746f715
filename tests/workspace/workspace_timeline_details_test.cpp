// The timeline details popup: its time and date texts, where it stands, the rows and caption
// for the chosen event, events that pass or leave while it shows, the two-step "Show cause" and
// the ways it closes.

#include "engine/frame_loop.h"
#include "kit/tip_button.h"
#include "workspace/workspace_timeline.h"
#include "workspace/workspace_timeline_details.h"

#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

using engine::Dict;

namespace {

// Seconds since 1970, at midnight exactly, so an event's offset can be read straight off its
// expected time: 3725 seconds later is 01:02:05.
constexpr double NOW = 1'767'225'600.0;  // 2026-01-01 00:00:00 UTC

// "left" is the number of seconds from NOW, and "at" becomes the absolute time. The phone label is
// the first four characters of the label.
Dict timed(const QString& id, const QString& source, double left, const QString& label, const QString& detail = {})
{
    return Dict{{"id", id},         {"source", source}, {"subject", id + "_subject"}, {"label", label},
                {"phone_label", label.left(4)}, {"detail", detail}, {"at", NOW + left}, {"combat", false}};
}

// One event for each size of wait: a few seconds, 1 h 2 min 5 s (3725), and 1 day 1 h 1 min 1 s
// (90061). The last has no detail and its source is one that routable() refuses.
QList<Dict> three()
{
    return {timed("ship:7:primary", "ship", 4.2, "Primary weapon cycle", "Kestrel"),
            timed("job:9", "job", 3725, "Job done", "Steel plates"),
            timed("titan:2", "titan", 90061, "Titan pocket closes")};
}

// Passed to present(); it decides whether "Show cause" is visible for the chosen event.
bool routable(const Dict& e) { return e.get_text("source") != u"titan"; }

}  // namespace

class WorkspaceTimelineDetailsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> host_;
    // A child of host_, which deletes it. The pointer is good only from init() until cleanup()
    // resets the host.
    WorkspaceTimelineDetails* popup_ = nullptr;
    // The 1200 by 800 host with a margin of 4 on every side.
    QRectF room() const { return QRectF(4, 4, 1192, 792); }

    // Runs one frame after present(), since part of the opening, such as moving the focus, happens
    // on a later step.
    void open(const QList<Dict>& events, const QString& id)
    {
        popup_->present(events, id, room(), false, routable);
        frame();
    }
    // The frame loop is set to manual in init(), so time moves only when a test calls this. The Qt
    // events that the step leaves waiting are then delivered.
    static void frame()
    {
        engine::FrameLoop::instance().run_frame(1.0 / 60);
        QCoreApplication::processEvents();
    }

private Q_SLOTS:
    void init()
    {
        engine::FrameLoop::instance().reset();
        engine::FrameLoop::instance().set_manual(true);
        host_ = std::make_unique<QWidget>();
        host_->resize(1200, 800);
        popup_ = new WorkspaceTimelineDetails(host_.get());
        // Fixes the popup's clock, so the countdowns do not depend on how long the test takes.
        // Tests move time by changing this value.
        popup_->now_override = NOW;
        host_->show();
        host_->activateWindow();
        // QApplication::focusWidget() gives nothing while no window of the program is active, so
        // the focus checks need this wait.
        QVERIFY(QTest::qWaitForWindowActive(host_.get()));
    }
    void cleanup()
    {
        // The host goes first and takes the popup with it, so the shared frame loop is reset when
        // no popup is left.
        host_.reset();
        engine::FrameLoop::instance().reset();
    }

    // The popup reads times to the second where the strip rounds up to its largest unit.
    void times_read_data()
    {
        QTest::addColumn<double>("left");
        QTest::addColumn<QString>("popup");
        QTest::addColumn<QString>("strip");
        // 59.2 rounds up to 60 seconds, which the popup writes as a full minute and the strip
        // leaves in seconds.
        QTest::newRow("59.2 s") << 59.2 << "1 min 0 s" << "60 s";
        QTest::newRow("61 s") << 61.0 << "1 min 1 s" << "2 min";
        // From one hour on the popup drops the seconds, so 3725 reads "1 h 2 min", while the strip
        // rounds up to 2 hours.
        QTest::newRow("1 h 2 min 5 s") << 3725.0 << "1 h 2 min" << "2 h";
        QTest::newRow("a fraction") << 4.2 << "5 s" << "5 s";
        QTest::newRow("passed") << -3.0 << "0 s" << "0 s";
        // 176400 seconds are 49 hours. The popup has no days and keeps counting hours; the strip
        // rounds 49 / 24 up to 3 days.
        QTest::newRow("two days") << 176400.0 << "49 h 0 min" << "3 d";
    }
    void times_read()
    {
        QFETCH(double, left);
        QFETCH(QString, popup);
        QFETCH(QString, strip);
        QCOMPARE(WorkspaceTimelineDetails::until(left), popup);
        QCOMPARE(WorkspaceTimeline::duration(left), strip);
    }

    void dates_read_data()
    {
        QTest::addColumn<double>("at");
        QTest::addColumn<QString>("text");
        QTest::newRow("epoch") << 0.0 << "1970-01-01 00:00:00 UTC";
        QTest::newRow("new year") << NOW << "2026-01-01 00:00:00 UTC";
        // Dates cut the fraction where countdowns round it up, so the two can look a second apart
        // for one event.
        QTest::newRow("a fraction is cut") << 1'700'000'000.7 << "2023-11-14 22:13:20 UTC";
    }
    void dates_read()
    {
        QFETCH(double, at);
        QFETCH(QString, text);
        QCOMPARE(WorkspaceTimelineDetails::utc_text(at), text);
    }

    void stands_in_its_room_data()
    {
        QTest::addColumn<QRectF>("room");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QRect>("bounds");
        // The popup is 396 by 350 when there is room. Centred, its left edge is 4 + (1192 - 396) /
        // 2 = 402.
        QTest::newRow("desktop: centred, at the top") << QRectF(4, 4, 1192, 792) << false << QRect(402, 4, 396, 350);
        // The room ends at 4 + 600 = 604, so the left edge is 604 - 396 = 208. The height shrinks
        // from 350 to the 300 available.
        QTest::newRow("phone: at the right edge") << QRectF(4, 4, 600, 300) << true << QRect(208, 4, 396, 300);
        QTest::newRow("small room: all of it") << QRectF(10, 10, 200, 100) << false << QRect(10, 10, 200, 100);
    }
    void stands_in_its_room()
    {
        QFETCH(QRectF, room);
        QFETCH(bool, phone);
        QFETCH(QRect, bounds);
        QCOMPARE(WorkspaceTimelineDetails::bounds(room, phone), bounds);
        // Checks the widget against the same rectangle as the static bounds(), so the sum and the
        // real placing cannot drift apart.
        popup_->present(three(), "job:9", room, phone, routable);
        QCOMPARE(popup_->geometry(), bounds);
        // A changed room places it again; an empty one is ignored.
        popup_->fit_room(QRectF(0, 0, 500, 400));
        QCOMPARE(popup_->geometry(), WorkspaceTimelineDetails::bounds(QRectF(0, 0, 500, 400), phone));
        popup_->fit_room(QRectF());
        QCOMPARE(popup_->geometry(), WorkspaceTimelineDetails::bounds(QRectF(0, 0, 500, 400), phone));
    }

    void rows_and_caption_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("cause");
        // The event is 4.2 seconds away: its date is cut to 00:00:04 while its button rounds up to
        // "5 s".
        QTest::newRow("a ship event") << "ship:7:primary" << "Kestrel  ·  2026-01-01 00:00:04 UTC" << true;
        QTest::newRow("a job") << "job:9" << "Steel plates  ·  2026-01-01 01:02:05 UTC" << true;
        // With an empty detail the caption is the date alone, without the separating dot.
        QTest::newRow("no detail, no route") << "titan:2" << "2026-01-02 01:01:01 UTC" << false;
        // An id that is not in the list opens the popup with nothing chosen, instead of falling
        // back to the first event.
        QTest::newRow("an unknown id") << "gone" << "Choose an upcoming event." << false;
    }
    void rows_and_caption()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, caption);
        QFETCH(bool, cause);
        open(three(), chosen);
        QVERIFY(popup_->isVisible());
        QCOMPARE(popup_->listed(), QStringList({"ship:7:primary", "job:9", "titan:2"}));
        QCOMPARE(popup_->event_button("ship:7:primary")->text(), QString("Primary weapon cycle  ·  5 s"));
        QCOMPARE(popup_->event_button("job:9")->text(), QString("Job done  ·  1 h 2 min"));
        QCOMPARE(popup_->caption_text(), caption);
        QCOMPARE(popup_->cause_button()->isVisible(), cause);
        QCOMPARE(popup_->selected(), chosen == u"gone" ? QString() : chosen);
        // The focus goes to the chosen row on the next step, else to Close.
        QTRY_VERIFY(popup_->focusWidget());
        QWidget* focus = chosen == u"gone" ? static_cast<QWidget*>(popup_->close_button()) : popup_->event_button(chosen);
        QTRY_COMPARE(QApplication::focusWidget(), focus);
    }

    void choosing_moves_the_selection()
    {
        // Starts on the event without a route, so the click has to bring "Show cause" into view as
        // well as change the caption.
        open(three(), "titan:2");
        QVERIFY(!popup_->cause_button()->isVisible());
        QTest::mouseClick(popup_->event_button("job:9"), Qt::LeftButton);
        QCOMPARE(popup_->selected(), QString("job:9"));
        QVERIFY(popup_->cause_button()->isVisible());
        QVERIFY(popup_->caption_text().startsWith("Steel plates"));
    }

    void an_event_that_passes()
    {
        open(three(), "ship:7:primary");
        // Waits until the row has the focus, so that finding it on Close later proves it was moved
        // when the row was disabled.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(popup_->event_button("ship:7:primary")));
        // Past the ship event at 4.2 seconds but before the other two. The row stays listed,
        // disabled and at "0 s", and the caption still asks for a choice because events remain.
        popup_->now_override = NOW + 5;
        popup_->paint_now();
        QVERIFY(!popup_->event_button("ship:7:primary")->isEnabled());
        QCOMPARE(popup_->event_button("ship:7:primary")->text(), QString("Primary weapon cycle  ·  0 s"));
        QCOMPARE(popup_->selected(), QString());
        QCOMPARE(popup_->caption_text(), QString("Choose an upcoming event."));
        QVERIFY(!popup_->cause_button()->isVisible());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(popup_->close_button()));
        // A passed row cannot be chosen; with every event passed the caption says so.
        popup_->choose("ship:7:primary");
        QCOMPARE(popup_->selected(), QString());
        // Beyond the last event at 90061 seconds, so nothing is left to choose.
        popup_->now_override = NOW + 100000;
        popup_->paint_now();
        QCOMPARE(popup_->caption_text(), QString("No upcoming events."));
    }

    void an_event_that_leaves()
    {
        open(three(), "job:9");
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(popup_->event_button("job:9")));
        QList<Dict> rest = three();
        rest.removeAt(1);
        // Due in 30 seconds, later than the ship event at 4.2, and yet expected first: the rows
        // keep the order of the list they are given and are not sorted by time.
        rest.prepend(timed("board:haven", "board", 30, "Weekly reset"));
        popup_->sync(rest);
        QCOMPARE(popup_->listed(), QStringList({"board:haven", "ship:7:primary", "titan:2"}));
        QVERIFY(!popup_->event_button("job:9"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(popup_->close_button()));
        QCOMPARE(popup_->caption_text(), QString("Choose an upcoming event."));
        // Hidden, it takes no events.
        popup_->dismiss();
        popup_->sync(three());
        QCOMPARE(popup_->listed(), QStringList({"board:haven", "ship:7:primary", "titan:2"}));
    }

    void without_events_it_does_not_open()
    {
        // With no events present() leaves the popup hidden, whatever id it is given.
        open({}, "job:9");
        QVERIFY(!popup_->isVisible());
    }

    // Show cause asks only when the selection at release is the one recorded at the press.
    void show_cause_data()
    {
        QTest::addColumn<QString>("between");
        QTest::addColumn<bool>("asked");
        QTest::newRow("a plain press") << "" << true;
        QTest::newRow("the event moved in time") << "moved" << false;
        QTest::newRow("another event chosen") << "chosen" << false;
        QTest::newRow("the event passed") << "passed" << false;
    }
    void show_cause()
    {
        QFETCH(QString, between);
        QFETCH(bool, asked);
        open(three(), "ship:7:primary");
        QSignalSpy spy(popup_, &WorkspaceTimelineDetails::cause_asked);
        TipButton* cause = popup_->cause_button();
        QVERIFY(cause->isVisible());
        const QPoint mid = cause->rect().center();
        // Press and release are sent apart, at the same point inside the button, so that something
        // can change between them.
        QTest::mousePress(cause, Qt::LeftButton, {}, mid);
        if (between == u"moved") {
            QList<Dict> later = three();
            // The id stays the same and only the time moves, from 4.2 to 4.7 seconds. Both read "5
            // s" on the row, but the press is dropped all the same, so the time counts as part of
            // what was recorded.
            later[0].insert("at", NOW + 4.7);
            popup_->sync(later);
        } else if (between == u"chosen") {
            popup_->choose("job:9");
        } else if (between == u"passed") {
            // The clock passes the event at 4.2 seconds, but no paint_now() or sync() follows, so
            // the expired event has to be noticed without a refresh from the test.
            popup_->now_override = NOW + 4.5;
        }
        QTest::mouseRelease(cause, Qt::LeftButton, {}, mid);
        QCOMPARE(spy.size(), asked ? 1 : 0);
        // The signal carries the id of the chosen event.
        if (asked) QCOMPARE(spy.first().first().toString(), QString("ship:7:primary"));
    }

    // The player's Close and Escape say closed(); the root node's dismissal does not.
    void closing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("closed");
        QTest::newRow("Close") << "close" << true;
        QTest::newRow("Escape") << "escape" << true;
        QTest::newRow("dismissed") << "dismiss" << false;
    }
    void closing()
    {
        QFETCH(QString, how);
        QFETCH(bool, closed);
        open(three(), "job:9");
        QSignalSpy spy(popup_, &WorkspaceTimelineDetails::closed);
        // Escape is sent to whichever widget has the focus, so there must be one before the key is
        // pressed.
        QTRY_VERIFY(QApplication::focusWidget());
        if (how == u"close") QTest::mouseClick(popup_->close_button(), Qt::LeftButton);
        else if (how == u"escape") QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else popup_->dismiss();
        QVERIFY(!popup_->isVisible());
        QCOMPARE(spy.size(), closed ? 1 : 0);
    }

    // Event texts come from the server and the market: markup shows as typed.
    void outside_text_is_plain()
    {
        open({timed("market:o1", "market", 300, "<b>Order</b>", "<i>Ore</i> & more")}, "market:o1");
        auto* caption = popup_->findChild<QLabel*>("Caption");
        QVERIFY(caption);
        // A QLabel left to detect the format itself would take "<i>" for markup and hide the tags.
        QCOMPARE(caption->textFormat(), Qt::PlainText);
        QVERIFY(popup_->caption_text().startsWith("<i>Ore</i> & more  ·  "));
        QCOMPARE(popup_->event_button("market:o1")->text(), QString("<b>Order</b>  ·  5 min 0 s"));
    }
};

QTEST_MAIN(WorkspaceTimelineDetailsTest)
#include "workspace_timeline_details_test.moc"
