// The dock bar's drawn button: the key box's parts stay inside the box and apart with the real
// fonts for every key and cooldown label, the phone sizes, the seconds shown for a cooldown
// label, the cooldown bar's fill, and setters that redraw only on a change.

#include "engine/frame_loop.h"
#include "hud/power_button.h"
#include "map/touch_input.h"
#include "kit/kit.h"
#include "kit/palette.h"

#include <QPointingDevice>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Sets the phone sizes for the life of a case.
struct PhoneSizes {
    explicit PhoneSizes(bool on) { Kit::_phone_on = on; }
    ~PhoneSizes() { Kit::_phone_on = false; }
};

}  // namespace

class PowerButtonTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void key_box_parts_stay_inside_and_apart_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("cool");
        QTest::addColumn<bool>("lifted");
        QTest::addColumn<bool>("phone");
        for (const char* key : {"E", "F10", "Space", ""})
            for (const char* cool : {"", "8.2s", "88s", "240s"})
                for (bool lifted : {false, true})
                    for (bool phone : {false, true})
                        QTest::newRow(qPrintable(QStringLiteral("%1|%2|%3|%4")
                                                     .arg(*key ? key : "none", *cool ? cool : "ready",
                                                          lifted ? "lifted" : "item", phone ? "phone" : "desktop")))
                            << QString::fromLatin1(key) << QString::fromLatin1(cool) << lifted << phone;
    }
    void key_box_parts_stay_inside_and_apart()
    {
        QFETCH(QString, key);
        QFETCH(QString, cool);
        QFETCH(bool, lifted);
        QFETCH(bool, phone);
        PhoneSizes sizes(phone);
        PowerButton b;
        b.setup(QStringLiteral("Reinforce"), key, Pal::MOSS, QStringLiteral("shield"));
        b.set_look(lifted ? PowerButton::Look::Lifted : PowerButton::Look::Item);
        b.set_cool(cool.isEmpty() ? 0.0 : 0.5, cool);
        b.fit_size();
        const QRect box = b.rect();
        const QRect cap = b.box_cap();
        const QRect secs = b.box_secs();
        const QRect icon = b.box_icon();
        const int name_top = b.box_name_top();
        if (phone) {
            // On a phone no key cap is drawn and the box is a full tap target.
            QCOMPARE(cap.width(), 0);
            QVERIFY(b.width() >= 44 && b.height() >= 44);
        } else if (!key.isEmpty()) {
            QVERIFY2(box.contains(cap), qPrintable(QStringLiteral("cap %1,%2 %3x%4").arg(cap.x()).arg(cap.y()).arg(cap.width()).arg(cap.height())));
            QVERIFY(cap.bottom() < name_top);
            QVERIFY(!cap.intersects(secs));
            QVERIFY(!cap.intersects(icon));
        }
        QVERIFY(box.contains(secs));
        QVERIFY(box.contains(icon));
        QVERIFY(!secs.intersects(icon));
        QVERIFY(secs.bottom() < name_top && icon.bottom() < name_top);
        // The icon keeps its size except beside a three-digit count.
        const int want = lifted ? PowerButton::ICON_DISC : PowerButton::ICON_ITEM;
        if (cool != QLatin1String("240s")) QCOMPARE(icon.width(), want);
        QVERIFY(icon.width() > 0);
        // The cooldown bar lies in the lower half of the box and inside it.
        const QRect bar = b.cool_bar();
        QVERIFY(bar.top() >= box.height() / 2 && bar.bottom() <= box.bottom());
        QCOMPARE(bar.x(), 1);
        // Outside the phone layout a short item with a one-character key keeps the item width.
        if (!phone && !lifted && key.size() == 1) {
            PowerButton jam;
            jam.setup(QStringLiteral("Jam"), key, Pal::LILAC, QStringLiteral("sliders-horizontal"));
            jam.set_cool(cool.isEmpty() ? 0.0 : 0.5, cool);
            QCOMPARE(jam.width(), PowerButton::ITEM.width());
        }
    }

    void the_phone_layout_makes_every_look_a_tap_target_data()
    {
        QTest::addColumn<int>("look");
        QTest::newRow("item") << int(PowerButton::Look::Item);
        QTest::newRow("lifted") << int(PowerButton::Look::Lifted);
        QTest::newRow("more") << int(PowerButton::Look::More);
    }
    void the_phone_layout_makes_every_look_a_tap_target()
    {
        QFETCH(int, look);
        PhoneSizes sizes(true);
        PowerButton b;
        b.setup(QString(), QStringLiteral("Q"), Pal::INK_300, QStringLiteral("dots"));
        b.set_look(PowerButton::Look(look));
        b.fit_size();
        QVERIFY(b.width() >= 44 && b.height() >= 44);
        QVERIFY(b.minimumWidth() >= 44 && b.minimumHeight() >= 44);
    }

    void seconds_left_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("shown");
        QTest::newRow("fraction rounds up") << "8.2s" << "9";
        QTest::newRow("whole") << "12.0s" << "12";
        QTest::newRow("no unit") << "3" << "3";
        QTest::newRow("spaces") << " 4.5s " << "5";
        QTest::newRow("three digits") << "240s" << "240";
        QTest::newRow("not a number") << "ready" << "ready";
        QTest::newRow("empty") << "" << "";
    }
    void seconds_left()
    {
        QFETCH(QString, label);
        QFETCH(QString, shown);
        QCOMPARE(PowerButton::seconds_left(label), shown);
    }

    void cool_fill_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<bool>("still");
        QTest::addColumn<double>("fill");
        QTest::newRow("ready") << 0.0 << false << 0.0;
        QTest::newRow("ready, still") << 0.0 << true << 0.0;
        QTest::newRow("negative") << -0.5 << true << 0.0;
        QTest::newRow("half") << 0.5 << false << 0.5;
        QTest::newRow("half, still stands full") << 0.5 << true << 1.0;
        QTest::newRow("above one") << 1.7 << false << 1.0;
    }
    void cool_fill()
    {
        QFETCH(double, ratio);
        QFETCH(bool, still);
        QFETCH(double, fill);
        QCOMPARE(PowerButton::cool_fill(ratio, still), fill);
    }

    void the_cooldown_bar_is_the_share_left_rounded_down()
    {
        PowerButton b;
        b.setup(QStringLiteral("Harden"), QString(), Pal::MOSS);
        b.resize(67, 46);
        b.set_cool(0.5, QStringLiteral("6.0s"));
        QCOMPARE(b.cool_bar().width(), 32);  // (67 - 2) * 0.5 rounded down
        b.set_cool(0.0, QString());
        QCOMPARE(b.cool_bar().width(), 0);
    }

    void setters_redraw_only_on_a_change()
    {
        PowerButton b;
        b.setup(QStringLiteral("Mark"), QStringLiteral("M"), Pal::FLARE, QStringLiteral("gear:designator"));
        const int base = b.redraws();
        const QSize size = b.size();
        b.set_lit(false);
        b.set_in_effect(false);
        b.set_hotkey(QStringLiteral("M"));
        b.set_look(PowerButton::Look::Item);
        b.set_cool(0.0, QString());
        QCOMPARE(b.redraws(), base);
        QCOMPARE(b.size(), size);
        b.set_cool(0.4, QStringLiteral("4.0s"));
        b.set_cool(0.4, QStringLiteral("4.0s"));
        QCOMPARE(b.redraws(), base + 1);
        b.set_hotkey(QStringLiteral("Space"));
        QVERIFY(b.width() > size.width());
    }

    void outlines_follow_lit_enabled_and_in_effect()
    {
        PowerButton b;
        b.setup(QStringLiteral("Burn"), QString(), Pal::SEA);
        QCOMPARE(b.outline_tone().alpha(), 0);  // ready, not lit: quiet
        b.set_lit(true);
        QVERIFY(b.outline_tone().alpha() > 0);
        b.setEnabled(false);
        QCOMPARE(b.outline_tone().alpha(), 0);  // lit but disabled
        b.set_in_effect(true);
        QCOMPARE(b.outline_tone().alphaF(), 0.9f);
        QCOMPARE(b.outline_tone().rgb(), QColor(Pal::SEA).rgb());
        // The Beacon's lantern and the neutral inks are not hued: their key hue is pearl.
        PowerButton beacon;
        beacon.setup(QStringLiteral("Beacon"), QString(), Pal::LANTERN);
        QCOMPARE(beacon.key_hue().rgb(), QColor(Pal::PEARL).rgb());
    }

    // With touch input a finger's press waits in the touch input's deferral: the lift runs the
    // left action, a hold the right one, a drag away neither.
    void a_finger_lifts_for_the_left_action_and_holds_for_the_right()
    {
        TouchInput touch;
        TouchInput::set_current(&touch);
        touch.instant = true;
        touch.now_ms = 1000;
        const QPointingDevice finger(QStringLiteral("finger"), 7, QInputDevice::DeviceType::TouchScreen,
                                     QPointingDevice::PointerType::Finger, QInputDevice::Capability::Position, 1, 0);
        PowerButton b;
        b.setup(QStringLiteral("Snare"), QString(), Pal::FLARE);
        b.acts_on_press = true;
        b.resize(64, 46);
        QSignalSpy spy(&b, &PowerButton::power_pressed);
        // As the client does: the touch input sees each event before the button.
        auto send = [&](QEvent::Type type, const QPointF& at) {
            QMouseEvent e(type, at, b.mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier, &finger);
            touch.observe(&e);
            QCoreApplication::sendEvent(&b, &e);
        };
        // A quick tap: nothing on the press, the left action on the lift.
        send(QEvent::MouseButtonPress, QPointF(20, 20));
        QCOMPARE(spy.size(), 0);
        touch.now_ms += 100;
        touch.poll();
        send(QEvent::MouseButtonRelease, QPointF(20, 20));
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.last().at(0).toBool(), false);
        // A long hold: the right action once the hold passes, nothing more on the lift.
        send(QEvent::MouseButtonPress, QPointF(20, 20));
        touch.now_ms += TouchInput::LONG_MS + 10;
        touch.poll();
        QCOMPARE(spy.size(), 2);
        QCOMPARE(spy.last().at(0).toBool(), true);
        send(QEvent::MouseButtonRelease, QPointF(20, 20));
        QCOMPARE(spy.size(), 2);
        // Dragged away: dropped.
        send(QEvent::MouseButtonPress, QPointF(20, 20));
        send(QEvent::MouseMove, QPointF(50, 20));
        touch.now_ms += TouchInput::LONG_MS + 100;
        touch.poll();
        send(QEvent::MouseButtonRelease, QPointF(50, 20));
        QCOMPARE(spy.size(), 2);
        TouchInput::set_current(nullptr);
    }

    void presses_pass_solo_on_the_right_button()
    {
        PowerButton b;
        b.setup(QStringLiteral("Jam"), QString(), Pal::LILAC);
        b.acts_on_press = true;
        b.resize(64, 46);
        QSignalSpy spy(&b, &PowerButton::power_pressed);
        QTest::mousePress(&b, Qt::LeftButton);
        QTest::mousePress(&b, Qt::RightButton);
        b.setEnabled(false);
        QTest::mousePress(&b, Qt::LeftButton);
        QCOMPARE(spy.size(), 2);
        QCOMPARE(spy.at(0).at(0).toBool(), false);
        QCOMPARE(spy.at(1).at(0).toBool(), true);
    }
};

QTEST_MAIN(PowerButtonTest)
#include "power_button_test.moc"
