/*
 * Supplies the small geometry and brush helpers that the painters build their pictures from.
 * Shapes are written in unit coordinates, from 0 to 1 across the picture, and multiplied by the
 * side in pixels through unit() or scaled(), so one description fits pictures of different sizes.
 * plate() and glow() then draw them. Both leave their own pen and brush on the painter, so code
 * that draws afterwards has to set its own.
 */
#pragma once
// Drawing helpers shared by the art generator's painters.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QString>

#include <cmath>
#include <initializer_list>
#include <numbers>

namespace artgen {

constexpr double PI = std::numbers::pi;

// A deterministic hash in 0..1.
inline double h(double n)
{
    // Keeps the fractional part of a stretched sine, so the same n gives the same value and
    // repeated runs draw the same shapes.
    const double v = std::sin(n * 12.9898) * 43758.5453;
    return v - std::floor(v);
}

inline QImage canvas(int w, int h_)
{
    // Cleared below because a new QImage starts with undefined pixels.
    QImage img(w, h_, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

inline void smooth(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

// A polygon in unit coordinates scaled to a side.
inline QPolygonF unit(std::initializer_list<QPointF> pts, double side)
{
    QPolygonF poly;
    for (const QPointF& p : pts)
        poly << p * side;
    return poly;
}

// A symmetric polygon from its right half (x >= 0.5, top to bottom), mirrored about x = 0.5.
inline QPolygonF mirrored(const QPolygonF& right)
{
    QPolygonF poly = right;
    for (int i = right.size() - 1; i >= 0; --i) {
        const QPointF p = right[i];
        // A point on the axis mirrors onto itself, so it is not added twice. Walking backwards
        // keeps the outline in order: (0.5, 0), (0.8, 0.5), (0.5, 1) gains only (0.2, 0.5).
        if (std::abs(p.x() - 0.5) < 1e-9)
            continue;
        poly << QPointF(1.0 - p.x(), p.y());
    }
    return poly;
}

inline QPolygonF scaled(const QPolygonF& poly, double side, QPointF offset = QPointF())
{
    QPolygonF out;
    for (const QPointF& p : poly)
        out << p * side + offset;
    return out;
}

inline QColor mix(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

inline QColor with_alpha(QColor c, double a)
{
    c.setAlphaF(a);
    return c;
}

// Fills a shape with a lit-from-the-left metal gradient and a darker rim.
inline void plate(QPainter& p, const QPainterPath& path, const QColor& base, double rim = 1.2)
{
    const QRectF b = path.boundingRect();
    QLinearGradient g(b.topLeft(), b.bottomRight());
    g.setColorAt(0.0, base.lighter(150));
    g.setColorAt(0.45, base);
    g.setColorAt(1.0, base.darker(190));
    p.setBrush(g);
    p.setPen(QPen(base.darker(260), rim, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

inline void plate(QPainter& p, const QPolygonF& poly, const QColor& base, double rim = 1.2)
{
    QPainterPath path;
    path.addPolygon(poly);
    path.closeSubpath();
    plate(p, path, base, rim);
}

inline void glow(QPainter& p, QPointF c, double r, const QColor& colour)
{
    QRadialGradient g(c, r);
    g.setColorAt(0.0, with_alpha(colour.lighter(160), 0.95));
    g.setColorAt(0.35, with_alpha(colour, 0.7));
    g.setColorAt(1.0, with_alpha(colour, 0.0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, r, r);
}

}  // namespace artgen
