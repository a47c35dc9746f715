#pragma once
// The small pieces every map mark shares (count text, the pill badge, bracket corners, the
// soft ring, the marching dashed line, centred text) and the single marks built from them:
// wormholes and belt entrances, the track bracket, contact markers, hull pictures, order
// badges and the station. Every text given here is drawn as plain text.

#include "engine/var.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QVector>

#include <array>

class QPainter;

class DrawMarks {
public:
    static constexpr double SOLO_FILL = 0.72;
    static constexpr double SMALL_HULL_PX = 40.0;
    static constexpr double FULL_HULL_PX = 64.0;
    static constexpr double SHARE_PITCH = 13.0;
    static constexpr double SHARE_WEST = 0.3;
    static constexpr double SNUG_TALL = 0.42;
    static constexpr double SHARED_LIFT = 22.0;
    static constexpr double BADGE_UNIT = 30.0;
    static constexpr double BADGE_ONLY = 17.0;
    static constexpr double HULL_SPACE = 46.0 * 0.76 / 36.0;
    static constexpr double STATION_PX = 60.0;

    // The count, or "99+" above 99, after the prefix.
    static QString count_text(qint64 count, const QString& prefix = QString());
    // The badge's box for a text, centred on the point.
    static QRectF badge_box(QPointF at, const QString& text);
    // Text centred in a box of the width whose left edge and baseline start at left_base.
    static void text(QPainter& p, QPointF left_base, double width, const QString& text, const QColor& colour, int px);
    static double text_width(QPainter& p, const QString& text, int px);

    static void badge(QPainter& p, QPointF at, const QString& text, const QColor& colour);
    // While set, every badge and order badge drawn adds its box in the painter's device units,
    // so that the labels placed after them keep clear of them.
    static inline QVector<QRectF>* badges_seen = nullptr;
    static void corners_box(QPainter& p, QPointF at, QPointF half, QPointF arm, const QColor& colour, double width);
    static void corners(QPainter& p, QPointF at, double half, double arm, const QColor& colour, double width) {
        corners_box(p, at, {half, half}, {arm, arm}, colour, width);
    }
    static void soft_ring(QPainter& p, QPointF at, double radius, const QColor& hue, double halo, double stroke);
    // A filled antialiased disc, copied from a small picture made once per colour and size
    // (its alpha is applied as opacity, so a pulsing disc keeps its picture).
    static void disc(QPainter& p, QPointF at, double radius, const QColor& colour);
    // 7 px dashes, 5 px gaps, width 2, marching at 24 px a second of t.
    static void dashed(QPainter& p, const QPolygonF& points, const QColor& colour, double t);
    // The dash pieces of one polyline (tests and painting).
    static QVector<QLineF> dash_pieces(const QPolygonF& points, double t);

    // Wormholes: the colour, the label and the danger text colour.
    static QColor hole_colour(const engine::Dict& hole);
    static QString hole_label(const engine::Dict& hole);
    static QColor danger_colour(qint64 level);
    static void wormhole(QPainter& p, QPointF centre, const engine::Dict& hole, double t);
    static void belt_entrance(QPainter& p, QPointF centre, const engine::Dict& hole, bool inside_belt, double t);

    // The track bracket: the lock share, and the bracket at a point.
    static double lock_share(const engine::Dict& snap, const QString& id, double server_now);
    static void track(QPainter& p, QPointF at, double lock);

    static void blip_marker(QPainter& p, QPointF spot, const QColor& hue, int class_id, double glow);
    static void station(QPainter& p, QPointF at, double side, const QImage& fallback);

    static double small_hull_share(double on_screen);
    static QString order_letter(const engine::Dict& ship);
    static QString wing_letter(const QString& wing);
    static QVector<double> shared_badges(const QVector<QPair<QString, QString>>& marks);
    static void order_badge(QPainter& p, QPointF at, const QString& letter, const QString& wing);
    // A hull picture at a point, turned by angle; the size is px.
    static void ship(QPainter& p, QPointF at, double angle, const QColor& tint, bool active, const QString& faction,
                     int class_id, double scale, bool solo, const QString& line, bool snug, double zoom,
                     const QImage& fallback);
    static double ship_px(int class_id, double scale);
    static void status(QPainter& p, QPointF spot, const engine::Dict& ship, bool lead, bool in_row);

private:
    static void blip_shape(QPainter& p, QPointF spot, const QColor& hue, int class_id, double glow);
    static QPolygonF circle(QPointF at, double r, int n, double from = 0.0, double to = 2.0 * M_PI, bool closed = true);
};
