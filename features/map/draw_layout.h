#pragma once
// The drawn shape of a layer: which cells are sector faces (filled or hollow), the travel
// links between them, the border ghosts standing for cells of the next region with their
// demarcation sides, and the cell kinds of the layout. Rebuilt only when its key changes.

#include "engine/var.h"

#include <QHash>
#include <QLineF>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSet>
#include <QString>
#include <QVector>

#include <array>
#include <optional>

class HexGrid;

class DrawLayout {
public:
    static constexpr double NODE_SCALE = 0.76;
    static constexpr double PHONE_FACE = 1.3;
    static constexpr double LINK_ALPHA = 0.7;

    enum State { NONE = 0, HOLLOW = 1, FILLED = 2 };

    // A border ghost: a free cell outside the shape standing for the crossing at `from`.
    struct Ghost {
        QPoint cell;
        QPoint from;
        engine::Dict edge;    // the region edge row, with `from`
        QLineF side;          // the shared side of `from` and the ghost cell
        std::optional<QLineF> link;  // the ghost link; none when the ghost is not drawn as a cell
    };

    // ---- cell helpers ----
    static QString key_of(QPoint cell) { return QStringLiteral("%1,%2").arg(cell.x()).arg(cell.y()); }
    // "x,y" to a cell; (-1, -1) for a text that is not two numbers.
    static QPoint cell_of_key(const QString& key);
    // The first two numbers of an array; the fallback for anything else.
    static QPoint cell_of(const engine::Var& value, QPoint fallback);
    static bool cell_array(const engine::Var& value);
    static int distance(QPoint a, QPoint b);
    // Grid neighbours in east, north-east, north-west, west, south-west, south-east order.
    static QVector<QPoint> neighbors(QPoint cell);
    // The six corners of a face of circumradius 46 x scale (x 1.3 with phone faces).
    static std::array<QPointF, 6> corners_inset(const HexGrid& grid, QPoint cell, double scale, bool phone_faces);
    // Centre to the rim of an inset face along a unit direction.
    static double rim_distance(QPointF dir, double inset, bool phone_faces);

    // A border ghost cell with the region edge it stands for (`from` set to the edge cell), as
    // the layer layout places them.
    using GhostCell = QPair<QPoint, engine::Dict>;

    // Reads the snapshot's layout; recomputes sectors, links and ghosts when the key changed.
    // Gives the sector key.
    QString sync(const engine::Dict& snap, const HexGrid& grid, bool phone_faces, const QList<GhostCell>& ghosts);
    // Forces the next sync to recompute.
    void clear_key() { key_.clear(); }

    // The layer's side: `size` (15), raised to the box's third value.
    static int box_side(const engine::Dict& snap);

    int side() const { return side_; }
    bool shaped() const { return !kinds_.isEmpty(); }
    // The layout kind: "open"/"missing" inside/outside the box without a shape, else the
    // shape's entry (empty outside it).
    QString kind(QPoint cell) const;
    // kind(), with an empty kind read as "open".
    QString drawn_kind(QPoint cell) const;
    bool debris(QPoint cell) const { return kind(cell) == QLatin1String("debris"); }
    State state(QPoint cell) const { return sectors_.value(cell, NONE); }
    bool sector(QPoint cell) const { return sectors_.contains(cell); }
    const QVector<QPoint>& sector_order() const { return order_; }
    const QHash<QPoint, State>& sectors() const { return sectors_; }
    const QVector<Ghost>& demarcations() const { return ghosts_; }
    // Whether a cell is a drawn ghost (a demarcation with a ghost face).
    bool ghost(QPoint cell) const;
    // Whether any grid neighbour lies outside the shape (empty or "missing").
    bool map_edge(QPoint cell) const;
    // Travel links as segments, each with whether both ends are filled.
    const QVector<QLineF>& link_segments() const { return segments_; }
    const QVector<bool>& link_full() const { return segment_full_; }
    // Region edge rows grouped by cell, in first-seen order; none inside a pocket layer.
    const QVector<QPair<QPoint, QVector<engine::Dict>>>& edge_cells() const { return edge_cells_; }
    // The shape's middle in world coordinates.
    QPointF middle() const { return middle_; }
    // The mapped cells (the snapshot's `mapped_here`) and whether any are.
    const QSet<QPoint>& mapped() const { return mapped_; }
    bool charting() const { return !mapped_.isEmpty(); }
    // Recomputations so far (tests).
    int builds() const { return builds_; }

private:
    void build(const engine::Dict& snap, const HexGrid& grid, bool phone_faces, const QList<GhostCell>& ghosts);
    std::optional<QLineF> link_ends(const HexGrid& grid, QPoint a, QPoint b, bool phone_faces) const;
    void build_ghosts(const engine::Dict& snap, const HexGrid& grid, bool phone_faces, const QList<GhostCell>& ghosts);

    QString key_;
    int side_ = 15;
    QHash<QPoint, QString> kinds_;
    QSet<QPoint> mapped_;
    QHash<QPoint, State> sectors_;
    QVector<QPoint> order_;
    QVector<Ghost> ghosts_;
    QSet<QPoint> ghost_cells_;
    QHash<QPoint, QSet<QPoint>> links_;
    bool has_links_ = false;
    QVector<QLineF> segments_;
    QVector<bool> segment_full_;
    QVector<QPair<QPoint, QVector<engine::Dict>>> edge_cells_;
    QPointF middle_;
    QRect box_;
    int builds_ = 0;
};
