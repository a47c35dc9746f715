#pragma once
// The slot tray's shape: how many group columns and how many wells per line each group takes
// so that the grid fits its room. Shapes are tried most columns first, then fewest lines (on a
// phone with the tray beside the ship, fewest lines first, then most columns); the first that
// fits wins, else one column with each group in at most LINES_MAX lines.

#include <QList>

class TrayShape {
public:
    static constexpr int LINES_MAX = 6;
    static constexpr double TILE = 40.0;
    static constexpr double TILE_GAP = 5.0;
    static constexpr double GROUP_GAP = 10.0;

    struct Group {
        int wells = 0;
        double well_w = TILE;  // the group's widest well
        double head_w = 0.0;
    };
    struct Shape {
        int columns = 1;
        QList<int> per_line;  // wells per line, one per group
        bool fits = false;
    };

    // The width a group needs when it lays n wells per line.
    static double group_width(const Group& g, int n);
    // The width a shape needs: its column widths plus GROUP_GAP between columns.
    static double needed(const QList<Group>& groups, int columns, const QList<int>& per_line);
    static Shape search(const QList<Group>& groups, double room, bool lines_first = false);
};
