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

QString cells_text(const QVector<QPoint>& cells) {
    QStringList out;
    out.reserve(cells.size());
    for (const QPoint c : cells) out << DrawLayout::key_of(c);
    return out.join(u';');
}

QPoint active_cell(const Dict& snap) {
    const Array ships = snap.get_array(QStringLiteral("ships"));
    for (const Var& s : ships)
        if (s.is_dict() && s.get_bool(QStringLiteral("selected"))) return DrawLayout::cell_of(s.get(QStringLiteral("cell")), {8, 8});
    if (!ships.isEmpty() && ships.first().is_dict()) return DrawLayout::cell_of(ships.first().get(QStringLiteral("cell")), {8, 8});
    return {-1, -1};
}

// A pen for many thin lines: below one device pixel wide, a hairline whose alpha carries the
// width (the raster engine draws hairlines on a fast path and covers the same ink).
QPen thin_pen(const QPainter& p, const QColor& colour, double width) {
    const double device = width * std::sqrt(std::abs(p.transform().determinant()));
    if (device >= 1.0) return QPen(colour, width, Qt::SolidLine, Qt::FlatCap);
    QColor c = colour;
    c.setAlphaF(float(c.alphaF() * device));
    QPen pen(c, 1.0, Qt::SolidLine, Qt::FlatCap);
    pen.setCosmetic(true);
    return pen;
}

}  // namespace

QString DrawBack::key(const Dict& snap, const QVector<QPoint>& danger, const QVector<QPoint>& contact,
                      const QVector<QPoint>& mine, bool storm_soon, const QString& sector_key) {
    const Dict layout = snap.get_dict(QStringLiteral("layout"));
    const QPoint active = active_cell(snap);
    const Var haven = snap.value(QStringLiteral("haven"));
    return QStringList{snap.get_text(QStringLiteral("layer"), QStringLiteral("tier-1")),
                       layout.get_text(QStringLiteral("tag")),
                       QString::number(layout.get_dict(QStringLiteral("cells")).size()),
                       QString::number(snap.get_array(QStringLiteral("mapped_here")).size()),
                       QString::number(DrawLayout::box_side(snap)),
                       cells_text(danger),
                       cells_text(contact),
                       cells_text(mine),
                       storm_soon ? QStringLiteral("1") : QStringLiteral("0"),
                       haven.is_null() || (haven.is_array() && haven.array().isEmpty()) ? QStringLiteral("0") : QStringLiteral("1"),
                       DrawLayout::key_of(active),
                       sector_key}
        .join(u'|');
}

bool DrawBack::note_key(const QString& key) {
    if (key == key_) return false;
    key_ = key;
    faces_.dirty = true;
    return true;
}

QPoint DrawBack::margin(QSize size) { return {size.width() / 8, size.height() / 8}; }

bool DrawBack::Sheet::due(const QTransform& to_screen, QSize view) const {
    if (dirty || picture.isNull() || view != size) return true;
    if (to_screen.type() > QTransform::TxScale || to_screen.m11() != shown.m11() || to_screen.m22() != shown.m22())
        return true;
    const QPoint m = margin(view);
    return std::abs(to_screen.dx() - shown.dx()) > m.x() || std::abs(to_screen.dy() - shown.dy()) > m.y();
}

QPoint DrawBack::Sheet::offset(const QTransform& to_screen) const {
    const QPoint m = margin(size);
    return QPoint(int(std::lround(to_screen.dx() - shown.dx())), int(std::lround(to_screen.dy() - shown.dy()))) - m;
}

void DrawBack::Sheet::begin(QPainter& p, const QTransform& to_screen, QSize view, qreal dpr) {
    dirty = false;
    shown = to_screen;
    size = view;
    // The picture reaches an eighth of the view past each side, so that a pan within it
    // only moves the picture.
    const QPoint m = margin(view);
    const QSize full = view + QSize(2 * m.x(), 2 * m.y());
    const QSize px(qMax(1, int(std::ceil(full.width() * dpr))), qMax(1, int(std::ceil(full.height() * dpr))));
    if (picture.size() != px) picture = QImage(px, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(dpr);
    picture.fill(Qt::transparent);
    p.begin(&picture);
    p.translate(m.x(), m.y());
    p.setTransform(to_screen, true);
}

bool DrawBack::due(const QTransform& to_screen, QSize size) const {
    return faces_.due(to_screen, size) || wash_.due(to_screen, size);
}

QPoint DrawBack::offset(const QTransform& to_screen) const { return faces_.offset(to_screen); }

QString DrawBack::wash_key(const Input& in) {
    return QStringLiteral("%1|%2|%3|%4|%5|%6")
        .arg(Art::snap_key(*in.snap))
        .arg(in.palette.neb_a.rgba())
        .arg(in.palette.neb_b.rgba())
        .arg(in.level.nebula)
        .arg(in.level.wash)
        .arg(DrawLayout::box_side(*in.snap));
}

void DrawBack::render(const Input& in, const QTransform& to_screen, QSize size, qreal dpr) {
    const QString wk = wash_key(in);
    if (wk != wash_key_) {
        wash_key_ = wk;
        wash_.dirty = true;
    }
    if (wash_.due(to_screen, size)) {
        ++washes_;
        QPainter p;
        wash_.begin(p, to_screen, size, dpr);
        paint_wash(p, in);
    }
    if (faces_.due(to_screen, size)) {
        if (faces_.dirty) ++repaints_;
        ++renders_;
        QPainter p;
        faces_.begin(p, to_screen, size, dpr);
        paint_faces(p, in);
    }
}

void DrawBack::draw(QPainter& p, const QTransform& to_screen) const {
    if (!wash_.picture.isNull()) p.drawImage(QPointF(wash_.offset(to_screen)), wash_.picture);
    if (!faces_.picture.isNull()) p.drawImage(QPointF(faces_.offset(to_screen)), faces_.picture);
}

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
            for (double y = std::floor(seen.top() / s) * s; y < seen.bottom(); y += s)
                for (double x = std::floor(seen.left() / s) * s; x < seen.right(); x += s) {
                    const QRectF tile(x, y, s, s);
                    const QRectF part = tile & backdrop;
                    const QRectF src((part.left() - x) / s * nebula.width(), (part.top() - y) / s * nebula.height(),
                                     part.width() / s * nebula.width(), part.height() / s * nebula.height());
                    p.drawImage(part, nebula, src);
                }
            p.setOpacity(1.0);
        }
    }
    // The wash: nine shrinking discs per blob, strongest in the middle.
    if (in.level.wash > 0.0) {
        p.setPen(Qt::NoPen);
        for (int kind = 0; kind < 2; ++kind) {
            for (const Blob& b : in.blobs) {
                if (b.kind != kind) continue;
                for (int i = 0; i < 9; ++i) {
                    const double r = b.radius * (1.0 - i / 9.0);
                    p.setBrush(Pal::alpha(kind == 0 ? in.palette.neb_a : in.palette.neb_b, in.level.wash));
                    p.drawEllipse(b.pos, r, r);
                }
            }
        }
    }

}

void DrawBack::paint_faces(QPainter& p, const Input& in) {
    const Dict& snap = *in.snap;
    const DrawLayout& layout = *in.layout;
    const HexGrid& grid = *in.grid;
    p.setRenderHint(QPainter::Antialiasing, true);
    // Focus cell for the fade by distance.
    QPoint focus(8, 8);
    const QString layer = snap.get_text(QStringLiteral("layer"), QStringLiteral("tier-1"));
    const Array ships = snap.get_array(QStringLiteral("ships"));
    {
        Var active;
        for (const Var& s : ships)
            if (s.is_dict() && s.get_bool(QStringLiteral("selected"))) {
                active = s;
                break;
            }
        if (active.is_null() && !ships.isEmpty()) active = ships.first();
        if (active.is_dict() && active.get_bool(QStringLiteral("in_space"), true) &&
            active.get_text(QStringLiteral("layer"), layer) == layer)
            focus = DrawLayout::cell_of(active.get(QStringLiteral("cell")), {8, 8});
    }
    const QSet<QPoint>& mapped = layout.mapped();
    anim_.clear();
    edges_.clear();

    // Links: one set of lines per colour.
    {
        const QColor hue = in.palette.edge.lighter(135);
        QVector<QLineF> full, half;
        const auto& segs = layout.link_segments();
        const auto& fulls = layout.link_full();
        for (qsizetype i = 0; i < segs.size(); ++i) (fulls[i] ? full : half).append(segs[i]);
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
        if (edge) edges_.append(c);
        if (DrawStyle::animated(kind)) anim_.append(c);
        if (in.live.contains(c) || edge) continue;
        DrawStyle::Marks m;
        m.charting = !mapped.isEmpty();
        m.mapped = mapped.contains(c);
        const DrawStyle::Style st = DrawStyle::cell_style(c, kind, m, 0.0, 0.0);
        const int d = DrawLayout::distance(c, focus);
        const double fade = std::clamp(1.08 - 0.07 * d, 0.6, 1.0);
        if (kind == QLatin1String("debris")) {
            marks.append(c);
            continue;
        }
        const auto corners = DrawLayout::corners_inset(grid, c, DrawLayout::NODE_SCALE, in.phone_faces);
        const QPolygonF face(QVector<QPointF>(corners.begin(), corners.end()));
        if (kind == QLatin1String("narrows")) marks.append(c);
        if (layout.state(c) == DrawLayout::HOLLOW) {
            ring(hollow, face);
            continue;
        }
        Glass& g = glass[{st.top.rgba(), st.bottom.rgba()}];
        g.top = st.top;
        g.bottom = st.bottom;
        g.rows[(c.y() & 1)].append(face);
        QColor rim = st.rim;
        rim.setAlphaF(float(rim.alphaF() * fade));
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
    for (const QPoint c : marks) DrawStyle::paint_kind(p, grid.center(c), layout.drawn_kind(c), 0.0, 0.0, c.x());
}
