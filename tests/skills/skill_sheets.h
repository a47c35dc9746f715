/*
 * Builds the server replies the skills tests feed to the model and the panel, with no server or
 * files behind them. Small builders make effects, skills and level rows; rank_sheet() and
 * families() gather the fixed part, and rank_reply() and doing_reply() wrap it with a player's
 * state for the two training systems. A test sends a full reply first and then replies with
 * `sheet` false, which carry state only and count on the receiver still holding the sheet. Many
 * expected strings are worked out from the figures here, so changing one moves assertions in
 * several tests.
 */
#pragma once
// Skill sheets and views the skills tests share: rank rows with the Part-sized numbers (a Shield
// effect at 1.26 ... 21), hull skills of two factions, and a by-doing view.

#include "engine/var.h"

#include <QString>

namespace sheets {

using engine::Array;
using engine::Dict;
using engine::Var;

inline Array numbers(std::initializer_list<double> v)
{
    Array out;
    for (double d : v) out << Var(d);
    return out;
}

// Evenly spaced values with both ends included: ramp(0.012, 0.18) steps by 0.168 / 14 = 0.012. `n`
// must not be 1, as the division by n - 1 would then be zero by zero.
inline Array ramp(double a, double b, int n = 15)
{
    Array out;
    for (int i = 0; i < n; ++i) out << Var(a + (b - a) * i / (n - 1));
    return out;
}

// Fifteen ranks, five to each of three tiers: steps of 1.26 up to 6.3, then steps of 1.47 up to
// 21.
inline Dict shield_effect()
{
    return Dict{{"label", "Shield"}, {"stat", "shield"}, {"unit", "percent"}, {"cap", 70},
                {"ranks", numbers({1.26, 2.52, 3.78, 5.04, 6.3, 7.77, 9.24, 10.71, 12.18, 13.65, 15.12, 16.59, 18.06, 19.53, 21})}};
}

inline Dict skill(const QString& id, const QString& name, const QString& family, const Array& effects,
                  const Dict& scope = {})
{
    Dict d{{"id", id}, {"name", name}, {"family", family}, {"text", "Raises what it names."}, {"effects", effects}};
    // A skill without a scope gets no "scope" key at all, rather than an empty one.
    if (!scope.empty()) d.insert("scope", scope);
    return d;
}

// The four hull skills of 15 ranks give the 60 in the panel test's "Hulls 20/60". Wing Command has
// an effect without "ranks" on purpose, for the texts shown when per-rank values are missing.
inline Array rank_sheet()
{
    const Array hull{Var(Dict{{"label", "Hull"}, {"unit", "percent"}, {"ranks", ramp(1, 15)}})};
    return Array{
        Var(skill("hull_raider_patrol", "Raider Patrol", "hulls", hull, Dict{{"faction", "raiders"}, {"class", "Patrol"}})),
        Var(skill("hull_raider_frigate", "Raider Frigate", "hulls", hull, Dict{{"faction", "raiders"}, {"class", "Frigate"}})),
        Var(skill("hull_raider_cruiser", "Raider Cruiser", "hulls", hull, Dict{{"faction", "raiders"}, {"class", "Cruiser"}})),
        Var(skill("hull_sentry_patrol", "Sentry Patrol", "hulls", hull, Dict{{"faction", "sentries"}, {"class", "Patrol"}})),
        Var(skill("shield_harmonics", "Shield Harmonics", "defence", Array{Var(shield_effect())})),
        Var(skill("hull_plating", "Hull Plating", "defence", hull)),
        Var(skill("wing_command", "Wing Command", "fleet", Array{Var(Dict{{"label", "Morale"}, {"unit", "percent"}})})),
        Var(skill("job_fees", "Job Fees", "industry",
                  Array{Var(Dict{{"label", "Industry job fee"}, {"unit", "cut"}, {"floor", 1000}, {"ranks", ramp(0.012, 0.18)}})})),
    };
}

inline Array families()
{
    // These ids must match the family strings given in rank_sheet().
    return Array{Var(Dict{{"id", "hulls"}, {"name", "Hulls"}}), Var(Dict{{"id", "defence"}, {"name", "Defence"}}),
                 Var(Dict{{"id", "fleet"}, {"name", "Fleet"}}), Var(Dict{{"id", "industry"}, {"name", "Industry"}})};
}

// A rank-system reply: ranks and unlocks as given, prices of 500,000 and 5,000,000.
inline Dict rank_reply(const Dict& ranks = {}, const Dict& unlocked = {}, const Array& queue = {}, bool sheet = true)
{
    // The hash is the same whatever the arguments, so two replies differ only in the fields a test
    // changes. The panel sends this hash back when it asks for the state again.
    Dict r{{"type", "skills"},
           {"hash", "h1"},
           {"ranks", ranks},
           {"unlocked", unlocked},
           {"prices", Dict{{"advanced", 500000}, {"expert", 5000000}}},
           {"costs", Array{Var(98), Var(245), Var(610)}},
           {"queue", queue},
           {"ranks_per_tier", 5},
           {"reset_open", true},
           {"xp", 1200},
           {"rate", 0},
           {"week", 1800},
           {"week_cap", 2508},
           {"over_share", 0.1}};
    if (sheet) {
        r.insert("sheet", rank_sheet());
        r.insert("families", families());
    }
    return r;
}

inline Dict use_row(int level, double xp, double next, const Dict& more = {})
{
    Dict d{{"level", level}, {"xp", xp}, {"next", next}, {"prestige", 0}};
    // Goes in last so that `more` can replace a default, as a prestige of 1 replaces the 0.
    for (const auto& [k, v] : more) d.insert(k, v);
    return d;
}

// Total XP at which each level starts, indexed by level; entry 0 is a filler. Level 12 starts at
// 50 x 11 x 12 = 6600 and level 13 at 7800.
inline Array levels()
{
    Array out{Var(0)};
    for (int l = 1; l <= 100; ++l) out << Var(50 * (l - 1) * l);
    return out;
}

// The two texts come ready-made with trailing zeros, which the text code is expected to trim. The
// coefficient and the points serve the compare preview.
inline Dict bonus(const QString& label, const QString& now, const QString& next, double coeff = 0.21, double points = 0)
{
    return Dict{{"label", label}, {"current_text", now}, {"next_text", next}, {"training_coefficient", coeff},
                {"prestige_points", points}};
}

// A by-doing reply: Mining locked at 20, Shield Harmonics at the top, Hull Plating at 12.
inline Dict doing_reply(qint64 advanced = 500000, bool sheet = true)
{
    // Indexed from level 1, unlike levels(): the power at level 10 is entry 9, 0.2.
    Array power;
    for (int l = 1; l <= 100; ++l) power << Var(0.02 * l);
    // The rows agree with levels(): Hull Plating's 6640 + 1160 reaches 7800, the start of level
    // 13, and Shield Harmonics stands 5000 above level 100's 495000. The other skills of the sheet
    // have no row, which stands for never used.
    const Dict skills{{"job_fees", use_row(20, 19900, 0, Dict{{"locked", true}, {"gate", 20}, {"bonuses", Array{Var(bonus("Fee cut", "+1.2600%", "+1.3200%"))}}})},
                      {"shield_harmonics", use_row(100, 500000, 0, Dict{{"past", 1000}, {"bonuses", Array{Var(bonus("Shield", "+21%", "+21.21%"))}}})},
                      {"hull_plating", use_row(12, 6640, 1160, Dict{{"bonuses", Array{Var(bonus("Hull", "+1.8000%", "+1.9500%", 0.15, 2))}}})}};
    // The total is set by hand, not summed from the rows, so changing a level above does not move
    // it.
    Dict r{{"type", "skills"},
           {"hash", "d1"},
           {"unlocked", Dict{{"shield_harmonics", 1}}},
           {"prices", Dict{{"advanced", advanced}, {"expert", 5000000}}},
           {"by_doing", Dict{{"skills", skills},
                             {"levels", levels()},
                             {"max_level", 100},
                             {"total", 140},
                             {"xp_life", 612400},
                             {"actions", Dict{{"ore", Array{Var("job_fees")}}, {"contract", Array{Var("hull_plating")}}}},
                             {"bonus_level_power", power},
                             {"tier_mult", Dict{{"free", 1.0}, {"basic", 1.5}, {"premium", 2.0}}}}}};
    if (sheet) {
        r.insert("sheet", rank_sheet());
        r.insert("families", families());
    }
    return r;
}

}  // namespace sheets
