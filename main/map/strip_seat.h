#pragma once
// Where the touch strip sits in a custom phone layout: the band between the HUD's header and
// footer, clear of the drawer tabs, with the strip's metrics for the layout's preset and
// scale; a preset that does not fit falls back to scale 0.9, then to the compact preset with
// three columns, then to the stock place.

#include "main/map/map_shell.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

class StripSeat {
public:
    static constexpr double TAP = 44.0;
    static constexpr double EDGE = 8.0;
    static constexpr double GAP = 4.0;
    static constexpr int BUTTONS = 5;

    struct Metrics {
        QSizeF face;
        double gap = 0.0;
        double scale = 1.0;
        int columns = 1;
        QSizeF size;
        bool operator==(const Metrics&) const = default;
    };
    struct Seat {
        QString preset;
        Metrics metrics;
        QRectF rect;
        bool operator==(const Seat&) const = default;
    };

    // The phone preset geometry of the workspace.
    static QRectF strip_band(const QRectF& safe, const QRectF& centre, double header_end, double footer_start,
                             double gap);
    static QRectF strip_rect(const QString& preset, const QRectF& stock, const QSizeF& measured, const QRectF& room,
                             const QList<QRectF>& keepouts);
    static QRectF waypoint_room(const QRectF& base, const QRectF& strip, double gap);
    static std::optional<Metrics> strip_metrics(const QString& preset, double scale, QSizeF stock_face,
                                                double stock_gap, QSizeF intrinsic, double tap_floor, int columns);

    // The seat for a preset and metrics in the HUD's rectangles; empty when it does not fit.
    static QRectF seat(const MapShell::Rects& r, const QString& preset, const std::optional<Metrics>& metrics,
                       const QRectF& stock);

    // The stock face, gap and columns of the strip (the touch input's).
    QSizeF stock_face{56, 56};
    double stock_gap = 8.0;
    int stock_columns = 1;

    // The seat applied for a custom layout; none while the strip sits at its stock place.
    std::optional<Seat> applied;

    // Fits the strip for a custom phone layout (custom: whether one applies); true when the
    // applied seat changed. stock is the stock place.
    bool fit(bool custom, const QString& preset, double scale, const MapShell::Rects& r, const QRectF& stock);

    // The open area cleared of the strip when it shows.
    static QRectF clearance(const QRectF& room, const QRectF& strip);
};
