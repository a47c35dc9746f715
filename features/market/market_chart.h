#pragma once
// The price history chart of a book: each trading day's average as a line over a fading area,
// a price scale with even steps at the right, calendar dates below and a band of volume bars at
// the foot. Pointing marks the nearest day and reports it through scrubbed(index). The figures
// (days, scale, ticks, bars) are static and need no chart.

#include "engine/var.h"

#include <QImage>
#include <QLinearGradient>
#include <QList>
#include <QPolygonF>
#include <QRectF>
#include <QStringList>
#include <QWidget>

class MarketChart : public QWidget {
    Q_OBJECT
public:
    static constexpr int AXIS_W = 44;
    static constexpr int PHONE_AXIS_W = 92;
    static constexpr int DAY_H = 24;
    static constexpr int DAY_INSET = 10;
    static constexpr int DATE_GAP = 8;
    static constexpr int TOP = 6;
    static constexpr double BAR_SHARE = 0.2;
    static constexpr int BAR_GAP = 4;
    static constexpr int LINES_MAX = 12;
    static inline const QStringList MONTHS{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

    struct Scale {
        double floor = 0, top = 1, step = 1;
        QList<double> lines;  // prices of the grid lines, the floor first
    };

    explicit MarketChart(QWidget* parent = nullptr);

    void set_history(const engine::Array& rows);
    int hover() const { return hover_; }
    const QList<double>& xs() const { return xs_; }

    // Whole days from 1970-01-01 to the date in the text's first ten characters; 0 when shorter.
    static qint64 day_number(const QString& day);
    static QString month_day(const QString& day);
    static int span_days(const engine::Array& rows);
    static double nice(double span);
    static QString short_price(double value);
    static Scale scale(const QList<double>& averages);
    static QRectF plot_rect(const QSizeF& size, bool phone_axis);
    static QList<double> day_xs(const QList<qint64>& days, const QRectF& inner);
    static QList<int> calendar_ticks(int span, double width, double label_width);
    static double date_label_width(const QFont& font, int px);
    static QRectF bar_band(const QRectF& plot);
    static QList<QRectF> volume_bars(const engine::Array& rows, const QSizeF& size, bool phone_axis = false);

Q_SIGNALS:
    void scrubbed(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void mark(int index);
    void draw_base(QPainter& p);
    bool phone_axis() const;

    engine::Array rows_;
    QList<qint64> days_;
    QList<double> avgs_;
    QList<double> vols_;
    int hover_ = -1;
    // Reused between drawings: nothing is allocated per day while scrubbing.
    QList<double> xs_;
    QList<QPointF> points_;
    QList<QLineF> segments_;
    QPolygonF quad_;  // the area's outline
    QLinearGradient fade_;
    QImage base_;  // everything but the mark
    bool base_ok_ = false;
    bool base_phone_ = false;
    double price_top_ = 0, price_bottom_ = 0;
    double label_w_ = -1;
    int label_px_ = 0;
};
