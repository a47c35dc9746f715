#pragma once
// The standing bar: a pilot's standing with one faction on the scale -10..+10, over the four
// level bands, with an optional after-value (a planned spend) and goal tick. It keeps no link to
// the snapshot: its owner hands it the numbers each time. Pointer presses pass on to the holder;
// the tooltip stays its own.

#include <QColor>
#include <QString>
#include <QWidget>

#include <array>

class StandingBar : public QWidget {
    Q_OBJECT
public:
    static constexpr double NONE = -99.0;  // no after-value, no goal
    static constexpr double LOW = -10.0;
    static constexpr double HIGH = 10.0;

    struct Band {
        double lower;
        double upper;
        const char* level;
    };
    // Left to right; the edges lie halfway between the one-decimal standings of each bound.
    static constexpr std::array<Band, 4> BANDS{{
        {-10.0, -4.95, "KOS"},
        {-4.95, -2.45, "Hostile"},
        {-2.45, 4.95, "Neutral"},
        {4.95, 10.0, "Friendly"},
    }};

    struct Greys {
        QColor neutral;  // the Neutral band
        QColor edge;     // the track outline
        QColor zero;     // the zero line
    };
    static Greys greys();
    // The colour of band i of BANDS (at full opacity).
    static QColor band_colour(int i);
    // The level word of a standing: Friendly from 5.0, Neutral from -2.4, Hostile from -4.9,
    // else KOS (each bound reached within 0.000001 below it).
    static QString _level(double v);
    // The standing as every caller shows it: rounded to one decimal the way "%+.1f" writes it.
    // The level word and the marker follow it, so the tooltip never reads "-2.4 (Hostile)".
    static double shown(double v);
    // The place of a standing on a bar w wide (clamped to the ends).
    static double x_of(double v, double w);
    // The tooltip effect: "%+.1f (level)", then ", after: %+.1f", then ", goal needs %.1f".
    static QString effect(double now, double after, double goal, const QString& label);

    explicit StandingBar(QWidget* parent = nullptr);

    // Sets value, tint, after-value and goal together, and the tooltip; repaints on a change.
    void show_value(double now, const QColor& colour, double after = NONE, double goal = NONE,
                    const QString& label = QString());

    double value() const { return value_; }
    double ghost() const { return ghost_; }
    double tick() const { return tick_; }
    QColor tint() const { return tint_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    double value_ = 0.0;
    double ghost_ = NONE;
    double tick_ = NONE;
    QColor tint_;
};
