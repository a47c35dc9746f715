#pragma once
// The charter skills' pure rules: ranks per tier, who may train, unlock and switch, the reason a
// button is disabled (first that applies), rank words, the effect text, the pip sentence, the
// doctrine words and the reset cooldown. No widgets.

#include "engine/var.h"

#include <QString>
#include <QStringList>

class CharterSkillRules {
public:
    CharterSkillRules() = delete;

    static inline const QStringList TIER_WORDS{"Basic", "Advanced", "Expert"};

    // ranks_per_tier of the Points block, kept in 1..20 (5 when absent or not a dictionary).
    static int per(const engine::Dict& view);
    static engine::Dict points(const engine::Dict& view);
    // The rows of the skills list that are dictionaries.
    static engine::Array rows(const engine::Dict& view);
    static QString label(const engine::Dict& row);
    static qint64 rank(const engine::Dict& row, int per);
    static qint64 active(const engine::Dict& row, int per);
    static int unlocked(const engine::Dict& row);
    static bool lead(const engine::Dict& view);
    static bool can_train(const engine::Dict& view);

    // Train: "" when it may be pressed, else the first reason.
    static QString train_reason(const engine::Dict& view, const engine::Dict& row);
    // The enabled Train tooltip's effect: "%s %d for %d point%s.".
    static QString train_effect(const engine::Dict& view, const engine::Dict& row);
    // Unlock shows for the lead once the open tiers are full.
    static bool unlock_shown(const engine::Dict& view, const engine::Dict& row);
    static QString unlock_tier(const engine::Dict& row);
    static qint64 unlock_price(const engine::Dict& view, const engine::Dict& row);
    static QString unlock_reason(const engine::Dict& view, const engine::Dict& row);

    static QString where(const engine::Dict& row, int per);
    static QString effect(const engine::Dict& row, int per);
    static QString pips_sentence(const engine::Dict& row, int per);
    static QString doctrine_state(const engine::Dict& row, int per);
    static QString doctrine_description(const engine::Dict& row, int per);
    static QString doctrine_label(const engine::Dict& row);
    // The doctrine switch is disabled: not set and the row's active ranks below Advanced full.
    static bool doctrine_locked(const engine::Dict& row, int per);

    // Hours left on the reset cooldown, rounded up; 0 when none.
    static qint64 reset_hours(const engine::Dict& view, double now);
    static QString reset_text(const engine::Dict& view, double now);
    static QString reset_effect(const engine::Dict& view, double now);
    static bool reset_enabled(const engine::Dict& view, double now);
    // The skills reset review's rows and its refusal for the charter id it opened on.
    static engine::Array reset_rows(const engine::Dict& view);
    static QString reset_refusal(const engine::Dict& view, const QString& charter_id, double now);
};
