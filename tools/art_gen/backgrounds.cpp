// Backgrounds: the starfield, tileable nebulas and the landmark of each file key.

#include "backgrounds.h"

#include "paint.h"

#include <QHash>
#include <QPainterPath>

#include <vector>

namespace artgen {

namespace {

// Value noise on a lattice that wraps every `period` cells, so the picture tiles.
double lattice(int x, int y, int period, int seed)
{
    // In C++ the remainder of a negative number is negative or zero, so the second step brings it
    // into range: with period 3, cell -1 becomes 2 and cell 3 becomes 0. The right edge therefore
    // reads the same corners as the left. period must be above zero.
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    return h(x * 127.1 + y * 311.7 + seed * 74.7);
}

// u and v are fractions of the picture. They are stretched to period cells, and the four corner
// values around the point are blended, first along x and then along y. At u = 1 the cell number
// equals period, which lattice wraps to 0.
double noise(double u, double v, int period, int seed)
{
    const double x = u * period, y = v * period;
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const double fx = x - x0, fy = y - y0;
    // Eases the weights so the slope is zero at cell borders and no creases show: 0.25 becomes
    // 0.15625, 0.5 stays 0.5.
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double a = lattice(x0, y0, period, seed), b = lattice(x0 + 1, y0, period, seed);
    const double c = lattice(x0, y0 + 1, period, seed), d = lattice(x0 + 1, y0 + 1, period, seed);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Adds five layers with periods 3, 6, 12, 24 and 48, each at half the strength of the one before.
// Whole periods keep the sum tileable. Dividing by the summed weights, 0.96875, keeps the result
// in the range of a single layer.
double fbm(double u, double v, int seed)
{
    double sum = 0, amp = 0.5, norm = 0;
    int period = 3;
    for (int o = 0; o < 5; ++o) {
        sum += amp * noise(u, v, period, seed + o * 13);
        norm += amp;
        amp *= 0.5;
        period *= 2;
    }
    return sum / norm;
}

}  // namespace

QImage starfield(int side)
{
    QImage img(side, side, QImage::Format_RGB32);
    img.fill(QColor::fromRgb(0x04060B));
    QPainter p(&img);
    smooth(p);
    for (int i = 0; i < 420; ++i) {
        const double x = h(i * 3.1 + 1) * side, y = h(i * 5.7 + 2) * side;
        // One value sets both size and opacity, so big stars are also bright: 0.9 gives radius 0.9
        // and alpha 0.935.
        const double b = h(i * 9.3 + 3);
        const double r = b > 0.97 ? 1.4 : (b > 0.85 ? 0.9 : 0.55);
        QColor c = mix(QColor::fromRgb(0xC7D7FF), QColor::fromRgb(0xFFE9C6), h(i * 2.3 + 4));
        c.setAlphaF(0.35 + 0.65 * b);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        // Wrapped copies keep the tile seamless at its edges.
        for (int dx : {-1, 0, 1})
            for (int dy : {-1, 0, 1})
                p.drawEllipse(QPointF(x + dx * side, y + dy * side), r, r);
        if (b > 0.985)
            glow(p, QPointF(x, y), 4.0, c);
    }
    return img;
}

// Two noise fields with separate seeds decide each pixel: one its density, the other its place
// between the colours a and b. The picture tiles because fbm does.
QImage nebula(int side, const QColor& a, const QColor& b, int seed)
{
    QImage img(side, side, QImage::Format_ARGB32);
    for (int y = 0; y < side; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < side; ++x) {
            const double u = double(x) / side, v = double(y) / side;
            const double n1 = fbm(u, v, seed);
            const double n2 = fbm(u, v, seed + 101);
            // Noise up to 0.38 is fully clear, and from about 0.835 on it is fully dense.
            const double density = std::clamp((n1 - 0.38) * 2.2, 0.0, 1.0);
            const QColor c = mix(a, b, std::clamp(n2 * 1.4 - 0.2, 0.0, 1.0));
            // Coarse steps in colour and alpha keep the file small; the nebula is drawn soft.
            const int alpha = int(std::round(std::pow(density, 1.5) * 220.0 / 8.0)) * 8;
            // Rounds a channel to steps of 4; a channel of 1.0 comes to 64 * 4 = 256, hence the
            // clamp. The alpha above steps by 8 and peaks at 28 * 8 = 224.
            auto q = [](double f) { return std::clamp(int(std::round(f * 255.0 / 4.0)) * 4, 0, 255); };
            line[x] = qRgba(q(c.redF()), q(c.greenF()), q(c.blueF()), std::min(alpha, 255));
        }
    }
    return img;
}

// The key selects one drawing; a key that matches none of the names gets the rift in the last
// branch.
QImage landmark(int side, const QString& key)
{
    QImage img = canvas(side, side);
    QPainter p(&img);
    smooth(p);
    const double s = side;
    const QPointF c(s / 2, s / 2);
    // Glow first, since the opaque disc must cover its middle. The gradient centre sits up and to
    // the left by 0.4 r, so the light seems to come from there and the lower right rim, about 1.57
    // r away, is nearly black.
    auto planet = [&](double r, const QColor& lit, const QColor& dark, const QColor& air) {
        glow(p, c, r * 1.25, with_alpha(air, 0.5));
        QRadialGradient g(c - QPointF(r * 0.4, r * 0.4), r * 1.6);
        g.setColorAt(0, lit);
        g.setColorAt(0.6, dark);
        g.setColorAt(1, QColor::fromRgb(0x04060B));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(c, r, r);
    };
    if (key == "inshore") {
        planet(s * 0.3, QColor::fromRgb(0x6BD6B5), QColor::fromRgb(0x1E4E52), QColor::fromRgb(0x6BD6B5));
        p.setPen(QPen(with_alpha(QColor::fromRgb(0xE8F6FF), 0.25), s * 0.012));
        // Qt counts arc angles in sixteenths of a degree: from 200 degrees over 140, within the
        // lower half of each flat ellipse.
        for (int i = 0; i < 4; ++i)
            p.drawArc(QRectF(c.x() - s * 0.3, c.y() - s * (0.2 - 0.1 * i), s * 0.6, s * 0.06), 200 * 16, 140 * 16);
    } else if (key == "field") {
        planet(s * 0.24, QColor::fromRgb(0xF0A030), QColor::fromRgb(0x5A2E1C), QColor::fromRgb(0xF0A030));
        // The planet left its gradient as the brush, which would fill the rings.
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < 3; ++i) {
            p.setPen(QPen(with_alpha(QColor::fromRgb(0xF2CC6B), 0.5 - 0.12 * i), s * 0.018));
            p.drawEllipse(c, s * (0.36 + 0.04 * i), s * (0.09 + 0.01 * i));
        }
    } else if (key == "reach") {
        glow(p, c, s * 0.3, QColor::fromRgb(0xB7A4FF));
        p.setPen(QPen(with_alpha(QColor::fromRgb(0xE8E6F0), 0.5), s * 0.01));
        p.drawLine(QPointF(s * 0.1, s * 0.9), QPointF(s * 0.9, s * 0.1));
        glow(p, c, s * 0.08, QColor::fromRgb(0xFFFFFF));
    } else if (key == "claim") {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor::fromRgb(0x6A5A3A), s * 0.05, Qt::SolidLine, Qt::FlatCap));
        p.drawArc(QRectF(s * 0.12, s * 0.12, s * 0.76, s * 0.76), 30 * 16, 200 * 16);
        p.setPen(QPen(with_alpha(QColor::fromRgb(0xF2CC6B), 0.7), s * 0.008, Qt::DashLine));
        p.drawArc(QRectF(s * 0.12, s * 0.12, s * 0.76, s * 0.76), 30 * 16, 200 * 16);
        glow(p, c, s * 0.12, QColor::fromRgb(0xC7C7DD));
    } else if (key == "deep") {
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < 6; ++i) {
            p.setPen(QPen(with_alpha(mix(QColor::fromRgb(0x6FA8FF), QColor::fromRgb(0xF4EEDF), i / 6.0), 0.5 - 0.06 * i), s * 0.02));
            p.drawEllipse(c, s * (0.2 + 0.04 * i), s * (0.06 + 0.012 * i));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgb(0x000000));
        p.drawEllipse(c, s * 0.1, s * 0.1);
    } else if (key == "limit") {
        glow(p, c, s * 0.45, QColor::fromRgb(0xFF5A4E));
        planet(s * 0.2, QColor::fromRgb(0xFF8A5E), QColor::fromRgb(0x4F1626), QColor::fromRgb(0xFF5A4E));
    } else {
        // The rift: a glowing tear.
        QPainterPath tear;
        tear.moveTo(s * 0.5, s * 0.04);
        for (int i = 1; i <= 12; ++i) {
            const double y = s * (0.04 + 0.92 * i / 12.0);
            tear.lineTo(s * (0.5 + (h(i * 7.0) - 0.5) * 0.3), y);
        }
        p.setBrush(Qt::NoBrush);
        // The same path is stroked twice: broad and faint for the glow, then narrow and bright on
        // top.
        p.setPen(QPen(with_alpha(QColor::fromRgb(0xB7A4FF), 0.35), s * 0.08, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(tear);
        p.setPen(QPen(QColor::fromRgb(0xF4EEDF), s * 0.015, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(tear);
    }
    return img;
}

}  // namespace artgen
