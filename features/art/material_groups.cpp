/*
 * Holds the fixed table that files material kinds under group names, built once on the first call,
 * and looks kinds up in it.
 */
#include "art/material_groups.h"

const QList<MaterialGroups::Group>& MaterialGroups::MATERIAL_GROUPS()
{
    static const QList<Group> groups{
        {QStringLiteral("Ore"), {QStringLiteral("ore")}},
        {QStringLiteral("Volatiles"), {QStringLiteral("gas")}},
        {QStringLiteral("Refined"), {QStringLiteral("element"), QStringLiteral("alloy")}},
        {QStringLiteral("Components"), {QStringLiteral("component"), QStringLiteral("faction_part"), QStringLiteral("spool")}},
        {QStringLiteral("Salvage"), {QStringLiteral("salvage")}},
        {QStringLiteral("Rare"), {QStringLiteral("corvan"), QStringLiteral("beacon")}},
    };
    return groups;
}

QStringList MaterialGroups::groups_of(const QString& kind)
{
    QStringList out;
    // The whole table is searched, so a kind listed in several groups returns each name, and an
    // unlisted kind returns an empty list.
    for (const Group& g : MATERIAL_GROUPS())
        if (g.kinds.contains(kind)) out << g.name;
    return out;
}
