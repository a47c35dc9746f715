#pragma once
// The value bar's meter: a square track with a square fill of its tone.

#include <QColor>
#include <QProgressBar>

class KitValueBar : public QProgressBar {
    Q_OBJECT
public:
    explicit KitValueBar(QWidget* parent = nullptr);
    QColor tone;
    QColor track;

protected:
    void paintEvent(QPaintEvent* event) override;
};
