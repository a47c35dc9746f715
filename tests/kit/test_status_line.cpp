// The status line: kinds, idle text, and the phone toast.
#include "engine/frame_loop.h"
#include "kit/elide_label.h"
#include "kit/kit_after.h"
#include "kit/status_line.h"
#include "kit/tip_card_host.h"
#include "kit/kit.h"

#include <QApplication>
#include <QHelpEvent>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// WindowText is the palette role a QLabel draws its text with.
QColor text_colour(StatusLine* line) { return line->label()->palette().color(QPalette::WindowText); }
// Null when no hold exists. Tests call it again after a post, since the timer found before may
// have been replaced.
KitAfter* hold_of(StatusLine* line) { return line->findChild<KitAfter*>(); }
}  // namespace

// The tests drive a line through post() and clear() and read it back from its label, text, kind
// and tip. On the desktop the line is a strip in its parent's column; on a shown phone sheet it
// leaves the column and floats as a toast, with a KitAfter child timing how long it stays. Scale,
// tree and reduced motion are global to Kit, so cleanup puts them back.
class StatusLineTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { engine::FrameLoop::instance().set_manual(true); }
    void cleanup()
    {
        Kit::reduce_motion = false;
        Kit::set_window_scale(1.0);
        Kit::set_tree(nullptr);
    }

    void kinds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("kept_kind");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("ok") << "ok" << "Done: Bought 3 Iron." << "ok" << QColor(Pal::MOSS);
        QTest::newRow("warn") << "warn" << "! Bought 3 Iron." << "warn" << QColor(Pal::WARN);
        QTest::newRow("info") << "info" << "Bought 3 Iron." << "info" << Kit::ink(Pal::INK_200);
        // A kind the line does not know is kept as "info", so kind() never hands "shout" on.
        QTest::newRow("unknown") << "shout" << "Bought 3 Iron." << "info" << Kit::ink(Pal::INK_200);
    }
    void kinds()
    {
        QFETCH(QString, kind);
        QFETCH(QString, shown);
        QFETCH(QString, kept_kind);
        QFETCH(QColor, colour);
        StatusLine line;
        line.post("Bought 3 Iron.", kind);
        // Only the label carries the prefix, which tells the kinds apart without colour. text()
        // and the tip keep the message as it was posted.
        QCOMPARE(line.label()->text(), shown);
        QCOMPARE(line.text(), QString("Bought 3 Iron."));
        QCOMPARE(line.kind(), kept_kind);
        QCOMPARE(text_colour(&line), colour);
        QCOMPARE(line.toolTip(), QString("Bought 3 Iron."));
    }

    void posted_text_is_plain()
    {
        QWidget window;
        // The layout has to be there first: make() puts the line into the column of the parent it
        // is given.
        new QVBoxLayout(&window);
        StatusLine* line = StatusLine::make(&window);
        window.show();
        line->post("<b>Pilot</b> left", "info");
        // QLabel's default format guesses at rich text and would turn these tags into bold type.
        QCOMPARE(line->label()->textFormat(), Qt::PlainText);
        QHelpEvent help(QEvent::ToolTip, QPoint(4, 4), line->mapToGlobal(QPoint(4, 4)));
        // Sent by hand, so the test does not wait for a mouse to rest on the line. The card must
        // show the tags as typed, like the label.
        QApplication::sendEvent(line, &help);
        QCOMPARE(TipCardHost::shown_text(), QString("<b>Pilot</b> left"));
        // The card is reached through static calls and not through the line, so it is put away
        // here before the next test.
        TipCardHost::hide_card();
    }

    void clear_goes_idle()
    {
        StatusLine line;
        line.post("x", "ok");
        line.clear();
        QCOMPARE(line.label()->text(), StatusLine::IDLE);
        // The literal beside the constant makes a change of wording show up here.
        QCOMPARE(line.label()->text(), QString("Results of your actions show here."));
        // The idle sentence is not a message: the label shows it while text, kind and tip are all
        // empty.
        QCOMPARE(line.text(), QString());
        QCOMPARE(line.kind(), QString());
        QCOMPARE(line.toolTip(), QString());
        QCOMPARE(text_colour(&line), Kit::ink(Pal::INK_300));
    }

    void phone_toast_and_switch_back()
    {
        QWidget window;
        window.resize(960, 540);
        auto* column = new QVBoxLayout(&window);
        auto* sheet = new QWidget();
        auto* sheet_box = new QVBoxLayout(sheet);
        column->addWidget(sheet);
        Kit::set_tree(&window);
        Kit::set_window_scale(Kit::PHONE_SCALE);
        QVERIFY(Kit::phone());
        StatusLine* line = StatusLine::make(sheet);
        // Until the window is shown the line is an ordinary first item of the column, even in
        // phone mode.
        QCOMPARE(sheet_box->indexOf(line), 0);
        window.show();

        // The idle phone line takes no room and shows nothing.
        QVERIFY(line->overlay());
        // indexOf gives -1 once the line has left the layout, which is why it takes no room.
        QCOMPARE(sheet_box->indexOf(line), -1);
        QVERIFY(!line->toast_shown());
        QVERIFY(!line->label()->isVisible());

        line->post("Sold 2 Iron.", "ok");
        QVERIFY(line->toast_shown());
        QVERIFY(line->label()->isVisible());
        KitAfter* hold = hold_of(line);
        QVERIFY(hold);
        QCOMPARE(hold->interval(), 4000);
        // The toast sits on the sheet's bottom edge across its width.
        engine::FrameLoop::instance().run_frame(0.016);
        // geometry() is in the parent's coordinates and rect() in the sheet's, so this takes the
        // line to be the sheet's direct child.
        QCOMPARE(line->geometry().bottom(), sheet->rect().bottom());
        QCOMPARE(line->width(), sheet->width());

        // A second post restarts the hold in full.
        line->post("Sold 3 Iron.", "ok");
        // Just one timer may be left, or the first post's hold would end the second toast early.
        QCOMPARE(line->findChildren<KitAfter*>().size(), 1);
        QCOMPARE(hold_of(line)->interval(), 4000);

        // Under reduced motion the hold ends the toast at once, with no fade.
        Kit::reduce_motion = true;
        // Shortens the hold from 4000 ms to the next turn of the event loop, which QTRY_VERIFY
        // then runs until the toast is gone.
        hold_of(line)->start(0);
        QTRY_VERIFY(!line->toast_shown());
        // Alpha is back at full, so the strip and a later toast do not start out faded.
        QCOMPARE(line->alpha(), 1.0);
        QVERIFY(!line->label()->isVisible());

        // Back to desktop size: the strip returns with the last post.
        Kit::set_window_scale(1.0);
        window.resize(1280, 720);
        QVERIFY(!line->overlay());
        QCOMPARE(sheet_box->indexOf(line), 0);
        // The post outlives its toast: its time ran out above, yet the strip still shows it.
        QCOMPARE(line->label()->text(), QString("Done: Sold 3 Iron."));
        QVERIFY(line->label()->isVisible());
    }

    // A line that a shown phone sheet's column takes after it was made floats too (the column
    // holds it only once the reparenting is done).
    void a_line_added_to_a_shown_phone_sheet_floats()
    {
        QWidget window;
        window.resize(960, 540);
        auto* column = new QVBoxLayout(&window);
        auto* sheet = new QWidget();
        auto* sheet_box = new QVBoxLayout(sheet);
        column->addWidget(sheet);
        Kit::set_tree(&window);
        Kit::set_window_scale(Kit::PHONE_SCALE);
        QVERIFY(Kit::phone());
        window.show();
        StatusLine* line = StatusLine::make();
        sheet_box->addWidget(line);
        // The line leaves the column only after addWidget has returned, so the queued events must
        // run before the checks.
        QCoreApplication::processEvents();
        QVERIFY(line->overlay());
        QCOMPARE(sheet_box->indexOf(line), -1);
        // Goes back to desktop scale while window and line still exist; cleanup runs after both
        // are gone.
        Kit::set_window_scale(1.0);
    }

    void reduced_motion_toast_shows_without_fade()
    {
        QWidget window;
        window.resize(960, 540);
        new QVBoxLayout(&window);
        Kit::set_tree(&window);
        Kit::set_window_scale(Kit::PHONE_SCALE);
        Kit::reduce_motion = true;
        StatusLine* line = StatusLine::make(&window);
        window.show();
        line->post("x", "warn");
        QVERIFY(line->toast_shown());
        // No frame has run since the post, so full alpha here means the toast did not start a
        // fade.
        QCOMPARE(line->alpha(), 1.0);
        line->clear();
        QVERIFY(!line->toast_shown());
        // Clearing drops the hold with the toast, so no timer is left to fire on an idle line.
        QVERIFY(!hold_of(line));
    }
};

QTEST_MAIN(StatusLineTest)
#include "test_status_line.moc"
