#pragma once
// One vocabulary for sorting, filtering and naming modules: stash tab labels, slot filters,
// sort orders with their tie-breaks, the order and names of slot kinds, the family tree the
// list filter offers, the filter and search rule, and the "Pick matching" rule.

#include "engine/var.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class StashSort {
public:
    StashSort() = delete;

    using Pair = QPair<QString, QString>;  // (key, label)
    struct Category {
        QString key;
        QString label;
        QList<Pair> subs;
    };
    using Taxonomy = QList<Category>;
    // (position in the snapshot's stash list, item); a higher position is a newer item.
    using SortRow = QPair<int, engine::Var>;

    static const QList<Pair> FILTERS;
    static const QList<Pair> SORTS;
    static int grade_rank(const QString& grade);  // 0 for an unknown grade
    static inline const QStringList GRADES{"Common", "Uncommon", "Rare", "Legendary", "Ultimate"};
    static inline const QStringList MATCH_GRADES{"Common", "Uncommon", "Rare"};
    static inline const QStringList HULL_SLOTS{"drive", "armor", "shield", "hold"};
    static const QList<Pair> FAMILY_ORDER;
    static const QList<Pair> TAB_LABEL;
    // The 32 slot kinds in type order, with their display names.
    static const QList<Pair> KIND_NAME;
    static const QStringList& TYPE_ORDER();

    static QString home(const QString& slot);
    static QString family_of(const QString& slot);
    static QString kind_name(const QString& slot);
    static QString tab_label(const QString& tab, const engine::Var& tabs_view = engine::Var());
    static Taxonomy family_taxonomy(const engine::Array& items = {});
    static Taxonomy slot_taxonomy(const engine::Array& items);
    static Pair pair_of(const QString& key);
    static QString filter_of(const QString& category, const QString& subcategory);
    static bool keep(const engine::Var& item, const QString& slot_filter, const QString& search);
    static void order(QList<SortRow>& rows, const QString& sort, bool reversed);
    static bool matches(const engine::Var& item, const QString& grade, int quality, int durability);
    static QString flip_tip(bool reversed);
    static QString known(const QList<Pair>& rows, const QString& key, const QString& fallback);
    static int index_of(const QList<Pair>& rows, const QString& key);

    // Position of a slot kind in TYPE_ORDER; 99 when it is missing.
    static int type_index(const QString& slot);
};
