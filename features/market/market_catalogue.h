#pragma once
// The catalogue the server sends in the `market` reply's `tree`, read for the category filter:
// the filter taxonomy (categories, their subcategories) and the maps that file a book key under
// a category and a subcategory. Pure.

#include "engine/var.h"

#include <QHash>
#include <QString>

class MarketCatalogue {
public:
    struct Taxonomy {
        // Rows [key, label, [[sub_key, sub_label], ...]] for the filter pair.
        engine::Array rows;
        // Key prefix -> category key.
        QHash<QString, QString> cats;
        // "<prefix>:<part>" -> subcategory key.
        QHash<QString, QString> subs;
    };

    // "Hull fittings" -> "hull_fittings".
    static QString key_of(const QString& label);
    // The first non-empty `type` among a slot's groups.
    static QString first_type(const engine::Var& slot);
    // listed: the reply's listed_types; owned: the owned set (book key -> label).
    static Taxonomy taxonomy(const engine::Array& tree, const engine::Dict& snap, const engine::Array& listed,
                             const engine::Dict& owned);
    static QString cat_of(const Taxonomy& t, const QString& key);
    static QString sub_of(const Taxonomy& t, const QString& key);
    // The subs map as a sorted JSON-ready dictionary (for the tree's stamp).
    static engine::Dict subs_dict(const Taxonomy& t);
};
