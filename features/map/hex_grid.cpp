/*
 * Maps between 1-based offset cells, cube coordinates and pixels, and answers distance, path and
 * bounds questions on top of that. Nearly everything goes through cube_of and cell_of_cube,
 * because steps and distances are uniform in cube form. Pixel results add a lazily computed origin
 * to raw_center. Neighbours and paths are limited to the BOX_MAX square, while the origin and full
 * bounds are measured over SIZE.
 */
#include "map/hex_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double SQRT3 = 1.7320508075688772;
// Spaces the centres; faces are drawn from the plain HEX_R.
constexpr double TILE_R = HexGrid::HEX_R * HexGrid::CELL_SPACING;  // 57.04

// Floor division for the offset halving.
int floor_div2(int v) { return int(std::floor(v / 2.0)); }

// Rounds halves away from zero.
double round_away(double v) { return std::round(v); }

// Counterclockwise on screen from east. Each entry sums to zero, so adding one keeps a cube valid.
constexpr std::array<HexGrid::Cube, 6> DIRS{{
    {1, 0, -1}, {1, -1, 0}, {0, -1, 1}, {-1, 0, 1}, {-1, 1, 0}, {0, 1, -1}}};

HexGrid::Cube plus(const HexGrid::Cube& a, const HexGrid::Cube& b) { return {a.q + b.q, a.r + b.r, a.s + b.s}; }

// Grid cells as indices 0..BOX_MAX^2-1 for the path search.
int index_of(QPoint c) { return (c.y() - 1) * HexGrid::BOX_MAX + (c.x() - 1); }
// Inverse of index_of: index BOX_MAX is the first cell of the second row, (1, 2).
QPoint cell_of_index(int i) { return {i % HexGrid::BOX_MAX + 1, i / HexGrid::BOX_MAX + 1}; }

}  // namespace

bool HexGrid::on_grid(QPoint cell) {
    return cell.x() >= 1 && cell.x() <= BOX_MAX && cell.y() >= 1 && cell.y() <= BOX_MAX;
}

// Takes the row's sideways shift out of the column. Cell (3, 3) has column 2 and row 2, giving q =
// 2 - 1 = 1 and the cube (1, 2, -3).
HexGrid::Cube HexGrid::cube_of(QPoint cell) {
    const int col = cell.x() - 1;
    const int row = cell.y() - 1;
    const int q = col - floor_div2(row + ODD * (row & 1));
    return {q, row, -q - row};
}

// Doesn't check the grid, so callers that may step off the edge need on_grid.
QPoint HexGrid::cell_of_cube(const Cube& cube) {
    const int col = cube.q + floor_div2(cube.r + ODD * (cube.r & 1));
    return {col + 1, cube.r + 1};
}

double HexGrid::pitch() { return TILE_R * SQRT3; }

const std::array<HexGrid::Cube, 6>& HexGrid::dirs() { return DIRS; }

// A step changes two of the three coordinates by one, hence the half: (1, 1) to (3, 3) is (1 + 2 +
// 3) / 2 = 3.
int HexGrid::distance(QPoint a, QPoint b) {
    const Cube ca = cube_of(a), cb = cube_of(b);
    return (std::abs(ca.q - cb.q) + std::abs(ca.r - cb.r) + std::abs(ca.s - cb.s)) / 2;
}

QList<QPoint> HexGrid::neighbors(QPoint cell) {
    QList<QPoint> out;
    const Cube c = cube_of(cell);
    for (const Cube& d : DIRS) {
        const QPoint n = cell_of_cube(plus(c, d));
        if (on_grid(n)) out.append(n);
    }
    return out;
}

QList<QPoint> HexGrid::shortest_path(QPoint start, QPoint goal) { return shortest_path(start, goal, {}); }

// Breadth-first search, so the first arrival at the goal is a shortest route. The path leaves out
// the start and ends with the goal; it is empty when both are the same, either is off the grid, or
// no route exists.
QList<QPoint> HexGrid::shortest_path(QPoint start, QPoint goal, const std::function<bool(QPoint, QPoint)>& step_ok) {
    if (start == goal || !on_grid(start) || !on_grid(goal)) return {};
    constexpr int N = BOX_MAX * BOX_MAX;
    std::array<int, N> parent;
    // -2 marks an unseen cell and -1 the start. A cell is queued only while unseen, so N slots are
    // enough.
    parent.fill(-2);
    std::array<int, N> queue;
    int head = 0, tail = 0;
    const int from = index_of(start), to = index_of(goal);
    parent[from] = -1;
    queue[tail++] = from;
    bool found = false;
    while (head < tail) {
        const int at = queue[head++];
        if (at == to) {
            found = true;
            break;
        }
        const QPoint here = cell_of_index(at);
        for (const QPoint& n : neighbors(here)) {
            const int ni = index_of(n);
            if (parent[ni] != -2) continue;
            // A refused cell stays unseen and can still be entered from another neighbour.
            if (step_ok && !step_ok(here, n)) continue;
            parent[ni] = at;
            queue[tail++] = ni;
        }
    }
    if (!found) return {};
    QList<QPoint> path;
    for (int at = to; at != from; at = parent[at]) path.prepend(cell_of_index(at));
    return path;
}

// Leaves out a and includes b. Equal cells give an empty list, as the loop never runs and t is
// never divided by 0.
QList<QPoint> HexGrid::line(QPoint a, QPoint b) {
    const int n = distance(a, b);
    QList<QPoint> out;
    out.reserve(n);
    const Cube ca = cube_of(a), cb = cube_of(b);
    for (int i = 1; i <= n; ++i) {
        const double t = double(i) / n;
        // The tiny nudge makes samples that fall exactly on a shared edge round to the same side
        // each time.
        const double q = ca.q + (cb.q - ca.q) * t + 0.000001;
        const double r = ca.r + (cb.r - ca.r) * t + 0.000001;
        out.append(cell_of_cube(round_cube(q, r, -q - r)));
    }
    return out;
}

// The least cell pitch beats the fit, so the shape may exceed the view. An 800 by 600 view of a
// 1600 by 1000 shape gives min(0.5, 0.6) = 0.5 when no minimum is set.
double HexGrid::fit_zoom(QSizeF view, const QRectF& shape, double least_px) {
    const double need = std::max(least_px, 0.0) / pitch();
    if (view.width() <= 0 || view.height() <= 0 || shape.width() <= 0 || shape.height() <= 0)
        return need > 0 ? need : 1.0;
    return std::max(need, std::min(view.width() / shape.width(), view.height() / shape.height()));
}

// Each row lies 1.5 radii lower and half a pitch further right at the same q.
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

// Measured once and cached: shifts the grid so its outermost left and top corners land at 28.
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

// Skips CELL_SPACING, unlike corners, so the face is sized by scale and face_scale alone.
std::array<QPointF, 6> HexGrid::corners_inset(QPoint cell, double scale) const {
    const QPointF c = center(cell);
    const double k = scale * face_scale(cell);
    auto out = corner_offsets();
    for (QPointF& p : out) p = c + p * k;
    return out;
}

// Divides the centre-to-edge distance by the direction's largest projection on an edge normal. For
// a unit direction at scale 1 this gives 0.866 HEX_R through an edge and HEX_R through a corner.
// The floor keeps a zero direction from dividing by 0.
double HexGrid::rim_distance(QPoint cell, QPointF direction, double inset) const {
    double support = 0.0;
    for (int i = 0; i < 6; ++i) {
        const double a = M_PI / 3.0 * i;
        support = std::max(support, direction.x() * std::cos(a) + direction.y() * std::sin(a));
    }
    return HEX_R * (SQRT3 / 2.0) * inset * face_scale(cell) / std::max(support, 0.001);
}

// Rounding each part alone can break the zero sum, so the part with the largest error is rebuilt
// from the others: (0.4, 0.4, -0.8) rounds to (0, 0, -1) and becomes (0, 1, -1).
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

// Inverts raw_center, then keeps whichever centre is nearest among the guess and its six
// neighbours. A point outside the map yields a cell off the grid.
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
        const Cube n = plus(base, dir);
        const double d = dist2(n);
        if (d < best_d) {
            best_d = d;
            best = n;
        }
    }
    return cell_of_cube(best);
}

// Expects low to be no greater than high on both axes. The start value is a real corner, so no
// far-off sentinel can leak into the result.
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

QRectF HexGrid::bounds_of(const QList<QPoint>& cells) const {
    // No cells: shows the first 15 by 15 block instead of an empty rectangle.
    if (cells.isEmpty()) return bounds_rect({1, 1}, {15, 15});
    const QPointF first = center(cells.first());
    double x0 = first.x(), y0 = first.y(), x1 = first.x(), y1 = first.y();
    for (const QPoint& cell : cells) {
        for (const QPointF& p : corners(cell)) {
            x0 = std::min(x0, p.x());
            y0 = std::min(y0, p.y());
            x1 = std::max(x1, p.x());
            y1 = std::max(y1, p.y());
        }
    }
    return QRectF(QPointF(x0, y0), QPointF(x1, y1)).adjusted(-8, -8, 8, 8);
}
