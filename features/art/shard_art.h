#pragma once
// The Shard emblem: a mark that grows with a level. The pilot's Shard is a glowing core with
// orbits, bolts and sparks; the charter's Shard nested hexagons with circuit traces. Drawing is
// deterministic: its scatter comes from a fixed hash.

#include "engine/var.h"

#include <QPointF>

class QPainter;

class ShardArt {
public:
    ShardArt() = delete;

    static constexpr int ORBIT_LEVELS[4] = {5, 12, 25, 40};
    static constexpr int ARC_EVERY = 3;
    static constexpr int ARC_MAX = 9;
    static constexpr int FORK_LEVEL = 18;
    static constexpr int SPARK_MAX = 40;
    static constexpr int CORONA_LEVEL = 50;
    static constexpr double SMALL_R = 14.0;
    static constexpr double GOLDEN = 2.39996;

    // orbits, arcs, forks, sparks, corona, reach.
    static engine::Dict stages(int level);
    static void draw_pilot(QPainter& canvas, const QPointF& centre, double radius, int level, double glow = 0.0);
    static void draw_charter(QPainter& canvas, const QPointF& centre, double radius, int level, double glow = 0.0);

    static double _h(double n);
};
