#pragma once
// The formation view: from zoom 2.0 the own ships of a cell stand in ranks of 4, 3, 2 and 1 on
// the west half of the cell, turned toward their lock targets. Planning is pure (slots, facing,
// sizes, target points, structure places and sites); the painter draws what plan() gives.

#include "engine/var.h"

#include <QHash>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <QVector>

#include <functional>
#include <limits>

class HexGrid;
class MoveTween;

class FightLayout {
public:
    static constexpr double REFERENCE_HEX_R = 36.0;
    static constexpr double FORMATION_ZOOM = 2.0;
    static constexpr int SLOT_BUDGET = 10;
    static constexpr int RANKS[4] = {4, 3, 2, 1};
    static constexpr double FORM_X = -0.5;
    static constexpr double PITCH = 30.0;
    static constexpr double RANK_PITCH = 0.8;
    static constexpr double TWO_RANK_ORIGIN = 0.25;
    static constexpr double HURT = 0.3;
    static constexpr double DOT = 0.07;
    static constexpr double SITE_PX = 24.0;
    static constexpr double SITE_MIN_PX = 12.0;
    static constexpr double SITE_GAP = 2.0;
    static constexpr double HEX_R = 46.0;
    static constexpr double FACE_INSET = 0.76;
    static constexpr double STRUCTURE_FAN = 0.42;
    static constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

    static bool active_at(double zoom);
    static double tier_scale(int n);
    static double spatial_scale(double hex_r = HEX_R);
    static double ship_px(int class_id, double scale);
    // Offsets from the cell centre, one per placed ship (at most 10).
    static QVector<QPointF> slots(int n, double hex_r);
    // The formation's centre relative to the cell centre.
    static QPointF form_at(double hex_r) { return {FORM_X * hex_r * FACE_INSET, 0.0}; }
    // Rows by class, smallest first; equal classes keep their order.
    static QVector<engine::Dict> order(const QVector<engine::Dict>& rows);
    // Rotation of a nose-up picture toward the target; the fallback when the target is not
    // finite or closer than half a pixel.
    static double facing(QPointF spot, QPointF target, double fallback);
    // The travel heading of a row: toward the first path step, 0 without one.
    static double heading(const HexGrid& grid, const engine::Dict& row);

    // Structures of the snapshot's `here` list: id -> fan centre in its cell.
    static QHash<QString, QPointF> structure_fan(const HexGrid& grid, const engine::Array& here);
    static bool structure_big(const engine::Dict& row);
    // Free radius around the cell centre inside a formation of these classes.
    static double formation_room(const QVector<int>& classes, double hex_r, const QVector<double>& scales = {});
    static double site_px(double today, const QVector<int>& classes, double hex_r, const QVector<double>& scales = {});
    // The own ships of one cell as the formation places them.
    static QVector<engine::Dict> cell_rows(const engine::Dict& snap, QPoint at);
    static double site_side(const engine::Dict& snap, double zoom, bool phone_faces, QPoint at, double today);

    // The screen y of the lowest hull of a cell's formation were the camera at `target` (a view
    // `view_h` high); minus infinity when the cell shows no formation.
    static double hull_foot(const engine::Dict& snap, const HexGrid& grid, double zoom, QPoint cell, QPointF target,
                            double view_h);

    // One placed ship of the plan.
    struct Ship {
        engine::Dict row;
        QString id;
        QPointF spot;
        double angle = 0.0;
        double size = 0.0;   // before the hull's display scale
        double drawn = 0.0;  // after it
        double scale = 1.0;
        bool lead = false;
        bool dot = false;
        double hull = 1.0;
        bool picked = false;
        bool shot = false;  // firing with a known aim
        QPointF aim{NaN, NaN};
    };
    struct Cell {
        QPoint cell;
        int count = 0;  // own ships in the cell, placed or not
        bool lit = false;
        int first = 0, placed = 0;  // range in Plan::ships
        bool badge = false;
        QPointF badge_at;
    };
    struct Plan {
        QVector<Cell> cells;
        QVector<Ship> ships;
        void clear() { cells.clear(); ships.clear(); }
    };
    // Where a row is drawn before its slot offset (the glide point).
    using BaseSpot = std::function<QPointF(const engine::Dict& row)>;
    // Plans the formation of every cell into `out` (reusing its storage).
    static void plan(const engine::Dict& snap, const HexGrid& grid, bool phone_faces, const BaseSpot& base,
                     const QHash<QString, QPointF>& targets, Plan& out);
    // Lock-target id -> drawn point. Contacts are asked through `contact_at` (glide point or
    // stack point); structures sit on their fan under "s:" + id.
    using ContactAt = std::function<QPointF(const engine::Dict& blip)>;
    static QHash<QString, QPointF> target_spots(const engine::Dict& snap, const HexGrid& grid, const ContactAt& contact_at);
};
