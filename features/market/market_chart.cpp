/*
 * Draws a price history as a line of daily averages over volume bars, with a mark on the day
 * nearest the pointer. set_history splits the rows into parallel lists; the next paint calls
 * draw_base, which renders everything but the mark into a cached image and records where each day
 * landed. Mouse moves look up those recorded positions, and mark repaints and emits scrubbed.
 * Pointing at a day therefore works only after a paint has followed the last set_history. The
 * static functions hold the geometry and number formatting and need no widget.
 */
#include "market/market_chart.h"

#include "kit/kit.h"
#include "kit/palette.h"

#include <QDate>
#include <QEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>
#include <cmath>

using engine::Array;
using engine::Var;

namespace {

const QString TIP_ITEM = QStringLiteral("Price chart");
const QString TIP_EFFECT = QStringLiteral("the average sale price of each day with trades; point at a day for its low, high and volume.");

// Places a day in proportion to its distance from the first: day 10 of 30 across 300 pixels lies
// 100 from the left. With a single day there is no span to divide by, so it goes in the middle.
double inner_x(const QRectF& inner, qint64 offset, qint64 days)
{
    if (days <= 0) return inner.center().x();
    return inner.left() + inner.width() * double(offset) / double(days);
}

}  // namespace

MarketChart::MarketChart(QWidget* parent) : QWidget(parent), quad_(4)
{
    setObjectName(QStringLiteral("MarketChart"));
    // Without tracking, Qt sends moves only while a button is held, and the mark would not follow
    // a hovering pointer.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    setMinimumHeight(60);
}

// The three lists share one index per row. Rows are expected oldest first, since the first and
// last days are taken as the ends of the time axis.
void MarketChart::set_history(const Array& rows)
{
    rows_ = rows;
    days_.clear();
    avgs_.clear();
    vols_.clear();
    for (const Var& v : rows) {
        days_.append(day_number(v.get_text(QStringLiteral("day"))));
        avgs_.append(v.get_float(QStringLiteral("avg")));
        vols_.append(v.get_float(QStringLiteral("volume")));
    }
    hover_ = -1;
    // Empty positions make mouseMoveEvent skip its search until the next paint has placed the new
    // days. The mark is dropped without emitting scrubbed, so a listener has to reset itself when
    // it sets new rows.
    xs_.clear();
    points_.clear();
    base_ok_ = false;
    update();
}

// Days since 1 January 1970, so 1970-01-02 gives 1. Just the first ten characters are read, which
// lets a time follow the date. Short or invalid text gives 0, the same value as the epoch day
// itself.
qint64 MarketChart::day_number(const QString& day)
{
    if (day.size() < 10) return 0;
    const QDate d = QDate::fromString(day.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid()) return 0;
    return QDate(1970, 1, 1).daysTo(d);
}

QString MarketChart::month_day(const QString& day)
{
    if (day.size() < 10) return day;
    // The clamp keeps a malformed month inside the MONTHS table: "00" or letters read as the first
    // month, "13" as the last.
    const int month = std::clamp(day.mid(5, 2).toInt(), 1, 12);
    return QStringLiteral("%1 %2").arg(MONTHS.at(month - 1)).arg(day.mid(8, 2).toInt());
}

// Counts both ends: from the 1st to the 7th is 7 days, and a single row is 1.
int MarketChart::span_days(const Array& rows)
{
    if (rows.empty()) return 0;
    return int(day_number(rows.at(rows.size() - 1).get_text(QStringLiteral("day"))) -
               day_number(rows.at(0).get_text(QStringLiteral("day")))) + 1;
}

double MarketChart::nice(double span)
{
    const double quarter = std::max(1.0, span / 4.0);
    const double power = std::pow(10.0, std::floor(std::log10(quarter)));
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (m * power >= quarter) return m * power;
    return 10.0 * power;
}

// From 10,000 up, prices are shortened: 12000 reads "12k" and 12500 "12.5k". Below that one comma
// is enough, since even 9999.6 rounds to "10,000".
QString MarketChart::short_price(double value)
{
    const double size = std::abs(value);
    const QString sign = value < 0 ? QStringLiteral("-") : QString();
    if (size >= 10000) {
        const double k = size / 1000.0;
        if (std::abs(k - std::round(k)) < 1e-9) return sign + QString::number(qint64(std::round(k))) + QLatin1Char('k');
        return sign + QString::number(k, 'f', 1) + QLatin1Char('k');
    }
    QString digits = QString::number(qint64(std::round(size)));
    if (digits.size() > 3) digits.insert(digits.size() - 3, QLatin1Char(','));
    return sign + digits;
}

// Averages from 100 to 200 get a pad of 18, so the span is 136, the step 50, the floor 50 and the
// top 250. The pad keeps the line off the edges; if all averages are equal it is 5% of the value,
// and at least 1.
MarketChart::Scale MarketChart::scale(const QList<double>& averages)
{
    Scale s;
    if (averages.isEmpty()) return s;
    const auto [lo_it, hi_it] = std::minmax_element(averages.begin(), averages.end());
    const double lo = *lo_it, hi = *hi_it;
    const double pad = std::max(1.0, hi > lo ? (hi - lo) * 0.18 : hi * 0.05);
    s.step = nice(hi - lo + 2 * pad);
    s.floor = std::floor((lo - pad) / s.step) * s.step;
    // The top lies at least one step above the floor, so the division by their difference in
    // draw_base cannot be by zero.
    s.top = std::max(std::ceil((hi + pad) / s.step) * s.step, s.floor + s.step);
    for (int i = 0; i < LINES_MAX; ++i) {
        const double p = s.floor + i * s.step;
        // The hundredth of a step allows for rounding, so the top line is not lost when the sum
        // lands a hair above it.
        if (p > s.top + s.step * 0.01) break;
        s.lines.append(p);
    }
    return s;
}

// The price labels take a strip on the right and the dates one below. The minimum of 10 each way
// keeps the rectangle usable in a widget smaller than its strips.
QRectF MarketChart::plot_rect(const QSizeF& size, bool phone_axis)
{
    const double axis = phone_axis ? PHONE_AXIS_W : AXIS_W;
    return QRectF(0, TOP, std::max(10.0, size.width() - axis), std::max(10.0, size.height() - DAY_H - TOP));
}

// Spacing follows the calendar, not the row count, so days without trades leave a visible gap.
QList<double> MarketChart::day_xs(const QList<qint64>& days, const QRectF& inner)
{
    QList<double> out;
    out.reserve(days.size());
    if (days.isEmpty()) return out;
    const qint64 span = std::max<qint64>(0, days.last() - days.first());
    for (qint64 d : days) out.append(inner_x(inner, d - days.first(), span));
    return out;
}

// Counts back from the last day, so the newest date has a label whatever the stride. With 30 days,
// 300 pixels and a spacing of 50, the stride is 5 and the ticks are 30, 25 and so on down to 0.
QList<int> MarketChart::calendar_ticks(int span, double width, double label_width)
{
    QList<int> out;
    // The tightest case is two labels pushed inward at opposite ends of the plot. Each then
    // reaches its full width less the inset past its tick, which gives two widths plus the gap
    // less two insets.
    const double spacing = std::max(0.0, label_width + DATE_GAP + label_width - 2 * DAY_INSET);
    const int stride = std::max(1, int(std::ceil(span * spacing / std::max(1.0, width))));
    for (int d = span; d >= 0; d -= stride) out.append(d);
    return out;
}

// Measures the widest month with the widest digit twice, so the tick stride does not change with
// the dates on show.
double MarketChart::date_label_width(const QFont& font, int px)
{
    const QFontMetricsF fm(Kit::sized(font, px));
    QChar widest = QLatin1Char('0');
    double best = -1;
    for (char c = '0'; c <= '9'; ++c) {
        const double w = fm.horizontalAdvance(QLatin1Char(c));
        if (w > best) {
            best = w;
            widest = QLatin1Char(c);
        }
    }
    double out = 0;
    for (const QString& m : MONTHS) out = std::max(out, fm.horizontalAdvance(m + QLatin1Char(' ') + widest + widest));
    return out;
}

QRectF MarketChart::bar_band(const QRectF& plot)
{
    const double h = std::floor(plot.height() * BAR_SHARE);
    return QRectF(plot.left(), plot.bottom() - h, plot.width(), h);
}

// Gives the bars as rectangles without painting. draw_base computes its own bars with the same
// band, width and height rules, so a change to one must be made in the other.
QList<QRectF> MarketChart::volume_bars(const Array& rows, const QSizeF& size, bool phone_axis)
{
    QList<QRectF> out;
    const QRectF plot = plot_rect(size, phone_axis);
    const QRectF band = bar_band(plot);
    if (rows.empty() || band.height() <= 0) return out;
    double most = 0;
    for (const Var& v : rows) most = std::max(most, v.get_float(QStringLiteral("volume")));
    if (most <= 0) return out;
    QList<qint64> days;
    for (const Var& v : rows) days.append(day_number(v.get_text(QStringLiteral("day"))));
    const QRectF inner = plot.adjusted(DAY_INSET, 0, -DAY_INSET, 0);
    const QList<double> xs = day_xs(days, inner);
    const double span = std::max<qint64>(1, days.last() - days.first());
    // Bars take 60% of a day's width, held between 2 and 6 pixels: 300 pixels over 30 days give 6,
    // over 100 days 1.8, raised to 2.
    const double w = std::clamp(std::max(1.0, inner.width() / span) * 0.6, 2.0, 6.0);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const double vol = rows.at(i).get_float(QStringLiteral("volume"));
        // Days without volume are left out, so an index into the result need not match a row. The
        // others are at least a pixel high, so a small volume beside a huge one still shows.
        if (vol <= 0) continue;
        const double h = std::max(1.0, vol / most * band.height());
        out.append(QRectF(xs[i] - w / 2, band.bottom() - h, w, h));
    }
    return out;
}

bool MarketChart::phone_axis() const { return Pal::new_look() && Kit::phone_sizes(); }

void MarketChart::paintEvent(QPaintEvent*)
{
    // The days are drawn once per size and rows; a new mark only draws itself over them.
    const qreal dpr = devicePixelRatioF();
    const QSize px = (QSizeF(size()) * dpr).toSize();
    const bool phone = phone_axis();
    // The phone setting is compared as well because it can change the label sizes and the axis
    // without a resize.
    if (!base_ok_ || base_.size() != px || base_phone_ != phone) {
        if (base_.size() != px) {
            base_ = QImage(px, QImage::Format_ARGB32_Premultiplied);
            // The image is sized in device pixels; with the ratio set, draw_base can go on drawing
            // in the widget's own coordinates.
            base_.setDevicePixelRatio(dpr);
        }
        base_.fill(Qt::transparent);
        QPainter b(&base_);
        draw_base(b);
        base_ok_ = true;
        base_phone_ = phone;
    }
    QPainter p(this);
    p.drawImage(QPointF(0, 0), base_);
    // The base has to be up to date before this line, as draw_base is what fills points_ and the
    // line's two ends. The upper bound covers an index that the current rows do not reach.
    if (hover_ < 0 || hover_ >= points_.size()) return;
    p.setRenderHint(QPainter::Antialiasing);
    const QColor area = Pal::NEW_TEXT;
    const QPointF at = points_[hover_];
    QColor line = Pal::PEARL;
    line.setAlphaF(0.55);
    p.setPen(QPen(line, 1));
    p.drawLine(QPointF(at.x(), price_top_), QPointF(at.x(), price_bottom_));
    p.setPen(Qt::NoPen);
    QColor halo = area;
    halo.setAlphaF(0.22);
    p.setBrush(halo);
    p.drawEllipse(at, 9, 9);
    p.setBrush(QColor(Pal::NEW_VOID));
    p.drawEllipse(at, 6.5, 6.5);
    p.setBrush(QColor(Pal::PEARL));
    p.drawEllipse(at, 4.5, 4.5);
}

// Draws everything except the mark, and also leaves behind xs_, points_, price_top_ and
// price_bottom_ for the mouse and paint handlers.
void MarketChart::draw_base(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    const bool phone = phone_axis();
    const int label_px = phone ? Kit::PHONE_LABEL_PX : Pal::LABEL_PX;
    const int body_px = phone ? Kit::PHONE_BODY_PX : Pal::BODY_PX;
    const QColor ink = Pal::NEW_DIM, grid = Pal::NEW_LINE, area = Pal::NEW_TEXT;
    const double strongest = 0.1;
    const QRectF plot = plot_rect(size(), phone);
    QPen grid_pen(grid, 1);

    // Returning here is what allows the code below to take the first and last day without a check.
    if (days_.isEmpty()) {
        p.setPen(grid_pen);
        p.drawLine(QPointF(plot.left(), plot.bottom()), QPointF(plot.right(), plot.bottom()));
        p.setFont(Kit::sized(Kit::body_font(), body_px));
        p.setPen(QColor(Pal::INK_300));
        const QString text = QStringLiteral("No sales yet");
        const double w = p.fontMetrics().horizontalAdvance(text);
        p.drawText(QPointF(plot.left() + (plot.width() - w) / 2, plot.center().y()), text);
        xs_.clear();
        return;
    }

    const QRectF band = bar_band(plot);
    QRectF price = plot;
    // Prices are scaled to this shorter area, so the line stays clear of the volume bars.
    if (band.height() > 0) price.setBottom(band.top() - BAR_GAP);
    const QRectF inner = plot.adjusted(DAY_INSET, 0, -DAY_INSET, 0);
    const qint64 first = days_.first();
    const qint64 days = std::max<qint64>(0, days_.last() - first);

    // Volume bars, lined up with the points.
    if (band.height() > 0) {
        double most = 0;
        for (double v : vols_) most = std::max(most, v);
        if (most > 0) {
            const double w = std::clamp(std::max(1.0, inner.width() / std::max<qint64>(1, days)) * 0.6, 2.0, 6.0);
            QColor bar = Pal::NEW_DIM;
            bar.setAlphaF(0.55);
            // Upright bars on whole pixels: no antialiased path per day.
            p.setRenderHint(QPainter::Antialiasing, false);
            for (qsizetype i = 0; i < days_.size(); ++i) {
                if (vols_[i] <= 0) continue;
                const double h = std::max(1.0, vols_[i] / most * band.height());
                p.fillRect(QRectF(inner_x(inner, days_[i] - first, days) - w / 2, band.bottom() - h, w, h).toAlignedRect(), bar);
            }
            p.setRenderHint(QPainter::Antialiasing, true);
        }
    }

    // The scale.
    const Scale s = scale(avgs_);
    // The floor maps to the bottom of the price area and the top to its upper edge: between 50 and
    // 250, a price of 100 sits a quarter of the way up.
    auto y_of = [&](double v) { return price.bottom() - price.height() * (v - s.floor) / (s.top - s.floor); };
    p.setFont(Kit::sized(Kit::numeral_font(), label_px));
    const QFontMetricsF fm(p.font());
    QPen dashed(grid, 1, Qt::CustomDashLine);
    dashed.setDashPattern({3, 3});
    for (qsizetype i = 0; i < s.lines.size(); ++i) {
        const double y = y_of(s.lines[i]);
        // The lowest line is solid and serves as the axis; those above it are dashed.
        p.setPen(i == 0 ? grid_pen : dashed);
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        const QString text = short_price(s.lines[i]);
        p.setPen(ink);
        p.drawText(QPointF(width() - 2 - fm.horizontalAdvance(text), y + 4), text);
    }

    // Day positions and points, into the reused lists.
    xs_.resize(days_.size());
    points_.resize(days_.size());
    for (qsizetype i = 0; i < days_.size(); ++i) {
        xs_[i] = inner_x(inner, days_[i] - first, days);
        points_[i] = QPointF(xs_[i], y_of(avgs_[i]));
    }

    // The area: the points closed down to the price area's bottom, one reused polygon under one
    // vertical fade whose opacity at a height is the strongest times its share of the price
    // area's height: the per-point opacities, without a seam between day segments.
    QColor top = area, bottom = area;
    top.setAlphaF(strongest);
    bottom.setAlphaF(0.0);
    fade_.setStart(0, price.top());
    fade_.setFinalStop(0, price.bottom());
    fade_.setColorAt(0, top);
    fade_.setColorAt(1, bottom);
    // A single day has no area or line; it shows as the dot drawn at the end.
    if (points_.size() >= 2) {
        quad_.resize(points_.size() + 2);
        for (qsizetype i = 0; i < points_.size(); ++i) quad_[i] = points_[i];
        // These two extra corners drop from the last point to the bottom and run back under the
        // first, which closes the outline.
        quad_[points_.size()] = QPointF(points_.last().x(), price.bottom());
        quad_[points_.size() + 1] = QPointF(points_.first().x(), price.bottom());
        p.setPen(Qt::NoPen);
        p.setBrush(fade_);
        p.drawPolygon(quad_);
    }
    p.setBrush(Qt::NoBrush);
    if (points_.size() >= 2) {
        // Segments, each stroked on its own: one stroke of the whole polyline joins every
        // corner with every other and costs many times more.
        segments_.resize(points_.size() - 1);
        for (qsizetype i = 1; i < points_.size(); ++i) segments_[i - 1] = QLineF(points_[i - 1], points_[i]);
        p.setPen(QPen(area, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLines(segments_.constData(), int(segments_.size()));
    }

    // Dates.
    if (label_w_ < 0 || label_px_ != label_px) {
        label_w_ = date_label_width(Kit::body_font(), label_px);
        label_px_ = label_px;
    }
    p.setFont(Kit::sized(Kit::body_font(), label_px));
    const QFontMetricsF dm(p.font());
    const QDate epoch(1970, 1, 1);
    for (int off : calendar_ticks(int(days), inner.width(), label_w_)) {
        const double x = inner_x(inner, off, days);
        // The date comes from the day number, not from a row, so a tick may fall on a day without
        // trades.
        const QDate d = epoch.addDays(first + off);
        const QString text = QStringLiteral("%1 %2").arg(MONTHS.at(d.month() - 1)).arg(d.day());
        const double w = dm.horizontalAdvance(text);
        // Labels near an edge slide inward to stay whole, while the tick below stays at the day's
        // true position.
        const double left = std::clamp(x - w / 2, 0.0, std::max(0.0, plot.right() - w));
        p.setPen(grid_pen);
        p.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 4));
        p.setPen(ink);
        p.drawText(QPointF(left, height() - 5), text);
    }

    // The last point, and the marked day.
    p.setPen(Qt::NoPen);
    p.setBrush(area);
    p.drawEllipse(points_.last(), 3, 3);
    // Kept as members because paintEvent draws the mark's line later, often without running this
    // function again.
    price_top_ = price.top();
    price_bottom_ = price.bottom();
}

void MarketChart::resizeEvent(QResizeEvent* event)
{
    base_ok_ = false;
    QWidget::resizeEvent(event);
}

// An index of -1 means no day. The early return spares a repaint and a signal while the pointer
// stays nearest the same day, and the cached image is left valid.
void MarketChart::mark(int index)
{
    if (index == hover_) return;
    hover_ = index;
    update();
    Q_EMIT scrubbed(index);
}

void MarketChart::mouseMoveEvent(QMouseEvent* event)
{
    // The sizes differ between set_history and the next paint, when there are no positions to
    // compare with.
    if (!days_.isEmpty() && xs_.size() == days_.size()) {
        const double x = event->position().x();
        int best = 0;
        double gap = std::abs(xs_[0] - x);
        for (qsizetype i = 1; i < xs_.size(); ++i) {
            const double g = std::abs(xs_[i] - x);
            // The strict comparison means that a pointer midway between two days picks the earlier
            // one.
            if (g < gap) {
                gap = g;
                best = int(i);
            }
        }
        mark(best);
    }
    // Ignoring the event passes it on to the parent, so a container can still handle drags that
    // start over the chart; press and release do the same.
    event->ignore();
}

void MarketChart::mousePressEvent(QMouseEvent* event) { event->ignore(); }

void MarketChart::mouseReleaseEvent(QMouseEvent* event) { event->ignore(); }

void MarketChart::leaveEvent(QEvent* event)
{
    // Clears the mark and tells listeners so with scrubbed(-1), unless none was set.
    mark(-1);
    QWidget::leaveEvent(event);
}

bool MarketChart::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QRectF plot = plot_rect(size(), phone_axis());
        const QPoint at = help->pos();
        // Over the plot the tooltip is suppressed, since the mark is at work there; it appears
        // over the price labels and the dates. Returning true ends the handling here, so QWidget's
        // own tooltip code does not run.
        if (at.x() < plot.right() && at.y() < height() - DAY_H) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        QToolTip::showText(help->globalPos(), Kit::tip(TIP_ITEM, TIP_EFFECT), this);
        return true;
    }
    return QWidget::event(event);
}
