/*
 * Measures how long the map drawer takes to paint a made-up fight. A run builds eight snapshots in
 * advance, paints them in turn on a simulated 60 Hz clock, and times only the painting. The result
 * holds the mean, the 95th percentile and the cost of a bare fill and copy on the same core. The
 * flag runner does this for each zoom and contact count, prints a line per run and turns the
 * limits into an exit code. The snapshots depend only on contact count and step, so repeated runs
 * draw the same scenes.
 */
#include "map/fight_bench.h"

#include "map/fight_fx.h"
#include "map/fight_paint.h"
#include "map/hex_grid.h"
#include "map/map_drawer.h"
#include "map/map_view.h"

#include <QImage>
#include <QPainter>
#include <QTextStream>

#include <algorithm>
#include <chrono>
#include <cstdio>

#if defined(Q_OS_LINUX)
#include <sched.h>
#endif

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {
const QPoint FIGHT(8, 8);

// Holds the run on the core it started on (the raster engine then fills on this thread
// alone), and lets go afterwards.
class OneCore {
public:
    // held_ ends up true only if both the old mask was read and the new one was set, so the
    // destructor restores a mask only when there is a change to undo. Off Linux the class does
    // nothing. If the current core is unknown, core 0 is used.
    OneCore() {
#if defined(Q_OS_LINUX)
        held_ = sched_getaffinity(0, sizeof(before_), &before_) == 0;
        if (!held_) return;
        const int cpu = sched_getcpu();
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu >= 0 ? cpu : 0, &one);
        held_ = sched_setaffinity(0, sizeof(one), &one) == 0;
#endif
    }
    ~OneCore() {
#if defined(Q_OS_LINUX)
        if (held_) sched_setaffinity(0, sizeof(before_), &before_);
#endif
    }

private:
#if defined(Q_OS_LINUX)
    cpu_set_t before_{};
#endif
    bool held_ = false;
};
// Indexed by i % 8 in world(), so the length and that modulus must change together. As the cell
// depends on whether i is even, even slots stand in the fight cell and odd slots around it.
const char* RELATIONS[] = {"hostile", "npc", "hostile", "kos", "neutral", "npc", "friendly", "fireteam"};
}  // namespace

const QVector<int>& FightBench::counts() {
    static const QVector<int> c{10, 50, 200, 1000, 3000};
    return c;
}

const QVector<double>& FightBench::zooms() {
    static const QVector<double> z{3.0, 1.0};
    return z;
}

Dict FightBench::world(int contacts, int step) {
    // Index 0 is the fight cell and 1 to 6 its neighbours; the contact loop below relies on all
    // six being there.
    QVector<QPoint> cells{FIGHT};
    for (const QPoint c : HexGrid::neighbors(FIGHT)) cells << c;
    Array ships;
    for (int i = 0; i < 6; ++i) {
        Dict s;
        s.insert(QStringLiteral("id"), Var(QStringLiteral("own%1").arg(i)));
        s.insert(QStringLiteral("cell"), Var(Array{Var(FIGHT.x()), Var(FIGHT.y())}));
        s.insert(QStringLiteral("class_id"), Var(i % 5));
        s.insert(QStringLiteral("faction"), Var(QStringLiteral("humans")));
        s.insert(QStringLiteral("active"), Var(i == 0));
        s.insert(QStringLiteral("selected"), Var(i == 0));
        // Shield drops by 7 and hull by 9 per step until the modulus wraps, so each new snapshot
        // shows fresh damage on the own ships.
        s.insert(QStringLiteral("shield"), Var(400.0 - 7.0 * ((step + i) % 40)));
        s.insert(QStringLiteral("hull"), Var(800.0 - 3.0 * ((step * 3 + i) % 60)));
        s.insert(QStringLiteral("shield_max"), Var(400));
        s.insert(QStringLiteral("hull_max"), Var(800));
        s.insert(QStringLiteral("firing"), Var(true));
        // The six ships lock c0 to c5, wrapping when there are fewer contacts. The maximum avoids
        // a modulo by zero when there are none.
        s.insert(QStringLiteral("lock_target"), Var(QStringLiteral("c%1").arg(i % std::max(1, contacts))));
        // Cycles of 0.3 s and 1.5 s fall on either side of FightFire's 3 Hz border: 1 / 0.3 is
        // about 3.3, a steady beam, while 1 / 1.5 is about 0.67, a bolt.
        s.insert(QStringLiteral("cycle"), Var(i % 2 ? 0.3 : 1.5));
        s.insert(QStringLiteral("cycle_left"), Var(0.1 * ((step + i) % 10)));
        ships << Var(s);
    }
    Array blips;
    Array wrecks;
    for (int i = 0; i < contacts; ++i) {
        // Half in the fight cell, the rest spread over the neighbours; every 40th dies each
        // step and comes back two steps later.
        const bool dead = i % 40 == step % 40 && i > 6;
        // Odd contacts go round the neighbours: 1 takes index 1, 3 takes index 2, and 13 is back
        // at index 1.
        const QPoint c = i % 2 == 0 ? FIGHT : cells[1 + (i / 2) % 6];
        if (dead) {
            Dict w;
            // The step is part of the id, so the same contact dying again in a later step counts
            // as a new wreck.
            w.insert(QStringLiteral("id"), Var(QStringLiteral("w%1_%2").arg(i).arg(step)));
            w.insert(QStringLiteral("cell"), Var(Array{Var(c.x()), Var(c.y())}));
            w.insert(QStringLiteral("layer"), Var(QStringLiteral("tier-1")));
            wrecks << Var(w);
            continue;
        }
        Dict b;
        b.insert(QStringLiteral("id"), Var(QStringLiteral("c%1").arg(i)));
        b.insert(QStringLiteral("cell"), Var(Array{Var(c.x()), Var(c.y())}));
        b.insert(QStringLiteral("relation"), Var(QString::fromLatin1(RELATIONS[i % 8])));
        b.insert(QStringLiteral("detail"), Var(1));
        // The class changes every eight contacts while the relation changes with each one, so 56
        // contacts in a row pair every relation slot with every class id from -1 to 5.
        b.insert(QStringLiteral("class_id"), Var((i / 8) % 7 - 1));
        b.insert(QStringLiteral("faction"), Var(QStringLiteral("raiders")));
        b.insert(QStringLiteral("shield"), Var(double(std::max(0, 200 - 5 * ((step + i) % 41)))));
        b.insert(QStringLiteral("hull"), Var(double(std::max(1, 300 - 4 * ((step * 2 + i) % 70)))));
        b.insert(QStringLiteral("shield_max"), Var(200));
        b.insert(QStringLiteral("hull_max"), Var(300));
        blips << Var(b);
    }
    Dict here;
    here.insert(QStringLiteral("id"), Var(QStringLiteral("keep")));
    here.insert(QStringLiteral("cell"), Var(Array{Var(FIGHT.x()), Var(FIGHT.y())}));
    here.insert(QStringLiteral("type"), Var(QStringLiteral("garrison")));
    here.insert(QStringLiteral("mine"), Var(true));
    // The target moves on every three steps, so the eight snapshots of a run show both a held
    // target and a change of target.
    here.insert(QStringLiteral("target"), Var(QStringLiteral("c%1").arg((step / 3) % std::max(1, contacts))));
    Dict structures;
    structures.insert(QStringLiteral("here"), Var(Array{Var(here)}));
    Dict snap;
    snap.insert(QStringLiteral("layer"), Var(QStringLiteral("tier-1")));
    snap.insert(QStringLiteral("ships"), Var(ships));
    snap.insert(QStringLiteral("blips"), Var(blips));
    snap.insert(QStringLiteral("wrecks"), Var(wrecks));
    snap.insert(QStringLiteral("structures"), Var(structures));
    snap.insert(QStringLiteral("track"), Var(Dict{{QStringLiteral("id"), Var(QStringLiteral("c1"))},
                                                  {QStringLiteral("cell"), Var(Array{Var(FIGHT.x()), Var(FIGHT.y())})}}));
    return snap;
}

double FightBench::floor_seconds(QSize view) {
    QImage frame(view, QImage::Format_ARGB32_Premultiplied), screen(view, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> runs;
    for (int i = 0; i < 61; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        // The colour changes from run to run, so the pictures are not identical each time.
        frame.fill(QColor(10, 10, 18 + i % 8));
        QPainter p(&screen);
        // Source mode overwrites the pixels instead of blending them, which makes this a plain
        // copy.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, frame);
        // The painter must end before the clock is read, so that all of its work falls inside the
        // measured time.
        p.end();
        runs.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    // With 61 runs the median is the element at index 30; a partial sort is enough to put it
    // there.
    std::nth_element(runs.begin(), runs.begin() + runs.size() / 2, runs.end());
    return runs[runs.size() / 2];
}

FightBench::Result FightBench::measure(int contacts, double zoom, int frames, QSize view, bool with_fights) {
    // Lives until the function returns, so the floor measured at the end runs on the same core as
    // the frames.
    const OneCore core;
    // Effects are shared state outside this function; clearing them here and after the loop keeps
    // one run's effects out of the next.
    FightFx::clear();
    MapDrawer md;
    FightPaint fights;
    md.fights = with_fights ? &fights : nullptr;
    MapDrawer::Scene s;
    s.view = QSizeF(view);
    s.zoom = zoom;
    s.camera_pos = md.grid().center(FIGHT);
    QVector<Dict> snaps;
    // Built before the loop, so the cost of making snapshots stays out of the timings.
    for (int k = 0; k < 8; ++k) snaps << world(contacts, k);
    QImage screen(view, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> times;
    times.reserve(frames);
    double t = 100.0;
    for (int f = 0; f < frames + WARM; ++f) {
        // The eight snapshots repeat after 96 frames. The frames between changes measure painting
        // with unchanged data.
        if (f % SNAP_EVERY == 0) s.snap = snaps[(f / SNAP_EVERY) % snaps.size()];
        t += 1.0 / 60.0;
        // Effects, scene clock and animation all get the same simulated time, so a slow machine
        // draws the same frames as a fast one.
        FightFx::freeze(t);
        s.clock = t;
        s.anim_t = t;
        s.server_now = 1.0e6 + t;
        const auto t0 = std::chrono::steady_clock::now();
        MapView::paint_aside(screen, [&](QPainter& p) { md.paint(p, s); });
        const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // The first 24 frames are painted but not counted, which leaves first-use costs out of the
        // result.
        if (f >= WARM) times.push_back(spent);
    }
    FightFx::clear();
    Result r;
    r.contacts = contacts;
    r.zoom = zoom;
    double sum = 0;
    for (const double x : times) sum += x;
    r.mean_ms = sum / std::max<size_t>(1, times.size()) * 1e3;
    std::sort(times.begin(), times.end());
    // Needs the sort above. With 240 samples this reads index 228; the minimum keeps the index
    // inside the list.
    r.p95_ms = times.empty() ? 0.0 : times[std::min(times.size() - 1, size_t(times.size() * 0.95))] * 1e3;
    r.floor_ms = floor_seconds(view) * 1e3;
    return r;
}

QString FightBench::line(const Result& r) {
    return QStringLiteral("FIGHT contacts=%1 zoom=%2 p95_ms=%3 mean_ms=%4 floor_ms=%5 limit_ms=%6")
        .arg(r.contacts)
        .arg(r.zoom, 0, 'f', 1)
        .arg(r.p95_ms, 0, 'f', 2)
        .arg(r.mean_ms, 0, 'f', 2)
        .arg(r.floor_ms, 0, 'f', 3)
        .arg(limit_ms(r.contacts), 0, 'f', 1);
}

int FightBench::run_flag() {
    QTextStream out(stdout);
    bool slow = false;
    QString worst;
    double worst_share = -1.0;
    for (const double zoom : zooms())
        for (const int n : counts()) {
            const Result r = measure(n, zoom);
            const QString l = line(r);
            out << l << '\n';
            out.flush();
            // The worst run is the one nearest to or furthest over its own limit, not the slowest:
            // 10 ms at 200 contacts is 1.25 of its limit, while 16 ms at 1000 is about 0.96.
            const double share = r.p95_ms / limit_ms(n);
            if (share > worst_share) {
                worst_share = share;
                worst = l;
            }
            slow = slow || r.p95_ms > limit_ms(n);
        }
    out << (slow ? "FIGHT_BENCH_SLOW " : "FIGHT_BENCH_OK ") << worst << '\n';
    out.flush();
    return slow ? 1 : 0;
}
