/*
 * Stateless helpers that size the kit's fonts, place text baselines and paint a fading hit mark
 * over a meter.
 */
#include "fleets/tile_paint.h"

#include "fleets/ship_tile.h"
#include "kit/kit.h"
#include "kit/palette.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

QFont TilePaint::sized(QFont f, int px)
{
    f.setPixelSize(px);
    return f;
}
QFont TilePaint::body(int px) { return sized(Kit::body_font(), px); }
QFont TilePaint::caps(int px) { return sized(Kit::face(), px); }
QFont TilePaint::numeral(int px) { return sized(Kit::numeral_font(), px); }

// With ascent 12, descent 4 and centre 20, this gives 20 + 4 = 24; flooring keeps the baseline on
// a whole pixel.
double TilePaint::baseline(const QFont& f, double centre_y)
{
    const QFontMetricsF m(f);
    return std::floor(centre_y + (m.ascent() - m.descent()) * 0.5);
}

void TilePaint::draw_hit(QPainter& p, const QRectF& bar, double left, double from, double now, bool reduced)
{
    if (left <= 0 || reduced) return;
    // The flash weakens as left runs down: 0.225 of 0.45 s gives half strength.
    const double fade = std::clamp(left / ShipTile::FLASH_S, 0.0, 1.0);
    p.fillRect(bar.adjusted(-1, -1, 1, 1), Pal::alpha(Pal::FLARE, 0.3 * fade));
    if (from > now)
        p.fillRect(QRectF(bar.left() + bar.width() * now, bar.top(), bar.width() * (from - now), bar.height()),
                   Pal::alpha(Pal::FLARE, 0.85 * fade));
}
