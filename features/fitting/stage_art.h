#pragma once
// The seam of the hangar's stage drawing: the hologram projector pad and the used part of a
// picture. The hangar fills both; until then the pad is a plain one (rim, face and two inner
// rings) and a picture's used part is the whole picture.

#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>

#include <functional>

class StageArt {
public:
    StageArt() = delete;

    using PadPainter = std::function<void(QPainter&, const QPointF& centre, double rx, double ry, const QRectF& area)>;
    using Bounds = std::function<QRectF(const QImage&)>;

    static void install(PadPainter pad, Bounds bounds);
    static void uninstall();

    static void projector_pad(QPainter& painter, const QPointF& centre, double rx, double ry, const QRectF& area);
    // The rectangle of the picture's used pixels; the whole picture for the plain stand-in.
    static QRectF art_bounds(const QImage& picture);

    static void plain_pad(QPainter& painter, const QPointF& centre, double rx, double ry);

private:
    static PadPainter& pad_();
    static Bounds& bounds_();
};
