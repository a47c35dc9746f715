/*
 * Draws a small fixed-size map of seven touching hexagons. Fixed design coordinates are scaled by
 * hex_outlines into the widget's box, and paintEvent strokes them; the only state is the hue,
 * which set_hue changes and repaints.
 */
#include "tactical/sector_glyph.h"

#include "kit/palette.h"

#include <QPainter>

namespace {

constexpr QPointF CORNERS[6] = {{0, -18}, {16, -9}, {16, 9}, {0, 18}, {-16, 9}, {-16, -9}};
// Index 0 is the middle hexagon, which paintEvent tints; the rest are its neighbours.
constexpr QPointF CENTRES[7] = {{56, 44}, {24, 44}, {88, 44}, {40, 17}, {72, 17}, {40, 72}, {72, 72}};
constexpr QPointF FLEET_DOT{51, 47};
constexpr double DOT_R = 3.2;

}  // namespace

SectorGlyph::SectorGlyph(QWidget* parent) : QWidget(parent), hue_(Pal::NEW_MID)
{
    setObjectName(QStringLiteral("SectorGlyph"));
    setFixedSize(W, H);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QList<QPolygonF> SectorGlyph::hex_outlines(const QRectF& box)
{
    // Width alone sets the scale: at 75 pixels it is 75 / 112, about 0.67, so a 16-unit half width
    // becomes 10.7 pixels.
    const double s = box.width() / DESIGN_W;
    QList<QPolygonF> out;
    for (const QPointF& c : CENTRES) {
        QPolygonF hex;
        for (const QPointF& k : CORNERS) hex << box.topLeft() + (c + k) * s;
        out << hex;
    }
    return out;
}

void SectorGlyph::set_hue(const QColor& hue)
{
    if (hue == hue_) return;
    hue_ = hue;
    update();
}

void SectorGlyph::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, width(), height());
    const QList<QPolygonF> hexes = hex_outlines(box);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(Pal::NEW_LINE_2), 1.0));
    for (int i = 1; i < hexes.size(); ++i) p.drawPolygon(hexes[i]);
    p.setBrush(Pal::alpha(hue_, 0.14));
    p.setPen(QPen(hue_, 1.0));
    // Drawn after the neighbours so that its coloured outline lies over the edges it shares with
    // them.
    p.drawPolygon(hexes.first());
    const double s = box.width() / DESIGN_W;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(Pal::SEA));
    p.drawEllipse(FLEET_DOT * s, DOT_R * s, DOT_R * s);
}
