#pragma once
// Where a ship stat comes from: the fitted modules whose own effects feed it, found by the
// effect keys that feed each stat, and a stat's one row in a fit preview reply.

#include "engine/var.h"

#include <QString>
#include <QStringList>

class StatSources {
public:
    StatSources() = delete;

    static const QStringList& PRIMARY_WEAPON_KEYS();
    // The effect keys that feed a ship stat, in order; empty for a stat without sources.
    static QStringList source_keys(const QString& stat);
    // The source rows (item, label, effect, text, unit, condition, conditional, broken) in fitted order.
    static engine::Array fitted_sources(const engine::Dict& ship, const QString& stat, const QString& weapon_id = QString());
    static QString _primary_weapon(const engine::Dict& ship, const engine::Array& fitted);
    // The reply's one row for the key; empty when there is none or more than one.
    static engine::Dict preview_row(const engine::Dict& reply, const QString& key);
};
