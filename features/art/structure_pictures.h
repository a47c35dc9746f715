#pragma once
// The pictures of charter structures on the build cards: a fixed map from a structure kind to
// its picture file, drawn by tools/art_gen. A kind outside the map has no picture (a null
// image); a kind from the server is only ever a key of the map, never part of a path. The
// kind "haven" is the Haven station.

#include <QImage>
#include <QString>
#include <QStringList>

class StructurePictures {
public:
    StructurePictures() = delete;

    // The side of a picture as drawn.
    static constexpr int SIDE = 192;

    // The kinds with a picture, in the map's order.
    static QStringList kinds();
    // The picture file of a kind (relative to the content root), "" for a kind outside the map.
    static QString file_of(const QString& kind);
    // The picture of a kind, cached for the run; null for a kind outside the map.
    static QImage of(const QString& kind);
};
