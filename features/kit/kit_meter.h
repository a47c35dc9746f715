#pragma once
// The block meter: a bar of lit blocks for a share such as shield, hull, progress or battery.

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QStringList>
#include <QWidget>

class KitMeter : public QWidget {
    Q_OBJECT
public:
    static constexpr int BLOCKS = 10;
    static constexpr double GAP = 2.0;
    static constexpr double HEIGHT = 8.0;
    static inline const QStringList KINDS{"shield", "hull", "flare", "pearl", "sea", "lilac"};

    explicit KitMeter(QWidget* parent = nullptr);

    double value = 0.0;
    double max_value = 1.0;
    QString kind = "shield";
    QString item;  // the name shown in the tooltip
    int blocks = BLOCKS;

    // next_max of 0 or more becomes max_value.
    void set_value(double next, double next_max = -1.0);
    double ratio() const;
    int lit_blocks() const;
    QColor tone() const;
    // "%d of %d" (with the item: "item: %d of %d").
    QString tip_text() const;

    // Draws the bar on any canvas; blocks grow brighter toward the right.
    static void draw_blocks(QPainter& canvas, const QRectF& rect, double fraction, const QColor& colour,
                            int count = BLOCKS);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
};
