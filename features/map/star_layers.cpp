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
    scaled_at_ = 0.0;
    far_tile_ = near_tile_ = QImage();
    dot_stars_.clear();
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
    // The dots are painted at the view's scale (paint_dots).
    dot_stars_ = stars;
    dot_level_ = level.dots;
    QRectF area;
    for (const Star& st : stars) area |= QRectF(st.pos - QPointF(2, 2), QSizeF(4, 4));
    dots_area_ = area;
}

QImage StarLayers::paint_dots(double scale) const {
    if (dot_stars_.isEmpty() || dots_area_.isEmpty()) return QImage();
    const QSize size(int(std::ceil(dots_area_.width() * scale)) + 1, int(std::ceil(dots_area_.height() * scale)) + 1);
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.scale(scale, scale);
    p.translate(-dots_area_.topLeft());
    for (const Star& st : dot_stars_) {
        const double a = st.brightness * (0.65 + 0.35 * std::sin(st.phase)) * dot_level_;
        p.setBrush(Pal::alpha(Pal::INK_100, std::clamp(a, 0.0, 1.0)));
        QPolygonF hex;
        for (int k = 0; k < 6; ++k) hex << st.pos + st.radius * QPointF(std::cos(k * M_PI / 3), std::sin(k * M_PI / 3));
        p.drawPolygon(hex);
    }
    return out;
}

void StarLayers::paint(QPainter& p, const QTransform& to_screen, const HexGrid& grid, const QVector<Star>& stars,
                       const Level& level, QPointF pan, double anim_t, bool still) {
    if (!made_) make(stars, level);
    ++renders_;
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const double scale = to_screen.m11() * dpr;
    // Tiles and dots at the view's scale, made again only when the zoom changes.
    if (scale != scaled_at_) {
        scaled_at_ = scale;
        auto scaled = [scale](const QImage& img) {
            if (img.isNull()) return QImage();
            const QSize size(std::max(1, int(std::lround(img.width() * scale))), std::max(1, int(std::lround(img.height() * scale))));
            return img.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        };
        far_px_ = scaled(far_tile_);
        near_px_ = scaled(near_tile_);
        dots_px_ = paint_dots(scale);
    }
    const QRectF area = QRectF(grid.center({1, 1}), grid.center({HexGrid::BOX_MAX, HexGrid::BOX_MAX}))
                            .adjusted(-1800, -1800, 1800, 1800);
    const QTransform device = to_screen * QTransform::fromScale(dpr, dpr);
    const QRectF view = QRectF(QPointF(0, 0), QSizeF(p.device() ? p.device()->width() : 0, p.device() ? p.device()->height() : 0));
    const QRectF covered = device.mapRect(area) & view;
    p.save();
    p.resetTransform();
    p.scale(1.0 / dpr, 1.0 / dpr);
    auto tiled = [&](const QImage& tile, double side, QPointF offset, QPointF extra) {
        if (tile.isNull()) return;
        const QPointF origin = QPointF(std::floor(area.left() / side) * side, std::floor(area.top() / side) * side) + extra + offset;
        QBrush brush(tile);
        const QPointF at = device.map(origin);
        brush.setTransform(QTransform::fromTranslate(std::round(at.x()), std::round(at.y())));
        p.fillRect(covered, brush);
    };
    const QPointF far = far_offset(pan, still);
    tiled(far_px_, TILE_FAR, far, {});
    if (!dots_px_.isNull()) {
        const QPointF at = device.map(dots_area_.topLeft() + far);
        p.drawImage(QPointF(std::round(at.x()), std::round(at.y())), dots_px_);
    }
    tiled(near_px_, TILE_NEAR, near_offset(pan, anim_t, still), QPointF(-37, -91) - QPointF(TILE_NEAR, TILE_NEAR));
    p.restore();
}
