#pragma once
// Fight effect cues from snapshots: the difference between two successive snapshots becomes
// damage and heal numbers with hit flares (summed per group over at least 0.4 s), the hostile
// contacts that may have fired on an own ship, and death rings where a vanished row meets a
// new wreck or loss. Also the two per-frame registries the painters fill and read: where each
// own ship and each contact stack was drawn. Class-level state; new look only.

#include "engine/var.h"

#include <QHash>
#include <QPair>
#include <QPoint>
#include <QPointF>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cmath>
#include <limits>
#include <optional>

class FightFx {
public:
    static constexpr double SPACING = 0.4;
    static constexpr double NUMBER_S = 1.0;
    static constexpr double CALM_HOLD = 0.8;
    static constexpr double RING_S = 0.6;
    static constexpr double DEATH_WAIT = 1.2;
    static constexpr int ROW_CAP = 400;
    static constexpr int CUE_CAP = 64;
    static constexpr int CUE_KEEP = 256;
    static constexpr int WAIT_CAP = 32;
    static constexpr int SOURCE_CAP = 6;
    static constexpr double WRECK_MARKER_RADIUS = 9.0;
    static constexpr double INF = std::numeric_limits<double>::infinity();
    enum Side { HOSTILE = 0, NPC = 1, NEUTRAL = 2, FRIENDLY = 3, FIRETEAM = 4, SIDES = 5 };

    // A point with radius; no point has infinite x and y.
    struct Spot {
        double x = INF, y = INF, r = 0.0;
        bool ok() const { return std::isfinite(x) && std::isfinite(y); }
        QPointF point() const { return {x, y}; }
    };
    // One own ship or contact in one snapshot; -1 stands for a missing number.
    struct Row {
        double shield = -1, hull = -1;
        QPoint cell;
        QString relation;
        bool own = false;
        int class_key = -1;
        double shield_max = -1, hull_max = -1;
        bool mending = false;
        double brace_at = -1, shield_rate = -1, pool_t = -1;
    };
    struct Cue {
        QString key, group;
        double at = 0.0;
        double shield = 0.0, hull = 0.0, heal = 0.0;
        bool own = false;
        QStringList from;
        // The shown amount: the heal when above 0, else the damage.
        double amount() const { return heal > 0.0 ? heal : shield + hull; }
    };
    struct Gone {
        QPoint cell;
        QString relation;
        bool own = false;
        double at = 0.0;
        Spot spot;
    };
    struct Fresh {
        QPoint cell;
        double at = 0.0;
        bool own_only = false;
    };
    struct Ring {
        QPoint cell;
        Spot spot;
        QString relation;
        double at = 0.0;
    };
    struct Pending {
        double shield = 0.0, hull = 0.0;
    };
    struct Memory {
        bool valid = false;
        QString layer;
        bool primed = false;
        QVector<QPair<QString, Row>> list;  // rows in snapshot order
        QHash<QString, int> rows;           // key -> index in list
        QHash<QString, Pending> pend;
        QVector<QString> pend_order;
        QHash<QString, double> next;
        QHash<QString, QString> rep;
        QHash<QString, double> mend;
        QHash<QString, QString> hlead;
        QSet<QString> heal_next;
        QVector<Cue> cues;
        QVector<Gone> gone;
        QVector<Fresh> fresh;
        QVector<Ring> rings;
        QSet<QString> wrecks;
        std::optional<QString> loss;
        double seen = 0.0;
        const Row* row(const QString& key) const {
            const auto it = rows.constFind(key);
            return it == rows.constEnd() ? nullptr : &list[*it].second;
        }
    };

    static QString side(const QString& relation);
    static int side_index(const QString& relation);
    static int class_key(const engine::Dict& row);
    static QString group_of(const QString& key, const Row& row);
    static void rows_of(const engine::Dict& snap, QVector<QPair<QString, Row>>& out);
    static Pending drops(const Row& old, const Row& now);
    static double rises(const Row& old, const Row& now, double dt);
    static QStringList sources(const QVector<QPair<QString, Row>>& rows, QPoint cell);
    static void note_into(Memory& into, const engine::Dict& snap, double clock, const QHash<QString, Spot>& spots = {});

    // ---- the class-level memory and registries ----
    static Memory& memo();
    static void note(const engine::Dict& snap);
    static void session_start(bool first) {
        if (first) clear();
    }
    static void clear();
    // The local clock in seconds, or the pinned one.
    static double now();
    static void freeze(double at);
    // The painters' frame counter: one step per drawn frame.
    static int frame();
    static void next_frame();
    static void place(const QString& id, QPointF spot, double radius);
    static Spot own_spot(const QString& key, int frame);
    static void stacks_begin();
    static void place_stack(QPoint cell, int side, int class_key, const Spot& point);
    static Spot stack_spot(QPoint cell, const QString& relation, int class_key);
    static Spot stack_mark(const engine::Dict& npc, QPointF glide, QPointF centre);
    static void set_gliding(const QSet<QString>& ids);
    static QSet<QPoint> live_cells(double clock);
    static Spot death_spot(const QString& key, const Row& old);
};
