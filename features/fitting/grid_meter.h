#pragma once
// The power grid meter: the free grid as a headline over its capacity, a warning when a change
// would overrun the capacity, and a bar with one cell per unit of grid (exact spans when the
// values have fractions) marking where each fitted module's share ends, what a change frees or
// adds and, hatched, what lies beyond the capacity. Its number writing and overrun rule serve
// every fitting text that prints power grid.

#include "engine/var.h"

#include <QLineF>
#include <QList>
#include <QRectF>
#include <QVarLengthArray>
#include <QWidget>

class QLabel;
class QPainter;

class GridMeter : public QWidget {
    Q_OBJECT
public:
    static constexpr double BAR_H = 10.0;
    static constexpr double CELL_GAP = 1.0;
    static constexpr double GROUP_GAP = 2.0;
    static constexpr double MIN_CELL = 4.0;
    static constexpr double HATCH = 4.0;

    // A grid number: to the hundredth, trailing zeros and point cut; "+" before a signed rise.
    static QString number(double value, bool sign = false);
    static QString free_text(const engine::Dict& grid);
    static double over_by(const engine::Dict& grid);
    static QString spoken(const engine::Dict& grid);
    static QString tip(const engine::Dict& grid);

    // The drawn bar, worked out for a width (pure; the widget paints it).
    enum class Look { Over, Used, Freed, Added, Free };
    struct Piece {
        QRectF rect;
        Look look = Look::Free;
    };
    struct Bar {
        bool whole = true;         // whole values: one cell per unit
        int cells = 0;             // cells of a whole bar (0 for spans)
        // Held in place up to a usual bar's count: working one out for a paint allocates nothing.
        QVarLengthArray<Piece, 8> pieces;   // cells, or spans without gaps
        QVarLengthArray<QRectF, 16> marks;  // module ends drawn as marks
        QRectF capacity;           // the capacity mark; empty when none
    };
    static Bar bar(const engine::Dict& grid, const QList<double>& costs, double width, double edge = 1.0);
    // Paints a worked-out bar with its top at y top, with edges of the given width.
    static void paint(QPainter& painter, const Bar& bar, double edge, int top = 0);
    // Hatch lines over a rectangle: 45 degrees rising to the right, HATCH apart.
    static QList<QLineF> hatch(const QRectF& rect);

    explicit GridMeter(QWidget* parent = nullptr);
    // Builds or rebuilds the meter in place; own_head false hides Free and Of (the caller shows
    // its own headline) and shows the head row only with an overrun.
    void setup(const engine::Dict& grid, const QList<double>& costs = {}, bool own_head = true);
    const engine::Dict& grid() const { return grid_; }
    const QList<double>& costs() const { return costs_; }

private:
    engine::Dict grid_;
    QList<double> costs_;
};

// The bar of the meter: paints GridMeter::bar at its own width.
class GridCells : public QWidget {
public:
    explicit GridCells(GridMeter* meter, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    GridMeter* meter_;
};
