/*
 * Turns the cell jumps that snapshots report into glides. note_snapshot smooths the time between
 * snapshots into gap and drops rows that spot has not seen lately. spot works out where a row
 * belongs now, from its cell and its share of travel, and eases there from the last drawn place
 * within gap seconds. left_layer reads the same held rows, so it must be asked before spot records
 * the new layer.
 */
#include "map/move_tween.h"

#include "map/hex_grid.h"

#include <cmath>

using engine::Var;

QPointF MoveTween::GridSpace::center(QPoint cell) const { return grid_.center(cell); }

int MoveTween::GridSpace::distance(QPoint a, QPoint b) const
{
    // Cube coordinates sum to zero, so one step changes two of them by one; half the summed
    // differences is the number of steps.
    const HexGrid::Cube ca = HexGrid::cube_of(a), cb = HexGrid::cube_of(b);
    return (std::abs(ca.q - cb.q) + std::abs(ca.r - cb.r) + std::abs(ca.s - cb.s)) / 2;
}

QPoint MoveTween::cell_of(const Var& value)
{
    if (!value.is_array() || value.size() != 2) return FALLBACK_CELL;
    const Var& x = value.array().at(0);
    const Var& y = value.array().at(1);
    auto whole = [](const Var& v, int* out) {
        if (!v.is_number()) return false;
        const double f = v.to_float();
        // Negated so that NaN fails too; the bound keeps the conversion to int in range.
        if (!(std::abs(f) <= 1.0e6) || std::trunc(f) != f) return false;
        *out = int(f);
        return true;
    };
    int cx = 0, cy = 0;
    if (!whole(x, &cx) || !whole(y, &cy)) return FALLBACK_CELL;
    return {cx, cy};
}

void MoveTween::note_snapshot(double now)
{
    if (_last_snap >= 0.0) {
        // With gap at 0.1, an interval of 0.2 moves it a fifth of the way, to 0.12. An interval of
        // a second or more counts as a pause and leaves gap alone.
        const double interval = now - _last_snap;
        if (interval > 0.0 && interval < GAP_PAUSE)
            gap = std::clamp(gap + (interval - gap) * GAP_WEIGHT, GAP_MIN, GAP_MAX);
    }
    _last_snap = now;
    for (auto it = _rows.begin(); it != _rows.end();) {
        if (it->seen < now - FORGET_S)
            it = _rows.erase(it);
        else
            ++it;
    }
}

// move_at is the arrival time: with move_at 110, move_total 20 and server_now 105 the share is 1 -
// 5 / 20 = 0.75.
double MoveTween::travel(const Var& row, double server_now)
{
    if (row.get_text("phase") != QLatin1String("travel")) return 0.0;
    if (row.get("path").array().isEmpty()) return 0.0;
    const Var& at = row.get("move_at");
    const Var& total = row.get("move_total");
    if (!at.is_number() || !total.is_number()) return 0.0;
    const double a = at.to_float(), t = total.to_float();
    if (!(a > 0.0) || !(t > 0.0) || !std::isfinite(a) || !std::isfinite(t)) return 0.0;
    return std::clamp(1.0 - (a - server_now) / t, 0.0, 1.0);
}

QPointF MoveTween::spot(const HexGrid& grid, const QString& id, const Var& row, double now, double server_now,
                        bool still, std::optional<QPointF> enter)
{
    return spot(GridSpace(grid), id, row, now, server_now, still, enter);
}

QPointF MoveTween::spot(const Space& grid, const QString& id, const Var& row, double now, double server_now,
                        bool still, std::optional<QPointF> enter)
{
    const QPoint cell = cell_of(row.get("cell"));
    const QString layer = row.get_text("layer");
    QPointF target = grid.center(cell);
    if (still || id.isEmpty()) {
        // With the row forgotten, the next call with motion starts at its target instead of
        // gliding from an old place.
        _rows.remove(id);
        // Reduced motion still places a travelling ship along its path.
        const double k = travel(row, server_now);
        if (k > 0.0) {
            const QPointF next = grid.center(cell_of(row.get("path").array().first()));
            target += (next - target) * k;
        }
        return target;
    }
    const double k = travel(row, server_now);
    if (k > 0.0) {
        const QPointF next = grid.center(cell_of(row.get("path").array().first()));
        target += (next - target) * k;
    }
    auto it = _rows.find(id);
    if (it == _rows.end()) {
        Held h;
        h.cell = cell;
        h.layer = layer;
        h.drawn = h.from = target;
        h.k = k;
        h.seen = now;
        _rows.insert(id, h);
        return target;
    }
    Held& h = *it;
    auto start = [&h, now](QPointF from) {
        h.from = from;
        h.t0 = now;
    };
    // A step to a neighbour glides from the last drawn place, so an unfinished glide goes on
    // without a jump; a change of layer glides from enter if given; other changes land on the
    // target at once.
    if (cell != h.cell || layer != h.layer) {
        if (layer == h.layer && grid.distance(h.cell, cell) == 1) {
            start(h.drawn);
        } else if (layer != h.layer && enter) {
            start(*enter);
        } else {
            h.t0 = -1.0;
        }
        h.cell = cell;
        h.layer = layer;
    } else if (h.k > 0.0 && k == 0.0) {
        // Travel ended without leaving the cell: glide back to its centre.
        start(h.drawn);
    }
    h.k = k;
    h.seen = now;
    QPointF drawn = target;
    if (h.t0 >= 0.0) {
        const double e = gap > 0.0 ? (now - h.t0) / gap : 1.0;
        if (e < 1.0) {
            // Ease-out: at half the time, 0.75 of the way is done. The target may move with travel
            // meanwhile; the glide still ends on it.
            const double f = 1.0 - (1.0 - e) * (1.0 - e);
            drawn = h.from + (target - h.from) * f;
        } else {
            h.t0 = -1.0;
        }
    }
    h.drawn = drawn;
    return drawn;
}

std::optional<MoveTween::Left> MoveTween::left_layer(const QString& id, const QString& layer, double now) const
{
    const auto it = _rows.constFind(id);
    if (it == _rows.constEnd() || it->layer == layer || now - it->seen > LEFT_S) return std::nullopt;
    return Left{it->layer, it->cell};
}

void MoveTween::clear()
{
    _rows.clear();
    _last_snap = -1.0;
    gap = GAP_START;
}
