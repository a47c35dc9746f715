#pragma once
// The tactical map's camera: a centre in map units and a scale (the fit to the room times a zoom
// of 0.6 to 16), the transform both ways, zoom about a point, pan, the fit with its room and the
// opening limits, the views kept per map, and which region lies under a screen point.

#include <QHash>
#include <algorithm>
#include <QPair>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVector>

class TacCamera {
public:
    static constexpr double ZOOM_MIN = 0.6;
    static constexpr double ZOOM_MAX = 16.0;
    static constexpr double PAD = 24.0;
    static constexpr double PHONE_PAD = 8.0;
    static constexpr double LEGEND_SIDE = 218.0;
    static constexpr double PHONE_RADIUS = 22.0;
    static constexpr double REACH_PX = 22.0;
    static constexpr double WHEEL_STEP = 1.12;

    struct Edges {
        double top = PAD, side = 0.0, pad = PAD;
    };

    double fit = 1.0;
    double zoom = 1.0;
    QPointF centre;
    QSizeF size;  // the control's size
    double unit = 1.0;

    double scale() const { return std::max(0.0001, fit * zoom); }
    QPointF to_screen(QPointF p) const { return QPointF(size.width() / 2, size.height() / 2) + (p - centre) * scale(); }
    QPointF to_map(QPointF s) const { return centre + (s - QPointF(size.width() / 2, size.height() / 2)) / scale(); }
    double radius() const { return unit / 2.0 * 0.76 * scale(); }
    // Keeps the map point under the screen point; true when the zoom changed.
    bool zoom_at(QPointF screen, double factor);
    void pan(QPointF offset) { centre -= offset / scale(); }
    // Sets fit, the opening zoom and the centre; false without land or size.
    bool fit_view(const QRectF& land, const Edges& e, bool phone);
    double open_zoom(bool phone) const;
    QPointF open_cam(QPointF want, const QRectF& land, const Edges& e) const;
    // The id nearest the point within reach among spots (in order; NaN spots skipped).
    QString region_at(QPointF screen, const QVector<QPair<QString, QPointF>>& spots) const;

    void keep(const QString& map);
    bool recall(const QString& map);
    void forget() { kept_.clear(); }

private:
    QHash<QString, QPair<double, QPointF>> kept_;
};
