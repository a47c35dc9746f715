/*
 * Searches for the first arrangement of groups whose needed width is at most the room, using
 * group_width for each group and the widest group of each column.
 */
#include "fitting/tray_shape.h"

#include <algorithm>
#include <cmath>

double TrayShape::group_width(const Group& g, int n)
{
    // The last tile has no gap after it: 3 wells of 40 take 3 * 45 - 5 = 130.
    const double wells = n * (std::max(g.well_w, TILE) + TILE_GAP) - TILE_GAP;
    return std::max(wells, g.head_w);
}

double TrayShape::needed(const QList<Group>& groups, int columns, const QList<int>& per_line)
{
    columns = std::max(1, columns);
    QList<double> widths(columns, 0.0);
    // Groups fill the columns in turn, so with 2 columns groups 0 and 2 share column 0 and the
    // wider sets its width.
    for (int i = 0; i < groups.size(); ++i)
        widths[i % columns] = std::max(widths[i % columns], group_width(groups[i], per_line.value(i, 1)));
    double sum = 0.0;
    for (double w : widths) sum += w;
    return sum + GROUP_GAP * (columns - 1);
}

TrayShape::Shape TrayShape::search(const QList<Group>& groups, double room, bool lines_first)
{
    const int most = std::max(1, int(groups.size()));
    auto per_line_for = [&groups](int lines) {
        QList<int> per;
        // 7 wells on 2 lines take ceil(3.5) = 4 per line; an empty group still gets 1.
        for (const Group& g : groups) per << std::max(1, int(std::ceil(double(std::max(0, g.wells)) / lines)));
        return per;
    };
    auto attempt = [&](int columns, int lines, Shape* out) {
        const QList<int> per = per_line_for(lines);
        if (needed(groups, columns, per) > room) return false;
        *out = Shape{columns, per, true};
        return true;
    };
    Shape shape;
    if (lines_first) {
        for (int lines = 1; lines <= LINES_MAX; ++lines)
            for (int columns = most; columns >= 1; --columns)
                if (attempt(columns, lines, &shape)) return shape;
    } else {
        for (int columns = most; columns >= 1; --columns)
            for (int lines = 1; lines <= LINES_MAX; ++lines)
                if (attempt(columns, lines, &shape)) return shape;
    }
    return Shape{1, per_line_for(LINES_MAX), false};
}
