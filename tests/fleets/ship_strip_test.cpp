// The own-ship strip: the n-th card stands for the n-th ship row (the ship the n-th key
// picks), bars and tooltips follow the rows, and a sync that changes nothing writes nothing.

#include "fleets/ship_rows.h"
#include "fleets/ship_strip.h"
#include "fleets/strip_bar.h"
#include "kit/kit.h"
#include "kit/kit_button.h"

#include <QSignalSpy>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

Dict row(const QString& id, double hull = 50, double hull_max = 100)
{
    return Dict{{"id", id}, {"name", "Hull " + id}, {"hull", hull}, {"hull_max", hull_max}, {"shield", 10.0}, {"shield_max", 20.0}};
}

}  // namespace

class ShipStripTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void the_nth_card_picks_the_ship_of_the_nth_key()
    {
        ShipStrip strip;
        strip.show();
        // A stub row that is no dictionary takes no card and no key.
        const Array ships{Var(row("a")), Var("stub"), Var(row("b")), Var(row("c"))};
        strip.sync(ships);
        QCOMPARE(strip.cards().size(), 3);
        const Array keyed = ShipRows::derive_ships(Dict{{"ships", Var(ships)}});
        QSignalSpy picked(&strip, &ShipStrip::picked);
        for (int n = 0; n < 3; ++n) {
            QCOMPARE(keyed[n].to_dict().get_int("key"), qint64(n + 1));
            QTest::mouseClick(strip.cards()[n].button, Qt::LeftButton);
            QCOMPARE(picked.last()[0].toString(), keyed[n].to_dict().get_text("id"));
            // The click leaves the card as the snapshot says: not pressed.
            QVERIFY(!strip.cards()[n].button->isChecked());
        }
    }

    void cards_follow_the_fleet()
    {
        ShipStrip strip;
        strip.show();
        Dict lost = row("c");
        lost.insert("alive", false);
        Dict active = row("a");
        active.insert("selected", true);
        active.insert("custom_name", "");
        Dict no_shield = row("b", 34, 100);
        no_shield.insert("shield_max", 0);
        strip.sync(Array{Var(active), Var(no_shield), Var(lost)});
        const auto& cards = strip.cards();
        QVERIFY(cards[0].button->isChecked());
        QCOMPARE(cards[0].button->toolTip(),
                 QStringLiteral("Ship 1 Hull a: shield 10 / 20, hull 50 / 100. Click to make it the active ship."));
        QCOMPARE(cards[1].shield->share(), 0.0);
        QCOMPARE(cards[1].hull->fill(), QColor(Pal::FLARE));  // 0.34 warns
        QCOMPARE(cards[2].hull->share(), 0.0);
        QVERIFY(cards[2].button->toolTip().contains(" Lost. Click to make it the active ship."));
        // Two ships: the third card hides, and comes back with the next third ship.
        strip.sync(Array{Var(active), Var(row("b", 35, 100))});
        QVERIFY(cards[2].button->isHidden());
        QCOMPARE(cards[1].hull->fill(), QColor(Pal::MOSS));  // exactly 0.35 keeps the hull colour
        strip.sync(Array{Var(active), Var(row("b")), Var(row("d"))});
        QCOMPARE(strip.cards().size(), 3);
        QVERIFY(!strip.cards()[2].button->isHidden());
        QCOMPARE(strip.cards()[2].button->objectName(), QStringLiteral("Ship3"));
    }

    void figures_rewrite_tooltips_at_most_every_tip_ms()
    {
        ShipStrip strip;
        qint64 now = 1000;
        strip.now_ms = [&now] { return now; };
        strip.show();
        strip.sync(Array{Var(row("a", 50.2, 1000))});
        const QString first = strip.cards()[0].button->toolTip();
        const int paints = strip.cards()[0].hull->paints();
        // The figure moves but neither the percent nor the look: the tooltip waits TIP_MS.
        now += 50;
        strip.sync(Array{Var(row("a", 51.0, 1000))});
        QCOMPARE(strip.cards()[0].button->toolTip(), first);
        now += ShipStrip::TIP_MS;
        strip.sync(Array{Var(row("a", 51.0, 1000))});
        QVERIFY(strip.cards()[0].button->toolTip().contains("hull 51 / 1000"));
        QCoreApplication::processEvents();
        // The bar kept its share; an equal sync repaints nothing.
        const int after = strip.cards()[0].hull->paints();
        strip.sync(Array{Var(row("a", 51.0, 1000))});
        QCoreApplication::processEvents();
        QCOMPARE(strip.cards()[0].hull->paints(), after);
        QCOMPARE(strip.cards()[0].hull->share(), 0.05);
        Q_UNUSED(paints);
    }
};

QTEST_MAIN(ShipStripTest)
#include "ship_strip_test.moc"
