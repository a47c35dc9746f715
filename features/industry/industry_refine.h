#pragma once
// The Refine tab's rules: ore batches and yields, the Scrap offer, alloy inputs, covered
// batches and the reason why not, the sale and Capital Bulkhead reviews with their gate, and
// the Lockwire words. No widgets.

#include "engine/var.h"

#include <QString>
#include <QStringList>

class IndustryMaterials;

class IndustryRefine {
public:
    IndustryRefine() = delete;
    static constexpr int SPOOL_RENOWN_OLD = 40;

    static qint64 batch(const engine::Dict& view);
    static qint64 seconds(const engine::Dict& view);
    static QString rule_text(const engine::Dict& view);
    // "%d batch%s → %s" with the outputs; empty without a batch or an output.
    static QString yield_line(const engine::Var& ore, const engine::Dict& view, const IndustryMaterials& mats);
    // The Scrap rule: "%d Scrap a batch, %s elements a Scrap".
    static QString scrap_rule(const engine::Dict& recycle);
    static QString scrap_line(const engine::Dict& recycle, const IndustryMaterials& mats);

    struct Input {
        QString key;
        QString label;
        qint64 need = 0;
        qint64 have = 0;
    };
    static QString alloy_key(const engine::Var& row);
    static QList<Input> inputs(const engine::Var& row, const engine::Dict& view, const IndustryMaterials& mats);
    static qint64 covered(const engine::Var& row, const QList<Input>& ins);
    static QString recipe(const QList<Input>& ins);
    static QString recipe_effect(const engine::Var& row, const engine::Dict& view, const QList<Input>& ins);
    // Why Make is off now (empty: it may).
    static QString alloy_reason(const engine::Var& row, const engine::Dict& view, const QList<Input>& ins);

    static engine::Array sell_rows(const QString& group, const engine::Dict& view);
    static qint64 spool_price(const engine::Dict& view);
    static engine::Array spool_rows(const engine::Dict& view);
    static QString spool_gate(const engine::Dict& view);
    static QString lock_tip(const engine::Dict& view);
    // A real number with at most two decimals and no trailing zeros.
    static QString short_real(double v);
};
