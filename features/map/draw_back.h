#pragma once
// The back layer: everything on the map that stays still between snapshots (the layer's
// nebula picture, the colour wash, every static sector face with its glass fill and rim, the
// travel links, hollow rims, debris rocks and narrows marks). It is painted into a picture
// of the view and painted again only when its key changes or the camera moves; frames in
// between copy the picture. Faces, rims and links go out as one path per colour and width.

#include "engine/var.h"
#include "map/draw_style.h"
#include "map/star_layers.h"

#include <QImage>
#include <QPoint>
#include <QSet>
#include <QString>
#include <QTransform>
#include <QVector>

class DrawLayout;
class HexGrid;
class QPainter;

class DrawBack {
public:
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
        QSet<QPoint> danger, contact, mine;
        bool storm_soon = false;
        bool phone_faces = false;
        QVector<Blob> blobs;
    };

    // The key of the back layer's inputs; a new key asks for a repaint of the faces.
    static QString key(const engine::Dict& snap, const QVector<QPoint>& danger, const QVector<QPoint>& contact,
                       const QVector<QPoint>& mine, bool storm_soon, const QString& sector_key);
    // Stores the key; true (and a repaint is due) when it differs from the last one.
    bool note_key(const QString& key);
    const QString& current_key() const { return key_; }
    // Both pictures are painted again on the next render (phone faces, background level).
    void invalidate() {
        faces_.dirty = true;
        wash_.dirty = true;
    }

    // Paints the back layer as seen through to_screen into two pictures when due: the wash
    // (nebula picture and colour wash, which change only with the layer and the level) and
    // the faces over it. Lists the animated and storm-edge sectors for the per-frame layer.
    void render(const Input& in, const QTransform& to_screen, QSize size, qreal dpr);
    // Draws both pictures where they belong for a transform.
    void draw(QPainter& p, const QTransform& to_screen) const;
    // Pictures painted so far: faces by key (snapshot, phone faces, background level); all
    // faces pictures (camera zooms and long pans included); wash pictures.
    int repaints() const { return repaints_; }
    int renders() const { return renders_; }
    int washes() const { return washes_; }
    // A count that changes whenever either picture or its place changes.
    int version() const { return renders_ + washes_; }
    bool due(const QTransform& to_screen, QSize size) const;
    // Where the faces picture goes on the view (its margin reaches past the view).
    QPoint offset(const QTransform& to_screen) const;
    static QPoint margin(QSize size);

    const QVector<QPoint>& anim() const { return anim_; }
    const QVector<QPoint>& edges() const { return edges_; }
    // Paints the back layer straight onto a painter in world coordinates (both pictures'
    // content; also the benchmark's full repaint).
    void paint_content(QPainter& p, const Input& in);
    void paint_wash(QPainter& p, const Input& in);
    void paint_faces(QPainter& p, const Input& in);

private:
    // One picture of the view and its margin, as painted for a transform.
    struct Sheet {
        QImage picture;
        QTransform shown;
        QSize size;
        bool dirty = true;
        bool due(const QTransform& to_screen, QSize view) const;
        QPoint offset(const QTransform& to_screen) const;
        // Clears the picture for a transform; gives a painter in world coordinates.
        void begin(QPainter& p, const QTransform& to_screen, QSize view, qreal dpr);
    };
    static QString wash_key(const Input& in);

    QString key_;
    QString wash_key_;
    Sheet faces_;
    Sheet wash_;
    int repaints_ = 0;
    int renders_ = 0;
    int washes_ = 0;
    QVector<QPoint> anim_;
    QVector<QPoint> edges_;
};
