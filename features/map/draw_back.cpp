/*
 * Paints the still part of the map (nebula, colour wash, links, sector faces) into one off-screen
 * picture, then shows that picture moved or stretched so that a small pan or zoom needs no
 * repaint. A changed key marks the picture dirty, so note_key belongs before render. render then
 * repaints it whole, patches the sectors whose live state changed, or leaves it alone. draw puts
 * the picture on screen, and paint_focus strokes stronger rims over it near the focus, relying on
 * the edge list and counters that painting left behind. Live sectors and storm-edge sectors get no
 * face in the picture.
 */
#include "map/draw_back.h"

#include "art/art.h"
#include "kit/palette.h"
#include "map/draw_layout.h"
#include "map/hex_grid.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>

#include <cmath>
#include <map>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// A pen for many thin lines: below one device pixel wide, a hairline whose alpha carries the
// width (the raster engine draws hairlines on a fast path and covers the same ink).
QPen thin_pen(const QPainter& p, const QColor& colour, double width) {
    // The square root of the determinant is the mean scale of the transform. At scale 0.5 a width
    // of 1.3 covers 0.65 device pixels, so the pen becomes a one-pixel hairline with 0.65 of the
    // colour's alpha.
    const double device = width * std::sqrt(std::abs(p.transform().determinant()));
    if (device >= 1.0) return QPen(colour, width, Qt::SolidLine, Qt::FlatCap);
    QColor c = colour;
    c.setAlphaF(float(c.alphaF() * device));
    QPen pen(c, 1.0, Qt::SolidLine, Qt::FlatCap);
    // A cosmetic pen ignores the transform; without this the 1.0 would be scaled down again after
    // the alpha has already paid for the width.
    pen.setCosmetic(true);
    return pen;
}

}  // namespace

// Joins what decides the content of the picture into one string for note_key. Cells and
// mapped_here enter by count alone, so a change that keeps both counts must show in the tag or in
// sector_key to cause a repaint. A null haven and an empty array both count as no haven.
QString DrawBack::key(const Dict& snap, bool storm_soon, const QString& sector_key) {
    const Dict layout = snap.get_dict(QStringLiteral("layout"));
    const Var haven = snap.value(QStringLiteral("haven"));
    return QStringList{snap.get_text(QStringLiteral("layer"), QStringLiteral("tier-1")),
                       layout.get_text(QStringLiteral("tag")),
                       QString::number(layout.get_dict(QStringLiteral("cells")).size()),
                       QString::number(snap.get_array(QStringLiteral("mapped_here")).size()),
                       QString::number(DrawLayout::box_side(snap)),
                       storm_soon ? QStringLiteral("1") : QStringLiteral("0"),
                       haven.is_null() || (haven.is_array() && haven.array().isEmpty()) ? QStringLiteral("0") : QStringLiteral("1"),
                       sector_key}
        .join(u'|');
}

// Returns true when the key differs from the last one. The dirty flag stays set until Sheet::begin
// clears it, so several changes before a render cost one repaint.
bool DrawBack::note_key(const QString& key) {
    if (key == key_) return false;
    key_ = key;
    faces_.dirty = true;
    return true;
}

// Whole pixels by integer division: a 1280 by 720 view gets 160 at each side and 90 at top and
// bottom. begin, placed, due, draw and patch all have to use this same margin, or the picture
// lands shifted.
QPoint DrawBack::margin(QSize size) { return {size.width() / 8, size.height() / 8}; }

// The cell that the rim fade is centred on: the first selected ship, or the first ship when none
// is selected. A ship that is not in space or is on another layer gives the fixed cell (8, 8), as
// does an empty list. A ship without a layer counts as being on the shown one.
QPoint DrawBack::focus_of(const Dict& snap) {
    const QString layer = snap.get_text(QStringLiteral("layer"), QStringLiteral("tier-1"));
    const Array ships = snap.get_array(QStringLiteral("ships"));
    Var active;
    for (const Var& s : ships)
        if (s.is_dict() && s.get_bool(QStringLiteral("selected"))) {
            active = s;
            break;
        }
    if (active.is_null() && !ships.isEmpty()) active = ships.first();
    if (active.is_dict() && active.get_bool(QStringLiteral("in_space"), true) &&
        active.get_text(QStringLiteral("layer"), layer) == layer)
        return DrawLayout::cell_of(active.get(QStringLiteral("cell")), {8, 8});
    return {8, 8};
}

// The scales are compared exactly, because a match lets draw copy the picture without resampling.
// Rotation or shear fails the test even when the scales agree.
bool DrawBack::Sheet::same_zoom(const QTransform& to_screen) const {
    return to_screen.type() <= QTransform::TxScale && to_screen.m11() == shown.m11() && to_screen.m22() == shown.m22();
}

// Where the picture, margins included, falls on the screen now: back to world through the
// transform it was painted with, then forward through the current one. An 800 by 400 view has the
// area (-100, -50) sized 1000 by 500; if painted at scale 1 and shown at 0.5 with no shift, it
// lands at (-50, -25) sized 500 by 250.
QRectF DrawBack::Sheet::placed(const QTransform& to_screen) const {
    const QPoint m = margin(size);
    const QRectF area(QPointF(-m.x(), -m.y()), QSizeF(size.width() + 2 * m.x(), size.height() + 2 * m.y()));
    return to_screen.mapRect(shown.inverted().mapRect(area));
}

bool DrawBack::Sheet::covers(const QTransform& to_screen, QSize view) const {
    // The half pixel of slack keeps rounding in the two mappings from reporting a gap at the
    // border.
    return placed(to_screen).adjusted(-0.5, -0.5, 0.5, 0.5).contains(QRectF(QPointF(0, 0), QSizeF(view)));
}

// Tells whether the picture must be painted anew. At the same zoom it lasts until the pan exceeds
// the margin, settled or not. At another zoom it is stretched while the view still moves, and
// repainted once the view settles, the stretch passes MAX_STRETCH or the picture no longer fills
// the view.
bool DrawBack::Sheet::due(const QTransform& to_screen, QSize view, bool settled) const {
    if (dirty || picture.isNull() || view != size) return true;
    if (to_screen.type() > QTransform::TxScale) return true;
    if (same_zoom(to_screen)) {
        const QPoint m = margin(view);
        return std::abs(to_screen.dx() - shown.dx()) > m.x() || std::abs(to_screen.dy() - shown.dy()) > m.y();
    }
    if (settled) return true;
    return to_screen.m11() / shown.m11() > MAX_STRETCH || !covers(to_screen, view);
}

void DrawBack::Sheet::draw(QPainter& p, const QTransform& to_screen) const {
    if (picture.isNull()) return;
    if (same_zoom(to_screen)) {
        const QPoint m = margin(size);
        // The shift is rounded to whole logical pixels before the margin is taken off; a
        // fractional position would blur the thin lines.
        const QPoint at = QPoint(int(std::lround(to_screen.dx() - shown.dx())), int(std::lround(to_screen.dy() - shown.dy()))) - m;
        p.drawImage(QPointF(at), picture);
        return;
    }
    // The target is in screen units, while the source rectangle is in the picture's own pixels.
    p.drawImage(placed(to_screen), picture, QRectF(picture.rect()));
}

// Readies the picture for a full paint and leaves the painter open on it, in world coordinates.
// The painter must end before the picture is drawn or resized. The old dirty flag and transform
// are lost here, so anything that depends on them has to be worked out first.
void DrawBack::Sheet::begin(QPainter& p, const QTransform& to_screen, QSize view, qreal dpr) {
    dirty = false;
    shown = to_screen;
    size = view;
    // The picture reaches an eighth of the view past each side, so that a pan within it
    // only moves the picture.
    const QPoint m = margin(view);
    const QSize full = view + QSize(2 * m.x(), 2 * m.y());
    const double area = double(std::max(1, full.width())) * std::max(1, full.height());
    // Caps the pixel count by lowering the resolution, not the area covered. A 1600 by 800 view
    // needs 2000 by 1000 with margins; if the budget were a quarter of that product, the scale
    // would be 0.5 and the picture 1000 by 500.
    const double scale = std::min(double(dpr), std::sqrt(double(BUDGET_PX) / area));
    const QSize px(qMax(1, int(std::ceil(full.width() * scale))), qMax(1, int(std::ceil(full.height() * scale))));
    if (picture.size() != px) picture = QImage(px, QImage::Format_ARGB32_Premultiplied);
    // Set before the painter opens, so that painting works in logical pixels whatever the
    // resolution.
    picture.setDevicePixelRatio(scale);
    // The image is kept when its size is unchanged, so the old content has to be wiped.
    picture.fill(Qt::transparent);
    p.begin(&picture);
    p.translate(m.x(), m.y());
    // Combining puts to_screen ahead of the margin shift: a world point goes to the screen first,
    // then moves by the margin.
    p.setTransform(to_screen, true);
}

// Picks the transform to paint with. During a zoom out it scales the view by ZOOM_OUT_STEP about
// its middle; with a step below 1 the picture takes in more of the world and can serve the
// following frames too. In the other cases it is the current transform. The result differs from
// the screen's zoom, so due asks for an exact repaint once the view settles.
QTransform DrawBack::painted_at(const Sheet& sheet, const QTransform& to_screen, QSize view, bool settled) {
    if (settled || sheet.picture.isNull() || sheet.dirty || to_screen.type() > QTransform::TxScale ||
        to_screen.m11() >= sheet.shown.m11())
        return to_screen;
    const QPointF mid(view.width() / 2.0, view.height() / 2.0);
    QTransform out;
    out.translate(mid.x(), mid.y());
    out.scale(ZOOM_OUT_STEP, ZOOM_OUT_STEP);
    out.translate(-mid.x(), -mid.y());
    return to_screen * out;
}

bool DrawBack::due(const QTransform& to_screen, QSize size, bool settled) const { return faces_.due(to_screen, size, settled); }

bool DrawBack::at_zoom(const QTransform& to_screen) const { return faces_.same_zoom(to_screen); }

qint64 DrawBack::bytes() const { return faces_.picture.sizeInBytes(); }

// Covers the nebula picture, both wash colours, their strengths and the box side. The wash shares
// its picture with the faces, so a change here makes render repaint both.
QString DrawBack::wash_key(const Input& in) {
    return QStringLiteral("%1|%2|%3|%4|%5|%6")
        .arg(Art::snap_key(*in.snap))
        .arg(in.palette.neb_a.rgba())
        .arg(in.palette.neb_b.rgba())
        .arg(in.level.nebula)
        .arg(in.level.wash)
        .arg(DrawLayout::box_side(*in.snap));
}

void DrawBack::render(const Input& in, const QTransform& to_screen, QSize size, qreal dpr, bool settled) {
    const QString wk = wash_key(in);
    if (wk != wash_key_) {
        wash_key_ = wk;
        faces_.dirty = true;
        ++washes_;
    }
    if (faces_.due(to_screen, size, settled)) {
        // Has to be read before begin clears the flag. repaints_ counts changes of content, while
        // renders_ also counts repaints made for a pan, zoom or resize.
        if (faces_.dirty) ++repaints_;
        ++renders_;
        QPainter p;
        // painted_at compares against the transform of the old picture; it returns by value and
        // runs before begin overwrites that transform.
        faces_.begin(p, painted_at(faces_, to_screen, size, settled), size, dpr);
        paint_wash(p, in);
        paint_faces(p, in);
        faces_live_ = in.live;
    } else if (in.live != faces_live_) {
        // The sectors that became live or stopped being live. The first must vanish from the
        // picture and the second must come back, so both kinds are patched.
        const QSet<QPoint> changed = (in.live - faces_live_) | (faces_live_ - in.live);
        faces_live_ = in.live;
        patch(in, changed);
    }
}

// Clears and repaints small rectangles of the existing picture, keeping its transform and
// resolution. patched_ receives the world rectangles that were redone; if no cell is in the layout
// and within the picture, it stays empty and nothing is painted.
void DrawBack::patch(const Input& in, const QSet<QPoint>& cells) {
    patched_.clear();
    // Has to agree with the reach in paint_faces, which decides by it which sectors are painted
    // back into the cleared squares.
    const double r = HexGrid::HEX_R * (in.phone_faces ? DrawLayout::PHONE_FACE : 1.0) + 6.0;
    const qreal scale = faces_.picture.devicePixelRatio();
    const QPoint m = margin(faces_.size);
    // World to device pixels of the picture.
    const QTransform to_px = faces_.shown * QTransform::fromTranslate(m.x(), m.y()) * QTransform::fromScale(scale, scale);
    const QTransform from_px = to_px.inverted();
    QPainterPath clip;
    for (const QPoint c : cells) {
        if (!in.layout->sector(c)) continue;
        const QPointF at = in.grid->center(c);
        // Rounded outwards to whole pixels, with one more for antialiased edges. A clip on pixel
        // borders leaves no half-covered seam around the patch.
        const QRect px = to_px.mapRect(QRectF(at - QPointF(r, r), QSizeF(2 * r, 2 * r))).toAlignedRect().adjusted(-1, -1, 1, 1) &
                         faces_.picture.rect();
        if (px.isEmpty()) continue;
        clip.addRect(QRectF(px));
        patched_ << from_px.mapRect(QRectF(px));
    }
    if (patched_.isEmpty()) return;
    ++patches_;
    QPainter p(&faces_.picture);
    // The clip and the clearing in whole device pixels, then the content over them.
    p.scale(1.0 / scale, 1.0 / scale);
    p.setClipPath(clip);
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.fillRect(clip.boundingRect(), Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Replaces the device-pixel scaling used for the clip, which stays where it was set. The
    // painter multiplies by the picture's ratio itself, so that ratio is divided out: at ratio 2,
    // screen x 10 with margin 100 is pixel 220, given here as 110.
    p.setWorldTransform(to_px * QTransform::fromScale(1.0 / scale, 1.0 / scale));
    paint_wash(p, in);
    paint_faces(p, in, &patched_);
}

void DrawBack::draw(QPainter& p, const QTransform& to_screen) const { faces_.draw(p, to_screen); }

// Strokes the rims near the focus over the picture, call it after render. The lines are kept in
// world units, so a pan or zoom alone needs no rebuild.
void DrawBack::paint_focus(QPainter& p, const Input& in) {
    const QPoint focus = focus_of(*in.snap);
    // Folds both counters into one value to compare: 2 repaints and 5 patches give 200011.
    const int built = repaints_ * 100003 + patches_;
    if (focus != focus_at_ || built != focus_built_) {
        focus_at_ = focus;
        focus_built_ = built;
        focus_lines_.clear();
        const DrawLayout& layout = *in.layout;
        const QSet<QPoint>& mapped = layout.mapped();
        const QSet<QPoint> edges(edges_.begin(), edges_.end());
        for (const QPoint c : layout.sector_order()) {
            const int d = DrawLayout::distance(c, focus);
            // Full strength up to distance 1, then 0.07 less per step: 0.94 at distance 2 and 0.73
            // at 5, but not below FADE_FAR.
            const double fade = std::clamp(1.08 - 0.07 * d, FADE_FAR, 1.0);
            // At the far fade the picture already shows the right rim. Live and edge sectors have
            // no rim in it to build on.
            if (fade <= FADE_FAR || in.live.contains(c) || edges.contains(c)) continue;
            const QString kind = layout.drawn_kind(c);
            if (kind == QLatin1String("missing") || kind == QLatin1String("debris") || layout.state(c) == DrawLayout::HOLLOW)
                continue;
            DrawStyle::Marks marks;
            marks.charting = !mapped.isEmpty();
            marks.mapped = mapped.contains(c);
            // The same arguments as in paint_faces, so that this is the very rim colour that was
            // painted at FADE_FAR.
            const QColor rim = DrawStyle::cell_style(c, kind, marks, 0.0, 0.0).rim;
            // Over the far fade already in the picture, the stroke that brings it to this fade.
            const double a = rim.alphaF();
            const double under = FADE_FAR * a;
            if (under >= 1.0) continue;
            QColor over = rim;
            // Solves source-over blending for the alpha of the second stroke. With 0.2 already
            // there and 0.6 wanted, it is 0.4 / 0.8 = 0.5, since 0.2 + 0.5 * 0.8 = 0.6. The check
            // above keeps the divisor above zero.
            over.setAlphaF(float(std::clamp((fade * a - under) / (1.0 - under), 0.0, 1.0)));
            const auto corners = DrawLayout::corners_inset(*in.grid, c, DrawLayout::NODE_SCALE, in.phone_faces);
            QVector<QLineF>& lines = focus_lines_[over.rgba()];
            for (size_t i = 0; i < corners.size(); ++i) lines.append(QLineF(corners[i], corners[(i + 1) % corners.size()]));
        }
    }
    if (focus_lines_.empty()) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(Qt::NoBrush);
    for (const auto& [rgba, lines] : focus_lines_) {
        // The pen is made on each call, not stored with the lines, because its alpha depends on
        // the current zoom.
        p.setPen(thin_pen(p, QColor::fromRgba(rgba), 1.0));
        p.drawLines(lines);
    }
    p.restore();
}

// Paints the same content straight through the caller's painter, without the picture. As a full
// paint it also refills the lists of animated and edge sectors.
void DrawBack::paint_content(QPainter& p, const Input& in) {
    paint_wash(p, in);
    paint_faces(p, in);
}

void DrawBack::paint_wash(QPainter& p, const Input& in) {
    const Dict& snap = *in.snap;
    const DrawLayout& layout = *in.layout;
    const HexGrid& grid = *in.grid;
    const int side = layout.side();
    const QRectF backdrop = QRectF(grid.center({1, 1}), grid.center({side, side})).adjusted(-900, -900, 900, 900);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);

    // The nebula picture, tiled in squares aligned to its side.
    if (in.level.nebula > 0.0) {
        const QImage nebula = Art::nebula(Art::snap_key(snap));
        if (!nebula.isNull()) {
            const double s = Art::NEBULA_TILE;
            const QRectF seen = p.transform().inverted().mapRect(QRectF(p.viewport())) & backdrop;
            p.setOpacity(in.level.nebula);
            // Tiles start at multiples of the side in world units, so a patch lays the nebula
            // exactly as the full paint did. With a side of 100 and a top of 250, the first row
            // starts at 200.
            for (double y = std::floor(seen.top() / s) * s; y < seen.bottom(); y += s)
                for (double x = std::floor(seen.left() / s) * s; x < seen.right(); x += s) {
                    const QRectF tile(x, y, s, s);
                    const QRectF part = tile & backdrop;
                    // A tile cut by the backdrop takes the matching share of the image instead of
                    // being squeezed: a cut 30 into a side of 100 starts at pixel 60 of an image
                    // 200 wide.
                    const QRectF src((part.left() - x) / s * nebula.width(), (part.top() - y) / s * nebula.height(),
                                     part.width() / s * nebula.width(), part.height() / s * nebula.height());
                    p.drawImage(part, nebula, src);
                }
            // The faces are painted next with the same painter and must not inherit the nebula's
            // opacity.
            p.setOpacity(1.0);
        }
    }
    // The wash: nine shrinking discs per blob, strongest in the middle.
    if (in.level.wash > 0.0) {
        p.setPen(Qt::NoPen);
        // All blobs of kind 0 go below those of kind 1, whatever their order in the list.
        for (int kind = 0; kind < 2; ++kind) {
            for (const Blob& b : in.blobs) {
                if (b.kind != kind) continue;
                for (int i = 0; i < 9; ++i) {
                    // The radii run from the full one down to a ninth. The alpha builds up with
                    // each disc, so the outer ring is covered once and the centre nine times.
                    const double r = b.radius * (1.0 - i / 9.0);
                    p.setBrush(Pal::alpha(kind == 0 ? in.palette.neb_a : in.palette.neb_b, in.level.wash));
                    p.drawEllipse(b.pos, r, r);
                }
            }
        }
    }

}

// Paints links, glass, rims and marks in that order, each over the last. Sectors are first sorted
// into groups of equal colour, so that each group needs one pen or brush.
void DrawBack::paint_faces(QPainter& p, const Input& in, const QVector<QRectF>* only) {
    const DrawLayout& layout = *in.layout;
    const HexGrid& grid = *in.grid;
    p.setRenderHint(QPainter::Antialiasing, true);
    const QSet<QPoint>& mapped = layout.mapped();
    // A patch paints only what touches its rectangles; a full paint lists the animated and
    // storm-edge sectors again.
    auto touches = [only](const QRectF& r) {
        if (!only) return true;
        for (const QRectF& o : *only)
            if (o.intersects(r)) return true;
        return false;
    };
    const double reach = HexGrid::HEX_R * (in.phone_faces ? DrawLayout::PHONE_FACE : 1.0) + 6.0;
    auto cell_touches = [&](QPoint c) {
        return !only || touches(QRectF(grid.center(c) - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach)));
    };
    // Neither list depends on which sectors are live, so a patch keeps those of the last full
    // paint.
    if (!only) {
        anim_.clear();
        edges_.clear();
    }

    // Links: one set of lines per colour.
    {
        const QColor hue = in.palette.edge.lighter(135);
        QVector<QLineF> full, half;
        const auto& segs = layout.link_segments();
        const auto& fulls = layout.link_full();
        for (qsizetype i = 0; i < segs.size(); ++i) {
            // A level or upright link has a rectangle without area, which would intersect nothing;
            // the 2 units on each side give it some.
            if (only && !touches(QRectF(segs[i].p1(), segs[i].p2()).normalized().adjusted(-2, -2, 2, 2))) continue;
            (fulls[i] ? full : half).append(segs[i]);
        }
        if (!full.isEmpty()) {
            p.setPen(thin_pen(p, Pal::alpha(hue, DrawLayout::LINK_ALPHA), 1.3));
            p.drawLines(full);
        }
        if (!half.isEmpty()) {
            p.setPen(thin_pen(p, Pal::alpha(hue, DrawLayout::LINK_ALPHA / 2), 1.3));
            p.drawLines(half);
        }
    }

    // Faces by glass colours (two paths each: even and odd rows, one repeating gradient
    // whose period is two rows), rims by colour, hollow rims in one path.
    struct Glass {
        QColor top, bottom;
        QVector<QPolygonF> rows[2];
    };
    std::map<std::pair<QRgb, QRgb>, Glass> glass;
    std::map<QRgb, QVector<QLineF>> rims;
    QVector<QLineF> hollow;
    auto ring = [](QVector<QLineF>& out, const QPolygonF& face) {
        for (qsizetype i = 0; i < face.size(); ++i) out.append(QLineF(face[i], face[(i + 1) % face.size()]));
    };
    QVector<QPoint> marks;
    const bool shaped = layout.shaped();
    const double face_r = HexGrid::HEX_R * DrawLayout::NODE_SCALE * (in.phone_faces ? DrawLayout::PHONE_FACE : 1.0);
    for (const QPoint c : layout.sector_order()) {
        const QString kind = layout.drawn_kind(c);
        if (kind == QLatin1String("missing")) continue;
        const bool edge = in.storm_soon && shaped && layout.map_edge(c);
        // Done before the skip below, so that live and edge sectors are listed although they get
        // no face here.
        if (!only) {
            if (edge) edges_.append(c);
            if (DrawStyle::animated(kind)) anim_.append(c);
        }
        if (in.live.contains(c) || edge || !cell_touches(c)) continue;
        // Debris has a mark but no face or rim, while narrows further down gets both a face and a
        // mark.
        if (kind == QLatin1String("debris")) {
            marks.append(c);
            continue;
        }
        DrawStyle::Marks m;
        m.charting = !mapped.isEmpty();
        m.mapped = mapped.contains(c);
        const DrawStyle::Style st = DrawStyle::cell_style(c, kind, m, 0.0, 0.0);
        const auto corners = DrawLayout::corners_inset(grid, c, DrawLayout::NODE_SCALE, in.phone_faces);
        const QPolygonF face(QVector<QPointF>(corners.begin(), corners.end()));
        if (kind == QLatin1String("narrows")) marks.append(c);
        // Hollow sectors get a rim without glass, and without the far fade; paint_focus passes
        // them over for that reason.
        if (layout.state(c) == DrawLayout::HOLLOW) {
            ring(hollow, face);
            continue;
        }
        Glass& g = glass[{st.top.rgba(), st.bottom.rgba()}];
        g.top = st.top;
        g.bottom = st.bottom;
        g.rows[(c.y() & 1)].append(face);
        // Rims at the far fade; those near the focus are brought up over the picture.
        QColor rim = st.rim;
        rim.setAlphaF(float(rim.alphaF() * FADE_FAR));
        ring(rims[rim.rgba()], face);
    }
    p.setPen(Qt::NoPen);
    const double period = 2.0 * (grid.center({1, 3}).y() - grid.center({1, 1}).y());
    for (auto& [colours, g] : glass) {
        for (int parity = 0; parity < 2; ++parity) {
            if (g.rows[parity].isEmpty()) continue;
            // Row 1 is odd: its faces start the odd gradient; row 2 the even one.
            const double top = grid.center({1, parity == 1 ? 1 : 2}).y() - face_r;
            QLinearGradient grad(QPointF(0, top), QPointF(0, top + period));
            grad.setSpread(QGradient::RepeatSpread);
            grad.setColorAt(0.0, g.top);
            // The bottom colour is reached one face height below the start; the stop is held to 1
            // because gradient stops must lie between 0 and 1.
            grad.setColorAt(std::min(1.0, 2.0 * face_r / period), g.bottom);
            grad.setColorAt(1.0, g.bottom);
            p.setBrush(grad);
            // Polygon by polygon: the rasterizer fills many small polygons far faster than
            // one path of as many parts.
            for (const QPolygonF& face : g.rows[parity]) p.drawPolygon(face);
        }
    }
    p.setBrush(Qt::NoBrush);
    for (auto& [rgba, lines] : rims) {
        p.setPen(thin_pen(p, QColor::fromRgba(rgba), 1.0));
        p.drawLines(lines);
    }
    if (!hollow.isEmpty()) {
        p.setPen(thin_pen(p, DrawStyle::hollow_rim(), 1.4));
        p.drawLines(hollow);
    }
    // Marks come last so that no glass or rim covers them.
    for (const QPoint c : marks) DrawStyle::paint_kind(p, grid.center(c), layout.drawn_kind(c), 0.0, 0.0, c.x());
}
