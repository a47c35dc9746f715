#pragma once
// The fight drawing's frame time: stacks, formation, beams and effects painted through the map
// drawer at 1920x1080 on one core into an offscreen picture, with N contacts in one fight cell
// and its neighbours and a new snapshot every 12 frames. Beside it, the floor of the same run:
// filling one frame and copying it. Used by the benchmark program and `--fight-bench`.

#include "engine/var.h"

#include <QSize>
#include <QString>
#include <QVector>

class FightBench {
public:
    static constexpr int SNAP_EVERY = 12;
    static constexpr int FRAMES = 240;
    static constexpr int WARM = 24;
    static const QVector<int>& counts();  // 10, 50, 200, 1000, 3000
    static const QVector<double>& zooms();  // 3.0, 1.0

    // The snapshot of step `step` for `contacts` contacts: own ships firing in the fight cell,
    // contacts of every side in it and its six neighbours losing shield and hull, a few dying.
    static engine::Dict world(int contacts, int step);

    struct Result {
        int contacts = 0;
        double zoom = 1.0;
        double p95_ms = 0.0;
        double mean_ms = 0.0;
        double floor_ms = 0.0;
    };
    // Without fights the drawer paints every contact as a plain map contact (the same frame
    // without this share's drawing).
    static Result measure(int contacts, double zoom, int frames = FRAMES, QSize view = {1920, 1080}, bool fights = true);
    // Seconds of one fill and copy of a frame (median of 61 runs).
    static double floor_seconds(QSize view = {1920, 1080});
    // The limit of a contact count for the OK/SLOW verdict.
    static double limit_ms(int contacts) { return contacts <= 200 ? 8.0 : 16.7; }
    static QString line(const Result& r);
    // The development flag: every line, then FIGHT_BENCH_OK or FIGHT_BENCH_SLOW with the
    // worst line. Gives the process's exit code.
    static int run_flag();
};
