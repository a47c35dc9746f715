#pragma once
// The arithmetic of the phone layout presets: the shortcut strip's button face and gap for a
// preset and scale, the band the strip may sit in, its place (mirrored when left-handed) and the
// room left beside a visible strip.

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

class WorkspacePhonePresetGeometry {
public:
    WorkspacePhonePresetGeometry() = delete;

    static constexpr double TAP_PX = 44.0;
    static constexpr double COMPACT_WIDTH = 0.875;
    static constexpr double COMPACT_GAP = 0.5;

    struct Metrics {
        QSizeF face;
        double gap = 0.0;
        double scale = 1.0;
    };

    static std::optional<Metrics> strip_metrics(const QString& preset, double requested_scale, const QSizeF& stock_face,
                                                double stock_gap, const QSizeF& intrinsic, double tap_floor = TAP_PX);
    static bool valid_scale(double value);
    static QRectF strip_band(const QRectF& safe_view, const QRectF& centre, double header_end, double footer_start,
                             double gap);
    static QRectF strip_rect(const QString& preset, const QRectF& stock, const QSizeF& measured, const QRectF& room,
                             const QList<QRectF>& keepouts);
    static QRectF waypoint_room(const QRectF& base, const QRectF& visible_strip, double gap);
};
