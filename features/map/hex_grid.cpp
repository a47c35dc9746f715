#include "map/hex_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double SQRT3 = 1.7320508075688772;
constexpr double TILE_R = HexGrid::HEX_R * HexGrid::CELL_SPACING;  // 57.04

// Floor division for the offset halving.
int floor_div2(int v) { return int(std::floor(v / 2.0)); }

// Rounds halves away from zero.
double round_away(double v) { return std::round(v); }

constexpr std::array<std::array<int, 3>, 6> DIRS{{
    {1, 0, -1}, {1, -1, 0}, {0, -1, 1}, {-1, 0, 1}, {-1, 1, 0}, {0, 1, -1}}};

}  // namespace

bool HexGrid::on_grid(QPoint cell) {
    return cell.x() >= 1 && cell.x() <= BOX_MAX && cell.y() >= 1 && cell.y() <= BOX_MAX;
}

HexGrid::Cube HexGrid::cube_of(QPoint cell) {
    const int col = cell.x() - 1;
    const int row = cell.y() - 1;
    const int q = col - floor_div2(row + ODD * (row & 1));
    return {q, row, -q - row};
}

QPoint HexGrid::cell_of_cube(const Cube& cube) {
    const int col = cube.q + floor_div2(cube.r + ODD * (cube.r & 1));
    return {col + 1, cube.r + 1};
}

double HexGrid::pitch() { return TILE_R * SQRT3; }

QPointF HexGrid::raw_center(const Cube& c) {
    return {TILE_R * (SQRT3 * c.q + (SQRT3 / 2.0) * c.r), TILE_R * 1.5 * c.r};
}

std::array<QPointF, 6> HexGrid::corner_offsets() {
    std::array<QPointF, 6> out;
    for (int i = 0; i < 6; ++i) {
        const double a = 2.0 * M_PI * (0.5 + i) / 6.0;
        out[i] = QPointF(std::cos(a), std::sin(a)) * HEX_R;
    }
    return out;
}

const QPointF& HexGrid::origin() const {
    if (!origin_set_) {
        const auto offsets = corner_offsets();
        double min_x = std::numeric_limits<double>::max();
        double min_y = std::numeric_limits<double>::max();
        for (int y = 1; y <= SIZE; ++y) {
            for (int x = 1; x <= SIZE; ++x) {
                const QPointF c = raw_center(cube_of({x, y}));
                for (const QPointF& o : offsets) {
                    const QPointF p = c + o * CELL_SPACING;
                    min_x = std::min(min_x, p.x());
                    min_y = std::min(min_y, p.y());
                }
            }
        }
        origin_ = QPointF(28.0, 28.0) - QPointF(min_x, min_y);
        origin_set_ = true;
    }
    return origin_;
}

QPointF HexGrid::center(QPoint cell) const { return raw_center(cube_of(cell)) + origin(); }

std::array<QPointF, 6> HexGrid::corners(QPoint cell) const {
    const QPointF c = center(cell);
    auto out = corner_offsets();
    for (QPointF& p : out) p = c + p * CELL_SPACING;
    return out;
}

HexGrid::Cube HexGrid::round_cube(double q, double r, double s) {
    double rq = round_away(q), rr = round_away(r), rs = round_away(s);
    const double dq = std::abs(rq - q), dr = std::abs(rr - r), ds = std::abs(rs - s);
    if (dq > dr && dq > ds) {
        rq = -rr - rs;
    } else if (dr > ds) {
        rr = -rq - rs;
    } else {
        rs = -rq - rr;
    }
    return {int(rq), int(rr), int(rs)};
}

QPoint HexGrid::cell_at(QPointF point) const {
    const QPointF p = (point - origin()) / TILE_R;
    const double q = (SQRT3 / 3.0) * p.x() - (1.0 / 3.0) * p.y();
    const double r = (2.0 / 3.0) * p.y();
    Cube best = round_cube(q, r, -q - r);
    auto dist2 = [&](const Cube& c) {
        const QPointF d = raw_center(c) + origin() - point;
        return d.x() * d.x() + d.y() * d.y();
    };
    double best_d = dist2(best);
    const Cube base = best;
    for (const auto& dir : DIRS) {
        const Cube n{base.q + dir[0], base.r + dir[1], base.s + dir[2]};
        const double d = dist2(n);
        if (d < best_d) {
            best_d = d;
            best = n;
        }
    }
    return cell_of_cube(best);
}

QRectF HexGrid::bounds_rect(QPoint low, QPoint high) const {
    const QPointF first = corners(low)[0];
    double x0 = first.x(), y0 = first.y(), x1 = first.x(), y1 = first.y();
    for (int y = low.y(); y <= high.y(); ++y) {
        for (int x = low.x(); x <= high.x(); ++x) {
            for (const QPointF& p : corners({x, y})) {
                x0 = std::min(x0, p.x());
                y0 = std::min(y0, p.y());
                x1 = std::max(x1, p.x());
                y1 = std::max(y1, p.y());
            }
        }
    }
    return QRectF(QPointF(x0, y0), QPointF(x1, y1)).adjusted(-8, -8, 8, 8);
}

QRectF HexGrid::bounds() const { return bounds_rect({1, 1}, {SIZE, SIZE}); }
