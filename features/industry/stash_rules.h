#pragma once
// The stash's rules without widgets: the heads and tabs, which tab a module files into, the
// goods groups and the taxonomies the list filters offer (the Industry sheet and the market
// read them too), the picks that stay shown, the workspace gates, the sizes of a grid tab held
// to sane bounds, the deposit count, the Broker rows and the old slot filter's seeds.

#include "engine/var.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

class StashRules {
public:
    StashRules() = delete;

    using Pair = QPair<QString, QString>;

    // A goods group: its name and the material kinds it shows.
    struct Group {
        QString name;
        QStringList kinds;
    };
    static const QList<Group> MATERIAL_GROUPS;
    static const QList<Group> MODIFIER_GROUPS;

    // A head: key, label, the tooltip text after "shows ".
    struct Head {
        QString key;
        QString label;
        QString shows;
    };
    static const QList<Head> HEADS;
    static const QStringList MODULE_TABS;
    static const QStringList GOODS_TABS;
    // The tooltip text after "shows " of each built-in tab.
    static QString tab_shows(const QString& tab);
    static inline const QStringList DEFAULT_SLOTS{"iron", "lithium", "copper", "rare_earths", "scrap", "spool"};
    static inline const QStringList OLD_FILTERS{"all",     "weapon", "defence", "offence", "utility",
                                                "scanner", "armor",  "shield",  "drive",   "hold"};

    static constexpr int COMPACT_WORKSPACE_W = 560;
    static constexpr int PICK_MAX = 40;
    static constexpr int DEFAULT_COLS = 12;
    static constexpr int DEFAULT_ROWS = 6;
    // A grid tab's sides from the server are held to these.
    static constexpr int COLS_MAX = 24;
    static constexpr int ROWS_MAX = 100;
    static constexpr int NAME_MAX_DEFAULT = 16;
    static constexpr int NAME_MAX_CAP = 64;

    // The tab a module files into.
    static QString tab_of(const engine::Var& module);
    static bool is_grid(const QString& tab);
    static bool is_custom(const QString& tab) { return tab.startsWith(QLatin1String("custom_")); }
    // "modules", "goods" or "custom".
    static QString head_of(const QString& tab);
    static bool built_in(const QString& tab);

    // The group of a material kind among the groups; empty when none shows it.
    static QString group_of(const QString& kind, const QList<Group>& groups);
    // [key, label, subs] rows for the kit's list filter.
    static engine::Array group_taxonomy(const QList<Group>& groups);
    static engine::Array blueprint_taxonomy(const engine::Array& rows);
    // The stash sort's slot or family taxonomy of a grid tab's modules, in the kit's form.
    static engine::Array module_taxonomy(const QString& tab, const engine::Array& tab_modules);
    // Whether a module passes a grid tab's list filter pair.
    static bool pair_keeps(const QString& tab, const engine::Var& module, const QString& category,
                           const QString& subcategory);

    // The ids of picks that stay shown: modules filing into tab (any tab when empty), placed,
    // passing the slot filter and search, and keep when given; in the order of picks.
    static QStringList shown_picks(const QStringList& picks, const engine::Array& stash, const QString& slot,
                                   const QString& search, const QString& tab,
                                   const std::function<bool(const engine::Var&)>& keep = {});

    // ---- the workspace ----
    static bool shield_held(const engine::Dict& snap);
    static bool can_open_workspace(const QString& tab, const QString& group, const engine::Dict& snap);
    // Rows of {tab, label[, group]}.
    static engine::Array workspace_destinations(const engine::Dict& snap);

    // ---- the tabs block ----
    static engine::Dict tabs_block(const engine::Dict& snap);
    static engine::Array custom_rows(const engine::Dict& snap);
    static engine::Dict tab_row(const engine::Dict& snap, const QString& tab);
    static QString tab_name(const engine::Dict& snap, const QString& tab);
    static int name_max(const engine::Dict& snap);
    // A grid tab's columns and rows from stash_size, held to [1, COLS_MAX] x [1, ROWS_MAX].
    static QPair<int, int> grid_size(const engine::Dict& snap, const QString& tab);
    // The tab key as it goes into a settings key: itself within [A-Za-z0-9_], else "h" and a
    // hash of it, so no id from the server shapes the file.
    static QString settings_tab(const QString& tab);

    // ---- state read from the snapshot ----
    static bool open_now(const engine::Dict& snap, bool busy);
    static bool sandboxed(const engine::Dict& snap);
    static qint64 deposit_count(const engine::Dict& snap);
    // The stack order of the tab lists (the fallback list when material_slots is absent).
    static QStringList stack_order(const engine::Dict& snap);
    static QString material_kind(const engine::Dict& snap, const QString& key);
    static QString material_label(const engine::Dict& snap, const QString& key);
    // Broker rows {key, label, qty, bid}: the held Materials stacks of material_slots, in order.
    static engine::Array npc_rows(const engine::Dict& snap);

    // The old single slot filter turned into the pick seed of a tab; empty when none.
    static QStringList old_slot_seed(const QString& tab, const QString& old_value);
};
