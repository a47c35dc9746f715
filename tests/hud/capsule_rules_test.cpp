// The status capsule's rules without its widgets: the overflow order of the top row, the
// hover's linger, the touch-first tap, what a situation shows, the held notice's one toast
// and the cell text.

#include "hud/capsule_rules.h"

#include <QtTest>

class CapsuleRulesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void the_place_gives_way_before_the_latency_data()
    {
        QTest::addColumn<double>("band");
        QTest::addColumn<bool>("place");
        QTest::addColumn<bool>("latency");
        // Everything shown asks 600 px; the place counts 120, the latency 60.
        QTest::newRow("room for all") << 600.0 << true << true;
        QTest::newRow("one short") << 599.0 << false << true;
        QTest::newRow("without the place") << 480.0 << false << true;
        QTest::newRow("still too wide") << 479.0 << false << false;
        QTest::newRow("tiny") << 100.0 << false << false;
    }
    void the_place_gives_way_before_the_latency()
    {
        QFETCH(double, band);
        const CapsuleRules::Room r = CapsuleRules::room(band, 600.0, 120.0);
        QTEST(r.place, "place");
        QTEST(r.latency, "latency");
    }

    void they_come_back_at_the_same_widths()
    {
        // Narrowing then widening the band walks the same steps back: nothing sticks.
        QList<QPair<bool, bool>> down, up;
        for (double band = 620; band >= 460; band -= 20) down << qMakePair(CapsuleRules::room(band, 600, 120).place, CapsuleRules::room(band, 600, 120).latency);
        for (double band = 460; band <= 620; band += 20) up.prepend(qMakePair(CapsuleRules::room(band, 600, 120).place, CapsuleRules::room(band, 600, 120).latency));
        QCOMPARE(up, down);
        QCOMPARE(down.first(), qMakePair(true, true));
        QCOMPARE(down.last(), qMakePair(false, false));
    }

    void the_hover_lingers_a_third_of_a_second()
    {
        CapsuleRules::Hover h;
        h.step(true, false, 1.0 / 60);
        QVERIFY(h.hover);
        double t = 0.0;
        while (h.hover && t < 1.0) {
            h.step(false, false, 0.05);
            t += 0.05;
        }
        QVERIFY(qAbs(t - CapsuleRules::HOVER_LINGER) < 0.051);
        // A finger held down on a touch-first device changes nothing either way.
        h.step(false, true, 5.0);
        QVERIFY(!h.hover);
        h.step(true, false, 0.0);
        h.step(false, true, 5.0);
        QVERIFY(h.hover);
        // Pointing again during the linger starts it afresh.
        h.step(false, false, 0.3);
        h.step(true, false, 0.0);
        h.step(false, false, 0.3);
        QVERIFY(h.hover);
    }

    void a_tap_toggles_the_capsule_on_touch()
    {
        CapsuleRules::Tap tap;
        auto press_release = [&](bool on_capsule, bool on_button, bool on_place) {
            tap.step(true, on_capsule, on_button, on_place);
            // Held down: nothing changes.
            tap.step(true, on_capsule, on_button, on_place);
            return tap.step(false, on_capsule, on_button, on_place);
        };
        QVERIFY(press_release(true, false, false));
        QVERIFY(!press_release(true, false, false));
        QVERIFY(press_release(true, false, false));
        // A button inside the capsule does its own thing.
        QVERIFY(press_release(true, true, false));
        // A press anywhere else closes it; the top bar's place area toggles it by its signal.
        QVERIFY(press_release(false, false, true));
        QVERIFY(!press_release(false, false, false));
    }

    void what_a_situation_shows_data()
    {
        QTest::addColumn<bool>("top_mode");
        QTest::addColumn<bool>("centre");
        QTest::addColumn<bool>("alert");
        QTest::addColumn<bool>("banner");
        QTest::addColumn<bool>("fresh");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("banner_row");
        QTest::addColumn<bool>("notice_row");
        QTest::addColumn<bool>("to_bar");
        QTest::addColumn<bool>("toast");
        //                                   top    centre alert  banner fresh  hover  | vis    open   b.row  n.row  bar    toast
        QTest::newRow("top bar, nothing")  << true << false << false << false << false << false << false << false << false << false << false << false;
        QTest::newRow("top bar, fresh banner") << true << false << false << true << true << false << true << false << true << false << false << false;
        QTest::newRow("top bar, stale banner") << true << false << false << true << false << false << false << false << false << false << false << false;
        QTest::newRow("top bar, hovered") << true << false << false << true << false << true << true << true << true << false << false << false;
        QTest::newRow("top bar, sheet, alert") << true << true << true << false << false << false << false << false << false << false << true << false;
        QTest::newRow("top bar, sheet, hovered") << true << true << false << true << true << true << true << true << true << false << true << false;
        QTest::newRow("phone, nothing") << false << false << false << false << false << false << true << false << false << false << false << false;
        QTest::newRow("phone, alert") << false << false << true << false << false << false << true << false << false << true << false << false;
        QTest::newRow("phone, sheet, alert") << false << true << true << false << false << true << true << false << false << false << false << true;
    }
    void what_a_situation_shows()
    {
        CapsuleRules::Inputs in;
        QFETCH(bool, top_mode);
        in.top_mode = top_mode;
        in.top_shown = top_mode;
        QFETCH(bool, centre);
        in.centre_open = centre;
        QFETCH(bool, alert);
        in.alert_shown = alert;
        QFETCH(bool, banner);
        in.banner_shown = banner;
        QFETCH(bool, fresh);
        in.banner_fresh = fresh;
        QFETCH(bool, hovered);
        in.hovered = hovered;
        const CapsuleRules::Situation s = CapsuleRules::decide(in);
        QTEST(s.visible, "visible");
        QTEST(s.open, "open");
        QTEST(s.banner_row, "banner_row");
        QTEST(s.notice_row, "notice_row");
        QTEST(s.to_bar, "to_bar");
        QTEST(s.offer_toast, "toast");
    }

    void a_held_phone_notice_is_toasted_once()
    {
        CapsuleRules::HeldToast toast;
        QCOMPARE(toast.offer(true, true, true, QStringLiteral("Hold moved to stash: 3 items")), QStringLiteral("Hold moved to stash: 3 items"));
        for (int frame = 0; frame < 5; ++frame) QCOMPARE(toast.offer(true, true, true, QStringLiteral("Hold moved to stash: 3 items")), QString());
        // A new text is a new toast; once the notice is gone the same text may come again.
        QCOMPARE(toast.offer(true, true, true, QStringLiteral("Quest done")), QStringLiteral("Quest done"));
        QCOMPARE(toast.offer(true, true, false, QStringLiteral("Quest done")), QString());
        QCOMPARE(toast.offer(true, true, true, QStringLiteral("Quest done")), QStringLiteral("Quest done"));
        // Not on a desktop, not while nothing holds it.
        CapsuleRules::HeldToast desk;
        QCOMPARE(desk.offer(false, true, true, QStringLiteral("x")), QString());
        QCOMPARE(desk.offer(true, false, true, QStringLiteral("x")), QString());
    }

    void the_cell_text()
    {
        QCOMPARE(CapsuleRules::cell_text(3, 14), QStringLiteral("03\u00b714"));
        QCOMPARE(CapsuleRules::cell_text(28, 1), QStringLiteral("28\u00b701"));
    }
};

QTEST_GUILESS_MAIN(CapsuleRulesTest)
#include "capsule_rules_test.moc"
