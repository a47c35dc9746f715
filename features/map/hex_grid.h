#pragma once
// Geometry of the sector map: pointy-top hex cells in an offset layout where every
// even-numbered row sits half a cell to the right. World pixels at zoom 1, y downward.

#include <QPoint>
#include <QPointF>
#include <QRectF>

#include <array>

class HexGrid {
public:
    static constexpr int SIZE = 20;        // side of the reference grid that fixes the origin
    static constexpr int BOX_MAX = 28;     // largest valid column and row
    static constexpr double HEX_R = 46.0;  // hex radius unit
    static constexpr double FACE_INSET = 0.76;
    static constexpr double CELL_SPACING = 2.0 - FACE_INSET;  // 1.24
    static constexpr int ODD = -1;

    struct Cube {
        int q = 0;
        int r = 0;
        int s = 0;
        bool operator==(const Cube&) const = default;
    };

    static bool on_grid(QPoint cell);
    static Cube cube_of(QPoint cell);
    static QPoint cell_of_cube(const Cube& cube);
    // Distance between neighbouring centres.
    static double pitch();

    // World position of a cell's centre (also for cells off the grid).
    QPointF center(QPoint cell) const;
    // The six corners of the cell's tiling outline.
    std::array<QPointF, 6> corners(QPoint cell) const;
    // The cell whose centre is nearest to the world point; not limited to the grid.
    QPoint cell_at(QPointF point) const;
    // Rectangle around every cell of the block low..high, grown by 8.
    QRectF bounds_rect(QPoint low, QPoint high) const;
    // bounds_rect of (1, 1) to (SIZE, SIZE).
    QRectF bounds() const;

private:
    static QPointF raw_center(const Cube& cube);
    static std::array<QPointF, 6> corner_offsets();
    static Cube round_cube(double q, double r, double s);
    const QPointF& origin() const;

    mutable QPointF origin_;
    mutable bool origin_set_ = false;
};
