#pragma once
// Corner brackets drawn over a control: a layer that covers the control, follows its size and
// lets the pointer through.

#include <QColor>
#include <QWidget>

class KitBrackets : public QWidget {
    Q_OBJECT
public:
    explicit KitBrackets(QWidget* target);

    QColor tone;
    double length = 9.0;
    double inset = 0.0;
    QString ends = QStringLiteral("all");

    // The strips to draw for a control of this size (empty when it is too small).
    QList<QRectF> strips(const QSizeF& size) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
