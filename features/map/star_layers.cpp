#include "map/star_layers.h"

#include "art/art.h"
#include "kit/palette.h"
#include "map/hex_grid.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

StarLayers::Level StarLayers::level(const QString& detail) {
    if (detail == QLatin1String("full")) return {0.56, 0.03, 0.62, 0.86, 1.0};
    if (detail == QLatin1String("off")) return {0.0, 0.0, 0.0, 0.0, 0.0};
    return {};
}

QPointF StarLayers::far_offset(QPointF pan, bool still) { return still ? QPointF() : pan * STAR_FAR; }

QPointF StarLayers::near_offset(QPointF pan, double anim_t, bool still) {
    if (still) return {};
    auto wrap = [](double v) {
        const double r = std::fmod(v, TILE_NEAR);
        return r < 0 ? r + TILE_NEAR : r;
    };
    return pan * STAR_NEAR + QPointF(wrap(anim_t * DRIFT_X), wrap(anim_t * DRIFT_Y));
}

void StarLayers::make(const QVector<Star>& stars, const Level& level) {
    made_ = true;
    far_tile_ = near_tile_ = dots_ = QImage();
    const QImage texture = Art::background(QStringLiteral("starfield"));
    auto tile = [&](double tile_side, double alpha) {
        if (texture.isNull() || alpha <= 0.0) return QImage();
        const int n = static_cast<int>(tile_side);
        QImage out(n, n, QImage::Format_ARGB32_Premultiplied);
        out.fill(Qt::transparent);
        QPainter p(&out);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setOpacity(alpha);
        p.drawImage(QRectF(0, 0, tile_side, tile_side), texture);
        return out;
    };
    far_tile_ = tile(TILE_FAR, level.far);
    near_tile_ = tile(TILE_NEAR, level.near);
    if (level.far <= 0.0 || level.dots <= 0.0 || stars.isEmpty()) return;
    // The dots: one picture over the star field, in world pixels.
    QRectF area;
    for (const Star& s : stars) area |= QRectF(s.pos - QPointF(2, 2), QSizeF(4, 4));
    dots_origin_ = area.topLeft();
    dots_ = QImage(area.size().toSize() + QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
    dots_.fill(Qt::transparent);
    QPainter p(&dots_);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.translate(-dots_origin_);
    for (const Star& s : stars) {
        const double a = s.brightness * (0.65 + 0.35 * std::sin(s.phase)) * level.dots;
        p.setBrush(Pal::alpha(Pal::INK_100, std::clamp(a, 0.0, 1.0)));
        QPolygonF hex;
        for (int i = 0; i < 6; ++i) hex << s.pos + s.radius * QPointF(std::cos(i * M_PI / 3), std::sin(i * M_PI / 3));
        p.drawPolygon(hex);
    }
}

void StarLayers::paint(QPainter& p, const QTransform& to_screen, const HexGrid& grid, const QVector<Star>& stars,
                       const Level& level, QPointF pan, double anim_t, bool still) {
    if (!made_) make(stars, level);
    ++renders_;
    const QRectF area = QRectF(grid.center({1, 1}), grid.center({HexGrid::BOX_MAX, HexGrid::BOX_MAX}))
                            .adjusted(-1800, -1800, 1800, 1800);
    const QRectF seen = to_screen.inverted().mapRect(QRectF(p.viewport())) & area;
    p.save();
    p.setTransform(to_screen);
    auto tiled = [&](const QImage& tile, double side, QPointF offset, QPointF extra) {
        if (tile.isNull()) return;
        QPointF origin(std::floor(area.left() / side) * side, std::floor(area.top() / side) * side);
        origin += extra + offset;
        // Only the tiles that the view sees.
        const int i0 = int(std::floor((seen.left() - origin.x()) / side));
        const int j0 = int(std::floor((seen.top() - origin.y()) / side));
        const int i1 = int(std::ceil((seen.right() - origin.x()) / side));
        const int j1 = int(std::ceil((seen.bottom() - origin.y()) / side));
        for (int j = j0; j < j1; ++j)
            for (int i = i0; i < i1; ++i) p.drawImage(QRectF(origin.x() + i * side, origin.y() + j * side, side, side), tile);
    };
    const QPointF far = far_offset(pan, still);
    tiled(far_tile_, TILE_FAR, far, {});
    if (!dots_.isNull()) p.drawImage(dots_origin_ + far, dots_);
    tiled(near_tile_, TILE_NEAR, near_offset(pan, anim_t, still), QPointF(-37, -91) - QPointF(TILE_NEAR, TILE_NEAR));
    p.restore();
}
