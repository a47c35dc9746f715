#pragma once
// The bar meter of one pool on the stat cards: ten blocks that brighten left to right, with an
// optional after value that draws what a module would gain or lose.

#include <QColor>
#include <QString>
#include <QWidget>

class FittingMeter : public QWidget {
    Q_OBJECT
public:
    static constexpr int HEIGHT = 6;

    explicit FittingMeter(QWidget* parent = nullptr);
    // after below 0: no change; top at least 0.001.
    void setup(double now, double after, double top, const QColor& tone, const QString& caption);
    static QString tip_for(double now, double after, double top, const QString& caption);

    double value() const { return value_; }
    double after() const { return after_; }
    double max_value() const { return max_; }
    // The blocks' rectangles at a width, and the change's parts (gain or loss) over them.
    struct Span {
        double x = 0.0;
        double w = 0.0;
    };
    static QList<Span> blocks(double width);
    QSize sizeHint() const override { return QSize(120, HEIGHT); }
    QSize minimumSizeHint() const override { return QSize(40, HEIGHT); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double value_ = 0.0;
    double after_ = -1.0;
    double max_ = 1.0;
    QColor tone_;
    QString item_;
};
