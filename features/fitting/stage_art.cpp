/*
 * Draws the pad and measures pictures through two replaceable functions held in function-local
 * statics, falling back to plain_pad() and the full image rectangle while they are unset.
 * Installing replaces both at once, so passing one empty function restores that fallback.
 */
#include "fitting/stage_art.h"

#include "kit/palette.h"

#include <QRadialGradient>

StageArt::PadPainter& StageArt::pad_()
{
    static PadPainter p;
    return p;
}

StageArt::Bounds& StageArt::bounds_()
{
    static Bounds b;
    return b;
}

void StageArt::install(PadPainter pad, Bounds bounds)
{
    pad_() = std::move(pad);
    bounds_() = std::move(bounds);
}

void StageArt::uninstall() { install({}, {}); }

void StageArt::projector_pad(QPainter& painter, const QPointF& centre, double rx, double ry, const QRectF& area)
{
    if (pad_()) {
        pad_()(painter, centre, rx, ry, area);
        return;
    }
    plain_pad(painter, centre, rx, ry);
}

QRectF StageArt::art_bounds(const QImage& picture)
{
    if (bounds_()) return bounds_()(picture);
    return picture.isNull() ? QRectF() : QRectF(picture.rect());
}

void StageArt::plain_pad(QPainter& p, const QPointF& c, double rx, double ry)
{
    if (rx <= 0 || ry <= 0) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The pad's depth under its face, then the face, the rim and two inner rings.
    p.setPen(Qt::NoPen);
    p.setBrush(Pal::NEW_900.alpha(0.9));
    // The depth is the same ellipse moved down by 0.35 of ry: with ry 30 it shows 10.5 below the
    // face, which must be drawn after it.
    p.drawEllipse(QRectF(c.x() - rx, c.y() - ry + ry * 0.35, rx * 2, ry * 2));
    QRadialGradient face(c, rx);
    face.setColorAt(0.0, Pal::SEA.alpha(0.16));
    face.setColorAt(1.0, Pal::NEW_800.alpha(0.85));
    p.setBrush(face);
    p.setPen(QPen(QColor(Pal::NEW_LINE_2), 1.0));
    p.drawEllipse(QRectF(c.x() - rx, c.y() - ry, rx * 2, ry * 2));
    p.setBrush(Qt::NoBrush);
    for (double k : {0.72, 0.44}) {
        // The smaller ring is the stronger one: k 0.72 gives alpha 0.35 and k 0.44 gives 0.63.
        p.setPen(QPen(Pal::SEA.alpha(0.35 + (0.72 - k)), 1.0));
        p.drawEllipse(QRectF(c.x() - rx * k, c.y() - ry * k, rx * k * 2, ry * k * 2));
    }
    p.restore();
}
