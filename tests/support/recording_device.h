/*
 * Keeps what a painter draws as lists of shapes, so a test can compare geometry and colours
 * without looking at pixels. The device hands the painter its one engine, which copies pen and
 * brush from the state updates and files each shape under those in force at that moment. Paths,
 * pixmaps and text items are dropped. begin clears nothing, so a second painting adds to the lists
 * of the first.
 */
#pragma once
// A paint device that records what is drawn on it: polylines with their pens, filled
// polygons and ellipses with their brushes.

#include <QBrush>
#include <QColor>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPen>
#include <QPolygonF>
#include <QRectF>

class RecordingEngine : public QPaintEngine {
public:
    struct Line { QPolygonF points; QPen pen; };
    struct Fill { QPolygonF points; QColor colour; };
    struct Ellipse { QRectF rect; QColor colour; };
    QList<Line> lines;      // polylines and stroked outlines
    QList<Fill> fills;      // filled polygons
    QList<Ellipse> ellipses;
    QPen pen;
    QBrush brush;

    // Claiming every feature keeps the painter from emulating them. Transforms are not applied
    // here, so points stay in the coordinates of the drawing call.
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override
    {
        // An update vouches for just the parts marked dirty; the rest keep their last value.
        if (state.state() & QPaintEngine::DirtyPen)
            pen = state.pen();
        if (state.state() & QPaintEngine::DirtyBrush)
            brush = state.brush();
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        QPolygonF poly;
        for (int i = 0; i < count; ++i)
            poly << points[i];
        // An open line has no inside, so the brush is left out of it.
        if (mode == PolylineMode) {
            lines << Line{poly, pen};
            return;
        }
        if (brush.style() != Qt::NoBrush)
            fills << Fill{poly, brush.color()};
        // A filled and outlined polygon lands in both lists. Its outline does not repeat the first
        // point, so the closing side is implied.
        if (pen.style() != Qt::NoPen)
            lines << Line{poly, pen};
    }
    void drawEllipse(const QRectF& r) override
    {
        // The pen is not looked at: an ellipse drawn without a brush leaves no record.
        if (brush.style() != Qt::NoBrush)
            ellipses << Ellipse{r, brush.color()};
    }
    void drawPath(const QPainterPath&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF&, const QTextItem&) override {}
    Type type() const override { return QPaintEngine::User; }
};

class RecordingDevice : public QPaintDevice {
public:
    // Mutable because paintEngine() is const but must return a pointer the painter can change.
    mutable RecordingEngine engine;
    QPaintEngine* paintEngine() const override { return &engine; }
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
        case PdmHeight: return 400;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        // Qt reads this metric as a fixed-point number, so the ratio of 1 is given as the scale
        // itself.
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }
};
