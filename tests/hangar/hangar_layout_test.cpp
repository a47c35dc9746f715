// Where the hangar's parts stand, as properties over many sizes of desktops, narrow desktops
// and phones, with status bands of several heights and the ship filter in the capsule's row or
// on its own line; and the room the phone cradle keeps for the goal tracker.

#include "hangar/hangar_layout.h"

#include <QtTest>

using L = HangarLayout;

namespace {

L::In in_of(double w, double h, bool phone, double plate, double row_w = 560.0)
{
    L::In in;
    in.size = QSizeF(w, h);
    in.phone = phone;
    in.plate_bottom = plate;
    in.row_w = row_w;
    in.filter = QSizeF(242, 28);
    return in;
}

QString at(double w, double h, bool phone, double plate, double row)
{
    return QStringLiteral("%1x%2 %3 plate %4 row %5").arg(w).arg(h).arg(phone ? "phone" : "desktop").arg(plate).arg(row);
}

// The faults of one layout against the rules that hold at every size.
QStringList faults_of(const L::In& in, const L::Out& o)
{
    QStringList f;
    const QRectF hangar(QPointF(0, 0), in.size);
    // A phone card block stands below the status band even when that leaves it too little room
    // above the floor; the cards are checked against the capsule's line only where they fit.
    const bool cards_fit = !in.phone || o.floor - o.top >= 194.0;
    auto fault = [&f](bool bad, const QString& what) {
        if (bad) f << what;
    };
    fault(o.cards.size() != L::CARDS, "not seven cards");
    fault(o.cradle.bottom() > o.capsule.top() - 10.0 + 0.001, "the cradle reaches within 10 px of the capsule");
    if (!o.filter_in_row) {
        fault(o.cradle.bottom() > o.filter.top() - 10.0 + 0.001, "the cradle reaches within 10 px of the filter");
        fault(!hangar.contains(o.filter), "the filter lies outside the hangar");
        fault(o.filter.intersects(o.capsule), "the filter overlaps the capsule");
        fault(o.filter.intersects(o.cradle), "the filter overlaps the cradle");
        if (cards_fit)
            for (const QRectF& c : o.cards) fault(o.filter.intersects(c), "the filter overlaps a card");
    } else {
        fault(!o.filter.isEmpty(), "a filter rectangle while it stands in the row");
    }
    if (cards_fit)
        for (const QRectF& c : o.cards) fault(c.bottom() > o.floor + 0.001, "a card reaches below the floor");
    for (int i = 0; i < o.cards.size(); ++i)
        for (int j = i + 1; j < o.cards.size(); ++j) fault(o.cards[i].intersects(o.cards[j]), "two cards overlap");
    if (in.phone) {
        const double room = o.floor - o.top;
        const bool shown = o.window.height() > 0.0;
        fault(shown != (room >= L::PHONE_WINDOW_RESERVE + L::PHONE_WINDOW_SHORT_H),
              QStringLiteral("the window %1 with %2 px of room").arg(shown ? "shows" : "hides").arg(room));
        fault(shown && o.window.height() < 40.0, "a shown phone window under 40 px");
        fault(shown != o.backdrop_shown, "the backdrop does not follow the window");
        fault(shown && o.name.top() < o.window.bottom(), "the name strip starts above the window's bottom");
        fault(o.name.bottom() > o.cradle.top() + 0.001, "the name strip ends below the cradle's top");
        fault(o.cradle.bottom() > o.floor + 0.001, "the cradle reaches below the floor");
    } else {
        fault(o.window.height() < 40.0, "a desktop window under 40 px");
        fault(!o.backdrop_shown || !o.window.contains(o.backdrop), "the backdrop is not inside the window");
        if (o.narrow) {
            double bottom = 0.0;
            for (const QRectF& c : o.cards) bottom = std::max(bottom, c.bottom());
            fault(std::abs(bottom - o.floor) > 0.001, "a narrow card block does not end on the floor");
        }
    }
    return f;
}

}  // namespace

class HangarLayoutTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void every_size_keeps_the_rules()
    {
        int checked = 0;
        for (bool phone : {false, true}) {
            const QList<double> widths = phone ? QList<double>{560, 640, 760, 800, 900, 999}
                                               : QList<double>{420, 520, 639, 640, 800, 1024, 1280, 1600, 1920, 2560};
            const QList<double> heights = phone ? QList<double>{300, 340, 380, 420, 480, 540, 599}
                                                : QList<double>{480, 600, 720, 900, 1080, 1440};
            for (double w : widths)
                for (double h : heights)
                    for (double plate : {0.0, 40.0, 52.0})
                        for (double row : {420.0, 560.0, 900.0}) {
                            const L::In in = in_of(w, h, phone, plate, row);
                            const L::Out o = L::layout(in);
                            const QStringList f = faults_of(in, o);
                            QVERIFY2(f.isEmpty(), qPrintable(at(w, h, phone, plate, row) + ": " + f.join("; ")));
                            ++checked;
                        }
        }
        QVERIFY(checked > 500);
    }

    // The filter leaves the row exactly when the row with it no longer fits the hangar.
    void the_filter_leaves_a_narrow_row()
    {
        L::Out wide = L::layout(in_of(1280, 720, false, 40, 560));
        QVERIFY(wide.filter_in_row);
        QCOMPARE(wide.capsule.width(), 560.0 + 242.0 + 4.0 + 20.0);
        QCOMPARE(wide.floor, wide.capsule.top() - 10.0);
        L::Out narrow = L::layout(in_of(820, 720, false, 40, 560));
        QVERIFY(!narrow.filter_in_row);
        QCOMPARE(narrow.capsule.width(), 580.0);
        QCOMPARE(narrow.filter.bottom(), narrow.capsule.top() - 6.0);
        QCOMPARE(narrow.floor, narrow.filter.top() - 10.0);
    }

    // On a wide desktop with room for the window, the stage starts 74 px below it: the cards and
    // the cradle move 4 px down and end 18 px above the floor.
    void wide_cards_end_18_px_above_the_floor()
    {
        for (double h : {720.0, 900.0, 1080.0}) {
            const L::Out o = L::layout(in_of(1600, h, false, 40));
            QVERIFY(!o.narrow);
            QVERIFY(o.window.height() >= 40.0);
            double bottom = 0.0;
            for (const QRectF& c : o.cards) bottom = std::max(bottom, c.bottom());
            QCOMPARE(bottom, o.floor - 18.0);
            QCOMPARE(o.cradle.bottom(), o.floor - 18.0);
            QCOMPARE(o.stage_top, o.window.bottom() + 74.0);
        }
    }

    void reserve_phone_tracker_data()
    {
        QTest::addColumn<QRectF>("tracker");  // relative to the cradle room's top left
        QTest::addColumn<bool>("fits");
        QTest::addColumn<double>("cradle_top");  // relative to the room's top; -1: the whole room
        QTest::newRow("empty") << QRectF() << true << -1.0;
        QTest::newRow("within the room") << QRectF(10, 0, 100, 30) << true << 38.0;
        QTest::newRow("1 px past the side") << QRectF(-1, 0, 100, 30) << true << 38.0;
        QTest::newRow("2 px past the side") << QRectF(-2, 0, 100, 30) << false << -1.0;
        QTest::newRow("above the room") << QRectF(10, -60, 100, 30) << true << -1.0;
        QTest::newRow("too little cradle below") << QRectF(10, 0, 100, 1000) << false << -1.0;
        QTest::newRow("below the room's bottom") << QRectF(10, 0, 100, 5000) << false << -1.0;
    }
    void reserve_phone_tracker()
    {
        QFETCH(QRectF, tracker);
        QFETCH(bool, fits);
        QFETCH(double, cradle_top);
        L::Out o = L::layout(in_of(800, 480, true, 48));
        const QRectF room = o.cradle_room;
        QVERIFY(room.height() > 60);
        QRectF t = tracker.isEmpty() ? QRectF() : tracker.translated(room.topLeft());
        // A tracker taller than the room leaves less than the least cradle under it.
        if (tracker.height() == 1000) t.setHeight(room.height() - 8.0 - 39.0);
        QCOMPARE(L::fit_cradle(o, t), fits);
        if (cradle_top < 0) QCOMPARE(o.cradle, room);
        else QCOMPARE(o.cradle.top(), room.top() + cradle_top);
        QVERIFY(o.cradle.height() >= L::PHONE_CRADLE_MIN_H || o.cradle == room);
        QCOMPARE(o.tracker_fits, fits);
        if (!fits) QVERIFY(o.tracker.isEmpty());
    }
};

QTEST_MAIN(HangarLayoutTest)
#include "hangar_layout_test.moc"
