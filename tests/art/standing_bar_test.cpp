// The standing bar: level words and bands, the tooltip, what it draws, and that presses pass on.
#include "art/standing_bar.h"
#include "kit/kit.h"
#include "kit/palette.h"
#include "kit/tip_card_host.h"
#include "tests/support/click_at.h"

#include <QHelpEvent>
#include <QImage>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// Presses that reach the holder.
class Holder : public QWidget {
public:
    int presses = 0;

protected:
    // The base handler is not called, because it would ignore the event; here the press stays
    // accepted and ends at this widget.
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

// A bar that counts its paints.
class CountedBar : public StandingBar {
public:
    int paints = 0;

protected:
    // Counts first, then lets the real bar paint, so the counted bar looks and behaves like a
    // plain one.
    void paintEvent(QPaintEvent* e) override
    {
        ++paints;
        StandingBar::paintEvent(e);
    }
};

// Draws the bar into an image of its own size, so an image pixel equals a widget pixel and no
// window has to be shown. The black fill gives half-transparent parts a fixed ground, which makes
// two shots comparable.
QImage shot(StandingBar& bar)
{
    QImage img(bar.size(), QImage::Format_ARGB32);
    img.fill(Qt::black);
    bar.render(&img);
    return img;
}
}  // namespace

// Exercises the bar through show_value(), whose arguments are the standing, the marker tint, the
// standing after, the goal and a label. A value of -99 for after or goal means "not given".
// Wording is read from the tooltip, drawing from pixels of an off-screen shot, and event handling
// from small counting widgets.
class StandingBarTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Kit::set_font_dir(QString(CORVAN_SOURCE_DIR) + "/assets/fonts"); }

    void level_and_band_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("level");
        QTest::newRow("5.0") << 5.0 << "Friendly";
        QTest::newRow("4.9") << 4.9 << "Neutral";
        QTest::newRow("-2.4") << -2.4 << "Neutral";
        QTest::newRow("-2.5") << -2.5 << "Hostile";
        QTest::newRow("-4.9") << -4.9 << "Hostile";
        QTest::newRow("-5.0") << -5.0 << "KOS";
        // Levels go by the standing rounded to one decimal: 4.9999995 becomes 5.0 and is Friendly,
        // while -2.4000005 becomes -2.4 and is still Neutral.
        QTest::newRow("4.9999995") << 4.9999995 << "Friendly";
        QTest::newRow("-2.4000005") << -2.4000005 << "Neutral";
        QTest::newRow("10") << 10.0 << "Friendly";
        QTest::newRow("-10") << -10.0 << "KOS";
    }
    // The level word, and the marker's centre inside the band of that word.
    void level_and_band()
    {
        QFETCH(double, value);
        QFETCH(QString, level);
        QCOMPARE(StandingBar::_level(value), level);
        const double w = 320.0;
        const double x = StandingBar::x_of(value, w);
        int hits = 0;
        // Both ends count as inside, so a marker standing exactly on an edge is found.
        for (const auto& b : StandingBar::BANDS) {
            if (x >= StandingBar::x_of(b.lower, w) && x <= StandingBar::x_of(b.upper, w)) {
                QCOMPARE(QString::fromLatin1(b.level), level);
                ++hits;
            }
        }
        // No hit would put the marker in a gap between bands; two would put it on an edge shared
        // by neighbours.
        QCOMPARE(hits, 1);
    }

    void tooltip_data()
    {
        QTest::addColumn<double>("now");
        QTest::addColumn<double>("after");
        QTest::addColumn<double>("goal");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("tip");
        QTest::newRow("level from the standing") << 2.0 << -99.0 << -99.0 << "" << "Standing: +2.0 (Neutral)";
        QTest::newRow("label wins over the level") << -7.0 << -99.0 << -99.0 << "Trusted" << "Standing: -7.0 (Trusted)";
        // The standing and the after value carry a sign, the goal does not.
        QTest::newRow("after and goal") << 6.0 << 4.5 << 8.0 << "" << "Standing: +6.0 (Friendly), after: +4.5, goal needs 8.0";
        QTest::newRow("goal only") << -3.0 << -99.0 << 2.5 << "" << "Standing: -3.0 (Hostile), goal needs 2.5";
        // The text states 12.5 as given, although the marker is held at the end of the bar.
        QTest::newRow("beyond the end states the number") << 12.5 << -99.0 << -99.0 << "" << "Standing: +12.5 (Friendly)";
        QTest::newRow("markup label stays text") << 0.0 << -99.0 << -99.0 << "<b>Ally</b>" << "Standing: +0.0 (<b>Ally</b>)";
    }
    void tooltip()
    {
        QFETCH(double, now);
        QFETCH(double, after);
        QFETCH(double, goal);
        QFETCH(QString, label);
        QFETCH(QString, tip);
        StandingBar bar;
        bar.show_value(now, Pal::SEA, after, goal, label);
        QCOMPARE(bar.toolTip(), tip);
        bar.resize(320, 22);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        // Sending the help event by hand opens the card without waiting for the hover delay. It
        // carries the point twice, in the bar's own and in screen coordinates.
        QHelpEvent help(QEvent::ToolTip, QPoint(10, 10), bar.mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(&bar, &help);
        QCOMPARE(TipCardHost::shown_text(), tip);
        // The card is shared by the whole program, so it is put away before the next row reads its
        // text.
        TipCardHost::hide_card();
    }

    // The marker in the tint, the ghost and the tick only when given, clamped at the ends.
    void drawing()
    {
        StandingBar bar;
        bar.resize(400, 22);
        const QColor tint(0x20, 0xC0, 0xF0);
        bar.show_value(0.0, tint, -99.0, -99.0);
        QImage img = shot(bar);
        // Standing 0 is the middle of the scale: x 200 of 400, at half of the 22 pixel height.
        QCOMPARE(img.pixelColor(200, 11), tint);
        const int ghost_x = int(StandingBar::x_of(5.0, 400));
        const int tick_x = int(StandingBar::x_of(-5.0, 400));
        // Samples the two spots before a ghost or tick is asked for; only a change against these
        // pixels shows that the marks were drawn.
        const QColor plain_ghost = img.pixelColor(ghost_x, 11);
        const QColor plain_tick = img.pixelColor(tick_x, 1);

        bar.show_value(0.0, tint, 5.0, -5.0);
        img = shot(bar);
        QVERIFY(img.pixelColor(ghost_x, 11) != plain_ghost);
        // Rules out that the spot was pearl all along, which would make the next check pass
        // without a tick.
        QVERIFY(plain_tick != QColor(Pal::PEARL));
        QCOMPARE(img.pixelColor(tick_x, 1), QColor(Pal::PEARL));
        QCOMPARE(bar.ghost(), 5.0);
        QCOMPARE(bar.tick(), -5.0);

        // Leaving out after and goal is the same as not giving them. A standing of 25 is held at
        // the right end, so the tint shows up at x 398 and the middle is free again.
        bar.show_value(25.0, tint);
        img = shot(bar);
        QCOMPARE(img.pixelColor(398, 11), tint);
        QVERIFY(img.pixelColor(200, 11) != tint);
        bar.show_value(-25.0, tint);
        img = shot(bar);
        QCOMPARE(img.pixelColor(1, 11), tint);
    }

    // The word and the marker follow the standing as shown with one decimal: -2.44 reads
    // "-2.4" and is Neutral, never "-2.4 (Hostile)"; its marker's centre stands in that band.
    void shown_standing_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("level");
        // Rounding comes before the band is chosen: -2.44 turns into -2.4 and stays Neutral, -2.46
        // turns into -2.5 and is Hostile.
        QTest::newRow("-2.44") << -2.44 << "Standing: -2.4 (Neutral)" << "Neutral";
        QTest::newRow("-2.46") << -2.46 << "Standing: -2.5 (Hostile)" << "Hostile";
        QTest::newRow("-4.93") << -4.93 << "Standing: -4.9 (Hostile)" << "Hostile";
        QTest::newRow("4.96") << 4.96 << "Standing: +5.0 (Friendly)" << "Friendly";
        QTest::newRow("4.9999995") << 4.9999995 << "Standing: +5.0 (Friendly)" << "Friendly";
    }
    void shown_standing()
    {
        QFETCH(double, value);
        QFETCH(QString, tip);
        QFETCH(QString, level);
        StandingBar bar;
        const int w = 2000;  // wide enough that a tenth of a standing is several pixels
        bar.resize(w, 22);
        const QColor tint(0x20, 0xC0, 0xF0);
        bar.show_value(value, tint);
        QCOMPARE(bar.toolTip(), tip);
        const QImage img = shot(bar);
        int left = -1, right = -1;
        // Finds the marker by its exact tint along the row at y 1 and notes its first and last
        // column.
        for (int x = 0; x < w; ++x)
            if (img.pixelColor(x, 1) == tint) {
                if (left < 0) left = x;
                right = x;
            }
        QVERIFY(left >= 0);
        // Column right covers the span from right to right + 1, hence the added 1: columns 998 to
        // 1001 have their centre at 1000.
        const double centre = (left + right + 1) / 2.0;
        for (const auto& b : StandingBar::BANDS)
            if (centre > StandingBar::x_of(b.lower, w) && centre < StandingBar::x_of(b.upper, w)) QCOMPARE(QString::fromLatin1(b.level), level);
    }

    // The same values again repaint nothing; a changed one repaints.
    void unchanged_paints_nothing()
    {
        CountedBar bar;
        bar.resize(320, 22);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        bar.show_value(1.5, Pal::SEA, -99.0, 3.0, QStringLiteral("Liked"));
        QTRY_VERIFY(bar.paints > 0);
        // Lets paints still queued from showing the window run out, so that they are not counted
        // against the repeated calls.
        QCoreApplication::processEvents();
        const int before = bar.paints;
        for (int i = 0; i < 5; ++i) bar.show_value(1.5, Pal::SEA, -99.0, 3.0, QStringLiteral("Liked"));
        QCoreApplication::processEvents();
        // A repaint is only queued by update() and delivered later; the short wait gives a late
        // one time to arrive and be counted.
        QTest::qWait(20);
        QCOMPARE(bar.paints, before);
        bar.show_value(1.6, Pal::SEA, -99.0, 3.0, QStringLiteral("Liked"));
        QTRY_VERIFY(bar.paints > before);
    }

    // A press on the bar reaches the control that holds it; the bar still stands at that point.
    void presses_pass_on()
    {
        Holder holder;
        auto* lay = new QVBoxLayout(&holder);
        auto* bar = new StandingBar(&holder);
        lay->addWidget(bar);
        holder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&holder));
        // The bar was given no size, so the layout has to honour the bar's own least size of 320
        // by 22.
        QVERIFY(bar->width() >= 320);
        QVERIFY(bar->height() >= 22);
        // The bar is still the widget found at that point, yet the holder counts the press: Qt
        // hands a mouse press that a widget ignores on to its parent.
        QCOMPARE(click_at(&holder, centre_in(bar, &holder)), bar);
        QCOMPARE(holder.presses, 1);
    }

    // A creator's least size before the bar shows holds in place of 320 by 22.
    void creator_least_size()
    {
        QWidget host;
        auto* lay = new QHBoxLayout(&host);
        lay->setContentsMargins(0, 0, 0, 0);
        auto* bar = new StandingBar(&host);
        // Set before the first show. If the bar put its own 320 back, the layout would force the
        // window wider than 130 and the width check would fail.
        bar->setMinimumSize(120, 20);
        lay->addWidget(bar);
        host.resize(130, 30);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QCOMPARE(bar->width(), 130);
    }
};

QTEST_MAIN(StandingBarTest)
#include "standing_bar_test.moc"
