// The news ticker on the test clock: which rows it keeps and in what order, the count, the
// jump to a newer row, the rotation and the hover hold, and the local skill rows in front.
// The strip is built only for the press.

#include "hud/news_ticker.h"
#include "hud/news_ticker_strip.h"
#include "kit/palette.h"
#include "kit/tip_label.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Feeds rows to a ticker through set_rows with an explicit time, moves it on with advance, and
// compares the text of the current row. Two clocks run side by side: the time given to set_rows
// and push_local decides how old a row is, while advance, in seconds, drives the rotation. No test
// waits on a real clock, so the timings are exact. The last test sends mouse events to the strip
// widget instead and listens for its signal.
constexpr double NOW = 1'800'000'000.0;

// Rows with ids first..last, oldest first, each a minute newer than the one before.
Var news(int first, int last, double newest_at = NOW)
{
    // With last = 12 and the default time, row 12 is at NOW and row 1 at NOW - 660. All twelve are
    // young enough to be kept, so it is the cap of eight that drops rows 1 to 4.
    Array rows;
    for (int id = first; id <= last; ++id)
        rows << Var(Dict{{"id", id}, {"kind", id % 2 ? "war" : "capture"}, {"at", newest_at - 60.0 * (last - id)},
                         {"text", QStringLiteral("Row %1.").arg(id)}});
    return Var(rows);
}

QString shown(const NewsTicker& t) { return t.current().get_text(QStringLiteral("text")); }

}  // namespace

class NewsTickerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void twelve_fresh_rows_show_the_eight_newest_with_counts()
    {
        NewsTicker t;
        // In these tests set_rows answers true when something is left to show and false when
        // nothing is.
        QVERIFY(t.set_rows(news(1, 12), NOW));
        QCOMPARE(t.rows(), qsizetype(NewsTicker::SHOW_MAX));
        QStringList seen, counts;
        // The row is read before the clock moves, so the first pass sees place 1. The eighth
        // advance wraps round to the front, which the check after the loop relies on.
        for (int i = 0; i < 8; ++i) {
            seen << shown(t);
            counts << t.count_text();
            t.advance(NewsTicker::ITEM_S);
        }
        QCOMPARE(seen, (QStringList{"Row 12.", "Row 11.", "Row 10.", "Row 9.", "Row 8.", "Row 7.", "Row 6.", "Row 5."}));
        QCOMPARE(counts, (QStringList{"1/8", "2/8", "3/8", "4/8", "5/8", "6/8", "7/8", "8/8"}));
        // And round again.
        QCOMPARE(shown(t), QStringLiteral("Row 12."));
    }

    void rows_too_old_or_empty_are_left_out()
    {
        // Row 1 is 901 s old, row 3 has an empty text and "junk" is not a dict, so these three
        // drop out. Row 2 has no time and still counts, and row 4 at 899 s is just inside the
        // limit, which leaves two.
        const Var rows(Array{Var(Dict{{"id", 1}, {"at", NOW - 901}, {"text", "Old."}}), Var(Dict{{"id", 2}, {"text", "No time."}}),
                             Var(Dict{{"id", 3}, {"at", NOW - 100}, {"text", ""}}), Var("junk"),
                             Var(Dict{{"id", 4}, {"at", NOW - 899}, {"text", "Nearly old."}})});
        NewsTicker t;
        QVERIFY(t.set_rows(rows, NOW));
        QCOMPARE(t.rows(), qsizetype(2));
        // The same list a second later: the 899 s row is past the limit and goes without a new list.
        QVERIFY(t.set_rows(rows, NOW + 2));
        // At NOW + 2 row 4 is 901 s old, the age at which row 1 was refused. Ages must therefore
        // be checked again even when the list handed in is the same one.
        QCOMPARE(t.rows(), qsizetype(1));
        QCOMPARE(shown(t), QStringLiteral("No time."));
        // A value that is not a list clears the ticker rather than leaving the earlier rows up.
        QVERIFY(!t.set_rows(Var("not a list"), NOW));
        QVERIFY(t.current().empty());
        QCOMPARE(t.tag(), QString());
    }

    void a_newer_row_jumps_to_the_front_and_an_equal_one_keeps_the_place()
    {
        NewsTicker t;
        // Row 5 is in front, so two full turns lead over Row 4 to Row 3, a place that differs from
        // the front.
        t.set_rows(news(1, 5), NOW);
        t.advance(NewsTicker::ITEM_S);
        t.advance(NewsTicker::ITEM_S);
        QCOMPARE(shown(t), QStringLiteral("Row 3."));
        // A new list with the same newest id keeps the row index.
        t.set_rows(news(1, 5), NOW + 1);
        QCOMPARE(shown(t), QStringLiteral("Row 3."));
        // A newer id goes to the front and restarts its six seconds.
        t.advance(NewsTicker::ITEM_S - 1.0);
        // Row 3 has one second left here. If that time carried over, the next advance would
        // already turn to Row 5.
        t.set_rows(news(1, 6), NOW + 2);
        QCOMPARE(shown(t), QStringLiteral("Row 6."));
        t.advance(NewsTicker::ITEM_S - 0.5);
        QCOMPARE(shown(t), QStringLiteral("Row 6."));
        // Together with the step before, this makes exactly ITEM_S since the jump. The turn comes
        // on reaching the limit, not after it.
        t.advance(0.5);
        QCOMPARE(shown(t), QStringLiteral("Row 5."));
    }

    void the_same_list_is_not_taken_again()
    {
        NewsTicker t;
        const Var rows = news(1, 3);
        t.set_rows(rows, NOW);
        // The counter is compared with its own earlier value, so the test does not depend on where
        // it starts.
        const int fills = t.fills();
        const Var copy = rows;  // the same shared list
        t.set_rows(copy, NOW + 1);
        QCOMPARE(t.fills(), fills);
        // The ticker tells lists apart by identity, not by content: news() builds a new array, so
        // equal rows still count as a fill.
        t.set_rows(news(1, 3), NOW + 1);  // an equal but new list is taken
        QCOMPARE(t.fills(), fills + 1);
    }

    void one_row_has_no_count_and_hover_holds_two()
    {
        NewsTicker t;
        t.set_rows(news(1, 1), NOW);
        QCOMPARE(t.count_text(), QString());
        t.advance(60.0);
        QCOMPARE(shown(t), QStringLiteral("Row 1."));
        // Id 2 is newer than the shown id 1, so Row 2 takes the front.
        t.set_rows(news(1, 2), NOW);
        t.set_hover(true);
        t.advance(60.0);
        QCOMPARE(shown(t), QStringLiteral("Row 2."));
        QVERIFY(t.paused());
        t.set_hover(false);
        t.advance(NewsTicker::ITEM_S);
        QCOMPARE(shown(t), QStringLiteral("Row 1."));
        t.advance(NewsTicker::ITEM_S);
        QCOMPARE(shown(t), QStringLiteral("Row 2."));
    }

    // Qt Test runs this slot first and then calls the slot of the same name without _data once per
    // row added here.
    void tags_tones_and_tooltips_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("region");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QColor>("tone");
        QTest::addColumn<QString>("click");
        QTest::newRow("storm") << "storm" << false << "STORM" << QColor(Pal::FLARE) << "click to open the Log";
        QTest::newRow("incursion") << "incursion" << true << "INCURSION" << QColor(Pal::FLARE) << "click to open it on the map";
        QTest::newRow("chart") << "chart" << false << "CHARTED" << QColor(Pal::AZURE) << "click to open the Log";
        QTest::newRow("find") << "find" << false << "FIRST FIND" << QColor(Pal::AZURE) << "click to open the Log";
        // A kind without a tag of its own falls back to NEWS and AZURE. The map wording follows
        // from the region, not from the kind.
        QTest::newRow("other kind") << "market" << true << "NEWS" << QColor(Pal::AZURE) << "click to open it on the map";
    }
    void tags_tones_and_tooltips()
    {
        QFETCH(QString, kind);
        QFETCH(bool, region);
        QFETCH(QString, click);
        // The row carries no "at", so age cannot remove it.
        Dict row{{"id", 1}, {"kind", kind}, {"text", "Something happened."}};
        // The key is left out altogether when the flag is false, since its presence decides the
        // click wording.
        if (region) row.insert("region", "rim");
        NewsTicker t;
        t.set_rows(Var(Array{Var(row)}), NOW);
        QTEST(t.tag(), "tag");
        QTEST(t.tone(), "tone");
        QCOMPARE(t.tooltip(), QStringLiteral("News: Something happened. World news, newest first; hover holds it; %1.").arg(click));
    }

    void skill_gains_go_in_front_four_at_most()
    {
        NewsTicker t;
        t.set_rows(news(1, 3), NOW);
        // Moves off the front row first, so that the check at the end can tell resuming from
        // starting over.
        t.advance(NewsTicker::ITEM_S);
        QCOMPARE(shown(t), QStringLiteral("Row 2."));
        // Pushes +10 to +50, each 0.1 s after the last. The fifth push drops the oldest, +10, and
        // the newest is shown first.
        for (int i = 1; i <= 5; ++i) t.push_local(QStringLiteral("+%1 Gunnery").arg(i * 10), NOW + 0.1 * i);
        QCOMPARE(t.locals(), qsizetype(NewsTicker::LOCAL_MAX));
        QCOMPARE(t.tag(), QStringLiteral("SKILL XP"));
        QCOMPARE(t.tone(), QColor(Pal::MOSS));
        QCOMPARE(t.count_text(), QString());
        QCOMPARE(t.tooltip(), QStringLiteral("Skill XP: +50 Gunnery. Earned through play; click to inspect your skills."));
        QStringList seen;
        // Each skill row is shown once for five seconds and then leaves, so four passes empty the
        // queue and end the loop.
        while (t.local()) {
            seen << shown(t);
            t.advance(2.5);
            // Halfway through its five seconds a row's share is 0.5. After the last one has left,
            // it is 0.0.
            QCOMPARE(t.local_share(), t.local() ? 0.5 : 0.0);
            t.advance(2.5);
        }
        QCOMPARE(seen, (QStringList{"+50 Gunnery", "+40 Gunnery", "+30 Gunnery", "+20 Gunnery"}));
        // The news rotation resumes where it was.
        QCOMPARE(shown(t), QStringLiteral("Row 2."));
    }

    void a_skill_gain_leaves_twenty_seconds_after_its_push_even_when_held()
    {
        NewsTicker t;
        t.push_local(QStringLiteral("+5 Piloting"), NOW);
        t.set_hover(true);
        // Thirty seconds of advance under the hover do not remove the row, because its age is
        // measured from the push time against the time given to set_rows.
        t.advance(30.0);
        QVERIFY(t.local());
        // There is no news at all here, yet the answer is true because the skill row still stands
        // at exactly 20 s. Half a second later it is gone and the answer turns false.
        QVERIFY(t.set_rows(Var(), NOW + 20));
        QVERIFY(!t.set_rows(Var(), NOW + 20.5));
        QVERIFY(t.current().empty());
    }

    void a_press_opens_the_shown_row_only()
    {
        NewsTickerStrip strip;
        // The spy must exist before the presses, as it records emissions only from its
        // construction on.
        QSignalSpy clicked(&strip, &NewsTickerStrip::item_clicked);
        QMouseEvent empty_press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers at once and does not take ownership, so the event can live on the
        // stack and its accepted flag can be read right after.
        QApplication::sendEvent(&strip, &empty_press);
        QVERIFY(!empty_press.isAccepted());
        QCOMPARE(clicked.count(), 0);
        strip.set_rows(news(1, 2), NOW);
        QCOMPARE(strip.count_label()->text(), QStringLiteral("1/2"));
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&strip, &press);
        QVERIFY(press.isAccepted());
        QCOMPARE(clicked.count(), 1);
        // The first emission's first argument is the row itself. Id 2 is the newer of the two and
        // so the one in front.
        QCOMPARE(clicked.first().first().value<Dict>().get_int(QStringLiteral("id")), 2);
    }
};

// The strip is a widget and needs a QApplication, which this macro creates before it runs the
// tests.
QTEST_MAIN(NewsTickerTest)
#include "news_ticker_test.moc"
