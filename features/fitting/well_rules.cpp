/*
 * Sorts modules into wells. layout_of turns a ship row into well counts and well_of names the key
 * a module belongs under; on these rest groups_for, which picks the groups to show,
 * fitted_by_well, which gathers modules per key, and orphan_modules, which finds those beyond the
 * counts. A layout is either typed or untyped, and that decides which group table applies, so one
 * ship's calls should share one layout. The tables are built once, on first use.
 */
#include "fitting/well_rules.h"

#include "art/item_tip.h"
#include "art/stash_sort.h"
#include "art/title_words.h"

#include <QHash>

#include <algorithm>
#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// The family table in its own order (the kinds each family holds, as the tray names them).
const QList<QPair<QString, QString>>& family_order()
{
    // well_kinds lists kinds in this row order, so reordering rows changes the text it returns.
    // The weapon rows are not read there, as that key takes its own branch.
    static const QList<QPair<QString, QString>> rows{
        {"weapon", "weapon"},       {"miner", "weapon"},         {"harvester", "weapon"},
        {"salvager", "weapon"},     {"hull_brace", "defence"},   {"hardener", "defence"},
        {"shield_recharger", "defence"}, {"mender", "defence"},  {"shield_mender", "defence"},
        {"rib", "defence"},         {"spine", "utility"},        {"reactor", "offence"},
        {"damage_amplifier", "offence"}, {"battery_cell", "offence"}, {"targeting_computer", "offence"},
        {"grapple", "utility"},     {"jam", "utility"},          {"sensor", "utility"},
        {"designator", "utility"},  {"spoofer", "utility"},      {"spool_damper", "utility"},
        {"thruster", "utility"},    {"scanner", "utility"},      {"mobility", "utility"},
        {"suppression", "utility"}, {"interception", "utility"}, {"painter", "utility"},
        {"sapper", "utility"}};
    return rows;
}

}  // namespace

const QList<WellRules::Group>& WellRules::GROUPS()
{
    static const QList<Group> groups{{"Weapons", {"weapon"}},
                                     {"Systems", {"system", "scanner"}},
                                     {"Hull fittings", {"drive", "armor", "shield", "hold"}}};
    return groups;
}

const QList<WellRules::Group>& WellRules::TYPED_GROUPS()
{
    static const QList<Group> groups{{"Weapons", {"weapon"}},
                                     {"Defense", {"defence"}},
                                     {"Offense", {"offence"}},
                                     {"Utility", {"utility", "scanner"}},
                                     {"Hull fittings", {"drive", "armor", "shield", "hold"}}};
    return groups;
}

// Known keys take the table's wording, so defence reads Defense; cargo_bay falls through and
// becomes Cargo Bay.
QString WellRules::slot_title(const QString& key)
{
    static const QHash<QString, QString> titles{
        {"weapon", "Weapon"}, {"system", "System"},   {"scanner", "Scanner"}, {"drive", "Drive"},
        {"armor", "Armor"},   {"shield", "Shield"},   {"hold", "Hold"},       {"defence", "Defense"},
        {"offence", "Offense"}, {"utility", "Utility"}};
    const auto it = titles.constFind(key);
    if (it != titles.constEnd()) return it.value();
    QStringList words = key.split(QLatin1Char('_'), Qt::SkipEmptyParts);
    for (QString& w : words) w = w.left(1).toUpper() + w.mid(1);
    return words.join(QLatin1Char(' '));
}

const QList<QPair<QString, QString>>& WellRules::SLOT_ICON()
{
    static const QList<QPair<QString, QString>> table = [] {
        QList<QPair<QString, QString>> t;
        for (const char* kind : {"weapon", "drive", "armor", "shield", "hold", "jam", "grapple", "hull_brace", "sensor",
                                 "scanner", "reactor", "mobility", "suppression", "interception", "miner", "harvester",
                                 "salvager", "mender", "shield_mender", "spine", "rib", "hardener", "shield_recharger",
                                 "damage_amplifier", "battery_cell", "thruster", "targeting_computer", "designator",
                                 "spoofer", "painter", "sapper", "spool_damper"}) {
            const QString k = QString::fromLatin1(kind);
            // Replaces in a copy, because replace() changes the string itself and the key must
            // keep its underscores: hull_brace gives slot-hull-brace.
            t.append({k, QStringLiteral("slot-") + QString(k).replace(QLatin1Char('_'), QLatin1Char('-'))});
        }
        return t;
    }();
    return table;
}

QString WellRules::slot_icon(const QString& kind)
{
    for (const auto& row : SLOT_ICON())
        if (row.first == kind) return row.second;
    return QString();
}

bool WellRules::fittable(const Var& item)
{
    // The icon table doubles as the list of kinds that can be fitted: a kind without a row there
    // is refused.
    return item.is_dict() && !slot_icon(item.get_text(QStringLiteral("slot"))).isEmpty();
}

Dict WellRules::layout_of(const Var& ship)
{
    const Var& slots = ship.is_dict() ? ship.get(QStringLiteral("slots")) : Var();
    if (!slots.is_dict()) return ItemTip::DEFAULT_WELLS();
    Dict out;
    for (const auto& [key, v] : slots.dict()) {
        double n = v.is_number() ? v.to_float() : 0.0;
        // NaN would pass through the clamp and has no integer to cast to; infinity gives 0 here
        // rather than 24. Otherwise 3.7 gives 3, -2 gives 0 and 99 gives 24.
        if (!std::isfinite(n)) n = 0.0;
        out.insert(key, Var(qint64(std::clamp(std::floor(n), 0.0, double(WELL_MAX)))));
    }
    return out;
}

int WellRules::count(const Dict& layout, const QString& key)
{
    // Held to the range again, as the layout need not come from layout_of; a missing or non-number
    // count is 0.
    const Var& v = layout.value(key);
    if (!v.is_number()) return 0;
    const double n = v.to_float();
    if (!std::isfinite(n)) return 0;
    return int(std::clamp(std::floor(n), 0.0, double(WELL_MAX)));
}

bool WellRules::typed(const Dict& layout) { return ItemTip::typed(layout); }

QString WellRules::well_of(const Var& item, const Dict& layout) { return ItemTip::well_in(item, layout); }

QList<WellRules::Group> WellRules::groups_for(const Dict& layout)
{
    if (!typed(layout)) return GROUPS();
    QList<Group> out;
    // An untyped layout shows its groups even without wells; a typed one drops empty groups. With
    // utility 0 and scanner 1, Utility stays because its keys sum to 1.
    for (const Group& g : TYPED_GROUPS()) {
        int sum = 0;
        for (const QString& k : g.keys) sum += count(layout, k);
        if (sum > 0) out << g;
    }
    return out;
}

QString WellRules::or_list(const QStringList& names)
{
    if (names.isEmpty()) return QString();
    if (names.size() == 1) return names.first();
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" or ") + names.last();
}

QString WellRules::well_kinds(const QString& key, const Dict& layout)
{
    QStringList kinds;
    if (key == QLatin1String("system")) {
        kinds = ItemTip::SYSTEM_SLOTS;
    } else if (key == QLatin1String("weapon")) {
        // Asks well_of about a made-up item for each kind, so the list follows the same rule that
        // places real modules.
        for (const auto& row : StashSort::KIND_NAME)
            if (well_of(Dict{{"slot", row.first}}, layout) == QLatin1String("weapon")) kinds << row.first;
    } else if (key == QLatin1String("defence") || key == QLatin1String("offence") || key == QLatin1String("utility")) {
        // Once the layout has a scanner key, even with a count of 0, scanners are left out of the
        // utility list.
        const bool scanner_key = layout.contains(QStringLiteral("scanner"));
        for (const auto& row : family_order()) {
            if (row.second != key) continue;
            if (row.first == QLatin1String("scanner") && scanner_key) continue;
            kinds << row.first;
        }
    } else {
        kinds << key;
    }
    QStringList names;
    for (const QString& k : kinds) names << StashSort::kind_name(k);
    return or_list(names);
}

QHash<QString, Array> WellRules::fitted_by_well(const Var& ship, const Dict& layout)
{
    QHash<QString, Array> out;
    if (!ship.is_dict()) return out;
    // Keeps surplus modules too: a key may hold more entries than its count, and orphan_modules
    // reports the excess.
    for (const Var& f : ship.get(QStringLiteral("fitted")).array())
        if (f.is_dict()) out[well_of(f, layout)].append(f);
    return out;
}

Array WellRules::orphan_modules(const Var& ship)
{
    Array out;
    if (!ship.is_dict()) return out;
    const Dict layout = layout_of(ship);
    QStringList known;
    for (const Group& g : typed(layout) ? TYPED_GROUPS() : GROUPS()) known << g.keys;
    QHash<QString, int> seen;
    for (const Var& f : ship.get(QStringLiteral("fitted")).array()) {
        if (!f.is_dict()) continue;
        const QString key = well_of(f, layout);
        // Modules claim wells in fitted order: with 2 weapon wells and 3 weapons, the third
        // reaches n = 3 and is an orphan. A key in no group is one at once, whatever its count.
        const int n = ++seen[key];
        if (!known.contains(key) || n > count(layout, key)) out << f;
    }
    return out;
}

QString WellRules::id_text(const Var& id)
{
    if (id.is_text()) return id.text();
    if (id.is_int()) return QString::number(id.to_int());
    if (id.is_float()) {
        // Whole floats read like ints, so 42.0 and 42 give the same text, while 1.5 gives an empty
        // one. Below 9e15, which is under 2^53, a double holds each whole number exactly and the
        // cast fits.
        const double v = id.to_float();
        if (std::isfinite(v) && v == std::floor(v) && std::abs(v) < 9e15) return QString::number(qint64(v));
    }
    return QString();
}
