/*
 * Turns a snapshot into the faces, links and border ghosts that drawing code reads back through
 * the getters. sync() boils its inputs down to one text key and calls build() when that text
 * differs from the stored one. build() fills the kinds first, then the sectors in row order, then
 * the link segments, and ends with build_ghosts(); each stage reads members filled by the one
 * before, so the order matters. The static helpers convert cells and measure faces without
 * touching this state.
 */
#include "map/draw_layout.h"

#include "map/hex_grid.h"

#include <QCryptographicHash>
#include <QStringList>

#include <algorithm>
#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Cube steps to the six neighbours, each summing to zero so that the result is still a valid cube
// cell. The row order gives neighbors() its documented direction order.
constexpr std::array<std::array<int, 3>, 6> DIRS{{{1, 0, -1}, {1, -1, 0}, {0, -1, 1}, {-1, 0, 1}, {-1, 1, 0}, {0, 1, -1}}};

// Ids may arrive as text or as numbers; both become text so they can be compared, and anything
// else counts as no id.
QString text_of(const Var& v) { return v.is_text() ? v.text() : (v.is_number() ? v.to_text() : QString()); }

}  // namespace

// The second part is all that follows the first comma, so "3,4" gives (3, 4) while "3,4,5" fails
// on "4,5" and gives (-1, -1). A comma in first place leaves no x and is refused too.
QPoint DrawLayout::cell_of_key(const QString& key) {
    const int comma = key.indexOf(u',');
    if (comma <= 0) return {-1, -1};
    bool ok_x = false, ok_y = false;
    const int x = QStringView(key).left(comma).toInt(&ok_x);
    const int y = QStringView(key).mid(comma + 1).toInt(&ok_y);
    return ok_x && ok_y ? QPoint(x, y) : QPoint(-1, -1);
}

bool DrawLayout::cell_array(const Var& value) {
    if (!value.is_array()) return false;
    const Array& a = value.array();
    return a.size() >= 2 && a.at(0).is_number() && a.at(1).is_number();
}

QPoint DrawLayout::cell_of(const Var& value, QPoint fallback) {
    if (!cell_array(value)) return fallback;
    const Array& a = value.array();
    return {int(a.at(0).to_int(0)), int(a.at(1).to_int(0))};
}

// A hex step changes two of the three cube coordinates by one, so the summed differences count
// each step twice. Differences of 2, -1 and -1 sum to 4, which is 2 steps.
int DrawLayout::distance(QPoint a, QPoint b) {
    const HexGrid::Cube ca = HexGrid::cube_of(a), cb = HexGrid::cube_of(b);
    return (std::abs(ca.q - cb.q) + std::abs(ca.r - cb.r) + std::abs(ca.s - cb.s)) / 2;
}

// Neighbours off the grid are left out, so a border cell gives fewer than six and an index into
// the result is not a direction.
QVector<QPoint> DrawLayout::neighbors(QPoint cell) {
    QVector<QPoint> out;
    out.reserve(6);
    const HexGrid::Cube c = HexGrid::cube_of(cell);
    for (const auto& d : DIRS) {
        const QPoint n = HexGrid::cell_of_cube({c.q + d[0], c.r + d[1], c.s + d[2]});
        if (HexGrid::on_grid(n)) out.append(n);
    }
    return out;
}

std::array<QPointF, 6> DrawLayout::corners_inset(const HexGrid& grid, QPoint cell, double scale, bool phone_faces) {
    std::array<QPointF, 6> out;
    const QPointF c = grid.center(cell);
    const double r = HexGrid::HEX_R * scale * (phone_faces ? PHONE_FACE : 1.0);
    for (int i = 0; i < 6; ++i) {
        // The half step puts the first corner at 30 degrees and the rest 60 degrees apart, so the
        // face has a corner straight above and below its centre and upright sides left and right.
        const double a = 2.0 * M_PI * (0.5 + i) / 6.0;
        out[size_t(i)] = c + QPointF(std::cos(a), std::sin(a)) * r;
    }
    return out;
}

// Finds the side the direction leaves through as the side normal with the largest dot product,
// then divides the centre-to-side distance by it. With a circumradius of 46 and an inset of 0.76,
// direction (1, 0) gives about 30.3, and a direction at 30 degrees, towards a corner, gives the
// full 35.0.
double DrawLayout::rim_distance(QPointF dir, double inset, bool phone_faces) {
    double support = 0.0;
    for (int i = 0; i < 6; ++i) {
        const double a = M_PI / 3.0 * i;
        support = std::max(support, dir.x() * std::cos(a) + dir.y() * std::sin(a));
    }
    // A unit direction always has a support of at least 0.866; the floor only prevents a division
    // by zero for a zero vector.
    return HexGrid::HEX_R * (std::sqrt(3.0) / 2.0) * inset * (phone_faces ? PHONE_FACE : 1.0) / std::max(support, 0.001);
}

// The box can only enlarge the side: size 15 with a third box value of 12 stays 15. The clamp
// keeps the result between 1 and BOX_MAX whatever the snapshot holds.
int DrawLayout::box_side(const Dict& snap) {
    qint64 side = snap.get_int(QStringLiteral("size"), 15);
    const Array box = snap.get_dict(QStringLiteral("layout")).get_array(QStringLiteral("box"));
    if (box.size() >= 4) side = std::max(side, box.at(2).to_int(0));
    return int(std::clamp<qint64>(side, 1, HexGrid::BOX_MAX));
}

QString DrawLayout::kind(QPoint cell) const {
    if (kinds_.isEmpty()) {
        const bool in = cell.x() >= 1 && cell.y() >= 1 && cell.x() <= side_ && cell.y() <= side_;
        return in ? QStringLiteral("open") : QStringLiteral("missing");
    }
    return kinds_.value(cell);
}

QString DrawLayout::drawn_kind(QPoint cell) const {
    const QString k = kind(cell);
    return k.isEmpty() ? QStringLiteral("open") : k;
}

bool DrawLayout::ghost(QPoint cell) const { return ghost_cells_.contains(cell); }

// Cells off the grid are not among the neighbours, so they do not by themselves make a cell an
// edge.
bool DrawLayout::map_edge(QPoint cell) const {
    for (const QPoint n : neighbors(cell)) {
        const QString k = kind(n);
        if (k.isEmpty() || k == QLatin1String("missing")) return true;
    }
    return false;
}

// The key is built from counts, version texts and hashes rather than from the full data, so a call
// without a change stays cheap. A change that leaves every part of the key as it was does not
// cause a rebuild. Anything new that build() reads needs a part here, or the old shape stays.
QString DrawLayout::sync(const Dict& snap, const HexGrid& grid, bool phone_faces, const QList<GhostCell>& ghosts) {
    const Dict layout = snap.get_dict(QStringLiteral("layout"));
    const Dict cells = layout.get_dict(QStringLiteral("cells"));
    const Array mapped = snap.get_array(QStringLiteral("mapped_here"));
    const Var links = layout.value(QStringLiteral("links"));
    const Var border = layout.value(QStringLiteral("border_links"));
    const Dict region = snap.get_dict(QStringLiteral("region"));
    const Var edges = region.value(QStringLiteral("edges"));
    // Anchors outside the shape change the sector set (a layer without a shape has none):
    // the set of their cells, whatever the order or count of the rows that name them.
    QVector<QPoint> off_cells;
    // These rows and their conditions mirror the anchors in build(); a row counted there but not
    // here could add a face without changing the key.
    auto anchor = [&](const Var& cell) {
        if (cells.empty() || !cell_array(cell)) return;
        const QPoint c = cell_of(cell, {});
        if (!cells.contains(key_of(c))) off_cells << c;
    };
    for (const Var& b : snap.get_array(QStringLiteral("blips"))) anchor(b.is_dict() ? b.get(QStringLiteral("cell")) : Var());
    const QString layer = snap.get_text(QStringLiteral("layer"), QStringLiteral("tier-1"));
    for (const Var& w : snap.get_array(QStringLiteral("wrecks")))
        if (w.is_dict() && w.get_text(QStringLiteral("layer")) == layer) anchor(w.get(QStringLiteral("cell")));
    for (const Var& n : snap.get_array(QStringLiteral("nodes")))
        if (n.is_dict() && n.get_float(QStringLiteral("units")) > 0) anchor(n.get(QStringLiteral("cell")));
    for (const Var& h : snap.get_array(QStringLiteral("wormholes"))) anchor(h.is_dict() ? h.get(QStringLiteral("cell")) : Var());
    anchor(snap.value(QStringLiteral("haven")));
    // Sorting brings equal cells together, which std::unique needs. Rows naming (5,4), (3,4) and
    // (5,4) again give "3,4;5,4" in any order.
    std::sort(off_cells.begin(), off_cells.end(), [](QPoint a, QPoint b) { return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x(); });
    off_cells.erase(std::unique(off_cells.begin(), off_cells.end()), off_cells.end());
    QStringList off;
    off.reserve(off_cells.size());
    for (const QPoint c : off_cells) off << key_of(c);
    // No list gives -1 and an empty list 0, because build_ghosts() treats them differently:
    // without a list every ghost gets a link, with an empty one none does.
    QString border_key = QString::number(border.is_array() ? border.array().size() : -1);
    QStringList ghost_cells;
    for (const GhostCell& g : ghosts) ghost_cells << key_of(g.first);
    // Without a links version a changed list of the same length would go unnoticed, so its content
    // is hashed into the key.
    if (!layout.contains(QStringLiteral("links_v")) && border.is_array())
        border_key += QStringLiteral(":") + QString::number(qHash(border.to_text()));
    // The separators keep the key from ever being empty, so the first sync and one after
    // clear_key() always build.
    const QString key = QStringList{layout.get_text(QStringLiteral("tag")),
                                    QString::number(cells.size()),
                                    QString::number(mapped.size()),
                                    QString::number(box_side(snap)),
                                    off.join(u';'),
                                    layout.get_text(QStringLiteral("links_v")),
                                    QString::number(links.is_array() ? links.array().size() : -1),
                                    border_key,
                                    text_of(region.value(QStringLiteral("id"))),
                                    QString::number(edges.is_array() ? edges.array().size() : 0),
                                    edges.is_array() ? QString::number(qHash(edges.to_text())) : QString(),
                                    layer,
                                    ghost_cells.join(u';'),
                                    phone_faces ? QStringLiteral("p") : QStringLiteral("d")}
                            .join(u'|');
    if (key == key_) return key_;
    key_ = key;
    build(snap, grid, phone_faces, ghosts);
    return key_;
}

void DrawLayout::build(const Dict& snap, const HexGrid& grid, bool phone_faces, const QList<GhostCell>& ghosts) {
    ++builds_;
    const Dict layout = snap.get_dict(QStringLiteral("layout"));
    const Dict cells = layout.get_dict(QStringLiteral("cells"));
    side_ = box_side(snap);
    kinds_.clear();
    for (const QString& k : cells.keys()) {
        const QPoint c = cell_of_key(k);
        // Drops keys that cell_of_key() could not read, which come back as (-1, -1).
        if (c.x() >= 0) kinds_.insert(c, cells.value(k).to_text());
    }
    const Array box = layout.get_array(QStringLiteral("box"));
    box_ = box.size() >= 4 ? QRect(QPoint(int(box.at(0).to_int(0)), int(box.at(1).to_int(0))),
                                   QPoint(int(box.at(2).to_int(0)), int(box.at(3).to_int(0))))
                           : QRect();
    mapped_.clear();
    for (const Var& m : snap.get_array(QStringLiteral("mapped_here"))) mapped_.insert(cell_of_key(m.to_text()));
    sectors_.clear();
    order_.clear();
    // The first state given to a cell stays, so an anchor added later cannot turn a filled face
    // hollow. sectors_ and order_ grow together and hold the same cells.
    auto add = [&](QPoint c, State s) {
        if (sectors_.contains(c)) return;
        sectors_.insert(c, s);
        order_.append(c);
    };
    // Without a shape the whole square is filled, 225 cells for a side of 15, and neither anchors
    // nor mapped cells play a part.
    if (kinds_.isEmpty()) {
        for (int y = 1; y <= side_; ++y)
            for (int x = 1; x <= side_; ++x) add({x, y}, FILLED);
    } else {
        // Layout cells in row order, so drawing and links do not depend on the text order.
        QVector<QPoint> shape = kinds_.keys().toVector();
        std::sort(shape.begin(), shape.end(), [](QPoint a, QPoint b) { return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x(); });
        for (const QPoint c : shape) {
            const QString k = kinds_.value(c);
            if (k.isEmpty() || k == QLatin1String("missing") || !HexGrid::on_grid(c)) continue;
            // An empty mapped set means that charting is not in use and the whole shape is filled;
            // with one mapped cell out of three, the other two are hollow.
            add(c, mapped_.isEmpty() || mapped_.contains(c) ? FILLED : HOLLOW);
        }
        const QString layer = snap.get_text(QStringLiteral("layer"), QStringLiteral("tier-1"));
        auto anchor = [&](const Var& cell) {
            if (!cell_array(cell)) return;
            const QPoint c = cell_of(cell, {});
            // A cell absent from the shape has an empty kind and may be added; one listed as
            // "missing" stays out even with an anchor on it.
            if (HexGrid::on_grid(c) && kind(c) != QLatin1String("missing")) add(c, HOLLOW);
        };
        for (const Var& b : snap.get_array(QStringLiteral("blips"))) anchor(b.is_dict() ? b.get(QStringLiteral("cell")) : Var());
        for (const Var& w : snap.get_array(QStringLiteral("wrecks")))
            if (w.is_dict() && w.get_text(QStringLiteral("layer")) == layer) anchor(w.get(QStringLiteral("cell")));
        for (const Var& n : snap.get_array(QStringLiteral("nodes")))
            if (n.is_dict() && n.get_float(QStringLiteral("units")) > 0) anchor(n.get(QStringLiteral("cell")));
        for (const Var& h : snap.get_array(QStringLiteral("wormholes"))) anchor(h.is_dict() ? h.get(QStringLiteral("cell")) : Var());
        anchor(snap.value(QStringLiteral("haven")));
    }
    // The shape's middle.
    QPointF sum;
    for (const QPoint c : order_) sum += grid.center(c);
    // Anchors outside the shape count towards the average too. With no sectors the fallback is
    // cell (8, 8), the middle of a 15-cell side.
    middle_ = order_.isEmpty() ? grid.center({8, 8}) : sum / double(order_.size());

    // Links.
    links_.clear();
    const Var links = layout.value(QStringLiteral("links"));
    has_links_ = links.is_array();
    if (has_links_) {
        const Array& a = links.array();
        // The list is flat, four numbers to a link: x and y of one end, then of the other. A list
        // of nine numbers gives two links and the ninth is ignored.
        for (qsizetype i = 0; i + 3 < a.size(); i += 4) {
            const QPoint p(int(a.at(i).to_int(0)), int(a.at(i + 1).to_int(0)));
            const QPoint q(int(a.at(i + 2).to_int(0)), int(a.at(i + 3).to_int(0)));
            // Stored from both ends, so the segment loop finds the link from whichever end comes
            // first in row order.
            links_[p].insert(q);
            links_[q].insert(p);
        }
    }
    segments_.clear();
    segment_full_.clear();
    for (const QPoint c : order_) {
        if (debris(c)) continue;
        // Without a link list every pair of neighbouring sectors is joined; an empty list joins
        // none.
        const QVector<QPoint> partners = has_links_ ? links_.value(c).values().toVector() : neighbors(c);
        for (const QPoint p : partners) {
            if (!sectors_.contains(p)) continue;
            // Each pair is taken once, from its earlier cell in row order: (3,2) to (2,3) is kept
            // at (3,2) and skipped at (2,3). It also drops a link from a cell to itself.
            if (p.y() < c.y() || (p.y() == c.y() && p.x() <= c.x())) continue;
            if (debris(p)) continue;
            const auto seg = link_ends(grid, c, p, phone_faces);
            if (!seg) continue;
            segments_.append(*seg);
            // Appended together with the segment, so both vectors share one index.
            segment_full_.append(sectors_.value(c) == FILLED && sectors_.value(p) == FILLED);
        }
    }
    build_ghosts(snap, grid, phone_faces, ghosts);
}

// Cuts the centre line back to the rim of each face, so the link fills only the gap. Centres 100
// apart along x, with rims at about 30.3, leave a line of about 39.4. Gives nothing when the
// centres coincide or the faces touch or overlap.
std::optional<QLineF> DrawLayout::link_ends(const HexGrid& grid, QPoint a, QPoint b, bool phone_faces) const {
    const QPointF ca = grid.center(a), cb = grid.center(b);
    const QPointF d = cb - ca;
    const double len = std::hypot(d.x(), d.y());
    if (len <= 0.0) return std::nullopt;
    const QPointF u = d / len;
    const double ta = rim_distance(u, NODE_SCALE, phone_faces);
    const double tb = rim_distance(-u, NODE_SCALE, phone_faces);
    if (len <= ta + tb) return std::nullopt;
    return QLineF(ca + u * ta, cb - u * tb);
}

// Needs sectors_ already filled, since a ghost is kept only if its crossing cell is a sector. The
// lists are cleared before the pocket test, so a pocket layer does not keep those of the layer
// before.
void DrawLayout::build_ghosts(const Dict& snap, const HexGrid& grid, bool phone_faces, const QList<GhostCell>& ghosts) {
    ghosts_.clear();
    ghost_cells_.clear();
    edge_cells_.clear();
    const QString layer = snap.get_text(QStringLiteral("layer"), QStringLiteral("tier-1"));
    // Belts, rifts and Titan pockets are not the region's own layer: no edges there.
    const bool pocket = layer.startsWith(QLatin1String("belt-")) || layer.startsWith(QLatin1String("rift-")) ||
                        layer.startsWith(QLatin1String("titan-"));
    if (pocket) return;
    // Maps a cell to its index in edge_cells_, so that several edges of one cell share an entry
    // while the entries keep first-seen order.
    QHash<QPoint, int> at;
    for (const Var& e : snap.get_dict(QStringLiteral("region")).get_array(QStringLiteral("edges"))) {
        if (!e.is_dict() || !cell_array(e.get(QStringLiteral("cell"))) || text_of(e.get(QStringLiteral("to"))).isEmpty()) continue;
        const QPoint c = cell_of(e.get(QStringLiteral("cell")), {});
        if (!HexGrid::on_grid(c)) continue;
        if (!at.contains(c)) {
            at.insert(c, int(edge_cells_.size()));
            edge_cells_.append({c, {}});
        }
        edge_cells_[at.value(c)].second.append(e.dict());
    }
    const Var border = snap.get_dict(QStringLiteral("layout")).value(QStringLiteral("border_links"));
    const bool listed = border.is_array();
    QSet<QString> border_set;
    if (listed)
        for (const Var& row : border.array()) {
            if (!row.is_array() || row.array().size() < 3) continue;
            const Array& r = row.array();
            // Cell and target together form the entry, such as "4,1|7", so one cell can have one
            // crossing listed and another not.
            border_set.insert(QStringLiteral("%1,%2|%3").arg(r.at(0).to_int(0)).arg(r.at(1).to_int(0)).arg(r.at(2).to_text()));
        }
    for (const auto& [cell, edge] : ghosts) {
        // A row without a readable `from` gives (-1, -1), which the sector test then rejects.
        const QPoint from = cell_of(edge.value(QStringLiteral("from")), {-1, -1});
        if (!sectors_.contains(from)) continue;
        Ghost g;
        g.cell = cell;
        g.from = from;
        g.edge = edge;
        // The shared side: the two corners of the tiling outline nearest the midpoint.
        const QPointF mid = (grid.center(from) + grid.center(cell)) / 2.0;
        const auto corners = grid.corners(from);
        int first = -1, second = -1;
        double d1 = 1e18, d2 = 1e18;
        for (int i = 0; i < 6; ++i) {
            const QPointF v = corners[size_t(i)] - mid;
            const double d = v.x() * v.x() + v.y() * v.y();
            // Keeps the two smallest squared distances in one pass. For 9, 4, 6 the 4 moves the 9
            // to second place and the 6 then replaces it. A corner as near as the first fails this
            // test and lands in second place, as the two ends of a shared side should.
            if (d < d1) {
                second = first;
                d2 = d1;
                first = i;
                d1 = d;
            } else if (d < d2) {
                second = i;
                d2 = d;
            }
        }
        g.side = QLineF(corners[size_t(first)], corners[size_t(second)]);
        const QString to = text_of(edge.value(QStringLiteral("to")));
        // An unlisted crossing keeps its demarcation side but gets no link and no ghost face.
        if (!listed || border_set.contains(QStringLiteral("%1,%2|%3").arg(from.x()).arg(from.y()).arg(to))) {
            g.link = link_ends(grid, from, cell, phone_faces);
            // A null line rather than an empty optional: the ghost is still drawn as a cell, and
            // an empty link would say that it is not.
            if (!g.link) g.link = QLineF();
            ghost_cells_.insert(cell);
        }
        ghosts_.append(g);
    }
}
