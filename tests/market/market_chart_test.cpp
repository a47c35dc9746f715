// The chart and the number field in a window, driven by the pointer and the keyboard: the
// chart reports each new day under the pointer once and -1 on leaving, nothing without rows;
// the field takes digits only and keeps a typed value past its upper bound until clamped.

#include "engine/json.h"
#include "market/market_chart.h"
#include "market/market_history_card.h"
#include "market/market_number_field.h"
#include "tests/support/click_at.h"

#include <QLabel>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

using engine::Array;
using engine::Dict;

namespace {

Array days(int n)
{
    Array rows;
    for (int i = 0; i < n; ++i)
        rows.append(Dict{{"day", QDate(2026, 12, 1).addDays(i).toString("yyyy-MM-dd")}, {"avg", 100 + i}, {"low", 90}, {"high", 130},
                         {"volume", 5 + i}});
    return rows;
}

}  // namespace

class MarketChartTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void scrubbing()
    {
        QWidget window;
        window.resize(520, 320);
        auto* col = new QVBoxLayout(&window);
        auto* card = new MarketHistoryCard(days(3), true);
        col->addWidget(card);
        col->addStretch(1);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        MarketChart* chart = card->chart();
        chart->repaint();
        QCOMPARE(chart->xs().size(), 3);
        QSignalSpy spy(chart, &MarketChart::scrubbed);
        auto at_day = [&](int i) { return chart->mapTo(&window, QPoint(int(chart->xs()[i]), chart->height() / 2)); };
        QTest::mouseMove(&window, at_day(0));
        QTest::mouseMove(&window, at_day(0) + QPoint(1, 0));  // the same day: nothing new
        QTest::mouseMove(&window, at_day(2));
        QCOMPARE(spy.size(), 2);
        QCOMPARE(spy.at(0).at(0).toInt(), 0);
        QCOMPARE(spy.at(1).at(0).toInt(), 2);
        auto* value = card->findChild<QLabel*>("ScrubValue");
        QCOMPARE(value->text(), QStringLiteral("102"));
        QTest::mouseMove(&window, at_day(0));
        QCOMPARE(card->findChild<QLabel*>("ScrubValue")->text(), QStringLiteral("100"));
        QTest::mouseMove(&window, QPoint(window.width() / 2, window.height() - 5));  // off the chart
        QCOMPARE(spy.last().at(0).toInt(), -1);
        QCOMPARE(spy.size(), 4);
        QVERIFY(card->findChild<QLabel*>("ScrubValue")->toolTip().contains("last "));

        // Without rows pointing does nothing.
        chart->set_history(Array());
        chart->repaint();
        spy.clear();
        QTest::mouseMove(&window, chart->mapTo(&window, chart->rect().center()));
        QCOMPARE(spy.size(), 0);
    }

    void number_field()
    {
        QWidget window;
        auto* col = new QVBoxLayout(&window);
        auto* field = new MarketNumberField(1, 999999, 1);
        col->addWidget(field);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        click_at(&window, centre_in(field, &window));
        field->selectAll();
        QTest::keyClicks(field, "1,000,000x");
        QCOMPARE(field->text(), QStringLiteral("1000000"));
        QCOMPARE(field->value(), qint64(1000000));
        QCOMPARE(field->clamped(), qint64(999999));
        field->selectAll();
        QTest::keyClicks(field, "99999999999999999999999");  // past 64 bits: the digits stop
        QCOMPARE(field->text().size(), MarketNumberField::DIGITS_MAX);
        QCOMPARE(field->value(), qint64(999999999999999999));
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(field->value(), qint64(1));  // empty rests at the lower bound
    }
};

QTEST_MAIN(MarketChartTest)
#include "market_chart_test.moc"
