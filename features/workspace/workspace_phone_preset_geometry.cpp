/*
 * Computes sizes and positions for a strip of controls under the phone presets, without keeping
 * state. strip_metrics() gives the face size and gap, strip_band() the free room between header
 * and footer, strip_rect() a place in a room, and waypoint_room() what a visible strip leaves of
 * another area. Bad input or a failed fit gives nullopt or an empty rectangle, which callers must
 * check for.
 */
#include "workspace/workspace_phone_preset_geometry.h"

#include "workspace/workspace_layout_state.h"

#include <QList>

#include <algorithm>
#include <cmath>

namespace {

bool finite(const QRectF& r)
{
    return std::isfinite(r.left()) && std::isfinite(r.top()) && std::isfinite(r.right()) &&
           std::isfinite(r.bottom());
}

bool usable(const QRectF& r)
{
    return finite(r) && r.width() > 0 && r.height() > 0;
}

// Overlap with area; rectangles that only touch do not overlap.
bool overlaps(const QRectF& a, const QRectF& b)
{
    return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() && b.top() < a.bottom();
}

bool encloses(const QRectF& outer, const QRectF& inner)
{
    return inner.left() >= outer.left() && inner.top() >= outer.top() && inner.right() <= outer.right() &&
           inner.bottom() <= outer.bottom();
}

}  // namespace

// The margin of 1e-9 admits 0.9 and 1.1 when arithmetic has left them a hair outside the range.
bool WorkspacePhonePresetGeometry::valid_scale(double value)
{
    return std::isfinite(value) && value >= 0.9 - 1e-9 && value <= 1.1 + 1e-9;
}

std::optional<WorkspacePhonePresetGeometry::Metrics> WorkspacePhonePresetGeometry::strip_metrics(
    const QString& preset, double requested_scale, const QSizeF& stock_face, double stock_gap, const QSizeF& intrinsic,
    double tap_floor)
{
    if (!WorkspaceLayoutState::PHONE_PRESETS.contains(preset) || !valid_scale(requested_scale) ||
        !std::isfinite(stock_face.width()) || !std::isfinite(stock_face.height()) || stock_face.width() <= 0 ||
        stock_face.height() <= 0 || !std::isfinite(intrinsic.width()) || !std::isfinite(intrinsic.height()) ||
        intrinsic.width() < 0 || intrinsic.height() < 0 || !std::isfinite(stock_gap) || stock_gap < 0 ||
        !std::isfinite(tap_floor))
        return std::nullopt;
    const bool compact = preset == u"compact";
    // tap_floor can raise the minimum above TAP_PX but not lower it.
    const double floor = std::max(TAP_PX, tap_floor);
    const double pw = stock_face.width() * (compact ? COMPACT_WIDTH : 1.0) * requested_scale;
    const double ph = stock_face.height() * requested_scale;
    // A small allowance keeps 44 * 1.0 from rounding up to 45 through float noise.
    const auto up = [](double v) { return std::ceil(v - 1e-9); };
    // Each side takes the largest of scaled stock, intrinsic size and floor, rounded up to whole
    // pixels. Outside the compact preset, a stock height of 50 at scale 1.1 gives 55 if the others
    // are smaller, and a gap of 8 gives 8.8, so 9.
    const QSizeF face(up(std::max({pw, intrinsic.width(), floor})), up(std::max({ph, intrinsic.height(), floor})));
    const double gap = up(stock_gap * requested_scale * (compact ? COMPACT_GAP : 1.0));
    // Finite inputs can still overflow when multiplied, so the results are tested too.
    if (!std::isfinite(face.width()) || !std::isfinite(face.height()) || !std::isfinite(gap))
        return std::nullopt;
    return Metrics{face, gap, requested_scale};
}

// The gap is kept from the room's edges as well as from header and footer. With both areas 0,0
// 800x400, header end 50, footer start 350 and gap 8, the band runs from y 58 to 342 and is 784
// wide.
QRectF WorkspacePhonePresetGeometry::strip_band(const QRectF& safe_view, const QRectF& centre, double header_end,
                                               double footer_start, double gap)
{
    if (!usable(safe_view) || !usable(centre) || !std::isfinite(header_end) || !std::isfinite(footer_start) ||
        !std::isfinite(gap) || gap < 0)
        return {};
    QRectF room = safe_view.intersected(centre).adjusted(gap, gap, -gap, -gap);
    if (room.width() <= 0 || room.height() <= 0)
        return {};
    const double top = std::max(room.top(), header_end + gap);
    const double bottom = std::min(room.bottom(), footer_start - gap);
    if (bottom <= top)
        return {};
    return QRectF(room.left(), top, room.width(), bottom - top);
}

QRectF WorkspacePhonePresetGeometry::strip_rect(const QString& preset, const QRectF& stock, const QSizeF& measured,
                                               const QRectF& room, const QList<QRectF>& keepouts)
{
    // Requiring the measured size to fit the room also keeps the std::clamp bounds below in order.
    if (!WorkspaceLayoutState::PHONE_PRESETS.contains(preset) || !usable(stock) || !usable(room) ||
        !std::isfinite(measured.width()) || !std::isfinite(measured.height()) || measured.width() < TAP_PX ||
        measured.height() < TAP_PX || measured.width() > room.width() || measured.height() > room.height())
        return {};
    double x = std::clamp(stock.left(), room.left(), room.right() - measured.width());
    // Mirrors the strip within the room: in a room from 0 to 800, a strip 100 wide at x 20 moves
    // to 680, again 20 from the edge.
    if (preset == u"left_handed")
        x = room.right() - (x - room.left()) - measured.width();
    const double y =
        std::clamp(stock.center().y() - measured.height() / 2, room.top(), room.bottom() - measured.height());
    const QRectF strip(QPointF(x, y), measured);
    if (!encloses(room, strip))
        return {};
    // No other place is searched for: one overlapped keepout, or one that is not finite, rejects
    // the strip. Empty keepouts are ignored.
    for (const QRectF& k : keepouts) {
        if (!finite(k))
            return {};
        if (k.width() > 0 && k.height() > 0 && overlaps(strip, k))
            return {};
    }
    return strip;
}

QRectF WorkspacePhonePresetGeometry::waypoint_room(const QRectF& base, const QRectF& visible_strip, double gap)
{
    if (!usable(base) || !finite(visible_strip) || !std::isfinite(gap) || gap < 0)
        return {};
    // A strip that is empty, or further from base than the gap, takes nothing away.
    if (visible_strip.width() <= 0 || visible_strip.height() <= 0 ||
        !overlaps(base, visible_strip.adjusted(-gap, -gap, gap, gap)))
        return base;
    // The side holding the strip's centre is cut off over the full height. With base from 0 to
    // 800, a strip from 20 to 120 and gap 8, the room starts at 128 and is 672 wide. The clamps
    // let the width reach zero but not go negative.
    if (visible_strip.center().x() <= base.center().x()) {
        const double left = std::clamp(visible_strip.right() + gap, base.left(), base.right());
        return QRectF(left, base.top(), base.right() - left, base.height());
    }
    const double width = std::clamp(visible_strip.left() - gap - base.left(), 0.0, base.width());
    return QRectF(base.left(), base.top(), width, base.height());
}
