// The gear guide: scaling a stat line by quality and durability, the base line for a rank, the
// chips/drop-down hysteresis; over the shipped gear content, the starting picks, chips and the
// Quality slider driven at points, the drop-downs on a narrow page; the help panel hosts the page
// on gear_guide and drops it on reload.

#include "art/live_content.h"
#include "journal/gear_guide.h"
#include "journal/help_panel.h"
#include "kit/kit_button.h"
#include "kit/tip_label.h"
#include "tests/support/click_at.h"

#include <QComboBox>
#include <QScrollArea>
#include <QSlider>
#include <QTextBrowser>
#include <QtTest>

using engine::Dict;

// Checks the gear guide in three layers. The static helpers that scale a stat line, choose the
// line for a rank and decide between wide and narrow are called directly with small values. The
// page is then built over the shipped gear content inside a shown window and driven with mouse and
// keys, since visibility can be read there. Last, the help panel is checked to keep one page while
// topics change and to let go of it on reload.
class GearGuideTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void scaled_data()
    {
        QTest::addColumn<QString>("text");
        // The mask has one flag for each number in the text, counted from the left.
        QTest::addColumn<QList<bool>>("mask");
        QTest::addColumn<double>("factor");
        QTest::addColumn<QString>("want");
        QTest::newRow("factor 1 keeps the line") << "Volley 43.2. Range 3" << QList<bool>{true, true} << 1.0
                                                 << "Volley 43.2. Range 3";
        QTest::newRow("quality 0: a whole number") << "Hull 120" << QList<bool>{true} << 0.9 << "Hull 108";
        // 4.50 times 0.9 is 4.05, and the result keeps the two decimals of the source; Hull 120
        // above has none and gives 108.
        QTest::newRow("quality 0: decimals kept") << "Cycle 4.50 s" << QList<bool>{true} << 0.9 << "Cycle 4.05 s";
        QTest::newRow("durability 0") << "Shield 12.40, Hull 120" << QList<bool>{true, true} << 0.0
                                      << "Shield 0.00, Hull 0";
        // 10 is masked off and stays, 20 becomes 10, and 30 has no flag because the mask ends
        // after two, so it stays as well.
        QTest::newRow("masked off and past the mask") << "A 10 B 20 C 30" << QList<bool>{false, true} << 0.5
                                                      << "A 10 B 10 C 30";
        QTest::newRow("a negative number") << "Speed -10" << QList<bool>{true} << 0.9 << "Speed -9";
        // 5 times 0.5 is 2.5, which goes to 3, and -2.5 goes to -3; rounding to even would give 2
        // and -2.
        QTest::newRow("halves away from zero") << "X 5 Y -5" << QList<bool>{true, true} << 0.5 << "X 3 Y -3";
        QTest::newRow("empty") << "" << QList<bool>{true} << 0.5 << "";
    }
    void scaled()
    {
        QFETCH(QString, text);
        QFETCH(QList<bool>, mask);
        QFETCH(double, factor);
        QFETCH(QString, want);
        QCOMPARE(GearGuide::_scaled(text, mask, factor), want);
    }

    void ranks_and_hysteresis()
    {
        const QStringList three{"one", "two", "three"};
        QCOMPARE(GearGuide::_base_line(three, 1, 1), QString("one"));
        // Rank 10 lies past the three lines, and the last one is expected instead of a read beyond
        // the list.
        QCOMPARE(GearGuide::_base_line(three, 10, 1), QString("three"));
        QCOMPARE(GearGuide::_base_line({}, 3, 1), QString());
        // The gap keeps a page near the limit from flipping back and forth: at 420 with a need of
        // 400 a narrow page stays narrow, while a wide one would stay wide.
        QVERIFY(!GearGuide::_wide(420, 400, false));  // narrow until need + 30
        QVERIFY(GearGuide::_wide(430, 400, false));
        QVERIFY(GearGuide::_wide(400, 400, true));  // wide until below need
        QVERIFY(!GearGuide::_wide(399, 400, true));
        QCOMPARE(GearGuide::_quality_factor(0.9, 0), 0.9);
    }

    void the_page_at_points()
    {
        const Dict gear = LiveContent::data(QStringLiteral("gear"));
        QVERIFY(!gear.empty());
        QWidget window;
        window.resize(900, 700);
        auto* page = new GearGuide(gear, &window);
        page->setGeometry(0, 0, 900, 700);
        window.show();
        QCoreApplication::processEvents();
        QCOMPARE(page->module(), QString("weapon"));
        QCOMPARE(page->faction(), QString("raiders"));
        QCOMPARE(page->grade(), QString("Common"));
        QCOMPARE(page->rank(), 1);
        QVERIFY(page->wide());
        QCOMPARE(page->title_text(), QString("Common Raider Weapon, rank 1"));
        // The first line stored under raiders and Common is the one for rank 1. The label must
        // show it unscaled while quality and durability are at their starting values.
        const QString stored = gear.get_array("slots").first().get_dict("lines").get_array("raiders|Common").first().to_text();
        QCOMPARE(page->stat_label()->text(), stored);
        KitButton* sentry = page->chip(QStringLiteral("Faction"), QStringLiteral("sentries"));
        QVERIFY(sentry && sentry->isVisible());
        click_at(&window, centre_in(sentry, &window));
        QCOMPARE(page->faction(), QString("sentries"));
        QVERIFY(sentry->isChecked());
        QVERIFY(!page->chip(QStringLiteral("Faction"), QStringLiteral("raiders"))->isChecked());
        // The quality slider at its left end: quality 0.
        QSlider* quality = page->slider(QStringLiteral("Quality"));
        click_at(&window, quality->mapTo(&window, QPoint(1, quality->height() / 2)));
        // The click lands near the left end, and Home then moves the slider to its exact minimum.
        QTest::keyClick(quality, Qt::Key_Home);
        QCOMPARE(page->quality(), 0);
        QVERIFY(page->stat_label()->text() != stored);
        // Narrow: the drop-downs stand in for the chips.
        page->resize(300, 700);
        QCoreApplication::processEvents();
        QVERIFY(!page->wide());
        QVERIFY(page->drop(QStringLiteral("Module"))->isVisible());
        QVERIFY(!page->chip_row(QStringLiteral("Module"))->isVisible());
    }

    void help_hosts_the_page()
    {
        QWidget window;
        window.resize(1100, 720);
        auto* help = new HelpPanel(&window);
        help->setGeometry(0, 0, 1100, 720);
        window.show();
        help->open_topic(QStringLiteral("gear_guide"));
        QCoreApplication::processEvents();
        QVERIFY(help->gear_guide());
        QVERIFY(help->gear_scroller()->isVisible());
        QVERIFY(!help->article()->isVisible());
        // The guarded pointer turns null if the page is deleted, so the comparison further down
        // also fails when a new page was built in its place.
        QPointer<GearGuide> first = help->gear_guide();
        help->open_topic(QStringLiteral("welcome"));
        QVERIFY(!help->gear_scroller()->isVisible() && help->article()->isVisible());
        help->open_topic(QStringLiteral("gear_guide"));
        QCOMPARE(help->gear_guide(), first.data());  // the picks live on
        // Point mode shows the text body; a reload drops the page.
        help->set_runtime_modes(false, true);
        QVERIFY(help->article()->isVisible() && !help->gear_scroller()->isVisible());
        help->reload();
        QVERIFY(!help->gear_guide());
    }
};

QTEST_MAIN(GearGuideTest)
#include "gear_guide_test.moc"
