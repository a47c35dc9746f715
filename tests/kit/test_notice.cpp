// The crafting test notice: its share and end texts, showing, and expiry.
#include "engine/frame_loop.h"
#include "kit/kit_notice.h"
#include "kit/tip_label.h"
#include "kit/kit.h"

#include <QDateTime>
#include <QTimeZone>
#include <QtTest>

using engine::Dict;
using engine::Var;

namespace {
// 2026-12-31 12:00:00 UTC.
constexpr double NOON = 1798718400.0;
// Builds the state dictionary for a running test. A null until is still stored under its key,
// while a null scale leaves the key out, so the two "missing" rows below test different things: a
// null value for until and an absent key for scale.
Var test_of(const Var& until, const Var& scale = Var())
{
    Dict d{{"on", true}, {"until", until}};
    if (!scale.is_null()) d.insert("scale", scale);
    return Var(d);
}
}  // namespace

// The notice depends on two clocks: Kit::test_now says what time it is, and the frame loop decides
// when the notice looks. The tests hold both still and move them by hand, which makes the texts
// and the moment of hiding exact.
class NoticeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Without manual mode, frames could run between two checks and hide a notice early.
        engine::FrameLoop::instance().set_manual(true);
        QCOMPARE(QDateTime::fromSecsSinceEpoch(qint64(NOON), QTimeZone::utc()).time().hour(), 12);
    }
    // Each data row starts at noon again, so a test may move the clock without affecting the next.
    void init() { Kit::test_now = NOON; }
    void cleanup() { Kit::test_now = 0.0; }

    // The share is the scale times 100. Missing, zero and negative scales show the smallest share,
    // 1%. In doubles 0.07 * 100 is slightly more than 7 and must still read 7%, and 1e300 must
    // print all its digits although it fits no 64-bit integer.
    void percent_data()
    {
        QTest::addColumn<Var>("scale");
        QTest::addColumn<QString>("shown");
        QTest::newRow("quarter") << Var(0.25) << "25%";
        QTest::newRow("eighth") << Var(0.125) << "12.5%";
        QTest::newRow("one percent") << Var(0.01) << "1%";
        QTest::newRow("missing") << Var() << "1%";
        QTest::newRow("zero") << Var(0) << "1%";
        QTest::newRow("negative") << Var(-0.5) << "1%";
        QTest::newRow("whole one") << Var(1) << "100%";
        QTest::newRow("float noise") << Var(0.07) << "7%";
        QTest::newRow("past 64 bits") << Var(1e300) << QString::number(1e302, 'f', 0) + "%";
    }
    void percent()
    {
        QFETCH(Var, scale);
        QFETCH(QString, shown);
        QCOMPARE(KitNotice::percent(test_of(Var(0), scale)), shown);
    }

    // From noon, 3 h 5 min gives 15:05 on the same day, while 13 h crosses midnight and adds the
    // date. The far past row also ends on a 31 December and still carries its date, so day and
    // month alone do not make it the same day.
    void ends_data()
    {
        QTest::addColumn<Var>("until");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no end") << Var(0) << "the host ends it";
        QTest::newRow("missing") << Var() << "the host ends it";
        QTest::newRow("same day") << Var(NOON + 3 * 3600 + 5 * 60) << "15:05 UTC";
        QTest::newRow("next day") << Var(NOON + 13 * 3600) << "1 Jan 01:00 UTC";
        QTest::newRow("other month") << Var(NOON - 30 * 86400.0) << "1 Dec 12:00 UTC";
        QTest::newRow("far past any calendar") << Var(1e300) << "31 Dec 23:59 UTC";
    }
    // An end that has already passed is still put into words, as in the row 30 days back; hiding a
    // finished test is left to show_crafting_test.
    void ends()
    {
        QFETCH(Var, until);
        QFETCH(QString, shown);
        QCOMPARE(KitNotice::ends(test_of(until)), shown);
    }

    // One notice passes through all the states, so it must also come back after being hidden.
    void showing_rules()
    {
        KitNotice* n = KitNotice::make();
        n->show_crafting_test(test_of(Var(0), Var(0.25)));
        QVERIFY(!n->isHidden());
        QCOMPARE(n->shown_text(),
                 QString("! Crafting test: costs and times are 25% of normal until the host ends it. Items made now are "
                         "normal items."));
        QCOMPARE(n->toolTip(), QString("Crafting test: the host's test: industry costs and timers are 25% of normal, "
                                       "each at least 1. It runs until the host ends it."));
        // Plain text keeps the label from reading any part of the notice as markup.
        QCOMPARE(n->label()->textFormat(), Qt::PlainText);

        // The end lies 5 seconds back: the notice hides and its text is emptied too.
        n->show_crafting_test(test_of(Var(NOON - 5)));
        QVERIFY(n->isHidden());
        QCOMPARE(n->shown_text(), QString());

        // Off wins, though the end is a minute ahead and the scale is valid.
        n->show_crafting_test(Var(Dict{{"on", false}, {"until", NOON + 60}, {"scale", 0.5}}));
        QVERIFY(n->isHidden());
        n->show_crafting_test(Var("not a dictionary"));
        QVERIFY(n->isHidden());

        n->show_crafting_test(test_of(Var(NOON + 600), Var(0.5)));
        QVERIFY(!n->isHidden());
        QVERIFY(n->toolTip().endsWith("It ends 12:10 UTC."));
        delete n;
    }

    void same_state_is_not_rewritten()
    {
        KitNotice* n = KitNotice::make();
        const Var state = test_of(Var(NOON + 600), Var(0.25));
        n->show_crafting_test(state);
        // The marker goes straight into the label behind the notice's back. It survives if the
        // next call writes nothing.
        n->label()->setText("marker");
        // A fresh but equal state, so the comparison is by content. Below, a change of the end
        // alone and then of the scale alone must each rewrite the text.
        n->show_crafting_test(test_of(Var(NOON + 600), Var(0.25)));
        QCOMPARE(n->shown_text(), QString("marker"));
        n->show_crafting_test(test_of(Var(NOON + 900), Var(0.25)));
        QVERIFY(n->shown_text().contains("12:15 UTC"));
        n->show_crafting_test(test_of(Var(NOON + 900), Var(0.5)));
        QVERIFY(n->shown_text().contains("50%"));
        delete n;
    }

    void hides_within_a_second_of_the_end()
    {
        KitNotice* n = KitNotice::make();
        n->show_crafting_test(test_of(Var(NOON + 2)));
        QVERIFY(!n->isHidden());
        auto& loop = engine::FrameLoop::instance();
        // A second of frames passes while the clock stays at noon, so the notice must stay: its
        // end is judged by the time, not by frames counted.
        for (int i = 0; i < 60; ++i) loop.run_frame(1.0 / 60.0);
        QVERIFY(!n->isHidden());
        // Exactly the end time already counts as over.
        Kit::test_now = NOON + 2;
        // Two frames more than a second leave room for rounding in the sum of the 1/60 steps; the
        // loop stops as soon as the notice hides.
        for (int i = 0; i < 62 && !n->isHidden(); ++i) loop.run_frame(1.0 / 60.0);
        QVERIFY(n->isHidden());
        QCOMPARE(n->shown_key(), QString());
        // The same state again stays hidden: the test is over.
        n->show_crafting_test(test_of(Var(NOON + 2)));
        QVERIFY(n->isHidden());
        delete n;
    }
};

QTEST_MAIN(NoticeTest)
#include "test_notice.moc"
