#pragma once
// The back layer: everything on the map that stays still between snapshots (the layer's
// nebula picture, the colour wash, every static sector face with its glass fill and rim, the
// travel links, hollow rims, debris rocks and narrows marks). It is painted into one picture
// of the view and painted again only when its key (the layout and the look) changes; frames
// in between copy the picture, moved, or scaled while the zoom moves. A change of the live
// cells (own ships, danger and contact cells) paints the faces picture again only around the
// cells that changed. Faces, rims and links go out as one path per colour and width.

#include "engine/var.h"
#include "map/draw_style.h"
#include "map/star_layers.h"

#include <QImage>
#include <QPoint>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QTransform>
#include <QVector>

#include <map>

class DrawLayout;
class HexGrid;
class QPainter;

class DrawBack {
public:
    // Device pixels of one picture at most, at any zoom and pixel ratio (a 4K view); a larger
    // view's pictures are painted at a lower resolution and drawn scaled.
    static constexpr qint64 BUDGET_PX = 3840LL * 2160LL;
    // A picture drawn scaled while the zoom moves is painted again once it would be stretched
    // past this, or no longer covers the view.
    static constexpr double MAX_STRETCH = 3.0;
    // While the zoom moves out, a picture is painted at this part of the zoom, so that it
    // covers the view for a while longer.
    static constexpr double ZOOM_OUT_STEP = 0.5;
    // The rim fade by distance from the focus cell: the far value is in the faces picture;
    // rims nearer the focus are brought up to their fade over it each frame.
    static constexpr double FADE_FAR = 0.6;

    struct Blob {
        QPointF pos;
        double radius = 0.0;
        int kind = 0;
    };
    // What the back layer is painted from.
    struct Input {
        const engine::Dict* snap = nullptr;
        const DrawLayout* layout = nullptr;
        const HexGrid* grid = nullptr;
        DrawStyle::Palette palette;
        StarLayers::Level level;
        QSet<QPoint> live;     // cells the per-frame layer paints
        bool storm_soon = false;
        bool phone_faces = false;
        QVector<Blob> blobs;
    };

    // The key of the back layer's inputs (the layout and its look); a new key asks for a
    // repaint of the faces.
    static QString key(const engine::Dict& snap, bool storm_soon, const QString& sector_key);
    // Stores the key; true (and a repaint is due) when it differs from the last one.
    bool note_key(const QString& key);
    const QString& current_key() const { return key_; }
    // The picture is painted again on the next render (phone faces, background level).
    void invalidate() { faces_.dirty = true; }

    // Paints the back layer as seen through to_screen into its picture when due: the wash
    // (nebula picture and colour wash) and the faces over it. Lists the animated and
    // storm-edge sectors for the per-frame layer. While the zoom is not settled, a picture
    // of another zoom is kept and drawn scaled.
    void render(const Input& in, const QTransform& to_screen, QSize size, qreal dpr, bool settled = true);
    // Draws the picture where it belongs for a transform.
    void draw(QPainter& p, const QTransform& to_screen) const;
    // Strokes the rims near the focus cell up to their fade, over the faces picture (world
    // coordinates); the focus is the active ship's cell.
    void paint_focus(QPainter& p, const Input& in);
    // Pictures painted so far: by key (snapshot, phone faces, background level); all of them
    // (camera zooms and long pans included); changes of the wash's look; pictures painted
    // again around changed live cells.
    int repaints() const { return repaints_; }
    int renders() const { return renders_; }
    int washes() const { return washes_; }
    int patches() const { return patches_; }
    // A count that changes whenever the picture is painted again (patches aside).
    int version() const { return renders_ + washes_; }
    // The world rectangles the last patch painted again.
    const QVector<QRectF>& patched() const { return patched_; }
    bool due(const QTransform& to_screen, QSize size, bool settled = true) const;
    // Whether the picture is painted at this transform's zoom.
    bool at_zoom(const QTransform& to_screen) const;
    // Bytes the picture holds.
    qint64 bytes() const;
    static QPoint margin(QSize size);

    const QVector<QPoint>& anim() const { return anim_; }
    const QVector<QPoint>& edges() const { return edges_; }
    // The cell the rims fade from.
    static QPoint focus_of(const engine::Dict& snap);
    // Paints the back layer straight onto a painter in world coordinates (the picture's
    // content; also the benchmark's full repaint). With `only`, the faces that touch those
    // world rectangles (a patch).
    void paint_content(QPainter& p, const Input& in);
    void paint_wash(QPainter& p, const Input& in);
    void paint_faces(QPainter& p, const Input& in, const QVector<QRectF>* only = nullptr);

private:
    // One picture of the view and its margin, as painted for a transform.
    struct Sheet {
        QImage picture;
        QTransform shown;
        QSize size;
        bool dirty = true;
        bool due(const QTransform& to_screen, QSize view, bool settled) const;
        // Where the picture lies for a transform, in view coordinates.
        QRectF placed(const QTransform& to_screen) const;
        bool covers(const QTransform& to_screen, QSize view) const;
        bool same_zoom(const QTransform& to_screen) const;
        void draw(QPainter& p, const QTransform& to_screen) const;
        // Clears the picture for a transform; gives a painter in world coordinates.
        void begin(QPainter& p, const QTransform& to_screen, QSize view, qreal dpr);
    };
    static QString wash_key(const Input& in);
    // The transform a picture is painted at: the view's, or one zoomed out about the view's
    // middle while the zoom moves out.
    static QTransform painted_at(const Sheet& sheet, const QTransform& to_screen, QSize view, bool settled);
    void patch(const Input& in, const QSet<QPoint>& cells);

    QString key_;
    QString wash_key_;
    Sheet faces_;
    QSet<QPoint> faces_live_;
    int repaints_ = 0;
    int renders_ = 0;
    int washes_ = 0;
    int patches_ = 0;
    QVector<QRectF> patched_;
    QVector<QPoint> anim_;
    QVector<QPoint> edges_;
    // The focus rims as last built: lines by colour, for a focus and a faces picture.
    QPoint focus_at_{-1, -1};
    int focus_built_ = -1;
    std::map<QRgb, QVector<QLineF>> focus_lines_;
};
