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

    // The key of the back layer's inputs; a new key asks for a repaint.
    static QString key(const engine::Dict& snap, const QVector<QPoint>& danger, const QVector<QPoint>& contact,
                       const QVector<QPoint>& mine, bool storm_soon, const QString& sector_key);
    // Stores the key; true (and a repaint is due) when it differs from the last one.
    bool note_key(const QString& key);
    void invalidate() { dirty_ = true; }

    // Paints the back layer as seen through to_screen into the view-sized picture when due,
    // and lists the animated and storm-edge sectors for the per-frame layer.
    void render(const Input& in, const QTransform& to_screen, QSize size, qreal dpr);
    const QImage& picture() const { return picture_; }
    // Pictures painted so far: by key (snapshot, phone faces, background level) and in all
    // (camera moves included).
    int repaints() const { return repaints_; }
    int renders() const { return renders_; }
    bool due(const QTransform& to_screen, QSize size) const;

    const QVector<QPoint>& anim() const { return anim_; }
    const QVector<QPoint>& edges() const { return edges_; }
    // Paints the back layer straight onto a painter in world coordinates (the picture's
    // content; also the benchmark's full repaint).
    void paint_content(QPainter& p, const Input& in);

private:
    QString key_;
    bool dirty_ = true;
    QImage picture_;
    QTransform shown_;
    QSize shown_size_;
    int repaints_ = 0;
    int renders_ = 0;
    QVector<QPoint> anim_;
    QVector<QPoint> edges_;
};
