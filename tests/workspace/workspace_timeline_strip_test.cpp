// The timeline strip's buttons: their words (text, tooltip, spoken name) for urgent, market and
// plain events, the gap between events that fall together, marks that hold still with reduced
// motion, and the keyboard road to the details with the focus given back afterwards.

#include "kit/kit.h"
#include "workspace/workspace_timeline.h"

#include <QSignalSpy>
#include <QtTest>
#include <QWidget>

using engine::Dict;

namespace {
// Drives one WorkspaceTimeline under a frozen clock and checks what its buttons say, where they
// sit and how they take keys. Each test gets a fresh strip from init, gives it a size and a phone
// flag through fit, feeds it events through sync and then asks for results by event id. Due times
// are offsets from NOW, which init also puts in now_override, so the expected words do not depend
// on the real clock.
constexpr double NOW = 2000000.0;

// The offset is in seconds and at is absolute: an offset of 600 gives 2000600, which the strip
// words as 10 min. The combat flag starts false; the keyboard test overwrites it in its own copy.
Dict timed(const QString& id, double in, const QString& source = "job", const QString& label = "Industry job",
           const QString& phone_label = "Job", const QString& detail = "")
{
    return Dict{{"id", id},         {"source", source},   {"subject", "x"}, {"label", label},
                {"phone_label", phone_label}, {"detail", detail}, {"at", NOW + in}, {"combat", false}};
}
}  // namespace

class WorkspaceTimelineStripTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> layer_;
    // Plain pointer, because layer_ is the parent and deletes it; it is valid only between init
    // and the reset in cleanup.
    WorkspaceTimeline* strip_ = nullptr;

private Q_SLOTS:
    void init()
    {
        layer_ = std::make_unique<QWidget>();
        layer_->resize(1200, 800);
        strip_ = new WorkspaceTimeline(layer_.get());
        strip_->now_override = NOW;
        layer_->show();
        layer_->activateWindow();
        // Qt gives keyboard focus only inside the active window, so the focus checks would fail
        // without this wait.
        QVERIFY(QTest::qWaitForWindowActive(layer_.get()));
    }
    void cleanup()
    {
        // The flag is static and outlives the strip; left true it would hold the marks still in
        // the tests that follow.
        Kit::reduce_motion = false;
        layer_.reset();
    }

    // The times show the rounding: 2.9 gives 3 s, 1.5 gives 2 s, and 270 seconds, which is 4.5
    // minutes, gives 5 min. On a phone only the text takes phone_label and the short units;
    // tooltip and spoken name keep the full label.
    void button_words_data()
    {
        QTest::addColumn<Dict>("event");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("spoken");
        QTest::addColumn<bool>("urgent");
        QTest::newRow("imminent, with a detail")
            << timed("ship:1:lock", 2.9, "ship", "Lock acquisition", "Lock", "Kestrel") << false
            << "! 3 s  Lock acquisition" << Kit::tip("Lock acquisition · 3 s", "Kestrel")
            << "Imminent. Lock acquisition in 3 s. Kestrel" << true;
        QTest::newRow("plain, no detail") << timed("job:a", 600) << false << "10 min  Industry job"
                                          << "Industry job · 10 min" << "Industry job in 10 min" << false;
        QTest::newRow("a market order on a phone") << timed("market:o", 270, "market", "Order filled", "Order")
                                                   << true << "Order ~5m" << "Order filled · 5 min"
                                                   << "Order filled in 5 min" << false;
        QTest::newRow("imminent on a phone") << timed("ship:1:primary", 1.5, "ship", "Primary weapon cycle", "Weapon")
                                             << true << "Weapon 2s!" << "Primary weapon cycle · 2 s"
                                             << "Imminent. Primary weapon cycle in 2 s" << true;
    }
    void button_words()
    {
        QFETCH(Dict, event);
        QFETCH(bool, phone);
        QFETCH(QString, text);
        QFETCH(QString, tip);
        QFETCH(QString, spoken);
        QFETCH(bool, urgent);
        strip_->fit(phone ? QRectF(0, 0, 324, 44) : QRectF(0, 0, 760, 54), phone);
        strip_->sync({event}, false, true);
        const QString id = event.get_text("id");
        QCOMPARE(strip_->seated(), QStringList{id});
        QCOMPARE(strip_->text_of(id), text);
        QCOMPARE(strip_->tip_of(id), tip);
        QCOMPARE(strip_->spoken_of(id), spoken);
        QCOMPARE(strip_->urgent(id), urgent);
    }

    // Events that fall on one mark keep the time order with the gap between them.
    void events_together_keep_a_gap()
    {
        strip_->fit(QRectF(0, 0, 760, 54), false);
        // One second apart a full day ahead, the two marks land within 0.01 of each other, so the
        // strip has to push the later button to the right.
        strip_->sync({timed("job:a", 86400), timed("job:b", 86401)}, false, true);
        QCOMPARE(strip_->seated(), QStringList({"job:a", "job:b"}));
        QVERIFY(std::abs(strip_->marker_of("job:a") - strip_->marker_of("job:b")) < 0.01);
        QCOMPARE(strip_->button_rect("job:b").left() - strip_->button_rect("job:a").right(), WorkspaceTimeline::GAP);
    }

    void marks_with_reduced_motion_data()
    {
        QTest::addColumn<bool>("reduced");
        QTest::newRow("motion on: the mark follows the time") << false;
        QTest::newRow("reduced: the mark holds until at changes") << true;
    }
    void marks_with_reduced_motion()
    {
        QFETCH(bool, reduced);
        Kit::reduce_motion = reduced;
        strip_->fit(QRectF(0, 0, 760, 54), false);
        strip_->sync({timed("job:a", 60)}, false, true);
        const double first = strip_->marker_of("job:a");
        // 50 of the 60 seconds pass, and refresh lays out again without new events.
        strip_->now_override = NOW + 50;
        strip_->refresh();
        // The column doubles as the expected answer: the mark equals its first place exactly when
        // motion is reduced.
        QCOMPARE(strip_->marker_of("job:a") == first, reduced);
        // A new at takes a fresh place.
        strip_->sync({timed("job:a", 100)}, false, true);
        // Now 50 seconds remain where there were 60 at first, so the place differs in both rows.
        QVERIFY(strip_->marker_of("job:a") != first);
    }

    void keyboard_opens_details()
    {
        strip_->fit(QRectF(0, 0, 760, 54), false);
        const QList<Dict> rows{timed("job:a", 30), timed("job:b", 300), timed("job:c", 3000)};
        strip_->sync(rows, false, false);
        // Without details the strip takes no focus.
        QCOMPARE(strip_->focusPolicy(), Qt::NoFocus);
        QVERIFY(!strip_->restore_focus("job:b"));
        strip_->sync(rows, false, true);
        QVERIFY(strip_->restore_focus("job:b"));
        QCOMPARE(strip_->focused(), QString("job:b"));
        QCOMPARE(strip_->accessibleName(), QString("Industry job in 5 min"));
        // Listens only from here, so the count of 1 covers the Return key alone.
        QSignalSpy asked(strip_, &WorkspaceTimeline::details_asked);
        QTest::keyClick(strip_, Qt::Key_Right);
        QCOMPARE(strip_->focused(), QString("job:c"));
        QTest::keyClick(strip_, Qt::Key_Return);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0][0].toString(), QString("job:c"));
        // An event that left: the focus goes back to the first button.
        strip_->sync({rows[0], rows[2]}, false, true);
        QVERIFY(strip_->restore_focus("job:b"));
        QCOMPARE(strip_->focused(), QString("job:a"));
        // In combat nothing opens and the focus is given up.
        Dict fight = timed("job:a", 30);
        fight.insert("combat", true);
        strip_->sync({fight, rows[2]}, true, true);
        QVERIFY(!strip_->hasFocus());
        QVERIFY(!strip_->restore_focus());
        // keyClick delivers straight to the strip even without focus, so the unchanged count shows
        // that the strip itself ignores Return.
        QTest::keyClick(strip_, Qt::Key_Return);
        QCOMPARE(asked.size(), 1);
    }
};

QTEST_MAIN(WorkspaceTimelineStripTest)
#include "workspace_timeline_strip_test.moc"
