#pragma once
// Geometry of the sector map: pointy-top hex cells in an offset layout where every
// even-numbered row sits half a cell to the right. World pixels at zoom 1, y downward.

#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <QList>

#include <functional>

#include <array>

class HexGrid {
public:
    static constexpr int SIZE = 20;        // side of the reference grid that fixes the origin
    static constexpr int BOX_MAX = 28;     // largest valid column and row
    static constexpr double HEX_R = 46.0;  // hex radius unit
    static constexpr double FACE_INSET = 0.76;
    static constexpr double CELL_SPACING = 2.0 - FACE_INSET;  // 1.24
    static constexpr int ODD = -1;
    static constexpr double PHONE_FACE = 1.3;  // face scale in phone layout

    struct Cube {
        int q = 0;
        int r = 0;
        int s = 0;
        bool operator==(const Cube&) const = default;
    };

    static bool on_grid(QPoint cell);
    static Cube cube_of(QPoint cell);
    static QPoint cell_of_cube(const Cube& cube);
    // The six cube directions: east, north-east, north-west, west, south-west, south-east.
    // Their order is the order of neighbors, of the path search and of cell_at's candidates.
    static const std::array<Cube, 6>& dirs();
    static int distance(QPoint a, QPoint b);
    // The neighbour in each direction, in order, keeping those on the grid.
    static QList<QPoint> neighbors(QPoint cell);
    // Breadth-first path over the open grid, from the first step to the goal; empty when
    // start equals goal or either is off the grid.
    static QList<QPoint> shortest_path(QPoint start, QPoint goal);
    // The same, taking only the steps step_ok allows (from a cell to a neighbour).
    static QList<QPoint> shortest_path(QPoint start, QPoint goal, const std::function<bool(QPoint, QPoint)>& step_ok);
    // Cells along the straight line, without a and ending with b; not limited to the grid.
    static QList<QPoint> line(QPoint a, QPoint b);
    // Distance between neighbouring centres.
    static double pitch();
    static double tap_radius() { return pitch() / 2.0; }
    // The zoom at which a view shows a shape rectangle, never below least_px per cell.
    static double fit_zoom(QSizeF view, const QRectF& shape, double least_px);

    // Faces grow by PHONE_FACE while set (the map drawer keeps it equal to phone mode).
    bool phone_faces = false;
    double face_scale(QPoint cell = {}) const { return phone_faces ? PHONE_FACE : 1.0; }

    // World position of a cell's centre (also for cells off the grid).
    QPointF center(QPoint cell) const;
    // The six corners of the cell's tiling outline.
    std::array<QPointF, 6> corners(QPoint cell) const;
    QPointF base_center(QPoint cell) const { return center(cell); }
    // Six corners of a face of circumradius HEX_R * scale (times face_scale).
    std::array<QPointF, 6> corners_inset(QPoint cell, double scale) const;
    // Distance from the centre to the rim of an inset face along a direction.
    double rim_distance(QPoint cell, QPointF direction, double inset) const;
    // The cell whose centre is nearest to the world point; not limited to the grid.
    QPoint cell_at(QPointF point) const;
    // Rectangle around every cell of the block low..high, grown by 8.
    QRectF bounds_rect(QPoint low, QPoint high) const;
    // bounds_rect of (1, 1) to (SIZE, SIZE).
    QRectF bounds() const;
    // Rectangle around the listed cells, grown by 8; the block (1, 1) to (15, 15) for none.
    QRectF bounds_of(const QList<QPoint>& cells) const;

private:
    static QPointF raw_center(const Cube& cube);
    static std::array<QPointF, 6> corner_offsets();
    static Cube round_cube(double q, double r, double s);
    const QPointF& origin() const;

    mutable QPointF origin_;
    mutable bool origin_set_ = false;
};
