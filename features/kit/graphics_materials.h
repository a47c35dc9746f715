#pragma once
// The material keeper: a live copy of each distinct 3D material variant that the station
// view has used, up to MAX_VARIANTS, so that the renderer keeps those variants prepared.
// A variant is the material's class with its picture slots and its whole-number and boolean
// settings; reals and colours do not make a new variant.

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>

class GraphicsMaterials {
public:
    GraphicsMaterials() = delete;

    static constexpr int MAX_VARIANTS = 32;
    // The standard material of the 3D views.
    static constexpr const char* STANDARD_CLASS = "QQuick3DPrincipledMaterial";

    // remember() for the materials of every model with a mesh among node's descendants.
    static void remember_tree(QObject* node);
    // Keeps a copy of the material's variant unless it is held already.
    static void remember(QObject* material);

    // The variant's key (its signature as JSON text); empty for a material that is not kept.
    static QString signature(const QObject* material);
    // Held keys, the oldest first.
    static QStringList keys();
    static QObject* kept(const QString& key);
    // The 2 by 2 PEARL picture that stands in for every picture of a kept copy.
    static QImage map_image();
    // The texture object that carries it (made on first use).
    static QObject* map_texture();

    static void _reset();
};
