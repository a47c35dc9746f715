/*
 * Turns the world areas noted during a frame into view pixels and later hands out the ones due for
 * repaint. painted() stores the look and converts the notes with its transform; partial() reuses
 * those rectangles, so it fits only while the look is unchanged, and it never sets `full` itself.
 */
#include "map/map_damage.h"

bool MapDamage::Look::same(const Look& o) const {
    return snap.same(o.snap) && view == o.view && at == o.at && still == o.still && phone == o.phone &&
           detail == o.detail && epoch == o.epoch && storm_flash <= 0.0 && o.storm_flash <= 0.0 &&
           marker_keepouts == o.marker_keepouts && label_keepouts == o.label_keepouts && shell_dims == o.shell_dims &&
           label_room == o.label_room && view_wing == o.view_wing && clear == o.clear && stars == o.stars &&
           blobs == o.blobs && route == o.route && near_px == o.near_px && goal_key == o.goal_key;
}

QVector<QRect> MapDamage::to_px(const QVector<QRectF>& world) const {
    QVector<QRect> out;
    const QRect view(QPoint(0, 0), look_.view.toSize());
    for (const QRectF& w : world) {
        // Grown by 3 pixels and cut to the view: 10.4 to 20.2 aligns to 10 to 21, then becomes 7
        // to 24.
        const QRect r = look_.at.mapRect(w).toAlignedRect().adjusted(-3, -3, 3, 3) & view;
        if (!r.isEmpty()) out << r;
    }
    return out;
}

void MapDamage::painted(const Look& look, const QRectF& hover) {
    valid_ = true;
    // Must come before the to_px() calls, which read the stored transform and view size.
    look_ = look;
    hover_ = hover;
    moving_px_ = to_px(moving_world_);
    if (look.still) ambient_world_.clear();
    ambient_px_ = to_px(ambient_world_);
}

MapDamage::Damage MapDamage::partial(const QRectF& hover, double clock, const QRegion& hidden) {
    Damage d;
    // hover_ changes only in painted(), so both areas are reported again until then.
    if (hover != hover_) {
        const QRect view(QPoint(0, 0), look_.view.toSize());
        for (const QRectF& w : {hover_, hover})
            if (!w.isEmpty()) {
                const QRect px = look_.at.mapRect(w).toAlignedRect() & view;
                if (!px.isEmpty()) d.rects << px;
            }
    }
    d.rects += moving_px_;
    // Due on the first request, when the clock ran backwards, or after 0.049 s (1/20 less a
    // millisecond of slack).
    if (!ambient_px_.isEmpty() &&
        (ambient_asked_ < 0.0 || clock < ambient_asked_ || clock - ambient_asked_ >= 1.0 / AMBIENT_HZ - 1e-3)) {
        for (const QRect& r : ambient_px_) {
            if (hidden.isEmpty() || !hidden.intersects(r)) d.rects << r;
            else
                for (const QRect& part : QRegion(r) - hidden) d.rects << part;
        }
        ambient_asked_ = clock;
    }
    return d;
}
