#pragma once
// The move glide: smooth motion of ships and contacts between the cells that snapshots report,
// paced by the snapshot rate, sliding travelling ships along their path and gliding ships in
// from the border when they change layer.

#include "engine/var.h"

#include <QHash>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <QVariantList>

#include <optional>

class HexGrid;

class MoveTween {
public:
    static constexpr double GAP_START = 0.1;
    static constexpr double GAP_MIN = 0.05;
    static constexpr double GAP_MAX = 0.25;
    static constexpr double GAP_PAUSE = 1.0;
    static constexpr double GAP_WEIGHT = 0.2;
    static constexpr double FORGET_S = 2.0;
    // A layer change is remembered this long.
    static constexpr double LEFT_S = 2.0 * GAP_MAX;
    // The cell a row without a usable one is drawn at.
    static constexpr QPoint FALLBACK_CELL{8, 8};

    // The hex geometry the glide needs from the map's grid.
    class Space {
    public:
        virtual ~Space() = default;
        virtual QPointF center(QPoint cell) const = 0;
        virtual int distance(QPoint a, QPoint b) const = 0;
    };
    // The map's hex grid as a Space.
    class GridSpace : public Space {
    public:
        explicit GridSpace(const HexGrid& grid) : grid_(grid) {}
        QPointF center(QPoint cell) const override;
        int distance(QPoint a, QPoint b) const override;

    private:
        const HexGrid& grid_;
    };

    struct Left {
        QString layer;
        QPoint cell;
    };

    double gap = GAP_START;

    void note_snapshot(double now);
    static double travel(const engine::Var& row, double server_now);
    QPointF spot(const Space& grid, const QString& id, const engine::Var& row, double now, double server_now,
                 bool still, std::optional<QPointF> enter = std::nullopt);
    QPointF spot(const HexGrid& grid, const QString& id, const engine::Var& row, double now, double server_now,
                 bool still, std::optional<QPointF> enter = std::nullopt);
    // The previous layer and cell of a row seen on another layer at most 0.5 s ago.
    std::optional<Left> left_layer(const QString& id, const QString& layer, double now) const;
    void clear();

    // A row's cell: a two-element array of whole numbers, else FALLBACK_CELL.
    static QPoint cell_of(const engine::Var& value);
    // How many rows are held (tests).
    int held() const { return int(_rows.size()); }

private:
    struct Held {
        QPoint cell;
        QString layer;
        QPointF drawn;
        QPointF from;
        double t0 = -1.0;
        double k = 0.0;
        double seen = 0.0;
    };
    double _last_snap = -1.0;
    QHash<QString, Held> _rows;
};
