#pragma once
// The current layer's layout as the snapshot sends it (`size`, `layout`, the region's
// edges): which cells exist and of what kind, which neighbours are joined by travel links,
// the layer's box, its border crossings and the border ghosts that stand for them outside
// the shape, and the path a move would take before the server answers.
//
// sync() runs once per snapshot and rebuilds each cache only when its key text changes;
// everything else is a read that the map drawer, the camera and the map clicks may call
// every frame.

#include "engine/var.h"
#include "map/hex_grid.h"

#include <QHash>
#include <QList>
#include <QPoint>
#include <QRectF>
#include <QSet>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class LayerLayout {
public:
    // Cell kinds. Open, nebula, ion and narrows can be entered; debris is a wall; missing is a
    // hole in the shape; the empty text is no entry (outside the shape).
    static const QString OPEN;
    static const QString NEBULA;
    static const QString ION;
    static const QString NARROWS;
    static const QString DEBRIS;
    static const QString MISSING;

    // A border crossing drawn outside the shape: the free cell and a copy of the region edge
    // it stands for, with `from` set to the edge cell.
    struct Ghost {
        QPoint cell;
        engine::Dict edge;
    };
    // One row of `border_links`: the crossing from a cell to another layer.
    struct BorderLink {
        QPoint cell;
        QString to;
        bool operator==(const BorderLink&) const = default;
    };
    // Cell to the set of cells it is linked to.
    using LinkMap = QHash<QPoint, QSet<QPoint>>;
    // Picks the ghost cells of a snapshot; the default follows the region's edges.
    using GhostCells = std::function<QList<Ghost>(const engine::Dict& snap, const HexGrid& hex,
                                                  const LayerLayout& layout)>;

    LayerLayout();

    // Reads a snapshot: its `size`, `layout`, `layer` and `region`.
    void sync(const engine::Dict& snap);
    // Replaces the ghost placement (the one-map view installs its own); rebuilds on next sync.
    void set_ghost_cells(GhostCells pick);

    // The layer's side: `size` (15 when absent), raised to the box's third value.
    int box_side() const { return side_; }
    // The layout's `tag` and `links_v`.
    const QString& tag() const { return tag_; }
    // The layout's box (x0, y0, x1, y1); empty when it has fewer than four values.
    const QList<int>& box() const { return box_; }
    bool in_box(QPoint cell) const;
    // Whether the layout lists a shape; without one the box is the layer.
    bool has_shape() const { return shape_count_ > 0; }
    // The layout's `cells` as sent (empty without a shape).
    const engine::Dict& cells() const { return cells_seen_; }
    // Number of entries in the shape.
    int shape_count() const { return shape_count_; }
    // The kind of a cell (see the constants); any cell, on the grid or not.
    const QString& cell_kind(QPoint cell) const;
    static bool enterable_kind(const QString& kind, int class_id);
    // True when any grid neighbour is outside the shape or a hole: the cell is on the rim.
    bool map_edge(QPoint cell) const;

    // The link map; nullptr when the layout has no link rule (every neighbour is linked).
    const LinkMap* link_map() const { return has_links_ ? &links_ : nullptr; }
    static bool linked(const LinkMap* links, QPoint a, QPoint b);
    bool linked(QPoint a, QPoint b) const { return linked(link_map(), a, b); }
    const QList<BorderLink>& border_links() const { return border_links_; }
    // Whether `border_links` is listed at all.
    bool has_border_links() const { return has_border_links_; }

    // Border ghosts, ghost cell first.
    const QList<Ghost>& border_ghosts() const { return ghosts_; }
    const Ghost* ghost_at(QPoint cell) const;
    // The ghost at a cell as the map draws it: its `from` cell is in the shape and, when the
    // layout lists border links, one of them leads from there to the ghost's layer.
    const Ghost* drawn_ghost_at(QPoint cell) const;
    // World rectangle of the shape, its neighbours and the ghosts, grown by 8.
    const QRectF& shape_rect() const { return shape_rect_; }

    // The path a move from start to goal would take for a hull class, first step to goal.
    QList<QPoint> preview_path(QPoint start, QPoint goal, int class_id) const;

    // The cache keys, exposed so that a caller can tell a rebuild from a kept cache.
    const QString& link_key() const { return link_key_; }
    const QString& ghost_key() const { return ghost_key_; }
    const QString& shape_key() const { return shape_key_; }

    // The geometry the layout measures with.
    const HexGrid& hex() const { return hex_; }

    // ---- snapshot helpers every map part uses ----
    // The first own ship row with `selected`, else the first row, else an empty row.
    static engine::Dict active_ship(const engine::Dict& snap);
    // The cell of the first two numbers of an array; fallback when it is not one.
    static QPoint cell_of(const engine::Var& value, QPoint fallback);
    // The station's cell: the snapshot's `haven`, (8, 8) when the key is missing, none when
    // it is empty or not a cell.
    static std::optional<QPoint> haven(const engine::Dict& snap);
    // The region's edge rows grouped by their cell (rows without `to` or a cell left out).
    static QHash<QPoint, QList<engine::Dict>> edge_cells(const engine::Dict& snap);
    // The layer is a pocket: not the region's own layer.
    static bool in_pocket(const engine::Dict& snap);
    // The ghost placement used unless another is set.
    static QList<Ghost> default_ghost_cells(const engine::Dict& snap, const HexGrid& hex, const LayerLayout& layout);

private:
    static int slot(QPoint c) { return (c.y() - 1) * HexGrid::BOX_MAX + (c.x() - 1); }
    void read_cells(const engine::Dict& cells);
    void read_links(const engine::Var& links);
    void rebuild_shape_rect();

    HexGrid hex_;
    GhostCells pick_ghosts_;
    int side_ = 15;
    QString tag_;
    QList<int> box_;
    int shape_count_ = 0;
    engine::Dict cells_seen_;
    // Kinds of the grid cells; kinds of cells off the grid are kept apart (rarely any).
    std::array<QString, HexGrid::BOX_MAX * HexGrid::BOX_MAX> kinds_;
    QHash<QPoint, QString> off_grid_;
    bool has_links_ = false;
    LinkMap links_;
    QList<BorderLink> border_links_;
    bool has_border_links_ = false;
    QList<Ghost> ghosts_;
    QRectF shape_rect_;
    QString link_key_;
    QString ghost_key_;
    QString shape_key_;
    bool ghosts_dirty_ = true;
};
