#pragma once
// Weapon beams of the formation view: from each firing own ship's muzzles to its lock target,
// and from the nearest gun of each firing structure to its target. A beam is steady (fast
// weapons, or motion off), a faint trace (cycle unknown) or a bolt that runs once per cycle.
// Structures remember when they took their present target so a new target shows one bolt.

#include "engine/var.h"

#include <QColor>
#include <QHash>
#include <QLineF>
#include <QPointF>
#include <QString>
#include <QVector>

#include <limits>

class QPainter;

class FightFire {
public:
    static constexpr double NOSE_X = 0.5, NOSE_Y = 0.04;
    static constexpr double TRACE_A = 0.22;
    static constexpr double CALM_A = 0.7;
    static constexpr double TRACE_W = 0.5;
    static constexpr double CALM_W = 0.9;
    static constexpr double BOLT_W = 1.1;
    static constexpr double CORE_W = 0.5;
    static constexpr double BOLT_S = 0.22;
    static constexpr double BOLT_SHARE = 0.35;
    static constexpr double BOLT_LEN = 0.3;
    static constexpr double FLASH_S = 0.14;
    static constexpr double MAX_HZ = 3.0;
    static constexpr double ART_SHARE = 0.84;
    enum Mode { STEADY, TRACE, BOLT };
    static constexpr double INF = std::numeric_limits<double>::infinity();

    // A firing own ship: its row, point, hull angle, size before the display scale, aim point.
    struct Shot {
        engine::Dict row;
        QPointF spot;
        double angle = 0.0;
        double size = 0.0;
        QPointF aim;
    };
    // A structure beam: its row, gun point, aim point.
    struct Beam {
        engine::Dict row;
        QPointF gun;
        QPointF aim;
    };

    static QColor hue_of(const engine::Dict& row);
    static double hull_inner(const QString& faction, int class_id, const QString& line);
    // Muzzle points of a shot (the nose when the hull has none).
    static QVector<QPointF> muzzle_points(const Shot& shot);
    static double cycle_of(const engine::Dict& row);
    // Seconds since the last shot, -1 when unknown.
    static double since_shot(const engine::Dict& row, double server_now);
    static bool steady(double cycle) { return cycle <= 0.0 || 1.0 / cycle >= MAX_HZ; }
    static Mode mode(const engine::Dict& row, bool calm, double server_now);
    // How long a ship's bolt takes along the beam.
    static double travel(double cycle) { return std::min(BOLT_S, cycle * BOLT_SHARE); }
    static void paint(QPainter& p, const QVector<Shot>& shots, bool calm, double server_now);

    // The structure cue store: id -> (target, clock the target was first seen).
    static void note_structures(const engine::Var& view, double now);
    static void note_into(QHash<QString, QPair<QString, double>>& store, const engine::Var& view, double now);
    static double cue_since(const engine::Dict& row, double now);
    static QHash<QString, QPair<QString, double>>& store();
    // Targets of firing structures, each with an aim not yet found (infinite).
    static QHash<QString, QPointF> structure_aims(const engine::Var& view);
    static void note_spot(QHash<QString, QPointF>& aims, const QString& id, QPointF spot);
    // Places: structure id -> (centre, site side).
    static QVector<Beam> structure_beams(const engine::Array& rows, const QHash<QString, QPair<QPointF, double>>& places,
                                         const QHash<QString, QPointF>& aims);
    static QPointF gun_from(const engine::Dict& row, QPointF centre, double side, QPointF aim);
    static QColor structure_hue(const engine::Dict& row);
    static Mode structure_mode(const engine::Dict& row, double now, bool calm);
    static void paint_structures(QPainter& p, const QVector<Beam>& beams, double now, bool calm);

    // The lines of a frame's beams, gathered by pen so each pen strokes once.
    struct Batch {
        QHash<QRgb, QVector<QLineF>> steady, trace, bolt;
        QVector<QLineF> core;
        struct Flash {
            QPointF at;
            double r;
            QColor colour;
        };
        QVector<Flash> flashes;
        void clear();
    };
    // One beam in a mode: `since` the time since the shot, `travel` the bolt's time.
    static void beam(Batch& b, QPointF from, QPointF to, const QColor& hue, Mode mode, double since, double travel);
    static void flush(QPainter& p, Batch& b);
    static QVector<QPointF> pairs(const engine::Var& list);
};
