/*
 * Paints a panel surface with optional glow, shadow, keyline, edge and top highlight, in one of
 * two ways. With a cut or the crisp flag, draw() paints polygons and gradients directly; otherwise
 * it stacks cached FlatBox layers and adds the highlight on top. Setters that change a value go
 * through touch(), which drops the cached layers and emits changed(). An optional colour counts as
 * off while its alpha is zero, and both paths test for that.
 */
#include "kit/surface_box.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainterPath>
#include <QPolygonF>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

QColor transparent_of(const QColor& c)
{
    // Keeps the colour's channels, so a gradient towards it loses opacity without drifting to
    // black.
    QColor t = c;
    t.setAlpha(0);
    return t;
}

QColor blend(const QColor& a, const QColor& b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t),
                            float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

double cross(const QPointF& a, const QPointF& b) { return a.x() * b.y() - a.y() * b.x(); }

double polygon_area(const QPolygonF& poly)
{
    double s = 0.0;
    // The shoelace sum over all corners, closing back to the first; abs() below makes the winding
    // direction irrelevant.
    for (qsizetype i = 0; i < poly.size(); ++i) s += cross(poly[i], poly[(i + 1) % poly.size()]);
    return std::abs(s) / 2.0;
}

// A ring between two outlines of the same number of points: each side's quadrilateral runs
// from the inner colour on the inner points to the outer colour on the outer points.
template <size_t N>
void draw_ring(QPainter& p, const std::array<QPointF, N>& inner, const std::array<QPointF, N>& outer,
               const QColor& inner_colour, const QColor& outer_colour)
{
    p.setPen(Qt::NoPen);
    for (size_t i = 0; i < N; ++i) {
        const size_t j = (i + 1) % N;
        const QPointF a = inner[i], b = inner[j];
        // Two inner points can coincide, as the chamfer's do when the cut is 0; the side is then a
        // triangle, and its direction has to come from the outer points.
        const bool point = QLineF(a, b).length() < 1e-9;
        QPolygonF quad;
        if (point) quad << a << outer[j] << outer[i];
        else quad << a << b << outer[j] << outer[i];
        // Slivers below a quarter of a square unit are skipped, which also covers sides that
        // capping has flattened.
        if (polygon_area(quad) < 0.25) continue;
        // Colours run across the side: along its normal from the inner line to the outer one.
        QPointF dir = point ? outer[j] - outer[i] : b - a;
        const double len = std::hypot(dir.x(), dir.y());
        if (len < 1e-9) continue;
        dir /= len;
        QPointF normal(-dir.y(), dir.x());
        // Measures how far the outer line lies from the inner one along the normal, and flips the
        // normal if it points inwards. For an inner top side from (0,0) to (100,0) and an outer
        // point at (-8,-8), the distance is -8 along (0,1), which becomes 8 along (0,-1).
        double dist = QPointF::dotProduct(outer[i] - a, normal);
        if (std::abs(dist) < 1e-9) dist = QPointF::dotProduct(outer[j] - a, normal);
        if (dist < 0) { normal = -normal; dist = -dist; }
        if (dist < 1e-9) continue;
        QLinearGradient g(a, a + normal * dist);
        g.setColorAt(0.0, inner_colour);
        g.setColorAt(1.0, outer_colour);
        p.setBrush(g);
        p.drawPolygon(quad);
    }
}

template <size_t N>
std::array<QPointF, N> moved(std::array<QPointF, N> pts, double dy)
{
    for (auto& pt : pts) pt.ry() += dy;
    return pts;
}

template <size_t N>
std::array<QPointF, N> capped_below(std::array<QPointF, N> pts, double bottom)
{
    // Pulls points below the limit up to it without removing any, because draw_ring() pairs the
    // two outlines point by point.
    for (auto& pt : pts) pt.ry() = std::min(pt.y(), bottom);
    return pts;
}

template <size_t N>
QPolygonF polygon_of(const std::array<QPointF, N>& pts)
{
    QPolygonF poly;
    for (const auto& pt : pts) poly << pt;
    return poly;
}

}  // namespace

SurfaceBox::SurfaceBox(QObject* parent)
    : BoxStyle(parent),
      fill_(Pal::alpha(Pal::INK_900, 0.97)),
      edge_(Pal::alpha(Pal::INK_500, 0.7)),
      keyline_(Pal::alpha(Pal::VOID, 0.0)),
      glow_(Pal::PEARL.alpha(0.0)),
      fill_mid_(Pal::alpha(Pal::VOID, 0.0)),
      fill_low_(Pal::alpha(Pal::VOID, 0.0))
{
}

SurfaceBox& SurfaceBox::margins(qreal horizontal, qreal vertical)
{
    set_content_margins(QMarginsF(horizontal, vertical, horizontal, vertical));
    return *this;
}

void SurfaceBox::touch()
{
    // Dropped before the signal, so a listener that redraws at once builds layers from the new
    // values.
    layers_.clear();
    layers_built_ = false;
    Q_EMIT changed();
}

// Setting an equal value returns early and causes neither a rebuild nor a signal. Fields that need
// clamping have setters of their own below.
#define SURFACE_SETTER(name, type, field)          \
    void SurfaceBox::set_##name(type v)            \
    {                                              \
        if (field == v) return;                    \
        field = v;                                 \
        touch();                                   \
    }

SURFACE_SETTER(fill, const QColor&, fill_)
SURFACE_SETTER(edge, const QColor&, edge_)
SURFACE_SETTER(lit, double, lit_)
SURFACE_SETTER(lit_fade, bool, lit_fade_)
SURFACE_SETTER(keyline, const QColor&, keyline_)
SURFACE_SETTER(shadow, bool, shadow_)
SURFACE_SETTER(shadow_alpha, double, shadow_alpha_)
SURFACE_SETTER(shadow_drop, double, shadow_drop_)
SURFACE_SETTER(shadow_hollow, bool, shadow_hollow_)
SURFACE_SETTER(glass, bool, glass_)
SURFACE_SETTER(glow, const QColor&, glow_)
SURFACE_SETTER(fill_mid, const QColor&, fill_mid_)
SURFACE_SETTER(fill_low, const QColor&, fill_low_)
SURFACE_SETTER(shadow_foot, bool, shadow_foot_)
SURFACE_SETTER(crisp, bool, crisp_)
#undef SURFACE_SETTER

void SurfaceBox::set_radius(int v)
{
    // Clamped before the comparison, so setting -3 on a radius of 0 counts as no change.
    v = std::max(0, v);
    if (radius_ == v) return;
    radius_ = v;
    touch();
}

void SurfaceBox::set_shadow_size(int v)
{
    v = std::max(0, v);
    if (shadow_size_ == v) return;
    shadow_size_ = v;
    touch();
}

void SurfaceBox::set_glow_size(int v)
{
    v = std::max(0, v);
    if (glow_size_ == v) return;
    glow_size_ = v;
    touch();
}

void SurfaceBox::set_cut(int v)
{
    v = std::max(0, v);
    if (cut_ == v) return;
    cut_ = v;
    touch();
}

QColor SurfaceBox::drawn_fill() const
{
    // Only the returned copy becomes opaque; fill_ keeps its alpha for when solid is off again.
    if (glass_ && solid) {
        QColor c = fill_;
        c.setAlphaF(1.0f);
        return c;
    }
    return fill_;
}

double SurfaceBox::edge_px_at(double scale)
{
    const double s = std::abs(scale);
    // Widens the line when the view is scaled down, so it still covers one device pixel: scale 0.5
    // gives 2 units. At scale 1 and above, or at 0, it stays 1 unit.
    if (s > 0.0 && s < 1.0) return 1.0 / s;
    return 1.0;
}

double SurfaceBox::edge_px_at(const QPainter& painter)
{
    const QTransform t = painter.worldTransform();
    double dpr = 1.0;
    if (painter.device()) dpr = painter.device()->devicePixelRatioF();
    // The length of each transformed axis gives the scale even under rotation. The smaller axis
    // decides, since that is where a line would get too thin.
    const double sx = std::hypot(t.m11(), t.m12()) * dpr;
    const double sy = std::hypot(t.m21(), t.m22()) * dpr;
    return edge_px_at(std::min(sx, sy));
}

double SurfaceBox::edge_px()
{
    const auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || !QGuiApplication::primaryScreen()) return 1.0;
    return edge_px_at(QGuiApplication::primaryScreen()->devicePixelRatio());
}

std::array<QPointF, 5> SurfaceBox::cut_outline(const QRectF& rect, double corner, double grow)
{
    const QRectF g = rect.adjusted(-grow, -grow, grow, grow);
    const double smaller = std::max(0.0, std::min(g.width(), g.height()));
    // Moves the chamfer outwards by the same distance as the straight sides. A cut of 10 grown by
    // 8 becomes about 14.7; adding the full 8 would make the ring wider at the sides than at the
    // chamfer.
    double c = corner + grow * (2.0 - std::sqrt(2.0));
    // NaN is caught first because clamp() would pass it through. The upper limit keeps the chamfer
    // from running past the shorter side.
    c = std::isnan(c) ? 0.0 : std::clamp(c, 0.0, smaller);
    // Runs clockwise from the top left and has five points even without a cut, so that any two
    // outlines can be paired by draw_ring().
    return {QPointF(g.left(), g.top()), QPointF(g.right() - c, g.top()), QPointF(g.right(), g.top() + c),
            QPointF(g.right(), g.bottom()), QPointF(g.left(), g.bottom())};
}

QRectF SurfaceBox::draw_rect(const QRectF& rect) const
{
    double reach = keyline_.alpha() > 0 ? 1.0 : 0.0;
    if (glow_.alpha() > 0) reach = std::max(reach, double(glow_size_));
    if (!shadow_) return rect.adjusted(-reach, -reach, reach, reach);
    reach = std::max(reach, double(shadow_size_));
    // The drop adds reach below the box only: size 12 with drop 4 gives 12 on three sides and 16
    // at the bottom. A negative drop adds nothing.
    return rect.adjusted(-reach, -reach, reach, reach + std::max(0.0, shadow_drop_));
}

void SurfaceBox::draw(QPainter& painter, const QRectF& rect) const
{
    // A crisp box takes the angular path even with a cut of 0, and radius_ plays no part there.
    if (cut_ > 0 || crisp_) draw_angular(painter, rect);
    else draw_rounded(painter, rect);
}

// ---- rounded ----

void SurfaceBox::build_layers() const
{
    // Layers are appended back to front: glow, wide shadow, tight shadow, keyline, body.
    // Reordering them would let a shadow cover the body.
    layers_.clear();
    auto flat = [this]() {
        auto b = std::make_shared<FlatBox>();
        b->set_corner_detail(10);
        b->set_radius(radius_);
        b->set_fill(QColor(0, 0, 0, 0));
        return b;
    };
    if (glow_.alpha() > 0) {
        auto b = flat();
        b->set_draw_center(false);
        b->set_shadow_color(glow_);
        b->set_shadow_size(glow_size_);
        layers_.append({b, 0.0});
    }
    if (shadow_) {
        auto soft = flat();
        soft->set_draw_center(!shadow_hollow_);
        soft->set_shadow_color(Pal::alpha(Pal::VOID, shadow_alpha_));
        soft->set_shadow_size(shadow_size_);
        soft->set_shadow_offset(QPointF(0.0, shadow_drop_));
        layers_.append({soft, 0.0});
        auto tight = flat();
        tight->set_draw_center(!shadow_hollow_);
        // A second, narrow shadow darkens the contact line; it is 0.15 stronger than the wide one,
        // so 0.4 becomes 0.55, capped at 1.
        tight->set_shadow_color(Pal::alpha(Pal::VOID, std::min(1.0, shadow_alpha_ + 0.15)));
        tight->set_shadow_size(3);
        tight->set_shadow_offset(QPointF(0.0, 1.0));
        layers_.append({tight, 0.0});
    }
    if (keyline_.alpha() > 0) {
        auto b = flat();
        b->set_draw_center(false);
        // The layer is also grown by 1 when drawn, so the larger radius keeps the keyline
        // concentric with the body's corners.
        b->set_radius(radius_ + 1);
        b->set_border(1);
        b->set_edge(keyline_);
        layers_.append({b, 1.0});
    }
    auto body = flat();
    body->set_fill(drawn_fill());
    if (edge_.alpha() > 0) {
        body->set_border(1);
        body->set_edge(edge_);
    }
    layers_.append({body, 0.0});
    layers_epoch_ = epoch;
    layers_built_ = true;
}

void SurfaceBox::draw_rounded(QPainter& p, const QRectF& rect) const
{
    // The body layer holds a finished drawn_fill() colour, and for glass that depends on solid,
    // which no setter here changes. Comparing epochs makes a glass box rebuild without touch().
    if (!layers_built_ || (glass_ && layers_epoch_ != epoch)) build_layers();
    for (const Layer& layer : layers_) {
        const QRectF r = rect.adjusted(-layer.grow, -layer.grow, layer.grow, layer.grow);
        if (r.width() > 0 && r.height() > 0) layer.box->draw(p, r);
    }
    draw_lit(p, rect);
}

void SurfaceBox::draw_lit(QPainter& p, const QRectF& rect) const
{
    // The negated test also turns away NaN. At 2 units or less, no interior is left to highlight.
    if (!(lit_ > 0.0) || rect.width() <= 2 || rect.height() <= 2) return;
    QColor full = Pal::alpha(Pal::INK_100, lit_);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    if (!lit_fade_) {
        // The top border of a rounded box on the rectangle shrunk by one pixel.
        const QRectF r = rect.adjusted(1, 1, -1, -1);
        // One less than the outer radius, to follow the inside of the edge, and at most half the
        // shorter side so the two arcs cannot overlap.
        const double rad = std::min<double>(std::max(0, radius_ - 1), std::min(r.width(), r.height()) / 2.0);
        QPainterPath path;
        const double top = r.top() + 0.5;
        if (rad > 0.0) {
            // Starts at the left end of the corner arc, rises through a quarter circle, crosses
            // the top and drops through the right quarter. The half units centre the 1 unit pen
            // inside the shrunk rectangle.
            path.moveTo(r.left() + 0.5, top + rad);
            path.arcTo(QRectF(r.left() + 0.5, top, 2 * rad, 2 * rad), 180.0, -90.0);
            path.lineTo(r.right() - 0.5 - rad, top);
            path.arcTo(QRectF(r.right() - 0.5 - 2 * rad, top, 2 * rad, 2 * rad), 90.0, -90.0);
        } else {
            path.moveTo(r.left(), top);
            path.lineTo(r.right(), top);
        }
        p.setPen(QPen(full, 1.0, Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    } else {
        const double x0 = rect.left() + radius_;
        const double x1 = rect.right() - radius_;
        // The highlight spans just the straight part between the corners; under 4 units it is left
        // out.
        if (x1 - x0 >= 4.0) {
            const double y = rect.top() + 1.5;
            QLinearGradient g(QPointF(x0, y), QPointF(x1, y));
            g.setColorAt(0.0, transparent_of(Pal::INK_100));
            // On a span of 100 the highlight rises over the first 30, stays full to 70 and fades
            // out by 100.
            g.setColorAt(0.3, full);
            g.setColorAt(0.7, full);
            g.setColorAt(1.0, transparent_of(Pal::INK_100));
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            p.drawRect(QRectF(x0, y - 0.5, x1 - x0, 1.0));
        }
    }
    p.restore();
}

// ---- angular ----

QColor SurfaceBox::fill_at(double t) const
{
    const QColor top = drawn_fill();
    // Without a low colour the fill is flat, even if a middle one is set. With both, each part of
    // the height is rescaled to 0..1, and the two blends meet at the middle colour at CUT_MID.
    if (fill_low_.alpha() == 0) return top;
    if (fill_mid_.alpha() == 0) return blend(top, fill_low_, t);
    if (t < CUT_MID) return blend(top, fill_mid_, t / CUT_MID);
    return blend(fill_mid_, fill_low_, (t - CUT_MID) / (1.0 - CUT_MID));
}

void SurfaceBox::draw_angular(QPainter& p, const QRectF& rect) const
{
    if (!(rect.width() > 0) || !(rect.height() > 0)) return;
    const double w = rect.width(), h = rect.height();
    // Limited to the shorter side, so the chamfer stays within the rectangle.
    const double c = std::min<double>(cut_, std::min(w, h));
    const auto body = cut_outline(rect, c, 0.0);

    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);

    if (glow_.alpha() > 0) draw_ring(p, body, cut_outline(rect, c, glow_size_), glow_, transparent_of(glow_));

    if (shadow_) {
        auto inner = moved(body, shadow_drop_);
        auto outer = moved(cut_outline(rect, c, shadow_size_), shadow_drop_);
        if (shadow_foot_) {
            // Capping follows the drop, so the moved shadow ends at the box's foot and spills
            // nothing below it.
            inner = capped_below(inner, rect.bottom());
            outer = capped_below(outer, rect.bottom());
        }
        const QColor sc = Pal::alpha(Pal::VOID, shadow_alpha_);
        // The core lies behind the body and shows through a translucent fill, which a hollow
        // shadow avoids. With a capped foot it is also skipped on short boxes, where the moved
        // chamfer ends within 1 unit of the foot: with drop 4 and cut 10, that means a height of
        // 15 or less.
        const bool fill_core = !shadow_hollow_ && !(shadow_foot_ && h <= shadow_drop_ + c + 1.0);
        if (fill_core) {
            p.setPen(Qt::NoPen);
            p.setBrush(sc);
            p.drawPolygon(polygon_of(inner));
        }
        draw_ring(p, inner, outer, sc, transparent_of(sc));
    }

    // The same colour at both ends makes a solid band, 1 unit wide, just outside the body.
    if (keyline_.alpha() > 0) draw_ring(p, body, cut_outline(rect, c, 1.0), keyline_, keyline_);

    // Fill: one polygon with a stop per colour. Bands drawn as polygons of their own would meet
    // at a fractional row that both cover only in part, and what lies behind shows through it.
    const double top = rect.top(), right = rect.right(), left = rect.left();
    QPolygonF fill;
    fill << QPointF(left, top) << QPointF(right - c, top) << QPointF(right, top + c) << QPointF(right, rect.bottom())
         << QPointF(left, rect.bottom());
    QLinearGradient g(QPointF(left, top), QPointF(left, rect.bottom()));
    g.setColorAt(0.0, fill_at(0.0));
    // The middle stop is needed only when both extra colours are set; otherwise the two end stops
    // already describe the fill.
    if (fill_mid_.alpha() > 0 && fill_low_.alpha() > 0) g.setColorAt(CUT_MID, fill_at(CUT_MID));
    g.setColorAt(1.0, fill_at(1.0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPolygon(fill);

    if (edge_.alpha() > 0) {
        // Thickened for scaled-down painters, but held to the shorter side so the strips stay
        // inside a tiny box.
        const double t = std::min(edge_px_at(p), std::min(w, h));
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setBrush(edge_);
        // The four strips meet without overlapping, because a translucent edge painted twice would
        // show darker corners: 0.7 over 0.7 gives 0.91.
        p.drawRect(QRectF(left, top, w - c, t));                 // top, up to the chamfer
        p.drawRect(QRectF(left, top + t, t, h - t));             // left, below the top
        p.drawRect(QRectF(left + t, rect.bottom() - t, w - t, t));  // bottom, right of the left
        // What remains between the chamfer and the bottom strip: height 20, cut 6 and thickness 1
        // leave 13. A cut that reaches the foot leaves nothing to draw.
        const double right_h = (rect.bottom() - t) - (top + c);
        if (right_h > 0) p.drawRect(QRectF(right - t, top + c, t, right_h));
        if (c > 0) {
            // Smoothing is off for the straight strips and returns for the diagonal, which would
            // look stepped without it.
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setPen(QPen(edge_, t, Qt::SolidLine, Qt::FlatCap));
            p.setBrush(Qt::NoBrush);
            p.drawLine(QPointF(right - c, top + 0.5), QPointF(right - 0.5, top + c));
        }
    }
    p.restore();
}
