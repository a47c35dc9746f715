/*
 * Builds the card around a price chart and turns history rows into the words shown on it. The rows
 * must run from the oldest day to the newest, because the trend, the captions and the fallback
 * readout take the first and last rows as the ends of the period. The constructor lays out the
 * labels, loads the chart and connects its scrubbed signal. From then on an index from the chart
 * goes to show_day, which gets its texts from readout and writes them to three labels.
 */
#include "market/market_history_card.h"

#include "art/market_parts.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/tip_label.h"
#include "market/market_chart.h"

#include <QBoxLayout>
#include <QPainter>

#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// The cast drops the fraction, so 12.9 is printed as the amount 12.
QString money_of(double v) { return MarketParts::money(qint64(v)); }

// The ending is left out for exactly 1, so a count of 0 reads "0 days".
QString plural(qint64 n) { return n == 1 ? QString() : QStringLiteral("s"); }

// The trend's glyph: a small rising or falling arrow.
class TrendGlyph : public QWidget {
public:
    TrendGlyph(bool rising, QWidget* parent = nullptr) : QWidget(parent), rising_(rising)
    {
        setFixedSize(14, 14);
        // Mouse events pass through to the widget beneath, so the glyph takes no hover or click
        // itself.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(rising_ ? QColor(Pal::MOSS) : Kit::ink(Pal::INK_300), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // Widget coordinates grow downwards: the rising line starts at y 11 on the left and ends
        // at y 4 on the right, with a small dip at its third point.
        const QPolygonF up{QPointF(2, 11), QPointF(6, 7), QPointF(8, 9), QPointF(12, 4)};
        const QPolygonF down{QPointF(2, 4), QPointF(6, 8), QPointF(8, 6), QPointF(12, 11)};
        p.drawPolyline(rising_ ? up : down);
    }
    bool rising_;
};

}  // namespace

QString MarketHistoryCard::history_caption(const Array& history)
{
    if (history.empty()) return QStringLiteral("Average trade price per day (Scrip); no trades recorded yet.");
    const QString days = history.size() > 1 ? QStringLiteral("%1 most recent days").arg(history.size()) : QStringLiteral("one day");
    // One arg call fills the three markers in a single pass, so a percent sign inside an inserted
    // text is not taken for another marker.
    return QStringLiteral("Average trade price per day (Scrip), the %1 with trades: %2 to %3")
        .arg(days, MarketChart::month_day(history.at(0).get_text(QStringLiteral("day"))),
             MarketChart::month_day(history.at(history.size() - 1).get_text(QStringLiteral("day"))));
}

QString MarketHistoryCard::history_line(const Dict& row, bool last)
{
    return QStringLiteral("%1%2  low %3  avg %4  high %5  vol %6")
        .arg(last ? QStringLiteral("last ") : QString(), row.get_text(QStringLiteral("day")),
             money_of(row.get_float(QStringLiteral("low"))), money_of(row.get_float(QStringLiteral("avg"))),
             money_of(row.get_float(QStringLiteral("high"))))
        .arg(row.get_int(QStringLiteral("volume")));
}

// An index outside the rows falls back to the newest one: with 5 rows, both -1 and 7 read row 4.
// An empty history has no row to fall back on, so it returns early with a dash as the figure and
// an empty line.
MarketHistoryCard::Readout MarketHistoryCard::readout(const Array& history, int index)
{
    Readout r;
    if (history.empty()) {
        r.caption = QStringLiteral("Average price");
        r.figure = QStringLiteral("—");
        r.figure_tip = Kit::tip(QStringLiteral("Average price"), QStringLiteral("no sales recorded yet."));
        return r;
    }
    const bool in_range = index >= 0 && index < history.size();
    const Dict row = history.at(in_range ? index : history.size() - 1).to_dict();
    const QString day = MarketChart::month_day(row.get_text(QStringLiteral("day")));
    r.caption = QStringLiteral("Average price · ") + day;
    // Rounded to the nearest whole amount, so an average of 12.6 shows as 13.
    r.figure = MarketParts::money(std::llround(row.get_float(QStringLiteral("avg"))));
    r.line = QStringLiteral("%1 · Low %2 · High %3 · Vol %4")
                 .arg(day, money_of(row.get_float(QStringLiteral("low"))), money_of(row.get_float(QStringLiteral("high"))))
                 .arg(row.get_int(QStringLiteral("volume")));
    // The tooltip says "last" for a negative index only, which is how show_day(-1) asks for the
    // unmarked state.
    r.figure_tip = Kit::tip(QStringLiteral("Average price"), history_line(row, index < 0));
    return r;
}

// Only the two end rows are compared; the days between have no influence. With fewer than two
// rows, shown stays false and the constructor adds neither glyph nor percentage.
MarketHistoryCard::Trend MarketHistoryCard::trend(const Array& history)
{
    Trend t;
    if (history.size() < 2) return t;
    const Dict first = history.at(0).to_dict(), last = history.at(history.size() - 1).to_dict();
    const double a = first.get_float(QStringLiteral("avg")), b = last.get_float(QStringLiteral("avg"));
    // The divisor is at least 1, so a first average of 0 cannot divide by zero. From 200 to 230
    // the result is 30 / 200 * 100 = 15, written "+15.0%"; a negative number brings its own sign.
    const double change = (b - a) / std::max(a, 1.0) * 100.0;
    t.shown = true;
    // An unchanged price counts as rising.
    t.rising = change >= 0;
    t.text = QStringLiteral("%1%2%").arg(change >= 0 ? QStringLiteral("+") : QString(), QString::number(change, 'f', 1));
    t.tip = Kit::tip(QStringLiteral("Trend"), QStringLiteral("the average price on %1 against %2.")
                                                  .arg(MarketChart::month_day(last.get_text(QStringLiteral("day"))),
                                                       MarketChart::month_day(first.get_text(QStringLiteral("day")))));
    return t;
}

QString MarketHistoryCard::span_caption(const Array& history)
{
    const int span = MarketChart::span_days(history);
    return span > 0 ? QStringLiteral("in %1 day%2").arg(span).arg(plural(span)) : QString();
}

// The number here is the count of rows, that is of days with trades, while span_caption takes its
// number from MarketChart::span_days.
QString MarketHistoryCard::span_tip(const Array& history)
{
    return Kit::tip(QStringLiteral("Span"), QStringLiteral("%1 day%2 with trades between the first and the last day shown.")
                                                .arg(history.size())
                                                .arg(plural(history.size())));
}

MarketHistoryCard::MarketHistoryCard(const Array& history, bool desktop, QWidget* parent) : QWidget(parent), history_(history)
{
    setObjectName(QStringLiteral("PriceHistory"));
    auto* col = KitBoxes::column(this, desktop ? 8 : 12, desktop ? QMargins(12, 10, 12, 10) : QMargins(16, 14, 16, 14));
    if (desktop) {
        TipLabel* head = Kit::caps(QStringLiteral("Price history"));
        col->addWidget(head);
    }
    auto* top = new QWidget();
    auto* row = KitBoxes::row(top, 8);
    auto* left = new QWidget();
    auto* lc = KitBoxes::column(left, 2);
    caption_ = Kit::caps(QString());
    caption_->setObjectName(QStringLiteral("ScrubDay"));
    lc->addWidget(caption_);
    auto* fig = new QWidget();
    auto* fr = KitBoxes::row(fig, 4);
    figure_ = Kit::label(QString(), desktop ? Pal::HEAD_PX : Pal::BODY_PX);
    figure_->setObjectName(QStringLiteral("ScrubValue"));
    figure_->setFont(Kit::sized(Kit::numeral_font(), desktop ? Pal::HEAD_PX : Pal::BODY_PX));
    fr->addWidget(figure_);
    fr->addWidget(Kit::label(QStringLiteral("Scrip"), Pal::LABEL_PX));
    fr->addStretch(1);
    lc->addWidget(fig);
    row->addWidget(left, 1);

    auto* right = new QWidget();
    auto* rc = KitBoxes::column(right, 2);
    auto* trend_row = new QWidget();
    trend_row->setObjectName(QStringLiteral("TrendRow"));
    auto* tr = KitBoxes::row(trend_row, 6);
    // The stretch comes first, so the glyph, percentage and span are pushed to the right edge.
    tr->addStretch(1);
    const Trend t = trend(history);
    if (t.shown) {
        tr->addWidget(new TrendGlyph(t.rising));
        TipLabel* change = Kit::label(t.text, Pal::LABEL_PX);
        change->setObjectName(QStringLiteral("Trend"));
        change->setToolTip(t.tip);
        tr->addWidget(change);
    }
    const QString span = span_caption(history);
    if (!span.isEmpty()) {
        TipLabel* s = Kit::label(span, Pal::LABEL_PX);
        s->setObjectName(QStringLiteral("Span"));
        s->setToolTip(span_tip(history));
        tr->addWidget(s);
    }
    rc->addWidget(trend_row);
    line_ = Kit::label(QString(), Pal::LABEL_PX);
    line_->setObjectName(QStringLiteral("ScrubLine"));
    line_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line_->setFont(Kit::sized(Kit::tabular_body_font(), Pal::LABEL_PX));
    // The Ignored policy keeps the text's own width out of the layout, so a long day line cannot
    // force the card wider. The label takes the width it is given, down to 10 pixels.
    line_->setMinimumWidth(10);
    line_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    rc->addWidget(line_);
    row->addWidget(right, 3);
    col->addWidget(top);

    chart_ = new MarketChart();
    chart_->setFixedHeight(desktop ? CHART_H_PAGE : CHART_H_NARROW);
    chart_->set_history(history);
    // Connected after set_history, so only later signals reach show_day; the first texts come from
    // the call at the end.
    connect(chart_, &MarketChart::scrubbed, this, &MarketHistoryCard::show_day);
    col->addWidget(chart_);
    if (desktop) {
        TipLabel* note = Kit::label(history_caption(history), Pal::LABEL_PX);
        note->setObjectName(QStringLiteral("HistoryCaption"));
        note->setWordWrap(true);
        note->setMinimumWidth(120);
        // A copy of the label's palette is changed in one role, the text colour, so its other
        // colours stay as they were.
        note->setPalette([&] {
            QPalette pal = note->palette();
            pal.setColor(QPalette::WindowText, Kit::ink(Pal::INK_300));
            return pal;
        }());
        col->addWidget(note);
    }
    // Fills the labels, created empty, with the newest day. It has to follow the creation of all
    // three, since show_day does nothing while one is missing.
    show_day(-1);
}

void MarketHistoryCard::show_day(int index)
{
    // The labels are held by QPointer, which turns null when a label is deleted, so a signal
    // arriving after that is ignored.
    if (!caption_ || !figure_ || !line_) return;
    const Readout r = readout(history_, index);
    caption_->setText(r.caption);
    figure_->setText(r.figure);
    figure_->setToolTip(r.figure_tip);
    line_->setText(r.line);
    line_->setToolTip(r.line.isEmpty() ? QString() : Kit::tip(QStringLiteral("Day"), r.line));
}
