/*
 * Draws a hex map with QPainter from a Scene, whose snapshot holds the game state. sync turns a
 * snapshot into layout, cell sets and cache keys, and paint_back and paint_frame run it when the
 * snapshot or phone mode changed. paint_back lays down stars and still cells, kept as one composed
 * picture while the camera holds. paint_frame then paints what lives on top in numbered steps,
 * later ones covering earlier ones, and notes moving areas in damage_. From those notes
 * take_damage decides between a whole and a partial repaint. The static helpers turn loose
 * snapshot rows into checked values.
 */
#include "map/map_drawer.h"

#include "art/art.h"
#include "art/dread_view.h"
#include "art/place_names.h"
#include "kit/palette.h"
#include "map/draw_marks.h"
#include "map/draw_raid.h"

#include <QFontMetricsF>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QStringList>

#include <algorithm>
#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// A value that is neither text nor number reads as empty text, so callers use isEmpty() both for a
// missing field and for one of the wrong type.
QString text_of(const Var& v) { return v.is_text() ? v.text() : (v.is_number() ? v.to_text() : QString()); }

// Row fields that hold no readable cell fall back to the given point, so a malformed row is still
// drawn somewhere on the map.
QPoint cell_or(const Var& v, QPoint fallback) { return DrawLayout::cell_of(v, fallback); }

// The cell of a contact by id, from `npcs` then `blips`.
std::optional<QPoint> contact_at(const Dict& snap, const QString& id) {
    // The order settles duplicates: an id present in both lists gives the cell from `npcs`. A
    // matching row without a valid cell is passed over and the search goes on.
    for (const char* key : {"npcs", "blips"})
        for (const Var& r : snap.get_array(QLatin1String(key)))
            if (r.is_dict() && r.get(QStringLiteral("id")).to_text() == id && DrawLayout::cell_array(r.get(QStringLiteral("cell"))))
                return DrawLayout::cell_of(r.get(QStringLiteral("cell")), {});
    // No position is known for this id; the caller leaves its line out rather than aim at a
    // default cell.
    return std::nullopt;
}

// The first ship marked selected, else the first dictionary-convertible entry of the list's head,
// else an empty Dict. Callers test empty() before they read a cell or a path from it.
Dict active_ship(const Dict& snap) {
    const Array ships = snap.get_array(QStringLiteral("ships"));
    for (const Var& s : ships)
        if (s.is_dict() && s.get_bool(QStringLiteral("selected"))) return s.dict();
    return !ships.isEmpty() ? ships.first().to_dict() : Dict();
}

// The fallback layer name matters for comparisons: ships without a layer of their own are measured
// against this same value.
QString layer_of(const Dict& snap) { return snap.get_text(QStringLiteral("layer"), QStringLiteral("tier-1")); }

// Own ships in space on the layer.
QVector<Dict> own_here(const Dict& snap) {
    QVector<Dict> out;
    const QString layer = layer_of(snap);
    for (const Var& s : snap.get_array(QStringLiteral("ships"))) {
        // Both fields default in the ship's favour: one without `in_space` counts as flying, and
        // one without `layer` counts as being on the layer shown.
        if (!s.is_dict() || !s.get_bool(QStringLiteral("in_space"), true)) continue;
        if (s.get_text(QStringLiteral("layer"), layer) != layer) continue;
        out << s.dict();
    }
    return out;
}

void set_px(QPainter& p, int px) {
    QFont f = p.font();
    // The size is compared first, so the painter's font is replaced only on a real change. A font
    // set in points reports a pixel size of -1 and is therefore converted here.
    if (f.pixelSize() != px) {
        f.setPixelSize(px);
        p.setFont(f);
    }
}

// Returns n + 1 points, the last at the same angle as the first, because callers use drawPolyline,
// which doesn't close a shape by itself. With n = 32 that is 33 points and 32 sides.
QPolygonF ring(QPointF at, double r, int n) {
    QPolygonF out;
    for (int i = 0; i <= n; ++i) out << at + r * QPointF(std::cos(2 * M_PI * i / n), std::sin(2 * M_PI * i / n));
    return out;
}

// Commas go in from the right, so earlier insertions don't shift later positions. For 1234567 the
// index starts at 4, giving 1234,567, then 1 gives 1,234,567. The sign is added last, which keeps
// -123456 from becoming -,123,456.
QString thousands(qint64 v) {
    QString digits = QString::number(std::llabs(v));
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, u',');
    return v < 0 ? QStringLiteral("-") + digits : digits;
}

}  // namespace

MapDrawer::MapDrawer() = default;

// QTransform puts each new step before the earlier ones, so a map point is first moved by the
// camera, then scaled, then shifted to the view's middle. With an 800 x 600 view, zoom 2 and the
// camera at (100, 50), map point (110, 50) lands at (420, 300). Without a camera, map and view
// coordinates are the same.
QTransform MapDrawer::to_screen(const Scene& s) {
    QTransform t;
    if (!s.camera) return t;
    t.translate(s.view.width() / 2.0, s.view.height() / 2.0);
    t.scale(s.zoom, s.zoom);
    t.translate(-s.camera_pos.x(), -s.camera_pos.y());
    return t;
}

// ---------------------------------------------------------------- rules

QVector<Dict> MapDrawer::incursion_rows(const Dict& snap) {
    QVector<Dict> rows;
    for (const Var& r : snap.get_array(QStringLiteral("incursions")))
        if (r.is_dict()) rows << r.dict();
    // The tutorial's incursion is appended after the regular ones, so it passes through the same
    // marking, labelling and counting code as they do.
    const Var tut = snap.get_dict(QStringLiteral("tutorial")).value(QStringLiteral("incursion"));
    if (tut.is_dict()) rows << tut.dict();
    return rows;
}

QVector<MapDrawer::Warning> MapDrawer::warning_rows(const Dict& snap, double server_now) {
    QVector<Warning> out;
    // The field may hold one warning as a dictionary or several as an array; both end up in
    // `rows`. Any other type leaves it empty.
    const Var raw = snap.value(QStringLiteral("incursion_warning"));
    Array rows;
    if (raw.is_dict()) rows << raw;
    else if (raw.is_array()) rows = raw.array();
    for (const Var& r : rows) {
        if (!r.is_dict()) continue;
        Warning w;
        w.faction = r.get_text(QStringLiteral("faction"));
        const Var at = r.get(QStringLiteral("at"));
        // `at` is a moment on the server's clock. With at = 130 and server_now = 100 the rest is
        // 30 seconds; a past, zero or missing moment gives 0, not a negative countdown.
        w.left = at.is_number() && at.to_float() > 0 ? std::max(0.0, at.to_float() - server_now) : 0.0;
        Array cells = r.get_array(QStringLiteral("cells"));
        // `sectors` is read only when the `cells` key is absent. A `cells` array that is present
        // but empty stays empty.
        if (!r.has(QStringLiteral("cells"))) cells = r.get_array(QStringLiteral("sectors"));
        // A cell may come as an array or as a dictionary with numeric x and y. Entries in neither
        // form are dropped, while the warning itself is kept even if no cell remains.
        for (const Var& c : cells) {
            if (DrawLayout::cell_array(c)) w.cells << DrawLayout::cell_of(c, {});
            else if (c.is_dict() && c.get(QStringLiteral("x")).is_number() && c.get(QStringLiteral("y")).is_number())
                w.cells << QPoint(int(c.get_int(QStringLiteral("x"))), int(c.get_int(QStringLiteral("y"))));
        }
        out << w;
    }
    return out;
}

QColor MapDrawer::incursion_tint(const QString& faction) {
    // The key is compared by its explicit length, so the comparison doesn't rely on a terminating
    // zero. A faction not in the table gets the general alarm colour.
    for (const auto& r : Pal::FACTION)
        if (QLatin1String(r.key.data(), qsizetype(r.key.size())) == faction) return r.colour;
    return Pal::FLARE;
}

// Text is drawn in map units and then scaled by the zoom, so the size is divided by the zoom to
// stay readable. On a phone at zoom 0.5 this gives 26, which shows as 13 on screen; at zoom 2 the
// floor of 13 holds and the text grows with the map. Treating zoom below 0.1 as 0.1 bounds the
// result and prevents a division by zero.
int MapDrawer::warrant_px(double zoom, bool phone) {
    const int floor = phone ? 13 : Pal::LABEL_PX;
    return std::max(floor, int(std::ceil(floor / std::max(zoom, 0.1))));
}

// Joins title, charter, relation and state, leaving out what is empty. A friendly berth with `fob`
// set that is still being built and has no charter reads "FOB · Friendly · building".
QString MapDrawer::structure_line(const Dict& row) {
    const QString type = text_of(row.value(QStringLiteral("type")));
    QString title = type == QLatin1String("berth") && row.get_bool(QStringLiteral("fob"))
                        ? QStringLiteral("FOB")
                        : text_of(row.value(QStringLiteral("label")));
    // A row without a label is named by its raw type, so the line has a title whenever either
    // field is filled.
    if (title.isEmpty()) title = type;
    QStringList parts{title};
    const QString charter = text_of(row.value(QStringLiteral("charter")));
    if (!charter.isEmpty()) parts << charter;
    static const QHash<QString, QString> WORD{{"own", "Yours"},         {"fireteam", "Fireteam"}, {"friendly", "Friendly"},
                                              {"neutral", "Neutral"},   {"hostile", "Hostile"},   {"kos", "Kill on sight"},
                                              {"npc", "NPC"}};
    // `mine` overrides whatever relation the row carries. A relation not in the table is shown as
    // Neutral.
    const QString rel = row.get_bool(QStringLiteral("mine")) ? QStringLiteral("own") : row.get_text(QStringLiteral("relation"), QStringLiteral("neutral"));
    parts << WORD.value(rel, QStringLiteral("Neutral"));
    const QString state = row.get_text(QStringLiteral("state"));
    // Just these two states are worth a word here; others, such as online, add nothing to the
    // line.
    if (state == QLatin1String("offline") || state == QLatin1String("building")) parts << state;
    return parts.join(QStringLiteral(" · "));
}

// A numeric `colour` wins over the relation, so a charter's structures keep its hue even when
// `mine` is set. The relation badge in paint_structures is coloured separately and still shows
// whose side they are on.
QColor MapDrawer::structure_hue(const Dict& row) {
    const Var colour = row.value(QStringLiteral("colour"));
    if (colour.is_number()) return Pal::charter(colour);
    return Pal::relation(row.get_bool(QStringLiteral("mine")) ? QStringLiteral("own") : row.get_text(QStringLiteral("relation"), QStringLiteral("neutral")));
}

// Needs a synced layout_, since the sector, the kind and the side length decide which rows are
// kept. One row per cell comes back.
QVector<QPair<QPoint, Dict>> MapDrawer::wormholes(const Dict& snap) const {
    QVector<QPair<QPoint, Dict>> out;
    QSet<QPoint> seen;
    const int side = layout_.side();
    for (const Var& h : snap.get_array(QStringLiteral("wormholes"))) {
        if (!h.is_dict() || !DrawLayout::cell_array(h.get(QStringLiteral("cell")))) continue;
        const QPoint c = DrawLayout::cell_of(h.get(QStringLiteral("cell")), {});
        // The first row for a cell wins. Marking it as seen before the layout checks loses
        // nothing, because those checks depend on the cell alone and would reject a second row
        // too.
        if (seen.contains(c)) continue;
        seen.insert(c);
        if (!layout_.sector(c) || layout_.kind(c) == QLatin1String("missing")) continue;
        if (c.x() < 1 || c.y() < 1 || c.x() > side || c.y() > side) continue;
        out << qMakePair(c, h.dict());
    }
    return out;
}

// Repackages the border ghosts of a LayerLayout as the type DrawLayout::sync takes, keeping their
// order.
QList<DrawLayout::GhostCell> MapDrawer::ghost_cells(const LayerLayout& layout) {
    QList<DrawLayout::GhostCell> out;
    for (const LayerLayout::Ghost& g : layout.border_ghosts()) out.append({g.cell, g.edge});
    return out;
}

// Says where to draw `to` when seen from `from`. There are three outcomes: `to` itself for a
// neighbour or an ordinary far cell; the ghost cell beyond the border when an edge row of `from`
// leads to `to`; and (-1, -1) when it does lead there but no ghost is laid out. Callers must test
// for a negative x before asking the grid for a centre.
QPoint MapDrawer::across(QPoint from, QPoint to) const {
    if (DrawLayout::distance(from, to) <= 1) return to;
    // A far cell counts as a crossing only if an edge of `from` names it as its `to_cell`. Without
    // this test, a plain distant goal on the same layer would be taken for one beyond the border.
    bool crossing = false;
    for (const auto& [cell, rows] : layout_.edge_cells()) {
        if (cell != from) continue;
        for (const Dict& e : rows)
            if (DrawLayout::cell_of(e.value(QStringLiteral("to_cell")), {-1, -1}) == to) crossing = true;
    }
    if (!crossing) return to;
    for (const DrawLayout::Ghost& g : layout_.demarcations())
        if (g.from == from && DrawLayout::cell_of(g.edge.value(QStringLiteral("to_cell")), {-1, -1}) == to) return g.cell;
    // The move crosses the border but there is nowhere to show it. Returning `to` here would point
    // at an unrelated cell of this map that happens to have the same coordinates.
    return {-1, -1};
}

// Gives the ship with a border hop redirected to the ghost cell, so that its glide and heading
// point outward instead of across the whole map. Only a path of exactly one valid cell is
// considered; longer paths come back as they are.
Dict MapDrawer::hop_row(const Dict& ship) const {
    const Var path = ship.value(QStringLiteral("path"));
    if (!path.is_array() || path.array().size() != 1 || !DrawLayout::cell_array(path.array().first())) return ship;
    const QPoint step = DrawLayout::cell_of(path.array().first(), {});
    const QPoint shown = across(cell_or(ship.value(QStringLiteral("cell")), {8, 8}), step);
    if (shown == step) return ship;
    Dict row = ship;
    // Works on a copy, so the snapshot's row stays as it was. When across found no ghost, the path
    // becomes empty and paint_own derives no heading from it.
    row.insert(QStringLiteral("path"), shown.x() < 0 ? Var(Array{}) : Var(Array{Var(Array{Var(shown.x()), Var(shown.y())})}));
    return row;
}

// The reverse of across: for a ship that just arrived at `here`, finds the ghost whose edge leads
// back to the layer and cell it left. That ghost's centre is where its glide begins. Layer and
// cell must both match, as several edges may start from one cell.
std::optional<QPointF> MapDrawer::entry_spot(const std::optional<MoveTween::Left>& left, QPoint here) const {
    if (!left) return std::nullopt;
    for (const DrawLayout::Ghost& g : layout_.demarcations()) {
        if (g.from != here || text_of(g.edge.value(QStringLiteral("to"))) != left->layer) continue;
        if (DrawLayout::cell_of(g.edge.value(QStringLiteral("to_cell")), {-1, -1}) != left->cell) continue;
        return grid_.center(g.cell);
    }
    return std::nullopt;
}

// Tells paint_fleet that the route line already leads to this wing's goal. This holds only for the
// wing of the active ship, whose path the route shows.
bool MapDrawer::route_covers(const Dict& snap, const QString& slot, QPoint goal, const QVector<QPoint>& route) const {
    if (route.isEmpty() || goal.x() < 0) return false;
    const Dict active = active_ship(snap);
    if (active.empty() || active.get_text(QStringLiteral("wing"), QStringLiteral("0")) != slot) return false;
    // Besides ending at the goal, a route may stop at the border cell from which the goal is one
    // crossing away. A crossing without a ghost counts as well, since (-1, -1) also differs from
    // the goal.
    return route.last() == goal || across(route.last(), goal) != goal;
}

// Tries the wing's own cell first, then the last path cell of its ships, because a wing still on
// its way to the border has no crossing from where it stands. The result may be (-1, -1), which
// paint_fleet takes as nothing to draw.
QPoint MapDrawer::goal_shown(const Dict& snap, const QString& slot, QPoint at, QPoint goal) const {
    const QPoint first = across(at, goal);
    if (first != goal) return first;
    const QString layer = layer_of(snap);
    for (const Var& s : snap.get_array(QStringLiteral("ships"))) {
        if (!s.is_dict() || s.get_text(QStringLiteral("wing"), QStringLiteral("0")) != slot) continue;
        if (s.get_text(QStringLiteral("layer"), layer) != layer) continue;
        const Array path = s.get_array(QStringLiteral("path"));
        // A ship without a path gives no border cell to try, so the search moves on to the wing's
        // next ship.
        if (path.isEmpty()) continue;
        const QPoint last = DrawLayout::cell_of(path.last(), {-1, -1});
        if (last != goal) {
            const QPoint via = across(last, goal);
            if (via != goal) return via;
        }
    }
    return goal;
}

// ---------------------------------------------------------------- frame

void MapDrawer::sync(const Scene& s) {
    const bool phone_changed = s.phone != held_phone_;
    // An unchanged snapshot in the same phone mode ends the work here. The ghosts, danger and
    // contact lists are read further down, so new lists take effect together with a new snapshot.
    if (synced_ && s.snap.same(held_) && !phone_changed) return;
    synced_ = true;
    held_ = s.snap;
    held_phone_ = s.phone;
    // The phone mode changes the corners that outline asks for. The layout's key is cleared to
    // force a rebuild, and the back layer's pictures, drawn with the old corners, are dropped.
    if (phone_changed) {
        layout_.clear_key();
        back_.invalidate();
    }
    QList<DrawLayout::GhostCell> ghosts;
    // A caller that already knows the border ghosts hands them in; otherwise own_layout_ works
    // them out from the same snapshot.
    if (s.ghosts) {
        ghosts = *s.ghosts;
    } else {
        own_layout_.sync(s.snap);
        ghosts = ghost_cells(own_layout_);
    }
    // The returned key describes the sectors and goes into the back layer's key below, so the
    // layout has to be synced first.
    const QString sector_key = layout_.sync(s.snap, grid_, s.phone, ghosts);
    mine_list_.clear();
    // The list keeps the snapshot's order and may name a cell twice when ships share it. The set
    // is for lookups.
    for (const Dict& ship : own_here(s.snap)) mine_list_ << cell_or(ship.value(QStringLiteral("cell")), {8, 8});
    mine_ = QSet<QPoint>(mine_list_.begin(), mine_list_.end());
    danger_ = QSet<QPoint>(s.danger.begin(), s.danger.end());
    contact_ = QSet<QPoint>(s.contact.begin(), s.contact.end());
    back_.note_key(DrawBack::key(s.snap, s.storm_soon, sector_key));
    // The cells whose look follows danger, contacts or own ships. The back layer is told of them,
    // and paint_live draws them in the frame, so both sides must work from this one set.
    live_ = danger_ | contact_ | mine_;
}

// The back must come first: it fills the whole view with the clear colour and would wipe out a
// frame painted before it.
void MapDrawer::paint(QPainter& p, const Scene& s) {
    paint_back(p, s);
    paint_frame(p, s);
}

// Ends with the stars and the still map in the painter, by one of two ways. While the view moves,
// the layers are drawn straight in; while it holds, they come from composed_, which is redone
// wholly or in patches only when something in it changed.
void MapDrawer::paint_back(QPainter& p, const Scene& s) {
    // The danger and contact lists come with the snapshot; its key covers them.
    if (!s.snap.same(held_) || s.phone != held_phone_ || !synced_) sync(s);
    if (s.background_epoch != last_epoch_ || s.background_detail != last_detail_) {
        // At the first frame last_epoch_ is -1 and nothing is cached yet, so the values are just
        // recorded. Later changes drop both caches, and setting composed_back_ to -1 makes the
        // version test further down fail, which forces a new composition.
        if (last_epoch_ != -1) {
            back_.invalidate();
            stars_.invalidate();
            composed_back_ = -1;
        }
        last_epoch_ = s.background_epoch;
        last_detail_ = s.background_detail;
    }
    still_ = s.reduced_flash || s.ui_still;
    const QTransform T = to_screen(s);
    const StarLayers::Level level = StarLayers::level(s.background_detail);
    // The zoom has settled once it held for SETTLE_S: only then are the cached pictures
    // painted again at its scale.
    if (s.zoom != zoom_seen_) {
        zoom_seen_ = s.zoom;
        zoom_moved_ = s.clock;
    }
    settled_ = s.clock - zoom_moved_ >= SETTLE_S;

    const QSize size = s.view.toSize();
    // The ratio sets how sharp the cached pictures are. A painter without a device counts as ratio
    // 1.
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    DrawBack::Input in;
    in.snap = &s.snap;
    in.layout = &layout_;
    in.grid = &grid_;
    in.palette = DrawStyle::palette(s.snap);
    in.level = level;
    in.live = live_;
    in.storm_soon = s.storm_soon;
    in.phone_faces = s.phone;
    in.blobs = s.blobs;
    // Taken before render so that the test below can tell whether this very call repainted the
    // back layer.
    const int before = back_.version();
    back_.render(in, T, size, dpr, settled_);
    // Without a camera there is no pan for the near stars to follow, so they are held just as in
    // the still modes.
    const bool stars_still = still_ || !s.camera;
    // The pan is measured from the centre of cell (8, 8). near_px has to use the same origin, as
    // its result stands for the same star offset.
    const QPointF pan = s.camera_pos - grid_.center({8, 8});
    // The drift catches up whenever the camera moves (the whole view is drawn anyway);
    // otherwise take_damage moves it on.
    if (T != last_at_) drift_t_ = StarLayers::drift_t(s.anim_t);
    const double drift = drift_t_;
    const QPointF near = StarLayers::near_offset(pan, drift, stars_still) * s.zoom;
    // Rounded to whole view pixels, so that a drift of a fraction of a pixel doesn't cost a new
    // composition.
    const QPoint near_px(int(std::lround(near.x())), int(std::lround(near.y())));
    // The composed picture at the view's pixel ratio, within the same bound as the back
    // layer's picture.
    const double view_area = double(std::max(1, size.width())) * std::max(1, size.height());
    // Pixels grow with the square of the ratio, hence the square root. If the budget were
    // 2,000,000 pixels, a 1000 x 500 view would be held to sqrt(4) = 2, even on a screen of ratio
    // 3.
    const qreal compose_dpr = std::min(double(dpr), std::sqrt(double(DrawBack::BUDGET_PX) / view_area));
    const QSize px(qMax(1, int(std::ceil(size.width() * compose_dpr))), qMax(1, int(std::ceil(size.height() * compose_dpr))));
    // While the camera moves the layers go straight to the view; once it holds still (and
    // the zoom has settled) they are composed into one picture that the frames copy.
    const bool holding = T == last_at_ && size == last_size_ && settled_;
    last_at_ = T;
    last_size_ = size;
    // Both ways of painting share this, so a composed frame and a direct one show the same layers
    // in the same order: stars below, back layer above. The stars are handed T themselves; the
    // reset afterwards gives back_.draw, which also takes T, a plain start.
    auto layers = [&](QPainter& cp) {
        cp.setRenderHint(QPainter::SmoothPixmapTransform);
        stars_.paint(cp, T, grid_, s.stars, level, pan, drift, stars_still, settled_);
        cp.resetTransform();
        // While the zoom moves, the back layer's picture is drawn scaled without filtering: a
        // few frames of motion, at half the cost.
        cp.setRenderHint(QPainter::SmoothPixmapTransform, settled_);
        back_.draw(cp, T);
    };
    if (!holding) {
        // The camera has moved on, so the composed picture no longer matches. The flag makes the
        // next holding frame build it anew even if T returns to its old value.
        composed_valid_ = false;
        p.save();
        // Source mode overwrites the pixels, alpha included. A translucent clear colour would
        // otherwise blend with what the painter held before.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(QRectF(QPointF(0, 0), s.view), s.clear);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        layers(p);
        p.restore();
    } else {
        // Anything that would alter the whole picture leads here: size, position, star offset, or
        // a new version of the back layer. Changes confined to a few cells take the cheaper branch
        // below.
        if (!composed_valid_ || composed_.size() != px || composed_at_ != T || composed_near_ != near_px ||
            composed_back_ != back_.version() || back_.version() != before ) {
            composed_valid_ = true;
            ++composes_;
            composed_at_ = T;
            composed_near_ = near_px;
            composed_back_ = back_.version();
            // Recorded along with the version, because a full composition already contains the
            // patches made so far; the next frame would otherwise paint them a second time.
            composed_patches_ = back_.patches();
            if (composed_.size() != px) composed_ = QImage(px, QImage::Format_ARGB32_Premultiplied);
            // Set before the painter is opened, so that painting uses view coordinates and the
            // ratio only decides how many pixels lie behind them.
            composed_.setDevicePixelRatio(compose_dpr);
            composed_.fill(s.clear);
            QPainter cp(&composed_);
            layers(cp);
        } else if (composed_patches_ != back_.patches()) {
            // Only the faces around changed live cells were painted again.
            composed_patches_ = back_.patches();
            // The patched areas are in map units. They are turned into view rectangles, rounded
            // outward and widened by one more pixel, which takes in the soft edges of antialiased
            // shapes.
            QRegion region;
            for (const QRectF& w : back_.patched()) region += T.mapRect(w).toAlignedRect().adjusted(-1, -1, 1, 1);
            QPainter cp(&composed_);
            // The clip confines both the clearing and the layers to the patches. Without it, the
            // clear fill over the bounding rectangle would erase good pixels between distant
            // patches.
            cp.setClipRegion(region);
            cp.setCompositionMode(QPainter::CompositionMode_Source);
            cp.fillRect(region.boundingRect(), s.clear);
            cp.setCompositionMode(QPainter::CompositionMode_SourceOver);
            layers(cp);
        }
        p.save();
        // The composed picture already includes the clear colour, so it replaces the view's pixels
        // instead of blending with them.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QPointF(0, 0), composed_);
        p.restore();
    }
    // Drawn after both branches and outside composed_, so it lies over the copied picture and goes
    // into the view in each frame.
    p.save();
    p.setTransform(T, true);
    back_.paint_focus(p, in);
    p.restore();
}

// The clock time at which the cached pictures may be painted at the new scale, or nothing if that
// is done. take_damage needs it: with a still view, no other change would ask for that repaint.
std::optional<double> MapDrawer::settle_at() const {
    if (settled_) return std::nullopt;
    return zoom_moved_ + SETTLE_S;
}

// Memory held in pictures: the composed view, the back layer and the stars.
qint64 MapDrawer::bytes() const { return composed_.sizeInBytes() + back_.bytes() + stars_.bytes(); }

// Paints the moving half of the map. The numbered steps are a stacking order, so moving one
// changes what covers what. Between damage_.begin() and damage_.painted() the steps report where
// they animate; a step that moves without reporting would stand still during partial repaints.
void MapDrawer::paint_frame(QPainter& p, const Scene& s) {
    if (!synced_ || !s.snap.same(held_) || s.phone != held_phone_) sync(s);
    // The fights are told of the frame before anything is drawn, because the steps below ask them
    // for structure sizes, taken contacts and the track's position.
    if (fights) fights->begin(*this, s);
    still_ = s.reduced_flash || s.ui_still;
    // at_ is the time the animations run on. Phases are computed from it instead of from the
    // scene's clock, so the still modes can hold them in one place.
    at_ = DrawStyle::held_t(s.anim_t, still_);
    // Set ahead of the first animates_cell call, which scales its area by this value.
    zoom_now_ = s.camera ? s.zoom : 1.0;
    damage_.begin();
    // In the still modes pulse and flicker take fixed middle values, so shapes show neither their
    // faintest nor their strongest look.
    const double pulse = still_ ? 0.5 : DrawStyle::pulse_at(at_);
    const double flicker = still_ ? 0.35 : DrawStyle::flicker_at(at_);
    const QTransform T = to_screen(s);
    p.save();
    // T is combined with the painter's own transform rather than replacing it, which keeps an
    // offset the caller has set. From here on, coordinates are map units.
    p.setTransform(T, true);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // The badges drawn in this frame, for the incursion labels placed after them.
    badges_.clear();
    // DrawMarks records the badges it draws through this shared pointer. It is reset before
    // paint_raid_labels so that badges drawn outside this frame don't land in the list.
    DrawMarks::badges_seen = &badges_;
    const Dict& snap = s.snap;
    const int side = layout_.side();
    const QColor accent = Pal::SEA;
    const DrawStyle::Palette pal = DrawStyle::palette(s.snap);
    // Reaches well past the corner cells, so that the storm flash covers the surroundings of the
    // grid too.
    const QRectF backdrop = QRectF(grid_.center({1, 1}), grid_.center({side, side})).adjusted(-900, -900, 900, 900);

    // 1-2. Live cells, then the animated kinds left off the back layer.
    paint_live(p, s, pulse, flicker);
    for (const QPoint c : back_.anim())
        if (!live_.contains(c)) {
            DrawStyle::paint_kind(p, grid_.center(c), layout_.drawn_kind(c), pulse, at_, c.x());
            animates_cell(c);
        }

    // 3. Hover face.
    const QPoint hover = s.hover;
    // A hover x of 0 or less means no cell is hovered. Live cells are skipped here, as paint_live
    // lightens their faces itself.
    if (hover.x() > 0 && HexGrid::on_grid(hover) && !live_.contains(hover) && layout_.sector(hover)) {
        const QString k = layout_.drawn_kind(hover);
        if (k != QLatin1String("missing") && k != QLatin1String("debris")) {
            p.setBrush(QColor(255, 255, 255, int(0.035 * 255)));
            p.setPen(QPen(pal.edge, 1.6));
            p.drawPolygon(outline(hover, NODE_SCALE));
        }
    }
    // 4. Route goal.
    const QVector<QPoint> path = route(s);
    std::optional<QPoint> goal;
    // The goal is the route's last cell. A docked ship has no route to show, so the planned goal
    // after undocking takes its place if it is a cell of exactly two entries.
    if (!path.isEmpty()) goal = path.last();
    else if (snap.get_bool(QStringLiteral("docked")) && DrawLayout::cell_array(snap.value(QStringLiteral("undock_goal"))) &&
             snap.value(QStringLiteral("undock_goal")).array().size() == 2)
        goal = DrawLayout::cell_of(snap.value(QStringLiteral("undock_goal")), {});
    if (goal && HexGrid::on_grid(*goal)) {
        const QString k = layout_.kind(*goal);
        // With a shaped layout, cells that are unknown, missing or filled with debris get no goal
        // ring. Without one there is nothing to check against, so the goal is accepted.
        const bool ok = layout_.shaped() ? !k.isEmpty() && k != QLatin1String("missing") && k != QLatin1String("debris")
                                         : true;
        if (ok) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(Pal::alpha(accent, 0.55 + 0.45 * pulse), 2.4));
            p.drawPolygon(outline(*goal, NODE_SCALE));
            animates_cell(*goal);
        }
    }
    // 5. Wormholes.
    const bool inside_belt = layer_of(snap).startsWith(QLatin1String("belt-"));
    for (const auto& [c, hole] : wormholes(snap)) {
        // `belt` may be text or a flag. text_of gives empty text for a flag, hence the second
        // test.
        if (!text_of(hole.value(QStringLiteral("belt"))).isEmpty() || hole.get_bool(QStringLiteral("belt")))
            DrawMarks::belt_entrance(p, grid_.center(c), hole, inside_belt, at_);
        else
            DrawMarks::wormhole(p, grid_.center(c), hole, at_);
        animates_cell(c);
    }
    // 6. Region edges.
    paint_edges(p, s);
    // 7-8. Incursions and warnings.
    paint_raids(p, s, pulse);
    paint_warnings(p, s, pulse);
    // 9. Hover label.
    if (hover.x() > 0 && HexGrid::on_grid(hover) && (layout_.sector(hover) || layout_.ghost(hover))) {
        // Grows as the map shrinks, to stay at 11 pixels on screen. At zoom 0.5 it is 22, the
        // width becomes 80 and the baseline moves from 30 to 41 below the centre, so the larger
        // text keeps its distance from the cell.
        const int hp = std::max(11, int(std::ceil(11.0 / std::max(s.zoom, 0.1))));
        const double w = 40.0 * hp / 11.0;
        DrawMarks::text(p, grid_.center(hover) + QPointF(-w / 2, 30 + hp - 11), w,
                        QStringLiteral("%1,%2").arg(hover.x()).arg(hover.y()), Pal::alpha(Pal::INK_200, 0.85), hp);
    }
    // 10. Route line.
    if (!path.isEmpty()) {
        QPolygonF line;
        const Dict active = active_ship(snap);
        // The line begins at the active ship's cell, since the path lists only the cells still
        // ahead.
        if (!active.empty()) line << grid_.center(cell_or(active.value(QStringLiteral("cell")), {8, 8}));
        for (const QPoint c : path) line << grid_.center(c);
        DrawMarks::dashed(p, line, Pal::alpha(accent, 0.9), at_);
        // Starts at 1 to form pairs of points. The loop for the dots does the same, which leaves
        // the starting point without one.
        for (qsizetype i = 1; i < line.size(); ++i) animates_line(line[i - 1], line[i]);
        p.setPen(Qt::NoPen);
        p.setBrush(Pal::alpha(accent, 0.95));
        for (qsizetype i = 1; i < line.size(); ++i) p.drawEllipse(line[i], 3.0, 3.0);
    }
    // 11. Station at the haven cell.
    {
        const Var haven = snap.value(QStringLiteral("haven"));
        // An empty array states that there is no station here. A missing or unreadable value is
        // different: the station is then drawn at (8, 8).
        const bool empty = haven.is_array() && haven.array().isEmpty();
        const QPoint at = cell_or(haven, {8, 8});
        if (!empty) DrawMarks::station(p, grid_.center(at), fights ? fights->site_side(at, STATION_PX) : STATION_PX, s.station_tex);
    }
    // 12. Structures.
    paint_structures(p, s, pulse);
    // 13. Wrecks.
    wreck_spots_.clear();
    // The spots are collected while drawing, because paint_effects receives them later in the
    // frame. No fallback to the current layer is given here, unlike for ships, so a wreck has to
    // name its layer to be shown.
    for (const Var& w : snap.get_array(QStringLiteral("wrecks"))) {
        if (!w.is_dict() || w.get_text(QStringLiteral("layer")) != layer_of(snap)) continue;
        const QPointF spot = grid_.center(cell_or(w.get(QStringLiteral("cell")), {0, 0})) + QPointF(16, -14);
        p.setPen(Qt::NoPen);
        p.setBrush(Pal::alpha(Pal::PEARL, 0.12 + 0.1 * pulse));
        p.drawEllipse(spot, WRECK_MARKER_RADIUS, WRECK_MARKER_RADIUS);
        p.setBrush(QColor(Pal::PEARL));
        p.drawPolygon(QPolygonF{spot + QPointF(0, -6), spot + QPointF(5, 0), spot + QPointF(0, 6), spot + QPointF(-5, 0)});
        wreck_spots_ << spot;
        animates(QRectF(spot - QPointF(12, 12), QSizeF(24, 24)));
    }
    // 14. Nodes, caches, the hunt, warrants.
    paint_nodes(p, s, pulse);
    paint_events(p, s, pulse);
    paint_warrants(p, s);
    // 15. Dreadnought markers.
    DreadView::paint(p, DreadHex::of(grid_, s.phone), p.font(), snap, pulse);
    // DreadView draws the markers itself and knows nothing of damage_, so their cells are gone
    // through once more to report them.
    for (const Var& row : DreadView::markers(snap))
        if (DrawLayout::cell_array(row.get(QStringLiteral("cell")))) animates_cell(DrawLayout::cell_of(row.get(QStringLiteral("cell")), {}));
    // 16. (The development label painter loaded from a folder is not built.)
    // 17. Tutorial target.
    {
        const Var tut = snap.value(QStringLiteral("tutorial"));
        if (tut.is_dict() && DrawLayout::cell_array(tut.get(QStringLiteral("cell")))) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(Pal::alpha(Pal::SEA, 0.5 + 0.5 * pulse), 2.5));
            p.drawPolyline(ring(grid_.center(DrawLayout::cell_of(tut.get(QStringLiteral("cell")), {})), 26 + 4 * pulse, 32));
            animates_cell(DrawLayout::cell_of(tut.get(QStringLiteral("cell")), {}));
        }
    }
    // 18. The quest waypoint.
    if (paint_goal) paint_goal(p, grid_, s.zoom);
    // 19. Fleet orders.
    paint_fleet(p, s, pulse, path);
    // 20-21. Contacts, then own ships.
    paint_contacts(p, s);
    paint_own(p, s);
    // 22. Fight effects.
    if (fights) {
        fights->paint_effects(p, wreck_spots_);
        // The effects' area is reported as moving, which sets it apart from the slow pulsing of
        // the marks.
        const QRectF busy = fights->busy();
        if (!busy.isEmpty()) animates(busy, true);
    }
    // 23. Track brackets.
    {
        const Var track = snap.value(QStringLiteral("track"));
        if (track.is_dict() && DrawLayout::cell_array(track.get(QStringLiteral("cell")))) {
            const QPointF centre = grid_.center(DrawLayout::cell_of(track.get(QStringLiteral("cell")), {}));
            // A tracked contact in a fight may be drawn away from its cell, and the fights then
            // give its place. No value, or a coordinate that isn't finite, means no brackets in
            // this frame.
            const std::optional<QPointF> at = fights ? fights->track_at(centre) : std::optional<QPointF>(centre);
            if (at && std::isfinite(at->x())) {
                DrawMarks::track(p, *at, DrawMarks::lock_share(snap, text_of(track.get(QStringLiteral("id"))), s.server_now));
                animates(QRectF(*at - QPointF(40, 40), QSizeF(80, 80)));
            }
        }
    }
    DrawMarks::badges_seen = nullptr;
    // The incursion labels of step 7, placed clear of the badges drawn since.
    paint_raid_labels(p, s, badges_);
    // 24. Shell dimming.
    if (!s.shell_dims.isEmpty()) {
        // The dimmed rectangles are given in view coordinates while the painter works in map
        // units, so they are mapped back before being filled.
        const QTransform back_to_map = T.inverted();
        for (const QRectF& r : s.shell_dims)
            if (r.width() > 0 && r.height() > 0) p.fillRect(back_to_map.mapRect(r), Pal::alpha(Pal::NEW_VOID, DrawStyle::SHELL_DIM));
    }
    // 25. Storm flash.
    if (s.storm_flash > 0) p.fillRect(backdrop, Pal::alpha(Pal::PEARL, 0.45 * std::min(s.storm_flash, 1.0)));
    p.restore();

    // What animates, and what the frame was painted from.
    damage_.painted(look_of(s, drift_t_), hover_area(s));
}

// Gathers the inputs whose change calls for a whole repaint. A new Scene field that alters the
// picture belongs here too, or take_damage will keep answering with partial repaints that miss it.
// The hover is left out on purpose of the comparison and travels separately as hover_area.
MapDamage::Look MapDrawer::look_of(const Scene& s, double drift) const {
    MapDamage::Look w;
    w.snap = s.snap;
    w.view = s.view;
    w.at = to_screen(s);
    w.still = s.reduced_flash || s.ui_still;
    w.phone = s.phone;
    w.detail = s.background_detail;
    w.epoch = s.background_epoch;
    w.storm_flash = s.storm_flash;
    w.marker_keepouts = s.marker_keepouts;
    w.label_keepouts = s.label_keepouts;
    w.shell_dims = s.shell_dims;
    w.label_room = s.label_room;
    w.view_wing = s.view_wing;
    w.clear = s.clear;
    // Stars and blobs are recorded by their count. New content of equal count is told apart by
    // background_epoch, which also makes paint_back drop its caches.
    w.stars = s.stars.size();
    w.blobs = s.blobs.size();
    w.route = s.route;
    // The rounded offset stands in for the drift itself, so a drift too small to move a pixel
    // doesn't count as a change.
    w.near_px = near_px(s, drift);
    w.goal_key = s.goal_key;
    return w;
}

QRectF MapDrawer::hover_area(const Scene& s) const {
    if (s.hover.x() <= 0) return {};
    // The hover face, its rim on a live cell and its label under the cell.
    const double r = 1.5 * HexGrid::HEX_R * DrawStyle::grow(s.camera ? s.zoom : 1.0);
    return QRectF(grid_.center(s.hover) - QPointF(r, r), QSizeF(2 * r, 2 * r));
}

void MapDrawer::animates(const QRectF& world, bool moving) { damage_.note(world, moving); }

// The square is half as large again as the hexagon's radius on either side, which leaves room for
// rims, rings and glows that reach past the cell.
void MapDrawer::animates_cell(QPoint cell, bool moving) {
    const double r = 1.5 * HexGrid::HEX_R * DrawStyle::grow(zoom_now_);
    animates(QRectF(grid_.center(cell) - QPointF(r, r), QSizeF(2 * r, 2 * r)), moving);
}

void MapDrawer::animates_line(QPointF a, QPointF b, bool moving) {
    // Long lines in short stretches, so that a diagonal does not ask for its whole box.
    const double step = 2.0 * HexGrid::HEX_R;
    // A line five hex radii long gives 2.5 steps and thus three stretches. A line of no length
    // still gets one, so its end marks are repainted too.
    const int stretches = std::max(1, int(std::ceil(QLineF(a, b).length() / step)));
    for (int i = 0; i < stretches; ++i) {
        const QPointF from = a + (b - a) * (double(i) / stretches);
        const QPointF to = a + (b - a) * (double(i + 1) / stretches);
        // normalized() is needed because a line running left or up yields a rectangle of negative
        // size. The margin of 8 takes in the pen's width and the dots on the route.
        animates(QRectF(from, to).normalized().adjusted(-8, -8, 8, 8), moving);
    }
}

// The near stars' offset in whole view pixels for a given drift, computed the same way as in
// paint_back. A zero result for the still cases keeps drift from causing repaints there.
QPoint MapDrawer::near_px(const Scene& s, double drift) const {
    // Without a near layer, or while it holds still, the drift shows nothing.
    if (StarLayers::level(s.background_detail).near <= 0.0 || s.reduced_flash || s.ui_still || !s.camera) return {};
    const QPointF pan = s.camera_pos - grid_.center({8, 8});
    const QPointF near = StarLayers::near_offset(pan, drift, false) * s.zoom;
    return {int(std::lround(near.x())), int(std::lround(near.y()))};
}

// Call it before painting: it compares the coming scene with what the last frame was painted from.
// The answer is a whole repaint after a change of look, a settled zoom or a visible star drift,
// and otherwise just the animated areas that are due. It also moves drift_t_ on, so it isn't a
// mere query.
MapDamage::Damage MapDrawer::take_damage(const Scene& s, const QRegion& hidden) {
    const std::optional<double> settle = settle_at();
    if (!damage_.valid() || !damage_.look().same(look_of(s, drift_t_)) || (settle && s.clock >= *settle)) {
        // The near stars' drift catches up with a whole repaint.
        drift_t_ = StarLayers::drift_t(s.anim_t);
        return {true, {}};
    }
    // Between whole repaints the drift moves on at most once every DRIFT_HOLD seconds.
    if (s.anim_t - drift_t_ >= DRIFT_HOLD || s.anim_t < drift_t_) {
        const double want = StarLayers::drift_t(s.anim_t);
        // If the stars would land on the same pixels, drift_t_ stays as it is and the partial
        // repaint goes ahead.
        if (near_px(s, want) != damage_.look().near_px) {
            drift_t_ = want;
            return {true, {}};
        }
    }
    return damage_.partial(hover_area(s), s.clock, hidden);
}

// Uses held_phone_, not the scene's flag, so the outline matches the layout of the last sync.
// scale shrinks the hexagon within its cell.
QPolygonF MapDrawer::outline(QPoint cell, double scale) const {
    const auto c = DrawLayout::corners_inset(grid_, cell, scale, held_phone_);
    return QPolygonF(QVector<QPointF>(c.begin(), c.end()));
}

void MapDrawer::face(QPainter& p, QPoint cell, double scale, const QColor& top, const QColor& bottom) const {
    const QPolygonF poly = outline(cell, scale);
    const QRectF b = poly.boundingRect();
    // The gradient runs from the polygon's top to its bottom. The minimum height keeps its two
    // ends apart, since a gradient without length has no direction.
    QLinearGradient g(QPointF(0, b.top()), QPointF(0, b.top() + std::max(b.height(), 0.001)));
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPolygon(poly);
}

// A route supplied by the scene replaces the ship's own path even when it is empty, so a caller
// can hide the line that way. Otherwise the valid cells of the active ship's path are used.
QVector<QPoint> MapDrawer::route(const Scene& s) const {
    if (s.route) return *s.route;
    QVector<QPoint> out;
    const Dict active = active_ship(s.snap);
    for (const Var& c : active.get_array(QStringLiteral("path")))
        if (DrawLayout::cell_array(c)) out << DrawLayout::cell_of(c, {});
    return out;
}

// Draws the cells whose look depends on the moment: danger, contact, own ships and the storm's
// edge. For a cell the order is face, contact halo, rim and kind, so the wider halo lies under the
// rim.
void MapDrawer::paint_live(QPainter& p, const Scene& s, double pulse, double flicker) {
    const QSet<QPoint> edges(back_.edges().begin(), back_.edges().end());
    // The lists are strung together instead of iterating live_, because a QSet has no defined
    // order and neighbouring rims overlap. A cell in several lists is drawn once, at its first
    // place; its marks come from the sets, so none is lost.
    QVector<QPoint> cells;
    for (const QPoint c : s.danger) cells << c;
    for (const QPoint c : s.contact) cells << c;
    for (const QPoint c : mine_list_) cells << c;
    for (const QPoint c : back_.edges()) cells << c;
    QSet<QPoint> done;
    const QSet<QPoint>& mapped = layout_.mapped();
    for (const QPoint c : cells) {
        if (done.contains(c)) continue;
        done.insert(c);
        const QString kind = layout_.drawn_kind(c);
        if (kind == QLatin1String("missing") || !layout_.sector(c) || !HexGrid::on_grid(c)) continue;
        DrawStyle::Marks m;
        // Charting is on only when at least one mapped cell is known. With an empty set, not being
        // mapped says nothing about a cell.
        m.charting = !mapped.isEmpty();
        m.mapped = mapped.contains(c);
        m.danger = danger_.contains(c);
        m.mine = mine_.contains(c);
        m.contact = contact_.contains(c);
        m.storm_edge = edges.contains(c);
        DrawStyle::Style st = DrawStyle::cell_style(c, kind, m, pulse, flicker);
        // Hovering lightens the face by 8 percent and makes the rim solid and at least 1.6 wide.
        // Debris cells don't react.
        if (c == s.hover && kind != QLatin1String("debris")) {
            st.top = st.top.lighter(108);
            st.bottom = st.bottom.lighter(108);
            st.rim.setAlphaF(1.0);
            st.width = std::max(st.width, 1.6);
        }
        // A hollow cell gets a fully transparent face but keeps its rim and kind.
        if (layout_.state(c) == DrawLayout::HOLLOW) {
            st.top.setAlpha(0);
            st.bottom.setAlpha(0);
        }
        face(p, c, NODE_SCALE, st.top, st.bottom);
        const QPolygonF poly = outline(c, NODE_SCALE);
        p.setBrush(Qt::NoBrush);
        if (m.contact) {
            p.setPen(QPen(Pal::alpha(Pal::FLARE, 0.12 + 0.08 * pulse), st.width + 4));
            p.drawPolygon(poly);
        }
        p.setPen(QPen(st.rim, st.width));
        p.drawPolygon(poly);
        if (kind != QLatin1String("open")) DrawStyle::paint_kind(p, grid_.center(c), kind, pulse, at_, c.x());
        animates_cell(c);
    }
}

void MapDrawer::paint_raids(QPainter& p, const Scene& s, double pulse) {
    // Cleared before the early return, so that no marks or labels of an earlier frame remain when
    // the last incursion ends.
    raid_labels_.clear();
    raid_marks_.clear();
    raid_pending_.clear();
    const QVector<Dict> rows = incursion_rows(s.snap);
    if (rows.isEmpty()) return;
    const QTransform T = to_screen(s);
    const QTransform back_to_map = T.inverted();
    QVector<QRectF> markers;  // map coordinates
    // Two sets of obstacles in two coordinate systems: `markers` in map units for the hexagons,
    // `labels` in view pixels for the text. Mixing them would give wrong results at a zoom other
    // than 1.
    for (const QRectF& r : s.marker_keepouts) markers << back_to_map.mapRect(r);
    QVector<QRectF> labels = s.marker_keepouts;
    labels += s.label_keepouts;
    // Without a valid label room, the whole view is open to labels.
    const QRectF room = s.label_room.isValid() ? s.label_room : QRectF(QPointF(0, 0), s.view);
    for (const Dict& row : rows) {
        const QColor tint = incursion_tint(row.get_text(QStringLiteral("faction")));
        QVector<QPoint> candidates;
        for (const Var& cv : row.get_array(QStringLiteral("cells"))) {
            if (!DrawLayout::cell_array(cv)) continue;
            const QPoint c = DrawLayout::cell_of(cv, {});
            // The mark is smaller than the cell's face, which leaves the rim drawn by other steps
            // visible around it.
            const QPolygonF inner = outline(c, NODE_SCALE * INNER_SCALE);
            // A cell whose mark would touch a keep-out is skipped altogether; it gets neither mark
            // nor label.
            if (!DrawRaid::marker_clear(QVector<QPointF>(inner.begin(), inner.end()), markers)) continue;
            raid_marks_ << c;
            animates_cell(c);
            p.setBrush(Pal::alpha(tint, 0.1 + 0.05 * pulse));
            p.setPen(QPen(Pal::alpha(tint, 0.75), 1.4));
            p.drawPolygon(inner);
            const QPointF centre = grid_.center(c);
            // Candidates keep the order of the incursion's cells, and paint_raid_labels tries them
            // in that order. A cell can be marked and still be no candidate.
            if (DrawRaid::anchor_visible(T.map(centre), room, labels)) candidates << c;
            p.setPen(QPen(Pal::alpha(tint, 0.35), 1.2));
            p.drawLine(centre + QPointF(-9, -9), centre + QPointF(9, 9));
            p.drawLine(centre + QPointF(-9, 9), centre + QPointF(9, -9));
        }
        if (!candidates.isEmpty()) raid_pending_.append({tint, candidates});
    }
}

// Second half of paint_raids: gives an incursion one label, at the first of its candidate cells
// with room above or below. If none has room, the label is left out for this frame.
void MapDrawer::paint_raid_labels(QPainter& p, const Scene& s, const QVector<QRectF>& badges) {
    if (raid_pending_.isEmpty()) return;
    const QTransform T = to_screen(s);
    const QTransform back_to_map = T.inverted();
    QVector<QRectF> labels;
    for (const QRectF& r : s.marker_keepouts) labels << r;
    labels += s.label_keepouts;
    // The badges the frame drew over the cells since: a label is read, not covered.
    const QTransform device_to_map = p.transform().inverted();
    for (const QRectF& b : badges) labels << T.mapRect(device_to_map.mapRect(b));
    const QRectF room = s.label_room.isValid() ? s.label_room : QRectF(QPointF(0, 0), s.view);
    const int floor = s.phone ? 14 : Pal::LABEL_PX;
    const int px = std::max(floor, int(std::ceil(floor / std::max(s.zoom, 0.1))));
    set_px(p, px);
    const QFontMetricsF fm(p.font());
    // The extra 4 units keep the text from touching the borders of its box.
    const double width = std::ceil(fm.horizontalAdvance(QStringLiteral("INCURSION"))) + 4;
    // The ascent is at least the pixel size and the space below the baseline at least 4, so a font
    // with small reported metrics still gets a box of full height.
    const double ascent = std::max(double(px), fm.ascent());
    const double height = ascent + std::max(4.0, fm.descent());
    // The exchange empties the pending list while it is read, so the labels are placed once per
    // call of paint_raids.
    for (const RaidLabel& raid : std::exchange(raid_pending_, {})) {
        for (const QPoint c : raid.cells) {
            const QPointF centre = grid_.center(c);
            // Both boxes are laid out in map units around the centre and then mapped to the view,
            // where label_rect compares them with the room and the obstacles. An empty answer
            // leads on to the next cell.
            const QRectF above = T.mapRect(QRectF(centre + QPointF(-width / 2, -26 - ascent), QSizeF(width, height)));
            const QRectF below = T.mapRect(QRectF(centre + QPointF(-width / 2, 26), QSizeF(width, height)));
            const QRectF place = DrawRaid::label_rect(above, below, room, labels);
            if (place.isEmpty()) continue;
            raid_labels_ << place;
            animates(back_to_map.mapRect(place));
            // The corner goes back to map units because the painter still holds T. Text is placed
            // by its baseline, hence the ascent added to the top.
            const QPointF corner = back_to_map.map(place.topLeft());
            DrawMarks::text(p, corner + QPointF(0, ascent), width, QStringLiteral("INCURSION"), raid.tint, px);
            break;
        }
    }
}

// Outlines the warned cells and writes the countdown over the first of them.
void MapDrawer::paint_warnings(QPainter& p, const Scene& s, double pulse) {
    for (const Warning& w : warning_rows(s.snap, s.server_now)) {
        const QColor tint = incursion_tint(w.faction);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Pal::alpha(tint, 0.55 + 0.4 * pulse), 2.0));
        for (const QPoint c : w.cells)
            if (HexGrid::on_grid(c)) {
                p.drawPolygon(outline(c, NODE_SCALE));
                animates_cell(c);
            }
        // The text sits above the cell's middle and is wider than a mark, so its area is reported
        // on its own. This keeps the seconds counting during partial repaints.
        if (!w.cells.isEmpty()) animates(QRectF(grid_.center(w.cells.first()) + QPointF(-44, -44), QSizeF(88, 30)));
        if (!w.cells.isEmpty())
            DrawMarks::text(p, grid_.center(w.cells.first()) + QPointF(-40, -26), 80,
                            QStringLiteral("%1 s").arg(int(std::ceil(w.left))), tint, Pal::LABEL_PX);
    }
}

void MapDrawer::paint_edges(QPainter& p, const Scene& s) {
    // Without edge cells there are no borders to draw. edge_labels_ is left untouched in that
    // case.
    if (layout_.edge_cells().isEmpty()) return;
    for (const DrawLayout::Ghost& g : layout_.demarcations()) {
        const QColor band = Pal::band(g.edge.get_text(QStringLiteral("band")));
        DrawMarks::dashed(p, QPolygonF{g.side.p1(), g.side.p2()}, Pal::alpha(band, 0.85), at_);
        animates_line(g.side.p1(), g.side.p2());
        // `link` has three states. Absent means just the dashed border, with no ghost cell; a line
        // of zero length means a ghost cell without a connector; any other line is drawn between
        // the two.
        if (!g.link) continue;
        if (!g.link->isNull()) {
            p.setPen(QPen(Pal::alpha(band, 0.7), 1.3));
            p.drawLine(*g.link);
        }
        const bool hovered = s.hover == g.cell;
        p.setBrush(hovered ? Pal::alpha(band, 0.12) : QColor(Qt::transparent));
        p.setPen(QPen(Pal::alpha(band, hovered ? 0.8 : 0.45), 1.4));
        p.drawPolygon(outline(g.cell, NODE_SCALE));
    }
    const int size = warrant_px(s.zoom, s.phone);
    edge_labels_.clear();
    // Neighbouring edge cells toward the same region share one name: the first of them shows it.
    QHash<QString, QVector<QPoint>> named;
    // The names of an edge cell's rows are joined, so a corner bordering two regions reads "A /
    // B". Such a joined name forms a group of its own, apart from plain "A".
    for (const auto& [cell, rows] : layout_.edge_cells()) {
        if (!HexGrid::on_grid(cell) || !layout_.sector(cell) || layout_.drawn_kind(cell) == QLatin1String("missing")) continue;
        QStringList names;
        for (const Dict& e : rows) {
            QString n = text_of(e.value(QStringLiteral("name")));
            if (n.isEmpty()) n = PlaceNames::layer(text_of(e.value(QStringLiteral("to"))));
            names << n;
        }
        const QString label = names.join(QStringLiteral(" / "));
        QVector<QPoint>& run = named[label];
        const QPoint here = cell;  // a structured binding is not captured by clang 14
        // A cell is added to the run even when its name stays hidden, so the chain carries on. Of
        // three cells in a row, the first shows the name, the second is next to the first and the
        // third next to the second, which leaves one label for the row.
        const bool shown = std::any_of(run.begin(), run.end(), [here](QPoint o) { return DrawLayout::distance(o, here) <= 1; });
        run << cell;
        if (shown) continue;
        // Width and height offset follow the text size, so a label enlarged at low zoom stays
        // centred and grows away from the cell. The colour comes from the first row, so an edge
        // cell must come with at least one.
        const double w = 120.0 * size / Pal::LABEL_PX;
        const QPointF at = grid_.center(cell) + QPointF(-w / 2, -(22 + size - Pal::LABEL_PX));
        DrawMarks::text(p, at, w, label, Pal::band(rows.first().get_text(QStringLiteral("band"))), size);
        edge_labels_.append({label, cell});
    }
}

// Works in two passes per cell: first the bodies, then the relation badges, so that no body covers
// a neighbour's badge. Hover text comes last.
void MapDrawer::paint_structures(QPainter& p, const Scene& s, double pulse) {
    const Var here = s.snap.get_dict(QStringLiteral("structures")).value(QStringLiteral("here"));
    if (!here.is_array()) return;
    // Rows are grouped by cell in order of first appearance. The hash stores positions rather than
    // pointers, because appending may move the vector's contents.
    QVector<QPair<QPoint, QVector<Dict>>> cells;
    QHash<QPoint, int> index;
    for (const Var& r : here.array()) {
        if (!r.is_dict()) continue;
        const QPoint c = cell_or(r.get(QStringLiteral("cell")), {0, 0});
        if (!index.contains(c)) {
            index.insert(c, int(cells.size()));
            cells.append({c, {}});
        }
        cells[index.value(c)].second << r.dict();
    }
    const double step = HexGrid::pitch();
    const double grow = DrawStyle::grow(s.camera ? s.zoom : 1.0);
    const int lpx = warrant_px(s.zoom, s.phone);
    auto big = [](const Dict& r) {
        const QString t = r.get_text(QStringLiteral("type"));
        return t == QLatin1String("bastion") || (t == QLatin1String("berth") && r.get_bool(QStringLiteral("fob")));
    };
    static const QHash<QString, QString> LETTER{{"post", "P"},  {"shipyard", "Y"}, {"garrison", "G"}, {"storehouse", "S"},
                                                {"berth", "B"}, {"outpost", "O"},  {"drill", "D"},    {"bastion", "K"}};
    for (auto& [cell, rows] : cells) {
        // The large structure comes first and so takes the cell's centre. The sort is stable, so
        // the others keep the snapshot's order and don't swap places between frames.
        std::stable_sort(rows.begin(), rows.end(), [&](const Dict& a, const Dict& b) { return big(a) && !big(b); });
        animates_cell(cell);
        const QPointF mid = grid_.center(cell);
        double reach = 0.0;
        QVector<QPair<QPointF, double>> slots;
        for (int k = 0; k < rows.size(); ++k) {
            const Dict& r = rows[k];
            QPointF at = mid;
            // The first structure stands in the centre, the others on the diagonals at 45, 135,
            // 225 and 315 degrees. A fifth extra one starts again at 45.
            if (k >= 1) {
                const double a = (45.0 + ((k - 1) % 4) * 90.0) * M_PI / 180.0;
                at = mid + step * STRUCTURE_FAN * QPointF(std::cos(a), std::sin(a));
            }
            const QString type = r.get_text(QStringLiteral("type"));
            const QString state = r.get_text(QStringLiteral("state"));
            QColor hue = structure_hue(r);
            // Being offline overrides both charter and relation colour. The badge drawn later
            // still tells the relation.
            if (state == QLatin1String("offline")) hue = Pal::INK_500;
            if (r.get_bool(QStringLiteral("mine")) && type == QLatin1String("outpost") && state == QLatin1String("online")) {
                p.setBrush(Qt::NoBrush);
                p.setPen(QPen(Pal::alpha(hue, 0.18 + 0.06 * pulse), 1.5));
                // The ring shows the outpost's range around the cell, not around its shifted
                // place. At level 1 its radius is 1.5 cell pitches; the added 2 serves only the
                // repaint area and is taken off again for drawing.
                const double reach_r = step * (r.get_float(QStringLiteral("level"), 1) + 0.5) + 2.0;
                p.drawPolyline(ring(mid, reach_r - 2.0, 64));
                animates(QRectF(mid - QPointF(reach_r, reach_r), QSizeF(2 * reach_r, 2 * reach_r)));
            }
            // Small structures grow at low zoom up to the size of a big one. During a fight the
            // size may be changed once more, and the later parts all build on that final value.
            double side = big(r) ? STRUCTURE_BIG_PX : std::min(STRUCTURE_PX * grow, STRUCTURE_BIG_PX);
            if (fights) side = fights->site_side(cell, side);
            const double rr = side / 2.0;
            const double alpha = state == QLatin1String("building") ? 0.55 + 0.3 * pulse : 1.0;
            const double spin = at_ * 0.4;
            p.setPen(Qt::NoPen);
            p.setBrush(Pal::alpha(hue, (0.06 + 0.04 * pulse) * alpha));
            p.drawEllipse(at, 1.13 * rr, 1.13 * rr);
            p.setBrush(Pal::alpha(Pal::INK_900, 0.45 * alpha));
            p.drawEllipse(at, 0.86 * rr, 0.86 * rr);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(Pal::alpha(hue, 0.85 * alpha), 1.6));
            // Qt counts arcs in sixteenths of a degree and counter-clockwise, so the negative
            // values turn them clockwise. This arc spans 1.2 * 180 = 216 degrees; the fainter one
            // starts half a turn later and spans 90.
            p.drawArc(QRectF(at - QPointF(rr, rr), QSizeF(2 * rr, 2 * rr)), int(-spin * 180 / M_PI * 16), int(-1.2 * 180 * 16));
            p.setPen(QPen(Pal::alpha(hue, 0.45 * alpha), 1.6));
            p.drawArc(QRectF(at - QPointF(rr, rr), QSizeF(2 * rr, 2 * rr)), int(-(spin + M_PI) * 180 / M_PI * 16), int(-0.5 * 180 * 16));
            const QImage pic = Art::structure(type);
            if (!pic.isNull()) {
                const double sq = side * 0.84 * Art::structure_scale(type);
                // A picture has no pen or brush to carry the building fade, so the painter's
                // opacity does. It is put back to 1 right away, or whatever follows would be faded
                // as well.
                p.setOpacity(alpha);
                p.drawImage(QRectF(at.x() - sq / 2, at.y() - sq / 2, sq, sq), pic);
                p.setOpacity(1.0);
            } else {
                const double d = 0.6 * rr;
                const QPolygonF diamond{at + QPointF(0, -d), at + QPointF(d, 0), at + QPointF(0, d), at + QPointF(-d, 0)};
                // The letter is at least as large as other labels, even if it then reaches past a
                // small diamond. A type without a letter shows "?".
                const int size = std::max(lpx, int(d));
                const QString letter = LETTER.value(type, QStringLiteral("?"));
                const double lw = DrawMarks::text_width(p, letter, size);
                // Under construction the diamond is an outline with a coloured letter; finished,
                // it is filled with a dark letter on it.
                if (state == QLatin1String("building")) {
                    p.setBrush(Qt::NoBrush);
                    p.setPen(QPen(Pal::alpha(hue, 0.5 + 0.3 * pulse), 1.4));
                    p.drawPolygon(diamond);
                    DrawMarks::text(p, at + QPointF(-lw / 2, 0.35 * size), lw, letter, Pal::alpha(hue, 0.9), size);
                } else {
                    p.setPen(Qt::NoPen);
                    p.setBrush(Pal::alpha(hue, 0.9));
                    p.drawPolygon(diamond);
                    DrawMarks::text(p, at + QPointF(-lw / 2, 0.35 * size), lw, letter, Pal::INK_900, size);
                }
            }
            // Keeps the lowest edge of the drawn structures, measured from the cell's centre. The
            // hover lines begin below it.
            reach = std::max(reach, at.y() - mid.y() + side / 2.0);
            slots.append({at, side});
        }
        for (int k = 0; k < rows.size(); ++k) {
            const Dict& r = rows[k];
            // The slots were filled in the same order as the rows, so index k names the same
            // structure in both.
            const auto [at, side] = slots[k];
            const QString rel = r.get_bool(QStringLiteral("mine")) ? QStringLiteral("own") : r.get_text(QStringLiteral("relation"), QStringLiteral("neutral"));
            // The badge is about an eighth of the structure's size, but at least 5: a side of 60
            // gives 7.8, while a side of 30 would give 3.9 and gets 5.
            const double radius = std::max(5.0, side / 2.0 * 0.26);
            const double alpha = r.get_text(QStringLiteral("state")) == QLatin1String("building") ? 0.55 + 0.3 * pulse : 1.0;
            // y grows downward, so minus 45 degrees is the upper right of the structure's circle.
            // The badge's hexagon starts at minus 90 degrees and so has a corner on top.
            const QPointF b = at + side / 2.0 * QPointF(std::cos(-M_PI / 4), std::sin(-M_PI / 4));
            QPolygonF hex;
            for (int i = 0; i < 6; ++i) hex << b + radius * QPointF(std::cos(-M_PI / 2 + i * M_PI / 3), std::sin(-M_PI / 2 + i * M_PI / 3));
            p.setBrush(Pal::alpha(Pal::relation(rel), alpha));
            p.setPen(QPen(Pal::alpha(Pal::INK_900, 0.9 * alpha), 1));
            p.drawPolygon(hex);
            // Dangerous relations also carry a sign, so they can be told apart without relying on
            // the badge's hue.
            if (rel == QLatin1String("hostile") || rel == QLatin1String("kos")) {
                const int size = std::max(Pal::LABEL_PX, int(1.6 * radius));
                const double w = DrawMarks::text_width(p, QStringLiteral("!"), size);
                DrawMarks::text(p, b + QPointF(-w / 2, 0.36 * size), w, QStringLiteral("!"), Pal::INK_900, size);
            }
        }
        if (s.hover == cell) {
            const double w = 300.0 * lpx / Pal::LABEL_PX;
            for (int i = 0; i < rows.size(); ++i) {
                const QString line = structure_line(rows[i]);
                // Baselines run downward from the cell's lowest structure, one per row, in the
                // sorted order with the large structure first.
                const QPointF base = mid + QPointF(-w / 2, reach + 4 + (i + 1) * (lpx + 3));
                set_px(p, lpx);
                const double tw = QFontMetricsF(p.font()).horizontalAdvance(line);
                // The text's outline is stroked in a dark tone before the text goes on top, which
                // keeps it legible over bright cells. The x position repeats the centring within w
                // by hand, since a path isn't aligned by itself.
                QPainterPath path;
                path.addText(QPointF(base.x() + (w - tw) / 2, base.y()), p.font(), line);
                p.strokePath(path, QPen(Pal::alpha(Pal::VOID, 0.85), 4));
                DrawMarks::text(p, base, w, line, Pal::INK_100, lpx);
            }
        }
    }
}

void MapDrawer::paint_nodes(QPainter& p, const Scene& s, double pulse) {
    // Offset and radius of five rocks. The order matters: the index also picks the picture, the
    // turning direction and the fallback shape.
    static constexpr std::array<std::pair<QPointF, double>, 5> ROCKS{{{{-6, 2}, 5.2}, {{3, -3}, 4.2}, {{6, 5}, 3.2}, {{-1, 7}, 2.6}, {{-8, -5}, 2.2}}};
    for (const Var& n : s.snap.get_array(QStringLiteral("nodes"))) {
        // Emptied nodes vanish from the map, and with them their bar and label.
        if (!n.is_dict() || n.get_float(QStringLiteral("units")) <= 0) continue;
        const QPoint cell = cell_or(n.get(QStringLiteral("cell")), {0, 0});
        // Shifted to the upper left of the cell, so that a ship or station in the centre doesn't
        // hide the node.
        const QPointF mid = grid_.center(cell) + QPointF(-13, -12);
        animates(QRectF(mid - QPointF(20, 20), QSizeF(40, 40)));
        const QString resource = n.get_text(QStringLiteral("resource"));
        const QColor hue = Pal::material(resource);
        p.setPen(Qt::NoPen);
        p.setBrush(Pal::alpha(hue, 0.07 + 0.03 * pulse));
        p.drawEllipse(mid, 15.0, 15.0);
        if (n.get_text(QStringLiteral("kind")) == QLatin1String("cloud")) {
            p.setBrush(Pal::alpha(hue, 0.22 + 0.05 * pulse));
            // Five puffs wander in small loops around a zigzag row. Their phases differ by 1.7 and
            // 1.3 per index, so they don't move in step.
            for (int i = 0; i < 5; ++i)
                p.drawEllipse(mid + QPointF((i - 2) * 4.5, 3 * (i % 2) - 1.5) +
                                  3.5 * QPointF(std::cos(0.35 * at_ + 1.7 * i), std::sin(0.45 * at_ + 1.3 * i)),
                              6.5, 6.5);
        } else {
            for (int i = 0; i < 5; ++i) {
                const auto& [off, r] = ROCKS[size_t(i)];
                const QImage rock = Art::rock(i);
                const QPointF at = mid + off;
                if (!rock.isNull()) {
                    p.save();
                    p.translate(at);
                    // Rocks with an even index turn one way and odd ones the other, from different
                    // starting angles. The angle is built in radians, while QPainter::rotate
                    // expects degrees.
                    p.rotate((0.15 * at_ * (i % 2 == 0 ? 1 : -1) + 1.3 * i) * 180 / M_PI);
                    p.drawImage(QRectF(-1.45 * r, -1.45 * r, 2.9 * r, 2.9 * r), rock);
                    p.restore();
                } else {
                    QPolygonF poly;
                    for (int k = 0; k < 7; ++k) {
                        const double a = 2 * M_PI * k / 7 + 0.9 * i;
                        // Without a picture, a seven-sided stone is drawn. Its corners lie between
                        // 0.78 and 1 times the radius, computed from the indices and not at
                        // random, so the shape is the same in each frame.
                        poly << at + r * (0.78 + 0.22 * std::abs(std::sin(2.3 * k + i))) * QPointF(std::cos(a), std::sin(a));
                    }
                    p.setBrush(QColor::fromRgbF(hue.redF() * 0.45f, hue.greenF() * 0.45f, hue.blueF() * 0.45f));
                    p.setPen(QPen(Pal::alpha(hue, 0.95), 1));
                    p.drawPolygon(poly);
                    p.setPen(Qt::NoPen);
                    p.setBrush(Pal::alpha(hue, 0.55));
                    p.drawEllipse(at + QPointF(-0.3, -0.3) * r, 0.28 * r, 0.28 * r);
                }
            }
        }
        // A maximum that is missing or below 1 counts as 1, which rules out a division by zero.
        // With 250 of 1000 units the share is 0.25 and the bar 5.5 of 22 wide; more units than the
        // maximum still fill just the whole bar.
        const double share = std::clamp(n.get_float(QStringLiteral("units")) / std::max(n.get_float(QStringLiteral("max"), 1), 1.0), 0.0, 1.0);
        p.fillRect(QRectF(mid + QPointF(-11, 13), QSizeF(22, 2.5)), Pal::alpha(Pal::INK_700, 0.9));
        p.fillRect(QRectF(mid + QPointF(-11, 13), QSizeF(22 * share, 2.5)), hue);
        if (s.hover == cell) {
            const QString label = n.get_text(QStringLiteral("label"), resource);
            DrawMarks::text(p, mid + QPointF(-70, 28), 140,
                            QStringLiteral("%1 %2").arg(label, thousands(n.get_int(QStringLiteral("units")))), hue, Pal::LABEL_PX);
        }
    }
}

void MapDrawer::paint_events(QPainter& p, const Scene& s, double pulse) {
    const Dict events = s.snap.get_dict(QStringLiteral("events"));
    for (const Var& c : events.get_array(QStringLiteral("caches"))) {
        if (!c.is_dict()) continue;
        const QPointF at = grid_.center(cell_or(c.get(QStringLiteral("cell")), {0, 0}));
        const double d = 11 + 3 * pulse;
        animates(QRectF(at - QPointF(16, 16), QSizeF(32, 32)));
        p.setBrush(Pal::alpha(Pal::MOSS, 0.35 + 0.25 * pulse));
        p.setPen(QPen(QColor(Pal::MOSS), 2));
        // The diamond's half-width d follows the pulse and is 12.5 in the still modes. The
        // reported area of 32 by 32 has room for it and its pen.
        p.drawPolygon(QPolygonF{at + QPointF(0, -d), at + QPointF(d, 0), at + QPointF(0, d), at + QPointF(-d, 0)});
    }
    const Dict hunt = events.get_dict(QStringLiteral("hunt"));
    // Caches above are drawn without a layer test, while the hunt must name the layer shown.
    // Leaving here is fine because nothing else follows the hunt.
    if (hunt.empty() || text_of(hunt.value(QStringLiteral("layer_id"))) != layer_of(s.snap)) return;
    const double grow = DrawStyle::grow(s.camera ? s.zoom : 1.0);
    const QPointF at = grid_.center(cell_or(hunt.value(QStringLiteral("cell")), {0, 0}));
    const double r = (18 + 4 * pulse) * grow;
    animates_cell(cell_or(hunt.value(QStringLiteral("cell")), {0, 0}));
    p.setPen(Qt::NoPen);
    p.setBrush(Pal::alpha(Pal::FLARE, 0.1 + 0.1 * pulse));
    p.drawEllipse(at, r, r);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(Pal::FLARE), 2 * grow));
    p.drawPolyline(ring(at, r, 40));
    // Four ticks run from 0.45 to 1.3 times the radius, crossing the ring like a sight.
    for (const QPointF d : {QPointF(0, -1), QPointF(0, 1), QPointF(-1, 0), QPointF(1, 0)}) p.drawLine(at + d * 0.45 * r, at + d * 1.3 * r);
    const QString tag = hunt_tag(hunt, s.server_now);
    DrawMarks::text(p, at + QPointF(-60, -(r + 6)), 120, tag, Pal::FLARE, int(10 * grow));
}

// The age is added only from 60 seconds on and in whole minutes, cut off: 150 seconds read "2 min
// ago". An unknown or zero time adds nothing.
QString MapDrawer::hunt_tag(const Dict& hunt, double server_now) {
    QString tag = QStringLiteral("DEV %1").arg(text_of(hunt.value(QStringLiteral("dev"))));
    const Var seen = hunt.value(QStringLiteral("seen_at"));
    if (seen.is_number() && seen.to_float() > 0 && server_now - seen.to_float() >= 60)
        tag += QStringLiteral(" · %1 min ago").arg(int((server_now - seen.to_float()) / 60));
    return tag;
}

// Turns the raw marks into uniform rows that carry id, cell, faction, label and tip. Marks without
// a valid cell are dropped, so readers can take the cell without another test.
Array MapDrawer::warrant_rows(const Dict& snap) {
    Array out;
    const Var marks = snap.value(QStringLiteral("warrant_marks"));
    if (!marks.is_array()) return out;
    for (const Var& w : marks.array()) {
        if (!w.is_dict() || !DrawLayout::cell_array(w.get(QStringLiteral("cell")))) continue;
        const QPoint c = DrawLayout::cell_of(w.get(QStringLiteral("cell")), {});
        const QString faction = w.get_text(QStringLiteral("faction"));
        QString word = Pal::faction_name(faction);
        // A faction without a display name is shown by its key with a capital first letter; the
        // key "miners" would become "Miners".
        if (word.isEmpty() && !faction.isEmpty()) word = faction.left(1).toUpper() + faction.mid(1);
        const Var captain = w.get(QStringLiteral("captain"));
        // The captain may be a dictionary with a name, a plain value or a separate `captain_name`
        // field. A `captain` key that is present but empty doesn't fall through to the third form.
        const QString name = captain.is_dict() ? captain.get_text(QStringLiteral("name"))
                             : w.has(QStringLiteral("captain")) ? text_of(captain)
                                                                : w.get_text(QStringLiteral("captain_name"));
        // The captain's name comes first, then the faction, then a general wording, so the
        // sentence is complete even for a mark with neither.
        const QString squad = !name.isEmpty()   ? QStringLiteral("%1's squad").arg(name)
                              : word.isEmpty() ? QStringLiteral("the marked squad")
                                               : QStringLiteral("the marked %1 squad").arg(word);
        out << Var(Dict{{"id", text_of(w.get(QStringLiteral("id")))},
                        {"cell", Var(Array{Var(c.x()), Var(c.y())})},
                        {"faction", faction},
                        {"label", QStringLiteral("Warrant")},
                        {"tip", QStringLiteral("Warrant: %1. Clear it to finish the contract.").arg(squad)}});
    }
    return out;
}

void MapDrawer::paint_warrants(QPainter& p, const Scene& s) {
    const double grow = DrawStyle::grow(s.camera ? s.zoom : 1.0);
    const int size = warrant_px(s.zoom, s.phone);
    for (const Var& w : warrant_rows(s.snap)) {
        const QPoint c = DrawLayout::cell_of(w.get(QStringLiteral("cell")), {});
        if (!HexGrid::on_grid(c)) continue;
        const QPolygonF o = outline(c, NODE_SCALE);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Pal::alpha(Pal::AZURE, 0.95), 2 * grow));
        p.drawPolygon(o);
        p.setPen(QPen(Pal::alpha(Pal::AZURE, 0.4), grow));
        p.drawPolygon(o);
        const QPointF centre = grid_.center(c);
        // Label widths and offsets are scaled by the text size, so that the enlarged text at low
        // zoom stays centred and doesn't sink into the cell.
        const double w80 = 80.0 * size / Pal::LABEL_PX;
        DrawMarks::text(p, centre + QPointF(-w80 / 2, -(30 + size - Pal::LABEL_PX)), w80, w.get_text(QStringLiteral("label")), Pal::AZURE, size);
        if (s.hover == c) {
            const double w300 = 300.0 * size / Pal::LABEL_PX;
            DrawMarks::text(p, centre + QPointF(-w300 / 2, 30 + 2 * size + 4), w300, w.get_text(QStringLiteral("tip")), Pal::AZURE, size);
        }
    }
}

void MapDrawer::paint_fleet(QPainter& p, const Scene& s, double pulse, const QVector<QPoint>& path) {
    const Dict active = active_ship(s.snap);
    // Orders are shown from the active ship's point of view. If it is docked or on another layer,
    // neither the ring nor any wing line is drawn. A missing layer counts as the one shown.
    if (active.empty() || !active.get_bool(QStringLiteral("in_space"), true) ||
        active.get_text(QStringLiteral("layer"), layer_of(s.snap)) != layer_of(s.snap))
        return;
    const Var fleet_v = s.snap.value(QStringLiteral("fleet"));
    if (!fleet_v.is_dict()) return;
    const Dict fleet = fleet_v.dict();
    const QPoint home = cell_or(active.value(QStringLiteral("cell")), {8, 8});
    const int reach = int(fleet.get_int(QStringLiteral("ring"), 1));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Pal::alpha(Pal::relation(QStringLiteral("own")), 0.18 + 0.08 * pulse), 1.2));
    // Scans a box around the ship clipped to the grid, with one extra column on each side, and
    // lets the hex distance decide. Distance 0 is left out, so the ship's own cell gets no
    // outline.
    for (int y = std::max(1, home.y() - reach); y <= std::min(HexGrid::BOX_MAX, home.y() + reach); ++y)
        for (int x = std::max(1, home.x() - reach - 1); x <= std::min(HexGrid::BOX_MAX, home.x() + reach + 1); ++x) {
            const QPoint c(x, y);
            const int d = DrawLayout::distance(c, home);
            if (d >= 1 && d <= reach && layout_.sector(c)) {
                p.drawPolygon(outline(c, NODE_SCALE));
                animates_cell(c);
            }
        }
    const Var wings_v = fleet.value(QStringLiteral("wings"));
    if (!wings_v.is_dict()) return;
    const Dict wings = wings_v.dict();
    QSet<QString> picked;
    const Var sel = fleet.value(QStringLiteral("wing_sel"));
    // The selection may be a list of slots or a single one; both fill the same set, so the loop
    // below needs no distinction.
    if (sel.is_array())
        for (const Var& v : sel.array()) picked.insert(text_of(v));
    else if (sel.is_text())
        picked.insert(sel.text());  // a single slot as text
    const QString active_wing = active.get_text(QStringLiteral("wing"), QStringLiteral("0"));
    for (const QString& slot : wings.keys()) {
        const Var row = wings.value(slot);
        // Slot "0" is what ships without a wing count as, so it gets no order marks. Wings with no
        // ship present are passed over as well.
        if (!row.is_dict() || slot == QLatin1String("0") || row.get_float(QStringLiteral("present")) <= 0) continue;
        if (row.get_text(QStringLiteral("layer"), layer_of(s.snap)) != layer_of(s.snap)) continue;
        if (!row.get(QStringLiteral("cell")).is_array() || row.get(QStringLiteral("cell")).array().size() < 2) continue;
        const QPointF from = grid_.center(DrawLayout::cell_of(row.get(QStringLiteral("cell")), {8, 8}));
        const bool is_picked = picked.contains(slot);
        const double alpha = is_picked ? 0.85 : 0.45;
        // The ring marks the wing being viewed. The repaint area of 36 around the centre exceeds
        // its largest radius.
        if (s.view_wing == slot) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(Pal::alpha(Pal::SEA, 0.8), 2));
            p.drawPolyline(ring(from, 30 + 3 * pulse, 36));
            animates(QRectF(from - QPointF(36, 36), QSizeF(72, 72)));
        }
        const QString letter = DrawMarks::wing_letter(slot).isEmpty() ? QStringLiteral("?") : DrawMarks::wing_letter(slot);
        DrawMarks::text(p, from + QPointF(-5, -24), 12, letter, is_picked ? QColor(Pal::SEA) : QColor(Pal::INK_300), 12);
        const Var goal_v = row.get(QStringLiteral("goal"));
        if (goal_v.is_array() && goal_v.array().size() >= 2) {
            const QPoint goal = DrawLayout::cell_of(goal_v, {});
            const QPoint shown = goal_shown(s.snap, slot, DrawLayout::cell_of(row.get(QStringLiteral("cell")), {8, 8}), goal);
            // A negative x means that the goal lies beyond a border with no place to show it, so
            // nothing is drawn instead of a line to a wrong cell.
            if (shown.x() >= 0) {
                const QPointF to = grid_.center(shown);
                // Under 4 map units the wing is at its goal, and a line or dot would just clutter
                // its own mark.
                if (QLineF(from, to).length() >= 4) {
                    // Only the dashes are left out when the route covers them; the dot at the goal
                    // is drawn in both cases.
                    if (!route_covers(s.snap, slot, goal, path)) {
                        DrawMarks::dashed(p, QPolygonF{from, to}, Pal::alpha(Pal::SEA, alpha), at_);
                        animates_line(from, to);
                    }
                    p.setPen(Qt::NoPen);
                    p.setBrush(Pal::alpha(Pal::SEA, alpha));
                    p.drawEllipse(to, 3.5, 3.5);
                }
            }
        }
        if (row.get_text(QStringLiteral("order")) == QLatin1String("gather")) {
            // A gathering wing heads for another wing, named by its slot in `to`, so the end of
            // the line is that wing's current cell. An unknown slot or one without a cell draws
            // nothing.
            const Var other = wings.value(text_of(row.get(QStringLiteral("to"))));
            if (other.is_dict() && other.get(QStringLiteral("cell")).is_array() && other.get(QStringLiteral("cell")).array().size() >= 2) {
                const QPointF to = grid_.center(DrawLayout::cell_of(other.get(QStringLiteral("cell")), {}));
                if (QLineF(from, to).length() >= 4) {
                    DrawMarks::dashed(p, QPolygonF{from, to}, Pal::alpha(Pal::INK_200, alpha), at_);
                    animates_line(from, to);
                }
            }
        }
        if (is_picked) {
            const QString focus = text_of(row.get(QStringLiteral("focus")));
            // The target's id is looked up in the current snapshot, so the line follows the
            // contact and disappears once its id is no longer listed.
            const std::optional<QPoint> target = focus.isEmpty() ? std::nullopt : contact_at(s.snap, focus);
            if (target) {
                const QPointF to = grid_.center(*target);
                if (QLineF(from, to).length() >= 4) {
                    DrawMarks::dashed(p, QPolygonF{from, to}, Pal::alpha(Pal::LANTERN, 0.85), at_);
                    animates_line(from, to);
                }
            }
        }
    }
}

// Merges contacts that would be drawn on top of each other into one marker with a count. It also
// moves the glides on and offers the contacts to the fights, so it should run once per frame.
QVector<MapDrawer::Bucket> MapDrawer::contact_buckets(const Scene& s) {
    const Dict& snap = s.snap;
    QVector<Bucket> buckets;
    QHash<QPoint, int> by_cell;
    QHash<QPoint, int> by_spot;
    for (const Var& b : snap.get_array(QStringLiteral("blips"))) {
        if (!b.is_dict()) continue;
        const Dict row = b.dict();
        const QPoint cell = cell_or(row.value(QStringLiteral("cell")), {8, 5});
        const QString id = text_of(row.value(QStringLiteral("id")));
        const QPointF centre = grid_.center(cell);
        // The prefix keeps contact ids apart from ship ids, as both use the same motion store. A
        // contact without an id can't be followed between snapshots and stays at its cell's
        // centre.
        const QPointF spot = id.isEmpty() ? centre : motion.spot(grid_, QStringLiteral("b:") + id, b, s.clock, s.server_now, still_);
        const bool rest = QLineF(spot, centre).length() < 0.01;
        // A contact taken by the fights is drawn by them and must not be counted here too.
        if (fights && fights->take(row, spot)) continue;
        // Contacts at rest share their cell's bucket; moving ones share their drawn pixel's.
        const QPoint rounded(int(std::lround(spot.x())), int(std::lround(spot.y())));
        // Two indexes are needed because their keys mean different things: cell (8, 5) and drawn
        // pixel (8, 5) are equal as points but not the same place.
        QHash<QPoint, int>& index = rest ? by_cell : by_spot;
        const QPoint key = rest ? cell : rounded;
        const QString rel = row.get_text(QStringLiteral("relation"), QStringLiteral("npc"));
        if (!index.contains(key)) {
            Bucket nb;
            nb.spot = spot;
            // The cell (-1, -1) marks a gliding bucket; paint_contacts reads this to report its
            // area as moving.
            nb.cell = rest ? cell : QPoint(-1, -1);
            nb.radius = row.get_float(QStringLiteral("radius"), 4.4);
            nb.relation = rel;
            index.insert(key, int(buckets.size()));
            buckets << nb;
        }
        Bucket& bk = buckets[index.value(key)];
        if (!bk.kinds.contains(rel)) bk.kinds << rel;
        // The relation with the lowest rank colours the whole marker. The others stay in `kinds`
        // and become small dots.
        if (Pal::relation_rank(rel) < Pal::relation_rank(bk.relation)) bk.relation = rel;
        // The class counts only from detail level 1 on. In a mixed bucket the highest class number
        // is shown.
        if (row.get_int(QStringLiteral("detail")) >= 1 && row.contains(QStringLiteral("class_id")))
            bk.class_id = std::max(bk.class_id, int(row.get_int(QStringLiteral("class_id"), -1)));
        bk.count += 1;
        bk.radius = std::max(bk.radius, row.get_float(QStringLiteral("radius"), 4.4));
    }
    // Waiting incursion ships join the buckets at their cell.
    for (const Dict& inc : incursion_rows(snap)) {
        for (const Var& w : inc.get_array(QStringLiteral("waiting"))) {
            // A waiting entry is x, y and a number of ships. It is added only where a resting
            // contact already has a bucket, so it raises a count but doesn't make a marker by
            // itself.
            if (!w.is_array() || w.array().size() < 3) continue;
            const QPoint c(int(w.array().at(0).to_int()), int(w.array().at(1).to_int()));
            if (by_cell.contains(c)) buckets[by_cell.value(c)].count += int(w.array().at(2).to_int());
        }
    }
    return buckets;
}

void MapDrawer::paint_contacts(QPainter& p, const Scene& s) {
    const Dict& snap = s.snap;
    const Var ping = snap.value(QStringLiteral("ping_since"));
    // Seconds since the last sonar ping. Without one, 99 stands for long ago and, with the default
    // fade, leaves no echo.
    const double age = ping.is_number() && ping.to_float() > 0 ? std::max(0.0, s.server_now - ping.to_float()) : 99.0;
    const double fade = std::max(snap.get_float(QStringLiteral("ping_fade"), 2.0), 0.001);
    // Falls evenly from 1 to 0: at age 0.5 with a fade of 2 it is 0.75. The minimum fade above
    // prevents a division by zero.
    const double sonar = age < fade ? 1.0 - age / fade : 0.0;
    // Must come before paint_stacks, because building the buckets is what hands the fights their
    // contacts for this frame.
    const QVector<Bucket> buckets = contact_buckets(s);
    if (fights) fights->paint_stacks(p, sonar);
    // Markers don't go below 0.42, so contacts remain visible between pings.
    const double glow = std::max(sonar, 0.42);
    for (const Bucket& b : buckets) {
        const QColor hue = Pal::relation(b.relation);
        const double R = std::max(0.75 * b.radius, 5.0);
        // A gliding contact, or the sonar's ring, moves every frame.
        if (b.cell.x() < 0 || sonar > 0.02) {
            const double reach = R + 24.0 + GLIDE_PAD;
            animates(QRectF(b.spot - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach)), true);
        }
        DrawMarks::soft_ring(p, b.spot, R + 11, hue, 0.26, 0.6);
        if (sonar > 0.02) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(Pal::alpha(hue, 0.8 * sonar), 1.5));
            // The ring widens while it fades: at the ping it has the contact's radius, at the end
            // 8 more.
            p.drawEllipse(b.spot, b.radius + 8 * (1 - sonar), b.radius + 8 * (1 - sonar));
        }
        DrawMarks::blip_marker(p, b.spot, hue, b.class_id, glow);
        if (b.kinds.contains(QStringLiteral("fireteam"))) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(Pal::relation(QStringLiteral("fireteam")), 1.6));
            p.drawEllipse(b.spot, R + 7, R + 7);
        }
        int k = 0;
        // Dots for the other relations in the bucket, below the marker and 6 apart: at -9, -3, 3
        // and so on. The relation that colours the marker is skipped.
        for (const QString& rel : b.kinds) {
            if (rel == b.relation) continue;
            p.setPen(Qt::NoPen);
            p.setBrush(Pal::alpha(Pal::relation(rel), std::max(glow, 0.6)));
            p.drawEllipse(b.spot + QPointF(-9 + 6 * k, 9), 2.4, 2.4);
            ++k;
        }
        if (b.count > 1) DrawMarks::badge(p, b.spot + QPointF(10, -12), DrawMarks::count_text(b.count), hue);
    }
}

// Draws the player's ships, arranged by how many share a cell: one in the centre, two or three in
// a row, more in a ring around the lead. At high zoom the fights may draw a formation instead, and
// then just the chips are left to add.
void MapDrawer::paint_own(QPainter& p, const Scene& s) {
    if (fights && Pal::new_look() && s.zoom >= 2.0 && fights->paint_formation(p)) {
        if (fights) fights->paint_chips(p);
        return;
    }
    places_.clear();
    const QVector<Dict> ships = own_here(s.snap);
    QHash<QPoint, int> crowd;
    // Counted in a pass of its own, because the first ship of a cell already needs the final
    // number to find its place.
    for (const Dict& sh : ships) crowd[cell_or(sh.value(QStringLiteral("cell")), {8, 8})] += 1;
    QHash<QPoint, int> placed, ring_slot;
    struct Shared {
        QPointF sum;
        int n = 0;
        QVector<QPair<QString, QString>> marks;
    };
    QHash<QPoint, Shared> shared;
    QVector<QPoint> shared_order;
    const double h = DrawMarks::HULL_SPACE;
    for (const Dict& sh : ships) {
        const QPoint at = cell_or(sh.value(QStringLiteral("cell")), {8, 8});
        const int count = crowd.value(at);
        // `active` decides when it is present, even if it is false; `selected` is used only for
        // rows without it.
        const bool lead = sh.contains(QStringLiteral("active")) ? sh.get_bool(QStringLiteral("active")) : sh.get_bool(QStringLiteral("selected"));
        const int n = placed.value(at);
        const QString id = text_of(sh.value(QStringLiteral("id")));
        // The redirected row serves both the glide and the heading, so a ship crossing the border
        // moves and points toward the same ghost cell.
        const Dict shown = hop_row(sh);
        // A ship that recently left another layer starts its glide at the border it came through.
        // Without an id there is no record of where it was.
        const std::optional<QPointF> entry = id.isEmpty() ? std::nullopt : entry_spot(motion.left_layer(id, layer_of(s.snap), s.clock), at);
        QPointF spot = motion.spot(grid_, id, Var(shown), s.clock, s.server_now, still_, entry);
        // A gliding ship moves every frame.
        if (QLineF(spot, grid_.center(at)).length() > 0.01) {
            const double reach = 44.0 * DrawStyle::grow(zoom_now_) + GLIDE_PAD;
            animates(QRectF(spot - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach)), true);
        }
        double scale = 1.0;
        const bool row = count == 2 || count == 3;
        // Offsets are centred on the spot: with three ships -1, 0 and 1 pitches, with two -0.5 and
        // 0.5.
        if (row) spot.rx() += (n - (count - 1) / 2.0) * DrawMarks::SHARE_PITCH * h;
        else if (count > 3) {
            scale = 0.62;
            if (!lead) {
                // The lead keeps the centre, so the ring has one slot fewer than there are ships.
                // Five ships give four slots, starting at the top and going round in quarter
                // turns.
                const int slots = std::max(1, count - 1);
                const int k = ring_slot.value(at);
                ring_slot[at] = k + 1;
                const double a = -M_PI / 2 + 2 * M_PI * k / slots;
                spot += 19.0 * h * QPointF(std::cos(a), std::sin(a));
            }
        }
        placed[at] = n + 1;
        // Heading toward the first step of the path.
        double angle = 0.0;
        const Array path = shown.get_array(QStringLiteral("path"));
        if (!path.isEmpty() && DrawLayout::cell_array(path.first())) {
            const QPoint first = DrawLayout::cell_of(path.first(), at);
            if (first != at) {
                const QPointF d = grid_.center(first) - grid_.center(at);
                // atan2 gives 0 for a step to the right, while the ship's angle 0 faces up, hence
                // the added quarter turn. Without a path the ship faces up.
                angle = std::atan2(d.y(), d.x()) + M_PI / 2;
            }
        }
        // Keeps where and how the ship was drawn, including the shift within its cell, which can't
        // be derived from the snapshot alone.
        places_.append({id, spot, scale, row, lead});
        QColor tint(Qt::white);
        if (!lead) tint.setAlphaF(0.88);
        DrawMarks::ship(p, spot, angle, tint, lead, sh.get_text(QStringLiteral("faction"), QStringLiteral("humans")),
                        int(sh.get_int(QStringLiteral("class_id"), 0)), scale, lead && count == 1,
                        sh.get_text(QStringLiteral("line")), row, s.zoom, s.ship_tex);
        // The fights learn the drawn position and half the drawn size. This has to happen before
        // the closing paint_chips call.
        if (fights) fights->placed(id, spot, DrawMarks::ship_px(int(sh.get_int(QStringLiteral("class_id"), 0)), scale) / 2.0);
        if (row) {
            DrawMarks::status(p, spot, sh, lead, true);
            // Ships in a row share their order badges. Their positions are summed for the middle,
            // and equal pairs of order and wing are kept once; the lead adds no mark.
            Shared& sm = shared[at];
            if (sm.n == 0) shared_order << at;
            sm.sum += spot;
            sm.n += 1;
            if (!lead) {
                const QPair<QString, QString> mark{DrawMarks::order_letter(sh), sh.get_text(QStringLiteral("wing"), QStringLiteral("0"))};
                if (!sm.marks.contains(mark)) sm.marks << mark;
            }
        } else if (count == 1) {
            DrawMarks::status(p, spot, sh, lead, false);
        } else {
            // In a crowded cell there is no room for full status marks, so only a hull below 30
            // percent shows, as a dot. A missing maximum counts as 1.
            const double ratio = std::clamp(sh.get_float(QStringLiteral("hull")) / std::max(sh.get_float(QStringLiteral("hull_max"), 1), 1.0), 0.0, 1.0);
            if (ratio < 0.3) {
                p.setPen(Qt::NoPen);
                p.setBrush(Pal::hull(ratio));
                p.drawEllipse(spot + QPointF(-6, 6) * h, 2.6, 2.6);
            }
            // Drawn with the lead so that the count appears once, and anchored to the cell's
            // centre so that it doesn't glide along with the ship.
            if (lead)
                DrawMarks::badge(p, grid_.center(at) + QPointF(20, -22) * h, DrawMarks::count_text(count, QStringLiteral("×")),
                                 Pal::relation(QStringLiteral("own")));
        }
        if (sh.get_bool(QStringLiteral("picked"))) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(QColor(Pal::PEARL), 1.6));
            p.drawPolyline(ring(spot, 12 * scale * h + 2, 20));
        }
    }
    // Goes through the cells in the order in which they were first met. Iterating the hash
    // directly could change the stacking of badges from frame to frame.
    for (const QPoint at : shared_order) {
        const Shared& sm = shared.value(at);
        if (sm.marks.isEmpty()) continue;
        // The mean of the drawn positions, raised by a fixed lift. For three ships at rest that is
        // right above the middle one; while they glide, the badges travel with them.
        const QPointF middle = sm.sum / std::max(sm.n, 1) - QPointF(0, DrawMarks::SHARED_LIFT * h);
        const QVector<double> xs = DrawMarks::shared_badges(sm.marks);
        for (int i = 0; i < sm.marks.size(); ++i)
            DrawMarks::order_badge(p, middle + QPointF(xs[i], 0), sm.marks[i].first, sm.marks[i].second);
    }
    if (fights) fights->paint_chips(p);
}
