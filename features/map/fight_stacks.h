#pragma once
// Contact stacks: the contacts resting in a cell, grouped by side and ship class. Zoomed in,
// each class stack of a side is one ship picture around the side's anchor on the east half of
// the cell; zoomed out, each side is one region mark with its total count, and a cell where
// own ships fight gets a highlight and a strength bar. Planning is pure; the pass record of a
// frame is reset in place so its storage is reused.

#include "engine/var.h"

#include <QHash>
#include <QPoint>
#include <QPointF>
#include <QSet>
#include <QString>
#include <QVector>

#include <array>

class FightStacks {
public:
    static constexpr int STACK_BUDGET = 6;
    static constexpr int GROUP_BUDGET = 5;
    static constexpr int UNKNOWN = -1;
    static constexpr double UNKNOWN_PX = 13.0;
    static constexpr double PHONE_CHIP_PX = 16.0;
    static constexpr double REGION_ROW = 0.28;
    static constexpr double LIT_FILL = 0.08;
    static constexpr double LIT_EDGE = 0.55;
    static constexpr double BAR_W = 0.8;
    static constexpr double BAR_H = 3.0;
    static constexpr double BAR_GAP = 3.0;
    static constexpr double ORDER_TOP = -21.0;
    static constexpr double CROWD_TOP = -30.5;
    static constexpr double CHIP_GAP = 2.0;
    static constexpr double FACE_INSET = 0.76;
    static constexpr double HEX_R = 46.0;

    struct Stack {
        int class_id = UNKNOWN;
        int count = 0;
        QString faction;
        int known = 0;
        double sum = 0.0;
        int waiting = 0;
        bool lock = false;
        QVector<int> members;
    };
    struct Group {
        bool present = false;
        bool kos = false;
        QVector<Stack> stacks;
        Stack& stack(int class_id);
    };
    using Sides = std::array<Group, 5>;
    struct CellGroups {
        QPoint cell;
        Sides sides;
    };
    struct Chip {
        QPointF at;
        QString text;
        QString rel;
        double scale = 1.0;
    };
    // One frame's stack pass. `on` is false in the older look (nothing is stacked).
    struct Pass {
        bool on = false;
        QString lock, track;
        bool has_track_row = false;
        engine::Dict track_row;
        bool zoomed = false;
        QSet<QString> gliding;
        QVector<Chip> chips;
        int used = 0;  // cells in use at the front of `cells`
        QVector<CellGroups> cells;
        QHash<QPoint, int> index;
        CellGroups& at(QPoint cell);
        const CellGroups* find(QPoint cell) const;
    };
    struct Mark {
        int side = 0;
        QString rel;
        QPointF at;
        double scale = 1.0;
        double px = 0.0;
        int class_id = UNKNOWN;
        QString faction;
        int count = 0;
        QVector<int> members;
        bool lock = false;
        double bearing = 0.0;
    };

    static QString side_name(int side);
    // Resets the pass in place for a new frame.
    static void start(Pass& pass, const QString& lock, const QString& track = QString(), bool zoomed = true);
    static bool take(Pass& pass, const engine::Dict& npc, QPoint cell, QPointF glide, QPointF centre);
    static double worth_of(const engine::Dict& npc);
    static void add_waiting(Pass& pass, const engine::Dict& snap);
    static QVector<Stack> fold(QVector<Stack> stacks);
    static QPointF anchor(int i, double hex_r);
    static double stack_scale(int sides, int most, bool zoomed);
    static QVector<QPointF> offsets(int n, double bearing, double scale);
    static QPointF region_spot(int i, int n, double hex_r, bool shared);
    static double mark_px(int class_id, double scale);
    static void plan(const Sides& groups, double hex_r, bool zoomed, bool shared, QVector<Mark>& out);
    // The own share of the strength bar: own worths (-1 unknown) against the hostile stacks.
    static double own_share(const QVector<double>& own, const QVector<Stack>& hostile);
    static bool is_fight(int own, bool firing, bool cued, const Sides& groups);
    static double chip_top(int own, double face);
    // Chip centres (offsets from the cell centre) for the marks with a count above 1.
    static QVector<QPointF> chip_spots(const QVector<Mark>& marks, int own, double face, double chip_scale,
                                       const QVector<double>& widths);
    // The point for the track bracket; not finite for none.
    static QPointF track_at(const Pass& pass, QPointF centre);
};
