#pragma once
// Display names of places: layer keys, law bands, asteroid belts, and the region names the
// server teaches through the snapshot (kept for the whole run).

#include "engine/var.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

class PlaceNames {
public:
    PlaceNames() = delete;

    static const QList<QPair<QString, QString>> LAYER;
    static const QList<QPair<QString, QString>> BAND;
    // Longest layer key read; the rest of a longer key is ignored.
    static constexpr qsizetype KEY_MAX = 128;

    static void learn_regions(const engine::Var& snap);
    static QString layer(const QString& key);
    static QString band(const QString& key);
    static QString belt_parent(const QString& key);
    // Whether the key is one of LAYER's.
    static bool is_layer_key(const QString& key);

    static inline QHash<QString, QString> regions;
};

using Names = PlaceNames;
