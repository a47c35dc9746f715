/*
 * Rebuilds a stored layout record from untrusted input by copying known keys into new
 * dictionaries, so unknown keys vanish on the way. Data runs from the record to a profile per
 * device, then to its current and saved arrangements, and last to the remembered context of each
 * screen. Replacing one profile or cleaning one arrangement enters the same path, so the same
 * rules hold for each entry point. The caller supplies the rule for which two screens may stand
 * side by side. The one piece of shared mutable state is the list of help topics, filled on first
 * need or set beforehand.
 */
#include "workspace/workspace_layout_state.h"

#include "art/live_content.h"

#include <QHash>
#include <QSet>

#include <cmath>
#include <optional>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// The tabs a screen may remember. A screen missing here keeps no context, apart from help, which
// is handled separately. A new journal tab also needs a place in one group of both device lists
// below, or its group will be dropped when saved with it.
const QHash<QString, QStringList>& screen_tabs()
{
    static const QHash<QString, QStringList> tabs{
        {"journal", {"alerts", "log", "polls", "factions", "contracts", "mapping", "losses", "loot", "trade",
                     "bounties", "leaders", "combat", "crafts", "collection", "hiscores", "library"}},
        {"charter", {"overview", "members", "structures", "passives", "hangar", "standings", "treasury", "wars",
                     "claims", "recruit"}},
        {"industry", {"overview", "blueprints", "refine", "shop", "workbench"}},
        {"quests", {"active", "haven", "factions", "tutorial"}},
        {"stash", {"weapons", "defence", "offence", "utility", "hull_fittings", "uniques", "materials", "modifiers",
                   "blueprints"}},
    };
    return tabs;
}

// Journal groups per device: group -> its tabs.
const QList<std::pair<QString, QStringList>>& journal_groups(const QString& device)
{
    static const QList<std::pair<QString, QStringList>> desktop{
        {"timeline", {"alerts", "log", "combat", "loot", "losses", "trade", "crafts", "collection", "contracts",
                      "mapping", "bounties"}},
        {"galaxy", {"leaders", "hiscores", "polls", "factions", "library"}},
    };
    static const QList<std::pair<QString, QStringList>> phone{
        {"activity", {"alerts", "log", "losses", "loot", "combat"}},
        {"economy", {"trade", "bounties", "contracts", "crafts"}},
        {"world", {"factions", "mapping", "polls", "collection", "library"}},
        {"leaders", {"leaders", "hiscores"}},
    };
    // Any device other than "phone" gets the desktop groups. The same tab can sit in different
    // groups: "polls" is under "galaxy" on desktop and under "world" on the phone.
    return device == QLatin1String("phone") ? phone : desktop;
}

const QStringList BLUEPRINT_KINDS{"", "original", "copy"};
// Classes are compared as text, so a stored number 3 is refused while "3" is accepted.
const QStringList BLUEPRINT_CLASSES{"", "0", "1", "2", "3", "4", "5"};

// Unset means not loaded yet, while an empty list means loaded with no topics. The reference is
// writable, and both the setter and the lookup below work on this one list without a lock.
std::optional<QStringList>& help_topics()
{
    static std::optional<QStringList> topics;
    return topics;
}

bool help_topic(const QString& topic)
{
    std::optional<QStringList>& topics = help_topics();
    if (!topics) {
        const Var help = LiveContent::bundled_data(QStringLiteral("help"));
        const Var& t = help.is_dict() ? help.dict().value("topics") : Var();
        // A missing or malformed help file is remembered as an empty list, so it is not read again
        // and every topic is refused until set_help_topics() replaces the list.
        topics = t.is_dict() ? t.dict().keys() : QStringList();
    }
    return topics->contains(topic);
}

// A number within the bounds (both included): an integer, or a finite real.
std::optional<double> number(const Var& v, double low, double high)
{
    if (!v.is_number()) return std::nullopt;
    const double x = v.to_float(NAN);
    // NaN fails both range comparisons, so without the finite test it would pass as in range.
    if (!std::isfinite(x) || x < low || x > high) return std::nullopt;
    return x;
}

// Matches exactly, including case. Without a given fallback a refused value comes back empty,
// which callers test with isEmpty().
QString choice(const Var& v, const QStringList& allowed, const QString& fallback = QString())
{
    return v.is_text() && allowed.contains(v.text()) ? v.text() : fallback;
}

Dict as_dict(const Var& v) { return v.is_dict() ? v.dict() : Dict(); }

}  // namespace

// An empty list also counts as set: the shipped help is then not read and no topic is accepted.
void WorkspaceLayoutState::set_help_topics(const QStringList& topics) { help_topics() = topics; }

// Gives the name to show for a slot: the stored one if usable, otherwise the default at the same
// index. An unknown id gives an empty string, so SLOTS and SLOT_DEFAULTS must stay in step.
QString WorkspaceLayoutState::slot_label(const QString& id, const Var& value)
{
    const qsizetype at = SLOTS.indexOf(id);
    if (at < 0) return {};
    const QString fallback = SLOT_DEFAULTS[at];
    if (!value.is_text()) return fallback;
    const QString& text = value.text();
    for (const QChar c : text) {
        const ushort u = c.unicode();
        // Refuses control characters, line and paragraph separators, and the marks that change
        // text direction. One of them rejects the whole name, and the test runs before trimming,
        // so "Mining" followed by a newline gives the default.
        if (u < 32 || (u >= 127 && u <= 159) || (u >= 0x2028 && u < 0x202F) || (u >= 0x2066 && u < 0x206A))
            return fallback;
    }
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return fallback;
    // Counts UTF-16 units after trimming: a name of 30 plain letters keeps its first 24.
    return trimmed.left(LABEL_MAX);
}

// Position and scale are required, and a bad one drops the whole part, as with a scale of 1.2.
// Opacity is optional: 0.5 is below the minimum and becomes 1.0, not 0.85.
Dict WorkspaceLayoutState::edit_part(const QString& part, const Var& value)
{
    if (!EDIT_PARTS.contains(part) || !value.is_dict()) return {};
    const Dict& d = value.dict();
    const auto x = number(d.value("x"), 0.0, 1.0);
    const auto y = number(d.value("y"), 0.0, 1.0);
    const auto scale = number(d.value("scale"), PART_SCALE_MIN, PART_SCALE_MAX);
    if (!x || !y || !scale) return {};
    const double opacity = number(d.value("opacity"), PART_OPACITY_MIN, 1.0).value_or(1.0);
    return Dict{{"x", *x}, {"y", *y}, {"scale", *scale}, {"opacity", opacity}};
}

// Has the same keys and values that _arrangement() gives for an empty dictionary. Keep the two in
// step, so a fresh record equals a cleaned empty one.
Dict WorkspaceLayoutState::default_arrangement(const QString& device)
{
    if (device == QLatin1String("phone")) return Dict{{"preset", "standard"}, {"scale", 1.0}, {"tray", Array()}};
    return Dict{{"pair", Dict()}, {"share", 0.5}, {"tray", Array()}, {"trackers", Dict()}};
}

Dict WorkspaceLayoutState::default_profile(const QString& device)
{
    return Dict{{"current", default_arrangement(device)}, {"slots", Dict()}, {"labels", Dict()}, {"auto", false},
                {"situations", Dict()}};
}

Dict WorkspaceLayoutState::validate(const Var& value, const PairRule& pair_allowed)
{
    const Dict d = as_dict(value);
    const Var& version = d.value("version");
    // Another version is not converted: both devices then get their defaults, even if their
    // profiles would be valid.
    const bool good = version.is_int() && version.to_int() == VERSION;
    Dict out{{"version", VERSION}};
    for (const QString& device : DEVICES)
        out.insert(device, good ? _profile(device, d.value(device), pair_allowed) : default_profile(device));
    return out;
}

Dict WorkspaceLayoutState::with_profile(const Var& previous, const QString& device, const Var& next,
                                        const PairRule& pair_allowed)
{
    if (!DEVICES.contains(device)) return {};
    // Cleaning the previous record first means that one with a wrong version also resets the other
    // device. The new profile itself carries no version and is not checked for one.
    Dict out = validate(previous, pair_allowed);
    out.insert(device, _profile(device, next, pair_allowed));
    return out;
}

Dict WorkspaceLayoutState::clean_arrangement(const QString& device, const Var& value, const PairRule& pair_allowed)
{
    // Wraps the value as a profile's current arrangement, so it passes through the same cleaning
    // as a full record.
    return _profile(device, Var(Dict{{"current", value}}), pair_allowed).get_dict("current");
}

Dict WorkspaceLayoutState::_profile(const QString& device, const Var& value, const PairRule& pair_allowed)
{
    const Dict d = as_dict(value);
    const bool phone = device == QLatin1String("phone");
    const Dict stored_slots = d.get_dict("slots");
    Dict slots;
    for (const QString& slot : SLOTS) {
        const Var& s = stored_slots.value(slot);
        // Saved slots are held to a stricter test than the current arrangement. Without a tray
        // list, and a pair dictionary on desktop or a known preset on the phone, the slot counts
        // as not saved instead of being filled with defaults. An empty pair is fine.
        if (!s.is_dict() || !s.dict().value("tray").is_array()) continue;
        if (!phone && !s.dict().value("pair").is_dict()) continue;
        if (phone && choice(s.dict().value("preset"), PHONE_PRESETS).isEmpty()) continue;
        slots.insert(slot, _arrangement(device, s.dict(), pair_allowed));
    }
    const Dict stored_labels = d.get_dict("labels");
    Dict labels;
    for (qsizetype i = 0; i < SLOTS.size(); ++i) {
        const QString label = slot_label(SLOTS[i], stored_labels.value(SLOTS[i]));
        // A label equal to the default is left out, since slot_label() supplies it again for a
        // missing value.
        if (label != SLOT_DEFAULTS[i]) labels.insert(SLOTS[i], label);
    }
    const Dict stored_situations = d.get_dict("situations");
    Dict situations;
    for (const QString& s : SITUATIONS) {
        const Var& slot = stored_situations.value(s);
        // Needs the cleaned slots from above: if "fight" was dropped, a "combat" situation
        // pointing to it is dropped too.
        if (slot.is_text() && slots.contains(slot.text())) situations.insert(s, slot);
    }
    const Var& auto_on = d.value("auto");
    return Dict{{"current", _arrangement(device, d.get_dict("current"), pair_allowed)},
                {"slots", slots},
                {"labels", labels},
                {"auto", auto_on.is_bool() && auto_on.to_bool()},
                {"situations", situations}};
}

// Cleans one arrangement. The pair is settled first, because the share, the tray's capacity and
// the tray's contents depend on it.
Dict WorkspaceLayoutState::_arrangement(const QString& device, const Dict& d, const PairRule& pair_allowed)
{
    const bool phone = device == QLatin1String("phone");
    Dict out;
    Dict pair;
    if (!phone) {
        const Dict p = d.get_dict("pair");
        const QString main = choice(p.value("main"), SCREENS);
        const QString side = choice(p.value("side"), SIDE_SCREENS);
        const QString edge = choice(p.value("edge"), {"left", "right"});
        // The pair is kept whole or not at all. An empty pair_allowed refuses every pair, and
        // testing it first avoids calling an empty function, which would throw.
        if (!main.isEmpty() && !side.isEmpty() && !edge.isEmpty() && main != side && pair_allowed &&
            pair_allowed(main, side))
            pair = Dict{{"main", main}, {"side", side}, {"edge", edge}};
        double share = number(d.value("share"), 0.0, 1.0).value_or(0.5);
        // number() includes both ends, so 0 and 1, which would leave one side no room, are turned
        // into an even split here. Without a pair the stored share is forgotten.
        if (pair.empty() || share == 0.0 || share == 1.0) share = 0.5;
        out.insert("pair", pair);
        out.insert("share", share);
    } else {
        out.insert("preset", choice(d.value("preset"), PHONE_PRESETS, "standard"));
        out.insert("scale", number(d.value("scale"), 0.9, 1.1).value_or(1.0));
    }
    // The two screens of a pair use up two places: a desktop tray holds 6 without a pair and 4
    // with one, a phone tray 3.
    const int capacity = phone ? PHONE_KEEP : (pair.empty() ? DESKTOP_KEEP : DESKTOP_KEEP - 2);
    Array tray;
    QSet<QString> taken;
    const Var& stored_tray = d.value("tray");
    for (const Var& e : stored_tray.is_array() ? stored_tray.array() : Array()) {
        // Counts accepted entries only, so bad ones take no place, and the earliest valid entries
        // win.
        if (tray.size() >= capacity) break;
        if (!e.is_dict()) continue;
        const QString screen = choice(e.dict().value("screen"), SCREENS);
        const QString slot = choice(e.dict().value("slot"), {"main", "side"});
        if (screen.isEmpty() || slot.isEmpty() || taken.contains(screen)) continue;
        if (screen == pair.get_text("main") || screen == pair.get_text("side")) continue;
        // The phone has no side place, and on desktop only SIDE_SCREENS may use it: "fitting" is
        // kept with "main" but dropped with "side".
        if (slot == QLatin1String("side") && (phone || !SIDE_SCREENS.contains(screen))) continue;
        // Marked only after every check, so a refused "fitting" at "side" does not block a later
        // "fitting" at "main".
        taken.insert(screen);
        tray.append(Dict{{"screen", screen}, {"slot", slot}});
    }
    out.insert("tray", tray);
    if (!phone) {
        Dict trackers;
        const Dict stored = d.get_dict("trackers");
        for (const QString& slot : TRACKER_SLOTS) {
            const Dict place = stored.get_dict(slot);
            const auto x = number(place.value("x"), 0.0, 1.0);
            const auto y = number(place.value("y"), 0.0, 1.0);
            // A tracker needs a valid position, but unlike an edit part it survives a bad scale,
            // which becomes 1.0.
            if (!x || !y) continue;
            trackers.insert(slot, Dict{{"x", *x}, {"y", *y},
                                       {"scale", number(place.value("scale"), 0.85, 1.15).value_or(1.0)}});
        }
        out.insert("trackers", trackers);
        Dict parts;
        const Dict stored_parts = d.get_dict("parts");
        for (const QString& part : EDIT_PARTS) {
            const Dict place = edit_part(part, stored_parts.value(part));
            if (!place.empty()) parts.insert(part, place);
        }
        // Parts and screens are written only when something is left in them, so readers must
        // expect these keys to be absent.
        if (!parts.empty()) out.insert("parts", parts);
    }
    Dict screens;
    const Dict stored_screens = d.get_dict("screens");
    for (const QString& screen : SCREENS) {
        const Dict c = _context(device, screen, stored_screens.get_dict(screen));
        if (!c.empty()) screens.insert(screen, c);
    }
    if (!screens.empty()) out.insert("screens", screens);
    return out;
}

Dict WorkspaceLayoutState::_context(const QString& device, const QString& screen, const Dict& d)
{
    Dict out;
    if (screen == QLatin1String("help")) {
        const Var& topic = d.value("topic");
        // The lookup comes last, so the shipped help is loaded only when a non-empty topic has to
        // be checked.
        if (topic.is_text() && !topic.text().isEmpty() && help_topic(topic.text())) out.insert("topic", topic);
        return out;
    }
    if (!screen_tabs().contains(screen)) return out;
    const QString tab = choice(d.value("tab"), screen_tabs().value(screen));
    if (!tab.isEmpty()) out.insert("tab", tab);
    if (screen == QLatin1String("journal")) {
        const Var& group = d.value("group");
        for (const auto& [name, tabs] : journal_groups(device)) {
            if (!group.is_text() || group.text() != name) continue;
            // A group may stand without a tab, but must contain the tab if there is one. On
            // desktop, "polls" with "timeline" keeps the tab and loses the group.
            if (tab.isEmpty() || tabs.contains(tab)) out.insert("group", name);
        }
    } else if (screen == QLatin1String("stash")) {
        if (tab == QLatin1String("hull_fittings") && d.get_text("group") == QLatin1String("shield") &&
            d.value("group").is_text())
            out.insert("group", "shield");
    } else if (screen == QLatin1String("industry") && tab == QLatin1String("blueprints")) {
        const Dict f = d.get_dict("filter");
        Dict filter;
        // The fallback is a string neither list holds, so a refused value can be told from every
        // allowed one. An unknown kind with class "3" leaves a filter of class alone.
        const QString kind = choice(f.value("kind"), BLUEPRINT_KINDS, "\x01");
        const QString cls = choice(f.value("class"), BLUEPRINT_CLASSES, "\x01");
        if (kind != QLatin1String("\x01")) filter.insert("kind", kind);
        if (cls != QLatin1String("\x01")) filter.insert("class", cls);
        if (!filter.empty()) out.insert("filter", filter);
    }
    return out;
}
