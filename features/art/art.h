#pragma once
// The art catalogue: game ids to pictures (hulls, titans, structures, the Haven station, rocks,
// modules, materials, modifiers, emblems, backgrounds), the gun points of hulls and structures,
// the display-scale rules, the layer key and the market's picture keys.
//
// A picture is a QImage; a null image is "nothing". Its source file (or tag) is kept in the
// image text "source"; pictures meant to be drawn smooth carry the text "smooth" = "1".
// Every answer is cached for the run. Keys from the server never reach a file path unchecked:
// they are mapped to known keys or refused when they hold "/", "\" or "..".

#include "engine/var.h"

#include <QHash>
#include <QImage>
#include <QPointF>
#include <QSet>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class QPainter;
class QRectF;

class Art {
public:
    Art() = delete;

    static constexpr int BG_TILE = 512;
    static constexpr int NEBULA_TILE = 2048;
    static constexpr double SCALE_MIN = 0.7;
    static constexpr double HULL_SCALE_MAX = 1.3;
    static constexpr double STRUCTURE_SCALE_MAX = 1.19;
    static constexpr double MARK_SHARE = 0.42;

    static const QStringList FACTIONS;
    static const QStringList SLOT_IDS;
    static const QStringList MATERIAL_IDS;
    static const QStringList MODIFIER_IDS;
    static const QStringList VARIANT_IDS;
    static const QStringList UNIQUE_IDS;
    static const QHash<QString, QString> TIER_ART;
    static const QHash<QString, QString> FLEET_KIND;
    static const QHash<QString, QString> MATERIAL_ALIAS;
    static const QHash<QString, QString> MODIFIER_ALIAS;
    static const QHash<QString, QString> VARIANT_ALIAS;
    static const QHash<QString, QString> UNIQUE_ALIAS;
    // File keys with a landmark picture, each with its corner of the view as fractions.
    static const std::vector<std::pair<QString, QPointF>> LANDMARK_CORNER;

    // Ids that fell back to the placeholder during this run (lives for the run).
    static inline QSet<QString> missing;

    // ---- catalogue ----
    static engine::Dict facet_entries();
    static bool has_facet(const QString& id);
    static double facet_ext(const QString& id);
    static QImage facet(const QString& id, bool small = false);
    static QImage placeholder();
    static QString source_path(const QImage& picture);

    // ---- ships and structures ----
    static QString hull_id(const QString& faction, int class_id, const QString& line = QString());
    static QImage ship(const QString& faction, int class_id, const QString& line = QString());
    static QImage ship_small(const QString& faction, int class_id, const QString& line = QString());
    static QImage portrait(const QString& faction, int class_id, const QString& line = QString());
    static QImage hero(const QString& faction, int class_id);
    static QImage titan(const QString& faction);
    static QImage titan_hero(const QString& faction) { return titan(faction); }
    static QImage structure(const QString& kind);
    static QImage station();
    static QImage structure_hero(const QString& kind);
    static QImage structure_picture(const QString& kind) { return structure_hero(kind); }
    static QImage rock(int index);
    static engine::Dict hull_points(const QString& faction, int class_id, const QString& line = QString());
    static engine::Dict station_points(const QString& key);

    // ---- scale rules ----
    static double hull_scale(const QString& faction, int class_id, const QString& line = QString());
    static double structure_scale(const QString& kind);

    // ---- modules and items ----
    static QImage module(const QString& slot_key, const QString& faction = QString(),
                         const QString& family = QString(), const QString& variant = QString(),
                         const QString& unique = QString(), const QString& cycle_profile = QString());
    static QImage icon(const QString& slot_key, const QString& faction) { return module(slot_key, faction); }
    static QString module_kind(const QString& slot_key, const QString& family = QString());
    static QImage module_item(const engine::Dict& item);
    static QImage blueprint_item(const engine::Dict& item);
    static QImage material(const QString& id);
    static QImage modifier(const QString& kind);
    static QImage unique_art(const QString& id);

    // ---- market keys ----
    static QImage market_picture(const QString& key);
    static QImage market_module(const QString& key);

    // ---- layers and backgrounds ----
    static QString snap_key(const engine::Dict& snap);
    static QString file_key(const QString& layer_key);
    static QImage background(const QString& key);
    static QImage nebula(const QString& layer_key);
    static QImage landmark(const QString& layer_key);
    static QImage emblem(const QString& faction, bool flat = false);
    static void tile(QPainter& canvas, const QImage& picture, const QRectF& area, const QColor& tint,
                     int side = BG_TILE);

    // ---- safety ----
    // True for a key that may stand in a file name: letters, digits, "_", "-" and ".", no "..".
    static bool safe_key(const QString& key);
    // The faction as one of FACTIONS; any other faction (also an empty one) is "humans".
    static QString faction_key(const QString& faction);
    // The whole-number class id of a server value, clamped to 0..5; fallback when not a number.
    static int class_of(const engine::Var& value, int fallback = 0);

    // ---- tests ----
    // Points the catalogue at another content folder (empty: the shipped one) and forgets
    // every cache and the missing set.
    static void _reset(const QString& content_root = QString());

private:
    static QString _path(const QString& relative);
    static QImage _load(const QString& relative, bool smooth);
    static QImage _placeholder_for(const QString& id);
    // A hull's sprite, or its map picture when small; cached per faction, class, line and size.
    static QImage _hull(const QString& faction, int class_id, const QString& line, bool small);
    static const engine::Dict& _manifest();
    static const engine::Dict& _points(const QString& file);
    static double _extent_scale(const QString& id, const QString& group, double cap);
    static QImage _cached(const QString& key);
    static QImage _store(const QString& key, const QImage& picture);

    // The catalogue and its picture caches live for the run: a scene reload keeps them.
    static inline QString _root;
    static inline bool _manifest_read = false;
    static inline engine::Dict _entries;
    static inline QHash<QString, engine::Dict> _point_files;
    static inline QHash<QString, double> _means;
    static inline QHash<QString, QImage> _pictures;
};
