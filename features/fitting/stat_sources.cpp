/*
 * Finds which fitted modules feed a given stat and turns their entries into the row dictionaries
 * that StatSheet displays. fitted_sources does the main work: source_keys translates the stat into
 * module entry keys, _primary_weapon picks a weapon when the caller names none, and the fitted
 * list is then filtered and labelled. preview_row is a separate lookup of one row in a preview
 * reply. Nothing is kept between calls except constant tables, and input that does not fit yields
 * an empty result.
 */
#include "fitting/stat_sources.h"

#include "art/module_card.h"
#include "fitting/well_rules.h"

#include <QHash>

using engine::Array;
using engine::Dict;
using engine::Var;

// Stats that describe a single weapon. When the caller gives no weapon id, fitted_sources narrows
// these to the primary weapon instead of mixing the values of several.
const QStringList& StatSources::PRIMARY_WEAPON_KEYS()
{
    static const QStringList keys{"volley", "cycle", "tracking", "hit_crit", "hit_chance", "crit_chance", "crit_damage"};
    return keys;
}

// Maps a displayed stat to the entry keys that contribute to it. Combined stats list the keys of
// their parts: "grid_free" holds those of "grid" and of "grid_max". An unknown stat gives an empty
// list, which fitted_sources takes as having no sources.
QStringList StatSources::source_keys(const QString& stat)
{
    static const QHash<QString, QStringList> table{
        {"dps", {"volley", "cycle", "weapon_damage", "weapon_cycle", "damage_bonus"}},
        {"weapon", {"volley", "cycle", "weapon_damage", "weapon_cycle", "damage_bonus", "shot_cost", "weapon_energy_payment", "tracking"}},
        {"hull_max", {"armor_hull", "hull_capacity"}},
        {"shield_max", {"shield", "shield_capacity"}},
        {"shield_refill", {"passive_shield_refill_interval"}},
        {"grid", {"grid_cost", "grid_cost_cut"}},
        {"grid_max", {"grid_share", "grid_supply"}},
        {"grid_free", {"grid_cost", "grid_cost_cut", "grid_share", "grid_supply"}},
        {"grid_summary", {"grid_cost", "grid_cost_cut", "grid_share", "grid_supply"}},
        {"battery", {"battery_bonus", "battery_capacity"}},
        {"snap", {"recharge_bonus", "battery_refill_interval"}},
        {"cargo", {"cargo_add", "cargo_capacity"}},
        {"move", {"move_cut", "movement_interval"}},
        {"lock", {"weapon_lock", "lock_cut", "acquisition_interval"}},
        {"shield_resist_plasma", {"typed_resistance:shield:plasma"}},
        {"shield_resist_impact", {"typed_resistance:shield:impact"}},
        {"shield_resist_phase", {"typed_resistance:shield:phase"}},
        {"hull_resist_plasma", {"typed_resistance:hull:plasma"}},
        {"hull_resist_impact", {"typed_resistance:hull:impact"}},
        {"hull_resist_phase", {"typed_resistance:hull:phase"}},
        {"tracking", {"tracking"}},
        {"evasion", {"evasion"}},
        {"volley", {"volley", "weapon_damage", "damage_bonus"}},
        {"cycle", {"cycle", "weapon_cycle"}},
        {"hit_crit", {"hit_chance", "crit_chance", "critical_chance", "crit_damage", "critical_extra_damage"}},
        {"hit_chance", {"hit_chance"}},
        {"crit_chance", {"crit_chance", "critical_chance"}},
        {"crit_damage", {"crit_damage", "critical_extra_damage"}},
        {"shot_cost", {"shot_cost", "shot_cost_bonus", "weapon_energy_payment"}}};
    const auto it = table.constFind(stat);
    if (it != table.constEnd()) return it.value();
    if (stat.startsWith(QLatin1String("resist_"))) {
        // Skips the 7 characters of "resist_". For "resist_plasma" the kind is "plasma", and the
        // result is the shield key, the hull key and "resist_plasma" itself. A kind missing from
        // either table row gives nothing.
        const QString kind = stat.mid(7);
        const auto shield = table.constFind(QStringLiteral("shield_resist_") + kind);
        const auto hull = table.constFind(QStringLiteral("hull_resist_") + kind);
        if (shield != table.constEnd() && hull != table.constEnd()) return shield.value() + hull.value() + QStringList{stat};
    }
    return {};
}

// Prefers the first entry of the ship's computed weapons, if it has an id. Otherwise it falls back
// to the fitted list, but only when exactly one weapon is fitted.
QString StatSources::_primary_weapon(const Dict& ship, const Array& fitted)
{
    const Array weapons = ship.get_dict(QStringLiteral("stats")).get_array(QStringLiteral("weapons"));
    if (!weapons.isEmpty() && weapons.first().is_dict()) {
        const QString id = WellRules::id_text(weapons.first().get(QStringLiteral("id")));
        if (!id.isEmpty()) return id;
    }
    QString only;
    int count = 0;
    for (const Var& f : fitted)
        if (f.get_text(QStringLiteral("slot")) == QLatin1String("weapon")) {
            ++count;
            only = WellRules::id_text(f.get(QStringLiteral("id")));
        }
    // With two or more weapons there is no ground for choosing, so the answer is empty rather than
    // the last one seen.
    return count == 1 ? only : QString();
}

Array StatSources::fitted_sources(const Dict& ship, const QString& stat, const QString& weapon_id)
{
    const QStringList keys = source_keys(stat);
    const Var& fitted_v = ship.value(QStringLiteral("fitted"));
    if (keys.isEmpty() || !fitted_v.is_array()) return {};
    // The "weapon" stat belongs to one given weapon, so no primary weapon is substituted for a
    // missing id.
    if (stat == QLatin1String("weapon") && weapon_id.isEmpty()) return {};
    const Array fitted = fitted_v.array();
    const bool primary = PRIMARY_WEAPON_KEYS().contains(stat);
    const QString scope = !weapon_id.isEmpty() ? weapon_id : primary ? _primary_weapon(ship, fitted) : QString();
    // Kept apart from scope because scope can be empty when no primary weapon was found. Scoping
    // still applies then, and since modules without an id are skipped, no weapon matches while
    // modules in other slots stay.
    const bool scoped = !weapon_id.isEmpty() || primary;
    // Names are counted before the main loop so that the first of two namesakes gets a numbered
    // label too.
    QHash<QString, int> names;
    for (const Var& f : fitted)
        if (f.is_dict()) names[f.get_text(QStringLiteral("name"))]++;
    QHash<QString, int> places;
    Array out;
    for (const Var& f : fitted) {
        if (!f.is_dict()) continue;
        const QString id = WellRules::id_text(f.get(QStringLiteral("id")));
        const QString name = f.get_text(QStringLiteral("name"));
        if (id.isEmpty() || name.isEmpty()) continue;
        const QString slot = f.get_text(QStringLiteral("slot"));
        // Counts before the stat and weapon filters, so a module's number does not depend on which
        // stat is asked for. Weapons "Lance", "Bolt", "Lance" become "Weapon 1 · Lance", "Bolt"
        // and "Weapon 3 · Lance".
        const int place = ++places[slot];
        if (stat == QLatin1String("weapon") && id != weapon_id) continue;
        // Only other weapons are dropped here; modules in the remaining slots can affect the
        // chosen weapon and go on to the key check.
        if (scoped && slot == QLatin1String("weapon") && id != scope) continue;
        const Var& stats = f.get(QStringLiteral("stats"));
        if (!stats.is_array()) continue;
        const QString title = slot.isEmpty() ? QStringLiteral("Fitted module") : slot.left(1).toUpper() + slot.mid(1);
        const QString label = names.value(name) > 1 ? QStringLiteral("%1 %2 · %3").arg(title).arg(place).arg(name) : name;
        const Var& durability = f.get(QStringLiteral("durability"));
        // A missing or non-numeric durability does not count as broken. Broken modules stay in the
        // list, marked by the flag.
        const bool broken = durability.is_number() && durability.to_float() <= 0;
        for (const Var& e : stats.array()) {
            if (!e.is_dict() || e.get_text(QStringLiteral("tag")) != QLatin1String("module")) continue;
            // The "stat" field wins, and "key" is read only when it is empty.
            QString key = e.get_text(QStringLiteral("stat"));
            if (key.isEmpty()) key = e.get_text(QStringLiteral("key"));
            if (!keys.contains(key)) continue;
            const Var& text = e.get(QStringLiteral("text"));
            if (!text.is_text() || text.text().isEmpty()) continue;
            QString condition = e.get_text(QStringLiteral("condition_label"));
            // Typed resistances from a hardener are marked conditional even if the entry names no
            // condition, and get a default wording when it has no label.
            const bool hardening = slot == QLatin1String("hardener") && key.startsWith(QLatin1String("typed_resistance:"));
            if (hardening && condition.isEmpty()) condition = QStringLiteral("While Harden is active");
            // Adds one row per matching entry, so a module can appear several times. An entry with
            // a condition but no label still sets "conditional", which lets source_caption write
            // its general wording.
            out << Var(Dict{{"item", id},
                            {"label", label},
                            {"effect", ModuleCard::label_of(e)},
                            {"text", text.text()},
                            {"unit", e.get_text(QStringLiteral("unit"))},
                            {"condition", condition},
                            {"conditional", hardening || !e.get_text(QStringLiteral("condition")).isEmpty()},
                            {"broken", broken}});
        }
    }
    return out;
}

// Returns the row only if its key occurs exactly once. Duplicates give an empty Dict, the same as
// no match, so neither value is chosen arbitrarily.
Dict StatSources::preview_row(const Dict& reply, const QString& key)
{
    const Var& rows = reply.value(QStringLiteral("rows"));
    if (!rows.is_array()) return {};
    Dict found;
    int n = 0;
    for (const Var& r : rows.array())
        if (r.is_dict() && r.get_text(QStringLiteral("key")) == key) {
            found = r.dict();
            ++n;
        }
    return n == 1 ? found : Dict();
}
