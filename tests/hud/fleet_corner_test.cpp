// The fleet-column corner: grouping of amounts, the hold's figures, bar and marks with the deny
// sound once per change to full, the stashed-on-dock hint, and the clocks.

#include "hud/fleet_corner.h"
#include "kit/palette.h"
#include "kit/tip_label.h"

#include <QTimeZone>
#include <QWidget>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

// Grouping, hold figures and clock texts are static functions checked by value. The rest needs a
// FleetCorner object: a test that reads its labels calls build on a parent widget first and then
// sync, and one that counts sounds sets play before the first sync.
class FleetCornerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void thousands_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0";
        QTest::newRow("999") << qint64(999) << "999";
        QTest::newRow("1000") << qint64(1000) << "1,000";
        QTest::newRow("million") << qint64(1000000) << "1,000,000";
        // The sign stays outside the grouping: -1000 has four digits and gets one comma, while -12
        // gets none.
        QTest::newRow("negative") << qint64(-1000) << "-1,000";
        QTest::newRow("negative small") << qint64(-12) << "-12";
        QTest::newRow("seven digits") << qint64(1234567) << "1,234,567";
    }
    void thousands()
    {
        QFETCH(qint64, value);
        QFETCH(QString, text);
        QCOMPARE(FleetCorner::thousands(value), text);
    }

    void the_hold_bar_and_marks_data()
    {
        QTest::addColumn<Dict>("snap");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("fill");
        QTest::addColumn<QColor>("bar");
        QTest::addColumn<bool>("full");
        // Two items with no fields at all, since the hold counts items by the length of the list.
        // With 3 iron the sum is 5, and 5 of 1,000 fills 0.005 of the bar.
        const Array two{Var(Dict()), Var(Dict())};
        QTest::newRow("80 of 100 warns") << Dict{{"hold_used", 80}, {"hold_room", 100}} << "80 / 100" << 0.8
                                         << Pal::alpha(Pal::WARN, 0.55) << false;
        QTest::newRow("full") << Dict{{"hold_used", 100}, {"hold_room", 100}} << "! 100 / 100" << 1.0
                              << QColor(Pal::WARN) << true;
        // With no room given the bar is drawn whole instead of dividing 5 by 0, but it keeps the
        // normal colour and does not count as full, so the warning mark stays off.
        QTest::newRow("no room is never full") << Dict{{"hold", Dict{{"iron", 5}}}} << "5 / 0" << 1.0
                                               << QColor(Pal::SEA) << false;
        QTest::newRow("sum of the hold") << Dict{{"hold", Dict{{"iron", 3}, {"items", two}}}, {"hold_room", 1000}}
                                         << "5 / 1,000" << 0.005 << QColor(Pal::SEA) << false;
        // A given hold_used replaces the sum: the iron alone would make 3, yet the text says 40.
        QTest::newRow("hold_used wins") << Dict{{"hold", Dict{{"iron", 3}}}, {"hold_used", 40}, {"hold_room", 100}}
                                        << "40 / 100" << 0.4 << QColor(Pal::SEA) << false;
    }
    void the_hold_bar_and_marks()
    {
        QFETCH(Dict, snap);
        QFETCH(QString, text);
        QFETCH(double, fill);
        QFETCH(QColor, bar);
        QFETCH(bool, full);
        const FleetCorner::Hold h = FleetCorner::hold(snap);
        QCOMPARE(h.text, text);
        QCOMPARE(h.fill, fill);
        // Compared as 8-bit channels, because QColor's own comparison also looks at the colour
        // model and at 16-bit components, which can differ for the same painted colour.
        QCOMPARE(h.bar.rgba(), bar.rgba());
        QCOMPARE(h.full, full);
        QCOMPARE(h.warn_text, full);
    }

    // The sound belongs to the change, not to the state: three full snapshots in a row play it
    // once, and only a snapshot with room in between arms it again. The corner is never built
    // here, so sync must manage without its widgets.
    void the_deny_sound_plays_once_per_change_to_full()
    {
        FleetCorner corner;
        QStringList played;
        corner.play = [&played](const QString& kind) { played << kind; };
        const Dict full{{"hold_used", 60}, {"hold_room", 60}};
        const Dict room{{"hold_used", 20}, {"hold_room", 60}};
        corner.sync(room);
        corner.sync(full);
        corner.sync(full);
        corner.sync(full);
        QCOMPARE(played, QStringList{"deny"});
        corner.sync(room);
        corner.sync(full);
        QCOMPARE(played, (QStringList{"deny", "deny"}));
    }

    void the_stashed_hint_shows_docked_with_items_moved()
    {
        QWidget layer;
        FleetCorner corner;
        corner.play = [](const QString&) {};
        corner.build(&layer);
        const Array three{Var(Dict()), Var(Dict()), Var(Dict())};
        const Dict docked{{"docked", true}, {"dock_stash", Dict{{"items", three}}}, {"hold_room", 10},
                          {"hold_parts", Array{Var(Dict{{"ship", "Kestrel"}, {"used", 1200}, {"room", 3000}})}}};
        corner.sync(docked);
        // The layer is never shown, so isVisible would be false for all of its children. isHidden
        // reports only whether the label itself was hidden, which is what sync decides.
        QVERIFY(!corner.hold_hint->isHidden());
        // endsWith also fixes the order: the stash line closes the tooltip, after the lines for
        // each ship.
        QVERIFY(corner.hold_box->toolTip().endsWith(QStringLiteral("Stashed on dock: 3 items moved to the stash.")));
        QVERIFY(corner.hold_box->toolTip().contains(QStringLiteral("Kestrel  1,200 / 3,000")));
        // Only docked changes and the stash stays in the snapshot, so the hint has to go because
        // of docked and not for want of items.
        Dict space = docked;
        space.insert("docked", false);
        corner.sync(space);
        QVERIFY(corner.hold_hint->isHidden());
        QVERIFY(!corner.hold_box->toolTip().contains(QStringLiteral("Stashed on dock")));
    }

    void the_wallet_and_pilot_lines()
    {
        QWidget layer;
        FleetCorner corner;
        corner.build(&layer);
        // The amounts show both forms: scrip is written out and grouped, while 12345 quanta is cut
        // to 12.3k, with the exact 12,345 left to the tooltip. The initials are the first two
        // letters of the name in capitals.
        corner.sync(Dict{{"name", "vessa"}, {"scrip", 48250}, {"quanta", 12345}, {"renown", 3}});
        QCOMPARE(corner.wallet_scrip->text(), QStringLiteral("48,250 Scrip"));
        QCOMPARE(corner.wallet_rest->text(), QStringLiteral("12.3k Quanta · 3 Renown"));
        QVERIFY(corner.wallet_rest->toolTip().contains(QStringLiteral("12,345 Quanta")));
        QCOMPARE(corner.pilot_initials->text(), QStringLiteral("VE"));
        QVERIFY(!corner.pilot_initials->isHidden());
    }

    void the_clocks()
    {
        const QDateTime at(QDate(2026, 12, 31), QTime(7, 5, 9), Qt::UTC);
        QCOMPARE(FleetCorner::utc_text(at, QStringLiteral("12·09")), QStringLiteral("Sector 12·09 · 07:05:09 UTC"));
        // The expected text is worked out in the time zone of the machine, so the check holds
        // wherever it runs; only the UTC text can be a fixed string.
        const QDateTime local = at.toLocalTime();
        QCOMPARE(FleetCorner::local_text(at),
                 QString::asprintf("%02d:%02d local", local.time().hour(), local.time().minute()));
        QWidget layer;
        FleetCorner corner;
        corner.build(&layer);
        corner.sync_clock(at);
        // Before any sector is known the clock names 08·08.
        QCOMPARE(corner.clock_utc->text(), QStringLiteral("Sector 08·08 · 07:05:09 UTC"));
    }
};

// Widgets need a QApplication, which this macro creates before the tests run.
QTEST_MAIN(FleetCornerTest)
#include "fleet_corner_test.moc"
