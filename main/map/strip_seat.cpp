/*
 * Chooses a rectangle and button metrics for the strip from the HUD's rectangles. Each try in fit
 * gets its size from strip_metrics and hands it to seat, which builds the free band and lets
 * strip_rect place the strip in it. Missing metrics or an empty rectangle mean that the try
 * failed, and the next one is taken. The helpers are static and keep nothing; fit changes only the
 * applied seat, and its result says whether that seat changed, not whether the strip fits.
 */
#include "main/map/strip_seat.h"

#include <algorithm>
#include <cmath>

QRectF StripSeat::strip_band(const QRectF& safe, const QRectF& centre, double header_end, double footer_start,
                             double gap) {
    const double left = std::max(safe.left(), centre.left()) + gap;
    const double right = std::min(safe.right(), centre.right()) - gap;
    const double top = std::max(safe.top(), header_end) + gap;
    const double bottom = std::min(safe.bottom(), footer_start) - gap;
    // When header and footer meet, the size stops at zero instead of going negative, and
    // strip_rect then turns the band down as too small.
    return QRectF(left, top, std::max(0.0, right - left), std::max(0.0, bottom - top));
}

QRectF StripSeat::strip_rect(const QString& preset, const QRectF& stock, const QSizeF& measured, const QRectF& room,
                             const QList<QRectF>& keepouts) {
    const double w = measured.width(), h = measured.height();
    // This test also guards the clamps below: for a strip larger than the room their upper limit
    // would lie under the lower one.
    if (w < TAP || h < TAP || w > room.width() || h > room.height()) return {};
    double x = stock.left();
    // Mirrors the stock place within the room: in a room from 8 to 392, a strip 56 wide at 20
    // moves to 400 - 76 = 324, still 12 from the edge.
    if (preset == QLatin1String("left_handed")) x = room.left() + room.right() - (stock.left() + w);
    x = std::clamp(x, room.left(), room.right() - w);
    const double y = std::clamp(stock.top(), room.top(), room.bottom() - h);
    const QRectF rect(x, y, w, h);
    for (const QRectF& k : keepouts)
        if (rect.intersects(k)) return {};
    return rect;
}

QRectF StripSeat::waypoint_room(const QRectF& base, const QRectF& strip, double gap) {
    if (strip.isEmpty()) return base;
    QRectF out = base;
    // The side the strip's centre lies on gives way over the full height. The limits keep the edge
    // inside base, so the width can reach zero but not go below it.
    if (strip.center().x() < base.center().x())
        out.setLeft(std::min(base.right(), std::max(base.left(), strip.right() + gap)));
    else
        out.setRight(std::max(base.left(), std::min(base.right(), strip.left() - gap)));
    return out;
}

std::optional<StripSeat::Metrics> StripSeat::strip_metrics(const QString& preset, double scale, QSizeF stock_face,
                                                           double stock_gap, QSizeF intrinsic, double tap_floor,
                                                           int columns) {
    const bool compact = preset == QLatin1String("compact");
    // An invalid size is no intrinsic size.
    if (intrinsic == QSizeF()) intrinsic = QSizeF(0, 0);
    if (preset != QLatin1String("standard") && preset != QLatin1String("left_handed") && !compact) return std::nullopt;
    for (double v : {scale, stock_face.width(), stock_face.height(), stock_gap, intrinsic.width(), intrinsic.height(),
                     tap_floor})
        if (!std::isfinite(v) || v < 0) return std::nullopt;
    if (scale < 0.9 - 1e-9 || scale > 1.1 + 1e-9) return std::nullopt;
    const double tap = std::max(TAP, tap_floor);
    // The largest of the scaled stock face, the intrinsic size and the tap floor wins. A 56 by 56
    // face in compact at 0.9 comes to 44.1 by 50.4 and rounds up to 45 by 51.
    const double fw = std::ceil(std::max({stock_face.width() * (compact ? 0.875 : 1.0) * scale, intrinsic.width(), tap}));
    const double fh = std::ceil(std::max({stock_face.height() * scale, intrinsic.height(), tap}));
    Metrics m;
    m.face = QSizeF(fw, fh);
    m.gap = std::ceil(stock_gap * scale * (compact ? 0.5 : 1.0));
    m.scale = scale;
    m.columns = std::max(1, columns);
    const int rows = (BUTTONS + m.columns - 1) / m.columns;
    // Gaps lie only between buttons. With that compact face, a gap of 4 and three columns, five
    // buttons take 2 rows: 3 * 45 + 2 * 4 = 143 wide and 2 * 51 + 4 = 106 high.
    m.size = QSizeF(m.columns * fw + (m.columns - 1) * m.gap, rows * fh + (rows - 1) * m.gap);
    return m;
}

QRectF StripSeat::seat(const MapShell::Rects& r, const QString& preset, const std::optional<Metrics>& metrics,
                       const QRectF& stock) {
    if (!metrics) return {};
    double top = r.capsule.bottom();
    if (!r.spool.isEmpty()) top = std::max(top, r.spool.bottom());
    double bottom = std::min(r.command.top(), r.dock.top());
    // An empty bar must not count, since a default rectangle's top of 0 would pull the footer up
    // to the top.
    if (!r.bar.isEmpty()) bottom = std::min(bottom, r.bar.top());
    const QRectF room = strip_band(r.safe, r.centre, top, bottom, EDGE);
    QList<QRectF> keepouts;
    for (const QRectF& tab : r.drawer_tabs) keepouts << tab.adjusted(-GAP, -GAP, GAP, GAP);
    return strip_rect(preset, stock, metrics->size, room, keepouts);
}

bool StripSeat::fit(bool custom, const QString& preset, double scale, const MapShell::Rects& r, const QRectF& stock) {
    if (custom) {
        struct Try {
            QString preset;
            double scale;
            int columns;
        };
        QList<Try> tries{{preset, scale, stock_columns}};
        if (scale > 0.9) tries.append({preset, 0.9, stock_columns});
        tries.append({QStringLiteral("compact"), 0.9, 3});
        for (const Try& t : tries) {
            const auto m = strip_metrics(t.preset, t.scale, stock_face, stock_gap, {}, TAP, t.columns);
            const QRectF rect = seat(r, t.preset, m, stock);
            if (rect.isEmpty()) continue;
            // The metrics can be read here because seat returns an empty rectangle without them.
            const Seat s{t.preset, *m, rect};
            if (applied && *applied == s) return false;
            applied = s;
            return true;
        }
    }
    // Reached when no custom layout applies or no try fits; dropping the seat counts as a change
    // only if there was one.
    if (!applied) return false;
    applied.reset();
    return true;
}

QRectF StripSeat::clearance(const QRectF& room, const QRectF& strip) {
    if (strip.isEmpty()) return room;
    return waypoint_room(room, strip, EDGE);
}
