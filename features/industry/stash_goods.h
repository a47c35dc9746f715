#pragma once
// The Goods head's lists: the Materials and Modifiers stacks by group (with the two-press Sell
// of a stack to the Broker), the Sell all card, and the Blueprints list.

#include "engine/var.h"
#include "industry/stash_rules.h"

#include <QHash>
#include <QPointer>
#include <QString>

class AccountMenu;
class KitTwice;
class QWidget;

class StashGoods {
public:
    explicit StashGoods(AccountMenu& menu);

    void build_materials(const QList<StashRules::Group>& groups, const QString& empty_title, const QString& empty_hint);
    void build_sell_confirm();
    void build_blueprints();
    // Re-lays a material grid for the panel's width.
    void fit(QWidget* grid);
    // The columns of a material grid.
    int material_columns(bool selling) const;
    void refused(const QString& op);

    // A whole number in groups of three digits separated by commas.
    static QString grouped(qint64 value);

    QHash<QString, QPointer<KitTwice>>& sells() { return sells_; }

private:
    QWidget* _chip(const QString& key, qint64 count, bool selling);

    AccountMenu& menu_;
    QHash<QString, QPointer<KitTwice>> sells_;
    QPointer<QWidget> sell_go_;
};
