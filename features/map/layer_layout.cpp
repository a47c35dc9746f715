/*
 * Turns each snapshot's layout into lookups by cell, and derives the border ghosts, the shape's
 * rectangle and move previews from them. sync() works in a fixed order: tag, box and side, then
 * kinds and links, then the ghosts, whose picker is handed this object and may read its box and
 * kinds, and last the rectangle, which takes in the ghosts. Reads go largely through cell_kind(),
 * which answers from an array for grid cells, from a hash for cells off the grid, and from the
 * side alone when no shape is listed. The static snapshot helpers keep no state, and the default
 * ghost picker is built on them.
 */
#include "map/layer_layout.h"

#include "engine/json.h"

#include <algorithm>
#include <cmath>
#include <limits>

using engine::Array;
using engine::Dict;
using engine::Var;

const QString LayerLayout::OPEN = QStringLiteral("open");
const QString LayerLayout::NEBULA = QStringLiteral("nebula");
const QString LayerLayout::ION = QStringLiteral("ion");
const QString LayerLayout::NARROWS = QStringLiteral("narrows");
const QString LayerLayout::DEBRIS = QStringLiteral("debris");
const QString LayerLayout::MISSING = QStringLiteral("missing");

namespace {

const QString EMPTY;
const QString K_SIZE = QStringLiteral("size");
const QString K_LAYOUT = QStringLiteral("layout");
const QString K_CELLS = QStringLiteral("cells");
const QString K_LINKS = QStringLiteral("links");
const QString K_LINKS_V = QStringLiteral("links_v");
const QString K_TAG = QStringLiteral("tag");
const QString K_BOX = QStringLiteral("box");
const QString K_BORDER_LINKS = QStringLiteral("border_links");
const QString K_REGION = QStringLiteral("region");
const QString K_EDGES = QStringLiteral("edges");
const QString K_LAYER = QStringLiteral("layer");
const QString K_SHIPS = QStringLiteral("ships");
const QString K_SELECTED = QStringLiteral("selected");
const QString K_CELL = QStringLiteral("cell");
const QString K_TO = QStringLiteral("to");
const QString K_TO_CELL = QStringLiteral("to_cell");
const QString K_FROM = QStringLiteral("from");

// A whole number from a JSON number, or nothing when it is not one or out of any sane range.
bool whole(const Var& v, int& out) {
    if (!v.is_number()) return false;
    const double d = v.to_float();
    // On failure `out` is left untouched, so a caller can load it with a default first. Fractions
    // round down: 3.9 gives 3 and -0.5 gives -1.
    if (!std::isfinite(d) || std::abs(d) > 1e6) return false;
    out = int(std::floor(d));
    return true;
}

QPointF unit(QPointF v) {
    const double len = std::hypot(v.x(), v.y());
    // A vector of almost no length becomes zero instead of being divided by its length.
    return len > 1e-9 ? v / len : QPointF();
}

}  // namespace

// Building the rectangle here gives shape_rect() the default 15 by 15 layer before the first
// sync().
LayerLayout::LayerLayout() : pick_ghosts_(&LayerLayout::default_ghost_cells) { rebuild_shape_rect(); }

void LayerLayout::set_ghost_cells(GhostCells pick) {
    pick_ghosts_ = pick ? std::move(pick) : GhostCells(&LayerLayout::default_ghost_cells);
    ghost_key_.clear();
    // The dirty flag makes the next sync() pick again even if the key text comes out the same;
    // until then the old ghosts stay.
    ghosts_dirty_ = true;
}

void LayerLayout::sync(const Dict& snap) {
    const Dict layout = snap.get_dict(K_LAYOUT);
    tag_ = layout.get_text(K_TAG);

    // Box and side.
    box_.clear();
    const Array box = layout.get_array(K_BOX);
    if (box.size() >= 4) {
        for (int i = 0; i < 4; ++i) {
            // An unreadable entry counts as 0 and still takes its place, so the later values keep
            // their positions.
            int v = 0;
            whole(box.at(i), v);
            box_.append(v);
        }
    }
    int side = 15;
    whole(snap.value(K_SIZE), side);
    if (!snap.value(K_SIZE).is_number()) side = 15;
    // The box's third value is its largest x: a size of 10 with a box reaching 12 gives a side of
    // 12.
    if (box_.size() >= 4) side = std::max(side, box_.at(2));
    side_ = std::clamp(side, 1, int(HexGrid::BOX_MAX));

    // Shape.
    const Dict cells = layout.get_dict(K_CELLS);
    if (!cells.same(cells_seen_) || cells.size() != shape_count_) read_cells(cells);

    // Links, keyed by tag, version and count.
    const Var& links = layout.value(K_LINKS);
    // No array means no link rule, so neighbours count as joined. An empty array is a rule with no
    // entries and joins no two different cells.
    if (!links.is_array()) {
        has_links_ = false;
        links_.clear();
        link_key_.clear();
    } else {
        const QString key = tag_ + u':' + layout.get_text(K_LINKS_V) + u':' + QString::number(links.size());
        if (!has_links_ || key != link_key_) {
            read_links(links);
            link_key_ = key;
        }
    }

    // Border links: small, read each snapshot.
    border_links_.clear();
    const Var& rows = layout.value(K_BORDER_LINKS);
    // An empty list still counts as listed, and drawn_ghost_at() then draws no ghost.
    has_border_links_ = rows.is_array();
    for (const Var& row : rows.to_array()) {
        const Array r = row.to_array();
        int x = 0, y = 0;
        if (r.size() < 3 || !whole(r.at(0), x) || !whole(r.at(1), y) || !r.at(2).is_text()) continue;
        border_links_.append(BorderLink{QPoint(x, y), r.at(2).to_text()});
    }

    // Ghosts, keyed by tag, shape size, the region's edges and the pocket flag.
    const Var& edges = snap.get_dict(K_REGION).value(K_EDGES);
    // The edges enter the key as JSON text, so they are compared by content and not by identity.
    const QString gkey = tag_ + u':' + QString::number(shape_count_) + u':' +
                         (edges.is_null() ? QString() : engine::json::write_text(edges)) + u':' +
                         (in_pocket(snap) ? u'1' : u'0');
    bool ghosts_new = false;
    if (ghosts_dirty_ || gkey != ghost_key_) {
        ghosts_ = pick_ghosts_(snap, hex_, *this);
        ghost_key_ = gkey;
        ghosts_dirty_ = false;
        ghosts_new = true;
    }

    // Shape rectangle, keyed by tag and shape size (and remade with the ghosts).
    const QString skey = tag_ + u':' + QString::number(shape_count_) + u':' + QString::number(side_);
    // The side is part of the key because a layout without a shape takes its extent from it. A
    // rectangle without width is tried again on each sync.
    if (ghosts_new || skey != shape_key_ || shape_rect_.width() <= 0) {
        shape_key_ = skey;
        rebuild_shape_rect();
    }
}

void LayerLayout::read_cells(const Dict& cells) {
    cells_seen_ = cells;
    // This counts the entries as sent, including those skipped below for a malformed key, so
    // has_shape() can be true with no readable cell.
    shape_count_ = int(cells.size());
    // The array outlives a layout change; without this, cells of the former shape would remain. An
    // empty kind means outside the shape.
    for (QString& k : kinds_) k.clear();
    off_grid_.clear();
    for (const auto& [key, value] : cells) {
        const qsizetype comma = key.indexOf(u',');
        if (comma < 0) continue;
        bool okx = false, oky = false;
        const int x = key.left(comma).trimmed().toInt(&okx);
        const int y = key.mid(comma + 1).trimmed().toInt(&oky);
        if (!okx || !oky) continue;
        const QString kind = value.to_text();
        // slot() fits grid cells alone: (1, 1) gives 0, but (0, 1) would give -1, hence the
        // separate hash.
        if (HexGrid::on_grid({x, y}))
            kinds_[slot({x, y})] = kind;
        else
            off_grid_.insert(QPoint(x, y), kind);
    }
}

void LayerLayout::read_links(const Var& links) {
    has_links_ = true;
    links_.clear();
    const Array& flat = links.array();
    // Four numbers make one link, ax, ay, bx, by, and an incomplete tail is ignored: ten numbers
    // give two links. A bad number drops its own group and the reading stays in step.
    for (qsizetype i = 0; i + 4 <= flat.size(); i += 4) {
        int ax = 0, ay = 0, bx = 0, by = 0;
        if (!whole(flat.at(i), ax) || !whole(flat.at(i + 1), ay) || !whole(flat.at(i + 2), bx) ||
            !whole(flat.at(i + 3), by))
            continue;
        // Stored in both directions, so linked() gives the same answer whichever cell comes first.
        links_[QPoint(ax, ay)].insert(QPoint(bx, by));
        links_[QPoint(bx, by)].insert(QPoint(ax, ay));
    }
}

void LayerLayout::rebuild_shape_rect() {
    QList<QPoint> cells;
    QSet<QPoint> seen;
    auto add = [&](QPoint c) {
        if (!seen.contains(c)) {
            seen.insert(c);
            cells.append(c);
        }
    };
    auto take = [&](QPoint c) {
        const QString& kind = cell_kind(c);
        if (kind.isEmpty() || kind == MISSING) return;
        add(c);
        for (const QPoint& n : HexGrid::neighbors(c)) add(n);
    };
    if (has_shape()) {
        // The reverse of slot(): index 0 is (1, 1) and index BOX_MAX is (1, 2).
        for (int i = 0; i < int(kinds_.size()); ++i) take(QPoint(i % HexGrid::BOX_MAX + 1, i / HexGrid::BOX_MAX + 1));
        for (auto it = off_grid_.begin(); it != off_grid_.end(); ++it) take(it.key());
    } else {
        for (int y = 1; y <= side_; ++y)
            for (int x = 1; x <= side_; ++x) take({x, y});
    }
    // Default ghosts are neighbours of shape cells and so already counted, but a replaced picker
    // may put them further out.
    for (const Ghost& g : ghosts_) add(g.cell);
    shape_rect_ = hex_.bounds_of(cells);
}

bool LayerLayout::in_box(QPoint cell) const {
    if (box_.size() < 4) return false;
    // Both corners belong to the box.
    return cell.x() >= box_[0] && cell.x() <= box_[2] && cell.y() >= box_[1] && cell.y() <= box_[3];
}

const QString& LayerLayout::cell_kind(QPoint cell) const {
    // Without a shape, cells beyond the side are MISSING and not empty; the default ghost
    // placement depends on that difference. The returned reference may point into the cached
    // kinds, so do not hold it across a sync().
    if (!has_shape()) {
        const bool inside = cell.x() >= 1 && cell.x() <= side_ && cell.y() >= 1 && cell.y() <= side_;
        return inside ? OPEN : MISSING;
    }
    if (HexGrid::on_grid(cell)) return kinds_[slot(cell)];
    const auto it = off_grid_.constFind(cell);
    return it == off_grid_.constEnd() ? EMPTY : it.value();
}

bool LayerLayout::enterable_kind(const QString& kind, int class_id) {
    if (kind == OPEN || kind == NEBULA || kind == ION) return true;
    // Class ids up to 2 pass the narrows: 2 + 1 is 3 and fits, 3 + 1 is 4 and does not.
    if (kind == NARROWS) return class_id + 1 <= 3;
    return false;
}

bool LayerLayout::map_edge(QPoint cell) const {
    for (const QPoint& n : HexGrid::neighbors(cell)) {
        const QString& kind = cell_kind(n);
        if (kind.isEmpty() || kind == MISSING) return true;
    }
    return false;
}

bool LayerLayout::linked(const LinkMap* links, QPoint a, QPoint b) {
    // Adjacency is not checked here: without a link map, two distant cells also count as linked.
    if (!links || a == b) return true;
    const auto it = links->constFind(a);
    return it != links->constEnd() && it.value().contains(b);
}

const LayerLayout::Ghost* LayerLayout::ghost_at(QPoint cell) const {
    // The pointer handed out leads into ghosts_ and lasts only until a sync() picks the ghosts
    // anew.
    for (const Ghost& g : ghosts_)
        if (g.cell == cell) return &g;
    return nullptr;
}

const LayerLayout::Ghost* LayerLayout::drawn_ghost_at(QPoint cell) const {
    const Ghost* g = ghost_at(cell);
    if (!g) return nullptr;
    const QPoint from = cell_of(g->edge.value(K_FROM), QPoint(-1, -1));
    const QString& kind = cell_kind(from);
    if (kind.isEmpty() || kind == MISSING) return nullptr;
    if (!has_border_links_) return g;
    const QString to = g->edge.get_text(K_TO);
    for (const BorderLink& link : border_links_)
        if (link.cell == from && link.to == to) return g;
    return nullptr;
}

QList<QPoint> LayerLayout::preview_path(QPoint start, QPoint goal, int class_id) const {
    if (start == goal) return {};
    if (!has_shape()) return HexGrid::shortest_path(start, goal);
    const LinkMap* links = link_map();
    const QString& goal_kind = cell_kind(goal);
    // A goal the hull cannot enter skips the search and goes straight to the line below. The
    // start's kind is not tested, so a ship can be led out of a cell it could not enter.
    if (!goal_kind.isEmpty() && enterable_kind(goal_kind, class_id) && HexGrid::on_grid(start) &&
        HexGrid::on_grid(goal)) {
        // Each step must enter a permitted kind and follow a link. The kind is read by slot
        // without a grid check, which presumes that the search offers grid cells only.
        const QList<QPoint> path = HexGrid::shortest_path(start, goal, [&](QPoint here, QPoint n) {
            return enterable_kind(kinds_[slot(n)], class_id) && linked(links, here, n);
        });
        if (!path.isEmpty()) return path;
    }
    // No way through: the straight line, cut before the first blocked step.
    QList<QPoint> out;
    QPoint prev = start;
    for (const QPoint& c : HexGrid::line(start, goal)) {
        const QString& kind = cell_kind(c);
        // Cells outside the shape do not stop the line, and a link is required only between two
        // cells that both have a kind. Open, open, debris yields the first two; a blocked first
        // step yields an empty path.
        if (!kind.isEmpty()) {
            if (!enterable_kind(kind, class_id)) break;
            if (!cell_kind(prev).isEmpty() && !linked(links, prev, c)) break;
        }
        out.append(c);
        prev = c;
    }
    return out;
}

// ---------------------------------------------------------------- snapshot helpers

Dict LayerLayout::active_ship(const Dict& snap) {
    const Array ships = snap.get_array(K_SHIPS);
    for (const Var& row : ships)
        if (row.is_dict() && row.dict().get_bool(K_SELECTED)) return row.dict();
    for (const Var& row : ships)
        if (row.is_dict()) return row.dict();
    return {};
}

QPoint LayerLayout::cell_of(const Var& value, QPoint fallback) {
    if (!value.is_array()) return fallback;
    const Array& a = value.array();
    int x = 0, y = 0;
    if (a.size() < 2 || !whole(a.at(0), x) || !whole(a.at(1), y)) return fallback;
    return {x, y};
}

std::optional<QPoint> LayerLayout::haven(const Dict& snap) {
    static const QString K_HAVEN = QStringLiteral("haven");
    if (!snap.contains(K_HAVEN)) return QPoint(8, 8);
    const QPoint cell = cell_of(snap.value(K_HAVEN), QPoint(-1, -1));
    // (-1, -1) doubles as the mark for unreadable, so a haven sent with those numbers also gives
    // none.
    if (cell == QPoint(-1, -1)) return std::nullopt;
    return cell;
}

bool LayerLayout::in_pocket(const Dict& snap) {
    const QString own = snap.get_dict(K_REGION).get_text(K_LAYER);
    // A region that names no layer is not taken for a pocket.
    return !own.isEmpty() && own != snap.get_text(K_LAYER);
}

QHash<QPoint, QList<Dict>> LayerLayout::edge_cells(const Dict& snap) {
    QHash<QPoint, QList<Dict>> out;
    // In a pocket the region's edges are ignored, which also leaves the default placement without
    // ghosts.
    if (in_pocket(snap)) return out;
    for (const Var& row : snap.get_dict(K_REGION).get_array(K_EDGES)) {
        if (!row.is_dict()) continue;
        const Dict& edge = row.dict();
        if (edge.get_text(K_TO).isEmpty()) continue;
        const QPoint cell = cell_of(edge.value(K_CELL), QPoint(-1, -1));
        if (!HexGrid::on_grid(cell)) continue;
        out[cell].append(edge);
    }
    return out;
}

QList<LayerLayout::Ghost> LayerLayout::default_ghost_cells(const Dict& snap, const HexGrid& hex,
                                                           const LayerLayout& layout) {
    QList<Ghost> out;
    const auto groups = edge_cells(snap);
    if (groups.isEmpty()) return out;
    // The shape's middle: the mean centre of its enterable or wall cells.
    QPointF middle;
    int count = 0;
    for (int y = 1; y <= HexGrid::BOX_MAX; ++y) {
        for (int x = 1; x <= HexGrid::BOX_MAX; ++x) {
            const QString& kind = layout.cell_kind({x, y});
            if (kind.isEmpty() || kind == MISSING) continue;
            middle += hex.center({x, y});
            ++count;
        }
    }
    if (count > 0) middle /= count;
    QSet<QPoint> taken;
    auto free_cell = [&](QPoint c) {
        // With a shape, a ghost may stand only where there is no entry, never in a hole. Without
        // one, the cells beyond the side read as MISSING, so that kind is accepted too.
        if (!HexGrid::on_grid(c) || taken.contains(c) || layout.in_box(c)) return false;
        const QString& kind = layout.cell_kind(c);
        return kind.isEmpty() || (!layout.has_shape() && kind == MISSING);
    };
    // Edge cells in grid order, so the placement does not depend on hashing.
    QList<QPoint> cells = groups.keys();
    std::sort(cells.begin(), cells.end(),
              [](QPoint a, QPoint b) { return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x(); });
    for (const QPoint& cell : cells) {
        const QString& own = layout.cell_kind(cell);
        if (own.isEmpty() || own == MISSING) continue;
        const QList<Dict>& edges = groups.value(cell);
        for (const Dict& edge : edges) {
            const QPoint far = cell_of(edge.value(K_TO_CELL), QPoint(-1, -1));
            if (far == QPoint(-1, -1)) continue;
            QPoint best(-1, -1);
            double best_score = -std::numeric_limits<double>::max();
            // Points from the arrival cell towards this one: leaving an eastern cell for a western
            // one points further east, out of the shape.
            const QPointF away = unit(hex.center(cell) - hex.center(far));
            for (const QPoint& n : HexGrid::neighbors(cell)) {
                if (!free_cell(n)) continue;
                double score = 0.0;
                if (edges.size() == 1) {
                    const QPointF d = hex.center(n) - middle;
                    // A lone crossing takes the free neighbour nearest the middle: distances 3 and
                    // 5 score -9 and -25, so the first wins.
                    score = -(d.x() * d.x() + d.y() * d.y());
                } else {
                    const QPointF step = unit(hex.center(n) - hex.center(cell));
                    // Several crossings on one cell are spread by direction: the score is near 1
                    // for a neighbour straight along `away` and near -1 for the opposite one.
                    score = step.x() * away.x() + step.y() * away.y();
                }
                // On a tie the earlier neighbour stays, so the result is repeatable.
                if (score > best_score) {
                    best_score = score;
                    best = n;
                }
            }
            // With every neighbour occupied or inside the shape or box, this edge gets no ghost.
            if (best == QPoint(-1, -1)) continue;
            // Reserves the cell, so that a later edge cannot put its ghost on the same one.
            taken.insert(best);
            Dict copy = edge;
            copy.insert(K_FROM, Var(Array{Var(cell.x()), Var(cell.y())}));
            out.append(Ghost{best, copy});
        }
    }
    return out;
}
