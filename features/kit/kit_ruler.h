#pragma once
// The tick ruler: a row of ticks, or a plain rule line.

#include <QColor>
#include <QWidget>

class KitRuler : public QWidget {
    Q_OBJECT
public:
    static constexpr double HEIGHT = 7.0;
    static constexpr double MAJOR = 40.0;
    static constexpr double MINOR = 8.0;
    static constexpr double MINOR_H = 4.0;

    explicit KitRuler(QWidget* parent = nullptr);

    QColor tone;        // the ticks' colour
    bool ticks = true;  // false draws a plain rule line
    QColor line;        // the rule line's colour

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
