/*
 * Answers the stash's questions about a snapshot or a module with functions that keep no state of
 * their own. Filing starts at tab_of, and the kept picks, the shield check and the workspace gate
 * build on its answer. The filter side turns on slot_filtered: module_taxonomy offers choices and
 * pair_keeps tests modules by the same split of tabs. The rest reads single values from the
 * snapshot, with a fallback or a clamp where a value is missing or out of range.
 */
#include "industry/stash_rules.h"

#include "art/item_tip.h"
#include "art/stash_sort.h"
#include "art/title_words.h"
#include "kit/kit_list_filter.h"

#include <QCryptographicHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

using engine::Array;
using engine::Dict;
using engine::Var;

// The Industry table's own kinds (refined, remnant, junk, scrap, rare) join the groups that
// hold their kind of goods, so every held stack shows and sells.
const QList<StashRules::Group> StashRules::MATERIAL_GROUPS{
    {"Ore", {"ore"}},
    {"Volatiles", {"gas"}},
    {"Refined", {"element", "alloy", "refined"}},
    {"Components", {"component", "faction_part", "spool"}},
    {"Salvage", {"salvage", "remnant", "junk", "scrap"}},
    {"Rare", {"corvan", "beacon", "rare"}},
};

const QList<StashRules::Group> StashRules::MODIFIER_GROUPS{
    {"Modifiers", {"modifier"}},
    {"Grade inputs", {"grade_input"}},
};

const QList<StashRules::Head> StashRules::HEADS{
    {"modules", "Modules", "your modules, one tab per family; each module lands in its family's tab by itself"},
    {"goods", "Goods", "materials and modifiers by group, and your blueprints"},
    {"custom", "Custom", "the tabs you buy and name; any module may go in one"},
};

// Membership in these two lists decides head_of and built_in, and their order is the order in
// which workspace_destinations lists the tabs.
const QStringList StashRules::MODULE_TABS{"weapons", "defence", "offence", "utility", "hull_fittings", "uniques"};
const QStringList StashRules::GOODS_TABS{"materials", "modifiers", "blueprints"};

// A key outside the map, such as a custom tab's, gives an empty string.
QString StashRules::tab_shows(const QString& tab)
{
    static const QMap<QString, QString> shows{
        {"weapons", "weapons, Drivers, Lances, Mining Lasers, gas harvesters and salvagers"},
        {"defence", "Armor Repairers, Hardeners, Shield Boosters and the remote repairers"},
        {"offence", "reactors, Damage Amplifiers, Battery Cells and Targeting Computers"},
        {"utility", "Grapples, Jammers, sensors, scanners, Designators, Spoofers, Thrusters and the projectors"},
        {"hull_fittings", "drives, armor, shields and holds"},
        {"uniques", "uniques of any kind"},
        {"materials", "every material by its group; hover a stack to see what it is for"},
        {"modifiers", "modifiers and grade inputs for the Workbench"},
        {"blueprints", "originals and copies; every cleared incursion pays a copy, and sometimes an original"},
    };
    return shows.value(tab);
}

// The first match wins: a tab named by the module itself, then unique, then the slot. A unique
// shield with no tab of its own therefore files into uniques, not hull_fittings. The last line
// catches slots with any other home, so no module is left without a tab.
QString StashRules::tab_of(const Var& module)
{
    const QString tab = module.get_text(QStringLiteral("tab"));
    if (!tab.isEmpty()) return tab;
    if (!module.get_text(QStringLiteral("unique")).isEmpty()) return QStringLiteral("uniques");
    const QString slot = module.get_text(QStringLiteral("slot"));
    if (StashSort::HULL_SLOTS.contains(slot)) return QStringLiteral("hull_fittings");
    const QString home = StashSort::home(slot);
    // The home key is singular and the tab key plural, so this one needs translating; the three
    // homes below are tab keys already.
    if (home == QLatin1String("weapon")) return QStringLiteral("weapons");
    if (home == QLatin1String("defence") || home == QLatin1String("offence") || home == QLatin1String("utility"))
        return home;
    return QStringLiteral("utility");
}

// Uniques and custom tabs count as grids; the goods tabs do not.
bool StashRules::is_grid(const QString& tab) { return MODULE_TABS.contains(tab) || is_custom(tab); }

// Whatever is in neither list lands under custom, without a check of the custom_ prefix.
QString StashRules::head_of(const QString& tab)
{
    if (MODULE_TABS.contains(tab)) return QStringLiteral("modules");
    if (GOODS_TABS.contains(tab)) return QStringLiteral("goods");
    return QStringLiteral("custom");
}

bool StashRules::built_in(const QString& tab) { return MODULE_TABS.contains(tab) || GOODS_TABS.contains(tab); }

// The first group that lists the kind wins. npc_rows relies on the empty result to leave out
// materials that belong to no group.
QString StashRules::group_of(const QString& kind, const QList<Group>& groups)
{
    for (const Group& g : groups)
        if (g.kinds.contains(kind)) return g.name;
    return QString();
}

// The group's name serves as both key and label, so renaming a group also changes the key its
// filter uses.
Array StashRules::group_taxonomy(const QList<Group>& groups)
{
    Array out;
    for (const Group& g : groups) out << KitListFilter::entry(g.name, g.name);
    return out;
}

// Gathers the class ids under each kind, then makes one entry per kind. Rows of copy 2, original
// 0, copy 0 and copy 2 give Originals with Class 1, then Copies with Class 1 and Class 3; the set
// drops the repeat.
Array StashRules::blueprint_taxonomy(const Array& rows)
{
    QStringList kinds;
    QMap<QString, QSet<qint64>> classes;
    for (const Var& row : rows) {
        if (!row.is_dict()) continue;
        QString kind = row.get_text(QStringLiteral("kind"));
        // A row without a kind counts as a copy, here and in the labels below.
        if (kind.isEmpty()) kind = QStringLiteral("copy");
        if (!kinds.contains(kind)) kinds << kind;
        classes[kind].insert(row.get_int(QStringLiteral("class_id"), 0));
    }
    // Originals come first, then copies, then other kinds in alphabetical order.
    auto rank = [](const QString& k) { return k == QLatin1String("original") ? 0 : (k == QLatin1String("copy") ? 1 : 2); };
    std::sort(kinds.begin(), kinds.end(), [&rank](const QString& a, const QString& b) {
        const int ra = rank(a), rb = rank(b);
        if (ra != rb) return ra < rb;
        return a < b;
    });
    Array out;
    for (const QString& kind : kinds) {
        QList<qint64> ids = classes.value(kind).values();
        std::sort(ids.begin(), ids.end());
        Array subs;
        // The key keeps the zero-based id while the label counts from one, so id 2 reads Class 3.
        for (qint64 id : ids) subs << Var(Array{Var(QString::number(id)), Var(QStringLiteral("Class %1").arg(id + 1))});
        const QString label = kind == QLatin1String("original") ? QStringLiteral("Originals")
                              : kind == QLatin1String("copy")   ? QStringLiteral("Copies")
                                                                : TitleWords::of(kind);
        out << KitListFilter::entry(kind, label, subs);
    }
    return out;
}

namespace {

// These tabs filter by slot and then size class. The other grid tabs, uniques and the custom ones,
// can mix families, so they filter by family and then slot.
bool slot_filtered(const QString& tab)
{
    return tab == QLatin1String("weapons") || tab == QLatin1String("defence") || tab == QLatin1String("offence") ||
           tab == QLatin1String("utility") || tab == QLatin1String("hull_fittings");
}

Array kit_form(const StashSort::Taxonomy& taxonomy)
{
    Array out;
    for (const StashSort::Category& c : taxonomy) {
        Array subs;
        for (const StashSort::Pair& s : c.subs) subs << Var(Array{Var(s.first), Var(s.second)});
        out << KitListFilter::entry(c.key, c.label, subs);
    }
    return out;
}

}  // namespace

// Only the slot form depends on the modules passed in; the family form is the same for every tab
// that uses it. A tab that is no grid gets an empty list.
Array StashRules::module_taxonomy(const QString& tab, const Array& tab_modules)
{
    if (slot_filtered(tab)) return kit_form(StashSort::slot_taxonomy(tab_modules));
    if (is_grid(tab)) return kit_form(StashSort::family_taxonomy());
    return Array();
}

// The meaning of the pair depends on the tab: under weapons, category is a slot and subcategory a
// size class, while under uniques, category is a family and subcategory a slot. The value "all"
// passes everything on its side.
bool StashRules::pair_keeps(const QString& tab, const Var& module, const QString& category, const QString& subcategory)
{
    const QString all = QStringLiteral("all");
    const QString slot = module.get_text(QStringLiteral("slot"));
    if (slot_filtered(tab)) {
        if (category != all && category != slot) return false;
        return subcategory == all || subcategory == QString::number(ItemTip::size_class(module.get(QStringLiteral("class_id"))));
    }
    if (category != all && category != StashSort::family_of(slot)) return false;
    return subcategory == all || subcategory == slot;
}

// Collects the ids that pass every test, then walks picks rather than the stash, so the order of
// picking survives and ids no longer in the stash drop out.
QStringList StashRules::shown_picks(const QStringList& picks, const Array& stash, const QString& slot,
                                    const QString& search, const QString& tab, const std::function<bool(const Var&)>& keep)
{
    QSet<QString> shown;
    for (const Var& m : stash) {
        if (!m.is_dict()) continue;
        if (!tab.isEmpty() && tab_of(m) != tab) continue;
        // A missing cell reads as -1, so it counts as not placed.
        if (m.get_int(QStringLiteral("cell"), -1) < 0) continue;
        if (!StashSort::keep(m, slot, search)) continue;
        if (keep && !keep(m)) continue;
        shown.insert(m.get_text(QStringLiteral("id")));
    }
    QStringList out;
    for (const QString& id : picks)
        if (shown.contains(id)) out << id;
    return out;
}

// A shield that files elsewhere, such as a unique or one put in a custom tab, does not count.
bool StashRules::shield_held(const Dict& snap)
{
    for (const Var& m : snap.get_array(QStringLiteral("stash")))
        if (m.is_dict() && m.get_text(QStringLiteral("slot")) == QLatin1String("shield") &&
            tab_of(m) == QLatin1String("hull_fittings"))
            return true;
    return false;
}

// No tab is allowed only with no group. The one group accepted is shield under hull_fittings, and
// only while such a shield is held; without a group, any built-in tab passes and custom tabs do
// not.
bool StashRules::can_open_workspace(const QString& tab, const QString& group, const Dict& snap)
{
    if (tab.isEmpty()) return group.isEmpty();
    if (!group.isEmpty())
        return tab == QLatin1String("hull_fittings") && group == QLatin1String("shield") && shield_held(snap);
    return built_in(tab);
}

// Each row offered passes can_open_workspace for the same snapshot, so keep the two in step when
// adding a destination.
Array StashRules::workspace_destinations(const Dict& snap)
{
    Array out;
    for (const QString& tab : MODULE_TABS + GOODS_TABS) out << Var(Dict{{"tab", tab}, {"label", StashSort::tab_label(tab)}});
    if (shield_held(snap)) out << Var(Dict{{"tab", "hull_fittings"}, {"label", "Shields"}, {"group", "shield"}});
    return out;
}

Dict StashRules::tabs_block(const Dict& snap) { return snap.get_dict(QStringLiteral("stash_tabs")); }

// Rows without an id are dropped, since tab_row and the other lookups go by id.
Array StashRules::custom_rows(const Dict& snap)
{
    Array out;
    for (const Var& row : tabs_block(snap).get_array(QStringLiteral("tabs")))
        if (row.is_dict() && row.get_text(QStringLiteral("head")) == QLatin1String("custom") &&
            !row.get_text(QStringLiteral("id")).isEmpty())
            out << row;
    return out;
}

Dict StashRules::tab_row(const Dict& snap, const QString& tab)
{
    for (const Var& row : tabs_block(snap).get_array(QStringLiteral("tabs")))
        if (row.is_dict() && row.get_text(QStringLiteral("id")) == tab) return row.dict();
    return Dict();
}

QString StashRules::tab_name(const Dict& snap, const QString& tab)
{
    return StashSort::tab_label(tab, Var(tabs_block(snap)));
}

// A missing value gives 16; a given one is held to 1 through 64, so 0 becomes 1 and 500 becomes
// 64.
int StashRules::name_max(const Dict& snap)
{
    const Dict block = tabs_block(snap);
    const qint64 n = block.contains(QStringLiteral("name_max")) ? block.get_int(QStringLiteral("name_max")) : NAME_MAX_DEFAULT;
    return int(std::clamp<qint64>(n, 1, NAME_MAX_CAP));
}

// Fewer than two numbers give the default 12 by 6. Otherwise each side is clamped by itself: 30
// and 0 become 24 and 1.
QPair<int, int> StashRules::grid_size(const Dict& snap, const QString& tab)
{
    const Array pair = snap.get_dict(QStringLiteral("stash_size")).get_array(tab);
    if (pair.size() < 2) return {DEFAULT_COLS, DEFAULT_ROWS};
    const qint64 cols = pair.at(0).to_int(DEFAULT_COLS), rows = pair.at(1).to_int(DEFAULT_ROWS);
    // The clamp runs on 64-bit values before the cast, so a huge number cannot wrap when narrowed
    // to int.
    return {int(std::clamp<qint64>(cols, 1, COLS_MAX)), int(std::clamp<qint64>(rows, 1, ROWS_MAX))};
}

// The digest is cut to 16 hex digits and depends on the key alone, so a tab finds its settings
// again in a later session. An empty key matches the pattern and is returned as it is.
QString StashRules::settings_tab(const QString& tab)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]*$"));
    if (plain.match(tab).hasMatch()) return tab;
    const QByteArray digest = QCryptographicHash::hash(tab.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("h") + QString::fromLatin1(digest);
}

bool StashRules::open_now(const Dict& snap, bool busy)
{
    const bool here = snap.get_dict(QStringLiteral("station")).get_bool(QStringLiteral("here")) ||
                      snap.get_bool(QStringLiteral("docked"));
    return here && !busy;
}

// The mere presence of step in the tutorial block counts, whatever its value.
bool StashRules::sandboxed(const Dict& snap)
{
    return snap.get_bool(QStringLiteral("sandbox")) || snap.get_dict(QStringLiteral("tutorial")).contains(QStringLiteral("step"));
}

// The fallback applies only when material_slots is not an array; an empty array gives an empty
// order. Repeated keys keep their first place.
QStringList StashRules::stack_order(const Dict& snap)
{
    if (!snap.value(QStringLiteral("material_slots")).is_array()) return DEFAULT_SLOTS;
    QStringList out;
    for (const Var& k : snap.get_array(QStringLiteral("material_slots")))
        if (k.is_text() && !out.contains(k.text())) out << k.text();
    return out;
}

// Counts only keys in the stack order, each once because stack_order drops repeats. A negative
// amount adds 0, so iron 5 and copper -2 give 5.
qint64 StashRules::deposit_count(const Dict& snap)
{
    const Dict hold = snap.get_dict(QStringLiteral("hold"));
    qint64 sum = 0;
    for (const QString& key : stack_order(snap)) sum += std::max<qint64>(0, hold.get_int(key));
    return sum;
}

// A material without a kind is taken as element, which puts it in the Refined group.
QString StashRules::material_kind(const Dict& snap, const QString& key)
{
    const QString kind = snap.get_dict(QStringLiteral("material_info")).get_dict(key).get_text(QStringLiteral("kind"));
    return kind.isEmpty() ? QStringLiteral("element") : kind;
}

QString StashRules::material_label(const Dict& snap, const QString& key)
{
    const QString label = snap.get_dict(QStringLiteral("material_info")).get_dict(key).get_text(QStringLiteral("label"));
    return label.isEmpty() ? TitleWords::of(key) : label;
}

// Reads material_slots directly instead of through stack_order, so without that list there are no
// rows rather than the default ones.
Array StashRules::npc_rows(const Dict& snap)
{
    Array out;
    const Dict mats = snap.get_dict(QStringLiteral("materials"));
    const Dict info = snap.get_dict(QStringLiteral("material_info"));
    QStringList seen;
    for (const Var& k : snap.get_array(QStringLiteral("material_slots"))) {
        if (!k.is_text() || seen.contains(k.text())) continue;
        const QString key = k.text();
        seen << key;
        const qint64 qty = mats.get_int(key);
        // Skips materials not held and those whose kind has no group.
        if (qty <= 0 || group_of(material_kind(snap, key), MATERIAL_GROUPS).isEmpty()) continue;
        out << Var(Dict{{"key", key},
                        {"label", material_label(snap, key)},
                        {"qty", qty},
                        {"bid", std::max<qint64>(0, info.get_dict(key).get_int(QStringLiteral("bid")))}});
    }
    return out;
}

// An unknown old value is treated as "all". For a pair {f, s} from pair_of, a slot-filtered tab is
// seeded with {s, all}, because its second level is size class, while uniques and custom tabs take
// {f, s} unchanged. Goods tabs get no seed.
QStringList StashRules::old_slot_seed(const QString& tab, const QString& old_value)
{
    const QString value = OLD_FILTERS.contains(old_value) ? old_value : QStringLiteral("all");
    const StashSort::Pair pair = StashSort::pair_of(value);
    if (slot_filtered(tab)) {
        if (pair.second == QLatin1String("all")) return {};
        return {pair.second, QStringLiteral("all")};
    }
    if (tab == QLatin1String("uniques") || is_custom(tab)) {
        if (pair.first == QLatin1String("all")) return {};
        return {pair.first, pair.second};
    }
    return {};
}
