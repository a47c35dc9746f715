/*
 * Paints the starry background as a far tiled image, star dots and a near tiled image, in that
 * order, each layer shifted by its own offset. make prepares the tiles in world size once, rescale
 * derives copies and dot stamps for one device scale, and paint draws from those. While the zoom
 * is moving the copies no longer fit, so paint stretches them into a smaller buffer and rebuilds
 * them only when settled is set.
 */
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
    // Any other text takes the defaults of Level.
    return {};
}

QPointF StarLayers::far_offset(QPointF pan, bool still) { return still ? QPointF() : pan * STAR_FAR; }

QPointF StarLayers::near_offset(QPointF pan, double anim_t, bool still) {
    if (still) return {};
    auto wrap = [](double v) {
        // The tile repeats after TILE_NEAR, so wrapping the drift changes nothing visible and
        // keeps it bounded as anim_t grows. fmod keeps the sign of its input, hence the shift of
        // negative results into range.
        const double r = std::fmod(v, TILE_NEAR);
        return r < 0 ? r + TILE_NEAR : r;
    };
    return pan * STAR_NEAR + QPointF(wrap(anim_t * DRIFT_X), wrap(anim_t * DRIFT_Y));
}

void StarLayers::make(const QVector<Star>& stars, const Level& level) {
    made_ = true;
    // Zero makes the next paint call rescale, whether or not the zoom has settled.
    scaled_at_ = 0.0;
    far_tile_ = near_tile_ = QImage();
    dot_stars_.clear();
    const QImage texture = Art::background(QStringLiteral("starfield"));
    auto tile = [&](double tile_side, double alpha) {
        // A null tile stands for a layer that is not drawn; rescale and paint both pass over it.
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
    // The dots belong to the far layer: without it there are none, even if stars were given.
    if (level.far <= 0.0 || level.dots <= 0.0 || stars.isEmpty()) return;
    dot_stars_ = stars;
    dot_level_ = level.dots;
}

namespace {
// The dot stamps are made at most at this device scale and drawn scaled past it.
constexpr double STAMP_MAX_SCALE = 8.0;
}  // namespace

void StarLayers::rescale(double scale) {
    scaled_at_ = scale;
    ++rescales_;
    motion_ = QImage();
    auto scaled = [scale](const QImage& img, double side) {
        if (img.isNull()) return QImage();
        // The copy is made from the world-size tile, not from the last copy, so blur does not
        // build up over zooms. The upper bound limits memory; paint notices the differing width
        // and stretches the tile.
        const int n = std::clamp(int(std::lround(side * scale)), 1, TILE_MAX_PX);
        return img.scaled(n, n, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };
    far_px_ = scaled(far_tile_, TILE_FAR);
    near_px_ = scaled(near_tile_, TILE_NEAR);
    stamps_.clear();
    stamp_radius_.clear();
    const double k = std::min(scale, STAMP_MAX_SCALE);
    for (const Star& st : dot_stars_) {
        // One stamp serves all stars of the same radius; stamps_ and stamp_radius_ must keep the
        // same order, since paint_dots uses one index for both.
        if (stamp_radius_.contains(st.radius)) continue;
        const double r = st.radius * k;
        // Two extra pixels leave room for the smoothed edge: a radius of 1.5 at scale 2 gives r =
        // 3 and a side of 8.
        const int side = int(std::ceil(2.0 * r)) + 2;
        QImage img(side, side, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(Pal::INK_100));
        QPolygonF hex;
        const QPointF mid(side / 2.0, side / 2.0);
        for (int i = 0; i < 6; ++i) hex << mid + r * QPointF(std::cos(i * M_PI / 3), std::sin(i * M_PI / 3));
        p.drawPolygon(hex);
        p.end();
        stamp_radius_ << st.radius;
        stamps_ << img;
    }
}

void StarLayers::paint_dots(QPainter& p, const QTransform& device, QPointF far, const QRectF& view) const {
    if (dot_stars_.isEmpty() || stamps_.isEmpty()) return;
    const double scale = device.m11();
    // At a scale of 12 the stamps were made at 8 and are stretched by 1.5; while the zoom moves,
    // the ratio of new to old scale comes in as well.
    const double stretch = scale / std::min(scaled_at_, STAMP_MAX_SCALE);
    const bool exact = std::abs(stretch - 1.0) < 1e-9;
    const double opacity = p.opacity();
    for (const Star& st : dot_stars_) {
        const qsizetype i = stamp_radius_.indexOf(st.radius);
        if (i < 0) continue;
        const QImage& stamp = stamps_[i];
        // The phase sets a fixed share of the brightness between 0.3 and 1.0; a phase of 0 gives
        // 0.65.
        const double a = std::clamp(st.brightness * (0.65 + 0.35 * std::sin(st.phase)) * dot_level_, 0.0, 1.0);
        if (a <= 0.0) continue;
        const QPointF at = device.map(st.pos + far);
        const double side = stamp.width() * stretch;
        QRectF target(at - QPointF(side / 2.0, side / 2.0), QSizeF(side, side));
        if (!target.intersects(view)) continue;
        p.setOpacity(opacity * a);
        // On whole pixels an unstretched stamp is copied as it is, without being resampled.
        if (exact) p.drawImage(QPointF(std::round(target.left()), std::round(target.top())), stamp);
        else p.drawImage(target, stamp);
    }
    p.setOpacity(opacity);
}

qint64 StarLayers::bytes() const {
    qint64 n = far_tile_.sizeInBytes() + near_tile_.sizeInBytes() + far_px_.sizeInBytes() + near_px_.sizeInBytes() +
               motion_.sizeInBytes();
    for (const QImage& s : stamps_) n += s.sizeInBytes();
    return n;
}

void StarLayers::paint(QPainter& p, const QTransform& to_screen, const HexGrid& grid, const QVector<Star>& stars,
                       const Level& level, QPointF pan, double anim_t, bool still, bool settled) {
    if (!made_) make(stars, level);
    ++renders_;
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const double scale = to_screen.m11() * dpr;
    // Tiles and dots at the view's scale, made again only once the zoom has settled.
    if (scaled_at_ <= 0.0 || (settled && scale != scaled_at_)) rescale(scale);
    // The tiles fill only the grid's box and a margin of 1800 world units around it, cut to the
    // view further down.
    const QRectF area = QRectF(grid.center({1, 1}), grid.center({HexGrid::BOX_MAX, HexGrid::BOX_MAX}))
                            .adjusted(-1800, -1800, 1800, 1800);
    const QSize device_px(p.device() ? p.device()->width() : 0, p.device() ? p.device()->height() : 0);
    const QPointF far = far_offset(pan, still);
    const QPointF near = near_offset(pan, anim_t, still);
    // Both layers through a world-to-device transform onto a painter in device pixels.
    auto layers = [&](QPainter& q, const QTransform& device, QSize px, bool smooth) {
        const double k_scale = device.m11();
        const QRectF view(QPointF(0, 0), QSizeF(px));
        const QRectF covered = device.mapRect(area) & view;
        auto tiled = [&](const QImage& tile, double side, QPointF offset, QPointF extra) {
            if (tile.isNull()) return;
            // Starting at a multiple of the side ties the pattern to the world, so it moves with
            // the map rather than with the edge of the area.
            const QPointF origin =
                QPointF(std::floor(area.left() / side) * side, std::floor(area.top() / side) * side) + extra + offset;
            QBrush brush(tile);
            const QPointF at = device.map(origin);
            // Whole pixels let a tile of the right size be copied without smoothing.
            QTransform place = QTransform::fromTranslate(std::round(at.x()), std::round(at.y()));
            // A tile of another zoom, or one bounded in size, is drawn scaled.
            const bool scaled = tile.width() != int(std::lround(side * k_scale));
            if (scaled) {
                // A tile 100 pixels wide whose side should now cover 150 is drawn at k = 1.5.
                const double k = side * k_scale / tile.width();
                place = QTransform::fromScale(k, k) * QTransform::fromTranslate(at.x(), at.y());
            }
            brush.setTransform(place);
            q.setRenderHint(QPainter::SmoothPixmapTransform, scaled && smooth);
            q.fillRect(covered, brush);
        };
        tiled(far_px_, TILE_FAR, far, {});
        paint_dots(q, device, far, view);
        tiled(near_px_, TILE_NEAR, near, QPointF(-37, -91) - QPointF(TILE_NEAR, TILE_NEAR));
    };
    const QTransform device = to_screen * QTransform::fromScale(dpr, dpr);
    p.save();
    // Undoes the painter's own transform and the device pixel ratio, so that one unit is one
    // device pixel, as the layers expect.
    p.resetTransform();
    p.scale(1.0 / dpr, 1.0 / dpr);
    // An exact comparison is enough, because rescale stores this very value. An empty size goes
    // this way too, which keeps the division by the area below from meeting zero.
    if (scale == scaled_at_ || device_px.isEmpty()) {
        layers(p, device, device_px, true);
    } else {
        // While the zoom moves, at a part of the resolution (filling with scaled tiles costs
        // by the pixel), then scaled up over the view.
        const double area = double(device_px.width()) * device_px.height();
        // The root is taken because f shortens both sides: a budget of a quarter of the pixels
        // allows at most f = 0.5.
        const double f = std::min(MOTION_SCALE, std::sqrt(double(MOTION_MAX_PX) / area));
        const QSize half(std::max(1, int(std::ceil(device_px.width() * f))), std::max(1, int(std::ceil(device_px.height() * f))));
        if (motion_.size() != half) motion_ = QImage(half, QImage::Format_ARGB32_Premultiplied);
        motion_.fill(Qt::transparent);
        {
            // The inner block ends this painter before motion_ is drawn.
            QPainter mp(&motion_);
            layers(mp, device * QTransform::fromScale(f, f), half, false);
        }
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        // Dividing the rounded-up size by f keeps the stretch at exactly 1 / f: 101 pixels at 0.5
        // become 51 and are drawn 102 wide, slightly past the edge instead of short of it.
        p.drawImage(QRectF(QPointF(0, 0), QSizeF(half) / f), motion_);
    }
    p.restore();
}
