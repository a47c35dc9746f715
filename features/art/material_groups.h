#pragma once
// The material groups of the stash: each group's name with the material kinds it holds. The
// market's category filter and the industry sheets file materials by them.

#include <QList>
#include <QString>
#include <QStringList>

class MaterialGroups {
public:
    MaterialGroups() = delete;

    struct Group {
        QString name;
        QStringList kinds;
    };
    // "Ore", "Volatiles", "Refined", "Components", "Salvage", "Rare", in that order.
    static const QList<Group>& MATERIAL_GROUPS();
    // The names of the groups that list a material kind, in group order.
    static QStringList groups_of(const QString& kind);
};
