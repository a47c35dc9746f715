#pragma once
// The charter sheet's ten tabs and the gates that decide which a pilot sees. Pure.

#include "engine/var.h"

#include <QHash>
#include <QList>
#include <QString>

class CharterTabs {
public:
    CharterTabs() = delete;

    struct Tab {
        QString key, label, effect;
    };
    // In order: overview, members, structures, passives (Skills), hangar (Drydock), standings,
    // treasury, wars, claims, recruit.
    static const QList<Tab>& TABS();
    static int index_of(const QString& key);
    static QString label_of(const QString& key);
    // The Skills tab's effect for a member whose view has a skills list.
    static inline const QString SKILLS_13 =
        QStringLiteral("the charter's 13 skills, trained with points from the charter's skill sum.");

    // The tabs the sheet draws itself (the others are hosted from the tab registry).
    static bool builds_itself(const QString& key)
    {
        return key == QLatin1String("overview") || key == QLatin1String("passives") || key == QLatin1String("treasury");
    }
    // The snapshot's charter dictionary, or an empty one.
    static engine::Dict view(const engine::Dict& snap);
    // The view's id read as text.
    static QString id_of(const engine::Dict& view);
    // In a charter: the view's id, read as text, is not empty.
    static bool member(const engine::Dict& view);
    // Open or shut per tab key; claims needs claims_present (its tab class is there).
    static QHash<QString, bool> gates(const engine::Dict& snap, bool claims_present);
    // The open tabs as (key, label), in table order.
    static QList<Tab> destinations(const engine::Dict& snap, bool claims_present);
    // The tab's tooltip effect for this view (the Skills one may name 13 skills).
    static QString effect(const QString& key, const engine::Dict& view);
};
