/*
 * Builds one fixed Claims record that fills the tab's cards with plausible values. make puts it
 * together from the small helpers upgrade and flag, using the same keys that the tab and its rules
 * read from a live record, and record hands out the single finished copy.
 */
#include "holdings/claims_sample.h"

using engine::Array;
using engine::Dict;

namespace {

// The three lists run in step by level, with index 0 for level I, so they need equal lengths. No
// install_provisions is given, which makes next_cost end with "paid in Provisions" instead of a
// crate count.
Dict upgrade(const char* id, const char* label, Array power, Array workforce, Array what)
{
    return Dict{{"id", id}, {"label", label}, {"power", power}, {"workforce", workforce}, {"what", what}};
}

Dict flag(int c, int r, const char* holder, double atk, double def)
{
    return Dict{{"cell", Array{c, r}}, {"holder", holder}, {"atk", atk}, {"def", def}};
}

Dict make()
{
    const Array three{10, 20, 30};
    const Array staff{5, 10, 15};
    Array table{upgrade("ore", "Ore prospecting", three, staff, Array{"+1 belt", "+2 belts", "+3 belts"}),
                upgrade("gas", "Gas prospecting", three, staff, Array{"+1 gas cloud", "+2 gas clouds", "+3 gas clouds"}),
                upgrade("hunting", "Hunting grounds", three, staff, Array{"+1 NPC squad", "+2 NPC squads", "+3 NPC squads"}),
                upgrade("gate", "Jump gate", Array{20}, Array{10}, Array{"Jumps to your gates within 5 regions"}),
                upgrade("defense", "Defense grid", Array{10, 20}, Array{5, 10}, Array{"+25% gun damage", "+50% gun damage"})};
    Dict first{{"region", "r-071"},     {"name", "Kessel Rim"},  {"tier", 5},         {"id", "st-sample"},
               {"state", "online"},     {"hull", 52000},         {"hull_max", 64000}, {"hold", 1.6},
               {"points", 30},          {"full", 100},           {"window", 20},      {"provisions", 84},
               {"per_day", 41.5},       {"days_left", 2.0},      {"bill", 415000},    {"discount", 0.15},
               {"dry", false},          {"power", 41},           {"power_used", 30},  {"workforce", 20},
               {"workforce_used", 15},  {"upgrades", Dict{{"ore", 2}, {"defense", 1}}},
               {"flags", Array()},      {"return_share", 0.64},  {"return_peak", 0.8}, {"return_hull", 0.8},
               {"captured", false},     {"upgrade_returns", Dict{{"ore", 40}, {"defense", 40}}},
               {"upgrades_return", 120},
               {"pieces", Array{Dict{{"id", "s-2"}, {"type", "shipyard"}, {"label", "Drydock"}, {"cell", Array{2, 2}}, {"state", "online"}}}}};
    // Shows the opposite case: no hull, a dry store and a running window, a state that
    // ClaimsRules::locked counts as locked. It has no return keys, so return_words uses its
    // defaults.
    Dict second{{"region", "r-072"},    {"name", "Ashen Verge"}, {"tier", 6},         {"id", "st-sample-2"},
                {"state", "window"},    {"hull", 0},             {"hull_max", 40000}, {"hold", 1.0},
                {"points", 4},          {"full", 100},           {"window", 18},      {"provisions", 3},
                {"per_day", 41.5},      {"days_left", 0.1},      {"bill", 415000},    {"discount", 0},
                {"dry", true},          {"dry_days", 1},         {"power", 46},       {"power_used", 0},
                {"workforce", 20},      {"workforce_used", 0},   {"upgrades", Dict()}, {"pieces", Array()},
                {"flags", Array{flag(3, 4, "def", 0, 1), flag(6, 2, "atk", 1, 0), flag(5, 6, "", 0.4, 0)}}};
    // upkeep is a list here, so ClaimsRules::daily is false and the tab shows patch pills and no
    // billing card. bill_day is the sum of the two bills, 415000 + 415000.
    return Dict{{"colour", 3},
                {"bill_day", 830000},
                {"patch_surcharge", 0.5},
                {"upkeep", Array{Dict{{"map", "main"}, {"patches", 2}, {"surcharge", 0.5}}}},
                {"upgrade_table", table},
                {"bastions", Array{first, second}},
                {"fob", Dict{{"name", "Far Reach"}, {"provisions", 12}, {"per_hour", 3}, {"dry", false}}}};
}

}  // namespace

const Dict& ClaimsSample::record()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const Dict sample = make();
    return sample;
}
