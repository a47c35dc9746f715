#pragma once
// The layout state record: one profile per device ("desktop", "phone"), each with the
// arrangement in use (`current`), up to three saved slots, their labels, the automatic switch
// and the slot per situation. validate() cleans any value into a valid record and never fails:
// a wrong part falls back to its default or is left out.

#include "engine/var.h"

#include <QString>
#include <QStringList>

#include <functional>

class WorkspaceLayoutState {
public:
    WorkspaceLayoutState() = delete;

    using PairRule = std::function<bool(const QString& main, const QString& side)>;

    static constexpr int VERSION = 1;
    static inline const QStringList DEVICES{"desktop", "phone"};
    static inline const QStringList SLOTS{"trade", "build", "fight"};
    static inline const QStringList SLOT_DEFAULTS{"Trade", "Build", "Fight"};
    static inline const QStringList SITUATIONS{"space", "docked", "combat"};
    static inline const QStringList PHONE_PRESETS{"standard", "left_handed", "compact"};
    static inline const QStringList TRACKER_SLOTS{"first", "second", "third"};
    static inline const QStringList SCREENS{"fitting", "fleets", "market", "industry", "charter", "quests",
                                            "skills",  "journal", "stash", "help", "settings"};
    static inline const QStringList SIDE_SCREENS{"market", "stash", "quests", "skills", "help", "fleets"};
    static constexpr int LABEL_MAX = 24;
    static constexpr int DESKTOP_KEEP = 6;
    static constexpr int PHONE_KEEP = 3;
    static inline const QStringList EDIT_PARTS{"orders", "goal", "timeline", "docked_sheet"};
    static constexpr double PART_SCALE_MIN = 0.85;
    static constexpr double PART_SCALE_MAX = 1.15;
    static constexpr double PART_OPACITY_MIN = 0.85;

    // The cleaned record of any value; the default state for a missing or foreign one.
    static engine::Dict validate(const engine::Var& value, const PairRule& pair_allowed);
    // previous cleaned, with the device's profile replaced by next cleaned; empty for an
    // unknown device.
    static engine::Dict with_profile(const engine::Var& previous, const QString& device, const engine::Var& next,
                                     const PairRule& pair_allowed);
    static QString slot_label(const QString& id, const engine::Var& value);
    static engine::Dict edit_part(const QString& part, const engine::Var& value);

    static engine::Dict default_arrangement(const QString& device);
    static engine::Dict default_profile(const QString& device);
    // One arrangement cleaned alone, as the device's current.
    static engine::Dict clean_arrangement(const QString& device, const engine::Var& value, const PairRule& pair_allowed);

    // The help topics the saved help context may name (tests set them; read from the shipped
    // help content on first use otherwise).
    static void set_help_topics(const QStringList& topics);

private:
    static engine::Dict _profile(const QString& device, const engine::Var& value, const PairRule& pair_allowed);
    static engine::Dict _arrangement(const QString& device, const engine::Dict& value, const PairRule& pair_allowed);
    static engine::Dict _context(const QString& device, const QString& screen, const engine::Dict& value);
};
