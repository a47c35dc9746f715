#pragma once
// The Claims tab's pure rules: billing mode, state words, protection words, the
// Bastion quote and its review rows, the upgrade costs and shortfalls, what a deconstruct
// returns and loses, and the Provisions refusal lines. No widgets.

#include "engine/var.h"

#include <QColor>
#include <QString>
#include <QStringList>

class ClaimsRules {
public:
    ClaimsRules() = delete;

    static inline const QStringList UPGRADE_KEYS{"ore", "gas", "hunting", "gate", "defense"};
    static inline const QStringList MAKE_REFUSED{"Provisions are not in use", "Pick how many crates",
                                                 "Dock at Haven or at your charter's Drydock"};

    // The Claims record of the snapshot, or none (the sample stands in).
    static bool has_record(const engine::Dict& snap);
    // The upkeep is a dictionary in the "daily_scrip" mode.
    static bool daily(const engine::Dict& claims);
    // The dictionary rows of a list key.
    static engine::Array rows(const engine::Dict& d, const QString& key);

    // "off", "I", "II", "III"; above 3 "III", below 0 "off".
    static QString level_word(qint64 level);
    // The state's word; an unknown key as words with capitals.
    static QString state_word(const QString& state);
    // Sealed or in its Flags window: the window hour, Set and Deconstruct are off.
    static bool locked(const QString& state);
    // "Protected: %dh %02dm" until protected_until; "" when nothing is left.
    static QString protected_words(const engine::Dict& row, double now);
    // A billing piece's label: name, label or its type's word, then " · " and the region name.
    static QString piece_label(const engine::Dict& piece);
    // The Bastion kind's quote: the last "bastion" row of structures.kinds; empty when none.
    static engine::Dict bastion_quote(const engine::Dict& snap);
    static engine::Array bastion_rows(const engine::Dict& snap);

    // Entry n of an upgrade's list key; -1 when the list lacks it.
    static qint64 entry(const engine::Dict& upgrade_row, const QString& key, qint64 n);
    // The crates one level costs (its running total less the one before); -1 when not given.
    static qint64 level_crates(const engine::Dict& upgrade_row, qint64 level);
    static QString next_cost(const engine::Dict& upgrade_row, qint64 level);
    static QString shortfall(const engine::Dict& upgrade_row, qint64 level, const engine::Dict& row);
    static QString return_words(const engine::Dict& row);
    static engine::Array bastion_drop_rows(const engine::Dict& snap, const QString& region, const engine::Dict& row,
                                           const engine::Dict& claims);
    static engine::Dict deconstruct_target(const engine::Dict& snap, const engine::Dict& target);
    static engine::Array deconstruct_rows(const engine::Dict& snap, const engine::Dict& target, const QString& upgrade);
    static engine::Array level_rows(const QString& label, qint64 returns);
    static bool refusal_line(const QString& text);
};
