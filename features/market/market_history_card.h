#pragma once
// The card around the price history chart: a readout of one day that follows the pointer,
// the trend and span of the days shown, and on a desktop a caption. Its texts are static.

#include "engine/var.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class MarketChart;
class QLabel;
class QVBoxLayout;
class TipLabel;

class MarketHistoryCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int CHART_H_PAGE = 120;
    static constexpr int CHART_H_NARROW = 170;

    struct Readout {
        QString caption, figure, figure_tip, line;
    };
    struct Trend {
        bool shown = false;
        bool rising = true;
        QString text, tip;
    };

    MarketHistoryCard(const engine::Array& history, bool desktop, QWidget* parent = nullptr);

    MarketChart* chart() const { return chart_; }
    void show_day(int index);

    static QString history_caption(const engine::Array& history);
    static QString history_line(const engine::Dict& row, bool last);
    static Readout readout(const engine::Array& history, int index);
    static Trend trend(const engine::Array& history);
    // "in %d day%s" for a span above 0, else empty; and its tooltip sentence.
    static QString span_caption(const engine::Array& history);
    static QString span_tip(const engine::Array& history);

private:
    engine::Array history_;
    MarketChart* chart_ = nullptr;
    QPointer<TipLabel> caption_, figure_, line_;
};
